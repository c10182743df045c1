// The print window "PrintMap": renders the whole map once, previews how it falls on printer
// sheets, lets the user choose a print scale or fit the map on one sheet, and prints it as the
// pages of one print job.
#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QPrinter;
class QPushButton;
class QSpinBox;
class QWidget;
class TBitmap;

class TPrintMap : public QDialog {
    Q_OBJECT

public:
    explicit TPrintMap(QWidget* owner = nullptr);
    ~TPrintMap() override;

    QPushButton* okBtn = nullptr;       // "Done"
    QPushButton* printBtn = nullptr;    // "Print"
    QPushButton* Button1 = nullptr;     // "Change Printer"
    QFrame* pnlPreview = nullptr;
    QLabel* mapImage = nullptr;
    QWidget* pnlScale = nullptr;
    QLabel* Label2 = nullptr;           // "Print Scale"
    QCheckBox* CBScaleToSheet = nullptr;
    QSpinBox* UDScale = nullptr;        // the scale in percent, with its edit box (EBScale)
    QLabel* lblMapSze = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lblScaled = nullptr;
    QLabel* lblPages = nullptr;

    std::unique_ptr<TBitmap> PreviewSource;
    std::uint8_t PreviewReady = 0;
    std::int32_t PrintScale = 100;
    std::int32_t PageWidth = 5100;
    std::int32_t PageHeight = 6600;
    // The whole-map picture of the last render (W x H).
    std::unique_ptr<TBitmap> WholeMap;
    // The printer the print dialogs choose and the print goes to.
    std::unique_ptr<QPrinter> Printer;
    // The preview picture as drawn last (tests).
    const TBitmap* PreviewPicture() const { return previewPicture_.get(); }

    void FormCreate();
    void FormActivate();
    void CBScaleToSheetClick();
    void EBScaleChange();
    void Button1Click();
    void printBtnClick();
    void okBtnClick();

    void RenderWholeMap();
    void PreparePrintPreview();
    void FitScaleToSheet();
    void UpdateScaleLabels(int& scaledW, int& scaledH);
    void DrawPrintPreview();
    void ClearPreview(int colour);
    // Prints the current picture; false when nothing was printed.
    bool PrintMapPages();

    int MapWidth() const;
    int MapHeight() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Runs the print dialog; when confirmed the printer's page size is taken.
    bool RunPrintDialog();
    void SetScaleControlsEnabled(bool on);
    std::unique_ptr<TBitmap> previewPicture_;
    bool printerChosen_ = false;
    bool activated_ = false;
};
