/*
 * Pads LineDefs with plain definitions until every type number held by an entry of a hex-lines or
 * hex-sides layer has one.
 */
#include "core/Line_types.h"

#include "core/Layer_store.h"

#include <QString>

#include <algorithm>

int CoverLineTypesOfEntries(int zoomLevels)
{
    // Starts at the current size, so the count added is never negative.
    int needed = static_cast<int>(LineDefs.size());
    for (const layer_struct& l : MapLayers) {
        if (l.LayerType == LayerHexLines)
            for (const map_hexline_type_struct& list : l.HexLineLists)
                for (const hxline_struct& e : list) needed = std::max(needed, e.LineType + 1);
        if (l.LayerType == LayerHexSides)
            for (const map_hexside_type_struct& list : l.HexSideLists)
                for (const hxside_struct& e : list) needed = std::max(needed, e.SideType + 1);
    }
    const int added = needed - static_cast<int>(LineDefs.size());
    // Copies the first definition's width count; with no definitions and zoomLevels 4, each new
    // one gets 5 widths of 1.
    const std::size_t widths = LineDefs.empty() ? static_cast<std::size_t>(std::max(zoomLevels, 0) + 1)
                                                : LineDefs.front().LineWidths.size();
    while (static_cast<int>(LineDefs.size()) < needed) {
        linedefs_struct d;
        d.LineName = QStringLiteral("Line ") + QString::number(LineDefs.size() + 1);
        d.PenStyle = 1;
        d.LineColour = 0;
        d.LineWidths.assign(widths, 1);
        LineDefs.push_back(std::move(d));
    }
    return added;
}
