// "Adjust Map Area Size": the modal window that adds columns and rows to, or trims them from,
// each edge of the open map and saves the result under a new name. The work is ResizeMapEdges
// (Map_resize.h); the window gathers the counts, the choices and the name.
#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TMainForm;
class TUpDown;

class TMAPReSize : public QDialog {
    Q_OBJECT

public:
    explicit TMAPReSize(TMainForm* owner = nullptr);

    // ---- controls (objectName = member name) ----
    QLabel* HeaderLabel = nullptr;
    QGroupBox* TopBox = nullptr;        // "Top Edge"
    QGroupBox* BottomBox = nullptr;     // "Bottom Edge"
    QGroupBox* LeftBox = nullptr;       // "Left Edge"
    QGroupBox* RightBox = nullptr;      // "Right Edge"
    QLineEdit* EditTop = nullptr;
    QLineEdit* EditBottom = nullptr;
    QLineEdit* EditLeft = nullptr;
    QLineEdit* EditRight = nullptr;
    TUpDown* UpDownTop = nullptr;
    TUpDown* UpDownBottom = nullptr;
    TUpDown* UpDownLeft = nullptr;
    TUpDown* UpDownRight = nullptr;
    QRadioButton* RadioButton5 = nullptr;   // top: "Add"
    QRadioButton* RadioButton6 = nullptr;   // top: "Trim"
    QRadioButton* RadioButton3 = nullptr;   // bottom: "Add"
    QRadioButton* RadioButton4 = nullptr;   // bottom: "Trim"
    QRadioButton* RadioButton1 = nullptr;   // left: "Add"
    QRadioButton* RadioButton2 = nullptr;   // left: "Trim"
    QRadioButton* RadioButton7 = nullptr;   // right: "Add"
    QRadioButton* RadioButton8 = nullptr;   // right: "Trim"
    QCheckBox* XBaseBmps = nullptr;         // "Trim Associated Graphic Layers"
    QLabel* Label8 = nullptr;               // "Adjusted Map Name:"
    QLineEdit* Edit1 = nullptr;
    QLabel* Label9 = nullptr;               // the current size
    QPushButton* OK = nullptr;
    QPushButton* CancelButton = nullptr;

    // The count step of the four up-downs: 1 on squares, 2 on hex grids.
    int Step = 1;
    // The map was changed (and saved under its new name).
    bool Resized = false;

    void FormActivate();
    // Enables the graphics box; any edge set to "Add" unticks it.
    void UpdateTrimGraphicsBox();
    // One arrow click on an edge's up-down: its count moves by Step within 0 .. 250.
    void EdgeUpDownClick(QLineEdit* edit, int direction);
    void OKClick();
    void CancelButtonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TMainForm* form_ = nullptr;
};
