/*
 * Reads and edits what a map location holds in each layer: its symbol indices, hex-line and
 * hex-side entries and texts. Every access goes through LayerAt and HexList, which return null for
 * an invalid layer slot or for a location that is off the map or past the layer's array; callers
 * then get false, zero or an empty text. Type, mask and bit arguments are cut to their low byte
 * before they are stored or compared. A negative layer in the clearing and describing functions
 * means every layer of the matching type in LayerDrawOrder.
 */
#include "core/Location_items.h"

#include "core/Hex_layout.h"
#include "core/Link_tables.h"
#include "platform/Dialogs.h"
#include "core/Symbol_set_records.h"

#include <algorithm>

namespace {

// Null for a slot that IsValidLayerSlot rejects; every accessor below starts here.
layer_struct* LayerAt(int layer)
{
    return IsValidLayerSlot(layer) ? &MapLayers[static_cast<std::size_t>(layer)] : nullptr;
}

// The location's list in one of a layer's per-location arrays, or null when the location is off
// the map or beyond the array.
template <typename PerHex>
PerHex* HexList(std::vector<PerHex>& lists, int location)
{
    // Both checks are needed: a location can be on the map yet lie beyond a layer array that is
    // shorter than the map.
    if (!IsValidHex(location) || static_cast<std::size_t>(location) >= lists.size())
        return nullptr;
    return &lists[static_cast<std::size_t>(location)];
}

std::vector<std::int32_t>* SymbolsAt(int layer, int location)
{
    layer_struct* l = LayerAt(layer);
    return l ? HexList(l->HexSymbolLists.Edit(), location) : nullptr;
}

map_hexline_type_struct* LinesAt(int layer, int location)
{
    layer_struct* l = LayerAt(layer);
    return l ? HexList(l->HexLineLists.Edit(), location) : nullptr;
}

map_hexside_type_struct* SidesAt(int layer, int location)
{
    layer_struct* l = LayerAt(layer);
    return l ? HexList(l->HexSideLists.Edit(), location) : nullptr;
}

map_text_type_struct* TextsAt(int layer, int location)
{
    layer_struct* l = LayerAt(layer);
    return l ? HexList(l->HexTextLists.Edit(), location) : nullptr;
}

// A slot of the draw order that is a layer of the type.
bool OfType(int slot, int type)
{
    return IsValidLayerSlot(slot) && MapLayers[static_cast<std::size_t>(slot)].LayerType == type;
}

// The given layer, or for a negative one every layer of the type in the draw order.
std::vector<int> SelectedLayers(int layer, int type)
{
    std::vector<int> out;
    // A non-negative layer is taken as it stands, whatever its type, and gives an empty list only
    // when the slot is invalid; the type filter applies only to the draw-order walk.
    if (layer >= 0) {
        if (IsValidLayerSlot(layer))
            out.push_back(layer);
        return out;
    }
    for (int slot : LayerDrawOrder)
        if (IsValidLayerSlot(slot) && MapLayers[static_cast<std::size_t>(slot)].LayerType == type)
            out.push_back(slot);
    return out;
}

bool ValidTerrainSymbol(int symbol)
{
    // Only the first terrain symbol set is consulted.
    return !TerrainSymbolSets.empty() && symbol >= 0
           && static_cast<std::size_t>(symbol) < TerrainSymbolSets[0].Symbols.size();
}

std::uint8_t Low8(int v)
{
    // Types, masks and bits are kept as bytes, so 257 becomes 1, and a lookup of type 257 matches
    // entries of type 1.
    return static_cast<std::uint8_t>(v & 0xFF);
}

}  // namespace

// ---- append, add, test, remove ---------------------------------------------------------------

bool AppendHexSymbol(int symbol, int location, int layer)
{
    // No duplicate or range check on the symbol; false only when the layer or the location is
    // unavailable.
    auto* list = SymbolsAt(layer, location);
    if (!list)
        return false;
    list->push_back(symbol);
    return true;
}

bool AppendHexLineEntry(const hxline_struct& entry, int location, int layer)
{
    auto* list = LinesAt(layer, location);
    if (!list)
        return false;
    list->push_back(entry);
    return true;
}

bool AppendHexSideEntry(const hxside_struct& entry, int location, int layer)
{
    auto* list = SidesAt(layer, location);
    if (!list)
        return false;
    list->push_back(entry);
    return true;
}

bool AddHexLine(int location, int lineType, int maskA, int maskB, int layer, bool duplicatesAllowed)
{
    const layer_struct* l = LayerAt(layer);
    // The layer's line array must cover every location of the map, not only this one, before
    // anything is added.
    if (!IsValidHex(location) || !l || l->HexLineLists.size() < static_cast<std::size_t>(MapData.MapHexCount))
        return false;
    const hxline_struct entry{Low8(lineType), Low8(maskA), Low8(maskB)};
    // The given layer is searched first, then every lines layer in draw order, so an identical
    // line in any of them blocks the add.
    if (!duplicatesAllowed) {
        if (HexLineExists(location, entry.LineType, entry.MaskA, entry.MaskB, layer))
            return false;
        // Every lines layer of the draw order, as SelectedLayers(-1, ...) lists them (without
        // making the list: the seam pass adds lines by the thousand).
        for (int slot : LayerDrawOrder)
            if (OfType(slot, LayerHexLines) && HexLineExists(location, entry.LineType, entry.MaskA, entry.MaskB, slot))
                return false;
    }
    return AppendHexLineEntry(entry, location, layer);
}

bool AddHexSide(int location, int sideType, int sideBits, int layer, bool duplicatesAllowed)
{
    // Unlike AddHexLine, only this location's list has to exist.
    if (!IsValidHex(location) || !SidesAt(layer, location))
        return false;
    const hxside_struct entry{Low8(sideType), Low8(sideBits)};
    if (!duplicatesAllowed) {
        if (HexSideExists(location, entry.SideType, entry.SideBits, layer))
            return false;
        for (int slot : LayerDrawOrder)
            if (OfType(slot, LayerHexSides) && HexSideExists(location, entry.SideType, entry.SideBits, slot))
                return false;
    }
    return AppendHexSideEntry(entry, location, layer);
}

bool HexHasSymbol(int symbol, int location, int layer)
{
    const auto* list = SymbolsAt(layer, location);
    return list && std::find(list->begin(), list->end(), symbol) != list->end();
}

bool HexLineExists(int location, int lineType, int maskA, int maskB, int layer)
{
    const auto* list = LinesAt(layer, location);
    const hxline_struct entry{Low8(lineType), Low8(maskA), Low8(maskB)};
    return list && std::find(list->begin(), list->end(), entry) != list->end();
}

bool HexSideExists(int location, int sideType, int sideBits, int layer)
{
    const auto* list = SidesAt(layer, location);
    const hxside_struct entry{Low8(sideType), Low8(sideBits)};
    return list && std::find(list->begin(), list->end(), entry) != list->end();
}

void RemoveHexSymbol(int symbol, int location, int layer)
{
    // Removes every occurrence of the symbol, not only the first; nothing happens when the
    // location is unavailable.
    if (auto* list = SymbolsAt(layer, location))
        std::erase(*list, symbol);
}

void RemoveHexLineEntry(const hxline_struct& entry, int location, int layer)
{
    if (auto* list = LinesAt(layer, location))
        std::erase(*list, entry);
}

void RemoveHexSideEntry(const hxside_struct& entry, int location, int layer)
{
    if (auto* list = SidesAt(layer, location))
        std::erase(*list, entry);
}

bool RemoveHexSideAt(int layer, int location, int position)
{
    auto* list = SidesAt(layer, location);
    // Position indexes the location's side list; out of range gives false and changes nothing.
    if (!list || position < 0 || static_cast<std::size_t>(position) >= list->size())
        return false;
    list->erase(list->begin() + position);
    return true;
}

// ---- clearing a location ------------------------------------------------------------------------

void ClearHexSymbols(int location, int layer)
{
    for (int slot : SelectedLayers(layer, LayerSymbols))
        if (auto* list = SymbolsAt(slot, location))
            list->clear();
}

void ClearHexLines(int location, int layer)
{
    for (int slot : SelectedLayers(layer, LayerHexLines))
        if (auto* list = LinesAt(slot, location))
            list->clear();
}

void ClearHexText(int location, int layer)
{
    for (int slot : SelectedLayers(layer, LayerText))
        if (auto* list = TextsAt(slot, location))
            list->clear();
}

int ClearHexSides(int location, int layer)
{
    if (!IsValidHex(location))
        return 0;
    std::array<SideOwner_struct, 7> owners;
    // owners[1] to owners[6] each give a location and a bit whose side entries are cleared;
    // owners[0] is never read, and a zero bit or an unavailable owner is skipped.
    GetHexSideOwners(location, owners);
    int changed = 0;
    for (int slot : SelectedLayers(layer, LayerHexSides)) {
        for (std::size_t r = 1; r < owners.size(); ++r) {
            const SideOwner_struct& o = owners[r];
            auto* list = SidesAt(slot, o.Owner);
            if (!list || o.Bit == 0)
                continue;
            // The index advances only when the current entry stays, because erase shifts the next
            // entry into its place.
            for (std::size_t i = 0; i < list->size();) {
                hxside_struct& e = (*list)[i];
                if (!(e.SideBits & o.Bit)) {
                    ++i;
                    continue;
                }
                // Counts each entry hit per owner, so the result is entries touched, not removed:
                // an entry of this location holding two of its sides is erased at the first and
                // counted once.
                ++changed;
                if (o.Owner != location) {
                    // the neighbour keeps the sides of the entry that are not this location's
                    e.SideBits = static_cast<std::uint8_t>(e.SideBits & ~o.Bit);
                    if (e.SideBits != 0) {
                        ++i;
                        continue;
                    }
                }
                // An entry stored on this location itself is erased whole, together with any other
                // bits it carries.
                list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    return changed;
}

void ClearHex(int location, int layer)
{
    // A non-negative layer goes to all four clears, each of which works on that slot whatever its
    // type; a negative one reaches every layer of each kind.
    ClearHexSymbols(location, layer);
    ClearHexLines(location, layer);
    ClearHexSides(location, layer);
    ClearHexText(location, layer);
}

// ---- hex sides ----------------------------------------------------------------------------------

bool ToggleHexSide(int layer, int location, int sideBits, int sideType)
{
    auto* list = SidesAt(layer, location);
    if (!list)
        return false;
    const std::uint8_t type = Low8(sideType);
    const std::uint8_t bits = Low8(sideBits);
    // The first entry of the same type that shares any bit is removed whole, even when it also
    // holds other bits.
    for (std::size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].SideType == type && ((*list)[i].SideBits & bits))
            return RemoveHexSideAt(layer, location, static_cast<int>(i));
    if (PendingHexSide.empty())
        PendingHexSide.resize(1);
    // Overwrites the shared pending side; the list exists already, so the append through
    // AddPendingHexSide finds it.
    PendingHexSide[0] = HexSide_struct{location, type, bits};
    AddPendingHexSide(layer);
    // Reorders the side list of every location in the layer, not only this one.
    SortHexSidesByPriority(layer);
    return true;
}

int RemoveHexSideEntries(int layer, int location, int sideBits, int sideType)
{
    auto* list = SidesAt(layer, location);
    if (!list)
        return 0;
    const std::uint8_t bits = Low8(sideBits);
    const auto before = list->size();
    std::erase_if(*list, [&](const hxside_struct& e) {
        // A negative sideType matches any type; an entry sharing any bit goes whole, so bits 0x03
        // remove entries holding 0x01, 0x02 or 0x06.
        return (sideType < 0 || e.SideType == sideType) && (e.SideBits & bits);
    });
    return static_cast<int>(before - list->size());
}

int LookupDrawPriority(int type, int table)
{
    // Table 1 is LinePriorityTable and 2 is SidePriorityTable; a type outside 0..254 or absent
    // from the table gives -1.
    if ((table != 1 && table != 2) || type < 0 || type >= 255)
        return -1;
    const auto& t = table == 1 ? LinePriorityTable : SidePriorityTable;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i] == type)
            return static_cast<int>(i) + 1;
    return -1;
}

void SortHexSidesByPriority(int layer)
{
    layer_struct* l = LayerAt(layer);
    if (!l)
        return;
    // Selection sort with the highest priority first; strict > picks the earliest of equal
    // candidates, and types missing from the table (-1) sink to the end. For example, priorities
    // 1, -1, 3 end as 3, 1, -1.
    for (auto& list : l->HexSideLists) {
        const std::size_t n = list.size();
        for (std::size_t i = 0; i + 1 < n; ++i) {
            std::size_t best = i;
            int bestPriority = LookupDrawPriority(list[i].SideType, 2);
            for (std::size_t j = i + 1; j < n; ++j) {
                const int p = LookupDrawPriority(list[j].SideType, 2);
                if (p > bestPriority) {
                    best = j;
                    bestPriority = p;
                }
            }
            if (best != i)
                std::swap(list[i], list[best]);
        }
    }
}

// ---- pending items of the lines panel ------------------------------------------------------------

bool AddHexLineSegment(int layer)
{
    layer_struct* l = LayerAt(layer);
    if (!l || PendingHexLine.empty())
        return false;
    // The line array must cover the whole map; otherwise an error naming the layer and the array
    // size is shown and nothing is added.
    if (l->HexLineLists.size() < static_cast<std::size_t>(MapData.MapHexCount)) {
        Dialogs::ShowMessage(QStringLiteral("Error"),
                             QStringLiteral("Line Layer [") + QString::number(layer) + QStringLiteral("] Allocation Error:")
                                 + QString::number(l->HexLineLists.size()));
        return false;
    }
    // Only the first pending line is used, and the location stored in it decides where it goes.
    const HexLine_struct& p = PendingHexLine[0];
    return AppendHexLineEntry(hxline_struct{p.LineType, p.MaskA, p.MaskB}, p.Location, layer);
}

bool AddPendingHexSide(int layer)
{
    if (PendingHexSide.empty())
        return false;
    // Likewise only the first pending side is added, at the location stored in it.
    const HexSide_struct& p = PendingHexSide[0];
    return AppendHexSideEntry(hxside_struct{p.SideType, p.SideBits}, p.Location, layer);
}

// ---- texts and symbols -----------------------------------------------------------------------------

int MoveHexTextEntries(const QString& text, int srcLayer, int dstLayer, int srcLocation,
                       int dstLocation, int removeFlag)
{
    auto* src = TextsAt(srcLayer, srcLocation);
    auto* dst = TextsAt(dstLayer, dstLocation);
    if (!src || !dst)
        return 0;
    // Matches are gathered first, so that copies put on the same list are not met again.
    map_text_type_struct matches;
    map_text_type_struct rest;
    // Matching is exact text equality.
    for (const text_struct& t : *src)
        (t.Text == text ? matches : rest).push_back(t);
    // With removeFlag 1 the source keeps only the non-matching texts; any other value copies. On a
    // single list, flag 1 moves the matches to its end, while other values duplicate them.
    if (removeFlag == 1)
        *src = std::move(rest);
    dst->insert(dst->end(), matches.begin(), matches.end());
    return static_cast<int>(matches.size());
}

bool SwapHexSymbolsForRotation(int layer, int location, bool flipped, bool mirrored)
{
    // False means there is nothing to do; an unavailable location still gives true.
    if ((!flipped && !mirrored) || RotatedSymbols.empty())
        return false;
    auto* list = SymbolsAt(layer, location);
    if (!list)
        return true;
    for (std::int32_t& s : *list) {
        if (s < 0 || static_cast<std::size_t>(s) >= RotatedSymbols.size())
            continue;
        const rotated_syms_struct& r = RotatedSymbols[static_cast<std::size_t>(s)];
        // Both flags pick the combined variant; a -1 variant or a symbol outside the table keeps
        // its index. For example, symbol 4 whose mirror is 9 becomes 9 when only mirrored.
        const std::int32_t v = flipped && mirrored ? r.both : (flipped ? r.flip : r.mirror);
        if (v != -1)
            s = v;
    }
    return true;
}

bool SymbolNamesEqual(int a, int b, bool compareNames)
{
    // Equal indices match even when invalid; otherwise names are compared only when asked, and
    // only when both indices lie in the first terrain set.
    if (a == b)
        return true;
    if (!compareNames || !ValidTerrainSymbol(a) || !ValidTerrainSymbol(b))
        return false;
    const auto& syms = TerrainSymbolSets[0].Symbols;
    return syms[static_cast<std::size_t>(a)].Name == syms[static_cast<std::size_t>(b)].Name;
}

// ---- read-out texts -------------------------------------------------------------------------------

QString DescribeHexSymbols(int layer, int location, std::vector<int>& symbols, std::vector<QString>& names)
{
    // The output vectors are refilled, not appended to.
    symbols.clear();
    names.clear();
    QString text;
    for (int slot : SelectedLayers(layer, LayerSymbols)) {
        const auto* list = SymbolsAt(slot, location);
        if (!list)
            continue;
        for (std::int32_t s : *list) {
            if (ValidTerrainSymbol(s)) {
                const QString& name = TerrainSymbolSets[0].Symbols[static_cast<std::size_t>(s)].Name;
                text += name + QLatin1Char(' ');
                symbols.push_back(s);
                names.push_back(name);
            } else {
                // Unknown indices appear in the text but are left out of both vectors, so the
                // vectors can be shorter than the list shown.
                text += QStringLiteral("? Sym:") + QString::number(s) + QLatin1Char(' ');
            }
        }
    }
    return text;
}

QString DescribeHexLines(int lineLayer, int sideLayer, int location)
{
    std::vector<int> types;
    // Collects distinct type numbers in first-seen order, lines before sides.
    auto note = [&types](int t) {
        if (std::find(types.begin(), types.end(), t) == types.end())
            types.push_back(t);
    };
    for (int slot : SelectedLayers(lineLayer, LayerHexLines))
        if (const auto* list = LinesAt(slot, location))
            for (const hxline_struct& e : *list)
                note(e.LineType);
    for (int slot : SelectedLayers(sideLayer, LayerHexSides))
        if (const auto* list = SidesAt(slot, location))
            for (const hxside_struct& e : *list)
                note(e.SideType);
    // Line and side types both index LineDefs, so a number used by both a line and a side is named
    // once; each name is followed by a space.
    QString text;
    for (int t : types) {
        if (t >= 0 && static_cast<std::size_t>(t) < LineDefs.size())
            text += LineDefs[static_cast<std::size_t>(t)].LineName;
        else
            text += QStringLiteral(" Ln Err");
        text += QLatin1Char(' ');
    }
    return text;
}

QString DescribeHexText(int layer, int location)
{
    QString text;
    for (int slot : SelectedLayers(layer, LayerText))
        if (const layer_struct* l = LayerAt(slot);
            l && IsValidHex(location) && static_cast<std::size_t>(location) < l->HexTextLists.size())
            for (const text_struct& t : l->HexTextLists[static_cast<std::size_t>(location)])
                text += t.Text + QLatin1Char(' ');
    return text;
}
