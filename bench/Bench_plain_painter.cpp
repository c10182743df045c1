/*
 * Builds the reference drawing's inputs once and then paints views with them. PicturesOf cuts each
 * symbol's cell for one zoom slot out of the set's sheet, makes its pure black pixels fully
 * transparent and keeps the cell's hexagon. Paint fills the image with the table colour and then,
 * location by location, draws the first symbol and that hexagon at the location's step offset.
 * Paint expects Pictures made for the same slot and steps, and draws no symbol whose index lies
 * outside the pictures made.
 */
#include "Bench_plain_painter.h"

#include "core/Layer_store.h"
#include "core/Symbol_set_records.h"
#include "platform/Graphics.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace plainpaint {

Pictures PicturesOf(const symbol_data& set, int slot, int symbols, int sX, int sY, QRgb outlineColour)
{
    Pictures p;
    const std::size_t z = std::size_t(slot);
    const int c = set.CellSizes[z];
    p.cell = c;
    p.sX = sX;
    p.sY = sY;
    p.outlineColour = outlineColour;
    const QImage& sheet = set.Sheets[z].Sheet->Image();
    for (int s = 0; s < symbols; ++s) {
        const symbol_data_struct& sym = set.Symbols[std::size_t(s)];
        // Right and Bottom are inclusive, hence the +1: a cell from Left 0 to Right 39 is 40
        // pixels wide. ARGB32 gives rows of 32-bit pixels to edit in place.
        QImage cell = sheet.copy(sym.Left[z], sym.Top[z], sym.Right[z] - sym.Left[z] + 1, sym.Bottom[z] - sym.Top[z] + 1)
                          .convertToFormat(QImage::Format_ARGB32);
        // Only pixels whose red, green and blue are all zero become 0, alpha included; every other
        // colour keeps its alpha.
        for (int y = 0; y < cell.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(cell.scanLine(y));
            for (int x = 0; x < cell.width(); ++x)
                if ((row[x] & 0xFFFFFFu) == 0) row[x] = 0;
        }
        // The zeroed pixels stay zero when premultiplied, so they remain fully transparent.
        p.symbols.push_back(cell.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    // The cell's hexagon, as the grid's symbol draws it.
    p.outline << QPoint(c / 5, 0) << QPoint(4 * c / 5, 0) << QPoint(c - 1, c / 2) << QPoint(4 * c / 5, c - 1)
              << QPoint(c / 5, c - 1) << QPoint(0, c / 2);
    return p;
}

int Paint(QImage& into, const Pictures& p, const layer_struct& symbols, int top, int mapCols, int mapRows, QRgb table)
{
    QPainter painter(&into);
    painter.fillRect(into.rect(), QColor::fromRgb(table));
    painter.setPen(QPen(QColor::fromRgb(p.outlineColour), 1));
    painter.setBrush(Qt::NoBrush);
    // The view starts one column and one row before top, clamped at 0: top 25,100 on a 250-column
    // map gives column 100 and row 100, so c0 = 99 and r0 = 99.
    const int c0 = std::max(top % mapCols - 1, 0), r0 = std::max(top / mapCols - 1, 0);
    // Two more than the steps that fit, for the extra column or row and the partly shown one,
    // clamped to the map: 1600 pixels at sX 32 gives c1 = 99 + 50 + 2 = 151.
    const int c1 = std::min(mapCols, c0 + into.width() / p.sX + 2), r1 = std::min(mapRows, r0 + into.height() / p.sY + 2);
    const auto& lists = std::as_const(symbols.HexSymbolLists);
    const int count = int(p.symbols.size());
    // A copy of the outline whose points are overwritten at each location, rather than a
    // translated polygon made per location.
    QPolygon at = p.outline;   // the outline where it is drawn (no polygon made per location)
    int drawn = 0;
    for (int r = r0; r < r1; ++r) {
        const int y = (r - r0) * p.sY;
        for (int c = c0; c < c1; ++c) {
            const int h = r * mapCols + c;
            // An odd column is drawn half a row step lower: with sY 39 that is 19 pixels.
            const int x = (c - c0) * p.sX, yc = y + (c & 1) * (p.sY / 2);
            const map_ter_sym_struct& here = lists[std::size_t(h)];
            // An empty list or an out-of-range index draws no symbol, but the outline is still
            // drawn and counted.
            if (!here.empty() && here[0] >= 0 && here[0] < count) painter.drawImage(x, yc, p.symbols[std::size_t(here[0])]);
            for (int i = 0; i < at.size(); ++i) at[i] = p.outline[i] + QPoint(x, yc);
            painter.drawPolygon(at);
            ++drawn;
        }
    }
    return drawn;
}

}  // namespace plainpaint
