/*
 * Lists the zoom levels of the edited set with their cell or unit sizes, and lets the user resize
 * one level by a step (clamped to 5..120), either in place or into a newly appended level, or
 * remove a level. A resize builds a new sheet picture: each symbol's cell is copied from the old
 * sheet, scaled, and placed in rows of 50, its rectangle is stored for the target level, and then
 * the masks are rebuilt. Every change is wrapped in BeginChange and EndChange. These drop the
 * scaled zoom slots of a loaded map, then mark the set changed, keep the editor and base zoom
 * levels in range, and restore the slots. FillLevelList caches the level sizes in LevelWidths and
 * LevelHeights, which ShowNewSize reads.
 */
#include "symedit/forms/TReSizeSyms.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "platform/Bitmap_routines.h"
#include "platform/Graphics.h"
#include "platform/Wait_cursor.h"
#include "state/View_state.h"
#include "symbols/Scaled_zoom.h"
#include "symbols/Symbol_sets.h"
#include "core/Symbol_editor_state.h"
#include "symedit/forms/TUpDownBox.h"
#include "state/Main_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cstring>

namespace {

// This is the number of symbols per row on a rebuilt sheet. For example, 120 symbols take three
// rows: 50, 50 and 20.
constexpr int kPerRow = 50;
constexpr QRgb kBlack = 0xFF000000u;

// Only the colour bytes are tested, so a pixel counts as black whatever its alpha byte holds.
bool IsBlack(QRgb p) { return (p & 0x00FFFFFFu) == 0; }

// A pixel word as a colour of the program (r + g * 256 + b * 65536).
TColor ColourOf(QRgb p) { return TColor(qRed(p)) | (TColor(qGreen(p)) << 8) | (TColor(qBlue(p)) << 16); }

// Returns a null picture for a missing or empty bitmap. The picture is converted only when its
// format differs, so callers can read rows as QRgb words.
QImage Rgb32(const TBitmap* b)
{
    if (!b || b->Empty()) return QImage();
    return b->Image().format() == QImage::Format_RGB32 ? b->Image() : b->Image().convertToFormat(QImage::Format_RGB32);
}

// The cell (l, t, w, h) of the sheet picture, or a null picture when it lies outside.
QImage CellImage(const QImage& sheet, int l, int t, int w, int h)
{
    // Returns a null picture only for a null sheet or a size below one pixel.
    if (sheet.isNull() || w < 1 || h < 1) return QImage();
    return sheet.copy(l, t, w, h);
}

void PutCell(QImage& sheet, const QImage& cell, int x, int y)
{
    // The copy is clipped at the sheet's right and bottom edges. For example, with a sheet 100
    // wide, x at 90 and a cell 20 wide, 10 pixels per row are copied. Both pictures must be 4
    // bytes per pixel.
    const int w = std::min(cell.width(), sheet.width() - x);
    const int h = std::min(cell.height(), sheet.height() - y);
    for (int row = 0; row < h; ++row)
        std::memcpy(sheet.scanLine(y + row) + 4 * x, cell.constScanLine(row), static_cast<std::size_t>(w) * 4);
}

void ReplaceSheet(symbol_data& set, int level, const QImage& picture)
{
    // The level gets a fresh TBitmap that holds the new picture, in place of the old one.
    std::unique_ptr<TBitmap>& sheet = set.Sheets[level].Sheet;
    sheet.reset();
    sheet = std::make_unique<TBitmap>();
    sheet->SetImage(picture);
}

template <class T>
void EraseAt(std::vector<T>& list, int at)
{
    // An index outside the list is ignored, so lists shorter than the level count are left as they
    // are.
    if (at >= 0 && at < static_cast<int>(list.size())) list.erase(list.begin() + at);
}

// True when the open map holds line definitions or text whose sizes follow the levels.
bool MapHasLevelSizes()
{
    if (!LineDefs.empty()) return true;
    for (const layer_struct& layer : MapLayers)
        if (layer.LayerType == LayerText)
            for (const map_text_type_struct& entries : layer.HexTextLists)
                if (!entries.empty()) return true;
    return false;
}

// Levels are shown counting from 1. For example, terrain level 0 with a 64x56 cell reads "Zoom
// Level 1 Cell Size: 64x56".
QString SizeRow(int level, int kind, int w, int h)
{
    return QStringLiteral("Zoom Level ") + QString::number(level + 1) +
           (kind == TerrainSetKind ? QStringLiteral(" Cell Size: ") : QStringLiteral(" Unit Size: ")) + QString::number(w) +
           QLatin1Char('x') + QString::number(h);
}

}  // namespace

TReSizeSyms::TReSizeSyms(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ReSizeSyms"));
    setWindowTitle(QStringLiteral("Adjust Zoom Levels"));
    setWindowFlags(Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    resize(520, 300);

    GroupBox1 = new QGroupBox(QStringLiteral("Zoom Levels"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 250, 240);
    LevelBox = new QListWidget(GroupBox1);
    LevelBox->setObjectName(QStringLiteral("LevelBox"));
    LevelBox->setGeometry(8, 22, 234, 170);
    btnXLvl = new QPushButton(QStringLiteral("Remove Level"), GroupBox1);
    btnXLvl->setObjectName(QStringLiteral("btnXLvl"));
    btnXLvl->setGeometry(8, 200, 120, 28);
    btnXLvl->setEnabled(false);

    GroupBox3 = new QGroupBox(QStringLiteral("ReSize Level"), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    GroupBox3->setGeometry(266, 8, 246, 200);
    rbInc = new QRadioButton(QStringLiteral("Increase by:"), GroupBox3);
    rbInc->setObjectName(QStringLiteral("rbInc"));
    rbInc->setGeometry(10, 22, 120, 22);
    rbInc->setChecked(true);
    rbDec = new QRadioButton(QStringLiteral("Decrease by:"), GroupBox3);
    rbDec->setObjectName(QStringLiteral("rbDec"));
    rbDec->setGeometry(10, 46, 120, 22);
    meWd = new QLineEdit(QStringLiteral("0"), GroupBox3);
    meWd->setObjectName(QStringLiteral("meWd"));
    meWd->setMaxLength(3);
    meWd->setGeometry(136, 34, 44, 22);
    udSze = new TUpDownBox(meWd, 0, 100, 5, true, GroupBox3);
    udSze->setObjectName(QStringLiteral("udSze"));
    udSze->setGeometry(182, 34, 40, 22);
    lblSze = new QLabel(QStringLiteral("Size: -"), GroupBox3);
    lblSze->setObjectName(QStringLiteral("lblSze"));
    lblSze->setGeometry(10, 76, 230, 22);
    CheckBox1 = new QCheckBox(QStringLiteral("ReSize to New Level"), GroupBox3);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(10, 104, 200, 22);
    btnReSze = new QPushButton(QStringLiteral("Resize Level"), GroupBox3);
    btnReSze->setObjectName(QStringLiteral("btnReSze"));
    btnReSze->setGeometry(10, 136, 120, 28);

    Label4 = new QLabel(QStringLiteral("Progress:"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(8, 258, 140, 22);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(150, 260, 250, 18);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(430, 256, 80, 28);

    connect(LevelBox, &QListWidget::itemClicked, this, [this] { LevelBoxClick(); });
    connect(btnXLvl, &QPushButton::clicked, this, [this] { btnXLvlClick(); });
    connect(btnReSze, &QPushButton::clicked, this, [this] { btnReSzeClick(); });
    connect(meWd, &QLineEdit::textChanged, this, [this] { meWdChange(); });
    connect(rbInc, &QRadioButton::clicked, this, [this] { rbIncClick(); });
    connect(rbDec, &QRadioButton::clicked, this, [this] { rbDecClick(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
}

void TReSizeSyms::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

int TReSizeSyms::LevelCount() const
{
    // The count is the smaller of ZoomCount and the number of sheets, so a level without a sheet
    // is neither listed nor resized.
    const symbol_data* set = SetOfKind(EditedSetKind());
    if (!set) return 0;
    return std::min<int>(set->ZoomCount, static_cast<int>(set->Sheets.size()));
}

void TReSizeSyms::FormActivate()
{
    btnXLvl->setEnabled(false);
    Label4->setText(QStringLiteral("Progress:-"));
    ProgressBar1->setValue(0);
    FillLevelList();
    // The step goes back to 0 each time the dialog is shown.
    udSze->SetPosition(0);
    ShowNewSize();
}

void TReSizeSyms::FillLevelList()
{
    LevelBox->clear();
    LevelWidths.clear();
    LevelHeights.clear();
    const int kind = EditedSetKind();
    const int n = LevelCount();
    for (int i = 0; i < n; ++i) {
        int w = 0, h = 0;
        // The size listed for each level is the extent of symbol 0: in terrain set 0, or in the
        // current unit set for units.
        GetSymbolCellExtent(kind, kind == UnitSetKind ? CurUnitSet : 0, 0, i, w, h);
        LevelWidths.push_back(w);
        LevelHeights.push_back(h);
        LevelBox->addItem(SizeRow(i, kind, w, h));
    }
    // Setting the row here does not emit itemClicked, so "Remove Level" stays off until the user
    // clicks a level.
    if (LevelBox->count() > 0) LevelBox->setCurrentRow(0);
    // "Remove Level" comes on with a click on a level; a set of one level never loses it.
    if (n < 2) btnXLvl->setEnabled(false);
    // The projected size follows the row now selected (a removed level's size goes with it).
    ShowNewSize();
}

int TReSizeSyms::NewLevelSize(bool increase, int step, int oldSize)
{
    // For example, increasing 118 by 5 gives 123, which is clamped to 120; decreasing 12 by 10
    // gives 2, which is clamped to 5.
    const int size = increase ? oldSize + step : oldSize - step;
    return std::clamp(size, 5, 120);
}

void TReSizeSyms::ShowNewSize()
{
    const int n = LevelBox->currentRow();
    if (n < 0 || n >= static_cast<int>(LevelWidths.size())) {
        lblSze->setText(QStringLiteral("Zoom Level -"));
        return;
    }
    const bool inc = rbInc->isChecked();
    const int step = udSze->Position();
    // Width and height are each projected from the cached size of the selected row.
    lblSze->setText(SizeRow(n, EditedSetKind(), NewLevelSize(inc, step, LevelWidths[n]), NewLevelSize(inc, step, LevelHeights[n])));
}

void TReSizeSyms::LevelBoxClick()
{
    // A level can be removed only while the set has at least two.
    btnXLvl->setEnabled(LevelCount() >= 2);
    if (MainForm) RefreshMap(MainForm);
    ShowNewSize();
}

void TReSizeSyms::meWdChange() { ShowNewSize(); }
void TReSizeSyms::rbIncClick() { ShowNewSize(); }
void TReSizeSyms::rbDecClick() { ShowNewSize(); }
void TReSizeSyms::btnOkClick() { done(1); }

void TReSizeSyms::btnReSzeClick()
{
    ResizeSelectedLevel();
    if (MainForm) RefreshMap(MainForm);
}

void TReSizeSyms::ResizeSelectedLevel()
{
    // When no row is selected, the level is -1, which ResizeLevel rejects.
    ResizeLevel(rbInc->isChecked(), udSze->Position(), LevelBox->currentRow(), SymbolEditKind, CheckBox1->isChecked());
}

void TReSizeSyms::ShowProgress(const QString& text, int value, int maximum)
{
    if (Label4->text() != text) Label4->setText(text);
    // The maximum is kept at least 1, because a Qt progress bar whose minimum and maximum are both
    // 0 shows a busy indicator instead of progress.
    ProgressBar1->setMaximum(std::max(maximum, 1));
    ProgressBar1->setValue(value);
    // repaint paints the label immediately during the symbol loops; it is skipped while the dialog
    // is hidden.
    if (isVisible()) Label4->repaint();
}

void TReSizeSyms::BeginChange()
{
    // The scaled zoom slots are dropped before any sheet changes, and EndChange adds them back
    // afterwards.
    if (MapData.MapLoaded) DropScaledZoomSlots();
}

void TReSizeSyms::EndChange(int removedLevel)
{
    SymEditSetChanged = 1;
    const int levels = LevelCount();
    // For example, after the last of four levels is removed, levels becomes 3 and a SymEditZoom of
    // 3 drops to 2.
    if (SymEditZoom >= levels) SymEditZoom = std::max(levels - 1, 0);
    if (!MapData.MapLoaded) return;
    // The map's base level stays a defined level: the nearest one when its own went.
    const int terrainLevels = GetZoomLevelCount(TerrainSetKind);
    // For example, a base level of 3 becomes 2 when level 1 is removed. When the base level itself
    // is removed, the index stays the same, so the next level takes its place unless that index is
    // past the end.
    if (removedLevel >= 0 && BaseZoomLevel > removedLevel) --BaseZoomLevel;
    if (BaseZoomLevel >= terrainLevels) BaseZoomLevel = std::max(terrainLevels - 1, 0);
    if (MapHasLevelSizes()) MapModified = 1;
    // This restores the scaled zoom slots dropped in BeginChange, for the current ZoomPercent.
    AddScaledZoomLevel(ZoomPercent, -1);
}

bool TReSizeSyms::ResizeLevel(bool increase, int step, int level, int kind, bool toNewLevel)
{
    // A step of 0 would change nothing, so it is rejected before any work is done.
    if (!IsSymbolSetKind(kind) || step < 1) return false;
    const symbol_data* set = SetOfKind(kind);
    if (!set || level < 0 || level >= std::min<int>(set->ZoomCount, static_cast<int>(set->Sheets.size()))) return false;
    // The wait cursor is shown for the whole resize and goes when this function returns.
    WaitCursor wait;
    const bool done = kind == TerrainSetKind ? ResizeTerrainLevel(increase, step, level, toNewLevel)
                                : ResizeUnitLevel(increase, step, level, toNewLevel);
    if (!done) return false;
    Label4->setText(QStringLiteral("Progress: Done"));
    ProgressBar1->setValue(0);
    FillLevelList();
    // An appended level is the last row; otherwise the resized level stays selected.
    LevelBox->setCurrentRow(toNewLevel ? LevelBox->count() - 1 : level);
    btnXLvl->setEnabled(LevelCount() >= 2);
    ShowNewSize();
    return true;
}

bool TReSizeSyms::ResizeTerrainLevel(bool increase, int step, int level, bool toNewLevel)
{
    symbol_data& set = TerrainSymbolSets[0];
    int w = 0, h = 0;
    GetSymbolCellExtent(TerrainSetKind, 0, 0, level, w, h);
    // A level whose symbol 0 has no extent cannot give a scale, so the resize stops before
    // anything changes.
    if (w < 1 || h < 1) return false;
    const int W = NewLevelSize(increase, step, w);
    const int H = NewLevelSize(increase, step, h);
    const int n = static_cast<int>(set.Symbols.size());
    // For example, 120 symbols with W = 40 and H = 35 give a sheet of 2000 by 105 pixels.
    const int sheetW = std::min(n, kPerRow) * W;
    const int sheetH = ((n + kPerRow - 1) / kPerRow) * H;
    // The size is checked against the index the level will have, before any change is made.
    const int target0 = toNewLevel ? set.ZoomCount : level;
    if (!SheetSizeAllowed(target0, sheetW, sheetH)) return false;

    BeginChange();
    // The old picture is taken before the level is appended or replaced, so the old cells are read
    // from it and not from the target.
    const QImage source = Rgb32(set.Sheets[level].Sheet.get());
    const int target = toNewLevel ? AppendZoomLevel(TerrainSetKind, 0, W, 0) : level;
    if (target < 0) return false;
    // A ratio of 1.0 copies the source level's line and text sizes to the new level;
    // ScaleLineWidths later scales them by W/w.
    if (toNewLevel) ScaleLineAndTextSizes(1.0f, level, target);   // the new level starts as a copy

    // Inside the new hexagon (outline included), for trimming full hex pictures.
    const bool hex = set.HexShaped != 0 && set.GridKind != GridSquares;
    std::vector<std::uint8_t> inside;
    if (hex) {
        TBitmap mask(W, H, pf24bit);
        // In the mask, black pixels mark the points that lie inside the hexagon.
        DrawHexMaskShape(W, set.GridKind, &mask);
        const QImage m = Rgb32(&mask);
        inside.assign(static_cast<std::size_t>(W) * H, 0);
        for (int y = 0; y < H && y < m.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(m.constScanLine(y));
            for (int x = 0; x < W && x < m.width(); ++x) inside[static_cast<std::size_t>(y) * W + x] = IsBlack(row[x]) ? 1 : 0;
        }
    }

    QImage sheet(std::max(sheetW, 1), std::max(sheetH, 1), QImage::Format_RGB32);
    sheet.fill(kBlack);
    for (int i = 0; i < n; ++i) {
        ShowProgress(QStringLiteral("Terrain Symbols"), i, n);
        const int x0 = (i % kPerRow) * W;
        const int y0 = (i / kPerRow) * H;
        int l, r, t, b;
        GetSymbolRect(TerrainSetKind, level, i, l, r, t, b);
        // A negative left edge means the symbol has no picture at this level. The edges are
        // inclusive, so the width is r - l + 1.
        const QImage old = l < 0 ? QImage() : CellImage(source, l, t, r - l + 1, b - t + 1);
        if (!old.isNull()) {
            // FastTransformation scales by nearest neighbour, so no blended colours appear at the
            // edges of the cell.
            QImage cell = old.scaled(W, H, Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_RGB32);
            // For a picture that filled the old hexagon, pixels outside the new hexagon are
            // blacked out and black pixels inside it take the old centre colour.
            if (hex && IsFullHexImage(old, set.GridKind)) {
                const QRgb centre = old.pixel(old.width() / 2, old.height() / 2);
                for (int y = 0; y < H; ++y) {
                    QRgb* row = reinterpret_cast<QRgb*>(cell.scanLine(y));
                    for (int x = 0; x < W; ++x) {
                        if (!inside[static_cast<std::size_t>(y) * W + x]) row[x] = kBlack;
                        else if (IsBlack(row[x])) row[x] = centre;
                    }
                }
            }
            PutCell(sheet, cell, x0, y0);
        }
        // Every symbol gets a rectangle at the target level, including symbols with no picture.
        SetSymbolRect(TerrainSetKind, target, i, x0, y0, x0 + W, y0 + H);
    }
    ReplaceSheet(set, target, sheet);

    // After an append, ZoomCount already includes the new level.
    const int z = set.ZoomCount;
    BuildHexMasks(z);
    SetZoomLevelCount(z);
    RedrawGridSymbol(target);
    // The line and text sizes of the target level scale by the width ratio. For example, going
    // from 40 to 60 gives 1.5.
    ScaleLineWidths(target, static_cast<float>(W) / static_cast<float>(w));
    BuildSheetMasks(TerrainSetKind, 0);
    // -1 means that no level was removed, so the base level keeps its index.
    EndChange(-1);
    return true;
}

bool TReSizeSyms::ResizeUnitLevel(bool increase, int step, int level, bool toNewLevel)
{
    symbol_data& set = UnitSymbolSets[CurUnitSet];
    const int n = static_cast<int>(set.Symbols.size());
    // All sizes and positions are worked out first, so the sheet size can be checked before
    // anything changes.
    std::vector<int> ws(n), hs(n), xs(n), ys(n);
    // 64-bit sums keep the widths of a long row from overflowing int before the size check.
    std::int64_t sheetW = 0, sheetH = 0;
    // Within a row, each symbol starts where the one before it ends. The row height is the tallest
    // symbol in it, and the sheet width is the widest row. For example, symbols 30x20 and 40x25
    // get x positions 0 and 30, making a row 70 wide and 25 high, so the next row starts at y 25.
    for (int start = 0; start < n; start += kPerRow) {
        std::int64_t rowW = 0;
        int rowH = 0;
        for (int i = start; i < std::min(n, start + kPerRow); ++i) {
            int w = 0, h = 0;
            GetSymbolCellExtent(UnitSetKind, CurUnitSet, i, level, w, h);
            ws[i] = NewLevelSize(increase, step, w);
            hs[i] = NewLevelSize(increase, step, h);
            xs[i] = static_cast<int>(rowW);
            ys[i] = static_cast<int>(sheetH);
            rowW += ws[i];
            rowH = std::max(rowH, hs[i]);
        }
        sheetW = std::max(sheetW, rowW);
        sheetH += rowH;
    }
    const int target0 = toNewLevel ? set.ZoomCount : level;
    if (!SheetSizeAllowed(target0, sheetW, sheetH)) return false;

    BeginChange();
    const QImage source = Rgb32(set.Sheets[level].Sheet.get());
    const int target = toNewLevel ? AppendZoomLevel(UnitSetKind, CurUnitSet, -1, 0) : level;
    if (target < 0) return false;
    QImage sheet(static_cast<int>(std::max<std::int64_t>(sheetW, 1)), static_cast<int>(std::max<std::int64_t>(sheetH, 1)),
                 QImage::Format_RGB32);
    sheet.fill(kBlack);
    for (int i = 0; i < n; ++i) {
        ShowProgress(QStringLiteral("Unit Symbols"), i, n);
        int l, r, t, b;
        GetSymbolRect(UnitSetKind, level, i, l, r, t, b);
        const QImage old = l < 0 ? QImage() : CellImage(source, l, t, r - l + 1, b - t + 1);
        if (!old.isNull())
            PutCell(sheet, old.scaled(ws[i], hs[i], Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_RGB32),
                    xs[i], ys[i]);
        SetSymbolRect(UnitSetKind, target, i, xs[i], ys[i], xs[i] + ws[i], ys[i] + hs[i]);
    }
    ReplaceSheet(set, target, sheet);
    // Only the current unit set's sheet masks are rebuilt.
    BuildSheetMasks(UnitSetKind, CurUnitSet);
    EndChange(-1);
    return true;
}

bool TReSizeSyms::IsFullHexImage(const QImage& image, int gridKind)
{
    if (gridKind == GridSquares || image.isNull()) return false;
    // BuildCellOutline fills CellOutlineSegments for this width. If the start point of any segment
    // lies outside the picture or is black, the picture does not count as a full hexagon.
    BuildCellOutline(image.width(), gridKind);
    for (int k = 0; k < CellOutlineSegments.Count; ++k) {
        const CellSegment& s = CellOutlineSegments.Segments[k];
        if (s.x1 < 0 || s.y1 < 0 || s.x1 >= image.width() || s.y1 >= image.height()) return false;
        if (IsBlack(image.pixel(s.x1, s.y1))) return false;
    }
    return true;
}

void TReSizeSyms::RedrawGridSymbol(int level)
{
    // A negative index means the set has no grid overlay symbol.
    const int g = FirstGridOverlaySymbol();
    if (g < 0 || level < 0 || level >= static_cast<int>(TerrainSymbolSets[0].Sheets.size())) return;
    symbol_data& set = TerrainSymbolSets[0];
    TBitmap* sheet = set.Sheets[level].Sheet.get();
    int l, r, t, b;
    GetSymbolRect(TerrainSetKind, level, g, l, r, t, b);
    if (!sheet || l < 0) return;
    const int w = r - l + 1, h = b - t + 1;
    if (w < 1 || h < 1) return;
    // The outline's colour: the last non-black pixel met column by column, the right-most column
    // and the bottom row left out.
    TColor colour = 0x808080;
    const QImage pic = Rgb32(sheet);
    for (int x = 0; x < w - 1; ++x)
        for (int y = 0; y < h - 1; ++y) {
            if (l + x >= pic.width() || t + y >= pic.height()) continue;
            const QRgb p = pic.pixel(l + x, t + y);
            if (!IsBlack(p)) colour = ColourOf(p);
        }
    // The cell is redrawn as the outline of the set's grid kind, at the cell's new size and in
    // that colour.
    RedrawCellAsOutline(sheet, l, t, w, h, set.GridKind, colour);
}

// The source and target level are the same, so the sizes are scaled in place.
void TReSizeSyms::ScaleLineWidths(int level, float ratio) { ScaleLineAndTextSizes(ratio, level, level); }

void TReSizeSyms::RemoveTerrainLevel(int level)
{
    if (TerrainSymbolSets.empty()) return;
    symbol_data& set = TerrainSymbolSets[0];
    // The only level of a set is never removed.
    if (set.ZoomCount <= 1 || level < 0 || level >= set.ZoomCount) return;
    BeginChange();
    // Each per-level list drops its entry at this index, so every later level moves down by one
    // and the lists stay aligned.
    EraseAt(set.Sheets, level);
    if (level < static_cast<int>(HexMasks.size())) EraseAt(HexMasks, level);
    EraseAt(set.CellSizes, level);
    EraseAt(HexStepX, level);
    EraseAt(HexStepY, level);
    EraseAt(ZoomSideLayout, level);
    for (symbol_data_struct& s : set.Symbols)
        for (auto* list : {&s.Left, &s.Top, &s.Right, &s.Bottom}) EraseAt(*list, level);
    for (linedefs_struct& d : LineDefs) EraseAt(d.LineWidths, level);
    for (layer_struct& layer : MapLayers) {
        if (layer.LayerType != LayerText) continue;
        for (map_text_type_struct& entries : layer.HexTextLists)
            for (text_struct& t : entries) {
                EraseAt(t.FontSizes, level);
                EraseAt(t.TextAnchors, level);
            }
    }
    // This drops the last editor bitmap rather than the one at the removed level.
    if (!SymEditBitmaps.empty()) SymEditBitmaps.pop_back();
    --set.ZoomCount;
    SetZoomLevelCount(set.ZoomCount);
    BuildHexMasks(set.ZoomCount);
    BuildSheetMasks(TerrainSetKind, 0);
    // The removed index is passed on so that EndChange can move the map's base level.
    EndChange(level);
    FillLevelList();
    btnXLvl->setEnabled(set.ZoomCount >= 2);
    if (MainForm) RefreshMap(MainForm);
}

void TReSizeSyms::RemoveUnitLevel(int level)
{
    symbol_data* set = SetOfKind(UnitSetKind);
    // Only the current unit set's sheets and symbol rectangles are touched; the terrain, hex, line
    // and text lists stay as they are.
    if (!set || set->ZoomCount <= 1 || level < 0 || level >= set->ZoomCount) return;
    BeginChange();
    EraseAt(set->Sheets, level);
    for (symbol_data_struct& s : set->Symbols)
        for (auto* list : {&s.Left, &s.Top, &s.Right, &s.Bottom}) EraseAt(*list, level);
    if (!SymEditBitmaps.empty()) SymEditBitmaps.pop_back();
    --set->ZoomCount;
    BuildSheetMasks(UnitSetKind, CurUnitSet);
    // Removing a unit level does not move the terrain base level, so -1 is passed.
    EndChange(-1);
    FillLevelList();
    btnXLvl->setEnabled(set->ZoomCount >= 2);
    if (MainForm) RefreshMap(MainForm);
}

void TReSizeSyms::btnXLvlClick()
{
    const int row = LevelBox->currentRow();
    // When no row is selected, nothing is removed.
    if (row < 0) return;
    if (EditedSetKind() == TerrainSetKind) RemoveTerrainLevel(row);
    else RemoveUnitLevel(row);
}
