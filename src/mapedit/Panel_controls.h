// Small controls of the design panels: an up-down pair of arrows read only for the direction of
// a press (up adds 1, down subtracts 1; the owning panel clamps its value itself), and a colour
// swatch that reports a click.
#pragma once

#include "platform/Graphics.h"

#include <QLabel>
#include <QWidget>

class QToolButton;

class TUpDown : public QWidget {
    Q_OBJECT

public:
    TUpDown(QWidget* parent, const char* name, const QString& hint = QString());

    // Presses an arrow as the user would (up true: the up arrow).
    void Press(bool up);

    QToolButton* UpArrow = nullptr;
    QToolButton* DownArrow = nullptr;

signals:
    void Clicked(bool up);
};

class TSwatch : public QLabel {
    Q_OBJECT

public:
    TSwatch(QWidget* parent, const char* name, int width, int height);

    // The whole swatch in one colour (r + g * 256 + b * 65536).
    void Fill(TColor colour);
    TColor Colour() const { return colour_; }

signals:
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    TColor colour_ = 0;
};
