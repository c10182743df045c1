// Writes the pictures of the map view that a change of the renderer must leave as they are: the
// sample game on the sample map in the main window, at every zoom percentage and every defined
// level, each also scrolled across and down (the moved view) and back, with the map window, the
// view buffer and both hit pictures saved as PNG files. scripts/compare-render-pictures.sh runs
// it for two builds and compares the pictures pixel by pixel:
//   QT_QPA_PLATFORM=offscreen build/debug/tests/render_pictures <program folder> light|dark <picture folder>
// The program folder should be a copy (opening the game may write beside it).
#include "../../../tools/Demo_shots.h"

#include "core/Layer_store.h"
#include "render/Draw_raster.h"
#include "state/Main_window.h"
#include "state/View_state.h"
#include "state/Window_notify.h"
#include "symbols/Symbol_sets.h"

#include <QApplication>
#include <QImage>

#include <cstdio>

namespace {

int g_written = 0, g_failed = 0;

void Save(const QString& folder, const QString& name, const TBitmap* b)
{
    if (!b || b->Empty()) return;
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (b->Image().convertToFormat(QImage::Format_RGB32).save(file)) ++g_written;
    else {
        std::fprintf(stderr, "render_pictures: could not write %s\n", qPrintable(file));
        ++g_failed;
    }
}

// The four pictures of the view as it is now, named after `what`.
void SaveView(const QString& folder, const QString& what)
{
    QApplication::processEvents();
    Save(folder, what + QStringLiteral("-window"), MapWinBitmap.get());
    Save(folder, what + QStringLiteral("-buffer"), MapBuffer);
    Save(folder, what + QStringLiteral("-stackhits"), StackHitPicture());
    Save(folder, what + QStringLiteral("-sketchhits"), SketchHitPicture());
}

// The view as zoomed, then moved two columns right, two rows down, and back to where it was.
void SaveZoom(const QString& folder, const QString& what)
{
    SaveView(folder, what);
    ScrollMap(MainForm, QStringLiteral("right"), 2);
    SaveView(folder, what + QStringLiteral("-right"));
    ScrollMap(MainForm, QStringLiteral("down"), 2);
    SaveView(folder, what + QStringLiteral("-down"));
    ScrollMap(MainForm, QStringLiteral("left"), 2);
    ScrollMap(MainForm, QStringLiteral("up"), 2);
    SaveView(folder, what + QStringLiteral("-back"));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: render_pictures <program folder> light|dark <picture folder>\n");
        return 2;
    }
    QApplication app(argc, argv);
    // QEL3_BENCH_WITHOUT_AVX512=1, as for the benchmarks: the pictures drawn on the paths of a
    // processor without sixteen-pixel masks, to be compared with those of the default paths.
    if (qEnvironmentVariableIntValue("QEL3_BENCH_WITHOUT_AVX512") != 0) draw_raster::ActWithoutSixteenPixelMasks(true);
    QString pictures;
    demo::StartProgram(argv, pictures);
    demo::OpenSampleGame();
    if (MapData.MapLoaded == 0 || TerrainSymbolSets.empty()) {
        std::fprintf(stderr, "render_pictures: the sample game did not open\n");
        return 1;
    }
    // Every layer shown (the sample map hides some), and the middle of the map, so that every
    // scroll moves the view.
    for (layer_struct& L : MapLayers) L.LayerVisible = 1;
    ScrollMap(MainForm, QStringLiteral("right"), 4);
    ScrollMap(MainForm, QStringLiteral("down"), 4);
    ZoomByLevel = 0;
    for (int p = 10; p <= 200; p += 10) {
        SetZoom(MainForm, p, -1, 1);
        SaveZoom(pictures, QStringLiteral("percent-%1").arg(p, 3, 10, QLatin1Char('0')));
    }
    ZoomByLevel = 1;
    for (int level = 0; level < TerrainSymbolSets[0].ZoomCount; ++level) {
        SetZoom(MainForm, -1, level, 1);
        SaveZoom(pictures, QStringLiteral("level-%1").arg(level));
    }
    std::printf("render_pictures: %d pictures written\n", g_written);
    return g_failed == 0 && g_written > 0 ? 0 : 1;
}
