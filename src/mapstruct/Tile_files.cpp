#include "mapstruct/Tile_files.h"

QStringList TileFileList;
QStringList TileSizeList;
QStringList TileInfoList;
QString TileFolder;
QString ChosenTileFile;

void ResetTileFileGlobals()
{
    TileFileList.clear();
    TileSizeList.clear();
    TileInfoList.clear();
    TileFolder.clear();
    ChosenTileFile.clear();
}
