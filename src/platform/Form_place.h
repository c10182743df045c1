// Where a window opens. Every placement keeps the whole window (its frame once it has one) inside
// the available area of its screen, the part that panels and docks leave free: a window that
// would stick out is pushed back in, one larger than the area is put at its top left corner.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The top left corner nearest to topLeft at which a window of the size lies inside the area.
QPoint KeptInside(const QRect& area, const QPoint& topLeft, const QSize& size);
// The available area of the screen the window is on (its owner's while it has none of its own yet,
// else the primary screen); 1024 x 768 at 0, 0 when there is no screen at all.
QRect AvailableScreenArea(const QWidget* form);
// Moves the window to topLeft, kept inside its screen's available area.
void PlaceForm(QWidget* form, const QPoint& topLeft);
// Centres the window over the owner's window, kept inside the available area; over that area
// when there is no owner.
void CentreFormOver(QWidget* form, const QWidget* owner);
