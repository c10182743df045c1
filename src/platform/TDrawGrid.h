// A one-column list whose rows its owner paints (card and piece lists): rows of one height, a
// current row (the grid's own selection), and the owner told of every press, move and release
// with the row under the pointer and the keys held. A row below the last one is -1.
#pragma once

#include <QWidget>

class QPainter;
class TDrawGrid;

// What the owner of a grid answers.
class TDrawGridOwner {
public:
    virtual ~TDrawGridOwner() = default;
    virtual void DrawGridDrawCell(int row, const QRect& rect, QPainter& painter) = 0;
    virtual void DrawGridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers keys, int row) = 0;
    virtual void DrawGridMouseMove(int row) = 0;
    virtual void DrawGridMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers keys, int row) = 0;
};

class TDrawGrid : public QWidget {
    Q_OBJECT

public:
    TDrawGrid(QWidget* parent, TDrawGridOwner* owner, const QString& name, int columnWidth);

    int RowCount() const { return rowCount_; }
    void SetRowCount(int rows);
    int DefaultRowHeight() const { return rowHeight_; }
    void SetDefaultRowHeight(int height);
    int ColWidth() const { return columnWidth_; }
    // The grid's selection row (-1 none).
    int Row() const { return row_; }
    void SetRow(int row);
    // The row under a point of the widget; -1 beyond the rows.
    int RowAt(const QPoint& point) const;
    int TopRow() const { return topRow_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    TDrawGridOwner* owner_;
    int columnWidth_;
    int rowCount_ = 0;
    int rowHeight_ = 24;
    int row_ = -1;
    int topRow_ = 0;
};
