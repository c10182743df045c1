// The terrain effects chart window "Terrain Effects": the line-of-sight values of every terrain
// symbol (in display order) and of every line type, with a preview of the symbol or the line.
// Created when opened, shown modally and freed; each opening starts in Symbols mode at the first
// listed symbol.
#pragma once

#include "platform/Graphics.h"

#include <QDialog>

#include <cstdint>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TMainForm;
class TSwatch;
struct los_ter_struct;

class TGMETEC : public QDialog {
    Q_OBJECT

public:
    explicit TGMETEC(QWidget* owner = nullptr);
    ~TGMETEC() override;

    QRadioButton* rbSymMde = nullptr;   // "Symbols"
    QRadioButton* rbLinMde = nullptr;   // "Line Types"
    QListWidget* SymList = nullptr;     // check list
    QLineEdit* FindEdit = nullptr;
    QLabel* Image1 = nullptr;           // the preview, stretched
    QSpinBox* udBlkPts = nullptr;
    QSpinBox* udAGL = nullptr;
    QSpinBox* udSptBlk = nullptr;
    QSpinBox* udTrgBlk = nullptr;
    QLineEdit* edBlkPts = nullptr;
    QLineEdit* edAGL = nullptr;
    QLineEdit* edSptBlk = nullptr;
    QLineEdit* edTrgBlk = nullptr;
    TSwatch* imgAGLClr = nullptr;
    QPushButton* btnExit = nullptr;     // "Ok"
    QPushButton* Button1 = nullptr;     // "Set For All Selected"

    // The entry being edited: a symbol index (Symbols), a line type (Line Types); -1 none.
    int CurrentEntry = -1;
    bool LineMode = false;              // the mode the list shows
    std::vector<std::int32_t> RowSymbols;
    TBitmap PreviewBitmap;              // the symbol at the last zoom level
    TBitmap Image1Picture;              // what Image1 shows

    void FormActivate();
    void FillTecList();
    void SelectTecEntry(int row);
    void ShowTecValues();
    void StoreTecValues();
    void DrawTecPreview();
    void SymListClick(int row);
    void rbSymMdeClick();
    void rbLinMdeClick();
    void imgAGLClrClick();
    // Both buttons: the shown values stored, with "Set For All Selected" also into every checked
    // row; the window closes with 1.
    void btnExitClick(QPushButton* sender);
    // Typing selects the first row whose name holds the text (case ignored).
    void FindEditChange(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    los_ter_struct* Current();
    void SwitchMode(bool lines);
    void ShowPicture();
};

// The window, created, shown modally and freed, at any turn (the new-game dashboard's "Map LOS").
void ShowTecEditor(QWidget* owner);
// "Terrain Effects" of the main menu: refused once the game has started (turn 1 or more).
void MM_TerLOSClick(TMainForm* form);

// The line preview: the whole image in 32896 and a horizontal line across it at half its height
// in the colour, the width and the pen style (1 solid, 2 dotted, 3 dash-dot, 4 dashed,
// 5 dash-dot-dot; style or width 0 draws no line). A styled line wider than one pixel is drawn as
// that many one-pixel lines: width / 2 from the centre row down, the rest above it.
void DrawTecLinePreview(TBitmap& image, TColor colour, int width, int style);
