// The force pool editor: its lists, its actions and what it records.
#include "QelTest.h"

#include "core/Layer_store.h"
#include "core/Program_folders.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Gme_forcepool_stuff.h"
#include "game/forms/TForcePools.h"
#include "game/forms/TGMEUnits.h"
#include "platform/Dialogs.h"
#include "core/Play_records.h"
#include "game/Replay_recording.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

namespace {

using Ints = std::vector<int>;

// Players Blue (0) and Red (1); pools 0 "North" and 1 "South"; units 0 and 1 of Blue, 2 of Red,
// a card (3) and a template (4) of Blue. Unit 0 stands in pool 0, unit 2 too.
class PoolEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Builds a 3 by 3 map with nine locations, two players and two pools, then the objects in
        // this order so their indices are fixed: NewObject returns the new index, so the three
        // kind-1 objects become 0, 1 and 2, the kind-2 object 3 and the kind-4 object 4.
        MapData.MapCols = MapData.MapRows = 3;
        MapData.MapHexCount = 9;
        PlayerList.resize(2);
        PlayerList[0].name = "Blue";
        PlayerList[1].name = "Red";
        GameData.AllianceLists.resize(2);
        GameData.CurrentPlayer = 0;
        NewForcePool();
        NewForcePool();
        GameData.ForcePoolList[0].name = "North";
        GameData.ForcePoolList[1].name = "South";
        // Owners 0, 0, 1 give units 0 and 1 to Blue and unit 2 to Red; ids come from the index, so
        // they read U0, U1 and U2.
        for (int owner : {0, 0, 1}) {
            const int u = NewObject(1);
            GameObjects[u].owner = owner;
            GameObjects[u].id = QStringLiteral("U%1").arg(u);
        }
        NewObject(2);
        NewObject(4);
        // Must follow the object loop, because it refers to indices 0 and 2, which exist only once
        // the objects have been made.
        AssignObjectsToForcePool(0, {0, 2});
    }
    // Returns one 0 or 1 per row in list order, so {0, 1} means that only the second row is
    // ticked.
    static Ints Rows(const QListWidget* list)
    {
        Ints ticked;
        for (int i = 0; i < list->count(); ++i) ticked.push_back(list->item(i)->checkState() == Qt::Checked);
        return ticked;
    }
    // Builds the ten-slot 0/1 vector that replay entries carry as entryFlags; for example,
    // Flags({2, 5}) has 1 at indices 2 and 5 and 0 elsewhere. Every index given must be below 10,
    // because the vector is indexed without a check.
    static Ints Flags(std::initializer_list<int> on)
    {
        Ints f(10, 0);
        for (int i : on) f[static_cast<std::size_t>(i)] = 1;
        return f;
    }
};

TEST_F(PoolEditor, OpensOnTheFirstPoolWithItsUnitsAndTheCandidates)
{
    TForcePools form;
    form.FormActivate();
    EXPECT_EQ(form.CurrentPool, 0);
    EXPECT_EQ(form.lbPools->count(), 2);
    EXPECT_EQ(form.edtPoolNam->text(), "North");
    EXPECT_EQ(form.lblPoolUnits->text(), "North");
    EXPECT_EQ(form.PoolUnitRows, (Ints{0, 2}));
    EXPECT_EQ(form.lbPoolUnits->item(0)->text(), "U0 Game Piece 1");
    // Three actions for pool 0: the third one names the other pool, South. None is selected at
    // first, so the action button stays off.
    EXPECT_EQ(form.cmboActions->count(), 3);
    EXPECT_EQ(form.cmboActions->itemText(2), "Transfer to South");
    EXPECT_EQ(form.cmboActions->currentIndex(), -1);
    EXPECT_FALSE(form.btnAction->isEnabled());
    // Three entries for two players; index 2 is the entry that later sets a pool's controller to
    // 200.
    EXPECT_EQ(form.cbPoolPlr->count(), 3);
    EXPECT_EQ(form.cbPoolPlr->currentText(), "Blue");
    EXPECT_EQ(form.gmePlrCombo->currentIndex(), 0);
    // Blue's units only (the filter is preset to him), never cards or templates.
    EXPECT_EQ(form.AllUnitRows, (Ints{0, 1}));
    // A candidate that already stands in a pool shows that pool's name in brackets.
    EXPECT_TRUE(form.lbAllUnits->item(0)->text().contains("[North]"));
    // A rebuild keeps the ticks of the units still listed; showing the window again clears them.
    form.lbAllUnits->item(1)->setCheckState(Qt::Checked);
    // Calling the handler with the unchanged index forces a rebuild of the candidate list without
    // changing the filter.
    form.gmePlrComboChange(form.gmePlrCombo->currentIndex());
    EXPECT_EQ(Rows(form.lbAllUnits), (Ints{0, 1}));
    form.FormActivate();
    EXPECT_EQ(Rows(form.lbAllUnits), (Ints{0, 0}));

    // A pool without pools: every pool control off.
    GameData.ForcePoolList.clear();
    // Releases every unit, so that no object still points at a pool index that no longer exists.
    for (units_struct& o : GameObjects) o.forcePool = -1;
    form.FormActivate();
    EXPECT_EQ(form.CurrentPool, -1);
    EXPECT_FALSE(form.pnlPool->isEnabled());
    EXPECT_FALSE(form.btnFPRem->isEnabled());
    EXPECT_FALSE(form.btnAddToPool->isEnabled());
    EXPECT_FALSE(form.cmboActions->isEnabled());
    EXPECT_EQ(form.lbPoolUnits->count(), 0);
}

TEST_F(PoolEditor, CandidatesFollowTheFilterRightsAndVisibility)
{
    // With Red using hidden pieces and pool 0 always hidden, Red's unit 2 in that pool is hidden
    // from other viewers.
    PlayerList[1].useHiddenPieces = 1;
    GameData.ForcePoolList[0].piecesAlwaysHidden = 1;  // Red's unit 2 is hidden from Blue
    struct Case {
        const char* name;
        int viewer;
        int gameMaster;
        int filter;
        bool password;
        Ints units;
    };
    // Each case sets the viewer (CurrentPlayer), Blue's game-master flag, the player filter and
    // whether Red has a password, then gives the expected candidates. For example, "game master
    // choosing Red" filters on player 1 and yields only unit 2.
    const Case cases[] = {
        {"Blue, no filter", 0, 0, -1, false, {0, 1}},
        {"Blue filtering Red", 0, 0, 1, false, {}},
        {"Blue, password game, no filter", 0, 0, -1, true, {0, 1}},
        {"game master choosing himself", 0, 1, 0, true, {0, 1, 2}},
        {"game master choosing Red", 0, 1, 1, true, {2}},
        {"Red sees his own", 1, 0, 1, false, {2}},
        {"visitor in a password game", -1, 0, -1, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData.CurrentPlayer = c.viewer;
        PlayerList[0].gameMaster = c.gameMaster;
        // A nonempty password on Red is what makes these cases a password game.
        PlayerList[1].password = c.password ? "x" : "";
        Ints units;
        ListPoolCandidates(c.filter, units);
        EXPECT_EQ(units, c.units);
    }
    // The pool's own list hides what its viewer may not see.
    PlayerList[0].gameMaster = 0;
    GameData.CurrentPlayer = 0;
    Ints inPool;
    // Pool 0 holds units 0 and 2, but Blue may not see Red's hidden unit 2, so only 0 remains.
    GetVisiblePoolObjects(0, inPool);
    EXPECT_EQ(inPool, (Ints{0}));
}

TEST_F(PoolEditor, PendingChangesTravelWithTheNextEntryAndOnOk)
{
    // In the set-up phase no entry is ever made.
    {
        // The form lives in its own block so that it closes before the checks, and a second form
        // can be built for the turn-1 part.
        TForcePools form;
        form.FormActivate();
        form.edtPoolNamChange("Reserve");
        form.btnFPNewClick();
        form.btnDoneClick();
    }
    EXPECT_EQ(GameData.ForcePoolList[0].name, "Reserve");
    // A pool made with btnFPNewClick takes a default name from its position, here the third pool.
    EXPECT_EQ(GameData.ForcePoolList[2].name, "Force Pool 3");
    EXPECT_TRUE(ReplayEntries.empty());

    // From turn 1 on, the editor's changes turn into replay entries.
    GameData.CurrentTurn = 1;
    TForcePools form;
    form.FormActivate();
    form.lbPoolsClick(1);
    form.edtPoolNamChange("East");
    EXPECT_EQ(form.lbPools->item(1)->text(), "East");
    EXPECT_EQ(form.lblPoolUnits->text(), "East");
    // Candidate row 1 is Blue's unit 1, which is not in any pool yet.
    form.lbAllUnits->item(1)->setCheckState(Qt::Checked);
    form.btnAddToPoolClick();
    ASSERT_EQ(ReplayEntries.size(), 1u);
    EXPECT_EQ(ReplayEntries[0].entryKind, ReplayForcePool);
    // The pending rename of pool 1 to East rides along as flag 5 on the add entry (flag 2), and
    // entryValues[0] names the target pool, 1.
    EXPECT_EQ(ReplayEntries[0].entryFlags, Flags({2, 5}));
    EXPECT_EQ(ReplayEntries[0].entryObjects, (Ints{1}));
    EXPECT_EQ(ReplayEntries[0].entryValues[0], 1);
    EXPECT_EQ(GameObjects[1].forcePool, 1);
    // After the add, the candidate ticks are cleared and pool 1's list shows unit 1.
    EXPECT_EQ(Rows(form.lbAllUnits), (Ints{0, 0}));
    EXPECT_EQ(form.PoolUnitRows, (Ints{1}));

    // "Ok" with no change records nothing; right after a new name, one entry with flag 5 alone.
    form.btnDoneClick();
    EXPECT_EQ(ReplayEntries.size(), 1u);
    PlayerList[0].gameMaster = 1;   // in play the game master sets hidden pools and controllers
    form.FormActivate();
    form.edtPoolNamChange("West");
    form.cbHiddenPoolsClick(true);  // the hidden switch is never recorded
    EXPECT_EQ(GameData.ForcePoolList[0].piecesAlwaysHidden, 1);
    form.reject();                  // the close box records as "Ok" does
    ASSERT_EQ(ReplayEntries.size(), 2u);
    EXPECT_EQ(ReplayEntries[1].entryFlags, Flags({5}));
    EXPECT_EQ(ReplayEntries[1].entryText, "West");

    // A new controller waits for the next pool click; removing a pool is recorded while it exists.
    form.FormActivate();
    // The controller changes at once in the data, but no entry is made until the next pool click,
    // which then records flag 6.
    form.cbPoolPlrChange(2);
    EXPECT_EQ(GameData.ForcePoolList[0].controller, 200);
    form.lbPoolsClick(1);
    ASSERT_EQ(ReplayEntries.size(), 3u);
    EXPECT_EQ(ReplayEntries[2].entryFlags, Flags({6}));
    // The current pool is 1 (East), so the removal entry carries East's name. Its unit 1 drops out
    // of every pool, and the form falls back to pool 0.
    form.btnFPRemClick();
    ASSERT_EQ(ReplayEntries.size(), 4u);
    EXPECT_EQ(ReplayEntries[3].entryFlags, Flags({1}));
    EXPECT_EQ(ReplayEntries[3].entryText, "East");
    EXPECT_EQ(GameObjects[1].forcePool, -1);
    EXPECT_EQ(form.CurrentPool, 0);
}

TEST_F(PoolEditor, CardPoolsOfOlderGamesAreNeverListed)
{
    force_pool_struct old;
    old.name = "Old Cards";
    old.type = 3;
    // The old card pool (type 3) goes in at index 0, so every pooled unit's index moves up by one:
    // North becomes 1 and South 2. Unit 1 is then placed in the old pool.
    GameData.ForcePoolList.insert(GameData.ForcePoolList.begin(), old);
    for (units_struct& o : GameObjects)
        if (o.forcePool >= 0) ++o.forcePool;
    GameObjects[1].forcePool = 0;
    TForcePools form;
    form.FormActivate();
    // Only pools 1 and 2 are listed, and the form opens on the first listed one.
    EXPECT_EQ(form.PoolRows, (Ints{1, 2}));
    EXPECT_EQ(form.CurrentPool, 1);
    for (int i = 0; i < form.cmboActions->count(); ++i) EXPECT_FALSE(form.cmboActions->itemText(i).contains("Old"));
    form.lbPoolUnits->item(0)->setCheckState(Qt::Checked);
    // The test sets the combo index and also calls the change handler itself, which enables the
    // action button.
    form.cmboActions->setCurrentIndex(2);
    form.cmboActionsChange(2);
    form.btnActionClick();  // "Transfer to South"
    // Unit 0 moves from North (1) to South (2), while unit 1 in the card pool is untouched.
    EXPECT_EQ(GameObjects[0].forcePool, 2);
    EXPECT_EQ(GameObjects[1].forcePool, 0);  // the old pool keeps its units
}

TEST_F(PoolEditor, ActionsOnOwnUnitsOnlyAskAndClearTheForeignTicks)
{
    PlayerList[1].password = "x";  // Blue without rights in a password game: his own units only
    GameData.CurrentTurn = 1;
    // The buttons offered are "Proceed" and "Cancel", so answer 1 proceeds and answer 2 cancels.
    // Both rounds start from the same set-up.
    for (int answer : {2, 1}) {
        SCOPED_TRACE(answer);
        TForcePools form;
        form.FormActivate();
        ASSERT_EQ(form.PoolUnitRows, (Ints{0, 2}));
        // Ticks both rows: Blue's own unit 0 and Red's unit 2.
        form.btnSelAllClick();
        form.cmboActions->setCurrentIndex(0);
        form.cmboActionsChange(0);
        Dialogs::QueueButton(answer);
        form.btnActionClick();
        bool asked = false;
        for (const Dialogs::Request& r : Dialogs::Asked())
            asked = asked || (r.title == "ForcePool Action" &&
                              r.text == "Blue Player does not have permission to transfer/remove all selected units. "
                                        "Proceed with action?" &&
                              r.buttons == QStringList({"Proceed", "Cancel"}));
        EXPECT_TRUE(asked);
        EXPECT_EQ(form.cmboActions->currentIndex(), -1);
        EXPECT_FALSE(form.btnAction->isEnabled());
        if (answer == 2) {
            EXPECT_EQ(GameObjects[0].forcePool, 0);
            // On cancel, the ticks on the units that are not Blue's are cleared, and Blue's own
            // tick stays.
            EXPECT_EQ(Rows(form.lbPoolUnits), (Ints{1, 0}));
            EXPECT_TRUE(ReplayEntries.empty());
        } else {
            // On proceed, only Blue's own unit leaves the pool, and one entry with flag 3 lists
            // just unit 0.
            EXPECT_EQ(GameObjects[0].forcePool, -1);
            EXPECT_EQ(GameObjects[2].forcePool, 0);
            EXPECT_EQ(form.PoolUnitRows, (Ints{2}));
            ASSERT_EQ(ReplayEntries.size(), 1u);
            EXPECT_EQ(ReplayEntries[0].entryFlags, Flags({3}));
            EXPECT_EQ(ReplayEntries[0].entryObjects, (Ints{0}));
        }
        // Clears the queued answers and the recorded requests before the next round.
        Dialogs::ResetScript();
    }
    // Only foreign units ticked and "Proceed": nothing left to act on.
    TForcePools form;
    form.FormActivate();
    // Unit 0 has left pool 0 in the proceed round, so only Red's unit 2 is left to tick.
    form.btnSelAllClick();
    form.cmboActions->setCurrentIndex(1);
    form.cmboActionsChange(1);
    Dialogs::QueueButton(1);
    form.btnActionClick();
    // Proceeding with only foreign units ticked changes nothing and adds no entry, so the count
    // stays at the one from the loop.
    EXPECT_EQ(GameObjects[2].forcePool, 0);
    EXPECT_EQ(ReplayEntries.size(), 1u);
}

TEST_F(PoolEditor, NewPoolWithNobodyLoggedOnAndTheUnitsEditorOnOwnUnitsOnly)
{
    GameData.CurrentPlayer = -1;
    TForcePools form;
    form.FormActivate();
    EXPECT_TRUE(form.PoolRows.empty());  // a visitor uses no pool of a player
    // A pool made while nobody is logged on gets controller -1, and it is the only row listed, so
    // it becomes the current pool.
    form.btnFPNewClick();
    ASSERT_EQ(GameData.ForcePoolList.size(), 3u);
    EXPECT_EQ(GameData.ForcePoolList[2].controller, -1);
    EXPECT_EQ(form.PoolRows, (Ints{2}));
    EXPECT_EQ(form.CurrentPool, 2);

    TGMEUnits units;
    // The units editor is reached through this global pointer, which is reset to null at the end
    // so no later test sees a form that has gone out of scope.
    GMEUnits = &units;
    GameData.CurrentPlayer = 0;
    PlayerList[1].password = "x";
    form.FormActivate();
    // Only one modal answer is queued for the two openings that are expected.
    Dialogs::QueueModal(1);
    form.UnitListRightPress(false, 0);    // Blue's own unit 0
    form.UnitListRightPress(false, 1);    // Red's unit: refused
    form.UnitListRightPress(true, 1);     // Blue's unit 1 in "All Units"
    form.UnitListRightPress(true, 7);     // no such row
    // Counts the modal requests for the GMEUnits form. The pool list's own unit 0 and the "All
    // Units" row 1 (Blue's unit 1) open it; Red's unit and the missing row 7 do not.
    int opened = 0;
    for (const Dialogs::Request& r : Dialogs::Asked()) opened += r.kind == Dialogs::Kind::Modal && r.formName == "GMEUnits";
    EXPECT_EQ(opened, 2);
    QelTest::AllowUnansweredDialogs();    // the second opening is answered by default
    GMEUnits = nullptr;
}

TEST_F(PoolEditor, ThePictureClickTakesAnExistingFileAsTheIcon)
{
    // Writes an 8 by 8 red BMP into the program folder to serve as a real icon file.
    const QString icon = ProgramFolder + "banner.bmp";
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(icon, "BMP"));
    GameData.CurrentTurn = 1;
    TForcePools form;
    form.FormActivate();
    Dialogs::QueueOpen(ProgramFolder + "missing.bmp");
    form.Image1Click();
    // A chosen file that does not exist leaves the pool's icon at its default.
    EXPECT_EQ(GameData.ForcePoolList[0].icon, "forcepool.bmp");
    Dialogs::QueueOpen(icon);
    form.Image1Click();
    EXPECT_EQ(GameData.ForcePoolList[0].icon, icon);
    // The picture shown is scaled to 60 by 60, and its centre pixel keeps the red of the file.
    const QImage shown = form.Image1->pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(60, 60));
    EXPECT_EQ(QColor(shown.pixel(30, 30)), QColor(Qt::red));
    form.btnDoneClick();
    ASSERT_EQ(ReplayEntries.size(), 1u);
    // The icon change is recorded on "Ok" as flag 7, with the icon's path in entryLines.
    EXPECT_EQ(ReplayEntries[0].entryFlags, Flags({7}));
    EXPECT_EQ(ReplayEntries[0].entryLines, (std::vector<QString>{icon}));
}

}  // namespace
