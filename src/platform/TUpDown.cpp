#include "platform/TUpDown.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

// Builds two auto-repeating arrow buttons, stacked without margins, that each emit Click with
// their direction, and stores a position that is kept within the range. The arithmetic stays with
// the handler: Stepped computes a candidate value and SetPosition clamps what is stored.
// NamedNumberBox builds a separate spin box and names its inner edit field so that it can be
// looked up.
TUpDown::TUpDown(QWidget* parent, const QString& name, int min, int max, int increment, int position)
    : QWidget(parent), min_(min), max_(std::max(min, max)), increment_(increment), position_(min)
{
    setObjectName(name);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    up_ = new QToolButton(this);
    up_->setObjectName(name + QStringLiteral("Up"));
    up_->setArrowType(Qt::UpArrow);
    down_ = new QToolButton(this);
    down_->setObjectName(name + QStringLiteral("Down"));
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFixedSize(18, 11);
        b->setFocusPolicy(Qt::NoFocus);
        box->addWidget(b);
    }
    connect(up_, &QToolButton::clicked, this, [this] { emit Click(1); });
    connect(down_, &QToolButton::clicked, this, [this] { emit Click(-1); });
    SetPosition(position);
}

TUpDown::TUpDown(QWidget* parent, const char* name, const QString& hint)
    : TUpDown(parent, QLatin1String(name), std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 1, 0)
{
    setToolTip(hint);
    up_->setToolTip(hint);
    down_->setToolTip(hint);
}

void TUpDown::SetPosition(int value) { position_ = std::clamp(value, min_, max_); }

int TUpDown::Stepped(int direction) const
{
    // The sum is done in long long so that, for example, position 2147483647 plus increment 5 does
    // not overflow before the clamp.
    const long long v = static_cast<long long>(position_) + static_cast<long long>(direction) * increment_;
    return static_cast<int>(std::clamp<long long>(v, min_, max_));
}

QSpinBox* NamedNumberBox(QWidget* parent, const char* name, const char* editName, int low, int high, QLineEdit*& edit)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(low, high);
    edit = spin->findChild<QLineEdit*>();
    if (edit) {
        edit->setObjectName(QLatin1String(editName));
        edit->setMaxLength(3);
    }
    return spin;
}
