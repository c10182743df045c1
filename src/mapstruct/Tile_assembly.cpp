#include "mapstruct/Tile_assembly.h"

#include "core/Hex_layout.h"
#include "core/Layer_store.h"
#include "core/Location_items.h"
#include "symbols/Map_checks.h"
#include "core/Map_file.h"
#include "core/Link_tables.h"
#include "mapstruct/Tile_seams.h"
#include "platform/Dialogs.h"
#include "platform/Random.h"
#include "symbols/Symbol_ops.h"
#include "symbols/Symbol_sets.h"
#include "state/View_state.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <utility>

namespace {

layer_struct& L(int slot) { return MapLayers[static_cast<std::size_t>(slot)]; }

bool IsTileSlot(const layer_struct& l) { return l.OwnerTag == -1 && IsUsedLayer(l.LayerType); }
bool CarriesContent(const layer_struct& l) { return l.LayerType >= LayerSymbols && l.LayerType <= LayerText; }

// Moves the per-location content of a layer into a layout of `newCount` locations: the content of
// old location k goes to dest(k), or is dropped for -1 (or a place outside the new layout).
void Relayout(layer_struct& l, int newCount, const std::function<int(int)>& dest)
{
    const auto n = static_cast<std::size_t>(std::max(newCount, 0));
    auto move = [&](auto& lists, auto empty) {
        std::remove_reference_t<decltype(lists)> out(n, empty);
        for (std::size_t k = 0; k < lists.size(); ++k) {
            const int d = dest(static_cast<int>(k));
            if (d >= 0 && static_cast<std::size_t>(d) < n) out[static_cast<std::size_t>(d)] = std::move(lists[k]);
        }
        lists = std::move(out);
    };
    switch (l.LayerType) {
    case LayerSymbols: move(l.HexSymbolLists, map_ter_sym_struct{}); break;
    case LayerHexLines: move(l.HexLineLists, map_hexline_type_struct{}); break;
    case LayerHexSides: move(l.HexSideLists, map_hexside_type_struct{}); break;
    case LayerElevation: move(l.HexElevations, std::int32_t{0}); break;
    case LayerText: move(l.HexTextLists, map_text_type_struct{}); break;
    // No entries per location.
    case LayerFree:
    case LayerGrid:
    case LayerImage:
    case LayerStoredImage:
    case LayerObjects: break;
    }
}

// The side entries of a layer, each bit sent to its new place and bit by `remap` (cols wide,
// rows high). A bit sent off the tile is dropped.
void RemapSides(layer_struct& l, int cols, int rows,
                const std::function<void(int r, int c, int bit, int& dr, int& dc, int& newBit)>& remap)
{
    std::vector<map_hexside_type_struct> out(l.HexSideLists.size());
    for (std::size_t k = 0; k < l.HexSideLists.size(); ++k) {
        const int r = static_cast<int>(k) / cols, c = static_cast<int>(k) % cols;
        for (const hxside_struct& e : l.HexSideLists[k]) {
            // The bits of one entry that land at one place stay one entry there.
            std::vector<std::pair<std::size_t, std::uint8_t>> parts;
            for (int bit = 1; bit <= 128; bit <<= 1) {
                if ((e.SideBits & bit) == 0) continue;
                int dr = 0, dc = 0, nb = bit;
                remap(r, c, bit, dr, dc, nb);
                const int nr = r + dr, nc = c + dc;
                if (nr < 0 || nr >= rows || nc < 0 || nc >= cols) continue;
                const std::size_t to = static_cast<std::size_t>(nr) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(nc);
                if (to >= out.size()) continue;
                auto at = std::find_if(parts.begin(), parts.end(), [to](const auto& p) { return p.first == to; });
                if (at == parts.end()) parts.emplace_back(to, static_cast<std::uint8_t>(nb));
                else at->second = static_cast<std::uint8_t>(at->second | nb);
            }
            for (const auto& [to, bits] : parts) out[to].push_back({e.SideType, bits});
        }
    }
    l.HexSideLists = std::move(out);
}

// The layers of a tile file as the reader left them in their slots (in slot order, which is the
// file's order: each slot the reader takes is the first free one), with the reader's version.
struct KeptTile {
    std::vector<layer_struct> layers;
    std::int32_t version = 0;
};

KeptTile KeepTileSlots()
{
    KeptTile t;
    t.version = MapFileVersion;
    for (const layer_struct& l : MapLayers)
        if (l.OwnerTag == -1) t.layers.push_back(l);
    return t;
}

// Puts the kept layers into slots taken as the reader takes them; the last placement of the file
// gives them up instead of copying them.
void PlaceKeptTile(KeptTile& t, bool last)
{
    MapFileVersion = t.version;
    for (layer_struct& l : t.layers) {
        const int slot = AllocLayerSlot();
        if (slot < 0) return;
        if (last) MapLayers[static_cast<std::size_t>(slot)] = std::move(l);
        else MapLayers[static_cast<std::size_t>(slot)] = l;
    }
}

template <typename F>
void ForEachTileSlot(F f)
{
    for (std::size_t s = 0; s < MapLayers.size(); ++s)
        if (IsTileSlot(MapLayers[s]) && CarriesContent(MapLayers[s])) f(MapLayers[s]);
}

// The target location of source location (r, c) of the component; -1 beyond the target.
template <typename F>
void ForEachMergedLocation(int component, std::size_t sourceCount, std::size_t targetCount, F f)
{
    if (component < 0 || static_cast<std::size_t>(component) >= TessellarMaps.size()) return;
    const uvo_maps_struct& m = TessellarMaps[static_cast<std::size_t>(component)];
    const std::int64_t cols = MapData.MapCols;
    for (std::int64_t r = 0; r < m.Rows; ++r)
        for (std::int64_t c = 0; c < m.Cols; ++c) {
            const std::int64_t k = r * m.Cols + c;
            if (k >= static_cast<std::int64_t>(sourceCount)) continue;
            const std::int64_t t = (std::int64_t(m.RowOffset) + r) * cols + m.ColOffset + c;
            if (t < 0 || t >= static_cast<std::int64_t>(targetCount)) continue;
            f(static_cast<std::size_t>(k), static_cast<std::size_t>(t));
        }
}

// The map's entry a row below the one being written, asked for ahead of time (only a hint to the
// processor): a tile's rows lie a whole map row apart in the map's layers.
template <class T>
void AskForRowBelow(const std::vector<T>& lists, std::size_t t)
{
    const std::size_t below = t + static_cast<std::size_t>(std::max(MapData.MapCols, 0));
    if (below < lists.size()) __builtin_prefetch(lists.data() + below, 1);
}

// The map's layer of the type and exact name (the first in slot order); -1 when there is none.
int FindMergeLayer(LayerKind type, const QString& name)
{
    for (std::size_t s = 0; s < MapLayers.size(); ++s) {
        const layer_struct& l = MapLayers[s];
        if (l.OwnerTag >= 0 && l.LayerType == type && l.LayerName == name) return static_cast<int>(s);
    }
    return -1;
}

// A placement neither flipped nor mirrored of a kept tile whose every layer has its map layer
// already (an earlier placement of the file made them) and holds no texts: its lists are copied
// from the kept layers straight into the map's, as placing the tile in slots and merging them
// would leave them, without the copy in slots between. False, changing nothing, for any other.
bool MergeKeptTileInPlace(int component, const KeptTile& t)
{
    std::vector<int> targets;
    targets.reserve(t.layers.size());
    for (const layer_struct& l : t.layers) {
        // Only what the merge copies: symbols, lines, sides and elevations; grids, pictures,
        // stored-only images and sketches merge nothing.
        if (l.LayerType == LayerText) return false;
        if (l.LayerType < LayerSymbols || l.LayerType > LayerImage) {
            targets.push_back(-1);
            continue;
        }
        const int target = FindMergeLayer(l.LayerType, l.LayerName);
        if (target < 0) return false;
        targets.push_back(l.LayerType <= LayerElevation ? target : -1);
    }
    MapFileVersion = t.version;
    for (std::size_t i = 0; i < t.layers.size(); ++i) {
        if (targets[i] < 0) continue;
        const layer_struct& from = t.layers[i];
        layer_struct& to = L(targets[i]);
        auto copy = [&](const auto& source, auto& lists, auto holds) {
            auto& target = lists.Edit();
            ForEachMergedLocation(component, source.size(), target.size(), [&](std::size_t k, std::size_t at) {
                AskForRowBelow(target, at);
                if (holds(source[k])) target[at] = source[k];
            });
        };
        auto notEmpty = [](const auto& list) { return !list.empty(); };
        switch (from.LayerType) {
        case LayerSymbols: copy(from.HexSymbolLists, to.HexSymbolLists, notEmpty); break;
        case LayerHexLines: copy(from.HexLineLists, to.HexLineLists, notEmpty); break;
        case LayerHexSides: copy(from.HexSideLists, to.HexSideLists, notEmpty); break;
        // An elevation of 0 never writes.
        case LayerElevation: copy(from.HexElevations, to.HexElevations, [](std::int32_t v) { return v != 0; }); break;
        case LayerFree:
        case LayerText:
        case LayerGrid:
        case LayerImage:
        case LayerStoredImage:
        case LayerObjects: break;
        }
    }
    return true;
}

}  // namespace

// ---- size ----------------------------------------------------------------------------------------

int TessellarMapColumns()
{
    std::int64_t best = -1;
    for (const uvo_maps_struct& m : TessellarMaps)
        if (m.ColOffset != OffMapHex) best = std::max<std::int64_t>(best, std::int64_t(m.ColOffset) + m.Cols);
    return static_cast<int>(std::min<std::int64_t>(best, 1 << 30));
}

int TessellarMapRows()
{
    const bool hexColumns = MapGridKind() == GridHexColumns;
    std::int64_t best = -1;
    for (const uvo_maps_struct& m : TessellarMaps)
        if (m.RowOffset != OffMapHex) {
            const int extra = hexColumns && m.Flip != 0 && m.Mirror == 0 ? 1 : 0;
            best = std::max<std::int64_t>(best, std::int64_t(m.RowOffset) + m.Rows + extra);
        }
    return static_cast<int>(std::min<std::int64_t>(best, 1 << 30));
}

// ---- merging ---------------------------------------------------------------------------------------

int FindOrCreateMergeLayer(int slot)
{
    if (!IsValidLayerSlot(slot)) return -1;
    const LayerKind type = L(slot).LayerType;
    const QString name = L(slot).LayerName;
    if (const int found = FindMergeLayer(type, name); found >= 0) return found;
    int made = -1;
    if (type >= LayerSymbols && type <= LayerText) made = NewLayerOfType(type);
    else if (type == LayerImage) made = NewImageLayer();  // empty: the pictures stay the tile's
    else if (type == LayerGrid) made = slot;              // the tile's grid layer becomes the map's
    else return -1;
    if (made < 0) return -1;
    LayerDrawOrder.push_back(made);
    layer_struct& l = L(made);
    l.OwnerTag = 1;
    l.LayerVisible = 1;
    l.LayerName = name;
    return made;
}

void MergeSymbolsLayer(int component, int source, int target)
{
    if (!IsValidLayerSlot(source) || !IsValidLayerSlot(target)) return;
    const uvo_maps_struct& m = TessellarMaps[static_cast<std::size_t>(component)];
    // Only a flipped or mirrored tile has symbols to exchange for their variants.
    const bool turned = m.Flip != 0 || m.Mirror != 0;
    auto& from = L(source).HexSymbolLists;
    std::vector<map_ter_sym_struct>& to = L(target).HexSymbolLists.Edit();
    ForEachMergedLocation(component, from.size(), to.size(), [&](std::size_t k, std::size_t t) {
        AskForRowBelow(to, t);
        if (from[k].empty()) return;
        to[t] = std::move(from[k]);
        if (turned) SwapHexSymbolsForRotation(target, static_cast<int>(t), m.Flip != 0, m.Mirror != 0);
    });
}

namespace {

// A source list (or value) that holds something replaces the target's; it moves (each source
// location has one place in the map, and the tile's slot is freed after merging).
template <typename Lists, typename Holds>
void MergeReplacing(int component, Lists& from, Lists& lists, Holds holds)
{
    auto& to = lists.Edit();
    ForEachMergedLocation(component, from.size(), to.size(), [&](std::size_t k, std::size_t t) {
        AskForRowBelow(to, t);
        if (holds(from[k])) to[t] = std::move(from[k]);
    });
}

bool NotEmpty(const auto& list) { return !list.empty(); }

}  // namespace

void MergeHexLinesLayer(int component, int source, int target)
{
    if (IsValidLayerSlot(source) && IsValidLayerSlot(target))
        MergeReplacing(component, L(source).HexLineLists, L(target).HexLineLists, [](const auto& l) { return NotEmpty(l); });
}

void MergeHexSidesLayer(int component, int source, int target)
{
    if (IsValidLayerSlot(source) && IsValidLayerSlot(target))
        MergeReplacing(component, L(source).HexSideLists, L(target).HexSideLists, [](const auto& l) { return NotEmpty(l); });
}

void MergeElevationLayer(int component, int source, int target)
{
    // An elevation of 0 never writes.
    if (IsValidLayerSlot(source) && IsValidLayerSlot(target))
        MergeReplacing(component, L(source).HexElevations, L(target).HexElevations, [](std::int32_t v) { return v != 0; });
}

void MergeTextLayer(int component, int source, int target)
{
    if (!IsValidLayerSlot(source) || !IsValidLayerSlot(target)) return;
    const std::size_t fromCount = L(source).HexTextLists.size();
    // A text layer may have no lists yet: it gets one empty list per location.
    if (L(target).HexTextLists.size() < static_cast<std::size_t>(MapData.MapHexCount))
        L(target).HexTextLists.resize(static_cast<std::size_t>(MapData.MapHexCount));
    const std::size_t toCount = L(target).HexTextLists.size();
    ForEachMergedLocation(component, fromCount, toCount, [&](std::size_t k, std::size_t t) {
        if (!L(source).HexTextLists[k].empty()) CopyTextHex(source, target, static_cast<int>(k), static_cast<int>(t));
    });
}

// ---- mirror and flip -------------------------------------------------------------------------------

void MirrorLineMasks(std::uint8_t& maskA, std::uint8_t& maskB)
{
    const std::uint8_t a = maskA, b = maskB;
    // maskA: N 0x01, NE 0x04, E 0x10, SE 0x40; maskB: NW 0x02, W 0x08, SW 0x20, S 0x80.
    maskA = static_cast<std::uint8_t>((a & ~0x54) | (b & 0x02 ? 0x04 : 0) | (b & 0x08 ? 0x10 : 0) | (b & 0x20 ? 0x40 : 0));
    maskB = static_cast<std::uint8_t>((b & ~0x2A) | (a & 0x04 ? 0x02 : 0) | (a & 0x10 ? 0x08 : 0) | (a & 0x40 ? 0x20 : 0));
}

void FlipLineMasks(std::uint8_t& maskA, std::uint8_t& maskB)
{
    const std::uint8_t a = maskA, b = maskB;
    maskA = static_cast<std::uint8_t>((a & ~0x45) | (b & 0x80 ? 0x01 : 0) | (a & 0x40 ? 0x04 : 0) | (a & 0x04 ? 0x40 : 0));
    maskB = static_cast<std::uint8_t>((b & ~0xA2) | (a & 0x01 ? 0x80 : 0) | (b & 0x20 ? 0x02 : 0) | (b & 0x02 ? 0x20 : 0));
}

void MirrorTileLayers(int cols, int rows)
{
    if (cols <= 0 || rows <= 0) return;
    ForEachTileSlot([&](layer_struct& l) {
        // Column C-2-j goes to j+1 on even rows and to j on odd rows; the last column is dropped.
        Relayout(l, cols * rows, [cols](int k) {
            const int r = k / cols, c = k % cols;
            if (c == cols - 1) return -1;
            const int j = cols - 2 - c;
            return r * cols + (r % 2 == 0 ? j + 1 : j);
        });
        if (l.LayerType == LayerHexLines) {
            for (auto& list : l.HexLineLists)
                for (hxline_struct& e : list) MirrorLineMasks(e.MaskA, e.MaskB);
        } else if (l.LayerType == LayerHexSides) {
            RemapSides(l, cols, rows, [](int r, int c, int bit, int& dr, int& dc, int& nb) {
                const bool oddRow = r % 2 != 0, oddCol = c % 2 != 0;
                switch (bit) {
                case 16: dc = 1; break;                                   // west, hex rows
                case 8: dr = 1; dc = oddRow ? 1 : 0; nb = 32; break;      // south-west, hex rows
                case 32: dr = -1; dc = oddRow ? 1 : 0; nb = 8; break;     // north-west, hex rows
                case 1: if (oddCol) dc = 1; else { dr = 1; dc = 1; } nb = 2; break;  // south-west, hex columns
                case 2: if (oddCol) { dr = -1; dc = 1; } else dc = 1; nb = 1; break; // north-west, hex columns
                case 64: dc = 1; break;                                   // west, squares
                default: break;
                }
            });
        }
    });
}

void FlipTileLayers(int cols, int rows, bool growRows)
{
    if (cols <= 0 || rows <= 0) return;
    ForEachTileSlot([&](layer_struct& l) {
        Relayout(l, cols * rows, [cols, rows](int k) {
            const int r = k / cols, c = k % cols;
            return (rows - 1 - r) * cols + c;
        });
        if (l.LayerType == LayerHexLines) {
            for (auto& list : l.HexLineLists)
                for (hxline_struct& e : list) FlipLineMasks(e.MaskA, e.MaskB);
        } else if (l.LayerType == LayerHexSides) {
            RemapSides(l, cols, rows, [](int, int, int bit, int& dr, int&, int& nb) {
                switch (bit) {
                case 1: nb = 2; break;
                case 2: nb = 1; break;
                case 4: dr = 1; break;
                case 8: nb = 32; break;
                case 32: nb = 8; break;
                case 128: dr = 1; break;
                default: break;
                }
            });
        }
        if (growRows) {
            Relayout(l, cols * (rows + 1), [cols](int k) {
                const int r = k / cols, c = k % cols;
                return (c % 2 == 0 ? r + 1 : r) * cols + c;
            });
        }
    });
}

// ---- components --------------------------------------------------------------------------------------

int ComponentAtHex(int location)
{
    const int cols = MapData.MapCols, rows = MapData.MapRows;
    if (cols <= 0 || location < 0) return 0;
    const std::int64_t r = location / cols, c = location % cols;
    for (int i = static_cast<int>(TessellarMaps.size()) - 1; i >= 0; --i) {
        const uvo_maps_struct& m = TessellarMaps[static_cast<std::size_t>(i)];
        if (m.ColOffset == OffMapHex || m.RowOffset == OffMapHex) continue;
        const std::int64_t c1 = std::min<std::int64_t>(std::int64_t(m.ColOffset) + m.Cols, cols);
        const std::int64_t r1 = std::min<std::int64_t>(std::int64_t(m.RowOffset) + m.Rows, rows);
        if (c >= m.ColOffset && c < c1 && r >= m.RowOffset && r < r1) return i;
    }
    return 0;
}

// ---- null terrain ------------------------------------------------------------------------------------

void FillNullTerrain()
{
    CurrentLayer = -1;
    int shading = -1, elevation = -1;
    for (std::int32_t s : LayerDrawOrder) {
        if (!IsValidLayerSlot(s)) continue;
        const layer_struct& l = L(s);
        if (l.OwnerTag != 1) continue;
        if (shading < 0 && l.LayerType == LayerSymbols && l.LayerName.toUpper() == QLatin1String("ELEVATION SHADING")) shading = s;
        if (elevation < 0 && l.LayerType == LayerElevation && l.LayerName == QLatin1String("Elevation")) elevation = s;
    }
    if (shading < 0 || elevation < 0) return;

    // The symbol lists of every symbols layer of the draw order, bottom first, with their slots.
    struct SymbolsLayer { int slot; std::vector<map_ter_sym_struct>* lists; };
    std::vector<SymbolsLayer> layers;
    for (std::int32_t s : LayerDrawOrder)
        if (IsValidLayerSlot(s) && L(s).LayerType == LayerSymbols) layers.push_back({s, &L(s).HexSymbolLists.Edit()});
    // Whether each terrain symbol is a base terrain, looked up once by its name.
    const int symbolCount = TerrainSymbolCount();
    std::vector<std::uint8_t> base(static_cast<std::size_t>(std::max(symbolCount, 0)));
    for (int s = 0; s < symbolCount; ++s) base[static_cast<std::size_t>(s)] = GetBaseTerrainType(s) != 0 ? 1 : 0;
    auto isBase = [&](std::int32_t s) { return s >= 0 && s < symbolCount && base[static_cast<std::size_t>(s)] != 0; };
    auto hasBase = [&](std::size_t h) {
        for (const SymbolsLayer& layer : layers)
            if (h < layer.lists->size())
                for (std::int32_t s : (*layer.lists)[h])
                    if (isBase(s)) return true;
        return false;
    };

    // The base-terrain symbols of every neighbour, in layer and then list order, are the
    // candidates; of a neighbour holding two, one of them 96 ("Marsh"), only the other counts.
    struct Candidate { std::int32_t symbol; int neighbour; int layer; };
    std::vector<int> neighbours;
    std::vector<Candidate> candidates;
    auto& shade = L(shading).HexSymbolLists;
    auto& elev = L(elevation).HexElevations;
    const int count = MapData.MapHexCount;
    // Each location's list lies in a block of its own, and a location without base terrain
    // reads those of its neighbours in the next row: the lists of the location past the one
    // below are asked for while this one is looked at (only a hint to the processor).
    const std::size_t ahead = static_cast<std::size_t>(std::max(MapData.MapCols, 0)) + 1;
    for (int h = 0; h < count; ++h) {
        const auto hh = static_cast<std::size_t>(h);
        for (const SymbolsLayer& layer : layers)
            if (hh + ahead < layer.lists->size()) __builtin_prefetch((*layer.lists)[hh + ahead].data());
        if (hasBase(hh)) continue;
        candidates.clear();
        GetHexNeighbours(h, neighbours);
        for (int n : neighbours) {
            if (n < 0 || n >= count) continue;
            const std::size_t first = candidates.size();
            int with96 = 0;
            for (const SymbolsLayer& layer : layers) {
                if (static_cast<std::size_t>(n) >= layer.lists->size()) continue;
                for (std::int32_t s : (*layer.lists)[static_cast<std::size_t>(n)])
                    if (isBase(s)) {
                        candidates.push_back({s, n, layer.slot});
                        with96 += s == 96 ? 1 : 0;
                    }
            }
            if (candidates.size() - first == 2 && with96 == 1)
                candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(candidates[first].symbol == 96 ? first : first + 1));
        }
        if (candidates.empty()) continue;
        const Candidate& pick = candidates[static_cast<std::size_t>(PlayRandom(static_cast<int>(candidates.size())))];
        const auto nn = static_cast<std::size_t>(pick.neighbour);
        auto& own = L(pick.layer).HexSymbolLists;
        if (hh < own.size()) own[hh] = {pick.symbol};
        // A neighbour without a shading symbol leaves the location's shading as it is.
        if (hh < shade.size() && nn < shade.size() && !shade[nn].empty()) shade[hh] = {shade[nn].front()};
        if (hh < elev.size() && nn < elev.size()) elev[hh] = elev[nn];
    }
}

// ---- the assembly ------------------------------------------------------------------------------------

void FreeTileSlots()
{
    for (std::size_t s = 0; s < MapLayers.size(); ++s)
        if (MapLayers[s].OwnerTag == -1) FreeLayer(static_cast<int>(s));
}

bool BuildTessellarMap(int adjustNull, int connectSeams, int addOverlays)
{
    const int cols = TessellarMapColumns();
    const int rows = TessellarMapRows();
    if (cols < 0 || rows < 0) return false;
    QString refusal;
    if (!MapSizeAllowed(cols, rows, &refusal)) {
        Dialogs::ShowMessage(QStringLiteral("Error"), refusal);
        return false;
    }
    const QString fileName = MapFileName;
    const std::uint8_t loaded = MapData.MapLoaded;
    const int grid = MapGridKind();

    // 1. The names and switches of the layers shown now.
    std::vector<std::pair<QString, std::uint8_t>> shown;
    for (std::int32_t s : LayerDrawOrder)
        if (IsValidLayerSlot(s)) shown.emplace_back(L(s).LayerName, L(s).LayerVisible);

    // 2.
    ClearMapLayers();
    MapData.MapLoaded = loaded;
    MapData.MapCols = cols;
    MapData.MapRows = rows;
    MapData.MapHexCount = cols * rows;
    CurrentLayer = -1;

    // 3. A file placed more than once is read once: the layers read are kept until its last
    // placement, and each later placement takes them as the reader would have made them.
    std::vector<std::size_t> placementsLeft(TessellarMaps.size(), 0);
    {
        std::unordered_map<QString, std::size_t> seen;
        for (std::size_t i = TessellarMaps.size(); i-- > 0;)
            placementsLeft[i] = seen[TessellarMaps[i].TileFile]++;
    }
    std::unordered_map<QString, KeptTile> kept;
    bool built = true;
    for (std::size_t i = 0; i < TessellarMaps.size() && built; ++i) {
        uvo_maps_struct& m = TessellarMaps[i];
        const int keepCols = m.Cols, keepRows = m.Rows;
        MapFileName = m.TileFile;
        const bool flip = m.Flip != 0, mirror = m.Mirror != 0;
        if (const auto k = kept.find(m.TileFile); k != kept.end()) {
            const bool last = placementsLeft[i] == 0;
            if (!last && !flip && !mirror && MergeKeptTileInPlace(static_cast<int>(i), k->second)) continue;
            PlaceKeptTile(k->second, last);
            if (last) kept.erase(k);
        } else if (LoadMapLayersForMerge() != 1) {
            FreeTileSlots();  // a tile that cannot be read adds nothing
            continue;
        } else if (placementsLeft[i] > 0) {
            kept.emplace(m.TileFile, KeepTileSlots());
        }
        if (flip && mirror) {
            if (grid == GridHexRows) {
                FlipTileLayers(m.Cols, m.Rows, false);
                MirrorTileLayers(m.Cols, m.Rows);
            }
        } else if (mirror) {
            MirrorTileLayers(m.Cols, m.Rows);
            if (grid == GridHexColumns) m.Rows += 1;
        } else if (flip) {
            FlipTileLayers(m.Cols, m.Rows, grid == GridHexColumns);
            if (grid == GridHexColumns) m.Rows += 1;
        }
        for (std::size_t s = 0; s < MapLayers.size(); ++s) {
            if (MapLayers[s].OwnerTag != -1) continue;
            const LayerKind type = MapLayers[s].LayerType;
            if (type < LayerSymbols || type > LayerImage) continue;
            const int slot = static_cast<int>(s);
            const int target = FindOrCreateMergeLayer(slot);
            if (target < 0) {
                Dialogs::ShowMessage(QStringLiteral("Error"), QStringLiteral("Merge Error on Layer Type ") + QString::number(type));
                built = false;
                break;
            }
            const int c = static_cast<int>(i);
            switch (type) {
            case LayerSymbols: MergeSymbolsLayer(c, slot, target); break;
            case LayerHexLines: MergeHexLinesLayer(c, slot, target); break;
            case LayerHexSides: MergeHexSidesLayer(c, slot, target); break;
            case LayerElevation: MergeElevationLayer(c, slot, target); break;
            case LayerText: MergeTextLayer(c, slot, target); break;
            case LayerFree:
            case LayerGrid:
            case LayerImage:
            case LayerStoredImage:
            case LayerObjects: break;
            }
            if (type != LayerGrid || target != slot) FreeLayer(slot);
        }
        FreeTileSlots();
        m.Cols = keepCols;
        m.Rows = keepRows;
    }
    MapFileName = fileName;
    if (!built) return false;

    // 4. The switches by name (the last recorded of a name wins); elevation layers off.
    for (std::int32_t s : LayerDrawOrder) {
        layer_struct& l = L(s);
        for (const auto& [name, on] : shown)
            if (name == l.LayerName) l.LayerVisible = on;
        if (l.LayerType == LayerElevation) l.LayerVisible = 0;
    }
    // 5, 6.
    if (adjustNull == 1) FillNullTerrain();
    if (TessellarMaps.size() >= 2 && connectSeams == 1) JoinTessellarSeams(addOverlays);
    return true;
}

int WriteAssembledMap(const QString& path)
{
    MapKind = 1;
    // The view is the composer's working view, not part of what the tiles make.
    const std::int32_t view = ViewTopLeftHex, zoom = ZoomPercent;
    ViewTopLeftHex = 0;
    ZoomPercent = 100;
    const int written = WriteMapFile(path);
    ViewTopLeftHex = view;
    ZoomPercent = zoom;
    return written;
}
