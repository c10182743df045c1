// "Symbol Editor Preferences": pen style and width, brush style, air-brush size and flow, the
// editor's transparent colour, the grid overlay and the layout of the tool panels. The symbol
// design panel shows it modally from "Settings" and applies the values; they last for the run only.
#pragma once

#include "platform/Graphics.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TSymImageBox;

class TSymEditPrefs : public QDialog {
    Q_OBJECT

public:
    explicit TSymEditPrefs(QWidget* owner = nullptr);

    QGroupBox* GroupPen = nullptr;         // "Pen"
    QComboBox* Sym_PnStyleCombo = nullptr;
    QSpinBox* Sym_PnWdUD = nullptr;        // 1 to 255
    QLineEdit* Sktch_EB1 = nullptr;        // the edit of Sym_PnWdUD
    QGroupBox* GroupBrush = nullptr;       // "Brush"
    QComboBox* Sym_BrStyleCombo = nullptr;
    QGroupBox* GroupAirBrush = nullptr;    // "Air Brush"
    QSpinBox* UpDown1 = nullptr;           // size, 0 to 100
    QLineEdit* Z1EB = nullptr;
    QSpinBox* UpDown2 = nullptr;           // flow, 0 to 100
    QLineEdit* MaskEdit1 = nullptr;
    QGroupBox* GroupTransparent = nullptr; // "Transparent Color"
    std::array<TSymImageBox*, 7> imgXClr{};  // imgXClr1 .. imgXClr7
    TSymImageBox* imgSetXClr = nullptr;
    QCheckBox* CheckBox1 = nullptr;        // "Drawing Grid Overlay"
    QGroupBox* GroupLayout = nullptr;      // "Tools Layout"
    QRadioButton* RadioButton1 = nullptr;  // "Vertical"
    QRadioButton* RadioButton2 = nullptr;  // "Horizontal"
    QPushButton* btnDone = nullptr;        // "OK"

    // The seven swatch colours: red, olive, blue, silver, maroon, lime green, yellow.
    std::array<TColor, 7> SwatchColours{};

    void FormActivate();
    // The colour of swatch i (0-based) becomes the chosen colour.
    void imgXClrClick(int i);
    void btnDoneClick();

protected:
    void showEvent(QShowEvent* event) override;
};
