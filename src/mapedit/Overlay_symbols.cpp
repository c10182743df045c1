#include "mapedit/Overlay_symbols.h"

#include "core/Hex_layout.h"
#include "mapedit/Link_tables.h"
#include "state/View_state.h"
#include "symbols/Symbol_sets.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using BitTable = std::vector<std::pair<std::uint8_t, int>>;

// Per grid kind: the bits of mask A and of mask B in test order, with their configurations.
const BitTable& MaskABits(int gridKind)
{
    static const BitTable kinds[4] = {{},
                                      {{0x01, 3}, {0x04, 4}, {0x40, 5}},
                                      {{0x04, 4}, {0x10, 5}, {0x40, 6}},
                                      {{0x01, 2}, {0x04, 3}, {0x10, 4}, {0x40, 5}}};
    return kinds[gridKind >= 1 && gridKind <= 3 ? gridKind : 0];
}

const BitTable& MaskBBits(int gridKind)
{
    static const BitTable kinds[4] = {{},
                                      {{0x80, 6}, {0x20, 7}, {0x02, 8}},
                                      {{0x20, 7}, {0x08, 8}, {0x02, 3}},
                                      {{0x80, 6}, {0x20, 7}, {0x08, 8}, {0x02, 9}}};
    return kinds[gridKind >= 1 && gridKind <= 3 ? gridKind : 0];
}

int ConfigurationOf(const BitTable& bits, std::uint8_t mask)
{
    int c = 0;
    for (const auto& [bit, configuration] : bits)
        if (mask & bit) c = configuration;
    return c;
}

int SymbolCount()
{
    return TerrainSymbolSets.empty() ? 0 : static_cast<int>(TerrainSymbolSets[0].Symbols.size());
}

std::vector<int> OrderedLayersOfType(int kind)
{
    std::vector<int> out;
    for (std::int32_t slot : LayerDrawOrder)
        if (IsValidLayerSlot(slot) && MapLayers[static_cast<std::size_t>(slot)].LayerType == kind) out.push_back(slot);
    return out;
}

// The symbol list of a location in a symbols layer; null beyond the layer's lists.
map_ter_sym_struct* SymbolsAt(int layer, int location)
{
    if (!IsValidLayerSlot(layer) || location < 0) return nullptr;
    std::vector<map_ter_sym_struct>& lists = MapLayers[static_cast<std::size_t>(layer)].HexSymbolLists;
    return static_cast<std::size_t>(location) < lists.size() ? &lists[static_cast<std::size_t>(location)] : nullptr;
}

// Appends the symbol at the location of its overlay layer.
bool PlaceOverlaySymbol(int symbol, int location, OverlayLayerChoice& choice)
{
    const int layer = choice.Choose(symbol);
    map_ter_sym_struct* list = SymbolsAt(layer, location);
    if (!list) return false;
    list->push_back(symbol);
    choice.Placed(symbol, layer);
    MapModified = 1;
    return true;
}

}  // namespace

void LineEntryConfigurations(int gridKind, const hxline_struct& entry, int& fromA, int& fromB)
{
    fromA = ConfigurationOf(MaskABits(gridKind), entry.MaskA);
    fromB = ConfigurationOf(MaskBBits(gridKind), entry.MaskB);
}

void SideMaskToSides(int gridKind, int mask, std::vector<int>& sides)
{
    sides.clear();
    static const std::array<std::array<int, 3>, 4> bits = {{{0, 0, 0}, {0x01, 0x02, 0x04}, {0x08, 0x10, 0x20}, {0x40, 0x80, 0}}};
    if (gridKind < 1 || gridKind > 3) return;
    for (int c = 0; c < 3; ++c) {
        const int bit = bits[static_cast<std::size_t>(gridKind)][static_cast<std::size_t>(c)];
        if (bit != 0 && (mask & bit)) sides.push_back(c);
    }
}

void SideMaskToSides(int mask, std::vector<int>& sides) { SideMaskToSides(MapGridKind(), mask, sides); }

int LinkedConfigSymbol(int type, int configuration)
{
    if (type < 0 || static_cast<std::size_t>(type) >= LineSymbolLinks.size() || configuration < 0) return -1;
    const std::vector<std::int32_t>& row = LineSymbolLinks[static_cast<std::size_t>(type)].Symbols;
    if (static_cast<std::size_t>(configuration) >= row.size()) return -1;
    const std::int32_t symbol = row[static_cast<std::size_t>(configuration)];
    return symbol >= 0 && symbol < SymbolCount() ? symbol : -1;
}

int GenerateLineSideSymbols(int mode, int source, int destination, const std::vector<int>& types)
{
    const int sourceKind = mode == 1 ? LayerHexLines : LayerHexSides;
    if (!IsValidLayerSlot(source) || !IsValidLayerSlot(destination)) return -1;
    const layer_struct& from = MapLayers[static_cast<std::size_t>(source)];
    if (from.LayerType != sourceKind || MapLayers[static_cast<std::size_t>(destination)].LayerType != LayerSymbols)
        return -1;
    std::array<bool, 256> chosen{};
    for (int t : types)
        if (t >= 0 && t < 256) chosen[static_cast<std::size_t>(t)] = true;
    const int gridKind = MapGridKind();
    int placed = 0;
    const auto put = [&](int type, int configuration, int location) {
        const int symbol = LinkedConfigSymbol(type, configuration);
        map_ter_sym_struct* list = SymbolsAt(destination, location);
        if (symbol < 0 || !list || std::find(list->begin(), list->end(), symbol) != list->end()) return;
        list->push_back(symbol);
        ++placed;
    };
    std::vector<int> sides;
    for (int h = 0; h < MapData.MapHexCount; ++h) {
        if (mode == 1) {
            if (static_cast<std::size_t>(h) >= from.HexLineLists.size()) break;
            for (const hxline_struct& e : from.HexLineLists[static_cast<std::size_t>(h)]) {
                if (!chosen[e.LineType]) continue;
                int a = 0, b = 0;
                LineEntryConfigurations(gridKind, e, a, b);
                if (a != 0) put(e.LineType, a, h);
                if (b != 0) put(e.LineType, b, h);
            }
        } else {
            if (static_cast<std::size_t>(h) >= from.HexSideLists.size()) break;
            for (const hxside_struct& e : from.HexSideLists[static_cast<std::size_t>(h)]) {
                if (!chosen[e.SideType]) continue;
                SideMaskToSides(gridKind, e.SideBits, sides);
                for (int c : sides) put(e.SideType, c, h);
            }
        }
    }
    if (placed > 0) MapModified = 1;
    return placed;
}

// ---- the overlay layers ------------------------------------------------------------------------

void OverlayLayerChoice::Build()
{
    built_ = true;
    candidates_ = OrderedLayersOfType(LayerSymbols);
    const int count = SymbolCount();
    firstHolder_.assign(static_cast<std::size_t>(count), -1);
    const std::size_t hexes = static_cast<std::size_t>(std::max(0, MapData.MapHexCount));
    for (int slot : candidates_) {
        const layer_struct& layer = MapLayers[static_cast<std::size_t>(slot)];
        const std::size_t n = std::min(hexes, layer.HexSymbolLists.size());
        for (std::size_t h = 0; h < n; ++h)
            for (std::int32_t s : layer.HexSymbolLists[h])
                if (s >= 0 && s < count && firstHolder_[static_cast<std::size_t>(s)] < 0)
                    firstHolder_[static_cast<std::size_t>(s)] = slot;
        if (overlay_ < 0 && layer.LayerName.contains(QLatin1String("UvoSys Overlay"))) overlay_ = slot;
    }
}

int OverlayLayerChoice::Choose(int symbol)
{
    if (!built_) Build();
    if (candidates_.empty()) return -1;
    if (symbol >= 0 && static_cast<std::size_t>(symbol) < firstHolder_.size() &&
        firstHolder_[static_cast<std::size_t>(symbol)] >= 0)
        return firstHolder_[static_cast<std::size_t>(symbol)];
    if (overlay_ >= 0 || overlayFailed_) return overlay_;
    const int slot = NewSymbolsLayer();
    if (slot < 0) {
        overlayFailed_ = true;
        return -1;
    }
    MapLayers[static_cast<std::size_t>(slot)].LayerName = QStringLiteral("UvoSys Overlay");
    LayerDrawOrder.push_back(slot);
    candidates_.push_back(slot);
    overlay_ = slot;
    MapModified = 1;
    return slot;
}

void OverlayLayerChoice::Placed(int symbol, int layer)
{
    if (symbol >= 0 && static_cast<std::size_t>(symbol) < firstHolder_.size() &&
        firstHolder_[static_cast<std::size_t>(symbol)] < 0)
        firstHolder_[static_cast<std::size_t>(symbol)] = layer;
}

int ChooseOverlayLayer(int symbol)
{
    OverlayLayerChoice choice;
    return choice.Choose(symbol);
}

namespace {

// The symbols of the line entries of the type at the location in the given hex-lines layers.
// They are gathered before any is placed: placing may add a layer, which moves MapLayers.
void ApplyLineLinksIn(const std::vector<int>& lineLayers, int location, int type, OverlayLayerChoice& choice,
                      std::vector<int>& symbols)
{
    if (location < 0) return;
    const int gridKind = MapGridKind();
    symbols.clear();
    for (int slot : lineLayers) {
        const std::vector<map_hexline_type_struct>& lists = MapLayers[static_cast<std::size_t>(slot)].HexLineLists;
        if (static_cast<std::size_t>(location) >= lists.size()) continue;
        for (const hxline_struct& e : lists[static_cast<std::size_t>(location)]) {
            if (e.LineType != type) continue;
            int a = 0, b = 0;
            LineEntryConfigurations(gridKind, e, a, b);
            for (int c : {a, b}) {
                const int symbol = c != 0 ? LinkedConfigSymbol(type, c) : -1;
                if (symbol >= 0) symbols.push_back(symbol);
            }
        }
    }
    for (int symbol : symbols) PlaceOverlaySymbol(symbol, location, choice);
}

}  // namespace

void ApplyLineSymbolLinks(int location, int type, OverlayLayerChoice& choice)
{
    std::vector<int> symbols;
    ApplyLineLinksIn(OrderedLayersOfType(LayerHexLines), location, type, choice, symbols);
}

void ApplyLineSymbolLinks(int location, int type)
{
    OverlayLayerChoice choice;
    ApplyLineSymbolLinks(location, type, choice);
}

void GenerateOverlaySymbols(const std::vector<int>& lineLocations, const std::vector<int>& sideLocations)
{
    if (LineSymbolLinks.empty() || (lineLocations.empty() && sideLocations.empty())) return;
    OverlayLayerChoice choice;
    const int gridKind = MapGridKind();
    const auto holdsEntries = [](int kind) {
        for (int slot : OrderedLayersOfType(kind)) {
            const layer_struct& layer = MapLayers[static_cast<std::size_t>(slot)];
            const auto any = [](const auto& lists) {
                return std::any_of(lists.begin(), lists.end(), [](const auto& list) { return !list.empty(); });
            };
            if (kind == LayerHexSides ? any(layer.HexSideLists) : any(layer.HexLineLists)) return true;
        }
        return false;
    };
    std::vector<int> symbols;
    if (!sideLocations.empty() && holdsEntries(LayerHexSides)) {
        std::vector<int> sides;
        for (int slot : OrderedLayersOfType(LayerHexSides)) {
            for (int h : sideLocations) {
                const std::vector<map_hexside_type_struct>& lists = MapLayers[static_cast<std::size_t>(slot)].HexSideLists;
                if (h < 0 || static_cast<std::size_t>(h) >= lists.size()) continue;
                symbols.clear();
                for (const hxside_struct& e : lists[static_cast<std::size_t>(h)]) {
                    SideMaskToSides(gridKind, e.SideBits, sides);
                    for (int c : sides) {
                        const int symbol = LinkedConfigSymbol(e.SideType, c);
                        if (symbol >= 0) symbols.push_back(symbol);
                    }
                }
                for (int symbol : symbols) PlaceOverlaySymbol(symbol, h, choice);
            }
        }
    }
    if (!lineLocations.empty() && holdsEntries(LayerHexLines)) {
        const std::vector<int> lineLayers = OrderedLayersOfType(LayerHexLines);
        const int types = static_cast<int>(LineDefs.size());
        for (int h : lineLocations)
            for (int type = 0; type < types; ++type) ApplyLineLinksIn(lineLayers, h, type, choice, symbols);
    }
}
