/*
 * A dock panel for placing units from force pools while designing a game. The grid lists the
 * current player's pools in PoolRows. Clicking a pool refills the list with that pool's off-map
 * units and ticks them all. The ticked units are kept in the global PlaceUnitsSelection, and the
 * current row is previewed through PanelPreviewUnit. Filling is set while the code itself changes
 * the list, so the list's signals do not rebuild the selection halfway through.
 * InitPlaceUnitsPanel prepares the preview bitmap and fills the grid and list. Closing the panel
 * ends design mode.
 */
#include "game/forms/TDsnPnl_PlaceUnits.h"

#include "controls/Panel_controls.h"
#include "mapedit/Map_undo.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_undo.h"
#include "game/forms/TGMEUnits.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Paths.h"
#include "core/Play_records.h"
#include "controls/Pool_grid.h"
#include "play/Unit_placing.h"
#include "symbols/Symbol_sets.h"
#include "render/General_graphics.h"
#include "state/Main_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

TDsnPnl_PlaceUnits* DsnPnl_PlaceUnits = nullptr;

namespace {

// A null hint leaves the button with no tooltip, as for Done.
QPushButton* Button(QWidget* parent, const char* name, const char* caption, const char* hint)
{
    auto* b = new QPushButton(QLatin1String(caption), parent);
    b->setObjectName(QLatin1String(name));
    if (hint) b->setToolTip(QLatin1String(hint));
    return b;
}

}  // namespace

TDsnPnl_PlaceUnits::TDsnPnl_PlaceUnits(QWidget* owner) : QDockWidget(owner)
{
    setObjectName(QStringLiteral("DsnPnl_PlaceUnits"));
    setWindowTitle(QStringLiteral("Game: Place Units"));
    auto* body = new QWidget(this);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(4, 4, 4, 4);
    DsnLbl = MakePanelTitle(body, QStringLiteral("Game: Place Units"));
    v->addWidget(DsnLbl);
    v->addWidget(new QLabel(QStringLiteral("Select Units From Force Pool:"), body));
    DrawGrid = MakePoolGrid(body, "Click to select Force Pool");
    DrawGrid->setMinimumHeight(3 * 45 + 4);
    v->addWidget(DrawGrid, 1);
    unitcb = new QListWidget(body);
    unitcb->setObjectName(QStringLiteral("unitcb"));
    // Stretch factors 1 and 2 give the unit list twice the extra height the pool grid gets.
    v->addWidget(unitcb, 2);
    auto* previewRow = new QHBoxLayout;
    Image1 = new QLabel(body);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(72, 72);
    Image1->setFrameShape(QFrame::Box);
    Image1->setScaledContents(true);
    lblSymNam = new QLabel(QStringLiteral("Symbol: -"), body);
    lblSymNam->setObjectName(QStringLiteral("lblSymNam"));
    lblSymNam->setWordWrap(true);
    previewRow->addWidget(Image1);
    previewRow->addWidget(lblSymNam, 1);
    v->addLayout(previewRow);
    // Two rows of buttons: the side column is narrow.
    auto* buttons = new QGridLayout;
    btnEditUnit = Button(body, "btnEditUnit", "Edit Units", "Edit unit values");
    btnSelAll = Button(body, "btnSelAll", "All/None", "Select all or clear unit selection");
    dneBtn = Button(body, "dneBtn", "Done", nullptr);
    buttons->addWidget(btnEditUnit, 0, 0);
    buttons->addWidget(btnSelAll, 0, 1);
    buttons->addWidget(dneBtn, 1, 1);
    v->addLayout(buttons);
    setWidget(body);

    // A click on any cell of a row refreshes the list; the column does not matter.
    connect(DrawGrid, &QTableWidget::cellClicked, this, [this] { DrawGridClick(); });
    // Moving the current row and toggling a check box both call unitcbClick, which rebuilds the
    // selection from the check boxes. Filling suppresses both while the code fills or ticks the
    // list.
    connect(unitcb, &QListWidget::currentRowChanged, this, [this] {
        if (!Filling) unitcbClick();
    });
    connect(unitcb, &QListWidget::itemChanged, this, [this] {
        if (!Filling) unitcbClick();
    });
    connect(btnSelAll, &QPushButton::clicked, this, [this] { btnSelAllClick(); });
    connect(btnEditUnit, &QPushButton::clicked, this, [this] { btnEditUnitClick(); });
    connect(dneBtn, &QPushButton::clicked, this, [this] { dneBtnClick(); });
    hide();
}

TDsnPnl_PlaceUnits::~TDsnPnl_PlaceUnits()
{
    if (DsnPnl_PlaceUnits == this) DsnPnl_PlaceUnits = nullptr;
}

// Does nothing for a null panel. The preview bitmap is square, sized by the larger side of the
// cell at the last zoom level, with a minimum of 1. For example, a 60 x 52 cell gives 60. With no
// zoom levels it stays 1 x 1.
void InitPlaceUnitsPanel(TDsnPnl_PlaceUnits* panel)
{
    if (!panel) return;
    int side = 1;
    const int levels = GetZoomLevelCount(TerrainSetKind);
    if (levels > 0) {
        int height = -1, width = -1;
        GetZoomCellSize(levels - 1, height, width);
        side = std::max(1, std::max(width, height));
    }
    RecreateBitmap(panel->PreviewBitmap, side, side, 24);
    SetPoolGridColumns(panel->DrawGrid);
    panel->PoolRows = PlacePoolRows(GameData.CurrentPlayer);
    // The row is read before setRowCount, so the same pool stays chosen while it is still in
    // range; otherwise row 0 is chosen.
    const int row = panel->DrawGrid->currentRow();
    panel->DrawGrid->setRowCount(static_cast<int>(panel->PoolRows.size()));
    for (int r = 0; r < panel->DrawGrid->rowCount(); ++r) {
        panel->DrawGridDrawCell(0, r);
        panel->DrawGridDrawCell(1, r);
    }
    panel->DrawGrid->setEnabled(true);
    panel->DrawGrid->setCurrentCell(row >= 0 && row < panel->DrawGrid->rowCount() ? row : 0, 0);
    RefreshPlaceUnitsList(panel);
    // TickAll selects every listed unit, and unitcbClick then rebuilds the selection from the
    // checks, so both agree.
    panel->TickAll();
    panel->unitcbClick();
}

// Clears PlaceUnitsSelection even for a null panel. It leaves every item unticked, so callers that
// want all units chosen call TickAll afterwards.
void RefreshPlaceUnitsList(TDsnPnl_PlaceUnits* panel)
{
    PlaceUnitsSelection.clear();
    if (!panel) return;
    panel->ListedUnits.clear();
    QListWidget* list = panel->unitcb;
    panel->Filling = true;
    list->clear();
    const int row = panel->DrawGrid->currentRow();
    // A row outside PoolRows, such as -1 on an empty grid, leaves the list empty.
    if (row >= 0 && row < static_cast<int>(panel->PoolRows.size())) {
        const int pool = panel->PoolRows[static_cast<std::size_t>(row)];
        panel->ListedUnits = OffMapUnitsOfPool(pool);
    }
    for (int object : panel->ListedUnits) {
        const units_struct& o = GameObjects[static_cast<std::size_t>(object)];
        auto* item = new QListWidgetItem(o.id + QLatin1Char(' ') + o.typeName, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // The first unit becomes the preview. An empty list is disabled and has no preview unit (-1).
    if (!panel->ListedUnits.empty()) {
        list->setCurrentRow(0);
        list->setEnabled(true);
        PanelPreviewUnit = panel->ListedUnits.front();
    } else {
        list->setEnabled(false);
        PanelPreviewUnit = -1;
    }
    // Filling is cleared before ShowPreview, so later clicks on the list take effect again.
    panel->Filling = false;
    panel->ShowPreview();
}

// Item i stands for ListedUnits[i], because RefreshPlaceUnitsList builds both together. The
// selection ends as every listed unit, in list order.
void TDsnPnl_PlaceUnits::TickAll()
{
    PlaceUnitsSelection.clear();
    Filling = true;
    for (int i = 0; i < unitcb->count(); ++i) {
        unitcb->item(i)->setCheckState(Qt::Checked);
        PlaceUnitsSelection.push_back(ListedUnits[static_cast<std::size_t>(i)]);
    }
    Filling = false;
}

void TDsnPnl_PlaceUnits::ShowPreview()
{
    // An invalid preview unit shows "-" and the empty image from the program folder. A blank 1 x 1
    // bitmap is used when that image is missing or fails to load.
    if (IsValidObject(PanelPreviewUnit)) {
        const units_struct& o = GameObjects[static_cast<std::size_t>(PanelPreviewUnit)];
        lblSymNam->setText(GetObjectDescription(PanelPreviewUnit, false, false));
        DrawSymbolBitmap(UnitSetKind, o.symbolSet, o.symbol, -1, PreviewBitmap);
        DrawBitmapCentred(PreviewBitmap, Image1->width(), Image1->height());
    } else {
        PanelPreviewUnit = -1;
        lblSymNam->setText(QStringLiteral("-"));
        RecreateBitmap(PreviewBitmap, 1, 1, 24);
        const QString empty = ProgramFolder + QStringLiteral("sys images\\empty.bmp");
        if (LocalFileExists(empty)) PreviewBitmap->LoadFromFile(ToLocalPath(empty));
        if (PreviewBitmap->Empty()) RecreateBitmap(PreviewBitmap, 1, 1, 24);
    }
    Image1->setPixmap(QPixmap::fromImage(PreviewBitmap->Image()));
    // The status bar prompt is set on every preview.
    if (QLabel* status = MainStatusBar(MainForm)) status->setText(QStringLiteral("Click Hex to Place/Move Unit "));
}

void TDsnPnl_PlaceUnits::DrawGridDrawCell(int column, int row)
{
    // Rows outside PoolRows are not drawn.
    if (row < 0 || row >= static_cast<int>(PoolRows.size())) return;
    DrawPoolGridCell(DrawGrid, column, row, PoolRows[static_cast<std::size_t>(row)], PoolPicture);
}

void TDsnPnl_PlaceUnits::DrawGridClick()
{
    RefreshPlaceUnitsList(this);
    TickAll();
}

void TDsnPnl_PlaceUnits::unitcbClick()
{
    const int row = unitcb->currentRow();
    // A row outside the listed units gives no preview (-1).
    PanelPreviewUnit = row >= 0 && row < static_cast<int>(ListedUnits.size()) ? ListedUnits[static_cast<std::size_t>(row)] : -1;
    ShowPreview();
    PlaceUnitsSelection.clear();
    // Bounded by both counts, so a list and a ListedUnits vector of different lengths cannot read
    // past either.
    for (int i = 0; i < unitcb->count() && i < static_cast<int>(ListedUnits.size()); ++i)
        if (unitcb->item(i)->checkState() == Qt::Checked) PlaceUnitsSelection.push_back(ListedUnits[static_cast<std::size_t>(i)]);
}

void TDsnPnl_PlaceUnits::btnSelAllClick()
{
    // All/None toggles. With nothing ticked it ticks all; with one or more ticked it clears all.
    bool any = false;
    for (int i = 0; i < unitcb->count(); ++i) any = any || unitcb->item(i)->checkState() == Qt::Checked;
    if (!any) {
        TickAll();
        return;
    }
    PlaceUnitsSelection.clear();
    Filling = true;
    for (int i = 0; i < unitcb->count(); ++i) unitcb->item(i)->setCheckState(Qt::Unchecked);
    Filling = false;
}

void TDsnPnl_PlaceUnits::btnEditUnitClick()
{
    EditUnitsAsUndoStep(UndoKindEditUnitsWhilePlacing, PanelPreviewUnit, -1);
    ShowPreview();   // the unit as the editor left it (its symbol may have changed)
}

void TDsnPnl_PlaceUnits::dneBtnClick() { close(); }

void TDsnPnl_PlaceUnits::FormClose() { ClearDesignMode(MainForm); }

void TDsnPnl_PlaceUnits::FormPaint() { unitcb->setFocus(); }

void TDsnPnl_PlaceUnits::closeEvent(QCloseEvent* event)
{
    // FormClose runs only when the close is accepted, so a refused close leaves design mode on.
    QDockWidget::closeEvent(event);
    if (event->isAccepted()) FormClose();
}

void TDsnPnl_PlaceUnits::showEvent(QShowEvent* event)
{
    QDockWidget::showEvent(event);
    // The unit list takes the focus each time the panel is shown.
    FormPaint();
}
