// A pair of arrow buttons beside a box. A click only tells its direction (Click(+1) for the up
// arrow, Click(-1) for the down arrow); the handler works out the new value, keeps it in range
// and sets Position, which holds it within Min .. Max.
#pragma once

#include <QWidget>

class QLineEdit;
class QSpinBox;
class QToolButton;

class TUpDown : public QWidget {
    Q_OBJECT

public:
    TUpDown(QWidget* parent, const QString& name, int min, int max, int increment = 1, int position = 0);
    // Arrows whose handler keeps its own value: the whole int range, a hint on both arrows.
    TUpDown(QWidget* parent, const char* name, const QString& hint = QString());

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Increment() const { return increment_; }
    void SetIncrement(int increment) { increment_ = increment; }
    int Position() const { return position_; }
    // Held within Min .. Max.
    void SetPosition(int value);
    // The position one click in the direction would give (Position + direction x Increment,
    // within Min .. Max).
    int Stepped(int direction) const;

    // Presses an arrow as the user would (up true: the up arrow).
    void Press(bool up) { emit Click(up ? 1 : -1); }

    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

signals:
    void Click(int direction);

private:
    int min_, max_, increment_, position_;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
};

// A spin box named `name` whose own edit field is named `editName` (at most three digits) and is
// handed back in `edit`, for forms whose handlers read and write that field by name.
QSpinBox* NamedNumberBox(QWidget* parent, const char* name, const char* editName, int low, int high, QLineEdit*& edit);
