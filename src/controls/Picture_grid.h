// The grid of piece pictures of the small selection windows: a fixed number of columns of square
// cells, no headers, no selection, one picture a cell; up to three rows show at once, more scroll.
#pragma once

class QTableWidget;
class QWidget;

// A grid "DrawGrid" of the columns, one row, cells of side x side pixels.
QTableWidget* MakePictureGrid(QWidget* parent, int columns, int side);
// Rows for count pictures (at least one); the grid sized to show up to three of them. Answers the
// rows.
int SizePictureGrid(QTableWidget* grid, int count, int side);
