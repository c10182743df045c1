/*
 * Runs the "Deal Cards" dialog. SetupDealCards lists the deck and hand groups, builds one check
 * box per hand and picks the deck. ShowDeckCount shows the deck's off-map count and enables
 * "Deal". btnDealClick works out how many cards to deal and passes the ticked flags to DealCards
 * and to the replay record. HandBoxes[i] stands for Hands[i] and combo item i for Decks[i], so
 * each pair is rebuilt together. Several deals may happen before closing; done reports 1 once any
 * deal moved cards.
 */
#include "play/forms/TGMEDealCards.h"

#include "core/Game_records.h"
#include "game/Gme_card_stuff.h"
#include "platform/Message_dialog.h"
#include "platform/TUpDown.h"
#include "game/Replay_recording.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

void SetupDealCards(TGMEDealCards* dialog, int deck)
{
    if (!dialog) return;
    GroupsOfKind(CardDeck, dialog->Decks);
    GroupsOfKind(CardHand, dialog->Hands);
    {
        const QSignalBlocker block(dialog->cmboDckLst);
        dialog->cmboDckLst->clear();
        for (int g : dialog->Decks) dialog->cmboDckLst->addItem(CardContainers[static_cast<std::size_t>(g)].name);
        dialog->cmboDckLst->setEnabled(!dialog->Decks.empty());
        const auto at = std::find(dialog->Decks.begin(), dialog->Decks.end(), deck);
        // For Decks {4,7,9}, deck 7 gives item 1, deck 5 gives item 0 (the first deck), and no
        // decks gives -1, which leaves Deck at -1.
        const int item = dialog->Decks.empty() ? -1 : at == dialog->Decks.end() ? 0 : static_cast<int>(at - dialog->Decks.begin());
        dialog->cmboDckLst->setCurrentIndex(item);
        dialog->Deck = item >= 0 ? dialog->Decks[static_cast<std::size_t>(item)] : -1;
    }
    // Deleting the old boxes also takes them out of the layout, so calling setup again does not
    // pile boxes up.
    for (QCheckBox* box : dialog->HandBoxes) delete box;
    dialog->HandBoxes.clear();
    auto* column = static_cast<QVBoxLayout*>(dialog->cbHands->layout());
    for (int h : dialog->Hands) {
        auto* box = new QCheckBox(CardContainers[static_cast<std::size_t>(h)].name, dialog->cbHands);
        box->setObjectName(QStringLiteral("cbHands%1").arg(dialog->HandBoxes.size()));
        // Each box goes in before the stretch added in the constructor, so the boxes stack at the
        // top in Hands order.
        column->insertWidget(static_cast<int>(dialog->HandBoxes.size()), box);
        dialog->HandBoxes.push_back(box);
    }
    dialog->cbHands->setEnabled(!dialog->Hands.empty());
    dialog->ShowDeckCount();
}

TGMEDealCards::TGMEDealCards(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMEDealCards"));
    setWindowTitle(QStringLiteral("Deal Cards"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(420, 330);

    auto* decks = new QLabel(QStringLiteral("Cards Decks:"), this);
    decks->setGeometry(8, 8, 200, 18);
    cmboDckLst = new QComboBox(this);
    cmboDckLst->setObjectName(QStringLiteral("cmboDckLst"));
    cmboDckLst->setGeometry(8, 28, 200, 24);
    Label1 = new QLabel(QStringLiteral("Total Cards: -"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 58, 200, 18);

    auto* handsLabel = new QLabel(QStringLiteral("Hands:"), this);
    handsLabel->setGeometry(220, 8, 190, 18);
    auto* scroll = new QScrollArea(this);
    scroll->setGeometry(220, 28, 190, 150);
    scroll->setWidgetResizable(true);
    cbHands = new QWidget;
    cbHands->setObjectName(QStringLiteral("cbHands"));
    auto* column = new QVBoxLayout(cbHands);
    column->setContentsMargins(6, 4, 6, 4);
    // The stretch stays last and keeps the hand boxes packed at the top.
    column->addStretch(1);
    scroll->setWidget(cbHands);

    rbDealAll = new QRadioButton(QStringLiteral("Deal All Cards evenly across hands"), this);
    rbDealAll->setObjectName(QStringLiteral("rbDealAll"));
    rbDealAll->setGeometry(8, 190, 400, 22);
    rbDealAll->setChecked(true);
    rbDealNum = new QRadioButton(QStringLiteral("Deal this number of cards to each hand:"), this);
    rbDealNum->setObjectName(QStringLiteral("rbDealNum"));
    rbDealNum->setGeometry(8, 218, 300, 22);
    udCrds = NamedNumberBox(this, "udCrds", "Z1EB", 1, 999, Z1EB);
    udCrds->setGeometry(312, 217, 70, 24);
    udCrds->setValue(1);

    btnDeal = new QPushButton(QStringLiteral("Deal"), this);
    btnDeal->setObjectName(QStringLiteral("btnDeal"));
    btnDeal->setGeometry(8, 290, 100, 30);
    // Deal stays disabled until ShowDeckCount finds decks, hands and at least one card.
    btnDeal->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("Done"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(312, 290, 100, 30);

    connect(cmboDckLst, &QComboBox::activated, this, &TGMEDealCards::cmboDckLstChange);
    connect(btnDeal, &QPushButton::clicked, this, &TGMEDealCards::btnDealClick);
    connect(btnCancel, &QPushButton::clicked, this, &TGMEDealCards::btnCancelClick);
}

void TGMEDealCards::done(int) { QDialog::done(Dealt ? 1 : -1); }

void TGMEDealCards::ShowDeckCount()
{
    std::vector<int> cards;
    // Only OffMapPile's returned count is used here; the filled vector is thrown away.
    const int count = Deck >= 0 ? OffMapPile(Deck, cards) : 0;
    Label1->setText(QStringLiteral("Total Cards: ") + (Deck >= 0 ? QString::number(count) : QStringLiteral("-")));
    // No hand needs to be ticked for the button to be enabled; that is checked when it is pressed.
    btnDeal->setEnabled(!Decks.empty() && !Hands.empty() && count > 0);
}

void TGMEDealCards::cmboDckLstChange(int index)
{
    if (index < 0 || index >= static_cast<int>(Decks.size())) return;
    Deck = Decks[static_cast<std::size_t>(index)];
    ShowDeckCount();
}

void TGMEDealCards::btnDealClick()
{
    std::vector<int> ticked;
    int n = 0;
    for (QCheckBox* box : HandBoxes) {
        // ticked holds one flag per hand, in Hands order, and goes to DealCards next to Hands.
        ticked.push_back(box->isChecked() ? 1 : 0);
        n += box->isChecked() ? 1 : 0;
    }
    // With no hand ticked, or no deck, the press does nothing.
    if (n == 0 || Deck < 0) return;
    std::vector<int> pile;
    const int cards = OffMapPile(Deck, pile);
    int total = 0;
    if (rbDealAll->isChecked()) {
        // Dealing everything rounds down to whole passes: 10 cards over 3 hands gives 9, and one
        // card stays in the deck.
        total = cards / n * n;
    } else {
        const int k = udCrds->value();
        if (k < 1) return;
        // For example, 4 cards to each of 3 hands asks for 12.
        total = k * n;
        if (cards < total) {
            // When the deck holds fewer than asked, the user chooses. Answer 1 deals every card,
            // leaving the last pass short; answer 2 deals whole passes only. With 10 cards, 12
            // asked and 3 hands, these give 10 and 9.
            const int answer = MessageDlgEx(QStringLiteral("Proceed with deal?"),
                                            QStringLiteral("Not enough cards to complete requested deal."),
                                            QStringLiteral("mtConfirmation"), QStringLiteral("Deal All|Deal Evenly|Cancel"));
            // Only "Deal All" itself deals every card; the close box is "Cancel".
            if (answer == 1) total = cards;
            else if (answer == 2) total = cards / n * n;
            else total = 0;
        }
    }
    // A total of 0 returns before Dealt is set, so the result is unchanged. For example, 2 cards
    // over 3 hands choosing "Deal Evenly" gives 0.
    if (total <= 0) return;
    // Set before the deal so that closing afterwards returns 1.
    Dealt = true;
    std::vector<std::vector<int>> dealt;
    DealCards(Deck, Hands, ticked, total, dealt);
    // The replay record gets the cards DealCards filled in for each hand.
    RecordDealReplay(Deck, Hands, dealt);
    // Counting the deck again keeps the label and the Deal button in step with the smaller pile.
    ShowDeckCount();
}

// The result passed here is worked out again by the overridden done from Dealt.
void TGMEDealCards::btnCancelClick() { done(Dealt ? 1 : -1); }
