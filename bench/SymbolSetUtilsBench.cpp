// The symbol editor's set utilities, as ratios to work done in the same run:
// - importing 400 pictures into a unit set next to importing 200 ("ratio" = 400 / 200; a linear
//   import gives 2);
// - re-packing a 2,000-symbol unit set of three levels (and saving it) next to copying its cells
//   into fresh sheets ("ratio" = re-packing / copying).
#include "core/Map_file.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "symbols/Symbol_sets.h"
#include "core/Symbol_editor_state.h"
#include "symedit/Symbol_image_import.h"
#include "symedit/Symbol_set_packing.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <malloc.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

const std::vector<std::int32_t> kSizes = {30, 60, 90};

// A unit set of n symbols of the sizes above, current and being edited, named path.
void BuildUnitSet(const QString& path, int n)
{
    ResetSymbolSetsGlobals();
    UnitSymbolSets.emplace_back();
    CurUnitSet = 0;
    symbol_data& set = UnitSymbolSets[0];
    set.Kind = 2;
    set.ZoomCount = int(kSizes.size());
    set.FileName = path;
    set.Sheets.resize(kSizes.size());
    UnitSetFileName = path;
    SymbolEditKind = 2;
    std::vector<NewSymbol> add;
    for (int i = 0; i < n; ++i) add.push_back(NewSymbol{QStringLiteral("S %1").arg(i), kSizes, kSizes});
    AddSymbols(2, add, false);
}

// The same set laid out directly, 40 cells to a row, each cell in a colour of its own.
void BuildPackedUnitSet(const QString& path, int n)
{
    BuildUnitSet(path, 0);
    symbol_data& set = UnitSymbolSets[0];
    for (int z = 0; z < set.ZoomCount; ++z) {
        const int c = kSizes[std::size_t(z)];
        set.Sheets[std::size_t(z)].Sheet = new TBitmap(40 * c, (n + 39) / 40 * c);
    }
    for (int i = 0; i < n; ++i) {
        symbol_data_struct sym;
        sym.Name = QStringLiteral("S %1").arg(i);
        set.Symbols.push_back(sym);
        set.DisplayOrder.push_back(i);
        set.WorkingOrder.push_back(i);
        for (int z = 0; z < set.ZoomCount; ++z) {
            const int c = kSizes[std::size_t(z)];
            const int x = i % 40 * c, y = i / 40 * c;
            SetSymbolRect(2, z, i, x, y, x + c, y + c);
            TCanvas* canvas = set.Sheets[std::size_t(z)].Sheet->Canvas();
            canvas->Brush.Color = TColor(0x102030 + i);
            canvas->FillRect(Rect(x, y, x + c, y + c));
        }
    }
}

double ImportSeconds(const TBitmap& picture, int count)
{
    BuildUnitSet(QString(), 1);
    const auto a = Clock::now();
    SymbolImageBatch batch(kSizes, kSizes, false);
    for (int i = 0; i < count; ++i) batch.Add(picture, QStringLiteral("P %1").arg(i));
    batch.Import();
    BuildSheetMasks(2, CurUnitSet);
    return Seconds(a, Clock::now());
}

void BM_ImportPicturesRatio(benchmark::State& state)
{
    TBitmap picture(200, 100);
    picture.Canvas()->Brush.Color = 0x3060C0;
    picture.Canvas()->FillRect(Rect(0, 0, 200, 100));
    // Both sizes run on memory the allocator keeps: handed back to the system after the larger
    // import and touched afresh by the next one, its page faults would swamp the work itself (the
    // smaller import reuses what is kept). One untimed import of the larger size first.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    ImportSeconds(picture, 400);
    double small = 0, large = 0;
    for (auto _ : state) {
        small += ImportSeconds(picture, 200);
        large += ImportSeconds(picture, 400);
    }
    const double it = double(state.iterations());
    state.counters["import_200_ms"] = 1000 * small / it;
    state.counters["import_400_ms"] = 1000 * large / it;
    state.counters["ratio"] = large / small;
    ResetSymbolSetsGlobals();
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}
BENCHMARK(BM_ImportPicturesRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DefragmentRatio(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/Bench.ust";
    Dialogs::SetScripted(true);
    double repack = 0, copy = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BuildPackedUnitSet(path, 2000);
        state.ResumeTiming();
        // Copying every cell into fresh sheets of the packed size: the least re-packing can do.
        const auto a = Clock::now();
        symbol_data& set = UnitSymbolSets[0];
        for (int z = 0; z < set.ZoomCount; ++z) {
            std::int64_t w, h;
            std::vector<std::pair<int, int>> at;
            PackedSheetSize(set, z, 50, w, h, &at);
            TBitmap fresh{static_cast<int>(w), static_cast<int>(h)};
            for (int i = 0; i < int(set.Symbols.size()); ++i) {
                int l, r, t, b;
                GetSymbolRect(2, z, i, l, r, t, b);
                fresh.Canvas()->CopyRect(Bounds(at[i].first, at[i].second, r - l + 1, b - t + 1), set.Sheets[z].Sheet->Canvas(),
                                         Rect(l, t, r + 1, b + 1));
            }
            benchmark::DoNotOptimize(fresh.Image().constBits());
        }
        const auto b = Clock::now();
        DefragmentSymbolSet(2, 50);
        const auto c = Clock::now();
        copy += Seconds(a, b);
        repack += Seconds(b, c);
    }
    const double it = double(state.iterations());
    state.counters["repack_ms"] = 1000 * repack / it;
    state.counters["copy_ms"] = 1000 * copy / it;
    state.counters["ratio"] = repack / copy;
    ResetSymbolSetsGlobals();
}
BENCHMARK(BM_DefragmentRatio)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
