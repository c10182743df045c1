#include "mapstruct/Frame_pending.h"

#include "mapstruct/Tile_files.h"

bool ShowLoadTileDialog(TUVOPlotsmith*)
{
    ChosenTileFile.clear();
    return false;
}
