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
#include "render/Unit_stacks.h"
#include "state/Stack_marks.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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
    // The pop-up's "Edit Units" lists the location pressed, behind a step of its own that is
    // dropped when nothing changed.
    Press(f, Loc(22, 15), Qt::RightButton);
    Dialogs::QueueModal(-1);
    f->Item("gmePopEditUnits")->trigger();
    EXPECT_EQ(GMEUnits->ShownObjects.size(), 3u);
    EXPECT_EQ(GameData.GameUndoStack.size(), steps + 1);
}

// A drag, then an edit from the pop-up: the first Undo takes back the edit alone, under its own
// caption, and the second the drag.
TEST_F(UnitCommands, AnEditFromThePopupIsUndoneApartFromTheMoveBeforeIt)
{
    TMainForm* f = Open();
    const int unit = Find("7th"), from = Loc(20, 14), to = Loc(21, 14);
    ASSERT_GE(unit, 0);
    ASSERT_EQ(GameObjects[std::size_t(unit)].location, from);
    PressAt(f, from, Qt::LeftButton);
    f->dragDropTimerTimer();
    int x = 0, y = 0;
    GetHexScreenPos(to, x, y, true);
    f->MapWinMouseMove(Qt::NoModifier, x, y);
    f->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
    ASSERT_EQ(GameObjects[std::size_t(unit)].location, to);
    const QString id = GameObjects[std::size_t(unit)].id;

    Press(f, to, Qt::RightButton);
    Dialogs::QueueModal([](QDialog*) {
        GMEUnits->edtID->setText(QStringLiteral("Renamed"));   // typed
        GMEUnits->edtIDChange();
        GMEUnits->btnOkClick();
        return GMEUnits->result();
    });
    f->Item("gmePopEditUnits")->trigger();
    ASSERT_EQ(GameObjects[std::size_t(unit)].id, QStringLiteral("Renamed"));
    EXPECT_EQ(f->UnDoIt->toolTip(), QStringLiteral("Edit Units"));

    f->UnDoItClick();
    EXPECT_EQ(GameObjects[std::size_t(unit)].id, id);
    EXPECT_EQ(GameObjects[std::size_t(unit)].location, to);   // the move stays
    f->UnDoItClick();
    EXPECT_EQ(GameObjects[std::size_t(unit)].location, from);
}

// The map shows what the units editor changed once it closes with "Ok"; a new or cleared hidden
// symbol (what the stack shows to those who may not see the piece) rebuilds the stack too.
TEST_F(UnitCommands, TheMapShowsTheEditorsChangesWhenItCloses)
{
    TMainForm* f = Open();
    const int unit = Find("7th");
    const int at = Loc(20, 14);
    CentreViewOnHex(at);
    RefreshMap(f);
    const QImage before = MapWinBitmap->Image().copy();
    // What the editor does while it is up when another symbol is picked: the record, and its
    // stack marked.
    GameObjects[std::size_t(unit)].symbol = 0;
    MarkHexStacksForRebuild(at);
    ASSERT_EQ(MapWinBitmap->Image(), before);
    Dialogs::QueueModal(1);
    f->Item("MM_CreateUnits")->trigger();
    EXPECT_NE(MapWinBitmap->Image(), before);

    ShowUnitsEditor(GMEUnits, unit, -1);
    ASSERT_EQ(GMEUnits->EditedObject, unit);
    const std::function<void()> changes[] = {
        [] {
            Dialogs::QueueModal(1);   // the symbol picker, a symbol picked
            GMEUnits->Image2Click();
        },
        [] { GMEUnits->Image2RightClick(); },
    };
    for (const auto& change : changes) {
        RefreshMap(f);
        ASSERT_TRUE(StacksRebuiltSinceDrawn().locations.empty());
        change();
        const std::vector<int>& rebuilt = StacksRebuiltSinceDrawn().locations;
        EXPECT_TRUE(StacksRebuiltSinceDrawn().all || std::find(rebuilt.begin(), rebuilt.end(), at) != rebuilt.end());
    }
}

// The place-units panel's preview after the units editor gave the previewed unit another symbol
// (from the panel's "Edit Units" or from the menu while the panel is open): the new picture under
// the unit's name.
TEST_F(UnitCommands, ThePlaceUnitsPreviewShowsTheSymbolTheEditorGave)
{
    TMainForm* f = Open();
    const int reserve = Find("5th");
    f->Item("MM_PlaceUnits")->trigger();
    ASSERT_EQ(PanelPreviewUnit, reserve);
    const auto picture = [] { return DsnPnl_PlaceUnits->Image1->pixmap().toImage(); };
    const std::function<void()> editors[] = {
        [] { DsnPnl_PlaceUnits->btnEditUnit->click(); },
        [f] { f->Item("MM_CreateUnits")->trigger(); },
    };
    int symbol = GameObjects[std::size_t(reserve)].symbol;
    for (const auto& edit : editors) {
        const QImage before = picture();
        symbol = symbol == 0 ? 1 : 0;
        GameObjects[std::size_t(reserve)].symbol = symbol;   // what the editor did while it was up
        Dialogs::QueueModal(1);
        edit();
        EXPECT_NE(picture(), before);
        const QImage shown = picture();
        DsnPnl_PlaceUnits->ShowPreview();   // drawn afresh from the record
        EXPECT_EQ(picture(), shown);
        EXPECT_EQ(DsnPnl_PlaceUnits->lblSymNam->text(), GetObjectDescription(reserve, false, false));
    }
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
