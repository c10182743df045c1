// Small controls of the design panels: the up-down arrows (read only for the direction of a
// press; the owning panel clamps its value itself) and a colour swatch that reports a click.
#pragma once

#include "platform/Graphics.h"
#include "platform/TUpDown.h"

#include <QLabel>
#include <QWidget>

#include <array>

class QGroupBox;
class QLineEdit;
class QHBoxLayout;
class QRadioButton;
class QPushButton;
class QToolButton;

// The box holds no more than a stored text keeps: its text is cut to the bytes the map file
// writes of one string, however it was typed or pasted.
void CapToFileString(QLineEdit* box);

// A design panel's bold title label, named DsnLbl.
QLabel* MakePanelTitle(QWidget* body, const QString& title);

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

// The layer dialogs' choice of layer kind: a group box across the dialog (at 8, 8, `width` wide)
// with the radio buttons "Symbols", "Lines", "Sides" and "Text" (RadioButton1 .. RadioButton4),
// the first checked.
QGroupBox* MakeLayerKindGroup(QWidget* owner, const QString& title, int width,
                              const std::array<QRadioButton**, 4>& buttons);

// A terrain symbol's cell at the terrain set's highest zoom level stretched over the whole image
// label; a symbol that is no symbol of the set fills the label with the button-face colour.
void ShowTerrainSymbolImage(QLabel* image, int symbol);
