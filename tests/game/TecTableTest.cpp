/*
 * Tests the two terrain-effect tables, TecSymbols and TecLineTypes, which are globals like
 * TerrainSymbolSets and LineDefs, so each test sets them up before it calls. ResetTecEntry puts
 * one entry back to the defaults, in the table its flag picks. GrowTecTable pads a table with
 * default entries up to the symbol count of the first terrain set or to the LineDefs count, and
 * never shrinks it.
 */
#include "QelTest.h"
#include "core/Layer_store.h"
#include "core/Game_records.h"
#include "game/Tec_table.h"
#include "symbols/Symbol_sets.h"

#include <gtest/gtest.h>

namespace {

// The values a reset or appended entry must hold: zero everywhere except 30 spot and 60 target
// percent.
void ExpectDefaults(const los_ter_struct& e)
{
    EXPECT_EQ(e.blockPoints, 0);
    EXPECT_EQ(e.carriedValue, 0);
    EXPECT_EQ(e.heightAgl, 0);
    EXPECT_EQ(e.spotPercent, 30);
    EXPECT_EQ(e.targetPercent, 60);
    EXPECT_EQ(e.red, 0);
    EXPECT_EQ(e.green, 0);
    EXPECT_EQ(e.blue, 0);
}

// Every field is away from the defaults and tied to n, so entries can be told apart; Marked(13),
// for example, has targetPercent 17.
los_ter_struct Marked(int n)
{
    los_ter_struct e;
    e.blockPoints = n;
    e.carriedValue = n + 1;
    e.heightAgl = n + 2;
    e.spotPercent = n + 3;
    e.targetPercent = n + 4;
    e.red = 10;
    e.green = 20;
    e.blue = 30;
    return e;
}

// GrowTecTable(false) sizes TecSymbols from this set's symbol count.
void MakeTerrainSet(int symbols)
{
    TerrainSymbolSets.resize(1);
    TerrainSymbolSets[0].Kind = 1;
    TerrainSymbolSets[0].Symbols.resize(static_cast<std::size_t>(symbols));
}

}  // namespace

TEST(TecTable, ResetTecEntryRestoresEveryFieldOfTheNamedTableOnly)
{
    TecSymbols = {Marked(1), Marked(5)};
    TecLineTypes = {Marked(9), Marked(13)};
    // The false flag picks TecSymbols, and the true flag picks TecLineTypes.
    ResetTecEntry(1, false);
    ExpectDefaults(TecSymbols[1]);
    EXPECT_EQ(TecSymbols[0].blockPoints, 1);
    EXPECT_EQ(TecLineTypes[1].blockPoints, 13);
    ResetTecEntry(0, true);
    ExpectDefaults(TecLineTypes[0]);
    EXPECT_EQ(TecSymbols[0].heightAgl, 3);
    // An index outside the table changes nothing and does not grow it.
    ResetTecEntry(2, false);
    ResetTecEntry(-1, true);
    EXPECT_EQ(TecSymbols.size(), 2u);
    EXPECT_EQ(TecLineTypes.size(), 2u);
    // Entry 1 came from Marked(13), so 17 shows that the out-of-range resets touched nothing.
    EXPECT_EQ(TecLineTypes[1].targetPercent, 17);
}

TEST(TecTable, GrowingAppendsDefaultsAndKeepsWhatIsThere)
{
    MakeTerrainSet(5);
    LineDefs.resize(3);
    TecSymbols = {Marked(1), Marked(2)};
    GrowTecTable(false);
    ASSERT_EQ(TecSymbols.size(), 5u);
    EXPECT_EQ(TecSymbols[1].blockPoints, 2);
    EXPECT_EQ(TecSymbols[1].red, 10);
    for (int i = 2; i < 5; ++i) ExpectDefaults(TecSymbols[i]);
    EXPECT_TRUE(TecLineTypes.empty());   // the other table is left alone

    GrowTecTable(true);
    ASSERT_EQ(TecLineTypes.size(), 3u);
    for (const los_ter_struct& e : TecLineTypes) ExpectDefaults(e);
}

TEST(TecTable, ASetThatLostSymbolsKeepsItsSurplusEntries)
{
    // Two symbols but four entries: the surplus entries 2 and 3 survive the grow.
    MakeTerrainSet(2);
    LineDefs.resize(1);
    TecSymbols = {Marked(1), Marked(2), Marked(3), Marked(4)};
    TecLineTypes = {Marked(7), Marked(8)};
    GrowTecTable(false);
    GrowTecTable(true);
    ASSERT_EQ(TecSymbols.size(), 4u);
    EXPECT_EQ(TecSymbols[3].blockPoints, 4);
    ASSERT_EQ(TecLineTypes.size(), 2u);
    EXPECT_EQ(TecLineTypes[1].blockPoints, 8);
}

TEST(TecTable, NoTerrainSetAndNoLineTypesGrowNothing)
{
    TerrainSymbolSets.clear();
    LineDefs.clear();
    GrowTecTable(false);
    GrowTecTable(true);
    EXPECT_TRUE(TecSymbols.empty());
    EXPECT_TRUE(TecLineTypes.empty());
}
