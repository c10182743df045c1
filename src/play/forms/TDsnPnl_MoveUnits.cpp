/*
 * Drives the dock panel for a structured unit move. InitMoveUnitsPanel fills the force-pool grid
 * for the current player, records the starting location and calls RefreshMovableUnits, which lists
 * the units from MovableUnitsAt as checkable entries in the same order as ListedUnits. Each tick
 * mirrors membership in the global SelectedUnits, toggled one entry at a time or all at once, and
 * RefreshMoveChecks rewrites the ticks and repaints the select-units window. The Filling flag
 * stops the list's own signals from acting while the program rewrites it. Clicking a pool row
 * moves the selection there and closes the panel, and an accepted close ends the move through
 * EndStructuredMove.
 */
#include "play/forms/TDsnPnl_MoveUnits.h"

#include "controls/Panel_controls.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_utilities.h"
#include "platform/Graphics.h"
#include "core/Play_records.h"
#include "controls/Pool_grid.h"
#include "play/forms/TGMELocSelUnits.h"
#include "play/Unit_moving.h"
#include "state/View_state.h"
#include "render/General_graphics.h"
#include "state/Main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

// Global handle to the panel; the destructor clears it only when it still points at that instance.
TDsnPnl_MoveUnits* DsnPnl_MoveUnits = nullptr;

namespace {

// Linear search of the global SelectedUnits; the result decides whether an entry's box is ticked.
bool Selected(int unit) { return std::find(SelectedUnits.begin(), SelectedUnits.end(), unit) != SelectedUnits.end(); }

}  // namespace

// Lays out, top to bottom: title, location label, checkable unit list, a 72x72 preview with its
// description, the select and clear buttons, the adjacency checkbox and the pool grid. The list
// gets stretch 2 and the grid stretch 1, so the list takes two thirds of the spare height. The
// panel starts hidden.
TDsnPnl_MoveUnits::TDsnPnl_MoveUnits(QWidget* owner) : QDockWidget(owner)
{
    setObjectName(QStringLiteral("DsnPnl_MoveUnits"));
    setWindowTitle(QStringLiteral("Game: Structured Unit Movement"));
    auto* body = new QWidget(this);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(4, 4, 4, 4);
    DsnLbl = MakePanelTitle(body, QStringLiteral("Game: Structured Unit Movement"));
    DsnLbl->setWordWrap(true);
    v->addWidget(DsnLbl);
    lblHex = new QLabel(QStringLiteral("Loc:-"), body);
    lblHex->setObjectName(QStringLiteral("lblHex"));
    v->addWidget(lblHex);
    unitcb = new QListWidget(body);
    unitcb->setObjectName(QStringLiteral("unitcb"));
    v->addWidget(unitcb, 2);
    auto* previewRow = new QHBoxLayout;
    Image1 = new QLabel(body);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(72, 72);
    Image1->setFrameShape(QFrame::Box);
    lblSymNam = new QLabel(QStringLiteral("-"), body);
    lblSymNam->setObjectName(QStringLiteral("lblSymNam"));
    lblSymNam->setWordWrap(true);
    previewRow->addWidget(Image1);
    previewRow->addWidget(lblSymNam, 1);
    v->addLayout(previewRow);
    auto* buttons = new QHBoxLayout;
    btnSelAll = new QPushButton(QStringLiteral("+"), body);
    btnSelAll->setObjectName(QStringLiteral("btnSelAll"));
    btnSelAll->setToolTip(QStringLiteral("Select all units"));
    btnClearAll = new QPushButton(QStringLiteral("-"), body);
    btnClearAll->setObjectName(QStringLiteral("btnClearAll"));
    btnClearAll->setToolTip(QStringLiteral("De-select all units"));
    buttons->addWidget(btnSelAll);
    buttons->addWidget(btnClearAll);
    buttons->addStretch(1);
    v->addLayout(buttons);
    cbCellByCell = new QCheckBox(QStringLiteral("Limit move to adjacent locations"), body);
    cbCellByCell->setObjectName(QStringLiteral("cbCellByCell"));
    QFont small = cbCellByCell->font();   // its caption is as wide as the side column
    small.setPointSizeF(small.pointSizeF() * 0.85);
    cbCellByCell->setFont(small);
    v->addWidget(cbCellByCell);
    v->addWidget(new QLabel(QStringLiteral("Move to Force Pool:"), body));
    DrawGrid = MakePoolGrid(body, "Click to move units to force pool");
    v->addWidget(DrawGrid, 1);
    setWidget(body);

    // Both list signals are ignored while Filling is true, because clear, setCurrentRow and
    // setCheckState in the refresh functions emit them; without the guard a programmatic untick
    // would toggle SelectedUnits.
    connect(unitcb, &QListWidget::currentRowChanged, this, [this] {
        if (!Filling) unitcbClick();
    });
    connect(unitcb, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!Filling) unitcbClickCheck(unitcb->row(item));
    });
    connect(btnSelAll, &QPushButton::clicked, this, [this] { btnSelAllClick(); });
    connect(btnClearAll, &QPushButton::clicked, this, [this] { btnClearAllClick(); });
    connect(cbCellByCell, &QCheckBox::clicked, this, [this] { cbCellByCellClick(); });
    // The clicked cell's coordinates are dropped; DrawGridClick reads the grid's current row
    // instead.
    connect(DrawGrid, &QTableWidget::cellClicked, this, [this] { DrawGridClick(); });
    hide();
}

TDsnPnl_MoveUnits::~TDsnPnl_MoveUnits()
{
    if (DsnPnl_MoveUnits == this) DsnPnl_MoveUnits = nullptr;
}

// Order matters: PoolRows must be filled before the row count is set and cells drawn, because
// DrawGridDrawCell indexes it, and Location must be set before RefreshMovableUnits reads it. A
// null panel does nothing.
void InitMoveUnitsPanel(TDsnPnl_MoveUnits* panel, int location)
{
    if (!panel) return;
    SetPoolGridColumns(panel->DrawGrid);
    GetPlayerForcePools(GameData.CurrentPlayer, panel->PoolRows);
    panel->DrawGrid->setRowCount(static_cast<int>(panel->PoolRows.size()));
    for (int r = 0; r < panel->DrawGrid->rowCount(); ++r) {
        panel->DrawGridDrawCell(0, r);
        panel->DrawGridDrawCell(1, r);
    }
    // A player with no pools gets a disabled grid.
    panel->DrawGrid->setEnabled(!panel->PoolRows.empty());
    panel->DrawGrid->clearSelection();
    // Only a MoveAdjacentOnly of exactly 1 ticks the box.
    panel->cbCellByCell->setChecked(MoveAdjacentOnly == 1);
    panel->Location = location;
    RefreshMovableUnits(panel);
    // Re-reads the current row: row 0 after a non-empty refresh, -1 otherwise, which clears the
    // preview.
    panel->unitcbClick();
}

void RefreshMovableUnits(TDsnPnl_MoveUnits* panel)
{
    if (!panel) return;
    panel->ListedUnits.clear();
    // A negative location shows "Loc: -"; location 17 shows "Loc: 17".
    panel->lblHex->setText(panel->Location < 0 ? QStringLiteral("Loc: -")
                                                : QStringLiteral("Loc: ") + QString::number(panel->Location));
    panel->Filling = true;
    panel->unitcb->clear();
    // Row i of the list and ListedUnits[i] name the same unit, since the loop below appends one
    // item per unit in vector order.
    panel->ListedUnits = MovableUnitsAt(panel->Location);
    for (int unit : panel->ListedUnits) {
        const units_struct& o = GameObjects[static_cast<std::size_t>(unit)];
        auto* item = new QListWidgetItem(o.id + QLatin1Char(' ') + o.typeName + QStringLiteral(" (") +
                                             QString::number(o.location) + QLatin1Char(')'),
                                         panel->unitcb);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Every entry starts unticked; RefreshMoveChecks at the end ticks the ones already in
        // SelectedUnits.
        item->setCheckState(Qt::Unchecked);
    }
    if (!panel->ListedUnits.empty()) {
        panel->unitcb->setCurrentRow(0);
        panel->unitcb->setEnabled(true);
        // The currentRowChanged signal from setCurrentRow was ignored under Filling, so the
        // preview unit is set here directly.
        PanelPreviewUnit = panel->ListedUnits.front();
    } else {
        panel->unitcb->setEnabled(false);
        PanelPreviewUnit = -1;
    }
    panel->Filling = false;
    panel->ShowPreview();
    RefreshMoveChecks(panel);
}

void RefreshMoveChecks(TDsnPnl_MoveUnits* panel)
{
    if (panel) {
        panel->Filling = true;
        // Bounded by both counts so a list and vector of different lengths never index past
        // either.
        for (int i = 0; i < panel->unitcb->count() && i < static_cast<int>(panel->ListedUnits.size()); ++i)
            panel->unitcb->item(i)->setCheckState(Selected(panel->ListedUnits[static_cast<std::size_t>(i)]) ? Qt::Checked
                                                                                                               : Qt::Unchecked);
        panel->Filling = false;
    }
    // The select-units window is repainted even when the panel is null.
    if (GMELocSelUnits && GMELocSelUnits->isVisible()) GMELocSelUnits->DrawAllCells();
}

// The panel argument is unused; every step works on globals: finish the move, return to the pieces
// tool, hide the select-units window, redraw the map.
void EndStructuredMove(TDsnPnl_MoveUnits*)
{
    FinishStructuredMove();
    DesignMode = ToolPieces;
    if (GMELocSelUnits && GMELocSelUnits->isVisible()) GMELocSelUnits->hide();
    RefreshMap(MainForm);
}

// Grey first, so an invalid unit leaves a blank box. An invalid unit also resets PanelPreviewUnit
// to -1 and the caption to "-". Otherwise a thumbnail at the label's own size replaces the grey,
// and the status-bar hint is set.
void TDsnPnl_MoveUnits::ShowPreview()
{
    QPixmap grey(Image1->size());
    grey.fill(QColor(0xC0, 0xC0, 0xC0));
    Image1->setPixmap(grey);
    if (!IsValidObject(PanelPreviewUnit)) {
        PanelPreviewUnit = -1;
        lblSymNam->setText(QStringLiteral("-"));
        return;
    }
    std::unique_ptr<TBitmap> picture;
    DrawUnitThumbnail(picture, PanelPreviewUnit, Image1->width(), Image1->height(), 0);
    Image1->setPixmap(QPixmap::fromImage(picture->Image()));
    picture.reset();
    lblSymNam->setText(GetObjectDescription(PanelPreviewUnit, false, false));
    if (QLabel* status = MainStatusBar(MainForm)) status->setText(QStringLiteral("Click Hex to Place/Move Unit "));
}

void TDsnPnl_MoveUnits::unitcbClick()
{
    const int row = unitcb->currentRow();
    // Any out-of-range row, such as -1 after a clear, gives -1, which ShowPreview shows as empty.
    PanelPreviewUnit = row >= 0 && row < static_cast<int>(ListedUnits.size()) ? ListedUnits[static_cast<std::size_t>(row)] : -1;
    ShowPreview();
}

// Toggles membership whatever the item's new check state: an absent unit is appended, a present
// one erased. RefreshMoveChecks then rewrites every tick from SelectedUnits, so ticks and
// selection agree.
void TDsnPnl_MoveUnits::unitcbClickCheck(int row)
{
    if (row < 0 || row >= static_cast<int>(ListedUnits.size())) return;
    const int unit = ListedUnits[static_cast<std::size_t>(row)];
    PanelPreviewUnit = unit;
    const auto it = std::find(SelectedUnits.begin(), SelectedUnits.end(), unit);
    if (it == SelectedUnits.end()) SelectedUnits.push_back(unit);
    else SelectedUnits.erase(it);
    RefreshMoveChecks(this);
    ShowPreview();
}

void TDsnPnl_MoveUnits::btnSelAllClick()
{
    // Replaces the whole selection, dropping any selected unit that is not listed here.
    SelectedUnits = ListedUnits;
    RefreshMoveChecks(this);
}

void TDsnPnl_MoveUnits::btnClearAllClick()
{
    // Clears every selected unit, listed or not.
    SelectedUnits.clear();
    RefreshMoveChecks(this);
}

void TDsnPnl_MoveUnits::cbCellByCellClick() { MoveAdjacentOnly = cbCellByCell->isChecked() ? 1 : 0; }

// When MoveSelectedUnitsToPool returns false, nothing is redrawn and the panel stays open; on
// success the close runs closeEvent, which ends the move.
void TDsnPnl_MoveUnits::DrawGridClick()
{
    const int row = DrawGrid->currentRow();
    if (row < 0 || row >= static_cast<int>(PoolRows.size())) return;
    if (!MoveSelectedUnitsToPool(PoolRows[static_cast<std::size_t>(row)])) return;
    RefreshMap(MainForm);
    close();
}

void TDsnPnl_MoveUnits::DrawGridDrawCell(int column, int row)
{
    if (row < 0 || row >= static_cast<int>(PoolRows.size())) return;
    const int pool = PoolRows[static_cast<std::size_t>(row)];
    // A negative pool entry leaves its cells undrawn.
    if (pool >= 0) DrawPoolGridCell(DrawGrid, column, row, pool, PoolPicture);
}

// Design mode is cleared before the move is ended, then the map is redrawn.
void TDsnPnl_MoveUnits::FormClose()
{
    ClearDesignMode(MainForm);
    EndStructuredMove(this);
    RefreshMap(MainForm);
}

// Puts keyboard focus on the unit list each time the panel is shown.
void TDsnPnl_MoveUnits::FormPaint() { unitcb->setFocus(); }

void TDsnPnl_MoveUnits::closeEvent(QCloseEvent* event)
{
    // The base handler runs first; FormClose runs only when the close was accepted.
    QDockWidget::closeEvent(event);
    if (event->isAccepted()) FormClose();
}

void TDsnPnl_MoveUnits::showEvent(QShowEvent* event)
{
    QDockWidget::showEvent(event);
    FormPaint();
}
