#include "mapedit/Panel_controls.h"

#include <QMouseEvent>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

TUpDown::TUpDown(QWidget* parent, const char* name, const QString& hint) : QWidget(parent)
{
    setObjectName(QLatin1String(name));
    setToolTip(hint);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    UpArrow = new QToolButton(this);
    UpArrow->setArrowType(Qt::UpArrow);
    DownArrow = new QToolButton(this);
    DownArrow->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {UpArrow, DownArrow}) {
        b->setFixedSize(20, 13);
        b->setAutoRepeat(true);
        b->setToolTip(hint);
        v->addWidget(b);
    }
    connect(UpArrow, &QToolButton::clicked, this, [this] { emit Clicked(true); });
    connect(DownArrow, &QToolButton::clicked, this, [this] { emit Clicked(false); });
}

void TUpDown::Press(bool up) { emit Clicked(up); }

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
