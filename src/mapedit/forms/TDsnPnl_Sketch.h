// The sketch design panel: the tools of an objects layer (draw a line, a rectangle, an ellipse or a
// text, pick a colour from the map, pick an object), the pen, brush and text style of the selected
// object and of new ones, and the list of the layer's objects with their order and deletion.
// Created once at start-up and kept for the whole run; the main window docks it while a sketch
// tool (200 to 205) is active. What a press and a release on the map do is in view/Sketch_mouse.
#pragma once

#include "platform/Graphics.h"

#include <QDockWidget>
#include <QFont>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class QSpinBox;
class QToolButton;
class TDsnPnl_Sketch;

// The colour grid: 148 x 148 cells of one pixel, each showing the pixel of PaletteBitmap at its
// column and row.
class TSketchColorGrid : public QWidget {
public:
    TSketchColorGrid(TDsnPnl_Sketch* panel, QWidget* parent);
    static constexpr int Cells = 148;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TDsnPnl_Sketch* panel_;
};

class TDsnPnl_Sketch : public QDockWidget {
    Q_OBJECT

public:
    explicit TDsnPnl_Sketch(QWidget* owner = nullptr);
    ~TDsnPnl_Sketch() override;

    // ---- controls ----
    QLabel* DsnLbl = nullptr;
    QLabel* lblHotLayer = nullptr;
    QPushButton* QLyrBtn = nullptr;
    QToolButton* Sktch_Line = nullptr;      // tool mode 200
    QToolButton* Sktch_Box = nullptr;       // 201
    QToolButton* Sktch_Ellipse = nullptr;   // 202
    QToolButton* Sktch_Txt = nullptr;       // 203
    QToolButton* Sktch_GrbClr = nullptr;    // 204
    QToolButton* Sktch_Pick = nullptr;      // 205
    QToolButton* SpeedButton1 = nullptr;    // "?": the selection mask
    QLabel* imgPClr = nullptr;              // pen colour swatch (SketchColours[0])
    QLabel* imgBClr = nullptr;              // brush colour swatch (SketchColours[1])
    TSketchColorGrid* Sk_ColorGrid = nullptr;
    QGroupBox* Sktch_PnGB = nullptr;        // "Pen"
    QComboBox* Sk_PnStyleCombo = nullptr;
    QSpinBox* Sktch_PnWdUD = nullptr;       // 1 to 255
    QLineEdit* Sktch_EB1 = nullptr;         // the edit of Sktch_PnWdUD
    QGroupBox* Sktch_BrGB = nullptr;        // "Brush"
    QComboBox* Sk_BrStyleCombo = nullptr;
    QLabel* BrushImg = nullptr;             // 50 x 50 preview
    QScrollBar* BrushBar = nullptr;         // the custom pattern
    QGroupBox* Sktch_TxtGB = nullptr;       // "Text"
    QLineEdit* Sktch_TxtBox = nullptr;
    QSpinBox* Sktch_AngleUD = nullptr;      // 0 to 360
    QLineEdit* Sktch_EdtBx = nullptr;       // the edit of Sktch_AngleUD
    QPushButton* btnFont = nullptr;
    QListWidget* Sktch_LstBox = nullptr;    // one row per object, newest first
    QToolButton* SpeedButton3 = nullptr;    // up
    QToolButton* SpeedButton2 = nullptr;    // down
    QPushButton* Sktch_XVec = nullptr;      // "Delete"
    QPushButton* btnDone = nullptr;

    // The preview's picture.
    TBitmap BrushPreview{50, 50, pf24bit};

    // ---- operations ----
    // Style lists, pen width and text size presets, and the object list of the current layer.
    void SetupSketchPanel();
    // The panel's pen, brush (and in tool mode 203 text) settings into the selected object.
    void ApplySketchStyleToSelected();
    // The brush preview (and, for a custom pattern, the recoloured working copy).
    void ShowSketchBrush();
    // Pen (kind 0), pen and brush (1, 2) or text (3) settings enabled.
    void ShowSketchGroups(int kind);
    void SelectObjectRow(int object);
    // Makes an object of the current objects layer the selected one and loads its settings.
    void SelectSketchObject(int object, bool listIt);
    // The status text of the sketch tool mode.
    void ShowSketchModePrompt();
    // The mode button of the tool mode pressed and the groups of its object kind enabled.
    void ShowSketchTool();
    // A swatch filled with a colour (0 pen, 1 brush).
    void FillSwatch(int which, TColor colour);
    // The palette colour of a grid cell; false outside PaletteBitmap.
    bool Sk_ColorGridDrawCell(int col, int row, TColor& colour) const;
    // The colour and font dialogs, through the dialog seam.
    bool ColorDialog1(TColor& colour);
    bool FontDialog1(QFont& font);

    // ---- handlers ----
    void Sktch_LineClick();
    void Sktch_BoxClick();
    void Sktch_EllipseClick();
    void Sktch_TxtClick();
    void Sktch_GrbClrClick();
    void Sktch_PickClick();
    void SpeedButton1Click();
    void Sk_PnStyleComboChange();
    void Sktch_EB1Change();
    void Sk_BrStyleComboChange();
    void BrushBarChange();
    void imgPClrClick();
    void imgBClrClick();
    void Sk_ColorGridMouseDown(Qt::MouseButton button, int x, int y);
    void Sktch_TxtBoxChange();
    void Sktch_EdtBxChange();
    void btnFontClick();
    void Sktch_LstBoxClick();
    void SpeedButton3Click();
    void SpeedButton2Click();
    void Sktch_XVecClick();
    void btnDoneClick();
    void QLyrBtnClick();
    void FormCreate();
    void FormClose();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // After a move in the list: the list refilled with the moved object at `row` (-1: nothing moved) selected.
    void ShowMovedObject(int row);
    void SetSketchMode(int mode);
    void ShowBrush(bool intoObject);
    void CheckModeButton();
};

extern TDsnPnl_Sketch* DsnPnl_Sketch;
