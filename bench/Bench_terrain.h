// The terrain set the drawing benchmarks draw with, built in memory.
#pragma once

#include <vector>

// Makes TerrainSymbolSets[0] a hex-column set of `symbols` cells per level (a filled
// hexagon-ish body on a black, see-through ground) with the cell sizes `cells`, of which the first
// `zoomCount` are levels of the set and the rest scaled slots; with gridOutlineLast the last
// symbol is a grid outline. Fills the steps, masks and side layout.
void BuildBenchTerrainSet(const std::vector<int>& cells, int zoomCount, int symbols, bool gridOutlineLast);
