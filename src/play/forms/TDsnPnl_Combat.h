// The combat panel "Combat" (tool mode 35): the attackers and the defenders of the current combat,
// each with its picture, its list, "Add From Map" and "Remove" while the sides are chosen, and the
// after-combat actions (remove, move, flip, reorder) once the combat has been entered. The program
// keeps no combat tables: the players resolve the combat themselves and apply the result here.
// Created once at start-up and kept, hidden, for the whole run; the lists persist while it is
// hidden.
#pragma once

#include <QDockWidget>

#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TBitmap;

class TDsnPnl_Combat : public QDockWidget {
    Q_OBJECT

public:
    explicit TDsnPnl_Combat(QWidget* owner = nullptr);
    ~TDsnPnl_Combat() override;

    // ---- state ----
    std::unique_ptr<TBitmap> SymbolBitmap;   // reused to draw the side pictures

    // ---- controls ----
    QLabel* DsnLbl = nullptr;          // "Game: Combat"
    QLabel* imgAtk = nullptr;
    QLabel* imgDef = nullptr;
    QListWidget* cbAtk = nullptr;      // the attackers, several may be selected
    QListWidget* cbDef = nullptr;
    QPushButton* btnAddAtk = nullptr;  // "Add From Map"
    QPushButton* btnAddDef = nullptr;
    QPushButton* btnXAtk = nullptr;    // "Remove" (before the combat)
    QPushButton* btnXDef = nullptr;
    QPushButton* btnAtkRem = nullptr;  // after the combat: "Remove", "Move", "Flip", "ReOrder"
    QPushButton* btnAtkMve = nullptr;
    QPushButton* btnAtkFlp = nullptr;
    QPushButton* btnAtkOrd = nullptr;
    QPushButton* btnDefRem = nullptr;
    QPushButton* btnDefMve = nullptr;
    QPushButton* btnDefFlp = nullptr;
    QPushButton* btnDefOrd = nullptr;
    QPushButton* btnDice = nullptr;    // "Roll Dice / Enter Combat"
    QPushButton* btnDone = nullptr;
    QPlainTextEdit* memoStats = nullptr;

    // ---- handlers ----
    void btnAddAtkClick();
    void btnAddDefClick();
    void btnXAtkClick();
    void btnXDefClick();
    void btnDiceClick();
    void btnAtkRemClick();
    void btnDefRemClick();
    void btnAtkFlpClick();
    void btnDefFlpClick();
    void btnAtkMveClick();
    void btnDefMveClick();
    void btnAtkOrdClick();
    void btnDefOrdClick();
    void btnDoneClick();
    void FormClose();

    // The list of the side (1 attackers, else defenders) and its controls.
    QListWidget* SideList(int side) const;
    QLabel* SideImage(int side) const;
    // The units of the side's selected entries, in list order.
    std::vector<int> SelectedOfSide(int side) const;
    // The side's picture: the unit's symbol, or grey without a unit.
    void DrawSideImage(int side, int unit);
    // The four after-combat buttons of the side on or off.
    void EnableAfterCombat(int side, bool on);
    // "Add From Map" and "Remove" of both sides on or off.
    void EnableChoosing(bool on);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void RemoveBeforeCombat(int side);
    void RemoveAfterCombat(int side);
    void FlipAfterCombat(int side);
    void MoveAfterCombat(int side);
    void ReOrder(int side);
};

extern TDsnPnl_Combat* DsnPnl_Combat;

// Starts a new combat: both lists empty, the after-combat buttons off, choosing and entering on,
// nothing selected; the given units become the attackers. The units' fought flags stay.
void ResetCombatPanel(TDsnPnl_Combat* panel, const std::vector<int>& units);
// Rebuilds the attackers' list (1), the defenders' list (2) or both (any other value), then the
// highlights of both sides, and redraws the map.
void RefreshCombatLists(TDsnPnl_Combat* panel, int which);
// The sides were put back by an undo: both lists rebuilt and, once the combat has been entered,
// the after-combat buttons of each side that is not empty on again.
void CombatListsRestored(TDsnPnl_Combat* panel);
