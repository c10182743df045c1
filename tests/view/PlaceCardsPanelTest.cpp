// The place-cards panel in the main window over the sample game: the rows it lists, selecting
// with Ctrl and Shift, reordering by dragging, moving, shuffling and dealing as undo steps that
// put the panel back, and a press on the map that places the selection.
#include "GameFormFixture.h"

#include "core/Layer_store.h"
#include "game/Game_objects.h"
#include "game/Game_undo.h"
#include "game/Game_utilities.h"
#include "game/Gme_card_stuff.h"
#include "platform/Dialogs.h"
#include "core/Play_records.h"
#include "game/Replay_recording.h"
#include "play/forms/TDsnPnl_PlaceCards.h"
#include "play/forms/TGMEMoveCards.h"
#include "state/View_state.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

units_struct& O(int i) { return GameObjects[static_cast<std::size_t>(i)]; }

// The sample deck "Events" holds the cards 7 to 12 (card 7 lies face up on the map); group 1 is
// Red's empty hand.
class PlaceCardsPanel : public GameForm {
protected:
    // Creates the panel and stores it in the global DsnPnl_PlaceCards before the menu command
    // runs, so the command opens this panel. With withHand false, the last card container is
    // dropped before the trigger, leaving only the deck; OneGroupOffersNoTransfer depends on this.
    TDsnPnl_PlaceCards* Open(bool withHand = true)
    {
        TMainForm* f = CreateWithGame();
        form = f;
        DsnPnl_PlaceCards = new TDsnPnl_PlaceCards(f);
        GameData.CurrentTurn = 1;
        SetProgramMode(f, 3);
        ResetReplay();
        if (!withHand) CardContainers.pop_back();
        f->Item(QStringLiteral("MM_PlaceCards"))->trigger();
        // EXPECT rather than ASSERT, so the panel pointer is still returned when the mode check
        // fails.
        EXPECT_EQ(DesignMode, 31);
        return DsnPnl_PlaceCards;
    }
    void TearDown() override
    {
        // Clears the global before the base teardown, so no later test reaches this test's panel
        // through it.
        DsnPnl_PlaceCards = nullptr;
        GameForm::TearDown();
    }
    // Only sets the combo index; ListedCards is read straight after, so this relies on the panel
    // reacting to the index change itself.
    static void Choose(TDsnPnl_PlaceCards* p, int groupIndex) { p->cmboHotCls->setCurrentIndex(groupIndex); }
    // A press and a release on the same row make a click. The modifiers go with both halves so the
    // Ctrl and Shift selection logic sees them.
    static void Click(TDsnPnl_PlaceCards* p, int row, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        p->DrawGridMouseDown(Qt::LeftButton, keys, row);
        p->DrawGridMouseUp(Qt::LeftButton, keys, row);
    }
    // Unlike Click, this calls DrawGridMouseMove between press and release, which turns the
    // gesture into a reorder.
    static void Drag(TDsnPnl_PlaceCards* p, int from, int to)
    {
        p->DrawGridMouseDown(Qt::LeftButton, Qt::NoModifier, from);
        p->DrawGridMouseMove(to);
        p->DrawGridMouseUp(Qt::LeftButton, Qt::NoModifier, to);
    }
    // Returns an empty string when there are no undo steps, so an assertion fails instead of
    // calling back() on an empty stack.
    static QString LastCaption() { return GameData.GameUndoStack.empty() ? QString() : GameData.GameUndoStack.back().caption; }

    TMainForm* form = nullptr;
};

TEST_F(PlaceCardsPanel, ListsTheCardsOffTheMapAndAPressPlacesTheSelection)
{
    TDsnPnl_PlaceCards* p = Open();
    // All of cards 8 to 12 go into group 1; cards 8 and 9 are then placed on the map, which leaves
    // only 10, 11 and 12 listed.
    for (int c = 8; c <= 12; ++c) MoveCardToGroup(c, 1, 0, 0);
    PlaceObjectAtHex(8, Loc(5, 5), true);
    PlaceObjectAtHex(9, Loc(5, 5), true);
    Choose(p, 1);
    EXPECT_EQ(p->ListedCards, (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(p->DrawGrid->RowCount(), 3);

    Click(p, 0);
    // A plain click on row 0 picks 10, and Ctrl on row 2 adds 12, giving {10, 12}.
    Click(p, 2, Qt::ControlModifier);
    ASSERT_EQ(p->SelectedCards, (std::vector<int>{10, 12}));
    const std::size_t steps = GameData.GameUndoStack.size();
    // One press places both chosen cards at one location, with a single undo step and one replay
    // entry.
    PressAt(form, Loc(12, 20), Qt::LeftButton);
    EXPECT_EQ(O(10).location, Loc(12, 20));
    EXPECT_EQ(O(12).location, Loc(12, 20));
    EXPECT_TRUE(p->SelectedCards.empty());
    EXPECT_EQ(p->ListedCards, std::vector<int>{11});
    EXPECT_EQ(GameData.GameUndoStack.size(), steps + 1);
    EXPECT_EQ(LastCaption(), QStringLiteral("Place Cards"));
    ASSERT_FALSE(ReplayEntries.empty());
    EXPECT_EQ(ReplayEntries.back().entryKind, ReplayPlaceCards);

    // A press on a card that lies on the map stacks the selection on that card's location.
    Click(p, 0);
    // Only card 11 is still listed, so the click on row 0 chose it.
    PressAt(form, O(7).location, Qt::LeftButton);
    EXPECT_EQ(O(11).location, O(7).location);

    // Undo takes the first placing back with its own step.
    UndoGameStep(GameUndoRead::Whole);
    // The first undo takes back card 11's placing, and this second one takes back the first
    // placing, returning card 10 off the map (negative location).
    UndoGameStep(GameUndoRead::Whole);
    EXPECT_LT(O(10).location, 0);
}

TEST_F(PlaceCardsPanel, CtrlTogglesAndShiftAddsTheRangeKeepingEarlierCards)
{
    TDsnPnl_PlaceCards* p = Open();
    ASSERT_EQ(p->ListedCards, (std::vector<int>{8, 9, 10, 11, 12}));   // card 7 lies on the map
    Click(p, 4, Qt::ControlModifier);
    Click(p, 1, Qt::ControlModifier);
    // Trace: Ctrl on row 4 gives {12}, Ctrl on row 1 gives {12, 9}. Shift on row 3 covers rows 1
    // to 3 and appends only the missing 10 and 11 after the earlier cards.
    Click(p, 3, Qt::ShiftModifier);
    EXPECT_EQ(p->SelectedCards, (std::vector<int>{12, 9, 10, 11}));
    Click(p, 4, Qt::ControlModifier);
    EXPECT_EQ(p->SelectedCards, (std::vector<int>{9, 10, 11}));
    Click(p, 0);
    EXPECT_EQ(p->SelectedCards, std::vector<int>{8});
    // With a selection present, the first press clears it; the second selects every listed card.
    p->btnSelAllClick();
    EXPECT_TRUE(p->SelectedCards.empty());
    p->btnSelAllClick();
    EXPECT_EQ(p->SelectedCards, p->ListedCards);
}

TEST_F(PlaceCardsPanel, ADragReordersTheListedCardsAmongTheirPlaces)
{
    TDsnPnl_PlaceCards* p = Open();
    Click(p, 2);
    Click(p, 3, Qt::ControlModifier);
    const std::size_t entries = ReplayEntries.size();
    // Rows 2 and 3 (cards 10 and 11) are dropped at row 0 in list order. The pile 7,8,9,10,11,12
    // becomes 7,10,11,8,9,12, and unlisted card 7 keeps the front place.
    Drag(p, 3, 0);
    // On top of the list in list order; card 7 on the map keeps its place in the pile.
    EXPECT_EQ(CardContainers[0].pile, (std::vector<int>{7, 10, 11, 8, 9, 12}));
    EXPECT_EQ(p->ListedCards, (std::vector<int>{10, 11, 8, 9, 12}));
    ASSERT_EQ(ReplayEntries.size(), entries + 1);
    EXPECT_EQ(ReplayEntries.back().entryKind, ReplayCardReorder);
    EXPECT_EQ(ReplayEntries.back().entryObjects, CardContainers[0].pile);
    EXPECT_EQ(LastCaption(), QStringLiteral("Reorder Cards"));

    UndoGameStep(GameUndoRead::Whole);
    EXPECT_EQ(CardContainers[0].pile, (std::vector<int>{7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(p->SelectedCards, (std::vector<int>{10, 11}));
}

TEST_F(PlaceCardsPanel, MoveCardsToTheTopFaceUpOrCancel)
{
    TDsnPnl_PlaceCards* p = Open();
    MoveCardToGroup(12, 1, 0, 0);
    Click(p, 0);
    Click(p, 1, Qt::ControlModifier);
    const std::size_t steps = GameData.GameUndoStack.size();
    // The queued answer 2 leaves the move undone, with no undo step and group 1 still holding only
    // card 12.
    Dialogs::QueueModal(2);   // "Cancel"
    p->btnMveToClsClick();
    EXPECT_EQ(GameData.GameUndoStack.size(), steps);
    EXPECT_EQ(CardContainers[1].pile, std::vector<int>{12});

    // The arguments match Position() 1 and Face() 1 from the options window below. Card 12 staying
    // last shows the moved cards go in front of it.
    p->MoveSelectedCards(1, 1);
    ASSERT_EQ(CardContainers[1].pile.size(), 3u);
    EXPECT_EQ(CardContainers[1].pile.back(), 12);
    for (int c : {8, 9}) {
        EXPECT_EQ(O(c).cardGroup, 1);
        EXPECT_EQ(O(c).faceUp, 1);
    }
    EXPECT_TRUE(p->SelectedCards.empty());
    EXPECT_EQ(LastCaption(), QStringLiteral("Card Transfer"));
    EXPECT_EQ(ReplayEntries.back().entryKind, ReplayCardsToGroup);

    // The options window's answers as a move takes them.
    TGMEMoveCards options;
    // A fresh options window answers 0 and -1; checking Top and Face Up changes both to 1.
    EXPECT_EQ(options.Position(), 0);
    EXPECT_EQ(options.Face(), -1);
    options.rbTop->setChecked(true);
    options.rbFaceUp->setChecked(true);
    EXPECT_EQ(options.Position(), 1);
    EXPECT_EQ(options.Face(), 1);
}

TEST_F(PlaceCardsPanel, UndoAfterShufflePutsThePanelBack)
{
    TDsnPnl_PlaceCards* p = Open();
    for (int c = 8; c <= 12; ++c) MoveCardToGroup(c, 1, 0, 0);
    Choose(p, 1);
    Click(p, 1);
    Click(p, 3, Qt::ControlModifier);
    const std::vector<int> pile = CardContainers[1].pile;
    const std::vector<int> selected = p->SelectedCards;
    p->btnShuffleClick();
    EXPECT_EQ(LastCaption(), QStringLiteral("Shuffle Cards"));
    // Toggling the selection away and switching to group 0 changes the panel after the shuffle.
    // The undo must still bring back group 1, the selection, and the press rows 3 and 1 from the
    // two clicks.
    p->btnSelAllClick();
    p->btnSelAllClick();
    Choose(p, 0);

    UndoGameStep(GameUndoRead::Whole);
    EXPECT_EQ(CardContainers[1].pile, pile);
    EXPECT_EQ(p->cmboHotCls->currentIndex(), 1);
    EXPECT_EQ(p->CurrentGroup, 1);
    EXPECT_EQ(p->SelectedCards, selected);
    EXPECT_EQ(p->Press.currentRow, 3);
    EXPECT_EQ(p->Press.previousRow, 1);
}

TEST_F(PlaceCardsPanel, ADealOfNothingLeavesNoStepAndTheSameGroup)
{
    TDsnPnl_PlaceCards* p = Open();
    MoveCardToGroup(12, 1, 0, 0);
    Choose(p, 1);
    const std::size_t steps = GameData.GameUndoStack.size();
    // The deal window answers -1, so nothing is dealt: no step is added and the panel stays on
    // group 1.
    Dialogs::QueueModal(-1);
    p->btnDealClick();
    EXPECT_EQ(GameData.GameUndoStack.size(), steps);
    EXPECT_EQ(p->cmboHotCls->currentIndex(), 1);
    EXPECT_EQ(p->ListedCards, std::vector<int>{12});
}

TEST_F(PlaceCardsPanel, OneGroupOffersNoTransfer)
{
    TDsnPnl_PlaceCards* p = Open(false);
    // With only the deck left, every transfer control is disabled and the target box reads "None",
    // while shuffling stays available.
    EXPECT_FALSE(p->btnAddCrds->isEnabled());
    EXPECT_EQ(p->cmboMveCls->currentText(), QStringLiteral("None"));
    EXPECT_FALSE(p->cmboMveCls->isEnabled());
    EXPECT_FALSE(p->btnMveToCls->isEnabled());
    EXPECT_TRUE(p->btnShuffle->isEnabled());
}

TEST_F(PlaceCardsPanel, WithoutGroupsTheCommandOffersToCreateCards)
{
    TMainForm* f = CreateWithGame();
    DsnPnl_PlaceCards = new TDsnPnl_PlaceCards(f);
    // The containers are emptied after the panel exists but before the command, so the command
    // finds no group and asks instead.
    CardContainers.clear();
    Dialogs::QueueButton(2);   // "Cancel"
    f->Item(QStringLiteral("MM_PlaceCards"))->trigger();
    ASSERT_FALSE(Dialogs::Asked().empty());
    EXPECT_EQ(Dialogs::Asked().back().text, QStringLiteral("No card groups have been defined. Create cards?"));
    EXPECT_NE(DesignMode, 31);
}

}  // namespace
