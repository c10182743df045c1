// The reference the renderer is measured against: a plain QPainter drawing of a view, one terrain
// symbol and the outline of the cell per location, as a generic painter that knows nothing of
// the map's layers would draw them (each symbol an image whose black is see-through, the outline
// a polygon of one-pixel lines), into a QImage of the view buffer's size.
#pragma once

#include <QImage>
#include <QPolygon>
#include <QRgb>

#include <vector>

struct layer_struct;
struct symbol_data;

namespace plainpaint {

// What the painter draws with at one zoom slot, made once: the symbols' cells of the set's sheet
// (pure black see-through), the cell's outline, the steps between locations.
struct Pictures {
    std::vector<QImage> symbols;
    QPolygon outline;
    QRgb outlineColour = 0;
    int cell = 0, sX = 0, sY = 0;
};
// The set's first `symbols` symbols at `slot` (hex columns: an odd column lies half a row lower).
Pictures PicturesOf(const symbol_data& set, int slot, int symbols, int sX, int sY, QRgb outlineColour);

// The view whose top-left location is `top` (a column left of it and a row above it drawn too,
// as the view buffer holds them) of a map of mapCols x mapRows locations: the table colour, then
// per location the first symbol of `symbols` and the outline. Answers the locations drawn.
int Paint(QImage& into, const Pictures& p, const layer_struct& symbols, int top, int mapCols, int mapRows, QRgb table);

}  // namespace plainpaint
