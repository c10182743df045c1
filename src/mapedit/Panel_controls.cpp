/*
 * TSwatch is a fixed-size framed label that paints itself one colour and emits Clicked on a left
 * press; MakePanelHead builds the head of a design panel, parenting every widget to the given
 * body.
 */
#include "mapedit/Panel_controls.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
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
    // The pixmap takes the size fixed in the constructor, so the colour fills the whole box.
    QPixmap p(width(), height());
    p.fill(QColor::fromRgb(TColorToQRgb(colour)));
    setPixmap(p);
}

void TSwatch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) emit Clicked();
    QLabel::mousePressEvent(event);
}

QHBoxLayout* MakePanelHead(QWidget* body, const QString& title, QLabel*& DsnLbl, QLabel*& lblHotLayer,
                           QPushButton*& QLyrBtn)
{
    DsnLbl = new QLabel(title, body);
    DsnLbl->setObjectName(QStringLiteral("DsnLbl"));
    QFont bold = DsnLbl->font();
    bold.setBold(true);
    DsnLbl->setFont(bold);
    lblHotLayer = new QLabel(QStringLiteral("Layer: -"), body);
    lblHotLayer->setObjectName(QStringLiteral("lblHotLayer"));
    QLyrBtn = new QPushButton(QStringLiteral("0/1"), body);
    QLyrBtn->setObjectName(QStringLiteral("QLyrBtn"));
    QLyrBtn->setFixedWidth(36);
    // The title label stays out of this row for the caller to place, and the returned layout has
    // no parent until the caller adds it.
    auto* head = new QHBoxLayout;
    head->addWidget(lblHotLayer, 1);
    head->addWidget(QLyrBtn);
    return head;
}
