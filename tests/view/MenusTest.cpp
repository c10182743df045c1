/*
 * Checks the main window built from the menu table: each item of each edition exists with its
 * caption, shown state and starting enabled flag, and items whose commands answer "not available"
 * stay disabled in every state. It also checks that a program mode shows one button panel and
 * enables that mode's menus, that the map-command switch and the document state turn the table's
 * groups on and off, and that the game pop-up lists its items in order. The fixture builds a
 * window for an edition and installs the menu commands. Helpers read whether an item is shown up
 * its chain of parent menus, and read its own enabled flag even while it is hidden. Tests that
 * build one window per pass reset the form and all state before the next pass.
 */
#include "QelTest.h"
#include "MainFormFixture.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Preferences.h"
#include "core/Program_folders.h"
#include "core/Reset_all.h"
#include "core/Side_files.h"
#include "game/Game_file.h"
#include "core/Game_records.h"
#include "platform/Paths.h"
#include "platform/Dialogs.h"
#include "symbols/Sample_data.h"
#include "symbols/Scaled_zoom.h"
#include "symbols/Symbol_sets.h"
#include "state/Edition.h"
#include "view/Map_commands.h"
#include "view/Menus.h"
#include "render/Renderer.h"
#include "state/View_state.h"
#include "view/mapmain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>

#include <memory>
#include <string_view>

namespace {

class Menus : public MainFormFixture {
protected:
    // Edition is set before the window is constructed, so the window's set-up sees it; form_ owns
    // the window and a second call replaces it.
    TMainForm* Create(int edition)
    {
        Edition = static_cast<std::int8_t>(edition);
        // Edition 3 points ProgramFolder at the tile folder before the window exists; callers that
        // loop over editions set ProgramFolder back to root_ for each pass.
        if (edition == 3) ProgramFolder = TilewrightFolder();
        form_ = std::make_unique<TMainForm>();
        InstallMenuCommands(form_.get());
        form_->resize(900, 650);
        return form_.get();
    }
    // The sample map opened as a command would (without the file dialog).
    void OpenSample(TMainForm* f)
    {
        // An ASSERT here only returns from this helper, so callers that go on must check
        // HasFatalFailure themselves.
        ASSERT_TRUE(MakeSampleData(ProgramFolder));
        ASSERT_EQ(LoadMap(f, MapsFolder + SampleMapName, MapOpening::Command), 1);
    }
    // The item is shown: its own flag and every menu above it (as the table places it).
    bool Shown(TMainForm* f, const menu_rule_struct& r)
    {
        // A toolbar button counts as shown by its own hidden flag alone; no parent chain is walked
        // for it.
        if (QToolButton* b = f->Button(QLatin1String(r.Name))) return !b->isHidden();
        QAction* a = f->Item(QLatin1String(r.Name));
        if (!a || !a->isVisible()) return false;
        // An empty Parent ends the walk up the table; a parent name that FindMenuRule cannot find
        // counts as shown.
        if (r.Parent[0] == 0) return true;
        const menu_rule_struct* parent = FindMenuRule(QLatin1String(r.Parent));
        return parent ? Shown(f, *parent) : true;
    }
    QString CaptionOf(TMainForm* f, const QString& name)
    {
        if (QAction* a = f->Item(name)) return a->text();
        // A button's tooltip is preferred to its text; "<missing>" never matches a table caption,
        // so an absent component fails the comparison.
        if (QToolButton* b = f->Button(name)) return b->toolTip().isEmpty() ? b->text() : b->toolTip();
        return QStringLiteral("<missing>");
    }
};

// The item's own enabled flag: a hidden menu item answers false to isEnabled() whatever the flag.
bool OwnEnabled(TMainForm* f, const QString& name)
{
    QAction* a = f->Item(name);
    // Buttons and visible actions go to IsCommandEnabled. A hidden action is made visible only
    // long enough to read its flag and is then hidden again, so later Shown checks are unchanged.
    if (!a || a->isVisible()) return IsCommandEnabled(f, name);
    a->setVisible(true);
    const bool on = a->isEnabled();
    a->setVisible(false);
    return on;
}

// Separators stand in the table under the name "-" and have no component.
bool IsSeparator(const menu_rule_struct& r) { return qstrcmp(r.Name, "-") == 0; }

bool IsReopenItem(const QString& n)
{
    // The reopen items are exempt from the shown-state comparison.
    return n == "N5" || n == "MapA1" || n == "MapB1" || n == "MapC1" || n == "MapD1" || n == "MapE1";
}

}  // namespace

TEST_F(Menus, EveryItemOfTheTableExistsWithItsCaptionEditionAndStartState)
{
    for (int edition = 1; edition <= 4; ++edition) {
        ProgramFolder = root_;
        TMainForm* f = Create(edition);
        for (const menu_rule_struct& r : MenuRuleTable()) {
            if (IsSeparator(r)) continue;
            const QString name = QLatin1String(r.Name);
            SCOPED_TRACE(name.toStdString() + " edition " + std::to_string(edition));
            const bool exists = f->Item(name) || f->Button(name);
            ASSERT_TRUE(exists);
            const QString caption = QLatin1String(r.Caption);
            // These two names are exempt from the caption comparison.
            if (!caption.isEmpty() && name != "AboutPlotsmith" && name != "gmePopToggleDspMde") {
                EXPECT_EQ(CaptionOf(f, name), caption);
            }
            if (!IsReopenItem(name)) {
                EXPECT_EQ(Shown(f, r), MenuItemInEdition(r, edition));
            }
            // The edition set-up enables the bundle extraction in editions 1 and 4 only.
            const bool enabled = name == "MM_OpenMapWAD" ? (edition == 1 || edition == 4) : r.EnabledAtStart;
            // For MM_OpenMapWAD the expected flag is true in editions 1 and 4 and false in 2 and
            // 3, whatever EnabledAtStart holds; every other item must match EnabledAtStart.
            EXPECT_EQ(OwnEnabled(f, name), enabled);
        }
        EXPECT_EQ(ProgramMode, 0);
        EXPECT_TRUE(f->Item("MM_MapView")->isChecked());
        // The window is destroyed before ResetAll, so the next edition starts from fresh global
        // state.
        form_.reset();
        ResetAll();
    }
}

TEST_F(Menus, NoEnabledItemOrButtonAnswersNotAvailable)
{
    TMainForm* f = Create(4);
    // Components whose commands run here, or that the window and the zoom controls bind.
    const QStringList runs = {"OpenMapFile1", "OpnMap", "OpenTile", "CreateNewMap1", "MM_SaveMap", "SB_SaveMap",
                              "MM_SaveMapAs", "MM_CloseMap", "MM_MapView", "MM_GameView", "MM_PlayView", "MM_SymbolEditor",
                              "Exit1", "AboutPlotsmith", "MM_SetPreferences", "ZoomIn", "ZoomOut", "QZmP", "QZmM", "UnDoIt", "btnDebug",
                              "MM_PlaceSyms", "Quick_Syms", "MM_RndMapSyms", "MM_XBoardSyms", "MM_PlaceHexLines",
                              "Quick_Lines", "MM_XLines", "MM_PlaceHexSides", "Quick_Sides", "MM_XSides",
                              "MM_PlaceText", "Quick_Txt", "MM_XText", "MM_SetHexElv", "Quick_Elv",
                              "MM_MapElvDisp", "MM_ViewEditLayers", "Quick_XMode",
                              "MapA1", "MapB1", "MapC1", "MapD1", "MapE1", "N5", "MM_CreateMapWAD", "MM_OpenMapWAD",
                              "MM_PrintMap", "MM_AddMapDescr", "LocationInformation1",
                              "MM_ImportLineDefsFromMap",
                              "MM_SaveLayerAndLineConfig", "Quick_Sketch", "MM_EditSketchLayer", "MM_NewSketchLayer",
                              "ClearLastEntered", "ClearCurrentLayer1", "ClearLocation1", "CopySymbolFromMap1",
                              "PushSymbolDown1", "PrimaryTerrain1", "Hexlines2", "Hexsides2", "PlacenameCityText1",
                              "MM_SetOverlaySym", "MM_FilterTer", "MM_FilterDupes", "SaveMapAsTile", "MM_CropMap",
                              "MM_ResizeMap", "MM_ViewEditUvoRotationSyms", "MN_Tilewright",
                              "MM_SaveLayerAndLineConfig", "MM_AddEditHexNumbering", "MM_OpenGame", "OpnGme", "SpeedButton1", "MM_SaveGame",
                              "SB_SaveGame", "SpeedButton2", "MM_SaveGameAs", "MM_SwitchPlr", "gmePopToggleDspMde",
                              "gmePopFlipCard", "gmePopShuffleCards", "MM_MergeLayers",
                              "MM_MoveLayerItems", "MM_EditImageLayer", "MM_GenLineSyms", "MM_GenSideSyms",
                              "MM_OverlaySyms", "MM_AutoSetElevationShading", "MM_VerifyElevationRanges",
                              "MM_Cards", "MM_EditPools", "MM_CreateGame", "MM_DashBoard",
                              "MM_EditPlayers", "MM_Alliances", "MM_FacingDefs", "MM_TurnNames",
                              "MM_TerLOS", "SB_LOSPTP", "SpeedButton15",
                              "MM_PlaceUnits", "MM_CreateUnits", "gmePopMoveUnits", "gmePopEditUnits", "gmePopStartCombat",
                              "MM_RollDice", "MM_AdvTrn", "MM_PlaceCards", "sbGmeReplay", "SB_LogOn", "sbGmeLogOn", "gmePopSelectCards",
                              "MM_StackSyms", "MM_GamePages", "MM_NetPlay"};
    // Every other component is made to run here, without a document (the newer commands and the
    // submenus filled as they open do nothing then). Those that answer "not available yet" must
    // never be enabled: not at start, not with a map open, not in any program mode.
    QStringList unavailable;
    for (const menu_rule_struct& r : MenuRuleTable()) {
        const QString name = QLatin1String(r.Name);
        if (IsSeparator(r) || runs.contains(name)) continue;
        bool parent = false;
        // An item named as the Parent of any row is a submenu; these are skipped, which takes a
        // full scan of the table for each item.
        for (const menu_rule_struct& c : MenuRuleTable()) parent = parent || name == QLatin1String(c.Parent);
        if (parent) continue;
        SCOPED_TRACE(name.toStdString());
        QAction* a = f->Item(name);
        // The status bar is cleared so that the text read below comes from this command alone.
        f->StatusBar->setText(QString());
        if (a) {
            // A disabled QAction ignores trigger() and a disabled button ignores click(), so each
            // is enabled just for the run and disabled again afterwards.
            a->setEnabled(true);
            a->trigger();
            a->setEnabled(false);
        } else {
            QToolButton* b = f->Button(name);
            ASSERT_NE(b, nullptr);
            b->setEnabled(true);
            b->click();
            b->setEnabled(false);
        }
        // Only items that answered with NotAvailableText are kept. Each must start disabled and
        // belong to no group (empty Groups), so no group switch can ever turn it on.
        if (f->StatusBar->text() != NotAvailableText()) continue;
        EXPECT_FALSE(r.EnabledAtStart);
        EXPECT_STREQ(r.Groups, "");
        unavailable.append(name);
    }
    EXPECT_FALSE(unavailable.isEmpty());   // the game panels' twins of the map buttons
    // None of the runs asked a dialog or loaded a map, so the states checked next come from
    // OpenSample and SetProgramMode alone.
    EXPECT_TRUE(Dialogs::Asked().empty());
    EXPECT_EQ(MapData.MapLoaded, 0);
    const auto noneEnabled = [&](const char* state) {
        for (const QString& name : unavailable) EXPECT_FALSE(OwnEnabled(f, name)) << name.toStdString() << " " << state;
    };
    noneEnabled("at start");
    OpenSample(f);
    noneEnabled("with a map open");
    // Mode 1 comes last, so the loop also covers leaving Game Play for map creation.
    for (int mode : {2, 3, 1}) {
        SetProgramMode(f, mode);
        noneEnabled(mode == 1 ? "in map creation" : mode == 2 ? "in game creation" : "in game play");
    }
}

TEST_F(Menus, ProgramModeShowsOnePanelAndEnablesTheMenusOfTheMode)
{
    struct Case {
        int mode;
        bool game;
        bool maps, games, mapView, gameView, gameInfo;
        const char* checked;
    };
    // Each case gives a mode, whether a game is active, the expected enabled state of the Maps and
    // Games menus and of the two Mode items, whether the game info panel shows, and which Mode
    // item is checked. For example, mode 3 with a game expects Maps off, Games on, both Mode items
    // off, the info panel shown and MM_PlayView checked.
    const Case cases[] = {
        {1, false, true, false, true, false, false, "MM_MapView"},
        {1, true, true, false, true, true, false, "MM_MapView"},
        {2, true, false, true, true, true, true, "MM_GameView"},
        {3, true, false, true, false, false, true, "MM_PlayView"},
    };
    TMainForm* f = Create(1);
    // The window is shown and events are processed because isVisible() is false for every child of
    // a hidden window.
    f->show();
    QApplication::processEvents();
    // Through every pair of modes: leaving a mode hides its panel.
    for (const Case& from : cases) {
        // All 16 ordered pairs are run, with GameActive set for each side before its switch, so
        // every panel is seen hidden after its mode is left.
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(from.mode) + " -> " + std::to_string(c.mode) + (c.game ? " game" : ""));
            GameData.GameActive = from.game;
            SetProgramMode(f, from.mode);
            GameData.GameActive = c.game;
            SetProgramMode(f, c.mode);
            EXPECT_EQ(ProgramMode, c.mode);
            QWidget* panels[] = {f->pnlMapEdtSpdBtns, f->pnlGmeEdtSpdBtns, f->pnlGmePlySpdBtns};
            // Only the panel at index mode - 1 may be visible.
            for (int i = 0; i < 3; ++i) EXPECT_EQ(panels[i]->isVisible(), i == c.mode - 1) << i;
            EXPECT_EQ(panels[c.mode - 1]->pos(), QPoint(6, 4));
            EXPECT_EQ(f->MM_Maps->menuAction()->isEnabled(), c.maps);
            EXPECT_EQ(f->MM_Games->menuAction()->isEnabled(), c.games);
            EXPECT_EQ(OwnEnabled(f, "MM_MapView"), c.mapView);
            EXPECT_EQ(OwnEnabled(f, "MM_GameView"), c.gameView);
            EXPECT_EQ(f->pnlGmeInfo->isVisible(), c.gameInfo);
            for (const char* n : {"MM_MapView", "MM_GameView", "MM_PlayView"})
                EXPECT_EQ(f->Item(n)->isChecked(), qstrcmp(n, c.checked) == 0) << n;
        }
    }
    // Any other value only unchecks the Mode items.
    SetProgramMode(f, 7);
    // The value 7 leaves ProgramMode at 3, the last case's mode, and keeps its panel shown.
    EXPECT_EQ(ProgramMode, 3);
    EXPECT_FALSE(f->Item("MM_PlayView")->isChecked());
    EXPECT_TRUE(f->pnlGmePlySpdBtns->isVisible());
}

TEST_F(Menus, ModeMenuSwitchesAndGamePlayStartsAGameNotBegun)
{
    TMainForm* f = Create(1);
    GameData.GameActive = 1;
    f->Item("MM_GameView")->setEnabled(true);
    f->Item("MM_GameView")->trigger();
    EXPECT_EQ(ProgramMode, 2);
    f->Item("MM_MapView")->trigger();
    EXPECT_EQ(ProgramMode, 1);

    // A current turn of 0 marks a game not yet begun, and entering Game Play starts it at turn 1;
    // the check at turn 3 below shows that a begun game keeps its turn.
    GameData.CurrentTurn = 0;
    f->Item("MM_PlayView")->setEnabled(true);  // the log-on of a player enables it
    f->Item("MM_PlayView")->trigger();
    EXPECT_EQ(ProgramMode, 3);
    EXPECT_EQ(GameData.CurrentTurn, 1);
    // The game's start: turn names up to turn 1 and the run's replay start point.
    ASSERT_EQ(GameData.TurnNames.size(), 2u);
    EXPECT_EQ(GameData.TurnNames[1].name, QStringLiteral("Turn 1"));
    EXPECT_TRUE(LocalFileExists(ReplayStartPointPath()));
    GameData.CurrentTurn = 3;
    MM_PlayViewClick(f);
    EXPECT_EQ(GameData.CurrentTurn, 3);
    // In Game Play the Mode menu cannot leave the mode.
    EXPECT_FALSE(OwnEnabled(f, "MM_MapView"));
    EXPECT_FALSE(OwnEnabled(f, "MM_GameView"));
}

TEST_F(Menus, MapCommandGroupFollowsEnableMapCommandsButSymbolEditorStaysOn)
{
    TMainForm* f = Create(4);
    const std::vector<QString> group = MenuItemsOfGroup('M');
    ASSERT_GT(group.size(), 40u);
    // The group is switched on and off twice, so both directions are checked from both prior
    // states; MM_SymbolEditor expects true in every pass.
    for (bool on : {true, false, true, false}) {
        EnableMapCommands(f, on);
        for (const QString& n : group)
            EXPECT_EQ(OwnEnabled(f, n), n == "MM_SymbolEditor" ? true : on) << n.toStdString();
    }
    // An open tile composer keeps the symbol editor off even when map commands are on; the flag is
    // cleared again so later tests start with it off.
    TileComposerOpen = 1;
    EnableMapCommands(f, true);
    EXPECT_FALSE(OwnEnabled(f, "MM_SymbolEditor"));
    TileComposerOpen = 0;
}

TEST_F(Menus, DocumentStateOpensAndClosesTheGroupsOfTheTable)
{
    for (int edition : {1, 2}) {
        for (bool game : {false, true}) {
            SCOPED_TRACE("edition " + std::to_string(edition) + (game ? " game" : ""));
            ProgramFolder = root_;
            TMainForm* f = Create(edition);
            OpenSample(f);
            // OpenSample's ASSERT only left the helper, so the test stops here on its failure.
            if (HasFatalFailure()) return;
            GameData.GameActive = game;
            SetDocumentState(f, 1);
            EXPECT_EQ(CurrentLayer, -1);
            EXPECT_EQ(ZoomPercent, 100);
            for (char g : {'M', 'K', 'S', 'A'}) {
                for (const QString& n : MenuItemsOfGroup(g)) {
                    // Items whose Groups is exactly "SD" are expected off only in edition 2; every
                    // other item of these groups is expected on in both editions.
                    const bool d = FindMenuRule(n)->Groups == std::string_view("SD");
                    EXPECT_EQ(OwnEnabled(f, n), !d || edition != 2) << g << " " << n.toStdString();
                }
            }
            for (const QString& n : MenuItemsOfGroup('G')) EXPECT_EQ(OwnEnabled(f, n), game) << n.toStdString();
            // Game saving is an edition 1 and 4 command, disabled elsewhere even though hidden.
            EXPECT_EQ(OwnEnabled(f, "MM_SaveGame"), edition != 2);
            EXPECT_EQ(OwnEnabled(f, "MM_SaveGameAs"), edition != 2);
            EXPECT_TRUE(OwnEnabled(f, "MM_CloseMap"));
            EXPECT_EQ(MapData.LosZoomPercent, 100);
            EXPECT_EQ(f->StatusBar->text(), game ? "Game Active." : "Map Active.");

            // A tile: the map-only commands are off.
            MapKind = 3;
            SetDocumentState(f, 1);
            for (const QString& n : MenuItemsOfGroup('K')) {
                if (n != "MM_PrintMap") {
                    EXPECT_FALSE(OwnEnabled(f, n)) << n.toStdString();
                }
            }
            // MapKind is restored before the document is closed, so the close checks are made on a
            // plain map.
            MapKind = 1;

            // State 0 unloads the map; MM_SymbolEditor is the only 'M' item left enabled.
            SetDocumentState(f, 0);
            EXPECT_EQ(MapData.MapLoaded, 0);
            for (const QString& n : MenuItemsOfGroup('M'))
                EXPECT_EQ(OwnEnabled(f, n), n == "MM_SymbolEditor") << n.toStdString();
            for (const char* n : {"MM_CloseMap", "MM_SaveMap", "SB_SaveMap", "MM_SaveMapAs", "SaveMapAsTile"})
                EXPECT_FALSE(OwnEnabled(f, n)) << n;
            EXPECT_FALSE(f->ScrollHorz->isEnabled());
            form_.reset();
            ResetAll();
        }
    }
}

TEST_F(Menus, GamePopupHasItsItemsBeforeDisplayMode)
{
    TMainForm* f = Create(1);
    // The exact caption list below fails if the second install adds any item.
    InstallMenuCommands(f);  // a second time adds nothing
    QStringList captions;
    // Separators are written as "-", so their places in the menu are compared too.
    for (QAction* a : f->gmeMainPop->actions()) captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(captions, (QStringList{"Structured Unit Movement", "Begin Combat", "Edit Units", "Move Units To ", "-",
                                     "Flip Top Card", "Shuffle Cards", "Move Cards To ", "-", "Move All Cards To ",
                                     "-", "Expand Selection", "Display Mode: Stacks"}));
    EXPECT_NE(f->findChild<QMenu*>("gmePopSendToContainer"), nullptr);
    EXPECT_NE(f->findChild<QMenu*>("gmePopPickUpAllCards"), nullptr);
}
