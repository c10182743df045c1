/*
 * Drives the main window's map commands from end to end: opening, saving, save-as, closing,
 * reopening from the recent list, merging layers, adding elevation shading, creating new maps,
 * zooming and scrolling. Each command is reached through a menu item, a tool button or a public
 * load and save function. Before each test the fixture writes the sample data into the program
 * folder and resets the program's shared state, so every test starts from the sample map on disk.
 * No dialog ever really appears: a test queues scripted answers (buttons, paths, cancels, or
 * callbacks for modal windows) before it triggers a command, then reads back the record of what
 * was asked. Results are checked through shared globals such as the loaded map, the modified flag,
 * the recent list, the layer draw order and the zoom values, and through the bytes written to
 * disk.
 */
#include "QelTest.h"
#include "MainFormFixture.h"
#include "WriteTargets.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Preferences.h"
#include "core/Program_folders.h"
#include "core/Reset_all.h"
#include "core/Side_files.h"
#include "core/Game_records.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Paths.h"
#include "symbols/Sample_data.h"
#include "symbols/Scaled_zoom.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"
#include "state/Edition.h"
#include "mapedit/forms/TMAPLinkSymsAndElevations.h"
#include "mapedit/forms/TMergeLayers.h"
#include "mapedit/forms/TQEL_MoveItemsForm.h"
#include "mapstruct/forms/TMAPCreateNew.h"
#include "view/Map_commands.h"
#include "view/forms/TPrintMap.h"
#include "view/Menus.h"
#include "render/Renderer.h"
#include "state/View_state.h"
#include "view/Zoom.h"
#include "view/mapmain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <set>

namespace {

using Dialogs::Kind;

// Fixture for every test below; each test builds its own main window, and helpers open maps and
// copy the sample under fresh names.
class MapCommands : public MainFormFixture {
protected:
    void SetUp() override
    {
        // The base setup runs first, so the program folder exists before the sample data is
        // written into it.
        MainFormFixture::SetUp();
        // A fatal assertion here aborts the test, because every test relies on the sample map and
        // its terrain set being on disk.
        ASSERT_TRUE(MakeSampleData(ProgramFolder));
        sample_ = MapsFolder + SampleMapName;
        // The reset runs after the sample is written, so each test starts from the same state
        // whatever the previous test left loaded.
        ResetAll();
    }
    TMainForm* Create(int edition = 1) { return ShowMainForm(edition); }
    void Open(TMainForm* f, const QString& path)
    {
        // LoadMap returns 1 on success. A fatal assertion inside a void helper only leaves the
        // helper, so the calling test keeps running after a failed open.
        ASSERT_EQ(LoadMap(f, path, MapOpening::Command), 1);
    }
    // A copy of the sample map under another name in the maps folder (its terrain set is found
    // there by name).
    QString CopyOfSample(const QString& name)
    {
        const QString p = MapsFolder + name;
        // QFile::copy does not overwrite an existing file, so any copy left by an earlier test is
        // removed first.
        QFile::remove(p);
        // EXPECT rather than ASSERT, since this helper returns a value; a failed copy is reported
        // and the path is still returned.
        EXPECT_TRUE(QFile::copy(sample_, p));
        return p;
    }
    // Samples every seventh pixel in both directions and counts the distinct colours. A 700 by 700
    // bitmap gives 100 by 100 = 10,000 samples. Tests expect more than 4, which tells a drawn map
    // apart from a blank or flat fill.
    static int ColoursIn(const TBitmap* b)
    {
        std::set<TColor> colours;
        for (int y = 0; y < b->Height(); y += 7)
            for (int x = 0; x < b->Width(); x += 7) colours.insert(b->Canvas()->Pixel(x, y));
        return static_cast<int>(colours.size());
    }
    // Reads the newest entry of the dialog record; callers use it only after a step that must have
    // asked something.
    const Dialogs::Request& LastAsked() const { return Dialogs::Asked().back(); }

    QString sample_;
};

}  // namespace

TEST_F(MapCommands, TheCommandLineMapOpensInMapCreationWithUndoReady)
{
    // Set before the window is built, so the window finds the path on start-up as if it had been
    // given on the command line.
    StartupArguments = {sample_};
    TMainForm* f = Create(1);
    f->FormPaint();
    // The load may be deferred to the event loop, so events are pumped up to five times until a
    // map shows as loaded.
    for (int i = 0; i < 5 && !MapData.MapLoaded; ++i) QApplication::processEvents();
    ASSERT_EQ(MapData.MapLoaded, 1);
    EXPECT_EQ(ProgramMode, 1);                      // not left in mode 0, where Undo means the game
    ASSERT_FALSE(RecentFiles.empty());
    EXPECT_EQ(RecentFiles.front(), sample_);
    // Cleared so that windows built by later tests do not open the map again.
    StartupArguments.clear();
}

TEST_F(MapCommands, OpenMapThroughTheDialogShowsTheMapInMapCreation)
{
    TMainForm* f = Create(1);
    Dialogs::QueueOpen(sample_);
    f->Item("OpenMapFile1")->trigger();
    ASSERT_EQ(MapData.MapLoaded, 1);
    // Exactly one dialog, the file chooser: nothing was modified, so no save prompt comes first.
    EXPECT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(MapFileName, sample_);
    EXPECT_EQ(MapData.MapCols, SampleMapColumns);
    EXPECT_EQ(MapData.MapRows, SampleMapRows);
    EXPECT_EQ(ProgramMode, 1);
    EXPECT_EQ(ZoomPercent, 100);
    EXPECT_EQ(f->lblZmScale->text(), "100%");
    // The title joins the program name, the file name without its folder and the mode shown in
    // brackets.
    EXPECT_EQ(f->windowTitle(), "QEL 3 - Sample.qm3 (Map)");
    EXPECT_EQ(f->StatusBar->text(), "Map Active.");
    for (const char* n : {"MM_SaveMap", "SB_SaveMap", "MM_SaveMapAs", "MM_CloseMap", "Quick_Syms", "MM_PrintMap"})
        EXPECT_TRUE(IsCommandEnabled(f, n)) << n;
    ASSERT_EQ(RecentFiles.size(), 1u);
    EXPECT_EQ(RecentFiles[0], sample_);
    // With one recent entry, only the first Reopen item shows, and it carries the full path.
    EXPECT_TRUE(f->Item("MapA1")->isVisible());
    EXPECT_EQ(f->Item("MapA1")->text(), sample_);
    EXPECT_FALSE(f->Item("MapB1")->isVisible());
    EXPECT_TRUE(f->Item("N5")->isVisible());
    // The map is drawn into the map window.
    ASSERT_NE(MapWinBitmap, nullptr);
    EXPECT_GT(ColoursIn(MapWinBitmap.get()), 4);
}

TEST_F(MapCommands, CancelledOpenDialogAndCancelledPromptChangeNothing)
{
    TMainForm* f = Create(1);
    Open(f, sample_);
    // Forcing the modified flag makes the open button ask about saving first; Cancel there must
    // leave the loaded map alone.
    MapModified = 1;
    Dialogs::QueueButton(3);  // "Save Map": Cancel
    f->Button("OpnMap")->click();
    EXPECT_EQ(LastAsked().title, "Save Map");
    EXPECT_EQ(LastAsked().text, "Do you want to save the current map?");
    EXPECT_EQ(MapModified, 1);
    EXPECT_EQ(MapData.MapLoaded, 1);

    // Cleared so that the next open goes straight to the file chooser, whose cancel must also
    // leave the current map loaded.
    MapModified = 0;
    Dialogs::QueueCancel(Kind::Open);
    f->Item("OpenMapFile1")->trigger();
    EXPECT_EQ(MapData.MapLoaded, 1);
    EXPECT_EQ(MapFileName, sample_);
}

TEST_F(MapCommands, SavePromptAnsweredCancelKeepsTheProgramOpenAndTheMapModified)
{
    TMainForm* f = Create(1);
    Open(f, sample_);
    MapModified = 1;
    Dialogs::QueueButton(3);
    // close() returns false when the window refuses to close, as it does when the save prompt is
    // cancelled.
    EXPECT_FALSE(f->close());
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(MapModified, 1);
    EXPECT_EQ(MapData.MapLoaded, 1);
    EXPECT_EQ(LastAsked().title, "Save Map");
    // Answered No the window closes, the map unsaved.
    const QByteArray before = QelTest::ReadAll(sample_);
    Dialogs::QueueButton(2);
    EXPECT_TRUE(f->close());
    EXPECT_EQ(QelTest::ReadAll(sample_), before);
}

TEST_F(MapCommands, SavePromptYesSavesAndAFailedSaveStopsTheCommand)
{
    TMainForm* f = Create(1);
    const QString copy = CopyOfSample("Prompt.qm3");
    Open(f, copy);
    MapModified = 1;
    // The open map's file is deleted, so its reappearance proves that the Yes answer wrote it; a
    // return of 0 means the command may go on.
    QFile::remove(copy);
    Dialogs::QueueButton(1);
    EXPECT_EQ(AskSaveChanges(f), 0);
    EXPECT_EQ(MapModified, 0);
    EXPECT_TRUE(QFile::exists(copy));

    // The file cannot be written: the writer says so, the map stays modified, the command stops.
    MapModified = 1;
    // A path inside a folder that does not exist makes the write fail. Two answers are queued: Yes
    // to the prompt, then OK to the writer's error message. The return of -1 means the calling
    // command stops.
    MapFileName = root_ + "no such folder/Prompt.qm3";
    Dialogs::QueueButton(1);
    Dialogs::QueueButton(1, Kind::Message);
    EXPECT_EQ(AskSaveChanges(f), -1);
    EXPECT_EQ(MapModified, 1);
    EXPECT_EQ(LastAsked().kind, Kind::Message);
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
}

TEST_F(MapCommands, OpenAndSaveAgainAndAgainKeepsTheFileAsTheFirstSaveWroteIt)
{
    // The sample map holds line types (one width more than its set has levels) and texts.
    TMainForm* f = Create(1);
    const QString copy = CopyOfSample("Cycles.qm3");
    // Holds the bytes of the first save; every later cycle must write exactly the same bytes, so
    // loading and saving never drifts.
    QByteArray first;
    for (int cycle = 0; cycle < 10; ++cycle) {
        SCOPED_TRACE(cycle);
        Dialogs::QueueOpen(copy);
        f->Item("OpenMapFile1")->trigger();
        ASSERT_EQ(MapData.MapLoaded, 1);
        ASSERT_FALSE(LineDefs.empty());
        // Each load must leave the widths list at the set's level count plus one, neither growing
        // nor shrinking over repeated cycles.
        EXPECT_EQ(LineDefs[0].LineWidths.size(), std::size_t(TerrainSymbolSets[0].ZoomCount + 1));
        f->Button("SB_SaveMap")->click();
        ASSERT_EQ(MapModified, 0);
        const QByteArray bytes = QelTest::ReadAll(copy);
        if (cycle == 0) {
            first = bytes;
        } else {
            ASSERT_EQ(bytes, first);
        }
    }
    std::vector<int> texts;
    // Fills texts with the indices of the layers that hold text; the first such layer is checked.
    FindLayersOfType(LayerText, texts);
    ASSERT_FALSE(texts.empty());
    const layer_struct& labels = MapLayers[std::size_t(texts[0])];
    for (const map_text_type_struct& entries : labels.HexTextLists)
        for (const text_struct& t : entries) {
            // One size per defined level and the scaled slot's; the defined ones as the sample set them.
            ASSERT_EQ(t.FontSizes.size(), std::size_t(TerrainSymbolSets[0].ZoomCount + 1));
            // The first three sizes must come through every cycle with the sample's values 7, 9
            // and 11.
            EXPECT_EQ(std::vector<std::int32_t>(t.FontSizes.begin(), t.FontSizes.begin() + 3), (std::vector<std::int32_t>{7, 9, 11}));
        }
}

TEST_F(MapCommands, SaveLeavesAReadOnlyMapAndWritesThroughALink)
{
    using QelTest::Target;
    TMainForm* f = Create(1);
    Open(f, sample_);
    // What a save of this map writes, as a plain file.
    MapFileName = MapsFolder + "Reference.qm3";
    ASSERT_TRUE(SaveMap(f));
    const QByteArray written = QelTest::ReadAll(MapFileName);
    const QByteArray old = QelTest::ReadAll(sample_);
    ASSERT_NE(written, old);   // the sample as made differs from what the program writes
    // Each case builds the target path in one kind of write target (for example a link) holding
    // the old bytes, then saves onto it.
    for (const QelTest::TargetCase& c : QelTest::kTargetCases) {
        SCOPED_TRACE(c.name);
        // The dialog record is cleared per case, so the counts below cover this case's save only.
        Dialogs::ResetScript();
        const QString path = MapsFolder + "Target.qm3";
        const QString file = QelTest::MakeWriteTarget(path, c.kind, old);
        ASSERT_FALSE(file.isEmpty());
        // A dangling link has no file behind it, so the expected mode is the one a newly made file
        // gets; other kinds must keep their existing mode.
        const int mode = c.kind == Target::Dangling ? QelTest::NewFileMode() : QelTest::FileMode(file);
        MapFileName = path;
        MapModified = 1;
        const bool refused = QelTest::IsRefusedTarget(c.kind);
        // A refused target gets an error message that needs one OK; permitted targets must save
        // without any dialog.
        if (refused) Dialogs::QueueButton(1, Kind::Message);
        f->Button("SB_SaveMap")->click();
        if (refused) {
            ASSERT_EQ(Dialogs::Asked().size(), 1u);
            EXPECT_EQ(LastAsked().text, "Could not save map file: " + path);
            EXPECT_EQ(MapModified, 1);
        } else {
            EXPECT_TRUE(Dialogs::Asked().empty());
            EXPECT_EQ(MapModified, 0);
        }
        // A refused target must keep the old bytes and the map stays modified; otherwise the file
        // gets exactly the reference bytes.
        EXPECT_EQ(QelTest::ReadAll(file), refused ? old : written);
        EXPECT_EQ(QelTest::FileMode(file), mode);
        if (QelTest::IsLinkTarget(c.kind)) {
            EXPECT_TRUE(QelTest::LinkKept(path));
        }
        // After each case the folder must hold no hidden entries, so a save leaves nothing behind
        // beside the target.
        EXPECT_TRUE(QelTest::HiddenEntries(MapsFolder).isEmpty());
    }
}

TEST_F(MapCommands, ExportLineDefinitionsWritesThemBesideTheTerrainSet)
{
    TMainForm* f = Create(1);
    Open(f, sample_);
    // The export file is the terrain set's file name with its extension replaced by .ldf; it is
    // removed first so the test sees it created.
    const QString ldf = ChangeFileExt(TerrainSetFileName, ".ldf");
    QFile::remove(ToLocalPath(ldf));
    // Snapshots of the line types and the undo depth: exporting must neither modify the map nor
    // add an undo step.
    const std::vector<linedefs_struct> lines = LineDefs;
    const std::size_t undoSteps = MapData.MapUndoList.size();
    Dialogs::QueueButton(1, Kind::MessageDlg);
    ASSERT_TRUE(f->Item("MM_ExportLineDefsToSymSet")->isEnabled());
    f->Item("MM_ExportLineDefsToSymSet")->trigger();
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(LastAsked().text, "Line Definitions saved to " + ldf);
    EXPECT_NE(f->StatusBar->text(), NotAvailableText());
    EXPECT_EQ(MapModified, 0);
    EXPECT_EQ(MapData.MapUndoList.size(), undoSteps);
    // The file gives the map's line types back.
    LineDefs.clear();
    // Reloading from the file written must give the same names and widths, in the same order.
    ASSERT_TRUE(LoadLineDefinitions());
    ASSERT_EQ(LineDefs.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(LineDefs[i].LineName, lines[i].LineName);
        EXPECT_EQ(LineDefs[i].LineWidths, lines[i].LineWidths);
    }

    // A file marked read-only is not replaced, and the failure is said.
    const QByteArray before = QelTest::ReadAll(ToLocalPath(ldf));
    // Mode 0444 makes the file read-only for everyone.
    ASSERT_EQ(::chmod(QFile::encodeName(ToLocalPath(ldf)).constData(), 0444), 0);
    // A line type is dropped so a write that did happen would change the file; bytes left
    // unchanged therefore show that nothing was written.
    LineDefs.pop_back();
    Dialogs::QueueButton(1, Kind::MessageDlg);
    f->Item("MM_ExportLineDefsToSymSet")->trigger();
    EXPECT_EQ(LastAsked().text, "Could not save line definition file.");
    EXPECT_EQ(QelTest::ReadAll(ToLocalPath(ldf)), before);
}

TEST_F(MapCommands, OpenGameIsAskedAboutFirstThenTheMap)
{
    TMainForm* f = Create(1);
    Open(f, sample_);
    MapModified = 1;
    // With a game active, the game is asked about before the map; answering No to the game still
    // leads on to the map prompt.
    GameData.GameActive = 1;
    Dialogs::QueueButton(2);  // the game: No
    Dialogs::QueueButton(3);  // the map: Cancel
    // Cancel on the map prompt makes the whole check return -1.
    EXPECT_EQ(AskSaveChanges(f), -1);
    ASSERT_EQ(Dialogs::Asked().size(), 2u);
    EXPECT_EQ(Dialogs::Asked()[0].title, "Save Game");
    EXPECT_EQ(Dialogs::Asked()[0].text, "Do you want to save the current game?");
    EXPECT_EQ(Dialogs::Asked()[0].buttons, (QStringList{"Yes", "No", "Cancel"}));
    EXPECT_EQ(Dialogs::Asked()[1].title, "Save Map");

    // Yes to the game, whose save is then cancelled: the command stops before the map is
    // asked about.
    Dialogs::ResetScript();
    // Yes to the game, then the game's save dialog is cancelled: the second dialog recorded is
    // that save dialog and no map prompt follows.
    Dialogs::QueueButton(1);
    Dialogs::QueueCancel(Dialogs::Kind::Save);
    EXPECT_EQ(AskSaveChanges(f), -1);
    ASSERT_EQ(Dialogs::Asked().size(), 2u);
    EXPECT_EQ(Dialogs::Asked()[1].kind, Dialogs::Kind::Save);
    // Cleared so later steps and tests do not see an active game.
    GameData.GameActive = 0;
}

TEST_F(MapCommands, SaveAsAsksBeforeOverwritingAndSavingReopensThroughTheRecentList)
{
    TMainForm* f = Create(1);
    Open(f, sample_);
    const QString other = CopyOfSample("Other.qm3");
    const QString target = MapsFolder + "Saved.qm3";
    MapModified = 1;

    // Onto an existing file, answering No: the dialog comes back; cancelling it saves nothing.
    Dialogs::QueueSave(other);
    Dialogs::QueueButton(2);
    Dialogs::QueueCancel(Kind::Save);
    f->Item("MM_SaveMapAs")->trigger();
    EXPECT_EQ(MapFileName, sample_);
    EXPECT_EQ(MapModified, 1);
    // The three dialogs are the chooser, the overwrite question and the chooser again; the first
    // chooser offers the current file's name.
    ASSERT_EQ(Dialogs::Asked().size(), 3u);
    EXPECT_EQ(Dialogs::Asked()[1].text, "Selected File already exists. Overwrite?");
    EXPECT_EQ(Dialogs::Asked()[0].initialName, "Sample.qm3");

    Dialogs::QueueSave(target);
    f->Item("MM_SaveMapAs")->trigger();
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_EQ(MapFileName, target);
    EXPECT_EQ(MapModified, 0);
    EXPECT_EQ(f->windowTitle(), "QEL 3 - Saved.qm3 (Map)");
    // The new path goes to the top of the recent list and the old one moves down to the second
    // Reopen item.
    ASSERT_EQ(RecentFiles.size(), 2u);
    EXPECT_EQ(RecentFiles[0], target);
    EXPECT_EQ(f->Item("MapB1")->text(), sample_);

    // Close (it always asks), then reopen the saved map from the Reopen menu.
    Dialogs::QueueButton(2);
    f->Item("MM_CloseMap")->trigger();
    EXPECT_EQ(MapData.MapLoaded, 0);
    EXPECT_FALSE(IsCommandEnabled(f, "MM_CloseMap"));
    EXPECT_FALSE(IsCommandEnabled(f, "MM_SaveMap"));
    // The first Reopen item opens the saved map, and the reopen keeps it at the top of the list.
    f->Item("MapA1")->trigger();
    ASSERT_EQ(MapData.MapLoaded, 1);
    EXPECT_EQ(MapFileName, target);
    EXPECT_EQ(MapData.MapCols, SampleMapColumns);
    EXPECT_EQ(ProgramMode, 1);
    EXPECT_EQ(RecentFiles[0], target);
    // The list file holds the same order for the next start.
    RecentFiles.clear();
    LoadRecentFiles();
    ASSERT_EQ(RecentFiles.size(), 2u);
    EXPECT_EQ(RecentFiles[0], target);
}

TEST_F(MapCommands, SaveMapWritesTheFileAndAFailedWriteKeepsTheMapModified)
{
    TMainForm* f = Create(1);
    const QString copy = CopyOfSample("Plain.qm3");
    Open(f, copy);
    QFile::remove(copy);
    MapModified = 1;
    // The list is cleared so the save's entry is its only one, which makes the count exact.
    RecentFiles.clear();
    f->Button("SB_SaveMap")->click();
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(MapModified, 0);
    ASSERT_EQ(RecentFiles.size(), 1u);  // an empty list gets exactly this entry

    MapModified = 1;
    // A path in a missing folder makes the write fail; its error message needs one OK. The recent
    // list must not gain an entry for the failed save.
    MapFileName = root_ + "missing folder/Plain.qm3";
    Dialogs::QueueButton(1, Kind::Message);
    EXPECT_FALSE(SaveMap(f));
    EXPECT_EQ(MapModified, 1);
    EXPECT_EQ(RecentFiles.size(), 1u);
}

// Saving, merging layers, moving items and printing each end with a word in the status line.
TEST_F(MapCommands, SaveMergeMoveAndPrintSayWhatTheyDid)
{
    TMainForm* f = Create(1);
    const QString copy = CopyOfSample("Said.qm3");
    Open(f, copy);
    MapModified = 1;
    ASSERT_TRUE(SaveMap(f));
    // The status line shows the saved path in local form.
    EXPECT_EQ(f->StatusBar->text(), "Map saved: " + ToLocalPath(copy));

    {
        // The merge window is used directly without being run modally; row 0 of the destination
        // list creates a new layer named from the edit box.
        TMergeLayers d;
        d.FillLists();
        ASSERT_GE(d.SrcLyrs->count(), 1);
        d.SrcLyrs->item(0)->setCheckState(Qt::Checked);
        d.DstLyr->setCurrentRow(0);   // a new layer
        d.Edit1->setText(QStringLiteral("Merged Terrain"));
        d.Button2Click();
        EXPECT_EQ(f->StatusBar->text(), "Layers merged into Merged Terrain");
    }
    {
        TQEL_MoveItemsForm m;
        m.FillLayerLists();
        ASSERT_GE(m.SrcLyrs->count(), 2);
        int source = -1;
        // Clicks source layers in turn until one lists items, so the test does not depend on which
        // layer of the sample holds any.
        for (int row = 0; row < m.SrcLyrs->count() && source < 0; ++row) {
            m.SrcLyrsClick(row);
            if (m.ItmLst->count() > 0) source = row;
        }
        ASSERT_GE(source, 0);
        m.ItmLst->item(0)->setCheckState(Qt::Checked);
        // The destination is a different row: row 1 when the source is row 0, otherwise row 0.
        m.DstLyrs->setCurrentRow(source == 0 ? 1 : 0);
        const QString destination = m.DstLyrs->currentItem()->text();
        m.MveBtnClick();
        EXPECT_TRUE(f->StatusBar->text().endsWith(" moved to " + destination)) << f->StatusBar->text().toStdString();
        // The status line starts with the number of items moved, which must be positive.
        EXPECT_GT(f->StatusBar->text().section(' ', 0, 0).toInt(), 0);
    }
    {
        TPrintMap p;
        // A print answer with a PDF path stands in for the print dialog, so the pages go to a file
        // under the program directory.
        Dialogs::Answer a;
        a.kind = Dialogs::Kind::Print;
        a.path = QelTest::ProgramDir() + "said.pdf";
        Dialogs::Queue(a);
        p.FormActivate();
        ASSERT_TRUE(p.PrintMapPages());
        EXPECT_TRUE(f->StatusBar->text().startsWith("Map printed: ")) << f->StatusBar->text().toStdString();
    }
}

// Merge Layers from the menu into "Create New Layer": the merged layer stands where its source
// stood in the designer's order (kept or deleted), so the base terrain merged stays below the
// grid, lines and text. Each case on the sample map as opened.
TEST_F(MapCommands, AMergedLayerTakesThePlaceOfItsSourceInTheOrder)
{
    TMainForm* f = Create(1);
    struct Case {
        const char* what;
        int kindRow;            // the kind's radio button: 0 symbols, 1 lines, 2 sides, 3 text
        const char* source;
        bool deleteSources;
    };
    const Case cases[] = {
        {"the base terrain, deleted", 0, "Surface Terrain", true},
        {"the base terrain, kept", 0, "Surface Terrain", false},
        {"the sides below the lines, deleted", 2, "Hex Sides", true},
        {"the text on top, kept", 3, "Text", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case reopens a fresh copy, so it starts from the sample's own draw order and not
        // from the previous case's result.
        Open(f, CopyOfSample("Merged.qm3"));
        const std::vector<std::int32_t> before = LayerDrawOrder;
        int source = -1;
        for (std::int32_t slot : before)
            if (MapLayers[std::size_t(slot)].LayerName == QLatin1String(c.source)) source = slot;
        ASSERT_GE(source, 0);
        // The source's position in the draw order, which the merged layer must take.
        const auto place = std::find(before.begin(), before.end(), source) - before.begin();
        Dialogs::ResetScript();
        // The callback runs when a modal dialog opens. It returns 0 (rejected) for any other
        // dialog, or when the source does not appear among the rows of the chosen kind.
        Dialogs::QueueModal([&](QDialog* d) {
            auto* m = qobject_cast<TMergeLayers*>(d);
            if (!m) return 0;
            QRadioButton* kinds[] = {m->RadioButton1, m->RadioButton2, m->RadioButton3, m->RadioButton4};
            kinds[c.kindRow]->click();
            // MergeCandidates holds the layer index behind each source row, so the source's row is
            // found by its layer index.
            const auto row = std::find(m->MergeCandidates.begin(), m->MergeCandidates.end(), source) - m->MergeCandidates.begin();
            if (row >= m->SrcLyrs->count()) return 0;
            m->SrcLyrs->item(int(row))->setCheckState(Qt::Checked);
            m->DstLyr->setCurrentRow(0);   // "Create New Layer"
            m->Edit1->setText(QStringLiteral("Merged"));
            m->CheckBox1->setChecked(c.deleteSources);
            m->Button2->click();
            m->Button1->click();
            return m->result();
        });
        ASSERT_TRUE(f->Item("MM_MergeLayers")->isEnabled());
        f->Item("MM_MergeLayers")->trigger();
        EXPECT_EQ(Dialogs::PendingAnswers(), 0);
        // Deleting the sources keeps the length unchanged; keeping them adds one layer.
        ASSERT_EQ(LayerDrawOrder.size(), before.size() + (c.deleteSources ? 0 : 1));
        const std::int32_t merged = LayerDrawOrder[std::size_t(place)];
        EXPECT_EQ(MapLayers[std::size_t(merged)].LayerName, "Merged");
        // For example, with before = [4, 0, 2, 7], source 0 at place 1 and merged layer 9: deleted
        // gives [4, 9, 2, 7], kept gives [4, 9, 0, 2, 7].
        std::vector<std::int32_t> expected = before;
        if (c.deleteSources) expected[std::size_t(place)] = merged;
        else expected.insert(expected.begin() + place, merged);
        EXPECT_EQ(LayerDrawOrder, expected);
        // Cleared so that the next case's open does not meet a modified map.
        MapModified = 0;
    }
}

// Auto Set Elevation Shading from the menu: a new shading layer goes just above the base terrain,
// under the grid, sides, lines, pictures, sketches and text.
TEST_F(MapCommands, ANewShadingLayerLiesJustAboveTheBaseTerrain)
{
    TMainForm* f = Create(1);
    Open(f, CopyOfSample("Shaded.qm3"));
    const std::vector<std::int32_t> before = LayerDrawOrder;
    // The base terrain must be first in the draw order, which makes index 1 the place just above
    // it.
    ASSERT_EQ(MapLayers[std::size_t(before.front())].LayerName, "Surface Terrain");
    Dialogs::ResetScript();
    Dialogs::QueueModal([&](QDialog* d) {
        auto* w = qobject_cast<TMAPLinkSymsAndElevations*>(d);
        if (!w || w->SymBox->count() < 3) return 0;
        // Rows 0 to 2 are selected and the selection handler is called directly so the window
        // picks them up before they are added.
        for (int row : {0, 1, 2}) w->SymBox->item(row)->setSelected(true);
        w->SymBoxClick();   // the rows picked in the list
        w->AddNow->click();
        // Queued before Update, because the question about saving the list comes during the
        // update.
        Dialogs::QueueButton(2, Dialogs::Kind::Message);   // "No": the list is not saved
        w->UpdateNow->click();
        return w->result();
    });
    ASSERT_TRUE(f->Item("MM_AutoSetElevationShading")->isEnabled());
    f->Item("MM_AutoSetElevationShading")->trigger();
    EXPECT_EQ(Dialogs::PendingAnswers(), 0);
    // For example, before = [0, 3, 5] with new shading layer 8 must become [0, 8, 3, 5].
    ASSERT_EQ(LayerDrawOrder.size(), before.size() + 1);
    const std::int32_t shading = LayerDrawOrder[1];
    EXPECT_EQ(MapLayers[std::size_t(shading)].LayerName, "Elevation Shading");
    std::vector<std::int32_t> expected = before;
    expected.insert(expected.begin() + 1, shading);
    EXPECT_EQ(LayerDrawOrder, expected);
    MapModified = 0;
}

TEST_F(MapCommands, ConvertedLegacyMapAsksBeforeReplacingTheNewName)
{
    TMainForm* f = Create(1);
    const QString copy = CopyOfSample("Old.qm3");
    Open(f, copy);
    const QByteArray before = QelTest::ReadAll(copy);
    // As after a conversion: the document is named like the legacy file.
    MapFileName = MapsFolder + "Old.MAP";
    MapModified = 1;
    Dialogs::QueueButton(2);  // do not replace Old.qm3
    // No to the overwrite fails the save, but the document is already renamed to the new path, and
    // the conversion stays pending.
    EXPECT_FALSE(SaveMap(f));
    EXPECT_EQ(LastAsked().text, "Selected File already exists. Overwrite?");
    EXPECT_EQ(MapFileName, copy);
    EXPECT_EQ(MapModified, 1);
    EXPECT_EQ(LegacyConversionPending, 1);
    // Yes to the question then saves and clears the pending conversion; the third save asks
    // nothing.
    Dialogs::QueueButton(1);
    EXPECT_TRUE(SaveMap(f));
    EXPECT_EQ(MapModified, 0);
    EXPECT_EQ(LegacyConversionPending, 0);
    // Later saves of the same map ask no more.
    const std::size_t asked = Dialogs::Asked().size();
    EXPECT_TRUE(SaveMap(f));
    EXPECT_EQ(Dialogs::Asked().size(), asked);
    EXPECT_FALSE(before.isEmpty());
}

TEST_F(MapCommands, RecentListDropsTheSamePathInAnyCaseAndTheMenuShowsFive)
{
    TMainForm* f = Create(1);
    QStringList files;
    for (int i = 0; i < 7; ++i) {
        files << MapsFolder + QString("r%1.qm3").arg(i);
        // Each file is written so it exists; the list drops entries whose files are gone.
        QelTest::WriteAll(files.back(), "x");
    }
    for (const QString& p : files) AddRecentFile(f, p);
    ASSERT_EQ(RecentFiles.size(), 7u);
    // Each addition goes to the top, so the last file added is first. The five Reopen items show
    // files[6] down to files[2].
    EXPECT_EQ(RecentFiles[0], files[6]);
    const char* items[] = {"MapA1", "MapB1", "MapC1", "MapD1", "MapE1"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(f->Item(items[i])->isVisible());
        EXPECT_EQ(f->Item(items[i])->text(), files[6 - i]);
    }
    // The same file written in another case moves to the top in the new form.
    const QString upper = MapsFolder + "R3.QM3";
    // The same file renamed to upper case is added again: the old spelling is dropped and the new
    // one takes the top, so the count stays 7.
    QFile::rename(files[3], upper);
    AddRecentFile(f, upper);
    EXPECT_EQ(RecentFiles.size(), 7u);
    EXPECT_EQ(RecentFiles[0], upper);
    for (std::size_t i = 1; i < RecentFiles.size(); ++i) EXPECT_NE(RecentFiles[i].toUpper(), upper.toUpper());
    // A file that is gone is dropped when the list is saved.
    QFile::remove(files[0]);
    AddRecentFile(f, files[1]);
    EXPECT_EQ(RecentFiles.size(), 6u);
}

TEST_F(MapCommands, MissingDamagedAndLegacyFilesLeaveTheWindowSound)
{
    TMainForm* f = Create(1);
    Open(f, sample_);
    // Not there and not found in the folders: nothing said, nothing reset.
    EXPECT_EQ(LoadMap(f, root_ + "nowhere/none.qm3", MapOpening::Tool), 0);
    EXPECT_TRUE(Dialogs::Asked().empty());
    EXPECT_EQ(MapData.MapLoaded, 1);
    // A file found by name in the program folder tree opens.
    EXPECT_EQ(LoadMap(f, "C:\\elsewhere\\Sample.qm3", MapOpening::Tool), 1);
    EXPECT_EQ(MapFileName.toUpper(), sample_.toUpper());

    // A damaged map of the older format is refused with a message before anything is touched.
    const QString legacy = MapsFolder + "old.MAP";
    // A short byte run under an older-format name must be refused with a File Error before the
    // loaded map is touched.
    QelTest::WriteAll(legacy, QByteArray("\xfd\x01\x02", 3));
    Dialogs::QueueButton(1, Kind::Message);
    EXPECT_EQ(LoadMap(f, legacy, MapOpening::Tool), 0);
    EXPECT_EQ(LastAsked().title, "File Error");
    EXPECT_EQ(MapData.MapLoaded, 1);
    EXPECT_EQ(MapFileName.toUpper(), sample_.toUpper());

    // A damaged map: the reader's message, then the no-document state.
    const QString damaged = MapsFolder + "damaged.qm3";
    // The sample's first 40 bytes make a truncated map. The reader shows its own message box with
    // no scripted answer, hence the allowance, and the window ends with no map loaded.
    QelTest::WriteAll(damaged, QelTest::ReadAll(sample_).left(40));
    QelTest::AllowUnansweredDialogs();  // the reader's own message box
    EXPECT_EQ(LoadMap(f, damaged, MapOpening::Tool), 0);
    EXPECT_EQ(MapData.MapLoaded, 0);
    EXPECT_FALSE(IsCommandEnabled(f, "MM_CloseMap"));
    EXPECT_FALSE(IsCommandEnabled(f, "Quick_Syms"));
    // With no map loaded, map commands go off while the symbol editor stays available.
    EXPECT_TRUE(IsCommandEnabled(f, "MM_SymbolEditor"));
}

TEST_F(MapCommands, MapWithoutItsTerrainSetIsRefusedWithAMessage)
{
    TMainForm* f = Create(1);
    // The copy sits outside the maps folder and the symbol sets folder is deleted, so the map's
    // terrain set cannot be found.
    const QString lone = root_ + "lone/Lone.qm3";
    QDir().mkpath(root_ + "lone");
    ASSERT_TRUE(QFile::copy(sample_, lone));
    QDir(SymbolSetsFolder).removeRecursively();
    Dialogs::QueueCancel(Kind::Open);   // no older set to convert either
    Dialogs::QueueButton(1, Kind::Message);
    EXPECT_EQ(LoadMap(f, lone, MapOpening::Tool), 0);
    EXPECT_EQ(LastAsked().title, "File Error");
    EXPECT_EQ(MapData.MapLoaded, 0);
    // Refusing the map must leave no terrain symbols loaded.
    EXPECT_TRUE(TerrainSymbolSets.empty() || TerrainSymbolSets[0].Symbols.empty());
}

TEST_F(MapCommands, EditionTwoRefusesOlderMapsWithItsOwnMessage)
{
    // Edition 2 refuses an older-format name with its own information message; the one queued
    // button answers it.
    TMainForm* f = Create(2);
    Dialogs::QueueButton(1);
    EXPECT_EQ(LoadMap(f, MapsFolder + "x.map", MapOpening::Tool), 0);
    EXPECT_EQ(LastAsked().text, "QEL 2 format maps are not supported by the Jex Plotsmith.");
    EXPECT_EQ(LastAsked().type, "mtInformation");
}

TEST_F(MapCommands, CloseAlwaysAsksAndCancelKeepsTheMap)
{
    TMainForm* f = Create(1);
    Open(f, sample_);
    // Nothing is modified, yet Close still asks; Cancel keeps the map loaded and closable.
    Dialogs::QueueButton(3);
    f->Item("MM_CloseMap")->trigger();
    EXPECT_EQ(LastAsked().title, "Save Map");
    EXPECT_EQ(MapData.MapLoaded, 1);
    EXPECT_EQ(MapModified, 0);
    EXPECT_TRUE(IsCommandEnabled(f, "MM_CloseMap"));
}

TEST_F(MapCommands, SaveLayerAndLineConfigurationWritesTheDefaults)
{
    TMainForm* f = Create(1);
    Open(f, sample_);
    QAction* item = f->Item("MM_SaveLayerAndLineConfig");
    ASSERT_NE(item, nullptr);
    QDir().mkpath(ProgramFolder + "system");
    // The configuration file lives under the program's system folder; the backslash path is turned
    // into a local path.
    const QString file = ToLocalPath(ProgramFolder + "system\\Default Layer Config.dlc");
    QFile::remove(file);
    // Enabled by hand, so the command runs whatever its enabled state was.
    item->setEnabled(true);
    // With no file present it is written without a question.
    item->trigger();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_NE(f->StatusBar->text(), NotAvailableText());
    EXPECT_TRUE(f->StatusBar->text().contains("saved"));

    // Replacing the file every new map starts from is asked first; "No" leaves it.
    ASSERT_TRUE(QelTest::WriteAll(file, "kept"));
    Dialogs::ResetScript();
    Dialogs::QueueButton(2);
    item->trigger();
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked()[0].text, "Replace the layer set that new maps start from?");
    EXPECT_EQ(QelTest::ReadAll(file), QByteArray("kept"));
    Dialogs::QueueButton(1);
    item->trigger();
    EXPECT_NE(QelTest::ReadAll(file), QByteArray("kept"));
}

TEST_F(MapCommands, CreateNewMapSavesItAtOnceAndShowsItInMapCreation)
{
    TMainForm* f = Create(1);
    // The item runs the create-map window; cancelled, nothing is made.
    Dialogs::QueueModal(0);
    f->Item("CreateNewMap1")->trigger();
    ASSERT_FALSE(Dialogs::Asked().empty());
    EXPECT_EQ(Dialogs::Asked().back().formName, "MAPCreateNew");
    EXPECT_NE(f->StatusBar->text(), NotAvailableText());
    EXPECT_EQ(MapData.MapLoaded, 0);

    // What the command does once the window has built a map in memory (here the sample's layers
    // and terrain set).
    const QString made = MapsFolder + "New.qm3";
    // Stands in for what the window builds: the sample's layers read into memory and its terrain
    // set loaded.
    ASSERT_EQ(ReadMapFile(0, MapsFolder + SampleMapName), 1);
    ASSERT_TRUE(LoadSymbolSet(SymbolSetsFolder + SampleTerrainSetName, 1));
    MapFileName = made;
    // Finishing a new map saves it at once, loads it in map creation and adds it to the recent
    // list.
    FinishNewMap(f);
    EXPECT_TRUE(QFile::exists(made));
    EXPECT_EQ(MapData.MapLoaded, 1);
    EXPECT_EQ(MapModified, 0);
    EXPECT_EQ(ProgramMode, 1);   // a new map replaces whatever was open, a game too
    ASSERT_FALSE(RecentFiles.empty());
    EXPECT_EQ(RecentFiles[0], made);
    EXPECT_TRUE(IsCommandEnabled(f, "MM_CloseMap"));
    EXPECT_TRUE(IsCommandEnabled(f, "Quick_Syms"));
    // Every map option byte must be 1 on a new map.
    for (std::uint8_t b : MapOptionBytes) EXPECT_EQ(b, 1);
}

TEST_F(MapCommands, HexNumberingShowsTheSheetWindowModally)
{
    TMainForm* f = Create(1);
    Open(f, sample_);
    QAction* item = f->Item("MM_AddEditHexNumbering");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    // Answer 1 accepts the modal window; the record shows that the grid numbering window was run.
    Dialogs::QueueModal(1);
    item->trigger();
    ASSERT_FALSE(Dialogs::Asked().empty());
    EXPECT_EQ(Dialogs::Asked().back().formName, "MAPGridNumbering");
    EXPECT_NE(f->StatusBar->text(), NotAvailableText());
}

TEST_F(MapCommands, SampleMapZoomsThroughEveryLimitAndScrollsToTheEdges)
{
    TMainForm* f = Create(1);
    Dialogs::QueueOpen(sample_);
    f->Button("OpnMap")->click();
    ASSERT_EQ(MapData.MapLoaded, 1);
    QToolButton* plus = f->Button("QZmP");
    QToolButton* minus = f->Button("QZmM");
    ASSERT_NE(plus, nullptr);
    ASSERT_NE(minus, nullptr);
    int guard = 0;
    while (plus->isEnabled() && ++guard < 40) plus->click();
    // Zoom stops at 200 percent going in and at 10 percent going out, and each button turns off at
    // its limit.
    EXPECT_EQ(ZoomPercent, 200);
    EXPECT_EQ(f->lblZmScale->text(), "200%");
    EXPECT_TRUE(minus->isEnabled());
    while (minus->isEnabled() && ++guard < 80) minus->click();
    EXPECT_EQ(ZoomPercent, 10);
    EXPECT_EQ(f->lblZmScale->text(), "10%");
    EXPECT_FALSE(minus->isEnabled());

    // The defined levels, one by one.
    ZoomByLevel = 1;
    SetZoom(f, -1, 0, 0);
    const int levels = GetZoomLevelCount(1);
    for (int i = 1; i < levels; ++i) plus->click();
    EXPECT_EQ(BaseZoomLevel, levels - 1);
    EXPECT_EQ(f->lblZmScale->text(), QString::number(levels));
    EXPECT_FALSE(plus->isEnabled());
    // Reset so the zoom mode does not carry over into the scroll checks.
    ZoomByLevel = 0;

    SetZoom(f, 100, -1, 1);
    ASSERT_TRUE(f->ScrollHorz->isEnabled());
    // Scrolled to the far edge, the first column and row shown are positive and always even, and
    // the map is still drawn.
    f->ScrollHorz->setValue(f->ScrollHorz->maximum());
    f->ScrollVert->setValue(f->ScrollVert->maximum());
    EXPECT_GT(ScrollCol, 0);
    EXPECT_GT(ScrollRow, 0);
    EXPECT_EQ(ScrollCol % 2, 0);
    EXPECT_EQ(ScrollRow % 2, 0);
    EXPECT_GT(ColoursIn(MapWinBitmap.get()), 4);
    // Scrolled back to zero, the view starts at hex 0.
    f->ScrollHorz->setValue(0);
    f->ScrollVert->setValue(0);
    EXPECT_EQ(ScrollCol, 0);
    EXPECT_EQ(ScrollRow, 0);
    EXPECT_EQ(ViewTopLeftHex, 0);
}

TEST_F(MapCommands, ANewMapsFirstSaveIsWhatEveryLaterSaveWrites)
{
    // Adds the tile data the tile case needs on top of the sample data.
    ASSERT_TRUE(MakeTilewrightData(ProgramFolder));
    struct Case {
        const char* what;
        const char* button;   // the orientation of a raw map; null: on the set the window offers
        bool tile;
        int gridKind;         // -1: the sample set's
    };
    // With nothing open the window offers the default tile set (hex rows); then the set of the
    // map open before it (the sample's).
    const Case cases[] = {{"default set", nullptr, false, GridHexRows},
                          {"tile", nullptr, true, GridHexRows},
                          {"sample set", nullptr, false, -1},
                          {"raw hex columns", "VHex", false, GridHexColumns},
                          {"raw hex rows", "HHex", false, GridHexRows},
                          {"raw squares", "GHex", false, GridSquares}};
    // Counts across both passes, so each new map gets its own name, First1 to First12.
    int n = 0;
    // The layers and line types of a new map: built in, or the configuration the build installs.
    for (bool shipped : {false, true}) {
        SCOPED_TRACE(shipped ? "shipped configuration" : "built-in layers");
        ResetAll();
        QDir().mkpath(ProgramFolder + "system");
        // Removing the configuration gives built-in layers on the first pass; the second pass
        // copies in the file from the build directory.
        QFile::remove(ProgramFolder + DefaultLayerConfigFile);
        if (shipped) {
            ASSERT_TRUE(QFile::copy(QelTest::BinDir() + DefaultLayerConfigFile, ProgramFolder + DefaultLayerConfigFile));
        }
        TMainForm* f = Create(1);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            int gridKind = c.gridKind;
            // A gridKind below zero means the sample set's kind, read after the sample is opened
            // so the window offers that set.
            if (gridKind < 0) {
                Open(f, sample_);
                gridKind = TerrainSymbolSets[0].GridKind;
            }
            const QString chosen = MapsFolder + QString("First%1").arg(++n);
            // The chooser gets the name without an extension and the saved file gets .qm3 added.
            const QString path = chosen + ".qm3";
            QFile::remove(path);
            Dialogs::QueueModal([&](QDialog* d) {
                // A static cast: the only modal window opened here is the create-map window.
                auto* w = static_cast<TMAPCreateNew*>(d);
                w->FormActivate();
                if (c.button) {
                    w->UseRawRB->click();
                    w->findChild<QRadioButton*>(c.button)->click();
                }
                // With the map-folder option off, the save chooser is asked for the path, and its
                // answer is queued before OK, which brings that chooser up.
                w->cbMapFolder->setChecked(false);
                w->TileCB->setChecked(c.tile);
                w->Edit4->setText("15");
                w->Edit5->setText("15");
                Dialogs::QueueSave(chosen);
                w->OKBtn->click();
                return w->result();
            });
            f->Item("CreateNewMap1")->trigger();
            ASSERT_EQ(MapData.MapLoaded, 1);
            ASSERT_EQ(MapFileName, path);
            ASSERT_EQ(TerrainSymbolSets[0].GridKind, gridKind);
            EXPECT_EQ(MapModified, 0);
            // The bytes of the first save, written when the map was created, are what each later
            // save must reproduce.
            const QByteArray first = QelTest::ReadAll(path);
            // Saved at once, then opened and saved again, twice.
            for (int cycle = 0; cycle < 3; ++cycle) {
                SCOPED_TRACE(cycle);
                // Cycle 0 saves the new map as it stands; later cycles reopen it first, tile maps
                // through their own open item.
                if (cycle > 0) {
                    Dialogs::QueueOpen(path);
                    f->Item(c.tile ? "OpenTile" : "OpenMapFile1")->trigger();
                    ASSERT_EQ(MapFileName, path);
                }
                f->Button("SB_SaveMap")->click();
                ASSERT_EQ(MapModified, 0);
                const QByteArray again = QelTest::ReadAll(path);
                // For example, with 1000 bytes first and 1002 again, equal up to byte 1000,
                // differs becomes 1000; -1 means the files match.
                int differs = -1;   // the first byte that differs
                for (int i = 0; i < std::max(first.size(), again.size()) && differs < 0; ++i)
                    if (i >= first.size() || i >= again.size() || first[i] != again[i]) differs = i;
                EXPECT_EQ(differs, -1) << first.size() << " bytes, then " << again.size();
            }
        }
    }
    // Every dialog over both passes must have been answered from the script.
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
}
