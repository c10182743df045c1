/*
 * Tests the tile composer window end to end against the program's shared state. Each test calls
 * Create first, because every other helper reads c_ and tiles_, then usually shows the window and
 * adds the two sample tiles, each 12 columns by 10 rows. It then drives buttons, menu items and
 * mouse events on the sketch, and checks the shared globals along with the composer's grid and
 * controls. Those globals include TessellarMaps, MapData, MapFileName, MapNeedsName,
 * TessellarSourceFileName and TileComposerOpen. Any dialog the action raises gets its answer
 * queued in Dialogs before the call that asks.
 */
#include "MainFormFixture.h"

#include "core/Hand_off.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "mapedit/Map_undo.h"
#include "mapstruct/forms/TUVOPlotsmith.h"
#include "mapstruct/Tile_files.h"
#include "mapstruct/Tile_layout.h"
#include "mapstruct/Tile_source.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Paths.h"
#include "platform/TUpDown.h"
#include "state/View_state.h"
#include "symbols/Sample_data.h"
#include "view/Map_commands.h"
#include "view/Map_popup.h"
#include "view/Menus.h"
#include "mapstruct/forms/TGenericHelpForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The tile-map data the build makes (hex rows, two 12 x 10 tiles) below the test's folder, the
// main window and the composer owned by it, shown without its start question.
class TileComposer : public MainFormFixture {
protected:
    // Builds the tile data, picks the edition and its installed pictures, then makes a fresh main
    // window and a composer parented to it. The composer is stored both in c_ and in the global
    // UVOPlotsmith. Edition 3 is the tile-map install; the other editions used here, 1 and 4, go
    // through the normal install.
    TUVOPlotsmith* Create(int edition)
    {
        // EXPECT rather than ASSERT, so a failed build still goes on to make the window and the
        // test fails later on its own checks.
        EXPECT_TRUE(MakeTilewrightData(root_));
        tiles_ = root_ + "Zul Shared/Tilewright/Tiles/";
        // Edition is a signed 8-bit global, so the int is narrowed explicitly.
        Edition = static_cast<std::int8_t>(edition);
        if (edition == 3) {
            // The tile-map install keeps the program's pictures in its own "System" folder.
            ProgramFolder = root_ + "Zul Shared/Tilewright/";
            // QFile::copy does not overwrite an existing file and its result is ignored, so a
            // picture already in place is kept.
            for (const char* f : {"mainscrn-2.bmp", "xpal.bmp", "hand.png", "zoom.png", "jexPS.ico"})
                QFile::copy(QelTest::BinDir() + "system/" + f, ProgramFolder + "System/" + f);
        } else {
            InstallSystemFiles(ProgramFolder);
        }
        // Replacing form_ destroys any earlier window together with the composer it parents, which
        // is how a test can call Create twice.
        form_ = std::make_unique<TMainForm>();
        c_ = new TUVOPlotsmith(form_.get());
        UVOPlotsmith = c_;
        // Zero keeps the first show from raising the start question; the test that needs it calls
        // FormFirstPaint directly.
        c_->FirstPaintPending = 0;
        c_->resize(720, 520);
        return c_;
    }
    void Show()
    {
        c_->show();
        // Lets the show and layout events run, so isVisible reports the real state.
        QApplication::processEvents();
    }
    QString First() const { return tiles_ + SampleTileName; }
    QString Second() const { return tiles_ + SecondSampleTileName; }
    void AddBoth()
    {
        ASSERT_TRUE(c_->AddTileFromFile(First()));
        ASSERT_TRUE(c_->AddTileFromFile(Second()));
    }
    // A missing cell yields an empty string, so a check on an absent row fails instead of
    // dereferencing null.
    QString Row(int r, int col) const { return c_->UvoGrid->item(r, col) ? c_->UvoGrid->item(r, col)->text() : QString(); }
    // A press, a move and a release in the sketch, at the middle of the tile's rectangle first.
    void Drag(int tile, int toX, int toY)
    {
        // Grid type 2 (hex rows) is passed for the rectangle, and the drag starts at the centre of
        // the tile's current place in the sketch.
        const QRect r = TileSketchRect(TessellarMaps[std::size_t(tile)], c_->SketchScale, 2);
        c_->JMapMouseDown(r.center().x(), r.center().y());
        c_->JMapMouseMove(toX, toY);
        c_->JMapMouseUp(toX, toY);
    }
    QString tiles_;
    TUVOPlotsmith* c_ = nullptr;
};

TEST_F(TileComposer, CreationSetsTheTileFolderAndHidesTheProOnlyControlsElsewhere)
{
    // Edition 1 is not Pro: the null-symbol box, the position panel and the Utilities menu stay
    // hidden.
    Create(1);
    EXPECT_EQ(QDir(TileFolder).canonicalPath(), QDir(tiles_).canonicalPath());
    EXPECT_EQ(c_->windowTitle(), "Tessellar Plotsmith");
    Show();
    EXPECT_FALSE(c_->NullSymsCB->isVisible());
    EXPECT_FALSE(c_->PositionPanel->isVisible());
    EXPECT_FALSE(c_->Utilities->menuAction()->isVisible());
    // Checked even though it is hidden.
    EXPECT_TRUE(c_->NullSymsCB->isChecked());
    // With no tile yet, removal and the grid are disabled.
    EXPECT_FALSE(c_->XMap->isEnabled());
    EXPECT_FALSE(c_->UvoGrid->isEnabled());
    EXPECT_EQ(TileComposerOpen, 1);
    // Destroys the composer with its window before the Pro edition is built.
    form_.reset();
    Create(4);
    Show();
    EXPECT_TRUE(c_->NullSymsCB->isVisible());
    EXPECT_TRUE(c_->PositionPanel->isVisible());
    // In Pro the position controls are visible but stay disabled until a tile exists.
    EXPECT_FALSE(c_->UpDown1->isEnabled());
    EXPECT_FALSE(c_->ClearTessellarMap->isEnabled());
}

TEST_F(TileComposer, AddingTilesReassemblesEachTimeAndTheSecondGoesBesideTheFirst)
{
    Create(4);
    Show();
    ASSERT_TRUE(c_->AddTileFromFile(First()));
    ASSERT_EQ(TessellarMaps.size(), 1u);
    EXPECT_EQ(MapData.MapCols, SampleTileColumns);
    EXPECT_EQ(MapFileName, "new_map.qm3");
    EXPECT_EQ(MapNeedsName, 1);
    EXPECT_EQ(c_->SelectedTile, 0);
    EXPECT_EQ(Row(0, 0), QString::fromLatin1(SampleTileName));
    // The place text is row first: top-left (row 0, column 0) to bottom-right (row 10, column 12)
    // for a 12 x 10 tile.
    EXPECT_EQ(Row(0, 1), "(0,0)-(10,12)");
    EXPECT_EQ(c_->UpDown2->Increment(), 2);  // hex rows: the row is the offset axis
    EXPECT_EQ(c_->UpDown1->Increment(), 1);

    ASSERT_TRUE(c_->AddTileFromFile(Second()));
    ASSERT_EQ(TessellarMaps.size(), 2u);
    // The second tile is placed at the first one's right edge, column 12.
    EXPECT_EQ(TessellarMaps[1].ColOffset, SampleTileColumns);
    EXPECT_EQ(MapData.MapCols, 2 * SampleTileColumns);
    EXPECT_EQ(MapData.MapLoaded, 1);
    // With one tile the map takes the tile's name; once two tiles are assembled it has no file
    // name at all.
    EXPECT_TRUE(MapFileName.isEmpty());
    EXPECT_EQ(c_->SelectedTile, 1);
    // Rows 0 to 10, columns 12 to 24.
    EXPECT_EQ(Row(1, 1), "(0,12)-(10,24)");
    EXPECT_EQ(c_->Changed, 1);
    for (QWidget* w : {static_cast<QWidget*>(c_->XMap), static_cast<QWidget*>(c_->Button2),
                       static_cast<QWidget*>(c_->FlipBtn), static_cast<QWidget*>(c_->UvoGrid)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(c_->ClearTessellarMap->isEnabled());
    // The assembled map has no file of its own: the main window's save cannot write it.
    c_->FlipBtn->click();
    EXPECT_FALSE(form_->Item("MM_SaveMap")->isEnabled());
    // A file that is no tile is refused with a message and adds nothing.
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    EXPECT_FALSE(c_->AddTileFromFile(root_ + "none.qm3"));
    EXPECT_EQ(TessellarMaps.size(), 2u);
}

TEST_F(TileComposer, DragFlipMirrorMoveAndRemoveEachReassemble)
{
    Create(4);
    Show();
    AddBoth();
    ASSERT_NE(c_->SketchBitmap, nullptr);
    ASSERT_FLOAT_EQ(c_->SketchScale, 1.0f);

    // Dragged below and to the right: it snaps under the first tile's right edge.
    c_->Changed = 0;
    // At scale 1 the pixel (30, 15) lies right of tile 0's 12 columns and below its 10 rows. The
    // tile lands at column 12, row 10, and the map grows to 10 + 10 = 20 rows.
    Drag(1, 30, 15);
    EXPECT_EQ(TessellarMaps[1].ColOffset, 12);
    EXPECT_EQ(TessellarMaps[1].RowOffset, 10);
    EXPECT_EQ(MapData.MapRows, 20);
    // The up-down controls follow the selected tile's new offsets.
    EXPECT_EQ(c_->UpDown1->Position(), 12);
    EXPECT_EQ(c_->UpDown2->Position(), 10);
    EXPECT_EQ(c_->Changed, 1);
    EXPECT_EQ(Row(1, 1), "(10,12)-(20,24)");
    // Dropped onto the first tile's own place: back to where the drag began.
    Drag(1, 0, 0);
    EXPECT_EQ(TessellarMaps[1].ColOffset, 12);
    EXPECT_EQ(TessellarMaps[1].RowOffset, 10);

    c_->FlipBtn->click();
    EXPECT_EQ(TessellarMaps[1].Flip, 1);
    c_->MirrorBtn->click();  // hex rows: one column left
    EXPECT_EQ(TessellarMaps[1].Mirror, 1);
    // Mirroring on hex rows moves the column from 12 to 11.
    EXPECT_EQ(TessellarMaps[1].ColOffset, 11);
    EXPECT_EQ(Row(1, 1), "(10,11)-(20,23) (F) (M)");
    // The map's width becomes 11 + 12 = 23 columns.
    EXPECT_EQ(MapData.MapCols, 23);

    // Moving up swaps tile 1 into index 0; the selection and the tile's flags go with it.
    c_->MoveUp->click();
    EXPECT_EQ(c_->SelectedTile, 0);
    EXPECT_EQ(TessellarMaps[0].Flip, 1);
    EXPECT_EQ(Row(0, 0), QString::fromLatin1(SecondSampleTileName));

    // The moved tile removed: the one left goes to (0, 0).
    c_->XMap->click();
    ASSERT_EQ(TessellarMaps.size(), 1u);
    EXPECT_EQ(TessellarMaps[0].ColOffset, 0);
    EXPECT_EQ(TessellarMaps[0].RowOffset, 0);
    EXPECT_EQ(MapData.MapCols, SampleTileColumns);
    EXPECT_EQ(MapData.MapRows, SampleTileRows);
    // With one tile the sketch does not drag.
    Drag(0, 100, 100);
    EXPECT_EQ(TessellarMaps[0].ColOffset, 0);

    // Removing the last tile also unloads the map and clears the changed flag.
    c_->XMap->click();
    EXPECT_TRUE(TessellarMaps.empty());
    EXPECT_EQ(MapData.MapLoaded, 0);
    EXPECT_EQ(c_->Changed, 0);
    EXPECT_EQ(c_->UvoGrid->rowCount(), 0);
    EXPECT_FALSE(c_->XMap->isEnabled());
}

TEST_F(TileComposer, TypedPositionRebuildRaisesOddOffsetsOnTheOffsetAxis)
{
    Create(4);
    Show();
    AddBoth();
    c_->UpDown2->Press(true);  // row 0 -> 2 (increment 2 on hex rows)
    EXPECT_EQ(c_->MergeBtn->text(), ">>> Build Map <<<");
    // setText does not emit textEdited, so the edit signal is raised by hand to mark the typed
    // value as pending.
    c_->Edit2->setText("7");
    emit c_->Edit2->textEdited("7");
    c_->MergeBtn->click();
    // The typed odd row 7 on the offset axis is raised to 8 by the rebuild.
    EXPECT_EQ(TessellarMaps[1].RowOffset, 8);
    // 8 + 10 tile rows = 18.
    EXPECT_EQ(MapData.MapRows, 18);
    EXPECT_EQ(c_->MergeBtn->text(), "ReBuild Map");
    EXPECT_FALSE(c_->MergeBtn->isEnabled());
}

TEST_F(TileComposer, SaveThenLoadGivesTheSameListAndTheBuiltMap)
{
    Create(4);
    Show();
    AddBoth();
    c_->FlipBtn->click();
    // A copy is taken so the list can be compared after the clear and reload.
    const std::vector<uvo_maps_struct> saved = TessellarMaps;
    const QString source = root_ + "sets/city.qg3";
    QDir().mkpath(root_ + "sets");
    Dialogs::QueueSave(source);
    c_->Button2->click();
    // The save dialog proposes the map's name without its extension.
    EXPECT_EQ(Dialogs::Asked().back().initialName, "new_map");
    EXPECT_EQ(c_->Changed, 0);
    EXPECT_TRUE(QFile::exists(source));
    // The built map is written beside the source, with the same base name and a .QM3 extension.
    EXPECT_TRUE(QFile::exists(root_ + "sets/city.QM3"));
    EXPECT_EQ(MapFileName, root_ + "sets/city.QM3");
    EXPECT_EQ(MapNeedsName, 0);
    EXPECT_EQ(MapKind, 1);

    c_->ClearTessellarMapClick();
    EXPECT_TRUE(TessellarMaps.empty());
    // The open answer is queued before Button3 asks for the set.
    Dialogs::QueueOpen(source);
    c_->Button3->click();
    ASSERT_EQ(TessellarMaps.size(), saved.size());
    for (std::size_t i = 0; i < saved.size(); ++i) {
        // Only file names are compared, not full paths.
        EXPECT_EQ(QFileInfo(TessellarMaps[i].TileFile).fileName(), QFileInfo(saved[i].TileFile).fileName());
        EXPECT_EQ(TessellarMaps[i].ColOffset, saved[i].ColOffset);
        EXPECT_EQ(TessellarMaps[i].RowOffset, saved[i].RowOffset);
        EXPECT_EQ(TessellarMaps[i].Flip, saved[i].Flip);
    }
    EXPECT_EQ(c_->SelectedTile, 0);
    // The reloaded set is rebuilt into two 12-column tiles side by side, giving 24 columns.
    EXPECT_EQ(MapData.MapCols, 24);
    // After a load the map is named new_map.qm3, while the set keeps the source path.
    EXPECT_EQ(MapFileName, "new_map.qm3");
    EXPECT_EQ(TessellarSourceFileName, source);
    // The built map reads back as the assembled map.
    ASSERT_EQ(ReadMapFile(0, root_ + "sets/city.QM3"), 1);
    EXPECT_EQ(MapData.MapCols, 24);
    EXPECT_EQ(MapData.MapRows, 10);
}

TEST_F(TileComposer, AFailedWriteIsReportedAndKeepsTheChangedFlag)
{
    Create(4);
    Show();
    AddBoth();
    // The built map's name is taken by a folder: the source is written, the map is not.
    QDir().mkpath(root_ + "sets/city.QM3");
    Dialogs::QueueSave(root_ + "sets/city.qg3");
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    // The failure returns 0 after its message is answered, and the set stays changed and unnamed.
    EXPECT_EQ(c_->SaveTileMapSet(0), 0);
    EXPECT_EQ(c_->Changed, 1);
    EXPECT_EQ(MapNeedsName, 1);
    EXPECT_EQ(BuilderExitText(root_ + "sets/city.qg3"), "XCREATE");
    // A source that cannot be written.
    Dialogs::QueueSave(root_ + "no such folder/x.qg3");
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    EXPECT_EQ(c_->SaveTileMapSet(0), 0);
    EXPECT_EQ(c_->Changed, 1);
    // Cancelled: nothing saved.
    Dialogs::QueueCancel(Dialogs::Kind::Save);
    // A cancelled save dialog also returns 0.
    EXPECT_EQ(c_->SaveTileMapSet(0), 0);
}

TEST_F(TileComposer, ASetWithAMissingTileLeavesNothingAndAnUnreadableOneChangesNothing)
{
    Create(4);
    Show();
    AddBoth();
    const std::vector<uvo_maps_struct> tiles = TessellarMaps;
    uvo_maps_struct gone = tiles[1];
    // The second entry names a tile file that does not exist.
    gone.TileFile = "Gone Tile.qm3";
    const QString source = root_ + "gone.qg3";
    // The set file is written from two entries, the real first tile and the missing one.
    ASSERT_TRUE(QelTest::WriteAll(source, TessellarSourceBytes({tiles[0], gone}, "generic.ecx")));
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    EXPECT_FALSE(c_->LoadTileMapSet(source));
    EXPECT_EQ(Dialogs::Asked().back().text, "Error loading uvomap file set.");
    // A set that fails on a missing tile leaves nothing behind: no tiles, no names, no loaded map,
    // no grid rows.
    EXPECT_TRUE(TessellarMaps.empty());
    EXPECT_TRUE(TessellarSourceFileName.isEmpty());
    EXPECT_TRUE(MapFileName.isEmpty());
    EXPECT_EQ(MapData.MapLoaded, 0);
    EXPECT_EQ(c_->UvoGrid->rowCount(), 0);

    // A damaged source leaves the list describing the open map.
    AddBoth();
    const QString bad = root_ + "bad.qg3";
    QByteArray bytes = TessellarSourceBytes(tiles, "generic.ecx");
    // The last byte is replaced with 0x01; the set written this way is refused.
    bytes.chop(1);
    ASSERT_TRUE(QelTest::WriteAll(bad, bytes + QByteArray(1, '\x01')));
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    EXPECT_FALSE(c_->LoadTileMapSet(bad));
    // The refused file leaves the two tiles added just before untouched.
    EXPECT_EQ(TessellarMaps.size(), 2u);
    EXPECT_EQ(MapData.MapCols, 24);
}

TEST_F(TileComposer, ImageRegenerationWritesWholeTilePicturesAndKeepsTheComposersState)
{
    Create(4);
    Show();
    AddBoth();
    c_->FlipBtn->click();
    // The previews are removed so the regeneration has to write them.
    for (const char* bmp : {"Sample Tile.bmp", "Sample Tile 2.bmp"}) QFile::remove(tiles_ + bmp);
    // A preview in capitals counts as there.
    ASSERT_TRUE(QelTest::WriteAll(tiles_ + "Sample Tile.BMP", "keep"));
    const std::vector<uvo_maps_struct> before = TessellarMaps;
    TessellarSourceFileName = root_ + "named.qg3";
    c_->GenerateTileImagesClick();
    // The capitalised preview still holds its text, so it was not overwritten.
    EXPECT_EQ(QelTest::ReadAll(tiles_ + "Sample Tile.BMP"), QByteArray("keep"));
    TBitmap preview;
    ASSERT_TRUE(preview.LoadFromFile(tiles_ + "Sample Tile 2.bmp"));
    // The whole tile: wider than its columns at the base level's cell size.
    EXPECT_GT(preview.Width(), SampleTileColumns * 8);
    EXPECT_GT(preview.Height(), SampleTileRows * 8);
    ASSERT_EQ(TessellarMaps.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(TessellarMaps[i].ColOffset, before[i].ColOffset);
        EXPECT_EQ(TessellarMaps[i].Flip, before[i].Flip);
    }
    EXPECT_EQ(c_->Changed, 1);
    // Regeneration leaves the set's name, the unnamed map, the changed flag and the assembled
    // 24-column map as they were.
    EXPECT_EQ(TessellarSourceFileName, root_ + "named.qg3");
    EXPECT_TRUE(MapFileName.isEmpty());
    EXPECT_EQ(MapData.MapCols, 24);
    EXPECT_EQ(MapData.MapLoaded, 1);
    // No set copy is left in the undo folder.
    EXPECT_TRUE(QDir(UndoFolder()).entryList({"*.qg3"}, QDir::Files).isEmpty());
}

TEST_F(TileComposer, DoneInTheTileMapEditionAfterCreateSavesTheSystemSetAndWritesTheExitFile)
{
    Create(3);
    // A create hand-off makes Done save the set under the system name in MapsFolder, with no
    // dialog.
    BuilderHandOffCommand = HandOffCreate;
    Show();
    AddBoth();
    c_->OK->click();
    const QString source = MapsFolder + "sysUvoMap.qg3";
    EXPECT_TRUE(QFile::exists(source));
    const QString built = MapsFolder + "sysUvoMap.QM3";
    EXPECT_TRUE(QFile::exists(built));
    // The exit file holds the built map's path followed by a NUL, two carriage returns and a line
    // feed.
    EXPECT_EQ(QelTest::ReadAll(ToLocalPath(ExitFilePath())), built.toLatin1() + QByteArray("\0\r\r\n", 4));
    EXPECT_FALSE(c_->isVisible());
    // Done hides the composer and clears the open flag.
    EXPECT_EQ(TileComposerOpen, 0);
}

TEST_F(TileComposer, DoneAfterAnEditHandOffAsksForTheClientAndNamesNothingUnsaved)
{
    Create(3);
    BuilderHandOffCommand = HandOffEdit;
    // The client name appears in the save question.
    HandOffClientName = "Atlas";
    Show();
    AddBoth();
    Dialogs::QueueButton(2);  // No
    c_->OK->click();
    EXPECT_EQ(Dialogs::Asked().back().text, "Save changes to tessellar map set for use in Atlas?");
    EXPECT_EQ(Dialogs::Asked().back().title, "Tessellar Map");
    // Declining the save writes XCREATE, with the same four-byte ending, instead of a path.
    EXPECT_EQ(QelTest::ReadAll(ToLocalPath(ExitFilePath())), QByteArray("XCREATE\0\r\r\n", 11));
}

TEST_F(TileComposer, TheMapsMenuCommandOpensItAndDoneGivesTheMainWindowBack)
{
    Create(4);
    // The tile is opened in the main window first, so the composer starts from an open map.
    ASSERT_EQ(LoadMap(form_.get(), First(), MapOpening::Tool), 1);
    // Cleared, yet the menu command still asks whether to save the map.
    MapModified = 0;
    // Cancel in the save question keeps the composer closed.
    Dialogs::QueueButton(3);
    MN_TilewrightClick(form_.get());
    EXPECT_EQ(Dialogs::Asked().back().text, "Do you want to save the current map?");
    EXPECT_FALSE(c_->isVisible());
    // Answer 2 is No, so the composer opens without saving.
    Dialogs::QueueButton(2);
    MN_TilewrightClick(form_.get());
    EXPECT_TRUE(c_->isVisible());
    EXPECT_EQ(TileComposerOpen, 1);
    EXPECT_EQ(TessellarMapsSaved.size(), 1u);
    EXPECT_EQ(c_->SelectedTile, 0);
    // While the composer is open, the main window's File and Maps menus and its edit buttons are
    // disabled.
    EXPECT_FALSE(form_->MM_File->menuAction()->isEnabled());
    EXPECT_FALSE(form_->MM_Maps->menuAction()->isEnabled());
    EXPECT_FALSE(form_->pnlMapEdtSpdBtns->isEnabled());
    ASSERT_TRUE(c_->AddTileFromFile(Second()));
    Dialogs::QueueButton(2);  // "Save changes to tessellar map set?" No
    c_->OK->click();
    EXPECT_EQ(Dialogs::Asked().back().text, "Save changes to tessellar map set?");
    EXPECT_FALSE(c_->isVisible());
    EXPECT_EQ(TileComposerOpen, 0);
    // After Done the assembled map stays open as an unnamed kind-1 map, and the main window's
    // controls are enabled again.
    EXPECT_EQ(MapNeedsName, 1);
    EXPECT_EQ(MapFileName, "new_map.qm3");
    EXPECT_EQ(MapKind, 1);
    EXPECT_TRUE(form_->Item("SaveMapAsTile")->isEnabled());
    EXPECT_TRUE(form_->MM_File->menuAction()->isEnabled());
    EXPECT_TRUE(form_->pnlMapEdtSpdBtns->isEnabled());
}

TEST_F(TileComposer, TheStartQuestionAndTheAddButtonGoThroughTheirDialogs)
{
    Create(4);
    ASSERT_TRUE(c_->AddTileFromFile(First()));
    // "Create Map": the state is cleared and "Add Tile" shows the load-tile dialog; cancelled,
    // nothing is added.
    Dialogs::QueueButton(2);
    Dialogs::QueueModal(0);
    // Called directly because Create turned off the automatic first-paint question.
    c_->FormFirstPaint();
    EXPECT_EQ(Dialogs::Asked().front().text, "How would you like to begin?");
    EXPECT_TRUE(TessellarMaps.empty());
    EXPECT_TRUE(ChosenTileFile.isEmpty());
    EXPECT_EQ(MapData.MapLoaded, 0);
    // "Load Map" with the open dialog cancelled.
    Dialogs::QueueButton(1);
    Dialogs::QueueCancel(Dialogs::Kind::Open);
    c_->FormFirstPaint();
    EXPECT_TRUE(TessellarMaps.empty());
    EXPECT_FALSE(c_->XMap->isEnabled());
    // "Add Tile" with a tile chosen in the dialog: the first, then a second beside it.
    for (const QString& tile : {First(), Second()}) {
        // The file is set before the modal result 1 is queued, so each Button1 click adds that
        // tile.
        ChosenTileFile = tile;
        Dialogs::QueueModal(1);
        c_->Button1->click();
    }
    EXPECT_EQ(Dialogs::Asked().back().kind, Dialogs::Kind::Modal);
    ASSERT_EQ(TessellarMaps.size(), 2u);
    // The second tile added through the dialog is also placed at the first one's right edge and
    // selected.
    EXPECT_EQ(TessellarMaps[1].ColOffset, SampleTileColumns);
    EXPECT_EQ(c_->SelectedTile, 1);
}

TEST_F(TileComposer, HelpDescribesTheComposerAsItIsAndTheUnattendedBuild)
{
    // The Pro edition shows every control of the composer.
    Create(4);
    Show();
    // Every button and check box of the window, by its caption (taken before the help window,
    // which the composer owns, is made).
    QStringList captions;
    // Button captions are trimmed; check-box captions are taken as they are.
    for (const QPushButton* b : c_->findChildren<QPushButton*>()) captions << b->text().trimmed();
    for (const QCheckBox* b : c_->findChildren<QCheckBox*>()) captions << b->text();
    ASSERT_GE(captions.size(), 14);
    QDir().mkpath(ProgramFolder + "Help Files");
    // The help page is read from the program folder, so it is copied there first.
    QFile::copy(QelTest::BinDir() + "Help Files/tilewright help.html", ProgramFolder + "Help Files/tilewright help.html");
    c_->HelpItem->trigger();
    ASSERT_NE(c_->HelpWindow, nullptr);
    const QString page = c_->HelpWindow->textbox->toPlainText();
    ASSERT_FALSE(page.isEmpty());
    for (const QString& caption : captions) EXPECT_TRUE(page.contains(caption)) << caption.toStdString();
    // Dragging in the sketch, and the way a map is built with nobody at the screen.
    for (const QString& text : {QStringLiteral("drag"), QFileInfo(ToLocalPath(ProcessFilePath())).fileName(),
                                QStringLiteral("BUILD"), QStringLiteral(".qg3"), QStringLiteral(".QM3"),
                                QStringLiteral("tilewright"), QStringLiteral("exit status"),
                                QFileInfo(ToLocalPath(ExitFilePath())).fileName()})
        EXPECT_TRUE(page.contains(text, Qt::CaseInsensitive)) << text.toStdString();
    // The unattended command word BUILD maps to the build hand-off code.
    EXPECT_EQ(HandOffCommandCode("BUILD"), HandOffBuild);
    // Not the window of another program: no "Build" button, no moving by column and row alone.
    for (const char* gone : {"Build loads", "choosing its new column and row", "When every position is filled"})
        EXPECT_FALSE(page.contains(QLatin1String(gone))) << gone;
}

TEST_F(TileComposer, HelpIsMadeOnceAndShownAgainAndAboutShowsTheAboutWindow)
{
    Create(4);
    Show();
    QDir().mkpath(ProgramFolder + "Help Files");
    QFile::copy(QelTest::BinDir() + "Help Files/tilewright help.html", ProgramFolder + "Help Files/tilewright help.html");
    c_->HelpItem->trigger();
    ASSERT_NE(c_->HelpWindow, nullptr);
    TGenericHelpForm* help = c_->HelpWindow;
    // The help window is given a single page name.
    EXPECT_EQ(help->PageList, QStringList{"tilewright help.rtf"});
    help->hide();
    c_->HelpItem->trigger();
    // A second trigger reuses the same help window and shows it again.
    EXPECT_EQ(c_->HelpWindow, help);
    EXPECT_TRUE(help->isVisible());
    // The modal reply is queued so the About window returns at once.
    Dialogs::QueueModal(1);
    c_->AboutTilewright->trigger();
    EXPECT_EQ(Dialogs::Asked().back().kind, Dialogs::Kind::Modal);
    EXPECT_EQ(Dialogs::Asked().back().formName, "AboutQEL3");
}

}  // namespace
