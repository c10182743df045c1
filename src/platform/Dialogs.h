// The one seam through which every dialog of the program is shown.
//
// In a normal run each call shows a real Qt dialog. When scripted mode is on (the test main turns
// it on), nothing is shown: each call takes the next queued answer of its kind. A call with no
// queued answer (or with an answer of another kind next in the queue) returns its cancel answer
// at once and is recorded as unanswered, so that a test can fail on it instead of blocking.
#pragma once

#include "platform/Graphics.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QDialog;
class QPrinter;
class QWidget;

namespace Dialogs {

enum class Kind { Open, Save, Colour, Font, Folder, Print, Message, MessageDlg, Modal };

// What a dialog was asked to show (recorded for every call, answered or not).
struct Request {
    Kind kind = Kind::Message;
    QString title;        // dialog title or message caption
    QString text;         // message text
    QString type;         // message dialog type string ("mtError", ...)
    QStringList buttons;  // message dialog button captions
    QString filter;       // the program's filter string "Text|*.ext|..."
    QString initialDir;
    QString initialName;
    QString defaultExt;
    QString formName;     // objectName of a modal form
    bool answered = false;
};

// A scripted answer. Fields that do not belong to the kind are ignored.
struct Answer {
    Kind kind = Kind::Message;
    bool accepted = true;      // false: the user cancelled
    QString path;              // Open, Save, Folder
    int button = 1;            // Message, MessageDlg: 1-based button number
    bool checked = false;      // MessageDlg check box
    TColor colour = 0;         // Colour
    QFont font;                // Font
    int modalResult = 1;       // Modal: the form's result (QDialog::Accepted = 1)
    // Modal: when set, the form is worked by this as a user would work the shown window (it gets
    // the form as its opener prepared it) and its answer is the form's result.
    std::function<int(QDialog*)> work;
};

// ---- showing dialogs -----------------------------------------------------------------------

// Turns the program's filter string ("Maps (*.qm3)|*.qm3|All Files|*.*") into a Qt filter list.
QString ToQtFilter(const QString& filter);

// Chosen path, or empty when cancelled.
QString OpenFile(const QString& title, const QString& filter, const QString& initialDir,
                 const QString& defaultExt, QWidget* parent = nullptr);
QString SaveFile(const QString& title, const QString& filter, const QString& initialDir,
                 const QString& initialName, const QString& defaultExt, QWidget* parent = nullptr);
QString ChooseFolder(const QString& title, const QString& initialDir, QWidget* parent = nullptr);
bool ChooseColour(TColor& colour, QWidget* parent = nullptr);
bool ChooseFont(QFont& font, QWidget* parent = nullptr);
bool ChoosePrinter(QPrinter& printer, QWidget* parent = nullptr);

// Plain message box. `caption` is "Error", "Warning", "File Error", "Information" or similar; the
// box shows the icon its caption names (error, warning, information, else none).
// buttons: the captions shown ("OK" when empty). Returns the 1-based button pressed; the close
// box answers the last button. In scripted mode an unanswered box returns the last button.
int MessageBox(const QString& caption, const QString& text, const QStringList& buttons = {},
               QWidget* parent = nullptr);
inline void ShowMessage(const QString& caption, const QString& text) { MessageBox(caption, text); }

// Shows a form modally; returns its result (QDialog::Accepted / Rejected, or a custom code).
// In scripted mode the form is not shown; the queued answer's modalResult is returned (or the
// form is worked by the answer's `work`, shown for the time it runs), else 0.
int ShowModal(QDialog* form);

// Used by the message dialog (which lays out its own window): answers a MessageDlg request from
// the script in scripted mode. Returns false when not scripted (the caller then shows its window).
// Unattended, it answers the first button.
bool ScriptedMessageDlg(const Request& req, int cancelButton, int& button, bool& checked);

// ---- unattended runs --------------------------------------------------------------------------

// While on (the tile-map edition's unattended build), no dialog waits for an answer: each call
// writes its caption and text to standard error, is recorded as answered and takes its default
// answer (a message: its first button; a file, folder, colour, font or print dialog: cancel; a
// modal form: 0). It takes precedence over the script.
void SetUnattended(bool on);
bool Unattended();

// ---- the script (tests) ----------------------------------------------------------------------

void SetScripted(bool on);
bool Scripted();
void Queue(const Answer& a);
void QueueOpen(const QString& path);
void QueueSave(const QString& path);
void QueueCancel(Kind kind);
void QueueButton(int button, Kind kind = Kind::MessageDlg);
void QueueModal(int result);
void QueueModal(std::function<int(QDialog*)> work);
const std::vector<Request>& Asked();     // every request since the last ResetScript
int UnansweredCount();
int PendingAnswers();                    // queued answers not yet used
void ResetScript();                      // empties the queue and the record; unattended off

}  // namespace Dialogs
