// The life cycle of whole symbol-set records: new terrain and unit sets built from nothing,
// sizing the sheet tables, releasing a set, and removing a unit set from a game with every game
// reference to the later sets renumbered.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// Replaces terrain set 0 by a new set holding one symbol "Grid" (a white hexagon on black, or a
// white square), writes its sheets and its set file, and builds the per-zoom tables and hex masks.
// The previous set's rotation variants and line links (and their file names) are dropped.
// An empty path means "NewSet.tst" in SymbolSetsFolder, or the first free "NewSetN.tst" when that
// file (or one of its sheets) exists. False when the sizes are empty or a file cannot be written.
bool CreateNewTerrainSet(const QString& path, int gridKind, const std::vector<std::int32_t>& cellSizes);
// Appends a unit set holding one symbol "Blank", makes it current, writes its sheets and its set
// file ("NewSet.ust" in SymbolSetsFolder, or the first free "NewSetN.ust"). False when the sizes
// are empty or do not match, MaxUnitSymbolSets are loaded, or a file cannot be written (the set
// stays appended).
bool CreateNewUnitSet(const std::vector<std::int32_t>& widths, const std::vector<std::int32_t>& heights);
// The first set path "NewSet.ext", "NewSet1.ext", ... in the folder whose set file and sheet files
// (kind 1 "-t", 2 "-u") do not exist.
QString FreeNewSetPath(const QString& folder, int kind);

// Gives the set ZoomCount empty sheet entries (terrain set: also ZoomCount empty HexMasks and
// elements of HexStepX and HexStepY).
void SizeSheetTables(int kind, int setIndex);
// FreeSheetBitmaps then ClearSymbolRecords.
void ReleaseSymbolSet(int kind, int setIndex);
// Frees every Sheet and Mask and empties Sheets; terrain set 0 also frees its hex masks.
void FreeSheetBitmaps(int kind, int setIndex);
// Empties the records of the set; HexShaped and GridKind stay.
void ClearSymbolRecords(int kind, int setIndex);
// Unit set: false while a game object (unit, card or template), an object's hidden symbol, or a
// player's hidden-piece or stack symbol refers to it. Terrain set: false while the map has
// locations.
bool CanRemoveSymbolSet(int kind, int setIndex);
// Kind 1 releases the terrain set and empties TerrainSymbolSets; kind 2 removes the unit set from
// memory (the other sets are kept as they are, unsaved edits included) and renumbers every
// reference to the later sets (ReindexUnitSetRefs, and CurUnitSet).
void RemoveUnitSet(int kind, int setIndex);
// Decreases by one every game reference to a unit set above the removed index: objects' symbol
// and hidden-symbol sets (units, cards and templates), players' hidden-piece and stack symbol sets.
void ReindexUnitSetRefs(int removedIndex);

// Releases every terrain set and every unit set and empties both set arrays.
void ReleaseAllSymbolSets();
