// Fuzzes the base-map list (".SML") of a map of the older format: each input becomes the list
// beside a small valid legacy map, which is then read and converted.
#include "fuzz_frame.inc"

#include "core/Layer_store.h"
#include "core/Legacy_map.h"
#include "core/Map_file.h"
#include "core/Reset_all.h"

namespace {

// A whole legacy map of 2 x 2 locations, version 215.
QByteArray SmallLegacyMap()
{
    QByteArray b;
    auto byte = [&](int v) { b.append(char(v)); };
    auto u16 = [&](int v) { byte(v / 250); byte(v % 250); };
    byte(253); byte(0); byte(215);
    b.append("small.set"); byte(0);
    byte(1); u16(2); u16(2); byte(254);
    for (int i = 0; i < 4; ++i) { u16(i); u16(63000); u16(1); byte(0); }
    byte(254);
    for (int s = 0; s < 2; ++s) { u16(0); byte(254); }   // texts, sides
    byte(0); byte(254);                                   // line types
    for (int s = 0; s < 3; ++s) { u16(0); byte(254); }   // attributes, sheets, lines
    for (int i = 0; i < 28; ++i) byte(0);                 // trailer 1
    byte(254); byte(0); byte(0); byte(254);               // trailers 2 and 3
    byte(0); u16(5); byte(0); byte(1);
    byte(0); for (int i = 0; i < 8; ++i) byte(i); u16(0); byte(0);
    for (int i = 0; i < 7; ++i) byte(1);
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QByteArray map = SmallLegacyMap();
    const QString mapPath = ProgramFolder + QStringLiteral("Small.MAP");
    const QString listPath = ProgramFolder + QStringLiteral("Small.SML");
    if (!WriteInput(mapPath, reinterpret_cast<const std::uint8_t*>(map.constData()), std::size_t(map.size()))) return 0;
    if (!WriteInput(listPath, data, size)) return 0;
    Dialogs::ResetScript();
    ResetLayerStoreGlobals();
    ResetMapFileGlobals();
    MapFileName = mapPath;
    if (LoadLegacyMap() == 1 && !ConvertLegacyMapToLayers()) std::abort();
    ClearMapLinkData();
    ResetLayerStoreGlobals();
    ResetMapFileGlobals();
    Dialogs::ResetScript();
    return 0;
}
