/*
 * Keeps every number that names a line or side type in step with LineDefs when a type is deleted
 * or two are exchanged. It also keeps copies of the type tables that the map snapshot does not
 * hold. Deleting and swapping share RenumberEntries plus one pass over the priority tables, the
 * current type and the pending line and side. PushLineTypeUndoStep runs before such a change and
 * LineTypesAfterUndo after a map undo. Both match kept tables to steps by position in
 * MapData.MapUndoList.
 */
#include "mapedit/Line_type_ops.h"

#include "core/Layer_store.h"
#include "mapedit/Map_undo.h"
#include "core/Game_records.h"
#include "core/Link_tables.h"
#include "symbols/Symbol_sets.h"
#include "state/View_state.h"

#include <algorithm>
#include <utility>

namespace {

// Number after deleting `gone`: higher numbers fall by one.
int Lowered(int number, int gone) { return number > gone ? number - 1 : number; }

// Number after exchanging i and j.
int Swapped(int number, int i, int j)
{
    if (number == i) return j;
    if (number == j) return i;
    return number;
}

// Each hex-line and hex-side entry's type number goes through renumber, and the result is stored
// back as a byte.
template <typename F>
void RenumberEntries(F&& renumber)
{
    for (layer_struct& layer : MapLayers) {
        if (layer.LayerType == LayerHexLines)
            for (auto& list : layer.HexLineLists)
                for (hxline_struct& e : list) e.LineType = static_cast<std::uint8_t>(renumber(e.LineType));
        if (layer.LayerType == LayerHexSides)
            for (auto& list : layer.HexSideLists)
                for (hxside_struct& e : list) e.SideType = static_cast<std::uint8_t>(renumber(e.SideType));
    }
}

// Grows the link table and the terrain-effects table to hold row `index` (new rows link nothing
// and carry the default effects), so that an exchange never moves a row onto a missing one.
void EnsureRows(std::size_t index)
{
    // Empty tables are not grown, since there is no row width to copy. New link rows copy the last
    // row's width, so swapping 2 and 7 with five rows first adds rows 5 to 7.
    if (!LineSymbolLinks.empty() && LineSymbolLinks.size() <= index) {
        const std::size_t width = LineSymbolLinks.back().Symbols.size();
        line_to_sym_link_struct blank;
        blank.Symbols.assign(width, NoLinkSymbol);
        LineSymbolLinks.resize(index + 1, blank);
    }
    if (!TecLineTypes.empty() && TecLineTypes.size() <= index) TecLineTypes.resize(index + 1);
}

// The type tables as they were when a line-type step was pushed, by the step's index.
struct line_type_tables_struct {
    std::size_t step = 0;
    std::vector<line_to_sym_link_struct> links;
    std::vector<los_ter_struct> effects;
};
std::vector<line_type_tables_struct> KeptTables;

bool ValidTypeNumber(int n) { return n >= 0 && n < static_cast<int>(LineDefs.size()); }

}  // namespace

bool PushLineTypeUndoStep(const QString& caption)
{
    BeginUndoStep(UndoKindNone, caption);
    // Tables kept for steps that are gone (a document given up since) never come back.
    const std::size_t step = MapData.MapUndoList.size();
    // Kept tables of steps at or past the current count belong to no existing step, so they go
    // before the new step takes index `step`.
    std::erase_if(KeptTables, [step](const line_type_tables_struct& t) { return t.step >= step; });
    if (!UndoOperation(MapUndoOp::Push)) return false;
    KeptTables.push_back({MapData.MapUndoList.size() - 1, LineSymbolLinks, TecLineTypes});
    return true;
}

void LineTypesAfterUndo()
{
    // The undo has just popped the step, so the list size equals that step's index; that is how
    // its tables are found.
    const std::size_t steps = MapData.MapUndoList.size();
    for (auto it = KeptTables.begin(); it != KeptTables.end(); ++it)
        if (it->step == steps) {
            LineSymbolLinks = std::move(it->links);
            TecLineTypes = std::move(it->effects);
            break;
        }
    std::erase_if(KeptTables, [steps](const line_type_tables_struct& t) { return t.step >= steps; });

    // Tables longer than the restored LineDefs are cut. Priority slots naming a missing type are
    // emptied, the current type falls to 0, and pending lines or sides of a missing type are
    // cleared.
    const std::size_t types = LineDefs.size();
    if (LineSymbolLinks.size() > types) LineSymbolLinks.resize(types);
    if (TecLineTypes.size() > types) TecLineTypes.resize(types);
    for (auto* table : {&LinePriorityTable, &SidePriorityTable})
        for (std::uint8_t& slot : *table)
            if (slot != EmptyPrioritySlot && !ValidTypeNumber(slot)) slot = EmptyPrioritySlot;
    if (!ValidTypeNumber(CurrentLineType)) CurrentLineType = 0;
    for (HexLine_struct& p : PendingHexLine)
        if (!ValidTypeNumber(p.LineType)) {
            p = HexLine_struct{};
            LineTypeChosen = 1;   // the line in progress starts again
        }
    for (HexSide_struct& p : PendingHexSide)
        if (!ValidTypeNumber(p.SideType)) p = HexSide_struct{};
}

void ResetLineTypeUndoGlobals() { KeptTables.clear(); }

void DeleteLineTypeEverywhere(int type)
{
    if (type < 0 || type >= static_cast<int>(LineDefs.size())) return;
    // Entries of the type are erased before renumbering. Lowered first, the type + 1 entries would
    // take the deleted number and be erased with them.
    for (layer_struct& layer : MapLayers) {
        if (layer.LayerType == LayerHexLines)
            for (auto& list : layer.HexLineLists)
                std::erase_if(list, [type](const hxline_struct& e) { return e.LineType == type; });
        if (layer.LayerType == LayerHexSides)
            for (auto& list : layer.HexSideLists)
                std::erase_if(list, [type](const hxside_struct& e) { return e.SideType == type; });
    }
    RenumberEntries([type](int n) { return Lowered(n, type); });
    // With types 0 to 4 and 2 deleted, a slot holding 2 is emptied and one holding 4 becomes 3.
    // Empty slots are skipped so that 255 never becomes 254.
    for (auto* table : {&LinePriorityTable, &SidePriorityTable})
        for (std::uint8_t& slot : *table) {
            if (slot == EmptyPrioritySlot) continue;
            if (slot == type) slot = EmptyPrioritySlot;
            else slot = static_cast<std::uint8_t>(Lowered(slot, type));
        }
    if (CurrentLineType == type) CurrentLineType = 0;
    else CurrentLineType = Lowered(CurrentLineType, type);
    // A pending line of the deleted type sets LineTypeChosen to 1; its number is lowered like the
    // others.
    for (HexLine_struct& p : PendingHexLine) {
        if (p.LineType == type) LineTypeChosen = 1;   // the line in progress had the deleted type
        p.LineType = static_cast<std::uint8_t>(Lowered(p.LineType, type));
    }
    for (HexSide_struct& p : PendingHexSide) {
        if (p.SideType == type) p = HexSide_struct{};   // a pending side of the deleted type goes
        else p.SideType = static_cast<std::uint8_t>(Lowered(p.SideType, type));
    }
    const auto index = static_cast<std::size_t>(type);
    // Rows go only where they exist, since these tables may be shorter than LineDefs.
    if (index < LineSymbolLinks.size()) LineSymbolLinks.erase(LineSymbolLinks.begin() + type);
    if (index < TecLineTypes.size()) TecLineTypes.erase(TecLineTypes.begin() + type);
    LineDefs.erase(LineDefs.begin() + type);
}

void SwapLineTypeNumbers(int i, int j)
{
    const int count = static_cast<int>(LineDefs.size());
    if (i < 0 || j < 0 || i >= count || j >= count || i == j) return;
    std::swap(LineDefs[static_cast<std::size_t>(i)], LineDefs[static_cast<std::size_t>(j)]);
    // Swapping 1 and 3 turns every 1 into 3 and every 3 into 1; every other number, including 2,
    // is untouched.
    RenumberEntries([i, j](int n) { return Swapped(n, i, j); });
    for (auto* table : {&LinePriorityTable, &SidePriorityTable})
        for (std::uint8_t& slot : *table)
            if (slot != EmptyPrioritySlot) slot = static_cast<std::uint8_t>(Swapped(slot, i, j));
    CurrentLineType = Swapped(CurrentLineType, i, j);
    for (HexLine_struct& p : PendingHexLine) p.LineType = static_cast<std::uint8_t>(Swapped(p.LineType, i, j));
    for (HexSide_struct& p : PendingHexSide) p.SideType = static_cast<std::uint8_t>(Swapped(p.SideType, i, j));
    // Rows are grown up to max(i, j) first so that both swapped rows exist.
    EnsureRows(static_cast<std::size_t>(std::max(i, j)));
    if (!LineSymbolLinks.empty())
        std::swap(LineSymbolLinks[static_cast<std::size_t>(i)], LineSymbolLinks[static_cast<std::size_t>(j)]);
    if (!TecLineTypes.empty())
        std::swap(TecLineTypes[static_cast<std::size_t>(i)], TecLineTypes[static_cast<std::size_t>(j)]);
}

int HighestFreePrioritySlot(const PriorityTable& table)
{
    // Scans down from slot 10. With only slot 10 taken it gives 9; with all ten taken it gives 1.
    for (int k = 9; k >= 0; --k)
        if (table[static_cast<std::size_t>(k)] == EmptyPrioritySlot) return k + 1;
    return 1;
}

int StepPrioritySlot(PriorityTable& table, int slot, int type, bool up)
{
    // slot is 1-based (table index slot - 1), and numbers outside 0 to 10 come back unchanged.
    if (slot < 0 || slot > 10) return slot;
    if (up) {
        if (slot == 10) return slot;
        if (slot == 0) {
            // A full table gives s = 1, so the type replaces whatever held slot 1.
            const int s = HighestFreePrioritySlot(table);
            table[static_cast<std::size_t>(s - 1)] = type;
            return s;
        }
        // Up from slot 4 exchanges table[3] and table[4]: the type moves to slot 5, and slot 5's
        // type drops to 4.
        std::swap(table[static_cast<std::size_t>(slot - 1)], table[static_cast<std::size_t>(slot)]);
        return slot + 1;
    }
    if (slot == 0) return 0;
    if (slot == 1) {
        table[0] = EmptyPrioritySlot;
        return 0;
    }
    std::swap(table[static_cast<std::size_t>(slot - 1)], table[static_cast<std::size_t>(slot - 2)]);
    return slot - 1;
}

void ClearPriorityTable(PriorityTable& table) { table.fill(EmptyPrioritySlot); }

int PrioritySlotOf(const PriorityTable& table, int type)
{
    for (int k = 0; k < 10; ++k)
        if (table[static_cast<std::size_t>(k)] == type) return k + 1;
    return 0;
}

void ExtendZoomList(std::vector<std::int32_t>& list, std::int32_t fill)
{
    // Length is one past the largest of the zoom level count, ZoomLevel and BaseZoomLevel; for 5,
    // 3 and 6 that is 7 entries. The list never shrinks.
    const std::size_t need = static_cast<std::size_t>(std::max({GetZoomLevelCount(TerrainSetKind), ZoomLevel, BaseZoomLevel}) + 1);
    if (list.size() < need) list.resize(need, fill);
}
