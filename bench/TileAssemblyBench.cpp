// A map of 62,000 locations assembled from 40 tiles of 50 x 31 (10 across, 4 down) with
// BuildTessellarMap(1, 1, 1), every seam holding open road and wall entries that are joined to the
// neighbouring tile, next to reading the same tiles with LoadMapLayersForMerge in the same run
// ("ratio" = assembly / reads; it should stay at most 3).
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "mapstruct/Tile_assembly.h"
#include "platform/Dialogs.h"
#include "symbols/Symbol_sets.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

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

// One tile: open ground everywhere, elevations, and on every third row a road and a wall that
// start on the left column and stop three columns short of the right edge, so that each seam has
// open entries with a candidate in the tile beside it; the same on every third column at the top.
QString WriteTile(const QString& folder)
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
    for (auto& list : MapLayers[std::size_t(symsSlot)].HexSymbolLists) list = {1};
    for (auto& list : MapLayers[std::size_t(shadeSlot)].HexSymbolLists) list = {5};
    layer_struct& elev = MapLayers[std::size_t(elevSlot)];
    for (std::size_t h = 0; h < elev.HexElevations.size(); ++h) elev.HexElevations[h] = int(h % 7);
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
    const QString path = folder + QStringLiteral("/bench tile.qm3");
    WriteMapFile(path);
    ResetLayerStoreGlobals();
    return path;
}

void BM_TileAssemblyRatio(benchmark::State& state)
{
    Dialogs::SetScripted(true);
    QTemporaryDir folder;
    SetUpTerrain();
    const QString tile = WriteTile(folder.path());
    TessellarMaps.clear();
    for (int y = 0; y < kDown; ++y)
        for (int x = 0; x < kAcross; ++x) {
            uvo_maps_struct m;
            m.TileFile = tile;
            m.ColOffset = x * kTileCols;
            m.RowOffset = y * kTileRows;
            m.Cols = kTileCols;
            m.Rows = kTileRows;
            m.GridKind = 2;
            TessellarMaps.push_back(m);
        }
    double ours = 0, reads = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        BuildTessellarMap(1, 1, 1);
        ours += Seconds(t0, Clock::now());

        t0 = Clock::now();
        for (const uvo_maps_struct& m : TessellarMaps) {
            MapFileName = m.TileFile;
            LoadMapLayersForMerge();
            FreeTileSlots();
        }
        reads += Seconds(t0, Clock::now());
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
BENCHMARK(BM_TileAssemblyRatio)->Unit(benchmark::kMillisecond);

}  // namespace
