// The symbol placement design panel: picks the terrain symbol that presses on the map put, holds
// the placement options that the press reads (add or replace, duplicates, random, cycle, erase)
// and switches between placing (tool mode 1) and the area fill (tool mode 3). Created once at
// start-up and kept for the whole run; the main window docks it while tool mode 1 is active.
#pragma once

#include <QDockWidget>

#include <cstdint>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TBitmap;

class TDsnPnl_PlaceSyms : public QDockWidget {
    Q_OBJECT

public:
    explicit TDsnPnl_PlaceSyms(QWidget* owner = nullptr);
    ~TDsnPnl_PlaceSyms() override;

    // ---- controls ----
    QLabel* DsnLbl = nullptr;
    QLabel* lblHotLayer = nullptr;
    QPushButton* QLyrBtn = nullptr;
    QTableWidget* SymGrid = nullptr;
    QLineEdit* FindEdit = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* SymNamPan = nullptr;
    QCheckBox* AddSyms = nullptr;
    QCheckBox* AllowDupes = nullptr;
    QCheckBox* CheckBox5 = nullptr;   // "RANDOMIZE SELECTION"
    QCheckBox* SymFillCB = nullptr;
    QCheckBox* CvrTerCB = nullptr;
    QCheckBox* EraseCB = nullptr;
    QCheckBox* CheckBox4 = nullptr;   // "SORT LIST"

    // ---- fields ----
    std::vector<std::int32_t> RowSymbols;   // the terrain symbol of each grid row
    int SelectedRow = 0;
    std::unique_ptr<TBitmap> PreviewBitmap;

    // Called by SetDesignMode when tool mode 1 starts: new preview, find text "search", the grid
    // filled, and the symbol of the selected row made current.
    void ActivatePlaceSymsPanel();
    // Selects the row of CurrentTerrainSymbol (row 0 and its symbol when it is not listed).
    void SelectCurrentSymbolInPanel();
    void FillPlaceSymsGrid();
    void ShowPlaceSymsPreview();
    void SortPlaceSymsList(int mode);
    void SelectPlaceSymsRow(int row);

    // ---- handlers ----
    void SymGridClick();
    void SymGridSelectCell(int col, int row);
    void FindEditChange();
    void SymFillCBClick();
    void CheckBox4Click();
    void CheckBox5Click();
    void CvrTerCBClick();
    void AddSymsClick();
    void AllowDupesClick();
    void QLyrBtnClick();
    void FormClose();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

extern TDsnPnl_PlaceSyms* DsnPnl_PlaceSyms;
