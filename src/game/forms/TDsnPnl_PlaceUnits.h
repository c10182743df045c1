// The place-units play panel ("Game: Place Units", tool mode 30): the force pools the logged-on
// player may draw from plus "Open Units" for units in no pool; a pool row lists its units that
// wait off the map; the ticked units form PlaceUnitsSelection, which the next press on the map
// places there. Created once at start-up and kept, hidden, for the whole run.
#pragma once

#include <QDockWidget>

#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class TBitmap;

class TDsnPnl_PlaceUnits : public QDockWidget {
    Q_OBJECT

public:
    explicit TDsnPnl_PlaceUnits(QWidget* owner = nullptr);
    ~TDsnPnl_PlaceUnits() override;

    QLabel* DsnLbl = nullptr;
    QTableWidget* DrawGrid = nullptr;      // the pool rows
    QListWidget* unitcb = nullptr;         // the units of the chosen pool, checkable
    QLabel* Image1 = nullptr;              // the preview
    QLabel* lblSymNam = nullptr;
    QPushButton* btnEditUnit = nullptr;    // "Edit Units"
    QPushButton* btnSelAll = nullptr;      // "All/None"
    QPushButton* dneBtn = nullptr;         // "Done"

    std::vector<int> PoolRows;             // the pool of each grid row; -1 "Open Units" last
    std::vector<int> ListedUnits;          // the object of each list entry
    std::unique_ptr<TBitmap> PreviewBitmap;
    std::unique_ptr<TBitmap> PoolPicture;
    bool Filling = false;                  // the list is being filled by the program

    void TickAll();
    void ShowPreview();

    void DrawGridClick();
    void DrawGridDrawCell(int column, int row);
    void unitcbClick();
    void btnSelAllClick();
    void btnEditUnitClick();
    void dneBtnClick();
    void FormClose();
    void FormPaint();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

extern TDsnPnl_PlaceUnits* DsnPnl_PlaceUnits;

// Prepares the panel each time tool mode 30 starts: pool rows for the logged-on player, the list
// of the selected row, every unit ticked.
void InitPlaceUnitsPanel(TDsnPnl_PlaceUnits* panel);
// Rebuilds the unit list from the selected pool row; nothing is ticked and PlaceUnitsSelection is
// empty afterwards.
void RefreshPlaceUnitsList(TDsnPnl_PlaceUnits* panel);
