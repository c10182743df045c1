/*
 * Numbers locations by their symbol pattern, lists and cycles a location's symbols, turns placed
 * symbols into random symbols of the same name, switches all layers of one type on or off, and
 * gives a sketch object its own bitmap copy. GatherHexSymbols is the shared reader: it collects
 * the distinct symbols over the visible symbols layers of LayerDrawOrder. RebuildHexGroupNumbers,
 * ListHexSymbols and CycleHexSymbol therefore all see the same sorted list. HexGroupNumbers holds
 * only what the last RebuildHexGroupNumbers call found, so it must be rebuilt after the layers
 * change. Name matching uses the first terrain symbol set.
 */
#include "symbols/Placed_symbols.h"

#include "core/Layer_store.h"
#include "platform/Graphics.h"
#include "platform/Random.h"
#include "symbols/Symbol_sets.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <unordered_map>

// Sized to MapHexCount by each rebuild; it is empty until the first rebuild and after
// ResetPlacedSymbolsGlobals.
std::vector<std::int32_t> HexGroupNumbers;

void ResetPlacedSymbolsGlobals() { HexGroupNumbers.clear(); }

namespace {

// A slot out of range counts as not visible, so a caller may index MapLayers with the slot once
// this returns true.
bool IsVisibleSymbolsLayer(std::int32_t slot)
{
    if (!IsValidLayerSlot(slot)) return false;
    const layer_struct& l = MapLayers[static_cast<std::size_t>(slot)];
    return l.LayerType == LayerSymbols && l.LayerVisible;
}

// The distinct symbols of a location, ascending, gathered into `out` (cleared first).
void GatherHexSymbols(int location, std::vector<std::int32_t>& out)
{
    out.clear();
    if (location < 0) return;
    // The cast is reached only after the negative check above, so h is never a wrapped negative
    // value.
    const auto h = static_cast<std::size_t>(location);
    for (std::int32_t slot : LayerDrawOrder) {
        if (!IsVisibleSymbolsLayer(slot)) continue;
        const layer_struct& l = MapLayers[static_cast<std::size_t>(slot)];
        // A layer whose per-location lists are shorter than the map contributes nothing for the
        // missing locations instead of being indexed past its end.
        if (h >= l.HexSymbolLists.size()) continue;
        const map_ter_sym_struct& list = l.HexSymbolLists[h];
        out.insert(out.end(), list.begin(), list.end());
    }
    // Sorting and then unique removes duplicates both across layers and within one list: the lists
    // {5, 2} and {2, 7} give {2, 5, 7}.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// Mixes the key's length with each entry and multiplies before each xor, so order counts: {1, 2}
// and {2, 1} usually hash differently. Keys that collide are still told apart by the map's vector
// equality.
struct KeyHash {
    std::size_t operator()(const std::vector<std::int64_t>& key) const noexcept
    {
        std::size_t h = key.size();
        for (std::int64_t v : key) h = h * 1000003u ^ std::hash<std::int64_t>()(v);
        return h;
    }
};

}  // namespace

void RebuildHexGroupNumbers()
{
    // A negative hex count is treated as zero, which leaves HexGroupNumbers empty.
    const int count = std::max(0, MapData.MapHexCount);
    HexGroupNumbers.assign(static_cast<std::size_t>(count), 0);

    // SymbolNamesEqual is an equivalence: equal indices, or two valid symbols of one name. Every
    // valid symbol stands for its name's class, any other index for itself, so two locations
    // match exactly when their lists of classes are equal.
    std::vector<std::int64_t> classOf;
    // With no terrain set loaded, classOf stays empty and every symbol index becomes its own class
    // through classKey.
    if (!TerrainSymbolSets.empty()) {
        const auto& symbols = TerrainSymbolSets[0].Symbols;
        classOf.resize(symbols.size());
        QHash<QString, std::int64_t> names;
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            auto it = names.find(symbols[i].Name);
            // Class ids count distinct names in the order they are first seen: names A, B, A give
            // the classes 0, 1, 0.
            if (it == names.end()) it = names.insert(symbols[i].Name, static_cast<std::int64_t>(names.size()));
            classOf[i] = it.value();
        }
    }
    const auto classKey = [&](std::int32_t s) -> std::int64_t {
        if (s >= 0 && static_cast<std::size_t>(s) < classOf.size()) return classOf[static_cast<std::size_t>(s)];
        // Indices outside the terrain set map above 2^40, beyond any name class, so each one
        // equals only itself. For example, -1 gives 2^40 - 1.
        return (std::int64_t(1) << 40) + s;
    };

    std::unordered_map<std::vector<std::int64_t>, std::int32_t, KeyHash> numbers;
    std::vector<std::int32_t> list;
    std::vector<std::int64_t> key;
    // Numbering starts at 1 because 0 marks a location without symbols.
    std::int32_t next = 1;
    for (int h = 0; h < count; ++h) {
        GatherHexSymbols(h, list);
        // A location with no symbols keeps its 0 and uses up no number.
        if (list.empty()) continue;
        key.clear();
        for (std::int32_t s : list) key.push_back(classKey(s));
        // try_emplace inserts only a new key, so the first location with a pattern fixes its
        // number and later locations reuse it. Patterns A, B, A in location order give 1, 2, 1.
        auto [it, added] = numbers.try_emplace(key, next);
        if (added) ++next;
        HexGroupNumbers[static_cast<std::size_t>(h)] = it->second;
    }
}

void ListHexSymbols(int location, std::vector<std::int32_t>& out) { GatherHexSymbols(location, out); }

int CycleHexSymbol(int location, int symbol)
{
    std::vector<std::int32_t> list;
    ListHexSymbols(location, list);
    if (list.empty()) return symbol;
    // p stays 0 when the symbol is not in the list, so the scan starts at the first entry.
    int p = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == symbol) {
            p = static_cast<int>(i);
            break;
        }
    // When the symbol is the last entry, the scan restarts at 0 to wrap. With {3, 5, 8}, the
    // symbol 8 gives 3; the symbol 5 starts at its own entry, skips it and gives 8.
    const int start = p == static_cast<int>(list.size()) - 1 ? 0 : p;
    for (std::size_t i = static_cast<std::size_t>(start); i < list.size(); ++i)
        if (list[i] != symbol) return list[i];
    return symbol;
}

// Gathers every index of the first terrain set whose name matches exactly, the symbol's own index
// included, and picks one by PlayRandom over that count.
int RandomSameNameSymbol(int symbol)
{
    if (TerrainSymbolSets.empty()) return symbol;
    const auto& symbols = TerrainSymbolSets[0].Symbols;
    if (symbol < 0 || static_cast<std::size_t>(symbol) >= symbols.size()) return symbol;
    const QString& name = symbols[static_cast<std::size_t>(symbol)].Name;
    std::vector<std::int32_t> same;
    for (std::size_t i = 0; i < symbols.size(); ++i)
        if (symbols[i].Name == name) same.push_back(static_cast<std::int32_t>(i));
    if (same.empty()) return symbol;
    return same[static_cast<std::size_t>(PlayRandom(static_cast<int>(same.size())))];
}

void RandomizeTerrainSymbols(int scope, int symbol)
{
    std::vector<std::int32_t> layers;
    // Scope 1 takes CurrentLayer as it is; if it is invalid or not a symbols layer, the checks in
    // the loop below drop it.
    if (scope == 1) {
        layers.push_back(CurrentLayer);
    } else {
        for (std::int32_t slot : LayerDrawOrder) {
            if (!IsValidLayerSlot(slot) || MapLayers[static_cast<std::size_t>(slot)].LayerType != LayerSymbols) continue;
            // Scope 2 keeps the current layer even when it is hidden, and a hidden current layer
            // is listed only once.
            if (scope == 2 && !MapLayers[static_cast<std::size_t>(slot)].LayerVisible && slot != CurrentLayer) continue;
            layers.push_back(slot);
        }
    }
    for (std::int32_t slot : layers) {
        if (!IsValidLayerSlot(slot)) continue;
        layer_struct& l = MapLayers[static_cast<std::size_t>(slot)];
        if (l.LayerType != LayerSymbols) continue;
        // Only locations that exist in both the layer's lists and the map's count are touched.
        const std::size_t n = std::min(l.HexSymbolLists.size(), static_cast<std::size_t>(std::max(0, MapData.MapHexCount)));
        for (std::size_t h = 0; h < n; ++h)
            for (std::int32_t& e : l.HexSymbolLists[h])
                if (symbol < 0 || e == symbol) e = RandomSameNameSymbol(e);
    }
}

bool IsLayerTypeVisible(int layerType)
{
    // Only layers listed in LayerDrawOrder are considered; a layer that is not in the draw order
    // never counts as visible.
    for (std::int32_t slot : LayerDrawOrder)
        if (IsValidLayerSlot(slot)) {
            const layer_struct& l = MapLayers[static_cast<std::size_t>(slot)];
            if (l.LayerType == layerType && l.LayerVisible) return true;
        }
    return false;
}

void SetLayerTypeVisible(int layerType, bool on)
{
    for (std::int32_t slot : LayerDrawOrder)
        if (IsValidLayerSlot(slot)) {
            layer_struct& l = MapLayers[static_cast<std::size_t>(slot)];
            // The flag is stored as 1 or 0.
            if (l.LayerType == layerType) l.LayerVisible = on ? 1 : 0;
        }
}

int CopySketchObjectBitmap(const TBitmap* bitmap, int object, int layer)
{
    if (!IsValidLayerSlot(layer)) return 0;
    auto& objects = MapLayers[static_cast<std::size_t>(layer)].LayerObjects;
    if (object < 0 || static_cast<std::size_t>(object) >= objects.size()) return 0;
    vectortype_struct& obj = objects[static_cast<std::size_t>(object)];
    obj.ObjectBitmap.reset();   // a copied record shares its source's bitmap: nothing is freed here
    // A null bitmap gives a 0 x 0 copy, and an empty source gives a blank copy of its own size; in
    // both cases the object still gets a bitmap and the result is 1.
    auto copy = std::make_shared<TBitmap>(bitmap ? bitmap->Width() : 0, bitmap ? bitmap->Height() : 0, pf24bit);
    if (bitmap && !bitmap->Empty()) {
        copy->Canvas()->CopyMode = cmSrcCopy;
        copy->Canvas()->Draw(0, 0, bitmap);
    }
    // The object holds the only reference to the new copy.
    obj.ObjectBitmap = std::move(copy);
    return 1;
}
