// The program's features, run in a program linked exactly as the four executables are: the app
// library and a main of its own, nothing else of the project (no test support, no helpers that
// would pull further units in). A unit that only the tests would link can therefore not make a
// feature look present here. Results are read back with Qt alone, not with the program's readers.
#include "app/WinMain.h"
// Header-only writers of older-format files (bytes made with Qt, no unit of the program).
#include "LegacyFiles.h"
#include "LegacyGameFile.h"
#include "LinkedSteps.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "mapedit/Map_undo.h"
#include "core/Program_folders.h"
#include "core/Side_files.h"
#include "game/Game_file.h"
#include "game/Game_objects.h"
#include "game/Game_placing.h"
#include "core/Game_records.h"
#include "game/forms/TGMEAddCards.h"
#include "game/forms/TGMECardClasses.h"
#include "game/forms/TGMECreateNew.h"
#include "game/forms/TGMEUnits.h"
#include "game/forms/TGme_EditPlayerForm.h"
#include "mapstruct/forms/TMAPCreateNew.h"
#include "mapstruct/forms/TUVOLoadTile.h"
#include "mapstruct/forms/TUVOPlotsmith.h"
#include "mapstruct/Tile_files.h"
#include "mapstruct/Tile_source.h"
#include "core/Reset_all.h"
#include "symbols/Reset_all_data.h"
#include "play/forms/TPlrLogOn.h"
#include "core/Play_records.h"
#include "game/Replay_recording.h"
#include "play/forms/TDsnPnl_Combat.h"
#include "play/forms/TDsnPnl_MoveUnits.h"
#include "play/forms/TDsnPnl_PlaceCards.h"
#include "play/forms/TGMESelectCombatUnits.h"
#include "game/forms/TDsnPnl_PlaceUnits.h"
#include "play/forms/TGMEReplay.h"
#include "play/forms/TGMESelectObjects.h"
#include "platform/Dialogs.h"
#include "platform/Sound.h"
#include "play/forms/TGMEDice.h"
#include "play/forms/TTCPIPChat.h"
#include "game/forms/TGMESetUnitDspOrder.h"
#include "view/Play_commands.h"
#include "symbols/Symbol_ops.h"
#include "core/Symbol_editor_state.h"
#include "symedit/forms/TCreateNewSet.h"
#include "symedit/forms/TDsnPnl_Symbols.h"
#include "symbols/Symbol_set_life.h"
#include "symbols/Symbol_sets.h"
#include "platform/Paths.h"
#include "core/Symbol_editor_state.h"
#include "symedit/Symbol_image_import.h"
#include "symedit/Symbol_set_packing.h"
#include "symedit/forms/TSymLoadImages.h"
#include "state/Edition.h"
#include "view/Document_life.h"
#include "view/Map_commands.h"
#include "view/Menus.h"
#include "render/Renderer.h"
#include "state/View_state.h"
#include "view/mapmain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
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

TEST(LinkedAsShipped, ASymbolSetIsMadeDrawnSavedUnderANewNameAndOpenedAgain)
{
    // No map: the symbol editor from the main menu, a new terrain set of two levels.
    ResetAllData();
    MainForm->Item("MM_SymbolEditor")->trigger();
    TDsnPnl_Symbols* p = DsnPnl_Symbols;
    ASSERT_NE(p, nullptr);
    {
        TCreateNewSet create;
        create.btnAdd->click();
        create.OKBtn->click();
        ASSERT_EQ(create.result(), 1);
    }
    Dialogs::QueueModal(1);
    p->Item("CreateTerrainSet1")->trigger();
    ASSERT_EQ(p->SymGrid->rowCount(), 1);
    // "New", a stroke, "Save".
    p->NewSym->click();
    ASSERT_EQ(p->SymGrid->rowCount(), 2);
    ASSERT_EQ(SymEditSymbol, 1);
    p->PushEditUndo();
    p->Canvas()->Canvas()->SetPixel(50, 50, 0x3060C0);
    SymEditChanged = 8;
    p->SaveImg->click();
    // "Save Symbol Set As", then the set opened again from its new name.
    const QString renamed = SymbolSetsFolder + "Drawn.tst";
    Dialogs::QueueSave(renamed);
    p->Item("SE_SaveSetAs")->trigger();
    EXPECT_EQ(p->windowTitle(), "Symbol Editor: Terrain Drawn.tst");
    Dialogs::QueueOpen(renamed);
    p->Item("TerrainSet1")->trigger();
    EXPECT_EQ(p->windowTitle(), "Symbol Editor: Terrain Drawn.tst");
    ASSERT_EQ(p->SymGrid->rowCount(), 2);
    EXPECT_EQ(p->SymGrid->item(1, 0)->text(), "New Sym 1");
    const QByteArray set = ReadAll(renamed);
    EXPECT_TRUE(set.contains(QByteArray("New Sym 1\0", 10)));
    // The stroke is on the sheet of the largest level, beside the first cell.
    const QImage sheet(SymbolSetsFolder + "Drawn-t2.BMP");
    ASSERT_EQ(sheet.height(), 115);
    EXPECT_EQ(sheet.pixel(115 + 50, 50) & 0xFFFFFF, 0xC06030u);
    EXPECT_EQ(sheet.pixel(115 + 5, 5) & 0xFFFFFF, 0u);   // the rest of the new cell is see-through
    Dialogs::QueueButton(2);   // nothing unsaved is left, but answer a question should one come
    p->close();
    Dialogs::ResetScript();
    ResetAllData();
}

TEST(LinkedAsShipped, PicturesImportedIntoAUnitSetAndTheSetRepacked)
{
    ASSERT_TRUE(CreateNewUnitSet({30, 60}, {30, 60}));
    SymbolEditKind = 2;
    const QString dir = ProgramFolder + "pictures/";
    QDir().mkpath(dir);
    for (const char* name : {"Archer", "Knight", "Pike"}) {
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(qRgb(180, 20, 20));
        ASSERT_TRUE(img.save(dir + name + ".png", "PNG"));
    }
    TSymLoadImages window;
    window.FormActivate();
    Dialogs::Answer folder;
    folder.kind = Dialogs::Kind::Folder;
    folder.path = dir;
    Dialogs::Queue(folder);
    window.btnSelectDirClick();
    window.btnSelAllClick();
    ASSERT_EQ(window.ImportCheckedImages(), 3);
    ASSERT_TRUE(FinishSymbolImport());
    QByteArray set = ReadAll(UnitSetFileName);
    EXPECT_EQ(set.mid(20, 4), Int32BE(4));
    EXPECT_TRUE(set.contains(QByteArray("Knight\0", 7)));
    // The second level's sheet holds the pictures: 60 x 30 of red, centred.
    const QImage sheet(ChangeFileExt(UnitSetFileName, QString()) + "-u2.BMP");
    ASSERT_EQ(sheet.size(), QSize(240, 60));
    EXPECT_EQ(sheet.pixel(60 + 30, 30) & 0xFFFFFF, qRgb(180, 20, 20) & 0xFFFFFF);
    EXPECT_EQ(sheet.pixel(60 + 30, 5) & 0xFFFFFF, 0u);

    ASSERT_TRUE(DefragmentSymbolSet(2, 10));
    EXPECT_EQ(QImage(ChangeFileExt(UnitSetFileName, QString()) + "-u2.BMP").size(), QSize(240, 60));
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
    ASSERT_TRUE(UndoOperation(MapUndoOp::Push));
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
    ASSERT_TRUE(UndoOperation(MapUndoOp::Undo));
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

    PlaceOrMoveUnits(2, {unit}, PlaceMode::Moving);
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
    UndoOperation(MapUndoOp::Undo);

    // A docked panel says its title once, in its title bar, and the sides tool names itself there.
    struct Tool {
        const char* button;
        const char* panel;
        const char* title;
    };
    for (const Tool& t : {Tool{"Quick_Sides", "DsnPnl_Lines", "Design: Sides"}, Tool{"Quick_Lines", "DsnPnl_Lines", "Design: Lines"},
                          Tool{"Quick_Syms", "DsnPnl_PlaceSyms", "Design: Place Symbols"},
                          Tool{"Quick_Txt", "DsnPnl_Text", "Design: Map Text"}}) {
        form->Button(t.button)->click();
        auto* panel = form->findChild<QWidget*>(t.panel);
        ASSERT_NE(panel, nullptr) << t.panel;
        EXPECT_FALSE(panel->isHidden()) << t.button;
        EXPECT_EQ(panel->windowTitle(), t.title) << t.button;
        auto* label = panel->findChild<QLabel*>("DsnLbl");
        ASSERT_NE(label, nullptr) << t.panel;
        EXPECT_TRUE(label->isHidden()) << t.button;
    }
    form->Button("Quick_XMode")->click();
}

TEST(LinkedAsShipped, TheLinkAndElevationCommandsOpenTheirWindows)
{
    TMainForm* form = MainForm;
    ASSERT_NE(form, nullptr);
    Dialogs::ResetScript();
    Dialogs::QueueOpen(MapsFolder + "Sample.qm3");
    form->Button("OpnMap")->click();
    ASSERT_EQ(MapData.MapLoaded, 1);

    // The modal windows are asked for by their names.
    struct Opens {
        const char* item;
        const char* form;
        const char* title;   // the one form shows lines or sides
    };
    for (const Opens& c : {Opens{"MM_OverlaySyms", "MAPLinkSidesAndSymbols", nullptr},
                           Opens{"MM_GenLineSyms", "QELLineSideSyms", "Generate Line Symbols"},
                           Opens{"MM_GenSideSyms", "QELLineSideSyms", "Generate Side Symbols"},
                           Opens{"MM_AutoSetElevationShading", "MAPLinkSymsAndElevations", nullptr}}) {
        SCOPED_TRACE(c.item);
        Dialogs::ResetScript();
        Dialogs::QueueModal(1);
        QAction* a = form->Item(QLatin1String(c.item));
        ASSERT_NE(a, nullptr);
        a->setEnabled(true);
        a->trigger();
        ASSERT_FALSE(Dialogs::Asked().empty());
        EXPECT_EQ(Dialogs::Asked().back().kind, Dialogs::Kind::Modal);
        EXPECT_EQ(Dialogs::Asked().back().formName.toStdString(), c.form);
        if (c.title) {
            EXPECT_EQ(Dialogs::Asked().back().title.toStdString(), c.title);
        }
        EXPECT_NE(form->StatusBar->text(), "not available yet");
    }

    // The elevation check shows beside the map, finds a location out of range and changes it.
    int elevations = -1;
    for (std::size_t slot = 0; slot < MapLayers.size(); ++slot)
        if (MapLayers[slot].LayerType == LayerElevation) elevations = static_cast<int>(slot);
    ASSERT_GE(elevations, 0);
    MapLayers[std::size_t(elevations)].HexElevations[3] = 31999;
    Dialogs::ResetScript();
    form->Item("MM_VerifyElevationRanges")->setEnabled(true);
    form->Item("MM_VerifyElevationRanges")->trigger();
    auto* check = form->findChild<QDialog*>("MAPVerifyElevations");
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isVisible());
    check->findChild<QLineEdit*>("Edit2")->setText("30000");
    check->findChild<QLineEdit*>("Edit2")->textEdited("30000");
    check->findChild<QPushButton*>("Button3")->click();
    auto* results = check->findChild<QListWidget*>("ListBox1");
    ASSERT_NE(results, nullptr);
    const QList<QListWidgetItem*> rows = results->findItems("Loc: 3  Elev=31999", Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    results->setCurrentItem(rows.front());
    emit results->itemClicked(rows.front());
    check->findChild<QPushButton*>("ChngElv")->click();
    EXPECT_EQ(MapLayers[std::size_t(elevations)].HexElevations[3], 200);
    EXPECT_EQ(rows.front()->text(), "Hex: 3  Elev=200");
    check->findChild<QPushButton*>("Button1")->click();
    EXPECT_FALSE(check->isVisible());
    EXPECT_TRUE(Dialogs::Asked().empty());
}

void AnswerNoToSaving()
{
    // The game is asked about only while it holds what its file lacks.
    if (GameData.GameActive && GameChangedSinceSaved()) Dialogs::QueueButton(2);
    if (MapData.MapLoaded && MapModified) Dialogs::QueueButton(2);
}

// The sample map opened with the map-editing panel's open button, anything open given up unsaved.
void OpenSampleMap(TMainForm* form)
{
    AnswerNoToSaving();
    Dialogs::QueueOpen(MapsFolder + "Sample.qm3");
    form->Button("OpnMap")->click();
}

// The sample game opened with "Open Game", its game master logged on.
void OpenSampleGameAsMaster(TMainForm* form)
{
    Dialogs::ResetScript();
    AnswerNoToSaving();
    Dialogs::QueueOpen(GamesFolder + "Sample.gme");
    Dialogs::QueueModal([](QDialog* d) {   // the log-on window: the game master logs on there
        auto* w = static_cast<TPlrLogOn*>(d);
        w->cmboPlr->setCurrentIndex(0);
        w->cmboPlrChange();
        w->btnLogInClick();
        return w->result();
    });
    form->Button("OpnGme")->click();
    EXPECT_EQ(GameData.CurrentPlayer, 0);
}

void ClickOnMap(TMainForm* form, int location, Qt::MouseButton button)
{
    CentreViewOnHex(location);
    RefreshMap(form);
    int x = 0, y = 0;
    GetHexScreenPos(location, x, y, true);
    form->MapWinMouseMove(Qt::NoModifier, x, y);
    form->MapWinMouseDown(button, Qt::NoModifier, x, y);
    form->MapWinMouseUp(button, Qt::NoModifier, x, y);
}

// A file named on the command line opens at the first paint of the main window: a game as a game,
// whatever the case of its extension, and goes to the head of the recent list; a damaged one says
// so and leaves the program with no document open and ready for the next command.
TEST(LinkedAsShipped, CardAndPoolEditorsOpenFromTheGameMenuBehindAnUndoStep)
{
    TMainForm* form = MainForm;
    ASSERT_NE(form, nullptr);
    ASSERT_NE(GMECardClasses, nullptr);
    if (!MapData.MapLoaded) {
        Dialogs::QueueOpen(MapsFolder + "Sample.qm3");
        form->Button("OpnMap")->click();
    }
    ASSERT_EQ(MapData.MapLoaded, 1);
    Dialogs::ResetScript();
    GameData.GameActive = 1;
    GameData.CurrentTurn = 0;
    GameObjects.clear();
    CardContainers.clear();
    GameData.ForcePoolList.clear();
    ProgramMode = 2;
    auto opened = [](const char* formName) {
        for (const Dialogs::Request& r : Dialogs::Asked())
            if (r.kind == Dialogs::Kind::Modal && r.formName == formName) return true;
        return false;
    };

    QAction* cards = form->Item("MM_Cards");
    ASSERT_NE(cards, nullptr);
    cards->setEnabled(true);
    Dialogs::QueueModal(1);
    cards->trigger();
    EXPECT_TRUE(opened("GMECardClasses"));
    EXPECT_EQ(form->UnDoIt->toolTip(), "Edit Card Decks/Hands");
    EXPECT_TRUE(form->StatusBar->text() != "not available yet");
    GMECardClasses->FormActivate();
    GMECardClasses->findChild<QPushButton*>("btnAddCls")->click();
    ASSERT_EQ(CardContainers.size(), 1u);
    EXPECT_EQ(CardContainers[0].name, "Card Deck 1");
    const QImage back = GMECardClasses->findChild<QLabel*>("imgCrd")->pixmap().toImage();
    ASSERT_FALSE(back.isNull());
    EXPECT_NE(back.pixel(back.width() / 2, 20), back.pixel(1, 1)) << "no card back picture in the program folder";

    QAction* pools = form->Item("MM_EditPools");
    ASSERT_NE(pools, nullptr);
    pools->setEnabled(true);
    Dialogs::QueueModal(1);
    pools->trigger();
    EXPECT_TRUE(opened("ForcePools"));
    EXPECT_EQ(form->UnDoIt->toolTip(), "Force Pool Actions");

    // Undone step by step: the deck made after the first step goes again.
    form->UnDoIt->click();
    EXPECT_EQ(CardContainers.size(), 1u);
    form->UnDoIt->click();
    EXPECT_TRUE(CardContainers.empty());
    GameData.GameActive = 0;
    ProgramMode = 1;
    Dialogs::ResetScript();
}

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

TEST(LinkedAsShipped, DisplaySettingsPagesUnitOrderAndChatOpen)
{
    TMainForm* form = MainForm;
    ASSERT_NE(form, nullptr);
    Dialogs::ResetScript();
    // The two Games > Edit windows are shown modally (the display settings kept, the pages made anew).
    for (const char* item : {"MM_StackSyms", "MM_GamePages"}) {
        SCOPED_TRACE(item);
        form->StatusBar->clear();
        QAction* a = form->Item(item);
        ASSERT_NE(a, nullptr);
        a->setEnabled(true);
        Dialogs::QueueModal(1);
        a->trigger();
        ASSERT_EQ(Dialogs::Asked().size(), 1u);
        EXPECT_EQ(Dialogs::Asked()[0].kind, Dialogs::Kind::Modal);
        EXPECT_EQ(Dialogs::Asked()[0].formName, std::string(item) == "MM_StackSyms" ? "GMEStackSyms" : "GMEPages");
        EXPECT_NE(form->StatusBar->text(), "not available yet");
        Dialogs::ResetScript();
    }
    EXPECT_EQ(form->findChild<QDialog*>("GMEPages"), nullptr);

    // The combat panel's "ReOrder" shows the unit order of a location without blocking.
    ASSERT_NE(GMESetUnitDspOrder, nullptr);
    ShowUnitOrderForHex(7);
    EXPECT_TRUE(GMESetUnitDspOrder->isVisible());
    EXPECT_EQ(GMESetUnitDspOrder->Label1->text(), "Hex: 7");
    GMESetUnitDspOrder->btnDne->click();
    EXPECT_FALSE(GMESetUnitDspOrder->isVisible());

    // "Chat" shows the chat window without blocking; closing it closes its socket.
    ASSERT_NE(TCPIPChat, nullptr);
    TCPIPChat->ChatStarted = true;
    TCPIPChat->edtIP4Server->setText("127.0.0.1");
    TCPIPChat->edtPort->setText("0");   // no port: nothing is bound or sent
    QAction* chat = form->Item("MM_NetPlay");
    ASSERT_NE(chat, nullptr);
    chat->trigger();
    EXPECT_TRUE(TCPIPChat->isVisible());
    EXPECT_FALSE(TCPIPChat->isModal());
    EXPECT_TRUE(TCPIPChat->pnlInfo->text().startsWith("Port must be"));
    // Its refusals wrap in the info panel with the whole text as tooltip, and no button answers
    // Return a second time.
    EXPECT_TRUE(TCPIPChat->pnlInfo->wordWrap());
    EXPECT_EQ(TCPIPChat->pnlInfo->toolTip(), TCPIPChat->pnlInfo->text());
    EXPECT_FALSE(TCPIPChat->btnSend->isDefault());
    EXPECT_FALSE(TCPIPChat->btnClose->isDefault());
    TCPIPChat->btnClose->click();
    EXPECT_FALSE(TCPIPChat->isVisible());
    Dialogs::ResetScript();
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
        EXPECT_EQ(MapModified, 0) << "nobody changed the game's map";
        // As Open Game shows it: under its name, with the view on its pieces, drawn there.
        EXPECT_EQ(form->Label4->text(), "GAME: " + QFileInfo(path).completeBaseName());
        int placed = -1;   // the sample's stack of three
        for (const units_struct& o : GameObjects) {
            const int here = static_cast<int>(std::count_if(GameObjects.begin(), GameObjects.end(),
                                                            [&o](const units_struct& u) { return u.location == o.location; }));
            if (here == 3 && o.location >= 0) placed = o.location;
        }
        ASSERT_GE(placed, 0);
        int x = -1, y = -1;
        GetHexScreenPos(placed, x, y, true);
        EXPECT_TRUE(x >= 0 && y >= 0 && x < MapWinWidth && y < MapWinHeight) << x << ", " << y;
        const QImage shown = MapWindowPicture();
        RefreshMap(form);
        EXPECT_TRUE(shown == MapWindowPicture()) << "the window shows the view from before the game moved it";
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

// "qel3 old.ops": a game of the older edition named on the command line is imported at the first
// paint, written as ".gme" beside it with its map as ".qm3", and is then the open game with its
// pieces drawn; the older files wait in the auto-preserve folder.
TEST(LinkedAsShipped, AnOlderEditionGameNamedOnTheCommandLineIsImported)
{
    TMainForm* form = MainForm;
    ASSERT_NE(form, nullptr);
    Dialogs::ResetScript();
    const QString dir = ProgramFolder + "Old games/";
    ASSERT_TRUE(QDir().mkpath(dir));
    ASSERT_TRUE(LegacyFiles::WriteSmallSet(dir + "old.set"));
    LegacyFiles::Map map;
    map.cols = 6;
    map.rows = 5;
    for (int i = 0; i < 30; ++i) map.locations.push_back({i % 2, 63000, 0, 0});
    QFile mapFile(dir + "old.map");
    ASSERT_TRUE(mapFile.open(QIODevice::WriteOnly));
    mapFile.write(map.Build());
    mapFile.close();
    LegacyGameFile::Game game;
    game.classes[0].symbol = 0;   // the set's one unit symbol
    game.classes[0].types[0] = 2;  // a text shorter than its four bytes
    game.classes[0].values[0] = {72, 73, 0, 0};
    game.units.resize(3);
    game.units[0].location = 7;
    game.units[1].location = 7;
    game.units[2].location = 15;
    QFile ops(dir + "old.ops");
    ASSERT_TRUE(ops.open(QIODevice::WriteOnly));
    ops.write(game.Build());
    ops.close();

    AnswerNoToSaving();
    Dialogs::QueueButton(1, Dialogs::Kind::Message);   // the set converted
    Dialogs::QueueModal(1);                            // the log-on window
    CommandLineFile = dir + "old.ops";
    CommandLineFilePending = 1;
    form->MapWin->repaint();
    QApplication::processEvents();
    EXPECT_EQ(CommandLineFilePending, 0);

    EXPECT_EQ(GameData.GameActive, 1);
    EXPECT_EQ(GameData.GameFileName, dir + "old.gme");
    EXPECT_EQ(MapData.MapLoaded, 1);
    EXPECT_EQ(MapData.MapCols, 6);
    EXPECT_EQ(ProgramMode, 2);
    ASSERT_FALSE(RecentFiles.empty());
    EXPECT_EQ(RecentFiles.front(), dir + "old.gme");
    EXPECT_TRUE(form->windowTitle().contains("old.gme")) << form->windowTitle().toStdString();
    ASSERT_GT(HexUnitImages.size(), 15u);
    EXPECT_FALSE(HexUnitImages[7].empty()) << "no stack drawn where the two units stand";
    EXPECT_FALSE(HexUnitImages[15].empty());
    // The class's template is no piece: location 7 holds the two units and nothing more.
    ASSERT_GT(HexObjects.size(), 7u);
    EXPECT_EQ(HexObjects[7].size(), 2u);
    // Read back with Qt: the written game begins with its version, the older files were moved.
    const QByteArray written = ReadAll(dir + "old.gme");
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(written.left(4), Int32BE(301));
    EXPECT_TRUE(written.contains(QByteArray("Infantry")));   // the class name, now the type name
    EXPECT_TRUE(QFile::exists(dir + "old.qm3"));
    EXPECT_EQ(form->StatusBar->text(), "Imported: " + dir + "old.gme; map written: " + dir + "old.qm3");
    for (const char* name : {"old.ops", "old.map", "old.set"}) {
        EXPECT_FALSE(QFile::exists(dir + name)) << name;
        EXPECT_TRUE(QFile::exists(dir + "QEL3 Auto Preserve/" + name)) << name;
    }
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
    // The game written reads back whole, the short text as it was.
    const std::size_t asked = Dialogs::Asked().size();
    ASSERT_TRUE(LoadGameFile(dir + "old.gme", true, false, false));
    EXPECT_EQ(Dialogs::Asked().size(), asked);
    ASSERT_FALSE(GameObjects.empty());
    ASSERT_FALSE(GameObjects[0].actionValues.empty());
    EXPECT_EQ(GameObjects[0].actionValues[0].text, QStringLiteral("HI"));
    Dialogs::ResetScript();
}

// The crop tool of the Maps menu: two clicks on the map and the confirmed name give a smaller
// map saved under that name, while the sample's own file stays as it was.
TEST(LinkedAsShipped, CropToolSavesTheCutMapUnderItsNewName)
{
    TMainForm* form = MainForm;
    ASSERT_NE(form, nullptr);
    OpenSampleMap(form);
    ASSERT_EQ(MapData.MapLoaded, 1);
    const QByteArray sample = ReadAll(MapsFolder + "Sample.qm3");
    const int cols = MapData.MapCols;
    QAction* crop = form->Item("MM_CropMap");
    ASSERT_NE(crop, nullptr);
    crop->setEnabled(true);
    crop->trigger();
    EXPECT_EQ(DesignMode, 300);
    EXPECT_EQ(form->StatusBar->text(), "Select upper left corner of map to crop");

    auto click = [form](int x, int y) {
        form->MapWinMouseMove(Qt::NoModifier, x, y);
        form->MapWinMouseDown(Qt::LeftButton, Qt::NoModifier, x, y);
        form->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
    };
    const int first = PixelToHex(5, 5), second = PixelToHex(400, 400);
    ASSERT_GE(first, 0);
    ASSERT_GT(second, first);
    click(5, 5);
    Dialogs::QueueModal(1);   // "Ok" with the proposed name
    click(400, 400);
    EXPECT_EQ(DesignMode, 0);
    const QString saved = MapsFolder + "New Map.qm3";
    EXPECT_EQ(MapFileName, saved);
    const QByteArray cut = ReadAll(saved);
    ASSERT_FALSE(cut.isEmpty()) << "the cropped map was not saved";
    EXPECT_EQ(MapModified, 0);
    EXPECT_EQ(MapData.MapCols, second % cols - first % cols);
    EXPECT_EQ(ReadAll(MapsFolder + "Sample.qm3"), sample);
    EXPECT_FALSE(form->UnDoIt->isEnabled());
    QFile::remove(saved);
    Dialogs::ResetScript();
}

TEST(LinkedAsShipped, AMapMarkedReadOnlyStaysAndTheLineTypesGoBesideTheTerrainSet)
{
    TMainForm* form = MainForm;
    ASSERT_NE(form, nullptr);
    OpenSampleMap(form);
    ASSERT_EQ(MapData.MapLoaded, 1);

    // Save onto a map of mode 0444: refused with the writer's message, the file as it was.
    const QString kept = MapsFolder + "Kept.qm3";
    ASSERT_TRUE(QFile::copy(MapsFolder + "Sample.qm3", kept));
    ASSERT_TRUE(QFile::setPermissions(kept, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = ReadAll(kept);
    MapFileName = kept;
    MapModified = 1;
    Dialogs::ResetScript();
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    form->Button("SB_SaveMap")->click();
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked().back().text, "Could not save map file: " + kept);
    EXPECT_EQ(ReadAll(kept), before);
    EXPECT_EQ(MapModified, 1);

    // Maps > Utilities > "Export Line/Side Definitions To Symbol Set".
    const QString ldf = ToLocalPath(ChangeFileExt(TerrainSetFileName, ".ldf"));
    QFile::remove(ldf);
    Dialogs::ResetScript();
    Dialogs::QueueButton(1, Dialogs::Kind::MessageDlg);
    QAction* exportItem = form->Item("MM_ExportLineDefsToSymSet");
    ASSERT_NE(exportItem, nullptr);
    ASSERT_TRUE(exportItem->isEnabled());
    exportItem->trigger();
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_TRUE(Dialogs::Asked().back().text.startsWith("Line Definitions saved to "));
    const QByteArray written = ReadAll(ldf);
    EXPECT_EQ(written.left(8), Int32BE(100) + Int32BE(10300));
    QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(kept);
    QFile::remove(ldf);
    MapModified = 0;
    Dialogs::ResetScript();
}

TEST(LinkedAsShipped, AGameIsSetUpWithAPasswordSavedAndLoggedOn)
{
    Dialogs::ResetScript();
    ClearGameData(false, false);
    GameData.CurrentPlayer = -1;
    const QString path = GamesFolder + "Linked New.gme";
    {
        TGMECreateNew dashboard(MainForm, true);
        dashboard.FormActivate();
        Dialogs::QueueOpen(MapsFolder + "Sample.qm3");
        dashboard.btnSetMapClick();
        Dialogs::QueueOpen(SymbolSetsFolder + "Sample Units.ust");
        dashboard.btnAddUntSetClick();
        EXPECT_EQ(dashboard.lblPlayers->text(), QStringLiteral("Players: 1"));
        {
            TGme_EditPlayerForm players(&dashboard);
            players.FormActivate();
            players.btnAddPlrClick();
            players.edtPsw->setText(QStringLiteral("Crimson"));
            emit players.edtPsw->textEdited(QStringLiteral("Crimson"));
            players.btnDneClick();
        }
        dashboard.RefreshDashboard();
        EXPECT_EQ(dashboard.lblPlayers->text(), QStringLiteral("Players: 2"));
        Dialogs::QueueSave(path);
        dashboard.btnCreateGameClick();
        EXPECT_EQ(dashboard.result(), int(QDialog::Accepted));
    }
    EXPECT_EQ(GameData.GameActive, 1);
    const QByteArray written = ReadAll(path);
    EXPECT_GT(written.size(), 100);
    EXPECT_FALSE(written.contains("Crimson"));   // the password is stored as a hash only

    TPlrLogOn logOn(MainForm);
    logOn.FormActivate();
    EXPECT_EQ(GameData.CurrentPlayer, -1);
    logOn.cmboPlr->setCurrentIndex(1);
    logOn.cmboPlrChange();
    logOn.ebPsw->setText(QStringLiteral("crimson"));
    logOn.btnLogInClick();
    EXPECT_EQ(logOn.lblInf->text(), QStringLiteral("Password incorrect, try again."));
    EXPECT_EQ(GameData.CurrentPlayer, -1);
    logOn.ebPsw->setText(QStringLiteral("Crimson"));
    logOn.btnLogInClick();
    EXPECT_EQ(GameData.CurrentPlayer, 1);
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
    Dialogs::ResetScript();
}

// The line-of-sight tool over the sample game: two map clicks open the check window, and the
// terrain effects chart opens from its menu item before play.
TEST(LinkedAsShipped, LineOfSightToolOpensTheCheckWindow)
{
    TMainForm* form = MainForm;
    ASSERT_NE(form, nullptr);
    Dialogs::ResetScript();
    AnswerNoToSaving();
    Dialogs::QueueOpen(GamesFolder + "Sample.gme");
    form->Item("MM_OpenGame")->trigger();
    ASSERT_EQ(GameData.GameActive, 1);
    GameData.CurrentTurn = 0;

    form->Button("SB_LOSPTP")->click();
    EXPECT_EQ(DesignMode, 40);
    const auto click = [form](int location) {
        CentreViewOnHex(location);
        RefreshMap(form);
        int x = 0, y = 0;
        GetHexScreenPos(location, x, y, true);
        form->MapWinMouseDown(Qt::LeftButton, Qt::NoModifier, x, y);
        form->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
    };
    click(3);
    EXPECT_EQ(DesignMode, 41);
    MapData.LosTableBuilt = 0;
    Dialogs::QueueModal(1);
    click(MapData.MapCols * 2 + 5);
    Dialogs::QueueModal(1);
    form->Item("MM_TerLOS")->trigger();
    QStringList forms;
    for (const Dialogs::Request& r : Dialogs::Asked())
        if (r.kind == Dialogs::Kind::Modal) forms << r.formName;
    EXPECT_EQ(forms, (QStringList{"PlrLogOn", "LOSForm", "GMETEC"}));
    EXPECT_EQ(MapData.LosTableBuilt, 1);
    EXPECT_EQ(DesignMode, 41);
    DesignMode = -1;
    Dialogs::ResetScript();
}

// A piece made from a template in the units editor, placed from "Open Units" with a press on the
// map, then walked with its stack two steps of a structured move, of which one is undone.
TEST(LinkedAsShipped, AUnitIsMadePlacedAndWalked)
{
    TMainForm* form = MainForm;
    ASSERT_NE(form, nullptr);
    ASSERT_NE(GMEUnits, nullptr);
    ASSERT_NE(DsnPnl_PlaceUnits, nullptr);
    OpenSampleGameAsMaster(form);
    ASSERT_EQ(GameData.GameActive, 1);
    int tmpl = -1;
    for (int i = 0; i < static_cast<int>(GameObjects.size()) && tmpl < 0; ++i)
        if (GameObjects[static_cast<std::size_t>(i)].kind == 4) tmpl = i;
    ASSERT_GE(tmpl, 0);

    ShowUnitsEditor(GMEUnits, -1, -1);
    const int made = static_cast<int>(GameObjects.size());
    Dialogs::QueueModal(tmpl + 1);
    GMEUnits->btnCreateFromTemplateClick();
    GMEUnits->btnOkClick();
    EXPECT_EQ(GMEUnits->result(), 1);
    ASSERT_EQ(static_cast<int>(GameObjects.size()), made + 1);
    EXPECT_EQ(GameObjects[static_cast<std::size_t>(made)].templateIndex, tmpl);

    const auto press = [form](int location, Qt::MouseButton button) { ClickOnMap(form, location, button); };
    form->Item("MM_PlaceUnits")->trigger();
    ASSERT_EQ(DesignMode, 30);
    const int open = DsnPnl_PlaceUnits->DrawGrid->rowCount() - 1;   // "Open Units"
    DsnPnl_PlaceUnits->DrawGrid->setCurrentCell(open, 0);
    DsnPnl_PlaceUnits->DrawGridClick();
    EXPECT_EQ(PlaceUnitsSelection, std::vector<int>{made});
    const int at = 12 * MapData.MapCols + 12;
    press(at, Qt::LeftButton);
    EXPECT_EQ(GameObjects[static_cast<std::size_t>(made)].location, at);
    DsnPnl_PlaceUnits->close();
    EXPECT_EQ(DesignMode, 0);

    press(at, Qt::RightButton);
    form->Item("gmePopMoveUnits")->trigger();
    ASSERT_EQ(DesignMode, 32);
    press(at + 1, Qt::LeftButton);
    press(at + 2, Qt::LeftButton);
    EXPECT_EQ(GameObjects[static_cast<std::size_t>(made)].location, at + 2);
    form->UnDoIt->click();
    EXPECT_EQ(GameObjects[static_cast<std::size_t>(made)].location, at + 1);
    EXPECT_EQ(StructuredMoveHex, at + 1);
    DsnPnl_MoveUnits->close();
    EXPECT_EQ(DesignMode, 0);
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
    Dialogs::ResetScript();
}

// The main edition creates a tile on the tile set the build lays out with the program: the
// Tessellar set is found in the tile-map edition's own folder, and the tile is written.
TEST(LinkedAsShipped, ATileIsCreatedFromTheProgramFolder)
{
    ASSERT_GE(InitProgramFolders(), 0);
    ASSERT_FALSE(DefaultTessellarSetFile.isEmpty()) << "no tile set found in " << ProgramFolder.toStdString();
    EXPECT_TRUE(DefaultTessellarSetFile.startsWith(ProgramFolder + "Zul Shared/Tilewright/"))
        << DefaultTessellarSetFile.toStdString();
    Dialogs::ResetScript();
    LeaveNothingOpen(MainForm);
    TerrainSetFileName.clear();
    const QString tile = ProgramFolder + "Zul Shared/Tilewright/Tiles/Made Here";
    {
        TMAPCreateNew d(MainForm);
        d.FormActivate();
        ASSERT_TRUE(d.TileCB->isEnabled());
        d.TileCB->click();
        Dialogs::QueueSave(tile);
        d.OKBtn->click();
        ASSERT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(Dialogs::Asked().back().initialDir, ProgramFolder + "Zul Shared/Tilewright/Tiles/");
    }
    EXPECT_TRUE(QFile::exists(tile + ".qm3"));
    ResetAllData();
    ASSERT_EQ(LoadMap(nullptr, tile + ".qm3", MapOpening::Tool), 1);
    EXPECT_EQ(MapKind, 3);
    EXPECT_EQ(MapData.MapCols, 41);
    EXPECT_EQ(MapData.MapRows, 31);
    LeaveNothingOpen(MainForm);
    Dialogs::ResetScript();
}

TEST(LinkedAsShipped, TheLoadTileDialogOffersTheSampleTile)
{
    ASSERT_GE(InitProgramFolders(), 0);
    Dialogs::ResetScript();
    LeaveNothingOpen(MainForm);
    TessellarMaps.clear();
    TessellarSourceFileName.clear();
    TileFileList.clear();
    TileFolder = ProgramFolder + "Zul Shared/Tilewright/Tiles/";
    const QString sample = TileFolder + "Sample Tile.qm3";
    ASSERT_TRUE(QFile::exists(sample));
    {
        TUVOLoadTile d(UVOPlotsmith);
        d.FormActivate();
        EXPECT_EQ(d.Label1->text(), TileFolder);
        // The sample tiles are listed by name: "SAMPLE TILE 2" comes first.
        int row = -1;
        for (int r = 0; r < d.UvoGrid->rowCount(); ++r)
            if (d.UvoGrid->item(r, 0)->text() == "SAMPLE TILE") row = r;
        ASSERT_GE(row, 0);
        EXPECT_EQ(d.UvoGrid->item(row, 1)->text(), "(12,10)");
        d.UvoGridClick(row);
        d.Button2->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_EQ(ChosenTileFile, sample);
    TileFileList.clear();
    ChosenTileFile.clear();
    Dialogs::ResetScript();
}

TEST(LinkedAsShipped, PiecesAreListedCardsPlacedAndTheReplayPlaysThemBack)
{
    TMainForm* form = MainForm;
    ASSERT_NE(form, nullptr);
    ASSERT_NE(GMESelectObjects, nullptr);
    ASSERT_NE(DsnPnl_PlaceCards, nullptr);
    ASSERT_NE(GMEReplay, nullptr);
    OpenSampleGameAsMaster(form);
    ASSERT_EQ(GameData.GameActive, 1);
    MM_PlayViewClick(form);
    ASSERT_EQ(GameData.CurrentTurn, 1);

    // A click on the stack of three lists it.
    const int stack = 15 * MapData.MapCols + 22;
    ClickOnMap(form, stack, Qt::LeftButton);
    form->dragDropTimerTimer();   // released before the drag timer: a click
    ASSERT_TRUE(GMESelectObjects->isVisible());
    EXPECT_EQ(GMESelectObjects->Objects.size(), 3u);
    EXPECT_EQ(SelectedHexObjects.size(), 3u);
    GMESelectObjects->close();

    // A card of the deck placed on the map from the place-cards panel.
    form->Item("MM_PlaceCards")->trigger();
    ASSERT_EQ(DesignMode, 31);
    ASSERT_FALSE(DsnPnl_PlaceCards->ListedCards.empty());
    const int card = DsnPnl_PlaceCards->ListedCards.front();
    DsnPnl_PlaceCards->DrawGridMouseDown(Qt::LeftButton, Qt::NoModifier, 0);
    DsnPnl_PlaceCards->DrawGridMouseUp(Qt::LeftButton, Qt::NoModifier, 0);
    const int at = 20 * MapData.MapCols + 12;
    ClickOnMap(form, at, Qt::LeftButton);
    EXPECT_EQ(GameObjects[static_cast<std::size_t>(card)].location, at);
    DsnPnl_PlaceCards->close();
    ASSERT_EQ(ReplayEntries.size(), 1u);

    // The replay plays the placing back and leaves the game as it was.
    GameObjects[static_cast<std::size_t>(card)].faceUp = 1;
    form->Button("sbGmeReplay")->click();
    ASSERT_TRUE(GMEReplay->isVisible());
    EXPECT_FALSE(GMEReplay->isModal());
    GMEReplay->btnReplay->click();
    const QString account = GMEReplay->rptMemo->toPlainText();
    EXPECT_TRUE(account.startsWith("$$ Game Start Point Restored")) << account.toStdString();
    EXPECT_TRUE(account.contains("Player GameMaster places cards at loc " + QString::number(at) + "..."));
    EXPECT_TRUE(account.contains("End of game replay."));
    EXPECT_EQ(GameObjects[static_cast<std::size_t>(card)].location, at);
    EXPECT_EQ(GameObjects[static_cast<std::size_t>(card)].faceUp, 1);
    EXPECT_EQ(ReplayEntries.size(), 1u);
    EXPECT_TRUE(GMEReplay->btnReplay->isEnabled());
    GMEReplay->btnDne->click();
    EXPECT_FALSE(GMEReplay->isVisible());
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
    Dialogs::ResetScript();
}

// A deck composed anew from "Cards" while a card of it lies on the map and the stack's window
// lists it: the card is gone from the map and from the window (one piece left: it closes).
TEST(LinkedAsShipped, ADeckComposedAnewTakesItsCardsOutOfTheStacksWindow)
{
    TMainForm* form = MainForm;
    ASSERT_NE(form, nullptr);
    OpenSampleGameAsMaster(form);
    ASSERT_EQ(GameData.GameActive, 1);
    MM_PlayViewClick(form);
    const int lone = 14 * MapData.MapCols + 20;   // a unit alone
    form->Item("MM_PlaceCards")->trigger();
    ASSERT_FALSE(DsnPnl_PlaceCards->ListedCards.empty());
    const int card = DsnPnl_PlaceCards->ListedCards.front();
    DsnPnl_PlaceCards->DrawGridMouseDown(Qt::LeftButton, Qt::NoModifier, 0);
    DsnPnl_PlaceCards->DrawGridMouseUp(Qt::LeftButton, Qt::NoModifier, 0);
    ClickOnMap(form, lone, Qt::LeftButton);
    ASSERT_EQ(GameObjects[static_cast<std::size_t>(card)].location, lone);
    DsnPnl_PlaceCards->close();
    ClickOnMap(form, lone, Qt::LeftButton);
    form->dragDropTimerTimer();
    ASSERT_TRUE(GMESelectObjects->isVisible());
    ASSERT_EQ(GMESelectObjects->Objects.size(), 2u);

    Dialogs::QueueModal([](QDialog* dialog) {
        auto* groups = qobject_cast<TGMECardClasses*>(dialog);
        EXPECT_NE(groups, nullptr);
        if (!groups) return 0;
        Dialogs::QueueModal([](QDialog* window) {
            auto* composition = qobject_cast<TGMEAddCards*>(window);
            EXPECT_NE(composition, nullptr);
            if (!composition) return 0;
            composition->udGlb->setValue(0);
            composition->btnAddCrds->click();
            composition->btnUpdateDeck->click();
            return composition->result();
        });
        groups->btnAddCards->click();
        groups->btnDone->click();
        return groups->result();
    });
    form->Item("MM_Cards")->trigger();
    EXPECT_LT(GameObjects[static_cast<std::size_t>(card)].kind, 0) << "the card was not taken away";
    EXPECT_FALSE(GMESelectObjects->isVisible()) << "the window still lists the card taken away";
    if (GMESelectObjects->isVisible()) GMESelectObjects->close();
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
    Dialogs::ResetScript();
}

TEST(LinkedAsShipped, BeginCombatChoosesTheStackAndEntersTheCombat)
{
    TMainForm* form = MainForm;
    ASSERT_NE(form, nullptr);
    ASSERT_NE(DsnPnl_Combat, nullptr);
    ASSERT_NE(GMESelectCombatUnits, nullptr);
    OpenSampleGameAsMaster(form);
    ASSERT_EQ(GameData.GameActive, 1);
    GameData.CurrentTurn = 1;
    ReplayEntries.clear();
    const auto press = [form](int location, Qt::MouseButton button) { ClickOnMap(form, location, button); };
    const int stack = 15 * MapData.MapCols + 22, blue = 12 * MapData.MapCols + 10;
    press(stack, Qt::RightButton);
    form->Item("gmePopStartCombat")->trigger();
    EXPECT_EQ(DesignMode, 35);
    EXPECT_EQ(form->StatusBar->text(), "Select Attacking Units...");
    EXPECT_EQ(CombatAttackers.size(), 3u);
    EXPECT_TRUE(DsnPnl_Combat->isVisible());
    EXPECT_TRUE(GMESelectCombatUnits->isVisible());
    GMESelectCombatUnits->btnClose->click();
    EXPECT_EQ(DesignMode, 36);
    press(blue, Qt::LeftButton);
    EXPECT_EQ(CombatDefenders.size(), 1u);
    Dialogs::QueueModal(1);   // the dice
    DsnPnl_Combat->btnDice->click();
    ASSERT_EQ(ReplayEntries.size(), 1u);
    EXPECT_EQ(ReplayEntries[0].entryKind, ReplayCombatStart);
    EXPECT_TRUE(DsnPnl_Combat->btnDefRem->isEnabled());
    DsnPnl_Combat->btnDone->click();
    EXPECT_EQ(DesignMode, 0);
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
    ReplayEntries.clear();
    GameData.CurrentTurn = 0;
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
    for (const char* sub : {"system", "icons", "sys images", "Maps", "Symbol Sets", "Games", "Sounds", "Zul Shared"})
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

// The Maps menu opens the tile composer over the sample tiles the build lays out: two tiles added
// are assembled side by side in the main window, and "Done" gives the window its menus back.
TEST(LinkedAsShipped, TheTileComposerAssemblesTheSampleTiles)
{
    TMainForm* form = MainForm;
    ASSERT_NE(form, nullptr);
    ASSERT_NE(UVOPlotsmith, nullptr);
    Dialogs::ResetScript();
    LeaveNothingOpen(form);
    UVOPlotsmith->FirstPaintPending = 0;
    form->Item("MN_Tilewright")->setEnabled(true);
    form->Item("MN_Tilewright")->trigger();
    ASSERT_TRUE(UVOPlotsmith->isVisible());
    EXPECT_FALSE(form->MM_File->menuAction()->isEnabled());
    const QString tiles = ProgramFolder + "Zul Shared/Tilewright/Tiles/";
    ASSERT_TRUE(UVOPlotsmith->AddTileFromFile(tiles + "Sample Tile.qm3"));
    ASSERT_TRUE(UVOPlotsmith->AddTileFromFile(tiles + "Sample Tile 2.qm3"));
    EXPECT_EQ(MapData.MapLoaded, 1);
    EXPECT_EQ(MapData.MapCols, 24);
    EXPECT_EQ(MapData.MapRows, 10);
    EXPECT_EQ(UVOPlotsmith->UvoGrid->rowCount(), 2);
    Dialogs::QueueButton(2);  // no save
    UVOPlotsmith->OK->click();
    EXPECT_FALSE(UVOPlotsmith->isVisible());
    EXPECT_TRUE(form->MM_File->menuAction()->isEnabled());
    EXPECT_EQ(MapFileName, "new_map.qm3");
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
    MapModified = 0;
    LeaveNothingOpen(form);
    Dialogs::ResetScript();
}
