// The elevation design panel (tool modes 10 and 11): the elevation that presses on the map write
// (CurrentElevation), the switch between setting single locations and filling an enclosed area,
// and the scaling of every elevation of the current layer by a percentage. Created once at
// start-up and kept for the whole run.
#pragma once

#include <QDockWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TMainForm;
class TUpDown;

class TDsnPnl_Elevation : public QDockWidget {
    Q_OBJECT

public:
    explicit TDsnPnl_Elevation(QWidget* owner = nullptr);
    ~TDsnPnl_Elevation() override;

    // ---- controls ----
    QLabel* DsnLbl = nullptr;
    QLabel* lblHotLayer = nullptr;
    QPushButton* QLyrBtn = nullptr;
    QLineEdit* Edit1 = nullptr;        // the elevation
    TUpDown* Elv_UD = nullptr;
    QCheckBox* FillMode = nullptr;
    QPlainTextEdit* Memo1 = nullptr;   // help text of the mode
    QLineEdit* Edit2 = nullptr;        // the percentage
    TUpDown* UpDown1 = nullptr;
    QPushButton* btnAdjElev = nullptr;

    // fill 0: tool mode 10 (set single locations), 1: tool mode 11 (fill an area); status and help.
    void SetElevationPanelMode(int fill);

    // ---- handlers ----
    void Edit1Change();
    void Elv_UDClick(bool up);
    void UpDown1Click(bool up);
    void FillModeClick();
    void FormPaint();
    void btnAdjElevClick();
    void QLyrBtnClick();
    void FormClose();

protected:
    void closeEvent(QCloseEvent* event) override;
};

extern TDsnPnl_Elevation* DsnPnl_Elevation;

// The panel's mode (0 set, 1 fill) with its status text; without the panel only the tool mode
// and the status text.
void SetElevationPanelMode(TMainForm* form, int mode);
// Run when the panel is docked for tool mode 10 or 11: the tool mode follows its "Fill Mode" box.
void ElevationPanelShown(TMainForm* form);
// The elevation arrows moved by delta (the keys "1" and "2" of the main window).
void StepElevationControl(int delta);
