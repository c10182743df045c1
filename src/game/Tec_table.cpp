/*
 * Sizes and fills with defaults the two terrain effects charts, with the bool choosing
 * TecLineTypes or TecSymbols throughout. GrowTecTable appends entries until the chart matches its
 * source count, and ResetTecEntry fills each new entry.
 */
#include "game/Tec_table.h"

#include "core/Layer_store.h"
#include "core/Game_records.h"
#include "symbols/Symbol_sets.h"

#include <vector>

namespace {

std::vector<los_ter_struct>& TecTable(bool lineTypes)
{
    return lineTypes ? TecLineTypes : TecSymbols;
}

std::size_t TecTableTarget(bool lineTypes)
{
    if (lineTypes) return LineDefs.size();
    // With no terrain set loaded the target is 0, so nothing is appended.
    return TerrainSymbolSets.empty() ? 0 : TerrainSymbolSets[0].Symbols.size();
}

}  // namespace

void ResetTecEntry(int index, bool lineType)
{
    std::vector<los_ter_struct>& table = TecTable(lineType);
    if (index < 0 || index >= static_cast<int>(table.size())) return;
    los_ter_struct& e = table[static_cast<std::size_t>(index)];
    e.blockPoints = 0;
    e.carriedValue = 0;
    e.heightAgl = 0;
    e.spotPercent = 30;
    e.targetPercent = 60;
    e.red = 0;
    e.green = 0;
    e.blue = 0;
}

void GrowTecTable(bool lineTypes)
{
    std::vector<los_ter_struct>& table = TecTable(lineTypes);
    const std::size_t target = TecTableTarget(lineTypes);
    while (table.size() < target) {
        table.emplace_back();
        // Resets the entry just appended, at index size - 1.
        ResetTecEntry(static_cast<int>(table.size()) - 1, lineTypes);
    }
}
