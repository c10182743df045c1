// The "Alliances" editor: per player the one-way list of players whose pieces he sees as his own.
// It works on GameData.AllianceLists directly and records the list of the player it leaves or
// closes on once something changed. Restricted by OwnObjectsOnly it shows only the logged-on
// player's list, from which he may remove allies but to which he may add none. Once the game has
// begun a player without game-master rights adds to no list.
#pragma once

#include <QDialog>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class TGMEAlliances : public QDialog {
    Q_OBJECT

public:
    // player: the player shown first; -1 (or an index that is not valid) for player 0.
    TGMEAlliances(QWidget* owner, int player);

    QComboBox* cmboPlr = nullptr;
    QListWidget* lbAllies = nullptr;
    QListWidget* lbPotential = nullptr;
    QPushButton* btnDne = nullptr;

    int StartPlayer = -1;
    int ShownPlayer = -1;
    bool Changed = false;
    bool Restricted = false;
    // Once the game has begun, a player without game-master rights adds no ally: an ally sees what
    // the other hides.
    bool Fixed = false;

    void FormActivate();
    void ShowPlayer(int player);
    void cmboPlrChange();
    // Double clicks on a row (-1: no row under the pointer).
    void lbAlliesDblClick(int row);
    void lbPotentialDblClick(int row);
    void btnDneClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void RecordShown();
    void FillAllies();
};
