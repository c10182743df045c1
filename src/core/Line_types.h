// The map's line and side types (LineDefs) as the hex lines and hex sides of its layers name
// them: every type number an entry holds is a definition that exists.
#pragma once

// Every line and side type that a hex line or hex side of the map names exists afterwards: a type
// number past the end of LineDefs gets plain definitions up to it ("Line N", solid, black, width 1
// at each zoom level and the scaled slot: as many widths as the first definition has, or
// zoomLevels + 1 when there is none). The number of definitions added.
int CoverLineTypesOfEntries(int zoomLevels);
