// Setting a game up from the main window: "Create New Game" and the dashboard, the editors of the
// Games > Edit menu with their undo steps, and the facing editor's level zoom.
#include "GameFormFixture.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "game/Game_objects.h"
#include "game/Game_utilities.h"
#include "game/Player_passwords.h"
#include "game/forms/TGMECreateNew.h"
#include "game/forms/TGMEFacing.h"
#include "game/forms/TGMEUnits.h"
#include "state/View_state.h"
#include "symbols/Symbol_set_life.h"
#include "symbols/Symbol_sets.h"
#include "view/Document_life.h"
#include "view/Zoom.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace {

using Dialogs::Kind;

// Adds the sample map and unit set paths and a helper that readies a create-mode dashboard, for
// the tests of game setup from the main window.
class GameSetupCommands : public GameForm {
protected:
    QString Map() const { return MapsFolder + QString::fromLatin1(SampleMapName); }
    QString Units() const { return SymbolSetsFolder + QString::fromLatin1(SampleUnitSetName); }
    // A dashboard in create mode over the sample map and unit set.
    void Prepare(TGMECreateNew& d)
    {
        // Each queued path is taken by the next file dialog, so each path is queued just before
        // the click that opens that dialog: the map first, then the unit set.
        d.FormActivate();
        Dialogs::QueueOpen(Map());
        d.btnSetMapClick();
        Dialogs::QueueOpen(Units());
        d.btnAddUntSetClick();
    }
};

TEST_F(GameSetupCommands, DashboardLabelsEnablingAndCreatingTheGame)
{
    TMainForm* f = Create();
    // The true argument puts the dashboard in create mode; the units test below passes false to
    // edit the open game instead.
    TGMECreateNew d(f, true);
    d.FormActivate();
    EXPECT_EQ(d.lblTitle->text(), QStringLiteral("Create New Game"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Game Dashboard"));
    EXPECT_EQ(d.btnDone->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(d.Label1->text(), QStringLiteral("Game Map/Board: Not Selected"));
    EXPECT_EQ(d.lblPlayers->text(), QStringLiteral("Players:-"));
    EXPECT_EQ(d.lblUnits->text(), QStringLiteral("Units: -"));
    EXPECT_EQ(d.lblPools->text(), QStringLiteral("Force Pools: -"));
    // Before a map is set, only the map, unit set, turn name, page and Cancel buttons can be
    // pressed; everything that needs a map or a unit set waits.
    for (QPushButton* b : {d.btnSetMap, d.btnAddUntSet, d.btnTurnNames, d.btnAddPages, d.btnDone})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    for (QPushButton* b : {d.btnRemUntSet, d.btnAddCards, d.btnPlayers, d.btnAddUnits, d.btnAddPools,
                           d.btnAddAlliance, d.btnFacings, d.btnLOS, d.btnCreateGame})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    Dialogs::QueueOpen(Map());
    d.btnSetMapClick();
    // Setting the map enables the facing editor, but creating the game still waits for a unit set.
    EXPECT_EQ(d.Label1->text(), QStringLiteral("Game Map/Board: Sample.qm3"));
    EXPECT_TRUE(d.btnFacings->isEnabled());
    EXPECT_FALSE(d.btnCreateGame->isEnabled());
    Dialogs::QueueOpen(Units());
    d.btnAddUntSetClick();
    EXPECT_EQ(d.lbUntSets->count(), 1);
    EXPECT_EQ(d.lblPlayers->text(), QStringLiteral("Players: 1"));
    EXPECT_EQ(GameData.CurrentPlayer, 0);   // "GameMaster" logged on
    EXPECT_TRUE(d.btnCreateGame->isEnabled());
    // A set that nothing refers to may be removed.
    d.lbUntSets->setCurrentRow(0);
    d.lbUntSetsClick();
    // Whether the set may be removed is decided by CanRemoveSymbolSet, so the button is checked
    // against it rather than against a fixed value.
    EXPECT_EQ(d.btnRemUntSet->isEnabled(), CanRemoveSymbolSet(2, 0));

    const QString path = GamesFolder + QStringLiteral("Fresh.gme");
    struct Case {
        const char* name;
        int answer;            // 0 save dialog cancelled, 1 a path in a missing folder, 2 the path
        bool exists;           // the chosen file is there already
        int overwrite;         // the answer to the overwrite question
        bool created;
    };
    // The cases share one dashboard and run in order, so the first two start with no file at the
    // path and the third leaves "old" there for the fourth; only the last one creates the game.
    const Case cases[] = {
        {"save dialog cancelled", 0, false, 0, false},
        {"write fails", 1, false, 0, false},
        {"overwrite refused", 2, true, 2, false},
        {"overwrite accepted", 2, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a clean dialog script, no active game and a dashboard that has not
        // been accepted, so a case cannot pass on what the one before it left.
        Dialogs::ResetScript();
        GameData.GameActive = 0;
        d.setResult(0);
        if (c.exists) {
            ASSERT_TRUE(QelTest::WriteAll(path, "old"));
        }
        if (c.answer == 0) Dialogs::QueueCancel(Kind::Save);
        if (c.answer == 1) {
            Dialogs::QueueSave(ProgramFolder + QStringLiteral("no such folder/Fresh.gme"));
            Dialogs::QueueButton(1, Kind::Message);   // "Could not open the game file for write."
        }
        if (c.answer == 2) Dialogs::QueueSave(path);
        // The overwrite answer is queued only when the file exists, because the question is asked
        // only then; a surplus answer would fail the unanswered count.
        if (c.exists) Dialogs::QueueButton(c.overwrite);
        d.btnCreateGameClick();
        EXPECT_EQ(GameData.GameActive, c.created ? 1 : 0);
        EXPECT_EQ(d.result(), c.created ? int(QDialog::Accepted) : 0);   // else the dashboard stays
        // The file keeps "old" only when it was there and the overwrite was refused; in the first
        // two cases nothing exists at the path.
        EXPECT_EQ(QelTest::ReadAll(path) == "old", c.exists && !c.created);
        EXPECT_EQ(Dialogs::UnansweredCount(), 0);
        if (c.exists) {
            EXPECT_EQ(Dialogs::Asked().back().text, QStringLiteral("Selected File already exists. Overwrite?"));
        }
    }
    // The accepted overwrite, the last case, leaves the new game tied to this path.
    EXPECT_EQ(GameData.GameFileName, path);
    // Once a game is active, activating the dashboard again relabels its close button "Done"
    // instead of "Cancel".
    d.FormActivate();
    EXPECT_EQ(d.btnDone->text(), QStringLiteral("Done"));
}

TEST_F(GameSetupCommands, AMapThatDoesNotLoadLeavesEverythingAsItWas)
{
    TMainForm* f = Create();
    TGMECreateNew d(f, true);
    Prepare(d);
    // A second player and a unit with a marked ID are added, so any clearing of the game would
    // show in the checks below.
    AddPlayer();
    const int unit = NewObject(1);
    GameObjects[std::size_t(unit)].id = QStringLiteral("Keep me");
    const std::size_t layers = LayerDrawOrder.size();
    ASSERT_GT(layers, 0u);

    const QString bad = MapsFolder + QStringLiteral("Damaged.qm3");
    // The file is written under the maps folder with content the map reader cannot load.
    ASSERT_TRUE(QelTest::WriteAll(bad, QByteArray("\0\0\1\55 not a map at all", 22)));
    QelTest::AllowUnansweredDialogs();   // whatever the map reader says about it
    Dialogs::QueueOpen(bad);
    d.btnSetMapClick();
    // The failed load keeps the earlier map file, its hex count, the layers, the symbol sets, both
    // players, the marked unit and the log-on.
    EXPECT_EQ(MapFileName, Map());
    EXPECT_EQ(MapData.MapLoaded, 1);
    EXPECT_EQ(MapData.MapHexCount, SampleMapColumns * SampleMapRows);
    EXPECT_EQ(LayerDrawOrder.size(), layers);
    ASSERT_EQ(UnitSymbolSets.size(), 1u);
    ASSERT_FALSE(TerrainSymbolSets.empty());
    ASSERT_EQ(PlayerList.size(), 2u);
    EXPECT_EQ(PlayerList[0].name, QStringLiteral("GameMaster"));
    ASSERT_EQ(GameObjects.size(), 1u);
    EXPECT_EQ(GameObjects[0].id, QStringLiteral("Keep me"));
    EXPECT_EQ(GameData.CurrentPlayer, 0);
    EXPECT_EQ(d.Label1->text(), QStringLiteral("Game Map/Board: Sample.qm3"));
}

TEST_F(GameSetupCommands, CreateNewGameCommandOffersToClearAndEndsInTheRightMode)
{
    TMainForm* f = CreateWithGame();
    PlayerList[1].password = StoredPasswordOf(QStringLiteral("pw"));
    // "No" to saving the game, "No" to clearing the map: the map and sets stay, the game goes.
    Dialogs::ResetScript();
    // The first "No" answers the save question and the second the clearing question; the modal
    // answer 0 then closes the dashboard without a game.
    Dialogs::QueueButton(2);
    Dialogs::QueueButton(2);
    Dialogs::QueueModal(0);   // the dashboard, closed without a game
    f->Item(QStringLiteral("MM_CreateGame"))->trigger();
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
    EXPECT_TRUE(std::any_of(Dialogs::Asked().begin(), Dialogs::Asked().end(), [](const Dialogs::Request& r) {
        return r.text == QStringLiteral("Clear active map and symbol sets?");
    }));
    EXPECT_EQ(Dialogs::Asked().back().formName, QStringLiteral("GMECreateNew"));
    EXPECT_EQ(MapData.MapLoaded, 1);
    EXPECT_FALSE(UnitSymbolSets.empty());
    // Even with the map kept, the players, objects and active game are gone, nobody is logged on
    // (-1) and the program ends in mode 1.
    EXPECT_TRUE(PlayerList.empty());
    EXPECT_TRUE(GameObjects.empty());
    EXPECT_EQ(GameData.GameActive, 0);
    EXPECT_EQ(GameData.CurrentPlayer, -1);
    EXPECT_EQ(ProgramMode, 1);

    // "Yes" clears the map and the sets as well; a cancelled save question stops everything.
    Dialogs::ResetScript();
    // No game is open any more, so there is no save question and a single "Yes" answers the
    // clearing question; the unanswered count of 0 confirms that nothing else was asked.
    Dialogs::QueueButton(1);
    Dialogs::QueueModal(0);
    f->Item(QStringLiteral("MM_CreateGame"))->trigger();
    EXPECT_EQ(MapData.MapLoaded, 0);
    EXPECT_TRUE(UnitSymbolSets.empty());
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
}

TEST_F(GameSetupCommands, EditMenuItemsPushTheirUndoStepsAndOpenTheirEditors)
{
    TMainForm* f = CreateWithGame();
    struct Case {
        const char* item;
        const char* form;
        const char* undo;   // caption of the undo step pushed, or none
    };
    const Case cases[] = {
        {"MM_EditPlayers", "Gme_EditPlayerForm", "Edit Players"},
        {"MM_Alliances", "GMEAlliances", "Edit Alliances"},
        {"MM_FacingDefs", "GMEFacing", nullptr},
        {"MM_TurnNames", "GMEEditGameTurns", nullptr},
        {"MM_DashBoard", "GMECreateNew", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Dialogs::ResetScript();
        // Steps are counted from before each item, because the pushed steps pile up from case to
        // case.
        const std::size_t steps = GameData.GameUndoStack.size();
        // Answer 1 accepts each editor, so a step pushed for the menu item stays on the stack.
        Dialogs::QueueModal(1);
        f->Item(QLatin1String(c.item))->trigger();
        EXPECT_EQ(Dialogs::UnansweredCount(), 0);
        ASSERT_FALSE(Dialogs::Asked().empty());
        EXPECT_EQ(Dialogs::Asked().back().formName, QLatin1String(c.form));
        // The status bar must not show the not-available text, which would mean the item was
        // refused.
        EXPECT_NE(f->StatusBar->text(), NotAvailableText());
        if (c.undo) {
            ASSERT_EQ(GameData.GameUndoStack.size(), steps + 1);
            EXPECT_EQ(GameData.GameUndoStack.back().caption, QLatin1String(c.undo));
        } else {
            EXPECT_EQ(GameData.GameUndoStack.size(), steps);
        }
    }
}

// "Units" on the dashboard shows the units editor as the menu does, behind the menu's undo step,
// for the open game and in create mode.
TEST_F(GameSetupCommands, TheDashboardsUnitsButtonShowsTheUnitsEditor)
{
    TMainForm* f = CreateWithGame();
    TGMEUnits editor(f);
    // The dashboard reaches the units editor through the global GMEUnits; it is reset to null at
    // the end, before the local editor goes away.
    GMEUnits = &editor;
    {
        TGMECreateNew d(f, false);
        d.FormActivate();
        ASSERT_TRUE(d.btnAddUnits->isEnabled());
        const std::size_t steps = GameData.GameUndoStack.size();
        Dialogs::ResetScript();
        Dialogs::QueueModal(1);
        d.btnAddUnits->click();
        ASSERT_EQ(Dialogs::Asked().size(), 1u);
        EXPECT_EQ(Dialogs::Asked().back().kind, Kind::Modal);
        EXPECT_EQ(Dialogs::Asked().back().formName, QStringLiteral("GMEUnits"));
        ASSERT_EQ(GameData.GameUndoStack.size(), steps + 1);
        EXPECT_EQ(GameData.GameUndoStack.back().caption, QStringLiteral("Edit Units"));
        // Nothing changed in the editor: no step is left.
        Dialogs::QueueModal(-1);
        d.btnAddUnits->click();
        EXPECT_EQ(Dialogs::Asked().back().formName, QStringLiteral("GMEUnits"));
        EXPECT_EQ(GameData.GameUndoStack.size(), steps + 1);
    }
    {
        // The open game is left before the create-mode dashboard is set up, so its button is
        // tested on a fresh setup.
        LeaveNothingOpen(f);
        TGMECreateNew d(f, true);
        Prepare(d);
        ASSERT_TRUE(d.btnAddUnits->isEnabled());
        Dialogs::ResetScript();
        Dialogs::QueueModal(1);
        d.btnAddUnits->click();
        ASSERT_FALSE(Dialogs::Asked().empty());
        EXPECT_EQ(Dialogs::Asked().back().formName, QStringLiteral("GMEUnits"));
    }
    GMEUnits = nullptr;
}

TEST_F(GameSetupCommands, FacingEditorZoomsLevelByLevelUntilItCloses)
{
    TMainForm* f = CreateWithGame();
    // At least three levels are needed because level index 2 is picked below.
    ASSERT_GE(GetZoomLevelCount(1), 3);
    // A 70 percent zoom is set first, so the checks after the editor closes can tell that it was
    // restored.
    SetZoom(f, 70, -1, 0);
    for (int how = 0; how < 2; ++how) {
        SCOPED_TRACE(how == 0 ? "Ok" : "closed");
        {
            TGMEFacing e(f);
            e.FormActivate();
            // Activating the facing editor switches the view to zooming by level.
            EXPECT_EQ(ZoomByLevel, 1);
            e.LinGrdClick(2);
            // The panel counts levels from one, while BaseZoomLevel counts from zero: index 2
            // shows "Zoom 3".
            EXPECT_EQ(e.ZPanel->text(), QStringLiteral("Zoom 3"));
            EXPECT_EQ(BaseZoomLevel, 2);
            if (how == 0) e.btnOkClick();
            else e.reject();
        }
        // These checks run after the editor is destroyed at the end of the block, and they must
        // hold whether it was closed with Ok or rejected: level zoom off and 70 percent back.
        EXPECT_EQ(ZoomByLevel, 0);
        EXPECT_EQ(ZoomPercent, 70);
    }
}

}  // namespace
