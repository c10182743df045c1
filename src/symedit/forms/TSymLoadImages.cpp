/*
 * Lists the picture files of a chosen folder as a check list, previews the selected one, and
 * imports the checked ones as new symbols of the current unit set. Each show runs FormActivate,
 * which resets the folder, reloads the level sizes from the set's last symbol and greys both
 * previews. Choosing a folder runs ListFolderFiles, then KeepImageFiles, then FillImageList, then
 * ShowImage, then ShowSymbolPreview. Row i of the list is always ImageFiles[i], and Loaded holds
 * the last decoded picture for both the small preview and the import. Button1Click imports, then
 * closes the dialog with result 1.
 */
#include "symedit/forms/TSymLoadImages.h"

#include "platform/Bitmap_routines.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Wait_cursor.h"
#include "symbols/Symbol_sets.h"
#include "symedit/Symbol_image_import.h"

#include <QCollator>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include <algorithm>

// Global instance pointer; the destructor sets it back to null when it points at the dialog being
// destroyed.
TSymLoadImages* SymLoadImages = nullptr;

namespace {
// Mid-grey placeholder picture. Sizes below 1 are raised to 1, so a label that has no size yet
// still gets a valid pixmap; for example, GreyPixmap(0, 60) gives a 1 x 60 pixmap.
QPixmap GreyPixmap(int w, int h)
{
    QPixmap p(std::max(w, 1), std::max(h, 1));
    p.fill(QColor(128, 128, 128));
    return p;
}
}  // namespace

// Every widget gets a fixed position on one panel. "Best Fit" starts checked, and only
// RadioButton2's state is read later, as the stretch flag. The dialog starts hidden.
TSymLoadImages::TSymLoadImages(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("SymLoadImages"));
    setWindowTitle(QStringLiteral("Import Unit Images"));
    resize(760, 470);
    ImagePanel = new QWidget(this);
    ImagePanel->setObjectName(QStringLiteral("ImagePanel"));
    ImagePanel->setGeometry(0, 0, 760, 470);
    Label12 = new QLabel(QStringLiteral("Images"), ImagePanel);
    Label12->setGeometry(8, 8, 200, 20);
    imgLstCB = new QListWidget(ImagePanel);
    imgLstCB->setObjectName(QStringLiteral("imgLstCB"));
    imgLstCB->setGeometry(8, 30, 220, 350);
    btnSelAll = new QPushButton(QStringLiteral("+/-"), ImagePanel);
    btnSelAll->setObjectName(QStringLiteral("btnSelAll"));
    btnSelAll->setToolTip(QStringLiteral("Select All"));
    btnSelAll->setGeometry(8, 386, 50, 28);
    dirLbl = new QLabel(QStringLiteral("Dir:-"), ImagePanel);
    dirLbl->setObjectName(QStringLiteral("dirLbl"));
    dirLbl->setGeometry(240, 8, 360, 20);
    btnSelectDir = new QPushButton(QStringLiteral("Change Folder/Browse"), ImagePanel);
    btnSelectDir->setObjectName(QStringLiteral("btnSelectDir"));
    btnSelectDir->setGeometry(600, 4, 152, 28);
    Image = new QLabel(ImagePanel);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    xImg = new QLabel(ImagePanel);
    xImg->setObjectName(QStringLiteral("xImg"));
    Panel1 = new QWidget(ImagePanel);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(240, 386, 340, 76);
    Label1 = new QLabel(QStringLiteral("Scaling Options"), Panel1);
    Label1->setGeometry(0, 0, 200, 20);
    RadioButton1 = new QRadioButton(QStringLiteral("Best Fit"), Panel1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setGeometry(0, 24, 120, 22);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("Stretch "), Panel1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setGeometry(0, 48, 120, 22);
    Button1 = new QPushButton(QStringLiteral("Import Images"), ImagePanel);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(600, 396, 152, 28);
    Button2 = new QPushButton(QStringLiteral("Done"), ImagePanel);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(600, 432, 152, 28);
    connect(btnSelectDir, &QPushButton::clicked, this, [this] { btnSelectDirClick(); });
    // The handler reads the list's current row, not the clicked item, so a click on a check box
    // also previews that row.
    connect(imgLstCB, &QListWidget::itemClicked, this, [this] { imgLstCBClick(); });
    connect(btnSelAll, &QPushButton::clicked, this, [this] { btnSelAllClick(); });
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton2Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button1Click(); });
    hide();
}

TSymLoadImages::~TSymLoadImages()
{
    if (SymLoadImages == this) SymLoadImages = nullptr;
}

// This runs on every show, not only the first, so each opening of the dialog starts again from the
// program folder and the set's current sizes.
void TSymLoadImages::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TSymLoadImages::PlacePreviews()
{
    const int panelTop = Panel1->y();
    Image->setGeometry(240, panelTop - 6 - 320, 320, 320);
    const int w = Widths.empty() ? 60 : Widths.back();
    const int h = Heights.empty() ? 60 : Heights.back();
    xImg->setGeometry(Image->x() + Image->width() + 6, panelTop - 6 - h, w, h);
}

// The small placeholder takes xImg's current size, so PlacePreviews has to run first, as
// FormActivate does.
void TSymLoadImages::ClearPreviews()
{
    Image->setPixmap(GreyPixmap(320, 320));
    xImg->setPixmap(GreyPixmap(xImg->width(), xImg->height()));
}

// The sizes are read only for a valid set index; otherwise Widths and Heights stay empty, and the
// previews fall back to 60 x 60. The scaling options stay disabled until a file is shown.
void TSymLoadImages::FormActivate()
{
    Folder = ProgramFolder;
    Widths.clear();
    Heights.clear();
    if (CurUnitSet >= 0) GetLastSymbolSizes(CurUnitSet, Widths, Heights);
    CurrentImage = -1;
    Panel1->setEnabled(false);
    PlacePreviews();
    ClearPreviews();
}

// Browsing starts in Folder if it still exists, otherwise in the program folder. A separator is
// added because ListFolderFiles builds each path as Folder plus the file name. If the dialog is
// cancelled, Folder is kept, but the file list is still read again.
void TSymLoadImages::btnSelectDirClick()
{
    const QString start = QDir(ToLocalPath(Folder)).exists() ? Folder : ProgramFolder;
    QString chosen = Dialogs::ChooseFolder(QStringLiteral("Change Folder/Browse"), start, this);
    if (!chosen.isEmpty()) {
        if (!chosen.endsWith(QLatin1Char('/')) && !chosen.endsWith(QLatin1Char('\\'))) chosen += QLatin1Char('/');
        Folder = chosen;
        dirLbl->setText(Folder);
    }
    ImageFiles = KeepImageFiles(ListFolderFiles());
    FillImageList();
}

// Hidden and system files are listed too. Names that are equal when case is ignored (for example
// "a.png" and "A.png") are ordered by QString comparison, so the order does not depend on how the
// folder was read. Each result is the full path, Folder plus the name.
QStringList TSymLoadImages::ListFolderFiles() const
{
    QDir dir(ToLocalPath(Folder));
    QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        const int c = collator.compare(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    QStringList out;
    for (const QString& n : names) out << Folder + n;
    return out;
}

// The extension is compared in upper case, so "Tank.Png" is kept, while "tank.jpeg" and "tank.gif"
// are dropped.
QStringList TSymLoadImages::KeepImageFiles(const QStringList& files)
{
    QStringList out;
    for (const QString& f : files) {
        const QString ext = ExtractFileExt(f).toUpper();
        if (ext == QStringLiteral(".BMP") || ext == QStringLiteral(".JPG") || ext == QStringLiteral(".PNG")) out << f;
    }
    return out;
}

// Every row starts unchecked. With at least one file, row 0 becomes current and is previewed; with
// none, the previews go grey and the scaling options are disabled.
void TSymLoadImages::FillImageList()
{
    imgLstCB->clear();
    for (const QString& f : ImageFiles) {
        auto* item = new QListWidgetItem(ExtractFileName(f), imgLstCB);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (!ImageFiles.isEmpty()) {
        CurrentImage = 0;
        Panel1->setEnabled(true);
        imgLstCB->setCurrentRow(0);
        ShowImage(0);
    } else {
        CurrentImage = -1;
        Panel1->setEnabled(false);
        ClearPreviews();
    }
}

void TSymLoadImages::imgLstCBClick()
{
    const int row = imgLstCB->currentRow();
    if (row >= 0) ShowImage(row);
}

// An index outside the list returns false and changes nothing. Loaded is emptied before the read,
// so a failed read leaves it empty; the large preview then shows black, and ShowSymbolPreview
// draws a black box. The scaling options are enabled even when the read fails.
bool TSymLoadImages::ShowImage(int file)
{
    if (file < 0 || file >= ImageFiles.size()) return false;
    CurrentImage = file;
    Loaded = TBitmap();
    const bool ok = ReadImportImage(ImageFiles[file], Loaded);
    if (!ok) Loaded = TBitmap();
    TBitmap fitted;
    if (ok) StretchBitmap(&Loaded, &fitted, 320, 320, true);
    QPixmap shown(320, 320);
    shown.fill(Qt::black);
    Image->setPixmap(ok ? QPixmap::fromImage(fitted.Image()) : shown);
    PlacePreviews();
    Panel1->setEnabled(true);
    ShowSymbolPreview();
    return ok;
}

// Starts from a black box of xImg's size. A loaded picture is scaled to that size, stretched when
// "Stretch" is checked, and the result replaces the box. Both radio buttons call this, so changing
// the scaling redraws only the small preview.
void TSymLoadImages::ShowSymbolPreview()
{
    const int w = xImg->width(), h = xImg->height();
    QImage box(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    box.fill(0xFF000000u);
    if (!Loaded.Empty()) {
        TBitmap scaled;
        ScaleImportImage(Loaded, w, h, RadioButton2->isChecked(), scaled);
        box = scaled.Image().convertToFormat(QImage::Format_RGB32);
    }
    xImg->setPixmap(QPixmap::fromImage(box));
    PlacePreviews();
}

// Works as a toggle: if any row is checked, every row is unchecked; otherwise every row is
// checked. For example, with 2 of 5 rows checked, all 5 end up unchecked.
void TSymLoadImages::btnSelAllClick()
{
    bool any = false;
    for (int i = 0; i < imgLstCB->count(); ++i) any = any || imgLstCB->item(i)->checkState() == Qt::Checked;
    for (int i = 0; i < imgLstCB->count(); ++i) imgLstCB->item(i)->setCheckState(any ? Qt::Unchecked : Qt::Checked);
}

// The dialog closes with result 1 whatever the number of symbols added.
void TSymLoadImages::Button1Click()
{
    ImportCheckedImages();
    done(1);
}

// Skipped is cleared first, so the message lists only this run's failures. If symbol import is not
// allowed, the function returns 0 without touching the list.
int TSymLoadImages::ImportCheckedImages()
{
    Skipped.clear();
    if (!CanImportUnitSymbols()) return 0;
    std::vector<int> rows;
    // Only rows that exist both in the list and in ImageFiles are taken.
    for (int i = 0; i < imgLstCB->count() && i < ImageFiles.size(); ++i)
        if (imgLstCB->item(i)->checkState() == Qt::Checked) rows.push_back(i);
    // With no checked rows, or a count that ImportCountAllowed refuses, nothing is read.
    if (rows.empty() || !ImportCountAllowed(static_cast<int>(rows.size()))) return 0;
    const WaitCursor wait;
    // The batch gets the level sizes and the scaling choice once, so all files of one import use
    // the same sizes and scaling.
    SymbolImageBatch batch(Widths, Heights, RadioButton2->isChecked());
    for (int row : rows) {
        // Each file is loaded through ShowImage, so the previews step through the files as they
        // are read; an unreadable file is named in Skipped and passed over.
        if (!ShowImage(row)) {
            Skipped << ExtractFileName(ImageFiles[row]);
            continue;
        }
        // The symbol name is the file name without its extension; for example, ".../Tank.png"
        // gives "Tank".
        const QString name = ChangeFileExt(ExtractFileName(ImageFiles[row]), QString());
        if (!batch.Add(Loaded, name)) break;   // too large for a sheet: refused below
    }
    // A sheet past its size limit (said by the set): nothing of this import is added.
    if (batch.Count() > 0 && batch.Import() < 0) return 0;
    // The result is the number of pictures the batch holds after a successful import.
    const int added = batch.Count();
    // Unreadable files are reported after the import and only when it succeeded; the early returns
    // show no message.
    if (!Skipped.isEmpty())
        Dialogs::MessageBox(QStringLiteral("File Error"),
                            QStringLiteral("These files could not be read and were skipped:\n%1").arg(Skipped.join(QLatin1Char('\n'))));
    return added;
}
