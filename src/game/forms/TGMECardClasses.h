// The card groups editor "Create Card Groups": lists the decks or the hands of the game, makes new
// ones, and edits a group's name, whether its cards are open or hidden to all and, for a hand, the
// player who owns it (a hand hidden to all shows its cards to its owner alone, Gme_card_stuff.h).
// A deck's composition is set in the deck composition window it opens. Created once at start-up
// and kept, hidden, for the whole run; it prepares itself each time it is shown. Once the game has
// begun a player without game-master rights changes neither visibility nor owner.
//
// Changes take effect at once. Three change flags (0 a group was added, 1 its name changed, 2 its
// visibility or owner changed) are recorded for the current group as one replay entry before
// another group becomes current, before the kind shown changes, right after a group is added and
// however the window closes.
#pragma once

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class TGMECardClasses : public QDialog {
    Q_OBJECT

public:
    explicit TGMECardClasses(QWidget* owner = nullptr);
    ~TGMECardClasses() override;

    QRadioButton* rbDecks = nullptr;      // "Decks"
    QRadioButton* rbHands = nullptr;      // "Hands"
    QLabel* Label1 = nullptr;             // "Decks:" / "Hands:"
    QListWidget* lbClasses = nullptr;     // the groups of the kind shown
    QLineEdit* edtClsNam = nullptr;       // "Name:"
    QComboBox* cmboPlr = nullptr;         // "Player:": "Open to all", "Hidden to all"
    QComboBox* cmboOwner = nullptr;       // "Owner:": the players, for a hand
    QLabel* imgCrd = nullptr;             // the group's card back
    QLabel* Label4 = nullptr;             // "Cards in group: "
    QPushButton* btnAddCls = nullptr;     // "Add Deck" / "Add Hand"
    QPushButton* btnAddCards = nullptr;   // "Set Deck Composition"
    QPushButton* btnDone = nullptr;       // "Done"

    int Kind = 1;                         // 1 decks, 2 hands
    std::vector<int> Groups;              // the group behind each row of lbClasses
    int CurrentGroup = -1;
    std::vector<int> ChangeFlags = std::vector<int>(3, 0);

    // What every showing does: captions, list and first group by the kind, flags cleared.
    void FormActivate();
    void rbDecksClick();
    void rbHandsClick();
    void lbClassesClick(int row);
    void edtClsNamChange(const QString& text);
    void cmboPlrChange(int index);
    void cmboOwnerChange(int index);
    void btnAddClsClick();
    void btnAddCardsClick();
    void btnDoneClick();
    // One card-edit entry for the current group with the pending flags, which are then cleared.
    void RecordCardEditReplay();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void SwitchKind(int kind);
    void FillGroupList();
    void ShowGroup(int row);
    void DrawGroupPicture();
};

extern TGMECardClasses* GMECardClasses;

// Sets the kind shown (1 decks, 2 hands) and shows the card groups editor modally.
void ShowCardGroups(int kind);
