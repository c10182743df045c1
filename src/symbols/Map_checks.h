// Map-wide checks on the layer store: one base-terrain symbol per location (filling locations
// that have none, removing extra ones; both list their changes in the "Map Information" window),
// and the classes of line and side types by the words in their names (roads meet trails, rivers
// meet streams).
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// The lines the "Map Information" window shows; each check fills it before showing the window.
extern std::vector<QString> MemoLines;

// Empties MemoLines (tests).
void ResetMapChecksGlobals();

// The base-terrain symbols at the location, in layer order and then list order, with the layer of
// each. An empty layer list is first filled with every symbols layer of the draw order (bottom
// first). Result: the number found.
int ListBaseTerrainInHex(int location, std::vector<int>& layers, std::vector<std::int32_t>& symbols,
                         std::vector<int>& symbolLayers);
// Gives the symbol to every location without base terrain in any symbols layer, appended in the
// first symbols layer whose name begins with "Surface Terrain" (else the first); the locations
// changed come back in order and are listed in the "Map Information" window. The map then counts
// as modified.
void ResolveBaseTerrainBySurface(std::int32_t symbol, std::vector<std::int32_t>& locations);
// Where a location holds several base-terrain symbols, keeps one (the first that is not named
// "Open", else the first) at the end of its own layer's list; lists the changes in the window, or
// says "No instances of multiple base terrain found.". The map counts as modified when changed.
void ResolveMultipleBaseTerrain();

// Class of a line or side type by its name: 1 river ("RIVER", "STREAM"), 2 road ("ROAD",
// "TRAIL"), 3 barrier ("WALL", "FENCE"), 4 "EMBANKMENT", 0 none (also for a type that is not
// defined). The words are tried in that order.
int LineDefClass(int lineType);
// The type itself, then every type (in index order, the type too) of its class. Result: the class.
int ListLineDefsOfSameClass(int lineType, std::vector<int>& types);
// The first side type at the location in the hex-sides layer that belongs to the type's class
// list; -1 when none. `types` is the caller's working list for the class (its contents are
// replaced), kept by a caller that asks often so that no call allocates.
int FindSameClassSideInHex(int lineType, int location, int layer, std::vector<int>& types);
