// Fuzzes the tile header read of the load-tile dialog's listing, with and without tiles in use and
// a current tile-map source file.
#include "fuzz_frame.inc"

#include "core/Map_file.h"
#include "mapstruct/Tile_files.h"
#include "mapstruct/Tile_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = ProgramFolder + QStringLiteral("Tile.qm3");
    if (!WriteInput(path, data, size)) return 0;
    Dialogs::ResetScript();
    ResetMapFileGlobals();
    ResetTileSourceGlobals();
    int cols = 0, rows = 0;
    QString info;
    ReadTileHeader(path, cols, rows, info);
    uvo_maps_struct first;
    first.SymbolSetFile = QStringLiteral("C:\\Sets\\uvo.set");
    TessellarMaps.assign(1, first);
    TessellarSourceFileName = QStringLiteral("C:\\Maps\\Other.qg3");
    ReadTileHeader(path, cols, rows, info);
    ResetMapFileGlobals();
    ResetTileSourceGlobals();
    Dialogs::ResetScript();
    return 0;
}
