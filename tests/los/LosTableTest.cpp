// The line-of-sight location table, location references and grid stepping.
#include "LosFixture.h"
#include "QelTest.h"

#include <gtest/gtest.h>

#include <random>

using namespace LosFixture;

namespace {

// The table as the straightforward reading builds it: every list scanned once per location.
struct LiteralTable {
    // One record per location, in location order, holding the two terrain fields, the elevations,
    // the item-kind bits and the per-location item lists.
    std::vector<HexType_struct> records;
    // Every entry of every lines layer, in layer slot order, then location, then entry order; the
    // item_ref values in the records index this vector.
    std::vector<HexLine_struct> lines;
    // Side entries gathered the same way as lines, from sides layers only.
    std::vector<HexSide_struct> sides;
    std::vector<hexAtr_struct> attrs;   // the third and further symbols
};

// Builds the expected table with plain nested scans and no indexing, so the random test can
// compare it field by field with what Rebuild and IndexLosHexTable produce. It reads MapLayers,
// MapData, the first terrain set and LineDefs, and writes no globals.
LiteralTable BuildLiteralTable()
{
    LiteralTable t;
    const int count = MapData.MapHexCount;
    t.records.resize(static_cast<std::size_t>(count));
    std::vector<hexAtr_struct> attrs;
    for (int loc = 0; loc < count; ++loc) {
        HexType_struct& r = t.records[static_cast<std::size_t>(loc)];
        // 63000 marks an empty terrain field. Symbols fill terrain1 first, then terrain2, and any
        // further ones overflow. Example: a location listing 1, 2, 3 in one layer and 0 in a later
        // one gets terrain1 = 1, terrain2 = 2 and overflow 3 then 0.
        r.terrain1 = 63000;
        r.terrain2 = 63000;
        for (const layer_struct& l : MapLayers) {
            if (l.LayerType == LayerSymbols) {
                for (int sym : l.HexSymbolLists[static_cast<std::size_t>(loc)]) {
                    if (r.terrain1 == 63000) r.terrain1 = sym;
                    else if (r.terrain2 == 63000) r.terrain2 = sym;
                    else attrs.push_back({loc, sym});
                }
            } else if (l.LayerType == LayerElevation) {
                // Each elevation layer overwrites the one before, so the layer in the highest slot
                // decides, visible or not.
                r.layer_elevation = l.HexElevations[static_cast<std::size_t>(loc)];
                r.elevation = r.layer_elevation;
            }
        }
    }
    // Hidden layers are not skipped here either; only the layer kind matters.
    for (const layer_struct& l : MapLayers) {
        if (l.LayerType != LayerHexLines) continue;
        for (int loc = 0; loc < count; ++loc)
            for (const hxline_struct& e : l.HexLineLists[static_cast<std::size_t>(loc)]) {
                t.lines.push_back({loc, e.LineType, e.MaskA, e.MaskB});
                // Bit 1 marks a location with at least one line entry. It gates the line-item scan
                // below even when every entry there has an unknown type.
                t.records[static_cast<std::size_t>(loc)].item_kinds |= 1;
            }
    }
    for (const layer_struct& l : MapLayers) {
        if (l.LayerType != LayerHexSides) continue;
        for (int loc = 0; loc < count; ++loc)
            for (const hxside_struct& e : l.HexSideLists[static_cast<std::size_t>(loc)]) {
                t.sides.push_back({loc, e.SideType, e.SideBits});
                // Bit 4 does the same for side entries.
                t.records[static_cast<std::size_t>(loc)].item_kinds |= 4;
            }
    }
    // Overflow symbols at or beyond the first set's symbol count are left out of more_terrain but
    // stay in attrs.
    const int n = static_cast<int>(TerrainSymbolSets[0].Symbols.size());
    // Line and side types are both bounded by the LineDefs count. Entries of higher types stay in
    // lines and sides but get no item in any record.
    const int types = static_cast<int>(LineDefs.size());
    for (int i = 0; i < count; ++i) {
        HexType_struct& r = t.records[static_cast<std::size_t>(i)];
        for (const hexAtr_struct& a : attrs)
            if (a.location == i && a.symbol < n) r.more_terrain.push_back({a.symbol, a.symbol, 0, 255, -1});
        if (r.item_kinds & 1)
            for (std::size_t j = 0; j < t.lines.size(); ++j)
                if (t.lines[j].Location == i && t.lines[j].LineType < types)
                    r.line_items.push_back({int(j), t.lines[j].LineType, 0, 255, -1});
        if (r.item_kinds & 4)
            for (std::size_t j = 0; j < t.sides.size(); ++j)
                if (t.sides[j].Location == i && t.sides[j].SideType < types)
                    r.side_items.push_back({int(j), t.sides[j].SideType, 0, 255, -1});
    }
    // attrs is returned so that one round of the random test can feed it back as
    // LegacyHexAttributes.
    t.attrs = attrs;
    return t;
}

// Two lists match only if they have the same length and every field is equal in the same order, so
// the indexed build must keep entry order.
bool SameItems(const std::vector<hex_item_info_struct>& a, const std::vector<hex_item_info_struct>& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].item_ref != b[i].item_ref || a[i].item_type != b[i].item_type || a[i].item_flag != b[i].item_flag
            || a[i].item_mark != b[i].item_mark || a[i].item_link != b[i].item_link)
            return false;
    return true;
}

}  // namespace

// Two symbols layers, one hidden and with a free layer between them, check that both are read in
// slot order rather than draw order.
TEST(LosTable, SymbolsFillBothTerrainFieldsThenTheOverflowInSlotOrder)
{
    MakeMap(1, 3, 2, {"OPEN", "Forest", "Town", "Hill"});
    const int a = AddLayer(LayerSymbols);
    AddLayer(LayerFree);
    const int b = AddLayer(LayerSymbols, false);   // hidden layers count too
    // Location 0 gets 1, 2, 3 from slot a and 0 from the later slot b, so terrain1 = 1, terrain2 =
    // 2 and the overflow is 3 then 0.
    MapLayers[a].HexSymbolLists[0] = {1, 2, 3};
    MapLayers[b].HexSymbolLists[0] = {0};
    MapLayers[b].HexSymbolLists[4] = {2};
    MapLayers[a].HexSymbolLists[4] = {3};
    LayerDrawOrder = {b, 1, a};                     // display order plays no part
    Rebuild();
    ASSERT_EQ(HexRecords.size(), 6u);
    EXPECT_EQ(HexRecords[0].terrain1, 1);
    EXPECT_EQ(HexRecords[0].terrain2, 2);
    ASSERT_EQ(HexRecords[0].more_terrain.size(), 2u);
    EXPECT_EQ(HexRecords[0].more_terrain[0].item_ref, 3);
    EXPECT_EQ(HexRecords[0].more_terrain[0].item_type, 3);
    EXPECT_EQ(HexRecords[0].more_terrain[0].item_flag, 0);
    EXPECT_EQ(HexRecords[0].more_terrain[0].item_mark, 255);
    EXPECT_EQ(HexRecords[0].more_terrain[0].item_link, -1);
    EXPECT_EQ(HexRecords[0].more_terrain[1].item_ref, 0);
    EXPECT_EQ(HexRecords[4].terrain1, 3);            // the lower slot first
    EXPECT_EQ(HexRecords[4].terrain2, 2);
    // Location 1 has no symbols, so both fields keep the empty marker.
    EXPECT_EQ(HexRecords[1].terrain1, 63000);
    EXPECT_EQ(HexRecords[1].terrain2, 63000);
    // Location 0 has overflow symbols, yet the attribute list is empty after the build. With no
    // lines or sides layers, the other two lists are empty too.
    EXPECT_TRUE(LegacyHexAttributes.empty());
    EXPECT_TRUE(LegacyHexLines.empty());
    EXPECT_TRUE(LegacyHexSides.empty());
    // No lines or sides layers exist, so no location gets an item-kind bit.
    for (const HexType_struct& r : HexRecords) EXPECT_EQ(r.item_kinds, 0);
}

TEST(LosTable, TheElevationOfTheHighestSlotRemains)
{
    MakeMap(3, 2, 2);
    const int low = AddLayer(LayerElevation);
    const int high = AddLayer(LayerElevation, false);
    MapLayers[low].HexElevations = {1, 2, 3, 4};
    MapLayers[high].HexElevations = {10, 20, 30, 40};
    // The draw order puts the high layer first, but slot order still makes it the last one
    // written.
    LayerDrawOrder = {high, low};
    Rebuild();
    // Location 2 takes 30 from the higher slot, not 3.
    EXPECT_EQ(HexRecords[2].elevation, 30);
    EXPECT_EQ(HexRecords[2].layer_elevation, 30);
}

TEST(LosTable, LinesAndSidesInLayerLocationEntryOrderAndOnlyKnownTypesIndexed)
{
    MakeMap(1, 2, 2);
    // Two line definitions make types 0 and 1 known. The type 5 entry at location 3 is stored but
    // not indexed.
    LineDefs.resize(2);
    const int l1 = AddLayer(LayerHexLines);
    const int s1 = AddLayer(LayerHexSides);
    const int l2 = AddLayer(LayerHexLines);
    MapLayers[l1].HexLineLists[3] = {{1, 0x01, 0}, {5, 0x04, 0}};   // type 5 is unknown
    MapLayers[l2].HexLineLists[0] = {{0, 0, 0x80}};
    MapLayers[s1].HexSideLists[1] = {{1, 4}};
    Rebuild();
    // The three lines are slot l1's two entries at location 3, then slot l2's entry at location 0,
    // even though location 0 comes first in location order.
    ASSERT_EQ(LegacyHexLines.size(), 3u);
    EXPECT_EQ(LegacyHexLines[0].Location, 3);
    EXPECT_EQ(LegacyHexLines[1].LineType, 5);
    EXPECT_EQ(LegacyHexLines[2].Location, 0);
    EXPECT_EQ(LegacyHexLines[2].MaskB, 0x80);
    ASSERT_EQ(LegacyHexSides.size(), 1u);
    EXPECT_EQ(LegacyHexSides[0].SideBits, 4);
    EXPECT_EQ(HexRecords[3].item_kinds, 1);
    EXPECT_EQ(HexRecords[1].item_kinds, 4);
    EXPECT_EQ(HexRecords[2].item_kinds, 0);
    ASSERT_EQ(HexRecords[3].line_items.size(), 1u);
    // The type 1 entry at location 3 is LegacyHexLines[0], so its item_ref is 0; the type 5 entry
    // gets no item.
    EXPECT_EQ(HexRecords[3].line_items[0].item_ref, 0);
    EXPECT_EQ(HexRecords[3].line_items[0].item_type, 1);
    ASSERT_EQ(HexRecords[0].line_items.size(), 1u);
    // Location 0's entry is third in LegacyHexLines, so its item_ref is 2.
    EXPECT_EQ(HexRecords[0].line_items[0].item_ref, 2);
    ASSERT_EQ(HexRecords[1].side_items.size(), 1u);
    EXPECT_EQ(HexRecords[1].side_items[0].item_ref, 0);
}

TEST(LosTable, TheIndexedTableEqualsTheLiteralBuildOnRandomMaps)
{
    // A fixed seed gives the same random maps on every run.
    std::mt19937 gen(1234);
    for (int kind = 1; kind <= 3; ++kind) {
        for (int round = 0; round < 3; ++round) {
            // This gives 3 to 11 columns and 2 to 10 rows.
            const int cols = 3 + int(gen() % 9), rows = 2 + int(gen() % 9);
            MakeMap(kind, cols, rows, {"OPEN", "a", "b", "c", "d"});
            LineDefs.resize(3);
            const int layers = 3 + int(gen() % 5);
            for (int k = 0; k < layers; ++k) {
                // Text and free layers add nothing to the literal build, so the indexed build must
                // ignore them as well.
                const int kindOf = std::vector<int>{LayerSymbols, LayerHexLines, LayerHexSides, LayerElevation,
                                                    LayerText, LayerFree}[gen() % 6];
                // About one layer in three is hidden.
                const int slot = AddLayer(kindOf, gen() % 3 != 0);
                layer_struct& l = MapLayers[slot];
                for (int loc = 0; loc < MapData.MapHexCount; ++loc) {
                    const std::size_t i = static_cast<std::size_t>(loc);
                    if (kindOf == LayerSymbols)
                        for (int e = int(gen() % 5); e > 0; --e) l.HexSymbolLists[i].push_back(int(gen() % 8) - 1);
                    if (kindOf == LayerHexLines && gen() % 2)
                        for (int e = int(gen() % 3); e >= 0; --e)
                            l.HexLineLists[i].push_back({std::uint8_t(gen() % 5), std::uint8_t(gen()), std::uint8_t(gen())});
                    if (kindOf == LayerHexSides && gen() % 2)
                        for (int e = int(gen() % 3); e >= 0; --e)
                            l.HexSideLists[i].push_back({std::uint8_t(gen() % 5), std::uint8_t(gen())});
                    if (kindOf == LayerElevation) l.HexElevations[i] = int(gen() % 50);
                }
            }
            const LiteralTable want = BuildLiteralTable();
            Rebuild();
            SCOPED_TRACE(testing::Message() << "grid kind " << kind << " round " << round);
            // In round 1 the literal attrs are put back as LegacyHexAttributes and
            // IndexLosHexTable runs again. The records must still match, so re-indexing may not
            // add duplicate items, and the final check requires the attribute list to be emptied.
            if (round == 1) {
                // Indexing again from the legacy lists gives the same items.
                LegacyHexAttributes = want.attrs;
                IndexLosHexTable();
            }
            ASSERT_EQ(HexRecords.size(), want.records.size());
            ASSERT_EQ(LegacyHexLines.size(), want.lines.size());
            ASSERT_EQ(LegacyHexSides.size(), want.sides.size());
            for (std::size_t j = 0; j < want.lines.size(); ++j) {
                EXPECT_EQ(LegacyHexLines[j].Location, want.lines[j].Location);
                EXPECT_EQ(LegacyHexLines[j].LineType, want.lines[j].LineType);
                EXPECT_EQ(LegacyHexLines[j].MaskA, want.lines[j].MaskA);
                EXPECT_EQ(LegacyHexLines[j].MaskB, want.lines[j].MaskB);
            }
            for (std::size_t j = 0; j < want.sides.size(); ++j) {
                EXPECT_EQ(LegacyHexSides[j].Location, want.sides[j].Location);
                EXPECT_EQ(LegacyHexSides[j].SideType, want.sides[j].SideType);
                EXPECT_EQ(LegacyHexSides[j].SideBits, want.sides[j].SideBits);
            }
            for (std::size_t i = 0; i < want.records.size(); ++i) {
                const HexType_struct& g = HexRecords[i];
                const HexType_struct& w = want.records[i];
                EXPECT_EQ(g.terrain1, w.terrain1);
                EXPECT_EQ(g.terrain2, w.terrain2);
                EXPECT_EQ(g.item_kinds, w.item_kinds);
                EXPECT_EQ(g.elevation, w.elevation);
                EXPECT_EQ(g.layer_elevation, w.layer_elevation);
                EXPECT_TRUE(SameItems(g.more_terrain, w.more_terrain)) << "location " << i;
                EXPECT_TRUE(SameItems(g.line_items, w.line_items)) << "location " << i;
                EXPECT_TRUE(SameItems(g.side_items, w.side_items)) << "location " << i;
            }
            EXPECT_TRUE(LegacyHexAttributes.empty());
        }
    }
}

// Directions follow a 3 by 3 keypad around 5, with rows growing downwards. On squares, 7, 8, 9
// step up and 1, 2, 3 step down. 5, 0 and values outside 1 to 9 stay put, and kind 4 never moves.
// On kind 1, 4 does nothing and odd columns sit half a row lower, so 9 from (3,5) keeps row 5 but
// from (2,5) goes to row 4. On kind 2, 8 and 2 do nothing and odd rows sit half a column further
// right.
TEST(LosGrid, StepHexFollowsTheGridKindAndTheColumnOrRowParity)
{
    struct Case {
        int kind, col, row, dir, wantCol, wantRow;
    };
    const Case cases[] = {
        {1, 3, 5, 9, 4, 5}, {1, 2, 5, 9, 3, 4}, {1, 2, 5, 4, 2, 5}, {1, 3, 5, 1, 2, 6}, {1, 2, 5, 1, 1, 5},
        {1, 3, 5, 7, 2, 5}, {1, 2, 5, 7, 1, 4}, {1, 3, 5, 3, 4, 6}, {1, 2, 5, 3, 3, 5}, {1, 2, 5, 8, 2, 4},
        {1, 2, 5, 2, 2, 6}, {1, -1, 0, 3, 0, 1},   // a negative odd column counts as odd
        {2, 4, 3, 1, 4, 4}, {2, 4, 2, 1, 3, 3}, {2, 4, 3, 3, 5, 4}, {2, 4, 2, 3, 4, 3}, {2, 4, 3, 7, 4, 2},
        {2, 4, 2, 7, 3, 1}, {2, 4, 3, 9, 5, 2}, {2, 4, 2, 9, 4, 1}, {2, 4, 2, 4, 3, 2}, {2, 4, 2, 6, 5, 2},
        {2, 4, 2, 8, 4, 2}, {2, 4, 2, 2, 4, 2},
        {3, 4, 4, 1, 3, 5}, {3, 4, 4, 2, 4, 5}, {3, 4, 4, 3, 5, 5}, {3, 4, 4, 4, 3, 4}, {3, 4, 4, 6, 5, 4},
        {3, 4, 4, 7, 3, 3}, {3, 4, 4, 8, 4, 3}, {3, 4, 4, 9, 5, 3}, {3, 4, 4, 5, 4, 4}, {3, 4, 4, 0, 4, 4},
        {3, 4, 4, 10, 4, 4}, {3, 4, 4, -1, 4, 4}, {4, 4, 4, 8, 4, 4},
    };
    for (const Case& c : cases) {
        MakeMap(c.kind, 10, 10);
        int col = c.col, row = c.row;
        StepHex(col, row, c.dir);
        EXPECT_EQ(col, c.wantCol) << "kind " << c.kind << " from " << c.col << "," << c.row << " dir " << c.dir;
        EXPECT_EQ(row, c.wantRow) << "kind " << c.kind << " from " << c.col << "," << c.row << " dir " << c.dir;
    }
}

// Checks references built from an index or a column and row pair, when they count as valid, and
// what happens without a table or without a map.
TEST(LosGrid, ReferencesFromIndicesAndPairsAndTheirChecks)
{
    MakeMap(3, 4, 3);
    Rebuild();
    // With 4 columns, index 6 is column 6 % 4 = 2 and row 6 / 4 = 1.
    LosHexRef r = HexFromIndex(6);
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(r.column, 2);
    EXPECT_EQ(r.row, 1);
    EXPECT_TRUE(IsHexRefValid(r));
    // Index 12 equals the location count of 4 x 3, so it is invalid, though its row is still
    // computed as 12 / 4 = 3.
    r = HexFromIndex(12);
    EXPECT_FALSE(r.valid);
    EXPECT_EQ(r.index, 12);
    EXPECT_EQ(r.row, 3);
    r = HexFromXY(4, 0);   // names location 4 by its index, but lies right of the map
    EXPECT_FALSE(r.valid);
    EXPECT_EQ(r.index, 4);
    EXPECT_FALSE(IsHexRefValid(r));
    // Stepping west off column 0 gives column -1, and the index is set to the location count, 12,
    // rather than 1 * 4 - 1.
    r = NeighbourHex(HexFromXY(0, 1), 4);
    EXPECT_FALSE(r.valid);
    EXPECT_EQ(r.index, 12);
    EXPECT_EQ(r.column, -1);
    EXPECT_EQ(r.row, 1);
    // Direction 3 from (0, 1) reaches (1, 2), which is index 2 * 4 + 1 = 9.
    r = NeighbourHex(HexFromXY(0, 1), 3);
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(r.index, 9);
    LosHexRef bad = HexFromXY(1, 1);
    bad.index = 4;                          // index and pair disagree
    EXPECT_FALSE(IsHexRefValid(bad));
    // ClearMapLinkData also sets LosTableBuilt back to 0, and after it even a well-formed
    // reference fails the check.
    ClearMapLinkData();                     // without a table no reference is usable
    EXPECT_FALSE(IsHexRefValid(HexFromXY(1, 1)));
    EXPECT_EQ(MapData.LosTableBuilt, 0);
    // OppositeAngle works on doubles and keeps fractions: 90.5 maps to 270.5, and 359 wraps to
    // 179.
    EXPECT_DOUBLE_EQ(OppositeAngle(90.5), 270.5);
    EXPECT_DOUBLE_EQ(OppositeAngle(180), 0);
    EXPECT_DOUBLE_EQ(OppositeAngle(359), 179);

    MapData.MapCols = 0;                    // no map: no division by zero
    MapData.MapHexCount = 0;
    r = HexFromIndex(5);
    EXPECT_FALSE(r.valid);
}
