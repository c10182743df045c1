// The force pool editor "Groups": makes, renames and removes pools, sets a pool's controller,
// picture and hidden switch, and moves units into, out of and between pools. Created for one
// modal run by ShowForcePools; it prepares itself each time it is shown.
//
// Changes take effect at once. Ten change flags travel with every replay entry it records; a new
// name, controller or picture only sets its flag, recorded for the current pool before another
// pool becomes current, before a new pool is made and however the window closes. The hidden
// switch is never recorded.
#pragma once

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

class TForcePools : public QDialog {
    Q_OBJECT

public:
    explicit TForcePools(QWidget* owner = nullptr);

    QListWidget* lbPools = nullptr;
    QPushButton* btnFPNew = nullptr;       // "New"
    QPushButton* btnFPRem = nullptr;       // "Remove "
    QWidget* pnlPool = nullptr;            // the current pool's controls
    QLineEdit* edtPoolNam = nullptr;       // "Name:"
    QLabel* Image1 = nullptr;              // the pool's picture; a click changes it
    QComboBox* cbPoolPlr = nullptr;        // "Plr:" controller
    QCheckBox* cbHiddenPools = nullptr;    // "Pieces Always Hidden"
    QLabel* lblPoolUnits = nullptr;        // "Units in Pool:" / the pool's name
    QListWidget* lbPoolUnits = nullptr;    // check list of the pool's objects
    QPushButton* btnSelAll = nullptr;      // "+"
    QPushButton* btnClearAll = nullptr;    // "-"
    QComboBox* cmboActions = nullptr;      // "Actions"
    QPushButton* btnAction = nullptr;      // "Perform Action"
    QListWidget* lbAllUnits = nullptr;     // "All Units": check list of candidates
    QComboBox* gmePlrCombo = nullptr;      // "Plr:" filter of lbAllUnits
    QPushButton* btnAddToPool = nullptr;   // "<< Add To Pool "
    QPushButton* btnNewUnits = nullptr;    // "Create New/ Edit"
    QPushButton* btnDone = nullptr;        // "Ok"

    int CurrentPool = -1;
    std::vector<int> PoolRows;             // the pool behind each row of lbPools
    std::vector<int> PoolUnitRows;         // the object behind each row of lbPoolUnits
    std::vector<int> AllUnitRows;          // the object behind each row of lbAllUnits
    std::vector<int> ControllerRows;       // the controller behind each item of cbPoolPlr
    std::vector<int> ChangeFlags = std::vector<int>(10, 0);

    void FormActivate();
    void lbPoolsClick(int row);
    void edtPoolNamChange(const QString& text);
    void Image1Click();
    void cbPoolPlrChange(int index);
    void cbHiddenPoolsClick(bool checked);
    void btnFPNewClick();
    void btnFPRemClick();
    void btnSelAllClick();
    void btnClearAllClick();
    void cmboActionsChange(int index);
    void btnActionClick();
    void gmePlrComboChange(int index);
    void btnAddToPoolClick();
    void btnNewUnitsClick();
    // The right press on a unit list: the units editor on a row of the pool's list (of the
    // all-units list with allUnits), when the viewer may edit that object.
    void UnitListRightPress(bool allUnits, int row);
    void btnDoneClick();
    // The pending name, controller and picture changes of the current pool, when some flag is set.
    void RecordPendingChanges();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Record(int pool, int target, const std::vector<int>& units);
    void FillPoolList();
    void FillActions();
    void FillAllUnits();
    void FillPoolUnits();
    void FillControllers();
    void MakePoolCurrent(int row);
    void NoPoolCurrent();
    void DrawPoolPicture();
    void ResetActions();
    void OpenUnitsEditor(int object);
};

// The pool editor created, shown modally and freed.
void ShowForcePools();
