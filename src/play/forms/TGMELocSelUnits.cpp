/*
 * Shows the movable units of one location as a grid of 45-pixel pictures, four a row, and ticks or
 * unticks them in the shared SelectedUnits list. ShowUnitsAtLocation fills Units and sizes the
 * grid. DrawAllCells rebuilds every cell from Units and SelectedUnits. Every click and every
 * showing repaints all cells, and a click made while the move-units tool is active also refreshes
 * the move panel's checks.
 */
#include "play/forms/TGMELocSelUnits.h"

#include "platform/Graphics.h"
#include "core/Play_records.h"
#include "play/forms/TDsnPnl_MoveUnits.h"
#include "play/Unit_moving.h"
#include "state/View_state.h"
#include "render/General_graphics.h"
#include "controls/Picture_grid.h"

#include <QPixmap>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

TGMELocSelUnits* GMELocSelUnits = nullptr;

namespace {

constexpr int CellSide = 45;
constexpr int Columns = 4;

}  // namespace

// The window starts sized for two rows, 4 * 45 + 24 = 204 wide and 2 * 45 + 12 = 102 high;
// ShowUnitsAtLocation later fits it to its content.
TGMELocSelUnits::TGMELocSelUnits(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMELocSelUnits"));
    setWindowTitle(QStringLiteral("Select Units"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setWindowOpacity(225.0 / 255.0);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    DrawGrid = MakePictureGrid(this, Columns, CellSide);
    v->addWidget(DrawGrid);
    // cellClicked passes row then column; the lambda swaps them into the (column, row) order the
    // handlers take.
    connect(DrawGrid, &QTableWidget::cellClicked, this, [this](int row, int column) { DrawGridClick(column, row); });
    resize(Columns * CellSide + 24, 2 * CellSide + 12);
    hide();
}

TGMELocSelUnits::~TGMELocSelUnits()
{
    // The global pointer is cleared only when it refers to this window, so it is never left
    // pointing at a destroyed one.
    if (GMELocSelUnits == this) GMELocSelUnits = nullptr;
}

void ShowUnitsAtLocation(TGMELocSelUnits* window, int location)
{
    if (!window) return;
    window->Units.clear();
    // A negative location leaves Units empty, and the grid is then sized for no units.
    if (location >= 0) window->Units = MovableUnitsAt(location);
    SizePictureGrid(window->DrawGrid, static_cast<int>(window->Units.size()), CellSide);
    window->DrawAllCells();
    window->layout()->activate();
    window->resize(window->layout()->sizeHint());
}

void TGMELocSelUnits::FormShow()
{
    for (int c = 0; c < 3; ++c) DrawGrid->setColumnWidth(c, CellSide);
    DrawAllCells();
}

void TGMELocSelUnits::DrawAllCells()
{
    for (int r = 0; r < DrawGrid->rowCount(); ++r)
        for (int c = 0; c < Columns; ++c) DrawGridDrawCell(c, r);
}

void TGMELocSelUnits::DrawGridDrawCell(int column, int row)
{
    // Example: column 2 of row 1 gives 2 + 4 * 1 = 6, the seventh unit.
    const int index = column + Columns * row;
    // Cells past the end of Units still get a fresh, empty item, so no picture from an earlier,
    // longer list remains.
    auto* item = new QTableWidgetItem;
    if (index >= 0 && index < static_cast<int>(Units.size())) {
        const int unit = Units[static_cast<std::size_t>(index)];
        const bool selected = std::find(SelectedUnits.begin(), SelectedUnits.end(), unit) != SelectedUnits.end();
        DrawUnitThumbnail(CellBitmap, unit, CellSide, CellSide, selected ? 255 : 0);
        item->setIcon(QIcon(QPixmap::fromImage(CellBitmap->Image())));
        item->setData(Qt::UserRole, unit);
    }
    DrawGrid->setItem(row, column, item);
}

void TGMELocSelUnits::DrawGridClick(int column, int row)
{
    const int index = column + Columns * row;
    if (index < 0 || index >= static_cast<int>(Units.size())) return;
    const int unit = Units[static_cast<std::size_t>(index)];
    const auto it = std::find(SelectedUnits.begin(), SelectedUnits.end(), unit);
    if (it == SelectedUnits.end()) SelectedUnits.push_back(unit);
    else SelectedUnits.erase(it);
    if (DesignMode == ToolMoveUnits) RefreshMoveChecks(DsnPnl_MoveUnits);
    DrawAllCells();
}

void TGMELocSelUnits::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}
