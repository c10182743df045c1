// The sample data: the sets and the map the build writes load back through the program's
// readers, the map uses every kind of layer, and two runs write the same bytes.
#include "QelTest.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "symbols/Reset_all_data.h"
#include "core/Link_tables.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "symbols/Sample_data.h"
#include "symbols/Symbol_ops.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"
#include "state/Edition.h"

#include <gtest/gtest.h>

#include <QDir>

#include <set>

namespace {

// Each test starts and ends with the same reset, so sets, layers, link tables and map-file state
// left by one test cannot leak into the next, including the sample files loaded here.
class SampleData : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Runs the all-data reset first and then the reset routine of each module whose globals these
    // tests fill: symbol sets, link tables, the layer store and the map file.
    static void Reset()
    {
        ResetAllData();
        ResetSymbolSetsGlobals();
        ResetLinkTablesGlobals();
        ResetLayerStoreGlobals();
        ResetMapFileGlobals();
    }

    // Every symbol's cell on every level holds drawn pixels (neither all see-through nor left in
    // the see-through colour of a new cell), unless it is the grid overlay.
    static void ExpectDrawnCells(const symbol_data& set)
    {
        // For each level and each symbol, this gathers the distinct colours inside the cell's
        // rectangle on that level's sheet. A cell fails if the see-through colour appears anywhere
        // in it, or if it holds a single colour.
        for (int z = 0; z < set.ZoomCount; ++z) {
            const TBitmap* sheet = set.Sheets[z].Sheet.get();
            ASSERT_NE(sheet, nullptr);
            for (std::size_t i = 0; i < set.Symbols.size(); ++i) {
                const symbol_data_struct& s = set.Symbols[i];
                std::set<TColor> colours;
                // Left..Right and Top..Bottom are inclusive bounds, so a 30-pixel cell runs from
                // Left to Left + 29.
                for (int y = s.Top[z]; y <= s.Bottom[z]; ++y)
                    for (int x = s.Left[z]; x <= s.Right[z]; ++x) colours.insert(sheet->Canvas()->Pixel(x, y));
                EXPECT_EQ(colours.count(SymTransparentColor), 0u) << s.Name.toStdString() << " level " << z;
                EXPECT_GE(colours.size(), 2u) << s.Name.toStdString() << " level " << z;
            }
        }
    }
};

TEST_F(SampleData, SetsAndMapLoadThroughTheProgramsReaders)
{
    // The sample files are written into the test program folder. The empty list of asked dialogs
    // shows that neither generating them nor the loads below raised a prompt.
    ASSERT_TRUE(MakeSampleData(QelTest::ProgramDir()));
    EXPECT_TRUE(Dialogs::Asked().empty());
    const QString sets = QelTest::ProgramDir() + "Symbol Sets/";
    const QString maps = QelTest::ProgramDir() + "Maps/";

    // Kind 1 loads a terrain set, and it lands in slot 0 of TerrainSymbolSets, which is what the
    // next line reads.
    ASSERT_TRUE(LoadSymbolSet(sets + SampleTerrainSetName, 1));
    const symbol_data& terrain = TerrainSymbolSets[0];
    EXPECT_EQ(terrain.GridKind, 1);
    EXPECT_EQ(terrain.HexShaped, 1);
    // This is an assert because the cell-size check and ExpectDrawnCells index the per-level
    // tables by this count.
    ASSERT_EQ(terrain.ZoomCount, 3);
    EXPECT_EQ(terrain.CellSizes, (std::vector<std::int32_t>{30, 45, 60}));
    EXPECT_GE(terrain.Symbols.size(), 12u);
    EXPECT_EQ(terrain.Symbols[0].Name, "Open");
    EXPECT_EQ(MissingSheetFlag, 0);
    ExpectDrawnCells(terrain);
    // The index returned for special symbol 1 is cast and used directly, so this line also
    // requires the lookup to find the overlay.
    EXPECT_EQ(terrain.Symbols[static_cast<std::size_t>(FindSpecialTerrainSymbol(1))].Name, "Grid Overlay");

    int slot = -1;
    // Kind 2 loads a unit set. The slot it was stored in comes back through the pointer; -1 stays
    // only if nothing was reported.
    ASSERT_TRUE(LoadSymbolSet(sets + SampleUnitSetName, 2, 0, &slot));
    const symbol_data& units = UnitSymbolSets[static_cast<std::size_t>(slot)];
    EXPECT_GE(units.Symbols.size(), 4u);
    EXPECT_EQ(units.ZoomCount, 3);
    ExpectDrawnCells(units);

    // A return of 1 from the reader counts as success here. The map must name the sample terrain
    // set by file name.
    ASSERT_EQ(ReadMapFile(0, maps + SampleMapName), 1);
    EXPECT_EQ(MapData.MapCols, SampleMapColumns);
    EXPECT_EQ(MapData.MapRows, SampleMapRows);
    EXPECT_EQ(ExtractFileName(TerrainSetFileName), SampleTerrainSetName);
    std::set<int> kinds;
    // The distinct layer types in draw order must cover all eight kinds, so a map missing any kind
    // fails.
    for (std::int32_t slotIndex : LayerDrawOrder) kinds.insert(MapLayers[static_cast<std::size_t>(slotIndex)].LayerType);
    EXPECT_EQ(kinds, (std::set<int>{LayerSymbols, LayerHexLines, LayerHexSides, LayerElevation, LayerText, LayerGrid,
                                    LayerImage, LayerObjects}));
    for (std::int32_t slotIndex : LayerDrawOrder) {
        const layer_struct& l = MapLayers[static_cast<std::size_t>(slotIndex)];
        SCOPED_TRACE(l.LayerName.toStdString());
        // Each kind gets its own check. SCOPED_TRACE puts the layer's name on any failure.
        switch (l.LayerType) {
        case LayerSymbols:
            // Every hex on a symbols layer holds exactly one symbol.
            for (const auto& list : l.HexSymbolLists) EXPECT_EQ(list.size(), 1u);
            break;
        case LayerHexLines: {
            int entries = 0;
            for (const auto& list : l.HexLineLists) entries += static_cast<int>(list.size());
            EXPECT_GT(entries, 40);
            break;
        }
        case LayerHexSides: {
            int entries = 0;
            for (const auto& list : l.HexSideLists) entries += static_cast<int>(list.size());
            EXPECT_GT(entries, 5);
            break;
        }
        case LayerImage:
            ASSERT_EQ(l.LayerImages.size(), 1u);
            // An image entry's file name is relative to the Maps folder.
            EXPECT_TRUE(LocalFileExists(maps + l.LayerImages[0].ImageFile));
            break;
        case LayerObjects: EXPECT_GE(l.LayerObjects.size(), 4u); break;
        // A grid layer's GridSymbol is an index into the terrain set loaded above.
        case LayerGrid: EXPECT_EQ(terrain.Symbols[static_cast<std::size_t>(l.GridSymbol)].Name, "Grid Overlay"); break;
        default: break;
        }
    }
    EXPECT_EQ(LineDefs.size(), 5u);
}

// The build lays out the tile-map edition's folder beside the executables: it passes the install
// check, and its tile opens on its set of hex rows.
TEST_F(SampleData, TheBuildsTileLayoutPassesTheTileMapInstallCheck)
{
    // The edition and program folder are saved, and edition 3 is checked with the bin folder as
    // install folder. The folders it finds are copied, and everything is restored before the first
    // ASSERT. An assert returns early, and a failure here would otherwise leave edition 3 set for
    // later tests.
    const std::int8_t edition = Edition;
    const QString program = ProgramFolder;
    Edition = 3;
    InstallFolder = QelTest::BinDir();
    const int check = InitProgramFolders();
    const QString data = DataFolder, sets = SymbolSetsFolder;
    Edition = edition;
    InstallFolder.clear();
    ProgramFolder = program;
    ResetProgramFoldersGlobals();
    ASSERT_EQ(check, 1);
    EXPECT_TRUE(Dialogs::Asked().empty());
    EXPECT_EQ(data, QelTest::BinDir() + "Zul Shared/");

    // The tile map sits under the shared data folder that the install check found.
    ASSERT_EQ(ReadMapFile(0, data + "Tilewright/Tiles/" + SampleTileName), 1);
    EXPECT_EQ(MapKind, 3);
    EXPECT_EQ(MapData.MapCols, SampleTileColumns);
    EXPECT_EQ(MapData.MapRows, SampleTileRows);
    ASSERT_TRUE(LoadSymbolSet(sets + TilewrightSetName, 1));
    EXPECT_EQ(TerrainSymbolSets[0].GridKind, 2);
    ExpectDrawnCells(TerrainSymbolSets[0]);
}

TEST_F(SampleData, TwoRunsWriteTheSameBytes)
{
    // The sample data is generated twice into separate folders, and every listed file is compared
    // byte for byte.
    const QString a = QelTest::ProgramDir() + "a/";
    const QString b = QelTest::ProgramDir() + "b/";
    ASSERT_TRUE(QDir().mkpath(a));
    ASSERT_TRUE(QDir().mkpath(b));
    ASSERT_TRUE(MakeSampleData(a));
    ASSERT_TRUE(MakeSampleData(b));
    // The list covers both set files with their sheet bitmaps, the map and its compass picture,
    // and the default layer configuration.
    for (const QString& file : {QString("Symbol Sets/Sample Terrain.tst"), QString("Symbol Sets/Sample Terrain-t2.BMP"),
                                QString("Symbol Sets/Sample Units.ust"), QString("Symbol Sets/Sample Units-u3.BMP"),
                                QString("Maps/Sample.qm3"), QString("Maps/Sample Compass.bmp"),
                                QString(DefaultLayerConfigFile)}) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray first = QelTest::ReadAll(a + file);
        // Two empty reads would compare equal, so each file must also have content.
        EXPECT_FALSE(first.isEmpty());
        EXPECT_EQ(first, QelTest::ReadAll(b + file));
    }
}

}  // namespace
