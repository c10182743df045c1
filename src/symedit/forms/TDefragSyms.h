// "Defragment Symbol Set": re-packs the sheets of the edited set with a chosen number of symbols
// to a row and saves it; shows the projected size of the largest level first.
#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QWidget;

class TDefragSyms : public QDialog {
    Q_OBJECT

public:
    explicit TDefragSyms(QWidget* owner = nullptr);

    QLabel* StaticText1 = nullptr;   // "Max Syms Per Row:"
    QSpinBox* UpDown1 = nullptr;     // symbols per row, 10 to 500
    QLineEdit* Z1EB = nullptr;       // its edit
    QLabel* Label5 = nullptr;        // "(Max:)"
    QLabel* Label2 = nullptr;        // "Projected Level BMP Sizes:"
    QLabel* Label13 = nullptr;       // "H x W"
    QLabel* Label14 = nullptr;       // "Syms"
    QLabel* Label3 = nullptr;        // "Terrain:"
    QLabel* Label7 = nullptr;        // terrain sheet height x width
    QLabel* Label10 = nullptr;       // terrain symbol count
    QLabel* Label4 = nullptr;        // "Units:"
    QLabel* Label8 = nullptr;        // unit sheet height x width
    QLabel* Label11 = nullptr;       // unit symbol count
    QWidget* Panel1 = nullptr;
    QLabel* Label1 = nullptr;        // "Progress:-"
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Button1 = nullptr;  // "Ok"
    QPushButton* Button2 = nullptr;  // "Cancel"

    std::int32_t SymbolsPerRow = 50;
    // The projected last-level sheet of each kind, -1 when not computed.
    std::int64_t TerrainHeight = -1, TerrainWidth = -1, UnitHeight = -1, UnitWidth = -1;

    void FormActivate();
    void Z1EBChange();
    void ProjectSheetSizes(int perRow);
    void ShowProjection();
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent* event) override;
};
