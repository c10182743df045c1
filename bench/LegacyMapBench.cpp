// Reading and converting a map of the older format of 62,999 locations (symbols on every
// location, a hex line and a hex side on every fifth, a text on every hundredth) against reading
// the same map saved as ".qm3"; the ratio of the two is what counts (at most 2).
#include "core/Layer_store.h"
#include "core/Legacy_map.h"
#include "core/Map_file.h"
#include "core/Reset_all.h"
#include "platform/Dialogs.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kCols = 863, kRows = 73;   // 62,999 locations

// Builds the older-format bytes in memory; the entry counts written below come from n = 62,999,
// for example 629 texts (n / 100) and 12,599 entries in each every-fifth list (n / 5).
QByteArray BigLegacyMap()
{
    QByteArray b;
    b.reserve(1 << 20);
    auto byte = [&](int v) { b.append(char(v)); };
    // Writes a value as two base-250 digits, high first: 863 gives 3 and 113, and 63000 gives 252
    // and 0.
    auto u16 = [&](int v) { byte(v / 250); byte(v % 250); };
    const int n = kCols * kRows;
    byte(253); byte(0); byte(215);
    b.append("big.set"); byte(0);
    byte(1); u16(kCols); u16(kRows); byte(254);
    // Three values and a zero byte per location; location 14 writes 14, 41 and 1, and location 15
    // writes 15, 63000 and 2.
    for (int i = 0; i < n; ++i) { u16(i % 40); u16(i % 7 == 0 ? 41 : 63000); u16(i % 13); byte(0); }
    byte(254);
    u16(n / 100);
    for (int i = 0; i < n / 100; ++i) {
        // Text i sits at location i × 100, so the last of the 629 is at 62,800.
        u16(i * 100); u16(i);
        b.append("Place name"); byte(0);
        byte(3); byte(8); byte(10); byte(12); byte(5); byte(5); byte(5); byte(0);
    }
    byte(254);
    u16(n / 5);
    for (int i = 0; i < n / 5; ++i) { u16(i * 5); byte(1); byte(4); }
    byte(254);
    byte(3);
    for (const char* name : {"Road", "River", "Wall"}) {
        byte(2); byte(1); byte(2); byte(3); b.append(name); byte(0); byte(1);
    }
    byte(254);
    u16(0); byte(254);   // attributes
    u16(0); byte(254);   // sheets
    u16(n / 5);
    for (int i = 0; i < n / 5; ++i) { u16(i * 5); byte(i % 3); byte(0x10); byte(0); }
    byte(254);
    for (int i = 0; i < 28; ++i) byte(0);
    byte(254); byte(0); byte(0); byte(254);
    byte(0); u16(63000); byte(0); byte(1);
    byte(0); for (int i = 0; i < 8; ++i) byte(i); u16(0); byte(0);
    for (int i = 0; i < 7; ++i) byte(1);
    return b;
}

// The QTemporaryDir is removed with its files when destroyed; owned here by a function-local
// static, it lasts until the process ends.
struct Files {
    std::unique_ptr<QTemporaryDir> dir;
    QString legacy, current;
};

const Files& BenchFiles()
{
    // Built once, on the first call from either benchmark, so both read the same two files; the
    // scripted dialogs turned on here stay on for the rest of the run.
    static Files files = [] {
        Files f;
        Dialogs::SetScripted(true);
        f.dir = std::make_unique<QTemporaryDir>();
        f.legacy = f.dir->path() + "/big.MAP";
        f.current = f.dir->path() + "/big.qm3";
        QFile out(f.legacy);
        out.open(QIODevice::WriteOnly);
        out.write(BigLegacyMap());
        out.close();
        MapFileName = f.legacy;
        // The .qm3 is written from this conversion's result, so both files hold the same map;
        // without either file no ratio would mean anything, hence the abort.
        if (LoadLegacyMap() != 1 || !ConvertLegacyMapToLayers()) std::abort();
        MapFileName = f.current;
        if (WriteMapFile(f.current) != 1) std::abort();
        return f;
    }();
    return files;
}

void BM_ReadAndConvertLegacyMap(benchmark::State& state)
{
    const Files& f = BenchFiles();
    for (auto _ : state) {
        // Clearing the layers is inside the timed loop in both benchmarks, so each side of the
        // ratio pays it once per iteration.
        ClearMapLayers();
        MapFileName = f.legacy;
        if (LoadLegacyMap() != 1 || !ConvertLegacyMapToLayers()) state.SkipWithError("the legacy map did not convert");
        benchmark::DoNotOptimize(MapLayers.data());
    }
}
BENCHMARK(BM_ReadAndConvertLegacyMap)->Unit(benchmark::kMillisecond);

void BM_ReadSavedMap(benchmark::State& state)
{
    const Files& f = BenchFiles();
    for (auto _ : state) {
        ClearMapLayers();
        MapFileName = f.current;
        if (ReadMapFile(0, f.current) != 1) state.SkipWithError("the saved map did not read");
        benchmark::DoNotOptimize(MapLayers.data());
    }
}
BENCHMARK(BM_ReadSavedMap)->Unit(benchmark::kMillisecond);

}  // namespace
