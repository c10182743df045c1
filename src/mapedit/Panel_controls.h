// Small controls of the design panels: the up-down arrows (read only for the direction of a
// press; the owning panel clamps its value itself) and a colour swatch that reports a click.
#pragma once

#include "platform/Graphics.h"
#include "platform/TUpDown.h"

#include <QLabel>
#include <QWidget>

class QHBoxLayout;
class QPushButton;
class QToolButton;

// The head every design panel shows: its bold title (DsnLbl) and, in one row, the current layer
// (lblHotLayer) and the quick layer button (QLyrBtn). Answers the row, for the panel's layout.
QHBoxLayout* MakePanelHead(QWidget* body, const QString& title, QLabel*& DsnLbl, QLabel*& lblHotLayer,
                           QPushButton*& QLyrBtn);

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
