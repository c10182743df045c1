// Combat over the sample game, driven as a player drives it: "Begin Combat" from the game pop-up,
// map clicks in the combat tool modes, the selection window's cells and "Done", and the combat
// panel's buttons before and after the combat is entered.
#include "GameFormFixture.h"
#include "core/Layer_store.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_utilities.h"
#include "game/Game_visibility.h"
#include "platform/Dialogs.h"
#include "core/Play_records.h"
#include "game/Replay_recording.h"
#include "play/forms/TDsnPnl_Combat.h"
#include "play/forms/TGMEDice.h"
#include "play/forms/TGMESelectCombatUnits.h"
#include "state/View_state.h"
#include "view/Combat_commands.h"
#include "view/Document_life.h"
#include "view/Map_clicks.h"
#include "render/Renderer.h"

#include "game/forms/TGMESetUnitDspOrder.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Returns a reference into GameObjects so a test can read or set a field of object i in place; the
// index is used unchecked, so callers pass indices from Find or from a loop bounded by
// GameObjects.size().
units_struct& O(int i) { return GameObjects[static_cast<std::size_t>(i)]; }

// Fixture for the combat tests: Open builds the main form with the sample game and the three
// combat forms, and TearDown clears the globals that point at those forms.
class CombatCommands : public GameForm {
protected:
    // The forms are created after the game so each gets the game's main form as parent.
    // ResetReplay runs last, so the replay entries the tests count come only from their own
    // actions.
    TMainForm* Open()
    {
        TMainForm* f = CreateWithGame();
        DsnPnl_Combat = new TDsnPnl_Combat(f);
        GMESelectCombatUnits = new TGMESelectCombatUnits(f);
        GMEDice = new TGMEDice(f);
        GameData.CurrentTurn = 1;
        SetProgramMode(f, 3);
        ResetReplay();
        return f;
    }
    // The three globals are nulled before GameForm::TearDown, so nothing after this test reaches
    // the forms through pointers it left behind.
    void TearDown() override
    {
        DsnPnl_Combat = nullptr;
        GMESelectCombatUnits = nullptr;
        GMEDice = nullptr;
        GameForm::TearDown();
    }
    // The cell of the object in the selection window, ticked or unticked by a click.
    static void Tick(int object)
    {
        // The window lays its objects out in rows of four. Object index i in Objects is at column
        // i % 4, row i / 4; for example, index 5 is column 1, row 1. If the object is not offered,
        // ASSERT_NE fails and returns from Tick before any click.
        const std::vector<int>& objects = GMESelectCombatUnits->Objects;
        const auto it = std::find(objects.begin(), objects.end(), object);
        ASSERT_NE(it, objects.end());
        const int i = static_cast<int>(it - objects.begin());
        GMESelectCombatUnits->DrawGridClick(i % 4, i / 4);
    }
    // Clearing first makes the selection exactly the listed rows, so the panel button clicked next
    // acts on those rows only.
    static void Select(QListWidget* list, const std::vector<int>& rows)
    {
        list->clearSelection();
        for (int r : rows) list->item(r)->setSelected(true);
    }
    // Pairs each highlighted hex with the colour at the same index. Order is kept, so a comparison
    // also checks the order in which locations were highlighted.
    static std::vector<std::pair<int, int>> Highlights()
    {
        std::vector<std::pair<int, int>> h;
        for (std::size_t i = 0; i < MapData.HighlightHexes.size(); ++i)
            h.emplace_back(MapData.HighlightHexes[i], MapData.HighlightColours[i]);
        return h;
    }
    // Counts the replay entries of one kind anywhere in ReplayEntries. It is used where several
    // entries of that kind may follow one another, and ReplayEntries.back() alone would see only
    // the last.
    static int Entries(int kind)
    {
        int n = 0;
        for (const replay_struct& e : ReplayEntries) n += e.entryKind == kind ? 1 : 0;
        return n;
    }
    // Fixed order: the attacker's Remove, Move, Flip and ReOrder, then the defender's four. So
    // {false×4, true×4} reads as "attacker buttons off, defender buttons on".
    static std::vector<bool> AfterCombatEnabled(TDsnPnl_Combat* p)
    {
        std::vector<bool> on;
        for (QPushButton* b : {p->btnAtkRem, p->btnAtkMve, p->btnAtkFlp, p->btnAtkOrd, p->btnDefRem, p->btnDefMve,
                               p->btnDefFlp, p->btnDefOrd})
            on.push_back(b->isEnabled());
        return on;
    }
    // Enabled state of the buttons that add and remove attackers and defenders, in that order.
    // They are on only while the sides are still being chosen.
    static std::vector<bool> ChoosingEnabled(TDsnPnl_Combat* p)
    {
        std::vector<bool> on;
        for (QPushButton* b : {p->btnAddAtk, p->btnXAtk, p->btnAddDef, p->btnXDef}) on.push_back(b->isEnabled());
        return on;
    }
};

// Colour values as HighlightColours stores them; Highlights() results are compared against them
// raw.
constexpr int Green = 0x00FF00;
constexpr int Red = 0x0000FF;

// One combat from "Begin Combat" to its result, step by step: each step acts as the player does
// and checks what he then sees.
TEST_F(CombatCommands, ACombatIsChosenEnteredAndResolvedStepByStep)
{
    TMainForm* f = Open();
    // Loc takes a column and a row. stack holds the three attacking units, seventhAt holds "7th",
    // and blueAt holds "1st".
    const int stack = Loc(22, 15), seventhAt = Loc(20, 14), blueAt = Loc(10, 12);
    const int second = Find("2nd"), third = Find("3rd"), fourth = Find("4th"), seventh = Find("7th"),
              first = Find("1st");
    // Find returns a negative index for a name it does not have, so all five must be found before
    // O() is used with them.
    ASSERT_TRUE(second >= 0 && third >= 0 && fourth >= 0 && seventh >= 0 && first >= 0);
    TDsnPnl_Combat* panel = DsnPnl_Combat;
    TGMESelectCombatUnits* dialog = GMESelectCombatUnits;
    // The second red unit flips to the blue template, so that a flip shows.
    int tmpl = -1;
    // The loop condition also tests tmpl < 0, so the search stops at the first object of kind 4.
    for (int i = 0; i < static_cast<int>(GameObjects.size()) && tmpl < 0; ++i)
        if (O(i).kind == 4) tmpl = i;
    ASSERT_GE(tmpl, 0);
    O(first).flipPartner = tmpl;
    // Symbol 3 differs from the symbol "1st" has before the flip (0, checked after undo), so a
    // flip shows up as a change of symbol.
    O(tmpl).symbol = 3;

    // Each step is a description, an action and a check. The steps share one game and run in
    // order, so each one starts from what the earlier ones left.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::function<void()> check;
    };
    const std::vector<Step> steps = {
        {"Begin Combat on the stack of three: all three attack, the stack is green",
         [&] {
             // A right-button press on the stack opens the game pop-up at that location, and its
             // "Begin Combat" item starts the attacker selection there.
             Press(f, stack, Qt::RightButton);
             f->Item(QStringLiteral("gmePopStartCombat"))->trigger();
         },
         [&] {
             EXPECT_EQ(DesignMode, 35);
             EXPECT_EQ(f->StatusBar->text(), QStringLiteral("Select Attacking Units..."));
             EXPECT_EQ(CombatAttackers, (std::vector<int>{second, third, fourth}));
             EXPECT_EQ(panel->cbAtk->count(), 3);
             EXPECT_EQ(panel->cbAtk->item(0)->text(), GetObjectDescription(second, true, true));
             EXPECT_EQ(Highlights(), (std::vector<std::pair<int, int>>{{stack, Green}}));
             EXPECT_FALSE(dialog->isHidden());
             EXPECT_EQ(dialog->mdeLbl->text(), QStringLiteral("Attackers Loc: ") + QString::number(stack));
             // One flag per offered object: all three units of the starting location are ticked as
             // attackers.
             EXPECT_EQ(dialog->Flags, (std::vector<int>{1, 1, 1}));
             EXPECT_FALSE(panel->isHidden());
             // Before the combat is entered, none of the eight after-combat buttons is on.
             EXPECT_EQ(AfterCombatEnabled(panel), std::vector<bool>(8, false));
         }},
        {"a second location is offered unticked",
         [&] { Press(f, seventhAt); },
         [&] {
             EXPECT_EQ(dialog->Objects, std::vector<int>{seventh});
             EXPECT_EQ(dialog->Flags, std::vector<int>{0});
             EXPECT_EQ(CombatAttackers.size(), 3u);
         }},
        {"the window's Done turns to the defenders",
         [&] { dialog->btnClose->click(); },
         [&] {
             EXPECT_EQ(DesignMode, 36);
             EXPECT_EQ(f->StatusBar->text(), QStringLiteral("Select Defending Units..."));
             EXPECT_TRUE(dialog->isHidden());
         }},
        {"the first defender location is taken whole and is red",
         [&] { Press(f, blueAt); },
         [&] {
             EXPECT_EQ(dialog->mdeLbl->text(), QStringLiteral("Defenders Loc: ") + QString::number(blueAt));
             EXPECT_EQ(CombatDefenders, std::vector<int>{first});
             EXPECT_EQ(Highlights(), (std::vector<std::pair<int, int>>{{stack, Green}, {blueAt, Red}}));
         }},
        {"defenders ticked one by one; where an attacker stands the location stays green",
         [&] {
             // Later locations are added one object at a time by ticking. "2nd" becomes a defender
             // although it is also an attacker, so the window at the stack shows Flags {1, 0, 0},
             // and the stack keeps its green highlight instead of turning red.
             Press(f, seventhAt);
             Tick(seventh);
             Press(f, stack);
             Tick(second);
         },
         [&] {
             EXPECT_EQ(CombatDefenders, (std::vector<int>{first, seventh, second}));
             EXPECT_EQ(dialog->Flags, (std::vector<int>{1, 0, 0}));
             EXPECT_EQ(Highlights(),
                       (std::vector<std::pair<int, int>>{{stack, Green}, {blueAt, Red}, {seventhAt, Red}}));
         }},
        {"removing the middle of three defenders keeps the first and the last",
         [&] {
             // Row 1 is "7th". Removing it also removes the red highlight of seventhAt, since no
             // defender is left there.
             Select(panel->cbDef, {1});
             panel->btnXDef->click();
         },
         [&] {
             EXPECT_EQ(CombatDefenders, (std::vector<int>{first, second}));
             EXPECT_EQ(panel->cbDef->count(), 2);
             EXPECT_EQ(Highlights(), (std::vector<std::pair<int, int>>{{stack, Green}, {blueAt, Red}}));
         }},
        {"removing a defender of the window's location unticks it there",
         [&] {
             // Row 1 is now "2nd", which stands at the window's current location (the stack), so
             // its tick in the window clears too.
             Select(panel->cbDef, {1});
             panel->btnXDef->click();
         },
         [&] {
             EXPECT_EQ(CombatDefenders, std::vector<int>{first});
             EXPECT_EQ(dialog->Flags, (std::vector<int>{0, 0, 0}));
         }},
        {"entering the combat marks both sides, records it once and asks for the dice",
         [&] {
             GMEDice->show();   // open from the menu: it is hidden to be shown modally
             // The scripted answer 1 closes the dice dialog that the click opens modally.
             // Dialogs::Asked records the request, and its form name is checked below.
             Dialogs::QueueModal(1);
             panel->btnDice->click();
         },
         [&] {
             // Entering the combat sets fought on every unit of both sides. "7th", removed before
             // entry, stays at 0.
             for (int u : {second, third, fourth, first}) EXPECT_EQ(O(u).fought, 1) << u;
             EXPECT_EQ(O(seventh).fought, 0);
             // Exactly one combat-start entry is recorded. Its first list holds the attackers and
             // its second the defenders, in the order they were chosen.
             EXPECT_EQ(Entries(ReplayCombatStart), 1);
             const replay_struct& e = ReplayEntries.back();
             EXPECT_EQ(e.entryKind, ReplayCombatStart);
             ASSERT_EQ(e.entryObjectLists.size(), 2u);
             EXPECT_EQ(e.entryObjectLists[0], (std::vector<int>{second, third, fourth}));
             EXPECT_EQ(e.entryObjectLists[1], std::vector<int>{first});
             ASSERT_FALSE(Dialogs::Asked().empty());
             EXPECT_EQ(Dialogs::Asked().back().formName, QStringLiteral("GMEDice"));
             EXPECT_TRUE(GMEDice->isHidden());
             EXPECT_TRUE(dialog->isHidden());
             EXPECT_EQ(AfterCombatEnabled(panel), std::vector<bool>(8, true));
             EXPECT_EQ(ChoosingEnabled(panel), std::vector<bool>(4, false));
             EXPECT_FALSE(panel->btnDice->isEnabled());
             // The tool stays, but its clicks choose nobody any more.
             EXPECT_EQ(DesignMode, 36);
             // Mode 36 is still on after entry, but a click neither reopens the window nor changes
             // the defenders.
             Press(f, seventhAt);
             EXPECT_TRUE(dialog->isHidden());
             EXPECT_EQ(CombatDefenders, std::vector<int>{first});
         }},
        {"a defender flipped is one undo step and one entry",
         [&] {
             Select(panel->cbDef, {0});
             panel->btnDefFlp->click();
         },
         [&] {
             EXPECT_EQ(O(first).symbol, 3);
             EXPECT_EQ(GameData.GameUndoStack.back().caption, QStringLiteral("Flip Units"));
             EXPECT_EQ(GameData.GameUndoStack.back().undoKind, 100);
             EXPECT_EQ(ReplayEntries.back().entryKind, ReplayFlip);
             // Side 2 is the defenders and side 1 the attackers, matching the first argument of
             // BeginCombatUnitSelection in the other tests.
             EXPECT_EQ(ReplayEntries.back().entrySide, 2);
             EXPECT_EQ(ReplayEntries.back().entryObjects, std::vector<int>{first});
         }},
        {"undo takes the flip back alone",
         [&] { f->UnDoItClick(); },
         [&] {
             // Undo restores the symbol only. Location and the fought flag set on entry are
             // unchanged, so the flip was a step of its own.
             EXPECT_EQ(O(first).symbol, 0);
             EXPECT_EQ(O(first).location, blueAt);
             EXPECT_EQ(O(first).fought, 1);
         }},
        {"every attacker removed: off the map, their four buttons off, the defenders' stay",
         [&] {
             // All three attacker rows are removed in one click. A location of -1 takes a unit off
             // the map.
             Select(panel->cbAtk, {0, 1, 2});
             panel->btnAtkRem->click();
         },
         [&] {
             for (int u : {second, third, fourth}) EXPECT_EQ(O(u).location, -1) << u;
             EXPECT_TRUE(CombatAttackers.empty());
             EXPECT_EQ(panel->cbAtk->count(), 0);
             // With the attacker side empty, only its four buttons go off. The defender's stay on
             // because "1st" is still there.
             EXPECT_EQ(AfterCombatEnabled(panel), (std::vector<bool>{false, false, false, false, true, true, true, true}));
             EXPECT_EQ(GameData.GameUndoStack.back().caption, QStringLiteral("Remove Units"));
             EXPECT_EQ(ReplayEntries.back().entryKind, ReplayCombatResult);
             EXPECT_EQ(ReplayEntries.back().entrySide, 1);
             EXPECT_EQ(ReplayEntries.back().entryObjects, (std::vector<int>{second, third, fourth}));
             EXPECT_EQ(Highlights(), (std::vector<std::pair<int, int>>{{blueAt, Red}}));
         }},
        {"undo puts the removed units back on their location and among the attackers",
         [&] { f->UnDoItClick(); },
         [&] {
             for (int u : {second, third, fourth}) EXPECT_EQ(O(u).location, stack) << u;
             EXPECT_EQ(CombatAttackers, (std::vector<int>{second, third, fourth}));
             EXPECT_EQ(panel->cbAtk->count(), 3);
             EXPECT_EQ(AfterCombatEnabled(panel), std::vector<bool>(8, true));
             EXPECT_EQ(Highlights(), (std::vector<std::pair<int, int>>{{stack, Green}, {blueAt, Red}}));
         }},
        {"a defender moved after the combat: every click moves it again, one entry each",
         [&] {
             // Move mode (38) stays on after a click, so each further click moves the unit again.
             // Each move adds one replay entry and one undo step, and the first highlight follows
             // the unit.
             Select(panel->cbDef, {0});
             panel->btnDefMve->click();
             Press(f, blueAt + 1);
             Press(f, blueAt + 2);
         },
         [&] {
             EXPECT_EQ(DesignMode, 38);
             EXPECT_EQ(f->StatusBar->text(), QStringLiteral("Click location to move defending units to."));
             EXPECT_EQ(O(first).location, blueAt + 2);
             EXPECT_EQ(O(first).moved, 1);
             EXPECT_EQ(MapData.HighlightHexes.front(), blueAt + 2);
             EXPECT_EQ(Entries(ReplayCombatMove), 2);
             EXPECT_EQ(ReplayEntries.back().entrySide, 2);
             EXPECT_EQ(ReplayEntries.back().entryLocation, blueAt + 2);
             EXPECT_EQ(GameData.GameUndoStack.back().caption, QStringLiteral("Unit Movement"));
         }},
        {"the sides stay locked until the next combat starts",
         [&] { panel->btnAddAtk->click(); },
         [&] {
             EXPECT_EQ(ChoosingEnabled(panel), std::vector<bool>(4, false));
             BeginCombatUnitSelection(1, seventhAt, true, {});
             EXPECT_EQ(ChoosingEnabled(panel), std::vector<bool>(4, true));
             EXPECT_TRUE(panel->btnDice->isEnabled());
             EXPECT_EQ(CombatAttackers, std::vector<int>{seventh});
             EXPECT_TRUE(CombatDefenders.empty());
             EXPECT_EQ(O(first).fought, 1) << "a new combat leaves the flags of the last";
         }},
        {"Done closes the panel and leaves the tool with its highlights",
         [&] { panel->btnDone->click(); },
         [&] {
             // Done hides both forms and returns to mode 0. The highlight list may keep its
             // length, but every entry is negative.
             EXPECT_TRUE(panel->isHidden());
             EXPECT_TRUE(dialog->isHidden());
             EXPECT_EQ(DesignMode, 0);
             for (int h : MapData.HighlightHexes) EXPECT_LT(h, 0) << "still highlighted";
         }},
    };
    // SCOPED_TRACE labels any failure with the step's description. The action and its check run in
    // order, one step at a time.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        s.check();
    }
    // Every modal form or message asked during the steps had a scripted answer queued.
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
}

// What the selection window offers at a location: cards too, never a piece hidden from the viewer;
// and what the clicks of the after-combat modes do with nothing chosen to move.
TEST_F(CombatCommands, TheWindowOffersCardsAndNoHiddenPieceAndAMoveNeedsUnits)
{
    TMainForm* f = Open();
    const int stack = Loc(22, 15), blueAt = Loc(10, 12), cardAt = Loc(30, 8);
    std::vector<int> cards;
    // Filter 2 is expected to find exactly one object at cardAt, which the window should then
    // offer like a unit.
    GetObjectsAtLocation(cardAt, 2, cards);
    ASSERT_EQ(cards.size(), 1u);
    const int first = Find("1st");

    // A card ticked as a combatant like a unit.
    BeginCombatUnitSelection(1, stack, true, {});
    // Clicking cardAt while the attackers are being chosen offers just that card. Ticking it
    // appends it after the three stack units (list row 3), and ticking it again removes it.
    Press(f, cardAt);
    EXPECT_EQ(GMESelectCombatUnits->Objects, cards);
    Tick(cards[0]);
    EXPECT_EQ(CombatAttackers.back(), cards[0]);
    EXPECT_EQ(DsnPnl_Combat->cbAtk->item(3)->text(), GetObjectDescription(cards[0], true, true));
    Tick(cards[0]);
    EXPECT_EQ(CombatAttackers.size(), 3u);

    // Red logged on, Blue hiding his pieces: the blue unit is neither shown nor taken.
    PlayerList[static_cast<std::size_t>(O(first).owner)].useHiddenPieces = 1;
    RevealAllObjects = 0;
    LogOnAs(f, O(Find("2nd")).owner);
    ASSERT_EQ(GetObjectVisibilityToViewer(first), 0);
    // The change of viewer emptied the combat's sides: Red attacks with his own stack.
    EXPECT_TRUE(CombatAttackers.empty());
    BeginCombatUnitSelection(1, stack, true, {});
    ASSERT_EQ(CombatAttackers.size(), 3u);
    // The hidden unit is neither offered in the window nor taken as a defender. With
    // RevealAllObjects set back to 1, the same call takes it.
    BeginCombatUnitSelection(2, blueAt, false, {});
    EXPECT_TRUE(GMESelectCombatUnits->Objects.empty());
    EXPECT_TRUE(CombatDefenders.empty());
    RevealAllObjects = 1;
    BeginCombatUnitSelection(2, blueAt, false, {});
    EXPECT_EQ(CombatDefenders, std::vector<int>{first});

    // "Done" among the defenders leaves tool mode 37 with nothing selected: a click moves nothing.
    GMESelectCombatUnits->btnClose->click();
    ASSERT_EQ(DesignMode, 37);
    ASSERT_TRUE(SelectedUnits.empty());
    // Sizes are taken before the click at stack+1. In mode 37 with nothing selected, the click
    // adds no undo step and no replay entry.
    const std::size_t steps = GameData.GameUndoStack.size(), entries = ReplayEntries.size();
    Press(f, stack + 1);
    EXPECT_EQ(GameData.GameUndoStack.size(), steps);
    EXPECT_EQ(ReplayEntries.size(), entries);

    // With both sides chosen, Remove and Flip with no entry selected still take a step and record
    // an empty list; an empty side keeps "Roll Dice / Enter Combat" from doing anything.
    Dialogs::QueueModal(1);
    // Both sides are set, so this enters the combat and the queued 1 answers the dice form.
    // Entering adds no undo step: only the two button clicks below make up steps + 2.
    DsnPnl_Combat->btnDiceClick();
    // Each button is clicked with no attacker row selected. It still records an entry of its kind,
    // with an empty object list, and the attackers stay at three.
    for (auto [button, kind] : {std::pair{DsnPnl_Combat->btnAtkRem, ReplayCombatResult},
                                std::pair{DsnPnl_Combat->btnAtkFlp, ReplayFlip}}) {
        DsnPnl_Combat->cbAtk->clearSelection();
        button->click();
        EXPECT_EQ(ReplayEntries.back().entryKind, kind);
        EXPECT_TRUE(ReplayEntries.back().entryObjects.empty());
    }
    EXPECT_EQ(GameData.GameUndoStack.size(), steps + 2);
    EXPECT_EQ(CombatAttackers.size(), 3u);
    // ResetCombatPanel empties both sides. The dice click that follows then asks nothing, and its
    // button stays on.
    ResetCombatPanel(DsnPnl_Combat, {});
    const std::size_t asked = Dialogs::Asked().size();
    DsnPnl_Combat->btnDiceClick();
    EXPECT_EQ(Dialogs::Asked().size(), asked);
    EXPECT_TRUE(DsnPnl_Combat->btnDice->isEnabled());

    // The document closed: its combat goes with it.
    BeginCombatUnitSelection(1, stack, true, {});
    ASSERT_EQ(CombatAttackers.size(), 3u);
    // Closing the document empties the attackers and the panel's list and hides the panel.
    LeaveNothingOpen(f);
    EXPECT_TRUE(CombatAttackers.empty());
    EXPECT_EQ(DsnPnl_Combat->cbAtk->count(), 0);
    EXPECT_TRUE(DsnPnl_Combat->isHidden());
}

// "ReOrder" of a side shows the unit order of the location of its first selected unit.
TEST_F(CombatCommands, ReOrderShowsTheUnitOrderOfTheFirstSelectedAttackersLocation)
{
    TMainForm* f = Open();
    // The ReOrder form is created on the main form here; the fixture's Open does not create it.
    GMESetUnitDspOrder = new TGMESetUnitDspOrder(f);
    const int stack = Loc(22, 15);
    const int second = Find("2nd"), third = Find("3rd"), fourth = Find("4th");
    // "3rd" is listed before "2nd", so row 0, the first selected row, is "3rd". Its location
    // decides what the ReOrder form shows.
    CombatAttackers = {third, second};
    RefreshCombatLists(DsnPnl_Combat, 1);
    Select(DsnPnl_Combat->cbAtk, {0});
    // The combat was never entered, so ReOrder is off, as the first test shows for a fresh combat.
    // It is turned on by hand so the click reaches the handler.
    DsnPnl_Combat->btnAtkOrd->setEnabled(true);
    DsnPnl_Combat->btnAtkOrd->click();
    EXPECT_TRUE(GMESetUnitDspOrder->isVisible());
    EXPECT_EQ(GMESetUnitDspOrder->Location, stack);
    EXPECT_EQ(GMESetUnitDspOrder->Label1->text(), QStringLiteral("Hex: ") + QString::number(stack));
    // The form lists every unit at the location, so it also lists "4th", which is not an attacker.
    EXPECT_EQ(GMESetUnitDspOrder->Units.size(), 3u);
    EXPECT_NE(std::find(GMESetUnitDspOrder->Units.begin(), GMESetUnitDspOrder->Units.end(), fourth), GMESetUnitDspOrder->Units.end());
    EXPECT_NE(f->StatusBar->text(), QStringLiteral("not available yet"));
    // The form is closed through its own Done handler before it is deleted.
    GMESetUnitDspOrder->btnDneClick();
    delete GMESetUnitDspOrder;
}

}  // namespace
