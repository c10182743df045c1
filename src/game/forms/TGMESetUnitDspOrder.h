// The "Unit Order" window: the units of one location as a column of their symbols, in the order
// the stack draws them (first row drawn first), from which the user drags a unit to another
// place. The order made here is given to the location's stack, which then keeps it; "Clear
// Ordering" gives the stack its standard order by side and draw priority back. Only the units the
// viewer may see are listed. Created once at start-up and kept, hidden, for the whole run; the
// combat panel's "ReOrder" prepares and shows it without blocking.
//
// A player moves only the units he commands (Player_rights.h): a drag of another side's unit is
// refused with a message, and the pieces he does not command keep their places relative to each
// other; "Clear Ordering" is offered only where he commands every piece of the stack.
//
// A drag begins when the left button is held for the drag timer's 250 ms; a release before then is
// a click. While dragging, the row under the pointer is the drop target; outside the grid the last
// target stays, and a release anywhere moves the unit there.
#pragma once

#include <QAbstractScrollArea>
#include <QDialog>

#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QTimer;
class TBitmap;
class TGMESetUnitDspOrder;

// The grid of the window: one column, one row per unit, a vertical scroll bar. It draws through
// the window and hands its mouse events to the window's handlers.
class TUnitOrderGrid : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit TUnitOrderGrid(TGMESetUnitDspOrder* owner);

    int RowCount = 0;
    int RowHeight = 24;
    int ColWidth = 64;
    int Row = -1;       // the selected row
    int TopRow = 0;     // the first row shown

    void SetRowCount(int rows);
    void SetTopRow(int row);
    // The rows that fit into the grid's height (rounded down, at least 1 while rows are there).
    int VisibleRows() const;
    // The row at a point of the grid's viewport, -1 for none.
    int RowAt(int x, int y) const;
    void UpdateScrollRange();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    TGMESetUnitDspOrder* form_;
};

class TGMESetUnitDspOrder : public QDialog {
    Q_OBJECT

public:
    explicit TGMESetUnitDspOrder(QWidget* owner = nullptr);
    ~TGMESetUnitDspOrder() override;

    QLabel* Label1 = nullptr;
    TUnitOrderGrid* DrawGrid = nullptr;
    QPushButton* btnDne = nullptr;
    QPushButton* btnClrPlrOrd = nullptr;
    QTimer* DragTimer = nullptr;

    int Location = -1;                 // the location shown, -1 none
    std::vector<int> Units;            // the listed units, first drawn first
    bool Dragging = false;
    bool RedrawNoHighlight = false;
    int DragStartRow = -1;
    int DropRow = -1;

    // Prepares the window for the location: its units, the grid's size, row 0 selected, scrolled so
    // that the last unit shows, "Hex: " and the location.
    void SetUnitOrderHex(int location);

    // ---- handlers ----
    // Paints row r into the grid at the cell's top-left (x, y).
    void DrawGridDrawCell(QPainter& painter, int row, int x, int y);
    void DrawGridClick(int row);
    void DrawGridMouseDown(Qt::MouseButton button, int x, int y);
    void DrawGridMouseMove(int x, int y);
    void DrawGridMouseUp(Qt::MouseButton button, int x, int y);
    void DragTimerTimer();
    void DrawGridStartDrag();
    void DrawGridDragOver(int x, int y);
    void DrawGridDragDrop();
    void DrawGridEndDrag();
    void btnDneClick();
    void btnClrPlrOrdClick();

    // The colour row r is drawn on (a TColor value).
    int RowColour(int row) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SizeUnitOrderGrid();
    // "Clear Ordering" is offered for a stack with an order of its own whose every piece the
    // viewer commands.
    bool MayClearOrdering() const;
    void DrawUnitOrderCell(int row, int object, bool inSelection, bool dropTarget);
    void ResetUnitOrderDrag();
    void PlaceGrid();

    std::unique_ptr<TBitmap> SymbolBitmap;   // one unit's symbol
    std::unique_ptr<TBitmap> CellBitmap;     // the picture of one row
};

extern TGMESetUnitDspOrder* GMESetUnitDspOrder;
