// "Verify Map Elevations": lists every location whose elevation lies outside the range given,
// jumps to a listed location on the map and gives it a new elevation with "Change". Created once
// at start-up and kept, hidden, for the whole run; shown not modally, and closed as soon as
// another window becomes active. Only "Change" writes an elevation.
#pragma once

#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TMainForm;
class TUpDown;

class TMAPVerifyElevations : public QDialog {
    Q_OBJECT

public:
    explicit TMAPVerifyElevations(QWidget* owner = nullptr);
    ~TMAPVerifyElevations() override;

    QLineEdit* Edit1 = nullptr;
    TUpDown* MinUD = nullptr;        // "Minimum", 0..32000
    QLineEdit* Edit2 = nullptr;
    TUpDown* MaxUD = nullptr;        // "Maximum", 0..32000
    QPushButton* Button3 = nullptr;  // "Find Hexes"
    QListWidget* ListBox1 = nullptr; // "Results:"
    QLabel* Label5 = nullptr;        // "None Found."
    QLabel* Label6 = nullptr;        // "New Elev:"
    QLineEdit* Edit3 = nullptr;
    TUpDown* NewUD = nullptr;        // 0..32000
    QPushButton* ChngElv = nullptr;  // "Change"
    QPushButton* Button1 = nullptr;  // "Done"

    int ElevLayer = -1;
    std::vector<int> FoundHexes;
    int CurrentHex = -1;
    int CurrentRow = -1;
    bool ShownBefore = false;

    void FormCreate();
    void FormShow();
    void Button3Click() { FindHexesOutsideRange(); }
    void FindHexesOutsideRange();
    void ListBox1Click();
    void ChngElvClick() { ApplyNewElevation(); }
    void ApplyNewElevation();
    void Button1Click() { close(); }
    void FormClose();
    // Another window became active: the check closes.
    void FormDeactivate();

    void reject() override;   // Escape: as the close box

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ShowEditControls(bool visible, bool enabled);
    bool wasActive_ = false;
};

extern TMAPVerifyElevations* MAPVerifyElevations;

// "Verify Elevation Ranges": the window shown, not modally.
void MM_VerifyElevationRangesClick(TMainForm* form);
