// The line-of-sight engine: the location table build against a plain pass over the same layers,
// and the evaluation cost per location of ray for short, long and step-widening rays and for a
// short ray right after a long one. Each benchmark times both sides of its ratios in one run
// (median of several repetitions), reports the ratios and their limits as counters, and fails
// when a result differs from its golden value.
#include "core/Layer_store.h"
#include "core/Reset_all.h"
#include "core/Game_records.h"
#include "los/Jex_losroutines.h"
#include "symbols/Symbol_sets.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Runs setUp before each repetition, outside the timed span, and returns the median: nth_element
// puts the middle value at repetitions / 2, which with the odd counts used here (11, 15, 41, 201)
// is the true median, for example the sixth of 11. Needs repetitions > 0.
double MedianSeconds(int repetitions, const std::function<void()>& setUp, const std::function<void()>& work)
{
    std::vector<double> t;
    t.reserve(static_cast<std::size_t>(repetitions));
    for (int i = 0; i < repetitions; ++i) {
        setUp();
        const auto start = Clock::now();
        work();
        t.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::nth_element(t.begin(), t.begin() + repetitions / 2, t.end());
    return t[static_cast<std::size_t>(repetitions / 2)];
}

// One symbol set of four names, so symbol indices 0 to 3 exist for the maps below, and four
// default line definitions for line types 0 to 3 (FillTableMap uses i % 4).
void MakeTerrainSet(int gridKind)
{
    TerrainSymbolSets.clear();
    TerrainSymbolSets.emplace_back();
    symbol_data& set = TerrainSymbolSets[0];
    set.Kind = 1;
    set.GridKind = gridKind;
    set.HexShaped = 1;
    for (const char* name : {"OPEN", "Woods", "Town", "Hill"}) {
        symbol_data_struct s;
        s.Name = QString::fromLatin1(name);
        set.Symbols.push_back(s);
    }
    LineDefs.assign(4, linedefs_struct());
}

// Drops all layers and the draw order; layers are then added by AddLayer, which sizes its lists
// from the MapHexCount set here, so this must come first.
void MakeMap(int cols, int rows)
{
    MapLayers.clear();
    LayerDrawOrder.clear();
    MapData.MapLoaded = 1;
    MapData.MapCols = cols;
    MapData.MapRows = rows;
    MapData.MapHexCount = cols * rows;
    MapData.LosZoomPercent = 100;
}

// Sizes only the list of the layer's own kind to the location count, and puts the new layer's
// index on the draw order, so every added layer is both visible and drawn.
layer_struct& AddLayer(LayerKind kind)
{
    layer_struct l;
    l.LayerType = kind;
    l.LayerVisible = 1;
    const std::size_t n = static_cast<std::size_t>(MapData.MapHexCount);
    if (kind == LayerSymbols) l.HexSymbolLists.resize(n);
    if (kind == LayerHexLines) l.HexLineLists.resize(n);
    if (kind == LayerHexSides) l.HexSideLists.resize(n);
    if (kind == LayerElevation) l.HexElevations.assign(n, 0);
    MapLayers.push_back(std::move(l));
    LayerDrawOrder.push_back(static_cast<int>(MapLayers.size()) - 1);
    return MapLayers.back();
}

// A symbol everywhere (a second and a third at some locations), an elevation, and lines and sides
// at `pct` % of the locations.
void FillTableMap(int size, int pct)
{
    MakeTerrainSet(1);
    MakeMap(size, size);
    layer_struct& sym = AddLayer(LayerSymbols);
    // Location 35 gets symbols 3, 1 and 2 (35 % 4, every fifth, every seventh); location 1 gets
    // only symbol 1.
    for (int i = 0; i < MapData.MapHexCount; ++i) {
        auto& list = sym.HexSymbolLists[static_cast<std::size_t>(i)];
        list.push_back(i % 4);
        if (i % 5 == 0) list.push_back(1);
        if (i % 7 == 0) list.push_back(2);
    }
    layer_struct& elev = AddLayer(LayerElevation);
    for (int i = 0; i < MapData.MapHexCount; ++i) elev.HexElevations[static_cast<std::size_t>(i)] = i % 9;
    layer_struct& lines = AddLayer(LayerHexLines);
    layer_struct& sides = AddLayer(LayerHexSides);
    for (int i = 0; i < MapData.MapHexCount; ++i) {
        // Since 37 and 100 share no factor, (i × 37) % 100 takes each value 0 to 99 once in every
        // 100 consecutive locations, so exactly pct of each hundred are kept: at 5 %, i = 0 is
        // kept and i = 1 (37) is not.
        if ((i * 37) % 100 >= pct) continue;
        // Two line entries and one side entry per kept location, so the line count is always twice
        // the side count.
        lines.HexLineLists[static_cast<std::size_t>(i)] = {{std::uint8_t(i % 4), 0x01, 0}, {std::uint8_t(1), 0x10, 0}};
        sides.HexSideLists[static_cast<std::size_t>(i)] = {{std::uint8_t(i % 4), 4}};
    }
}

// sum makes the pass's reads observable; the three counts are what TableMatches compares the table
// with.
struct PassTotals {
    std::int64_t sum = 0;
    std::int64_t lines = 0;
    std::int64_t sides = 0;
    std::int64_t symbols = 0;
};

// Reads and sums every entry of the layers the table is built from.
PassTotals PlainPass()
{
    PassTotals t;
    for (const layer_struct& l : MapLayers) {
        if (l.LayerType == LayerSymbols)
            for (const auto& list : l.HexSymbolLists)
                for (std::int32_t s : list) {
                    t.sum += s;
                    ++t.symbols;
                }
        if (l.LayerType == LayerElevation)
            for (std::int32_t e : l.HexElevations) t.sum += e;
        if (l.LayerType == LayerHexLines)
            for (const auto& list : l.HexLineLists)
                for (const hxline_struct& e : list) {
                    t.sum += e.LineType + e.MaskA + e.MaskB;
                    ++t.lines;
                }
        if (l.LayerType == LayerHexSides)
            for (const auto& list : l.HexSideLists)
                for (const hxside_struct& e : list) {
                    t.sum += e.SideType + e.SideBits;
                    ++t.sides;
                }
    }
    return t;
}

// The table holds what the plain pass counted.
bool TableMatches(const PassTotals& t)
{
    // A symbol slot counts only when terrain1 or terrain2 is not 63000, plus every extra in
    // more_terrain; the line and side items must also match the sizes of LegacyHexLines and
    // LegacyHexSides.
    std::int64_t lineItems = 0, sideItems = 0, symbols = 0;
    for (const HexType_struct& r : HexRecords) {
        lineItems += static_cast<std::int64_t>(r.line_items.size());
        sideItems += static_cast<std::int64_t>(r.side_items.size());
        symbols += (r.terrain1 != 63000) + (r.terrain2 != 63000) + static_cast<std::int64_t>(r.more_terrain.size());
    }
    return lineItems == t.lines && sideItems == t.sides && symbols == t.symbols
           && static_cast<std::int64_t>(LegacyHexLines.size()) == t.lines
           && static_cast<std::int64_t>(LegacyHexSides.size()) == t.sides;
}

void BM_LosTableBuild(benchmark::State& state)
{
    // One iteration runs four cases, 50 × 50 and 250 × 250 locations with lines at 5 % and 50 %,
    // and reports them all as counters.
    for (auto _ : state) {
        double ratios[2][2] = {};
        const int sizes[2] = {50, 250};
        const int pcts[2] = {5, 50};
        for (int si = 0; si < 2; ++si) {
            for (int pi = 0; pi < 2; ++pi) {
                FillTableMap(sizes[si], pcts[pi]);
                // The small map gets more repetitions, since its runs are shorter.
                const int reps = sizes[si] == 50 ? 41 : 11;
                PassTotals totals;
                const double pass = MedianSeconds(reps, [] {}, [&] {
                    totals = PlainPass();
                    benchmark::DoNotOptimize(totals.sum);
                });
                // ClearMapLinkData runs before each build, untimed, so every repetition builds the
                // table from nothing; the check below reads the last build.
                const double build = MedianSeconds(reps, [] { ClearMapLinkData(); },
                                                   [] { MapData.LosTableBuilt = BuildLosHexTable() ? 1 : 0; });
                if (!TableMatches(totals)) {
                    state.SkipWithError("the table does not hold the layers' entries");
                    return;
                }
                ratios[si][pi] = build / pass;
                const std::string tag = std::to_string(sizes[si]) + "_" + std::to_string(pcts[pi]) + "pct";
                state.counters["build_us_" + tag] = build * 1e6;
                state.counters["pass_us_" + tag] = pass * 1e6;
                state.counters["build_over_pass_" + std::to_string(sizes[si]) + "_" + std::to_string(pcts[pi]) + "pct"] =
                    ratios[si][pi];
            }
        }
        state.counters["limit_build_over_pass"] = 25;
        // How build-over-pass changes from 2,500 to 62,500 locations; like the limits beside them,
        // these are only reported and fail nothing.
        state.counters["growth_250_over_50_5pct"] = ratios[1][0] / ratios[0][0];
        state.counters["growth_250_over_50_50pct"] = ratios[1][1] / ratios[0][1];
        state.counters["limit_growth"] = 2;
        // Left empty so the next benchmark starts without this table or these layers.
        ClearMapLinkData();
        MapLayers.clear();
    }
}
BENCHMARK(BM_LosTableBuild)->Iterations(1)->Unit(benchmark::kMillisecond);

// A hex-column map 4001 x 3 at elevation 0 with woods of 1 blocking point near the western edge,
// the table built and the chart filled.
void FillRayMap()
{
    // Row-major, so column = i % 4001; symbol 1 (Woods) fills columns 3 to 5 in all three rows and
    // symbol 0 fills the rest. Only symbol 1 is given a blocking point and a height.
    MakeTerrainSet(1);
    MakeMap(4001, 3);
    layer_struct& sym = AddLayer(LayerSymbols);
    for (int i = 0; i < MapData.MapHexCount; ++i) {
        const int col = i % MapData.MapCols;
        sym.HexSymbolLists[static_cast<std::size_t>(i)] = {col >= 3 && col < 6 ? 1 : 0};
    }
    AddLayer(LayerElevation);
    TecSymbols.assign(4, los_ter_struct());
    TecSymbols[1].blockPoints = 1;
    TecSymbols[1].heightAgl = 1;
    TecLineTypes.assign(4, los_ter_struct());
    ClearMapLinkData();
    // Built once here; every ray below reads this table.
    MapData.LosTableBuilt = BuildLosHexTable() ? 1 : 0;
}

struct RayGolden {
    int columns;
    int sampleCount;
    int obstruction;
    int flags;
};

// Locations along the middle row, from column 0.
int RayTarget(int columns)
{
    // Row 1 starts at index MapCols, so 10 columns gives 4,011, which is column 10 of the middle
    // row.
    return MapData.MapCols + columns;
}

// Accepts only a complete record matching all three golden values; otherwise it marks the
// benchmark failed with what was found, and the caller returns at once.
bool CheckRay(const los_type_struct& rec, const RayGolden& g, benchmark::State& state)
{
    if (rec.sample_count == g.sampleCount && rec.obstruction == g.obstruction && rec.flags == g.flags
        && rec.complete == 1)
        return true;
    state.SkipWithError(("ray of " + std::to_string(g.columns) + " locations: " + std::to_string(rec.sample_count) +
                         " samples, " + std::to_string(rec.obstruction) + " %, flags " + std::to_string(rec.flags))
                            .c_str());
    return false;
}

void BM_LosEvaluation(benchmark::State& state)
{
    FillRayMap();
    // Column 0 of the middle row; every ray starts here.
    const LosHexRef spot = HexFromIndex(MapData.MapCols);
    // Sample counts per column fall from 11.2 at 10 columns to 4 at 100, 3.28 at 1,000, 3.23 at
    // 2,400 and about 2.37 at 4,000.
    const RayGolden goldens[] = {{10, 112, 2, 0}, {100, 400, 100, 2}, {1000, 3280, 100, 2},
                                 {2400, 7760, 100, 2}, {4000, 9492, 100, 2}};
    for (auto _ : state) {
        double perLocation[5] = {};
        for (int k = 0; k < 5; ++k) {
            const RayGolden& g = goldens[k];
            const LosHexRef tgt = HexFromIndex(RayTarget(g.columns));
            los_type_struct rec;
            const int reps = g.columns <= 100 ? 201 : 15;
            const double t = MedianSeconds(reps, [] {}, [&] {
                benchmark::DoNotOptimize(RunLos(spot, tgt, 1, 1, false, LosOptions, rec));
            });
            if (!CheckRay(rec, g, state)) return;
            // Dividing by the column count lets the 1,000-over-100 and 4,000-over-2,400 ratios
            // show growth per location, which is held against 1.2.
            perLocation[k] = t / g.columns;
        }
        state.counters["per_location_1000_over_100"] = perLocation[2] / perLocation[1];
        state.counters["limit_1000_over_100"] = 1.2;
        state.counters["per_location_widened_4000_over_2400"] = perLocation[4] / perLocation[3];
        state.counters["limit_widened"] = 1.2;

        // The short ray right after a long one, against the short ray on a fresh record.
        const LosHexRef shortTgt = HexFromIndex(RayTarget(10));
        const LosHexRef longTgt = HexFromIndex(RayTarget(1000));
        los_type_struct reused;
        // setUp runs the 1,000-column ray on the same record, untimed, so each timed short ray
        // starts from a record that a long ray has filled.
        const double afterLong = MedianSeconds(
            201, [&] { RunLos(spot, longTgt, 1, 1, false, LosOptions, reused); },
            [&] { benchmark::DoNotOptimize(RunLos(spot, shortTgt, 1, 1, false, LosOptions, reused)); });
        if (!CheckRay(reused, goldens[0], state)) return;
        // The record may keep the long ray's path length; all entries past sample_count must name
        // no location.
        for (int i = reused.sample_count; i < static_cast<int>(reused.path.size()); ++i) {
            if (reused.path[static_cast<std::size_t>(i)].loc.valid) {
                state.SkipWithError("a sample past the short ray still names a location");
                return;
            }
        }
        los_type_struct fresh;
        // Here the record is reset before each repetition, which gives the baseline for the ratio.
        const double onFresh = MedianSeconds(
            201, [&] { fresh = los_type_struct(); },
            [&] { benchmark::DoNotOptimize(RunLos(spot, shortTgt, 1, 1, false, LosOptions, fresh)); });
        if (!CheckRay(fresh, goldens[0], state)) return;
        state.counters["short_after_long_over_fresh"] = afterLong / onFresh;
        state.counters["limit_short_after_long"] = 1.5;
        state.counters["short_ray_us"] = onFresh * 1e6;
    }
    ClearMapLinkData();
    MapLayers.clear();
}
BENCHMARK(BM_LosEvaluation)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
