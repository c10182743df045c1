/*
 * Works out where a window opens on screen. Each placement finds the available area of the
 * window's screen and the window's size with its frame, then moves the window to the top left
 * corner nearest the wanted one that keeps it inside that area. CentreFormOver first works out the
 * centred corner from the owner's window.
 */
#include "platform/Form_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

const QScreen* ScreenOfForm(const QWidget* form)
{
    // Walks up the parents, so a window not yet on a screen takes the screen of its nearest parent
    // that has one.
    for (const QWidget* w = form; w; w = w->parentWidget())
        if (const QScreen* s = w->screen()) return s;
    return QGuiApplication::primaryScreen();
}

// The window with its frame: the frame is known once the window has been shown.
QSize FrameSize(const QWidget* form) { return form->frameGeometry().size().expandedTo(form->size()); }

}  // namespace

QPoint KeptInside(const QRect& area, const QPoint& topLeft, const QSize& size)
{
    // The inner min pulls the corner back so the far edge fits, and the outer max wins when the
    // window is larger than the area. With an area 0..1920 wide, a width of 400 and x 1700,
    // min(1700, 1520) gives 1520.
    const int x = std::max(area.left(), std::min(topLeft.x(), area.left() + area.width() - size.width()));
    const int y = std::max(area.top(), std::min(topLeft.y(), area.top() + area.height() - size.height()));
    return QPoint(x, y);
}

QRect AvailableScreenArea(const QWidget* form)
{
    const QScreen* screen = ScreenOfForm(form);
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void PlaceForm(QWidget* form, const QPoint& topLeft)
{
    if (!form) return;
    form->move(KeptInside(AvailableScreenArea(form), topLeft, FrameSize(form)));
}

void CentreFormOver(QWidget* form, const QWidget* owner)
{
    if (!form) return;
    const QRect area = AvailableScreenArea(form);
    const QSize size = FrameSize(form);
    const QRect over = owner ? owner->window()->frameGeometry() : area;
    const QPoint topLeft = over.center() - QRect(QPoint(0, 0), size).center();
    form->move(KeptInside(area, topLeft, size));
}
