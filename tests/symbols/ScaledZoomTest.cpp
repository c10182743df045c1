// The scaled zoom slot: base level and cell size per percentage, the stretched sheets and their
// cells, the per-zoom tables of the slot, the grid-overlay symbol, line widths and text sizes,
// image and sketch layers, unit sets.
#include "QelTest.h"

#include "core/Layer_store.h"
#include "symbols/Scaled_zoom.h"
#include "symbols/Symbol_ops.h"
#include "symbols/Symbol_sets.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

#include <QImage>

#include <vector>

namespace {

// The frame's right side uses its own colour, so a test can tell which column's colour the outline
// redraw picks.
constexpr TColor kGridColour = 0x00C0FF;
constexpr TColor kGridRightColour = 0xFF8040;
// Each sheet is three cells wide and two cells tall. With cells of 30 that is 90 x 60.
constexpr int kPerRow = 3;
constexpr int kSymbols = 6;   // two rows of three; symbol 5 is the grid overlay

// Each symbol gets its own colour: symbol 0 is 0x203040 and symbol 4 is 0x203040 + 0x404040 =
// 0x607080.
TColor SymbolColour(int s) { return TColor(0x203040 + 0x101010 * s); }

// A set of `kSymbols` square cells per level (cell sizes given), three to a row. Every cell is
// filled with its symbol's colour, except the grid-overlay symbol 5 of the terrain set: a frame
// three pixels wide on black, its right side in another colour.
void MakeSet(symbol_data& set, int kind, const std::vector<int>& cells)
{
    // The set is reset whole. CellSizes is filled only for kind 1 (terrain), so unit sets built
    // here have none.
    set = symbol_data{};
    set.Kind = kind;
    set.GridKind = 1;
    set.HexShaped = 1;
    set.ZoomCount = static_cast<int>(cells.size());
    if (kind == 1) set.CellSizes = cells;
    set.Symbols.resize(kSymbols);
    for (std::size_t z = 0; z < cells.size(); ++z) {
        const int c = cells[z];
        auto sheet = std::make_unique<TBitmap>(c * kPerRow, c * (kSymbols / kPerRow), pf24bit);
        TCanvas* cv = sheet->Canvas();
        cv->Brush.Style = bsSolid;
        for (int s = 0; s < kSymbols; ++s) {
            // Symbol s sits in column s % 3 and row s / 3. With c = 60, symbol 4 starts at (60,
            // 60).
            const int x = (s % kPerRow) * c, y = (s / kPerRow) * c;
            symbol_data_struct& sym = set.Symbols[static_cast<std::size_t>(s)];
            sym.Left.push_back(x);
            sym.Top.push_back(y);
            // Right and Bottom are inclusive, so Right - Left + 1 gives the cell width c.
            sym.Right.push_back(x + c - 1);
            sym.Bottom.push_back(y + c - 1);
            // The whole cell is filled with the grid colour, then its right three columns are
            // repainted, then the inside is blacked out. FillRect stops short of the right and
            // bottom edge, so with c = 30 the black runs from x + 3 to x + 26 and a three-pixel
            // frame stays.
            if (kind == 1 && s == 5) {
                cv->Brush.Color = kGridColour;
                cv->FillRect(Rect(x, y, x + c, y + c));
                cv->Brush.Color = kGridRightColour;
                cv->FillRect(Rect(x + c - 3, y, x + c, y + c));
                cv->Brush.Color = clBlack;
                cv->FillRect(Rect(x + 3, y + 3, x + c - 3, y + c - 3));
            } else {
                cv->Brush.Color = SymbolColour(s);
                cv->FillRect(Rect(x, y, x + c, y + c));
            }
        }
        // One sheet is pushed per level, in level order, so Sheets[z] matches Left[z] and the
        // other tables.
        set.Sheets.emplace_back();
        set.Sheets.back().Sheet = std::move(sheet);
    }
}

class ScaledZoom : public ::testing::Test {
protected:
    // The terrain set has levels 30, 60 and 90, with zoom tables, hex masks and sheet masks built
    // for three levels. The scaled slot created by the tests is therefore slot 3. The 4 x 3 map
    // gives 12 hexes.
    void SetUp() override
    {
        Reset();
        TerrainSymbolSets.resize(1);
        MakeSet(TerrainSymbolSets[0], 1, {30, 60, 90});
        SetZoomLevelCount(3);
        BuildHexMasks(3);
        BuildSheetMasks(1, -1);
        MapData.MapCols = 4;
        MapData.MapRows = 3;
        MapData.MapHexCount = 12;
        MapData.MapLoaded = 1;
    }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        ResetScaledZoomGlobals();
        ResetSymbolSetsGlobals();
        ResetLayerStoreGlobals();
        ResetViewStateGlobals();
    }
    static symbol_data& T() { return TerrainSymbolSets[0]; }
    // The new layer is appended as visible and added to the draw order, and its index is returned.
    // Text layers get one list per hex, so indexing hex 5 later is valid.
    static int AddLayer(LayerKind type)
    {
        layer_struct L;
        L.LayerType = type;
        L.LayerVisible = 1;
        if (type == LayerText) L.HexTextLists.resize(static_cast<std::size_t>(MapData.MapHexCount));
        MapLayers.push_back(std::move(L));
        LayerDrawOrder.push_back(static_cast<int>(MapLayers.size()) - 1);
        return static_cast<int>(MapLayers.size()) - 1;
    }
    static TColor SheetPixel(int slot, int x, int y) { return T().Sheets[static_cast<std::size_t>(slot)].Sheet->Canvas()->Pixel(x, y); }
    // Width and height are checked from the inclusive bounds, matching how MakeSet writes them.
    static void ExpectCell(const symbol_data& set, int slot, int s, int left, int top, int w, int h)
    {
        const symbol_data_struct& sym = set.Symbols[static_cast<std::size_t>(s)];
        EXPECT_EQ(sym.Left[static_cast<std::size_t>(slot)], left) << "symbol " << s;
        EXPECT_EQ(sym.Top[static_cast<std::size_t>(slot)], top) << "symbol " << s;
        EXPECT_EQ(sym.Right[static_cast<std::size_t>(slot)] - left + 1, w) << "symbol " << s;
        EXPECT_EQ(sym.Bottom[static_cast<std::size_t>(slot)] - top + 1, h) << "symbol " << s;
    }
};

// The first build copies the last defined level (90) even at 50%. ZoomCount stays 3 while Sheets,
// HexMasks and the steps gain slot 3. The slot's mask is 3 x 90 = 270 wide.
TEST_F(ScaledZoom, TheFirstBuildCopiesTheLastDefinedLevelWhateverThePercent)
{
    AddScaledZoomLevel(50, -1);
    EXPECT_EQ(T().ZoomCount, 3);
    ASSERT_EQ(T().Sheets.size(), 4u);
    EXPECT_EQ(ZoomLevel, 3);
    EXPECT_EQ(ZoomPercent, 50);
    EXPECT_EQ(BaseZoomLevel, 2);
    EXPECT_EQ(T().CellSizes[3], 90);
    EXPECT_EQ(HexStepX[3], HexStepX[2]);
    EXPECT_EQ(HexStepY[3], HexStepY[2]);
    ASSERT_EQ(HexMasks.size(), 4u);
    ASSERT_NE(HexMasks[3], nullptr);
    EXPECT_EQ(HexMasks[3]->Width(), 90);
    for (int s = 0; s < kSymbols; ++s) ExpectCell(T(), 3, s, (s % kPerRow) * 90, (s / kPerRow) * 90, 90, 90);
    // This point is the centre of symbol 4 (column 1, row 1) on the copied 90 sheet.
    EXPECT_EQ(SheetPixel(3, 90 + 45, 90 + 45), SymbolColour(4));
    ASSERT_NE(T().Sheets[3].Mask.get(), nullptr);
    EXPECT_EQ(T().Sheets[3].Mask->Width(), 270);
}

// Cells of 30, 60 and 90 with the scaled slot present: the percentage picks the cell size (a
// multiple of 5) and the smallest defined level at least that wide.
TEST_F(ScaledZoom, PercentagesPickSizeAndBaseLevel)
{
    // The slot is created once here, so every case below rebuilds slot 3 instead of adding one,
    // and Sheets stays at 4.
    AddScaledZoomLevel(100, -1);
    struct Case {
        int percent, size, base;
    };
    // The size is the percentage of 90 rounded down to a multiple of 5: 77% gives 69.3 and so 65,
    // and 70% gives 63 and so 60. The base is the smallest level at least that wide (65 takes 90,
    // 60 takes 60). At 200% no level reaches 180, so the largest, level 2, is used.
    const Case cases[] = {{50, 45, 1}, {77, 65, 2}, {100, 90, 2}, {200, 180, 2}, {10, 5, 0}, {30, 25, 0}, {70, 60, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        AddScaledZoomLevel(c.percent, -1);
        EXPECT_EQ(ZoomPercent, c.percent);
        EXPECT_EQ(BaseZoomLevel, c.base);
        EXPECT_EQ(ZoomLevel, 3);
        ASSERT_EQ(T().Sheets.size(), 4u);
        EXPECT_EQ(T().CellSizes[3], c.size);
        // For a 45 cell the steps are 36 and 44.
        EXPECT_EQ(HexStepX[3], c.size * 4 / 5);
        EXPECT_EQ(HexStepY[3], c.size - 1);
        ASSERT_NE(HexMasks[3], nullptr);
        EXPECT_EQ(HexMasks[3]->Width(), c.size);
        EXPECT_EQ(ZoomSideLayout[3].Built, 1);
        const TBitmap* sheet = T().Sheets[3].Sheet.get();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->Width(), 3 * c.size);
        EXPECT_EQ(sheet->Height(), 2 * c.size);
        for (int s = 0; s < kSymbols; ++s)
            ExpectCell(T(), 3, s, (s % kPerRow) * c.size, (s / kPerRow) * c.size, c.size, c.size);
        // Each cell shows its own symbol's picture.
        for (int s = 0; s < 5; ++s)
            EXPECT_EQ(SheetPixel(3, (s % kPerRow) * c.size + c.size / 2, (s / kPerRow) * c.size + c.size / 2), SymbolColour(s));
    }
}

TEST_F(ScaledZoom, LineWidthsAndTextSizesScaleFromTheBaseLevel)
{
    // One line definition and one text entry carry a value per defined level. The text goes on hex
    // 5.
    LineDefs.push_back(linedefs_struct{});
    LineDefs[0].LineWidths = {2, 4, 6};
    const int text = AddLayer(LayerText);
    text_struct t;
    t.Text = "A";
    t.FontSizes = {8, 12, 16};
    t.TextAnchors = {1, 2, 3};
    MapLayers[static_cast<std::size_t>(text)].HexTextLists[5].push_back(t);
    const text_struct& e = MapLayers[static_cast<std::size_t>(text)].HexTextLists[5][0];

    // The first build appends the last level's values: width 6, font 16, anchor 3.
    AddScaledZoomLevel(100, -1);
    EXPECT_EQ(LineDefs[0].LineWidths, (std::vector<std::int32_t>{2, 4, 6, 6}));
    EXPECT_EQ(e.FontSizes, (std::vector<std::int32_t>{8, 12, 16, 16}));
    EXPECT_EQ(e.TextAnchors, (std::vector<std::int32_t>{1, 2, 3, 3}));

    // Rebuilding overwrites entry 3 instead of appending. The anchor is the base level's value
    // (level 1 here), not a scaled one.
    AddScaledZoomLevel(50, -1);   // 45 from the 60 level, scale 0.5
    EXPECT_EQ(LineDefs[0].LineWidths[3], 2);
    EXPECT_EQ(e.FontSizes[3], 6);
    EXPECT_EQ(e.TextAnchors[3], 2);
    EXPECT_EQ(e.FontSizes.size(), 4u);

    // The base is level 2 here, so the anchor copies level 2's 3.
    AddScaledZoomLevel(77, -1);   // 65 from the 90 level, scale 65 / 90
    EXPECT_EQ(LineDefs[0].LineWidths[3], 4);
    EXPECT_EQ(e.FontSizes[3], 11);
    EXPECT_EQ(e.TextAnchors[3], 3);
}

// A level argument other than -1 makes the base that level and copies its cell size, steps and
// line width into slot 3. Symbol 4 then sits at (size, size).
TEST_F(ScaledZoom, ZoomByLevelCopiesTheChosenLevel)
{
    LineDefs.push_back(linedefs_struct{});
    LineDefs[0].LineWidths = {2, 4, 6};
    AddScaledZoomLevel(100, -1);
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        AddScaledZoomLevel(100, level);
        const int size = T().CellSizes[static_cast<std::size_t>(level)];
        EXPECT_EQ(BaseZoomLevel, level);
        EXPECT_EQ(ZoomPercent, 100);
        EXPECT_EQ(T().CellSizes[3], size);
        EXPECT_EQ(HexStepX[3], HexStepX[static_cast<std::size_t>(level)]);
        EXPECT_EQ(LineDefs[0].LineWidths[3], LineDefs[0].LineWidths[static_cast<std::size_t>(level)]);
        ExpectCell(T(), 3, 4, size, size, size, size);
    }
}

// The grid-overlay symbol is only redrawn while a grid layer names it. Otherwise its cell is
// scaled like any other.
TEST_F(ScaledZoom, TheGridOverlaySymbolIsRedrawnAsOneWideOutline)
{
    // Without a grid-overlay layer the stretched frame (three pixels at 60, two at 45) stays.
    AddScaledZoomLevel(100, -1);
    AddScaledZoomLevel(50, -1);
    // Symbol 5 is column 2 and row 1, so on the 45-cell slot it starts at (90, 45).
    const int x0 = 2 * 45, y0 = 45;   // symbol 5 on the scaled sheet
    EXPECT_EQ(SheetPixel(3, x0 + 20, y0 + 1), kGridColour);

    const int grid = AddLayer(LayerGrid);
    MapLayers[static_cast<std::size_t>(grid)].GridSymbol = 5;
    // With the grid layer pointing at symbol 5, the rebuild redraws that cell.
    AddScaledZoomLevel(50, -1);
    // Outline of a 45 cell in hex columns: the top edge runs from 9 to 35; the colour is the one
    // of the right-most column that is not black.
    for (int x = 9; x <= 35; ++x) EXPECT_EQ(SheetPixel(3, x0 + x, y0), kGridRightColour) << x;
    EXPECT_EQ(SheetPixel(3, x0 + 20, y0 + 1), clBlack);
    EXPECT_EQ(SheetPixel(3, x0 + 22, y0 + 22), clBlack);
    // The cell's corner lies outside the hex outline and ends up black.
    EXPECT_EQ(SheetPixel(3, x0 + 0, y0 + 0), clBlack);
    EXPECT_EQ(SheetPixel(3, x0 + 0, y0 + 22), kGridRightColour);   // the left point (0, 22)
    // The other cells are untouched, and the defined levels keep their frame.
    EXPECT_EQ(SheetPixel(3, 45 + 22, 45 + 22), SymbolColour(4));
    // Slot 1 is a defined level, and its symbol 5 keeps the three-pixel frame.
    EXPECT_EQ(SheetPixel(1, 2 * 60 + 20, 60 + 1), kGridColour);
    // The mask follows the redrawn picture.
    EXPECT_EQ(T().Sheets[3].Mask->Canvas()->Pixel(x0 + 20, y0 + 1) & 0xFF, 255u);
}

// Set 0 has levels 20, 40 and 60, and set 1 has a single 50 level. Each set builds its own slot
// after its last level. CurUnitSet is checked at the end to show it is unchanged.
TEST_F(ScaledZoom, UnitSetsScaleFromTheirOwnBaseLevel)
{
    UnitSymbolSets.resize(2);
    MakeSet(UnitSymbolSets[0], 2, {20, 40, 60});
    MakeSet(UnitSymbolSets[1], 2, {50});
    CurUnitSet = 1;
    AddScaledZoomLevel(100, -1);
    const symbol_data& u = UnitSymbolSets[0];
    ASSERT_EQ(u.Sheets.size(), 4u);
    EXPECT_EQ(u.ZoomCount, 3);
    // The first build copies level 2 (60), so symbol 2 starts at x = 2 x 60 = 120.
    ExpectCell(u, 3, 2, 120, 0, 60, 60);   // the first build copies the last level

    AddScaledZoomLevel(50, -1);   // scale 0.5: target 30, base level 40, factor 0.75
    ASSERT_EQ(u.Sheets.size(), 4u);
    // With 30 cells, symbol 2 starts at 60 and symbol 4 at (30, 30). The sheet is 3 x 30 by 2 x
    // 30.
    ExpectCell(u, 3, 2, 60, 0, 30, 30);
    ExpectCell(u, 3, 4, 30, 30, 30, 30);
    ASSERT_NE(u.Sheets[3].Sheet.get(), nullptr);
    EXPECT_EQ(u.Sheets[3].Sheet->Width(), 90);
    EXPECT_EQ(u.Sheets[3].Sheet->Height(), 60);
    // (75, 15) lies inside symbol 2's cell, which spans 60..89.
    EXPECT_EQ(u.Sheets[3].Sheet->Canvas()->Pixel(75, 15), SymbolColour(2));
    ASSERT_NE(u.Sheets[3].Mask.get(), nullptr);
    // A set of one level scales that level by the factor: 50 x 0.5.
    const symbol_data& one = UnitSymbolSets[1];
    ASSERT_EQ(one.Sheets.size(), 2u);
    // The one-level set's slot is index 1. Its cells are 25, so symbol 1 starts at x = 25.
    ExpectCell(one, 1, 1, 25, 0, 25, 25);
    EXPECT_EQ(CurUnitSet, 1);
}

// Two entries are built, one opaque and one see-through with a mask. Index 0 of each per-zoom
// array holds the defined picture, and index 1 holds the current zoom's.
TEST_F(ScaledZoom, ImageEntriesGetTheirCurrentZoomPicture)
{
    const int layer = AddLayer(LayerImage);
    for (int transparent : {0, 1}) {
        map_image_struct im;
        im.ImageTransparent = transparent;
        im.ImagePositions = {QPoint(11, 7), QPoint(0, 0)};
        im.ImageBitmaps = QelTest::OwnedBitmaps({new TBitmap(101, 51, pf24bit), nullptr});
        im.ImageMasks = QelTest::OwnedBitmaps({transparent ? new TBitmap(101, 51, pf24bit) : nullptr, nullptr});
        MapLayers[static_cast<std::size_t>(layer)].LayerImages.push_back(im);
    }
    AddScaledZoomLevel(100, -1);
    // At 50%, 101 x 51 becomes 51 x 26 (the halves round up), and position (11, 7) becomes (6, 4).
    AddScaledZoomLevel(50, -1);
    for (const map_image_struct& im : MapLayers[static_cast<std::size_t>(layer)].LayerImages) {
        SCOPED_TRACE(im.ImageTransparent);
        ASSERT_NE(im.ImageBitmaps[1], nullptr);
        EXPECT_EQ(im.ImageBitmaps[1]->Width(), 51);
        EXPECT_EQ(im.ImageBitmaps[1]->Height(), 26);
        EXPECT_EQ(im.ImagePositions[1], QPoint(6, 4));
        EXPECT_EQ(im.ImageBitmaps[0]->Width(), 101);
        if (im.ImageTransparent) {
            ASSERT_NE(im.ImageMasks[1], nullptr);
            EXPECT_EQ(im.ImageMasks[1]->Width(), 51);
        } else {
            EXPECT_EQ(im.ImageMasks[1], nullptr);
        }
    }
    // Only the layer given is rebuilt.
    map_image_struct& first = MapLayers[static_cast<std::size_t>(layer)].LayerImages[0];
    // Passing a layer index other than the image layer leaves its pictures alone. Passing the
    // image layer rescales them: 101 x 2 = 202 and (11, 7) x 2 = (22, 14).
    ScaleImageLayersToZoom(2.0f, layer + 1);
    EXPECT_EQ(first.ImageBitmaps[1]->Width(), 51);
    ScaleImageLayersToZoom(2.0f, layer);
    EXPECT_EQ(first.ImageBitmaps[1]->Width(), 202);
    EXPECT_EQ(first.ImagePositions[1], QPoint(22, 14));
}

// At a zoom that keeps the pictures' size the current-zoom forms are the defined ones, shared;
// a map read again (an undo restore) at the zoom of before takes the scaled forms made then.
TEST_F(ScaledZoom, ImageEntriesTakeTheirCurrentZoomPictureAgainWhenReadAgain)
{
    const QString file = QelTest::ProgramDir() + QStringLiteral("Picture.png");
    QImage pic(90, 60, QImage::Format_RGB32);
    pic.fill(qRgb(255, 255, 255));
    for (int x = 30; x < 60; ++x) pic.setPixel(x, 20, qRgb(0, 0, 200));
    ASSERT_TRUE(pic.save(file));
    const int layer = AddLayer(LayerImage);
    // This stands in for a reread: the layer is freed, one entry is rebuilt without bitmaps, and
    // the pictures are loaded. A return of 0 from the loader is asserted.
    auto readAgain = [&]() {
        // What the map reader leaves: the entry without bitmaps, then the pictures loaded.
        FreeLayer(layer);
        MapLayers[std::size_t(layer)].LayerType = LayerImage;
        map_image_struct im;
        im.ImageFile = file;
        im.ImageTransparent = 1;
        im.ImagePositions = {QPoint(10, 20), QPoint()};
        im.ImageBitmaps = QelTest::OwnedBitmaps({nullptr, nullptr});
        im.ImageMasks = QelTest::OwnedBitmaps({nullptr, nullptr});
        MapLayers[std::size_t(layer)].LayerImages = {im};
        ASSERT_EQ(LoadImageLayerBitmaps(QString()), 0);
    };
    auto entry = [&]() -> const map_image_struct& { return MapLayers[std::size_t(layer)].LayerImages[0]; };
    auto bits = [](const std::unique_ptr<TBitmap>& b) { return b->Image().constBits(); };

    readAgain();
    // At 100% the current-zoom forms point at the same pixel data as the defined ones, so their
    // data pointers are equal.
    AddScaledZoomLevel(100, -1);
    ASSERT_NE(entry().ImageBitmaps[1], nullptr);
    ASSERT_NE(entry().ImageMasks[1], nullptr);
    EXPECT_EQ(bits(entry().ImageBitmaps[1]), bits(entry().ImageBitmaps[0]));
    EXPECT_EQ(bits(entry().ImageMasks[1]), bits(entry().ImageMasks[0]));
    EXPECT_EQ(entry().ImageMasks[1]->Canvas()->Pixel(0, 0), clWhite);
    EXPECT_EQ(entry().ImageMasks[1]->Canvas()->Pixel(40, 20), clBlack);

    // The decode count taken here must match after the 50% build, the reread and the second 50%
    // build, so none of them decodes the file again.
    const std::int64_t decodes = DecodedPictureCount();
    AddScaledZoomLevel(50, -1);
    const uchar* scaled = bits(entry().ImageBitmaps[1]);
    const uchar* scaledMask = bits(entry().ImageMasks[1]);
    const QImage before = entry().ImageBitmaps[1]->Image();
    EXPECT_EQ(entry().ImageBitmaps[1]->Width(), 45);
    readAgain();
    // Rebuilding at the same zoom after the reread gives back the earlier scaled buffers (same
    // pointers and pixels). The position is (10, 20) halved.
    AddScaledZoomLevel(50, -1);
    EXPECT_EQ(DecodedPictureCount(), decodes);
    EXPECT_EQ(bits(entry().ImageBitmaps[1]), scaled);
    EXPECT_EQ(bits(entry().ImageMasks[1]), scaledMask);
    EXPECT_EQ(entry().ImageBitmaps[1]->Image(), before);
    EXPECT_EQ(entry().ImagePositions[1], QPoint(5, 10));
    // Another zoom scales the picture again.
    AddScaledZoomLevel(200, -1);
    EXPECT_EQ(entry().ImageBitmaps[1]->Width(), 180);
    EXPECT_EQ(entry().ImageMasks[1]->Canvas()->Pixel(80, 40), clBlack);
    EXPECT_EQ(entry().ImageMasks[1]->Canvas()->Pixel(0, 0), clWhite);
}

// Object 0 is a sketch header, followed by a line and a text object with identical values. Index 1
// of each per-zoom array receives the current zoom's value.
TEST_F(ScaledZoom, SketchObjectsGetTheirCurrentZoomValues)
{
    const int layer = AddLayer(LayerObjects);
    auto& objects = MapLayers[static_cast<std::size_t>(layer)].LayerObjects;
    objects.push_back(MakeSketchHeaderObject(1));
    vectortype_struct line;
    line.VecKind = SketchLine;
    line.VecLeft = {11, 0};
    line.VecTop = {20, 0};
    line.VecRight = {31, 0};
    line.VecBottom = {41, 0};
    line.PenWidths = {3, 0};
    line.FontSizes = {15, 15};
    vectortype_struct text = line;
    text.VecKind = SketchText;
    objects.push_back(line);
    objects.push_back(text);
    AddScaledZoomLevel(100, -1);
    // At 50% the halves round up: 11 to 6, 31 to 16, 41 to 21, and pen 3 to 2. 15 to 8 applies
    // only to the text object's font.
    AddScaledZoomLevel(50, -1);
    for (int i : {1, 2}) {
        const vectortype_struct& o = objects[static_cast<std::size_t>(i)];
        EXPECT_EQ(o.VecLeft, (std::vector<std::int32_t>{11, 6}));
        EXPECT_EQ(o.VecTop, (std::vector<std::int32_t>{20, 10}));
        EXPECT_EQ(o.VecRight, (std::vector<std::int32_t>{31, 16}));
        EXPECT_EQ(o.VecBottom, (std::vector<std::int32_t>{41, 21}));
        EXPECT_EQ(o.PenWidths, (std::vector<std::int32_t>{3, 2}));
    }
    EXPECT_EQ(objects[1].FontSizes[1], 15);   // only text objects scale their font size
    EXPECT_EQ(objects[2].FontSizes[1], 8);
}

TEST_F(ScaledZoom, AppendingAndReleasingSlots)
{
    LineDefs.push_back(linedefs_struct{});
    LineDefs[0].LineWidths = {2, 4, 6};
    const int text = AddLayer(LayerText);
    text_struct t;
    t.FontSizes = {8, 12, 16};
    t.TextAnchors = {1, 2, 3};
    MapLayers[static_cast<std::size_t>(text)].HexTextLists[0].push_back(t);

    // Appending to the terrain set returns the new index 3 and adds size 120. The new sheet has no
    // bitmap yet and each symbol's coordinates are 0. The zoom tables grow, and widths and font
    // sizes copy the last level.
    EXPECT_EQ(AppendZoomLevel(1, 0, 120, 0), 3);
    EXPECT_EQ(T().ZoomCount, 4);
    EXPECT_EQ(T().CellSizes, (std::vector<std::int32_t>{30, 60, 90, 120}));
    EXPECT_EQ(T().Sheets.size(), 4u);
    EXPECT_EQ(T().Sheets[3].Sheet.get(), nullptr);
    EXPECT_EQ(HexStepX.size(), 4u);
    EXPECT_EQ(HexMasks.size(), 4u);
    EXPECT_EQ(T().Symbols[2].Left.size(), 4u);
    EXPECT_EQ(T().Symbols[2].Left[3], 0);
    EXPECT_EQ(LineDefs[0].LineWidths, (std::vector<std::int32_t>{2, 4, 6, 6}));
    EXPECT_EQ(MapLayers[static_cast<std::size_t>(text)].HexTextLists[0][0].FontSizes,
              (std::vector<std::int32_t>{8, 12, 16, 16}));

    UnitSymbolSets.resize(1);
    MakeSet(UnitSymbolSets[0], 2, {20, 40});
    // With these arguments the unit set's symbols gain a third coordinate entry while ZoomCount
    // stays 2. A set index the vector lacks returns -1.
    EXPECT_EQ(AppendZoomLevel(2, 0, -1, 1), 2);
    EXPECT_EQ(UnitSymbolSets[0].ZoomCount, 2);
    EXPECT_EQ(UnitSymbolSets[0].Symbols[0].Top.size(), 3u);
    EXPECT_EQ(AppendZoomLevel(2, 5, -1, 1), -1);

    // Releasing slot 1 frees that slot's sheet and hex mask while slot 0 keeps its sheet. A slot
    // past the set's end is ignored.
    ReleaseZoomSlotBitmaps(1, 0, 1);
    EXPECT_EQ(T().Sheets[1].Sheet.get(), nullptr);
    EXPECT_EQ(HexMasks[1], nullptr);
    EXPECT_NE(T().Sheets[0].Sheet.get(), nullptr);
    ReleaseZoomSlotBitmaps(2, 0, 1);
    EXPECT_EQ(UnitSymbolSets[0].Sheets[1].Sheet.get(), nullptr);
    ReleaseZoomSlotBitmaps(2, 0, 9);   // a slot the set does not have: nothing
}

// With levels 20 and 40 the scaled slot is index 2. Size 4 is raised to the smallest multiple of
// 5, and the steps stay positive.
TEST_F(ScaledZoom, SmallCellsNeverScaleToNothing)
{
    MakeSet(T(), 1, {20, 40});
    SetZoomLevelCount(2);
    AddScaledZoomLevel(100, -1);
    AddScaledZoomLevel(10, -1);   // 40 x 0.1 = 4 would round down to 0
    EXPECT_EQ(T().CellSizes[2], 5);
    EXPECT_GT(HexStepX[2], 0);
    EXPECT_GT(HexStepY[2], 0);
}

// With no symbols, no slot is added and the percentage keeps 100. With no terrain set at all, the
// percentage also stays 100.
TEST_F(ScaledZoom, NoTerrainSetOrNoSymbolsChangesNothing)
{
    T().Symbols.clear();
    AddScaledZoomLevel(50, -1);
    EXPECT_EQ(T().Sheets.size(), 3u);
    EXPECT_EQ(ZoomPercent, 100);
    TerrainSymbolSets.clear();
    AddScaledZoomLevel(50, -1);
    EXPECT_EQ(ZoomPercent, 100);
}

// Zoom by level copies the chosen level exactly: every pair of level sizes 5 .. 200 (multiples of
// 5) gives the slot the level's own cell size and steps.
TEST_F(ScaledZoom, ZoomByLevelCopiesTheLevelExactly)
{
    // Sizes 5..200 in steps of 5 give 40 values, and each pair a < b is one case: 40 x 39 / 2 =
    // 780. The set is rebuilt for each pair, so slot 2 is always the scaled slot.
    int checked = 0;
    for (int a = 5; a <= 200; a += 5)
        for (int b = a + 5; b <= 200; b += 5) {
            TerrainSymbolSets.resize(1);
            MakeSet(T(), 1, {a, b});
            SetZoomLevelCount(2);
            for (int level : {0, 1}) {
                AddScaledZoomLevel(100, level);
                const int want = level == 0 ? a : b;
                ASSERT_EQ(T().CellSizes.size(), 3u);
                // ADD_FAILURE reports the pair and level without stopping the 780 cases.
                if (T().CellSizes[2] != want || HexStepX[2] != HexStepX[std::size_t(level)] ||
                    HexStepY[2] != HexStepY[std::size_t(level)])
                    ADD_FAILURE() << a << "," << b << " level " << level << ": cell " << T().CellSizes[2];
                ExpectCell(T(), 2, 4, (4 % kPerRow) * want, (4 / kPerRow) * want, want, want);
                EXPECT_EQ(BaseZoomLevel, level);
            }
            ++checked;
        }
    EXPECT_EQ(checked, 780);
}

// A symbol added or copied after the scaled slot exists gets its cell and pixels there.
TEST_F(ScaledZoom, SymbolsAddedAfterTheSlotGetTheirCellThere)
{
    T().FileName = QelTest::ProgramDir() + "Scaled.tst";
    AddScaledZoomLevel(100, -1);
    AddScaledZoomLevel(50, -1);
    const int slot = T().ZoomCount;
    const int size = T().CellSizes[std::size_t(slot)];
    ASSERT_EQ(size, 45);
    // ZoomLevel is set to 1 and checked after AddSymbol, which shows that adding a symbol leaves
    // the view's slot alone.
    ZoomLevel = 1;   // the view's slot is kept
    const int added = AddSymbol(1, QStringLiteral("New"), {}, {}, false);
    ASSERT_GE(added, 0);
    EXPECT_EQ(T().CellSizes[std::size_t(slot)], size);
    const symbol_data_struct& a = T().Symbols[std::size_t(added)];
    EXPECT_EQ(a.Right[std::size_t(slot)] - a.Left[std::size_t(slot)] + 1, size);
    EXPECT_EQ(a.Bottom[std::size_t(slot)] - a.Top[std::size_t(slot)] + 1, size);
    EXPECT_EQ(ZoomLevel, 1);
    // The copy of symbol 2 gets a 45 cell on the scaled slot, filled with symbol 2's colour.
    const int copied = CopySymbol(1, 2, QStringLiteral("Copy"));
    ASSERT_GE(copied, 0);
    const symbol_data_struct& c = T().Symbols[std::size_t(copied)];
    EXPECT_EQ(c.Right[std::size_t(slot)] - c.Left[std::size_t(slot)] + 1, size);
    EXPECT_EQ(SheetPixel(slot, c.Left[std::size_t(slot)] + size / 2, c.Top[std::size_t(slot)] + size / 2), SymbolColour(2));
}

}  // namespace
