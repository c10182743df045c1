// Copy, mirror, flip and delete with their fix-ups, listing order, lookups and editing support.
#include "QelTest.h"

#include "core/Layer_store.h"
#include "core/Program_folders.h"
#include "core/Game_records.h"
#include "core/Link_tables.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "symbols/Symbol_ops.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_set_life.h"
#include "symbols/Symbol_sets.h"
#include "core/Symbol_editor_state.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

using Ints = std::vector<std::int32_t>;

// Fixture that clears the shared symbol, game, link, layer, editor and view globals around each
// test, so every test builds its own sets from nothing; the helpers below create those sets and
// read results back.
class SymbolOps : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The resets come first and the folder is set after them, so sets created by the helpers
        // are written under the test program folder.
        ResetSymbolSetsGlobals();
        ResetGameRecordsGlobals();
        ResetLinkTablesGlobals();
        ResetLayerStoreGlobals();
        ResetSymbolEditorStateGlobals();
        ResetViewStateGlobals();
        SymbolSetsFolder = QelTest::ProgramDir();
    }
    void TearDown() override
    {
        // Only the stores these tests fill are cleared again here; SetUp clears all six before the
        // next test anyway.
        ResetSymbolSetsGlobals();
        ResetSymbolEditorStateGlobals();
        ResetLayerStoreGlobals();
        ResetGameRecordsGlobals();
    }

    // A rectangular terrain set (grid kind 3) of cell sizes 20 and 10 with `count` symbols.
    static void TerrainSet(int count, const QStringList& names = {})
    {
        // The new set starts with one symbol, index 0, so the loop below adds count - 1 more.
        ASSERT_TRUE(CreateNewTerrainSet("", 3, {20, 10}));
        if (!names.isEmpty()) TerrainSymbolSets[0].Symbols[0].Name = names[0];
        // Symbols without a given name are called T1, T2 and so on by index; with count 6 the set
        // ends as symbol 0 plus T1 to T5.
        for (int i = 1; i < count; ++i)
            AddSymbol(1, i < names.size() ? names[i] : "T" + QString::number(i), {}, {}, false);
        // Masks are rebuilt once, after all additions, for kind 1 with -1 as the level argument.
        BuildSheetMasks(1, -1);
    }

    // Two unit sets of `count` symbols each (15 x 10 and 30 x 20 cells); set `current` current.
    static void UnitSets(int count, int current)
    {
        for (int s = 0; s < 2; ++s) {
            // Level 0 is 15 wide and 10 high and level 1 is 30 by 20, as the editing test sees
            // widths of 15 and heights of 20; AddSymbol takes the heights before the widths, the
            // reverse of CreateNewUnitSet.
            ASSERT_TRUE(CreateNewUnitSet({15, 30}, {10, 20}));
            for (int i = 1; i < count; ++i) AddSymbol(2, "U" + QString::number(i), {10, 20}, {15, 30}, false);
        }
        // Chooses which unit set the kind-2 operations below act on; the narrowing cast holds the
        // values 0 and 1 used here.
        CurUnitSet = static_cast<std::int8_t>(current);
    }

    // Reads one pixel through the canvas, so it works on sheets and edit bitmaps alike.
    static TColor Px(const TBitmap* b, int x, int y) { return b->Canvas()->Pixel(x, y); }
    // Returns the newest dialog request recorded by the dialog stub, or a default request when
    // none was asked, so a test can compare title and text without first checking the list.
    static Dialogs::Request LastAsked()
    {
        return Dialogs::Asked().empty() ? Dialogs::Request{} : Dialogs::Asked().back();
    }
    // Reads a symbol through SetOfKind, so for kind 2 it is the unit set that UnitSets made
    // current.
    static const symbol_data_struct& Sym(int kind, int i) { return SetOfKind(kind)->Symbols[i]; }
};

// Deletes terrain symbol 3 of six and checks that each list holding symbol numbers drops or
// renumbers it: entries equal to 3 become a none value, entries above 3 go down by one.
TEST_F(SymbolOps, DeleteTerrainSymbolRenumbersEveryReference)
{
    TerrainSet(6);
    symbol_data& set = TerrainSymbolSets[0];
    // Both orders lose the 3 and shift larger entries: working {5,3,0,4,1,2} becomes {4,0,3,1,2}
    // and display {3,5,0,1,2,4} becomes {4,0,1,2,3}.
    set.WorkingOrder = {5, 3, 0, 4, 1, 2};
    set.DisplayOrder = {3, 5, 0, 1, 2, 4};
    // One row per symbol: row 3 ({0,0,0}) goes with the symbol, each 3 in the other rows turns
    // into -1, and 4 and 5 turn into 3 and 4, giving the five rows expected below.
    RotatedSymbols = {{1, 2, 3}, {-1, -1, -1}, {5, -1, -1}, {0, 0, 0}, {4, 3, -1}, {-1, 5, 3}};
    // In the line links the deleted symbol turns into NoLinkSymbol rather than -1, so
    // {3,5,NoLinkSymbol,1} becomes {NoLinkSymbol,4,NoLinkSymbol,1}.
    LineSymbolLinks = {{{3, 5, NoLinkSymbol, 1}}};
    CurrentTerrainSymbol = 4;
    MapLayers.resize(3);
    MapLayers[0].LayerType = LayerSymbols;
    // Placed symbols keep their slot in a hex: {1,3,4} becomes {1,-1,3}, while 63000 in the last
    // list is left as it is and the 5 before it becomes 4.
    MapLayers[0].HexSymbolLists = {{1, 3, 4}, {}, {5, 63000}};
    MapLayers[1].LayerType = LayerGrid;
    MapLayers[1].GridSymbol = 3;
    MapLayers[2].LayerType = LayerGrid;
    MapLayers[2].GridSymbol = 5;
    // Placed lists and grid symbols are only renumbered while a map is marked loaded; the next
    // test leaves this flag unset to show the difference.
    MapData.MapLoaded = 1;
    TecSymbols.resize(6);
    TecSymbols[4].blockPoints = 44;
    // Taken before the delete, because afterwards Symbols[3] describes the former T4 and its cell.
    const int left3 = set.Symbols[3].Left[0];
    const int sheetW = set.Sheets[0].Sheet->Width();
    // A drawn cell (a new one is all black), so that the hatch shows.
    set.Sheets[0].Sheet->Canvas()->Brush.Color = clWhite;
    // The old cell is 20 by 20 at the top of sheet 0, so 400 pixels are painted white.
    set.Sheets[0].Sheet->Canvas()->FillRect(Rect(left3, 0, left3 + 20, 20));

    ASSERT_TRUE(DeleteSymbol(1, 3));

    EXPECT_EQ(set.Symbols.size(), 5u);
    // Symbol 4, named T4, has moved down into slot 3.
    EXPECT_EQ(set.Symbols[3].Name, "T4");
    EXPECT_EQ(set.WorkingOrder, Ints({4, 0, 3, 1, 2}));
    EXPECT_EQ(set.DisplayOrder, Ints({4, 0, 1, 2, 3}));
    const std::vector<rotated_syms_struct> rot = {{1, 2, -1}, {-1, -1, -1}, {4, -1, -1}, {3, -1, -1}, {-1, 4, -1}};
    EXPECT_EQ(RotatedSymbols, rot);
    EXPECT_EQ(LineSymbolLinks[0].Symbols, Ints({NoLinkSymbol, 4, NoLinkSymbol, 1}));
    EXPECT_EQ(CurrentTerrainSymbol, 3);
    EXPECT_EQ(MapLayers[0].HexSymbolLists[0], Ints({1, -1, 3}));
    EXPECT_EQ(MapLayers[0].HexSymbolLists[2], Ints({4, 63000}));
    EXPECT_EQ(MapLayers[1].GridSymbol, -1);
    EXPECT_EQ(MapLayers[2].GridSymbol, 4);
    ASSERT_EQ(TecSymbols.size(), 5u);
    // The entry for symbol 4, holding 44, is now at index 3 and the list has shrunk with the set.
    EXPECT_EQ(TecSymbols[3].blockPoints, 44);
    // The old cell stays under a black cross hatch; the sheet keeps its size.
    EXPECT_EQ(set.Sheets[0].Sheet->Width(), sheetW);
    // Counts black pixels in the old 20 by 20 cell: more than 20 and fewer than all 400 means a
    // hatch was drawn without blacking out the whole cell.
    int black = 0;
    for (int x = left3; x < left3 + 20; ++x)
        for (int y = 0; y < 20; ++y) black += Px(set.Sheets[0].Sheet.get(), x, y) == clBlack;
    EXPECT_GT(black, 20);
    EXPECT_LT(black, 400);

    // The deleted symbol being the current one leaves none.
    CurrentTerrainSymbol = 2;
    // After the first delete symbol 2 is still in range of the five remaining.
    ASSERT_TRUE(DeleteSymbol(1, 2));
    EXPECT_EQ(CurrentTerrainSymbol, -1);
    // Index 9 is past the four symbols left and kind 3 is refused too; both return false.
    EXPECT_FALSE(DeleteSymbol(1, 9));
    EXPECT_FALSE(DeleteSymbol(3, 0));
}

// Same kind of setup as above but with MapData.MapLoaded unset, so the placed 3 keeps its number
// although symbol 1 below it is deleted.
TEST_F(SymbolOps, DeleteLeavesPlacedSymbolsAloneWithoutAnOpenMap)
{
    TerrainSet(4);
    MapLayers.resize(1);
    MapLayers[0].LayerType = LayerSymbols;
    MapLayers[0].HexSymbolLists = {{3}};
    ASSERT_TRUE(DeleteSymbol(1, 1));
    EXPECT_EQ(MapLayers[0].HexSymbolLists[0], Ints({3}));
}

// Deletes symbol 3 of unit set 1, the current one, and checks that only references naming set 1
// are renumbered; set 0 keeps its six symbols and every reference into it.
TEST_F(SymbolOps, DeleteUnitSymbolRenumbersGameReferencesOfTheCurrentSetOnly)
{
    UnitSets(6, 1);
    GameObjects.resize(6);
    GameObjects[0] = units_struct{};
    // Fills the kind, set and symbol, and the hidden set and hidden symbol, of one game object.
    auto obj = [](int i, int kind, int set, int symbol, int hset, int hsym) {
        GameObjects[i].kind = kind;
        GameObjects[i].symbolSet = set;
        GameObjects[i].symbol = symbol;
        GameObjects[i].hiddenSymbolSet = hset;
        GameObjects[i].hiddenSymbol = hsym;
    };
    // Symbol 3 itself is cleared together with its set (-1, -1); the hidden 5 of set 1 moves down
    // to 4.
    obj(0, 1, 1, 3, 1, 5);   // deleted symbol, hidden symbol after it
    // Symbol 5 becomes 4, and the hidden 3, being the deleted symbol, clears both hidden fields.
    obj(1, 1, 1, 5, 1, 3);
    obj(2, 4, 1, 4, 0, 4);   // a template; its hidden symbol is of the other set
    obj(3, 2, 0, 5, 0, 3);   // a card of the other set
    obj(4, 1, 1, 2, 1, -1);
    obj(5, -1, -1, -1, 0, -1);
    PlayerList.resize(2);
    PlayerList[0].hiddenPieceSymbolSet = 1;
    PlayerList[0].hiddenPieceSymbol = 3;
    // Stack entries pair by index with stackSymbolSets: symbol 5 of set 1 becomes 4, symbol 3 of
    // set 0 stays 3.
    PlayerList[0].stackTemplates = {2, 2};
    PlayerList[0].stackSymbols = {5, 3};
    PlayerList[0].stackSymbolSets = {1, 0};
    PlayerList[1].hiddenPieceSymbolSet = 1;
    PlayerList[1].hiddenPieceSymbol = 4;
    // With the symbol editor on kind 2 the edited symbol 5 also moves down to 4.
    SymbolEditKind = 2;
    SymEditSymbol = 5;

    ASSERT_TRUE(DeleteSymbol(2, 3));

    EXPECT_EQ(UnitSymbolSets[1].Symbols.size(), 5u);
    EXPECT_EQ(UnitSymbolSets[0].Symbols.size(), 6u);
    EXPECT_EQ(GameObjects[0].symbol, -1);
    EXPECT_EQ(GameObjects[0].symbolSet, -1);
    EXPECT_EQ(GameObjects[0].hiddenSymbol, 4);
    EXPECT_EQ(GameObjects[1].symbol, 4);
    EXPECT_EQ(GameObjects[1].hiddenSymbol, -1);
    EXPECT_EQ(GameObjects[1].hiddenSymbolSet, -1);
    EXPECT_EQ(GameObjects[2].symbol, 3);
    EXPECT_EQ(GameObjects[2].hiddenSymbol, 4);
    EXPECT_EQ(GameObjects[3].symbol, 5);
    EXPECT_EQ(GameObjects[3].hiddenSymbol, 3);
    EXPECT_EQ(GameObjects[4].symbol, 2);
    EXPECT_EQ(PlayerList[0].hiddenPieceSymbol, -1);
    EXPECT_EQ(PlayerList[1].hiddenPieceSymbol, 3);
    EXPECT_EQ(PlayerList[0].stackSymbols, std::vector<int>({4, 3}));
    EXPECT_EQ(SymEditSymbol, 4);
    // No order entry points past the end.
    for (std::int32_t s : UnitSymbolSets[1].WorkingOrder) EXPECT_LT(s, 5);
    for (std::int32_t s : UnitSymbolSets[1].DisplayOrder) EXPECT_LT(s, 5);
}

// Copies unit symbol 1 of set 0 and checks that the copy is appended with the same cell sizes and
// pixels on each level, and that the sheet file on disk is rewritten.
TEST_F(SymbolOps, CopySymbolCopiesEveryCellAndWritesTheSheets)
{
    UnitSets(2, 0);
    TBitmap* sheet0 = UnitSymbolSets[0].Sheets[0].Sheet.get();
    const symbol_data_struct& src = Sym(2, 1);
    // A red marker at offset (2, 3) inside the source cell on level 0; it must appear at the same
    // offset inside the copy.
    sheet0->Canvas()->SetPixel(src.Left[0] + 2, src.Top[0] + 3, clRed);
    // The set holds symbols 0 and 1, so the appended copy is index 2.
    const int n = CopySymbol(2, 1, "Copy");
    ASSERT_EQ(n, 2);
    const symbol_data_struct& copy = Sym(2, n);
    EXPECT_EQ(copy.Name, "Copy");
    for (int z = 0; z < 2; ++z) {
        EXPECT_EQ(copy.Right[z] - copy.Left[z], Sym(2, 1).Right[z] - Sym(2, 1).Left[z]);
        EXPECT_EQ(copy.Bottom[z] - copy.Top[z], Sym(2, 1).Bottom[z] - Sym(2, 1).Top[z]);
    }
    // The sheet pointer is fetched again, as the copy may leave the set holding a different bitmap
    // for level 0.
    sheet0 = UnitSymbolSets[0].Sheets[0].Sheet.get();
    EXPECT_EQ(Px(sheet0, copy.Left[0] + 2, copy.Top[0] + 3), clRed);
    // The mask is kept as wide as the sheet it belongs to.
    EXPECT_EQ(UnitSymbolSets[0].Sheets[0].Mask->Width(), sheet0->Width());
    TBitmap onDisk;
    // The sheet file is named from the set file name, kind and level; it must already hold the
    // copy's pixels.
    ASSERT_TRUE(onDisk.LoadFromFile(SheetFileName(UnitSymbolSets[0].FileName, 2, 0)));
    EXPECT_EQ(onDisk.Width(), sheet0->Width());
    EXPECT_EQ(Px(&onDisk, copy.Left[0] + 2, copy.Top[0] + 3), clRed);

    // Kind 3 and an index past the end both give -1.
    EXPECT_EQ(CopySymbol(3, 0, "x"), -1);
    EXPECT_EQ(CopySymbol(2, 9, "x"), -1);

    TerrainSet(2);
    ASSERT_EQ(CopySymbol(1, 1, "T copy"), 2);
    // Right is inclusive, so a 20-pixel terrain cell has Right - Left + 1 = 20.
    EXPECT_EQ(Sym(1, 2).Right[0] - Sym(1, 2).Left[0] + 1, 20);
}

// Mirrors and flips unit symbol 1 and follows one red corner pixel on level 1 (30 by 20); each
// call returns 1 when it succeeded.
TEST_F(SymbolOps, MirrorAndFlipReverseTheCellOnEverySheet)
{
    UnitSets(2, 0);
    const symbol_data_struct& s = Sym(2, 1);
    TBitmap* sheet = UnitSymbolSets[0].Sheets[1].Sheet.get();
    // Bounds are inclusive, so (r, t) is the top-right pixel and (r, b) the bottom-right one of
    // the cell.
    const int l = s.Left[1], t = s.Top[1], r = s.Right[1], b = s.Bottom[1];
    sheet->Canvas()->SetPixel(l, t, clRed);

    EXPECT_EQ(MirrorSymbolAllZooms(2, 1), 1);
    sheet = UnitSymbolSets[0].Sheets[1].Sheet.get();
    // Mirror reverses x only: the red pixel moves from left to right along the top row.
    EXPECT_EQ(Px(sheet, r, t), clRed);
    EXPECT_NE(Px(sheet, l, t), clRed);
    EXPECT_EQ(FlipSymbolAllZooms(2, 1), 1);
    // Flip reverses y only, taking the pixel from the top-right to the bottom-right corner.
    EXPECT_EQ(Px(sheet, r, b), clRed);
    EXPECT_EQ(MirrorSymbolAllZooms(2, 1), 1);
    EXPECT_EQ(FlipSymbolAllZooms(2, 1), 1);
    EXPECT_EQ(Px(sheet, l, t), clRed);   // twice each: as it was
    EXPECT_NE(Px(sheet, r, b), clRed);
    // Neighbouring cells are untouched.
    EXPECT_EQ(Px(sheet, s.Left[1] - 1, t), clWhite);
    // A kind with no sets gives -1, as opposed to 0 for a failed write in the next test.
    EXPECT_EQ(FlipSymbolAllZooms(5, 1), -1);
    EXPECT_EQ(MirrorSymbolAllZooms(0, 1), -1);
}

// Makes one sheet file impossible to write and checks that mirror, flip and copy report it and
// leave the set and its file as they were.
TEST_F(SymbolOps, ASheetThatCannotBeWrittenIsReported)
{
    // Zeroed for this test and set back to 5000 at its end, since the sheet writes here are made
    // to fail.
    SheetSaveRetryMilliseconds = 0;
    UnitSets(2, 0);
    const QString setPath = UnitSymbolSets[0].FileName;
    const QByteArray setFile = QelTest::ReadAll(setPath);
    ASSERT_FALSE(setFile.isEmpty());
    // The second sheet's name is taken by a folder: it can never be written.
    const QString blocked = SheetFileName(setPath, 2, 1);
    // The sheet written when the set was created is replaced by a folder under the same local
    // path.
    ASSERT_TRUE(QFile::remove(ToLocalPath(blocked)));
    ASSERT_TRUE(QDir().mkpath(ToLocalPath(blocked)));

    // Both operations share the int(int, int) signature, so one loop checks them alike.
    for (int (*reverse)(int, int) : {&MirrorSymbolAllZooms, &FlipSymbolAllZooms}) {
        // One queued button answers the error message each call is expected to show.
        Dialogs::QueueButton(1, Dialogs::Kind::Message);
        EXPECT_EQ(reverse(2, 1), 0);
        EXPECT_EQ(LastAsked().title, "Error");
        // The message names the blocked sheet file; the full text is printed when the check fails.
        EXPECT_TRUE(LastAsked().text.contains(ExtractFileName(blocked))) << LastAsked().text.toStdString();
    }

    // The copy is not kept, and the set file on disk still names only what its sheets hold.
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    // The failed copy returns -1 and is undone: two symbols, identity orders and a set file
    // unchanged byte for byte.
    EXPECT_EQ(CopySymbol(2, 1, "Copy"), -1);
    EXPECT_EQ(UnitSymbolSets[0].Symbols.size(), 2u);
    EXPECT_EQ(UnitSymbolSets[0].WorkingOrder, Ints({0, 1}));
    EXPECT_EQ(UnitSymbolSets[0].DisplayOrder, Ints({0, 1}));
    EXPECT_EQ(QelTest::ReadAll(setPath), setFile);
    SheetSaveRetryMilliseconds = 5000;
}

// Builds the listing order by name and by index, and swaps entries; the name sort leaves the
// working order alone.
TEST_F(SymbolOps, ListingOrderByNameAndByIndex)
{
    TerrainSet(3, {"b", "a", "B"});
    // With a first argument of 1 the display order is sorted by name; it is checked pairwise with
    // localeAwareCompare because the place of "b" against "B" depends on the locale.
    BuildSymbolOrder(1, 1);
    const symbol_data& set = TerrainSymbolSets[0];
    EXPECT_EQ(set.WorkingOrder, Ints({0, 1, 2}));
    ASSERT_EQ(set.DisplayOrder.size(), 3u);
    for (int i = 0; i + 1 < 3; ++i)
        EXPECT_LE(QString::localeAwareCompare(set.Symbols[set.DisplayOrder[i]].Name,
                                              set.Symbols[set.DisplayOrder[i + 1]].Name), 0);
    // With 0 the display order goes back to index order.
    BuildSymbolOrder(0, 1);
    EXPECT_EQ(set.DisplayOrder, Ints({0, 1, 2}));
    // Swaps positions 0 and 2 in both orders: {0,1,2} becomes {2,1,0}.
    SwapSymbolOrder(1, 0, 2);
    EXPECT_EQ(set.WorkingOrder, Ints({2, 1, 0}));
    EXPECT_EQ(set.DisplayOrder, Ints({2, 1, 0}));
    SwapSymbolOrder(1, 0, 3);   // out of range: nothing
    EXPECT_EQ(set.WorkingOrder, Ints({2, 1, 0}));
}

// Checks the filtered listings, the name searches for special terrain symbols and the base terrain
// types.
TEST_F(SymbolOps, ListsAndNameLookups)
{
    TerrainSet(7, {"Grid", "Open", "<SysURS 1-F>", "Woods UnUsed", "unused hill", "Grid Overlay", "Sand/Desert"});
    std::vector<std::int32_t> list;
    ListSymbolsInDisplayOrder(1, -1, list);
    EXPECT_EQ(list, Ints({0, 1, 2, 3, 4, 5, 6}));
    // Filter 1 drops symbols 2 ("<SysURS 1-F>") and 3 ("Woods UnUsed") but keeps 4 ("unused
    // hill").
    ListSymbolsInDisplayOrder(1, 1, list);
    EXPECT_EQ(list, Ints({0, 1, 4, 5, 6}));
    // Filter 2 lists nothing for these names.
    ListSymbolsInDisplayOrder(1, 2, list);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(IsListedTerrainSymbol(1, 2));
    EXPECT_TRUE(IsListedTerrainSymbol(2, 2));
    // Argument 1 finds "Grid Overlay" at 5, not "Grid" at 0; argument 0 finds "Open" at 1.
    EXPECT_EQ(FindSpecialTerrainSymbol(1), 5);
    EXPECT_EQ(FindSpecialTerrainSymbol(0), 1);
    EXPECT_EQ(GetBaseTerrainType(6), 12);
    EXPECT_EQ(GetBaseTerrainType(1), 1);
    EXPECT_EQ(GetBaseTerrainType(0), 0);
    EXPECT_EQ(BaseTerrainTypeOfName("open"), 0);
    EXPECT_EQ(BaseTerrainTypeOfName("Glacier"), 15);
    EXPECT_EQ(BaseTerrainTypeOfName("Shallow Draft Water"), 5);
    // The search for "Open" ignores case; once no symbol carries that name it answers 0.
    TerrainSymbolSets[0].Symbols[1].Name = "oPeN";
    EXPECT_EQ(FindSpecialTerrainSymbol(0), 1);
    TerrainSymbolSets[0].Symbols[1].Name = "Field";
    EXPECT_EQ(FindSpecialTerrainSymbol(0), 0);
    std::vector<int> order;
    // Levels of widths 20 and 10 are saved smallest first, so held level 1 comes before level 0.
    GetSavedZoomOrder(1, 0, order);
    EXPECT_EQ(order, std::vector<int>({1, 0}));
}

// Loads a unit cell for editing, edits it and stores it back, checking that black pixels on the
// sheet stand for see-through and survive the round trip.
TEST_F(SymbolOps, EditingRoundTripKeepsSeeThroughBlack)
{
    UnitSets(2, 0);
    TBitmap* sheet = UnitSymbolSets[0].Sheets[0].Sheet.get();
    const symbol_data_struct& s = Sym(2, 1);
    sheet->Canvas()->SetPixel(s.Left[0], s.Top[0], clBlack);
    sheet->Canvas()->SetPixel(s.Left[0] + 1, s.Top[0], clRed);
    int flag = -1;
    // Unit symbols answer flag 1; a hex terrain set answers 0 in the next test.
    LoadSymbolForEditing(2, 1, flag, false);
    EXPECT_EQ(flag, 1);
    // One edit bitmap per level, sized from the set: level 0 is 15 wide and level 1 is 20 high.
    ASSERT_EQ(SymEditBitmaps.size(), 2u);
    EXPECT_EQ(SymEditBitmaps[0]->Width(), 15);
    EXPECT_EQ(SymEditBitmaps[1]->Height(), 20);
    EXPECT_EQ(Px(SymEditBitmaps[0].get(), 0, 0), SymTransparentColor);   // see-through shows green
    EXPECT_EQ(Px(SymEditBitmaps[0].get(), 1, 0), clRed);

    SymEditBitmaps[0]->Canvas()->SetPixel(2, 0, clBlue);
    // Before storing, the see-through colour goes back to black, the form the sheet holds;
    // afterwards it is turned back for further editing.
    RecolorEditBitmaps(RecolorMode::TransparentToBlack);
    StoreEditedSymbol(2, 1);
    RecolorEditBitmaps(RecolorMode::BlackToTransparent);
    EXPECT_EQ(Px(sheet, s.Left[0], s.Top[0]), clBlack);
    EXPECT_EQ(Px(sheet, s.Left[0] + 2, s.Top[0]), clBlue);
    // Mask byte 255 at the black pixel marks it see-through on the sheet.
    EXPECT_EQ(UnitSymbolSets[0].Sheets[0].Mask->ScanLine(s.Top[0])[s.Left[0]], 255);
    EXPECT_EQ(Px(SymEditBitmaps[0].get(), 0, 0), SymTransparentColor);

    // With the last argument true no recolouring is done on load.
    LoadSymbolForEditing(2, 1, flag, true);   // raw: black stays black
    EXPECT_EQ(Px(SymEditBitmaps[0].get(), 0, 0), clBlack);
}

// A hex terrain cell of 20 pixels: flag 0, the corner outside the hex black and the centre white.
TEST_F(SymbolOps, HexTerrainEditingAnswersFlagZeroAndBlacksOutTheCorners)
{
    ASSERT_TRUE(CreateNewTerrainSet("", 1, {20}));
    int flag = -1;
    LoadSymbolForEditing(1, 0, flag, false);
    EXPECT_EQ(flag, 0);
    ASSERT_EQ(SymEditBitmaps.size(), 1u);
    EXPECT_EQ(Px(SymEditBitmaps[0].get(), 0, 0), clBlack);
    EXPECT_EQ(Px(SymEditBitmaps[0].get(), 10, 10), clWhite);
}

// Checks the recolour modes on a pair of white bitmaps, then the single-bitmap helpers.
TEST_F(SymbolOps, RecolourModesAndPixelHelpers)
{
    // New bitmaps start white, as the expectations below rely on.
    SymEditBitmaps = QelTest::OwnedBitmaps({new TBitmap(3, 2, pf24bit), new TBitmap(2, 2, pf24bit)});   // white
    SymEditBitmaps[0]->Canvas()->SetPixel(1, 1, clRed);
    RecolorEditBitmaps(RecolorMode::CornerToTransparent);   // the top-left colour (white) of bitmap 0, in every bitmap
    EXPECT_EQ(Px(SymEditBitmaps[0].get(), 0, 0), SymTransparentColor);
    EXPECT_EQ(Px(SymEditBitmaps[1].get(), 1, 1), SymTransparentColor);
    EXPECT_EQ(Px(SymEditBitmaps[0].get(), 1, 1), clRed);
    // Turns every red pixel into the see-through colour.
    RecolorEditBitmaps(RecolorMode::ColourToTransparent, clRed);
    EXPECT_EQ(Px(SymEditBitmaps[0].get(), 1, 1), SymTransparentColor);

    TBitmap b(3, 1, pf24bit);
    // An all-white bitmap and one with a black pixel both count as black and white; the colour
    // value 5 makes the test fail.
    EXPECT_TRUE(IsBitmapBlackAndWhite(&b));
    b.Canvas()->SetPixel(0, 0, clBlack);
    EXPECT_TRUE(IsBitmapBlackAndWhite(&b));
    b.Canvas()->SetPixel(1, 0, 5);
    EXPECT_FALSE(IsBitmapBlackAndWhite(&b));
    // The black pixel at (0, 0) is replaced by SymEditBlackSubstitute.
    FillTransparentPixels(&b);
    EXPECT_EQ(Px(&b, 0, 0), SymEditBlackSubstitute);
    b.Canvas()->SetPixel(2, 0, clRed);
    // In a 3-wide bitmap x = 2 maps to x = 0.
    MirrorEditBitmap(&b);
    EXPECT_EQ(Px(&b, 0, 0), clRed);
    TBitmap v(1, 2, pf24bit);
    v.Canvas()->SetPixel(0, 0, clBlue);
    // In a 1 by 2 bitmap the blue top pixel ends at the bottom and white takes its place.
    FlipEditBitmap(&v);
    EXPECT_EQ(Px(&v, 0, 1), clBlue);
    EXPECT_EQ(Px(&v, 0, 0), clWhite);
}

}  // namespace
