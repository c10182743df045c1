/*
 * Builds and runs the modal tile picker. The constructor lays out the folder label, the
 * three-column grid and the preview, and lists the tile folder only when the shared lists are
 * still empty. On each programmatic show, FormActivate fills the grid from TileFileList,
 * TileSizeList and TileInfoList and selects the first row, which loads that tile's preview; each
 * resize fits the preview again. The filling_ flag mutes the grid's current-cell signal while code
 * rebuilds or selects rows, so SelectRow runs the click handler itself, once. Every ending passes
 * through done, which stores the window position.
 */
#include "mapstruct/forms/TUVOLoadTile.h"

#include "core/Preferences.h"
#include "mapstruct/forms/TUVOPlotsmith.h"
#include "mapstruct/Tile_files.h"
#include "platform/Bitmap_routines.h"
#include "platform/Dialogs.h"
#include "platform/Form_layout.h"
#include "platform/Form_place.h"
#include "platform/Paths.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace {
// Slot for SaveRestoreFormPosition: the constructor restores from it (mode 0) and done stores into
// it (mode 1), so the picker reopens where it was left.
constexpr int kFormSlot = 2;

// Items are selectable but not editable, so the grid stays read-only; the tooltip repeats the text
// so a clipped name or description can be read whole on hover.
QTableWidgetItem* Cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setToolTip(text);
    return item;
}
}  // namespace

TUVOLoadTile::TUVOLoadTile(TUVOPlotsmith* owner) : QDialog(owner), Owner(owner)
{
    setObjectName(QStringLiteral("UVOLoadTile"));
    setWindowTitle(QStringLiteral("Add Tessellar Map Tile"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(680, 400);

    auto* main = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Dir:-"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // An ignored horizontal policy keeps a long folder path from widening the window; the tooltip
    // set with the text shows the full path.
    Label1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Button1 = new QPushButton(QStringLiteral("Change Folder/Browse"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    top->addWidget(Label1, 1);
    top->addWidget(Button1);
    main->addLayout(top);

    auto* middle = new QHBoxLayout;
    UvoGrid = new QTableWidget(0, 3, this);
    UvoGrid->setObjectName(QStringLiteral("UvoGrid"));
    UvoGrid->setHorizontalHeaderLabels({QStringLiteral("Tile"), QStringLiteral("SIZE"), QStringLiteral("INFO")});
    UvoGrid->setColumnWidth(0, 100);
    UvoGrid->setColumnWidth(1, 50);
    UvoGrid->setColumnWidth(2, 200);
    SetUpRowListGrid(UvoGrid);
    UvoGrid->setMinimumWidth(380);
    middle->addWidget(UvoGrid, 3);
    auto* preview = new QVBoxLayout;
    Label2 = new QLabel(QStringLiteral("Preview:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameShape(QFrame::StyledPanel);
    Image1->setMinimumSize(200, 200);
    // Ignored policies stop the pixmap from driving the label's size; DrawPreview scales to the
    // label's contents rectangle instead, so refitting after a resize cannot keep growing the
    // layout.
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    preview->addWidget(Label2);
    preview->addWidget(Image1, 1);
    middle->addLayout(preview, 2);
    main->addLayout(middle, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Button2 = new QPushButton(QStringLiteral("Add Selected"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setDefault(true);
    Button3 = new QPushButton(QStringLiteral("Cancel"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    main->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TUVOLoadTile::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TUVOLoadTile::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TUVOLoadTile::Button3Click);
    // setRowCount(0) and setCurrentCell emit this signal; while filling_ is set the change is left
    // to the code that caused it.
    connect(UvoGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!filling_) UvoGridClick(row);
    });
    connect(UvoGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { UvoGridDblClick(row); });

    // The tile lists are shared and outlive the dialog, so only a construction that finds them
    // empty lists the folder.
    if (TileFileList.isEmpty()) ListTileFiles();
    SaveRestoreFormPosition(this, 0, kFormSlot);
}

void TUVOLoadTile::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show requested by code resets the selection and refills the grid; a spontaneous show
    // from the window system, such as restoring from minimised, leaves them as they were.
    if (!event->spontaneous()) FormActivate();
}

void TUVOLoadTile::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The label has just changed size, so the same picture is scaled again to fit it.
    ShowPreview();
}

void TUVOLoadTile::FormActivate()
{
    // Cleared before the grid is filled, so no stale row is previewed if the list turns out empty.
    SelectedRow = -1;
    FillGrid();
    Label1->setText(TileFolder);
    Label1->setToolTip(TileFolder);
    if (!TileFileList.isEmpty()) SelectRow(0);
}

void TUVOLoadTile::FillGrid()
{
    // Raised for the whole rebuild so the emptying and refilling of rows does not run UvoGridClick
    // for rows that are being replaced.
    filling_ = true;
    UvoGrid->clearSelection();
    UvoGrid->setRowCount(0);
    const int n = static_cast<int>(TileFileList.size());
    UvoGrid->setRowCount(n);
    for (int i = 0; i < n; ++i) {
        const QString name = ChangeFileExt(ExtractFileName(TileFileList[i]), QString()).toUpper();
        UvoGrid->setItem(i, 0, Cell(name));
        // The size and description lists may be shorter than the file list; a row beyond their end
        // shows an empty cell instead of reading past them.
        UvoGrid->setItem(i, 1, Cell(i < TileSizeList.size() ? TileSizeList[i] : QString()));
        UvoGrid->setItem(i, 2, Cell(i < TileInfoList.size() ? TileInfoList[i].toUpper() : QString()));
    }
    // The name and size columns widen to what they hold; a long description shows whole as a hint.
    for (int c : {0, 1}) {
        // The widths set in the constructor act as minimums: a name column whose contents fit in
        // 80 pixels is widened back to 100, while one needing 140 keeps 140.
        const int given = c == 0 ? 100 : 50;
        UvoGrid->resizeColumnToContents(c);
        if (UvoGrid->columnWidth(c) < given) UvoGrid->setColumnWidth(c, given);
    }
    UvoGrid->setEnabled(n > 0);
    filling_ = false;
}

void TUVOLoadTile::SelectRow(int row)
{
    filling_ = true;
    // An out-of-range row, such as -1 or a row past the end, selects no cell, but UvoGridClick
    // still runs and sets SelectedRow to -1.
    if (row >= 0 && row < UvoGrid->rowCount()) {
        UvoGrid->setCurrentCell(row, 0);
        UvoGrid->selectRow(row);
    }
    filling_ = false;
    // Called directly after filling_ is cleared, because setCurrentCell on the cell that is
    // already current emits nothing, and the preview must still be shown.
    UvoGridClick(row);
}

void TUVOLoadTile::UvoGridClick(int row)
{
    // Any row outside the list counts as no selection: with three tiles, row 5 gives -1.
    SelectedRow = row >= 0 && row < TileFileList.size() ? row : -1;
    ShowPreview();
}

void TUVOLoadTile::UvoGridDblClick(int row)
{
    UvoGridClick(row);
    // The double-clicked row is selected first, so "Add Selected" returns that tile and closes the
    // dialog as Accepted.
    Button2Click();
}

void TUVOLoadTile::ShowPreview()
{
    if (SelectedRow >= 0 && SelectedRow < TileFileList.size()) {
        const QString bmp = TilePreviewFile(TileFileList[SelectedRow]);
        TBitmap loaded;
        // The picture is loaded into a local first, so a missing or unreadable picture leaves
        // PreviewPicture unchanged instead of blanking it.
        if (!bmp.isEmpty() && LoadImageFile(&loaded, bmp) && !loaded.Empty()) PreviewPicture = loaded;
    }
    DrawPreview();
}

void TUVOLoadTile::DrawPreview()
{
    if (PreviewPicture.Empty()) {
        Image1->clear();
        return;
    }
    // The scaled copy is owned here and freed on return; it is fitted to the label's contents
    // rectangle, which excludes the frame.
    const std::unique_ptr<TBitmap> fitted(ScaleBitmap(&PreviewPicture, Image1->contentsRect().width(), Image1->contentsRect().height()));
    if (fitted) Image1->setPixmap(QPixmap::fromImage(fitted->Image()));
}

void TUVOLoadTile::Button1Click()
{
    // The chooser opens at TileFolder only when it is set and exists on disk; otherwise it opens
    // at ProgramFolder.
    const QString start = !TileFolder.isEmpty() && QDir(ToLocalPath(TileFolder)).exists() ? TileFolder : ProgramFolder;
    QString chosen = Dialogs::ChooseFolder(QStringLiteral("Change Folder/Browse"), start, this);
    if (!chosen.isEmpty()) {
        // TileFolder is kept ending in a separator: a chosen "/data/Tiles" is stored as
        // "/data/Tiles/".
        if (!chosen.endsWith(QLatin1Char('/')) && !chosen.endsWith(QLatin1Char('\\'))) chosen += QLatin1Char('/');
        TileFolder = chosen;
        Label1->setText(TileFolder);
        Label1->setToolTip(TileFolder);
        // The composer renders pictures for tiles that have none before the folder is listed
        // again. With no owner, GenerateTileImages does nothing.
        GenerateTileImages(Owner);
    }
    // The folder is listed again even when the chooser was cancelled, so files added in the
    // meantime appear.
    ListTileFiles();
    FillGrid();
    SelectedRow = -1;
    if (!TileFileList.isEmpty()) {
        SelectRow(0);
        return;
    }
    // A picture of a tile that is no longer listed would mislead.
    PreviewPicture = TBitmap();
    DrawPreview();
}

void TUVOLoadTile::Button2Click()
{
    if (!TileFileList.isEmpty() && SelectedRow >= 0 && SelectedRow < TileFileList.size()) {
        ChosenTileFile = TileFileList[SelectedRow];
        done(QDialog::Accepted);
        return;
    }
    ChosenTileFile.clear();
    done(QDialog::Rejected);
}

void TUVOLoadTile::Button3Click()
{
    ChosenTileFile.clear();
    done(QDialog::Rejected);
}

// Escape and the title-bar close button also run Button3Click, so every cancellation empties
// ChosenTileFile.
void TUVOLoadTile::reject() { Button3Click(); }

void TUVOLoadTile::done(int result)
{
    // Every ending, whether Accepted, Rejected or through reject, stores the window position
    // before the dialog closes.
    SaveRestoreFormPosition(this, 1, kFormSlot);
    QDialog::done(result);
}

bool ShowLoadTileDialog(TUVOPlotsmith* owner)
{
    // The dialog lives on the stack and is destroyed when this function returns; only
    // ChosenTileFile carries the choice out.
    TUVOLoadTile dialog(owner);
    if (owner) CentreFormOver(&dialog, owner);
    const int result = Dialogs::ShowModal(&dialog);
    // A result other than Accepted always leaves ChosenTileFile empty, whatever happened inside
    // the modal run.
    if (result != QDialog::Accepted) ChosenTileFile.clear();
    return result == QDialog::Accepted && !ChosenTileFile.isEmpty();
}
