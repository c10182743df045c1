// Shows the load-tile dialog over the tile-map edition's sample tiles, for a look or a screenshot:
//   show_load_tile <program folder> <style>
// The program folder is a copy of the build's bin/; the style is "Aqua Light Slate" or
// "Charcoal Dark Slate". The sample tile gets its preview picture (the whole tile drawn at the base
// level) and a copy without one beside it. The dialog stays up for 20 seconds.
#include "Demo_shots.h"

#include "mapstruct/forms/TUVOLoadTile.h"
#include "mapstruct/forms/TUVOPlotsmith.h"
#include "mapstruct/Tile_files.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "symbols/Sample_data.h"
#include "view/Document_life.h"
#include "view/Map_commands.h"
#include "render/Print_map.h"
#include "view/mapmain.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    demo::StartWindowTool(argc, argv, "show_load_tile <program folder> <style>", true, 2);

    const QString tiles = ProgramFolder + QStringLiteral("Zul Shared/Tilewright/Tiles/");
    const QString sample = tiles + QString::fromLatin1(SampleTileName);
    if (LoadMap(MainForm, sample, MapOpening::Tool) != 1) {
        std::fprintf(stderr, "the sample tile did not load\n");
        return 1;
    }
    const std::unique_ptr<TBitmap> picture(RenderWholeMapPicture());
    if (picture) picture->SaveToFile(tiles + QStringLiteral("Sample Tile.bmp"));
    LeaveNothingOpen(MainForm);
    QFile::copy(sample, tiles + QStringLiteral("Second Tile.qm3"));

    ResetTileFileGlobals();
    TileFolder = tiles;
    auto* dialog = new TUVOLoadTile(UVOPlotsmith);
    dialog->resize(700, 420);
    return demo::ShowForAWhile(dialog, 200, 150);
}
