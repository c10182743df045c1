// Reading an older-edition game and converting it (templates, stack symbols, action values,
// pools), as ratios in one run: 8,000 units of 200 classes next to 4,000 units ("ratio" =
// 8,000 / 4,000), and a file of 60,000 classes and 60,000 units next to the 4,000 case.
#include "core/Reset_all.h"
#include "game/Game_records.h"
#include "game/Legacy_conversions.h"
#include "game/Legacy_game.h"

#include "LegacyGameFile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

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

double ImportSeconds(const QByteArray& bytes)
{
    const auto start = Clock::now();
    LegacyGame game;
    QString message;
    if (!ReadLegacyGame(bytes, game, message)) std::abort();
    ClearGameData(false, false);
    InstallLegacyGame(game);
    ConvertLegacyGameData();
    const double s = std::chrono::duration<double>(Clock::now() - start).count();
    ClearGameData(false, false);
    return s;
}

void BM_LegacyImportRatio(benchmark::State& state)
{
    const QByteArray small = GameBytes(200, 4000);
    const QByteArray twice = GameBytes(200, 8000);
    const QByteArray large = GameBytes(60000, 60000);
    double a = 0, b = 0, c = 0;
    for (auto _ : state) {
        a += ImportSeconds(small);
        b += ImportSeconds(twice);
        c += ImportSeconds(large);
    }
    state.counters["units4000_ms"] = 1000 * a / double(state.iterations());
    state.counters["ratio"] = b / a;
    state.counters["large_ratio"] = c / a;
}
BENCHMARK(BM_LegacyImportRatio)->Unit(benchmark::kMillisecond);

}  // namespace
