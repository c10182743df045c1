/*
 * Checks how line and side entries of map layers become symbols. The mask decoders are tested
 * first. Then GenerateLineSideSymbols copies the symbols of chosen link-table rows into one
 * destination layer. Last, GenerateOverlaySymbols sends each symbol either to the symbols layer
 * lowest in draw order that already holds it or to an overlay layer. Each fixture resets
 * LineSymbolLinks and fills only the rows and slots a test needs, so every other configuration
 * yields no symbol. MapModified is checked after runs to tell a change from a no-op.
 */
#include "LayerTestMap.h"

#include "mapedit/Line_links.h"
#include "mapedit/Overlay_symbols.h"

namespace {

using Generation = LayerTest;

TEST(OverlayMasks, LineAndSideEntriesGiveTheirConfigurationsPerGridKind)
{
    // kind is the grid kind, a and b are the two direction masks of one entry, and fromA and fromB
    // are the configuration numbers expected from each mask; grid kind 0 yields 0 for every mask.
    struct LineCase { int kind, a, b, fromA, fromB; };
    const LineCase lines[] = {
        {1, 0x41, 0, 5, 0},    // a later bit wins: south-east, not north
        {1, 0x01, 0, 3, 0},    {1, 0x10, 0x08, 0, 0},  // east and west are no hex-column lines
        {1, 0, 0x82, 0, 8},    {2, 0x01, 0, 0, 0},     // north is no hex-row line
        {2, 0x10, 0x02, 5, 3}, {2, 0, 0x80, 0, 0},     {3, 0x11, 0x0A, 4, 9},
        {3, 0, 0x80, 0, 6},    {0, 0xFF, 0xFF, 0, 0}};
    for (const LineCase& c : lines) {
        // Starting at -1 proves that a 0 result is written by the call, not left from before.
        int a = -1, b = -1;
        LineEntryConfigurations(c.kind, hxline_struct{0, std::uint8_t(c.a), std::uint8_t(c.b)}, a, b);
        EXPECT_EQ(a, c.fromA) << c.kind << " " << c.a;
        EXPECT_EQ(b, c.fromB) << c.kind << " " << c.b;
    }
    struct SideCase { int kind, mask; std::vector<int> sides; };
    const SideCase sides[] = {{1, 0x07, {0, 1, 2}}, {1, 0x04, {2}}, {2, 0x28, {0, 2}}, {2, 0x07, {}},
                              {3, 0xC0, {0, 1}},    {3, 0x3F, {}},  {0, 0xFF, {}}};
    for (const SideCase& c : sides) {
        // The stray 99 must be gone afterwards, so the call replaces the vector's contents rather
        // than appending to them.
        std::vector<int> out = {99};
        SideMaskToSides(c.kind, c.mask, out);
        EXPECT_EQ(out, c.sides) << c.kind << " " << c.mask;
    }
}

TEST_F(Generation, TheWindowsWorkPutsChosenTypesOnceIntoTheDestination)
{
    // Add returns the new layer's slot; each layer gets a different kind so the wrong-kind calls
    // at the end can be refused.
    const int lines = Add(LayerHexLines, "Roads"), sides = Add(LayerHexSides, "Rivers"), dest = Add(LayerSymbols, "Out");
    ResetLineSymbolLinks();
    LineSymbolLinks[0].Symbols[3] = 5;    // road north
    LineSymbolLinks[0].Symbols[6] = 9;    // road south
    LineSymbolLinks[1].Symbols[0] = 7;    // river side south-west
    LineSymbolLinks[1].Symbols[1] = 24;   // not a symbol of the set
    L(lines).HexLineLists[5] = {{0, 0x01, 0x80}, {1, 0x01, 0}};
    L(sides).HexSideLists[2] = {{1, 0x03}, {0, 0x01}};
    L(dest).HexSymbolLists[5] = {9};

    // Location 5 already holds 9, so only 5 is new and the count is 1; the last argument lists the
    // link-table rows to use.
    EXPECT_EQ(GenerateLineSideSymbols(1, lines, dest, {0}), 1);
    EXPECT_EQ(L(dest).HexSymbolLists[5], (map_ter_sym_struct{9, 5}));
    EXPECT_EQ(MapModified, 1);
    EXPECT_EQ(GenerateLineSideSymbols(1, lines, dest, {0}), 0);   // twice adds nothing
    EXPECT_EQ(GenerateLineSideSymbols(2, sides, dest, {1}), 1);
    EXPECT_EQ(L(dest).HexSymbolLists[2], (map_ter_sym_struct{7}));
    // An empty row list adds nothing and returns 0, not the -1 of a refused layer.
    EXPECT_EQ(GenerateLineSideSymbols(2, sides, dest, {}), 0);
    // Layers of the wrong kind are refused.
    EXPECT_EQ(GenerateLineSideSymbols(2, lines, dest, {0}), -1);
    EXPECT_EQ(GenerateLineSideSymbols(1, lines, sides, {0}), -1);
}

class OverlayGeneration : public LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        terrain_ = Add(LayerSymbols, "Terrain");
        lines_ = Add(LayerHexLines, "Roads");
        sides_ = Add(LayerHexSides, "Rivers");
        ResetLineSymbolLinks();
        LineSymbolLinks[0].Symbols[3] = 7;      // held by "Terrain"
        LineSymbolLinks[0].Symbols[6] = 9;      // new to the map
        LineSymbolLinks[1].Symbols[2] = 11;     // side north, new
        LineSymbolLinks[1].Symbols[1] = 24;     // past the set
        L(terrain_).HexSymbolLists[0] = {7};
        L(lines_).HexLineLists[1] = {{0, 0x01, 0x80}};
        L(sides_).HexSideLists[2] = {{1, 0x04}};
        L(sides_).HexSideLists[3] = {{1, 0x03}};   // configurations 0 (32000) and 1 (24)
    }
    // Counts layers in draw order named exactly "UvoSys Overlay", the name a newly created overlay
    // gets.
    static int OverlayCount()
    {
        int n = 0;
        for (int slot : LayerDrawOrder) n += L(slot).LayerName == QLatin1String("UvoSys Overlay");
        return n;
    }
    int terrain_ = -1, lines_ = -1, sides_ = -1;
};

TEST_F(OverlayGeneration, SymbolsGoToTheirHolderOrOneNewOverlayAndASecondRunDoubles)
{
    // The two lists name locations to scan for line entries and for side entries; the extra
    // indices -1, 99 and 12 add nothing, and location 3 yields nothing because neither of its
    // configurations maps to a symbol.
    GenerateOverlaySymbols({1, -1, 99}, {2, 3, 12});
    ASSERT_EQ(OverlayCount(), 1);
    // The created overlay is appended at the top of the draw order.
    const int overlay = LayerDrawOrder.back();
    EXPECT_EQ(L(terrain_).HexSymbolLists[1], (map_ter_sym_struct{7}));
    EXPECT_EQ(L(overlay).HexSymbolLists[1], (map_ter_sym_struct{9}));
    EXPECT_EQ(L(overlay).HexSymbolLists[2], (map_ter_sym_struct{11}));
    EXPECT_TRUE(L(overlay).HexSymbolLists[3].empty());
    EXPECT_TRUE(L(terrain_).HexSymbolLists[3].empty());
    EXPECT_EQ(MapModified, 1);

    // Unlike GenerateLineSideSymbols, a repeat run does not skip symbols already present, so each
    // list gains a second copy, yet no second overlay is made.
    GenerateOverlaySymbols({1}, {2});
    EXPECT_EQ(OverlayCount(), 1);
    EXPECT_EQ(L(terrain_).HexSymbolLists[1], (map_ter_sym_struct{7, 7}));
    EXPECT_EQ(L(overlay).HexSymbolLists[1], (map_ter_sym_struct{9, 9}));
    EXPECT_EQ(L(overlay).HexSymbolLists[2], (map_ter_sym_struct{11, 11}));
}

TEST_F(OverlayGeneration, TheLowestHolderThenANamedOverlayIsChosen)
{
    // Its name only contains the overlay name, which is enough for it to be chosen instead of a
    // new layer being created.
    const int named = Add(LayerSymbols, "My UvoSys Overlay 2");
    const int upper = Add(LayerSymbols, "Upper");
    L(upper).HexSymbolLists[4] = {7, 9};
    EXPECT_EQ(ChooseOverlayLayer(7), terrain_);   // held by both: the lower one
    EXPECT_EQ(ChooseOverlayLayer(9), upper);
    EXPECT_EQ(ChooseOverlayLayer(11), named);
    // A holder is found from the layers' contents alone, whether or not the link table gives the
    // symbol.
    L(upper).HexSymbolLists[6] = {5};   // a symbol the link table does not give
    EXPECT_EQ(ChooseOverlayLayer(5), upper);
    const std::size_t layers = LayerDrawOrder.size();
    GenerateOverlaySymbols({1}, {2});
    EXPECT_EQ(LayerDrawOrder.size(), layers);
    EXPECT_EQ(L(upper).HexSymbolLists[1], (map_ter_sym_struct{9}));
    EXPECT_EQ(L(named).HexSymbolLists[2], (map_ter_sym_struct{11}));
}

TEST_F(OverlayGeneration, NothingWithoutSymbolsLayersOrLinks)
{
    // Freeing the slot and dropping it from the draw order leaves no symbols layer, so nothing is
    // generated and no holder can be chosen.
    FreeLayer(terrain_);
    LayerDrawOrder.erase(LayerDrawOrder.begin());
    const auto order = Order();
    GenerateOverlaySymbols({1}, {2});
    EXPECT_EQ(Order(), order);
    EXPECT_EQ(ChooseOverlayLayer(7), -1);

    const int terrain = Add(LayerSymbols, "Terrain");
    // With an empty link table no configuration maps to a symbol, so no overlay is created and
    // MapModified stays 0.
    LineSymbolLinks.clear();
    GenerateOverlaySymbols({1}, {2});
    EXPECT_TRUE(L(terrain).HexSymbolLists[1].empty());
    EXPECT_EQ(OverlayCount(), 0);
    EXPECT_EQ(MapModified, 0);
}

}  // namespace
