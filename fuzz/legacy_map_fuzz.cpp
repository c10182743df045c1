// Fuzzes the reader of maps of the older format: each input is read as a ".MAP" (the first byte
// odd: the input is split at the offset its next two bytes give, the rest becoming the base-map
// list ".SML" beside it), converted to layers when it parses, and the result written as a map.
#include "fuzz_frame.inc"

#include "core/Layer_store.h"
#include "core/Legacy_map.h"
#include "core/Map_file.h"
#include "core/Reset_all.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString map = ProgramFolder + QStringLiteral("Fuzz.MAP");
    const QString list = ProgramFolder + QStringLiteral("Fuzz.SML");
    QFile::remove(list);
    std::size_t mapSize = size;
    if (size >= 3 && (data[0] & 1)) {
        const std::size_t cut = 3 + ((std::size_t(data[1]) << 8) | data[2]);
        mapSize = std::min(size, cut);
        if (!WriteInput(list, data + mapSize, size - mapSize)) return 0;
        data += 3;
        mapSize -= 3;
    }
    if (!WriteInput(map, data, mapSize)) return 0;
    Dialogs::ResetScript();
    ResetLayerStoreGlobals();
    ResetMapFileGlobals();
    ResetResetAllGlobals();
    MapFileName = map;
    legacy_map_document doc;
    if (ParseLegacyMapFile(map, doc)) {
        CommitLegacyMapDocument(doc);
        if (ConvertLegacyMapToLayers()) WriteMapFile(ProgramFolder + QStringLiteral("Back.qm3"));
    }
    ClearMapLinkData();
    ResetLayerStoreGlobals();
    ResetMapFileGlobals();
    Dialogs::ResetScript();
    return 0;
}
