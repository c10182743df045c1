/*
 * Builds a grid of square picture cells, `columns` wide, with hidden headers and no horizontal
 * scrolling. The icons are 4 pixels smaller than a cell. SizePictureGrid then sets the number of
 * rows for a count of pictures and fixes the widget to at most three rows tall, leaving room for a
 * vertical scroll bar beyond that.
 */
#include "controls/Picture_grid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>

QTableWidget* MakePictureGrid(QWidget* parent, int columns, int side)
{
    auto* grid = new QTableWidget(1, columns, parent);
    grid->setObjectName(QStringLiteral("DrawGrid"));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setIconSize(QSize(side - 4, side - 4));
    grid->horizontalHeader()->setDefaultSectionSize(side);
    grid->horizontalHeader()->setMinimumSectionSize(side);
    grid->verticalHeader()->setDefaultSectionSize(side);
    grid->verticalHeader()->setMinimumSectionSize(side);
    return grid;
}

// Rows round up, and a count of 0 still keeps one row. Scroll bar width is reserved only past
// three rows. For example, 4 columns, side 40 and count 13 give 4 rows, a width of 160 plus frame
// plus bar, and a height of 120 plus frame.
int SizePictureGrid(QTableWidget* grid, int count, int side)
{
    const int columns = std::max(1, grid->columnCount());
    const int rows = std::max(1, (count + columns - 1) / columns);
    grid->setRowCount(rows);
    const int frame = 2 * grid->frameWidth();
    const int scroll = rows > 3 ? grid->verticalScrollBar()->sizeHint().width() : 0;
    grid->setFixedSize(columns * side + frame + scroll, std::min(rows, 3) * side + frame);
    return rows;
}
