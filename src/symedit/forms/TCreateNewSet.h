// "Create New Symbol Set": the map style (grid kind) and the cell size of each zoom level of a
// new terrain set. OK closes every open symbol set and makes the new set (result 1); when it
// cannot be written the writer has said why and the result is 2, as after "Cancel".
#pragma once

#include "core/Symbol_set_records.h"

#include <QDialog>

#include <cstdint>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TSymImageBox;
class TUpDownBox;

class TCreateNewSet : public QDialog {
    Q_OBJECT

public:
    explicit TCreateNewSet(QWidget* owner = nullptr);

    QGroupBox* StyleBox = nullptr;
    QRadioButton* GrdBtn = nullptr;
    QRadioButton* RadioButton1 = nullptr;   // "Vertical Hex"
    QRadioButton* RadioButton2 = nullptr;   // "Horizontal Hex"
    QListWidget* LevelBox = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Z1EB = nullptr;
    TUpDownBox* UpDown1 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QWidget* VwZm1 = nullptr;
    TSymImageBox* Image1 = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDel = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    std::int32_t GridKind = GridHexColumns;    // GridHexColumns, GridHexRows or GridSquares
    std::vector<std::int32_t> CellSizes{100};  // one per zoom level
    int CurrentLevel = 0;
    bool Updating = false;
    // OK closed the open sets (whatever came of the new one).
    bool SetsReleased = false;

    void FormActivate();
    void ResetLevels();
    void FillLevelList();
    void ShowLevel(int level);
    void DrawPreview(int level);
    void GrdBtnClick();
    void RadioButton1Click();
    void RadioButton2Click();
    void LevelBoxClick();
    void Z1EBChange();
    void btnAddClick();
    void btnDelClick();
    void OKBtnClick();
    void CancelBtnClick();
};
