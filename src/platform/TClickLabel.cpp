/*
 * A label with a pointing-hand cursor that emits one signal for a left press and another for a
 * right press; other buttons emit nothing.
 */
#include "platform/TClickLabel.h"

#include <QMouseEvent>

TClickLabel::TClickLabel(QWidget* parent, const QString& name) : QLabel(parent)
{
    if (!name.isEmpty()) setObjectName(name);
    setCursor(Qt::PointingHandCursor);
}

void TClickLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) emit LeftPressed();
    else if (event->button() == Qt::RightButton) emit RightPressed();
    QLabel::mousePressEvent(event);
}
