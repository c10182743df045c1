// What a side may act on and change once the game has begun, worked through the main window over
// the sample game as each side would work it after logging on in the log-on window: another
// side's hidden hand is offered nowhere and shows its faces to its owner alone, the values that
// decide what anyone sees stay fixed without game-master rights, and only a side's own units go
// with its drags, structured moves, pop-up items and attacks.
#include "GameFormFixture.h"

#include "core/Layer_store.h"
#include "core/Play_records.h"
#include "game/Game_objects.h"
#include "game/Game_placing.h"
#include "game/Game_visibility.h"
#include "game/Gme_card_stuff.h"
#include "game/Player_passwords.h"
#include "game/Replay_recording.h"
#include "game/forms/TForcePools.h"
#include "game/forms/TGMEAlliances.h"
#include "game/forms/TGMECardClasses.h"
#include "game/forms/TDsnPnl_PlaceUnits.h"
#include "game/forms/TGMEFlipDefs.h"
#include "game/forms/TGMESetUnitDspOrder.h"
#include "game/forms/TGMEUnits.h"
#include "game/forms/TGme_EditPlayerForm.h"
#include "platform/Dialogs.h"
#include "play/forms/TDsnPnl_Combat.h"
#include "play/forms/TDsnPnl_MoveUnits.h"
#include "play/forms/TDsnPnl_PlaceCards.h"
#include "play/forms/TGMECardSelect.h"
#include "play/forms/TGMEDice.h"
#include "play/forms/TGMEDealCards.h"
#include "play/forms/TGMELocSelUnits.h"
#include "play/forms/TGMESelectCombatUnits.h"
#include "play/forms/TGMESelectObjects.h"
#include "state/Drag_state.h"
#include "state/Game_state.h"
#include "view/Combat_commands.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

namespace {

units_struct& O(int i) { return GameObjects[static_cast<std::size_t>(i)]; }

QStringList Items(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

std::vector<int> Sorted(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

QStringList Rows(const QListWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
}

// The sample game in play: the game master (player 0), Blue (1) with "1st" at (10, 12) and his
// template "Infantry", Red (2) with "7th" at (20, 14) and the stack "2nd" to "4th" at (22, 15);
// Blue's pool "Blue Reinforcements", the deck "Events" (one card face up on the map at (30, 8))
// and "Red Hand".
class PlayerRights : public GameForm {
protected:
    static constexpr int Master = 0, Blue = 1, Red = 2;

    // The main window over the sample game with the windows the program makes at start-up; the
    // game begun (turn 1) unless asked otherwise.
    TMainForm* Open(bool begin = true)
    {
        TMainForm* f = CreateWithGame();
        GMECardClasses = new TGMECardClasses(f);
        GMEUnits = new TGMEUnits(f);
        GMEFlipDefs = new TGMEFlipDefs(f);
        GMESelectObjects = new TGMESelectObjects(f);
        GMELocSelUnits = new TGMELocSelUnits(f);
        GMESelectCombatUnits = new TGMESelectCombatUnits(f);
        DsnPnl_MoveUnits = new TDsnPnl_MoveUnits(f);
        DsnPnl_Combat = new TDsnPnl_Combat(f);
        DsnPnl_PlaceCards = new TDsnPnl_PlaceCards(f);
        DsnPnl_PlaceUnits = new TDsnPnl_PlaceUnits(f);
        GMESetUnitDspOrder = new TGMESetUnitDspOrder(f);
        GMEDice = new TGMEDice(f);
        if (!begin) return f;
        f->Item(QStringLiteral("MM_PlayView"))->trigger();   // the game begins: turn 1
        EXPECT_EQ(GameData.CurrentTurn, 1);
        return f;
    }
    void TearDown() override
    {
        GMECardClasses = nullptr;
        GMEUnits = nullptr;
        GMEFlipDefs = nullptr;
        GMESelectObjects = nullptr;
        GMELocSelUnits = nullptr;
        GMESelectCombatUnits = nullptr;
        DsnPnl_MoveUnits = nullptr;
        DsnPnl_Combat = nullptr;
        DsnPnl_PlaceCards = nullptr;
        DsnPnl_PlaceUnits = nullptr;
        GMESetUnitDspOrder = nullptr;
        GMEDice = nullptr;
        GameForm::TearDown();
    }
    // The names of a submenu of the game pop-up.
    static QStringList Submenu(TMainForm* f, const char* item)
    {
        QStringList names;
        if (QMenu* m = f->Item(QLatin1String(item))->menu())
            for (QAction* a : m->actions()) names << a->text();
        return names;
    }
    static bool Enabled(TMainForm* f, const char* item) { return f->Item(QLatin1String(item))->isEnabled(); }
    // A right press on the location opens the game pop-up there.
    static void PopupAt(TMainForm* f, int location) { PressAt(f, location, Qt::RightButton); }
    // Blue and Red guard their sides with the passwords "blue" and "red".
    static void GuardSides()
    {
        PlayerList[Blue].password = StoredPasswordOf(QStringLiteral("blue"));
        PlayerList[Red].password = StoredPasswordOf(QStringLiteral("red"));
    }
    static QString PasswordOf(int player) { return player == Blue ? QStringLiteral("blue") : player == Red ? QStringLiteral("red") : QString(); }
    // A unit of the owner, a copy of the unit, standing at the location (drawn last there).
    static int CopyOfAt(int unit, int owner, const char* id, int location)
    {
        const int copy = CopyObject(unit, -1);
        O(copy).owner = owner;
        O(copy).id = QLatin1String(id);
        O(copy).location = -1;
        PlaceOrMoveUnits(location, {copy}, PlaceMode::WithoutUndo);
        return copy;
    }
    // A combat fought as the logged-on player fights it: "Begin Combat" in the pop-up over the
    // attackers' location, "Done" in the attackers' window, the units at the defenders' location
    // as defenders, "Roll Dice / Enter Combat"; then "ReOrder" of the side (1 attackers, 2
    // defenders) with its first unit chosen.
    static void ReOrderAfterCombat(TMainForm* f, int attackers, int defenders, int side)
    {
        PopupAt(f, attackers);
        f->Item(QStringLiteral("gmePopStartCombat"))->trigger();
        ASSERT_EQ(DesignMode, ToolPickAttackers);
        GMESelectCombatUnits->btnCloseClick();
        CombatMapPress(f, ToolPickDefenders, defenders);
        Dialogs::QueueModal(1);   // the dice
        DsnPnl_Combat->btnDice->click();
        QListWidget* list = side == 1 ? DsnPnl_Combat->cbAtk : DsnPnl_Combat->cbDef;
        ASSERT_GT(list->count(), 0);
        list->clearSelection();
        list->item(0)->setSelected(true);
        (side == 1 ? DsnPnl_Combat->btnAtkOrd : DsnPnl_Combat->btnDefOrd)->click();
        ASSERT_TRUE(GMESetUnitDspOrder->isVisible());
        ASSERT_EQ(GMESetUnitDspOrder->Location, side == 1 ? attackers : defenders);
    }
    static QString NotYours(int unit) { return O(unit).id + QLatin1Char(' ') + O(unit).typeName + QStringLiteral(" is not yours to command."); }
    // A drag in the unit-order window from one row to another, held past the drag timer.
    static void DragRow(TGMESetUnitDspOrder* w, int from, int to)
    {
        QWidget* v = w->DrawGrid->viewport();
        auto send = [v](QEvent::Type type, int row, const TGMESetUnitDspOrder* w) {
            const QPointF at(4, (row - w->DrawGrid->TopRow) * w->DrawGrid->RowHeight + 2);
            QMouseEvent e(type, at, v->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(v, &e);
        };
        send(QEvent::MouseButtonPress, from, w);
        if (w->DragTimer->isActive()) w->DragTimerTimer();   // held past the timer
        send(QEvent::MouseMove, to, w);
        send(QEvent::MouseButtonRelease, to, w);
    }
};

// "Red Hand", made "Hidden to all" and given to Red in the card-groups window, is Red's: Blue is
// offered it in no card window and no pop-up and reads none of its faces; Red and the game master
// read them although they lie face down; a deal into it stays open to Blue.
TEST_F(PlayerRights, AHiddenHandBelongsToItsOwner)
{
    TMainForm* f = Open();
    const int redHand = 1;
    for (int c : {8, 9}) MoveCardToGroup(c, redHand, 0, 0);
    // The game master reads the faces of the cards lying face down.
    const QStringList faces{GetCardName(8), GetCardName(9)};
    ASSERT_FALSE(faces.contains(QStringLiteral("Card (?)")));

    // The game master hides the hand and gives it to Red; he adds an open hand for Blue.
    Dialogs::QueueModal([&](QDialog*) {
        TGMECardClasses* w = GMECardClasses;
        w->rbHandsClick();
        w->lbClassesClick(0);
        EXPECT_TRUE(w->cmboOwner->isEnabled());
        w->cmboPlr->setCurrentIndex(1);
        w->cmboPlrChange(1);
        w->cmboOwner->setCurrentIndex(Red);
        w->cmboOwnerChange(Red);
        w->btnAddClsClick();
        w->cmboOwner->setCurrentIndex(Blue);
        w->cmboOwnerChange(Blue);
        w->btnDoneClick();
        return w->result();
    });
    f->Item(QStringLiteral("MM_Cards"))->trigger();
    ASSERT_EQ(CardContainers.size(), 3u);
    EXPECT_EQ(CardContainers[redHand].visibility, 1);
    EXPECT_EQ(CardContainers[redHand].owner, Red);
    EXPECT_EQ(CardContainers[2].owner, Blue);
    const QString blueHand = CardContainers[2].name;
    ASSERT_FALSE(ReplayEntries.empty());
    bool recorded = false;   // the owner travels with the card-edit entry
    for (const replay_struct& e : ReplayEntries)
        recorded = recorded || (e.entryKind == ReplayCardEdit && EntryValue(e, 1) == redHand && EntryValue(e, 3) == Red &&
                                EntryValue(e, 4) == 1);
    EXPECT_TRUE(recorded);

    struct Viewer {
        int player;
        bool offered;   // Red Hand in the boxes and menus
    };
    for (const Viewer v : {Viewer{Blue, false}, Viewer{Red, true}, Viewer{Master, true}}) {
        SCOPED_TRACE(testing::Message() << "player " << v.player);
        HandOverTo(f, v.player);
        // The place-cards panel's three boxes.
        f->Item(QStringLiteral("MM_PlaceCards"))->trigger();
        ASSERT_EQ(DesignMode, ToolPlaceCards);
        TDsnPnl_PlaceCards* p = DsnPnl_PlaceCards;
        EXPECT_EQ(Items(p->cmboHotCls).contains(QStringLiteral("Red Hand")), v.offered);
        EXPECT_EQ(Items(p->cmboPckUp).contains(QStringLiteral("Red Hand")), v.offered);
        EXPECT_EQ(Items(p->cmboMveCls).contains(QStringLiteral("Red Hand")), v.offered);   // "Events" is current
        // "Add Cards" into the deck: the hand is a source only for those it is open to, with faces.
        QStringList sources, rows;
        Dialogs::QueueModal([&](QDialog* d) {
            auto* w = static_cast<TGMECardSelect*>(d);
            sources = Items(w->cmboCrdSrc);
            const int at = static_cast<int>(sources.indexOf(QStringLiteral("Red Hand")));
            if (at >= 0) {
                w->cmboCrdSrc->setCurrentIndex(at);
                w->cmboCrdSrcChange(at);
                rows = Rows(w->cbCards);
            }
            return -1;
        });
        p->btnAddCrdsClick();
        EXPECT_EQ(sources.contains(QStringLiteral("Red Hand")), v.offered);
        EXPECT_TRUE(sources.contains(blueHand));
        if (v.offered) {
            EXPECT_EQ(rows, faces);
        }
        // The deal offers every hand.
        QStringList hands;
        Dialogs::QueueModal([&](QDialog* d) {
            for (QCheckBox* box : static_cast<TGMEDealCards*>(d)->HandBoxes) hands << box->text();
            return -1;
        });
        p->btnDealClick();
        EXPECT_TRUE(hands.contains(QStringLiteral("Red Hand")));
        p->close();

        // The game pop-up over the card on the map and the stack's window of it.
        PopupAt(f, Loc(30, 8));
        EXPECT_EQ(Submenu(f, "gmePopPickUpCards").contains(QStringLiteral("Red Hand")), v.offered);
        EXPECT_EQ(Submenu(f, "gmePopPickUpAllCards").contains(QStringLiteral("Red Hand")), v.offered);
        EXPECT_FALSE(Submenu(f, "gmePopPickUpAllCards").isEmpty());
    }

    // Blue's pop-up item is the hand's index no longer: what he picks up goes where he chose.
    HandOverTo(f, Blue);
    PopupAt(f, Loc(30, 8));
    const QStringList names = Submenu(f, "gmePopPickUpCards");
    const int at = static_cast<int>(names.indexOf(blueHand));
    ASSERT_GE(at, 0);
    const int card = CardContainers[0].pile.front();
    ASSERT_GE(O(card).location, 0);
    f->Item(QStringLiteral("gmePopPickUpCards"))->menu()->actions()[at]->trigger();
    EXPECT_EQ(O(card).cardGroup, 2);
    EXPECT_LT(O(card).location, 0);
}

// Without game-master rights, once the game has begun, the players editor, the alliances, the
// force pools and the card groups keep what decides what anyone sees; the player's name stays his.
// Before the game begins, and for the game master, they can be changed.
TEST_F(PlayerRights, WhatDecidesSightIsFixedInPlay)
{
    struct Case {
        const char* name;
        int player;
        bool begun;
        bool changes;
    };
    const Case cases[] = {
        {"Blue in play", Blue, true, false},
        {"the game master in play", Master, true, true},
        {"Blue at set-up", Blue, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMainForm* f = Open(c.begun);
        HandOverTo(f, c.player);
        const players_struct before = PlayerList[Blue];

        // "Players": the search ranges and hidden pieces; the name is his.
        bool rangesOn = !c.changes, hiddenOn = !c.changes, nameOn = false;
        Dialogs::QueueModal([&](QDialog* d) {
            auto* w = static_cast<TGme_EditPlayerForm*>(d);
            w->cmboPlr->setCurrentIndex(Blue);
            w->cmboPlrChange();
            w->cbUseHidden->setChecked(true);
            w->cbUseHiddenClick();
            rangesOn = w->UpDown1->isEnabled() && w->UpDown3->isEnabled();
            hiddenOn = w->cbUseHidden->isEnabled();
            nameOn = w->edtPlrNam->isEnabled();
            w->UpDown1->setValue(99);
            w->UpDown3->setValue(99);
            w->edtPlrNam->setText(QStringLiteral("Azure"));
            w->btnDneClick();
            return w->result();
        });
        f->Item(QStringLiteral("MM_EditPlayers"))->trigger();
        EXPECT_EQ(rangesOn, c.changes);
        EXPECT_EQ(hiddenOn, c.changes);
        EXPECT_TRUE(nameOn);
        EXPECT_EQ(PlayerList[Blue].name, QStringLiteral("Azure"));
        EXPECT_EQ(PlayerList[Blue].searchShort, c.changes ? 99 : before.searchShort);
        EXPECT_EQ(PlayerList[Blue].searchLong, c.changes ? 99 : before.searchLong);
        EXPECT_EQ(PlayerList[Blue].useHiddenPieces, c.changes ? 1 : before.useHiddenPieces);

        // "Alliances": no ally is added (one may still be removed).
        Dialogs::QueueModal([&](QDialog* d) {
            auto* w = static_cast<TGMEAlliances*>(d);
            w->lbPotentialDblClick(Red);
            w->btnDneClick();
            return w->result();
        });
        f->Item(QStringLiteral("MM_Alliances"))->trigger();
        const std::vector<int>& allies = GameData.AllianceLists[static_cast<std::size_t>(c.player)].allies;
        EXPECT_EQ(std::find(allies.begin(), allies.end(), Red) != allies.end(), c.changes);

        // "Force Pools": the controller and "Pieces Always Hidden" of Blue's pool.
        bool poolOn = !c.changes;
        Dialogs::QueueModal([&](QDialog* d) {
            auto* w = static_cast<TForcePools*>(d);
            const int row = static_cast<int>(std::find(w->PoolRows.begin(), w->PoolRows.end(), 0) - w->PoolRows.begin());
            if (row < static_cast<int>(w->PoolRows.size())) w->lbPoolsClick(row);
            poolOn = w->cbPoolPlr->isEnabled() && w->cbHiddenPools->isEnabled();
            w->cbHiddenPools->setChecked(true);
            w->cbHiddenPoolsClick(true);
            const int all = w->cbPoolPlr->count() - 1;   // "All Players"
            w->cbPoolPlr->setCurrentIndex(all);
            w->cbPoolPlrChange(all);
            w->btnDoneClick();
            return w->result();
        });
        f->Item(QStringLiteral("MM_EditPools"))->trigger();
        EXPECT_EQ(poolOn, c.changes);
        EXPECT_EQ(GameData.ForcePoolList[0].piecesAlwaysHidden, c.changes ? 1 : 0);
        EXPECT_EQ(GameData.ForcePoolList[0].controller, c.changes ? 200 : Blue);

        // "Cards": the visibility and the owner of Red's hand.
        bool groupOn = !c.changes;
        Dialogs::QueueModal([&](QDialog*) {
            TGMECardClasses* w = GMECardClasses;
            w->rbHandsClick();
            w->lbClassesClick(0);
            groupOn = w->cmboPlr->isEnabled() && w->cmboOwner->isEnabled();
            w->cmboPlr->setCurrentIndex(1);
            w->cmboPlrChange(1);
            w->cmboOwner->setCurrentIndex(Blue);
            w->cmboOwnerChange(Blue);
            w->btnDoneClick();
            return w->result();
        });
        f->Item(QStringLiteral("MM_Cards"))->trigger();
        EXPECT_EQ(groupOn, c.changes);
        EXPECT_EQ(CardContainers[1].visibility, c.changes ? 1 : 0);
        EXPECT_EQ(CardContainers[1].owner, c.changes ? Blue : Red);
        EXPECT_EQ(Dialogs::UnansweredCount(), 0);
    }
}

// "Flip Definitions" (from the units editor) lists the templates the viewer may see: Red is shown
// none of Blue's hidden ones, Blue his own.
TEST_F(PlayerRights, FlipDefinitionsListOnlyWhatTheViewerSees)
{
    TMainForm* f = Open();
    PlayerList[Blue].useHiddenPieces = 1;
    for (const auto& [player, listed] : {std::pair{Red, false}, std::pair{Blue, true}}) {
        SCOPED_TRACE(testing::Message() << "player " << player);
        HandOverTo(f, player);
        QStringList templates;
        Dialogs::QueueModal([](QDialog*) {
            GMEUnits->btnFlipDefsClick();
            return -1;
        });
        Dialogs::QueueModal([&](QDialog*) {
            templates = Rows(GMEFlipDefs->lbUnits);
            for (int r = 0; r < GMEFlipDefs->DrawGrid->rowCount(); ++r)
                for (int c = 0; c < GMEFlipDefs->DrawGrid->columnCount(); ++c)
                    if (const QTableWidgetItem* item = GMEFlipDefs->DrawGrid->item(r, c)) templates << item->text();
            return 1;
        });
        f->Item(QStringLiteral("MM_CreateUnits"))->trigger();
        EXPECT_EQ(Dialogs::UnansweredCount(), 0);
        EXPECT_EQ(templates.join(QLatin1Char('|')).contains(QStringLiteral("Infantry")), listed) << templates.join('|').toStdString();
    }
}

// Red, who sees Blue's unit "1st" (Blue hides nothing), acts on it in no way: a drag leaves it, the
// pop-up over it offers no unit item, and his own stack, joined by it, moves without it in a drag,
// a structured move and an attack; no pool of Blue's is offered to Red.
TEST_F(PlayerRights, ASideActsOnItsOwnUnitsOnly)
{
    TMainForm* f = Open();
    const int blue = Find("1st"), stack = Loc(22, 15);
    const std::vector<int> reds = Sorted({Find("2nd"), Find("3rd"), Find("4th")});
    HandOverTo(f, Red);
    ASSERT_EQ(GetObjectVisibilityToViewer(blue), 2);

    {
        SCOPED_TRACE("a drag of Blue's unit");
        const int from = O(blue).location, to = Loc(12, 12);
        const std::size_t steps = GameData.GameUndoStack.size();
        PressAt(f, from, Qt::LeftButton);
        f->dragDropTimerTimer();
        EXPECT_FALSE(DragActive);
        int x = 0, y = 0;
        GetHexScreenPos(to, x, y, true);
        f->MapWinMouseMove(Qt::NoModifier, x, y);
        f->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
        EXPECT_EQ(O(blue).location, from);
        EXPECT_EQ(GameData.GameUndoStack.size(), steps);
    }
    {
        SCOPED_TRACE("the pop-up over Blue's unit");
        PopupAt(f, O(blue).location);
        for (const char* item : {"gmePopMoveUnits", "gmePopStartCombat", "gmePopEditUnits", "gmePopSendToContainer"})
            EXPECT_FALSE(Enabled(f, item)) << item;
        gmePopSendToBoxClick(f, 0);   // even called, the handler moves none of Blue's units
        EXPECT_GE(O(blue).location, 0);
        EXPECT_EQ(O(blue).forcePool, -1);
    }

    // Blue's unit joins Red's stack.
    PlaceOrMoveUnits(stack, {blue}, PlaceMode::WithoutUndo);
    ASSERT_EQ(O(blue).location, stack);
    {
        SCOPED_TRACE("the pop-up over the stack");
        PopupAt(f, stack);
        EXPECT_TRUE(Enabled(f, "gmePopMoveUnits"));
        EXPECT_FALSE(Enabled(f, "gmePopSendToContainer"));   // Blue's pool is not Red's
        EXPECT_TRUE(Submenu(f, "gmePopSendToContainer").isEmpty());
        EXPECT_EQ(Sorted(PopupObjects), reds);
    }
    {
        SCOPED_TRACE("a drag of the stack");
        const int to = Loc(24, 16);
        PressAt(f, stack, Qt::LeftButton);
        f->dragDropTimerTimer();
        ASSERT_TRUE(DragActive);
        EXPECT_EQ(Sorted(DraggedObjects), reds);
        int x = 0, y = 0;
        GetHexScreenPos(to, x, y, true);
        f->MapWinMouseMove(Qt::NoModifier, x, y);
        f->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
        for (int r : reds) EXPECT_EQ(O(r).location, to);
        EXPECT_EQ(O(blue).location, stack);
        f->UnDoItClick();
        for (int r : reds) EXPECT_EQ(O(r).location, stack);
    }
    {
        SCOPED_TRACE("a structured move from the stack");
        PopupAt(f, stack);
        f->Item(QStringLiteral("gmePopMoveUnits"))->trigger();
        ASSERT_EQ(DesignMode, ToolMoveUnits);
        EXPECT_EQ(Sorted(GMELocSelUnits->Units), reds);
        EXPECT_EQ(Sorted(SelectedUnits), reds);
        for (int i = 0; i < DsnPnl_MoveUnits->unitcb->count(); ++i)
            EXPECT_FALSE(DsnPnl_MoveUnits->unitcb->item(i)->text().startsWith(QStringLiteral("1st")));
        DsnPnl_MoveUnits->close();
    }
    {
        SCOPED_TRACE("an attack from the stack");
        PopupAt(f, stack);
        f->Item(QStringLiteral("gmePopStartCombat"))->trigger();
        ASSERT_EQ(DesignMode, ToolPickAttackers);
        EXPECT_EQ(Sorted(CombatAttackers), reds);
        EXPECT_EQ(Sorted(GMESelectCombatUnits->Objects), reds);
        // Blue's unit is named as a defender, not as an attacker.
        GMESelectCombatUnits->btnCloseClick();
        ASSERT_EQ(DesignMode, ToolPickDefenders);
        CombatMapPress(f, ToolPickDefenders, stack);
        EXPECT_EQ(CombatDefenders.size(), 4u);
        EXPECT_NE(std::find(CombatDefenders.begin(), CombatDefenders.end(), blue), CombatDefenders.end());
        DsnPnl_Combat->close();
    }
    {
        SCOPED_TRACE("the stack's window");
        PressAt(f, stack, Qt::LeftButton);
        int x = 0, y = 0;
        GetHexScreenPos(stack, x, y, true);
        f->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
        f->dragDropTimerTimer();
        ASSERT_TRUE(GMESelectObjects->isVisible());
        const auto& listed = GMESelectObjects->Objects;
        const int row = static_cast<int>(std::find(listed.begin(), listed.end(), blue) - listed.begin());
        ASSERT_LT(row, static_cast<int>(listed.size()));
        GMESelectObjects->DrawGridMouseDown(Qt::LeftButton, Qt::NoModifier, row);
        GMESelectObjects->DrawGridMouseUp(Qt::LeftButton, Qt::NoModifier, row);
        ASSERT_EQ(SelectedHexObjects, std::vector<int>{blue});
        GMESelectObjects->PreparePopup(row);
        EXPECT_FALSE(GMESelectObjects->popMoveUnitsTo->isEnabled());
        EXPECT_FALSE(GMESelectObjects->popBeginCombat->isEnabled());
        GMESelectObjects->MoveUnitsToPoolClick(0);
        EXPECT_EQ(O(blue).forcePool, -1);
        GMESelectObjects->close();
    }
}

// Red reorders stacks in the unit-order window the combat panel's "ReOrder" opens. At his stack
// (22, 15), joined by Blue's "9th", his own units go where he drags them and Blue's unit is not his
// to drag; at the defenders' location, where Blue's "1st" stands with a piece of the game master
// hidden from Red, he moves nothing and the hidden piece keeps its place unlisted. "Clear
// Ordering", which would move every piece of a stack, is offered only to the game master.
TEST_F(PlayerRights, TheUnitOrderMovesTheViewersOwnUnitsOnly)
{
    TMainForm* f = Open();
    GuardSides();
    const int stack = Loc(22, 15), first = Find("1st"), defenders = O(first).location;
    const int ninth = CopyOfAt(first, Blue, "9th", stack);
    const int hidden = CopyOfAt(Find("2nd"), Master, "GM1", defenders);
    PlayerList[Master].useHiddenPieces = 1;
    PlayerList[Red].searchShort = PlayerList[Red].searchLong = 2;
    HandOverTo(f, Red, PasswordOf(Red));
    ASSERT_EQ(GetObjectVisibilityToViewer(hidden), 0);
    ASSERT_EQ(GetObjectVisibilityToViewer(ninth), 2);
    ASSERT_EQ(GetObjectVisibilityToViewer(first), 2);
    TGMESetUnitDspOrder* w = GMESetUnitDspOrder;
    auto placeOf = [](int o) {
        const auto& list = HexObjects[static_cast<std::size_t>(O(o).location)];
        return static_cast<int>(std::find(list.begin(), list.end(), o) - list.begin());
    };

    ReOrderAfterCombat(f, stack, defenders, 1);
    const std::vector<int> listed = w->Units;
    ASSERT_EQ(listed.size(), 4u);   // Red's three, then Blue's
    ASSERT_EQ(listed.back(), ninth);
    EXPECT_FALSE(w->btnClrPlrOrd->isEnabled());
    {
        SCOPED_TRACE("Blue's unit dragged to the top: refused");
        const std::size_t asked = Dialogs::Asked().size();
        Dialogs::QueueButton(1);
        DragRow(w, 3, 0);
        ASSERT_EQ(Dialogs::Asked().size(), asked + 1);
        EXPECT_EQ(Dialogs::Asked().back().text, NotYours(ninth));
        EXPECT_EQ(w->Units, listed);
        EXPECT_FALSE(HasCustomStackOrder(stack));
    }
    {
        SCOPED_TRACE("his own first unit dragged onto Blue's row");
        DragRow(w, 0, 3);
        EXPECT_EQ(w->Units, (std::vector<int>{listed[1], listed[2], listed[3], listed[0]}));
        EXPECT_TRUE(HasCustomStackOrder(stack));
        EXPECT_FALSE(w->btnClrPlrOrd->isEnabled()) << "the standard order would move Blue's unit";
        w->btnClrPlrOrdClick();
        EXPECT_TRUE(HasCustomStackOrder(stack));
    }
    w->btnDneClick();
    DsnPnl_Combat->close();
    {
        SCOPED_TRACE("the defenders' location");
        const int hiddenPlace = placeOf(hidden);
        ReOrderAfterCombat(f, stack, defenders, 2);
        ASSERT_EQ(w->Units, std::vector<int>{first});   // the hidden piece is not listed
        Dialogs::QueueButton(1);
        DragRow(w, 0, 0);
        EXPECT_EQ(Dialogs::Asked().back().text, NotYours(first));
        EXPECT_FALSE(HasCustomStackOrder(defenders));
        EXPECT_EQ(placeOf(hidden), hiddenPlace);
        EXPECT_FALSE(w->btnClrPlrOrd->isEnabled());
        w->btnDneClick();
        DsnPnl_Combat->close();
    }
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);

    // The game master commands every piece of the stack: he may give it the standard order.
    HandOverTo(f, Master);
    ReOrderAfterCombat(f, stack, defenders, 1);
    EXPECT_TRUE(w->btnClrPlrOrd->isEnabled());
    w->btnClrPlrOrd->click();
    EXPECT_FALSE(HasCustomStackOrder(stack));
}

// In the stack's window Red drags the pieces he chose to another row: of them only his own go on
// top of the stack; Blue's unit, chosen alone, stays where it is drawn and Red is told why.
TEST_F(PlayerRights, SelectObjectsReordersTheViewersOwnPiecesOnly)
{
    TMainForm* f = Open();
    GuardSides();
    const int stack = Loc(22, 15), blue = Find("1st");
    PlaceOrMoveUnits(stack, {blue}, PlaceMode::WithoutUndo);
    HandOverTo(f, Red, PasswordOf(Red));
    // Blue's unit is drawn first, under Red's.
    std::vector<int> order{blue, Find("2nd"), Find("3rd"), Find("4th")};
    SetStackUnitOrder(stack, order, false);
    PressAt(f, stack, Qt::LeftButton);
    int x = 0, y = 0;
    GetHexScreenPos(stack, x, y, true);
    f->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
    f->dragDropTimerTimer();
    TGMESelectObjects* w = GMESelectObjects;
    ASSERT_TRUE(w->isVisible());
    auto rowOf = [w](int o) { return static_cast<int>(std::find(w->Objects.begin(), w->Objects.end(), o) - w->Objects.begin()); };
    auto drawn = [stack] { return std::vector<int>(HexObjects[static_cast<std::size_t>(stack)].begin(), HexObjects[static_cast<std::size_t>(stack)].end()); };
    auto dragSelection = [w](int from, int to) {
        w->DrawGridMouseDown(Qt::LeftButton, Qt::NoModifier, from);
        w->DrawGridMouseMove(to);
        w->DrawGridMouseUp(Qt::LeftButton, Qt::NoModifier, to);
    };

    struct Case {
        const char* what;
        std::vector<int> chosen;
        std::vector<int> drawnAfter;   // the stack's drawing order afterwards
        bool told;
    };
    const int second = Find("2nd"), third = Find("3rd"), fourth = Find("4th");
    const Case cases[] = {
        {"Blue's unit alone", {blue}, {blue, second, third, fourth}, true},
        {"Blue's unit and Red's second", {blue, second}, {blue, third, fourth, second}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetStackUnitOrder(stack, order, false);
        for (std::size_t i = 0; i < c.chosen.size(); ++i) {   // a click, then Ctrl-clicks
            const Qt::KeyboardModifiers keys = i == 0 ? Qt::NoModifier : Qt::ControlModifier;
            w->DrawGridMouseDown(Qt::LeftButton, keys, rowOf(c.chosen[i]));
            w->DrawGridMouseUp(Qt::LeftButton, keys, rowOf(c.chosen[i]));
        }
        ASSERT_EQ(Sorted(SelectedHexObjects), Sorted(c.chosen));
        const int from = rowOf(c.chosen.back());
        const int to = from == 0 ? static_cast<int>(w->Objects.size()) - 1 : 0;
        const std::size_t asked = Dialogs::Asked().size();
        if (c.told) Dialogs::QueueButton(1);
        dragSelection(from, to);
        EXPECT_EQ(drawn(), c.drawnAfter);
        EXPECT_EQ(Dialogs::Asked().size(), asked + (c.told ? 1 : 0));
        if (c.told) {
            EXPECT_EQ(Dialogs::Asked().back().text, NotYours(blue));
        }
    }
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
    w->close();
}

// "Flip Definitions" changes the viewer's own templates only, to his own templates: Red, who sees
// Blue's "Infantry", can neither set nor clear its flip, nor make his own template flip to it.
TEST_F(PlayerRights, FlipDefinitionsChangeTheViewersOwnTemplatesOnly)
{
    TMainForm* f = Open();
    GuardSides();
    const int infantry = O(Find("1st")).templateIndex;
    ASSERT_GE(infantry, 0);
    const int red = NewObject(ObjectTemplate), redReserve = NewObject(ObjectTemplate);
    for (const auto& [t, name] : {std::pair{red, "Guards"}, std::pair{redReserve, "Reserve"}}) {
        O(t).owner = Red;
        O(t).typeName = QLatin1String(name);
        O(t).symbol = 1;
        O(t).symbolSet = 0;
    }
    O(infantry).flipPartner = -1;

    struct Case {
        const char* what;
        int player;
        int edited, partner;
        bool set, clear;   // the buttons offered
    };
    const Case cases[] = {
        {"Red on Blue's template", Red, infantry, red, false, false},
        {"Red on his own to Blue's", Red, red, infantry, false, true},
        {"Red on his own to his own", Red, red, redReserve, true, true},
        {"the game master on Blue's", Master, infantry, red, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        O(infantry).flipPartner = O(red).flipPartner = -1;
        O(redReserve).flipPartner = infantry;
        HandOverTo(f, c.player, PasswordOf(c.player));
        bool setOn = false, clearOn = false;
        Dialogs::QueueModal([](QDialog*) {
            GMEUnits->btnFlipDefsClick();
            return -1;
        });
        Dialogs::QueueModal([&](QDialog*) {
            TGMEFlipDefs* w = GMEFlipDefs;
            const auto& t = w->Templates;
            const int row = static_cast<int>(std::find(t.begin(), t.end(), c.edited) - t.begin());
            const int chosen = static_cast<int>(std::find(t.begin(), t.end(), c.partner) - t.begin());
            EXPECT_LT(row, static_cast<int>(t.size()));
            EXPECT_LT(chosen, static_cast<int>(t.size()));
            w->DrawGrid->setCurrentCell(row + 1, 1);
            w->lbUnits->setCurrentRow(chosen);
            setOn = w->btnSetDef->isEnabled();
            clearOn = w->btnRemDef->isEnabled();
            w->btnSetDefClick();   // pressed although greyed: the handler refuses too
            w->btnOkClick();
            return w->result();
        });
        f->Item(QStringLiteral("MM_CreateUnits"))->trigger();
        EXPECT_EQ(Dialogs::UnansweredCount(), 0);
        EXPECT_EQ(setOn, c.set);
        EXPECT_EQ(clearOn, c.clear);
        EXPECT_EQ(O(c.edited).flipPartner, c.set ? c.partner : -1);
        // "Clear Definition" of Red's reserve, which flips to Blue's template.
        Dialogs::QueueModal([](QDialog*) {
            GMEUnits->btnFlipDefsClick();
            return -1;
        });
        Dialogs::QueueModal([&](QDialog*) {
            TGMEFlipDefs* w = GMEFlipDefs;
            const auto& t = w->Templates;
            w->DrawGrid->setCurrentCell(static_cast<int>(std::find(t.begin(), t.end(), redReserve) - t.begin()) + 1, 1);
            w->btnRemDefClick();
            w->btnOkClick();
            return w->result();
        });
        f->Item(QStringLiteral("MM_CreateUnits"))->trigger();
        const bool own = c.player == Red || c.player == Master;
        EXPECT_EQ(O(redReserve).flipPartner, own ? -1 : infantry);
    }
}

// Blue's unit "1st" waits off the map in no pool ("Open Units"): in play Red's place-units panel
// does not offer it, with passwords or without; the game master's does.
TEST_F(PlayerRights, PlaceUnitsOffersTheViewersOwnUnitsOnly)
{
    struct Case {
        const char* what;
        bool passwords;
        int player;
        bool offered;
    };
    const Case cases[] = {
        {"Red, no passwords", false, Red, false},
        {"Red, passwords", true, Red, false},
        {"the game master", true, Master, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMainForm* f = Open();
        if (c.passwords) GuardSides();
        const int blue = Find("1st");
        RemoveObjectsFromMap({blue});
        HandOverTo(f, c.player, PasswordOf(c.player));
        f->Item(QStringLiteral("MM_PlaceUnits"))->trigger();
        ASSERT_EQ(DesignMode, ToolPlaceUnits);
        TDsnPnl_PlaceUnits* p = DsnPnl_PlaceUnits;
        const int open = p->DrawGrid->rowCount() - 1;   // "Open Units"
        ASSERT_EQ(p->PoolRows.back(), -1);
        p->DrawGrid->setCurrentCell(open, 0);
        p->DrawGridClick();
        const bool listed = std::find(p->ListedUnits.begin(), p->ListedUnits.end(), blue) != p->ListedUnits.end();
        EXPECT_EQ(listed, c.offered);
        // A press on the map places nothing of Blue's for Red.
        PressAt(f, Loc(24, 16), Qt::LeftButton);
        EXPECT_EQ(O(blue).location >= 0, c.offered);
        p->close();
    }
}

}  // namespace
