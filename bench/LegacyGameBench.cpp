// Reading an older-edition game and converting it (templates, stack symbols, action values,
// pools), in CPU time of the thread, as ratios in one run: 8,000 units of 200 classes next to
// 4,000 units ("ratio" = 8,000 / 4,000), and a file of 60,000 classes and 60,000 units next to
// the 4,000 case. The large case holds tens of megabytes of records that the allocator gives back
// to the system when they are cleared, so each of its runs also pays for faulting those pages in
// again; GLIBC_TUNABLES=glibc.malloc.trim_threshold=4000000000:glibc.malloc.mmap_threshold=4000000000
// keeps them and shows the work itself.
#include "core/Reset_all.h"
#include "game/Game_records.h"
#include "game/Legacy_conversions.h"
#include "game/Legacy_game.h"

#include "LegacyGameFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdlib>

namespace {

QByteArray GameBytes(int classes, int units)
{
    LegacyGameFile::Game g;
    g.classes.assign(static_cast<std::size_t>(classes), LegacyGameFile::Class{});
    for (auto& c : g.classes) {
        c.types[0] = 1;
        c.types[1] = 2;
        c.values[0] = {0, 0, 1, 5};
    }
    g.units.assign(static_cast<std::size_t>(units), LegacyGameFile::Unit{});
    for (int i = 0; i < units; ++i) g.units[static_cast<std::size_t>(i)].unitClass = i % classes;
    g.stacks = {{5, 0, 0}, {6, 1, 0}};
    g.flips = {{0, 1}};
    g.pools = {{QStringLiteral("Reserve"), 1, 0, 0}};
    return g.Build();
}

// CPU time of this thread: other programs on the machine do not count.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double ImportSeconds(const QByteArray& bytes)
{
    const double start = ThreadSeconds();
    LegacyGame game;
    QString message;
    if (!ReadLegacyGame(bytes, game, message)) std::abort();
    ClearGameData(false, false);
    InstallLegacyGame(game);
    ConvertLegacyGameData();
    const double s = ThreadSeconds() - start;
    ClearGameData(false, false);
    return s;
}

void BM_LegacyImportRatio(benchmark::State& state)
{
    const QByteArray small = GameBytes(200, 4000);
    const QByteArray twice = GameBytes(200, 8000);
    const QByteArray large = GameBytes(60000, 60000);
    // Each case is run once before it is timed, and the fastest timed run counts: a case that
    // follows a larger one would otherwise pay for memory the larger one gave back, and other
    // programs on the machine only ever add time.
    auto timed = [](const QByteArray& bytes) {
        ImportSeconds(bytes);
        return ImportSeconds(bytes);
    };
    double a = 1e9, b = 1e9, c = 1e9;
    for (auto _ : state) {
        a = std::min(a, timed(small));
        b = std::min(b, timed(twice));
        c = std::min(c, timed(large));
    }
    state.counters["units4000_ms"] = 1000 * a;
    state.counters["units8000_ms"] = 1000 * b;
    state.counters["large_ms"] = 1000 * c;
    state.counters["ratio"] = b / a;
    state.counters["large_ratio"] = c / a;
}
BENCHMARK(BM_LegacyImportRatio)->Unit(benchmark::kMillisecond);

}  // namespace
