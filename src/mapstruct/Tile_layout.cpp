/*
 * Pure arithmetic over the uvo_maps_struct records of the tile composer. New tiles go to the map's
 * right edge. Drags are rounded to TileDragStep and snapped to the nearest tile's edges, odd
 * offsets on the offset axis are corrected after drops and rebuilds, and the sketch is scaled and
 * hit-tested. Placed and OneWayTurned are shared by placement, the sketch rectangle and the hit
 * test, so a tile with exactly one of flip and mirror set is measured, drawn and hit with its
 * extra row or column.
 */
#include "mapstruct/Tile_layout.h"

#include "core/Symbol_set_records.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Both offsets must be set here, while AutoPlaceTiles and TileGridPlace test the column offset
// alone.
bool Placed(const uvo_maps_struct& t) { return t.ColOffset != TileNotPlaced && t.RowOffset != TileNotPlaced; }

// Exactly one of flip and mirror: the shifted cells then reach one row (hex columns) or one column
// (hex rows) further.
bool OneWayTurned(const uvo_maps_struct& t) { return (t.Flip != 0) != (t.Mirror != 0); }

// Casting truncates toward zero: 19.5 gives 19.
int Truncated(float v) { return static_cast<int>(v); }

}  // namespace

QString TileGridName(const uvo_maps_struct& tile) { return ExtractFileName(tile.TileFile); }

QString TileGridPlace(const uvo_maps_struct& tile)
{
    QString text = QStringLiteral("(?,?)-(?,?)");
    if (tile.ColOffset != TileNotPlaced)
        text = QStringLiteral("(%1,%2)-(%3,%4)")
                   .arg(tile.RowOffset)
                   .arg(tile.ColOffset)
                   .arg(tile.RowOffset + tile.Rows)
                   .arg(tile.ColOffset + tile.Cols);
    if (tile.Flip) text += QStringLiteral(" (F)");
    if (tile.Mirror) text += QStringLiteral(" (M)");
    return text;
}

bool AutoPlaceTiles(std::vector<uvo_maps_struct>& tiles, int mapCols, int gridKind)
{
    bool placed = false;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (tiles[i].ColOffset != TileNotPlaced) continue;
        int col = mapCols;
        // On hex rows a one-way turned tile reaches one column past its end. Example: with mapCols
        // 20 and another tile at column 10 with 9 columns, mirrored only, |20 - 19| = 1 < 2, so
        // the new tile goes to column 19. The break lowers the column at most once.
        if (gridKind == GridHexRows) {
            for (std::size_t j = 0; j < tiles.size(); ++j) {
                if (j == i) continue;
                const uvo_maps_struct& o = tiles[j];
                if (std::abs(mapCols - (o.ColOffset + o.Cols)) < 2 && OneWayTurned(o)) {
                    --col;
                    break;
                }
            }
        }
        // A mapCols of 0 lowered to -1, or a negative width, becomes 0.
        tiles[i].ColOffset = std::max(0, col);
        tiles[i].RowOffset = 0;
        placed = true;
    }
    return placed;
}

void DragOffsets(int x, int y, float scale, int& col, int& row)
{
    // Example: x = 13 at scale 1.5 gives 19.5, truncated to 19, then rounded down to the step,
    // giving 10.
    const int c = Truncated(static_cast<float>(x) * scale);
    const int r = Truncated(static_cast<float>(y) * scale);
    col = std::max(0, (c / TileDragStep) * TileDragStep);
    row = std::max(0, (r / TileDragStep) * TileDragStep);
}

int SnapTile(const std::vector<uvo_maps_struct>& tiles, int dragged, int col, int row, int& outCol, int& outRow)
{
    if (tiles.size() < 2) return -1;
    if (dragged < 0 || static_cast<std::size_t>(dragged) >= tiles.size()) return -2;
    int nearest = -1;
    // A tile is chosen only when it lies closer than 63000 cells. Failing that, -3 results. The
    // strict test below keeps the first of equally near tiles.
    float best = 63000.0f;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (static_cast<int>(i) == dragged) continue;
        const float dc = static_cast<float>(tiles[i].ColOffset - col);
        const float dr = static_cast<float>(tiles[i].RowOffset - row);
        const float d = std::sqrt(dc * dc + dr * dr);
        if (d < best) {
            best = d;
            nearest = static_cast<int>(i);
        }
    }
    if (nearest < 0) return -3;
    const uvo_maps_struct& n = tiles[static_cast<std::size_t>(nearest)];

    // Example: the nearest tile is at column 10 with 8 columns. A drop at column 15 has toRight 3
    // and toLeft 5, so it snaps to 18. A drop at 13 has toRight 5 and toLeft 3, so it snaps to 10.
    const int toRight = std::abs(n.ColOffset + n.Cols - col), toLeft = std::abs(n.ColOffset - col);
    int c = n.ColOffset + n.Cols, colDistance = toRight;
    if (toLeft < toRight) {
        c = n.ColOffset;
        colDistance = toLeft;
    }
    const int toBottom = std::abs(n.RowOffset + n.Rows - row), toTop = std::abs(n.RowOffset - row);
    int r = n.RowOffset + n.Rows, rowDistance = toBottom;
    if (toTop < toBottom) {
        r = n.RowOffset;
        rowDistance = toTop;
    }
    // The map's own edge wins when the drop is nearer to 0 than to the chosen edge. Example:
    // column 2 with colDistance 5 gives 0.
    if (col < colDistance) c = 0;
    if (row < rowDistance) r = 0;

    // Every other tile is compared, placed or not.
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (static_cast<int>(i) != dragged && tiles[i].ColOffset == c && tiles[i].RowOffset == r) return -4;
    outCol = c;
    outRow = r;
    return 1;
}

void DropParity(uvo_maps_struct& tile, int gridKind)
{
    // Example: on hex rows, row 7 becomes 6 here and 8 in RebuildParity.
    if (gridKind == GridHexRows && tile.RowOffset % 2 != 0) --tile.RowOffset;
    if (gridKind == GridHexColumns && tile.ColOffset % 2 != 0) --tile.ColOffset;
}

void RebuildParity(std::vector<uvo_maps_struct>& tiles, int gridKind)
{
    for (uvo_maps_struct& t : tiles) {
        if (!Placed(t)) continue;
        if (gridKind == GridHexRows && t.RowOffset % 2 != 0) ++t.RowOffset;
        if (gridKind == GridHexColumns && t.ColOffset % 2 != 0) ++t.ColOffset;
    }
}

void ToggleTileMirror(uvo_maps_struct& tile, int gridKind)
{
    // Example: column 5 goes to 4 when the mirror is set and back to 5 when it is cleared. Column
    // 0 stays 0 both ways.
    tile.Mirror = tile.Mirror ? 0 : 1;
    // A tile not placed yet keeps its mark.
    if (gridKind != GridHexRows || tile.ColOffset == TileNotPlaced) return;
    if (tile.Mirror) {
        tile.ColOffset = std::max(0, tile.ColOffset - 1);
    } else {
        ++tile.ColOffset;
        if (tile.ColOffset == 1) tile.ColOffset = 0;
    }
}

int TileOffsetIncrement(bool columnAxis, int gridKind)
{
    // Example: on hex columns the column control steps by 2 and the row control by 1.
    return (columnAxis && gridKind == GridHexColumns) || (!columnAxis && gridKind == GridHexRows) ? 2 : 1;
}

float TileSketchScale(int mapCols, int mapRows, int width, int height)
{
    float scale = 1.0f;
    if (width <= 0 || height <= 0) return scale;
    while (static_cast<float>(mapCols) / scale > static_cast<float>(width)) scale += 1.0f;
    while (static_cast<float>(mapRows) / scale > static_cast<float>(height)) scale += 1.0f;
    return scale;
}

QRect TileSketchRect(const uvo_maps_struct& tile, float scale, int gridKind)
{
    int cols = tile.Cols, rows = tile.Rows;
    if (OneWayTurned(tile)) {
        if (gridKind == GridHexColumns) ++rows;
        if (gridKind == GridHexRows) ++cols;
    }
    // Guards the divisions against a zero or negative scale.
    const float s = scale > 0.0f ? scale : 1.0f;
    const int left = Truncated(static_cast<float>(tile.ColOffset) / s);
    const int top = Truncated(static_cast<float>(tile.RowOffset) / s);
    const int right = Truncated(static_cast<float>(tile.ColOffset + cols) / s);
    const int bottom = Truncated(static_cast<float>(tile.RowOffset + rows) / s);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

int TileAtSketchPixel(const std::vector<uvo_maps_struct>& tiles, float scale, int gridKind, int x, int y)
{
    // Tiles are walked from last to first, so the tile merged last, which lies over the others, is
    // hit first.
    for (int i = static_cast<int>(tiles.size()) - 1; i >= 0; --i) {
        const uvo_maps_struct& t = tiles[static_cast<std::size_t>(i)];
        if (!Placed(t)) continue;
        const QRect r = TileSketchRect(t, scale, gridKind);
        if (x >= r.left() && x <= r.right() && y >= r.top() && y <= r.bottom()) return i;
    }
    return -1;
}

int TileCentreLocation(const uvo_maps_struct& tile, int mapCols)
{
    // Example: column 10 with 7 columns, row 4 with 5 rows and mapCols 30 give (10 + 3) + (4 + 2)
    // * 30 = 193.
    return (tile.ColOffset + tile.Cols / 2) + (tile.RowOffset + tile.Rows / 2) * mapCols;
}
