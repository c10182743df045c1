// What the windows show of the pieces follows the player logged on: a piece placed from a hidden
// pool is spotted by the search ranges, and every window that showed a hidden enemy to the game
// master holds nothing of it once the other side has logged on through the log-on window.
#include "GameFormFixture.h"

#include "core/Layer_store.h"
#include "game/Game_objects.h"
#include "game/Game_utilities.h"
#include "game/Game_visibility.h"
#include "game/Gme_card_stuff.h"
#include "game/forms/TGMEUnits.h"
#include "los/forms/TLOSForm.h"
#include "platform/Dialogs.h"
#include "core/Play_records.h"
#include "play/forms/TDsnPnl_Combat.h"
#include "play/forms/TDsnPnl_PlaceCards.h"
#include "game/forms/TDsnPnl_PlaceUnits.h"
#include "play/forms/TGMELocSelUnits.h"
#include "play/forms/TGMESelectCombatUnits.h"
#include "play/forms/TGMESelectObjects.h"
#include "play/forms/TPlrLogOn.h"
#include "game/Game_placing.h"
#include "render/Unit_stacks.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>

namespace {

// The sample game with Red hiding his pieces: his stack of three at (22, 15) ("2nd", "3rd",
// "4th") and his unit at (20, 14) ("7th") lie beyond Blue's long search range (Blue's unit "1st"
// stands at (10, 12)); Blue's reserve "5th" waits in the pool "Blue Reinforcements".
class ViewerWindows : public GameForm {
protected:
    static constexpr int Blue = 1;
    static constexpr int Red = 2;

    TMainForm* Open()
    {
        TMainForm* f = CreateWithGame();
        GMESelectObjects = new TGMESelectObjects(f);
        DsnPnl_Combat = new TDsnPnl_Combat(f);
        GMESelectCombatUnits = new TGMESelectCombatUnits(f);
        DsnPnl_PlaceCards = new TDsnPnl_PlaceCards(f);
        DsnPnl_PlaceUnits = new TDsnPnl_PlaceUnits(f);
        GMELocSelUnits = new TGMELocSelUnits(f);
        GameData.CurrentTurn = 1;
        SetProgramMode(f, 3);
        PlayerList[Red].useHiddenPieces = 1;
        RedrawGamePieces(f);
        return f;
    }
    void TearDown() override
    {
        GMESelectObjects = nullptr;
        DsnPnl_Combat = nullptr;
        GMESelectCombatUnits = nullptr;
        DsnPnl_PlaceCards = nullptr;
        DsnPnl_PlaceUnits = nullptr;
        GMELocSelUnits = nullptr;
        GameForm::TearDown();
    }
    // The log-on window as the log-on command runs it: the player chosen, "Log In", and what the
    // command does once the window has closed.
    static void LogOnThroughTheWindow(TMainForm* f, int player)
    {
        TPlrLogOn w(f);
        w.FormActivate();
        w.cmboPlr->setCurrentIndex(player);
        w.cmboPlrChange();
        w.btnLogInClick();
        ASSERT_EQ(GameData.CurrentPlayer, player);
        ApplyLoggedOnPlayer(f);
    }
    // The pointer over the location: the read-outs and the location panel show it.
    static void PointAt(TMainForm* f, int location)
    {
        CentreViewOnHex(location);
        RefreshMap(f);
        int x = 0, y = 0;
        GetHexScreenPos(location, x, y, true);
        f->MapWinMouseMove(Qt::NoModifier, x, y);
    }
    static QStringList GridTexts(const QTableWidget* grid)
    {
        QStringList texts;
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                if (const QTableWidgetItem* item = grid->item(r, c)) texts << item->text();
        return texts;
    }
    static QStringList ListTexts(const QListWidget* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
        return texts;
    }
    static QStringList ObjectTexts(const std::vector<int>& objects)
    {
        QStringList texts;
        for (int o : objects) texts << GetObjectDescription(o, true, true);
        return texts;
    }
    static bool NamesRedsStack(const QStringList& texts)
    {
        for (const QString& t : texts)
            for (const char* id : {"2nd", "3rd", "4th"})
                if (t.contains(QLatin1String(id))) return true;
        return false;
    }
    // A click on the stack in Game Play: the select-objects window lists it.
    static void ClickStack(TMainForm* f, int location)
    {
        PressAt(f, location, Qt::LeftButton);
        int x = 0, y = 0;
        GetHexScreenPos(location, x, y, true);
        f->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
        f->dragDropTimerTimer();
    }
};

// Blue's reserve placed from his hidden pool at 5, 6, 10 and 11 cells from Red's nearest piece:
// Red spots it by his search ranges (short 5, long 10) as any piece on the map; the piece keeps
// its pool, and while still in the pool it stays hidden from Red and shown to Blue's ally.
TEST_F(ViewerWindows, APiecePlacedFromAHiddenPoolIsSpottedByTheSearchRanges)
{
    TMainForm* f = Open();
    PlayerList[Blue].useHiddenPieces = 1;
    GameData.ForcePoolList[0].piecesAlwaysHidden = 1;
    const int reserve = Find("5th");
    ASSERT_GE(reserve, 0);
    EXPECT_EQ(GetObjectVisibility(reserve, Red), 0);
    GameData.AllianceLists[Red].allies = {Blue};
    EXPECT_EQ(GetObjectVisibility(reserve, Red), 2);
    GameData.AllianceLists[Red].allies.clear();

    struct Case { int distance; int visibility; };
    const Case cases[] = {{5, 2}, {6, 1}, {10, 1}, {11, 0}};
    for (int hidden : {1, 0})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "hidden pool " << hidden << ", distance " << c.distance);
            GameData.ForcePoolList[0].piecesAlwaysHidden = hidden;
            LogOnThroughTheWindow(f, 0);
            f->Item("MM_PlaceUnits")->trigger();
            ASSERT_EQ(DesignMode, 30);
            DsnPnl_PlaceUnits->DrawGrid->setCurrentCell(0, 0);   // "Blue Reinforcements"
            DsnPnl_PlaceUnits->DrawGridClick();
            ASSERT_EQ(PlaceUnitsSelection, std::vector<int>{reserve});
            const int at = Loc(20 - c.distance, 14);   // Red's "7th" stands at (20, 14)
            Press(f, at);
            ASSERT_EQ(GameObjects[std::size_t(reserve)].location, at);
            EXPECT_EQ(GameObjects[std::size_t(reserve)].forcePool, 0);
            EXPECT_TRUE(GetObjectDescription(reserve, false, true).endsWith(QStringLiteral("[Blue Reinforcements]")));
            DsnPnl_PlaceUnits->dneBtnClick();

            LogOnThroughTheWindow(f, Red);
            EXPECT_EQ(GetObjectVisibilityToViewer(reserve), c.visibility);
            PointAt(f, at);
            const bool listed = GridTexts(f->untStatsGrid).join(QLatin1Char('|')).contains(QStringLiteral("5th"));
            EXPECT_EQ(listed, c.visibility != 0);
            EXPECT_EQ(f->Label4->text(), c.visibility != 0 ? QStringLiteral("Have Units") : QStringLiteral("Empty Loc"));
            TakeObjectOffHex(reserve, true);
        }
}

// Each window that lists pieces, filled by the game master with Red's hidden stack, holds none of
// it once Blue has logged on.
TEST_F(ViewerWindows, NoWindowKeepsAHiddenEnemyForTheNextSide)
{
    TMainForm* f = Open();
    const int stack = Loc(22, 15);
    ASSERT_EQ(GetObjectVisibility(Find("2nd"), Blue), 0);

    {
        SCOPED_TRACE("the location panel");
        PointAt(f, stack);
        ASSERT_TRUE(NamesRedsStack(GridTexts(f->untStatsGrid)));
        LogOnThroughTheWindow(f, Blue);
        EXPECT_FALSE(NamesRedsStack(GridTexts(f->untStatsGrid)));
        EXPECT_EQ(f->Label4->text(), QStringLiteral("Empty Loc"));
        EXPECT_TRUE(f->untStatsGrid->isHidden());
    }
    {
        SCOPED_TRACE("the select-objects window");
        LogOnThroughTheWindow(f, 0);
        ClickStack(f, stack);
        ASSERT_TRUE(GMESelectObjects->isVisible());
        ASSERT_TRUE(NamesRedsStack(ObjectTexts(GMESelectObjects->Objects)));
        LogOnThroughTheWindow(f, Blue);
        EXPECT_FALSE(GMESelectObjects->isVisible());
        EXPECT_FALSE(NamesRedsStack(ObjectTexts(GMESelectObjects->Objects)));
        EXPECT_TRUE(SelectedHexObjects.empty());
    }
    {
        SCOPED_TRACE("the combat lists");
        LogOnThroughTheWindow(f, 0);
        ClickStack(f, stack);
        ASSERT_TRUE(GMESelectObjects->isVisible());
        GMESelectObjects->popBeginCombatClick();
        ASSERT_EQ(DesignMode, 35);
        ASSERT_TRUE(NamesRedsStack(ListTexts(DsnPnl_Combat->cbAtk)));
        ASSERT_TRUE(DsnPnl_Combat->isVisible());
        LogOnThroughTheWindow(f, Blue);
        EXPECT_FALSE(NamesRedsStack(ListTexts(DsnPnl_Combat->cbAtk)));
        EXPECT_FALSE(NamesRedsStack(ObjectTexts(CombatAttackers)));
        EXPECT_FALSE(GMESelectCombatUnits->isVisible());
        EXPECT_EQ(DesignMode, 0);
        EXPECT_FALSE(DsnPnl_Combat->isVisible());
    }
    {
        SCOPED_TRACE("the place-cards panel");
        LogOnThroughTheWindow(f, 0);
        // A card of Red's in his hand, which the game master sees in the panel.
        const int card = CardContainers[0].pile.back();
        GameObjects[std::size_t(card)].owner = Red;
        MoveCardToGroup(card, 1, -1, 1);
        f->Item("MM_PlaceCards")->trigger();
        ASSERT_EQ(DesignMode, 31);
        DsnPnl_PlaceCards->cmboHotCls->setCurrentIndex(1);   // "Red Hand"
        ASSERT_EQ(DsnPnl_PlaceCards->ListedCards, std::vector<int>{card});
        ASSERT_TRUE(DsnPnl_PlaceCards->isVisible());
        LogOnThroughTheWindow(f, Blue);
        EXPECT_EQ(DesignMode, 0);
        EXPECT_FALSE(DsnPnl_PlaceCards->isVisible());
    }
    {
        SCOPED_TRACE("the line-of-sight report");
        const auto targets = [](TMainForm* form) {
            TLOSForm w(form, Loc(10, 12), Loc(22, 15));
            FillLosUnitLists(&w, Loc(10, 12), Loc(22, 15));
            QStringList names;
            for (const auto& e : w.TgtList) names << e.name;
            return names;
        };
        LogOnThroughTheWindow(f, 0);
        ASSERT_TRUE(NamesRedsStack(targets(f)));
        LogOnThroughTheWindow(f, Blue);
        EXPECT_EQ(targets(f), QStringList{QStringLiteral("Surface Level")});
    }
}

// "Player LogOn" hands the keyboard over: while the log-on window is up nobody is logged on, and
// the map shows what the visitor may see (Red's hidden stack as nobody but the game master sees
// it), not what the player before saw; the new player then sees his own view.
TEST_F(ViewerWindows, TheHandOverShowsTheVisitorsView)
{
    TMainForm* f = Open();
    const int stack = Loc(22, 15);
    CentreViewOnHex(stack);
    RefreshMap(f);
    const auto shown = [] { return MapWinBitmap->Image().copy(); };
    const auto redsAtStack = [&] {
        int x = 0, y = 0;
        GetHexScreenPos(stack, x, y, true);
        return NamesRedsStack(ObjectTexts(ObjectsAtPoint(AnyObjectKind, x, y)));
    };
    // What each viewer's map looks like, composed here for him alone.
    const auto viewOf = [&](int player) {
        const int before = GameData.CurrentPlayer;
        GameData.CurrentPlayer = player;
        PreDrawAllUnits();
        RefreshMap(f);
        const QImage picture = shown();
        GameData.CurrentPlayer = before;
        PreDrawAllUnits();
        RefreshMap(f);
        return picture;
    };
    const QImage masters = viewOf(0), visitors = viewOf(-1), blues = viewOf(Blue);
    ASSERT_FALSE(masters == visitors);   // the game master's view shows what the visitor's does not
    ASSERT_TRUE(shown() == masters);
    ASSERT_TRUE(redsAtStack());

    QImage underWindow;
    bool redsUnderWindow = true;
    QString label;
    Dialogs::QueueModal([&](QDialog* d) {
        auto* w = static_cast<TPlrLogOn*>(d);
        underWindow = shown();
        redsUnderWindow = redsAtStack();
        label = f->lblGmePlr->text();
        w->cmboPlr->setCurrentIndex(Blue);
        w->cmboPlrChange();
        w->btnLogInClick();
        return w->result();
    });
    f->Item("MM_SwitchPlr")->trigger();
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
    EXPECT_EQ(label, QStringLiteral("Player: Visitor (-1)"));
    EXPECT_TRUE(underWindow == visitors);
    EXPECT_FALSE(redsUnderWindow);
    ASSERT_EQ(GameData.CurrentPlayer, Blue);
    EXPECT_TRUE(shown() == blues);
    EXPECT_FALSE(redsAtStack());
}

// Closing the game leaves no piece of it in the location panel.
TEST_F(ViewerWindows, TheLocationPanelForgetsAClosedGame)
{
    TMainForm* f = Open();
    PointAt(f, Loc(22, 15));
    ASSERT_TRUE(NamesRedsStack(GridTexts(f->untStatsGrid)));
    Dialogs::QueueButton(2);   // the game not saved
    Dialogs::QueueButton(2);   // nor the map (Close always asks)
    f->Item("MM_CloseMap")->trigger();
    ASSERT_EQ(GameData.GameActive, 0);
    EXPECT_FALSE(NamesRedsStack(GridTexts(f->untStatsGrid)));
    EXPECT_TRUE(f->untStatsGrid->isHidden());
}

}  // namespace
