/*
 * Defines the program-wide symbol set arrays and terrain measures, and the lookups that turn a set
 * kind and index into a set. SetOfKind and SetOfKindAt return a pointer into those arrays, or
 * null. ResolveSetRef instead corrects the caller's index in place and reports whether it names a
 * loaded set.
 */
#include "core/Symbol_set_records.h"

std::vector<symbol_data> TerrainSymbolSets;
std::vector<symbol_data> UnitSymbolSets;
std::int8_t CurUnitSet = 0;
std::vector<std::unique_ptr<TBitmap>> HexMasks;
TColor SymTransparentColor = 0x00FF00;
std::vector<std::int32_t> HexStepX;
std::vector<std::int32_t> HexStepY;
std::vector<ZoomSideRecord> ZoomSideLayout;
std::uint8_t MissingSheetFlag = 0;
std::uint8_t LegacyStepTrim = 0;
CellOutline_struct CellOutlineSegments;

// ---- sheet entries ---------------------------------------------------------------------------

void unit_symbol_struct::Free()
{
    Sheet.reset();
    Mask.reset();
}

// ---- set references --------------------------------------------------------------------------

symbol_data* SetOfKind(int kind)
{
    if (kind == TerrainSetKind) return TerrainSymbolSets.empty() ? nullptr : &TerrainSymbolSets[0];
    if (kind == UnitSetKind) {
        // A negative CurUnitSet, or one at or past the number of loaded sets, gives null.
        if (CurUnitSet >= 0 && CurUnitSet < static_cast<int>(UnitSymbolSets.size()))
            return &UnitSymbolSets[CurUnitSet];
    }
    return nullptr;
}

symbol_data* SetOfKindAt(int kind, int setIndex)
{
    if (kind == TerrainSetKind) return TerrainSymbolSets.empty() ? nullptr : &TerrainSymbolSets[0];
    // A negative index falls back to CurUnitSet, and any kind other than 1 is looked up among the
    // unit sets.
    if (setIndex < 0) setIndex = CurUnitSet;
    if (setIndex >= 0 && setIndex < static_cast<int>(UnitSymbolSets.size())) return &UnitSymbolSets[setIndex];
    return nullptr;
}

bool ResolveSetRef(int kind, int& setIndex)
{
    if (kind != TerrainSetKind) {
        if (setIndex < 0) setIndex = CurUnitSet;
        // Only a too-large index becomes -1. A negative CurUnitSet stays negative, and in both
        // cases the result is false.
        if (setIndex >= static_cast<int>(UnitSymbolSets.size())) setIndex = -1;
        return setIndex >= 0;
    }
    if (TerrainSymbolSets.empty()) return false;
    if (setIndex < 0 || setIndex >= static_cast<int>(TerrainSymbolSets.size())) setIndex = 0;
    return true;
}

int TerrainSymbolCount()
{
    return TerrainSymbolSets.empty() ? 0 : static_cast<int>(TerrainSymbolSets[0].Symbols.size());
}

int GetZoomLevelCount(int kind, int setIndex)
{
    if (kind == TerrainSetKind) return TerrainSymbolSets.empty() ? 0 : TerrainSymbolSets[0].ZoomCount;
    const symbol_data* set = SetOfKindAt(UnitSetKind, setIndex);
    return set ? set->ZoomCount : 0;
}

int FindSpecialTerrainSymbol(int which)
{
    const symbol_data* set = SetOfKind(TerrainSetKind);
    if (!set) return 0;
    for (int i = 0; i < static_cast<int>(set->Symbols.size()); ++i) {
        const QString& name = set->Symbols[i].Name;
        // For which != 0 the name must match exactly. For which 0 both sides are upper-cased
        // first, so "open" and "Open" both match.
        if (which != 0 ? name == QStringLiteral("Grid Overlay") : name.toUpper() == QStringLiteral("OPEN")) return i;
    }
    // No match gives 0, the same result as a match on the first symbol.
    return 0;
}
