// Advancing the turn and naming turns through the "Advance Turn" window's handlers: the turn, the
// names it adds or keeps, the flags it clears, and what it does to the replay log and game undo.
#include "QelTest.h"

#include "core/Layer_store.h"
#include "mapedit/Map_undo.h"
#include "game/Game_file.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_undo.h"
#include "platform/Paths.h"
#include "core/Play_records.h"
#include "play/Play_turns.h"
#include "game/Replay_recording.h"
#include "play/forms/TGMEAdvTrn.h"
#include "state/Game_state.h"
#include "view/mapmain.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Indexes GameObjects directly, so i must be below the number of units the game was built with.
units_struct& O(int i) { return GameObjects[static_cast<std::size_t>(i)]; }

// Gives the turn names in index order, so a name's position is its turn number.
std::vector<QString> Names()
{
    std::vector<QString> out;
    for (const turn_names_struct& t : GameData.TurnNames) out.push_back(t.name);
    return out;
}

void SetNames(const std::vector<QString>& names)
{
    GameData.TurnNames.clear();
    for (const QString& n : names) GameData.TurnNames.push_back({n});
}

// A game at the turn with two units that moved and fought, one replay entry and the window open
// on it.
class AdvanceTurn_ : public ::testing::Test {
protected:
    // The form is made before the game. The window is later built with a pointer to it.
    void SetUp() override
    {
        form_ = std::make_unique<TMainForm>();
        QelTest::MakeSmallGame(2);
        GameName = QStringLiteral("Crossing");
        for (int i = 0; i < 2; ++i) {
            O(i).moved = 1;
            O(i).fought = 1;
        }
    }
    void TearDown() override
    {
        // The window goes first because it was constructed with the form as its parent pointer.
        window_.reset();
        form_.reset();
    }
    // Turn and names are set before construction and FormActivate, because activation reads them.
    // The replay entry is added only after turn 0, so a game at turn 2 starts with exactly one
    // entry.
    TGMEAdvTrn& Open(int turn, const std::vector<QString>& names)
    {
        GameData.CurrentTurn = turn;
        SetNames(names);
        if (turn > 0) RecordMessageReplay(QStringLiteral("before"));
        window_ = std::make_unique<TGMEAdvTrn>(form_.get());
        window_->FormActivate();
        return *window_;
    }
    // With all three boxes clear, advancing should change only the turn and its name.
    static void Untick(TGMEAdvTrn& w)
    {
        w.cbClearReplay->setChecked(false);
        w.cbClearMoves->setChecked(false);
        w.cbClearCmbt->setChecked(false);
    }
    std::unique_ptr<TMainForm> form_;
    std::unique_ptr<TGMEAdvTrn> window_;
};

// The defaults are replay unticked and moves and combat ticked. Editing the text writes straight
// into the name of the edited turn, without any button press.
TEST_F(AdvanceTurn_, AtTurnZeroTheButtonIsOffAndNamesStillEdit)
{
    TGMEAdvTrn& w = Open(0, {"Set-up"});
    EXPECT_EQ(w.lblCurTrn->text(), "Current Turn: 0");
    EXPECT_FALSE(w.btnAdvTrn->isEnabled());
    EXPECT_EQ(w.trnEdt->text(), "Set-up");
    EXPECT_FALSE(w.cbClearReplay->isChecked());
    EXPECT_TRUE(w.cbClearMoves->isChecked());
    EXPECT_TRUE(w.cbClearCmbt->isChecked());
    w.trnEdt->setText("Deployment");
    EXPECT_EQ(Names(), std::vector<QString>({"Deployment"}));
}

// At turn 3, a list of four names gets "Turn 4" appended. A list that already has index 4 ("Dawn")
// keeps it. The label keeps showing 3 because it is set only on activation.
TEST_F(AdvanceTurn_, AdvancingAddsAMissingNameAndKeepsAnExistingOne)
{
    struct Case { std::vector<QString> names, after; };
    const Case cases[] = {
        {{"Turn 0", "Turn 1", "Turn 2", "Turn 3"}, {"Turn 0", "Turn 1", "Turn 2", "Turn 3", "Turn 4"}},
        {{"Turn 0", "Turn 1", "Turn 2", "Turn 3", "Dawn"}, {"Turn 0", "Turn 1", "Turn 2", "Turn 3", "Dawn"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.size());
        TGMEAdvTrn& w = Open(3, c.names);
        EXPECT_TRUE(w.btnAdvTrn->isEnabled());
        w.btnAdvTrn->click();
        EXPECT_EQ(GameData.CurrentTurn, 4);
        EXPECT_EQ(w.EditedTurn, 4);
        EXPECT_EQ(Names(), c.after);
        EXPECT_EQ(w.trnEdt->text(), c.after[4]);
        EXPECT_EQ(w.lblCurTrn->text(), "Current Turn: 3");   // as shown on activation
    }
}

// From turn 5 with two names, one step to 6 fills indices 2 to 6 with "Turn n". Nine steps down
// from 6 stop at 0 rather than going negative.
TEST_F(AdvanceTurn_, StepButtonsFillEveryGapAndStopAtZero)
{
    TGMEAdvTrn& w = Open(5, {"First", "Second"});
    EXPECT_EQ(w.trnEdt->text(), "");        // the game has no name for turn 5
    EXPECT_EQ(Names().size(), 2u);          // and activating adds none
    w.btnAddTrn->click();
    EXPECT_EQ(w.EditedTurn, 6);
    EXPECT_EQ(Names(), std::vector<QString>({"First", "Second", "Turn 2", "Turn 3", "Turn 4", "Turn 5", "Turn 6"}));
    EXPECT_EQ(w.trnEdt->text(), "Turn 6");
    w.trnEdt->setText("Last stand");
    EXPECT_EQ(Names()[6], "Last stand");
    for (int i = 0; i < 9; ++i) w.btnDecTrn->click();
    EXPECT_EQ(w.EditedTurn, 0);
    EXPECT_EQ(w.trnEdt->text(), "First");
}

// Accepting without advancing leaves the names, the turn, the empty undo stack and the single
// replay entry as they were.
TEST_F(AdvanceTurn_, DoneAloneChangesNothing)
{
    TGMEAdvTrn& w = Open(2, {"Turn 0", "Morning", "Noon"});
    w.Ok->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(Names(), std::vector<QString>({"Turn 0", "Morning", "Noon"}));
    EXPECT_EQ(GameData.CurrentTurn, 2);
    EXPECT_TRUE(GameData.GameUndoStack.empty());
    EXPECT_EQ(ReplayEntries.size(), 1u);
}

// The advance is recorded as one undo step of kind 1. Undoing it restores both the turn and the
// two-name list.
TEST_F(AdvanceTurn_, UntickedOnlyTheTurnAndItsNameChangeAndOneUndoTakesThemBack)
{
    TGMEAdvTrn& w = Open(1, {"Turn 0", "Turn 1"});
    Untick(w);
    w.btnAdvTrn->click();
    EXPECT_EQ(GameData.CurrentTurn, 2);
    EXPECT_EQ(Names().back(), "Turn 2");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(O(i).moved, 1);
        EXPECT_EQ(O(i).fought, 1);
    }
    ASSERT_EQ(ReplayEntries.size(), 1u);
    ASSERT_EQ(GameData.GameUndoStack.size(), 1u);
    EXPECT_EQ(GameData.GameUndoStack[0].undoKind, 1);
    EXPECT_EQ(GameData.GameUndoStack[0].caption, "Advance Turn");
    EXPECT_EQ(form_->UnDoIt->toolTip(), "Advance Turn");

    ASSERT_TRUE(UndoGameStep(GameUndoRead::Whole));
    EXPECT_EQ(GameData.CurrentTurn, 1);
    EXPECT_EQ(Names().size(), 2u);
}

// Removing the start-point file first shows that the advance itself writes it. Files 0 to 2 cover
// both pushed snapshots and the next slot.
TEST_F(AdvanceTurn_, TheTickedBoxesClearTheFlagsAndTheReplayWithTheUndoList)
{
    TGMEAdvTrn& w = Open(1, {"Turn 0", "Turn 1"});
    // Two earlier steps whose snapshots carry the old log.
    for (int i = 0; i < 2; ++i) {
        BeginGameUndoStep(100, QStringLiteral("Unit Movement"));
        ASSERT_TRUE(PushGameUndo());
    }
    ASSERT_TRUE(LocalFileExists(GameUndoFile(1)));
    QFile::remove(ToLocalPath(ReplayStartPointPath()));
    w.cbClearReplay->setChecked(true);
    w.btnAdvTrn->click();
    EXPECT_EQ(GameData.CurrentTurn, 2);
    EXPECT_TRUE(ReplayEntries.empty());
    EXPECT_TRUE(LocalFileExists(ReplayStartPointPath()));
    EXPECT_TRUE(GameData.GameUndoStack.empty());
    for (int n = 0; n < 3; ++n) EXPECT_FALSE(LocalFileExists(GameUndoFile(n))) << n;
    EXPECT_FALSE(form_->UnDoIt->isEnabled());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(O(i).moved, 0);
        EXPECT_EQ(O(i).fought, 0);
    }
    // The window stays open: a second press advances once more.
    w.btnAdvTrn->click();
    EXPECT_EQ(GameData.CurrentTurn, 3);
    EXPECT_EQ(w.trnEdt->text(), "Turn 3");
}

// Missing indices are filled as "Turn n" up to the argument. Arguments at or below the last index,
// including negatives, add nothing.
TEST(TurnNames, AddTurnNamesUpToAppendsByIndexAndKeepsWhatIsThere)
{
    SetNames({"Dawn"});
    AddTurnNamesUpTo(2);
    EXPECT_EQ(Names(), std::vector<QString>({"Dawn", "Turn 1", "Turn 2"}));
    AddTurnNamesUpTo(1);
    AddTurnNamesUpTo(-1);
    EXPECT_EQ(Names().size(), 3u);
}

}  // namespace
