// The program's features, run in a program linked exactly as the four executables are: the app
// library and a main of its own, nothing else of the project (no test support, no helpers that
// would pull further units in). A unit that only the tests would link can therefore not make a
// feature look present here. Results are read back with Qt alone, not with the program's readers.
#include "app/WinMain.h"
#include "core/Layer_store.h"
#include "core/Map_undo.h"
#include "core/Program_folders.h"
#include "core/Side_files.h"
#include "game/Game_objects.h"
#include "game/Game_placing.h"
#include "game/Game_records.h"
#include "play/Play_records.h"
#include "play/Replay_recording.h"
#include "platform/Dialogs.h"
#include "platform/Sound.h"
#include "play/TGMEDice.h"
#include "symbols/Symbol_ops.h"
#include "symbols/Symbol_set_life.h"
#include "symbols/Symbol_sets.h"
#include "state/Edition.h"
#include "view/Renderer.h"
#include "state/View_state.h"
#include "view/mapmain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>
#include <memory>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Int32BE(std::uint32_t v)
{
    QByteArray b;
    for (int shift : {24, 16, 8, 0}) b.append(static_cast<char>((v >> shift) & 0xFF));
    return b;
}

QSize SheetSize(const QString& path) { return QImage(path).size(); }

// Copies a folder of the build's program folder into the test's one.
void CopyFolder(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

QImage MapWindowPicture() { return MapWinBitmap ? MapWinBitmap->Image().copy() : QImage(); }

TEST(LinkedAsShipped, NewTerrainSetAndCopiedSymbolAreWrittenToDisk)
{
    const QString path = SymbolSetsFolder + "Fresh.tst";
    ASSERT_TRUE(CreateNewTerrainSet(path, 1, {10, 20, 30}));
    QByteArray set = ReadAll(path);
    ASSERT_FALSE(set.isEmpty()) << "no set file written";
    EXPECT_EQ(set.left(8), Int32BE(301) + Int32BE(1));
    EXPECT_TRUE(set.contains(QByteArray("Grid\0", 5)));
    EXPECT_TRUE(set.endsWith(QByteArray("QEL 3 SymSet\0", 13)));
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(SheetSize(SymbolSetsFolder + QStringLiteral("Fresh-t%1.BMP").arg(n)), QSize(10 * n, 10 * n)) << n;

    ASSERT_EQ(CopySymbol(1, 0, "Grid copy"), 1);
    set = ReadAll(path);
    EXPECT_TRUE(set.contains(QByteArray("Grid copy\0", 10)));
    // Two symbols now: the count follows the five header ints.
    EXPECT_EQ(set.mid(20, 4), Int32BE(2));
    for (int n = 1; n <= 3; ++n) {
        const QSize sheet = SheetSize(SymbolSetsFolder + QStringLiteral("Fresh-t%1.BMP").arg(n));
        EXPECT_GT(sheet.width(), 10 * n) << n;   // the copy's cell beside the first one
    }
}

TEST(LinkedAsShipped, UndoOfAMapStepRestoresTheMapAndItsWindow)
{
    TMainForm* form = MainForm;
    ASSERT_NE(form, nullptr);
    Dialogs::QueueOpen(MapsFolder + "Sample.qm3");
    form->Button("OpnMap")->click();
    ASSERT_EQ(MapData.MapLoaded, 1);
    const QImage before = MapWindowPicture();
    ASSERT_FALSE(before.isNull());

    BeginUndoStep(1, "Terrain Change");
    ASSERT_TRUE(UndoOperation(1));
    EXPECT_TRUE(form->UnDoIt->isEnabled());
    EXPECT_EQ(form->UnDoIt->toolTip(), "Terrain Change");

    // Every location of every symbols layer gets the last terrain symbol.
    const int last = static_cast<int>(TerrainSymbolSets[0].Symbols.size()) - 1;
    for (layer_struct& layer : MapLayers)
        if (layer.LayerType == LayerSymbols)
            for (auto& list : layer.HexSymbolLists) list = {last};
    RefreshMap(form);
    const QImage changed = MapWindowPicture();
    ASSERT_NE(changed, before);

    // The restore redraws the window by itself: it no longer shows the changed terrain, and it
    // shows what a fresh redraw of the restored map shows.
    ASSERT_TRUE(UndoOperation(2));
    const QImage restored = MapWindowPicture();
    EXPECT_NE(restored, changed) << "the window still shows the undone change";
    for (const layer_struct& layer : MapLayers) {
        if (layer.LayerType == LayerSymbols) {
            EXPECT_NE(layer.HexSymbolLists.front(), std::vector<std::int32_t>{last});
        }
    }
    RefreshMap(form);
    EXPECT_EQ(restored, MapWindowPicture());
    EXPECT_FALSE(form->UnDoIt->isEnabled());
}

TEST(LinkedAsShipped, AGameMoveIsRecordedAndUndoneFromTheUndoButton)
{
    TMainForm* form = MainForm;
    ASSERT_NE(form, nullptr);
    if (!MapData.MapLoaded) {
        Dialogs::QueueOpen(MapsFolder + "Sample.qm3");
        form->Button("OpnMap")->click();
    }
    ASSERT_EQ(MapData.MapLoaded, 1);
    ASSERT_GE(MapData.MapHexCount, 3);
    GameData.GameActive = 1;
    GameData.CurrentTurn = 1;
    GameObjects.clear();
    ReplayEntries.clear();
    const int unit = NewObject(1);
    GameObjects[static_cast<std::size_t>(unit)].location = 1;
    RebuildOnMapObjects();
    ProgramMode = 3;

    PlaceOrMoveUnits(2, {unit}, 2);
    RecordPiecesMovedReplay({unit}, 2);
    EXPECT_EQ(GameObjects[0].location, 2);
    EXPECT_EQ(GameObjects[0].moved, 1);
    ASSERT_EQ(ReplayEntries.size(), 1u);
    EXPECT_EQ(ReplayEntries[0].entryKind, ReplayMoveUnits);
    EXPECT_TRUE(form->UnDoIt->isEnabled());
    EXPECT_EQ(form->UnDoIt->toolTip(), "Unit Movement");

    form->UnDoIt->click();
    EXPECT_EQ(GameObjects[0].location, 1);
    EXPECT_EQ(GameObjects[0].moved, 0);
    EXPECT_TRUE(ReplayEntries.empty());   // the log of the snapshot came back with it
    EXPECT_FALSE(form->UnDoIt->isEnabled());
    ProgramMode = 1;
}

}  // namespace

TEST(LinkedAsShipped, DesignPanelsDockAndEditTheMap)
{
    TMainForm* form = MainForm;
    ASSERT_NE(form, nullptr);
    Dialogs::QueueOpen(MapsFolder + "Sample.qm3");
    form->Button("OpnMap")->click();
    ASSERT_EQ(MapData.MapLoaded, 1);

    // The lines panel docks with the tool button and makes a new type.
    form->Button("Quick_Lines")->click();
    auto* lines = form->findChild<QWidget*>("DsnPnl_Lines");
    ASSERT_NE(lines, nullptr);
    EXPECT_FALSE(lines->isHidden());
    const std::size_t types = LineDefs.size();
    lines->findChild<QPushButton*>("NewBtn")->click();
    EXPECT_EQ(LineDefs.size(), types + 1);
    EXPECT_EQ(CurrentLineType, static_cast<int>(types));

    // The elevation panel: a typed elevation is what a press on the map writes.
    form->Button("Quick_Elv")->click();
    auto* elevation = form->findChild<QWidget*>("DsnPnl_Elevation");
    ASSERT_NE(elevation, nullptr);
    EXPECT_FALSE(elevation->isHidden());
    EXPECT_TRUE(lines->isHidden());
    elevation->findChild<QLineEdit*>("Edit1")->setText("37");
    form->MapWinMouseMove(Qt::NoModifier, 40, 40);
    const int location = PixelToHex(40, 40);
    ASSERT_GE(location, 0);
    form->MapWinMouseDown(Qt::LeftButton, Qt::NoModifier, 40, 40);
    form->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, 40, 40);
    ASSERT_TRUE(IsValidLayerSlot(CurrentLayer));
    EXPECT_EQ(MapLayers[static_cast<std::size_t>(CurrentLayer)].HexElevations[static_cast<std::size_t>(location)], 37);
    EXPECT_EQ(form->UnDoIt->toolTip(), "Map elevation change");
    UndoOperation(2);
}

// Answers "No" to the questions a command that replaces the open document asks first.
void AnswerNoToSaving()
{
    if (GameData.GameActive) Dialogs::QueueButton(2);
    if (MapData.MapLoaded && MapModified) Dialogs::QueueButton(2);
}

// A file named on the command line opens at the first paint of the main window: a game as a game,
// whatever the case of its extension, and goes to the head of the recent list; a damaged one says
// so and leaves the program with no document open and ready for the next command.
TEST(LinkedAsShipped, RollDiceAndAdvanceTurnFromTheGamePlayMenu)
{
    TMainForm* form = MainForm;
    ASSERT_NE(form, nullptr);
    ASSERT_NE(GMEDice, nullptr);
    Dialogs::ResetScript();
    GameData.CurrentTurn = 1;
    ReplayEntries.clear();
    ProgramMode = 3;
    QAction* roll = form->Item("MM_RollDice");
    ASSERT_NE(roll, nullptr);
    roll->trigger();
    EXPECT_TRUE(GMEDice->isVisible());
    EXPECT_FALSE(GMEDice->isModal());
    GMEDice->btnRoll->click();
    ASSERT_EQ(ReplayEntries.size(), 1u);
    EXPECT_EQ(ReplayEntries[0].entryKind, ReplayDice);
    EXPECT_TRUE(CurrentWaveFile().endsWith("Sounds/dice.wav")) << CurrentWaveFile().toStdString();
    StopWavePlayback();
    GMEDice->btnDone->click();
    EXPECT_FALSE(GMEDice->isVisible());

    // "Advance Turn" opens its window modally and frees it again.
    form->StatusBar->clear();
    QAction* advance = form->Item("MM_AdvTrn");
    ASSERT_NE(advance, nullptr);
    advance->setEnabled(true);
    Dialogs::QueueModal(1);
    advance->trigger();
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked()[0].kind, Dialogs::Kind::Modal);
    EXPECT_EQ(Dialogs::Asked()[0].formName, "GMEAdvTrn");
    EXPECT_EQ(form->findChild<QDialog*>("GMEAdvTrn"), nullptr);
    EXPECT_NE(form->StatusBar->text(), "not available yet");
    Dialogs::ResetScript();
    ReplayEntries.clear();
    GameData.CurrentTurn = 0;
    ProgramMode = 1;
}

TEST(LinkedAsShipped, AGameNamedOnTheCommandLineOpensAtTheFirstPaint)
{
    TMainForm* form = MainForm;
    ASSERT_NE(form, nullptr);
    Dialogs::ResetScript();
    const QString sample = GamesFolder + "Sample.gme";
    const QByteArray game = ReadAll(sample);
    ASSERT_FALSE(game.isEmpty()) << "no sample game in " << sample.toStdString();
    auto startWith = [form](const QString& file) {
        AnswerNoToSaving();
        CommandLineFile = file;
        CommandLineFilePending = 1;
        form->MapWin->repaint();          // the first paint
        QApplication::processEvents();    // and the open it leaves for the message loop
        EXPECT_EQ(CommandLineFilePending, 0);
    };

    for (const char* name : {"Upper.GME", "lower.gme"}) {
        SCOPED_TRACE(name);
        const QString path = GamesFolder + name;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(game);
        f.close();
        startWith(path);
        EXPECT_EQ(GameData.GameActive, 1);
        EXPECT_EQ(GameData.GameFileName, path);
        EXPECT_EQ(MapData.MapLoaded, 1);
        EXPECT_FALSE(GameObjects.empty());
        ASSERT_FALSE(RecentFiles.empty());
        EXPECT_EQ(RecentFiles.front(), path);
        EXPECT_TRUE(ProgramMode == 2 || ProgramMode == 3) << int(ProgramMode);
        EXPECT_TRUE(form->windowTitle().contains(name)) << form->windowTitle().toStdString();
    }

    // The same game cut short.
    const QString damaged = GamesFolder + "Damaged.gme";
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(game.left(game.size() / 3));
    f.close();
    Dialogs::ResetScript();
    startWith(damaged);
    bool told = false;
    for (const Dialogs::Request& r : Dialogs::Asked())
        told = told || (r.kind == Dialogs::Kind::Message && r.title == "File Error" && r.text.contains("damaged"));
    EXPECT_TRUE(told) << "no message about the damaged game";
    EXPECT_EQ(GameData.GameActive, 0);
    EXPECT_EQ(MapData.MapLoaded, 0);
    EXPECT_TRUE(GameObjects.empty());
    ASSERT_FALSE(RecentFiles.empty());
    EXPECT_NE(RecentFiles.front(), damaged);
    EXPECT_EQ(ReadAll(damaged).size(), game.size() / 3) << "the damaged file was changed";

    // Still usable: the next command opens a map.
    Dialogs::QueueOpen(MapsFolder + "Sample.qm3");
    form->Button("OpnMap")->click();
    EXPECT_EQ(MapData.MapLoaded, 1);
    EXPECT_EQ(GameData.GameActive, 0);
    Dialogs::ResetScript();
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Dialogs::SetScripted(true);

    // A program folder of its own, holding what the build lays out beside the executables.
    QTemporaryDir folder;
    ProgramFolder = folder.path() + QLatin1Char('/');
    const QString bin = QStringLiteral(QEL3_BIN_DIR "/");
    for (const char* sub : {"system", "icons", "Maps", "Symbol Sets", "Games", "Sounds"})
        CopyFolder(bin + QLatin1String(sub) + QLatin1Char('/'), ProgramFolder + QLatin1String(sub) + QLatin1Char('/'));
    Edition = 1;

    const std::vector<QWidget*> windows = CreateProgramWindows();
    MainForm->resize(900, 650);
    MainForm->show();
    QApplication::processEvents();
    int result = RUN_ALL_TESTS();
    // Closed as a user closes it ("No" to saving a game or a map): the window gives the program's
    // data back, as the shipped programs do at exit.
    Dialogs::ResetScript();
    Dialogs::QueueButton(2);
    Dialogs::QueueButton(2);
    if (!MainForm->close()) {
        std::fprintf(stderr, "the main window refused to close\n");
        result = 1;
    }
    delete windows.front();   // the main window owns the others
    return result;
}
