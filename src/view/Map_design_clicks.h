// What a left press on the map does in the map design tool modes: placing, erasing, randomising
// and cycling terrain symbols (mode 1), filling an area with a symbol (mode 3) or an elevation
// (mode 11), chains of hex lines (mode 7), and the hex side under a marker that follows the
// pointer (mode 8). The press handler (Map_clicks) takes the undo step before calling them,
// except where a step below takes its own.
#pragma once

class TMainForm;

// Puts a symbol into the current layer (kind 1) at the location as the placement switches say;
// the symbol put, or 0 when the location holds the current symbol and duplicates are not allowed.
int PlaceSymbolAtHex(TMainForm* form, int location);
// Removes the top symbol of the top-most switched-on symbols layer that holds one there.
bool EraseTopSymbolAtHex(TMainForm* form, int location);
// True when the current layer's list at the location holds the symbol.
bool CurrentLayerHasSymbol(TMainForm* form, int symbol, int location);
// A random terrain symbol of the symbol's name (the symbol itself among them).
int RandomSymbolOfName(TMainForm* form, int symbol);
// The cycling placement: the symbol put, -2 when no name shares the first four characters, -1 for
// a location beyond the current layer.
int CycleSymbolAtHex(TMainForm* form, int location, int symbol);
// Mode 3: the connected area of the location's symbol pattern (the last location's for a press
// outside the map) gets the current symbol; one "Map Fill" undo step.
void FillSymbolArea(TMainForm* form, int location);
// Mode 11: the connected area of the location's elevation (every location when all are equal)
// gets CurrentElevation; one "Elevation Fill" undo step.
void FillElevationArea(TMainForm* form, int location);
// Mode 7: joins the chain end to the location (a location that is no neighbour restarts the chain).
void ExtendHexLineChain(TMainForm* form, int location);
// Mode 8: the side under the window point; moves the marker. The side's location, or -1 when
// nothing changed or nothing is under the point.
int UpdateHoverSide(TMainForm* form, int x, int y);
// Inverts the marker rectangle of (HoverSideHex, HoverSideBit) on the map window; a second call
// restores it.
void ToggleHoverSideMarker(TMainForm* form);
// The marker rectangle of a side bit at a cell origin (left, top, width, height); false for
// a bit without one.
bool HoverSideRect(int bit, int cx, int cy, int w, int h, int& left, int& top, int& width, int& height);

// The presses of modes 1, 7 and 8 with their undo steps (the dispatcher calls them).
void SymbolToolPress(TMainForm* form, int location);
void HexLineToolPress(TMainForm* form, int location);
void HexSideToolPress(TMainForm* form);
