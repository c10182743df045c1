/*
 * Edits the open game's information pages in place in `GameData.GamePages`: changes to titles,
 * pages and pictures take effect at once, and `Ok` only flushes the memo. `ShownPage` is the page
 * whose text is in the memo, and `StorePageText(ShownPage)` must run before the view switches, a
 * page is appended, or the dialog closes, or the typed text is lost. Text pages use the memo and
 * picture pages use the label; both share the same rectangle and only one is shown. Once
 * `CurrentTurn` is 1 or more, adding, removing and re-picturing pages are refused.
 */
#include "game/forms/TGMEPages.h"

#include "core/Program_folders.h"
#include "core/Game_records.h"
#include "platform/Bitmap_routines.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Named_widget.h"
#include "platform/Paths.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>

#include <memory>

namespace {

// The page view starts below the row holding the page list and the title box (8 + 28 pixels plus a
// gap).
constexpr int kTop = 44;
constexpr int kButtonsHeight = 46;

// Every access goes straight to the game's vector, so no copy can drift out of step with it.
std::vector<infoPage_struct>& Pages() { return GameData.GamePages; }

bool IsPage(int index) { return index >= 0 && index < static_cast<int>(Pages().size()); }

// Play counts as begun from turn 1; any turn before that is set-up.
bool InPlay() { return GameData.CurrentTurn >= 1; }

}  // namespace

TGMEPages::TGMEPages(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMEPages"));
    setWindowTitle(QStringLiteral("Game Pages"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    setMinimumSize(520, 300);
    resize(600, 480);

    cmboPages = Named(new QComboBox(this), "cmboPages");
    cmboPages->setCursor(Qt::PointingHandCursor);
    cmboPages->setPlaceholderText(QStringLiteral("Game Pages"));
    cmboPages->setGeometry(4, 8, 250, 28);
    edtTitle = Named(new QLineEdit(this), "edtTitle");
    edtTitle->setGeometry(262, 8, 250, 28);
    Memo1 = Named(new QPlainTextEdit(this), "Memo1");
    Image1 = Named(new QLabel(this), "Image1");
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    btnChngImg = Named(new QPushButton(QStringLiteral("Change Image"), this), "btnChngImg");
    btnAddText = Named(new QPushButton(QStringLiteral("Add Text Page"), this), "btnAddText");
    btnAddImg = Named(new QPushButton(QStringLiteral("Add Image Page"), this), "btnAddImg");
    btnXPage = Named(new QPushButton(QStringLiteral("Remove Page"), this), "btnXPage");
    btnOK = Named(new QPushButton(QStringLiteral("Ok"), this), "btnOK");

    // `activated` fires only on a user choice, so the `setCurrentIndex` calls in this file do not
    // re-enter `cmboPagesClick`.
    connect(cmboPages, &QComboBox::activated, this, &TGMEPages::cmboPagesClick);
    // `textEdited` ignores programmatic `setText`, so `ShowPage` filling the box does not write
    // the title back.
    connect(edtTitle, &QLineEdit::textEdited, this, &TGMEPages::edtTitleChange);
    connect(btnChngImg, &QPushButton::clicked, this, &TGMEPages::btnChngImgClick);
    connect(btnAddText, &QPushButton::clicked, this, &TGMEPages::btnAddTextClick);
    connect(btnAddImg, &QPushButton::clicked, this, &TGMEPages::btnAddImgClick);
    connect(btnXPage, &QPushButton::clicked, this, &TGMEPages::btnXPageClick);
    connect(btnOK, &QPushButton::clicked, this, &TGMEPages::btnOKClick);
    PlaceViews();
}

TGMEPages::~TGMEPages() = default;

void TGMEPages::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormActivate();
}

void TGMEPages::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

// The text area and the picture 4 pixels in from the left at the window's width - 8; the buttons
// along the bottom.
void TGMEPages::PlaceViews()
{
    // The view area is the height minus top and bottom strips, at least 40; a 480-pixel window
    // gives 480 - 44 - 46 = 390.
    const int h = std::max(height() - kTop - kButtonsHeight, 40);
    Memo1->setGeometry(4, kTop, width() - 8, h);
    Image1->setGeometry(4, kTop, width() - 8, h);
    // Buttons sit 38 pixels above the bottom edge at x = 4, 120, 236 and 352, with `Ok`
    // right-aligned.
    const int y = height() - kButtonsHeight + 8;
    int x = 4;
    for (QPushButton* b : {btnChngImg, btnAddText, btnAddImg, btnXPage}) {
        b->setGeometry(x, y, 110, 30);
        x += 116;
    }
    btnOK->setGeometry(width() - 94, y, 90, 30);
}

void TGMEPages::FormActivate() { ResetPageView(); }

void TGMEPages::FormResize()
{
    PlaceViews();
    DrawPageImage();
}

void TGMEPages::FillPageList()
{
    // Keeps the combo box silent while it is cleared and refilled.
    const QSignalBlocker block(cmboPages);
    cmboPages->clear();
    for (const infoPage_struct& p : Pages()) cmboPages->addItem(p.pageTitle);
    const bool any = !Pages().empty();
    cmboPages->setEnabled(any);
    edtTitle->setEnabled(any);
    btnXPage->setEnabled(any && !InPlay());
    // With no pages there is nothing to show, so the title box is cleared and every page view is
    // hidden.
    if (!any) {
        cmboPages->setCurrentIndex(-1);
        edtTitle->clear();
        Memo1->hide();
        Image1->hide();
        btnChngImg->hide();
    }
}

void TGMEPages::ResetPageView()
{
    // Set to -1 first, so a later `StorePageText` stores nothing until a page is actually shown.
    ShownPage = -1;
    FillPageList();
    if (!Pages().empty()) {
        ShownPage = 0;
        ShowPage(0);
    }
    btnAddText->setEnabled(!InPlay());
    btnAddImg->setEnabled(!InPlay());
    if (InPlay()) btnXPage->setEnabled(false);
}

void TGMEPages::ShowPage(int index)
{
    if (!IsPage(index)) return;
    const infoPage_struct& p = Pages()[static_cast<std::size_t>(index)];
    edtTitle->setText(p.pageTitle);
    // Any kind other than a picture page is shown as text in the memo.
    if (p.pageKind != InfoPagePicture) {
        Image1->hide();
        Memo1->show();
        btnChngImg->hide();
        LoadMemoFromPage(index);
    } else {
        Memo1->hide();
        Image1->show();
        btnChngImg->show();
        btnChngImg->setEnabled(!InPlay());
    }
    const QSignalBlocker block(cmboPages);
    cmboPages->setCurrentIndex(index);
    PlaceViews();
    DrawPageImage();
}

void TGMEPages::DrawPageImage()
{
    // Reads the combo box's index, so it must run after `ShowPage` has moved the selection.
    const int index = cmboPages->currentIndex();
    if (!IsPage(index)) return;
    const infoPage_struct& p = Pages()[static_cast<std::size_t>(index)];
    if (p.pageKind != InfoPagePicture) return;
    // A picture page without a loaded picture shows an empty area and drops the fitted copy.
    if (!p.imageBitmap || p.imageBitmap->Empty()) {
        PageImage.reset();
        Image1->clear();
        return;
    }
    if (!PageImage) PageImage = std::make_unique<TBitmap>();
    // The picture is refitted to the label's current size; `FormResize` repeats this on every
    // resize.
    StretchBitmap(p.imageBitmap.get(), PageImage.get(), Image1->width(), Image1->height(), true);
    Image1->setPixmap(QPixmap::fromImage(PageImage->Image()));
}

void TGMEPages::LoadMemoFromPage(int index)
{
    if (!IsPage(index)) return;
    QStringList lines;
    for (const QString& line : Pages()[static_cast<std::size_t>(index)].textLines) lines << line;
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

void TGMEPages::StorePageText(int index)
{
    if (!IsPage(index)) return;
    infoPage_struct& p = Pages()[static_cast<std::size_t>(index)];
    if (p.pageKind != InfoPageText) return;
    p.textLines.clear();
    const QString text = Memo1->toPlainText();
    // An empty memo leaves `textLines` empty instead of holding one empty line.
    if (text.isEmpty()) return;
    // Each newline starts a new entry, so "a\nb\n" is stored as "a", "b" and "".
    for (const QString& line : text.split(QLatin1Char('\n'))) p.textLines.push_back(line);
}

void TGMEPages::cmboPagesClick(int index)
{
    // The text of the page being left is saved before the index is checked, so it is kept even if
    // the new choice is invalid.
    StorePageText(ShownPage);
    if (!IsPage(index)) return;
    ShownPage = index;
    ShowPage(index);
}

void TGMEPages::edtTitleChange(const QString& text)
{
    const int index = cmboPages->currentIndex();
    if (!IsPage(index)) return;
    // The title goes straight into the page, and its list entry is renamed to match.
    Pages()[static_cast<std::size_t>(index)].pageTitle = text;
    const QSignalBlocker block(cmboPages);
    cmboPages->setItemText(index, text);
    cmboPages->setCurrentIndex(index);
}

// A new last page of the kind and title, listed and selected; true when play has not begun.
bool TGMEPages::AppendPage(int kind, const QString& title)
{
    if (InPlay()) return false;
    StorePageText(ShownPage);
    infoPage_struct page;
    page.pageKind = kind;
    page.pageTitle = title;
    // A new text page starts with its title as its only line.
    if (kind == InfoPageText) page.textLines = {title};
    Pages().push_back(std::move(page));
    FillPageList();
    // The new page is last and becomes the shown page; the caller then calls `ShowPage` to display
    // it.
    ShownPage = static_cast<int>(Pages().size()) - 1;
    const QSignalBlocker block(cmboPages);
    cmboPages->setCurrentIndex(ShownPage);
    return true;
}

void TGMEPages::btnAddTextClick()
{
    if (AppendPage(InfoPageText, QStringLiteral("New Text Page"))) ShowPage(ShownPage);
}

void TGMEPages::btnAddImgClick()
{
    if (!AppendPage(InfoPagePicture, QStringLiteral("New Image Page"))) return;
    // The picture is asked for at once; cancelling the file dialog leaves the new page without a
    // picture.
    ChoosePageImage();
    ShowPage(ShownPage);
}

void TGMEPages::btnChngImgClick()
{
    if (InPlay()) return;
    ChoosePageImage();
    DrawPageImage();
}

void TGMEPages::ChoosePageImage()
{
    const int index = cmboPages->currentIndex();
    if (!IsPage(index) || Pages()[static_cast<std::size_t>(index)].pageKind != InfoPagePicture) return;
    const QString path = Dialogs::OpenFile(QStringLiteral("Info Page Image "),
                                           QStringLiteral("Windows Bitmap Files (*.BMP)|*.bmp|All Files|*.*"),
                                           MapsFolder, QString(), this);
    // A cancelled dialog or a missing file leaves the page unchanged.
    if (path.isEmpty() || !LocalFileExists(path)) return;
    auto picture = std::make_unique<TBitmap>();
    if (!picture->LoadFromFile(path)) {
        Dialogs::MessageBox(QStringLiteral("Error"), QStringLiteral("Error: The file is not a picture that can be read."));
        return;
    }
    infoPage_struct& p = Pages()[static_cast<std::size_t>(index)];
    // A successful load replaces the page's picture and records the absolute path of its file.
    p.imageBitmap = std::move(picture);
    p.imageFileName = AbsoluteLocalPath(path);
}

void TGMEPages::btnXPageClick()
{
    const int index = cmboPages->currentIndex();
    if (InPlay() || !IsPage(index)) return;
    // The later pages move up one place with their pictures.
    Pages().erase(Pages().begin() + index);
    // After removal the view returns to the first page, or to the empty state if none remain.
    ResetPageView();
}

void TGMEPages::btnOKClick()
{
    StorePageText(ShownPage);
    // The memo text goes into the shown page, then the dialog ends with 1 (`Accepted`).
    done(1);
}

void ShowGamePagesWindow(QWidget* owner)
{
    // The window is owned by the pointer and destroyed as soon as the modal loop returns.
    const std::unique_ptr<TGMEPages> window(new TGMEPages(owner));
    Dialogs::ShowModal(window.get());
}
