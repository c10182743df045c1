// Fuzzes the map file reader: each input is read as a map (mode 0), its pictures loaded (a small
// "pic.bmp" lies beside it, so that the image entries' counts and names reach the picture
// loader), written back when it loads, restored as an undo snapshot over a small map (mode 2),
// and offered to the line-definition import (answered Yes).
#include "fuzz_frame.inc"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "platform/Graphics.h"
#include "state/View_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = ProgramFolder + QStringLiteral("Fuzz.qm3");
    if (!WriteInput(path, data, size)) return 0;
    Dialogs::ResetScript();
    ResetLayerStoreGlobals();
    ResetMapFileGlobals();
    MapFileName = path;
    static const bool picture = [] {
        TBitmap pic(16, 12);
        pic.Canvas()->Brush.Color = 0x00C0C0;
        pic.Canvas()->FillRect(Rect(0, 0, 16, 12));
        return pic.SaveToFile(ProgramFolder + QStringLiteral("pic.bmp"));
    }();
    if (!picture) std::abort();
    if (ReadMapFile(0, path) == 1) {
        LoadImageLayerBitmaps(path);
        WriteMapFile(ProgramFolder + QStringLiteral("Back.qm3"));
    }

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
