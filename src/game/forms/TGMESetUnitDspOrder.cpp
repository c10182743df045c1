/*
 * Shows the visible units of one hex as a column of symbols and lets the viewer drag their own
 * units into a new stack order. `TUnitOrderGrid` is a bare scroll area: it paints each row through
 * the form's `DrawGridDrawCell` and passes its mouse events to the form. A left press starts a 250
 * ms timer. A release before the timer fires counts as a click; once it fires, a drag begins,
 * moves set `DropRow`, and the release moves the unit in `Units` and writes the stack order.
 * `Dragging`, `DragStartRow`, `DropRow` and `RedrawNoHighlight` are shared between these handlers
 * and painting, and `ResetUnitOrderDrag` returns them to idle.
 */
#include "game/forms/TGMESetUnitDspOrder.h"

#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_utilities.h"
#include "game/Game_visibility.h"
#include "game/Player_rights.h"
#include "platform/Bitmap_routines.h"
#include "platform/Graphics.h"
#include "platform/Message_dialog.h"
#include "core/Play_records.h"
#include "core/Symbol_set_records.h"
#include "state/Game_state.h"
#include "state/Window_notify.h"
#include "render/General_graphics.h"
#include "render/Unit_stacks.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

TGMESetUnitDspOrder* GMESetUnitDspOrder = nullptr;

namespace {

constexpr int kDropTargetColour = 65535;     // yellow
constexpr int kSelectedColour = 0xFF0000;    // blue
constexpr int kChosenColour = 0x800080;      // purple: also chosen in the select-objects window
constexpr int kGridFrame = 18;               // the grid's width beyond its column
constexpr int kMargin = 8;
constexpr int kLabelHeight = 22;
constexpr int kButtonHeight = 28;

}  // namespace

// ---- the grid ------------------------------------------------------------------------------------

TUnitOrderGrid::TUnitOrderGrid(TGMESetUnitDspOrder* owner) : QAbstractScrollArea(owner), form_(owner)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With tracking off, move events arrive only while a button is held, which is the only time a
    // drag can be under way.
    viewport()->setMouseTracking(false);
}

void TUnitOrderGrid::SetRowCount(int rows)
{
    // A negative count becomes 0, and a selected row past the end is pulled back to the last row,
    // or to -1 when the grid is empty.
    RowCount = std::max(rows, 0);
    if (Row >= RowCount) Row = RowCount - 1;
    UpdateScrollRange();
    viewport()->update();
}

int TUnitOrderGrid::VisibleRows() const
{
    // Guards against dividing by a zero row height and always reports at least one row.
    if (RowHeight <= 0) return 1;
    return std::max(viewport()->height() / RowHeight, 1);
}

void TUnitOrderGrid::UpdateScrollRange()
{
    // The highest usable top row; 10 rows with 4 visible allow top rows 0 to 6.
    const int top = std::max(RowCount - VisibleRows(), 0);
    verticalScrollBar()->setRange(0, top);
    verticalScrollBar()->setPageStep(VisibleRows());
    if (TopRow > top) SetTopRow(top);
}

void TUnitOrderGrid::SetTopRow(int row)
{
    // Clamped to the same range as the scroll bar, and the scroll bar is updated only when it
    // differs, avoiding a repeat call into `scrollContentsBy`.
    TopRow = std::clamp(row, 0, std::max(RowCount - VisibleRows(), 0));
    if (verticalScrollBar()->value() != TopRow) verticalScrollBar()->setValue(TopRow);
    viewport()->update();
}

int TUnitOrderGrid::RowAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= viewport()->width() || y >= viewport()->height() || RowHeight <= 0) return -1;
    // With `TopRow` 3, a row height of 50 and y = 120, the row is 3 + 2 = 5; a point below the
    // last row gives -1.
    const int row = TopRow + y / RowHeight;
    return row < RowCount ? row : -1;
}

void TUnitOrderGrid::scrollContentsBy(int, int)
{
    // Scrolling is by whole rows, taken from the scroll bar's value; nothing is moved pixel by
    // pixel, the viewport is just repainted.
    TopRow = verticalScrollBar()->value();
    viewport()->update();
}

void TUnitOrderGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A height change alters how many rows fit, and so the scroll range.
    UpdateScrollRange();
}

void TUnitOrderGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::black);
    for (int r = TopRow; r < RowCount; ++r) {
        // Each row starts at a multiple of the row height from the viewport top; the form draws
        // the cell 2 pixels in from that point.
        const int y = (r - TopRow) * RowHeight;
        if (y >= viewport()->height()) break;
        form_->DrawGridDrawCell(painter, r, 0, y);
    }
}

void TUnitOrderGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Positions are in viewport coordinates, the same space `RowAt` uses.
    form_->DrawGridMouseDown(event->button(), p.x(), p.y());
}

void TUnitOrderGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    form_->DrawGridMouseMove(p.x(), p.y());
}

void TUnitOrderGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    form_->DrawGridMouseUp(event->button(), p.x(), p.y());
}

// ---- the window ----------------------------------------------------------------------------------

TGMESetUnitDspOrder::TGMESetUnitDspOrder(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMESetUnitDspOrder"));
    setWindowTitle(QStringLiteral("Unit Order"));
    // The window stays on top and is slightly translucent (225 of 255).
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowOpacity(225.0 / 255.0);
    setSizeGripEnabled(true);
    resize(170, 380);

    Label1 = new QLabel(QStringLiteral("Hex:-"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    DrawGrid = new TUnitOrderGrid(this);
    DrawGrid->setObjectName(QStringLiteral("DrawGrid"));
    btnDne = new QPushButton(QStringLiteral("Done"), this);
    btnDne->setObjectName(QStringLiteral("btnDne"));
    btnClrPlrOrd = new QPushButton(QStringLiteral("Clear Ordering"), this);
    btnClrPlrOrd->setObjectName(QStringLiteral("btnClrPlrOrd"));
    btnClrPlrOrd->setToolTip(QStringLiteral("Clear custom unit ordering in hex"));
    btnClrPlrOrd->setEnabled(false);
    DragTimer = new QTimer(this);
    DragTimer->setObjectName(QStringLiteral("DragTimer"));
    // Repeating in principle, but `DragTimerTimer` stops the timer on its first tick, so each
    // press starts at most one drag.
    DragTimer->setInterval(250);
    DragTimer->setSingleShot(false);

    connect(btnDne, &QPushButton::clicked, this, &TGMESetUnitDspOrder::btnDneClick);
    connect(btnClrPlrOrd, &QPushButton::clicked, this, &TGMESetUnitDspOrder::btnClrPlrOrdClick);
    connect(DragTimer, &QTimer::timeout, this, &TGMESetUnitDspOrder::DragTimerTimer);
    PlaceGrid();
    hide();
}

TGMESetUnitDspOrder::~TGMESetUnitDspOrder()
{
    if (GMESetUnitDspOrder == this) GMESetUnitDspOrder = nullptr;
}

void TGMESetUnitDspOrder::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    PlaceGrid();
}

// The label on top, the two buttons at the bottom, the grid centred between them.
void TGMESetUnitDspOrder::PlaceGrid()
{
    Label1->setGeometry(kMargin, kMargin / 2, width() - 2 * kMargin, kLabelHeight);
    // The two buttons are stacked at the bottom; a 380-pixel window puts their top at 380 - 56 - 8
    // - 4 = 312.
    const int buttonsTop = height() - 2 * kButtonHeight - kMargin - 4;
    btnClrPlrOrd->setGeometry(kMargin, buttonsTop, width() - 2 * kMargin, kButtonHeight);
    btnDne->setGeometry(kMargin, buttonsTop + kButtonHeight + 4, width() - 2 * kMargin, kButtonHeight);
    // The grid starts 28 pixels down, below the label.
    const int gridTop = kMargin / 2 + kLabelHeight + 2;
    const int gridWidth = DrawGrid->ColWidth + kGridFrame;
    // The grid is one cell column wide plus its frame, centred, and at least 20 pixels high.
    DrawGrid->setGeometry((width() - gridWidth) / 2, gridTop, gridWidth, std::max(buttonsTop - gridTop - 4, 20));
}

void TGMESetUnitDspOrder::SetUnitOrderHex(int location)
{
    Location = location;
    Units.clear();
    std::vector<int> visible;
    std::vector<QString> texts;
    // Only what the viewer may see: a hidden unit keeps its place and is not listed.
    GetVisibleObjectsAtHex(location, visible, texts, false);
    FilterUnits(visible, Units);
    // Without a custom order the list is put into the standard order by side; the symbol and set
    // outputs are not used here.
    if (!HasCustomStackOrder(location)) {
        std::vector<int> symbols, sets;
        OrderHexUnitsBySide(Units, symbols, sets);
    }
    ResetUnitOrderDrag();
    SizeUnitOrderGrid();
    DrawGrid->SetRowCount(static_cast<int>(Units.size()));
    // The first unit is selected, but the view is scrolled to the end so the last units show: with
    // 8 units and 5 fitting, the top row is 3.
    DrawGrid->Row = Units.empty() ? -1 : 0;
    DrawGrid->SetTopRow(0);
    const int fit = DrawGrid->VisibleRows();
    if (fit < static_cast<int>(Units.size())) DrawGrid->SetTopRow(static_cast<int>(Units.size()) - fit);
    btnClrPlrOrd->setEnabled(MayClearOrdering());
    Label1->setText(location < 0 ? QStringLiteral("Hex:-") : QStringLiteral("Hex: ") + QString::number(location));
    DrawGrid->viewport()->update();
}

void TGMESetUnitDspOrder::SizeUnitOrderGrid()
{
    // An empty hex keeps the previous cell size.
    if (Units.empty()) return;
    int set = -1, symbol = -1;
    GetObjectSymbol(Units.front(), set, symbol);
    DrawSymbolBitmap(UnitSetKind, set, symbol, -1, SymbolBitmap);
    // Rows are one symbol high, and columns are 4 pixels wider than the symbol, leaving 2 pixels
    // on each side.
    DrawGrid->RowHeight = std::max(SymbolBitmap->Height(), 1);
    DrawGrid->ColWidth = SymbolBitmap->Width() + 4;
    // The symbol was drawn only to measure it.
    SymbolBitmap.reset();
    PlaceGrid();
    DrawGrid->UpdateScrollRange();
}

namespace {

bool ChosenInSelectObjects(int unit)
{
    return std::find(SelectedHexObjects.begin(), SelectedHexObjects.end(), unit) != SelectedHexObjects.end();
}

}  // namespace

int TGMESetUnitDspOrder::RowColour(int row) const
{
    if (row < 0 || row >= static_cast<int>(Units.size())) return 0;
    // During a drag the target row's highlight wins over the selection's.
    if (Dragging && !RedrawNoHighlight && row == DropRow) return kDropTargetColour;
    if (row == DrawGrid->Row) return ChosenInSelectObjects(Units[static_cast<std::size_t>(row)]) ? kChosenColour : kSelectedColour;
    return 0;
}

void TGMESetUnitDspOrder::DrawUnitOrderCell(int row, int object, bool inSelection, bool dropTarget)
{
    int set = -1, symbol = -1;
    GetObjectSymbol(object, set, symbol);
    DrawSymbolBitmap(UnitSetKind, set, symbol, -1, SymbolBitmap);
    const int w = SymbolBitmap->Width(), h = SymbolBitmap->Height();
    // The grid follows a symbol of another size.
    if (h != DrawGrid->RowHeight || w + 4 != DrawGrid->ColWidth) {
        DrawGrid->RowHeight = std::max(h, 1);
        DrawGrid->ColWidth = w + 4;
        PlaceGrid();
        DrawGrid->UpdateScrollRange();
    }
    TColor colour = 0;
    if (dropTarget) colour = kDropTargetColour;
    else if (row == DrawGrid->Row) colour = inSelection ? kChosenColour : kSelectedColour;
    // The cell is drawn on a 24-bit bitmap: the row colour fills the background and the symbol is
    // drawn 2 pixels in from the left.
    RecreateBitmap(CellBitmap, w + 4, h, 24);
    TCanvas* c = CellBitmap->Canvas();
    c->Brush.Style = bsSolid;
    c->Brush.Color = colour;
    c->FillRect(Rect(0, 0, w + 4, h));
    c->Draw(2, 0, SymbolBitmap.get());
}

void TGMESetUnitDspOrder::DrawGridDrawCell(QPainter& painter, int row, int x, int y)
{
    if (row < 0 || row >= static_cast<int>(Units.size())) return;
    const int unit = Units[static_cast<std::size_t>(row)];
    DrawUnitOrderCell(row, unit, ChosenInSelectObjects(unit), Dragging && !RedrawNoHighlight && row == DropRow);
    painter.drawImage(x + 2, y + 2, CellBitmap->Image());
}

void TGMESetUnitDspOrder::DrawGridClick(int row)
{
    // The mouse press has already moved the selection; a click only repaints.
    if (row >= 0 && row < static_cast<int>(Units.size())) DrawGrid->viewport()->update();
}

void TGMESetUnitDspOrder::DrawGridMouseDown(Qt::MouseButton button, int x, int y)
{
    const int row = DrawGrid->RowAt(x, y);
    if (row >= 0) {
        // Any button selects the row under the pointer, but only the left button can start a drag.
        DrawGrid->Row = row;
        DrawGrid->viewport()->update();
    }
    if (button != Qt::LeftButton) return;
    // Pressing below the last row leaves the start row at -1.
    DragStartRow = row;
    DragTimer->start();
}

void TGMESetUnitDspOrder::DrawGridMouseMove(int x, int y)
{
    if (!Dragging) return;
    // Outside the grid the last target stays.
    if (x < 0 || y < 0 || x >= DrawGrid->viewport()->width() || y >= DrawGrid->viewport()->height()) return;
    DrawGridDragOver(x, y);
}

void TGMESetUnitDspOrder::DrawGridMouseUp(Qt::MouseButton button, int x, int y)
{
    // A release while the timer is still running means no drag began, so it counts as a plain
    // click.
    if (DragTimer->isActive()) {
        DragTimer->stop();
        const int row = DrawGrid->RowAt(x, y);
        ResetUnitOrderDrag();
        DrawGridClick(row);
        return;
    }
    if (!Dragging || button != Qt::LeftButton) return;
    const bool inside = x >= 0 && y >= 0 && x < DrawGrid->viewport()->width() && y < DrawGrid->viewport()->height();
    if (inside) {
        // A release inside the grid takes its final target from the release point; a release
        // outside still runs `DrawGridEndDrag` with the last target marked.
        DrawGridDragOver(x, y);
        DrawGridDragDrop();
    }
    DrawGridEndDrag();
}

void TGMESetUnitDspOrder::DragTimerTimer()
{
    DragTimer->stop();
    DrawGridStartDrag();
}

bool TGMESetUnitDspOrder::MayClearOrdering() const
{
    // The standard order moves every piece of the stack, hidden ones too.
    return HasCustomStackOrder(Location) && ViewerCommandsLocation(Location);
}

void TGMESetUnitDspOrder::DrawGridStartDrag()
{
    // Only the viewer's own units are moved; the others keep their places.
    const int n = static_cast<int>(Units.size());
    // Grabbing another side's unit cancels the drag and explains why with a message.
    if (DragStartRow >= 0 && DragStartRow < n && !ViewerCommandsObject(Units[static_cast<std::size_t>(DragStartRow)])) {
        const int unit = Units[static_cast<std::size_t>(DragStartRow)];
        ResetUnitOrderDrag();
        MessageDlgEx(windowTitle(), NotYoursToCommand(unit), QStringLiteral("mtInformation"), QStringLiteral("OK"));
        return;
    }
    Dragging = true;
    RedrawNoHighlight = false;
    DrawGrid->viewport()->setCursor(Qt::DragMoveCursor);
}

void TGMESetUnitDspOrder::DrawGridDragOver(int x, int y)
{
    const int row = DrawGrid->RowAt(x, y);
    // A drag begun from below the rows takes the first row it passes over as the unit to move.
    if (DragStartRow < 0) DragStartRow = row;
    if (row == DropRow) return;
    DropRow = row;
    DrawGrid->viewport()->update();
}

void TGMESetUnitDspOrder::DrawGridDragDrop()
{
    DrawGrid->viewport()->unsetCursor();
    // The target highlight is dropped before the order is written.
    RedrawNoHighlight = true;
    DrawGrid->viewport()->update();
}

void TGMESetUnitDspOrder::DrawGridEndDrag()
{
    const int n = static_cast<int>(Units.size());
    if (DragStartRow >= 0 && DragStartRow < n && DropRow >= 0 && DropRow < n &&
        ViewerCommandsObject(Units[static_cast<std::size_t>(DragStartRow)])) {
        // Both rows are bounds-checked and the moved unit must still be the viewer's own; the
        // selection then goes to the drop row.
        MoveListItem(DragStartRow, DropRow, Units);
        DrawGrid->Row = DropRow;
        // The stack takes the order made here and keeps it.
        SetStackUnitOrder(Location, Units, true);
        // A custom order now exists, so Clear becomes available if the viewer commands the hex.
        btnClrPlrOrd->setEnabled(MayClearOrdering());
        RefreshMapWindow();
    }
    ResetUnitOrderDrag();
    DrawGrid->viewport()->update();
}

void TGMESetUnitDspOrder::ResetUnitOrderDrag()
{
    Dragging = false;
    RedrawNoHighlight = false;
    DragStartRow = -1;
    DropRow = -1;
    DrawGrid->viewport()->unsetCursor();
}

// Only hides the window; the instance is kept for the next hex.
void TGMESetUnitDspOrder::btnDneClick() { hide(); }

void TGMESetUnitDspOrder::btnClrPlrOrdClick()
{
    if (!MayClearOrdering()) return;
    // Restores the standard order by side and writes it back with `false`, where a drag writes
    // `true`.
    btnClrPlrOrd->setEnabled(false);
    std::vector<int> symbols, sets;
    OrderHexUnitsBySide(Units, symbols, sets);
    SetStackUnitOrder(Location, Units, false);
    DrawGrid->viewport()->update();
    RefreshMapWindow();
}
