// "Merge Symbol Sets": appends every symbol of another set file (name, sizes and images) to the
// edited set. The file is only read; the merged symbols stay in memory until the set is saved.
#pragma once

#include "symedit/Symbol_set_packing.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

class TMergeSyms : public QDialog {
    Q_OBJECT

public:
    explicit TMergeSyms(QWidget* owner = nullptr);

    QLabel* lblCurSet = nullptr;   // "Current Set:"
    QLabel* lblCSet = nullptr;
    QLabel* lblMrgSet = nullptr;   // "Merge Set:"
    QLabel* lblMSet = nullptr;
    QLabel* InfLbl = nullptr;      // refusals and progress
    QWidget* Panel2 = nullptr;
    QRadioButton* UMrg = nullptr;  // "Merge Unit Symbols"
    QRadioButton* TMrg = nullptr;  // "Merge Terrain Symbols"
    QPushButton* GetSet = nullptr; // "Select Set To Merge"
    QPushButton* Merge = nullptr;  // "Begin Merge"
    QPushButton* XBtn = nullptr;   // "Cancel"

    QString MergePath;
    MergeSource Source;

    void FormActivate();
    void GetSetClick();
    void MergeClick();
    void XBtnClick();
    bool LoadMergeSheets(int kind);
    void MergeTerrainSymbols();
    void MergeUnitSymbols();
    int MergeOneSymbol(int kind, int symbol);
    void GetMergeSymbolRect(int zoom, int symbol, int& left, int& right, int& top, int& bottom) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void MergeSymbols(int kind);
};
