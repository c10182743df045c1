// The move-units play panel ("Game: Structured Unit Movement", tool mode 32): the units of the
// location a structured move started from, ticked as they are in SelectedUnits, a preview, the
// adjacency limit and the force pools the selected units can be put into. Created once at
// start-up and kept, hidden, for the whole run.
#pragma once

#include <QDockWidget>

#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class TBitmap;

class TDsnPnl_MoveUnits : public QDockWidget {
    Q_OBJECT

public:
    explicit TDsnPnl_MoveUnits(QWidget* owner = nullptr);
    ~TDsnPnl_MoveUnits() override;

    QLabel* DsnLbl = nullptr;
    QLabel* lblHex = nullptr;              // "Loc: " + the starting location
    QListWidget* unitcb = nullptr;         // the units, checkable
    QLabel* Image1 = nullptr;              // the preview
    QLabel* lblSymNam = nullptr;
    QPushButton* btnSelAll = nullptr;      // "+"
    QPushButton* btnClearAll = nullptr;    // "-"
    QCheckBox* cbCellByCell = nullptr;     // "Limit move to adjacent locations"
    QTableWidget* DrawGrid = nullptr;      // the pools ("Move to Force Pool:")

    std::vector<int> PoolRows;             // the pool of each grid row
    int Location = -1;                     // where the move started
    std::unique_ptr<TBitmap> PoolPicture;
    std::vector<int> ListedUnits;          // the object of each list entry
    bool Filling = false;                  // the list is being set by the program

    void ShowPreview();

    void unitcbClick();
    void unitcbClickCheck(int row);
    void btnSelAllClick();
    void btnClearAllClick();
    void cbCellByCellClick();
    void DrawGridClick();
    void DrawGridDrawCell(int column, int row);
    void FormClose();
    void FormPaint();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

extern TDsnPnl_MoveUnits* DsnPnl_MoveUnits;

// Prepares the panel for a move from the location.
void InitMoveUnitsPanel(TDsnPnl_MoveUnits* panel, int location);
// Lists the units of the starting location the viewer is offered (built once per move).
void RefreshMovableUnits(TDsnPnl_MoveUnits* panel);
// Every entry ticked exactly when its unit is in SelectedUnits; the select-units window repainted
// when it shows.
void RefreshMoveChecks(TDsnPnl_MoveUnits* panel);
// The move is over: not under way, tool mode 0, the select-units window closed, nothing selected,
// the map redrawn.
void EndStructuredMove(TDsnPnl_MoveUnits* panel);
