/*
 * Tests for the map-check routines: removing surplus base terrain, filling missing base terrain in
 * a surface layer, listing the base terrain of one hex, and grouping line types into classes by
 * words in their names. The fixture makes one terrain symbol set of four symbols and a
 * three-location map. Helpers add named symbol layers and reach into a layer's per-location symbol
 * list. Each call that shows a window needs its answer queued first with Dialogs::QueueModal or
 * QueueButton, and Dialogs::Asked then records what was shown.
 */
#include "QelTest.h"
#include "core/Layer_store.h"
#include "symbols/Map_checks.h"
#include "platform/Dialogs.h"
#include "symbols/Symbol_sets.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

namespace {

using Dialogs::Kind;

// Symbols 0 Open, 1 Desert, 2 Forest (no base terrain), 3 Swamp.
class MapChecks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One set of kind 1; the loop's order makes the names line up with the symbol indices 0 to
        // 3 that the tests put into the hex lists.
        TerrainSymbolSets.resize(1);
        TerrainSymbolSets[0].Kind = 1;
        for (const char* n : {"Open", "Desert", "Forest", "Swamp"}) {
            symbol_data_struct s;
            s.Name = n;
            TerrainSymbolSets[0].Symbols.push_back(s);
        }
        // Three columns by one row gives locations 0, 1 and 2, the only indices the tests use.
        MapData.MapCols = 3;
        MapData.MapRows = 1;
        MapData.MapHexCount = 3;
    }
    int Symbols(const char* name)
    {
        // RebuildLayerOrder runs after the name is set, because the checks below find the surface
        // layer by its name ("Surface Terrain", "Surface Terrain 2").
        const int slot = NewSymbolsLayer();
        MapLayers[static_cast<std::size_t>(slot)].LayerName = name;
        RebuildLayerOrder();
        return slot;
    }
    static map_ter_sym_struct& At(int slot, int h) { return MapLayers[static_cast<std::size_t>(slot)].HexSymbolLists[static_cast<std::size_t>(h)]; }
    // Shows the last window recorded, so it has to be called straight after the routine under
    // test.
    static const Dialogs::Request& MemoShown()
    {
        return Dialogs::Asked().back();
    }
};

}  // namespace

TEST_F(MapChecks, ExtraBaseTerrainGoesAndTheFirstThatIsNotOpenStays)
{
    const int surface = Symbols("Surface Terrain");
    const int overlay = Symbols("Overlay");
    At(surface, 0) = {0};
    At(overlay, 0) = {2, 1};     // Open below, Desert above: Desert stays, at the end of its list
    At(surface, 1) = {0, 2, 0};  // Open twice in one layer: one Open again
    At(surface, 2) = {3};        // one only: untouched
    MapModified = 0;
    // The memo window is modal and needs a queued answer, or the call would wait for one that
    // never comes.
    Dialogs::QueueModal(1);
    ResolveMultipleBaseTerrain();
    EXPECT_EQ(MemoShown().formName, "QEL_MemoForm");
    EXPECT_EQ(At(surface, 0), map_ter_sym_struct{});
    EXPECT_EQ(At(overlay, 0), (map_ter_sym_struct{2, 1}));
    EXPECT_EQ(At(surface, 1), (map_ter_sym_struct{2, 0}));
    EXPECT_EQ(At(surface, 2), map_ter_sym_struct{3});
    // Each change gives one memo line, in location order: location 0 keeps Desert (in the
    // overlay), location 1 keeps one Open.
    EXPECT_EQ(MemoLines, (std::vector<QString>{"Loc: 0 Ground Terrain Set To: Desert", "Loc: 1 Ground Terrain Set To: Open"}));
    EXPECT_EQ(MapModified, 1);

    // Nothing left to do: the message, and the map is not marked again.
    MapModified = 0;
    // The second run shows a plain message rather than the memo, so a message answer is queued.
    Dialogs::QueueButton(1, Kind::Message);
    ResolveMultipleBaseTerrain();
    EXPECT_EQ(Dialogs::Asked().back().text, "No instances of multiple base terrain found.");
    EXPECT_TRUE(MemoLines.empty());
    EXPECT_EQ(MapModified, 0);
}

TEST_F(MapChecks, MissingBaseTerrainIsFilledInTheSurfaceLayer)
{
    const int overlay = Symbols("Overlay");
    const int surface = Symbols("Surface Terrain 2");
    At(overlay, 1) = {1};
    At(surface, 2) = {2};   // Forest is no base terrain
    std::vector<std::int32_t> list;
    Dialogs::QueueModal(1);
    // With surface {2} at location 2: Forest is no base terrain, so Swamp (3) goes at the end;
    // location 0 had nothing and gets {3}; location 1 already has Desert in the overlay and is
    // left alone.
    ResolveBaseTerrainBySurface(3, list);
    EXPECT_EQ(list, (std::vector<std::int32_t>{0, 2}));
    EXPECT_EQ(At(surface, 0), map_ter_sym_struct{3});
    EXPECT_EQ(At(surface, 2), (map_ter_sym_struct{2, 3}));
    EXPECT_TRUE(At(overlay, 0).empty());
    EXPECT_EQ(MemoLines, (std::vector<QString>{"Loc: 0 Ground Terrain Set To: Swamp", "Loc: 2 Ground Terrain Set To: Swamp"}));
    EXPECT_EQ(MemoShown().formName, "QEL_MemoForm");
    EXPECT_EQ(MapModified, 1);
    // Once more: nothing to fill, no window.
    MapModified = 0;
    // The count of windows shown so far, so a second run can be checked to show none.
    const std::size_t asked = Dialogs::Asked().size();
    ResolveBaseTerrainBySurface(3, list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(Dialogs::Asked().size(), asked);
    EXPECT_EQ(MapModified, 0);

    std::vector<int> layers;
    std::vector<std::int32_t> found;
    std::vector<int> foundLayers;
    // Returns how many base-terrain entries location 2 holds (one, the Swamp added above). It
    // fills the layers it searched, in draw order, and the layers where it found one.
    EXPECT_EQ(ListBaseTerrainInHex(2, layers, found, foundLayers), 1);
    EXPECT_EQ(layers, (std::vector<int>{overlay, surface}));
    EXPECT_EQ(foundLayers, std::vector<int>{surface});
}

TEST_F(MapChecks, LineTypeClassesFollowTheFirstWordFound)
{
    for (const char* n : {"Stone Wall", "Farm Road", "Riverside Road", "Hedge", "Trail", "Stream"}) {
        linedefs_struct d;
        d.LineName = n;
        LineDefs.push_back(d);
    }
    // "Stone Wall" gives 3, "Farm Road" 2 and "Riverside Road" 1, so the class follows the first
    // word the name matches, not only whether "Road" appears in it.
    EXPECT_EQ(LineDefClass(0), 3);
    EXPECT_EQ(LineDefClass(1), 2);
    EXPECT_EQ(LineDefClass(2), 1);
    EXPECT_EQ(LineDefClass(3), 0);
    // An index past the six definitions gives class 0 and does not fail.
    EXPECT_EQ(LineDefClass(9), 0);
    std::vector<int> list;
    EXPECT_EQ(ListLineDefsOfSameClass(3, list), 0);
    EXPECT_EQ(list, std::vector<int>{3});
    // The list starts with the index asked for and then holds every definition of its group: 1, 2
    // (the other road) and 4 (the trail).
    EXPECT_EQ(ListLineDefsOfSameClass(1, list), 2);
    EXPECT_EQ(list, (std::vector<int>{1, 1, 2, 4}));

    const int sides = NewHexSidesLayer();
    // Location 1 of the new hex-sides layer holds two side entries, with types 4 and 2.
    MapLayers[static_cast<std::size_t>(sides)].HexSideLists[1] = {{5, 4}, {4, 2}};
    std::vector<int> types;
    EXPECT_EQ(FindSameClassSideInHex(1, 1, sides, types), 4);   // a road meets the trail
    EXPECT_EQ(FindSameClassSideInHex(3, 1, sides, types), -1);
    // A location the three-location map does not have gives -1, the same result as finding no
    // match.
    EXPECT_EQ(FindSameClassSideInHex(1, 7, sides, types), -1);
}
