// The card groups editor and the deck composition window.
#include "CardSetFixture.h"
#include "QelTest.h"

#include "core/Layer_store.h"
#include "core/Program_folders.h"
#include "game/Game_file.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_utilities.h"
#include "game/Gme_card_stuff.h"
#include "game/forms/TGMEAddCards.h"
#include "game/forms/TGMECardClasses.h"
#include "core/Play_records.h"
#include "platform/Dialogs.h"
#include "game/Replay_recording.h"
#include "symbols/Symbol_sets.h"
#include "render/General_graphics.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>

namespace {

using Ints = std::vector<int>;

// A unit set of a card back and three faces, and the default card back in the program folder.
class CardGroups : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeCardSetGame();
        UnitSymbolSets[0].FileName = "/sets/Cards.ust";
        QDir().mkpath(ProgramFolder + "sys images");
        QFile::copy(QelTest::BinDir() + "sys images/card back.bmp", ProgramFolder + "sys images/card back.bmp");
    }
    // Draws the card picture that DrawCardImage gives for -1 and -1 at the requested size. It
    // converts the result to RGB32 so that a form's pixmap, converted the same way, can be
    // compared with it for equality.
    static QImage DefaultBack(int w, int h)
    {
        std::unique_ptr<TBitmap> b;
        DrawCardImage(-1, -1, true, w, h, b);
        return b->Image().convertToFormat(QImage::Format_RGB32);
    }
    // Lists the symbol of every card in the group's pile in pile order, index 0 being the top
    // card. A composition can then be checked as one vector.
    static Ints Symbols(int group)
    {
        Ints s;
        for (int c : CardContainers[group].pile) s.push_back(GameObjects[c].symbol);
        return s;
    }
    // Counts the replay entries of one kind; each comparison adds 1 when it matches and 0 when it
    // does not.
    static int Entries(int kind)
    {
        int n = 0;
        for (const replay_struct& e : ReplayEntries) n += e.entryKind == kind;
        return n;
    }
};

TEST_F(CardGroups, NewGroupsAreNamedAfterTheirCountAndShownEmpty)
{
    TGMECardClasses form;
    form.Kind = 1;
    form.FormActivate();
    EXPECT_EQ(form.Label1->text(), "Decks:");
    EXPECT_EQ(form.btnAddCls->text(), "Add Deck");
    EXPECT_EQ(form.lbClasses->item(0)->text(), "(None)");
    EXPECT_FALSE(form.lbClasses->isEnabled());
    EXPECT_EQ(form.CurrentGroup, -1);

    // The name is built from the number of groups of that kind once the new one exists, so the
    // first deck becomes "Card Deck 1".
    form.btnAddClsClick();
    ASSERT_EQ(CardContainers.size(), 1u);
    EXPECT_EQ(CardContainers[0].name, "Card Deck 1");
    EXPECT_EQ(CardContainers[0].kind, 1);
    EXPECT_EQ(form.CurrentGroup, 0);
    EXPECT_EQ(form.lbClasses->currentRow(), 0);
    EXPECT_EQ(form.edtClsNam->text(), "Card Deck 1");
    EXPECT_EQ(form.edtClsNam->maxLength(), GameFileTextLimit);  // no longer than the game file keeps
    EXPECT_EQ(form.cmboPlr->currentText(), "Open to all");
    EXPECT_EQ(form.Label4->text(), "Cards in group: -");
    EXPECT_TRUE(form.btnAddCards->isEnabled());
    const QImage shown = form.imgCrd->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, DefaultBack(shown.width(), shown.height()));
    // A plain picture would match a plain default back, so a pixel near the top middle must differ
    // from the corner pixel before the equality above means anything.
    EXPECT_NE(shown.pixel(shown.width() / 2, 20), shown.pixel(1, 1)) << "the default card back did not load";

    // Switching to hands with none present: nothing current, the group controls dead.
    form.rbHandsClick();
    EXPECT_EQ(form.Label1->text(), "Hands:");
    EXPECT_EQ(form.lbClasses->count(), 1);
    EXPECT_EQ(form.lbClasses->item(0)->text(), "(None)");
    EXPECT_EQ(form.CurrentGroup, -1);
    EXPECT_TRUE(form.edtClsNam->text().isEmpty());
    EXPECT_TRUE(form.edtClsNam->isEnabled());   // it takes the name of the next group added
    EXPECT_EQ(form.cmboPlr->currentIndex(), -1);
    EXPECT_EQ(form.cmboPlr->placeholderText(), "-");
    EXPECT_FALSE(form.cmboPlr->isEnabled());
    EXPECT_FALSE(form.btnAddCards->isEnabled());

    NewCardGroup(CardHand);
    NewCardGroup(CardHand);
    // FormActivate keeps the Kind of 2 that rbHandsClick set. With the two hands now present the
    // list shows them, and the next hand is named "Card Hand 3": two existing plus the new one.
    form.FormActivate();
    EXPECT_EQ(form.Kind, 2);
    EXPECT_EQ(form.lbClasses->count(), 2);
    form.btnAddClsClick();
    EXPECT_EQ(CardContainers.back().name, "Card Hand 3");
    EXPECT_FALSE(form.btnAddCards->isEnabled());  // only a deck has a composition
}

TEST_F(CardGroups, EditsTakeEffectAtOnceAndAreRecordedPerGroupInPlay)
{
    NewCardGroup(CardDeck);
    NewCardGroup(CardDeck);
    TGMECardClasses form;
    form.Kind = 1;

    // The set-up phase records nothing.
    form.FormActivate();
    form.edtClsNamChange("Reserve");
    form.btnAddClsClick();
    form.reject();
    // The rename stayed after reject, so an edit applies when it is made and closing the form does
    // not undo it.
    EXPECT_EQ(CardContainers[0].name, "Reserve");
    EXPECT_TRUE(ReplayEntries.empty());

    // In play the game master changes what a group shows.
    GameData.CurrentPlayer = AddGameMasterPlayer();
    GameData.CurrentTurn = 1;
    form.FormActivate();
    form.edtClsNamChange("Draw Pile");
    EXPECT_EQ(form.lbClasses->item(0)->text(), "Draw Pile");
    form.cmboPlrChange(1);
    EXPECT_EQ(CardContainers[0].visibility, 1);
    form.lbClassesClick(1);  // the pending flags go with the group they belong to
    ASSERT_EQ(ReplayEntries.size(), 1u);
    EXPECT_EQ(ReplayEntries[0].entryKind, ReplayCardEdit);
    EXPECT_EQ(ReplayEntries[0].entryValues[0], 0);
    // Judging by the cases here, flag 0 marks a new group, flag 1 a name change and flag 2 a
    // visibility change. entryValues[0] is the group index, and entryValues[3] is the visibility
    // the group was given.
    EXPECT_EQ(ReplayEntries[0].entryFlags, (Ints{0, 1, 1}));
    EXPECT_EQ(ReplayEntries[0].entryText, "Draw Pile");
    EXPECT_EQ(ReplayEntries[0].entryValues[3], 1);

    form.btnAddClsClick();  // pending (none) for group 1, then the new group with flag 0
    ASSERT_EQ(ReplayEntries.size(), 3u);
    // Two decks plus the one added during set-up make groups 0 to 2, so the group added now has
    // index 3.
    EXPECT_EQ(ReplayEntries[2].entryValues[0], 3);
    EXPECT_EQ(ReplayEntries[2].entryFlags, (Ints{1, 0, 0}));
    form.edtClsNamChange("Discards");
    form.reject();  // the close box and Escape record as "Done" does
    ASSERT_EQ(ReplayEntries.size(), 4u);
    EXPECT_EQ(ReplayEntries[3].entryFlags, (Ints{0, 1, 0}));
    EXPECT_EQ(ReplayEntries[3].entryText, "Discards");
}

TEST_F(CardGroups, CompositionCreatesUpdatesAndLowersCounts)
{
    const int deck = NewCardGroup(CardDeck);
    GameData.CurrentTurn = 1;
    {
        TGMEAddCards form;
        form.SetupDeck(deck);
        // In play (turn 1) the window refuses new sets, the picture size slider starts at 50, and
        // there is one row per symbol of the set. The back row shows "X" instead of a count.
        EXPECT_EQ(form.windowTitle(), "Deck Composition: Card Deck 1");
        EXPECT_FALSE(form.btnAddCardSet->isEnabled());  // no new sets during play
        EXPECT_EQ(form.TrackBar1->value(), 50);
        EXPECT_EQ(form.cmboSet->currentText(), "Cards.ust");
        ASSERT_EQ(form.DrawGrid->rowCount(), 4);
        EXPECT_EQ(form.DrawGrid->horizontalHeaderItem(2)->text(), "Toal Qty");
        EXPECT_EQ(form.DrawGrid->item(0, 2)->text(), "X");
        EXPECT_EQ(form.udGlb->value(), 1);
        // The global quantity is written into every face row by btnAddCrdsClick. Only the grid
        // changes until "Update Deck" builds the cards.
        form.udGlb->setValue(3);
        form.btnAddCrdsClick();
        EXPECT_TRUE(GameObjects.empty());  // nothing made before "Update Deck"
        EXPECT_EQ(form.DrawGrid->item(1, 2)->text(), "3");
        form.btnUpdateDeckClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    // Three of each face, in symbol order; the back (symbol 0) gets no cards.
    EXPECT_EQ(Symbols(deck), (Ints{1, 1, 1, 2, 2, 2, 3, 3, 3}));
    ASSERT_EQ(ReplayEntries.size(), 1u);
    EXPECT_EQ(ReplayEntries[0].entryFlags, (Ints{0, 0, 0, 1}));
    EXPECT_EQ(ReplayEntries[0].entryValues[4], 0);
    // entryObjects holds the wanted count per symbol, back first, for the composition just made.
    EXPECT_EQ(ReplayEntries[0].entryObjects, (Ints{0, 3, 3, 3}));

    // Lowering "Two" to 1 frees the two Two cards nearest the top.
    std::vector<int>& pile = CardContainers[deck].pile;
    // Rotating the pile left by 4 starts it at the fifth card. From 1 1 1 2 2 2 3 3 3 this gives
    // the order shown, which leaves two Twos at the top and one at the bottom.
    std::rotate(pile.begin(), pile.begin() + 4, pile.end());  // pile: 2 2 3 3 3 1 1 1 2
    const int bottomTwo = pile.back();
    {
        TGMEAddCards form;
        form.SetupDeck(deck);
        // With no display order set, rows follow symbol order, so row 2 is "Two". Changing the
        // spin box updates that grid cell at once.
        form.DrawGridSelectCell(2);
        EXPECT_EQ(form.lblNam->text(), "Two");
        EXPECT_EQ(form.udQty->value(), 3);
        form.udQty->setValue(1);
        EXPECT_EQ(form.DrawGrid->item(2, 2)->text(), "1");
        form.btnUpdateDeckClick();
    }
    Ints twos;
    CardsOfSymbol(deck, 0, 2, twos);
    EXPECT_EQ(twos, (Ints{bottomTwo}));
    // Nine cards less the two Twos that were freed.
    EXPECT_EQ(pile.size(), 7u);

    // "Cancel" changes nothing; "Update Deck" without a change records nothing.
    const std::vector<units_struct> before = GameObjects;
    {
        TGMEAddCards form;
        form.SetupDeck(deck);
        form.btnAddCrdsClick();
        // btnAddCrdsClick would set every face to 1, but closing with btnDoneClick rejects the
        // dialog, and the object count and the pile are unchanged.
        form.btnDoneClick();
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    EXPECT_EQ(GameObjects.size(), before.size());
    EXPECT_EQ(pile.size(), 7u);
    const std::size_t entries = ReplayEntries.size();
    {
        TGMEAddCards form;
        form.SetupDeck(deck);
        form.btnUpdateDeckClick();
    }
    EXPECT_EQ(ReplayEntries.size(), entries);

    // Emptied decks are recorded too, or a replay would keep cards the game has lost.
    {
        TGMEAddCards form;
        form.SetupDeck(deck);
        // A global quantity of 0 sets every face to 0, so "Update Deck" frees the whole pile and
        // still writes an entry whose counts are all zero.
        form.udGlb->setValue(0);
        form.btnAddCrdsClick();
        form.btnUpdateDeckClick();
    }
    EXPECT_TRUE(pile.empty());
    ASSERT_EQ(ReplayEntries.size(), entries + 1);
    EXPECT_EQ(ReplayEntries.back().entryObjects, (Ints{0, 0, 0, 0}));
}

TEST_F(CardGroups, RowsFollowTheDisplayOrderAndCountsTheirOwnSymbol)
{
    const int deck = NewCardGroup(CardDeck);
    // Composition per symbol: Back 0, Ace 1, Two 4, Three 2.
    SetDeckComposition(deck, 0, {0, 1, 4, 2});
    // Row r shows symbol DisplayOrder[r]: row 0 is Two (4), row 1 is Back (X), row 2 is Three (2)
    // and row 3 is Ace (1).
    UnitSymbolSets[0].DisplayOrder = {2, 0, 3, 1};
    TGMEAddCards form;
    form.SetupDeck(deck);
    // The turn is not set to 1 here as it is in the composition test, so adding a set is allowed.
    EXPECT_TRUE(form.btnAddCardSet->isEnabled());
    const char* names[] = {"Two", "Back", "Three", "Ace"};
    const char* counts[] = {"4", "X", "2", "1"};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(form.DrawGrid->item(row, 0)->text(), names[row]) << row;
        EXPECT_EQ(form.DrawGrid->item(row, 2)->text(), counts[row]) << row;
    }
    form.DrawGridSelectCell(3);
    EXPECT_EQ(form.lblNam->text(), "Ace");
    EXPECT_EQ(form.udQty->value(), 1);
    form.udQty->setValue(7);
    // Wanted is indexed by symbol, not by row, so setting row 3 (Ace, symbol 1) to 7 changes
    // element 1.
    EXPECT_EQ(form.Wanted, (Ints{0, 7, 4, 2}));
    EXPECT_EQ(form.udQty->maximum(), 32767);

    // The image column: the column width wide, the row height a percentage of the picture.
    const QPixmap picture = form.DrawGrid->item(0, 1)->data(Qt::DecorationRole).value<QPixmap>();
    EXPECT_EQ(picture.width(), 100);
    EXPECT_EQ(picture.height(), 50);  // a 60 x 60 picture scaled to 100 x 100, at 50 percent
    form.TrackBar1->setValue(10);
    // At 10 percent the 100-high scaled picture gives a row height of 10.
    EXPECT_EQ(form.DrawGrid->rowHeight(0), 10);
}

TEST_F(CardGroups, AddSymbolSetLoadsAUnitSetOnceAndShowsIt)
{
    const QString sets = QelTest::BinDir() + "Symbol Sets/";
    for (const char* f : {"Sample Units.ust", "Sample Units-u1.BMP", "Sample Units-u2.BMP", "Sample Units-u3.BMP"})
        ASSERT_TRUE(QFile::copy(sets + f, ProgramFolder + f)) << f;
    const int deck = NewCardGroup(CardDeck);
    TGMEAddCards form;
    form.SetupDeck(deck);
    // QueueOpen supplies the answer to the next open-file dialog, so btnAddCardSetClick loads this
    // file without user input.
    Dialogs::QueueOpen(ProgramFolder + "Sample Units.ust");
    form.btnAddCardSetClick();
    ASSERT_EQ(UnitSymbolSets.size(), 2u);
    EXPECT_EQ(form.cmboSet->count(), 2);
    EXPECT_EQ(form.cmboSet->currentIndex(), 1);
    EXPECT_EQ(form.cmboSet->currentText(), "Sample Units.ust");
    EXPECT_EQ(form.CardSet, 1);
    // The loaded set is appended as set 1 and selected, and the grid is rebuilt with one row per
    // symbol of that set.
    EXPECT_EQ(form.DrawGrid->rowCount(), static_cast<int>(UnitSymbolSets[1].Symbols.size()));

    // The same set again, a cancelled dialog and a file of another kind load nothing.
    form.cmboSetChange(0);
    Dialogs::QueueOpen(ProgramFolder + "Sample Units.ust");
    form.btnAddCardSetClick();
    Dialogs::QueueCancel(Dialogs::Kind::Open);
    form.btnAddCardSetClick();
    Dialogs::QueueOpen(ProgramFolder + "Sample Units-u1.BMP");
    form.btnAddCardSetClick();
    EXPECT_EQ(UnitSymbolSets.size(), 2u);
    EXPECT_EQ(form.CardSet, 0);
}

}  // namespace
