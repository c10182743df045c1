/*
 * Routes every dialog through one path with three modes, held in file-wide state. Unattended mode
 * reports the request to standard error and takes the default, scripted mode takes the next queued
 * Answer, and interactive mode shows a real Qt dialog. Each entry point fills a Request, resolves
 * the owner window, then tries ReportUnattended, then the script, and only then shows the dialog,
 * so unattended wins over scripted. Every unattended or scripted request is appended to g_asked,
 * which tests read through Asked and UnansweredCount. The Queue helpers fill g_queue in the order
 * the answers will be needed.
 */
#include "platform/Dialogs.h"

#include "platform/Message_dialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QPrintDialog>
#include <QPrinter>

#include <cstdio>
#include <deque>

namespace Dialogs {
namespace {

// These flags are set by SetScripted and SetUnattended; ResetScript clears only the unattended
// one.
bool g_scripted = false;
bool g_unattended = false;

// The window a dialog lies over: the one given, else the window that asks.
QWidget* OwnerFor(QWidget* given) { return given ? given : MessageDialogOwner(); }

// Once a dialog has closed, its owner asks the next question (see KeepClosedDialogOwner).
class OwnerKeptOnClosing {
public:
    explicit OwnerKeptOnClosing(QWidget* owner) : owner_(owner) {}
    // Runs when the enclosing function returns, after the dialog has closed. The QPointer gives
    // null if the owner was destroyed while the dialog was open.
    ~OwnerKeptOnClosing() { KeepClosedDialogOwner(owner_.data()); }
    OwnerKeptOnClosing(const OwnerKeptOnClosing&) = delete;
    OwnerKeptOnClosing& operator=(const OwnerKeptOnClosing&) = delete;

private:
    QPointer<QWidget> owner_;
};
// Answers are consumed strictly from the front. g_asked keeps every request seen by the script or
// the unattended path, in call order.
std::deque<Answer> g_queue;
std::vector<Request> g_asked;

// Takes the next queued answer when it is of the kind asked; records the request either way.
bool TakeAnswer(Request req, Answer& out)
{
    // Only the front is looked at. If it is of another kind, it stays queued and this request goes
    // unanswered; for example, a queued Save ahead of an Open call leaves the Open unanswered and
    // the Save still waiting.
    bool ok = !g_queue.empty() && g_queue.front().kind == req.kind;
    if (ok) {
        out = g_queue.front();
        g_queue.pop_front();
    }
    req.answered = ok;
    g_asked.push_back(std::move(req));
    return ok;
}

// Unattended: the request is written to standard error and recorded as answered.
bool ReportUnattended(Request req)
{
    if (!g_unattended) return false;
    // A request with no text prints only its title. Title "Error" with text "Bad file" prints
    // "Error: Bad file".
    const QString what = req.text.isEmpty() ? req.title : req.title + QStringLiteral(": ") + req.text;
    std::fprintf(stderr, "%s\n", what.toLocal8Bit().constData());
    std::fflush(stderr);
    req.answered = true;
    g_asked.push_back(std::move(req));
    return true;
}

// The kind of plain message box its caption names.
QMessageBox::Icon IconForCaption(const QString& caption)
{
    // The captions are checked in this order and without regard to case, so "File Error", or a
    // caption naming both error and warning, gets the critical icon.
    if (caption.contains(QLatin1String("Error"), Qt::CaseInsensitive)) return QMessageBox::Critical;
    if (caption.contains(QLatin1String("Warning"), Qt::CaseInsensitive)) return QMessageBox::Warning;
    if (caption.contains(QLatin1String("Information"), Qt::CaseInsensitive)) return QMessageBox::Information;
    return QMessageBox::NoIcon;
}

QString ExtOnly(const QString& ext) { return ext.startsWith(QLatin1Char('.')) ? ext.mid(1) : ext; }

}  // namespace

QString ToQtFilter(const QString& filter)
{
    // Items come in text|patterns pairs, and a trailing text with no patterns is dropped. "Maps
    // (*.qm3)|*.qm3|All Files|*.*" gives "Maps (*.qm3);;All Files (*.*)", and the patterns
    // "*.bmp;*.jpg" become "*.bmp *.jpg".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString text = parts[i];
        // Qt reads the patterns from the parentheses; keep the program's text and add ours.
        const int paren = text.indexOf(QLatin1Char('('));
        if (paren >= 0) text = text.left(paren).trimmed();
        out << QStringLiteral("%1 (%2)").arg(text, patterns);
    }
    return out.join(QStringLiteral(";;"));
}

QString OpenFile(const QString& title, const QString& filter, const QString& initialDir,
                 const QString& defaultExt, QWidget* parent)
{
    Request req;
    req.kind = Kind::Open;
    // The owner is resolved before the unattended and scripted paths as well, though only the real
    // dialog and the kept owner use it.
    parent = OwnerFor(parent);
    req.title = title;
    req.filter = filter;
    req.initialDir = initialDir;
    req.defaultExt = defaultExt;
    // When unattended, the Open dialog answers cancel, which is an empty path.
    if (ReportUnattended(req)) return {};
    if (g_scripted) {
        Answer a;
        // A missing, mismatched or cancelled answer gives an empty path.
        return TakeAnswer(req, a) && a.accepted ? a.path : QString();
    }
    QFileDialog dlg(parent, title, initialDir, ToQtFilter(filter));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    // A leading dot is stripped, so ".qm3" and "qm3" set the same suffix.
    dlg.setDefaultSuffix(ExtOnly(defaultExt));
    // Declared after the dialog, so it is destroyed before the dialog on either return.
    const OwnerKeptOnClosing kept(parent);
    // Cancelling, or accepting with nothing selected, gives an empty path; otherwise the answer is
    // the first selected file.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().first();
}

QString SaveFile(const QString& title, const QString& filter, const QString& initialDir,
                 const QString& initialName, const QString& defaultExt, QWidget* parent)
{
    Request req;
    req.kind = Kind::Save;
    parent = OwnerFor(parent);
    req.title = title;
    req.filter = filter;
    req.initialDir = initialDir;
    req.initialName = initialName;
    req.defaultExt = defaultExt;
    if (ReportUnattended(req)) return {};
    if (g_scripted) {
        Answer a;
        return TakeAnswer(req, a) && a.accepted ? a.path : QString();
    }
    QFileDialog dlg(parent, title, initialDir, ToQtFilter(filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // The program asks its own question ("Selected File already exists. Overwrite?") where it
    // matters; Qt's would come first and ask twice.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    dlg.setDefaultSuffix(ExtOnly(defaultExt));
    // Only a non-empty initial name is preselected.
    if (!initialName.isEmpty()) dlg.selectFile(initialName);
    const OwnerKeptOnClosing kept(parent);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().first();
}

QString ChooseFolder(const QString& title, const QString& initialDir, QWidget* parent)
{
    Request req;
    req.kind = Kind::Folder;
    parent = OwnerFor(parent);
    req.title = title;
    req.initialDir = initialDir;
    if (ReportUnattended(req)) return {};
    if (g_scripted) {
        Answer a;
        return TakeAnswer(req, a) && a.accepted ? a.path : QString();
    }
    const OwnerKeptOnClosing kept(parent);
    // Qt's static folder dialog answers an empty string when cancelled, the same as the scripted
    // cancel.
    return QFileDialog::getExistingDirectory(parent, title, initialDir);
}

bool ChooseColour(TColor& colour, QWidget* parent)
{
    Request req;
    req.kind = Kind::Colour;
    parent = OwnerFor(parent);
    // Colour, font and printer requests record no title or text, so in unattended runs they print
    // an empty line.
    if (ReportUnattended(req)) return false;
    if (g_scripted) {
        Answer a;
        if (!TakeAnswer(req, a) || !a.accepted) return false;
        colour = a.colour;
        return true;
    }
    const OwnerKeptOnClosing kept(parent);
    // The starting colour is converted to a QColor. An invalid result means the user cancelled,
    // and the colour is left unchanged.
    const QColor c = QColorDialog::getColor(QColor::fromRgb(TColorToQRgb(colour)), parent);
    if (!c.isValid()) return false;
    colour = QRgbToTColor(c.rgb());
    return true;
}

bool ChooseFont(QFont& font, QWidget* parent)
{
    Request req;
    req.kind = Kind::Font;
    parent = OwnerFor(parent);
    if (ReportUnattended(req)) return false;
    if (g_scripted) {
        Answer a;
        if (!TakeAnswer(req, a) || !a.accepted) return false;
        font = a.font;
        return true;
    }
    bool ok = false;
    const OwnerKeptOnClosing kept(parent);
    const QFont f = QFontDialog::getFont(&ok, font, parent);
    // The font is replaced only when the dialog was accepted.
    if (ok) font = f;
    return ok;
}

bool ChoosePrinter(QPrinter& printer, QWidget* parent)
{
    Request req;
    req.kind = Kind::Print;
    parent = OwnerFor(parent);
    if (ReportUnattended(req)) return false;
    if (g_scripted) {
        Answer a;
        if (!TakeAnswer(req, a) || !a.accepted) return false;
        // A scripted answer with a path turns the printer into a PDF writer to that file. Without
        // a path, the printer is left as it is and the answer still counts as accepted.
        if (!a.path.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(a.path);
        }
        return true;
    }
    QPrintDialog dlg(&printer, parent);
    const OwnerKeptOnClosing kept(parent);
    return dlg.exec() == QDialog::Accepted;
}

int MessageBox(const QString& caption, const QString& text, const QStringList& buttons, QWidget* parent)
{
    // An empty button list becomes a single OK, so captions is never empty and made.last() below
    // always has an element.
    const QStringList captions = buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : buttons;
    Request req;
    req.kind = Kind::Message;
    parent = OwnerFor(parent);
    req.title = caption;
    req.text = text;
    req.buttons = captions;
    // Unattended runs always answer the first button.
    if (ReportUnattended(req)) return 1;
    if (g_scripted) {
        Answer a;
        // The scripted button must lie in 1..count. Any other value, a cancel or no answer gives
        // the last button; for example, buttons Yes, No, Cancel with a queued 5 answer 3.
        if (TakeAnswer(req, a) && a.accepted && a.button >= 1 && a.button <= captions.size()) return a.button;
        return int(captions.size());
    }
    QMessageBox box(parent);
    if (QuestionStaysOnTop(parent)) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon(IconForCaption(caption));
    QList<QAbstractButton*> made;
    // All the buttons share the accept role, so the button pressed is found by its position in
    // made.
    for (const QString& c : captions) made << box.addButton(c, QMessageBox::AcceptRole);
    // Closing the box with Escape or with its close button counts as the last button.
    box.setEscapeButton(made.last());
    const OwnerKeptOnClosing kept(parent);
    box.exec();
    const int idx = int(made.indexOf(box.clickedButton()));
    // The clicked button is matched by index, so the second caption answers 2; no match answers
    // the last button.
    return idx >= 0 ? idx + 1 : int(captions.size());
}

int ShowModal(QDialog* form)
{
    Request req;
    req.kind = Kind::Modal;
    // A null form is recorded with an empty name and title, so tests can still see the call.
    req.formName = form ? form->objectName() : QString();
    req.title = form ? form->windowTitle() : QString();
    if (ReportUnattended(req)) return 0;
    if (g_scripted) {
        Answer a;
        if (!TakeAnswer(req, a)) return 0;
        // Without a work function, or with no form to work on, the queued modalResult is returned
        // as it stands (1 unless set).
        if (!a.work || !form) return a.modalResult;
        // Shown (not modally) while it is worked, so that it prepares itself as on the screen.
        form->show();
        const int result = a.work(form);
        form->hide();
        return result;
    }
    if (!form) return 0;
    // The owner kept after closing is the form's own parent, not the asking window.
    const OwnerKeptOnClosing kept(form->parentWidget());
    return form->exec();
}

bool ScriptedMessageDlg(const Request& req, int cancelButton, int& button, bool& checked)
{
    // Unattended is checked before scripted, and it answers button 1 with the box unchecked,
    // whatever cancelButton is.
    if (g_unattended) {
        Request r = req;
        r.kind = Kind::MessageDlg;
        ReportUnattended(r);
        button = 1;
        checked = false;
        return true;
    }
    if (!g_scripted) return false;
    Request r = req;
    r.kind = Kind::MessageDlg;
    Answer a;
    if (TakeAnswer(r, a) && a.accepted) {
        button = a.button;
        checked = a.checked;
    } else {
        // A missing, mismatched or cancelled answer gives the caller's cancel button and leaves
        // checked untouched.
        button = cancelButton;
    }
    return true;
}

void SetScripted(bool on) { g_scripted = on; }
void SetUnattended(bool on) { g_unattended = on; }
bool Unattended() { return g_unattended; }
bool Scripted() { return g_scripted; }
void Queue(const Answer& a) { g_queue.push_back(a); }

void QueueOpen(const QString& path)
{
    Answer a;
    a.kind = Kind::Open;
    a.path = path;
    Queue(a);
}

void QueueSave(const QString& path)
{
    Answer a;
    a.kind = Kind::Save;
    a.path = path;
    Queue(a);
}

void QueueCancel(Kind kind)
{
    Answer a;
    a.kind = kind;
    a.accepted = false;
    a.modalResult = 0;
    Queue(a);
}

void QueueButton(int button, Kind kind)
{
    Answer a;
    a.kind = kind;
    a.button = button;
    Queue(a);
}

void QueueModal(int result)
{
    Answer a;
    a.kind = Kind::Modal;
    a.modalResult = result;
    Queue(a);
}

void QueueModal(std::function<int(QDialog*)> work)
{
    Answer a;
    a.kind = Kind::Modal;
    a.work = std::move(work);
    Queue(a);
}

const std::vector<Request>& Asked() { return g_asked; }

int UnansweredCount()
{
    int n = 0;
    // Counts the records whose answered flag is false; unattended requests are always recorded as
    // answered.
    for (const auto& r : g_asked) n += r.answered ? 0 : 1;
    return n;
}

int PendingAnswers() { return int(g_queue.size()); }

void ResetScript()
{
    g_unattended = false;
    g_queue.clear();
    g_asked.clear();
}

}  // namespace Dialogs
