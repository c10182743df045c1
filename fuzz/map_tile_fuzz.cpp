// Fuzzes the tile readers of the tile-map assembly: the header read of RegisterTileFromMapFile and
// the layer read of LoadMapLayersForMerge into spare slots beside an open map.
#include "fuzz_frame.inc"

#include "core/Layer_store.h"
#include "core/Map_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = ProgramFolder + QStringLiteral("Tile.qm3");
    if (!WriteInput(path, data, size)) return 0;
    Dialogs::ResetScript();
    ResetLayerStoreGlobals();
    ResetMapFileGlobals();
    MapData.MapCols = MapData.MapRows = 3;
    MapData.MapHexCount = 9;
    LayerDrawOrder = {NewSymbolsLayer()};
    MapFileName = path;
    RegisterTileFromMapFile();
    MapFileName = path;
    LoadMapLayersForMerge();
    ResetLayerStoreGlobals();
    ResetMapFileGlobals();
    Dialogs::ResetScript();
    return 0;
}
