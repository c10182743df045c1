/*
 * Checks which parts of the global map, symbol-set and game state each reset routine empties. The
 * fixture resets every module before and after each test. LoadMapAndGame fills nearly every
 * container, including owned bitmaps and fixed-size name tables, so a test can run ResetAllData,
 * ClearGameData or ClearMapLinkData and then look at what is left. None of these routines is
 * expected to show a dialog.
 */
#include "QelTest.h"
#include "core/Layer_store.h"
#include "core/Reset_all.h"
#include "symbols/Reset_all_data.h"
#include "core/Game_records.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "core/Play_records.h"
#include "symbols/Symbol_sets.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

namespace {

class Reset : public ::testing::Test {
protected:
    void SetUp() override { ResetEverything(); }
    void TearDown() override { ResetEverything(); }
    // Runs the reset of every module whose globals these tests touch, so one test's data cannot
    // reach the next.
    static void ResetEverything()
    {
        ResetLayerStoreGlobals();
        ResetSymbolSetsGlobals();
        ResetViewStateGlobals();
        ResetGameRecordsGlobals();
        ResetPlayRecordsGlobals();
        ResetResetAllGlobals();
    }

    // A 4 x 3 map with two layers and a sheet, a terrain set and two unit sets, and a game with
    // objects on the map, players, pages, replay entries, cached stack images and older-edition
    // values; the line-of-sight table built.
    static void LoadMapAndGame()
    {
        MapData.MapCols = 4;
        MapData.MapRows = 3;
        // 12 = 4 x 3; the per-hex tables below are sized to this count.
        MapData.MapHexCount = 12;
        MapData.MapLoaded = 1;
        MapData.LosTableBuilt = 1;
        // The image layer is the second one created, so its entry is MapLayers[1] below.
        LayerDrawOrder = {NewSymbolsLayer(), NewImageLayer()};
        map_image_struct img;
        // One slot of each list holds a bitmap and the other is null, so the reset meets both
        // kinds of slot.
        img.ImageBitmaps = QelTest::OwnedBitmaps({new TBitmap(4, 4), nullptr});
        img.ImageMasks = QelTest::OwnedBitmaps({new TBitmap(4, 4), nullptr});
        MapLayers[1].LayerImages.push_back(img);
        MapSheets.resize(2);
        MapData.MapUndoList.resize(3);
        BaseMaps.resize(1);
        BaseMaps[0].XPositions = {1.f, 2.f, 3.f};

        TerrainSymbolSets.emplace_back();
        TerrainSymbolSets[0].Kind = 1;
        TerrainSymbolSets[0].Sheets.resize(2);
        TerrainSymbolSets[0].Sheets[0].Sheet = std::make_unique<TBitmap>(8, 8);
        UnitSymbolSets.resize(2);
        UnitSymbolSets[1].Kind = 2;
        UnitSymbolSets[1].Symbols.resize(3);

        GameData.GameActive = 1;
        GameData.CurrentTurn = 2;
        // Fixed-size tables cannot be emptied, so a single cell is set here and is checked to be 0
        // after the reset.
        GameData.ClassValueNames[3][4] = 'x';
        LegacyNameCodes[7][14] = 9;
        GameData.AllianceLists.resize(2);
        GameData.AllianceLists[0].allies = {1};
        GameData.ForcePoolList.resize(1);
        GameData.FacingSets.resize(2);
        GameData.TurnNames.resize(3);
        GameData.GameHistory = {1, 2};
        GameData.AutoFlipDefs.resize(1);
        GameData.StatusDisplay.resize(1);
        GameData.GamePages.resize(2);
        GameData.GamePages[1].pageKind = 2;
        GameData.GamePages[1].imageBitmap = std::make_unique<TBitmap>(2, 2);
        GameData.GamePages[0].textLines = {QStringLiteral("Rules")};
        GameData.GameUndoStack.resize(2);
        GameData.UndoDisplayStates.resize(5);
        GameObjects.resize(5);
        GameObjects[0].actionValues.resize(2);
        GameObjects[0].location = 3;
        CardContainers.resize(1);
        CardContainers[0].pile = {4};
        ActionValueDefs.resize(4);
        PlayerList.resize(2);
        UnitClasses.resize(2);
        LegacyStacks.resize(1);
        TecSymbols.resize(10);
        TecLineTypes.resize(3);
        ReplayEntries.resize(2);
        ReplayEntries[1].entryObjectLists = {{1, 2}};

        // Object 0 sits on hex 3 in all three places that record it: its location, the on-map list
        // and that hex's object list.
        OnMapObjects = {0};
        HexObjects.assign(12, {});
        HexObjects[3] = {0};
        HexUnitImages.clear();
        HexUnitImages.resize(12);
        // Three stack images on hex 3 give the reset bitmaps to free.
        HexUnitImages[3] = QelTest::OwnedBitmaps({new TBitmap(5, 5), new TBitmap(5, 5), new TBitmap(5, 5)});

        HexRecords.resize(12);
        HexRecords[0].line_items.resize(2);
        LegacyMapTexts.resize(1);
        LegacyHexLines.resize(1);
        LegacyHexSides.resize(1);
        LegacyHexAttributes.resize(1);
        LegacyLineTypes.resize(1);
    }
};

TEST_F(Reset, NothingLoadedStaysEmpty)
{
    // Run twice with nothing loaded: the second call starts from already-empty state and must
    // leave it empty, with no dialog shown.
    ResetAllData();
    ResetAllData();
    EXPECT_TRUE(MapLayers.empty());
    EXPECT_TRUE(TerrainSymbolSets.empty());
    EXPECT_TRUE(GameObjects.empty());
    EXPECT_EQ(GameData.GameActive, 0);
    EXPECT_EQ(MapData.MapLoaded, 0);
    EXPECT_TRUE(Dialogs::Asked().empty());
}

TEST_F(Reset, EverythingOfTheDocumentIsEmptied)
{
    LoadMapAndGame();
    ResetAllData();

    EXPECT_EQ(MapData.MapLoaded, 0);
    EXPECT_TRUE(MapLayers.empty());
    EXPECT_TRUE(LayerDrawOrder.empty());
    EXPECT_TRUE(MapSheets.empty());
    EXPECT_TRUE(MapData.MapUndoList.empty());   // steps of the map given up
    EXPECT_TRUE(TerrainSymbolSets.empty());
    EXPECT_TRUE(UnitSymbolSets.empty());
    EXPECT_TRUE(BaseMaps.empty());
    EXPECT_TRUE(HexRecords.empty());
    EXPECT_TRUE(LegacyMapTexts.empty());
    EXPECT_TRUE(LegacyHexLines.empty());
    EXPECT_TRUE(LegacyHexSides.empty());
    EXPECT_TRUE(LegacyHexAttributes.empty());
    EXPECT_TRUE(LegacyLineTypes.empty());
    EXPECT_EQ(MapData.LosTableBuilt, 0);
    EXPECT_TRUE(UnitClasses.empty());

    EXPECT_EQ(GameData.GameActive, 0);
    EXPECT_EQ(GameData.ClassValueNames[3][4], 0);
    EXPECT_EQ(LegacyNameCodes[7][14], 0);
    EXPECT_TRUE(GameData.AllianceLists.empty());
    EXPECT_TRUE(GameData.ForcePoolList.empty());
    EXPECT_TRUE(GameData.FacingSets.empty());
    EXPECT_TRUE(GameData.TurnNames.empty());
    EXPECT_TRUE(GameData.GameHistory.empty());
    EXPECT_TRUE(GameData.AutoFlipDefs.empty());
    EXPECT_TRUE(GameData.StatusDisplay.empty());
    EXPECT_TRUE(GameData.GamePages.empty());
    EXPECT_TRUE(GameObjects.empty());
    EXPECT_TRUE(CardContainers.empty());
    EXPECT_TRUE(ActionValueDefs.empty());
    EXPECT_TRUE(PlayerList.empty());
    EXPECT_TRUE(ReplayEntries.empty());
    EXPECT_TRUE(TecSymbols.empty());
    EXPECT_TRUE(TecLineTypes.empty());
    EXPECT_TRUE(LegacyStacks.empty());
    EXPECT_TRUE(OnMapObjects.empty());
    EXPECT_TRUE(HexObjects.empty());
    // The stack-image table keeps its length; its lists are emptied (and their bitmaps freed).
    ASSERT_EQ(HexUnitImages.size(), 12u);
    EXPECT_TRUE(HexUnitImages[3].empty());

    // The game undo steps describe the game given up: nothing of it can be undone afterwards.
    EXPECT_TRUE(GameData.GameUndoStack.empty());
    EXPECT_TRUE(GameData.UndoDisplayStates.empty());
    EXPECT_TRUE(Dialogs::Asked().empty());
}

// ClearGameData's first argument keeps the replay log, and its second, an undo read, keeps the
// objects on the map and their stack images. The first call below still empties the game objects
// and leaves the map layers alone.
TEST_F(Reset, GameDataFlags)
{
    LoadMapAndGame();
    // An undo read keeps the objects on the map and their images.
    ClearGameData(false, true);
    EXPECT_EQ(OnMapObjects, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(HexObjects[3], (std::vector<std::int32_t>{0}));
    EXPECT_EQ(HexUnitImages[3].size(), 3u);
    EXPECT_TRUE(ReplayEntries.empty());
    EXPECT_TRUE(GameObjects.empty());
    EXPECT_EQ(MapLayers.size(), 2u);   // the map is not the game's
    EXPECT_EQ(GameData.GameActive, 0);

    // Keeping the replay keeps the log and still empties the players.
    ReplayEntries.resize(4);
    PlayerList.resize(3);
    // The log was refilled to four entries and the players to three, so this call has something to
    // keep and something to drop.
    ClearGameData(true, false);
    EXPECT_EQ(ReplayEntries.size(), 4u);
    EXPECT_TRUE(PlayerList.empty());
    EXPECT_TRUE(OnMapObjects.empty());
    EXPECT_TRUE(HexUnitImages[3].empty());
}

// Only the link data goes: the line-of-sight flag, the hex records and the base maps. Map layers
// and game objects stay.
TEST_F(Reset, MapLinkDataAlone)
{
    LoadMapAndGame();
    ClearMapLinkData();
    EXPECT_EQ(MapData.LosTableBuilt, 0);
    EXPECT_TRUE(HexRecords.empty());
    EXPECT_TRUE(BaseMaps.empty());
    EXPECT_EQ(MapLayers.size(), 2u);
    EXPECT_EQ(GameObjects.size(), 5u);
}

}  // namespace
