/*
 * Edits the map's layers and their place in the display order. It lists and swaps layers, adds,
 * renames, switches and deletes them, merges several layers of one kind into one, and moves or
 * removes chosen items between layers of one kind. LayerDrawOrder holds slots bottom first, while
 * the list given to the layer window holds them top first, and SetOrderFromListed reverses that
 * list back. Each change to the map sets MapModified, but setters that find the value already
 * equal leave the flag alone. Item lists are indexed by location, and a moved item stays at the
 * same location in the destination.
 */
#include "mapedit/Layer_work.h"

#include "core/Layer_store.h"
#include "core/Location_items.h"
#include "symbols/Symbol_sets.h"
#include "state/View_state.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// Null for an invalid slot; every caller here tests the result before using it.
layer_struct* Slot(int slot) { return IsValidLayerSlot(slot) ? &MapLayers[static_cast<std::size_t>(slot)] : nullptr; }

bool IsKind(int slot, int kind)
{
    const layer_struct* l = Slot(slot);
    return l && l->LayerType == kind;
}

// Only symbols, hex-line, hex-side and text layers are made; other kinds, and numbers that are no
// kind, give -1.
int NewLayerOfKind(int kind)
{
    if (!IsLayerKind(kind)) return -1;
    switch (static_cast<LayerKind>(kind)) {
    case LayerSymbols: return NewSymbolsLayer();
    case LayerHexLines: return NewHexLinesLayer();
    case LayerHexSides: return NewHexSidesLayer();
    case LayerText: return NewTextLayer();
    // Not a kind whose items are moved.
    case LayerFree:
    case LayerElevation:
    case LayerGrid:
    case LayerImage:
    case LayerStoredImage:
    case LayerObjects: break;
    }
    return -1;
}

QString TerrainName(int symbol)
{
    // Names come only from the first terrain set. A negative index, an index past the set, or
    // having no sets gives the empty name, which all unnamed symbols share.
    if (TerrainSymbolSets.empty() || symbol < 0) return QString();
    const auto& syms = TerrainSymbolSets[0].Symbols;
    return static_cast<std::size_t>(symbol) < syms.size() ? syms[static_cast<std::size_t>(symbol)].Name : QString();
}

QString LineName(int type)
{
    return type >= 0 && static_cast<std::size_t>(type) < LineDefs.size() ? LineDefs[static_cast<std::size_t>(type)].LineName
                                                                          : QString();
}

void RemoveFromOrder(int slot)
{
    // Erase-remove drops every occurrence of the slot.
    LayerDrawOrder.erase(std::remove(LayerDrawOrder.begin(), LayerDrawOrder.end(), slot), LayerDrawOrder.end());
}

}  // namespace

// ---- the display order -------------------------------------------------------------------------

std::vector<int> ListedLayersTopFirst() { return {LayerDrawOrder.rbegin(), LayerDrawOrder.rend()}; }

// Listed {5, 2, 0}, top first, becomes the order {0, 2, 5}; the map is marked modified only when
// that differs from the current order.
void SetOrderFromListed(const std::vector<int>& listed)
{
    const std::vector<std::int32_t> order(listed.rbegin(), listed.rend());
    if (order != LayerDrawOrder) MapModified = 1;
    LayerDrawOrder = order;
}

bool SwapListedLayers(std::vector<int>& listed, int i, int j)
{
    const int n = static_cast<int>(listed.size());
    // Equal or out-of-range indices are refused, and the order is left untouched.
    if (i == j || i < 0 || j < 0 || i >= n || j >= n) return false;
    std::swap(listed[static_cast<std::size_t>(i)], listed[static_cast<std::size_t>(j)]);
    SetOrderFromListed(listed);
    return true;
}

// ---- adding, naming, deleting -------------------------------------------------------------------

int AddNamedLayer(int kind, bool numberEvery)
{
    // On success the new slot goes on top of the display order.
    const int slot = NewLayerOfKind(kind);
    if (slot < 0) return -1;
    LayerDrawOrder.push_back(slot);
    // Symbols and text layers are always numbered, other kinds only with numberEvery. The count is
    // taken after the push, so it includes the new layer: the first one keeps its name and the
    // second gets " 2".
    if (numberEvery || kind == LayerSymbols || kind == LayerText) {
        const int n = CountOrderedLayersOfType(kind);
        if (n > 1) {
            layer_struct& l = MapLayers[static_cast<std::size_t>(slot)];
            l.LayerName += QLatin1Char(' ') + QString::number(n);
        }
    }
    MapModified = 1;
    return slot;
}

int AddEmptyImageLayer()
{
    // Filled in here as a hidden, empty image layer and put on top of the order.
    const int slot = AllocLayerSlot();
    if (slot < 0) return -1;
    layer_struct& l = MapLayers[static_cast<std::size_t>(slot)];
    l.LayerType = LayerImage;
    l.LayerVisible = 0;
    l.FromDefaultConfig = 0;
    l.LayerName = QStringLiteral("Image");
    l.LayerImages.clear();
    LayerDrawOrder.push_back(slot);
    MapModified = 1;
    return slot;
}

int AddObjectsLayerAt(int level)
{
    // The level is passed straight to NewObjectsLayer; the new layer goes on top.
    const int slot = NewObjectsLayer(level);
    if (slot < 0) return -1;
    LayerDrawOrder.push_back(slot);
    MapModified = 1;
    return slot;
}

bool DeleteLayerKeepOrder(int slot)
{
    // Refuses the current layer and free slots. The slot is freed first, then taken out of the
    // order.
    if (!Slot(slot) || slot == CurrentLayer || MapLayers[static_cast<std::size_t>(slot)].LayerType == LayerFree)
        return false;
    FreeLayer(slot);
    RemoveFromOrder(slot);
    MapModified = 1;
    return true;
}

void SetLayerName(int slot, const QString& name)
{
    layer_struct* l = Slot(slot);
    // Leaves MapModified alone when the name is unchanged; the setters below follow the same rule.
    if (!l || l->LayerName == name) return;
    l->LayerName = name;
    MapModified = 1;
}

void SetLayerDescription(int slot, const QString& text)
{
    layer_struct* l = Slot(slot);
    if (!l || l->LayerDescription == text) return;
    l->LayerDescription = text;
    MapModified = 1;
}

void SetLayerOn(int slot, bool on)
{
    layer_struct* l = Slot(slot);
    // Compares as booleans, so any nonzero stored value counts as on.
    if (!l || (l->LayerVisible != 0) == on) return;
    l->LayerVisible = on ? 1 : 0;
    MapModified = 1;
}

void SetLayerZoomRange(int slot, int from, int to)
{
    layer_struct* l = Slot(slot);
    if (!l || (l->ZoomFromPercent == from && l->ZoomToPercent == to)) return;
    l->ZoomFromPercent = from;
    l->ZoomToPercent = to;
    MapModified = 1;
}

int CountLayersOfType(int kind) { return CountOrderedLayersOfType(kind); }

// ---- merging --------------------------------------------------------------------------------------

std::vector<int> MergeCandidatesOf(int kind)
{
    std::vector<int> out;
    // Walks from the top down, matching the order of the listed layers.
    for (auto it = LayerDrawOrder.rbegin(); it != LayerDrawOrder.rend(); ++it)
        if (IsKind(*it, kind)) out.push_back(*it);
    return out;
}

int MergeLayers(int kind, const std::vector<int>& sources, int destination, const QString& newName, bool deleteSources)
{
    // A negative destination asks for a new layer named newName. An existing destination of
    // another kind returns -1 before anything changes.
    const bool made = destination < 0;
    if (made) {
        destination = NewLayerOfKind(kind);
        if (destination < 0) return -1;
        MapLayers[static_cast<std::size_t>(destination)].LayerName = newName;
        MapModified = 1;
    } else if (!IsKind(destination, kind)) {
        return -1;
    }
    std::vector<int> merged;
    for (int s : sources) {
        // The destination itself, layers of another kind and repeated sources are skipped.
        if (s == destination || !IsKind(s, kind) || std::find(merged.begin(), merged.end(), s) != merged.end()) continue;
        merged.push_back(s);
        MapModified = 1;
    }
    if (made) {
        // The new layer takes the place of the lowest source in the display order, so that the
        // layers the designer put above it stay above it; without sources it goes on top.
        auto at = LayerDrawOrder.end();
        // Starting at end and taking the earliest iterator picks the lowest source. With order {1,
        // 4, 6} and sources {6, 4}, the new layer lands before 4, giving {1, new, 4, 6}; after
        // deleting the sources this becomes {1, new}.
        for (int s : merged) at = std::min(at, std::find(LayerDrawOrder.begin(), LayerDrawOrder.end(), s));
        LayerDrawOrder.insert(at, destination);
    }
    if (kind == LayerSymbols) {
        // All sources at once: one allocation per location of the destination.
        auto& dst = MapLayers[static_cast<std::size_t>(destination)].HexSymbolLists;
        std::vector<const std::vector<map_ter_sym_struct>*> from;
        for (int s : merged) from.push_back(&MapLayers[static_cast<std::size_t>(s)].HexSymbolLists.Items());
        // The destination's location count bounds the loop, so source entries at locations beyond
        // it are not copied.
        for (std::size_t h = 0; h < dst.size(); ++h) {
            // The final size is totalled first so each list is resized once; sources follow the
            // destination's own entries, in merged order.
            std::size_t n = dst[h].size();
            for (const auto* f : from)
                if (h < f->size()) n += (*f)[h].size();
            if (n == dst[h].size()) continue;
            const std::size_t at = dst[h].size();
            dst[h].resize(n);
            std::int32_t* out = dst[h].data() + at;
            for (const auto* f : from)
                if (h < f->size() && !(*f)[h].empty()) {
                    // Entries are copied as raw 32-bit words.
                    std::memcpy(out, (*f)[h].data(), (*f)[h].size() * sizeof(std::int32_t));
                    out += (*f)[h].size();
                }
        }
    } else {
        // Other kinds go through AppendLayerContents one source at a time, in merged order.
        for (int s : merged) AppendLayerContents(s, destination);
    }
    if (deleteSources) {
        for (int s : merged) {
            // The current layer is moved to the destination before its slot is freed, so
            // CurrentLayer never names a freed slot.
            if (s == CurrentLayer) CurrentLayer = destination;
            FreeLayer(s);
            RemoveFromOrder(s);
        }
    }
    return destination;
}

// ---- moving items -----------------------------------------------------------------------------------

void ListLayerItemKinds(int kind, int layer, std::vector<int>& values, QStringList& names)
{
    // Cleared first, so an invalid slot or a layer of another kind gives empty lists.
    values.clear();
    names.clear();
    const layer_struct* l = Slot(layer);
    if (!l || l->LayerType != kind) return;
    switch (l->LayerType) {
    case LayerSymbols: {
        // One row per name; a symbol index seen once need not be named again.
        std::vector<char> seen(static_cast<std::size_t>(TerrainSymbolCount()) + 1, 0);
        for (const auto& list : l->HexSymbolLists)
            for (std::int32_t s : list) {
                // The last slot of seen collects every out-of-range index and is never marked, so
                // such symbols are checked by name each time.
                const std::size_t key = s >= 0 && s < TerrainSymbolCount() ? static_cast<std::size_t>(s) : seen.size() - 1;
                if (key + 1 != seen.size() && seen[key]) continue;
                const QString name = TerrainName(s);
                if (key + 1 != seen.size()) seen[key] = 1;
                // Rows are unique by name: two indices sharing a name give one row, whose value is
                // the first index met.
                if (names.contains(name)) continue;
                names.push_back(name);
                values.push_back(s);
            }
        break;
    }
    case LayerHexLines:
    case LayerHexSides: {
        // Each type gets one row the first time it is met.
        std::vector<char> seen(256, 0);
        const auto add = [&](int type) {
            if (seen[static_cast<std::size_t>(type)]) return;
            seen[static_cast<std::size_t>(type)] = 1;
            values.push_back(type);
            names.push_back(LineName(type));
        };
        if (kind == LayerHexLines) {
            for (const auto& list : l->HexLineLists)
                for (const hxline_struct& e : list) add(e.LineType);
        } else {
            for (const auto& list : l->HexSideLists)
                for (const hxside_struct& e : list) add(e.SideType);
        }
        break;
    }
    case LayerText:
        for (const auto& list : l->HexTextLists)
            for (const text_struct& t : list) {
                // Text gets one row per entry, repeats included, each with value -1.
                values.push_back(-1);
                names.push_back(t.Text);
            }
        break;
    case LayerFree:
    case LayerElevation:
    case LayerGrid:
    case LayerImage:
    case LayerStoredImage:
    case LayerObjects: break;
    }
}

int MoveLayerItems(int kind, int source, int destination, const std::vector<int>& values, const QStringList& names,
                   bool move)
{
    // A move needs a distinct destination of the same kind; a plain removal ignores the
    // destination.
    if (!IsKind(source, kind) || (move && (!IsKind(destination, kind) || source == destination))) return -1;
    // Nothing chosen gives -1 without changes.
    if (values.empty() && names.isEmpty()) return -1;
    layer_struct& src = MapLayers[static_cast<std::size_t>(source)];
    layer_struct* dst = move ? &MapLayers[static_cast<std::size_t>(destination)] : nullptr;
    int taken = 0;
    switch (src.LayerType) {
    case LayerSymbols: {
        // Which symbol indices carry a chosen name: one look-up per entry.
        const int count = TerrainSymbolCount();
        std::vector<char> chosen(static_cast<std::size_t>(count), 0);
        // Symbols are chosen by name, not by value, so every index sharing a chosen name is taken.
        // The empty name picks out-of-range indices.
        for (int s = 0; s < count; ++s) chosen[static_cast<std::size_t>(s)] = names.contains(TerrainName(s)) ? 1 : 0;
        const bool unnamedChosen = names.contains(QString());
        for (std::size_t h = 0; h < src.HexSymbolLists.size(); ++h) {
            auto& list = src.HexSymbolLists[h];
            for (std::size_t i = 0; i < list.size();) {
                const std::int32_t s = list[i];
                const bool hit = s >= 0 && s < count ? chosen[static_cast<std::size_t>(s)] != 0 : unnamedChosen;
                if (!hit) {
                    ++i;
                    continue;
                }
                const auto before = list.size();
                // Removes every copy of s from i onward and counts each, yet the destination gets
                // one copy: for {3, 7, 3} with 3 chosen, taken rises by 2, the list becomes {7},
                // and one 3 is added. i stays put because the entry at i is gone.
                list.erase(std::remove(list.begin() + static_cast<std::ptrdiff_t>(i), list.end(), s), list.end());
                taken += static_cast<int>(before - list.size());
                // When the destination has no list for this location, the item is removed and not
                // added.
                if (dst && h < dst->HexSymbolLists.size()) dst->HexSymbolLists[h].push_back(s);
            }
        }
        break;
    }
    case LayerHexLines:
    case LayerHexSides: {
        // Line and side types are chosen by value; values outside 0 to 255 are ignored.
        std::vector<char> chosen(256, 0);
        for (int v : values)
            if (v >= 0 && v < 256) chosen[static_cast<std::size_t>(v)] = 1;
        const auto walk = [&](auto& srcLists, auto* dstLists, auto typeOf) {
            for (std::size_t h = 0; h < srcLists.size(); ++h) {
                auto& list = srcLists[h];
                for (std::size_t i = 0; i < list.size();) {
                    if (!chosen[typeOf(list[i])]) {
                        ++i;
                        continue;
                    }
                    const auto entry = list[i];
                    const auto before = list.size();
                    // Removes every entry equal to this one from i onward, counting each, and
                    // appends one copy.
                    list.erase(std::remove(list.begin() + static_cast<std::ptrdiff_t>(i), list.end(), entry), list.end());
                    taken += static_cast<int>(before - list.size());
                    if (dstLists && h < dstLists->size()) (*dstLists)[h].push_back(entry);
                }
            }
        };
        if (kind == LayerHexLines)
            walk(src.HexLineLists, dst ? &dst->HexLineLists : nullptr, [](const hxline_struct& e) { return e.LineType; });
        else
            walk(src.HexSideLists, dst ? &dst->HexSideLists : nullptr, [](const hxside_struct& e) { return e.SideType; });
        break;
    }
    case LayerText:
        for (std::size_t h = 0; h < src.HexTextLists.size(); ++h) {
            auto& list = src.HexTextLists[h];
            for (std::size_t i = 0; i < list.size();) {
                // Text is matched by its exact string.
                if (!names.contains(list[i].Text)) {
                    ++i;
                    continue;
                }
                if (dst) {
                    // A move hands this location's text to MoveHexTextEntries, and the count it
                    // answers is added to taken.
                    taken += MoveHexTextEntries(list[i].Text, source, destination, static_cast<int>(h), static_cast<int>(h), 1);
                } else {
                    // A plain removal erases just this entry; i stays to check the entry that
                    // shifts into its place.
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                    ++taken;
                }
            }
        }
        break;
    case LayerFree:
    case LayerElevation:
    case LayerGrid:
    case LayerImage:
    case LayerStoredImage:
    case LayerObjects: return -1;
    }
    if (taken > 0) MapModified = 1;
    return taken;
}

int ReplaceRotationSymbols(const std::vector<int>& layers)
{
    const int count = TerrainSymbolCount();
    // The symbol each rotation symbol stands for, -1 for the others: one look-up per entry.
    std::vector<std::int32_t> origin(static_cast<std::size_t>(count), -1);
    const QString tag = QStringLiteral("<SysURS");
    for (int s = 0; s < count; ++s) {
        const QString name = TerrainName(s);
        const int at = name.indexOf(tag);
        if (at < 0) continue;
        // A name counts when the tag is followed by optional spaces, ASCII digits and a '-'. For
        // example, the tag then " 12-" maps that symbol to symbol 12 when 12 < count.
        int p = at + static_cast<int>(tag.size());
        while (p < name.size() && name[p] == QLatin1Char(' ')) ++p;
        const int start = p;
        while (p < name.size() && name[p].isDigit() && name[p].unicode() < 128) ++p;
        if (p == start || p >= name.size() || name[p] != QLatin1Char('-')) continue;
        bool ok = false;
        const int index = name.mid(start, p - start).toInt(&ok);
        // Digits that fail to convert, or an index out of range, leave the entry at -1.
        if (ok && index >= 0 && index < count) origin[static_cast<std::size_t>(s)] = index;
    }
    int replaced = 0;
    for (int slot : layers) {
        // Layers of other kinds are skipped. Each entry is replaced once with no chaining, so a
        // target that is itself a rotation symbol stays as it is in this pass.
        if (!IsKind(slot, LayerSymbols)) continue;
        for (auto& list : MapLayers[static_cast<std::size_t>(slot)].HexSymbolLists)
            for (std::int32_t& s : list)
                if (s >= 0 && s < count && origin[static_cast<std::size_t>(s)] >= 0) {
                    s = origin[static_cast<std::size_t>(s)];
                    ++replaced;
                }
    }
    if (replaced > 0) MapModified = 1;
    return replaced;
}
