// Dealing cards to hands and selecting cards to move between groups.
#include "CardSetFixture.h"
#include "QelTest.h"

#include "core/Layer_store.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Gme_card_stuff.h"
#include "play/forms/TGMECardSelect.h"
#include "play/forms/TGMEDealCards.h"
#include "platform/Dialogs.h"
#include "core/Play_records.h"
#include "game/Replay_recording.h"
#include "state/View_state.h"
#include "symbols/Symbol_sets.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

using Ints = std::vector<int>;

// Deck 0 with ten cards (objects 0 to 9, symbol 1 + i % 3), deck 1 with two, hands A, B, C.
class Dealing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Groups are numbered in creation order: decks 0 and 1, then hands A, B and C as groups 2,
        // 3 and 4.
        MakeCardSetGame();
        NewCardGroup(CardDeck);
        NewCardGroup(CardDeck);
        for (const char* n : {"A", "B", "C"}) CardContainers[NewCardGroup(CardHand)].name = QLatin1String(n);
        // Each card is created and moved into its deck at once; symbols cycle 1, 2, 3.
        for (int i = 0; i < 10; ++i) MoveCardToGroup(NewCard(0, 0, 1 + i % 3), 0, 0, 1);
        for (int i = 0; i < 2; ++i) MoveCardToGroup(NewCard(1, 0, 1), 1, 0, 1);
    }
    // Returned by reference, so a test can also replace a pile.
    static Ints& Pile(int g) { return CardContainers[static_cast<std::size_t>(g)].pile; }
    // Hand numbers count from 0 among the hands, so 0 ticks A (group 2).
    static void Tick(TGMEDealCards& d, std::initializer_list<int> hands)
    {
        for (int h : hands) d.HandBoxes[static_cast<std::size_t>(h)]->setChecked(true);
    }
};

TEST_F(Dealing, SetUpListsDecksAndHands)
{
    TGMEDealCards d;
    SetupDealCards(&d, 3);  // a hand: the first deck is dealt from
    EXPECT_EQ(d.Deck, 0);
    EXPECT_EQ(d.cmboDckLst->count(), 2);
    ASSERT_EQ(d.HandBoxes.size(), 3u);
    EXPECT_EQ(d.HandBoxes[1]->text(), "B");
    EXPECT_FALSE(d.HandBoxes[0]->isChecked());
    EXPECT_TRUE(d.rbDealAll->isChecked());
    EXPECT_EQ(d.udCrds->value(), 1);
    EXPECT_EQ(d.Label1->text(), "Total Cards: 10");
    EXPECT_TRUE(d.btnDeal->isEnabled());
    // Given a deck group, that deck is chosen; deck 1 holds two cards.
    SetupDealCards(&d, 1);
    EXPECT_EQ(d.Deck, 1);
    EXPECT_EQ(d.Label1->text(), "Total Cards: 2");

    // No hand: nothing to deal to.
    CardContainers.resize(2);
    SetupDealCards(&d, 0);
    EXPECT_FALSE(d.cbHands->isEnabled());
    EXPECT_FALSE(d.btnDeal->isEnabled());
}

TEST_F(Dealing, TenCardsToThreeHandsByEveryRule)
{
    struct Case {
        const char* name;
        bool all;
        int k;
        int answer;         // the question's button, 0 when it is not asked
        Ints perHand;
        int result;
    };
    // Ten cards go to three hands. Deal all splits evenly: 10 / 3 = 3 each, with one left over.
    // Dealing k cards each needs 3k cards. With k = 4 that is 12, more than 10, so a question is
    // asked: Deal All runs until the deck is empty (4, 3, 3), Deal Evenly gives 3 each, and Cancel
    // deals nothing. With k = 2, 6 cards are enough and nothing is asked.
    const Case cases[] = {
        {"deal all evenly", true, 1, 0, {3, 3, 3}, 1},
        {"k = 4, Deal All", false, 4, 1, {4, 3, 3}, 1},
        {"k = 4, Deal Evenly", false, 4, 2, {3, 3, 3}, 1},
        {"k = 4, Cancel", false, 4, 3, {0, 0, 0}, -1},
        {"k = 2, enough cards", false, 2, 0, {2, 2, 2}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds the game from scratch, because the loop runs inside one test.
        QelTest::ResetProgramState();
        SetUp();
        Dialogs::ResetScript();
        TGMEDealCards d;
        SetupDealCards(&d, 0);
        Tick(d, {0, 1, 2});
        d.rbDealNum->setChecked(!c.all);
        d.udCrds->setValue(c.k);
        // Buttons count from 1 in the order Deal All, Deal Evenly, Cancel.
        if (c.answer) Dialogs::QueueButton(c.answer);
        d.btnDealClick();
        bool asked = false;
        for (const Dialogs::Request& r : Dialogs::Asked())
            asked = asked || (r.title == "Proceed with deal?" && r.text == "Not enough cards to complete requested deal." &&
                              r.buttons == QStringList({"Deal All", "Deal Evenly", "Cancel"}));
        EXPECT_EQ(asked, c.answer != 0);
        int dealt = 0;
        for (int h = 0; h < 3; ++h) {
            EXPECT_EQ(static_cast<int>(Pile(2 + h).size()), c.perHand[static_cast<std::size_t>(h)]) << h;
            dealt += c.perHand[static_cast<std::size_t>(h)];
        }
        EXPECT_EQ(static_cast<int>(Pile(0).size()), 10 - dealt);
        EXPECT_EQ(d.Label1->text(), QStringLiteral("Total Cards: %1").arg(10 - dealt));
        d.btnCancelClick();
        // The dialog's result after Cancel is 1 once any card was dealt and -1 when none was.
        EXPECT_EQ(d.result(), c.result);
    }
}

TEST_F(Dealing, CardsGoFaceDownToTheBottomInDealingOrderAndAreRecorded)
{
    Pile(2) = {};
    // Hand A already holds a card, so the dealt cards must land after it.
    const int held = NewCard(2, 0, 3);
    MoveCardToGroup(held, 2, 0, 1);
    const Ints deck = Pile(0);
    PlaceObjectAtHex(deck[1], 4, true);  // a card on the map is neither counted nor dealt

    // In a turn after the set-up phase, the deal is recorded for replay.
    GameData.CurrentTurn = 1;
    TGMEDealCards d;
    SetupDealCards(&d, 0);
    EXPECT_EQ(d.Label1->text(), "Total Cards: 9");
    Tick(d, {0, 2});
    d.rbDealNum->setChecked(true);
    d.udCrds->setValue(2);
    d.btnDealClick();
    // Dealing goes round the ticked hands, A then C: deck[0] to A, deck[2] to C, deck[3] to A,
    // deck[4] to C. deck[1] is skipped because it is on the map, and it stays in deck 0.
    EXPECT_EQ(Pile(2), (Ints{held, deck[0], deck[3]}));
    EXPECT_EQ(Pile(4), (Ints{deck[2], deck[4]}));
    EXPECT_TRUE(Pile(3).empty());
    EXPECT_EQ(Pile(0), (Ints{deck[1], deck[5], deck[6], deck[7], deck[8], deck[9]}));
    for (int c : {deck[0], deck[3], deck[2], deck[4]}) {
        EXPECT_EQ(GameObjects[c].faceUp, 0);
        EXPECT_NE(GameObjects[c].cardGroup, 0);
    }
    EXPECT_EQ(GameObjects[deck[1]].cardGroup, 0);
    EXPECT_EQ(GameObjects[deck[1]].location, 4);
    ASSERT_EQ(ReplayEntries.size(), 1u);
    const replay_struct& e = ReplayEntries[0];
    EXPECT_EQ(e.entryKind, ReplayDeal);
    EXPECT_EQ(e.entryValues[1], 0);
    // Every hand is listed, 2, 3 and 4, each with the cards it got; B was not ticked and has an
    // empty list.
    EXPECT_EQ(e.entryObjects, (Ints{2, 3, 4}));
    EXPECT_EQ(e.entryObjectLists, (std::vector<Ints>{{deck[0], deck[3]}, {}, {deck[2], deck[4]}}));

    // Another deck chosen in the list is dealt from; in the set-up phase nothing is recorded.
    GameData.CurrentTurn = 0;
    d.cmboDckLstChange(1);
    EXPECT_EQ(d.Label1->text(), "Total Cards: 2");
    d.rbDealAll->setChecked(true);
    // Dealing all of deck 1 to A and C takes both its cards, records nothing at turn 0, and
    // disables Deal now that the deck is empty.
    d.btnDealClick();
    EXPECT_TRUE(Pile(1).empty());
    EXPECT_EQ(ReplayEntries.size(), 1u);
    EXPECT_FALSE(d.btnDeal->isEnabled());

    // Without a ticked hand nothing happens.
    for (QCheckBox* b : d.HandBoxes) b->setChecked(false);
    d.cmboDckLstChange(0);
    d.btnDealClick();
    // Deck 0 keeps its six entries, deck[1] still among them.
    EXPECT_EQ(Pile(0).size(), 6u);
}

// ---- selecting cards -------------------------------------------------------------------------

TEST_F(Dealing, SelectionListsOffMapCardsAndMovesTheTickedOnes)
{
    const Ints deck = Pile(0);
    PlaceObjectAtHex(deck[0], 4, true);
    // A card with symbol 0 stands for a card back here; it enters deck 0 at row 0.
    const int back = NewCard(0, 0, 0);  // a card back among the cards
    MoveCardToGroup(back, 0, 1, 1);
    GameData.CurrentTurn = 1;

    TGMECardSelect s;
    // Target group 2 (hand A) is left out of the sources, so groups 0, 1, 3 and 4 are listed. With
    // -1 as the source, the first listed group, shown as Card Deck 1, is the one chosen.
    SetupCardSelect(&s, -1, 2);
    EXPECT_EQ(s.Sources, (Ints{0, 1, 3, 4}));
    EXPECT_EQ(s.cmboCrdSrc->currentText(), "Card Deck 1");
    ASSERT_EQ(s.cbCards->count(), 10);  // the back and nine cards off the map, row 0 the top
    EXPECT_EQ(s.Rows.front(), back);
    // Rows follow the pile: row 0 is the back and row 1 is deck[1], since deck[0] is on the map.
    EXPECT_EQ(s.Rows[1], deck[1]);

    // "+/-": one row ticked clears it; pressed again it ticks every row.
    s.cbCards->item(3)->setCheckState(Qt::Checked);
    s.btnSelAllClick();
    for (int i = 0; i < s.cbCards->count(); ++i) EXPECT_EQ(s.cbCards->item(i)->checkState(), Qt::Unchecked);
    s.btnSelAllClick();
    for (int i = 0; i < s.cbCards->count(); ++i) EXPECT_EQ(s.cbCards->item(i)->checkState(), Qt::Checked);
    // A third press clears every row again before the real selection.
    s.btnSelAllClick();

    s.cbCards->item(0)->setCheckState(Qt::Checked);
    s.cbCards->item(2)->setCheckState(Qt::Checked);
    s.cbCards->item(4)->setCheckState(Qt::Checked);
    // Rows 0, 2 and 4 are the back, deck[2] and deck[4]. The back is not moved, so only the two
    // cards go to hand A, recorded in one replay entry.
    s.btnDoneClick();
    EXPECT_EQ(s.result(), 1);
    EXPECT_EQ(Pile(2), (Ints{deck[2], deck[4]}));
    EXPECT_EQ(GameObjects[back].cardGroup, 0);
    ASSERT_EQ(ReplayEntries.size(), 1u);
    EXPECT_EQ(ReplayEntries[0].entryKind, ReplayCardsToGroup);
    EXPECT_EQ(ReplayEntries[0].entryObjects, (Ints{deck[2], deck[4]}));

    // Only card backs ticked: nothing moves, result -1.
    TGMECardSelect only;
    // With source 0 given, only deck 0 is listed. Its row 0 is the card back, so ticking that row
    // alone moves nothing and the result is -1.
    SetupCardSelect(&only, 0, 3);
    EXPECT_EQ(only.Sources, (Ints{0}));
    only.cbCards->item(0)->setCheckState(Qt::Checked);
    only.btnDoneClick();
    EXPECT_EQ(only.result(), -1);
    EXPECT_TRUE(Pile(3).empty());
    TGMECardSelect none;
    SetupCardSelect(&none, 0, 3);
    // Closing without Done also gives -1.
    none.reject();
    EXPECT_EQ(none.result(), -1);
}

TEST_F(Dealing, HiddenCardsReadAsCardForPlayersAndByNameForTheGameMaster)
{
    PlayerList.resize(2);
    PlayerList[1].gameMaster = 1;
    // The second card of deck 0 is turned face down; the first stays face up.
    GameObjects[Pile(0)[1]].faceUp = 0;
    struct Case {
        const char* name;
        int viewer;
        int visibility;
        int reveal;
        const char* top;
        const char* second;
    };
    // A player sees the face-up top card by name and the face-down one as Card (?), and a hidden
    // deck hides both. Player 1, the game master, sees names even in a hidden deck.
    // RevealAllObjects shows names even with no current player.
    const Case cases[] = {
        {"player, open deck", 0, 0, 0, "Ace", "Card (?)"},
        {"player, hidden deck", 0, 1, 0, "Card (?)", "Card (?)"},
        {"game master, hidden deck", 1, 1, 0, "Ace", "Two"},
        {"nobody, every piece revealed", -1, 1, 1, "Ace", "Two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData.CurrentPlayer = c.viewer;
        CardContainers[0].visibility = c.visibility;
        RevealAllObjects = c.reveal;
        TGMECardSelect s;
        SetupCardSelect(&s, 0, 2);
        EXPECT_EQ(s.cbCards->item(0)->text(), c.top);
        EXPECT_EQ(s.cbCards->item(1)->text(), c.second);
    }
    // RevealAllObjects is global and the fixture has no TearDown, so it is put back here.
    RevealAllObjects = 0;
}

}  // namespace
