// A map of 50-pixel square cells with one unit set whose symbols are solid squares in their own
// colours, and helpers that put game objects on the map for the stack-image tests.
#pragma once

#include "RenderFixture.h"

#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "symbols/Symbol_sets.h"
#include "render/Unit_stacks.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace sfx {

// Colour of unit symbol s: never black, never white.
inline TColor PieceColour(int s) { return TColor((30 + 20 * s) | ((90 + 5 * s) << 8) | ((200 - 9 * s) << 16)); }

// A unit set of `count` symbols of size x size pixels, side by side on one sheet; every symbol is
// solid in its colour except one pure black pixel at (10, 10) of its cell.
inline void MakeUnitSet(int count, int size = 40)
{
    UnitSymbolSets.emplace_back();
    symbol_data& set = UnitSymbolSets.back();
    set.Kind = 2;
    set.ZoomCount = 1;
    set.Symbols.resize(std::size_t(count));
    auto sheet = std::make_unique<TBitmap>(size * count, size, pf24bit);
    TCanvas* c = sheet->Canvas();
    c->Brush.Style = bsSolid;
    for (int s = 0; s < count; ++s) {
        c->Brush.Color = PieceColour(s);
        c->FillRect(Rect(s * size, 0, s * size + size, size));
        c->SetPixel(s * size + 10, 10, clBlack);
        set.Symbols[std::size_t(s)].Left = {s * size};
        set.Symbols[std::size_t(s)].Top = {0};
        set.Symbols[std::size_t(s)].Right = {s * size + size - 1};
        set.Symbols[std::size_t(s)].Bottom = {size - 1};
    }
    set.Sheets.emplace_back();
    set.Sheets.back().Sheet = std::move(sheet);
    ASSERT_TRUE(BuildSheetMasks(2, int(UnitSymbolSets.size()) - 1));
}

class StackImages : public ::testing::Test {
protected:
    void SetUp() override
    {
        rfx::ResetAll();
        ResetUnitStacksGlobals();
        rfx::MakeTerrainSet(3, 0, {50}, 1);
        rfx::MakeMap(8, 6);
        rfx::AddLayer(LayerSymbols);
        MakeUnitSet(6);
        CurUnitSet = 0;
        RebuildOnMapObjects();
    }
    void TearDown() override
    {
        rfx::ResetAll();
        ResetUnitStacksGlobals();
    }

    // A unit (kind 1) or card (kind 2) of the symbol standing at the location.
    int Put(int kind, int symbol, int location, int owner = 0)
    {
        const int o = NewObject(kind);
        GameObjects[std::size_t(o)].symbol = symbol;
        GameObjects[std::size_t(o)].symbolSet = 0;
        GameObjects[std::size_t(o)].owner = owner;
        GameObjects[std::size_t(o)].faceUp = 1;
        GameObjects[std::size_t(o)].facing = -1;
        PlaceObjectAtHex(o, location, true);
        return o;
    }
    static TBitmap* Image(int location, int i) { return HexUnitImages[std::size_t(location)][std::size_t(i)].get(); }
    static TColor At(const TBitmap* b, int x, int y) { return b->Canvas()->Pixel(x, y); }
};

}  // namespace sfx
