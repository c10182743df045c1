// Every command that opens, creates or closes a document leaves nothing of the document before it:
// nothing to undo, no file name of it, no window still showing it.
#include "GameFormFixture.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "mapedit/Map_undo.h"
#include "symbols/Reset_all_data.h"
#include "game/Game_undo.h"
#include "mapedit/forms/TDsnPnl_PlaceSyms.h"
#include "mapedit/forms/TDsnPnl_Sketch.h"
#include "mapedit/forms/TMAPQuickLayer.h"
#include "mapstruct/Map_creation.h"
#include "platform/Graphics.h"
#include "platform/Paths.h"
#include "state/Drag_state.h"
#include "state/View_state.h"
#include "symbols/Symbol_sets.h"
#include "view/Design_tools.h"
#include "view/Map_commands.h"
#include "view/Undo_command.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Dialogs::Kind;

class DocumentLife : public GameForm {
public:
    // Answers "No" to the questions a command that replaces the open document asks first.
    static void AnswerNoToSaving(bool closing = false)
    {
        AnswerNoToSavingTheGame();
        if (MapData.MapLoaded && (MapModified || closing)) Dialogs::QueueButton(2);
    }
    // One undoable map edit and one undoable game move: both stores hold a step.
    void EditBoth(TMainForm* f)
    {
        BeginUndoStep(-1, QStringLiteral("Map edit"));
        ASSERT_TRUE(UndoOperation(MapUndoOp::Push));
        MapLayers[static_cast<std::size_t>(LayerDrawOrder[0])].LayerName = QStringLiteral("Edited");
        BeginGameUndoStep(100, QStringLiteral("Move"));
        ASSERT_TRUE(PushGameUndo());
        GameObjects[0].location = Loc(1, 1);
        MapModified = 0;
        ASSERT_TRUE(f->UnDoIt->isEnabled());
        ASSERT_EQ(SnapshotFiles(), (QStringList{"gm_0.dat", "op_0.dat"}));
    }
    // The snapshot files in this copy's undo folder.
    static QStringList SnapshotFiles()
    {
        QStringList files = QDir(UndoFolder()).entryList({QStringLiteral("*.dat")}, QDir::Files);
        files.sort();
        return files;
    }
    // After a command: nothing to undo, and the Undo button neither is on nor changes anything.
    static void ExpectNothingToUndo(TMainForm* f)
    {
        EXPECT_FALSE(f->UnDoIt->isEnabled());
        EXPECT_TRUE(MapData.MapUndoList.empty());
        EXPECT_TRUE(GameData.GameUndoStack.empty());
        // The snapshots went with their steps.
        EXPECT_EQ(SnapshotFiles(), QStringList());
        const QString map = MapFileName, game = GameData.GameFileName;
        const std::size_t layers = LayerDrawOrder.size(), objects = GameObjects.size();
        UnDoItClick(f);
        EXPECT_EQ(MapFileName, map);
        EXPECT_EQ(GameData.GameFileName, game);
        EXPECT_EQ(LayerDrawOrder.size(), layers);
        EXPECT_EQ(GameObjects.size(), objects);
        for (int slot : LayerDrawOrder)
            EXPECT_NE(MapLayers[static_cast<std::size_t>(slot)].LayerName, QStringLiteral("Edited"));
    }
    QString CopyOfSampleMap(const QString& name)
    {
        const QString p = MapsFolder + name;
        QFile::remove(p);
        EXPECT_TRUE(QFile::copy(MapsFolder + SampleMapName, p));
        return p;
    }
    void Open(TMainForm* f)
    {
        ASSERT_EQ(LoadMap(f, MapsFolder + SampleMapName, MapOpening::Command), 1);
    }
    void StartWith(TMainForm* f, const QString& file)
    {
        CommandLineFile = file;
        CommandLineFilePending = 1;
        f->MapWin->repaint();
        QApplication::processEvents();
    }
};

TEST_F(DocumentLife, EveryMapEntryPointLeavesOnlyTheShownMap)
{
    struct Case {
        const char* name;
        std::function<QString(DocumentLife&, TMainForm*)> run;   // answers the map now named
        bool mapOpen;
        bool mapOnlyCommands;   // the commands a tile has not (a map opened as a tile has them off)
    };
    const Case cases[] = {
        {"Open Map", [](DocumentLife& t, TMainForm* f) {
             const QString p = t.CopyOfSampleMap("Second.qm3");
             AnswerNoToSaving();
             Dialogs::QueueOpen(p);
             OpenMapFileClick(f);
             return p;
         }, true, true},
        {"Open Tile", [](DocumentLife& t, TMainForm* f) {
             const QString p = t.CopyOfSampleMap("Tile.qm3");
             AnswerNoToSaving();
             Dialogs::QueueOpen(p);
             OpenTileClick(f);
             return p;
         }, true, false},
        {"recent list", [](DocumentLife& t, TMainForm* f) {
             const QString p = t.CopyOfSampleMap("Recent.qm3");
             RecentFiles = {p};
             AnswerNoToSaving();
             ReopenFile(f, 0);
             return p;
         }, true, true},
        {"command line", [](DocumentLife& t, TMainForm* f) {
             const QString p = t.CopyOfSampleMap("Named.qm3");
             AnswerNoToSaving();   // as Open Map, asking first (at start-up nothing is open)
             t.StartWith(f, p);
             return p;
         }, true, true},
        {"Create New Map", [](DocumentLife&, TMainForm* f) {
             AnswerNoToSaving();
             EXPECT_GE(AskSaveChanges(f), 0);
             new_map_request r;
             r.ChosenPath = MapsFolder + "Fresh.qm3";
             r.Cols = 6;
             r.Rows = 5;
             r.SetFileName = SymbolSetsFolder + SampleTerrainSetName;
             EXPECT_EQ(CreateNewMap(r), NewMapCreated);
             AfterCreateNewMapDialog(f, true, false);
             return MapsFolder + "Fresh.qm3";
         }, true, true},
        {"failed creation", [](DocumentLife&, TMainForm* f) {
             AnswerNoToSaving();
             EXPECT_GE(AskSaveChanges(f), 0);
             AfterCreateNewMapDialog(f, false, true);
             return QString();
         }, false, false},
        {"Close", [](DocumentLife&, TMainForm* f) {
             AnswerNoToSaving(true);
             f->Item("MM_CloseMap")->trigger();
             return QString();
         }, false, false},
        {"damaged map", [](DocumentLife&, TMainForm* f) {
             const QString p = MapsFolder + "Damaged.qm3";
             EXPECT_TRUE(QelTest::WriteAll(p, QelTest::ReadAll(MapsFolder + SampleMapName).left(300)));
             AnswerNoToSaving();
             Dialogs::QueueOpen(p);
             QelTest::AllowUnansweredDialogs();   // the message that names the damage
             OpenMapFileClick(f);
             return QString();
         }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAll();
        Dialogs::ResetScript();
        TMainForm* f = CreateWithGame();
        ASSERT_EQ(GameData.GameActive, 1);
        EditBoth(f);
        // The map before has unsaved changes and no file name of its own.
        MapModified = 1;
        MapNeedsName = 1;
        const QString named = c.run(*this, f);

        EXPECT_EQ(MapData.MapLoaded, c.mapOpen ? 1 : 0);
        EXPECT_EQ(ToLocalPath(MapFileName), ToLocalPath(named));
        // The map now open is its file as it was read or first written.
        EXPECT_EQ(MapModified, 0);
        EXPECT_EQ(MapNeedsName, 0);
        EXPECT_EQ(LegacyConversionPending, 0);
        if (c.mapOpen) {
            ASSERT_FALSE(RecentFiles.empty());
            EXPECT_EQ(ToLocalPath(RecentFiles.front()), ToLocalPath(named));
            EXPECT_EQ(IsCommandEnabled(f, QStringLiteral("MM_ResizeMap")), c.mapOnlyCommands);
        }
        EXPECT_EQ(GameData.GameActive, 0);
        EXPECT_TRUE(GameData.GameFileName.isEmpty());
        EXPECT_TRUE(GameObjects.empty());
        EXPECT_EQ(ProgramMode, c.mapOpen ? 1 : 0);
        EXPECT_FALSE(f->windowTitle().contains(QStringLiteral("Sample.gme")));
        if (!c.mapOpen) {
            EXPECT_FALSE(IsCommandEnabled(f, QStringLiteral("SB_SaveGame")));
            EXPECT_FALSE(IsCommandEnabled(f, QStringLiteral("MM_SaveGame")));
            EXPECT_FALSE(IsCommandEnabled(f, QStringLiteral("QZmP")));
            EXPECT_NE(f->StatusBar->text(), QStringLiteral("Map Active."));
            // Nothing of the closed map counts as open: "Create New Game" goes straight to its
            // dashboard (closed here) without offering to clear a map that is gone.
            Dialogs::ResetScript();
            Dialogs::QueueModal(-1);
            f->Item("MM_CreateGame")->trigger();
            for (const Dialogs::Request& r : Dialogs::Asked())
                EXPECT_NE(r.text, QStringLiteral("Clear active map and symbol sets?"));
            EXPECT_EQ(MapData.MapHexCount, 0);
        }
        ExpectNothingToUndo(f);
        form_.reset();
    }
}

TEST_F(DocumentLife, EveryGameEntryPointLeavesOnlyTheShownGame)
{
    struct Case {
        const char* name;
        std::function<void(DocumentLife&, TMainForm*, const QString&)> run;
    };
    const Case cases[] = {
        {"Open Game", [](DocumentLife&, TMainForm* f, const QString& b) {
             AnswerNoToSaving();
             Dialogs::QueueOpen(b);
             Dialogs::QueueModal(1);   // the log-on window
             OpenGame(f);
         }},
        {"recent list", [](DocumentLife&, TMainForm* f, const QString& b) {
             RecentFiles = {b};
             AnswerNoToSaving();
             Dialogs::QueueModal(1);   // the log-on window
             ReopenFile(f, 0);
         }},
        {"command line", [](DocumentLife& t, TMainForm* f, const QString& b) {
             AnswerNoToSaving();   // a game opens as Open Game opens it, asking first
             Dialogs::QueueModal(1);   // the log-on window
             t.StartWith(f, b);
         }},
    };
    const QString b = GamesFolder + "Second.gme";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAll();
        QFile::remove(b);
        ASSERT_TRUE(QFile::copy(sample_, b));
        Dialogs::ResetScript();
        TMainForm* f = CreateWithGame();
        ASSERT_EQ(GameData.GameActive, 1);
        EditBoth(f);
        const int movedTo = GameObjects[0].location;
        c.run(*this, f, b);

        EXPECT_EQ(GameData.GameActive, 1);
        EXPECT_EQ(GameData.GameFileName, b);
        EXPECT_EQ(ExtractFileName(MapFileName), QString::fromLatin1(SampleMapName));
        EXPECT_TRUE(f->windowTitle().contains(QStringLiteral("Second.gme")));
        EXPECT_NE(GameObjects[0].location, movedTo);
        ExpectNothingToUndo(f);
        EXPECT_FALSE(UndoGameStep(GameUndoRead::Whole));
        // A save writes game B as it was opened.
        EXPECT_EQ(SaveGame(f), 1);
        ResetAllData();
        ASSERT_TRUE(LoadGameFile(b, false, false, false));
        EXPECT_NE(GameObjects[0].location, movedTo);
        form_.reset();
    }
}

// "Do you want to save the current game?" is asked while the game holds what its file lacks: not
// right after it was opened or saved, whoever logged on and whatever was looked at since; after a
// real change it is, until the change is saved or taken back. Close asks about the map always.
TEST_F(DocumentLife, TheGameIsAskedAboutWhileItHoldsWhatItsFileLacks)
{
    const QString game = GamesFolder + "Asked.gme", other = GamesFolder + "Asked again.gme";
    const QString question = QStringLiteral("Do you want to save the current game?");
    const auto drag = [](TMainForm* f) {   // the red stack, dragged two columns on
        const int from = Loc(22, 15), to = Loc(24, 15);
        PressAt(f, from, Qt::LeftButton);
        f->dragDropTimerTimer();
        ASSERT_TRUE(DragActive);
        int x = 0, y = 0;
        GetHexScreenPos(to, x, y, true);
        f->MapWinMouseMove(Qt::NoModifier, x, y);
        f->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
        ASSERT_FALSE(HexObjects[std::size_t(to)].empty());
    };
    const auto save = [](TMainForm* f) { f->Item(QStringLiteral("MM_SaveGame"))->trigger(); };
    struct Case {
        const char* name;
        std::function<void(TMainForm*)> before;
        bool asked;
    };
    const Case cases[] = {
        {"opened", [](TMainForm*) {}, false},
        {"saved", save, false},
        {"saved, then another player logged on and the view zoomed",
         [&](TMainForm* f) {
             save(f);
             HandOverTo(f, 1);
             const int zoom = ZoomPercent;
             f->Button(QStringLiteral("QZmM"))->click();
             EXPECT_NE(ZoomPercent, zoom);
         },
         false},
        {"saved under another name",
         [&](TMainForm* f) {
             Dialogs::QueueSave(other);
             f->Item(QStringLiteral("MM_SaveGameAs"))->trigger();
             ASSERT_EQ(GameData.GameFileName, other);
         },
         false},
        {"a drag", drag, true},
        {"a drag, then saved",
         [&](TMainForm* f) {
             drag(f);
             save(f);
         },
         false},
        {"a drag, then undone",
         [&](TMainForm* f) {
             drag(f);
             f->UnDoItClick();
         },
         false},
    };
    struct Next {
        const char* name;
        std::function<void(TMainForm*)> run;
    };
    const Next nexts[] = {
        {"Open Game", [](TMainForm* f) {
             Dialogs::QueueOpen(GameData.GameFileName);
             AnswerLogOn(0);
             OpenGame(f);
         }},
        {"Reopen", [](TMainForm* f) {
             RecentFiles = {GameData.GameFileName};
             FillReopenMenu(f);
             AnswerLogOn(0);
             f->Item(QStringLiteral("MapA1"))->trigger();
         }},
        {"Close", [](TMainForm* f) {
             Dialogs::QueueButton(2);   // the map: Close always asks about it
             f->Item(QStringLiteral("MM_CloseMap"))->trigger();
         }},
    };
    for (const Case& c : cases)
        for (const Next& n : nexts) {
            SCOPED_TRACE(testing::Message() << c.name << ", then " << n.name);
            ResetAll();
            for (const QString& file : {game, other}) QFile::remove(file);
            ASSERT_TRUE(QFile::copy(sample_, game));
            TMainForm* f = Create();
            Dialogs::QueueOpen(game);
            AnswerLogOn(0);
            OpenGame(f);
            ASSERT_EQ(GameData.GameFileName, game);
            c.before(f);
            Dialogs::ResetScript();
            if (c.asked) Dialogs::QueueButton(2);   // "No"
            n.run(f);
            int asked = 0;
            for (const Dialogs::Request& r : Dialogs::Asked()) asked += r.text == question ? 1 : 0;
            EXPECT_EQ(asked, c.asked ? 1 : 0);
            EXPECT_EQ(Dialogs::UnansweredCount(), 0);
            EXPECT_EQ(Dialogs::PendingAnswers(), 0);
            if (std::string(n.name) == "Close") {
                EXPECT_EQ(GameData.GameActive, 0);
            } else {
                EXPECT_EQ(GameData.GameActive, 1);
            }
            form_.reset();
        }
}

// A map saved and opened again is not asked about; the map changed since is.
TEST_F(DocumentLife, AMapSavedIsNotAskedAboutWhenOpenedAgain)
{
    const QString map = CopyOfSampleMap("Saved.qm3");
    TMainForm* f = Create();
    ASSERT_EQ(LoadMap(f, map, MapOpening::Command), 1);
    MapModified = 1;   // a change the save writes
    f->Button(QStringLiteral("SB_SaveMap"))->click();
    EXPECT_EQ(MapModified, 0);
    Dialogs::ResetScript();
    RecentFiles = {map};
    FillReopenMenu(f);
    f->Item(QStringLiteral("MapA1"))->trigger();
    EXPECT_EQ(MapFileName, map);
    EXPECT_TRUE(Dialogs::Asked().empty());
    EXPECT_EQ(MapModified, 0);
}

TEST_F(DocumentLife, ARefusedGameLeavesNothingOpenAndTheStartPointAsItWas)
{
    TMainForm* f = CreateWithGame();
    EditBoth(f);
    // A game in play whose map cannot be found.
    GameData.CurrentTurn = 2;
    ASSERT_TRUE(CreateReplayStartPoint());
    const QString lost = GamesFolder + "Lost map.gme";
    const QString realMap = MapFileName;
    MapFileName = QStringLiteral("Nowhere\\Missing.qm3");
    ASSERT_TRUE(SaveGameFile(lost, false));
    MapFileName = realMap;
    GameData.CurrentTurn = 0;

    // The start point of the game open now.
    const QString startPoint = ReplayStartPointPath();
    ASSERT_TRUE(QelTest::WriteAll(startPoint, QByteArray(3260, 'S')));

    AnswerNoToSaving();
    Dialogs::QueueOpen(lost);
    Dialogs::QueueButton(1, Kind::Message);
    OpenGame(f);
    EXPECT_EQ(GameData.GameActive, 0);
    EXPECT_EQ(MapData.MapLoaded, 0);
    EXPECT_TRUE(GameData.GameFileName.isEmpty());
    EXPECT_TRUE(MapFileName.isEmpty());
    EXPECT_EQ(ProgramMode, 0);
    EXPECT_EQ(QelTest::ReadAll(startPoint), QByteArray(3260, 'S'));
    ExpectNothingToUndo(f);
}

TEST_F(DocumentLife, PicturePagesAreFoundBesideTheirOwnGameOnly)
{
    TMainForm* f = CreateWithGame();
    TBitmap picture;
    picture.SetSize(8, 8);
    ASSERT_TRUE(picture.SaveToFile(GamesFolder + "Picture.bmp"));
    infoPage_struct page;
    page.pageKind = InfoPagePicture;
    page.pageTitle = QStringLiteral("Terrain");
    page.imageFileName = QStringLiteral("Picture.bmp");
    GameData.GamePages.push_back(page);
    ASSERT_TRUE(SaveGameFile(sample_, false));
    const QString other = ProgramFolder + "Elsewhere/";
    ASSERT_TRUE(QDir().mkpath(other));
    ASSERT_TRUE(SaveGameFile(other + "Other.gme", false));
    // The save took a copy of the picture along; without it no picture lies beside that game.
    ASSERT_TRUE(QFile::remove(other + "Picture.bmp"));

    ResetAll();
    f = CreateWithGame();
    ASSERT_FALSE(GameData.GamePages.empty());
    EXPECT_NE(GameData.GamePages.back().imageBitmap, nullptr);
    AnswerNoToSaving();
    Dialogs::QueueOpen(other + "Other.gme");
    Dialogs::QueueModal(1);   // the log-on window
    OpenGame(f);
    ASSERT_EQ(GameData.GameActive, 1);
    ASSERT_FALSE(GameData.GamePages.empty());
    EXPECT_EQ(GameData.GamePages.back().imageBitmap, nullptr);
}

TEST_F(DocumentLife, WindowsShowingTheDocumentGoWithIt)
{
    TMainForm* f = Create();
    MAPQuickLayer = new TMAPQuickLayer(f);
    DsnPnl_Sketch = new TDsnPnl_Sketch(f);
    Open(f);
    struct Case {
        const char* name;
        std::function<void(DocumentLife&, TMainForm*)> run;
        bool replaces;   // the document goes
    };
    const Case cases[] = {
        {"sketch panel Done", [](DocumentLife&, TMainForm* f) {
             Quick_SketchClick(f);
             DsnPnl_Sketch->btnDone->click();
         }, false},
        {"Close", [](DocumentLife&, TMainForm* f) {
             AnswerNoToSaving(true);
             f->Item("MM_CloseMap")->trigger();
         }, true},
        {"opening another map", [](DocumentLife& t, TMainForm* f) {
             AnswerNoToSaving();
             Dialogs::QueueOpen(t.CopyOfSampleMap("Other.qm3"));
             OpenMapFileClick(f);
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!MapData.MapLoaded) Open(f);
        MM_PlaceSymsClick(f);
        ASSERT_FALSE(MAPQuickLayer->isHidden());
        ZoomByLevel = 1;
        // The read-outs of a location under the pointer.
        f->ShowReadOuts(0);
        ASSERT_TRUE(f->TerMemo->toPlainText().startsWith(QStringLiteral("SYMS: ")));
        c.run(*this, f);
        if (c.replaces) {
            EXPECT_TRUE(f->TerMemo->toPlainText().isEmpty());
            EXPECT_EQ(f->MHI_Hex->text(), QStringLiteral("LOC:-"));
        }
        EXPECT_TRUE(MAPQuickLayer->isHidden());
        EXPECT_EQ(ZoomByLevel, 0);
        EXPECT_FALSE(f->UnDoIt->isEnabled());
        if (!MapData.MapLoaded) {
            EXPECT_EQ(f->MHI_Hex->text(), QStringLiteral("LOC:-"));
            EXPECT_TRUE(DsnPnl_PlaceSyms == nullptr || DsnPnl_PlaceSyms->isHidden());
        }
    }
}

}  // namespace

// Root saving another user's map (File › Save) leaves it that user's, in its group and mode.
TEST_F(DocumentLife, RootSavingAnotherUsersMapLeavesItTheirs)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    TMainForm* f = ShowMainForm();
    const QString p = CopyOfSampleMap("Theirs.qm3");
    const QByteArray local = QFile::encodeName(ToLocalPath(p));
    ASSERT_EQ(::chown(local.constData(), 65534, 100), 0);
    ASSERT_EQ(::chmod(local.constData(), 0640), 0);
    ASSERT_EQ(LoadMap(f, p, MapOpening::Command), 1);
    MapDescription = QStringLiteral("Changed by root");
    MapModified = 1;
    SB_SaveMapClick(f);
    EXPECT_EQ(MapModified, 0);
    struct stat st {};
    ASSERT_EQ(::stat(local.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 100u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_NE(QelTest::ReadAll(p), QelTest::ReadAll(MapsFolder + SampleMapName));   // it was saved
}
