// The replay as each side reads it, run after run in one program: what a side never saw is not
// named, a destination it does not see reads "(out of sight)", and neither an earlier run, a
// log-on nor a reopen of the game changes what the next run tells.
#include "GameFormFixture.h"

#include "core/Layer_store.h"
#include "core/Play_records.h"
#include "game/Game_file.h"
#include "game/Game_objects.h"
#include "game/Game_placing.h"
#include "game/Game_utilities.h"
#include "game/Game_visibility.h"
#include "game/Gme_card_stuff.h"
#include "symbols/Symbol_sets.h"
#include "game/Replay_recording.h"
#include "play/forms/TDsnPnl_PlaceCards.h"
#include "play/forms/TGMEReplay.h"
#include "render/Renderer.h"
#include "platform/Dialogs.h"
#include "state/Drag_state.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>
#include <map>

namespace {

units_struct& O(int i) { return GameObjects[static_cast<std::size_t>(i)]; }

class ReplayViewers : public GameForm {
protected:
    static constexpr int Master = 0, Blue = 1, Red = 2;

    TMainForm* Open()
    {
        TMainForm* f = CreateWithGame();
        GMEReplay = new TGMEReplay(f);
        return f;
    }
    void TearDown() override
    {
        GMEReplay = nullptr;
        GameForm::TearDown();
    }
    // "Rpl", then "Start": the account the run writes.
    static QString Replay(TMainForm* f)
    {
        f->Button(QStringLiteral("sbGmeReplay"))->click();
        EXPECT_TRUE(GMEReplay->isVisible());
        GMEReplay->btnReplay->click();
        const QString account = GMEReplay->rptMemo->toPlainText();
        GMEReplay->btnDne->click();
        return account;
    }
    // A drag of the pieces at from to to, as the user drags them, both ends in view.
    static void Drag(TMainForm* f, int from, int to)
    {
        const int cols = MapData.MapCols;
        CentreViewOnHex((from / cols + to / cols) / 2 * cols + (from % cols + to % cols) / 2);
        RefreshMap(f);
        int x = 0, y = 0;
        GetHexScreenPos(from, x, y, true);
        ASSERT_EQ(PixelToHex(x, y), from);
        f->MapWinMouseMove(Qt::NoModifier, x, y);
        f->MapWinMouseDown(Qt::LeftButton, Qt::NoModifier, x, y);
        f->dragDropTimerTimer();
        ASSERT_TRUE(DragActive);
        GetHexScreenPos(to, x, y, true);
        ASSERT_EQ(PixelToHex(x, y), to);
        f->MapWinMouseMove(Qt::NoModifier, x, y);
        f->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
    }
};

// Red places a card of his hidden hand that lies face down, through the place-cards panel: Red
// and the game master read its face in the replay, Blue reads "Card (?)".
TEST_F(ReplayViewers, TheOwnerOfAHiddenHandReadsHisFaceDownCards)
{
    TMainForm* f = Open();
    DsnPnl_PlaceCards = new TDsnPnl_PlaceCards(f);
    const int redHand = 1, table = Loc(28, 12);
    CardContainers[redHand].visibility = GroupHiddenToAll;
    ASSERT_EQ(CardContainers[redHand].owner, Red);
    const int card = CardContainers[0].pile.back();
    MoveCardToGroup(card, redHand, 0, 0);
    ASSERT_EQ(O(card).faceUp, 0);
    const symbol_data& set = UnitSymbolSets[std::size_t(O(card).symbolSet)];
    const QString face = set.Symbols[std::size_t(O(card).symbol)].Name;
    f->Item(QStringLiteral("MM_PlayView"))->trigger();
    ASSERT_EQ(GameData.CurrentTurn, 1);

    HandOverTo(f, Red);
    f->Item(QStringLiteral("MM_PlaceCards"))->trigger();
    TDsnPnl_PlaceCards* p = DsnPnl_PlaceCards;
    const int at = p->cmboHotCls->findText(QStringLiteral("Red Hand"));
    ASSERT_GE(at, 0);
    p->cmboHotCls->setCurrentIndex(at);
    ASSERT_EQ(p->ListedCards, std::vector<int>{card});
    EXPECT_EQ(GetCardName(card), face);   // the name the panel's row shows him
    p->DrawGridMouseDown(Qt::LeftButton, Qt::NoModifier, 0);
    p->DrawGridMouseUp(Qt::LeftButton, Qt::NoModifier, 0);
    PressAt(f, table, Qt::LeftButton);
    ASSERT_EQ(O(card).location, table);
    ASSERT_EQ(O(card).faceUp, 0);
    p->close();

    const QString placed = QStringLiteral("places cards at loc ") + QString::number(table) + QStringLiteral("...\n");
    struct Viewer {
        int player;
        QString line;
    };
    for (const Viewer& v : {Viewer{Red, face}, Viewer{Master, face}, Viewer{Blue, QStringLiteral("Card (?)")}}) {
        SCOPED_TRACE(testing::Message() << "player " << v.player);
        HandOverTo(f, v.player);
        const QString account = Replay(f);
        EXPECT_TRUE(account.contains(placed + v.line + QStringLiteral("\n"))) << account.toStdString();
        if (v.player == Blue) {
            EXPECT_FALSE(account.contains(face)) << account.toStdString();
        }
    }
    DsnPnl_PlaceCards = nullptr;
}

// Red hides his pieces and moves "7th" three times, far from Blue's only unit "1st" at (10, 12)
// (search ranges 5 and 10): out of Blue's sight at both ends, into it, and out of it again; Green,
// allied to Blue one way (he sees Blue's pieces, Blue not his), hides too and moves his scout 16,
// 12 and 11 cells from "1st"; Red places a card of his hidden hand that lies face up there.
class ReplayAccounts : public ReplayViewers {
protected:
    int green = -1, scout = -1, seventh = -1, card = -1;
    QString file;

    TMainForm* Play()
    {
        TMainForm* f = Open();
        green = AddPlayer();
        PlayerList[static_cast<std::size_t>(green)].name = QStringLiteral("Green");
        GameData.AllianceLists.resize(PlayerList.size());
        GameData.AllianceLists[static_cast<std::size_t>(green)].allies = {Blue};
        for (int p : {Blue, Red, green}) PlayerList[static_cast<std::size_t>(p)].useHiddenPieces = 1;
        scout = NewObject(ObjectUnit);
        O(scout).owner = green;
        O(scout).symbol = 1;
        O(scout).symbolSet = 0;
        O(scout).id = QStringLiteral("1st");
        O(scout).typeName = QStringLiteral("Green Scout");
        PlaceObjectAtHex(scout, Loc(30, 12), true);
        seventh = Find("7th");
        CardContainers[1].visibility = GroupHiddenToAll;  // Red's hand, hidden to all, with a card face up
        card = CardContainers[0].pile.back();
        MoveCardToGroup(card, 1, 0, 1);
        f->Item(QStringLiteral("MM_PlayView"))->trigger();
        EXPECT_EQ(GameData.CurrentTurn, 1);

        HandOverTo(f, Red);
        Drag(f, Loc(20, 14), Loc(24, 12));   // 14 cells from "1st": unseen at both ends
        Drag(f, Loc(24, 12), Loc(14, 12));   // 4 cells: seen where it went
        Drag(f, Loc(14, 12), Loc(26, 12));   // 16 cells: seen where it left only
        EXPECT_EQ(O(seventh).location, Loc(26, 12));
        std::vector<int> cards{card};
        PlaceCardsOnMap(Loc(28, 12), cards);
        HandOverTo(f, green);
        for (int column : {26, 22, 21}) Drag(f, O(scout).location, Loc(column, 12));
        EXPECT_EQ(ReplayEntries.size(), 7u);
        file = GamesFolder + QStringLiteral("Three sides.gme");
        Dialogs::QueueSave(file);
        EXPECT_EQ(SaveGameAs(f), 1);
        return f;
    }
    // A line of Red's moves of "7th" to the location.
    static QString RedMoves(const QString& to) { return QStringLiteral("Player Red moving units to loc ") + to + QStringLiteral("..."); }
    QString Seventh() const { return GetObjectDescription(seventh, false, false); }
};

TEST_F(ReplayAccounts, EachSideReadsWhatItSaw)
{
    TMainForm* f = Play();
    const QString moved = QString::number(Loc(14, 12)), away = QString::number(Loc(26, 12));
    const QString far = QString::number(Loc(24, 12)), placed = QString::number(Loc(28, 12));

    HandOverTo(f, Blue);
    const QString blue = Replay(f);
    EXPECT_TRUE(blue.contains(RedMoves(moved) + QStringLiteral("\n") + Seventh())) << blue.toStdString();
    EXPECT_TRUE(blue.contains(RedMoves(QStringLiteral("(out of sight)")) + QStringLiteral("\n") + Seventh())) << blue.toStdString();
    for (const QString& hidden : {RedMoves(far), RedMoves(away), QStringLiteral("Green"), QStringLiteral("Green Scout")})
        EXPECT_FALSE(blue.contains(hidden)) << hidden.toStdString() << "\n" << blue.toStdString();
    EXPECT_TRUE(blue.contains(QStringLiteral("places cards at loc ") + placed + QStringLiteral("...\nCard (?)")))
        << blue.toStdString();

    // Red and the game master read every move where it went, and Red's card by its face.
    const QString face = GetCardName(card);
    ASSERT_NE(face, QStringLiteral("Card (?)"));
    for (int side : {Red, Master}) {
        SCOPED_TRACE(testing::Message() << "player " << side);
        HandOverTo(f, side);
        const QString all = Replay(f);
        for (const QString& to : {far, moved, away}) EXPECT_TRUE(all.contains(RedMoves(to))) << all.toStdString();
        EXPECT_FALSE(all.contains(QStringLiteral("(out of sight)")));
        EXPECT_TRUE(all.contains(QStringLiteral("places cards at loc ") + placed + QStringLiteral("...\n") + face))
            << all.toStdString();
        if (side == Master) {
            EXPECT_TRUE(all.contains(QStringLiteral("Player Green moving units to loc ") + QString::number(Loc(21, 12))));
        }
    }
}

// Run after run, log-on after log-on, reopen after reopen in one program, each side reads the
// same account; a move saved after a run and an undo is replayed once the game is opened again.
TEST_F(ReplayAccounts, RunAfterRunEachSideReadsTheSame)
{
    TMainForm* f = Play();
    std::map<int, QString> first;
    for (int side : {Master, green, Red, Blue}) {
        HandOverTo(f, side);
        first[side] = Replay(f);
        EXPECT_EQ(Replay(f), first[side]) << "a second run for player " << side;
    }
    const auto logOn = [](int player) {
        Dialogs::QueueModal([player](QDialog* d) {
            auto* w = static_cast<TPlrLogOn*>(d);
            w->cmboPlr->setCurrentIndex(player);
            w->cmboPlrChange();
            w->btnLogInClick();
            return w->result();
        });
    };
    // The game opened again, its save declined, and the side logged on in the log-on window.
    struct Reopen {
        const char* name;
        std::function<void(int)> open;
    };
    const Reopen reopens[] = {
        {"Open Game", [&](int side) {
             AnswerNoToSavingTheGame();
             Dialogs::QueueOpen(file);
             logOn(side);
             OpenGame(f);
         }},
        {"Reopen", [&](int side) {   // the game just opened heads the list
             AnswerNoToSavingTheGame();
             logOn(side);
             f->Item(QStringLiteral("MapA1"))->trigger();
         }},
    };
    for (const Reopen& r : reopens)
        for (int side : {Blue, green, Master, Red}) {
            SCOPED_TRACE(testing::Message() << r.name << " as player " << side);
            r.open(side);
            ASSERT_EQ(GameData.GameFileName, file);
            ASSERT_EQ(GameData.CurrentPlayer, side);
            EXPECT_EQ(Replay(f), first[side]);
            for (int other : {Master, green}) {
                HandOverTo(f, other);
                EXPECT_EQ(Replay(f), first[other]);
            }
            HandOverTo(f, side);
            EXPECT_EQ(Replay(f), first[side]);
        }
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);

    // A run, Red's drag, a save, an undo and a reopen answered "No": the saved move is played.
    HandOverTo(f, Red);
    Replay(f);
    Drag(f, Loc(22, 15), Loc(23, 15));
    ASSERT_EQ(ReplayEntries.size(), 8u);
    f->Item(QStringLiteral("MM_SaveGame"))->trigger();
    f->UnDoItClick();
    ASSERT_EQ(ReplayEntries.size(), 7u);
    reopens[0].open(Master);
    ASSERT_EQ(ReplayEntries.size(), 8u);
    const QString master = Replay(f);
    EXPECT_TRUE(master.startsWith(first[Master].left(first[Master].size() - QStringLiteral("\nEnd of game replay.\n").size())));
    EXPECT_TRUE(master.contains(RedMoves(QString::number(Loc(23, 15))))) << master.toStdString();
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
}

}  // namespace
