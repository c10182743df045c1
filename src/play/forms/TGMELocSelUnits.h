// The select-units window ("Select Units"): the units of the location a structured move starts
// from as a grid of pictures, four a row; a click ticks or unticks a unit in SelectedUnits (the
// selected ones are drawn on red). A small tool window that stays on top; created once at
// start-up and reused.
#pragma once

#include <QDialog>

#include <memory>
#include <vector>

class QTableWidget;
class TBitmap;

class TGMELocSelUnits : public QDialog {
    Q_OBJECT

public:
    explicit TGMELocSelUnits(QWidget* owner = nullptr);
    ~TGMELocSelUnits() override;

    QTableWidget* DrawGrid = nullptr;
    std::unique_ptr<TBitmap> CellBitmap;
    std::vector<int> Units;               // the units of the location, in drawing order

    void FormShow();
    // Repaints every cell.
    void DrawAllCells();
    void DrawGridDrawCell(int column, int row);
    void DrawGridClick(int column, int row);

protected:
    void showEvent(QShowEvent* event) override;
};

extern TGMELocSelUnits* GMELocSelUnits;

// Fills the window with the units of the location the viewer is offered; the caller shows it.
void ShowUnitsAtLocation(TGMELocSelUnits* window, int location);
