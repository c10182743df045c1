// The unit commands of the main window over the sample game: "Place Units" and the press that
// places, "Units" as one undo step, and a structured move started from the game pop-up.
#include "GameFormFixture.h"
#include "core/Layer_store.h"
#include "game/Game_objects.h"
#include "game/Game_utilities.h"
#include "game/forms/TGMEGetUnitFromTemplate.h"
#include "game/forms/TGMEUnits.h"
#include "platform/Dialogs.h"
#include "core/Play_records.h"
#include "game/Replay_recording.h"
#include "play/forms/TDsnPnl_MoveUnits.h"
#include "game/forms/TDsnPnl_PlaceUnits.h"
#include "play/forms/TGMELocSelUnits.h"
#include "state/View_state.h"
#include "render/Renderer.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

class UnitCommands : public GameForm {
protected:
    TMainForm* Open()
    {
        TMainForm* f = CreateWithGame();
        DsnPnl_PlaceUnits = new TDsnPnl_PlaceUnits(f);
        DsnPnl_MoveUnits = new TDsnPnl_MoveUnits(f);
        GMELocSelUnits = new TGMELocSelUnits(f);
        GMEUnits = new TGMEUnits(f);
        GMEGetUnitFromTemplate = new TGMEGetUnitFromTemplate(f);
        GameData.CurrentTurn = 1;
        SetProgramMode(f, 3);
        ResetReplay();
        return f;
    }
    void TearDown() override
    {
        DsnPnl_PlaceUnits = nullptr;
        DsnPnl_MoveUnits = nullptr;
        GMELocSelUnits = nullptr;
        GMEUnits = nullptr;
        GMEGetUnitFromTemplate = nullptr;
        GameForm::TearDown();
    }
};

TEST_F(UnitCommands, PlaceUnitsOpensThePanelAndAPressPlacesTheTickedUnits)
{
    TMainForm* f = Open();
    const int reserve = Find("5th");
    ASSERT_GE(reserve, 0);
    f->Item("MM_PlaceUnits")->trigger();
    EXPECT_EQ(DesignMode, 30);
    EXPECT_FALSE(DsnPnl_PlaceUnits->isHidden());
    EXPECT_EQ(DsnPnl_PlaceUnits->DrawGrid->rowCount(), 2);   // the blue pool and "Open Units"
    EXPECT_EQ(PlaceUnitsSelection, std::vector<int>{reserve});
    EXPECT_EQ(f->StatusBar->text(), QStringLiteral("Click Hex to Place/Move Unit "));
    const std::size_t steps = GameData.GameUndoStack.size();
    const int target = Loc(5, 5);
    Press(f, target);
    EXPECT_EQ(GameObjects[static_cast<std::size_t>(reserve)].location, target);
    EXPECT_EQ(GameData.GameUndoStack.size(), steps + 1);
    ASSERT_FALSE(ReplayEntries.empty());
    EXPECT_EQ(ReplayEntries.back().entryKind, ReplayAddUnits);
    EXPECT_TRUE(PlaceUnitsSelection.empty());
    EXPECT_EQ(DsnPnl_PlaceUnits->unitcb->count(), 0);
    // "Done" closes the panel and leaves the tool mode.
    DsnPnl_PlaceUnits->dneBtnClick();
    EXPECT_EQ(DesignMode, 0);
}

TEST_F(UnitCommands, UnitsIsOneUndoStepDroppedWhenNothingChanged)
{
    TMainForm* f = Open();
    const std::size_t steps = GameData.GameUndoStack.size();
    Dialogs::QueueModal(-1);
    f->Item("MM_CreateUnits")->trigger();
    EXPECT_EQ(GameData.GameUndoStack.size(), steps);
    Dialogs::QueueModal(1);
    f->Item("MM_CreateUnits")->trigger();
    ASSERT_EQ(GameData.GameUndoStack.size(), steps + 1);
    EXPECT_EQ(GameData.GameUndoStack.back().caption, QStringLiteral("Edit Units"));
    // The pop-up's "Edit Units" lists the location pressed.
    Press(f, Loc(22, 15), Qt::RightButton);
    Dialogs::QueueModal(-1);
    f->Item("gmePopEditUnits")->trigger();
    EXPECT_EQ(GMEUnits->ShownObjects.size(), 3u);
    EXPECT_EQ(GameData.GameUndoStack.size(), steps + 1);
}

TEST_F(UnitCommands, AStackIsWalkedTwoStepsAndOneIsUndone)
{
    TMainForm* f = Open();
    const int start = Loc(22, 15);
    Press(f, start, Qt::RightButton);
    f->Item("gmePopMoveUnits")->trigger();
    EXPECT_EQ(DesignMode, 32);
    EXPECT_EQ(SelectedUnits.size(), 3u);
    EXPECT_FALSE(GMELocSelUnits->isHidden());
    EXPECT_EQ(GMELocSelUnits->Units, SelectedUnits);
    EXPECT_EQ(DsnPnl_MoveUnits->unitcb->count(), 3);
    EXPECT_EQ(DsnPnl_MoveUnits->lblHex->text(), QStringLiteral("Loc: ") + QString::number(start));
    const std::vector<int> units = SelectedUnits;
    const std::size_t steps = GameData.GameUndoStack.size();
    const std::size_t entries = ReplayEntries.size();

    Press(f, start + 1);
    EXPECT_TRUE(GMELocSelUnits->isHidden());
    Press(f, start + 1);   // the current location: the window again, nothing moves
    EXPECT_FALSE(GMELocSelUnits->isHidden());
    Press(f, start + 2);
    for (int u : units) EXPECT_EQ(GameObjects[static_cast<std::size_t>(u)].location, start + 2);
    EXPECT_EQ(MovePath, (std::vector<int>{start, start + 1, start + 2}));
    EXPECT_EQ(GameData.GameUndoStack.size(), steps + 2);
    EXPECT_EQ(ReplayEntries.size(), entries + 2);

    f->UnDoItClick();
    for (int u : units) EXPECT_EQ(GameObjects[static_cast<std::size_t>(u)].location, start + 1);
    EXPECT_EQ(MovePath, (std::vector<int>{start, start + 1}));
    EXPECT_EQ(StructuredMoveHex, start + 1);

    DsnPnl_MoveUnits->close();
    EXPECT_EQ(DesignMode, 0);
    EXPECT_EQ(StructuredMoveActive, 0);
    EXPECT_TRUE(SelectedUnits.empty());
    EXPECT_TRUE(GMELocSelUnits->isHidden());
}

}  // namespace
