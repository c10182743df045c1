// The select-objects window over the sample game: what a fill selects, Ctrl and Shift, a drop
// that draws the selection on top, flips as undo steps that put the window back, sending cards
// away, and the click on a stack that opens it.
#include "GameFormFixture.h"

#include "core/Layer_store.h"
#include "game/Game_objects.h"
#include "game/Game_undo.h"
#include "game/Game_utilities.h"
#include "game/Gme_card_stuff.h"
#include "core/Play_records.h"
#include "game/Replay_recording.h"
#include "play/forms/TGMESelectObjects.h"
#include "state/Game_state.h"
#include "state/View_state.h"

#include "ModalProbe.h"
#include "platform/Message_dialog.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

units_struct& O(int i) { return GameObjects[static_cast<std::size_t>(i)]; }

// The sample game: 3, 4 and 5 Red's stack at (22, 15); 1 Blue's unit alone; the deck's cards 7 to
// 12, card 7 face up on the map at (30, 8).
class SelectObjects : public GameForm {
protected:
    TGMESelectObjects* Open()
    {
        TMainForm* f = CreateWithGame();
        form = f;
        GMESelectObjects = new TGMESelectObjects(f);
        GameData.CurrentTurn = 1;
        SetProgramMode(f, 3);
        ResetReplay();
        return GMESelectObjects;
    }
    void TearDown() override
    {
        GMESelectObjects = nullptr;
        GameForm::TearDown();
    }
    static void Show(TGMESelectObjects* w, const std::vector<int>& objects)
    {
        ShowObjectsAtHex(w, objects, IsValidObject(objects.front()) ? O(objects.front()).location : -1);
        w->show();
    }
    static void Click(TGMESelectObjects* w, int row, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        w->DrawGridMouseDown(Qt::LeftButton, keys, row);
        w->DrawGridMouseUp(Qt::LeftButton, keys, row);
    }

    TMainForm* form = nullptr;
};

TEST_F(SelectObjects, AFillSelectsByWhatItHolds)
{
    TGMESelectObjects* w = Open();
    O(9).faceUp = 1;
    struct Case {
        const char* name;
        std::vector<int> objects;
        std::vector<int> selected;
    } const cases[] = {
        {"two face-down cards: the last", {8, 10}, {10}},
        {"one of two face up: that one", {9, 8}, {9}},
        {"a unit and a card: both", {1, 8}, {1, 8}},
        {"units alone: all", {3, 4, 5}, {3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShowObjectsAtHex(w, c.objects, 0), static_cast<int>(c.objects.size()));
        EXPECT_EQ(SelectedHexObjects, c.selected);
        EXPECT_EQ(w->Press.currentRow, static_cast<int>(c.objects.size()) - 1);
    }
}

TEST_F(SelectObjects, CtrlTogglesShiftAddsTheRangeAndADropDrawsOnTop)
{
    TGMESelectObjects* w = Open();
    Show(w, {3, 4, 5});
    Click(w, 0);
    EXPECT_EQ(SelectedHexObjects, std::vector<int>{3});
    Click(w, 2, Qt::ControlModifier);
    Click(w, 0, Qt::ControlModifier);
    EXPECT_EQ(SelectedHexObjects, std::vector<int>{5});
    Click(w, 1, Qt::ShiftModifier);   // from row 0, the press before
    EXPECT_EQ(SelectedHexObjects, (std::vector<int>{5, 3, 4}));

    Click(w, 1);
    Click(w, 2, Qt::ControlModifier);
    w->DrawGridMouseDown(Qt::LeftButton, Qt::NoModifier, 2);
    w->DrawGridMouseMove(0);
    w->DrawGridMouseUp(Qt::LeftButton, Qt::NoModifier, 0);
    EXPECT_EQ(w->Objects, (std::vector<int>{4, 5, 3}));
    ASSERT_GE(OnMapObjects.size(), 2u);
    EXPECT_EQ(std::vector<int>(OnMapObjects.end() - 2, OnMapObjects.end()), (std::vector<int>{4, 5}));
    EXPECT_TRUE(GameData.GameUndoStack.empty());   // no step and no entry for the drawing order
    EXPECT_TRUE(ReplayEntries.empty());
}

TEST_F(SelectObjects, FlipTurnsCardsAndUnitsWithPartnersAndUndoPutsTheWindowBack)
{
    TGMESelectObjects* w = Open();
    Show(w, {1, 7});   // Blue's unit has no flip partner
    Dialogs::QueueButton(1);   // the card flips; the unit cannot, and the user is told so
    w->btnFlipClick();
    ASSERT_FALSE(Dialogs::Asked().empty());
    EXPECT_EQ(Dialogs::Asked().back().title, QStringLiteral("Flip Unit"));
    EXPECT_TRUE(Dialogs::Asked().back().text.contains(O(1).id)) << Dialogs::Asked().back().text.toStdString();
    EXPECT_EQ(O(7).faceUp, 0);
    ASSERT_EQ(ReplayEntries.size(), 1u);
    EXPECT_EQ(ReplayEntries[0].entryKind, ReplayCardFlip);
    EXPECT_EQ(EntryValue(ReplayEntries[0], 1), -1);
    EXPECT_EQ(ReplayEntries[0].entryObjects, std::vector<int>{7});

    O(3).flipPartner = 0;   // the template
    const int symbol = O(3).symbol;
    Show(w, {3, 4, 5});
    Click(w, 0);
    w->btnFlipClick();
    EXPECT_EQ(O(3).symbol, O(0).symbol);
    EXPECT_EQ(ReplayEntries.back().entryKind, ReplayFlip);
    Click(w, 2, Qt::ControlModifier);
    UndoGameStep(GameUndoRead::Whole);
    EXPECT_EQ(O(3).symbol, symbol);
    EXPECT_EQ(SelectedHexObjects, std::vector<int>{3});
    EXPECT_EQ(w->Press.currentRow, 0);
    EXPECT_EQ(w->Press.previousRow, 2);
    EXPECT_TRUE(w->isVisible());

    SelectedHexObjects.clear();
    const std::size_t steps = GameData.GameUndoStack.size();
    w->btnFlipClick();   // nothing selected: no step
    EXPECT_EQ(GameData.GameUndoStack.size(), steps);

    // Only a unit without a partner chosen: the user is told, and neither a step nor an entry is made.
    const std::size_t entries = ReplayEntries.size(), asked = Dialogs::Asked().size();
    SelectedHexObjects = {1};
    Dialogs::QueueButton(1);
    w->btnFlipClick();
    EXPECT_EQ(GameData.GameUndoStack.size(), steps);
    EXPECT_EQ(ReplayEntries.size(), entries);
    ASSERT_EQ(Dialogs::Asked().size(), asked + 1);
    EXPECT_EQ(Dialogs::Asked().back().title, QStringLiteral("Flip Unit"));
}

TEST_F(SelectObjects, SendingCardsAwayLeavingOneClosesTheWindow)
{
    TGMESelectObjects* w = Open();
    const int at = O(7).location;
    PlaceObjectAtHex(8, at, true);
    PlaceObjectAtHex(9, at, true);
    Show(w, {7, 8, 9});
    Click(w, 1);
    Click(w, 2, Qt::ControlModifier);
    w->PreparePopup(1);
    EXPECT_TRUE(w->popMoveCardsTo->isEnabled());
    EXPECT_FALSE(w->popMoveUnitsTo->isEnabled());
    EXPECT_TRUE(w->popFlipCard->isEnabled());
    ASSERT_EQ(w->popMoveCardsTo->menu()->actions().size(), 2);   // the deck and the hand
    w->popMoveCardsTo->menu()->actions().front()->trigger();
    EXPECT_LT(O(8).location, 0);
    EXPECT_LT(O(9).location, 0);
    EXPECT_EQ(O(7).location, at);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(SelectedHexObjects.empty());
    EXPECT_EQ(GameData.GameUndoStack.back().caption, QStringLiteral("Move cards to deck/hand"));
    EXPECT_EQ(ReplayEntries.back().entryKind, ReplayPickUpCards);
}

TEST_F(SelectObjects, UnitsGoIntoAPoolAndTheRestBeginACombat)
{
    TGMESelectObjects* w = Open();
    Show(w, {3, 4, 5});
    Click(w, 0);
    w->MoveUnitsToPoolClick(0);
    EXPECT_EQ(O(3).forcePool, 0);
    EXPECT_EQ(w->Objects, (std::vector<int>{4, 5}));
    EXPECT_EQ(SelectedHexObjects, (std::vector<int>{4, 5}));
    EXPECT_TRUE(w->isVisible());

    // "Begin Combat" makes the two units the attackers of a new combat at their location.
    w->PreparePopup(0);
    EXPECT_TRUE(w->popBeginCombat->isEnabled());
    EXPECT_TRUE(w->popMoveUnitsTo->isEnabled());
    EXPECT_FALSE(w->popFlipUnit->isEnabled());   // no flip partner
    w->popBeginCombatClick();
    EXPECT_EQ(CombatAttackers, (std::vector<int>{4, 5}));
    EXPECT_TRUE(CombatDefenders.empty());
    EXPECT_EQ(DesignMode, 35);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(SelectedHexObjects.empty());
}

TEST_F(SelectObjects, AClickOnAStackListsItAndAClickOnOnePieceClosesIt)
{
    TGMESelectObjects* w = Open();
    PressAt(form, Loc(22, 15), Qt::LeftButton);
    int x = 0, y = 0;
    GetHexScreenPos(Loc(22, 15), x, y, true);
    form->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
    form->dragDropTimerTimer();
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->Objects.size(), 3u);
    EXPECT_EQ(w->DrawGrid->RowCount(), 3);

    PressAt(form, Loc(20, 14), Qt::LeftButton);   // Red's unit alone
    GetHexScreenPos(Loc(20, 14), x, y, true);
    form->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
    form->dragDropTimerTimer();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(SelectedHexObjects.empty());
}

}  // namespace

namespace {

// Up over the map, the window is a tool window of the main window that does not stay on top, so
// that a question asked meanwhile ("Do you want to save the current game?") is never under it;
// and it is wide enough for its whole caption.
TEST_F(SelectObjects, StaysUnderAQuestionAndShowsItsWholeCaption)
{
    TGMESelectObjects* w = Open();
    Show(w, {3, 4, 5});
    ASSERT_TRUE(w->isVisible());
    EXPECT_FALSE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->windowType(), Qt::Tool);
    EXPECT_EQ(w->parentWidget(), form);
    const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
    EXPECT_GE(w->width(), title.horizontalAdvance(w->windowTitle()) + 60);

    QelTest::SeenModal seen = QelTest::SeeFirstModal([] {
        MessageDlgEx(QStringLiteral("Save Game"), QStringLiteral("Do you want to save the current game?"),
                     QStringLiteral("mtConfirmation"), QStringLiteral("Yes|No|Cancel"));
    });
    EXPECT_EQ(seen.className, QStringLiteral("TWYVMessageForm"));
    // No window of the program stays on top now, so nothing lies over the question.
    for (const QWidget* t : QApplication::topLevelWidgets()) {
        if (t->isVisible()) {
            EXPECT_FALSE(t->windowFlags() & Qt::WindowStaysOnTopHint) << t->objectName().toStdString();
        }
    }
    w->close();
}

}  // namespace
