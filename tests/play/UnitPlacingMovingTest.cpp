// Placing units from the pools and walking a stack step by step: what the lists offer, the
// placement, the structured move's steps, the move into a pool, and the two panels and the
// select-units window that show it.
#include "QelTest.h"

#include "core/Layer_store.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/forms/TGMEUnits.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "core/Play_records.h"
#include "game/Replay_recording.h"
#include "play/forms/TDsnPnl_MoveUnits.h"
#include "game/forms/TDsnPnl_PlaceUnits.h"
#include "play/forms/TGMELocSelUnits.h"
#include "play/Unit_moving.h"
#include "play/Unit_placing.h"
#include "state/View_state.h"
#include "symbols/Symbol_sets.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

units_struct& O(int i) { return GameObjects[static_cast<std::size_t>(i)]; }

int Make(int kind, int owner, int location, int pool = -1)
{
    const int i = NewObject(kind);
    O(i).owner = owner;
    O(i).location = location;
    O(i).forcePool = pool;
    O(i).id = QStringLiteral("U") + QString::number(i);
    return i;
}

// A 6 x 6 map; players 0 "Red" (logged on) and 1 "Blue"; pool 0 Red's, pool 1 Blue's.
class PlayFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        MapData.MapCols = 6;
        MapData.MapRows = 6;
        MapData.MapHexCount = 36;
        MapData.MapLoaded = 1;
        TerrainSymbolSets.resize(1);
        TerrainSymbolSets[0].GridKind = 1;
        PlayerList.resize(2);
        PlayerList[0].name = QStringLiteral("Red");
        PlayerList[1].name = QStringLiteral("Blue");
        GameData.AllianceLists.resize(2);
        GameData.ForcePoolList.resize(2);
        GameData.ForcePoolList[0].name = QStringLiteral("Red Pool");
        GameData.ForcePoolList[0].controller = 0;
        GameData.ForcePoolList[1].name = QStringLiteral("Blue Pool");
        GameData.ForcePoolList[1].controller = 1;
        GameData.CurrentPlayer = 0;
        GameData.CurrentTurn = 1;
        ProgramMode = 3;
    }
    static std::vector<int> Ids(const QListWidget* list)
    {
        std::vector<int> checked;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked) checked.push_back(i);
        return checked;
    }
};

using UnitPlacing = PlayFixture;

TEST_F(UnitPlacing, ThePoolListsOfferOffMapUnitsOnly)
{
    const int open = Make(1, 0, -1);          // 0: no pool
    const int badPool = Make(1, 0, -1, 7);    // 1: a pool index out of range counts as none
    const int edge = Make(1, 0, 36);          // 2: location MapHexCount is off the map
    Make(1, 0, 3);                            // 3: on the map
    Make(2, 0, -1);                           // 4: a card
    Make(4, 0, -1);                           // 5: a template
    const int pooled = Make(1, 0, -1, 0);     // 6
    const int freed = Make(1, 0, -1);         // 7: a freed slot
    O(freed).kind = -1;
    const int blueHidden = Make(1, 1, -1);    // 8: Blue hides his pieces from Red
    PlayerList[1].useHiddenPieces = 1;
    const int blueOpen = Make(1, 1, -1, 1);   // 9: in Blue's pool, seen

    EXPECT_EQ(OffMapUnitsOfPool(-1), (std::vector<int>{open, badPool, edge}));
    EXPECT_EQ(OffMapUnitsOfPool(0), std::vector<int>{pooled});
    EXPECT_TRUE(OffMapUnitsOfPool(2).empty());
    EXPECT_TRUE(OffMapUnitsOfPool(-2).empty());
    // In play Red places his own units only; at set-up every unit he sees, until a password
    // limits the lists to own objects.
    EXPECT_TRUE(OffMapUnitsOfPool(1).empty());
    GameData.CurrentTurn = 0;
    EXPECT_EQ(OffMapUnitsOfPool(1), std::vector<int>{blueOpen});
    PlayerList[1].password = QStringLiteral("x");
    EXPECT_TRUE(OffMapUnitsOfPool(1).empty());
    GameData.CurrentTurn = 1;
    (void)blueHidden;

    // The rows: Red's pools, then "Open Units"; a player without pools has that row alone.
    EXPECT_EQ(PlacePoolRows(0), (std::vector<int>{0, -1}));
    GameData.ForcePoolList[0].controller = 1;
    EXPECT_EQ(PlacePoolRows(0), std::vector<int>{-1});
}

TEST_F(UnitPlacing, APlacementIsOneEntryAndOneUndoStepAndOutsideTheMapNothing)
{
    for (int i = 0; i < 3; ++i) Make(1, 0, -1);
    PlaceUnitsSelection = {0, 2};
    for (int outside : {-1, 36, 63000}) EXPECT_FALSE(PlaceSelectedUnits(outside));
    EXPECT_TRUE(ReplayEntries.empty());
    EXPECT_TRUE(GameData.GameUndoStack.empty());
    ASSERT_TRUE(PlaceSelectedUnits(14));
    ASSERT_EQ(ReplayEntries.size(), 1u);
    EXPECT_EQ(ReplayEntries[0].entryKind, ReplayAddUnits);
    EXPECT_EQ(ReplayEntries[0].entryLocation, 14);
    EXPECT_EQ(ReplayEntries[0].entryObjects, (std::vector<int>{0, 2}));
    ASSERT_EQ(GameData.GameUndoStack.size(), 1u);
    EXPECT_EQ(GameData.GameUndoStack[0].caption, QStringLiteral("Unit Placement"));
    EXPECT_EQ(O(0).location, 14);
    EXPECT_EQ(O(2).location, 14);
    EXPECT_EQ(O(1).location, -1);
    PlaceUnitsSelection.clear();
    EXPECT_FALSE(PlaceSelectedUnits(15));
}

TEST_F(UnitPlacing, ThePanelTicksAllOnOpeningAndNothingAfterARefresh)
{
    for (int i = 0; i < 3; ++i) Make(1, 0, -1);
    Make(1, 0, -1, 0);
    TDsnPnl_PlaceUnits panel;
    InitPlaceUnitsPanel(&panel);
    ASSERT_EQ(panel.PoolRows, (std::vector<int>{0, -1}));
    EXPECT_EQ(panel.DrawGrid->item(1, 1)->text(), QStringLiteral("Open Units"));
    EXPECT_EQ(panel.DrawGrid->item(0, 1)->text(), QStringLiteral("Red Pool"));
    EXPECT_EQ(panel.ListedUnits, std::vector<int>{3});   // the first row the first time
    EXPECT_EQ(PlaceUnitsSelection, std::vector<int>{3});
    panel.DrawGrid->setCurrentCell(1, 0);
    panel.DrawGridClick();   // a pool row selects all of its units
    EXPECT_EQ(panel.ListedUnits, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(PlaceUnitsSelection, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Ids(panel.unitcb), (std::vector<int>{0, 1, 2}));
    // Unticking one in the list.
    panel.unitcb->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(PlaceUnitsSelection, (std::vector<int>{0, 2}));
    // "All/None": with any ticked it clears, with none it ticks all.
    panel.btnSelAllClick();
    EXPECT_TRUE(PlaceUnitsSelection.empty());
    EXPECT_TRUE(Ids(panel.unitcb).empty());
    panel.btnSelAllClick();
    EXPECT_EQ(PlaceUnitsSelection, (std::vector<int>{0, 1, 2}));
    // After a placement the rest is listed unticked and a second press places nothing.
    ASSERT_TRUE(PlaceSelectedUnits(7));
    RefreshPlaceUnitsList(&panel);
    EXPECT_TRUE(panel.ListedUnits.empty());
    EXPECT_TRUE(PlaceUnitsSelection.empty());
    EXPECT_FALSE(PlaceSelectedUnits(8));
    // Without a unit the preview is the empty picture, at least one pixel, also with no terrain set.
    EXPECT_EQ(PanelPreviewUnit, -1);
    EXPECT_EQ(panel.lblSymNam->text(), QStringLiteral("-"));
    TerrainSymbolSets.clear();
    InitPlaceUnitsPanel(&panel);
    ASSERT_NE(panel.PreviewBitmap, nullptr);
    EXPECT_GE(panel.PreviewBitmap->Width(), 1);
    EXPECT_GE(panel.PreviewBitmap->Height(), 1);
}

TEST_F(UnitPlacing, EditUnitsWithoutAChangeLeavesTheUndoList)
{
    Make(1, 0, -1);
    auto editor = std::make_unique<TGMEUnits>();
    GMEUnits = editor.get();
    TDsnPnl_PlaceUnits panel;
    InitPlaceUnitsPanel(&panel);
    Dialogs::QueueModal(-1);
    panel.btnEditUnitClick();
    EXPECT_TRUE(GameData.GameUndoStack.empty());
    Dialogs::QueueModal(1);
    panel.btnEditUnitClick();
    ASSERT_EQ(GameData.GameUndoStack.size(), 1u);
    EXPECT_EQ(GameData.GameUndoStack[0].undoKind, 1100);
    EXPECT_EQ(GameData.GameUndoStack[0].caption, QStringLiteral("Edit Units"));
    EXPECT_EQ(editor->EditedObject, 0);   // the panel's unit
    GMEUnits = nullptr;
}

class UnitMoving : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        for (int i = 0; i < 3; ++i) Make(1, 0, 14);   // 0..2: Red's stack
        Make(1, 1, 14);                                 // 3: Blue's, at the same place
        Make(2, 0, 14);                                 // 4: a card
        RebuildOnMapObjects();
    }
};

TEST_F(UnitMoving, AMoveStartsWithTheViewersUnitsOfTheLocation)
{
    // Blue hides his pieces and Red's search ranges reach nothing: Blue's unit is not offered.
    PlayerList[1].useHiddenPieces = 1;
    PlayerList[0].searchShort = -1;
    PlayerList[0].searchLong = -1;
    BeginStructuredMove(14);
    EXPECT_EQ(SelectedUnits, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(StructuredMoveActive, 1);
    EXPECT_EQ(StructuredMoveHex, 14);
    EXPECT_EQ(MovePath, std::vector<int>{14});
    EXPECT_EQ(MapData.HighlightHexes[0], 14);
    // Seen, but another player's: never his to move, whether or not anybody has a password; a game
    // master moves every unit he sees.
    PlayerList[1].useHiddenPieces = 0;
    EXPECT_EQ(MovableUnitsAt(14), (std::vector<int>{0, 1, 2}));
    PlayerList[1].password = QStringLiteral("x");
    EXPECT_EQ(MovableUnitsAt(14), (std::vector<int>{0, 1, 2}));
    PlayerList[0].gameMaster = 1;
    EXPECT_EQ(MovableUnitsAt(14), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(UnitMoving, StepsByAdjacencyAndProgramMode)
{
    // Location 14 is column 2, row 2 of the 6 x 6 map.
    struct Case { int grid; int limit; int target; bool moves; };
    const Case cases[] = {
        {1, 0, 26, true},    // any location without the limit
        {1, 1, 26, false},   // two rows down
        {1, 1, 20, true},    // south on hex columns
        {1, 1, 15, true},    // south-east of an even column
        {1, 1, 21, false},
        {3, 1, 21, true},    // a diagonal neighbour on squares
        {3, 1, 22, false},
        {1, 1, 36, false},   // off the map
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        QelTest::ResetProgramState();
        SetUp();
        TerrainSymbolSets[0].GridKind = c.grid;
        MoveAdjacentOnly = c.limit;
        BeginStructuredMove(14);
        EXPECT_EQ(StructuredMoveStep(c.target) == MoveStepResult::Moved, c.moves);
        EXPECT_EQ(O(0).location, c.moves ? c.target : 14);
        EXPECT_EQ(StructuredMoveHex, c.moves ? c.target : 14);
        EXPECT_EQ(MovePath.size(), c.moves ? 2u : 1u);
    }
    // Two steps: two undo steps; entries in Game Play only; the current location asks again.
    for (int mode : {3, 2}) {
        QelTest::ResetProgramState();
        SetUp();
        ProgramMode = static_cast<std::uint8_t>(mode);
        BeginStructuredMove(14);
        EXPECT_EQ(StructuredMoveStep(14), MoveStepResult::ReopenSelection);
        EXPECT_EQ(StructuredMoveStep(15), MoveStepResult::Moved);
        EXPECT_EQ(StructuredMoveStep(16), MoveStepResult::Moved);
        EXPECT_EQ(MovePath, (std::vector<int>{14, 15, 16}));
        EXPECT_EQ(GameData.GameUndoStack.size(), 2u);
        EXPECT_EQ(GameData.GameUndoStack[1].caption, QStringLiteral("Unit Movement"));
        EXPECT_EQ(O(1).moved, 1);
        EXPECT_EQ(O(4).location, 14);   // the card stays
        EXPECT_EQ(ReplayEntries.size(), mode == 3 ? 2u : 0u);
        SelectedUnits.clear();
        EXPECT_EQ(StructuredMoveStep(17), MoveStepResult::Nothing);
    }
}

TEST_F(UnitMoving, IntoAPoolTheUnitsLeaveTheMapAndTheMoveIsRecorded)
{
    BeginStructuredMove(14);
    SelectedUnits = {0, 2};
    EXPECT_FALSE(MoveSelectedUnitsToPool(2));
    EXPECT_FALSE(MoveSelectedUnitsToPool(-1));
    ASSERT_TRUE(MoveSelectedUnitsToPool(1));
    EXPECT_EQ(O(0).location, -1);
    EXPECT_EQ(O(0).forcePool, 1);
    EXPECT_EQ(O(2).forcePool, 1);
    EXPECT_EQ(O(1).location, 14);
    EXPECT_EQ(MovePath, (std::vector<int>{14, -2}));
    ASSERT_EQ(GameData.GameUndoStack.size(), 1u);
    EXPECT_EQ(GameData.GameUndoStack[0].undoKind, 200);
    ASSERT_EQ(ReplayEntries.size(), 1u);
    EXPECT_EQ(ReplayEntries[0].entryKind, ReplayForcePool);
    EXPECT_EQ(ReplayEntries[0].entryObjects, (std::vector<int>{0, 2}));
    SelectedUnits.clear();
    EXPECT_FALSE(MoveSelectedUnitsToPool(0));
}

TEST_F(UnitMoving, ThePanelAndTheWindowMirrorTheSelection)
{
    TDsnPnl_MoveUnits panel;
    TGMELocSelUnits window;
    DsnPnl_MoveUnits = &panel;
    GMELocSelUnits = &window;
    DesignMode = 32;
    PlayerList[1].password = QStringLiteral("x");   // Blue's unit is his own business
    BeginStructuredMove(14);
    InitMoveUnitsPanel(&panel, 14);
    ShowUnitsAtLocation(&window, 14);
    window.show();
    EXPECT_EQ(panel.lblHex->text(), QStringLiteral("Loc: 14"));
    EXPECT_EQ(panel.ListedUnits, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Ids(panel.unitcb), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(window.Units, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(window.DrawGrid->rowCount(), 1);
    EXPECT_EQ(panel.PoolRows, std::vector<int>{0});
    // Unticked in the window: unticked in the panel.
    window.DrawGridClick(1, 0);
    EXPECT_EQ(SelectedUnits, (std::vector<int>{0, 2}));
    EXPECT_EQ(Ids(panel.unitcb), (std::vector<int>{0, 2}));
    // Ticked in the panel: selected in the window.
    panel.unitcb->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(SelectedUnits, (std::vector<int>{0, 2, 1}));
    panel.btnClearAllClick();
    EXPECT_TRUE(SelectedUnits.empty());
    EXPECT_TRUE(Ids(panel.unitcb).empty());
    panel.btnSelAllClick();
    EXPECT_EQ(SelectedUnits, (std::vector<int>{0, 1, 2}));
    panel.cbCellByCell->setChecked(true);
    panel.cbCellByCellClick();
    EXPECT_EQ(MoveAdjacentOnly, 1);
    // Five units make two rows of the window.
    Make(1, 0, 14);
    Make(1, 0, 14);
    RebuildOnMapObjects();
    ShowUnitsAtLocation(&window, 14);
    EXPECT_EQ(window.DrawGrid->rowCount(), 2);
    window.hide();
    DsnPnl_MoveUnits = nullptr;
    GMELocSelUnits = nullptr;
    DesignMode = 0;
}

}  // namespace
