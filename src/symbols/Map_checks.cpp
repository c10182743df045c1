/*
 * Checks and repairs the base terrain of the map's hexes across its symbols layers, taken in draw
 * order. It lists the base terrain symbols of a hex, gives hexes that have none a chosen symbol,
 * and cuts hexes that have several down to one. Each repair writes one MemoLines entry per changed
 * hex, marks the map modified and shows map information. Line definitions are also sorted into
 * classes by words in their names, so a hex side of the same class as a given line type can be
 * found.
 */
#include "symbols/Map_checks.h"

#include "core/Layer_store.h"
#include "core/Location_items.h"
#include "platform/Dialogs.h"
#include "symbols/Symbol_ops.h"
#include "symbols/Symbol_sets.h"
#include "state/Window_notify.h"
#include "state/View_state.h"

#include <algorithm>

// Holds one line per hex changed by the last repair. The surface fill leaves it untouched when no
// hex lacks base terrain.
std::vector<QString> MemoLines;

void ResetMapChecksGlobals()
{
    MemoLines.clear();
}

namespace {

// Invalid slots in LayerDrawOrder and layers of any other type are skipped, and the draw order is
// kept.
std::vector<int> SymbolsLayersInDrawOrder()
{
    std::vector<int> layers;
    for (int slot : LayerDrawOrder)
        if (IsValidLayerSlot(slot) && MapLayers[static_cast<std::size_t>(slot)].LayerType == LayerSymbols) layers.push_back(slot);
    return layers;
}

// Gives an empty name when there is no terrain set or the index is outside it, so such a memo line
// ends after "To: ".
QString TerrainSymbolName(std::int32_t symbol)
{
    const symbol_data* set = SetOfKind(TerrainSetKind);
    if (!set || symbol < 0 || symbol >= static_cast<std::int32_t>(set->Symbols.size())) return QString();
    return set->Symbols[static_cast<std::size_t>(symbol)].Name;
}

// Null for an invalid layer, a negative location or one past the layer's hex lists, so callers
// simply skip that layer.
const map_ter_sym_struct* SymbolsAt(int layer, int location)
{
    if (!IsValidLayerSlot(layer) || location < 0) return nullptr;
    const layer_struct& l = MapLayers[static_cast<std::size_t>(layer)];
    if (static_cast<std::size_t>(location) >= l.HexSymbolLists.size()) return nullptr;
    return &l.HexSymbolLists[static_cast<std::size_t>(location)];
}

QString MemoLine(std::int32_t location, std::int32_t symbol)
{
    return QStringLiteral("Loc: ") + QString::number(location) + QStringLiteral(" Ground Terrain Set To: ") +
           TerrainSymbolName(symbol);
}

// The words of each class, in the order they are tried.
struct ClassWord {
    const char* word;
    int cls;
};
// ClassOfName returns the class of the first word that matches, so "RIVER ROAD" is class 1.
constexpr ClassWord kClassWords[] = {{"RIVER", 1}, {"STREAM", 1}, {"ROAD", 2}, {"TRAIL", 2},
                                     {"WALL", 3},  {"FENCE", 3},  {"EMBANKMENT", 4}};

int ClassOfName(const QString& name)
{
    const QString upper = name.toUpper();
    for (const ClassWord& w : kClassWords)
        if (upper.contains(QLatin1String(w.word))) return w.cls;
    return 0;
}

bool NameHasClassWord(const QString& name, int cls)
{
    const QString upper = name.toUpper();
    for (const ClassWord& w : kClassWords)
        if (w.cls == cls && upper.contains(QLatin1String(w.word))) return true;
    return false;
}

}  // namespace

// An empty layers vector is filled with the symbols layers and handed back, so callers that loop
// over every hex build it once. The symbols and symbolLayers vectors stay parallel, and symbols
// whose base terrain type is 0 are skipped.
int ListBaseTerrainInHex(int location, std::vector<int>& layers, std::vector<std::int32_t>& symbols,
                         std::vector<int>& symbolLayers)
{
    symbols.clear();
    symbolLayers.clear();
    if (layers.empty()) layers = SymbolsLayersInDrawOrder();
    for (int layer : layers) {
        const map_ter_sym_struct* list = SymbolsAt(layer, location);
        if (!list) continue;
        for (std::int32_t s : *list) {
            if (GetBaseTerrainType(s) == 0) continue;
            symbols.push_back(s);
            symbolLayers.push_back(layer);
        }
    }
    return static_cast<int>(symbols.size());
}

void ResolveBaseTerrainBySurface(std::int32_t symbol, std::vector<std::int32_t>& locations)
{
    locations.clear();
    std::vector<int> layers = SymbolsLayersInDrawOrder();
    if (layers.empty()) return;
    // The symbol goes to the first layer whose name starts with "Surface Terrain", or else to the
    // first symbols layer in draw order.
    int target = layers[0];
    for (int slot : layers)
        if (MapLayers[static_cast<std::size_t>(slot)].LayerName.startsWith(QLatin1String("Surface Terrain"))) {
            target = slot;
            break;
        }
    std::vector<std::int32_t> found;
    std::vector<int> foundLayers;
    for (std::int32_t h = 0; h < MapData.MapHexCount; ++h)
        if (ListBaseTerrainInHex(h, layers, found, foundLayers) == 0) locations.push_back(h);
    if (locations.empty()) return;
    MemoLines.clear();
    for (std::int32_t h : locations) {
        AppendHexSymbol(symbol, h, target);
        MemoLines.push_back(MemoLine(h, symbol));
    }
    MapModified = 1;
    ShowMapInformation();
}

void ResolveMultipleBaseTerrain()
{
    std::vector<int> layers = SymbolsLayersInDrawOrder();
    std::vector<std::int32_t> changed;
    std::vector<std::int32_t> kept;
    std::vector<std::int32_t> found;
    std::vector<int> foundLayers;
    for (std::int32_t h = 0; h < MapData.MapHexCount; ++h) {
        if (ListBaseTerrainInHex(h, layers, found, foundLayers) <= 1) continue;
        // Keeps the first symbol not named "Open", or the first one when all are: [Open, Forest,
        // Hill] keeps Forest. Every symbol is removed and the kept one is appended back on its own
        // layer, so exactly one remains.
        int keep = 0;
        for (std::size_t i = 0; i < found.size(); ++i)
            if (TerrainSymbolName(found[i]) != QLatin1String("Open")) {
                keep = static_cast<int>(i);
                break;
            }
        for (std::size_t i = 0; i < found.size(); ++i) RemoveHexSymbol(found[i], h, foundLayers[i]);
        const std::int32_t symbol = found[static_cast<std::size_t>(keep)];
        AppendHexSymbol(symbol, h, foundLayers[static_cast<std::size_t>(keep)]);
        changed.push_back(h);
        kept.push_back(symbol);
    }
    MemoLines.clear();
    if (changed.empty()) {
        Dialogs::MessageBox(QStringLiteral("Information"), QStringLiteral("No instances of multiple base terrain found."));
        return;
    }
    for (std::size_t i = 0; i < changed.size(); ++i) MemoLines.push_back(MemoLine(changed[i], kept[i]));
    MapModified = 1;
    ShowMapInformation();
}

int LineDefClass(int lineType)
{
    if (lineType < 0 || lineType >= static_cast<int>(LineDefs.size())) return 0;
    return ClassOfName(LineDefs[static_cast<std::size_t>(lineType)].LineName);
}

int ListLineDefsOfSameClass(int lineType, std::vector<int>& types)
{
    // The list always starts with lineType itself, even for class 0, and may hold it twice.
    // Members are tested against any word of the class, so "River Road" is class 1 here yet is
    // listed for class 2.
    types.clear();
    types.push_back(lineType);
    const int cls = LineDefClass(lineType);
    if (cls == 0) return 0;
    for (std::size_t i = 0; i < LineDefs.size(); ++i)
        if (NameHasClassWord(LineDefs[i].LineName, cls)) types.push_back(static_cast<int>(i));
    return cls;
}

// Returns the type of the first side in the hex's list that falls in the class. The types list is
// filled only once the layer and location have passed their checks.
int FindSameClassSideInHex(int lineType, int location, int layer, std::vector<int>& types)
{
    if (!IsValidLayerSlot(layer) || location < 0) return -1;
    const layer_struct& l = MapLayers[static_cast<std::size_t>(layer)];
    if (static_cast<std::size_t>(location) >= l.HexSideLists.size()) return -1;
    ListLineDefsOfSameClass(lineType, types);
    for (const hxside_struct& s : l.HexSideLists[static_cast<std::size_t>(location)])
        if (std::find(types.begin(), types.end(), s.SideType) != types.end()) return s.SideType;
    return -1;
}
