// The force-pool grid of the place-units and move-units panels: one row per pool, 45 pixels high,
// the pool's picture in a 2-pixel black frame in column 0 and its name in column 1 ("Open Units"
// for the row of units in no pool, -1).
#pragma once

#include <memory>

class QTableWidget;
class QWidget;
class TBitmap;

// A grid "DrawGrid" of two columns, no headers, whole-row selection, with the hint.
QTableWidget* MakePoolGrid(QWidget* parent, const char* hint);
// Column widths 45 and 135.
void SetPoolGridColumns(QTableWidget* grid);
// Cell (row, column) of the pool; nothing for a pool that is not -1 nor a pool index. The picture
// is drawn in the bitmap given, reused for every cell.
void DrawPoolGridCell(QTableWidget* grid, int column, int row, int pool, std::unique_ptr<TBitmap>& picture);
