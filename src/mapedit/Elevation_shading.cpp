/*
 * Works out the span and the distinct values of an elevation layer's elevations, cuts that span
 * into bands, and writes one terrain symbol per location into a symbols layer named "Elevation
 * Shading", which it finds in the display order or makes. ElevationSpan and ListDistinctElevations
 * produce the minimum, maximum and values arguments that BuildElevationShading takes.
 * ElevationBandWidth is shared by the row display and the band builder, so both cut the span the
 * same way. The symbol list behind the shading is saved to and loaded from a link file of
 * big-endian 32-bit words through the file dialogs. The dialog functions read and set the shared
 * ElevLinkFileName.
 */
#include "mapedit/Elevation_shading.h"

#include "core/File_stuff.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Wait_cursor.h"
#include "state/View_state.h"
#include "symbols/Symbol_sets.h"

#include <algorithm>

namespace {

// Written as the first word of every link file; ReadElevationLinkFile keeps a list only when the
// file's first word equals it.
constexpr std::int32_t kElevationLinkFormat = 3;

// Null for an invalid slot or a layer of another kind. The pointer points into the layer store, so
// it is fetched again after a layer is added, as BuildElevationShading does.
const std::vector<std::int32_t>* ElevationsOf(int layer)
{
    if (!IsValidLayerSlot(layer) || MapLayers[static_cast<std::size_t>(layer)].LayerType != LayerElevation)
        return nullptr;
    return &MapLayers[static_cast<std::size_t>(layer)].HexElevations.Items();
}

// The elevations of the map's locations (those the layer holds).
std::size_t LocationsOf(const std::vector<std::int32_t>& elevations)
{
    // Only the first MapHexCount entries count, and a negative count counts as 0. A store shorter
    // than the count limits the result, so indexing up to it stays in range.
    return std::min(elevations.size(), static_cast<std::size_t>(std::max(0, MapData.MapHexCount)));
}

// Description and pattern pairs for the save dialog, separated by pipes.
const QString kLinkFilter = QStringLiteral("QEL Sym/Elev Link Files (*.QEX)|*.QEX|All Files (*.*)|*.*");

}  // namespace

void ElevationSpan(int layer, std::int32_t& minimum, std::int32_t& maximum)
{
    // Starting from 0 keeps 0 inside the span: elevations 5 to 20 give minimum 0 and maximum 20.
    minimum = 0;
    maximum = 0;
    const std::vector<std::int32_t>* elevations = ElevationsOf(layer);
    if (!elevations) return;
    const std::size_t n = LocationsOf(*elevations);
    for (std::size_t h = 0; h < n; ++h) {
        minimum = std::min(minimum, (*elevations)[h]);
        maximum = std::max(maximum, (*elevations)[h]);
    }
    // The clamp comes after the scan: a maximum of 40000 becomes 32000, and a minimum of -50000
    // becomes -32000.
    maximum = std::min(maximum, 32000);
    minimum = std::max(minimum, -32000);
}

std::vector<std::int32_t> ListDistinctElevations(int layer)
{
    std::vector<std::int32_t> values;
    const std::vector<std::int32_t>* elevations = ElevationsOf(layer);
    if (!elevations) return values;
    // Copies only the map's locations, then sorts and drops repeats: 3, 1, 3, 2 gives 1, 2, 3.
    values.assign(elevations->begin(), elevations->begin() + static_cast<std::ptrdiff_t>(LocationsOf(*elevations)));
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

float ElevationBandWidth(std::int32_t minimum, std::int32_t maximum, int symbols)
{
    // The difference is taken in int, then divided in single precision: minimum 0, maximum 100 and
    // 3 symbols give about 33.33.
    const float span = static_cast<float>(maximum - minimum);
    return symbols > 0 ? span / static_cast<float>(symbols) : span;
}

int ElevationRangePerSymbol(std::int32_t minimum, std::int32_t maximum, int symbols)
{
    // Truncates the band width: 100 over 3 symbols gives 33, and no symbols gives the whole span
    // of 100.
    return symbols > 0 ? static_cast<int>(ElevationBandWidth(minimum, maximum, symbols)) : maximum - minimum;
}

void ElevationBandOfRow(int row, int symbols, std::int32_t minimum, std::int32_t maximum, int& lo, int& hi)
{
    // For 3 rows over 0 to 100, row 1 gets lo = trunc(33.33) = 33 and hi = trunc(66.33) = 66.
    const double w = ElevationBandWidth(minimum, maximum, symbols);
    lo = static_cast<int>(row * w + minimum);
    hi = static_cast<int>(lo + w);
    // The last row is forced to end at the maximum, so truncation never leaves the top values
    // outside the shown bands.
    if (row == symbols - 1) hi = maximum;
}

int FindElevationShadingLayer()
{
    // LayerDrawOrder runs bottom first, so the lowest matching layer wins; slots that are not
    // valid are skipped.
    for (std::int32_t slot : LayerDrawOrder) {
        if (!IsValidLayerSlot(slot)) continue;
        const layer_struct& layer = MapLayers[static_cast<std::size_t>(slot)];
        if (layer.LayerType == LayerSymbols && layer.LayerName.toUpper() == QLatin1String("ELEVATION SHADING"))
            return slot;
    }
    return -1;
}

int BuildElevationShading(const std::vector<std::int32_t>& linked, const std::vector<std::int32_t>& values,
                          int elevationLayer, std::int32_t minimum, std::int32_t maximum)
{
    const std::vector<std::int32_t>* elevations = ElevationsOf(elevationLayer);
    // With no symbols or no elevation layer, it returns before the wait cursor appears or any
    // layer is looked up or made.
    if (linked.empty() || !elevations) return -1;
    // Shows the busy cursor until the function returns, on every path.
    const WaitCursor wait;
    int shading = FindElevationShadingLayer();
    if (shading < 0) {
        shading = NewSymbolsLayer();
        if (shading < 0) {
            Dialogs::MessageBox(QStringLiteral("Error"), QStringLiteral("Elevation Shading Layer Allocation Error."));
            return -1;
        }
        // Just above the base terrain (the lowest symbols layer of the display order), below the
        // symbols, lines, sides and labels drawn over it; at the bottom when there is none.
        auto at = std::find_if(LayerDrawOrder.begin(), LayerDrawOrder.end(), [shading](std::int32_t slot) {
            // The new slot itself is never taken as the base terrain.
            return slot != shading && slot >= 0 && static_cast<std::size_t>(slot) < MapLayers.size() &&
                   MapLayers[static_cast<std::size_t>(slot)].LayerType == LayerSymbols;
        });
        // Inserting after the first symbols layer puts the new layer directly above it; with no
        // symbols layer, the new layer goes first, which is the bottom.
        LayerDrawOrder.insert(at == LayerDrawOrder.end() ? LayerDrawOrder.begin() : at + 1, shading);
        // A new layer may have moved the store.
        elevations = ElevationsOf(elevationLayer);
    }
    // Taken only after any new layer is made, so adding that layer cannot leave this reference
    // stale.
    layer_struct& layer = MapLayers[static_cast<std::size_t>(shading)];
    layer.LayerName = QStringLiteral("Elevation Shading");
    const std::size_t hexes = LocationsOf(*elevations);
    // Grows the layer's lists to cover every location and never shrinks them.
    if (layer.HexSymbolLists.size() < hexes) layer.HexSymbolLists.resize(hexes);
    const int count = TerrainSymbolCount();
    // A valid symbol replaces the location's whole list with just that symbol. An index outside
    // the terrain set leaves the list as it was.
    const auto put = [&](std::size_t h, std::int32_t symbol) {
        if (symbol >= 0 && symbol < count) layer.HexSymbolLists[h] = {symbol};
    };
    const std::size_t n = linked.size();
    // Exact mode needs values to be ascending for lower_bound. With values {0, 10, 20} and linked
    // {7, 8, 9}, elevation 10 takes symbol 8, and elevation 15 matches no value and keeps its
    // list.
    if (values.size() == n) {
        for (std::size_t h = 0; h < hexes; ++h) {
            const auto at = std::lower_bound(values.begin(), values.end(), (*elevations)[h]);
            if (at != values.end() && *at == (*elevations)[h]) put(h, linked[static_cast<std::size_t>(at - values.begin())]);
        }
    } else {
        struct Band {
            std::int32_t symbol, lo, hi;
        };
        std::vector<Band> bands(n);
        // The width is computed in single precision, then widened to double.
        const double w = ElevationBandWidth(minimum, maximum, static_cast<int>(n));
        std::int32_t prev = minimum;
        for (std::size_t i = 0; i < n; ++i) {
            Band& b = bands[i];
            b.symbol = linked[i];
            // With minimum 0, maximum 100 and 3 symbols, the bands come out as 0 to 33, 33 to 66
            // and 66 to 99, before the last one is widened.
            b.lo = static_cast<std::int32_t>(static_cast<double>(i) * w + minimum);
            b.hi = static_cast<std::int32_t>(b.lo + w);
            // Lowers a band's start only when it would leave a gap above the previous band's end.
            // Equal bounds are allowed, and the first matching band takes them.
            if (b.lo > prev + 1) b.lo = prev + 1;
            prev = b.hi;
        }
        // The top band reaches maximum + 1 (101 in the example above), so the maximum always falls
        // in a band.
        bands.back().hi = maximum + 1;
        for (std::size_t h = 0; h < hexes; ++h) {
            const std::int32_t e = (*elevations)[h];
            // The first band that holds the elevation wins. An elevation below a clamped minimum
            // lies in no band and keeps its list.
            for (const Band& b : bands)
                if (b.lo <= e && e <= b.hi) {
                    put(h, b.symbol);
                    break;
                }
        }
    }
    // Set even when no location's list actually changed.
    MapModified = 1;
    return shading;
}

// ---- the link file -------------------------------------------------------------------------------

QByteArray ElevationLinkFileBytes(const std::vector<std::int32_t>& linked)
{
    QByteArray out;
    // Each word goes out as four bytes, most significant first; a negative value goes out as its
    // two's complement bits.
    const auto put = [&out](std::int32_t v) {
        const std::uint32_t u = static_cast<std::uint32_t>(v);
        for (int shift : {24, 16, 8, 0}) out.append(static_cast<char>((u >> shift) & 0xFF));
    };
    // Format word, then the count, then the entries: {5, 12} takes 16 bytes.
    put(kElevationLinkFormat);
    put(static_cast<std::int32_t>(linked.size()));
    for (std::int32_t s : linked) put(s);
    return out;
}

bool WriteElevationLinkFile(const QString& path, const std::vector<std::int32_t>& linked)
{
    return WriteFileSafely(ToLocalPath(path), ElevationLinkFileBytes(linked));
}

ElevationLinkRead ReadElevationLinkFile(const QString& path, std::vector<std::int32_t>& linked)
{
    CStream* s = OpenCStream(path, "rb");
    if (!s) return ElevationLinkRead::Unreadable;
    // Both header words are read before anything is checked; a short file shows up through
    // StreamFailed as Damaged.
    const std::int32_t format = static_cast<std::int32_t>(ReadUInt32BE(s));
    const std::int32_t n = static_cast<std::int32_t>(ReadUInt32BE(s));
    ElevationLinkRead result = ElevationLinkRead::Ignored;
    if (StreamFailed(s)) result = ElevationLinkRead::Damaged;
    else if (format == kElevationLinkFormat && n > 0) {
        // The count is checked against the file before anything is kept.
        if (std::int64_t(n) * 4 > StreamBytesLeft(s)) result = ElevationLinkRead::Damaged;
        else {
            // Entries are gathered in a local vector, so linked is replaced only when the whole
            // list reads without failure.
            std::vector<std::int32_t> read;
            for (std::int32_t i = 0; i < n; ++i) {
                const std::int32_t v = static_cast<std::int32_t>(ReadUInt32BE(s));
                // Negative entries are skipped, so the kept list can be shorter than the count.
                if (v >= 0) read.push_back(v);
            }
            if (StreamFailed(s)) result = ElevationLinkRead::Damaged;
            else {
                linked = std::move(read);
                result = ElevationLinkRead::Read;
            }
        }
    }
    // Reached on every path once the stream has opened.
    CloseCStream(s);
    return result;
}

int DropUnknownElevationLinks(std::vector<std::int32_t>& linked)
{
    const int count = TerrainSymbolCount();
    const std::size_t before = linked.size();
    // Against an empty terrain set, every entry is removed.
    std::erase_if(linked, [count](std::int32_t s) { return s < 0 || s >= count; });
    return static_cast<int>(before - linked.size());
}

QString DefaultElevationLinkFileName()
{
    // The terrain set's name is preferred over the map's. Only the extension is swapped, and the
    // result is stored back into the global.
    if (!LocalFileExists(ElevLinkFileName))
        ElevLinkFileName = ChangeFileExt(TerrainSetFileName.isEmpty() ? MapFileName : TerrainSetFileName,
                                         QStringLiteral(".QEX"));
    return ElevLinkFileName;
}

bool SaveElevationLinks(const std::vector<std::int32_t>& linked)
{
    const QString proposed = DefaultElevationLinkFileName();
    // The dialog starts in MapsFolder with only the file-name part of the proposed name.
    const QString chosen = Dialogs::SaveFile(QStringLiteral("Save Links As"), kLinkFilter, ToLocalPath(MapsFolder),
                                             ExtractFileName(proposed), QStringLiteral("QEX"));
    if (chosen.isEmpty()) return false;
    // The name is stored before the write, so a failed write still leaves ElevLinkFileName at the
    // chosen path.
    ElevLinkFileName = chosen;
    if (!WriteElevationLinkFile(chosen, linked)) {
        Dialogs::MessageBox(QStringLiteral("File Error"), QStringLiteral("Could not save the link file: ") + chosen);
        return false;
    }
    return true;
}

bool LoadElevationLinks(std::vector<std::int32_t>& linked)
{
    const QString start = ExtractFilePath(DefaultElevationLinkFileName());
    QString chosen;
    for (;;) {
        // Repeats until an existing file is chosen; cancelling, or any answer other than 1 to the
        // not-found box, returns false.
        chosen = Dialogs::OpenFile(QStringLiteral("Open Link File"),
                                   QStringLiteral("QEL Sym/Elev Link Files (*.QEX)|*.qex|All Files (*.*)|*.*"),
                                   ToLocalPath(start), QStringLiteral("qex"));
        if (chosen.isEmpty()) return false;
        if (LocalFileExists(chosen)) break;
        if (Dialogs::MessageBox(QStringLiteral("Error"), QStringLiteral("File not found."),
                                {QStringLiteral("Retry"), QStringLiteral("Cancel")}) != 1)
            return false;
    }
    switch (ReadElevationLinkFile(chosen, linked)) {
    case ElevationLinkRead::Unreadable:
        Dialogs::MessageBox(QStringLiteral("File Error"), QStringLiteral("Could not open the link file: ") + chosen);
        return false;
    case ElevationLinkRead::Damaged:
        Dialogs::MessageBox(QStringLiteral("File Error"),
                            QStringLiteral("The file %1 is damaged (symbol list) and was not read.").arg(chosen));
        return false;
    // Ignored leaves the name and the list as they were but still goes on to the cleaning step and
    // returns true.
    case ElevationLinkRead::Read: ElevLinkFileName = chosen; break;
    case ElevationLinkRead::Ignored: break;
    }
    // Runs after Read and Ignored alike, so even a list the file did not change is checked against
    // the current symbol set.
    const int removed = DropUnknownElevationLinks(linked);
    if (removed > 0)
        Dialogs::MessageBox(QStringLiteral("Warning"),
                            QString::number(removed) +
                                QStringLiteral(" symbols used as elevation links in the file were found to be  \n\r"
                                               "'Out of Bounds', in that they do not exist in the currently loaded  \n\r"
                                               "symbol set.  They entries have been deleted fromt he list."),
                            {QStringLiteral("OK")});
    return true;
}
