// Fuzzes the reader of the tile-map source file (".qg3"), with the component list it fills checked
// against what the assembly relies on.
#include "fuzz_frame.inc"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "mapstruct/Tile_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = ProgramFolder + QStringLiteral("Set.qg3");
    if (!WriteInput(path, data, size)) return 0;
    Dialogs::ResetScript();
    ResetMapFileGlobals();
    ResetTileSourceGlobals();
    const int result = ReadTessellarSource(path);
    for (const uvo_maps_struct& m : TessellarMaps) {
        const bool placedOk = (m.ColOffset >= 0 && m.ColOffset < MaxMapHexCount) || m.ColOffset == OffMapHex;
        if (!placedOk || !MapSizeAllowed(m.Cols, m.Rows) || m.GridKind < 1 || m.GridKind > 3 || (m.Flip & ~1) != 0 ||
            (m.Mirror & ~1) != 0 || m.TileFile.contains(QLatin1Char('/')))
            std::abort();
    }
    if (result == 1 && TessellarMaps.empty()) std::abort();
    ResetMapFileGlobals();
    ResetTileSourceGlobals();
    Dialogs::ResetScript();
    return 0;
}
