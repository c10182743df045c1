// Reading an older-edition game and converting it (templates, stack symbols, action values,
// pools), in CPU time of the thread, as ratios in one run: 8,000 units of 200 classes next to
// 4,000 units ("ratio" = 8,000 / 4,000), and a file of 60,000 classes and 60,000 units next to
// the 4,000 case ("large_ratio"). Between runs the game is given up as the program gives it up
// before an import (game records and unit classes cleared), untimed.
//
// What the import controls is its time per object (a class or a unit: 4,200 objects against
// 120,000): "large_per_object" = the large case's time per object over the 4,000 case's, which
// should stay at most 1.5 with the allocator keeping its memory (the "memory_kept" run; the
// "default_allocator" run shows what page faults add). The two cases mix their objects unlike
// (one class to 20 units, one to one), so that ratio also holds what a class costs more than a
// unit; "large_per_object_same_mix" sets the large case beside 2,000 classes and 2,000 units,
// its own mix at a thirtieth of its size.
//
// The large case holds some 35 MB of records. Its object array is too large for the allocator
// to keep between runs (it is mapped anew each time), so each run also pays for faulting those
// pages in ("large_faults": minor page faults of the timed run, next to "units4000_faults"); on
// a virtual machine that is most of its time. Run with
// GLIBC_TUNABLES=glibc.malloc.trim_threshold=4000000000:glibc.malloc.mmap_threshold=4000000000
// to see the work without it.
//
// Then what follows the import in the program, for the 4,000 and the large case with their units
// spread over a map of 250 x 250 locations: the game taking the place of the open document (the
// viewer logged on, the pieces listed by location and every stack drawn: `GameOpened`, here with
// no window) and the imported game written as a ".gme" (`SaveGameFile`); and the same per unit for
// games of 7,500 to 60,000 units.
#include "core/Reset_all.h"
#include "symbols/Reset_all_data.h"
#include "game/Game_file.h"
#include "core/Game_records.h"
#include "game/Legacy_conversions.h"
#include "game/Legacy_game.h"
#include "platform/Dialogs.h"
#include "state/Edition.h"
#include "view/Game_commands.h"

#include "Bench_renderer_map.h"
#include "LegacyGameFile.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <ctime>
#include <cstdlib>

namespace {

// Units of the classes in turn; spread: each on a location of its own on the bench map, else all
// on location 0. Every class and every unit has a name of its own, as in a real game ("Rifles 12",
// "12/3 Bn"), so that no record finds its name among those read before.
QByteArray GameBytes(int classes, int units, bool spread = false)
{
    static const char* const arms[] = {"Rifles", "Armour", "Artillery", "Engineers", "Recon", "Supply"};
    LegacyGameFile::Game g;
    g.classes.assign(static_cast<std::size_t>(classes), LegacyGameFile::Class{});
    for (int i = 0; i < classes; ++i) {
        LegacyGameFile::Class& c = g.classes[static_cast<std::size_t>(i)];
        c.name = QStringLiteral("%1 %2").arg(QLatin1String(arms[i % 6])).arg(i);
        c.types[0] = 1;
        c.types[1] = 2;
        c.values[0] = {0, 0, 1, 5};
    }
    g.units.assign(static_cast<std::size_t>(units), LegacyGameFile::Unit{});
    for (int i = 0; i < units; ++i) {
        LegacyGameFile::Unit& u = g.units[static_cast<std::size_t>(i)];
        u.name = QStringLiteral("%1/%2 Bn").arg(i / 7).arg(i % 7 + 1);
        u.unitClass = i % classes;
        if (spread) u.location = (i * 7919) % (benchmap::kCols * benchmap::kRows);
    }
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

void ReadAndConvert(const QByteArray& bytes)
{
    LegacyGame game;
    QString message;
    if (!ReadLegacyGame(bytes, game, message)) std::abort();
    ClearGameData(false, false);
    InstallLegacyGame(game);
    ConvertLegacyGameData();
}

void GiveUpGame()
{
    ClearGameData(false, false);
    ClearLegacyUnitClasses();
}

Timing Import(const QByteArray& bytes)
{
    const long faults = ThreadFaults();
    const double start = ThreadSeconds();
    ReadAndConvert(bytes);
    const Timing t{ThreadSeconds() - start, ThreadFaults() - faults};
    GiveUpGame();
    return t;
}

constexpr double kSmallObjects = 200 + 4000, kLargeObjects = 60000 + 60000, kMixedObjects = 2000 + 2000;

void BM_LegacyImportRatio(benchmark::State& state, bool keepMemory)
{
    // Kept memory: no block up to 32 MB (the allocator's largest setting) is mapped apart, and
    // nothing freed is handed back to the system. Set once, this holds for the rest of the process
    // (the allocator no longer adapts its thresholds, whatever they are set to later): the case
    // runs in a process of its own (Bench_own_process.h).
    if (keepMemory) {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
    }
    const QByteArray small = GameBytes(200, 4000);
    const QByteArray twice = GameBytes(200, 8000);
    const QByteArray large = GameBytes(60000, 60000);
    const QByteArray mixed = GameBytes(2000, 2000);
    // Each case is run once before it is timed, and the fastest timed run counts: a case that
    // follows a larger one would otherwise pay for memory the larger one gave back, and other
    // programs on the machine only ever add time.
    auto timed = [](const QByteArray& bytes, Timing& best) {
        Import(bytes);
        const Timing t = Import(bytes);
        if (t.seconds < best.seconds) best = t;
    };
    Timing a{1e9, 0}, b{1e9, 0}, c{1e9, 0}, d{1e9, 0};
    for (auto _ : state) {
        timed(small, a);
        timed(twice, b);
        timed(large, c);
        timed(mixed, d);
    }
    state.counters["units4000_ms"] = 1000 * a.seconds;
    state.counters["units8000_ms"] = 1000 * b.seconds;
    state.counters["large_ms"] = 1000 * c.seconds;
    state.counters["ratio"] = b.seconds / a.seconds;
    state.counters["large_ratio"] = c.seconds / a.seconds;
    state.counters["large_per_object"] = (c.seconds / kLargeObjects) / (a.seconds / kSmallObjects);
    state.counters["mixed4000_ms"] = 1000 * d.seconds;
    state.counters["large_per_object_same_mix"] = (c.seconds / kLargeObjects) / (d.seconds / kMixedObjects);
    state.counters["units4000_faults"] = static_cast<double>(a.faults);
    state.counters["units8000_faults"] = static_cast<double>(b.faults);
    state.counters["large_faults"] = static_cast<double>(c.faults);
}
BENCHMARK_CAPTURE(BM_LegacyImportRatio, default_allocator, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LegacyImportRatio, memory_kept, true)->Unit(benchmark::kMillisecond);

// The game opened and saved after its import (imported untimed), each timed alone.
struct OpenTiming {
    Timing open, save;
};

OpenTiming OpenAndSave(const QByteArray& bytes, const QString& path)
{
    ReadAndConvert(bytes);
    const long f0 = ThreadFaults();
    const double t0 = ThreadSeconds();
    GameOpened(nullptr, path);
    const long f1 = ThreadFaults();
    const double t1 = ThreadSeconds();
    if (!SaveGameFile(path, false)) std::abort();
    const OpenTiming t{{t1 - t0, f1 - f0}, {ThreadSeconds() - t1, ThreadFaults() - f1}};
    GiveUpGame();
    Dialogs::ResetScript();
    return t;
}

// The bench map at its base level and a unit set; the log-on window answers at once: the visitor.
void SetUpOpening()
{
    benchmap::BuildRendererMap();
    benchmap::UseZoomLevel(0);
    benchmap::BuildUnitSet(8, 16);
    Edition = 1;
    Dialogs::SetScripted(true);
}

// One untimed open and save, then a timed one; the fastest timed run counts.
void TimedOpenAndSave(const QByteArray& bytes, const QString& path, OpenTiming& best)
{
    OpenAndSave(bytes, path);
    const OpenTiming t = OpenAndSave(bytes, path);
    if (t.open.seconds < best.open.seconds) best.open = t.open;
    if (t.save.seconds < best.save.seconds) best.save = t.save;
}

void BM_LegacyGameOpenRatio(benchmark::State& state)
{
    SetUpOpening();
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/imported.gme");
    const QByteArray small = GameBytes(200, 4000, true);
    const QByteArray large = GameBytes(60000, 60000, true);
    auto timed = [&](const QByteArray& bytes, OpenTiming& best) { TimedOpenAndSave(bytes, path, best); };
    OpenTiming a{{1e9, 0}, {1e9, 0}}, c = a;
    for (auto _ : state) {
        timed(small, a);
        timed(large, c);
    }
    Dialogs::SetScripted(false);
    ResetAllData();
    state.counters["open4000_ms"] = 1000 * a.open.seconds;
    state.counters["open_large_ms"] = 1000 * c.open.seconds;
    state.counters["open_ratio"] = c.open.seconds / a.open.seconds;
    state.counters["open_large_faults"] = static_cast<double>(c.open.faults);
    state.counters["save4000_ms"] = 1000 * a.save.seconds;
    state.counters["save_large_ms"] = 1000 * c.save.seconds;
    state.counters["save_ratio"] = c.save.seconds / a.save.seconds;
    state.counters["save_large_faults"] = static_cast<double>(c.save.faults);
}
BENCHMARK(BM_LegacyGameOpenRatio)->Iterations(3)->Unit(benchmark::kMillisecond);

// Opening and saving imported games of 7,500 to 60,000 units of as many classes, spread as above:
// the time a unit ("open_us_per_unit", "save_us_per_unit"), which should stay about the same
// from the smallest to the largest.
void BM_LegacyGameOpenPerUnit(benchmark::State& state)
{
    SetUpOpening();
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/imported.gme");
    const int units = static_cast<int>(state.range(0));
    const QByteArray bytes = GameBytes(units, units, true);
    OpenTiming best{{1e9, 0}, {1e9, 0}};
    for (auto _ : state) TimedOpenAndSave(bytes, path, best);
    Dialogs::SetScripted(false);
    ResetAllData();
    state.counters["open_ms"] = 1000 * best.open.seconds;
    state.counters["save_ms"] = 1000 * best.save.seconds;
    state.counters["open_us_per_unit"] = 1e6 * best.open.seconds / units;
    state.counters["save_us_per_unit"] = 1e6 * best.save.seconds / units;
}
BENCHMARK(BM_LegacyGameOpenPerUnit)->Arg(7500)->Arg(15000)->Arg(30000)->Arg(60000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
