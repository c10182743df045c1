// The benchmark program's entry: each selected benchmark in a process of its own (see
// Bench_own_process.h); in that process, or with --one_process, a headless application (fonts,
// pictures and widgets need one), then every selected benchmark. QEL3_BENCH_ROW_LANES (8, 1, ...)
// has the renderer write its pixel rows so many at a time, as on a processor without wider masks.
#include "Bench_own_process.h"
#include "render/Draw_raster.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (!benchproc::RunHere(argc, argv)) return benchproc::RunEachInOwnProcess(argc, argv);
    // The switch is this program's own: the benchmark library is not shown it.
    int kept = 1;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], benchproc::kOneProcess) != 0) argv[kept++] = argv[i];
    argc = kept;
    argv[argc] = nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bool lanesNamed = false;
    const int lanes = qEnvironmentVariableIntValue("QEL3_BENCH_ROW_LANES", &lanesNamed);
    if (lanesNamed && !draw_raster::SetRowBitsLanesForTests(lanes))
        std::fprintf(stderr, "QEL3_BENCH_ROW_LANES=%d: this processor cannot write rows that way\n", lanes);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
