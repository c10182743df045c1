#pragma once
// Hex masks of a terrain set read from a file (the masks themselves are HexMasks, Symbol_sets.h).

// Like BuildHexMasks, for a set read from a file: a slot gets its mask only when its sheet holds a
// whole cell, so what a set costs follows the pictures it names, not the cell sizes it states.
void BuildSheetHexMasks(int count);
// Builds the mask of terrain slot z when it has none (a cell is being made for a slot whose sheet
// was missing); false when the slot has no cell size.
bool EnsureHexMask(int z);
