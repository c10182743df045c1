/*
 * Builds and fills the two-column force-pool grid. MakePoolGrid makes the table with 45-pixel rows
 * and icons, and SetPoolGridColumns sets its widths. DrawPoolGridCell then fills one cell at a
 * time from GameData.ForcePoolList. Each picture is drawn into the caller's bitmap and then put
 * into the cell's icon.
 */
#include "controls/Pool_grid.h"

#include "core/Game_records.h"
#include "platform/Graphics.h"
#include "render/General_graphics.h"

#include <QHeaderView>
#include <QPixmap>
#include <QTableWidget>

namespace {

// Serves as both the row height and the icon size, so that a 45×45 pool picture fills its row
// exactly, matching column 0's width of 45.
constexpr int RowHeight = 45;

}  // namespace

QTableWidget* MakePoolGrid(QWidget* parent, const char* hint)
{
    auto* g = new QTableWidget(0, 2, parent);
    g->setObjectName(QStringLiteral("DrawGrid"));
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setDefaultSectionSize(RowHeight);
    g->setIconSize(QSize(RowHeight, RowHeight));
    g->setShowGrid(false);
    g->setToolTip(QLatin1String(hint));
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

void SetPoolGridColumns(QTableWidget* grid)
{
    grid->setColumnWidth(0, 45);
    grid->setColumnWidth(1, 135);
}

void DrawPoolGridCell(QTableWidget* grid, int column, int row, int pool, std::unique_ptr<TBitmap>& picture)
{
    // The accepted range is -1 (units in no pool) through the last pool index; for example, with 3
    // pools, -1, 0, 1 and 2 draw and 3 or -2 leave the cell untouched.
    if (pool < -1 || pool >= static_cast<int>(GameData.ForcePoolList.size())) return;
    auto* item = new QTableWidgetItem;
    if (column == 0) {
        // Without any picture file the cell shows the black square alone.
        ClearBitmap(picture, 45, 45);
        // The picture is cleared to 45×45 first, so a bitmap left over from the previous cell
        // never shows through.
        DrawForcePoolImage(1, pool, 45, 45, 2, 0, picture);
        item->setIcon(QIcon(QPixmap::fromImage(picture->Image())));
    } else {
        item->setText(pool < 0 ? QStringLiteral("Open Units") : GameData.ForcePoolList[static_cast<std::size_t>(pool)].name);
    }
    // The grid takes ownership of the item and replaces any item already in that cell.
    grid->setItem(row, column, item);
}
