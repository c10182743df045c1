// The "Player Unit Display Settings" window: for one player the draw priority of the unit
// templates, a stack symbol per template, and per zoom level of the terrain set the unit display
// mode and the most stack symbols per location. Every edit goes into the player record at once
// (there is no cancel); the edits of one player make one player-settings replay entry when
// another player is chosen or the window closes. Created once at start-up and kept, hidden, for
// the whole run; shown modally. Its result: 1 when something was recorded, else -1.
#pragma once

#include <QDialog>

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TBitmap;
class TUpDown;

class TGMEStackSyms : public QDialog {
    Q_OBJECT

public:
    explicit TGMEStackSyms(QWidget* owner = nullptr);
    ~TGMEStackSyms() override;

    QComboBox* cmboPlr = nullptr;
    QTableWidget* DrawGrid = nullptr;      // "Unit Type", "Stack Sym"; one row per template
    QPushButton* Button1 = nullptr;        // "Set"
    QPushButton* btnClrStkSym = nullptr;   // "Clear"
    QPushButton* btnAddDrwOrder = nullptr; // ">>"
    QListWidget* lbDrwOrd = nullptr;
    QPushButton* btnOrdUp = nullptr;
    QPushButton* btnOrdDn = nullptr;
    QPushButton* btnRemDrwOrd = nullptr;
    QRadioButton* rbSingleSym = nullptr;
    QRadioButton* rbMultiSym = nullptr;
    TUpDown* udMaxPerLoc = nullptr;
    QLabel* lblStkMx = nullptr;
    QLabel* ZPanel = nullptr;
    QPushButton* btnZmUp = nullptr;
    QPushButton* btnZmDn = nullptr;
    QPushButton* btnOk = nullptr;

    int SelectedPlayer = -1;
    int ZoomShown = -1;                    // -1 while the terrain set has no zoom level
    std::vector<int> Templates;            // the templates of the grid's rows
    bool Pending = false;
    int RecordedCount = 0;
    bool PriorityChanged = false;          // some draw priority changed while shown

    // ---- handlers ----
    void FormShow();
    void cmboPlrChange();
    void Button1Click();
    void btnClrStkSymClick();
    void btnAddDrwOrderClick();
    void lbDrwOrdClick();
    void btnOrdUpClick();
    void btnOrdDnClick();
    void btnRemDrwOrdClick();
    void rbSingleSymClick();
    void rbMultiSymClick();
    void udMaxPerLocClick(int direction);
    void btnZmUpClick();
    void btnZmDnClick();
    void btnOkClick();

    // The template of the selected grid row, -1 none.
    int SelectedTemplate() const;
    // The stack symbol cell of a template row shows the "no symbol" picture.
    bool RowShowsUnselected(int row) const;

    // Closing the window any way is "Ok": the edits are already made.
    void reject() override { btnOkClick(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowPlayerDisplaySettings(int player);
    void ShowZoomSettings();
    void FillTemplateGrid();
    void DrawTemplateCell(int templ, int column);
    void FillDrawPriorityList();
    void UpdatePriorityButtons();
    void MovePriority(int step);
    void RecordDisplaySettings();
    void Finish();

    std::unique_ptr<TBitmap> CellBitmap;      // 50 x 50, one grid cell
    std::unique_ptr<TBitmap> PictureBitmap;   // 120 x 120, a loaded picture
    std::vector<bool> Unselected;       // per row: the stack symbol cell shows the "no symbol" picture
};

extern TGMEStackSyms* GMEStackSyms;
