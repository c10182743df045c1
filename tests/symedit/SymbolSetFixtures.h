// Small symbol sets made in memory for the symbol-set tests: every symbol of a size of the test's
// choosing, each cell painted in a colour of its own with a white top-left and a see-through
// bottom-right pixel.
#pragma once

#include "QelTest.h"

#include "core/Map_file.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <utility>
#include <vector>

namespace {

using SizeFn = std::function<std::pair<int, int>(int symbol, int zoom)>;   // width, height

// A distinct picture per symbol and level: a solid colour with a white top-left pixel, so that
// a shifted or cut copy shows.
inline TColor CellColour(int symbol, int zoom, int salt) { return TColor(0x101010 + symbol * 0x0103 + zoom * 0x200000 + salt * 0x40); }

inline void PaintCells(int kind, int salt)
{
    symbol_data* set = SetOfKind(kind);
    for (int z = 0; z < set->ZoomCount; ++z)
        for (int i = 0; i < static_cast<int>(set->Symbols.size()); ++i) {
            int l, r, t, b;
            GetSymbolRect(kind, z, i, l, r, t, b);
            TCanvas* c = set->Sheets[z].Sheet->Canvas();
            c->Brush.Style = bsSolid;
            c->Brush.Color = CellColour(i, z, salt);
            c->FillRect(Rect(l, t, r + 1, b + 1));
            c->SetPixel(l, t, clWhite);
            c->SetPixel(r, b, clBlack);   // see-through corner
        }
    BuildSheetMasks(kind, kind == 1 ? -1 : CurUnitSet);
}

// A set of n symbols made through AddSymbol, saved under the path (unit sets become current).
inline void MakeSet(int kind, const QString& path, int levels, int n, const SizeFn& size, int salt = 0)
{
    symbol_data* set = nullptr;
    if (kind == 1) {
        TerrainSymbolSets.clear();
        TerrainSymbolSets.emplace_back();
        set = &TerrainSymbolSets[0];
        set->GridKind = 3;
        set->HexShaped = 0;
        for (int z = 0; z < levels; ++z) set->CellSizes.push_back(size(0, z).first);
        TerrainSetFileName = path;
    } else {
        UnitSymbolSets.emplace_back();
        CurUnitSet = static_cast<std::int8_t>(UnitSymbolSets.size() - 1);
        set = &UnitSymbolSets.back();
        UnitSetFileName = path;
    }
    set->Kind = kind;
    set->ZoomCount = levels;
    set->FileName = path;
    set->Sheets.resize(levels);
    for (int i = 0; i < n; ++i) {
        std::vector<std::int32_t> w, h;
        for (int z = 0; z < levels; ++z) {
            w.push_back(size(i, z).first);
            h.push_back(size(i, z).second);
        }
        ASSERT_EQ(AddSymbol(kind, QStringLiteral("Sym %1").arg(i + salt * 100), h, w, false), i);
    }
    PaintCells(kind, salt);
    ASSERT_TRUE(SaveSymbolSet(path, kind, -1, n > 0 ? 1 : 0));
}

inline QImage CellImage(int kind, int zoom, int symbol)
{
    int l, r, t, b;
    GetSymbolRect(kind, zoom, symbol, l, r, t, b);
    return SetOfKind(kind)->Sheets[zoom].Sheet->Image().copy(l, t, r - l + 1, b - t + 1).convertToFormat(QImage::Format_RGB32);
}

inline std::vector<std::vector<QImage>> AllCells(int kind)
{
    std::vector<std::vector<QImage>> out;
    symbol_data* set = SetOfKind(kind);
    for (int z = 0; z < set->ZoomCount; ++z) {
        out.emplace_back();
        for (int i = 0; i < static_cast<int>(set->Symbols.size()); ++i) out.back().push_back(CellImage(kind, z, i));
    }
    return out;
}

}  // namespace
