#include "mapedit/Panel_controls.h"

#include <QMouseEvent>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

TSwatch::TSwatch(QWidget* parent, const char* name, int width, int height) : QLabel(parent)
{
    setObjectName(QLatin1String(name));
    setFixedSize(width, height);
    setFrameShape(QFrame::Box);
    setCursor(Qt::PointingHandCursor);
    Fill(0);
}

void TSwatch::Fill(TColor colour)
{
    colour_ = colour;
    QPixmap p(width(), height());
    p.fill(QColor::fromRgb(TColorToQRgb(colour)));
    setPixmap(p);
}

void TSwatch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) emit Clicked();
    QLabel::mousePressEvent(event);
}
