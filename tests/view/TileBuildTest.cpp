/*
 * Tests how a saved set of tile records is restored into one map, and how the unattended build run
 * turns a set source into a map file. The fixture puts the tile-map edition's data and sample tile
 * below the program folder and builds a main form. Each test fills the global TessellarMaps list
 * with records from Rec, then calls RestoreTessellarSet or RunUnattendedTileBuild on that form.
 * The checks read the globals these calls leave behind: the list itself, TessellarMapsSaved,
 * MapFileName, MapData and HandOffBuildFile.
 */
#include "MainFormFixture.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "mapstruct/Tile_source.h"
#include "platform/Dialogs.h"
#include "state/View_state.h"
#include "symbols/Sample_data.h"
#include "view/Menus.h"
#include "view/Tile_build.h"

#include <QDir>
#include <QFile>

namespace {

// The tile-map edition's set and sample tile (12 x 10, hex rows) below the program folder.
class TileBuild : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        ASSERT_TRUE(MakeTilewrightData(ProgramFolder));
        Edition = 1;
        InstallSystemFiles(ProgramFolder);
        form_ = std::make_unique<TMainForm>();
        tile_ = ProgramFolder + "Zul Shared/Tilewright/Tiles/" + SampleTileName;
        source_ = ProgramFolder + "sets/city.qg3";
        // Made so that WriteTessellarSource has a folder for source_ in the build tests.
        QDir().mkpath(ProgramFolder + "sets");
    }
    // One record of a set: the tile file name as written, its column offset in the joined map and
    // its flip. Every record starts at row 0.
    static uvo_maps_struct Rec(const QString& name, int col, int flip)
    {
        uvo_maps_struct m;
        m.TileFile = name;
        m.ColOffset = col;
        m.RowOffset = 0;
        m.Cols = 5;   // the tile's own header wins over these
        m.Rows = 5;
        m.GridKind = 2;
        m.Flip = flip;
        return m;
    }
    QString tile_, source_;
};

TEST_F(TileBuild, RestoringASetKeepsTheSavedPlacesAndTheTilesOwnSizes)
{
    const QString name = QString::fromLatin1(SampleTileName);
    // The second record names the tile in a folder that does not exist here, and the third sits
    // far to the right. All three are expected to resolve to tile_ and keep their offsets 0, 12
    // and 63000 and their flips.
    TessellarMaps = {Rec(name, 0, 0), Rec("C:\\Far\\" + name, 12, 1), Rec(name, 63000, 0)};
    const std::vector<uvo_maps_struct> read = TessellarMaps;
    // The Stop rule returns -1 here even though no tile fails. TessellarMapsSaved keeps the names
    // as they were read, while TessellarMaps gets the paths that were found.
    EXPECT_EQ(RestoreTessellarSet(form_.get(), source_, TileSetFailure::Stop), -1);
    ASSERT_EQ(TessellarMaps.size(), 3u);
    EXPECT_EQ(TessellarMapsSaved.size(), 3u);
    EXPECT_EQ(TessellarMapsSaved[1].TileFile, read[1].TileFile);
    const int cols[] = {0, 12, 63000}, flips[] = {0, 1, 0};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(TessellarMaps[i].ColOffset, cols[i]);
        EXPECT_EQ(TessellarMaps[i].Flip, flips[i]);
        EXPECT_EQ(TessellarMaps[i].Cols, SampleTileColumns);
        EXPECT_EQ(TessellarMaps[i].Rows, SampleTileRows);
        EXPECT_EQ(QFileInfo(TessellarMaps[i].TileFile).canonicalFilePath(), QFileInfo(tile_).canonicalFilePath());
    }
    EXPECT_EQ(QFileInfo(MapFileName).canonicalFilePath(), QFileInfo(tile_).canonicalFilePath());
    EXPECT_EQ(MapData.MapLoaded, 1);
}

TEST_F(TileBuild, ATileThatCannotBeOpenedIsHandledByEachCallersRule)
{
    const QString name = QString::fromLatin1(SampleTileName);
    struct Case { TileSetFailure rule; std::size_t left; };
    // The second record is missing. EmptyList clears the list. SkipTile drops only that record, so
    // the third moves to index 1. Stop keeps only the tile before it.
    const Case cases[] = {{TileSetFailure::EmptyList, 0}, {TileSetFailure::SkipTile, 2}, {TileSetFailure::Stop, 1}};
    for (const Case& c : cases) {
        TessellarMaps = {Rec(name, 0, 0), Rec("Missing.qm3", 12, 0), Rec(name, 24, 1)};
        EXPECT_EQ(RestoreTessellarSet(form_.get(), source_, c.rule), 1);
        ASSERT_EQ(TessellarMaps.size(), c.left);
        if (c.left == 2) {
            EXPECT_EQ(TessellarMaps[1].ColOffset, 24);
            EXPECT_EQ(TessellarMaps[1].Flip, 1);
        }
    }
    // A first tile that is nowhere: nothing is opened.
    TessellarMaps = {Rec("Missing.qm3", 0, 0)};
    // When the first tile cannot be opened, the call returns 0 instead of 1.
    EXPECT_EQ(RestoreTessellarSet(form_.get(), source_, TileSetFailure::EmptyList), 0);
    EXPECT_TRUE(TessellarMaps.empty());
}

TEST_F(TileBuild, TheBuildRunWritesBesideTheSourceAndAsksNothing)
{
    const QString name = QString::fromLatin1(SampleTileName);
    TessellarMaps = {Rec(name, 0, 0), Rec(name, 12, 0)};
    ASSERT_EQ(WriteTessellarSource(source_), 1);
    TessellarMaps.clear();
    HandOffBuildFile = source_;
    EXPECT_TRUE(RunUnattendedTileBuild(form_.get()));
    EXPECT_TRUE(Dialogs::Unattended());
    // The map is written beside the source under the same name with the QM3 extension. Its 24
    // columns are the two 12-column tiles placed at offsets 0 and 12.
    EXPECT_EQ(HandOffBuildFile, ProgramFolder + "sets/city.QM3");
    EXPECT_TRUE(QFile::exists(HandOffBuildFile));
    EXPECT_EQ(MapData.MapCols, 24);
    EXPECT_EQ(QFileInfo(MapFileName).canonicalFilePath(), QFileInfo(tile_).canonicalFilePath());
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);

    // Messages are answered by themselves; a source of another kind is not read.
    for (const QString& bad : {ProgramFolder + "sets/none.qg3", ProgramFolder + "sets/city.QM3"}) {
        HandOffBuildFile = bad;
        const int asked = static_cast<int>(Dialogs::Asked().size());
        EXPECT_FALSE(RunUnattendedTileBuild(form_.get()));
        EXPECT_EQ(static_cast<int>(Dialogs::Asked().size()), asked + 1);
        EXPECT_EQ(Dialogs::UnansweredCount(), 0);
    }
    Dialogs::ResetScript();
}

TEST_F(TileBuild, TheBuildRunNamesTheMapAndLeavesTheWindowAsItIs)
{
    // The tile-map edition started for a BUILD hand-off: the window stays as the start left it.
    const QString name = QString::fromLatin1(SampleTileName);
    TessellarMaps = {Rec(name, 0, 0), Rec(name, 12, 0)};
    ASSERT_EQ(WriteTessellarSource(source_), 1);
    TessellarMaps.clear();
    HandOffBuildFile = source_;
    // Sets up the state a BUILD hand-off start leaves: a modified map that still needs a name.
    Edition = 3;
    BuilderHandOffCommand = HandOffBuild;
    MapModified = 1;
    MapNeedsName = 1;
    EXPECT_TRUE(RunUnattendedTileBuild(form_.get()));
    EXPECT_EQ(QFileInfo(MapFileName).canonicalFilePath(), QFileInfo(tile_).canonicalFilePath());
    EXPECT_EQ(MapModified, 0);
    EXPECT_EQ(MapNeedsName, 0);
    EXPECT_EQ(ProgramMode, 0);
    EXPECT_FALSE(IsCommandEnabled(form_.get(), QStringLiteral("MM_CloseMap")));
    // Cleared so that later tests do not run as a hand-off.
    BuilderHandOffCommand = HandOffNone;
    Dialogs::ResetScript();
}

}  // namespace
