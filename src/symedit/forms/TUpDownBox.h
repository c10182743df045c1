// A spin control bound to a number box: its two arrow buttons step the position between a
// minimum and a maximum and write it into the box; a number typed into the box that lies in the
// range becomes the position, anything else leaves the position where it was.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

class TUpDownBox : public QWidget {
    Q_OBJECT

public:
    // Horizontal: the arrows point left and right; else up and down.
    TUpDownBox(QLineEdit* buddy, int minimum, int maximum, int increment, bool horizontal, QWidget* parent);

    int Position() const { return position_; }
    // Sets the position (held in the range) and writes it into the box.
    void SetPosition(int value);
    int Minimum() const { return min_; }
    int Maximum() const { return max_; }
    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

private:
    void TakeBuddyText();
    QLineEdit* buddy_;
    QToolButton* up_;
    QToolButton* down_;
    int min_, max_, step_;
    int position_;
};
