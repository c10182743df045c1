// The units-from-a-template window ("Unit Templates"): the user picks one unit template and how
// many pieces to make from it; the units editor makes them. Created once at start-up and kept,
// hidden, for the whole run; a tool window without title-bar buttons. Its result is the chosen
// template's object index + 1, or -1 for "Cancel" (also Escape) and when nothing can be chosen.
#pragma once

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

class TGMEGetUnitFromTemplate : public QDialog {
    Q_OBJECT

public:
    explicit TGMEGetUnitFromTemplate(QWidget* owner = nullptr);
    ~TGMEGetUnitFromTemplate() override;

    QTableWidget* DrawGrid = nullptr;
    QLabel* Label1 = nullptr;          // "Create: "
    QSpinBox* udCreate = nullptr;      // 1 to 300, with its edit
    QPushButton* mdeBtn = nullptr;     // "OK"
    QPushButton* btnClose = nullptr;   // "Cancel"

    std::vector<int> ListedTemplates;  // object index of each row
    std::vector<int> ListedPartners;   // their flip partners
    int ChosenRow = -1;

    void FormCreate();
    // Lists every template, one row each, and chooses the first row.
    void FormActivate();
    void DrawGridDrawCell(int column, int row);
    void DrawGridClick();
    void mdeBtnClick();
    void btnCloseClick();
    // The result "OK" gives: the chosen template + 1, or -1.
    int ChosenResult() const;

    void reject() override { btnCloseClick(); }

protected:
    void showEvent(QShowEvent* event) override;
};

extern TGMEGetUnitFromTemplate* GMEGetUnitFromTemplate;
