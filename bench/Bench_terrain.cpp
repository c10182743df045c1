/*
 * Builds terrain set 0 entirely in memory. For each cell size it draws one sheet with all symbols
 * side by side, records each symbol's rectangle for that slot and appends that size's location
 * steps to HexStepX and HexStepY. Only after every sheet exists are the masks and the side layout
 * built from them.
 */
#include "Bench_terrain.h"

#include "platform/Graphics.h"
#include "symbols/Symbol_sets.h"

void BuildBenchTerrainSet(const std::vector<int>& cells, int zoomCount, int symbols, bool gridOutlineLast)
{
    TerrainSymbolSets.clear();
    TerrainSymbolSets.emplace_back();
    symbol_data& set = TerrainSymbolSets[0];
    set.Kind = 1;
    set.GridKind = 1;
    set.HexShaped = 1;
    set.ZoomCount = zoomCount;
    set.CellSizes = cells;
    set.Symbols.resize(symbols);
    // Cleared so the steps' index matches the index of the cell sizes.
    HexStepX.clear();
    HexStepY.clear();
    for (std::size_t z = 0; z < cells.size(); ++z) {
        const int c = cells[z];
        auto sheet = std::make_unique<TBitmap>(c * symbols, c, pf24bit);
        TCanvas* sc = sheet->Canvas();
        sc->Brush.Color = clBlack;
        sc->FillRect(Rect(0, 0, c * symbols, c));
        for (int s = 0; s < symbols; ++s) {
            const int x = s * c;
            if (gridOutlineLast && s == symbols - 1) {
                sc->Pen.Color = 0x303030;
                sc->Pen.Width = 1;
                sc->Brush.Style = bsClear;
                sc->Polygon({{x + c / 5, 0}, {x + 4 * c / 5, 0}, {x + c - 1, c / 2}, {x + 4 * c / 5, c - 1},
                             {x + c / 5, c - 1}, {x, c / 2}});
                sc->Brush.Style = bsSolid;
            } else {
                sc->Pen.Color = TColor(0x204020 + s * 0x050301);
                sc->Brush.Color = TColor(0x306030 + s * 0x040502);
                // Filled bodies are inset one pixel from the cell's edge, so some black ground
                // stays around them.
                sc->Polygon({{x + c / 5, 1}, {x + 4 * c / 5, 1}, {x + c - 2, c / 2}, {x + 4 * c / 5, c - 2},
                             {x + c / 5, c - 2}, {x + 1, c / 2}});
            }
            set.Symbols[s].Left.push_back(x);
            set.Symbols[s].Top.push_back(0);
            set.Symbols[s].Right.push_back(x + c - 1);
            set.Symbols[s].Bottom.push_back(c - 1);
        }
        set.Sheets.emplace_back();
        set.Sheets.back().Sheet = std::move(sheet);
        // Columns overlap: the column step is four fifths of the cell (32 for 40) and the row step
        // one less than the cell (39).
        HexStepX.push_back(c * 4 / 5);
        HexStepY.push_back(c - 1);
    }
    BuildSheetMasks(1);
    BuildZoomSideLayout(int(cells.size()));
}
