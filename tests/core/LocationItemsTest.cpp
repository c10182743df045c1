/*
 * Exercises the per-location item lists of map layers: hex symbols, hex lines, hex sides and
 * texts, held in MapLayers and reached through a layer slot and a location index. Each test makes
 * layers, puts them into LayerDrawOrder through Ordered, and fills or edits the lists with the
 * add, append, toggle, remove and clear functions. It then checks the lists directly. Duplicate
 * tests, side ownership across neighbours and priority sorting depend on shared globals such as
 * SidePriorityTable, LinePriorityTable, RotatedSymbols, LineDefs and the terrain symbol set, so
 * the fixture resets the global stores before and after each test.
 */
#include "QelTest.h"
#include "core/Hex_layout.h"
#include "core/Layer_store.h"
#include "core/Location_items.h"
#include "core/Link_tables.h"
#include "platform/Dialogs.h"
#include "symbols/Symbol_sets.h"

#include <gtest/gtest.h>

namespace {

using Sides = std::vector<hxside_struct>;

class LocationItems : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Layers and draw order left over from another test would leak into this one, so both
        // stores are emptied before the map is made.
        ResetLayerStoreGlobals();
        ResetSymbolSetsGlobals();
        MakeMap(1, 10, 10);
    }
    void TearDown() override
    {
        ResetLayerStoreGlobals();
        ResetSymbolSetsGlobals();
        // Link-table globals are reset after each test as well, so tables filled by one test do
        // not reach the next.
        ResetLinkTablesGlobals();
    }
    // Gives the single terrain symbol set the grid kind and sets the map size; a 10 x 10 map has
    // locations 0 to 99, so 100 and -1 are off the map in the tests below.
    static void MakeMap(int kind, int cols, int rows)
    {
        TerrainSymbolSets.resize(1);
        TerrainSymbolSets[0].Kind = 1;
        TerrainSymbolSets[0].GridKind = kind;
        TerrainSymbolSets[0].HexShaped = 1;
        QelTest::SetMapSize(cols, rows);
    }
    // Adds the slot to LayerDrawOrder and hands it back; the duplicate checks look across ordered
    // layers of a kind, so a layer made without this call is checked only against itself.
    static int Ordered(int slot)
    {
        LayerDrawOrder.push_back(slot);
        return slot;
    }
    static Sides& SidesOf(int layer, int hex) { return MapLayers[layer].HexSideLists[hex]; }
};

// With the last argument false, AddHexSide and AddHexLine refuse an entry equal to one already at
// the location in any ordered layer of the same kind; with true they add it. The Append functions
// skip the duplicate test but still reject off-map locations.
TEST_F(LocationItems, AddRefusesAnEntryPresentInAnyLayerOfTheKindAppendNeverTests)
{
    const int s1 = Ordered(NewHexSidesLayer());
    const int s2 = Ordered(NewHexSidesLayer());
    ASSERT_TRUE(AddHexSide(10, 3, 4, s2, false));
    EXPECT_FALSE(AddHexSide(10, 3, 4, s1, false));   // already in the other layer
    // The refused add leaves the target list untouched.
    EXPECT_TRUE(SidesOf(s1, 10).empty());
    EXPECT_TRUE(AddHexSide(10, 3, 2, s1, false));    // another entry is fine
    EXPECT_TRUE(AddHexSide(10, 3, 4, s1, true));     // duplicates allowed
    EXPECT_TRUE(AppendHexSideEntry({3, 4}, 10, s1));
    // Entries keep insertion order: {3, 2} first, then {3, 4} twice.
    EXPECT_EQ(SidesOf(s1, 10), (Sides{{3, 2}, {3, 4}, {3, 4}}));
    EXPECT_FALSE(AddHexSide(100, 3, 1, s1, true));   // off the map
    EXPECT_FALSE(AddHexSide(-1, 3, 1, s1, true));
    EXPECT_FALSE(AppendHexSideEntry({3, 4}, 100, s1));

    const int l1 = Ordered(NewHexLinesLayer());
    const int l2 = Ordered(NewHexLinesLayer());
    ASSERT_TRUE(AddHexLine(5, 1, 0x04, 0, l1, false));
    EXPECT_TRUE(HexLineExists(5, 1, 0x04, 0, l1));
    EXPECT_FALSE(AddHexLine(5, 1, 0x04, 0, l2, false));
    // The same layer counts too, since the line is already in l1.
    EXPECT_FALSE(AddHexLine(5, 1, 0x04, 0, l1, false));
    EXPECT_TRUE(AddHexLine(5, 1, 0x04, 0, l2, true));
    EXPECT_TRUE(AppendHexLineEntry({1, 0x04, 0}, 5, l2));
    EXPECT_EQ(MapLayers[l2].HexLineLists[5].size(), 2u);

    // a hex-lines layer with fewer locations than the map is refused
    MapLayers[l2].HexLineLists.resize(50);
    // Location 7 lies inside the 50 lists, yet the add is refused because the list count is below
    // the map's 100 locations.
    EXPECT_FALSE(AddHexLine(7, 2, 1, 0, l2, true));
    // a layer outside the draw order is still kept free of doubles in itself
    const int loose = NewHexSidesLayer();
    EXPECT_TRUE(AddHexSide(20, 1, 1, loose, false));
    EXPECT_FALSE(AddHexSide(20, 1, 1, loose, false));
}

// Removing by value takes out every equal entry, not just the first, and leaves the rest in their
// original order.
TEST_F(LocationItems, RemovalTakesEveryEqualEntryAndKeepsTheOrder)
{
    const int sym = Ordered(NewSymbolsLayer());
    for (int s : {7, 7, 2, 7, 5})
        AppendHexSymbol(s, 3, sym);
    EXPECT_TRUE(HexHasSymbol(2, 3, sym));
    // All three 7s go from {7, 7, 2, 7, 5}, leaving {2, 5}.
    RemoveHexSymbol(7, 3, sym);
    EXPECT_EQ(MapLayers[sym].HexSymbolLists[3], (std::vector<std::int32_t>{2, 5}));
    EXPECT_FALSE(HexHasSymbol(7, 3, sym));

    const int lines = Ordered(NewHexLinesLayer());
    for (const hxline_struct& e : std::vector<hxline_struct>{{1, 1, 0}, {2, 1, 0}, {1, 1, 0}, {3, 0, 8}})
        AppendHexLineEntry(e, 4, lines);
    RemoveHexLineEntry({1, 1, 0}, 4, lines);
    EXPECT_EQ(MapLayers[lines].HexLineLists[4], (std::vector<hxline_struct>{{2, 1, 0}, {3, 0, 8}}));

    const int sides = Ordered(NewHexSidesLayer());
    for (const hxside_struct& e : Sides{{1, 1}, {2, 3}, {1, 1}, {3, 2}})
        AppendHexSideEntry(e, 4, sides);
    RemoveHexSideEntry({1, 1}, 4, sides);
    EXPECT_EQ(SidesOf(sides, 4), (Sides{{2, 3}, {3, 2}}));
    // RemoveHexSideAt works by index. Index 1 is {3, 2}; once it is gone the list has one entry,
    // so index 1 is out of range and the call returns false without change.
    EXPECT_TRUE(RemoveHexSideAt(sides, 4, 1));
    EXPECT_FALSE(RemoveHexSideAt(sides, 4, 1));
    EXPECT_EQ(SidesOf(sides, 4), (Sides{{2, 3}}));
}

// ToggleHexSide(layer, location, bits, type) removes an entry of that type whose bits overlap the
// given bits. With no such entry it adds {type, bits}, records the location in PendingHexSide[0]
// and sorts the list by side priority.
TEST_F(LocationItems, ToggleRemovesASharingEntryOfTheTypeElseAddsAndSorts)
{
    const int s = Ordered(NewHexSidesLayer());
    SidesOf(s, 12) = {{5, 6}};
    // 6 & 4 = 4, so {5, 6} shares a bit and the whole entry goes, not just bit 4.
    EXPECT_TRUE(ToggleHexSide(s, 12, 4, 5));   // bit 4 is shared: removed
    EXPECT_TRUE(SidesOf(s, 12).empty());
    EXPECT_TRUE(ToggleHexSide(s, 12, 4, 5));   // added
    EXPECT_EQ(SidesOf(s, 12), (Sides{{5, 4}}));
    EXPECT_EQ(PendingHexSide[0].Location, 12);

    SidesOf(s, 13) = {{5, 6}};
    SidePriorityTable = {2, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    // {5, 6} is of another type and stays; type 2 holds the first priority slot and type 5 none,
    // so the new {2, 4} sorts ahead.
    EXPECT_TRUE(ToggleHexSide(s, 13, 4, 2));   // another type: added, then sorted first
    EXPECT_EQ(SidesOf(s, 13), (Sides{{2, 4}, {5, 6}}));
    // Location 100 is off the 10 x 10 map.
    EXPECT_FALSE(ToggleHexSide(s, 100, 4, 2));
}

// RemoveHexSideEntries(layer, location, bits, type) drops every entry whose bits overlap the mask,
// with type -1 matching any type, and returns how many went.
TEST_F(LocationItems, RemoveSideEntriesBySharedBitAndType)
{
    const int s = Ordered(NewHexSidesLayer());
    SidesOf(s, 1) = {{1, 1}, {2, 3}, {3, 2}};
    // Mask 1 overlaps {1, 1} and {2, 3} (3 & 1 = 1) but not {3, 2}, so two are removed.
    EXPECT_EQ(RemoveHexSideEntries(s, 1, 1, -1), 2);
    EXPECT_EQ(SidesOf(s, 1), (Sides{{3, 2}}));
    SidesOf(s, 1) = {{1, 1}, {2, 3}, {3, 2}};
    // Mask 3 overlaps all three entries, but only {2, 3} is of type 2.
    EXPECT_EQ(RemoveHexSideEntries(s, 1, 3, 2), 1);
    EXPECT_EQ(SidesOf(s, 1), (Sides{{1, 1}, {3, 2}}));
    EXPECT_EQ(RemoveHexSideEntries(s, 200, 3, 2), 0);
}

// LookupDrawPriority(type, kind) gives the 1-based slot of the type in that kind's priority table
// (kind 2 reads the side table, kind 1 the line table here), or -1. Sorting puts higher slots
// first and types without a slot last.
TEST_F(LocationItems, SidesSortByDrawPriorityHighestSlotFirst)
{
    const int s = Ordered(NewHexSidesLayer());
    SidePriorityTable = {4, 9, 255, 255, 255, 255, 255, 255, 255, 255};
    SidesOf(s, 0) = {{9, 1}, {7, 1}, {4, 2}};
    SortHexSidesByPriority(s);
    // Type 9 is in slot 2, type 4 in slot 1 and type 7 in none, which gives {9, 1}, {4, 2}, {7,
    // 1}.
    EXPECT_EQ(SidesOf(s, 0), (Sides{{9, 1}, {4, 2}, {7, 1}}));

    EXPECT_EQ(LookupDrawPriority(4, 2), 1);
    EXPECT_EQ(LookupDrawPriority(9, 2), 2);
    EXPECT_EQ(LookupDrawPriority(7, 2), -1);
    // Every unused slot holds 255, so a plain search for 255 would otherwise hit slot 3.
    EXPECT_EQ(LookupDrawPriority(255, 2), -1);   // 255 marks an empty slot, not a type
    LinePriorityTable[9] = 3;
    // Index 9 is slot 10, so type 3 in kind 1 yields 10; the same type in kind 3 yields -1.
    EXPECT_EQ(LookupDrawPriority(3, 1), 10);
    EXPECT_EQ(LookupDrawPriority(3, 3), -1);
}

// Each side is stored by one of the two hexes it separates, so ClearHexSides also strips the
// matching bits from neighbours that own sides of the location. It returns the number of entries
// it changed, and an entry that keeps other bits stays with those bits.
TEST_F(LocationItems, ClearingTheSidesOfALocationReachesTheNeighboursThatOwnThem)
{
    // 10 x 10 hex columns; location 11 is column 1 (odd), row 1
    const int s = Ordered(NewHexSidesLayer());
    const int other = Ordered(NewHexSidesLayer());
    SidesOf(s, 11) = {{1, 4}, {2, 8}};        // its north side, and a bit it does not own
    SidesOf(s, 21) = {{1, 4 | 1}};            // below: its north (= 11's south) and its own south-west
    SidesOf(s, 12) = {{3, 1}};                // NE neighbour: its south-west (= 11's north-east)
    SidesOf(s, 22) = {{3, 2}};                // SE neighbour: its north-west (= 11's south-east)
    SidesOf(s, 1) = {{3, 4}};                 // above: its north belongs to 1, not to 11
    SidesOf(other, 11) = {{6, 2}};
    // Four entries are touched: {1, 4} at 11, bit 4 of the entry at 21, {3, 1} at 12 and {3, 2} at
    // 22. {2, 8} at 11 and {3, 4} at 1 are left.
    EXPECT_EQ(ClearHexSides(11, s), 4);
    EXPECT_EQ(SidesOf(s, 11), (Sides{{2, 8}}));
    EXPECT_EQ(SidesOf(s, 21), (Sides{{1, 1}}));   // only the shared side is gone
    EXPECT_TRUE(SidesOf(s, 12).empty());
    EXPECT_TRUE(SidesOf(s, 22).empty());
    EXPECT_EQ(SidesOf(s, 1), (Sides{{3, 4}}));
    EXPECT_EQ(SidesOf(other, 11), (Sides{{6, 2}}));   // another layer when one is named

    // Layer -1 searches every hex-sides layer; only {6, 2} in other is cleared, because bit 8 is
    // not a side 11 owns.
    EXPECT_EQ(ClearHexSides(11, -1), 1);   // every hex-sides layer
    EXPECT_TRUE(SidesOf(other, 11).empty());

    // corner location: off-map owners are skipped
    SidesOf(s, 0) = {{1, 7}};
    // At location 0 the owners above and to the left lie off the map and are skipped; the single
    // entry {1, 7} counts once, although it holds three bits.
    EXPECT_EQ(ClearHexSides(0, -1), 1);
    // A negative location clears nothing and returns 0.
    EXPECT_EQ(ClearHexSides(-5, -1), 0);
}

// ClearHexSymbols empties one layer's symbols at a location; ClearHex with -1 empties symbols,
// lines, texts and sides at the location in every layer.
TEST_F(LocationItems, ClearHexEmptiesEveryKindInOneOrAllLayers)
{
    const int a = Ordered(NewSymbolsLayer());
    const int b = Ordered(NewSymbolsLayer());
    const int lines = Ordered(NewHexLinesLayer());
    const int text = Ordered(NewTextLayer());
    const int sides = Ordered(NewHexSidesLayer());
    AppendHexSymbol(1, 30, a);
    AppendHexSymbol(2, 30, b);
    ClearHexSymbols(30, a);
    EXPECT_TRUE(MapLayers[a].HexSymbolLists[30].empty());
    EXPECT_EQ(MapLayers[b].HexSymbolLists[30].size(), 1u);

    AppendHexSymbol(1, 30, a);
    AppendHexLineEntry({1, 1, 0}, 30, lines);
    MapLayers[text].HexTextLists[30].push_back(text_struct{});
    AppendHexSideEntry({1, 4}, 30, sides);
    ClearHex(30, -1);
    EXPECT_TRUE(MapLayers[a].HexSymbolLists[30].empty());
    EXPECT_TRUE(MapLayers[b].HexSymbolLists[30].empty());
    EXPECT_TRUE(MapLayers[lines].HexLineLists[30].empty());
    EXPECT_TRUE(MapLayers[text].HexTextLists[30].empty());
    EXPECT_TRUE(MapLayers[sides].HexSideLists[30].empty());
}

// AddHexLineSegment adds PendingHexLine[0] to the layer with no duplicate test. It refuses a layer
// whose list count is below the map size. AddPendingHexSide adds PendingHexSide[0] as {type, bits}
// at its location.
TEST_F(LocationItems, PendingLineNeedsAFullLayer)
{
    const int lines = Ordered(NewHexLinesLayer());
    PendingHexLine[0] = HexLine_struct{42, 3, 0x10, 0};
    EXPECT_TRUE(AddHexLineSegment(lines));
    EXPECT_TRUE(AddHexLineSegment(lines));   // no duplicate test
    EXPECT_EQ(MapLayers[lines].HexLineLists[42].size(), 2u);

    MapLayers[lines].HexLineLists.resize(40);
    // The refusal shows a message naming the short list size, so one button is queued for it.
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    EXPECT_FALSE(AddHexLineSegment(lines));
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked()[0].text, QStringLiteral("Line Layer [0] Allocation Error:40"));

    const int sides = Ordered(NewHexSidesLayer());
    PendingHexSide[0] = HexSide_struct{9, 2, 1};
    EXPECT_TRUE(AddPendingHexSide(sides));
    EXPECT_EQ(SidesOf(sides, 9), (Sides{{2, 1}}));
}

// MoveHexTextEntries(text, from, to, fromLocation, toLocation, move) matches entries by Text alone
// and appends them to the target in their order. With move 1 they leave the source; with 0 they
// are copied. It returns the number matched.
TEST_F(LocationItems, TextsMoveInOrderAndCopiesAreNotMetAgain)
{
    const int a = Ordered(NewTextLayer());
    const int b = Ordered(NewTextLayer());
    text_struct t;
    t.Text = QStringLiteral("Hill");
    t.FontSizes = {1, 2};
    text_struct u = t;
    u.Text = QStringLiteral("Wood");
    text_struct t2 = t;
    t2.TextColour = 255;
    MapLayers[a].HexTextLists[3] = {t, u, t2};
    // t and t2 both read Hill, though their colours differ, so both move and u stays.
    EXPECT_EQ(MoveHexTextEntries(QStringLiteral("Hill"), a, b, 3, 4, 1), 2);
    EXPECT_EQ(MapLayers[a].HexTextLists[3], (map_text_type_struct{u}));
    EXPECT_EQ(MapLayers[b].HexTextLists[4], (map_text_type_struct{t, t2}));

    // copy onto the same list: each match once
    EXPECT_EQ(MoveHexTextEntries(QStringLiteral("Hill"), b, b, 4, 4, 0), 2);
    // Copies appended to the list being searched are not matched again, so two matches grow the
    // list from 2 to 4.
    EXPECT_EQ(MapLayers[b].HexTextLists[4].size(), 4u);
    // DescribeHexText joins the Text of each entry, each followed by a space; layer -1 covers all
    // layers, and location 3 now holds only Wood.
    EXPECT_EQ(DescribeHexText(-1, 3), QStringLiteral("Wood "));
    EXPECT_EQ(DescribeHexText(b, 4), QStringLiteral("Hill Hill Hill Hill "));
}

// SwapHexSymbolsForRotation replaces each symbol that has a row in RotatedSymbols with one column
// of that row, chosen by the two flags; it returns false when nothing can change.
TEST_F(LocationItems, SymbolsOfFlippedAndMirroredTiles)
{
    const int s = Ordered(NewSymbolsLayer());
    MapLayers[s].HexSymbolLists[0] = {0, 1, 5};
    // RotatedSymbols is still empty here.
    EXPECT_FALSE(SwapHexSymbolsForRotation(s, 0, true, true));   // no variants
    RotatedSymbols = {{10, 20, 30}, {11, 21, -1}};
    // With both flags false, no column is chosen.
    EXPECT_FALSE(SwapHexSymbolsForRotation(s, 0, false, false));
    EXPECT_TRUE(SwapHexSymbolsForRotation(s, 0, true, true));
    // Both flags pick column 2: 0 becomes 30, 1 stays because its entry is -1, and 5 stays because
    // it has no row.
    EXPECT_EQ(MapLayers[s].HexSymbolLists[0], (std::vector<std::int32_t>{30, 1, 5}));
    MapLayers[s].HexSymbolLists[0] = {0, 1};
    EXPECT_TRUE(SwapHexSymbolsForRotation(s, 0, false, true));
    // The second flag alone picks column 1.
    EXPECT_EQ(MapLayers[s].HexSymbolLists[0], (std::vector<std::int32_t>{20, 21}));
    MapLayers[s].HexSymbolLists[0] = {0, 1};
    EXPECT_TRUE(SwapHexSymbolsForRotation(s, 0, true, false));
    // The first flag alone picks column 0.
    EXPECT_EQ(MapLayers[s].HexSymbolLists[0], (std::vector<std::int32_t>{10, 11}));
}

// DescribeHexSymbols walks the symbols of one layer, or of all layers with -1. It writes the set's
// symbol name, or "? Sym:n" for a number past the set, and fills the vectors with the known
// symbols and their names.
TEST_F(LocationItems, ReadOutTextsNameSymbolsAndLineTypes)
{
    TerrainSymbolSets[0].Symbols.resize(3);
    TerrainSymbolSets[0].Symbols[0].Name = QStringLiteral("Open");
    TerrainSymbolSets[0].Symbols[1].Name = QStringLiteral("Forest");
    TerrainSymbolSets[0].Symbols[2].Name = QStringLiteral("Forest");
    const int a = Ordered(NewSymbolsLayer());
    const int b = Ordered(NewSymbolsLayer());
    AppendHexSymbol(1, 8, a);
    AppendHexSymbol(17, 8, a);
    AppendHexSymbol(0, 8, b);
    std::vector<int> syms;
    std::vector<QString> names;
    // Layer a gives Forest and the unknown 17, then layer b gives Open.
    EXPECT_EQ(DescribeHexSymbols(-1, 8, syms, names), QStringLiteral("Forest ? Sym:17 Open "));
    EXPECT_EQ(syms, (std::vector<int>{1, 0}));
    EXPECT_EQ(names, (std::vector<QString>{"Forest", "Open"}));
    EXPECT_EQ(DescribeHexSymbols(b, 8, syms, names), QStringLiteral("Open "));

    // SymbolNamesEqual compares numbers, or names when the last argument is true. 1 and 2 differ
    // as numbers but share the name Forest, and 17 has no name to match.
    EXPECT_TRUE(SymbolNamesEqual(17, 17, false));
    EXPECT_FALSE(SymbolNamesEqual(1, 2, false));
    EXPECT_TRUE(SymbolNamesEqual(1, 2, true));
    EXPECT_FALSE(SymbolNamesEqual(0, 1, true));
    EXPECT_FALSE(SymbolNamesEqual(1, 17, true));

    LineDefs.resize(2);
    LineDefs[0].LineName = QStringLiteral("Road");
    LineDefs[1].LineName = QStringLiteral("River");
    const int lines = Ordered(NewHexLinesLayer());
    const int sides = Ordered(NewHexSidesLayer());
    AppendHexLineEntry({1, 1, 0}, 8, lines);
    AppendHexLineEntry({1, 4, 0}, 8, lines);
    AppendHexLineEntry({0, 4, 0}, 8, lines);
    AppendHexSideEntry({0, 4}, 8, sides);
    AppendHexSideEntry({9, 4}, 8, sides);
    // Names come from LineDefs; the only type past its two entries is 9, and the text ends with
    // the "Ln Err" marker.
    EXPECT_EQ(DescribeHexLines(-1, -1, 8), QStringLiteral("River Road  Ln Err "));
    // A location with no entries gives an empty string.
    EXPECT_EQ(DescribeHexLines(lines, -1, 99), QString());
}

}  // namespace
