// The combat-unit selection window: the objects of one location as a grid of pictures, four a
// row, to tick as attackers (tool mode 35) or defenders (tool mode 36); ticked ones are drawn on
// red. A small tool window without a close box that stays on top, a little see-through. Created
// once at start-up and kept, hidden, for the whole run.
#pragma once

#include <QDialog>

#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;
class TBitmap;

class TGMESelectCombatUnits : public QDialog {
    Q_OBJECT

public:
    explicit TGMESelectCombatUnits(QWidget* owner = nullptr);
    ~TGMESelectCombatUnits() override;

    // ---- state ----
    std::unique_ptr<TBitmap> SymbolBitmap;
    std::unique_ptr<TBitmap> CellBitmap;
    std::vector<int> Objects;     // the objects of the location
    std::vector<int> Flags;       // one per object: 1 = on the side being chosen
    int Location = -1;

    // ---- controls ----
    QLabel* mdeLbl = nullptr;
    QTableWidget* DrawGrid = nullptr;
    QPushButton* btnClose = nullptr;

    // ---- handlers ----
    void FormShow();
    void DrawGridDrawCell(int column, int row);
    void DrawGridClick(int column, int row);
    void btnCloseClick();
    // Repaints every cell.
    void DrawAllCells();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TGMESelectCombatUnits* GMESelectCombatUnits;

// Fills the window for the location: the objects there the viewer may see, ticked when they are
// on the side of the tool mode. With autoSelect, and that side still empty, every object is ticked
// and becomes the side. The caller shows the window.
void SetupCombatSelection(TGMESelectCombatUnits* dialog, int location, bool autoSelect);
