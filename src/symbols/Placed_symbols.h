// Routines over the terrain symbols placed in the map's symbols layers: the symbol pattern number
// of every location (the area fill joins locations of one number), the distinct symbols of a
// location and cycling through them, random symbols of the same name, switching every layer of a
// type on or off, and a sketch object's own copy of a bitmap.
#pragma once

#include <cstdint>
#include <vector>

class TBitmap;

// One element per location after a rebuild: 0 for a location without symbols on the switched-on
// symbols layers, else its symbol pattern number, counted from 1 in location order.
extern std::vector<std::int32_t> HexGroupNumbers;

// Numbers the locations: two share a number when their sorted lists of distinct symbols (over the
// switched-on symbols layers of the draw order) have the same length and match entry by entry,
// two entries matching when SymbolNamesEqual(a, b, true) holds.
void RebuildHexGroupNumbers();
// The distinct symbols of the location over the switched-on symbols layers, ascending.
void ListHexSymbols(int location, std::vector<std::int32_t>& out);
// The next symbol of the location after `symbol` in ListHexSymbols order, wrapping; `symbol`
// itself when the location holds no other.
int CycleHexSymbol(int location, int symbol);
// scope 1 the current layer, 2 the switched-on symbols layers and the current one, any other
// every symbols layer of the draw order: each placed symbol (symbol < 0) or each placed `symbol`
// becomes a random symbol of the same name.
void RandomizeTerrainSymbols(int scope, int symbol);
// A random terrain symbol whose name equals the symbol's exactly (the symbol itself among them);
// the symbol itself when it is not in the terrain set.
int RandomSameNameSymbol(int symbol);
// True when a switched-on layer of the type is in the draw order.
bool IsLayerTypeVisible(int layerType);
// Switches every layer of the type in the draw order on or off.
void SetLayerTypeVisible(int layerType, bool on);
// Gives the sketch object its own 24-bit copy of the bitmap; 1 (0 when the object does not exist).
int CopySketchObjectBitmap(const TBitmap* bitmap, int object, int layer);

void ResetPlacedSymbolsGlobals();
