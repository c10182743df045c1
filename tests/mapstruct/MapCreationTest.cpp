/*
 * Drives the new-map dialog `TMAPCreateNew` the way a user would, then checks what it writes and
 * what it leaves in the program's global state. Each test sets the globals the dialog reads when
 * activated: `TerrainSetFileName`, `DefaultTessellarSetFile` and `Edition`. It then opens the
 * dialog through the fixture, fills its widgets, queues the answers for the save and message
 * dialogs, and clicks OK. The answers must be queued before the click, because the dialogs are
 * answered from that script in order. Results are checked in the globals (`MapData`,
 * `TerrainSymbolSets`, `MapLayers`, `LineDefs`, `MapFileName`) and in the files written. The map
 * is then read back with `Reopen`, and `ResetAllData` separates cases that share those globals.
 */
#include "LegacyFiles.h"
#include "MainFormFixture.h"
#include "QelTest.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "core/Preferences.h"
#include "symbols/Reset_all_data.h"
#include "core/Side_files.h"
#include "mapstruct/Map_creation.h"
#include "mapstruct/forms/TMAPCreateNew.h"
#include "platform/TUpDown.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "symbols/Sample_data.h"
#include "symbols/Symbol_ops.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_set_life.h"
#include "symbols/Symbol_sets.h"
#include "state/Edition.h"
#include "view/Map_commands.h"
#include "render/Renderer.h"
#include "state/View_state.h"
#include "view/mapmain.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <memory>

namespace {

using Dialogs::Kind;

// Each test starts at edition 1 with the program folders set up and an empty-or-existing "made/"
// folder under the test program folder, where every map and set of these tests is written.
class MapCreation : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        Edition = 1;
        // `ASSERT` inside `SetUp` stops the test before its body runs if the folders cannot be set
        // up.
        ASSERT_EQ(InitProgramFolders(), 1);
        dir_ = QelTest::ProgramDir() + "made/";
        QDir().mkpath(dir_);
    }

    // A terrain set file made by the program's own writer; nothing of it stays loaded.
    QString MakeSet(const QString& path, int kind, const std::vector<std::int32_t>& sizes)
    {
        // The set's folder is made first so that the writer only has to create the file.
        QDir().mkpath(ExtractFilePath(path));
        EXPECT_TRUE(CreateNewTerrainSet(path, kind, sizes));
        // Loading state is dropped and the set name cleared, so each caller chooses explicitly
        // which set the dialog will see.
        ResetAllData();
        TerrainSetFileName.clear();
        return path;
    }
    QString TileSet() { return DataFolder + "Tilewright/Symbol Set/uvomap horizontal hex.tst"; }

    std::unique_ptr<TMAPCreateNew> Dialog()
    {
        // `FormActivate` is called by hand so the dialog reads the globals as it would when shown,
        // without a window being shown; the `unique_ptr` ends the dialog at the end of the
        // caller's scope.
        auto d = std::make_unique<TMAPCreateNew>();
        d->FormActivate();
        return d;
    }

    // Reads the made map back as the open map.
    void Reopen(const QString& path)
    {
        // Everything left by the creation is dropped first, so the checks that follow see only
        // what the file holds; `LoadMap` must report 1.
        ResetAllData();
        ASSERT_EQ(LoadMap(nullptr, path, MapOpening::Tool), 1);
    }

    // Ends with a slash, so file names are appended directly.
    QString dir_;
};

// ---- creation through the dialog ------------------------------------------------------------------

TEST_F(MapCreation, RawMapsInEveryOrientationReopenWithTheirKindAndLevels)
{
    // A one-level set of 40 pixels only makes the OK button usable; raw mode builds its own set,
    // whose first level starts at 80.
    TerrainSetFileName = MakeSet(dir_ + "start.tst", 1, {40});
    struct Case {
        const char* button;
        bool folder;
        int kind;
    } cases[] = {{"VHex", false, 1}, {"HHex", true, 2}, {"GHex", false, 3}, {"GHexC", true, 3}, {"GHexR", false, 3}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Set again on each pass because the `ResetAllData` at the end of the loop clears it.
        TerrainSetFileName = dir_ + "start.tst";
        auto d = Dialog();
        ASSERT_TRUE(d->OKBtn->isEnabled());
        d->UseRawRB->click();
        d->findChild<QRadioButton*>(c.button)->click();
        d->AddLv->click();                       // 80 and 90 pixels
        d->cbMapFolder->setChecked(c.folder);
        // Edit4 holds the rows and Edit5 the columns, as the checks of `MapRows` 12 and `MapCols`
        // 15 below show.
        d->Edit4->setText("12");
        d->Edit5->setText("15");
        // The spin position becomes the starting elevation, read back from location 0 of the
        // elevation layer.
        d->UpDown2->SetPosition(7);
        const QString chosen = dir_ + QString("Raw%1").arg(++n);
        // The save dialog answers with a name without extension; the dialog adds ".qm3".
        Dialogs::QueueSave(chosen);
        d->OKBtn->click();
        EXPECT_EQ(d->result(), QDialog::Accepted);
        // With the folder option the map goes into a folder of its own name, for example n = 2
        // gives "made/Raw2/Raw2.qm3"; without it, "made/Raw1.qm3".
        const QString expect = c.folder ? dir_ + QString("Raw%1/Raw%1.qm3").arg(n) : chosen + ".qm3";
        EXPECT_EQ(MapFileName, expect);
        EXPECT_TRUE(QFile::exists(expect));
        // A raw map writes its own terrain set beside the map, with the same base name.
        EXPECT_TRUE(QFile::exists(ChangeFileExt(expect, ".tst")));

        Reopen(expect);
        EXPECT_EQ(MapData.MapCols, 15);
        EXPECT_EQ(MapData.MapRows, 12);
        EXPECT_EQ(MapKind, 1);
        ASSERT_FALSE(TerrainSymbolSets.empty());
        EXPECT_EQ(TerrainSymbolSets[0].GridKind, c.kind);
        // Guarded so a set with a single level fails the comparison instead of indexing out of
        // range.
        EXPECT_EQ(TerrainSymbolSets[0].CellSizes.size() >= 2 ? TerrainSymbolSets[0].CellSizes[1] : 0, 90);
        EXPECT_EQ(TerrainSymbolSets[0].ZoomCount, 2);
        std::vector<int> found;
        const int elevation = FindLayersOfType(LayerElevation, found);
        ASSERT_GE(elevation, 0);
        EXPECT_EQ(MapLayers[std::size_t(elevation)].HexElevations[0], 7);
        ResetAllData();
    }
    // Every queued save answer was used, one per case.
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
}

// The build puts the default layer configuration into the program folder: a new map, raw or on a
// set of its own, starts with its base terrain filled in and the grid over it, so the window shows
// every cell at once, and with line types to draw.
TEST_F(MapCreation, ANewMapOnTheShippedConfigurationShowsEveryCell)
{
    // The layer configuration must already have been placed in the build output.
    const QString shipped = QelTest::BinDir() + DefaultLayerConfigFile;
    ASSERT_TRUE(QFile::exists(shipped));
    // `QFile::copy` does not create folders, so the destination folder is made first.
    QDir().mkpath(ProgramFolder + "system");
    ASSERT_TRUE(QFile::copy(shipped, ProgramFolder + DefaultLayerConfigFile));
    const QString sample = dir_ + "sets/" + SampleTerrainSetName;
    QDir().mkpath(dir_ + "sets");
    // Every file whose name begins "Sample Terrain" is copied, so the set arrives with the files
    // that sit beside it.
    for (const QString& f : QDir(QelTest::BinDir() + "Symbol Sets").entryList({"Sample Terrain*"}, QDir::Files))
        QFile::copy(QelTest::BinDir() + "Symbol Sets/" + f, dir_ + "sets/" + f);

    struct Case {
        const char* name;
        bool raw;
        const char* fill;   // the symbol every location of the base terrain holds
        const char* grid;   // the grid layer's symbol
    } cases[] = {{"RawBoard", true, "Grid", "Grid"}, {"SampleBoard", false, "Open", "Grid Overlay"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAllData();
        // A fresh, shown main window for each case gives the map buffer a real size to draw into.
        form_ = std::make_unique<TMainForm>();
        form_->resize(900, 650);
        form_->show();
        QApplication::processEvents();
        TerrainSetFileName = c.raw ? MakeSet(dir_ + "raw.tst", 1, {40}) : sample;
        {
            auto d = Dialog();
            ASSERT_TRUE(d->OKBtn->isEnabled());
            if (c.raw) {
                d->UseRawRB->click();
                d->VHex->click();
            }
            d->cbMapFolder->setChecked(false);
            // 6 rows by 8 columns give the 48 locations counted below.
            d->Edit4->setText("6");
            d->Edit5->setText("8");
            Dialogs::QueueSave(dir_ + c.name);
            d->OKBtn->click();
            ASSERT_EQ(d->result(), QDialog::Accepted);
        }
        ASSERT_FALSE(TerrainSymbolSets.empty());
        const symbol_data& set = TerrainSymbolSets[0];
        std::vector<QString> names;
        // Names are collected in draw order, bottom first, and compared again after reopening.
        for (std::int32_t slot : LayerDrawOrder) names.push_back(MapLayers[std::size_t(slot)].LayerName);
        EXPECT_EQ(names, (std::vector<QString>{"Surface Terrain", "Grid", "Elevation", "Hex Sides", "Hex Lines",
                                               "Symbols", "Text"}));
        const layer_struct& terrain = MapLayers[std::size_t(LayerDrawOrder[0])];
        // One list per location, each holding exactly one symbol: the whole base terrain is
        // filled.
        ASSERT_EQ(terrain.HexSymbolLists.size(), 48u);
        for (const auto& list : terrain.HexSymbolLists) {
            ASSERT_EQ(list.size(), 1u);
            EXPECT_EQ(set.Symbols[std::size_t(list[0])].Name, c.fill);
        }
        const layer_struct& grid = MapLayers[std::size_t(LayerDrawOrder[1])];
        ASSERT_GE(grid.GridSymbol, 0);
        EXPECT_EQ(set.Symbols[std::size_t(grid.GridSymbol)].Name, c.grid);
        // The configuration brings five line types, each with a width for every zoom level of the
        // set.
        EXPECT_EQ(LineDefs.size(), 5u);
        for (const linedefs_struct& def : LineDefs) EXPECT_GE(def.LineWidths.size(), std::size_t(set.ZoomCount));

        // In the main window every cell shows the terrain or the grid, not only the table behind it
        // (a raw map's one symbol is drawn as the grid's outline once the view has zoomed).
        FinishNewMap(form_.get());
        ASSERT_TRUE(RedrawMap());
        // A cell counts as shown when any pixel in its `cell` × `cell` square, from its screen
        // position shifted by the buffer offsets, differs from the table colour; the inner loops
        // stop at the first such pixel.
        const TColor table = TColor(Prefs.PrefTableColor);
        const int cell = set.CellSizes[std::size_t(ZoomLevel)];
        int shown = 0;
        for (int h = 0; h < MapData.MapHexCount; ++h) {
            int x = 0, y = 0;
            GetHexScreenPos(h, x, y, false);
            bool drawn = false;
            for (int dy = 0; dy < cell && !drawn; ++dy)
                for (int dx = 0; dx < cell && !drawn; ++dx)
                    drawn = MapBuffer->Canvas()->Pixel(BufferOffsetX + x + dx, BufferOffsetY + y + dy) != table;
            shown += drawn;
        }
        EXPECT_EQ(shown, MapData.MapHexCount);
        // The window is closed before reloading, so the reload does not happen under a window
        // still showing the old map.
        form_.reset();

        // The map file written at creation reads back with the same layers.
        const QString made = MapFileName;
        Reopen(made);
        // The reopened map must have the same number of layers in the same order and with the same
        // names.
        ASSERT_EQ(LayerDrawOrder.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(MapLayers[std::size_t(LayerDrawOrder[i])].LayerName, names[i]);
    }
}

// Without a default layer configuration, a new map starts with the line types of its set's
// ".ldf" (a map read from its file keeps its own: see the map commands' tests).
TEST_F(MapCreation, ANewMapTakesTheLineTypesOfItsSetsLdf)
{
    QDir().mkpath(dir_ + "sets");
    for (const QString& f : QDir(QelTest::BinDir() + "Symbol Sets").entryList({"Sample Terrain*"}, QDir::Files))
        QFile::copy(QelTest::BinDir() + "Symbol Sets/" + f, dir_ + "sets/" + f);
    const QString set = dir_ + "sets/" + SampleTerrainSetName;
    // With no layer configuration in the program folder, the only source of line types left is the
    // set's ".ldf".
    QFile::remove(ProgramFolder + DefaultLayerConfigFile);
    TerrainSetFileName = set;
    linedefs_struct canal;
    canal.LineName = "Canal";
    canal.LineWidths = {1, 2, 3, 3};
    LineDefs = {canal};
    // Button 1 is queued for the question that saving the line definitions asks.
    Dialogs::QueueButton(1);
    ASSERT_TRUE(SaveLineDefinitions());
    // This empties `LineDefs`, so the "Canal" type can only come back from the file written above.
    ResetAllData();

    TerrainSetFileName = set;
    auto d = Dialog();
    d->cbMapFolder->setChecked(false);
    d->Edit4->setText("6");
    d->Edit5->setText("8");
    Dialogs::QueueSave(dir_ + "Canals");
    d->OKBtn->click();
    ASSERT_EQ(d->result(), QDialog::Accepted);
    // Exactly one type: the map took the file's list as it stands, with nothing added.
    ASSERT_EQ(LineDefs.size(), 1u);
    EXPECT_EQ(LineDefs[0].LineName, "Canal");
}

TEST_F(MapCreation, SetMapAndTileOnTheTessellarSet)
{
    // A two-level set, 30 and 60, written where `TileSet()` points, and made the default tessellar
    // set, so the dialog finds it with no open map set.
    const QString set = MakeSet(TileSet(), 2, {30, 60});
    DefaultTessellarSetFile = set;

    // A map on the set, in a folder of its own.
    {
        auto d = Dialog();
        EXPECT_EQ(d->SetFileName, set);
        EXPECT_TRUE(d->UseSymSetRB->isChecked());
        EXPECT_TRUE(d->HHex->isChecked());
        // The defaults the dialog offers on a tessellar set: 20 rows, 40 columns, folder ticked.
        EXPECT_EQ(d->Rows, 20);
        EXPECT_EQ(d->Cols, 40);
        EXPECT_TRUE(d->cbMapFolder->isChecked());
        EXPECT_EQ(d->SSet->text(), "Symbol Set:uvomap horizontal hex.tst");
        // The name is given with an upper-case extension, yet the map is written as
        // "Board/Board.qm3".
        Dialogs::QueueSave(dir_ + "Board.QM3");
        d->OKBtn->click();
        ASSERT_EQ(d->result(), QDialog::Accepted);
    }
    Reopen(dir_ + "Board/Board.qm3");
    EXPECT_EQ(MapData.MapCols, 40);
    EXPECT_EQ(MapData.MapRows, 20);
    EXPECT_EQ(MapKind, 1);
    EXPECT_EQ(TerrainSymbolSets[0].GridKind, 2);
    EXPECT_EQ(TerrainSymbolSets[0].ZoomCount, 2);

    // A tile: 31 x 41, no folder, the tile save dialog.
    ResetAllData();
    // With no open set the tile option works from the default set.
    TerrainSetFileName.clear();
    {
        auto d = Dialog();
        ASSERT_TRUE(d->TileCB->isEnabled());
        // Ticking Tile fixes the size at 31 rows by 41 columns and turns off both the size boxes
        // and the folder option.
        d->TileCB->click();
        EXPECT_FALSE(d->cbMapFolder->isChecked());
        EXPECT_FALSE(d->cbMapFolder->isEnabled());
        EXPECT_FALSE(d->Edit4->isEnabled());
        EXPECT_EQ(d->Rows, 31);
        EXPECT_EQ(d->Cols, 41);
        Dialogs::QueueSave(dir_ + "Tile1");
        d->OKBtn->click();
        ASSERT_EQ(d->result(), QDialog::Accepted);
        // The tile save dialog opens in the Tiles folder under the data folder.
        EXPECT_EQ(Dialogs::Asked().back().initialDir, DataFolder + "Tilewright/Tiles/");
    }
    Reopen(dir_ + "Tile1.qm3");
    EXPECT_EQ(MapData.MapCols, 41);
    EXPECT_EQ(MapData.MapRows, 31);
    // A tile is stored with map kind 3, where a map has kind 1.
    EXPECT_EQ(MapKind, 3);

    // Un-ticking gives the size and the folder option back; raw mode takes the tile option away.
    auto d = Dialog();
    // The box is ticked and unticked: the folder option comes back enabled but stays unticked.
    d->TileCB->click();
    d->TileCB->click();
    EXPECT_TRUE(d->cbMapFolder->isEnabled());
    EXPECT_FALSE(d->cbMapFolder->isChecked());
    EXPECT_TRUE(d->Edit4->isEnabled());
    d->TileCB->click();
    // Switching to raw mode while Tile is ticked both unticks and disables it, and gives the size
    // boxes back.
    d->UseRawRB->click();
    EXPECT_FALSE(d->TileCB->isEnabled());
    EXPECT_FALSE(d->TileCB->isChecked());
    EXPECT_TRUE(d->Edit4->isEnabled());
}

TEST_F(MapCreation, RefusedSizeAndOverwriteAnsweredNoWriteNothingAndKeepTheOpenMap)
{
    TerrainSetFileName = MakeSet(dir_ + "set.tst", 3, {40});
    // The open map as the failed attempts must leave it.
    MapFileName = dir_ + "old.qm3";
    MapData.MapCols = 7;
    MapData.MapRows = 5;

    auto d = Dialog();
    d->cbMapFolder->setChecked(false);
    // A size the map cannot take, or a box that holds no number, is refused before the file name
    // is asked.
    struct Refused {
        const char *rows, *cols;
        const char* message;
    } refused[] = {
        {"252", "250", "A map can hold at most 62,999 locations: 250 columns by 252 rows make 63000."},
        {"20", "abc", "Cols must be a whole number: \"abc\" is not one."},
        {"", "40", "Rows must be a whole number: \"\" is not one."},
        {"20", "-4", "Cols must be a whole number: \"-4\" is not one."},
        {"20", "0", "A map needs at least one column and one row (0 columns and 20 rows were given)."},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.message);
        // Clearing the script makes `Asked()` hold only this attempt's dialog, which must be the
        // single message.
        Dialogs::ResetScript();
        d->Edit4->setText(c.rows);
        d->Edit5->setText(c.cols);
        // Button 1 answers the error message; no save answer is queued, since the name must not be
        // asked.
        Dialogs::QueueButton(1, Kind::Message);
        d->OKBtn->click();
        EXPECT_NE(d->result(), QDialog::Accepted);
        ASSERT_EQ(Dialogs::Asked().size(), 1u);
        EXPECT_EQ(Dialogs::Asked().back().kind, Kind::Message);
        EXPECT_EQ(Dialogs::Asked().back().text, c.message);
        EXPECT_EQ(MapFileName, dir_ + "old.qm3");
        EXPECT_EQ(MapData.MapCols, 7);
    }
    EXPECT_TRUE(QDir(dir_).entryList({"*.qm3"}, QDir::Files).isEmpty());
    // 62,999 locations are taken.
    d->Edit4->setText("1");
    d->Edit5->setText("62999");
    Dialogs::QueueCancel(Kind::Save);
    d->OKBtn->click();
    EXPECT_EQ(Dialogs::Asked().back().kind, Kind::Save);

    // An existing file of the name in another letter case; for a raw map its ".tst" also counts.
    ASSERT_TRUE(QelTest::WriteAll(dir_ + "KEEP.QM3", "keep"));
    d->Edit4->setText("10");
    d->Edit5->setText("10");
    Dialogs::QueueSave(dir_ + "keep");
    // Button 2 answers No to the overwrite question, and the file keeps its content.
    Dialogs::QueueButton(2);
    d->OKBtn->click();
    EXPECT_EQ(Dialogs::Asked().back().text, "Selected File already exists. Overwrite?");
    EXPECT_EQ(QelTest::ReadAll(dir_ + "KEEP.QM3"), "keep");
    // In raw mode the set file that would be written beside the map is checked too, even when no
    // ".qm3" of that name exists.
    ASSERT_TRUE(QelTest::WriteAll(dir_ + "Raw.tst", "keep"));
    d->UseRawRB->click();
    Dialogs::QueueSave(dir_ + "Raw");
    Dialogs::QueueButton(2);
    d->OKBtn->click();
    EXPECT_EQ(Dialogs::Asked().back().text, "Selected File already exists. Overwrite?");
    EXPECT_FALSE(QFile::exists(dir_ + "Raw.qm3"));
    EXPECT_EQ(QelTest::ReadAll(dir_ + "Raw.tst"), "keep");
    EXPECT_NE(d->result(), QDialog::Accepted);
    // Each refusal happened before anything was changed, so the dialog does not report a failed
    // attempt.
    EXPECT_FALSE(d->FailedAttempt);
    EXPECT_EQ(MapFileName, dir_ + "old.qm3");
    EXPECT_EQ(MapData.MapRows, 5);

    // Yes writes over it.
    Dialogs::QueueSave(dir_ + "Raw");
    // Button 1 answers Yes: the map is written and the raw set replaces the old file.
    Dialogs::QueueButton(1);
    d->OKBtn->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_NE(QelTest::ReadAll(dir_ + "Raw.tst"), "keep");
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
}

TEST_F(MapCreation, FailureAfterTheOpenMapWasGivenUpLeavesNoDocument)
{
    TerrainSetFileName = MakeSet(dir_ + "set.tst", 3, {40});
    // Marks a map as open, so a failure during creation has something to discard.
    MapData.MapLoaded = 1;
    MapData.MapCols = 7;
    MapData.MapRows = 5;
    // The raw set's file name is taken by a folder: the set cannot be written.
    QDir().mkpath(dir_ + "Stuck.tst");
    auto d = Dialog();
    d->cbMapFolder->setChecked(false);
    d->UseRawRB->click();
    Dialogs::QueueSave(dir_ + "Stuck");
    // The error shown for the failed write is not scripted, so unanswered dialogs are allowed.
    QelTest::AllowUnansweredDialogs();
    d->OKBtn->click();
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_TRUE(d->FailedAttempt);
    EXPECT_FALSE(QFile::exists(dir_ + "Stuck.qm3"));
    // With the failed flag, the step after the dialog leaves no map at all: not loaded, no layers,
    // no file name.
    AfterCreateNewMapDialog(nullptr, false, d->FailedAttempt);
    EXPECT_EQ(MapData.MapLoaded, 0);
    EXPECT_TRUE(MapLayers.empty());
    EXPECT_TRUE(MapFileName.isEmpty());
}

TEST_F(MapCreation, ActivationConvertsALegacyDefaultSetOnce)
{
    // A set file in the older format, placed where tessellar sets are looked for.
    const QString legacy = DataFolder + "Tilewright/Symbol Set/old default.set";
    QDir().mkpath(ExtractFilePath(legacy));
    ASSERT_TRUE(LegacyFiles::WriteSmallSet(legacy));
    DefaultTessellarSetFile = legacy;
    {
        auto d = Dialog();
        // On activation the dialog converts the set to a ".tst" beside it, and the default set now
        // names the converted file.
        EXPECT_EQ(d->SetFileName, ChangeFileExt(legacy, ".tst"));
        EXPECT_EQ(DefaultTessellarSetFile, ChangeFileExt(legacy, ".tst"));
        EXPECT_TRUE(d->OKBtn->isEnabled());
        // The converted set keeps its three levels: 20, 40 and 80.
        EXPECT_EQ(d->CellSizes, (std::vector<std::int32_t>{20, 40, 80}));
    }
    // The open map's set stays as it was.
    EXPECT_TRUE(TerrainSetFileName.isEmpty());
    // The converted bytes are kept; once the old file is removed, a second dialog must take the
    // ".tst" as it is, without writing it again.
    const QByteArray converted = QelTest::ReadAll(ChangeFileExt(legacy, ".tst"));
    QFile::remove(legacy);
    auto again = Dialog();
    EXPECT_EQ(again->SetFileName, ChangeFileExt(legacy, ".tst"));
    EXPECT_EQ(QelTest::ReadAll(ChangeFileExt(legacy, ".tst")), converted);
}

TEST_F(MapCreation, WithoutASetNothingCanBeCreatedAndEditionTwoOffersNoChoice)
{
    // With neither an open set nor a default set, no source is chosen and OK stays off, even after
    // picking raw mode.
    auto d = Dialog();
    EXPECT_FALSE(d->UseSymSetRB->isChecked());
    EXPECT_FALSE(d->UseRawRB->isChecked());
    EXPECT_EQ(d->SSet->text(), "Symbol Set: Not Selected");
    EXPECT_FALSE(d->OKBtn->isEnabled());
    d->UseRawRB->click();
    EXPECT_FALSE(d->OKBtn->isEnabled());

    // Edition 2 hides both the set chooser and the raw option.
    Edition = 2;
    auto p = Dialog();
    EXPECT_TRUE(p->GetSet->isHidden());
    EXPECT_TRUE(p->UseRawRB->isHidden());
}

// ---- size and zoom levels -------------------------------------------------------------------------

TEST_F(MapCreation, SizeAndLevelCases)
{
    // Two one-level sets of 50 pixels: grid kind 1 and grid kind 3.
    const QString hexCols = MakeSet(dir_ + "cols.tst", 1, {50});
    const QString squares = MakeSet(dir_ + "squares.tst", 3, {50});

    // A hex-column set of 50 pixels, 20 x 40.
    TerrainSetFileName = hexCols;
    auto d = Dialog();
    // 40 columns × 20 rows = 800 cells; the pixel size matches 40 × the 40-pixel column step and
    // 20 × the 49-pixel row step.
    EXPECT_EQ(d->TotHex->text(), "Total Cells: 800");
    EXPECT_EQ(d->MpPx->text(), " Map Pixel Size: (1600,980)");
    EXPECT_FLOAT_EQ(d->ColSteps[0], 40.0f);
    EXPECT_FLOAT_EQ(d->RowSteps[0], 49.0f);

    // Raw mode: one level of 80; Vertical Hex gives steps equal to the cell size.
    d->UseRawRB->click();
    ASSERT_EQ(d->LevelBox->count(), 1);
    EXPECT_EQ(d->LevelBox->item(0)->text(), "Zoom Level 1 Size: 80");
    d->VHex->click();
    // Vertical Hex at 80 pixels gives steps of 80 each way: 40 × 80 = 3200 and 20 × 80 = 1600.
    EXPECT_EQ(d->MpPx->text(), " Map Pixel Size: (3200,1600)");
    d->AddLv->click();
    ASSERT_EQ(d->LevelBox->count(), 2);
    EXPECT_EQ(d->LevelBox->item(1)->text(), "Zoom Level 2 Size: 90");

    // Remove Level: nothing with one level; with three, the highlighted one goes.
    d->LevelBox->setCurrentRow(1);
    d->DecLv->click();
    ASSERT_EQ(d->LevelBox->count(), 1);
    d->DecLv->click();
    EXPECT_EQ(d->LevelBox->count(), 1);
    d->AddLv->click();
    d->AddLv->click();
    d->LevelBox->setCurrentRow(1);
    d->DecLv->click();
    ASSERT_EQ(d->LevelBox->count(), 2);
    EXPECT_EQ(d->LevelBox->item(0)->text(), "Zoom Level 1 Size: 80");
    EXPECT_EQ(d->LevelBox->item(1)->text(), "Zoom Level 2 Size: 100");
    EXPECT_EQ(d->CurrentLevel, 0);

    // The cell-size arrows change the current level, in steps of 5 within 10 .. 320.
    d->UpDown4->UpButton()->click();
    EXPECT_EQ(d->LevelBox->item(0)->text(), "Zoom Level 1 Size: 85");

    // 251 -> 252 rows refused at 250 columns; down still works; typed text that is no digit
    // string is ignored.
    d->Edit5->setText("250");
    d->Edit4->setText("251");
    d->RowUpDn->UpButton()->click();
    EXPECT_EQ(d->Rows, 251);
    d->RowUpDn->DownButton()->click();
    EXPECT_EQ(d->Rows, 250);
    EXPECT_EQ(d->Edit4->text(), "250");
    // "2x" is not a digit string, so the row count stays at 250.
    d->Edit4->setText("2x");
    EXPECT_EQ(d->Rows, 250);
    d->Edit4->setText("1");
    // At 1 row, Down stays at 1.
    d->RowUpDn->DownButton()->click();
    EXPECT_EQ(d->Rows, 1);

    // Size by scale: 4000 x 2000 m at 100 m.
    struct ScaleCase {
        QString set;
        int cols, rows;
    } scales[] = {{hexCols, 50, 20}, {squares, 40, 20}};
    for (const ScaleCase& c : scales) {
        TerrainSetFileName = c.set;
        auto s = Dialog();
        s->CalcMapSizeCB->click();
        // Ticking size-by-scale enables the measurement boxes and disables the row box; ticking
        // again reverses this.
        EXPECT_TRUE(s->Edit1->isEnabled());
        EXPECT_FALSE(s->Edit4->isEnabled());
        EXPECT_EQ(s->Edit3->text(), "100");
        s->Edit2->setText("4000");
        s->Edit1->setText("2000");
        EXPECT_EQ(s->Cols, c.cols);
        EXPECT_EQ(s->Rows, c.rows);
        // A scale of 0 is ignored, and the last computed size stays.
        s->Edit3->setText("0");
        EXPECT_EQ(s->Cols, c.cols);
        s->CalcMapSizeCB->click();
        EXPECT_TRUE(s->Edit4->isEnabled());
        EXPECT_FALSE(s->Edit1->isEnabled());
    }
}

TEST_F(MapCreation, StepsAndCountsOfTheWindowFreeHelpers)
{
    std::vector<float> cs, rs;
    // For sizes 50 and 100, the second level's steps are 100 across and 79 down.
    CalcCellSteps({50, 100}, 2, 1, cs, rs);
    EXPECT_FLOAT_EQ(cs[1], 100.0f);
    EXPECT_FLOAT_EQ(rs[1], 79.0f);
    CalcCellSteps({50}, 1, 0, cs, rs);
    EXPECT_FLOAT_EQ(cs[0], 50.0f);
    // With no sizes there is no pixel size to show, and the text ends in "-".
    EXPECT_EQ(MapPixelSizeText({}, {}, 0, 4, 4), " Map Pixel Size: -");
    // At the upper bound 32767 an upward step stays put; at 1 a downward step stays put.
    EXPECT_EQ(StepMapCount(32767, 1, 1), 32767);
    EXPECT_EQ(StepMapCount(1, 5, -1), 1);
    // Only non-empty strings of the characters 0 to 9 pass: no sign, no space, no letters, though
    // leading zeros are allowed.
    for (const char* s : {"", "1a", "-1", " 2"}) EXPECT_FALSE(IsDigitString(s)) << s;
    EXPECT_TRUE(IsDigitString("0042"));
    int c = 0, r = 0;
    // On grid kind 2, 4000 by 2000 at 100 gives 40 columns and 25 rows; a scale of 0 is refused.
    EXPECT_TRUE(SizeFromScale(2, 4000, 2000, 100, c, r));
    EXPECT_EQ(c, 40);
    EXPECT_EQ(r, 25);
    EXPECT_FALSE(SizeFromScale(1, 4000, 2000, 0, c, r));
}

}  // namespace
