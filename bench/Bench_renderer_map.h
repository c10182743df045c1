// The map the renderer benchmarks draw: 250 x 250 hex columns with symbols, hex lines, hex sides,
// text and a grid overlay on every location, seen through a 1600 x 1000 window.
#pragma once

#include <vector>

namespace benchmap {

constexpr int kCols = 250, kRows = 250, kWinW = 1600, kWinH = 1000, kSymbols = 24;
// Levels 0..2: smallest, base (100 %), largest; slot 3 is the scaled slot at 10 % of the base
// level, where the whole map fits in the window.
inline const std::vector<int> kCells = {20, 40, 80, 4};

// The terrain set, the map and the window size; any map before is replaced.
void BuildRendererMap();
// The view buffers for zoom slot z and the view origin: inside the map, so that the extra row and
// column are drawn; at 10 % the whole map shows.
void UseZoomLevel(int z);
// Unit set 0 (any unit sets before are replaced): `symbols` solid squares of `size` pixels with a
// black (see-through) corner, one cell per zoom slot.
void BuildUnitSet(int symbols, int size);

}  // namespace benchmap
