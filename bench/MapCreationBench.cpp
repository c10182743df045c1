// Creating the largest raw map (62,999 locations: a new terrain set of three levels, the default
// layers and the map file), next to one save of that map in the same run ("ratio" = creation /
// save).
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "mapstruct/Map_creation.h"
#include "platform/Dialogs.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

constexpr int kCols = 863, kRows = 73;   // 62,999 locations

void RemoveMade(const QString& map)
{
    for (const QString& f : QDir(QFileInfo(map).path()).entryList(QDir::Files)) QFile::remove(QFileInfo(map).path() + '/' + f);
}

void BM_CreateLargestRawMap(benchmark::State& state)
{
    Dialogs::SetScripted(true);   // no window may wait for an answer
    QTemporaryDir dir;
    new_map_request r;
    r.Raw = true;
    r.RawGridKind = 1;
    r.CellSizes = {20, 40, 80};
    r.Cols = kCols;
    r.Rows = kRows;
    double create = 0, save = 0;
    int n = 0;
    for (auto _ : state) {
        r.ChosenPath = dir.path() + QStringLiteral("/Big%1").arg(++n);
        const auto t0 = Clock::now();
        const NewMapResult made = CreateNewMap(r);
        const auto t1 = Clock::now();
        const int written = WriteMapFile(dir.path() + QStringLiteral("/Again.qm3"));
        const auto t2 = Clock::now();
        if (made != NewMapCreated || written != 1) {
            state.SkipWithError("the map was not made");
            break;
        }
        create += Seconds(t0, t1);
        save += Seconds(t1, t2);
        state.PauseTiming();
        RemoveMade(r.ChosenPath);
        state.ResumeTiming();
    }
    const double it = double(state.iterations());
    state.counters["create_ms"] = 1000 * create / it;
    state.counters["save_ms"] = 1000 * save / it;
    state.counters["ratio"] = save > 0 ? create / save : 0;
    state.counters["locations"] = MapData.MapHexCount;
}
BENCHMARK(BM_CreateLargestRawMap)->Unit(benchmark::kMillisecond);

}  // namespace
