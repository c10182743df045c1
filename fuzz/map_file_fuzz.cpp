// Fuzzes the map file reader: each input is read as a map (mode 0), written back when it loads,
// restored as an undo snapshot over a small map (mode 2), and offered to the line-definition
// import (answered Yes).
#include "fuzz_frame.inc"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "view/View_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = ProgramFolder + QStringLiteral("Fuzz.qm3");
    if (!WriteInput(path, data, size)) return 0;
    Dialogs::ResetScript();
    ResetLayerStoreGlobals();
    ResetMapFileGlobals();
    MapFileName = path;
    if (ReadMapFile(0, path) == 1) WriteMapFile(ProgramFolder + QStringLiteral("Back.qm3"));

    ResetLayerStoreGlobals();
    MapData.MapCols = MapData.MapRows = 2;
    MapData.MapHexCount = 4;
    LayerDrawOrder = {NewSymbolsLayer()};
    ReadMapFile(2, path);

    Dialogs::QueueButton(1);
    ImportLineDefinitions(path);

    ResetLayerStoreGlobals();
    ResetMapFileGlobals();
    Dialogs::ResetScript();
    return 0;
}
