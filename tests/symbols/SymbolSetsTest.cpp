// Set records, cell placement, sheet masks, hex masks, cell outlines and the per-zoom tables.
#include "QelTest.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "core/Game_records.h"
#include "core/Link_tables.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_set_life.h"
#include "symbols/Symbol_sets.h"
#include "core/Symbol_editor_state.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

#include <utility>

#include <QDir>

namespace {

// Each test starts from cleared process-wide tables. Symbol sets, game records, link tables,
// layers and editor state are globals, so without the resets one test would see the sets and masks
// left by another.
class SymbolSets : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSymbolSetsGlobals();
        ResetGameRecordsGlobals();
        ResetLinkTablesGlobals();
        ResetLayerStoreGlobals();
        ResetSymbolEditorStateGlobals();
        // Unit set files made by EmptyUnitSet, and the set files written later, also live in the
        // test program directory.
        SymbolSetsFolder = QelTest::ProgramDir();
    }
    void TearDown() override
    {
        // Only the symbol-set and editor globals are cleared again. The other tables are reset by
        // the next SetUp.
        ResetSymbolSetsGlobals();
        ResetSymbolEditorStateGlobals();
    }

    // An empty unit set with the given number of levels, made current.
    static void EmptyUnitSet(int levels)
    {
        // Kind 2 is the kind the tests pass to AddSymbol for UnitSymbolSets. The set has no
        // symbols, sheets or order lists yet; AddSymbol builds them.
        UnitSymbolSets.emplace_back();
        symbol_data& s = UnitSymbolSets.back();
        s.Kind = 2;
        s.ZoomCount = levels;
        s.FileName = QelTest::ProgramDir() + "Units.ust";
        // Kind-2 calls act on the current unit set, so the new set is made current. The index
        // narrows to int8, which holds the few sets these tests make.
        CurUnitSet = static_cast<std::int8_t>(UnitSymbolSets.size() - 1);
    }

    // Pixels are read through the canvas, the same path the code under test draws through.
    static TColor Px(const TBitmap* b, int x, int y) { return b->Canvas()->Pixel(x, y); }
};

// Terrain references resolve to set 0 whatever index they carry, once a terrain set exists. For
// units, -1 means the current set (CurUnitSet 2 gives 2). Index 3 with three sets fails and resets
// the index to -1.
TEST_F(SymbolSets, ResolveSetRefNormalisesTheIndex)
{
    int i = 7;
    EXPECT_FALSE(ResolveSetRef(1, i));   // no terrain set
    TerrainSymbolSets.resize(1);
    i = 7;
    EXPECT_TRUE(ResolveSetRef(1, i));
    EXPECT_EQ(i, 0);
    UnitSymbolSets.resize(3);
    CurUnitSet = 2;
    i = -1;
    EXPECT_TRUE(ResolveSetRef(2, i));
    EXPECT_EQ(i, 2);
    i = 3;
    EXPECT_FALSE(ResolveSetRef(2, i));
    EXPECT_EQ(i, -1);
}

TEST_F(SymbolSets, FirstSymbolGetsTheCornerCellOnEverySlot)
{
    EmptyUnitSet(2);
    // Heights come before widths, one entry per level: level 0 is 40 wide by 45 high, level 1 is
    // 20 by 30. The first symbol gets index 0.
    ASSERT_EQ(AddSymbol(2, "First", {45, 30}, {40, 20}, false), 0);
    const symbol_data& s = UnitSymbolSets[0];
    for (int z = 0; z < 2; ++z) {
        int l, r, t, b;
        GetSymbolRect(2, z, 0, l, r, t, b);
        EXPECT_EQ(l, 0);
        EXPECT_EQ(t, 0);
        // Right and bottom are inclusive, so a 40-wide cell at 0 ends at 39. The sheet is exactly
        // the one cell in size.
        EXPECT_EQ(r, z == 0 ? 39 : 19);
        EXPECT_EQ(b, z == 0 ? 44 : 29);
        EXPECT_EQ(s.Sheets[z].Sheet->Width(), z == 0 ? 40 : 20);
        EXPECT_EQ(s.Sheets[z].Sheet->Height(), z == 0 ? 45 : 30);
        EXPECT_EQ(Px(s.Sheets[z].Sheet.get(), 3, 3), clBlack);   // a fresh cell is see-through (pure black)
    }
    EXPECT_EQ(s.DisplayOrder, std::vector<std::int32_t>({0}));
    EXPECT_EQ(s.WorkingOrder, std::vector<std::int32_t>({0}));
    EXPECT_EQ(s.Symbols[0].BlackTransparent, 1);
    int w, h;
    // The third argument is the symbol index. The pixel size is inclusive (39 x 44) while the cell
    // extent is the full 40 x 45. An unknown symbol (5) gives -1 for both.
    GetSymbolPixelSize(2, 0, 0, 0, w, h);
    EXPECT_EQ(w, 39);
    EXPECT_EQ(h, 44);
    GetSymbolCellExtent(2, 0, 0, 0, w, h);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 45);
    GetSymbolPixelSize(2, 0, 5, 0, w, h);
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
    int l, r, t, b;
    // A negative index and one far past the end both yield a sum of -4, which four outputs of -1
    // would give.
    GetSymbolRect(2, 0, -1, l, r, t, b);
    EXPECT_EQ(l + r + t + b, -4);
    GetSymbolRect(2, 0, 63000, l, r, t, b);
    EXPECT_EQ(l + r + t + b, -4);
}

// With 60-pixel cells, cell 49 sits at 49 * 60 = 2940 and cell 50 wraps to y 60. Fifty cells set
// the sheet width to 3000, and three rows set the height to 180.
TEST_F(SymbolSets, RowsOfFiftyThenRowsToTheSheetWidth)
{
    EmptyUnitSet(1);
    for (int i = 0; i < 101; ++i) ASSERT_EQ(AddSymbol(2, QString::number(i), {60}, {60}, false), i);
    const symbol_data& s = UnitSymbolSets[0];
    auto cell = [&](int i) { return std::vector<int>{s.Symbols[i].Left[0], s.Symbols[i].Top[0]}; };
    EXPECT_EQ(cell(49), std::vector<int>({2940, 0}));
    EXPECT_EQ(cell(50), std::vector<int>({0, 60}));
    EXPECT_EQ(cell(99), std::vector<int>({2940, 60}));
    EXPECT_EQ(cell(100), std::vector<int>({0, 120}));
    EXPECT_EQ(s.Sheets[0].Sheet->Width(), 3000);
    EXPECT_EQ(s.Sheets[0].Sheet->Height(), 180);
    EXPECT_EQ(CountSheetRows(2), 3);
    EXPECT_EQ(FindLastSheetSymbol(2), 100);
    // 119 is the last pixel row of the second row: 60 + 60 - 1.
    EXPECT_EQ(GetLastRowBottom(2, 0, 99, 100), 119);
}

// Adding symbols several at once lays them out and writes the set exactly as adding them one by
// one: over an empty set and over one whose cells were drawn on, terrain and unit sets, with
// uneven cells running into later rows.
TEST_F(SymbolSets, AddingSeveralAtOnceWritesTheSameFilesAsOneByOne)
{
    // One scenario: how many symbols exist before the batch, how many the batch adds, and whether
    // earlier cells were shuffled.
    struct Case {
        const char* what;
        int kind;
        int before;   // symbols added (one by one) and coloured first
        int count;    // symbols then added
        bool swapped = false;   // the first and the last of those before trade cells
    };
    const Case cases[] = {
        {"units into an empty set", 2, 0, 130},
        {"units after drawn cells", 2, 7, 75},
        {"terrain after drawn cells", 1, 3, 60},
        {"one unit", 2, 1, 1},
        {"units after cells out of order", 2, 60, 70, true},
    };
    // Terrain cells take their sizes from the set's CellSizes, 20 and 34 for the two levels, not
    // from each symbol.
    const std::vector<std::int32_t> cellSizes = {20, 34};
    // Gives each unit symbol uneven, repeatable sizes so rows fill unevenly. For example, i = 1
    // gives heights {13, 23} and widths {17, 17}.
    auto sizes = [](int i, std::vector<std::int32_t>& h, std::vector<std::int32_t>& w) {
        h = {8 + (i * 5) % 30, 12 + (i * 11) % 41};
        w = {10 + (i * 7) % 25, 14 + (i * 3) % 37};
    };
    // Each case runs twice. Pass 0 adds one symbol at a time and pass 1 adds one batch. The set
    // file and both sheet files must then match byte for byte.
    for (const Case& c : cases) {
        QByteArray written[2][3];
        for (int batch = 0; batch < 2; ++batch) {
            // The second pass must start from nothing, not from the first pass's set.
            ResetSymbolSetsGlobals();
            // Separate folders keep the two passes' files apart so both can be read back.
            const QString folder = QelTest::ProgramDir() + (batch ? "batch/" : "single/");
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString path = folder + (c.kind == 1 ? "Set.tst" : "Set.ust");
            if (c.kind == 1) {
                TerrainSymbolSets.emplace_back();
                symbol_data& t = TerrainSymbolSets[0];
                t.Kind = 1;
                t.FileName = path;
                t.ZoomCount = 2;
                // The terrain set is built by hand with one stored symbol and its sheet tables
                // sized before any symbol is added.
                t.StoredSymbolCount = 1;
                t.CellSizes = cellSizes;
                SizeSheetTables(1, 0);
            } else {
                EmptyUnitSet(2);
                UnitSymbolSets[0].FileName = path;
            }
            std::vector<NewSymbol> add;
            for (int i = 0; i < c.before + c.count; ++i) {
                NewSymbol s{QStringLiteral("S%1").arg(i), {}, {}};
                if (c.kind == 2) sizes(i, s.heights, s.widths);
                add.push_back(s);
            }
            for (int i = 0; i < c.before; ++i) ASSERT_EQ(AddSymbol(c.kind, add[i].name, add[i].heights, add[i].widths, false), i);
            symbol_data* set = SetOfKind(c.kind);
            // Each earlier cell is filled with its own colour (0x203040 plus 0x10 per symbol) on
            // both levels. A batch that moved or lost cell pixels would then write different
            // sheets.
            for (int i = 0; i < c.before; ++i)
                for (int z = 0; z < 2; ++z) {
                    int l, r, t, b;
                    GetSymbolRect(c.kind, z, i, l, r, t, b);
                    set->Sheets[z].Sheet->Canvas()->Brush.Color = TColor(0x203040 + 0x10 * i);
                    set->Sheets[z].Sheet->Canvas()->FillRect(Rect(l, t, r + 1, b + 1));
                }
            // Swapping the first and last records leaves the cells in a different order from the
            // symbol list.
            if (c.swapped) std::swap(set->Symbols.front(), set->Symbols[static_cast<std::size_t>(c.before - 1)]);
            if (batch) {
                // On success AddSymbols returns the index of the first new symbol, which is the
                // count before the batch.
                ASSERT_EQ(AddSymbols(c.kind, std::vector<NewSymbol>(add.begin() + c.before, add.end()), false), c.before) << c.what;
            } else {
                for (int i = c.before; i < c.before + c.count; ++i)
                    ASSERT_EQ(AddSymbol(c.kind, add[i].name, add[i].heights, add[i].widths, false), i) << c.what;
            }
            ASSERT_TRUE(SaveSymbolSet(path, c.kind, -1, 1)) << c.what;
            written[batch][0] = QelTest::ReadAll(path);
            // Each level's sheet is written to its own file named from the set file.
            for (int z = 0; z < 2; ++z) written[batch][z + 1] = QelTest::ReadAll(SheetFileName(path, c.kind, z));
        }
        for (int f = 0; f < 3; ++f) {
            // A non-empty check keeps two passes that both wrote nothing from counting as equal.
            EXPECT_FALSE(written[0][f].isEmpty()) << c.what << " file " << f;
            EXPECT_TRUE(written[0][f] == written[1][f]) << c.what << " file " << f;
        }
    }
}

// One symbol of a batch that would outgrow its sheet refuses them all, with one message.
TEST_F(SymbolSets, ABatchWithOneSymbolTooLargeAddsNone)
{
    EmptyUnitSet(1);
    ASSERT_EQ(AddSymbol(2, "a", {4}, {4}, false), 0);
    const TBitmap* sheet = UnitSymbolSets[0].Sheets[0].Sheet.get();
    // The message box is answered in advance with button 1, so the refusal can show its text
    // without waiting.
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    // Level 0 would need 4 + 1 + 9000 = 9005 columns and 9000 rows: the existing cell, "b" and
    // "huge" side by side in the first row. The batch returns -1.
    EXPECT_EQ(AddSymbols(2, {{"b", {1}, {1}}, {"huge", {9000}, {9000}}, {"c", {1}, {1}}}, false), -1);
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked().back().text, "The symbol sheet of zoom level 1 would be too large (9005 x 9000).");
    const symbol_data& s = UnitSymbolSets[0];
    EXPECT_EQ(s.Symbols.size(), 1u);
    EXPECT_EQ(s.DisplayOrder.size(), 1u);
    EXPECT_EQ(s.WorkingOrder.size(), 1u);
    // The refused batch leaves the same sheet object in place at its old width.
    EXPECT_EQ(s.Sheets[0].Sheet.get(), sheet);
    EXPECT_EQ(sheet->Width(), 4);
    // The failure hook counts symbols: a batch reaching the failing one adds none of them.
    SetAddSymbolFailureForTests(2);
    EXPECT_EQ(AddSymbols(2, {{"b", {1}, {1}}, {"c", {1}, {1}}, {"d", {1}, {1}}}, false), -1);
    // With the hook set to 2, the three-symbol batch fails. The two-symbol batch succeeds and
    // returns index 1.
    EXPECT_EQ(AddSymbols(2, {{"b", {1}, {1}}, {"c", {1}, {1}}}, false), 1);
    // An empty batch adds nothing and returns the current symbol count, 3.
    EXPECT_EQ(AddSymbols(2, {}, false), 3);
    EXPECT_EQ(s.Symbols.size(), 3u);
}

// The first row always takes fifty cells, so symbol 49 starts at 10 + 48 * 80 = 3850 on row 0. The
// row height is that of its tallest cell, 30.
TEST_F(SymbolSets, TheFirstRowGrowsToFiftyCellsWhateverTheirSizes)
{
    EmptyUnitSet(1);
    AddSymbol(2, "small", {10}, {10}, false);
    for (int i = 1; i < 50; ++i) AddSymbol(2, "big", {30}, {80}, false);
    const symbol_data& s = UnitSymbolSets[0];
    EXPECT_EQ(s.Symbols[49].Top[0], 0);
    EXPECT_EQ(s.Symbols[49].Left[0], 10 + 48 * 80);
    EXPECT_EQ(s.Sheets[0].Sheet->Height(), 30);
    AddSymbol(2, "next", {10}, {10}, false);
    EXPECT_EQ(s.Symbols[50].Left[0], 0);
    EXPECT_EQ(s.Symbols[50].Top[0], 30);   // below the tallest cell of the first row
    std::vector<std::int32_t> ws, hs;
    // The last symbol added, "next", reports width and height 10 at the set's single level.
    EXPECT_EQ(GetLastSymbolSizes(0, ws, hs), 1);
    EXPECT_EQ(ws, std::vector<std::int32_t>({10}));
    EXPECT_EQ(hs, std::vector<std::int32_t>({10}));
}

TEST_F(SymbolSets, AddSymbolRefusesOtherKindsAndShortSizeLists)
{
    EmptyUnitSet(2);
    // Kind 3 is refused, and so is a size list shorter than the set's two levels. Neither call
    // adds a symbol.
    EXPECT_EQ(AddSymbol(3, "x", {10, 10}, {10, 10}, false), -1);
    EXPECT_EQ(AddSymbol(2, "x", {10}, {10}, false), -1);
    EXPECT_TRUE(UnitSymbolSets[0].Symbols.empty());
}

TEST_F(SymbolSets, NewTerrainCellIsSeeThroughInsideAndOutsideTheHexagon)
{
    // A new terrain set already holds symbol 0, so "Woods" gets index 1 and its cell starts at 60.
    ASSERT_TRUE(CreateNewTerrainSet("", 1, {60}));
    ASSERT_EQ(AddSymbol(1, "Woods", {}, {}, false), 1);
    const TBitmap* sheet = TerrainSymbolSets[0].Sheets[0].Sheet.get();
    const int left = TerrainSymbolSets[0].Symbols[1].Left[0];
    EXPECT_EQ(left, 60);
    // Pure black is the sheets' see-through value: a drawn pixel of the transparent colour is kept.
    EXPECT_EQ(Px(sheet, left + 30, 30), clBlack);   // centre
    EXPECT_EQ(Px(sheet, left + 12, 0), clBlack);    // on the outline
    EXPECT_EQ(Px(sheet, left + 0, 0), clBlack);     // corner outside the hexagon
    EXPECT_EQ(Px(sheet, left + 59, 59), clBlack);

    // Grid kind 3 leaves the new cell fully black too, from its first to its last pixel.
    ResetSymbolSetsGlobals();
    ASSERT_TRUE(CreateNewTerrainSet("", 3, {60}));
    ASSERT_EQ(AddSymbol(1, "Field", {}, {}, false), 1);
    sheet = TerrainSymbolSets[0].Sheets[0].Sheet.get();
    EXPECT_EQ(Px(sheet, 60, 0), clBlack);
    EXPECT_EQ(Px(sheet, 119, 59), clBlack);
}

// The mask is 8-bit and holds 255 only where the sheet pixel is exactly 0. Near-blacks such as
// 0x010000 and 5 give 0.
TEST_F(SymbolSets, SheetMasksMarkPureBlackOnly)
{
    EmptyUnitSet(1);
    AddSymbol(2, "a", {4}, {4}, false);
    TBitmap* sheet = UnitSymbolSets[0].Sheets[0].Sheet.get();
    sheet->Canvas()->SetPixel(0, 0, clBlack);
    sheet->Canvas()->SetPixel(1, 0, 0x010000);
    sheet->Canvas()->SetPixel(2, 0, 5);
    sheet->Canvas()->SetPixel(1, 1, SymTransparentColor);
    ASSERT_TRUE(BuildSheetMasks(2, -1));
    const TBitmap* mask = UnitSymbolSets[0].Sheets[0].Mask.get();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->PixelFormat(), pf8bit);
    EXPECT_EQ(mask->ScanLine(0)[0], 255);
    EXPECT_EQ(mask->ScanLine(0)[1], 0);
    EXPECT_EQ(mask->ScanLine(0)[2], 0);
    EXPECT_EQ(mask->ScanLine(1)[1], 0);   // the transparent colour is not black
    // An out-of-range second argument fails, and so does kind 1 when no terrain set exists.
    EXPECT_FALSE(BuildSheetMasks(2, 4));
    EXPECT_FALSE(BuildSheetMasks(1, 0));
}

// A sheet not drawn on since its mask was made keeps that mask; one drawn on in any way gets a
// mask of its new pixels.
TEST_F(SymbolSets, ASheetKeepsItsMaskUntilItIsDrawnOn)
{
    EmptyUnitSet(1);
    AddSymbol(2, "a", {4}, {4}, false);
    unit_symbol_struct& entry = UnitSymbolSets[0].Sheets[0];
    ASSERT_TRUE(BuildSheetMasks(2, -1));
    // The image cache key identifies the mask picture. An unchanged key shows the mask was not
    // rebuilt.
    const qint64 kept = std::as_const(*entry.Mask).Image().cacheKey();
    ASSERT_TRUE(BuildSheetMasks(2, -1));
    EXPECT_EQ(std::as_const(*entry.Mask).Image().cacheKey(), kept);
    // Covers three ways a sheet can change: through its canvas, by writing the image directly, or
    // by replacing the shared image.
    struct Change {
        const char* name;
        void (*draw)(TBitmap&);
    };
    const Change changes[] = {
        {"canvas", [](TBitmap& s) { s.Canvas()->SetPixel(0, 0, clBlack); }},
        {"picture's pixel", [](TBitmap& s) { s.Image().setPixel(0, 0, 0xFF000000u); }},
        {"another picture", [](TBitmap& s) {
             QImage other = s.Image().copy();
             other.setPixel(0, 0, 0xFF000000u);
             s.ShareImage(other, pf24bit);
         }},
    };
    for (const Change& c : changes) {
        // Filling white and rebuilding first makes pixel 0 read 0. Only a rebuild after the
        // drawing can turn it to 255.
        entry.Sheet->Canvas()->Brush.Color = clWhite;
        entry.Sheet->Canvas()->FillRect(Rect(0, 0, entry.Sheet->Width(), entry.Sheet->Height()));
        ASSERT_TRUE(BuildSheetMasks(2, -1));
        ASSERT_EQ(std::as_const(*entry.Mask).ScanLine(0)[0], 0) << c.name;
        c.draw(*entry.Sheet);
        ASSERT_TRUE(BuildSheetMasks(2, -1));
        EXPECT_EQ(std::as_const(*entry.Mask).ScanLine(0)[0], 255) << c.name;
    }
}

TEST_F(SymbolSets, CellOutlines)
{
    // At size 60, grid kind 1 gives six edges: the top and bottom run from 12 to 47, and the
    // slanted sides meet at x 0 and 59 at y 30.
    BuildCellOutline(60, 1);
    ASSERT_EQ(CellOutlineSegments.Count, 6);
    const std::vector<CellSegment> want = {{12, 0, 47, 0}, {12, 59, 47, 59}, {47, 0, 59, 30},
                                           {47, 59, 59, 30}, {12, 0, 0, 30}, {12, 59, 0, 30}};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(CellOutlineSegments.Segments[k], want[k]) << k;
    BuildCellOutline(60, 2);
    EXPECT_EQ(CellOutlineSegments.Count, 6);
    EXPECT_EQ(CellOutlineSegments.Segments[2], (CellSegment{30, 0, 59, 12}));
    // Kind 3 is a square of four edges, the right one at x 59.
    BuildCellOutline(60, 3);
    EXPECT_EQ(CellOutlineSegments.Count, 4);
    EXPECT_EQ(CellOutlineSegments.Segments[3], (CellSegment{59, 0, 59, 59}));
    BuildCellOutline(10, 1);
    // At size 10, kind 1 yields twelve segments. Size 0 yields none.
    EXPECT_EQ(CellOutlineSegments.Count, 12);
    EXPECT_EQ(CellOutlineSegments.Segments[4], (CellSegment{0, 4, 0, 5}));
    BuildCellOutline(10, 2);
    EXPECT_EQ(CellOutlineSegments.Segments[4], (CellSegment{4, 0, 5, 0}));
    BuildCellOutline(5, 2);
    EXPECT_EQ(CellOutlineSegments.Count, 4);
    BuildCellOutline(0, 1);
    EXPECT_EQ(CellOutlineSegments.Count, 0);
}

// Kind 1 has flat top and bottom edges, so (12, 0) is inside and the corners are outside. Kind 2
// has a point at (30, 0). Kind 3 fills the whole square.
TEST_F(SymbolSets, HexMasksAreWhiteInsideTheShapeOfEachGridKind)
{
    struct Case {
        int kind;
        int x, y;
        TColor want;
    };
    const Case cases[] = {
        {1, 30, 30, clWhite}, {1, 12, 0, clWhite}, {1, 0, 30, clWhite}, {1, 0, 0, clBlack}, {1, 59, 59, clBlack},
        {2, 30, 30, clWhite}, {2, 30, 0, clWhite}, {2, 0, 12, clWhite}, {2, 0, 0, clBlack}, {2, 59, 0, clBlack},
        {3, 0, 0, clWhite},   {3, 59, 59, clWhite}, {3, 30, 30, clWhite},
    };
    for (const Case& c : cases) {
        ResetSymbolSetsGlobals();
        ASSERT_TRUE(CreateNewTerrainSet("", c.kind, {60}));
        ASSERT_EQ(HexMasks.size(), 1u);
        ASSERT_NE(HexMasks[0], nullptr);
        EXPECT_EQ(HexMasks[0]->Width(), 60);
        EXPECT_EQ(Px(HexMasks[0].get(), c.x, c.y), c.want) << c.kind << " " << c.x << "," << c.y;
    }
}

TEST_F(SymbolSets, HexStepsFollowTheGridKindAndTheLegacyTrim)
{
    struct Case {
        int kind;
        int trim;
        int x, y;
    };
    // At 60 pixels, kind 1 steps 48 across and 59 down, and a trim of 1 takes one off each. Kind 2
    // steps 60 by 47 and the trim takes 2 off the across step. Kind 3 ignores the trim.
    const Case cases[] = {{1, 0, 48, 59}, {1, 1, 47, 58}, {2, 0, 60, 47}, {2, 1, 58, 47}, {3, 0, 60, 60}, {3, 1, 60, 60}};
    for (const Case& c : cases) {
        ResetSymbolSetsGlobals();
        ASSERT_TRUE(CreateNewTerrainSet("", c.kind, {60, 30}));
        LegacyStepTrim = static_cast<std::uint8_t>(c.trim);
        // Recounting the levels rebuilds the step tables from the trim just set, and leaves the
        // stored cell sizes as they were.
        SetZoomLevelCount(2);
        ASSERT_EQ(HexStepX.size(), 2u);
        EXPECT_EQ(HexStepX[0], c.x) << c.kind << " trim " << c.trim;
        EXPECT_EQ(HexStepY[0], c.y) << c.kind << " trim " << c.trim;
        EXPECT_EQ(TerrainSymbolSets[0].CellSizes, std::vector<std::int32_t>({60, 30}));
    }
}

TEST_F(SymbolSets, ZoomCountBelowOneIsRefusedWithAMessage)
{
    ASSERT_TRUE(CreateNewTerrainSet("", 1, {60}));
    const auto steps = HexStepX;
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    // A count of 0 shows the message and returns before the step tables change.
    SetZoomLevelCount(0);
    ASSERT_FALSE(Dialogs::Asked().empty());
    EXPECT_EQ(Dialogs::Asked().back().text, "QEL3: Zoom Max has not been set.");
    EXPECT_EQ(HexStepX, steps);
}

TEST_F(SymbolSets, SideLayoutPointsAtCellSize60)
{
    using P = std::vector<std::pair<int, int>>;
    // Twelve side points per cell at size 60, listed in the order the layout holds them.
    const P columns = {{51, 7}, {54, 15}, {57, 22}, {57, 37}, {54, 45}, {51, 52},
                       {9, 52}, {6, 45},  {3, 37},  {3, 22},  {6, 15},  {9, 7}};
    const P rows = {{39, 3}, {45, 6}, {51, 9}, {51, 51}, {45, 54}, {39, 57},
                    {21, 57}, {15, 54}, {9, 51}, {9, 9}, {15, 6}, {21, 3}};
    const P squares = {{45, 0}, {60, 0}, {60, 15}, {60, 45}, {60, 60}, {45, 60},
                       {15, 60}, {0, 60}, {0, 45}, {0, 15}, {0, 0}, {15, 0}};
    const std::pair<int, const P*> cases[] = {{1, &columns}, {2, &rows}, {3, &squares}};
    for (const auto& [kind, want] : cases) {
        ResetSymbolSetsGlobals();
        ASSERT_TRUE(CreateNewTerrainSet("", kind, {60}));
        ASSERT_EQ(ZoomSideLayout.size(), 1u);
        EXPECT_EQ(ZoomSideLayout[0].Built, 1);
        for (int k = 0; k < 12; ++k) {
            EXPECT_EQ(ZoomSideLayout[0].Points[k].x, (*want)[k].first) << "kind " << kind << " P" << k + 1;
            EXPECT_EQ(ZoomSideLayout[0].Points[k].y, (*want)[k].second) << "kind " << kind << " P" << k + 1;
        }
    }
    // A terrain set that is not hex-shaped uses the square points whatever its grid kind.
    TerrainSymbolSets[0].GridKind = 1;
    TerrainSymbolSets[0].HexShaped = 0;
    // Rebuilding after the change has to give the square points: the second point becomes the
    // top-right corner (60, 0).
    BuildZoomSideLayout(1);
    EXPECT_EQ(ZoomSideLayout[0].Points[1], (SidePoint{60, 0}));
}

TEST_F(SymbolSets, GetZoomCellSizeReadsTerrainSymbolZero)
{
    int h, w;
    // -1 here because no terrain set exists yet. After creation, argument 1 reads the set's second
    // size, 60, and 2 is past its two levels.
    GetZoomCellSize(0, h, w);
    EXPECT_EQ(h, -1);
    ASSERT_TRUE(CreateNewTerrainSet("", 1, {30, 60}));
    GetZoomCellSize(1, h, w);
    EXPECT_EQ(h, 60);
    EXPECT_EQ(w, 60);
    GetZoomCellSize(2, h, w);
    EXPECT_EQ(w, -1);
    // Terrain reports two levels. No unit set exists, so kind 2 reports 0.
    EXPECT_EQ(GetZoomLevelCount(1), 2);
    EXPECT_EQ(GetZoomLevelCount(2), 0);
}

TEST_F(SymbolSets, SheetsAreWrittenInWidthOrderAndNamedLikeTheSetFile)
{
    // Levels held as widths 60, 30, 45: the files store them as 30, 45, 60.
    ASSERT_TRUE(CreateNewTerrainSet(QelTest::ProgramDir() + "Woods.tst", 3, {60, 30, 45}));
    // Files are ordered by width, so stored levels 1 (30), 2 (45) and 0 (60) become -t1, -t2 and
    // -t3.
    EXPECT_EQ(SavedZoomOrder(1), std::vector<int>({1, 2, 0}));
    for (int j = 0; j < 3; ++j) {
        const QString name = QelTest::ProgramDir() + "Woods-t" + QString::number(j + 1) + ".BMP";
        EXPECT_EQ(SheetFileName(QelTest::ProgramDir() + "Woods.tst", 1, j), name);
        TBitmap b;
        ASSERT_TRUE(b.LoadFromFile(name)) << name.toStdString();
        EXPECT_EQ(b.Width(), j == 0 ? 30 : j == 1 ? 45 : 60);
    }
    EmptyUnitSet(3);
    UnitSymbolSets[0].FileName = QelTest::ProgramDir() + "Army.ust";
    // The unit set keeps its stored level order, and sheet names keep the set file's folder and
    // separators.
    EXPECT_EQ(SavedZoomOrder(2, 0), std::vector<int>({0, 1, 2}));
    EXPECT_EQ(SheetFileName("a\\b\\Army.ust", 2, 1), "a\\b\\Army-u2.BMP");
}

TEST_F(SymbolSets, AddingWithSaveWritesTheSetFileAndItsSheets)
{
    EmptyUnitSet(1);
    // The final true saves right away. Reloading from the file alone must bring back the name and
    // the 12-pixel sheet width.
    ASSERT_EQ(AddSymbol(2, "a", {10}, {12}, true), 0);
    const QString path = UnitSymbolSets[0].FileName;
    ResetSymbolSetsGlobals();
    ASSERT_TRUE(LoadSymbolSet(path, 2));
    ASSERT_EQ(UnitSymbolSets[0].Symbols.size(), 1u);
    EXPECT_EQ(UnitSymbolSets[0].Symbols[0].Name, "a");
    ASSERT_NE(UnitSymbolSets[0].Sheets[0].Sheet.get(), nullptr);
    EXPECT_EQ(UnitSymbolSets[0].Sheets[0].Sheet->Width(), 12);
}

}  // namespace
