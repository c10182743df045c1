// The small game the card tests share: a 3 x 3 map and one unit set whose symbols are the card
// back "Back" (symbol 0) and the faces "Ace", "Two" and "Three".
#pragma once

#include "core/Layer_store.h"
#include "symbols/Symbol_sets.h"

inline void MakeCardSetGame()
{
    MapData.MapCols = MapData.MapRows = 3;
    MapData.MapHexCount = 9;
    UnitSymbolSets.resize(1);
    for (const char* n : {"Back", "Ace", "Two", "Three"}) {
        UnitSymbolSets[0].Symbols.emplace_back();
        UnitSymbolSets[0].Symbols.back().Name = QLatin1String(n);
    }
}
