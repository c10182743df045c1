/*
 * A non-modal help window that shows a comma-separated list of help pages as HTML and steps
 * through them with Previous/Next buttons. THelpTextBox::HelpFolderFile maps every name to a
 * canonical file inside the help folder; pages, clicked links and pictures all pass through it.
 * CurrentPage indexes PageList and decides the button states. CloseOnPaint marks a page that could
 * not be opened: the window hides on each paint until ShowAgain loads a page. The user's close box
 * only hides the window.
 */
#include "mapstruct/forms/TGenericHelpForm.h"

#include "platform/Form_place.h"
#include "platform/Paths.h"
#include "render/General_graphics.h"
#include "platform/Message_dialog.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The height of the strip below the text that holds the buttons, used only with more than one
// page.
constexpr int kButtonRoom = 25;
}

// ---- the page view ---------------------------------------------------------------------------------

THelpTextBox::THelpTextBox(QWidget* parent) : QTextBrowser(parent)
{
    setReadOnly(true);
    setOpenExternalLinks(false);
    // QTextBrowser must not navigate on its own; every click goes through the handler below.
    setOpenLinks(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Links: an anchor of the page scrolls; another page of the help folder is shown; anything
    // else is ignored.
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // A bare "#name" link has no scheme and no path, only a fragment.
        if (url.scheme().isEmpty() && url.path().isEmpty() && url.hasFragment()) {
            scrollToAnchor(url.fragment());
            return;
        }
        if (!url.scheme().isEmpty() && url.scheme() != QLatin1String("file")) return;
        const QString file = HelpFolderFile(url.path());
        if (file.isEmpty() || !QFileInfo(file).isFile()) return;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return;
        setHtml(QString::fromUtf8(f.readAll()));
        if (url.hasFragment()) scrollToAnchor(url.fragment());
    });
}

// canonicalPath resolves "..", symbolic links and the folder's existence; an empty result means
// there is no help folder. A relative name is joined to the folder. The prefix test with '/'
// rejects the folder itself and a sibling such as "Help Files2". "../x.html" resolves outside the
// folder and gives "". A file that does not exist also gives "", since its canonical path is
// empty.
QString THelpTextBox::HelpFolderFile(const QString& name)
{
    const QString folder = QDir(ToLocalPath(GetHelpFolder())).canonicalPath();
    if (folder.isEmpty() || name.isEmpty()) return QString();
    const QString candidate = QDir::isAbsolutePath(name) ? name : folder + QLatin1Char('/') + name;
    const QFileInfo info(candidate);
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || !canonical.startsWith(folder + QLatin1Char('/'))) return QString();
    return canonical;
}

QVariant THelpTextBox::loadResource(int type, const QUrl& name)
{
    // Only pictures are loaded; every other resource type gets an empty answer.
    if (type != QTextDocument::ImageResource) return QVariant();
    if (!name.scheme().isEmpty() && name.scheme() != QLatin1String("file")) return QVariant();
    const QString file = HelpFolderFile(name.isLocalFile() ? name.toLocalFile() : name.path());
    if (file.isEmpty()) return QVariant();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return QVariant();
    return f.readAll();
}

// ---- the viewer -------------------------------------------------------------------------------------

TGenericHelpForm::TGenericHelpForm(QWidget* owner, const QString& pages) : QDialog(owner)
{
    setObjectName(QStringLiteral("GenericHelpForm"));
    setWindowTitle(QStringLiteral("Help On Subject"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setModal(false);
    resize(560, 480);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(pal);
    textbox = new THelpTextBox(Panel1);
    textbox->setObjectName(QStringLiteral("textbox"));
    PreviousPage = new QPushButton(QStringLiteral("<< Previous Page"), this);
    PreviousPage->setObjectName(QStringLiteral("PreviousPage"));
    NextPage = new QPushButton(QStringLiteral("Next Page >>"), this);
    NextPage->setObjectName(QStringLiteral("NextPage"));
    PreviousPage->hide();
    NextPage->hide();
    connect(NextPage, &QPushButton::clicked, this, &TGenericHelpForm::NextPageClick);
    connect(PreviousPage, &QPushButton::clicked, this, &TGenericHelpForm::PreviousPageClick);

    // An empty pages string still splits into one empty name, which ShowHelpPage reports as not
    // found.
    PageList = pages.split(QLatin1Char(','));
    // The buttons appear only with several pages. Previous starts disabled because CurrentPage
    // starts at 0.
    if (PageList.size() > 1) {
        NextPage->show();
        NextPage->setEnabled(true);
        PreviousPage->show();
        PreviousPage->setEnabled(false);
    }
    LayOut();
    CentreFormOver(this, nullptr);
    // This may set CloseOnPaint and hide the window; ShowHelpFile tests that flag before showing.
    ShowHelpPage();
}

void TGenericHelpForm::LayOut()
{
    const int room = PageList.size() > 1 ? kButtonRoom : 0;
    Panel1->setGeometry(0, 0, width(), height() - room);
    textbox->setGeometry(4, 4, width() - 8, height() - room - 8);
    PreviousPage->setGeometry(4, height() - room, 130, room - 2);
    NextPage->setGeometry(width() - 134, height() - room, 130, room - 2);
}

void TGenericHelpForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayOut();
}

QString TGenericHelpForm::PagePath(const QString& page)
{
    QString name = page;
    // The comparison ignores case: "Intro.RTF" becomes "Intro.html".
    if (ExtractFileExt(name).compare(QLatin1String(".rtf"), Qt::CaseInsensitive) == 0)
        name = ChangeFileExt(name, QStringLiteral(".html"));
    return GetHelpFolder() + name;
}

void TGenericHelpForm::ShowHelpPage()
{
    // An index outside the list yields an empty page, which takes the not-found path.
    const QString page = CurrentPage >= 0 && CurrentPage < PageList.size() ? PageList[CurrentPage] : QString();
    const QString path = PagePath(page);
    const QString file = THelpTextBox::HelpFolderFile(ToLocalPath(path));
    QFile f(file);
    if (!page.isEmpty() && !file.isEmpty() && QFileInfo(file).isFile() && f.open(QIODevice::ReadOnly)) {
        textbox->clear();
        textbox->setHtml(QString::fromUtf8(f.readAll()));
        // The title is the page's file name without its extension, upper-cased: "intro.html" gives
        // "Info:  INTRO".
        QString stem = ExtractFileName(page);
        const QString ext = ExtractFileExt(stem);
        stem.chop(ext.size());
        setWindowTitle(QStringLiteral("Info:  ") + stem.toUpper());
        // Clearing the flag lets later paints keep the window shown.
        CloseOnPaint = 0;
        return;
    }
    const QString gap = QStringLiteral("\n\r\n\r");
    MessageDlgEx(QStringLiteral("Help File Not Found"),
                 QStringLiteral("Could not open the help file: ") + gap + path + gap +
                     QStringLiteral("Please click OK to continue."),
                 QStringLiteral("mtError"), QStringLiteral("OK"));
    // The viewer stays hidden until it is asked for again.
    CloseOnPaint = 1;
    hide();
}

void TGenericHelpForm::NextPageClick()
{
    ++CurrentPage;
    // With three pages, the second click reaches index 2, the last, and disables Next.
    if (CurrentPage >= PageList.size() - 1) NextPage->setEnabled(false);
    if (CurrentPage > 0) PreviousPage->setEnabled(true);
    ShowHelpPage();
    // Each newly shown page starts at its top.
    textbox->moveCursor(QTextCursor::Start);
    textbox->ensureCursorVisible();
}

void TGenericHelpForm::PreviousPageClick()
{
    if (CurrentPage > 0) --CurrentPage;
    if (CurrentPage < PageList.size() - 1) NextPage->setEnabled(true);
    if (CurrentPage == 0) PreviousPage->setEnabled(false);
    ShowHelpPage();
    textbox->moveCursor(QTextCursor::Start);
    textbox->ensureCursorVisible();
}

void TGenericHelpForm::FormCloseQuery(bool& canClose)
{
    // Refusing the close keeps the object alive, so the owner can call ShowAgain.
    hide();
    canClose = false;
}

void TGenericHelpForm::closeEvent(QCloseEvent* event)
{
    // The program's own closing (quitting closes every visible window) is let through; only the
    // user's close box keeps the viewer, hidden.
    if (!event->spontaneous()) {
        QDialog::closeEvent(event);
        return;
    }
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose) event->ignore();
}

void TGenericHelpForm::FormPaint()
{
    // While a page is missing, any paint hides the window again, so it never stays shown without a
    // page.
    if (CloseOnPaint) hide();
}

void TGenericHelpForm::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    FormPaint();
}

void TGenericHelpForm::ShowAgain()
{
    // The second test reads the flag as ShowHelpPage left it: the window is shown only if the
    // retry opened the page.
    if (CloseOnPaint) ShowHelpPage();
    if (CloseOnPaint) return;
    show();
    raise();
    activateWindow();
}

TGenericHelpForm* ShowHelpFile(QWidget* owner, const QString& pages)
{
    auto* form = new TGenericHelpForm(owner, pages);
    // The constructor has already tried the first page; if that failed, the window stays hidden.
    if (!form->CloseOnPaint) {
        form->show();
        form->raise();
    }
    return form;
}
