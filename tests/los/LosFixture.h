// Small maps for the line-of-sight tests: a terrain set of a grid kind with named symbols, the
// open-map record, and layers filled directly.
#pragma once

#include "core/Layer_store.h"
#include "core/Reset_all.h"
#include "core/Game_records.h"
#include "los/Jex_losroutines.h"
#include "symbols/Symbol_sets.h"

#include <QString>

#include <vector>

namespace LosFixture {

inline void MakeMap(int gridKind, int cols, int rows, const std::vector<QString>& symbolNames = {"OPEN"})
{
    TerrainSymbolSets.clear();
    TerrainSymbolSets.emplace_back();
    symbol_data& set = TerrainSymbolSets[0];
    set.Kind = 1;
    set.GridKind = gridKind;
    set.HexShaped = gridKind < 3 ? 1 : 0;
    for (const QString& n : symbolNames) {
        symbol_data_struct s;
        s.Name = n;
        set.Symbols.push_back(s);
    }
    MapLayers.clear();
    LayerDrawOrder.clear();
    MapData.MapLoaded = 1;
    MapData.MapCols = cols;
    MapData.MapRows = rows;
    MapData.MapHexCount = cols * rows;
    MapData.LosZoomPercent = 100;
    MapData.LosTableBuilt = 0;
}

// Appends a layer of the kind, sized to the map, and returns its slot.
inline int AddLayer(int kind, bool visible = true)
{
    layer_struct l;
    l.LayerType = static_cast<LayerKind>(kind);
    l.LayerVisible = visible ? 1 : 0;
    const std::size_t n = static_cast<std::size_t>(MapData.MapHexCount);
    if (kind == LayerSymbols) l.HexSymbolLists.resize(n);
    if (kind == LayerHexLines) l.HexLineLists.resize(n);
    if (kind == LayerHexSides) l.HexSideLists.resize(n);
    if (kind == LayerElevation) l.HexElevations.assign(n, 0);
    MapLayers.push_back(l);
    LayerDrawOrder.push_back(static_cast<int>(MapLayers.size()) - 1);
    return static_cast<int>(MapLayers.size()) - 1;
}

inline int At(int col, int row)
{
    return row * MapData.MapCols + col;
}

// A symbols layer with `symbol` everywhere, an elevation layer at `elevation`, the chart grown
// to the set, and the table built.
inline void FillAndBuild(int symbol, int elevation)
{
    const int s = AddLayer(LayerSymbols);
    for (auto& list : MapLayers[s].HexSymbolLists) list = {symbol};
    const int e = AddLayer(LayerElevation);
    for (auto& v : MapLayers[e].HexElevations) v = elevation;
    TecSymbols.resize(TerrainSymbolSets[0].Symbols.size());
    TecLineTypes.resize(LineDefs.size());
}

inline void Rebuild()
{
    ClearMapLinkData();
    MapData.LosTableBuilt = BuildLosHexTable() ? 1 : 0;
}

inline los_ter_struct Tec(int blockPoints, int heightAgl)
{
    los_ter_struct e;
    e.blockPoints = blockPoints;
    e.heightAgl = heightAgl;
    return e;
}

}  // namespace LosFixture
