// Symbol pattern numbers, cycling, random symbols of the same name and the layer-type switches.
#include "QelTest.h"

#include "core/Layer_store.h"
#include "platform/Random.h"
#include "symbols/Placed_symbols.h"
#include "symbols/Symbol_sets.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class PlacedSymbols : public ::testing::Test {
protected:
    void SetUp() override
    {
        QelTest::ResetProgramState();
        TerrainSymbolSets.resize(1);
        // 2 and 9 share the name "Forest"; 7 and 3 are "Hill" and "Town"; 11 stands alone.
        const char* names[] = {"Open", "Clear", "Forest", "Town", "Marsh", "Road", "Lake", "Hill", "Sand", "Forest",
                               "Rough", "Alone", "Hill"};
        for (const char* n : names) {
            TerrainSymbolSets[0].Symbols.emplace_back();
            TerrainSymbolSets[0].Symbols.back().Name = QLatin1String(n);
        }
        MapData.MapCols = 4;
        MapData.MapRows = 3;
        MapData.MapHexCount = 12;
        a_ = NewSymbolsLayer();
        b_ = NewSymbolsLayer();
        off_ = NewSymbolsLayer();
        LayerDrawOrder = {a_, b_, off_};
        MapLayers[a_].LayerVisible = MapLayers[b_].LayerVisible = 1;
        MapLayers[off_].LayerVisible = 0;
    }
    void TearDown() override { QelTest::ResetProgramState(); }
    std::vector<std::int32_t>& L(int layer, int h) { return MapLayers[std::size_t(layer)].HexSymbolLists[std::size_t(h)]; }
    int a_ = -1, b_ = -1, off_ = -1;
};

TEST_F(PlacedSymbols, PatternNumbersMatchSortedDistinctListsByName)
{
    L(a_, 1) = {7, 3};
    L(a_, 2) = {3};
    L(b_, 2) = {7, 7};      // (3, 7, 7) over two layers
    L(b_, 4) = {3, 7};
    L(a_, 5) = {2};
    L(a_, 6) = {9};         // another "Forest": the same pattern as location 5
    L(off_, 7) = {4};       // only a switched-off layer: 0
    L(a_, 8) = {2, 9};      // two entries: not the pattern of {2}
    L(a_, 9) = {12};        // "Hill" alone
    L(a_, 10) = {3, 12};    // "Town", "Hill" sorted by index: (3, 12) matches (3, 7)
    RebuildHexGroupNumbers();
    const std::vector<std::int32_t> expected = {0, 1, 1, 0, 1, 2, 2, 0, 3, 4, 1, 0};
    EXPECT_EQ(HexGroupNumbers, expected);
}

TEST_F(PlacedSymbols, CycleRandomAndLayerSwitches)
{
    L(a_, 0) = {12, 4};
    L(b_, 0) = {9};
    // ListHexSymbols: 4, 9, 12.
    EXPECT_EQ(CycleHexSymbol(0, 4), 9);
    EXPECT_EQ(CycleHexSymbol(0, 9), 12);
    EXPECT_EQ(CycleHexSymbol(0, 12), 4);
    EXPECT_EQ(CycleHexSymbol(0, 5), 4);
    EXPECT_EQ(CycleHexSymbol(1, 5), 5);   // an empty location

    // Scope 2 leaves switched-off layers alone but takes the current layer even when it is off.
    for (int h = 0; h < 12; ++h) L(a_, h) = L(off_, h) = {7};
    for (int h = 0; h < 12; ++h) L(b_, h) = {11};
    CurrentLayer = off_;
    MapLayers[b_].LayerVisible = 0;
    SeedPlayRandom(3);
    RandomizeTerrainSymbols(2, -1);
    std::set<int> a, off;
    for (int h = 0; h < 12; ++h) {
        a.insert(L(a_, h)[0]);
        off.insert(L(off_, h)[0]);
        EXPECT_EQ(L(b_, h)[0], 11);   // switched off, not current; and "Alone" has no namesake anyway
    }
    EXPECT_EQ(a, (std::set<int>{7, 12}));
    EXPECT_EQ(off, (std::set<int>{7, 12}));
    EXPECT_EQ(RandomSameNameSymbol(11), 11);
    EXPECT_EQ(RandomSameNameSymbol(500), 500);

    EXPECT_TRUE(IsLayerTypeVisible(1));
    SetLayerTypeVisible(1, false);
    EXPECT_FALSE(IsLayerTypeVisible(1));
    EXPECT_FALSE(IsLayerTypeVisible(4));
}

}  // namespace
