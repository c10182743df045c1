// The map file's program-wide values, the line-definition section (shared with the default layer
// configuration and the line-definition file) and the test for older-format maps.
#include "core/Map_file.h"

#include "core/File_stuff.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

QString MapFileName;
QString TerrainSetFileName;
QString UnitSetFileName;
QString LinkFileName;
QString AltFileName;
QString LdfFileName;
QString ElevLinkFileName;
QString EcxFileName;
// The identity order 0..7, the same value ResetMapFileGlobals restores.
std::array<std::int32_t, 8> TerrainDrawSequence{0, 1, 2, 3, 4, 5, 6, 7};
std::vector<uvo_maps_struct> TessellarMaps;
stored_map_view MapFileView;

// Puts every map-file global back to its starting value, so no name or view of a previous map
// remains.
void ResetMapFileGlobals()
{
    MapFileName.clear();
    TerrainSetFileName.clear();
    UnitSetFileName.clear();
    LinkFileName.clear();
    AltFileName.clear();
    LdfFileName.clear();
    ElevLinkFileName.clear();
    EcxFileName.clear();
    TerrainDrawSequence = {0, 1, 2, 3, 4, 5, 6, 7};
    TessellarMaps.clear();
    MapFileView = {};
}

// ---- line definitions ----------------------------------------------------------------------------

namespace {

// Widths per definition beyond this are taken for damage (a definition carries one width per
// zoom level and one more).
constexpr std::int32_t kMaxLineDefValues = 1000;

// Consumes bytes up to and including the next 254 end mark, or to the end of the stream, so
// reading carries on after the section.
void SkipToEndMark(CStream* stream)
{
    for (;;) {
        const int b = ReadByte(stream);
        if (b == 254 || b < 0) return;
    }
}

}  // namespace

void WriteLineDefinitionsFrom(CStream* stream, const std::vector<linedefs_struct>& defs)
{
    // The number of widths comes from the first definition; with no definitions it is 0.
    const std::int32_t values = defs.empty() ? 0 : static_cast<std::int32_t>(defs[0].LineWidths.size());
    // The marked layout is always written: the marker, the width count, the definition count, the
    // definitions, then the 254 end mark.
    WriteUInt32BE(stream, LineDefsMarker);
    WriteUInt32BE(stream, values);
    WriteUInt32BE(stream, static_cast<std::int32_t>(defs.size()));
    for (const linedefs_struct& d : defs) {
        WriteStringBytes(stream, d.LineName);
        WriteUInt32BE(stream, d.PenStyle);
        WriteUInt32BE(stream, d.LineColour);
        // Every definition carries the first one's number of values.
        for (std::int32_t v = 0; v < values; ++v)
            WriteUInt32BE(stream, v < static_cast<std::int32_t>(d.LineWidths.size()) ? d.LineWidths[static_cast<std::size_t>(v)] : 0);
    }
    WriteByte(stream, 254);
}

void WriteLineDefinitions(CStream* stream)
{
    WriteLineDefinitionsFrom(stream, LineDefs);
}

// For callers that do not need to know whether the section was complete.
bool ReadLineDefinitions(CStream* stream, std::vector<linedefs_struct>& defs)
{
    bool intact = true;
    return ReadLineDefinitions(stream, defs, intact);
}

bool ReadLineDefinitions(CStream* stream, std::vector<linedefs_struct>& defs, bool& intact)
{
    intact = true;
    const std::int32_t first = static_cast<std::int32_t>(ReadUInt32BE(stream));
    // Without the marker, the first value is the count and each definition has 3 widths.
    std::int32_t values = 3;
    std::int32_t count = first;
    if (first >= LineDefsMarker) {
        values = static_cast<std::int32_t>(ReadUInt32BE(stream));
        count = static_cast<std::int32_t>(ReadUInt32BE(stream));
    }
    // Each definition takes at least its name's 0 byte, two ints and its values.
    const bool countOk = !StreamFailed(stream) && values >= 0 && values <= kMaxLineDefValues && count >= 0
                         && std::int64_t(count) * (9 + 4 * std::int64_t(values)) <= StreamBytesLeft(stream);
    defs.clear();
    // With 3 widths each definition needs at least 21 bytes, so 100 definitions need 2100 bytes
    // left; the product is formed in 64 bits so a huge count cannot wrap. On failure defs stays
    // empty and the stream moves past the end mark.
    if (!countOk) {
        intact = false;
        Dialogs::MessageBox(QStringLiteral("Warning"), QStringLiteral("Line Definitions Read Error."));
        SkipToEndMark(stream);
        // The result is always true; damage is reported only through intact and the warning.
        return true;
    }
    defs.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < defs.size(); ++i) {
        linedefs_struct& d = defs[i];
        // Widths start at 0, so each definition holds exactly values entries.
        d.LineWidths.assign(static_cast<std::size_t>(values), 0);
        d.LineName = ReadCString(stream, -1);
        d.PenStyle = static_cast<std::int32_t>(ReadUInt32BE(stream));
        d.LineColour = static_cast<std::int32_t>(ReadUInt32BE(stream));
        for (std::int32_t& w : d.LineWidths)
            w = static_cast<std::int32_t>(ReadUInt32BE(stream));
        if (StreamFailed(stream)) {
            intact = false;
            defs.resize(i);   // the file ended inside this definition: keep the complete ones
            break;
        }
    }
    // Without the end mark, the stream is moved on to the next 254, so the caller's next read
    // starts after the section.
    if (ReadByte(stream) != 254) {
        intact = false;
        Dialogs::MessageBox(QStringLiteral("Warning"), QStringLiteral("Line Definitions Read Error."));
        SkipToEndMark(stream);
    }
    return true;
}

// ---- older-format maps ------------------------------------------------------------------------

bool IsLegacyMapFile(const QString& path)
{
    // A .MAP extension in any case marks an older map; otherwise the first byte decides, and 253
    // means the older format while an unopenable file does not.
    if (ExtractFileExt(path).toUpper() == QLatin1String(".MAP")) return true;
    CStream* s = OpenCStream(path, "rb");
    if (!s) return false;
    const int first = ReadByte(s);
    CloseCStream(s);
    return first == 253;
}
