// Shows scrolling and painting on the sample map and on a map of 250 x 250 locations made from it,
// and takes a picture of the screen at each stage with ImageMagick's `import -window root`: the
// view after steps of the scroll bars to the right and down, and a row of symbols placed one
// location after the other with the pointer moving along the row. Meant for an X server of its
// own (see README.md):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/debug/tools/paint_demo build/debug/bin light /tmp/shots
// The second argument is "light" or "dark" (the two visual styles).
#include "Demo_shots.h"
#include "core/Layer_store.h"
#include "mapedit/forms/TDsnPnl_PlaceSyms.h"
#include "mapedit/forms/TMAPQuickLayer.h"
#include "mapstruct/Map_resize.h"
#include "state/View_state.h"
#include "view/Design_tools.h"
#include "view/Map_clicks.h"
#include "view/Map_commands.h"
#include "view/Zoom.h"

#include <QApplication>

#include <cstdio>

namespace {

// Steps of the scroll bars, each drawn and shown as the bar's arrow gives it.
void ScrollSteps(const char* direction, int steps)
{
    for (int i = 0; i < steps; ++i) {
        ScrollMap(MainForm, QLatin1String(direction), 2);
        demo::Settle(60);
    }
}

// The symbol tool, with the symbol of the panel's list row, pressed on a row of locations from
// `first` to the right, the pointer moving from each to the next.
void PaintRow(int first, int count, int row)
{
    MM_PlaceSymsClick(MainForm);
    if (MAPQuickLayer) MAPQuickLayer->hide();   // the layer list would cover the row
    if (DsnPnl_PlaceSyms) {
        DsnPnl_PlaceSyms->SelectPlaceSymsRow(row);
        DsnPnl_PlaceSyms->SymGridClick();
    }
    for (int i = 0; i < count && first + i < MapData.MapHexCount; ++i) demo::Press(first + i, Qt::LeftButton);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: paint_demo <program folder> light|dark <picture folder>\n");
        return 2;
    }
    QApplication app(argc, argv);
    QString out;
    const std::vector<QWidget*> windows = demo::StartProgram(argv, out);
    Dialogs::SetScripted(true);
    if (LoadMap(MainForm, ProgramFolder + QStringLiteral("Maps/Sample.qm3"), MapOpening::Tool) != 1) return 1;
    demo::Settle(500);

    ScrollSteps("right", 4);
    ScrollSteps("down", 3);
    demo::Shot(out, "sample-scrolled");
    const int cols = MapData.MapCols;
    PaintRow(ViewTopLeftHex + 3 * cols + 2, 8, 1);   // woods
    demo::Shot(out, "sample-row-painted");

    // The same map grown to 250 x 250, its symbols repeated over the new locations.
    const int oldCols = MapData.MapCols, oldRows = MapData.MapRows;
    AddMapColumnsRight(250 - oldCols);
    AddMapRowsBottom(250 - oldRows);
    for (layer_struct& layer : MapLayers) {
        if (layer.LayerType != LayerSymbols || layer.HexSymbolLists.size() < std::size_t(MapData.MapHexCount)) continue;
        for (int h = 0; h < MapData.MapHexCount; ++h) {
            const int c = h % MapData.MapCols, r = h / MapData.MapCols;
            if (c >= oldCols || r >= oldRows)
                layer.HexSymbolLists[std::size_t(h)] = layer.HexSymbolLists[std::size_t((r % oldRows) * MapData.MapCols + c % oldCols)];
        }
    }
    ClearDesignMode(MainForm);
    ViewTopLeftHex = 100 * MapData.MapCols + 100;
    RefreshZoomedView(MainForm);
    ScrollSteps("right", 6);
    ScrollSteps("down", 4);
    demo::Shot(out, "large-scrolled");
    PaintRow(ViewTopLeftHex + 4 * MapData.MapCols + 3, 10, 8);   // towns
    demo::Shot(out, "large-row-painted");
    MapModified = 0;
    (void)windows;
    return 0;
}
