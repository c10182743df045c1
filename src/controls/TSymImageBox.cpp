/*
 * Shows its bitmap unscaled at the widget's top-left corner and turns Qt mouse events into signals
 * carrying widget-local pixel coordinates. Mouse tracking is on, so Moved fires even with no
 * button held.
 */
#include "controls/TSymImageBox.h"

#include "render/Draw_shapes.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TSymImageBox::TSymImageBox(QWidget* parent) : QWidget(parent), picture_(1, 1, pf24bit)
{
    setMouseTracking(true);
}

void TSymImageBox::Fill(TColor colour)
{
    // An empty picture is first sized to the widget, never below 1×1, so the fill has pixels to
    // cover.
    if (picture_.Empty()) picture_.SetSize(std::max(width(), 1), std::max(height(), 1));
    FillImage(&picture_, colour);
    update();
}

TColor TSymImageBox::FirstPixel() const { return picture_.Empty() ? clBlack : picture_.Canvas()->Pixel(0, 0); }

void TSymImageBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!picture_.Empty()) p.drawImage(0, 0, picture_.Image());
}

void TSymImageBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    emit Pressed(event->button(), event->modifiers(), pt.x(), pt.y());
}

void TSymImageBox::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    emit Moved(event->modifiers(), pt.x(), pt.y());
}

void TSymImageBox::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    emit Released(event->button(), event->modifiers(), pt.x(), pt.y());
    // Released always fires; Clicked follows it only when the release lands inside the widget, so
    // a drag that ends outside is not a click.
    if (rect().contains(pt)) emit Clicked();
}
