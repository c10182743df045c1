// The deal window "Deal Cards": deals cards from a deck to the ticked hands, one card to each
// hand per pass, face down at the bottom of each hand. Only the deck's cards off the map are
// dealt. Created by its opener, set up with SetupDealCards, shown modally and freed; its result
// is 1 when some deal moved cards, else -1 (the opener may then drop its undo step).
#pragma once

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

class TGMEDealCards : public QDialog {
    Q_OBJECT

public:
    explicit TGMEDealCards(QWidget* owner = nullptr);

    QComboBox* cmboDckLst = nullptr;       // "Cards Decks:"
    QLabel* Label1 = nullptr;              // "Total Cards: "
    QWidget* cbHands = nullptr;            // one check box per hand
    std::vector<QCheckBox*> HandBoxes;
    QRadioButton* rbDealAll = nullptr;     // "Deal All Cards evenly across hands"
    QRadioButton* rbDealNum = nullptr;     // "Deal this number of cards to each hand:"
    QSpinBox* udCrds = nullptr;            // 1 to 999
    QLineEdit* Z1EB = nullptr;             // udCrds' text
    QPushButton* btnDeal = nullptr;        // "Deal"
    QPushButton* btnCancel = nullptr;      // "Done"

    std::vector<int> Decks;
    std::vector<int> Hands;
    int Deck = -1;                         // the deck dealt from
    bool Dealt = false;                    // some deal moved cards

    void cmboDckLstChange(int index);
    void btnDealClick();
    void btnCancelClick();
    // "Total Cards: " and whether "Deal" can be pressed.
    void ShowDeckCount();

protected:
    void done(int result) override;
};

// Fills both lists and makes the deck (the first deck when the group is not one) the one dealt from.
void SetupDealCards(TGMEDealCards* dialog, int deck);
