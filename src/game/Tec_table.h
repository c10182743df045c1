// The terrain effects chart: one entry per terrain symbol of the map's terrain set
// (TecSymbols) and one per line type of the map (TecLineTypes), both in Game_records.h.
#pragma once

// Gives entry index of TecLineTypes (lineType set) or of TecSymbols its defaults: blocking
// points, carried value and height 0, spotting 30 %, target 60 %, colour black. The entry must
// exist; an index outside the table changes nothing.
void ResetTecEntry(int index, bool lineType);

// Appends default entries to TecLineTypes (lineTypes set) or TecSymbols until it holds one per
// line type of the map, respectively one per symbol of the map's terrain set. Never shortens:
// entries of symbols or types the map no longer has are kept.
void GrowTecTable(bool lineTypes);
