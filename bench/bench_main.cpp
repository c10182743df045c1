// The benchmark program's entry: each selected benchmark in a process of its own (see
// Bench_own_process.h); in that process, or with --one_process, a headless application (fonts,
// pictures and widgets need one), then every selected benchmark.
#include "Bench_own_process.h"
#include "render/Draw_raster.h"

#include <benchmark/benchmark.h>

#include <QApplication>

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
    // QEL3_BENCH_WITHOUT_AVX512=1: the renderer takes the paths of a processor without
    // sixteen-pixel masks, so that both kinds can be measured on one machine.
    if (qEnvironmentVariableIntValue("QEL3_BENCH_WITHOUT_AVX512") != 0) draw_raster::ActWithoutSixteenPixelMasks(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
