/*
 * Exercises the main window of each edition through the MainWindow fixture, which sets the global
 * Edition and program folder and then builds a TMainForm held in form_. Most checks read globals
 * that the form's constructor, paint, resize and close handlers fill or clear, such as
 * MapWinBitmap, Prefs, the buffer holders and the hand-off command. Dialogs are answered from a
 * queue filled beforehand (QueueButton, QueueModal, Queue, QueueOpen) and read back through
 * Dialogs::Asked(). Where one test builds more than one form, it destroys the old form and calls
 * ResetAll() first, so that no state carries over to the next form.
 */
#include "QelTest.h"
#include "MainFormFixture.h"
#include "core/Hand_off.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Preferences.h"
#include "core/Program_folders.h"
#include "core/Game_records.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "symbols/Symbol_sets.h"
#include "state/Edition.h"
#include "view/forms/TQEL_PrefsForm.h"
#include "state/View_state.h"
#include "view/View_buffers.h"
#include "view/mapmain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// Fixture that picks the program folder for an edition and owns the form under test in form_.
class MainWindow : public MainFormFixture {
protected:
    // Edition must be set before TMainForm is constructed: the titles, menus and start-up paths
    // the tests check differ only by this global.
    TMainForm* Create(int edition)
    {
        Edition = static_cast<std::int8_t>(edition);
        // Only an edition-3 start from the fixture's root switches to the Tilewright folder; every
        // other case, including edition 3 with a folder a test already chose, installs the system
        // files into ProgramFolder.
        if (edition == 3 && ProgramFolder == root_) ProgramFolder = TilewrightFolder();
        else InstallSystemFiles(ProgramFolder);
        // make_unique builds the new form before the assignment destroys any form already held, so
        // tests that need the old one gone first call form_.reset() themselves.
        form_ = std::make_unique<TMainForm>();
        return form_.get();
    }
    // Collects the object names of the menu bar's visible top-level actions in bar order, so the
    // comparison also checks their order.
    QStringList VisibleMenuBar(TMainForm* f) const
    {
        QStringList names;
        for (QAction* a : f->menuBar()->actions())
            if (a->isVisible()) names << a->objectName();
        return names;
    }
};

}  // namespace

// One table row per edition: caption, status text, application name, About item text and visible
// menus, plus items that only some editions show.
TEST_F(MainWindow, EditionsGiveTheirTitlesCaptionsAndMenus)
{
    struct Case {
        int edition;
        const char* caption;
        const char* status;
        const char* app;
        const char* about;
        QStringList menus;
    };
    const QStringList full = {"MM_File", "MM_View", "MM_Games", "MM_Maps", "MM_SymbolEditor",
                              "MM_Tools", "MM_Preferences", "MN_Help"};
    const Case cases[] = {
        {1, "QEL 3", "QEL3", "QEL3", "About QEL3", full},
        {2, "Jex Plotsmith", "Jex Plotsmith", "Jex Plotsmith", "About Jex Plotsmith",
         {"MM_File", "MM_Maps", "MM_SymbolEditor", "MM_Tools", "MN_Help"}},
        {3, "Tessellar Map Editor:", "", "Tilewright", "About QEL 3 Map/Board Editor", {"MM_View"}},
        {4, "QEL 3 Pro", "QEL3 Pro", "QEL3 Pro", "About QEL3 Pro", full},
    };
    for (const Case& c : cases) {
        // Create(3) replaces ProgramFolder with the Tilewright folder, so each row starts again
        // from the root.
        ProgramFolder = root_;
        TMainForm* f = Create(c.edition);
        EXPECT_EQ(f->windowTitle(), QLatin1String(c.caption)) << c.edition;
        EXPECT_EQ(f->StatusBar->text(), QLatin1String(c.status)) << c.edition;
        EXPECT_EQ(QCoreApplication::applicationName(), QLatin1String(c.app));
        EXPECT_EQ(f->Item("AboutPlotsmith")->text(), QLatin1String(c.about));
        EXPECT_EQ(VisibleMenuBar(f), c.menus) << c.edition;
        const bool pro = c.edition == 4;
        const bool games = c.edition == 1 || c.edition == 4;
        EXPECT_EQ(f->Item("SaveMapAsTile")->isVisible(), pro);
        EXPECT_EQ(f->Item("MM_ViewEditUvoRotationSyms")->isVisible(), pro);
        EXPECT_EQ(f->Item("MM_HexNumbering")->isVisible(), games);
        EXPECT_EQ(f->Item("MM_OpenGame")->isVisible(), games);
        EXPECT_EQ(f->Item("MM_OpenMapWAD")->isEnabled(), games);
        // isVisibleTo is used because the form is never shown; a plain isVisible would be false
        // for every widget.
        EXPECT_EQ(f->Button("Quick_Sketch")->isVisibleTo(f), c.edition != 2 && c.edition != 3);
        EXPECT_EQ(f->Button("btnDebug")->isVisibleTo(f), c.edition != 3);
        EXPECT_EQ(f->gmePopToggleDspMde->text(), QStringLiteral("Display Mode: Stacks"));
        EXPECT_EQ(f->MHI_Hex->text(), QStringLiteral("LOC:-"));
        EXPECT_EQ(f->ButtonHeld, 0);
        EXPECT_EQ(f->PressHex, -1);
        if (c.edition == 3) {
            EXPECT_EQ(f->ZoomIn->x(), 8);
        }
        // Destroys this edition's form and clears the globals before the next row builds its own.
        form_.reset();
        ResetAll();
    }
}

TEST_F(MainWindow, StartPictureIsCentredOnBlack)
{
    TMainForm* f = Create(1);
    f->resize(1000, 700);
    f->show();
    QApplication::processEvents();
    ASSERT_NE(MapWinBitmap, nullptr);
    ASSERT_GT(MapWinWidth, 640);
    TBitmap start;
    ASSERT_TRUE(start.LoadFromFile(ProgramFolder + "system/mainscrn-1.bmp"));
    // Centring offsets; for example a view 1000 wide and a picture 640 wide give left = (1000 -
    // 640) / 2 = 180.
    const int left = (MapWinWidth - start.Width()) / 2;
    const int top = (MapWinHeight - start.Height()) / 2;
    // The view's corner lies outside the centred picture, so it keeps the black background.
    EXPECT_EQ(MapWinBitmap->Canvas()->Pixel(0, 0), clBlack);
    EXPECT_EQ(MapWinBitmap->Canvas()->Pixel(left + 320, top + 200), start.Canvas()->Pixel(320, 200));
    EXPECT_EQ(MapWinBitmap->Canvas()->Pixel(left + 5, top + 5), start.Canvas()->Pixel(5, 5));
}

TEST_F(MainWindow, StartPictureWiderThanTheWindowIsCutOnBothSides)
{
    TMainForm* f = Create(2);
    // The globals are set directly and the splash is drawn without showing the window, so the view
    // size is exact.
    MapWinWidth = 600;
    MapWinHeight = 300;
    DrawSplashScreen(f);
    TBitmap start;
    ASSERT_TRUE(start.LoadFromFile(ProgramFolder + "system/mainscrn-2.bmp"));
    // Centring with negative offsets: view pixel (0,0) shows picture pixel (20,50), so (600 -
    // width) / 2 is -20 and (300 - height) / 2 is -50.
    EXPECT_EQ(MapWinBitmap->Canvas()->Pixel(0, 0), start.Canvas()->Pixel(20, 50));
}

TEST_F(MainWindow, TileMapEditionShowsNoPicture)
{
    Create(3);
    MapWinWidth = 700;
    MapWinHeight = 500;
    DrawSplashScreen(form_.get());
    EXPECT_EQ(MapWinBitmap->Canvas()->Pixel(350, 250), clBlack);
}

TEST_F(MainWindow, CaptionNamesTheOpenDocument)
{
    TMainForm* f = Create(1);
    // A Windows-style path; only the part after the last backslash appears in the caption.
    MapFileName = QStringLiteral("D:\\Maps\\ford.qm3");
    MapKind = 3;
    UpdateMainCaption(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("QEL 3 - ford.qm3 (Tile)"));
    // With the tile composer open the same map kind is labelled "(Map)" instead of "(Tile)".
    TileComposerOpen = 1;
    UpdateMainCaption(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("QEL 3 - ford.qm3 (Map)"));
    // An active game takes over the caption: the game file's name replaces the map's and no kind
    // is added.
    GameData.GameActive = 1;
    GameData.GameFileName = QStringLiteral("C:\\Games\\g.gme");
    UpdateMainCaption(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("QEL 3 - g.gme"));
}

TEST_F(MainWindow, CommandLineFileIsRememberedOnlyWhenItExists)
{
    const QString map = root_ + "a.qm3";
    ASSERT_TRUE(QelTest::WriteAll(map, "x"));
    // Only a.qm3 is written; b.qm3 is never created and the first argument is the one remembered.
    StartupArguments = {map, root_ + "b.qm3"};
    Create(1);
    EXPECT_EQ(CommandLineFilePending, 2);
    EXPECT_EQ(CommandLineFile, map);
    form_->FormPaint();
    EXPECT_EQ(CommandLineFilePending, 0);  // opened once, at the first paint
    form_.reset();
    ResetAll();

    // A single argument naming a file that does not exist leaves nothing pending.
    StartupArguments = {root_ + "missing.qm3"};
    Create(1);
    EXPECT_EQ(CommandLineFilePending, 0);
}

TEST_F(MainWindow, StartupStampAndDefaults)
{
    Create(1);
    const QString stamp = StartupStamp();
    EXPECT_FALSE(GameName.isEmpty());
    // "HHMMSS-pid": two runs in the same second still differ.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-2][0-9][0-5][0-9][0-5][0-9]-[0-9]+$")).match(stamp).hasMatch()) << stamp.toStdString();
    // The suffix must be exactly this process's id, not just any digits.
    EXPECT_TRUE(stamp.endsWith(QLatin1Char('-') + QString::number(QCoreApplication::applicationPid())));
    EXPECT_EQ(RevealAllObjects, 0);
    EXPECT_EQ(StackDisplayMode, 1);
    ASSERT_NE(MarkerSaveBitmap, nullptr);
    EXPECT_EQ(MarkerSaveBitmap->Width(), 320);
    ASSERT_NE(PaletteBitmap, nullptr);
    EXPECT_EQ(PaletteBitmap->Width(), 256);
    EXPECT_FALSE(MapFontNames.isEmpty());
    // The side panel stays hidden until a tool opens it.
    EXPECT_TRUE(form_->VPanel->isHidden());
}

// The read-outs of the information column keep every word of a long line in sight: the line
// wraps within the column.
TEST_F(MainWindow, LongReadOutLinesWrapInTheColumn)
{
    TMainForm* f = Create(1);
    f->resize(1000, 700);
    f->show();
    f->pnlGmeInfo->show();
    const QString longLine = QStringLiteral("Player: A Player Of Quite A Long Name (12)");
    for (QLabel* readOut : {f->MHI_Hex, f->MapElv, f->Label4, f->lblGmePlr}) {
        readOut->setText(longLine);
        // Several event passes let the layout settle after setText before any size is measured.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        const QFontMetrics fm(readOut->font());
        // Precondition: on one line the text would overflow the label, otherwise the wrap check
        // would prove nothing.
        ASSERT_GT(fm.horizontalAdvance(longLine), readOut->width()) << readOut->objectName().toStdString();
        // Wrapping within the label's content width, with a height of 10000 as no limit, gives the
        // size the wrapped text needs.
        const QRect needed = fm.boundingRect(QRect(0, 0, readOut->contentsRect().width(), 10000), Qt::TextWordWrap, longLine);
        EXPECT_LE(needed.width(), readOut->contentsRect().width()) << readOut->objectName().toStdString();
        EXPECT_GE(readOut->height(), needed.height()) << readOut->objectName().toStdString();
    }
}

TEST_F(MainWindow, NarrowWindowIsWidened)
{
    TMainForm* f = Create(1);
    f->show();
    // Let the window go below its panels' width, so that the rule itself is seen.
    f->layout()->setSizeConstraint(QLayout::SetNoConstraint);
    f->centralWidget()->layout()->setSizeConstraint(QLayout::SetNoConstraint);
    f->setMinimumSize(0, 0);
    f->resize(100, 400);
    QApplication::processEvents();
    // The requested width of 100 is raised to 250 by the form's own rule.
    EXPECT_EQ(f->width(), 250);
}

TEST_F(MainWindow, ClosingSavesGeometryAndPreferences)
{
    // A brush pattern and the palette picture are loaded at start-up.
    const QDir shipped(QelTest::BinDir() + "brushes");
    ASSERT_TRUE(QDir().mkpath(ProgramFolder + "brushes"));
    // Copies the first shipped brush as the only file in this folder, so exactly one brush pattern
    // is loaded; an empty shipped folder gives an empty name and the copy fails the assertion.
    ASSERT_TRUE(QFile::copy(shipped.filePath(shipped.entryList(QDir::Files).value(0)), ProgramFolder + "brushes/b.bmp"));
    TMainForm* f = Create(1);
    ASSERT_EQ(BrushPatternBitmaps.size(), 1u);
    ASSERT_NE(PaletteBitmap, nullptr);
    f->show();
    QApplication::processEvents();
    EXPECT_TRUE(f->close());
    // FormClosing is set only when the close goes through; the cancel case below expects 0.
    EXPECT_EQ(f->FormClosing, 1);
    // The window gives back every picture it loaded.
    EXPECT_TRUE(BrushPatternBitmaps.empty());
    EXPECT_EQ(PaletteBitmap, nullptr);
    const QByteArray bytes = QelTest::ReadAll(ProgramFolder + "qel3prefs.dat");
    ASSERT_GE(bytes.size(), 36);
    // Bytes 24 to 27 hold the count of window records, here the value 1 written high byte first.
    EXPECT_EQ(bytes.mid(24, 4), QByteArray::fromHex("00000001"));  // one window record
    ASSERT_EQ(Prefs.PrefFormPositions.size(), 1u);
    EXPECT_EQ(Prefs.PrefFormPositions[0].Width, f->width());
    EXPECT_EQ(MarkerSaveBitmap, nullptr);

    // The next start restores it.
    form_.reset();
    // Emptying the in-memory list means the next form can only get the position back from the
    // saved file.
    Prefs.PrefFormPositions.clear();
    TMainForm* again = Create(1);
    ASSERT_EQ(Prefs.PrefFormPositions.size(), 1u);
    EXPECT_EQ(again->width(), Prefs.PrefFormPositions[0].Width);
}

TEST_F(MainWindow, CancelInTheSavePromptKeepsTheProgramOpen)
{
    TMainForm* f = Create(1);
    f->show();
    GameData.GameActive = 1;
    // One queued answer is enough: the save question is the only prompt the close raises.
    Dialogs::QueueButton(3);  // Cancel
    EXPECT_FALSE(f->close());
    EXPECT_EQ(f->FormClosing, 0);
    EXPECT_EQ(Dialogs::Asked().back().text, QStringLiteral("Do you want to save the current game?"));
    // A refused close writes no preferences file.
    EXPECT_FALSE(QFile::exists(ProgramFolder + "qel3prefs.dat"));
    GameData.GameActive = 0;
}

TEST_F(MainWindow, TileMapEditionReadsTheHandOffAndNeverWritesItsPreferences)
{
    const QString folder = TilewrightFolder();
    // The fields are NUL-separated, so the length 13 is given explicitly; a plain C string would
    // stop at the first NUL.
    ASSERT_TRUE(QelTest::WriteAll(folder + "system/UM_Process.txt", QByteArray("Atlas\0x\0EDIT\0", 13)));
    ProgramFolder = folder;
    TMainForm* f = Create(3);
    EXPECT_EQ(BuilderHandOffCommand, HandOffEdit);
    EXPECT_EQ(HandOffClientName, QStringLiteral("Atlas"));
    f->show();
    QApplication::processEvents();
    EXPECT_TRUE(f->ShowPlotsmithTimer->isActive());
    // The timer is stopped so that it cannot fire during or after the close.
    f->ShowPlotsmithTimer->stop();
    EXPECT_TRUE(f->close());
    EXPECT_FALSE(QFile::exists(folder + "system/UM_Process.txt"));
    // This edition removes the hand-off file on close and never writes its preferences file.
    EXPECT_FALSE(QFile::exists(folder + "uvoprefs.dat"));
}

TEST_F(MainWindow, UnattendedBuildClosesThroughTheTimer)
{
    const QString folder = TilewrightFolder();
    // A BUILD command whose fourth field names none.qg3, a file this code never creates, so no map
    // is loaded.
    ASSERT_TRUE(QelTest::WriteAll(folder + "system/UM_Process.txt", QByteArray("A\0B\0BUILD\0none.qg3\0", 20)));
    ProgramFolder = folder;
    TMainForm* f = Create(3);
    EXPECT_EQ(BuilderHandOffCommand, HandOffBuild);
    // The window starts almost transparent: opacity 10 out of 255.
    EXPECT_NEAR(f->windowOpacity(), 10.0 / 255.0, 0.01);
    f->show();
    QApplication::processEvents();
    EXPECT_TRUE(f->XTW->isActive());
    EXPECT_EQ(MapData.MapLoaded, 0);
    // Calling the timer slot directly does what its timeout would do: the window hides and the
    // timer stops.
    f->XTWTimer();
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(f->XTW->isActive());
}

TEST_F(MainWindow, FailedInstallCheckClosesAtTheFirstPaint)
{
    ProgramFolder = root_ + "Elsewhere/";
    QDir().mkpath(ProgramFolder);
    Dialogs::QueueButton(1);
    TMainForm* f = Create(3);
    EXPECT_EQ(StartupFatal, 1);
    EXPECT_EQ(Dialogs::Asked().size(), 1u);
    f->show();
    // At most five event passes, stopping as soon as the first paint has closed the window.
    for (int i = 0; i < 5 && f->isVisible(); ++i) QApplication::processEvents();
    EXPECT_FALSE(f->isVisible());
}

// The buffers the view draws in are their holders' own from the allocation to the window's close;
// the globals the renderer reads show them.
TEST_F(MainWindow, MapBuffersAreHeldUntilTheWindowCloses)
{
    TMainForm* f = Create(1);
    // Zoom level 0 steps of 30 by 26 with a 300 by 200 view and a 4 by 5 map.
    HexStepX = {30};
    HexStepY = {26};
    ZoomLevel = 0;
    MapWinWidth = 300;
    MapWinHeight = 200;
    MapData.MapCols = 4;
    MapData.MapRows = 5;
    ASSERT_TRUE(AllocMapBuffers(f));
    const std::pair<const ViewBufferHolder*, TBitmap* const*> buffers[] = {{&MapBufferHolder, &MapBuffer},
                                                                           {&OverlayBufferHolder, &OverlayBuffer},
                                                                           {&ObjectHitBitmapHolder, &ObjectHitBitmap}};
    for (const auto& [holder, shown] : buffers) {
        ASSERT_NE(holder->Held(), nullptr);
        EXPECT_EQ(*shown, holder->Held());
        // 330 is the view width 300 plus one horizontal step of 30.
        EXPECT_EQ(holder->Held()->Width(), 330);
    }
    f->show();
    QApplication::processEvents();
    EXPECT_TRUE(f->close());
    for (const auto& [holder, shown] : buffers) {
        EXPECT_EQ(holder->Held(), nullptr);
        EXPECT_EQ(*shown, nullptr);
    }
    // Puts back the symbol-set globals before the next code runs.
    ResetSymbolSetsGlobals();
}

TEST_F(MainWindow, MapBuffersFollowTheViewSize)
{
    TMainForm* f = Create(1);
    HexStepX = {30};
    HexStepY = {26};
    ZoomLevel = 0;
    MapWinWidth = 300;
    MapWinHeight = 200;
    MapData.MapCols = 4;
    MapData.MapRows = 5;
    ASSERT_TRUE(AllocMapBuffers(f));
    ASSERT_NE(MapBuffer, nullptr);
    EXPECT_EQ(MapBuffer->Width(), 330);
    // 226 is the view height 200 plus one vertical step of 26.
    EXPECT_EQ(ObjectHitBitmap->Height(), 226);
    // 300 / 30 gives 10 columns; 200 / 26 rounds down to 7 rows.
    EXPECT_EQ(VisibleCols, 10);
    EXPECT_EQ(VisibleRows, 7);
    // 4 columns times 5 rows give 20 locations.
    EXPECT_EQ(MapData.MapHexCount, 20);
    TBitmap* kept = MapBuffer;
    ASSERT_TRUE(AllocMapBuffers(f));
    // An unchanged size keeps the same bitmap rather than allocating a new one.
    EXPECT_EQ(MapBuffer, kept);
    MapWinWidth = 310;
    ASSERT_TRUE(AllocMapBuffers(f));
    // A view of 310 needs a width of 310 + 30 = 340, so a new buffer is made.
    EXPECT_EQ(MapBuffer->Width(), 340);
    ResetSymbolSetsGlobals();
}

TEST_F(MainWindow, MenuStatesAfterLoadAndWithoutDocument)
{
    TMainForm* f = Create(1);
    GameData.GameActive = 0;
    UpdateMenusAfterLoad(f);
    EXPECT_EQ(f->StatusBar->text(), QStringLiteral("Map Active."));
    EXPECT_FALSE(f->Item("MM_PlaceUnits")->isEnabled());
    EXPECT_TRUE(f->Item("MM_SaveMap")->isEnabled());
    EXPECT_TRUE(f->Item("MM_SaveMapAs")->isEnabled());
    GameData.GameActive = 1;
    UpdateMenusAfterLoad(f);
    EXPECT_EQ(f->StatusBar->text(), QStringLiteral("Game Active."));
    EXPECT_TRUE(f->Item("MM_PlaceUnits")->isEnabled());

    // Argument 2 disables the map-only commands and argument 1 enables them again.
    SetMapOnlyCommands(f, 2);
    EXPECT_FALSE(f->Item("MM_CropMap")->isEnabled());
    EXPECT_FALSE(f->Item("MM_PrintMap")->isEnabled());
    SetMapOnlyCommands(f, 1);
    EXPECT_TRUE(f->Item("MM_CropMap")->isEnabled());
    EXPECT_TRUE(f->Item("MM_PrintMap")->isEnabled());

    MapData.MapLoaded = 1;
    // SetNoMapState clears the loaded flag and disables the save and zoom controls.
    SetNoMapState(f);
    EXPECT_EQ(MapData.MapLoaded, 0);
    EXPECT_FALSE(f->Item("MM_SaveMap")->isEnabled());
    EXPECT_FALSE(f->ZoomIn->isEnabled());
    GameData.GameActive = 0;
}

TEST_F(MainWindow, PreferencesWindowShowsStoresAndSaves)
{
    TMainForm* f = Create(1);
    // Answers the modal preferences window so that the menu handler returns.
    Dialogs::QueueModal(0);
    f->MM_SetPreferencesClick();
    ASSERT_FALSE(Dialogs::Asked().empty());
    EXPECT_EQ(Dialogs::Asked().back().formName, QStringLiteral("QEL_PrefsForm"));

    Prefs.PrefUIScheme = 0;
    Prefs.PrefMessageFlags.clear();
    Prefs.PrefSelectedLocationColor = 0x00FF00;
    PrefSaveMapPosition = 0;
    TQEL_PrefsForm prefs(f);
    prefs.FormActivate();
    EXPECT_EQ(prefs.windowTitle(), QStringLiteral("QEL 3 Preferences"));
    EXPECT_TRUE(prefs.rbDkUI->isChecked());
    EXPECT_TRUE(prefs.Msg00CB->isChecked());
    EXPECT_FALSE(prefs.SaveMapPosCB->isChecked());
    // The stored colour keeps red in its low byte: 0x00FF00 draws as pure green, and 0x0000FF
    // below draws as red.
    EXPECT_EQ(prefs.SwatchImage(prefs.imgHotLocClr).pixel(3, 3), qRgb(0, 255, 0));
    // FormActivate only fills the controls; the one recorded dialog is still the preferences
    // window itself.
    EXPECT_TRUE(Dialogs::Asked().size() == 1u);  // activation asks nothing

    Dialogs::QueueButton(1);
    prefs.rbLtUIClick();
    EXPECT_EQ(Prefs.PrefUIScheme, 1);
    EXPECT_EQ(Dialogs::Asked().back().text,
              QStringLiteral("The new UI color scheme will be applied the next time QEL3 is loaded."));

    Dialogs::Answer colour;
    colour.kind = Dialogs::Kind::Colour;
    colour.colour = 0x0000FF;
    Dialogs::Queue(colour);
    prefs.imgTblClrClick();
    EXPECT_EQ(Prefs.PrefTableColor, 0x0000FF);
    EXPECT_EQ(prefs.SwatchImage(prefs.imgTblClr).pixel(3, 3), qRgb(255, 0, 0));

    QDir().mkpath(root_ + "pics");
    TBitmap felt(8, 8);
    felt.Canvas()->Brush.Color = 0xFF0000;
    felt.Canvas()->FillRect(Rect(0, 0, 8, 8));
    ASSERT_TRUE(felt.SaveToFile(root_ + "pics/felt.bmp"));
    Dialogs::QueueOpen(root_ + "pics/felt.bmp");
    prefs.btnTblImgClick();
    EXPECT_EQ(Prefs.PrefTableImageName, root_ + "pics/felt.bmp");
    ASSERT_NE(Prefs.TableImageBitmap, nullptr);
    // With a table image loaded the swatch shows the image (blue fill 0xFF0000 drawn as
    // qRgb(0,0,255)) instead of the table colour.
    EXPECT_EQ(prefs.SwatchImage(prefs.imgTblClr).pixel(3, 3), qRgb(0, 0, 255));
    prefs.btnClrTblImgClick();
    EXPECT_EQ(Prefs.TableImageBitmap, nullptr);
    EXPECT_TRUE(Prefs.PrefTableImageName.isEmpty());

    prefs.DefaultBtnClick();
    EXPECT_EQ(Prefs.PrefTableColor, 12632256);
    EXPECT_EQ(Prefs.PrefSelectedLocationColor, 255);
    EXPECT_TRUE(prefs.rbLtUI->isChecked());
    prefs.Msg00CB->setChecked(false);
    // OK reads the ticks back: Msg00CB off gives flags {0}, the save-position option is turned on,
    // and the preferences file is written.
    prefs.OKBtnClick();
    EXPECT_EQ(prefs.result(), int(QDialog::Accepted));
    EXPECT_EQ(PrefSaveMapPosition, 1);
    EXPECT_EQ(Prefs.PrefMessageFlags, std::vector<std::int32_t>{0});
    EXPECT_TRUE(QFile::exists(ProgramFolder + "qel3prefs.dat"));
}
