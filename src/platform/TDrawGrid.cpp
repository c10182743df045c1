/*
 * Keeps the row count, row height, selected row and first shown row of a one-column list, and
 * leaves painting and pointer handling to its owner. Painting asks the owner to draw each visible
 * row's cell, from the top row down. Presses, moves and releases pass on the row under the
 * pointer, or -1, and only while the widget is enabled. The wheel and SetRow only move the top
 * row, and painting clamps it again.
 */
#include "platform/TDrawGrid.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

TDrawGrid::TDrawGrid(QWidget* parent, TDrawGridOwner* owner, const QString& name, int columnWidth)
    : QWidget(parent), owner_(owner), columnWidth_(columnWidth)
{
    setObjectName(name);
    setMouseTracking(true);
    setMinimumWidth(columnWidth + 4);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void TDrawGrid::SetRowCount(int rows)
{
    rowCount_ = std::max(0, rows);
    // With zero rows the selection becomes -1; with 5 rows, a selection of 7 becomes 4.
    if (row_ >= rowCount_) row_ = rowCount_ - 1;
    topRow_ = std::clamp(topRow_, 0, std::max(0, rowCount_ - 1));
    update();
}

void TDrawGrid::SetDefaultRowHeight(int height)
{
    rowHeight_ = std::max(1, height);
    update();
}

void TDrawGrid::SetRow(int row)
{
    row_ = row >= 0 && row < rowCount_ ? row : -1;
    // The selection row stays in view.
    const int shown = std::max(1, height() / rowHeight_);
    if (row_ >= 0 && row_ < topRow_) topRow_ = row_;
    else if (row_ >= topRow_ + shown) topRow_ = row_ - shown + 1;
    update();
}

int TDrawGrid::RowAt(const QPoint& point) const
{
    if (point.y() < 0) return -1;
    const int row = topRow_ + point.y() / rowHeight_;
    return row < rowCount_ ? row : -1;
}

void TDrawGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!owner_) return;
    // No empty space below the last row while earlier rows are scrolled away.
    topRow_ = std::clamp(topRow_, 0, std::max(0, rowCount_ - std::max(1, height() / rowHeight_)));
    for (int row = topRow_, y = 0; row < rowCount_ && y < height(); ++row, y += rowHeight_)
        owner_->DrawGridDrawCell(row, QRect(0, y, columnWidth_, rowHeight_), p);
}

void TDrawGrid::mousePressEvent(QMouseEvent* event)
{
    if (owner_ && isEnabled()) owner_->DrawGridMouseDown(event->button(), event->modifiers(), RowAt(event->pos()));
}

void TDrawGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (owner_ && isEnabled()) owner_->DrawGridMouseMove(RowAt(event->pos()));
}

void TDrawGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (owner_ && isEnabled()) owner_->DrawGridMouseUp(event->button(), event->modifiers(), RowAt(event->pos()));
}

void TDrawGrid::wheelEvent(QWheelEvent* event)
{
    const int step = event->angleDelta().y() > 0 ? -1 : 1;
    topRow_ = std::clamp(topRow_ + step, 0, std::max(0, rowCount_ - 1));
    update();
}
