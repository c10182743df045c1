// Reading an older-edition game and converting it (templates, stack symbols, action values,
// pools), in CPU time of the thread, as ratios in one run: 8,000 units of 200 classes next to
// 4,000 units ("ratio" = 8,000 / 4,000), and a file of 60,000 classes and 60,000 units next to
// the 4,000 case ("large_ratio"). Between runs the game is given up as the program gives it up
// before an import (game records and unit classes cleared), untimed.
//
// The large case holds some 60 MB of records. Its object array is too large for the allocator
// to keep between runs (it is mapped anew each time), so each run also pays for faulting those
// pages in ("large_faults": minor page faults of the timed run, next to "units4000_faults"); on
// a virtual machine that is most of its time. Run with
// GLIBC_TUNABLES=glibc.malloc.trim_threshold=4000000000:glibc.malloc.mmap_threshold=4000000000
// to see the work without it.
#include "core/Reset_all.h"
#include "game/Game_records.h"
#include "game/Legacy_conversions.h"
#include "game/Legacy_game.h"

#include "LegacyGameFile.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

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

// Minor page faults of this thread so far.
long ThreadFaults()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt;
}

struct Timing {
    double seconds = 0;
    long faults = 0;
};

Timing Import(const QByteArray& bytes)
{
    const long faults = ThreadFaults();
    const double start = ThreadSeconds();
    LegacyGame game;
    QString message;
    if (!ReadLegacyGame(bytes, game, message)) std::abort();
    ClearGameData(false, false);
    InstallLegacyGame(game);
    ConvertLegacyGameData();
    const Timing t{ThreadSeconds() - start, ThreadFaults() - faults};
    ClearGameData(false, false);
    ClearLegacyUnitClasses();
    return t;
}

void BM_LegacyImportRatio(benchmark::State& state)
{
    const QByteArray small = GameBytes(200, 4000);
    const QByteArray twice = GameBytes(200, 8000);
    const QByteArray large = GameBytes(60000, 60000);
    // Each case is run once before it is timed, and the fastest timed run counts: a case that
    // follows a larger one would otherwise pay for memory the larger one gave back, and other
    // programs on the machine only ever add time.
    auto timed = [](const QByteArray& bytes, Timing& best) {
        Import(bytes);
        const Timing t = Import(bytes);
        if (t.seconds < best.seconds) best = t;
    };
    Timing a{1e9, 0}, b{1e9, 0}, c{1e9, 0};
    for (auto _ : state) {
        timed(small, a);
        timed(twice, b);
        timed(large, c);
    }
    state.counters["units4000_ms"] = 1000 * a.seconds;
    state.counters["units8000_ms"] = 1000 * b.seconds;
    state.counters["large_ms"] = 1000 * c.seconds;
    state.counters["ratio"] = b.seconds / a.seconds;
    state.counters["large_ratio"] = c.seconds / a.seconds;
    state.counters["units4000_faults"] = static_cast<double>(a.faults);
    state.counters["large_faults"] = static_cast<double>(c.faults);
}
BENCHMARK(BM_LegacyImportRatio)->Unit(benchmark::kMillisecond);

}  // namespace
