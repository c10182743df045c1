// "Remove Symbols": removes the shown symbol, the checked symbols or all symbols from the edited
// set and saves it after each removal. The terrain set always keeps one symbol.
#pragma once

#include "core/Symbol_set_records.h"

#include <QDialog>

#include <cstdint>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

class TDeleteSyms : public QDialog {
    Q_OBJECT

public:
    explicit TDeleteSyms(QWidget* owner = nullptr);

    QListWidget* Syms = nullptr;    // check list, one row per symbol
    QCheckBox* SortCB = nullptr;    // "Sort"
    QWidget* Panel3 = nullptr;
    QLabel* Image1 = nullptr;       // 120 x 120, the current symbol
    QLabel* SymNmPnl = nullptr;     // name [index]
    QPushButton* DelSym = nullptr;  // "Remove"
    QPushButton* DelAllSel = nullptr; // "Remove All Selected"
    QPushButton* RemAll = nullptr;  // "Remove All"
    QPushButton* CanSym = nullptr;  // "Exit"

    std::int32_t Kind = UnitSetKind;
    std::int32_t CurrentSymbol = -1;
    std::int32_t SymbolCount = 0;   // at opening
    std::int32_t ZoomCount = 0;     // at opening
    bool Updating = false;
    // The rows' symbols. Sorting orders this list only; the set keeps its own order.
    std::vector<std::int32_t> ListOrder;

    void FormActivate();
    void SymsClick();
    // True when the key was taken (space toggles the row's check mark; other characters are
    // swallowed so that typing does not move the selection).
    bool SymsKeyPress(QChar key);
    void SortCBClick();
    void DelSymClick();
    void DelAllSelClick();
    void RemAllClick();
    void CanSymClick();
    void FillSymbolList();
    void ShowSymbol();
    void ApplySort(bool byName);
    void RefreshList();
    void UpdateButtons();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RemoveListed(std::vector<std::int32_t> symbols, int row);
    void SaveAndRedraw();
};
