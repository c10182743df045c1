// The "Flip Definitions" editor: for each unit template the template it flips to. Created once at
// start-up and kept, hidden, for the whole run; the units editor shows it modally. Its grid shows
// one header row and one row per template (symbol, description, the partner's symbol and
// description, "-" without one).
#pragma once

#include <QDialog>

#include <vector>

class QListWidget;
class QPushButton;
class QTableWidget;

class TGMEFlipDefs : public QDialog {
    Q_OBJECT

public:
    explicit TGMEFlipDefs(QWidget* owner = nullptr);
    ~TGMEFlipDefs() override;

    QTableWidget* DrawGrid = nullptr;
    QListWidget* lbUnits = nullptr;
    QPushButton* btnSetDef = nullptr;   // "Set Definition"
    QPushButton* btnRemDef = nullptr;   // "Clear Definition"
    QPushButton* btnOk = nullptr;

    std::vector<int> Templates;   // behind grid rows 1 .. and lbUnits rows
    std::vector<int> Partners;
    bool Changed = false;

    void FormActivate();
    // "Set Definition" for a template and a partner both the viewer's own (Player_rights.h),
    // "Clear Definition" for his own template: another side's flips are not his to change.
    void EnableButtons();
    void FillGrid();
    void btnSetDefClick();
    void btnRemDefClick();
    void btnOkClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int SelectedTemplateRow() const;
};

extern TGMEFlipDefs* GMEFlipDefs;
