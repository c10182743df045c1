#include "GameFormFixture.h"
#include "LegacyFiles.h"
#include "LegacyGameFile.h"
#include "WriteTargets.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Preferences.h"
#include "symbols/Reset_all_data.h"
#include "game/Game_objects.h"
#include "game/Game_utilities.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Paths.h"
#include "view/Document_life.h"
#include "view/Map_commands.h"
#include "render/Renderer.h"
#include "state/Drag_state.h"
#include "state/View_state.h"
#include "core/Play_records.h"
#include "play/Play_turns.h"
#include "play/Replay_playback.h"
#include "game/Replay_recording.h"
#include "play/forms/TGMESelectObjects.h"
#include "play/forms/TPlrLogOn.h"
#include "render/Unit_stacks.h"
#include "view/Undo_command.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

using Dialogs::Kind;

// Every stack's pictures are those the stack built anew has.
void ExpectStacksAsBuiltAnew()
{
    std::vector<QImage> built;
    for (int h = 0; h < MapData.MapHexCount; ++h)
        for (const std::unique_ptr<TBitmap>& b : HexUnitImages[std::size_t(h)]) built.push_back(b->Image().copy());
    PreDrawAllUnits();
    std::size_t i = 0;
    for (int h = 0; h < MapData.MapHexCount; ++h)
        for (const std::unique_ptr<TBitmap>& b : HexUnitImages[std::size_t(h)]) {
            ASSERT_LT(i, built.size());
            EXPECT_TRUE(b->Image() == built[i++]) << "location " << h;
        }
    EXPECT_EQ(i, built.size());
}

class GameCommands : public GameForm {
protected:
    // The older edition's small game beside its map and set in the games folder: one unit at 6
    // on a 4 x 3 map.
    static LegacyGameFile::Game WriteOlderEditionMapAndSet()
    {
        EXPECT_TRUE(LegacyFiles::WriteSmallSet(GamesFolder + "old.set"));
        LegacyFiles::Map map;
        map.cols = 4;
        map.rows = 3;
        EXPECT_TRUE(QelTest::WriteAll(GamesFolder + "old.map", map.Build()));
        LegacyGameFile::Game game;
        game.units[0].location = 6;
        return game;
    }
};

TEST_F(GameCommands, OpenGameSetsModeByTurnAndLogsOn)
{
    // The sample at turn 0, and a copy saved at turn 3.
    TMainForm* f = CreateWithGame();
    EXPECT_EQ(GameData.GameFileName, sample_);
    EXPECT_EQ(ProgramMode, 2);
    ASSERT_FALSE(RecentFiles.empty());
    EXPECT_EQ(RecentFiles[0], sample_);
    EXPECT_EQ(GameData.CurrentPlayer, 0);   // no passwords: the game master
    EXPECT_EQ(f->lblGmePlr->text(), QStringLiteral("Player: GameMaster (0)"));
    EXPECT_EQ(HexUnitImages[std::size_t(Loc(22, 15))].size(), 3u);
    EXPECT_EQ(f->windowTitle().contains(QStringLiteral("Sample.gme")), true);

    const QString later = GamesFolder + QStringLiteral("Later.gme");
    GameData.CurrentTurn = 3;
    Dialogs::QueueSave(later);
    ASSERT_EQ(SaveGameAs(f), 1);
    EXPECT_EQ(GameData.GameFileName, later);

    // The game just saved is not asked about.
    Dialogs::QueueOpen(later);
    Dialogs::QueueModal(2);    // the log-on window, cancelled
    OpenGame(f);
    EXPECT_EQ(Dialogs::Asked().back().formName, QStringLiteral("PlrLogOn"));
    EXPECT_EQ(GameData.CurrentPlayer, -1);
    EXPECT_EQ(GameData.GameFileName, later);
    EXPECT_EQ(GameData.CurrentTurn, 3);
    EXPECT_EQ(ProgramMode, 3);
    EXPECT_EQ(RecentFiles[0], later);
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
}

// The map of a game just opened is as its file holds it: nothing unsaved, whatever the map open
// before had, and the next open asks about neither (the game is as its file holds it too).
TEST_F(GameCommands, TheMapOfAnOpenedGameHoldsNothingUnsaved)
{
    TMainForm* f = CreateWithGame();
    EXPECT_EQ(MapModified, 0);
    // The map was edited (a map built from tiles, without a name yet); another game replaces it.
    MapModified = 1;
    MapNeedsName = 1;
    Dialogs::QueueButton(2);   // do not save the map (the game just opened is not asked about)
    Dialogs::QueueOpen(sample_);
    Dialogs::QueueModal(1);    // the log-on window
    OpenGame(f);
    ASSERT_EQ(GameData.GameActive, 1);
    EXPECT_EQ(MapModified, 0);
    EXPECT_EQ(MapNeedsName, 0);

    const std::size_t asked = Dialogs::Asked().size();
    Dialogs::QueueOpen(sample_);
    Dialogs::QueueModal(1);
    OpenGame(f);
    for (std::size_t i = asked; i < Dialogs::Asked().size(); ++i)
        EXPECT_NE(Dialogs::Asked()[i].text, QStringLiteral("Do you want to save the current map?"));
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
    EXPECT_EQ(Dialogs::PendingAnswers(), 0);
}

TEST_F(GameCommands, OlderEditionGameGoesToTheImportWhichRefusesADamagedFile)
{
    TMainForm* f = Create();
    const QString old = GamesFolder + QStringLiteral("Battle.OPS");
    ASSERT_TRUE(QelTest::WriteAll(old, QByteArray("old game")));
    Dialogs::QueueOpen(old);
    Dialogs::QueueButton(1, Kind::Message);
    OpenGame(f);
    EXPECT_EQ(GameData.GameActive, 0);
    ASSERT_FALSE(Dialogs::Asked().empty());
    EXPECT_EQ(Dialogs::Asked().back().title, QStringLiteral("Error"));
    EXPECT_EQ(Dialogs::Asked().back().text, QStringLiteral("Error: QEL1 game files are not compatible with QEL3."));
    EXPECT_TRUE(QFile::exists(old));

    // The recent list and the command line go through the same import.
    Dialogs::QueueButton(1, Kind::Message);
    ReopenGameFile(f, old);
    EXPECT_EQ(Dialogs::Asked().back().text, QStringLiteral("Error: QEL1 game files are not compatible with QEL3."));
    EXPECT_EQ(GameData.GameActive, 0);
}

// An older-edition game takes the place of the open one only once it has been read: a damaged
// file leaves the open game as it was; a good one replaces it through the one routine that
// replaces the open game, so nothing of the game before is left (its undo steps, the map's
// pending state) and the window shows the game written.
TEST_F(GameCommands, AnOlderEditionGameReplacesTheOpenOneOnlyOnceRead)
{
    TMainForm* f = CreateWithGame();
    const LegacyGameFile::Game game = WriteOlderEditionMapAndSet();
    auto answerNoToSaving = [] {
        AnswerNoToSavingTheGame();
        if (MapData.MapLoaded && MapModified) Dialogs::QueueButton(2);
    };
    auto dirty = [] {
        MapModified = 1;
        LegacyConversionPending = 1;
        LegacyMapSourceFile = QStringLiteral("elsewhere.map");
        GameData.GameUndoStack.resize(2);
        MapData.MapUndoList.resize(1);
    };
    const std::size_t objects = GameObjects.size();

    LegacyGameFile::Game damaged = game;
    damaged.badEnd = 4;
    const QString bad = GamesFolder + "Damaged.ops";
    ASSERT_TRUE(QelTest::WriteAll(bad, damaged.Build()));
    dirty();
    answerNoToSaving();
    Dialogs::QueueOpen(bad);
    Dialogs::QueueButton(1, Kind::Message);
    OpenGame(f);
    EXPECT_EQ(Dialogs::Asked().back().text, QStringLiteral("Error: Units."));
    EXPECT_EQ(GameData.GameFileName, sample_);
    EXPECT_EQ(GameObjects.size(), objects);
    EXPECT_EQ(GameData.GameUndoStack.size(), 2u);
    EXPECT_EQ(MapModified, 1);

    const QString old = GamesFolder + "Battle.ops";
    ASSERT_TRUE(QelTest::WriteAll(old, game.Build()));
    answerNoToSaving();
    Dialogs::QueueOpen(old);
    Dialogs::QueueButton(1, Kind::Message);   // the set converted
    Dialogs::QueueModal(1);                   // the log-on window
    OpenGame(f);
    const QString written = GamesFolder + "Battle.gme";
    EXPECT_EQ(GameData.GameActive, 1);
    EXPECT_EQ(GameData.GameFileName, written);
    EXPECT_EQ(MapData.MapCols, 4);
    EXPECT_TRUE(GameData.GameUndoStack.empty());
    EXPECT_TRUE(MapData.MapUndoList.empty());
    EXPECT_EQ(MapModified, 0);
    EXPECT_EQ(LegacyConversionPending, 0);
    EXPECT_TRUE(LegacyMapSourceFile.isEmpty());
    EXPECT_EQ(ProgramMode, 2);
    EXPECT_EQ(Dialogs::Asked().back().formName, QStringLiteral("PlrLogOn"));
    EXPECT_TRUE(f->windowTitle().contains(QStringLiteral("Battle.gme"))) << f->windowTitle().toStdString();
    EXPECT_EQ(f->Label4->text(), QStringLiteral("GAME: Battle"));
    ASSERT_FALSE(RecentFiles.empty());
    EXPECT_EQ(RecentFiles[0], written);
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
}

// The map of an imported game is written under the map's own name beside it; an earlier
// conversion of either name (maybe edited since) is kept as ".bak", and the import's last word,
// on the status bar, names what was written and kept.
TEST_F(GameCommands, AnImportWritesTheMapUnderItsOwnNameAndSaysWhatItKept)
{
    TMainForm* f = Create();
    const int narrowest = f->minimumSizeHint().width();
    const QString ops = GamesFolder + "Battle.ops";
    const QString map = GamesFolder + "old.qm3";
    const QString game = GamesFolder + "Battle.gme";
    QByteArray first;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const LegacyGameFile::Game older = WriteOlderEditionMapAndSet();
        ASSERT_TRUE(QelTest::WriteAll(ops, older.Build()));
        AnswerNoToSavingTheGame();
        Dialogs::QueueOpen(ops);
        Dialogs::QueueButton(1, Kind::Message);   // the set converted
        Dialogs::QueueModal(1);                   // the log-on window
        OpenGame(f);
        ASSERT_EQ(GameData.GameFileName, game);
        EXPECT_EQ(Dialogs::UnansweredCount(), 0);
        EXPECT_EQ(MapFileName, map);
        EXPECT_FALSE(QFile::exists(GamesFolder + "Battle.qm3"));
        QString said = "Imported: " + ToLocalPath(game) + "; map written: " + ToLocalPath(map);
        if (round == 0) {
            first = QelTest::ReadAll(map);
            EXPECT_FALSE(QFile::exists(map + ".bak"));
        } else {
            said += "; earlier files kept as old.qm3.bak, Battle.gme.bak";
            EXPECT_EQ(QelTest::ReadAll(map + ".bak"), first);
            EXPECT_TRUE(QFile::exists(game + ".bak"));
        }
        EXPECT_EQ(f->StatusBar->text(), said);
        EXPECT_LE(f->minimumSizeHint().width(), narrowest) << "the long line widens the window";
        QFile::remove(map);   // the earlier conversion, edited since
        ASSERT_TRUE(QelTest::WriteAll(map, first + "edited"));
        first += "edited";
    }
}

// However a game is opened (the Open Game command, the command line), it shows under its name
// with the view on its pieces, drawn after the view moved there: the window shows what a redraw
// shows. A game without players, which nobody logs on to, is drawn as well.
TEST_F(GameCommands, AnOpenedGameShowsItsNameAndItsPiecesWhicheverWayItWasOpened)
{
    TMainForm* f = Create();
    const int stack = Loc(22, 15);
    const auto onScreen = [](int location) {
        int x = 0, y = 0;
        GetHexScreenPos(location, x, y, true);
        return x >= 0 && y >= 0 && x < MapWinWidth && y < MapWinHeight;
    };
    const auto picture = [] { return MapWinBitmap ? MapWinBitmap->Image().copy() : QImage(); };
    QImage shown[2];
    for (int door = 0; door < 2; ++door) {
        SCOPED_TRACE(door ? "command line" : "Open Game");
        LeaveNothingOpen(f);
        RefreshMap(f);
        Dialogs::ResetScript();
        if (door == 0) Dialogs::QueueOpen(sample_);
        Dialogs::QueueModal(1);   // the log-on window
        if (door == 0) OpenGame(f);
        else OpenFileByKind(f, sample_);
        ASSERT_EQ(GameData.GameActive, 1);
        EXPECT_EQ(Dialogs::Asked().back().formName, QStringLiteral("PlrLogOn"));
        EXPECT_EQ(f->Label4->text(), QStringLiteral("GAME: Sample"));
        EXPECT_NE(ViewTopLeftHex, 0);
        EXPECT_TRUE(onScreen(stack));
        EXPECT_EQ(f->ScrollHorz->value(), ViewTopLeftHex % SampleMapColumns);
        EXPECT_EQ(f->ScrollVert->value(), ViewTopLeftHex / SampleMapColumns);
        EXPECT_EQ(HexUnitImages[static_cast<std::size_t>(stack)].size(), 3u);
        EXPECT_EQ(RecentFiles.front(), sample_);
        shown[door] = picture();
        RefreshMap(f);
        EXPECT_TRUE(shown[door] == picture()) << "the window shows the view from before the game moved it";
        EXPECT_EQ(Dialogs::UnansweredCount(), 0);
    }
    EXPECT_TRUE(shown[0] == shown[1]);

    // Without players nobody is asked to log on; the pieces are drawn all the same.
    PlayerList.clear();
    const QString lonely = GamesFolder + QStringLiteral("No players.gme");
    ASSERT_TRUE(SaveGameFile(lonely, false));
    LeaveNothingOpen(f);
    Dialogs::ResetScript();
    OpenFileByKind(f, lonely);
    ASSERT_EQ(GameData.GameActive, 1);
    EXPECT_TRUE(Dialogs::Asked().empty());
    EXPECT_TRUE(onScreen(stack));
    EXPECT_EQ(HexUnitImages[static_cast<std::size_t>(stack)].size(), 3u);
    const QImage drawn = picture();
    RefreshMap(f);
    EXPECT_TRUE(drawn == picture());
}

// Opening a game builds each stack's picture once, for the player who logs on: none while the
// log-on window is up (shown for real here, a player picked and logged on in it), one a stack
// after it, and those are the player's pictures.
TEST_F(GameCommands, OpeningAGameBuildsEachStackOnceForThePlayerWhoLogsOn)
{
    TMainForm* f = Create();
    const long long before = StackBuildCount();
    long long underLogOn = -1;
    int tries = 0;
    QTimer logOn;
    QObject::connect(&logOn, &QTimer::timeout, [&] {
        if (++tries > 500) {   // never left waiting: whatever is up is closed
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
            return;
        }
        if (!PlrLogOn || !PlrLogOn->isVisible()) return;
        logOn.stop();
        underLogOn = StackBuildCount() - before;
        PlrLogOn->cmboPlr->setCurrentIndex(1);   // Blue
        PlrLogOn->cmboPlrChange();
        PlrLogOn->btnLogInClick();
    });
    logOn.start(10);
    Dialogs::SetScripted(false);
    const bool opened = OpenGameFile(f, sample_);
    Dialogs::SetScripted(true);
    ASSERT_TRUE(opened);
    EXPECT_EQ(GameData.CurrentPlayer, 1);
    EXPECT_EQ(underLogOn, 0);
    long long stacks = 0;
    for (const auto& list : HexObjects) stacks += list.empty() ? 0 : 1;
    ASSERT_GT(stacks, 3);
    EXPECT_EQ(StackBuildCount() - before, stacks);

    ExpectStacksAsBuiltAnew();
}

// An older-edition game in the recent list is imported as Open Game imports it (not read as a
// map), and the list then names the game written in its place.
TEST_F(GameCommands, AnOlderEditionGameInTheRecentListIsImported)
{
    TMainForm* f = Create();
    const LegacyGameFile::Game game = WriteOlderEditionMapAndSet();
    const QString old = GamesFolder + "Recent.OPS";
    ASSERT_TRUE(QelTest::WriteAll(old, game.Build()));
    RecentFiles = {old, sample_};
    Dialogs::QueueButton(1, Kind::Message);   // the set converted
    Dialogs::QueueModal(1);                   // the log-on window
    ReopenFile(f, 0);
    const QString written = GamesFolder + "Recent.gme";
    EXPECT_EQ(GameData.GameActive, 1);
    EXPECT_EQ(GameData.GameFileName, written);
    EXPECT_EQ(MapData.MapCols, 4);
    EXPECT_EQ(RecentFiles, (std::vector<QString>{written, sample_}));
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);

    // One that is gone is named and dropped, as a game (not looked for as a map).
    RecentFiles = {GamesFolder + "Gone.ops", written};
    Dialogs::QueueButton(1, Kind::Message);
    ReopenFile(f, 0);
    EXPECT_EQ(Dialogs::Asked().back().title, QStringLiteral("File Error"));
    EXPECT_EQ(RecentFiles, (std::vector<QString>{written}));
    EXPECT_EQ(GameData.GameFileName, written);
}

TEST_F(GameCommands, SaveAndSaveAs)
{
    TMainForm* f = CreateWithGame();
    PlayerList[1].name = QStringLiteral("Azure");
    EXPECT_EQ(SaveGame(f), 1);
    EXPECT_EQ(Dialogs::Asked().size(), 2u);   // only the open dialog and the log-on: the save asked nothing
    EXPECT_EQ(f->StatusBar->text(), "Game saved: " + ToLocalPath(sample_));

    // A cancelled "Save As" keeps the name.
    Dialogs::QueueCancel(Kind::Save);
    EXPECT_EQ(SaveGameAs(f), 0);
    EXPECT_EQ(GameData.GameFileName, sample_);

    // A game of the older edition is saved under a new name, proposed as ".GME" in its folder.
    GameData.GameFileName = GamesFolder + QStringLiteral("Old.ops");
    Dialogs::QueueCancel(Kind::Save);
    EXPECT_EQ(SaveGame(f), 0);
    EXPECT_EQ(Dialogs::Asked().back().initialName, QStringLiteral("Old.GME"));
    EXPECT_EQ(ToLocalPath(Dialogs::Asked().back().initialDir), ToLocalPath(GamesFolder));
    EXPECT_EQ(GameData.GameFileName, GamesFolder + QStringLiteral("Old.ops"));

    // What was saved reads back.
    ResetAllData();
    ASSERT_TRUE(LoadGameFile(sample_, false, false, false));
    EXPECT_EQ(PlayerList[1].name, QStringLiteral("Azure"));
}

TEST_F(GameCommands, AGameMarkedReadOnlyIsNotReplacedAndTheSaveSaysSo)
{
    TMainForm* f = CreateWithGame();
    PlayerList[1].name = QStringLiteral("Changed");
    const QByteArray before = QelTest::ReadAll(sample_);
    ASSERT_EQ(::chmod(QFile::encodeName(sample_).constData(), 0444), 0);
    f->StatusBar->setText(QString());
    Dialogs::ResetScript();
    Dialogs::QueueButton(1, Kind::Message);
    f->Item("MM_SaveGame")->trigger();
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked().back().text, "Error: Could not open the game file for write.");
    EXPECT_EQ(QelTest::ReadAll(sample_), before);
    EXPECT_EQ(QelTest::FileMode(sample_), 0444);
    EXPECT_TRUE(f->StatusBar->text().isEmpty());
    // Closing still asks, and the failed save keeps the program open.
    MapModified = 0;
    Dialogs::QueueButton(1);
    Dialogs::QueueButton(1, Kind::Message);
    bool canClose = true;
    f->FormCloseQuery(canClose);
    EXPECT_FALSE(canClose);
    EXPECT_EQ(QelTest::ReadAll(sample_), before);
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
}

TEST_F(GameCommands, ReopenKeepsThePlaceAndAFailureLeavesNoDocument)
{
    TMainForm* f = Create();
    const QString broken = GamesFolder + QStringLiteral("Broken.gme");
    ASSERT_TRUE(QelTest::WriteAll(broken, QByteArray("\0\0\1\55not a game", 14)));
    RecentFiles = {MapsFolder + QString::fromLatin1(SampleMapName), sample_, broken};
    FillReopenMenu(f);

    Dialogs::QueueModal(1);   // the log-on window
    ReopenFile(f, 1);
    EXPECT_EQ(GameData.GameActive, 1);
    EXPECT_EQ(GameData.GameFileName, sample_);
    EXPECT_EQ(ProgramMode, 2);
    EXPECT_EQ(RecentFiles[1], sample_);   // not moved to the top
    EXPECT_TRUE(IsCommandEnabled(f, QStringLiteral("MM_SaveGame")));

    Dialogs::QueueButton(1, Kind::Message);   // the game just opened is not asked about
    ReopenFile(f, 2);
    EXPECT_EQ(GameData.GameActive, 0);
    EXPECT_EQ(MapData.MapLoaded, 0);
    EXPECT_FALSE(IsCommandEnabled(f, QStringLiteral("MM_CloseMap")));
}

TEST_F(GameCommands, AMissingRecentFileIsNamedAndTheOpenGameStays)
{
    TMainForm* f = Create();
    const QString gone = GamesFolder + QStringLiteral("Gone.gme");
    const QString goneMap = MapsFolder + QStringLiteral("Gone.qm3");
    RecentFiles = {sample_};
    ReopenFile(f, 0);
    ASSERT_EQ(GameData.GameActive, 1);
    for (const QString& missing : {gone, goneMap}) {
        SCOPED_TRACE(missing.toStdString());
        RecentFiles = {sample_, missing};
        Dialogs::ResetScript();
        Dialogs::QueueButton(1, Kind::Message);
        ReopenFile(f, 1);
        ASSERT_EQ(Dialogs::Asked().size(), 1u);   // the message alone: no offer to save
        EXPECT_EQ(Dialogs::Asked().back().kind, Kind::Message);
        EXPECT_TRUE(Dialogs::Asked().back().text.contains(ToLocalPath(missing))) << Dialogs::Asked().back().text.toStdString();
        EXPECT_EQ(GameData.GameActive, 1);
        EXPECT_EQ(GameData.GameFileName, sample_);
        EXPECT_EQ(RecentFiles, std::vector<QString>{sample_});
    }
    // An entry stored with backslashes shows with this system's separators.
    RecentFiles = {QString(sample_).replace('/', '\\')};
    FillReopenMenu(f);
    EXPECT_EQ(f->Item(QStringLiteral("MapA1"))->text(), sample_);
}

TEST_F(GameCommands, FailedOrCancelledGameSaveAtThePromptKeepsTheProgramOpen)
{
    struct Case {
        const char* name;
        QString file;        // the open game's file name
        bool cancelDialog;   // the name dialog of "Save As" is cancelled
        int result;
    };
    const QString missingFolder = ProgramFolder + QStringLiteral("no such folder/Game.gme");
    const Case cases[] = {
        {"written", QString(), false, 0},
        {"write fails", missingFolder, false, -1},
        {"no name, dialog cancelled", QStringLiteral(""), true, -1},
    };
    TMainForm* f = CreateWithGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialogs::ResetScript();
        GameData.GameFileName = c.file.isNull() ? sample_ : c.file;
        MapModified = 0;
        GameObjects[1].facing = (GameObjects[1].facing + 60) % 360;   // a change its file lacks
        Dialogs::QueueButton(1);   // Yes, save the game
        if (c.cancelDialog) Dialogs::QueueCancel(Kind::Save);
        if (c.result < 0 && !c.cancelDialog) Dialogs::QueueButton(1, Kind::Message);
        bool canClose = true;
        f->FormCloseQuery(canClose);
        EXPECT_EQ(canClose, c.result >= 0);
        EXPECT_EQ(Dialogs::UnansweredCount(), 0);
        EXPECT_EQ(Dialogs::PendingAnswers(), 0);
    }
}

TEST_F(GameCommands, LogOnWindowAndPlayerLabel)
{
    TMainForm* f = CreateWithGame();
    // The menu command shows the log-on window; nobody is logged on while it is up, and a window
    // closed without a log-on leaves the visitor.
    Dialogs::QueueModal(2);
    f->Item(QStringLiteral("MM_SwitchPlr"))->trigger();
    EXPECT_EQ(Dialogs::Asked().back().formName, QStringLiteral("PlrLogOn"));
    EXPECT_EQ(Dialogs::Asked().back().title, QStringLiteral("Player Log On"));
    EXPECT_EQ(GameData.CurrentPlayer, -1);

    struct Case {
        const char* name;
        int player;           // who the window leaves logged on
        const char* label;
    };
    const Case cases[] = {
        {"a player", 2, "Player: Red (2)"},
        {"the game master", 0, "Player: GameMaster (0)"},
        {"the visitor", -1, "Player: Visitor (-1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogOnAs(f, c.player);
        EXPECT_EQ(f->lblGmePlr->text(), QLatin1String(c.label));
        for (const char* n : {"MM_Gme_Edit", "MM_MapView", "MM_GameView", "MM_PlayView"})
            EXPECT_EQ(f->Item(QLatin1String(n))->isEnabled(), c.player >= 0) << n;
        if (c.player < 0) {
            EXPECT_FALSE(f->Item(QStringLiteral("MM_MapView"))->isChecked());
            EXPECT_FALSE(f->Item(QStringLiteral("MM_GameView"))->isChecked());
            EXPECT_TRUE(f->Item(QStringLiteral("MM_PlayView"))->isChecked());
        }
    }
    EXPECT_EQ(ProgramMode, 2);   // the log-on leaves the mode alone
}

// A hand-over left as the visitor (the window's "Visitor", or "Cancel") leaves the way to the next
// log-on open: the Play menu offers "Player LogOn" alone and both game panels' log-on buttons work.
TEST_F(GameCommands, TheVisitorCanStillLogOn)
{
    TMainForm* f = CreateWithGame();
    struct Case {
        const char* name;
        bool cancel;            // "Cancel" rather than "Visitor"
        const char* button;     // the log-on button of the panel shown
        int mode;
    };
    const Case cases[] = {
        {"visitor, editing panel", false, "SB_LogOn", GameCreationMode},
        {"visitor, play panel", false, "sbGmeLogOn", GamePlayMode},
        {"cancel, play panel", true, "sbGmeLogOn", GamePlayMode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mode == GamePlayMode && ProgramMode != GamePlayMode) f->Item(QStringLiteral("MM_PlayView"))->trigger();
        ASSERT_EQ(ProgramMode, c.mode);
        if (c.cancel) {
            Dialogs::QueueModal([](QDialog* d) {
                static_cast<TPlrLogOn*>(d)->btnCancelClick();
                return d->result();
            });
            f->Item(QStringLiteral("MM_SwitchPlr"))->trigger();
            EXPECT_EQ(GameData.CurrentPlayer, -1);
        } else {
            HandOverTo(f, -1);
        }
        EXPECT_EQ(f->lblGmePlr->text(), QStringLiteral("Player: Visitor (-1)"));
        EXPECT_TRUE(f->Item(QStringLiteral("MM_Games"))->isEnabled());
        EXPECT_TRUE(f->Item(QStringLiteral("MM_Gme_Play"))->isEnabled());
        EXPECT_TRUE(f->Item(QStringLiteral("MM_SwitchPlr"))->isEnabled());
        for (const char* n : {"MM_PlaceUnits", "MM_PlaceCards", "MM_RollDice", "MM_AdvTrn", "MM_Gme_Edit"})
            EXPECT_FALSE(f->Item(QLatin1String(n))->isEnabled()) << n;
        QToolButton* b = f->Button(QLatin1String(c.button));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isEnabled());
        EXPECT_TRUE(b->isVisibleTo(f));
        // The button opens the log-on window, and the player who logs on there has his menus back.
        Dialogs::QueueModal([](QDialog* d) {
            auto* w = static_cast<TPlrLogOn*>(d);
            w->cmboPlr->setCurrentIndex(2);
            w->cmboPlrChange();
            w->btnLogInClick();
            return w->result();
        });
        b->click();
        EXPECT_EQ(GameData.CurrentPlayer, 2);
        EXPECT_EQ(f->lblGmePlr->text(), QStringLiteral("Player: Red (2)"));
        for (const char* n : {"MM_Gme_Play", "MM_PlaceUnits", "MM_PlaceCards", "MM_RollDice", "MM_AdvTrn", "MM_Gme_Edit"})
            EXPECT_TRUE(f->Item(QLatin1String(n))->isEnabled()) << n;
        EXPECT_EQ(Dialogs::UnansweredCount(), 0);
    }
}

// The turn label follows every change of the turn: the start of play, an advance, an undo, a
// replay (which reads an earlier turn and puts the game back) and the open of a saved game.
TEST_F(GameCommands, TheTurnLabelFollowsTheTurn)
{
    TMainForm* f = CreateWithGame();
    ASSERT_NE(f->Label7, nullptr);
    EXPECT_EQ(f->Label7->text(), QStringLiteral("Turn: 000"));
    MM_PlayViewClick(f);
    EXPECT_EQ(f->Label7->text(), QStringLiteral("Turn: 001"));
    RecordDiceReplay(1, 6, {4});
    AdvanceTurn(false, true, true);
    EXPECT_EQ(f->Label7->text(), QStringLiteral("Turn: 002"));
    AdvanceTurn(false, true, true);
    EXPECT_EQ(f->Label7->text(), QStringLiteral("Turn: 003"));
    UnDoItClick(f);
    EXPECT_EQ(GameData.CurrentTurn, 2);
    EXPECT_EQ(f->Label7->text(), QStringLiteral("Turn: 002"));

    ReplayLogLines log;
    ASSERT_TRUE(RunReplayPlayback(log));
    EXPECT_EQ(GameData.CurrentTurn, 2);
    EXPECT_EQ(f->Label7->text(), QStringLiteral("Turn: 002"));

    GameData.CurrentTurn = 999;
    AdvanceTurn(true, false, false);
    EXPECT_EQ(f->Label7->text(), QStringLiteral("Turn: 1000"));
    const QString later = GamesFolder + QStringLiteral("Turn 1000.gme");
    Dialogs::QueueSave(later);
    ASSERT_EQ(SaveGameAs(f), 1);
    Dialogs::QueueOpen(sample_);   // the games just saved and just opened are not asked about
    Dialogs::QueueModal(1);
    OpenGame(f);
    EXPECT_EQ(f->Label7->text(), QStringLiteral("Turn: 000"));
    Dialogs::QueueOpen(later);
    Dialogs::QueueModal(1);
    OpenGame(f);
    EXPECT_EQ(f->Label7->text(), QStringLiteral("Turn: 1000"));
}

// A game in play travels with its picture pages: saved, its folder moved (the picture's first
// place gone with it, as on another player's machine), opened there, its replay starts from a
// start point whose page shows the page's own picture, also when a different file of the
// picture's name already lay beside the game.
TEST_F(GameCommands, AMovedGameReplaysWithItsPicturePages)
{
    struct Case {
        const char* name;
        bool otherOfTheNameBeside;
    };
    for (const Case& c : {Case{"the picture alone", false}, Case{"another file of its name beside the game", true}}) {
        SCOPED_TRACE(c.name);
        const QString pictures = ProgramFolder + "pictures/";
        const QString first = GamesFolder + "Campaign/";
        const QString moved = GamesFolder + "Moved/";
        QDir(pictures).removeRecursively();
        QDir(first).removeRecursively();
        QDir(moved).removeRecursively();
        QDir().mkpath(pictures);
        QDir().mkpath(first);
        ASSERT_TRUE(TBitmap(7, 5, pf24bit).SaveToFile(pictures + "castle.bmp"));
        if (c.otherOfTheNameBeside) {
            ASSERT_TRUE(TBitmap(3, 3, pf24bit).SaveToFile(first + "castle.bmp"));
        }

        TMainForm* f = CreateWithGame();
        infoPage_struct page;
        page.pageKind = InfoPagePicture;
        page.pageTitle = QStringLiteral("The castle");
        page.imageFileName = pictures + "castle.bmp";
        page.imageBitmap = std::make_unique<TBitmap>();
        ASSERT_TRUE(page.imageBitmap->LoadFromFile(page.imageFileName));
        GameData.GamePages = {page};
        MM_PlayViewClick(f);   // play starts: the start point holds the page
        RecordDiceReplay(1, 6, {4});
        Dialogs::QueueSave(first + "war.gme");
        ASSERT_EQ(SaveGameAs(f), 1);

        form_.reset();
        ResetAll();
        ASSERT_GE(InitProgramFolders(), 0);
        ASSERT_TRUE(QDir().rename(first, moved));
        QDir(pictures).removeRecursively();
        f = Create();
        Dialogs::QueueOpen(moved + "war.gme");
        AnswerLogOn(0);
        OpenGame(f);
        ASSERT_EQ(GameData.GameFileName, moved + "war.gme");
        ASSERT_EQ(GameData.CurrentPlayer, 0);
        ASSERT_EQ(GameData.GamePages.size(), 1u);
        ASSERT_NE(GameData.GamePages[0].imageBitmap, nullptr);
        EXPECT_EQ(GameData.GamePages[0].imageBitmap->Width(), 7);

        // The page as the restored start point has it.
        struct Sink : ReplayLogSink {
            int width = -1;
            void AddReplayLogLine(const QString& line) override
            {
                if (line != QLatin1String("$$ Game Start Point Restored")) return;
                width = GameData.GamePages.size() == 1 && GameData.GamePages[0].imageBitmap
                            ? GameData.GamePages[0].imageBitmap->Width()
                            : 0;
            }
        } sink;
        ASSERT_TRUE(RunReplayPlayback(sink));
        EXPECT_EQ(sink.width, 7);
        ASSERT_EQ(GameData.GamePages.size(), 1u);
        ASSERT_NE(GameData.GamePages[0].imageBitmap, nullptr);
        EXPECT_EQ(GameData.GamePages[0].imageBitmap->Width(), 7);
        form_.reset();
        ResetAll();
        ASSERT_GE(InitProgramFolders(), 0);
    }
}

TEST_F(GameCommands, InfoGridListsVisiblePiecesWithAColumnPerValueUsed)
{
    TMainForm* f = CreateWithGame();
    const int stack = Loc(22, 15);
    std::vector<int> units;
    GetObjectsAtLocation(stack, 1, units);
    ASSERT_EQ(units.size(), 3u);
    ActionValueDefs[5].valueType = 2;
    SetObjectActionValue(units[0], 2, 1, 7, QString());
    SetObjectActionValue(units[0], 0, 1, 4, QString());
    SetObjectActionValue(units[2], 5, 2, 0, QStringLiteral("wet"));

    QTableWidget* grid = f->untStatsGrid;
    ShowLocationUnits(f, stack);
    EXPECT_EQ(f->Label4->text(), QStringLiteral("Have Units"));
    EXPECT_FALSE(grid->isHidden());
    ASSERT_EQ(grid->rowCount(), 4);
    ASSERT_EQ(grid->columnCount(), 4);
    auto text = [grid](int col, int row) {
        const QTableWidgetItem* i = grid->item(row, col);
        return i ? i->text() : QString();
    };
    EXPECT_EQ(text(0, 0), QStringLiteral("Name"));
    EXPECT_EQ(text(1, 0), ActionValueDefs[0].name);
    EXPECT_EQ(text(2, 0), ActionValueDefs[2].name);
    EXPECT_EQ(text(3, 0), ActionValueDefs[5].name);
    EXPECT_EQ(text(0, 1), GetObjectDescription(units[0], false, false));
    EXPECT_EQ(text(1, 1), QStringLiteral("4"));
    EXPECT_EQ(text(2, 1), QStringLiteral("7"));
    EXPECT_EQ(text(3, 1), QString());
    EXPECT_EQ(text(1, 3), QString());
    EXPECT_EQ(text(3, 3), QStringLiteral("wet"));

    // An empty location: "Empty Loc" and no grid, unless a highlighted location holds pieces.
    const int empty = Loc(1, 1);
    ShowLocationUnits(f, empty);
    EXPECT_EQ(f->Label4->text(), QStringLiteral("Empty Loc"));
    EXPECT_TRUE(grid->isHidden());
    MapData.HighlightHexes = {Loc(20, 14)};
    ShowLocationUnits(f, empty);
    EXPECT_EQ(f->Label4->text(), QStringLiteral("Have Units"));
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->columnCount(), 1);
    DesignMode = 30;
    ShowLocationUnits(f, empty);
    EXPECT_EQ(f->Label4->text(), QStringLiteral("Empty Loc"));
    DesignMode = 0;

    // Cards are left out; a piece hidden from the viewer is not listed.
    ShowLocationUnits(f, Loc(30, 8));
    MapData.HighlightHexes.clear();
    ShowLocationUnits(f, Loc(30, 8));
    EXPECT_EQ(f->Label4->text(), QStringLiteral("Empty Loc"));
    PlayerList[2].useHiddenPieces = 1;
    GameData.CurrentPlayer = 1;
    PlayerList[0].gameMaster = 0;
    ShowLocationUnits(f, stack);
    EXPECT_EQ(f->Label4->text(), QStringLiteral("Empty Loc"));

    // A click on the panel makes it 10 pixels lower.
    const int h = f->pnlGmeInfo->height();
    f->pnlGmeInfoClick();
    EXPECT_EQ(f->pnlGmeInfo->height(), h - 10);
}

TEST_F(GameCommands, DisplayModeToggles)
{
    TMainForm* f = CreateWithGame();
    QAction* a = f->gmePopToggleDspMde;
    EXPECT_EQ(a->text(), QStringLiteral("Display Mode: Stacks"));
    a->trigger();
    EXPECT_EQ(StackDisplayMode, 0);
    EXPECT_EQ(a->text(), QStringLiteral("Display Mode: Flat"));
    a->trigger();
    EXPECT_EQ(StackDisplayMode, 1);
    EXPECT_EQ(a->text(), QStringLiteral("Display Mode: Stacks"));
    EXPECT_TRUE(a->isEnabled());
}

}  // namespace

namespace {

class GamePopup : public GameForm {
protected:
    TMainForm* Open(int turn)
    {
        TMainForm* f = CreateWithGame();
        GameData.CurrentTurn = turn;
        SetProgramMode(f, turn > 0 ? 3 : 2);
        ResetReplay();
        return f;
    }
    static void RightPress(TMainForm* f, int location) { PressAt(f, location, Qt::RightButton); }
    static bool On(TMainForm* f, const char* name) { return f->Item(QLatin1String(name))->isEnabled(); }
    static void Submenu(TMainForm* f, const char* name, int index)
    {
        QMenu* m = f->Item(QLatin1String(name))->menu();
        ASSERT_NE(m, nullptr);
        ASSERT_GT(m->actions().size(), index);
        m->actions()[index]->trigger();
    }
    static int LastKind() { return ReplayEntries.empty() ? 0 : ReplayEntries.back().entryKind; }
};

TEST_F(GamePopup, ItemsFollowThePiecesAndTheViewer)
{
    TMainForm* f = Open(1);
    const char* all[] = {"gmePopMoveUnits", "gmePopStartCombat", "gmePopEditUnits", "gmePopSendToContainer",
                         "gmePopFlipCard", "gmePopShuffleCards", "gmePopPickUpCards", "gmePopPickUpAllCards",
                         "gmePopSelectCards"};
    struct Case {
        const char* name;
        int player;
        int location;
        std::vector<const char*> enabled;
        int popupCount;
    };
    const Case cases[] = {
        {"visitor", -1, Loc(22, 15), {}, 0},   // and nothing left from an earlier pop-up
        {"three units", 0, Loc(22, 15),
         {"gmePopMoveUnits", "gmePopStartCombat", "gmePopEditUnits", "gmePopSendToContainer", "gmePopPickUpAllCards",
          "gmePopSelectCards"}, 3},
        {"one card", 0, Loc(30, 8), {"gmePopFlipCard", "gmePopPickUpCards", "gmePopPickUpAllCards"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData.CurrentPlayer = c.player;
        PopupObjects = {-7};
        RightPress(f, c.location);
        for (const char* n : all) {
            bool want = false;
            for (const char* e : c.enabled) want = want || qstrcmp(e, n) == 0;
            EXPECT_EQ(On(f, n), want) << n;
        }
        EXPECT_TRUE(f->gmePopToggleDspMde->isEnabled());
        EXPECT_EQ(int(PopupObjects.size()), c.popupCount);
    }
    // The submenus list the card groups and the force pools.
    EXPECT_EQ(f->Item(QStringLiteral("gmePopPickUpCards"))->menu()->actions().size(), qsizetype(CardContainers.size()));
    RightPress(f, Loc(22, 15));
    EXPECT_EQ(f->Item(QStringLiteral("gmePopSendToContainer"))->menu()->actions().at(0)->text(),
              GameData.ForcePoolList[0].name);
}

TEST_F(GamePopup, CommandsTakeOneUndoStepAndRecord)
{
    TMainForm* f = Open(1);
    const int cardAt = Loc(30, 8), stack = Loc(22, 15);
    std::vector<int> cards;
    GetObjectsAtLocation(cardAt, 2, cards);
    ASSERT_EQ(cards.size(), 1u);
    const int card = cards[0];

    // "Flip Top Card".
    RightPress(f, cardAt);
    f->Item(QStringLiteral("gmePopFlipCard"))->trigger();
    EXPECT_EQ(GameObjects[std::size_t(card)].faceUp, 0);
    EXPECT_EQ(GameData.GameUndoStack.size(), 1u);
    EXPECT_EQ(LastKind(), 0x10044);
    // The stack shows the card's back now (symbol 0).
    EXPECT_EQ(HexUnitImages[std::size_t(cardAt)].size(), 3u);

    // "Move Cards To " the first group.
    Submenu(f, "gmePopPickUpCards", 0);
    EXPECT_EQ(GameObjects[std::size_t(card)].location, -1);
    EXPECT_EQ(GameData.GameUndoStack.size(), 2u);
    EXPECT_EQ(GameData.GameUndoStack.back().caption, QStringLiteral("Move cards to deck/hand"));

    // "Move Units To " the first pool: the stack goes into it, recorded as a move to a pool.
    const std::size_t entries = ReplayEntries.size();
    RightPress(f, stack);
    Submenu(f, "gmePopSendToContainer", 0);
    std::vector<int> left;
    GetObjectsAtLocation(stack, 1, left);
    EXPECT_TRUE(left.empty());
    EXPECT_EQ(GameData.GameUndoStack.size(), 3u);
    EXPECT_EQ(GameData.GameUndoStack.back().caption, QStringLiteral("Move objects to container"));
    EXPECT_GT(ReplayEntries.size(), entries);

    // Undo puts the units back.
    f->UnDoItClick();
    GetObjectsAtLocation(stack, 1, left);
    EXPECT_EQ(left.size(), 3u);
}

// Where pieces hide, a change anywhere can change what the viewer sees of every stack: an action
// on several units rebuilds every stack once, not once a unit, and leaves the pictures a whole
// rebuild draws.
TEST_F(GamePopup, AnActionOnSeveralUnitsRebuildsTheStacksOnce)
{
    const int stack = Loc(22, 15), target = Loc(24, 16);
    struct Case {
        const char* name;
        std::function<void(TMainForm*)> act;
        std::function<bool()> done;
    };
    const auto pickAll = [&] {
        ShowObjectsAtHex(GMESelectObjects, HexObjects[std::size_t(stack)], stack);
        GMESelectObjects->show();
        EXPECT_EQ(SelectedHexObjects.size(), 3u);
    };
    const Case cases[] = {
        {"a drag of the stack",
         [&](TMainForm* f) {
             StackDisplayMode = 1;
             PressAt(f, stack, Qt::LeftButton);
             f->dragDropTimerTimer();
             ASSERT_TRUE(DragActive);
             ASSERT_EQ(DraggedObjects.size(), 3u);
             const long long before = StackRebuildCount();
             int x = 0, y = 0;
             GetHexScreenPos(target, x, y, true);
             f->MapWinMouseMove(Qt::NoModifier, x, y);
             f->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
             EXPECT_EQ(StackRebuildCount() - before, 1);
         },
         [&] { return HexObjects[std::size_t(target)].size() == 3u; }},
        {"a double click on the target",
         [&](TMainForm* f) {
             RightPress(f, stack);
             ASSERT_EQ(PopupObjects.size(), 3u);
             f->PressHex = target;
             const long long before = StackRebuildCount();
             f->MapWinDblClick();
             EXPECT_EQ(StackRebuildCount() - before, 1);
         },
         [&] { return HexObjects[std::size_t(target)].size() == 3u; }},
        {"the pop-up's Move Units To, a pool",
         [&](TMainForm* f) {
             RightPress(f, stack);
             const long long before = StackRebuildCount();
             Submenu(f, "gmePopSendToContainer", 0);
             EXPECT_EQ(StackRebuildCount() - before, 1);
         },
         [&] { return HexObjects[std::size_t(stack)].empty(); }},
        {"Select Objects' Move Units To, a pool",
         [&](TMainForm*) {
             pickAll();
             GMESelectObjects->PreparePopup(0);
             ASSERT_TRUE(GMESelectObjects->popMoveUnitsTo->isEnabled());
             const long long before = StackRebuildCount();
             GMESelectObjects->popMoveUnitsTo->menu()->actions().front()->trigger();
             EXPECT_EQ(StackRebuildCount() - before, 1);
         },
         [&] { return HexObjects[std::size_t(stack)].empty(); }},
        {"Select Objects' Flip",
         [&](TMainForm*) {
             for (int u : HexObjects[std::size_t(stack)]) GameObjects[std::size_t(u)].flipPartner = 0;   // the template
             pickAll();
             const long long before = StackRebuildCount();
             GMESelectObjects->btnFlipClick();
             EXPECT_EQ(StackRebuildCount() - before, 1);
         },
         [&] {
             for (int u : HexObjects[std::size_t(stack)])
                 if (GameObjects[std::size_t(u)].symbol != GameObjects[0].symbol) return false;
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMainForm* f = Open(1);
        GMESelectObjects = new TGMESelectObjects(f);
        for (players_struct& p : PlayerList) p.useHiddenPieces = 1;
        ASSERT_TRUE(HiddenPiecesInForce());
        ASSERT_EQ(HexObjects[std::size_t(stack)].size(), 3u);
        c.act(f);
        EXPECT_TRUE(c.done());
        ExpectStacksAsBuiltAnew();
        GMESelectObjects = nullptr;
        form_.reset();
        ResetAll();
    }
}

TEST_F(GamePopup, DoubleClickMovesThePopupPiecesOnce)
{
    struct Case {
        int mode;
        int designMode;
        bool moves;
        int viewer = 0;   // the player who double-clicks; the pop-up was player 0's
    };
    for (const Case c : {Case{3, 0, true}, Case{2, 0, true}, Case{3, 30, false}, Case{1, 0, false},
                         Case{3, 0, false, -1}}) {
        SCOPED_TRACE(c.mode * 100 + c.designMode + c.viewer * 1000);
        TMainForm* f = Open(c.mode == 3 ? 1 : 0);
        const int stack = Loc(22, 15), target = Loc(23, 17);
        GameData.CurrentPlayer = 0;
        RightPress(f, stack);
        ASSERT_EQ(PopupObjects.size(), 3u);
        GameData.CurrentPlayer = c.viewer;
        SetProgramMode(f, c.mode);
        DesignMode = c.designMode;
        f->PressHex = target;
        f->MapWinDblClick();
        DesignMode = 0;
        std::vector<int> there;
        GetObjectsAtLocation(target, 1, there);
        EXPECT_EQ(there.size(), c.moves ? 3u : 0u);
        EXPECT_EQ(GameData.GameUndoStack.size(), c.moves ? 1u : 0u);
        if (c.moves) {
            EXPECT_EQ(GameData.GameUndoStack[0].undoKind, 100);
            EXPECT_EQ(GameData.GameUndoStack[0].caption, QStringLiteral("Unit Movement"));
            // Recorded in Game Play only.
            EXPECT_EQ(LastKind() == 0x10001, c.mode == 3);
        }
        form_.reset();
        ResetAll();
    }
}

}  // namespace
