// The rotation variants of the terrain symbols (RotatedSymbols, one record per symbol of the
// map's terrain set): which symbols show a symbol flipped top to bottom, mirrored left to right,
// or both, as the tiles of a tile map need them when placed turned. Variants made here become
// ordinary symbols of the set, named after the symbol they show turned.
#pragma once

#include <QString>

#include <vector>

// Variant kinds, as the rotation window's grid columns give them.
constexpr int RotationFlip = 1;
constexpr int RotationMirror = 2;
constexpr int RotationBoth = 3;

// "<SysURS " + symbol + "-F>" (flip), "-M>" (mirror) or "-FM>" (both).
QString MakeRotationSymbolName(int symbol, int kind);

// One record per symbol of the terrain set (missing ones added as none, surplus ones dropped);
// a field that names no symbol of the set, the symbol itself or a symbol called "UnUsed"
// becomes -1 (none).
void CleanRotatedSymbols();

// The variant field of the symbol for the kind (null for another kind or symbol).
int* RotationField(int symbol, int kind);

// Makes the variant: a copy of the symbol under MakeRotationSymbolName (a new cell on every zoom
// sheet, the set saved), flipped, mirrored or both; RotatedSymbols grows to the new symbol count
// and the symbol's field takes the copy. The new symbol, or -1 when the copy failed (nothing
// changed then).
int CreateRotationVariant(int symbol, int kind);
// The variants of the kinds made together, in that order, as one batch of copies (every sheet
// grown once, the set saved once); the first new symbol, or -1 when a copy failed or a kind is
// not one of the three (nothing changed then).
int CreateRotationVariants(int symbol, const std::vector<int>& kinds);

// The first symbol after `after` (from the first when it names no symbol) whose three fields are
// all none; 0 when there is none.
int FindNextSymbolWithoutVariants(int after);
