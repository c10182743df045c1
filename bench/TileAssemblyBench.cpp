// A map of 62,000 locations assembled from 40 tiles of 50 x 31 (10 across, 4 down) with
// BuildTessellarMap(1, 1, 1), every seam holding open road and wall entries that are joined to the
// neighbouring tile, next to reading the same tiles with LoadMapLayersForMerge in the same run
// ("ratio" = assembly / reads in CPU time of the thread; it should stay at most 3). Three layouts of the tiles: "full", a
// base terrain in every location, and "one_in_ten_empty", about one location in ten without any
// symbol or elevation, which the assembly fills from a neighbour (its base terrain, "Elevation
// Shading" symbol and "Elevation" value), each one tile file placed 40 times; and
// "distinct_files", 40 tile files of their own (the full layout, each with its own terrain and
// elevations), as a map composed of different tiles is: what reading a file once and placing it
// many times would save does not count there.
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "mapstruct/Tile_assembly.h"
#include "platform/Dialogs.h"
#include "symbols/Symbol_sets.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdint>
#include <ctime>
#include <vector>

namespace {

// CPU time of this thread: other programs on the machine do not count.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

constexpr int kTileCols = 50, kTileRows = 31, kAcross = 10, kDown = 4;

void SetUpTerrain()
{
    TerrainSymbolSets.resize(1);
    symbol_data& set = TerrainSymbolSets[0];
    set.Kind = 1;
    set.GridKind = 2;
    set.HexShaped = 1;
    set.ZoomCount = 1;
    set.Symbols.resize(24);
    for (std::size_t s = 0; s < set.Symbols.size(); ++s) set.Symbols[s].Name = QStringLiteral("Sym %1").arg(s);
    set.Symbols[1].Name = QStringLiteral("Open");
    set.Symbols[2].Name = QStringLiteral("Rough");
    set.Symbols[3].Name = QStringLiteral("Marsh");
    LineDefs.assign(2, linedefs_struct{});
    LineDefs[0].LineName = QStringLiteral("Road");
    LineDefs[1].LineName = QStringLiteral("Stone Wall");
}

int Add(int slot, const char* name)
{
    MapLayers[std::size_t(slot)].LayerName = QLatin1String(name);
    LayerDrawOrder.push_back(slot);
    return slot;
}

// Whether a location of the tile is left empty: about one in ten, scattered.
bool LeftEmpty(std::size_t h) { return (std::uint32_t(h) * 2654435761u >> 20) % 10 == 0; }

// One tile: open ground, one shading symbol and elevations everywhere, or with `empties` some
// rough and marsh among the open ground and about one location in ten with nothing in it; and on
// every third row a road and a wall that
// start on the left column and stop three columns short of the right edge, so that each seam has
// open entries with a candidate in the tile beside it; the same on every third column at the top.
QString WriteTile(const QString& folder, bool empties, int variant = -1)
{
    ResetLayerStoreGlobals();
    MapData.MapCols = kTileCols;
    MapData.MapRows = kTileRows;
    MapData.MapHexCount = kTileCols * kTileRows;
    auto at = [](int c, int r) { return std::size_t(r * kTileCols + c); };
    const int symsSlot = Add(NewSymbolsLayer(), "Surface Terrain");
    const int shadeSlot = Add(NewSymbolsLayer(), "Elevation Shading");
    const int elevSlot = Add(NewElevationLayer(), "Elevation");
    const int linesSlot = Add(NewHexLinesLayer(), "Hex Lines");
    const int sidesSlot = Add(NewHexSidesLayer(), "Hex Sides");
    layer_struct& syms = MapLayers[std::size_t(symsSlot)];
    layer_struct& shade = MapLayers[std::size_t(shadeSlot)];
    layer_struct& elev = MapLayers[std::size_t(elevSlot)];
    for (std::size_t h = 0; h < syms.HexSymbolLists.size(); ++h) {
        if (!empties && variant >= 0) {   // a tile of its own: the same kinds, other places
            const std::size_t k = h + std::size_t(variant) * 37;
            syms.HexSymbolLists[h] = {k % 11 == 0 ? 2 : (k % 13 == 0 ? 3 : 1)};
            shade.HexSymbolLists[h] = {std::int32_t(5 + k % 4)};
            elev.HexElevations[h] = int(k % 7);
        } else if (!empties) {
            syms.HexSymbolLists[h] = {1};
            shade.HexSymbolLists[h] = {5};
            elev.HexElevations[h] = int(h % 7);
        } else if (!LeftEmpty(h)) {
            syms.HexSymbolLists[h] = {h % 11 == 0 ? 2 : (h % 13 == 0 ? 3 : 1)};
            shade.HexSymbolLists[h] = {std::int32_t(5 + h % 4)};
            elev.HexElevations[h] = int(1 + h % 7);
        }
    }
    layer_struct& lines = MapLayers[std::size_t(linesSlot)];
    layer_struct& sides = MapLayers[std::size_t(sidesSlot)];
    for (int r = 0; r < kTileRows; r += 3) {
        lines.HexLineLists[at(0, r)] = {{0, 0x10, 0}};
        lines.HexLineLists[at(kTileCols - 4, r)] = {{0, 0, 0x08}};
        sides.HexSideLists[at(0, r)] = {{1, 8}};
        sides.HexSideLists[at(kTileCols - 4, r)] = {{1, 16}};
    }
    for (int c = 1; c < kTileCols; c += 3) {
        lines.HexLineLists[at(c, 0)] = {{0, 0, 0x80}};
        lines.HexLineLists[at(c, kTileRows - 4)] = {{0, 0x01, 0}};
    }
    const QString path = folder + (empties            ? QStringLiteral("/bench tile with empties.qm3")
                                   : variant >= 0 ? QStringLiteral("/bench tile %1.qm3").arg(variant)
                                                  : QStringLiteral("/bench tile.qm3"));
    WriteMapFile(path);
    ResetLayerStoreGlobals();
    return path;
}

enum class Tiles { Full, OneInTenEmpty, DistinctFiles };

void BM_TileAssemblyRatio(benchmark::State& state, Tiles tiles)
{
    Dialogs::SetScripted(true);
    QTemporaryDir folder;
    SetUpTerrain();
    std::vector<QString> files;
    if (tiles == Tiles::DistinctFiles)
        for (int i = 0; i < kAcross * kDown; ++i) files.push_back(WriteTile(folder.path(), false, i));
    else
        files.assign(kAcross * kDown, WriteTile(folder.path(), tiles == Tiles::OneInTenEmpty));
    TessellarMaps.clear();
    for (int y = 0; y < kDown; ++y)
        for (int x = 0; x < kAcross; ++x) {
            uvo_maps_struct m;
            m.TileFile = files[std::size_t(y * kAcross + x)];
            m.ColOffset = x * kTileCols;
            m.RowOffset = y * kTileRows;
            m.Cols = kTileCols;
            m.Rows = kTileRows;
            m.GridKind = 2;
            TessellarMaps.push_back(m);
        }
    double ours = 0, reads = 0;
    for (auto _ : state) {
        double t0 = ThreadSeconds();
        BuildTessellarMap(1, 1, 1);
        ours += ThreadSeconds() - t0;

        t0 = ThreadSeconds();
        for (const uvo_maps_struct& m : TessellarMaps) {
            MapFileName = m.TileFile;
            LoadMapLayersForMerge();
            FreeTileSlots();
        }
        reads += ThreadSeconds() - t0;
    }
    const double it = double(state.iterations());
    state.counters["assembly_ms"] = 1000 * ours / it;
    state.counters["tile_reads_ms"] = 1000 * reads / it;
    state.counters["ratio"] = ours / reads;
    state.counters["locations"] = MapData.MapHexCount;
    ResetLayerStoreGlobals();
    ResetMapFileGlobals();
    Dialogs::ResetScript();
}
BENCHMARK_CAPTURE(BM_TileAssemblyRatio, full, Tiles::Full)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TileAssemblyRatio, one_in_ten_empty, Tiles::OneInTenEmpty)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TileAssemblyRatio, distinct_files, Tiles::DistinctFiles)->Unit(benchmark::kMillisecond);

}  // namespace
