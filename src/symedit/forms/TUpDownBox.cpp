/*
 * A two-arrow spin control: clicking an arrow steps the clamped position and rewrites the buddy
 * text, and text typed into the buddy is read back into the position when it is a number in range.
 */
#include "symedit/forms/TUpDownBox.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

// A step below 1 is raised to 1. The position starts at the minimum, but the buddy text is not
// written until the first SetPosition.
TUpDownBox::TUpDownBox(QLineEdit* buddy, int minimum, int maximum, int increment, bool horizontal, QWidget* parent)
    : QWidget(parent), buddy_(buddy), min_(minimum), max_(maximum), step_(std::max(increment, 1)), position_(minimum)
{
    QBoxLayout* layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(this)) : new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    down_ = new QToolButton(this);
    up_ = new QToolButton(this);
    up_->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
    down_->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    // Laid out horizontally, the down arrow (pointing left) comes before the up arrow; laid out
    // vertically, the up arrow is above the down arrow.
    if (horizontal) {
        layout->addWidget(down_);
        layout->addWidget(up_);
    } else {
        layout->addWidget(up_);
        layout->addWidget(down_);
    }
    connect(up_, &QToolButton::clicked, this, [this] { SetPosition(position_ + step_); });
    connect(down_, &QToolButton::clicked, this, [this] { SetPosition(position_ - step_); });
    if (buddy_) connect(buddy_, &QLineEdit::textChanged, this, [this] { TakeBuddyText(); });
}

void TUpDownBox::SetPosition(int value)
{
    position_ = std::clamp(value, min_, max_);
    if (buddy_) buddy_->setText(QString::number(position_));
}

void TUpDownBox::TakeBuddyText()
{
    bool ok = false;
    const int v = buddy_->text().trimmed().toInt(&ok);
    // For example, with a range of 0..320, the text "abc", "400" or "-5" leaves the position
    // unchanged.
    if (ok && v >= min_ && v <= max_) position_ = v;
}
