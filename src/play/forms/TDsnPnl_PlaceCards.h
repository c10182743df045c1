// The place-cards play panel "Game: Place Cards" (tool mode 31): one card group at a time as a
// list of cards the player selects (Ctrl and Shift as usual), reorders by dragging, flips, moves
// to another group, places on the map with a click, shuffles, deals from, or fills from other
// groups; and every card on the board picked up into a group. Each change of the game pushes a
// game undo step of kind 1000 that also carries the panel's state, so an undo puts the panel back.
// Created once at start-up and kept, hidden, for the whole run.
#pragma once

#include "platform/TDrawGrid.h"
#include "play/Row_picking.h"

#include <QDockWidget>

#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class TBitmap;

class TDsnPnl_PlaceCards : public QDockWidget, public TDrawGridOwner {
    Q_OBJECT

public:
    explicit TDsnPnl_PlaceCards(QWidget* owner = nullptr);
    ~TDsnPnl_PlaceCards() override;

    // ---- state ----
    int DisplayMode = 1;          // 1 graphic rows, 0 text rows
    int CardDisplay = 0;          // 1 the large picture of the current card is shown
    int CardHeightPercent = 50;   // share of a card's picture height a graphic row shows
    int PopupRow = -1;
    int FrameColour = 0;
    std::unique_ptr<TBitmap> ScaledCard;
    std::unique_ptr<TBitmap> NaturalCard;
    std::unique_ptr<TBitmap> CellBitmap;
    row_press_struct Press;       // dragging, pressed, current and previous row
    int CurrentGroup = -1;
    std::vector<int> AllGroups;
    std::vector<int> MoveToGroups;
    std::vector<int> PickUpGroups;
    std::vector<int> ListedCards;   // the current group's cards off the map, top first
    std::vector<int> SelectedCards; // in the order they were selected

    // ---- controls ----
    QLabel* DsnLbl = nullptr;
    QComboBox* cmboHotCls = nullptr;
    TDrawGrid* DrawGrid = nullptr;
    QLabel* crdImage = nullptr;
    QPushButton* btnFlipCards = nullptr;
    QPushButton* btnMveToCls = nullptr;
    QComboBox* cmboMveCls = nullptr;
    QPushButton* btnPckUpAll = nullptr;
    QComboBox* cmboPckUp = nullptr;
    QPushButton* btnAddCrds = nullptr;
    QPushButton* btnDeal = nullptr;
    QPushButton* btnSelAll = nullptr;
    QPushButton* btnShuffle = nullptr;
    QSlider* TrackBar1 = nullptr;
    QMenu* grdPop = nullptr;
    QAction* popFlipCard = nullptr;
    QAction* popShowSelCard = nullptr;
    QAction* popGridTxtMode = nullptr;

    // ---- the steps the handlers share ----
    void FillGroupBoxes();
    void CurrentGroupChanged();
    void FillMoveToBox();
    void FillPickUpBox();
    void RefillList();
    void ShowCardOfRow(int row);
    int CardOfRow(int row) const;
    bool IsSelected(int card) const;
    // The selected cards go into the target group (the "Move To:" entry) at the position, turned
    // as the face code says, as one undo step "Card Transfer".
    void MoveSelectedCards(int position, int face);
    // Every card on the board goes into the pick-up group chosen, as one undo step.
    void PickUpAllCards(int position, int face);
    // The boxes list every group anew and the group goes on being shown when it still exists.
    void ShowGroupsAgain(int group);

    // ---- handlers ----
    void cmboHotClsChange();
    void btnFlipCardsClick();
    void btnMveToClsClick();
    void btnPckUpAllClick();
    void btnAddCrdsClick();
    void btnDealClick();
    void btnSelAllClick();
    void btnShuffleClick();
    void TrackBar1Change();
    void DrawGridDrawCell(int row, const QRect& rect, QPainter& painter) override;
    void DrawGridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers keys, int row) override;
    void DrawGridMouseMove(int row) override;
    void DrawGridMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers keys, int row) override;
    void popFlipCardClick();
    void popShowSelCardClick();
    void popGridTxtModeClick();
    void FormActivate();
    void FormClose();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool filling_ = false;
};

extern TDsnPnl_PlaceCards* DsnPnl_PlaceCards;

// Prepares the panel as tool mode 31 starts: nothing selected, the first group shown.
void InitPlaceCardsPanel(TDsnPnl_PlaceCards* panel);
// Refills the list of the current group, puts the list on its first row and shows its card.
void RefreshPlaceCardsGroup(TDsnPnl_PlaceCards* panel);
// The card groups were edited while the panel is open (groups added, decks composed anew): the
// boxes list the groups again, the group shown stays, and the selection keeps only cards.
void RefreshPlaceCardsGroups(TDsnPnl_PlaceCards* panel);
// Pushes a game undo step of kind 1000 carrying the panel's boxes, rows and selection.
void SavePlaceCardsPanelState(TDsnPnl_PlaceCards* panel, const QString& caption);
// Puts the panel back from the lists of an undone step of kind 1000; true when it did.
bool RestorePlaceCardsPanelState(TDsnPnl_PlaceCards* panel, const std::vector<int>& listA, const std::vector<int>& listB);
// A press on the map in tool mode 31: the panel's selected cards go onto the location, or onto
// the location of a card under the window point, as one undo step "Place Cards".
void PlaceCardsPress(TDsnPnl_PlaceCards* panel, int location, int x, int y);
