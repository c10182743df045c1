/*
 * Converts hex-line and hex-side entries into terrain symbols through LineSymbolLinks:
 * per-grid-kind bit tables turn a mask byte into configuration numbers, and a configuration
 * indexes the type's link row to give a symbol. GenerateLineSideSymbols writes into one given
 * layer with a duplicate check. The overlay path pairs OverlayLayerChoice, which lazily caches the
 * lowest symbols layer holding each symbol and may append a new layer, with OverlayRun, which
 * precomputes the results for all 256 mask bytes and appends through that choice.
 */
#include "mapedit/Overlay_symbols.h"

#include "core/Hex_layout.h"
#include "core/Link_tables.h"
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
    // Rows are indexed by grid kind; the first row is empty, and within a row the pairs are in the
    // order ConfigurationOf tests them.
    static const BitTable kinds[4] = {{},
                                      {{0x01, 3}, {0x04, 4}, {0x40, 5}},
                                      {{0x04, 4}, {0x10, 5}, {0x40, 6}},
                                      {{0x01, 2}, {0x04, 3}, {0x10, 4}, {0x40, 5}}};
    return kinds[IsGridKind(gridKind) ? gridKind : NoGridKind];
}

const BitTable& MaskBBits(int gridKind)
{
    // On kind 2 bit 0x02 is listed last, so mask B 0x22 gives 7 from 0x20 and then 3 from 0x02,
    // ending at 3.
    static const BitTable kinds[4] = {{},
                                      {{0x80, 6}, {0x20, 7}, {0x02, 8}},
                                      {{0x20, 7}, {0x08, 8}, {0x02, 3}},
                                      {{0x80, 6}, {0x20, 7}, {0x08, 8}, {0x02, 9}}};
    return kinds[IsGridKind(gridKind) ? gridKind : NoGridKind];
}

// The last listed bit that is set wins, 0 when none is. Example on kind 1, mask A 0x05: 0x01 gives
// 3, then 0x04 gives 4, so 4.
int ConfigurationOf(const BitTable& bits, std::uint8_t mask)
{
    int c = 0;
    for (const auto& [bit, configuration] : bits)
        if (mask & bit) c = configuration;
    return c;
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
    std::vector<map_ter_sym_struct>& lists = MapLayers[static_cast<std::size_t>(layer)].HexSymbolLists.Edit();
    return static_cast<std::size_t>(location) < lists.size() ? &lists[static_cast<std::size_t>(location)] : nullptr;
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
    // Column c of a grid kind's row is the bit of side configuration c; zero entries never match.
    // Example on kind 2, mask 0x28: sides {0, 2}.
    static const std::array<std::array<int, 3>, 4> bits = {{{0, 0, 0}, {0x01, 0x02, 0x04}, {0x08, 0x10, 0x20}, {0x40, 0x80, 0}}};
    if (!IsGridKind(gridKind)) return;
    for (int c = 0; c < 3; ++c) {
        const int bit = bits[static_cast<std::size_t>(gridKind)][static_cast<std::size_t>(c)];
        if (bit != 0 && (mask & bit)) sides.push_back(c);
    }
}

void SideMaskToSides(int mask, std::vector<int>& sides) { SideMaskToSides(MapGridKind(), mask, sides); }

int LinkedConfigSymbol(int type, int configuration)
{
    // Negative or out-of-range indices give -1 before any indexing, as does a stored symbol
    // outside the terrain set.
    if (type < 0 || static_cast<std::size_t>(type) >= LineSymbolLinks.size() || configuration < 0) return -1;
    const std::vector<std::int32_t>& row = LineSymbolLinks[static_cast<std::size_t>(type)].Symbols;
    if (static_cast<std::size_t>(configuration) >= row.size()) return -1;
    const std::int32_t symbol = row[static_cast<std::size_t>(configuration)];
    return symbol >= 0 && symbol < TerrainSymbolCount() ? symbol : -1;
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
    // Skips a missing link, a location past the destination's lists, or a symbol already listed
    // there; the last check also keeps a line whose two masks link to the same symbol from placing
    // it twice.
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
            // Stops at the first location the source layer has no list for, even when MapHexCount
            // is larger.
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
    // A run that only met symbols already present leaves the map unmodified.
    if (placed > 0) MapModified = 1;
    return placed;
}

// ---- the overlay layers ------------------------------------------------------------------------

void OverlayLayerChoice::Build()
{
    // Set first so Build runs once per choice object; holders recorded here are not rechecked
    // later, and only Placed updates them.
    built_ = true;
    candidates_ = OrderedLayersOfType(LayerSymbols);
    const int count = TerrainSymbolCount();
    firstHolder_.assign(static_cast<std::size_t>(count), -1);
    looked_.assign(static_cast<std::size_t>(count), 0);
    for (int slot : candidates_)
        if (overlay_ < 0 && MapLayers[static_cast<std::size_t>(slot)].LayerName.contains(QLatin1String("UvoSys Overlay")))
            overlay_ = slot;
    // Every symbol the link table can give is looked for in one pass over the layers, which ends
    // as soon as each has been found.
    int missing = 0;
    // Every distinct linked symbol is marked as looked for and counted; one held nowhere keeps
    // looked_ set, so LookFor never rescans it.
    for (const line_to_sym_link_struct& row : LineSymbolLinks)
        for (std::int32_t s : row.Symbols)
            if (s >= 0 && s < count && !looked_[static_cast<std::size_t>(s)]) {
                looked_[static_cast<std::size_t>(s)] = 1;
                ++missing;
            }
    const std::size_t hexes = static_cast<std::size_t>(std::max(0, MapData.MapHexCount));
    for (int slot : candidates_) {
        const std::vector<map_ter_sym_struct>& lists = MapLayers[static_cast<std::size_t>(slot)].HexSymbolLists.Items();
        const std::size_t n = std::min(hexes, lists.size());
        // Reads only locations below both MapHexCount and the layer's list count; because
        // candidates run bottom first, the first holder recorded is the lowest layer holding the
        // symbol.
        for (std::size_t h = 0; h < n && missing > 0; ++h)
            for (std::int32_t s : lists[h])
                if (s >= 0 && s < count && looked_[static_cast<std::size_t>(s)] && firstHolder_[static_cast<std::size_t>(s)] < 0) {
                    firstHolder_[static_cast<std::size_t>(s)] = slot;
                    --missing;
                }
        if (missing == 0) break;
    }
}

// The first candidate holding a symbol that the link table does not give.
void OverlayLayerChoice::LookFor(int symbol)
{
    // Marked before the scan so a symbol held nowhere is searched at most once; callers have
    // already checked its range.
    looked_[static_cast<std::size_t>(symbol)] = 1;
    const std::size_t hexes = static_cast<std::size_t>(std::max(0, MapData.MapHexCount));
    for (int slot : candidates_) {
        const std::vector<map_ter_sym_struct>& lists = MapLayers[static_cast<std::size_t>(slot)].HexSymbolLists.Items();
        const std::size_t n = std::min(hexes, lists.size());
        for (std::size_t h = 0; h < n; ++h)
            if (std::find(lists[h].begin(), lists[h].end(), symbol) != lists[h].end()) {
                firstHolder_[static_cast<std::size_t>(symbol)] = slot;
                return;
            }
    }
}

int OverlayLayerChoice::ChooseSlowly(int symbol)
{
    if (!built_) Build();
    // With no symbols layer nothing is created, not even the overlay layer.
    if (candidates_.empty()) return -1;
    // Symbols outside the terrain set skip the holder lookup and go to the overlay layer.
    if (symbol >= 0 && static_cast<std::size_t>(symbol) < firstHolder_.size()) {
        if (!looked_[static_cast<std::size_t>(symbol)]) LookFor(symbol);
        if (firstHolder_[static_cast<std::size_t>(symbol)] >= 0) return firstHolder_[static_cast<std::size_t>(symbol)];
    }
    if (overlay_ >= 0 || overlayFailed_) return overlay_;
    const int slot = NewSymbolsLayer();
    if (slot < 0) {
        overlayFailed_ = true;
        return -1;
    }
    MapLayers[static_cast<std::size_t>(slot)].LayerName = QStringLiteral("UvoSys Overlay");
    // Appending to the draw order puts the layer on top; as the last candidate it never beats a
    // lower layer already holding a symbol, and its holder entries are filled only through Placed.
    LayerDrawOrder.push_back(slot);
    candidates_.push_back(slot);
    overlay_ = slot;
    // Creating the layer marks the map modified even if nothing is placed in it.
    MapModified = 1;
    return slot;
}

int ChooseOverlayLayer(int symbol)
{
    OverlayLayerChoice choice;
    return choice.Choose(symbol);
}

namespace {

// One run of the overlay generation: the map's grid kind and layers, the mask tables and the
// link table read once. The symbols layers' lists are appended to in place: MapLayers has room
// for the one overlay layer a run may add, so no reference into it moves.
class OverlayRun {
public:
    explicit OverlayRun(OverlayLayerChoice& choice) : choice_(choice)
    {
        MapLayers.reserve(MapLayers.size() + 1);
        gridKind_ = MapGridKind();
        symbolCount_ = TerrainSymbolCount();
        // Each of the 256 mask bytes is converted once, so Lines and Sides index arrays instead of
        // walking the bit tables; on kind 3, sides_[0xC0] is {0, 1}.
        for (int m = 0; m < 256; ++m) {
            fromA_[static_cast<std::size_t>(m)] = static_cast<std::uint8_t>(ConfigurationOf(MaskABits(gridKind_), std::uint8_t(m)));
            fromB_[static_cast<std::size_t>(m)] = static_cast<std::uint8_t>(ConfigurationOf(MaskBBits(gridKind_), std::uint8_t(m)));
            std::vector<int> sides;
            SideMaskToSides(gridKind_, m, sides);
            for (int c : sides) sides_[static_cast<std::size_t>(m)].push_back(static_cast<std::uint8_t>(c));
        }
        for (int slot : OrderedLayersOfType(LayerHexLines))
            lineLists_.push_back(&MapLayers[static_cast<std::size_t>(slot)].HexLineLists.Items());
    }
    ~OverlayRun()
    {
        // The flag is settled once, when the run ends, and only if Place appended something.
        if (placed_) MapModified = 1;
    }

    int Symbol(int type, int configuration) const
    {
        // Like LinkedConfigSymbol but against the symbol count read at construction; a negative
        // index wraps to a huge size_t and fails the bound.
        if (static_cast<std::size_t>(type) >= LineSymbolLinks.size()) return -1;
        const std::vector<std::int32_t>& row = LineSymbolLinks[static_cast<std::size_t>(type)].Symbols;
        if (static_cast<std::size_t>(configuration) >= row.size()) return -1;
        const std::int32_t s = row[static_cast<std::size_t>(configuration)];
        return s >= 0 && s < symbolCount_ ? s : -1;
    }

    void Place(int symbol, int location)
    {
        if (symbol < 0) return;
        const int layer = choice_.Choose(symbol);
        if (layer < 0) return;
        std::vector<map_ter_sym_struct>& lists = MapLayers[static_cast<std::size_t>(layer)].HexSymbolLists.Edit();
        if (static_cast<std::size_t>(location) >= lists.size()) return;
        // No duplicate check: running over the same location again adds the symbol again.
        lists[static_cast<std::size_t>(location)].push_back(symbol);
        // Reporting the placement lets the next Choose of this symbol take the fast path, also
        // after it went to a newly created overlay layer.
        choice_.Placed(symbol, layer);
        placed_ = true;
    }

    void Lines(int location, int type)
    {
        if (location < 0) return;
        for (const std::vector<map_hexline_type_struct>* lists : lineLists_) {
            if (static_cast<std::size_t>(location) >= lists->size()) continue;
            for (const hxline_struct& e : (*lists)[static_cast<std::size_t>(location)]) {
                if (e.LineType != type) continue;
                if (const int c = fromA_[e.MaskA]) Place(Symbol(type, c), location);
                if (const int c = fromB_[e.MaskB]) Place(Symbol(type, c), location);
            }
        }
    }

    // Unlike Lines there is no type filter: every side entry at the location is converted.
    void Sides(int slot, int location)
    {
        const std::vector<map_hexside_type_struct>& lists = MapLayers[static_cast<std::size_t>(slot)].HexSideLists.Items();
        if (location < 0 || static_cast<std::size_t>(location) >= lists.size()) return;
        for (const hxside_struct& e : lists[static_cast<std::size_t>(location)])
            for (std::uint8_t c : sides_[e.SideBits]) Place(Symbol(e.SideType, c), location);
    }

private:
    OverlayLayerChoice& choice_;
    int gridKind_ = 0;
    int symbolCount_ = 0;
    bool placed_ = false;
    std::array<std::uint8_t, 256> fromA_{};
    std::array<std::uint8_t, 256> fromB_{};
    std::array<std::vector<std::uint8_t>, 256> sides_{};
    std::vector<const std::vector<map_hexline_type_struct>*> lineLists_;
};

bool LayersHoldEntries(int kind)
{
    for (int slot : OrderedLayersOfType(kind)) {
        const layer_struct& layer = MapLayers[static_cast<std::size_t>(slot)];
        const auto any = [](const auto& lists) {
            return std::any_of(lists.begin(), lists.end(), [](const auto& list) { return !list.empty(); });
        };
        if (kind == LayerHexSides ? any(layer.HexSideLists) : any(layer.HexLineLists)) return true;
    }
    return false;
}

}  // namespace

void ApplyLineSymbolLinks(int location, int type, OverlayLayerChoice& choice)
{
    // Each call makes a new run, redoing the mask tables, while the shared choice keeps its holder
    // cache between calls.
    OverlayRun run(choice);
    run.Lines(location, type);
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
    // One choice and one run serve the whole call; MapModified is settled when run is destroyed at
    // the end of this function.
    OverlayRun run(choice);
    // All sides are converted before any lines, layer by layer and within a layer in the order of
    // sideLocations.
    if (!sideLocations.empty() && LayersHoldEntries(LayerHexSides))
        for (int slot : OrderedLayersOfType(LayerHexSides))
            for (int h : sideLocations) run.Sides(slot, h);
    if (!lineLocations.empty() && LayersHoldEntries(LayerHexLines)) {
        const int types = static_cast<int>(LineDefs.size());
        // Every line type index below LineDefs.size() is tried at each location; Lines filters
        // entries by type.
        for (int h : lineLocations)
            for (int type = 0; type < types; ++type) run.Lines(h, type);
    }
}
