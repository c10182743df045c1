// The symbol editor's set utilities, as ratios to work done in the same run:
// - importing 400 pictures into a unit set next to importing 200 ("ratio" = 400 / 200; a linear
//   import gives 2);
// - re-packing a 2,000-symbol unit set of three levels (and saving it) next to copying its cells
//   into fresh sheets, in CPU time of the thread ("ratio" = the median over 21 runs of
//   re-packing / copying in one run, with the lowest and highest beside it; "repack_ms" and
//   "copy_ms" the medians of each, "*_faults" the minor page faults of each). It should stay at
//   most 3. Both sides fill some 100 MB of
//   fresh sheets, whose pages the system hands out as they are first touched: on a virtual machine
//   that is most of either side's time. (With the allocator keeping its memory the re-pack reads
//   about six copies: the save writes 75 MB of sheets, the masks read the sheets once more.)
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
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// CPU time of this thread: other programs on the machine do not count.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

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
        set.Sheets[std::size_t(z)].Sheet = std::make_unique<TBitmap>(40 * c, (n + 39) / 40 * c);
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

// Minor page faults of this thread so far.
double ThreadFaults()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return double(u.ru_minflt);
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
    // smaller import reuses what is kept). One untimed import of the larger size first. The
    // settings hold for the rest of the process: the benchmark runs in a process of its own
    // (Bench_own_process.h).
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
}
BENCHMARK(BM_ImportPicturesRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

// Copying every cell of the current unit set into fresh sheets of the packed size: the least
// re-packing can do.
void CopyCells()
{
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
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Each run times a copy and a re-pack of a set built afresh, back to back, the one or the other
// first in turn, so that what the machine does meanwhile falls on both alike; the ratio of the
// pair is taken. A first, untimed run writes the set's files (later saves replace them).
void BM_DefragmentRatio(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/Bench.ust";
    Dialogs::SetScripted(true);
    BuildPackedUnitSet(path, 2000);
    CopyCells();
    DefragmentSymbolSet(2, 50);
    std::vector<double> repacks, copies, ratios, repackFaults, copyFaults;
    bool copyFirst = true;
    for (auto _ : state) {
        state.PauseTiming();
        BuildPackedUnitSet(path, 2000);
        state.ResumeTiming();
        for (int side = 0; side < 2; ++side) {
            const bool copying = (side == 0) == copyFirst;
            const double f = ThreadFaults(), a = ThreadSeconds();
            if (copying) CopyCells();
            else DefragmentSymbolSet(2, 50);
            (copying ? copies : repacks).push_back(ThreadSeconds() - a);
            (copying ? copyFaults : repackFaults).push_back(ThreadFaults() - f);
        }
        copyFirst = !copyFirst;
        ratios.push_back(repacks.back() / copies.back());
    }
    state.counters["repack_ms"] = 1000 * Median(repacks);
    state.counters["copy_ms"] = 1000 * Median(copies);
    state.counters["repack_faults"] = Median(repackFaults);
    state.counters["copy_faults"] = Median(copyFaults);
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_low"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_high"] = *std::max_element(ratios.begin(), ratios.end());
    ResetSymbolSetsGlobals();
    Dialogs::SetScripted(false);
}
BENCHMARK(BM_DefragmentRatio)->Unit(benchmark::kMillisecond)->Iterations(21);

}  // namespace
