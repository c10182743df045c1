// "Import Symbol Sheets": a picture of many equal symbols in a grid (a counter sheet) is cut into
// new symbols of the current unit set. The designer marks the first cell and the number of
// columns and rows on a scaled view of the sheet. The window made at start-up stays hidden; the
// symbol design panel makes one per use.
#pragma once

#include "platform/Graphics.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class QWidget;

class TSymImportSheet : public QDialog {
    Q_OBJECT

public:
    explicit TSymImportSheet(QWidget* owner = nullptr);
    ~TSymImportSheet() override;

    QLabel* imgSheet = nullptr;     // the sheet fitted, with the overlays
    QLabel* symImg = nullptr;       // the first cell enlarged
    QPushButton* Button1 = nullptr; // "Select Sheet"
    QPushButton* Button2 = nullptr; // "Done"
    QPushButton* btnImport = nullptr; // "Import Symbols"
    QWidget* cntrlPnl = nullptr;
    QSpinBox* udSymWd = nullptr;    // W, 5 to 320
    QLineEdit* edtSymWd = nullptr;
    QSpinBox* udSymHt = nullptr;    // H, 5 to 320
    QLineEdit* edtSymHt = nullptr;
    QSpinBox* udRegionX = nullptr;  // left, 0 to 64000
    QLineEdit* edtRegionX = nullptr;
    QSpinBox* udRegionY = nullptr;  // top, 0 to 64000
    QLineEdit* edtRegionY = nullptr;
    QSpinBox* udRegionWd = nullptr; // columns, 1 to 64000
    QLineEdit* edtRegionWd = nullptr;
    QSpinBox* udRegionHt = nullptr; // rows, 1 to 64000
    QLineEdit* edtRegionHt = nullptr;
    QToolButton* regBoxImg = nullptr;
    QToolButton* symBoxImg = nullptr;
    QCheckBox* cbGrid = nullptr;    // "Show Grid"
    QWidget* Panel2 = nullptr;
    QLineEdit* Edit1 = nullptr;     // base name, "Import Sym"

    std::unique_ptr<TBitmap> Sheet;   // none until one is opened
    TBitmap View;                     // what imgSheet shows
    int Left = 0, Top = 0, W = 100, H = 100;
    int RightEdge = 100, BottomEdge = 100;
    TColor RegionColour = clRed, SymbolBoxColour = clRed;

    void FormCreate();
    void FormShow();
    // Lays the controls out for the window's size and redraws the sheet.
    void FormResize();
    void Button1Click();
    // Opens the sheet; false (with "File Error") when it cannot be read, the old sheet kept.
    bool OpenSheet(const QString& path);
    void Button2Click();
    // The number of symbols added.
    int btnImportClick();
    void edtSymWdChange();
    void edtSymHtChange();
    void edtRegionXChange();
    void edtRegionYChange();
    void edtRegionWdChange();
    void edtRegionHtChange();
    void regBoxImgClick();
    void symBoxImgClick();
    void cbGridClick() { RedrawSheet(); }
    void RedrawSheet();
    void UpdateRegionEdges();
    void FitRegionToSheet();
    float PreviewScale() const;
    // A box of sheet pixels in view pixels, its right and bottom inclusive.
    TRect ViewBox(int left, int top, int width, int height) const;
    void DrawSymbolBox();
    void DrawRegion();
    int Columns() const;
    int Rows() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowSwatch(QToolButton* swatch, TColor colour);
    void ShowView();
    bool updating_ = false;
};

extern TSymImportSheet* SymImportSheet;
