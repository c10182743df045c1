// "Map Grid Numbering": the window in which the designer adds, changes and removes the map sheets
// that number the locations (Map_sheets.h). Created once at start-up, hidden, and shown modally by
// Maps > Hex Numbering > "Add/Modify Hex Numbering". It edits a working copy of one sheet; the
// copy reaches MapSheets only through Save, Yes to "Save changes to MapSheet?", and Remove.
#pragma once

#include <QDialog>
#include <QString>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TUpDown;

class TMAPGridNumbering : public QDialog {
    Q_OBJECT

public:
    explicit TMAPGridNumbering(QWidget* owner = nullptr);
    ~TMAPGridNumbering() override;

    // ---- the working sheet ----
    int RowChars = 2;
    int ColChars = 2;
    int PosRow = 0;                  // the sheet's top-left location
    int PosCol = 0;
    bool NumericRows = true;
    bool NumericCols = true;
    int SheetHeight = 0;             // rows
    int SheetWidth = 0;              // columns
    bool ColsFirst = false;
    bool RowsIncrease = true;
    bool ColsIncrease = true;
    bool FirstHexShift = true;       // flag 64
    int FirstRowValue = 0;
    int LastRowValue = 0;
    int FirstColValue = 0;
    int LastColValue = 0;
    QString SheetName;

    int SelectedSheet = -1;
    bool NewSheetPending = false;
    bool Changed = false;
    bool Locked = false;             // the change handlers ignore what the form itself does

    // ---- controls (objectName = member name) ----
    QGroupBox* MpShtBox = nullptr;
    QTableWidget* ShtLst = nullptr;
    QPushButton* NewBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* RemBtn = nullptr;
    QPushButton* ExitBtn = nullptr;
    QGroupBox* NameBox = nullptr;
    QLineEdit* MSName = nullptr;
    QGroupBox* SizeBox = nullptr;
    QLabel* NRCLab = nullptr;
    TUpDown* UpDown1 = nullptr;      // row characters
    QLabel* NCCLab = nullptr;
    TUpDown* UpDown2 = nullptr;      // column characters
    QLabel* SLB1 = nullptr;          // caption over the first pair of value fields
    QLabel* SLB2 = nullptr;
    QLineEdit* TLRV = nullptr;       // first (top-left) row value
    QLineEdit* LRRV = nullptr;       // last row value
    QLineEdit* TLCV = nullptr;       // first column value
    QLineEdit* LRCV = nullptr;       // last column value
    QLineEdit* HtL = nullptr;        // height
    QLineEdit* WdL = nullptr;        // width
    QGroupBox* StyleBox = nullptr;
    QRadioButton* RwCl = nullptr;
    QRadioButton* ClRw = nullptr;
    QRadioButton* NmRw = nullptr;
    QRadioButton* AlRw = nullptr;
    QRadioButton* NmCl = nullptr;
    QRadioButton* AlCl = nullptr;
    QRadioButton* RwIncR = nullptr;
    QRadioButton* RwIncL = nullptr;
    QRadioButton* ClIncD = nullptr;
    QRadioButton* ClIncU = nullptr;
    QRadioButton* FHD = nullptr;
    QRadioButton* FHU = nullptr;
    QGroupBox* PosBox = nullptr;
    TUpDown* PlayRw = nullptr;
    QLabel* SRwPs = nullptr;
    TUpDown* PlayCl = nullptr;
    QLabel* SClPs = nullptr;

    // ---- handlers ----
    void FormActivate();
    void NewBtnClick();
    void SaveBtnClick();
    void RemBtnClick();
    void ExitBtnClick();
    void ShtLstClick(int row);
    void MSNameChange();
    void UpDown1Click(int direction);
    void UpDown2Click(int direction);
    void PlayRwClick(int direction);
    void PlayClClick(int direction);
    void TLRVChange(const QString& text);
    void TLCVChange(const QString& text);
    void HtLChange(const QString& text);
    void WdLChange(const QString& text);
    void RowStyleClick(bool numeric);        // NmRw / AlRw
    void ColStyleClick(bool numeric);        // NmCl / AlCl
    void OrderClick(bool colsFirst);         // RwCl / ClRw
    void RowDirectionClick(bool increase);   // RwIncR / RwIncL
    void ColDirectionClick(bool increase);   // ClIncD / ClIncU
    void FirstHexClick(bool shift);          // FHD / FHU

    // ---- operations ----
    void StoreMapSheet();
    void LoadMapSheet();
    void AskSaveSheetChanges();
    void ShowSheetFields();
    void ShowLastValues();
    void EnableSheetControls(bool on);
    void ClearVars();
    void ListSheetNames();
    // Whether a key typed into one of the value, height or width fields passes its filter.
    bool KeyPasses(QLineEdit* field, const QString& text) const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void Connect();
    void PlaceValueFields();
    void ShowFirstValues();
    QGridLayout* values_ = nullptr;
};

extern TMAPGridNumbering* MAPGridNumbering;
