// The select-objects window: the units and cards sharing one map location as a list of
// pictures. The objects chosen there (SelectedHexObjects) are what a drag on the map carries
// away; they can be flipped, drawn on top of their stack, sent to a card group or a force pool,
// or begin a combat. A sizeable tool window that stays on top, created once at start-up and
// reused.
#pragma once

#include "platform/TDrawGrid.h"
#include "play/Row_picking.h"

#include <QDialog>

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QPushButton;
class QSlider;
class TBitmap;

class TGMESelectObjects : public QDialog, public TDrawGridOwner {
    Q_OBJECT

public:
    explicit TGMESelectObjects(QWidget* owner = nullptr);
    ~TGMESelectObjects() override;

    // ---- state ----
    int RowHeight = 50;
    int PopupRow = -1;
    int FrameColour = 0;
    row_press_struct Press;   // dragging, pressed, current and previous row
    std::unique_ptr<TBitmap> NaturalPicture;
    std::unique_ptr<TBitmap> CellBitmap;
    std::unique_ptr<TBitmap> ScaledPicture;
    std::vector<int> Objects;   // one row each
    int Location = -1;

    // ---- controls ----
    TDrawGrid* DrawGrid = nullptr;
    QPushButton* btnSel = nullptr;    // "+/-"
    QPushButton* btnFlip = nullptr;   // "Flip"
    QSlider* TrackBar1 = nullptr;
    QMenu* grdPop = nullptr;
    QAction* popFlipCard = nullptr;
    QAction* popMoveCardsTo = nullptr;
    QAction* popFlipUnit = nullptr;
    QAction* popMoveUnitsTo = nullptr;
    QAction* popBeginCombat = nullptr;

    int ObjectOfRow(int row) const;
    // The automatic selection of a fill: the face-up cards, or the last object, when only cards
    // are listed; else every object.
    void SelectAutomatically();
    // The pop-up's items enabled for the row and its sub-menus rebuilt.
    void PreparePopup(int row);
    // The selected cards into group g, the selected units into pool p (each one undo step).
    void MoveCardsToGroupClick(int group);
    void MoveUnitsToPoolClick(int pool);
    // Objects freed elsewhere (cards of a deck composed anew) leave the rows and the selection;
    // the window closes when fewer than two are left.
    void LetGoOfFreedObjects();

    // ---- handlers ----
    void FormCreate();
    void FormClose();
    void DrawGridDrawCell(int row, const QRect& rect, QPainter& painter) override;
    void DrawGridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers keys, int row) override;
    void DrawGridMouseMove(int row) override;
    void DrawGridMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers keys, int row) override;
    void btnSelClick();
    void btnFlipClick();
    void TrackBar1Change();
    void popFlipCardClick();
    void popFlipUnitClick();
    void popBeginCombatClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // After a move into a group or pool: the window keeps the objects left, or closes.
    void KeepObjects(const std::vector<int>& left);
    void Repaint();
};

extern TGMESelectObjects* GMESelectObjects;

// Fills the window with the objects the viewer may see of the list (a location's objects) and
// selects automatically; answers the number of rows. The caller shows the window.
int ShowObjectsAtHex(TGMESelectObjects* window, const std::vector<int>& objects, int location);
// Pushes a game undo step of kind 1001 carrying the rows and SelectedHexObjects.
void SaveSelectObjectsState(TGMESelectObjects* window, const QString& caption);
// Puts the rows and the selection back from an undone step of kind 1001; true when it did.
bool RestoreSelectObjectsState(TGMESelectObjects* window, const std::vector<int>& listA, const std::vector<int>& listB);
