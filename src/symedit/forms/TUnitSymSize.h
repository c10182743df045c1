// "Set Symbol Size": the width and height of a unit symbol at each zoom level. Mode 1 makes a new
// unit set of one blank symbol with those sizes (result 1); mode 0 appends "New Sym" to the
// current unit set and saves it (result: the new index + 1). Cancel, or what could not be made,
// gives -1. Sizes run from 1 to 320.
#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TSymImageBox;
class TUpDownBox;

class TUnitSymSize : public QDialog {
    Q_OBJECT

public:
    explicit TUnitSymSize(QWidget* owner = nullptr);

    QListWidget* LevelBox = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Z1EB = nullptr;
    TUpDownBox* UpDown1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Z2EB = nullptr;
    TUpDownBox* UpDown2 = nullptr;
    QLabel* Label3 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    TSymImageBox* Image1 = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDel = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    std::uint8_t Mode = 1;   // 1 new unit set, 0 new symbol; set before the window is shown
    std::vector<std::int32_t> Widths;
    std::vector<std::int32_t> Heights;
    int CurrentLevel = 0;
    bool Updating = false;
    bool SetsReleased = false;   // OK in mode 1 closed the open sets

    void FormActivate();
    void LoadDefaultSizes();
    bool SizesFromUnitSet();
    bool SizesFromTerrainSet();
    void FillLevelList();
    void ShowLevel(int level);
    void DrawPreview(int level);
    void LevelBoxClick();
    void Z1EBChange();
    void Z2EBChange();
    void btnAddClick();
    void btnDelClick();
    void OKBtnClick();
    void CancelBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool activated_ = false;
};
