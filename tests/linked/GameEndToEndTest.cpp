// One game played from start to end through the windows, as new users play it: a game made on
// the sample map from the dashboard, two sides with passwords, hidden pieces and a hidden pool
// each, the pieces placed from the pools, the game saved, closed and opened again, each side
// logged on in the log-on window (a wrong password first) and shown only what it may see in the
// map, the location panel, Select Objects, the combat lists, the line of sight and the units and
// pools windows, a drag of the other side's stack refused, then a walk, a line of sight, the dice,
// a combat, the turn, a hand the game master hides for Blue, a card, the save and the replay as
// each side. Every step goes through a window's handler, a menu item or a press on the map; a
// modal window is worked through the dialog seam as the user would work it; nothing sets the
// player, the turn or the tool itself.
//
// What a side may see is worked out here from where the pieces stand (search ranges 5 and 10,
// measured as the program measures them: the straight distance on the grid of columns and rows,
// rounded up), not asked of the program. The pieces stand where each side has an enemy piece at
// exactly the short range, at exactly the long range and one cell beyond, on different rows and
// columns; each side is checked after every hand-over in the log-on window.
#include "LinkedSteps.h"

#include "core/Hex_layout.h"
#include "core/Program_folders.h"
#include "core/Game_records.h"
#include "game/forms/TForcePools.h"
#include "game/forms/TGMEAddCards.h"
#include "game/forms/TGMECardClasses.h"
#include "game/forms/TGMECreateNew.h"
#include "game/forms/TGMEUnits.h"
#include "game/forms/TGme_EditPlayerForm.h"
#include "platform/Dialogs.h"
#include "render/Renderer.h"
#include "los/forms/TLOSForm.h"
#include "platform/Sound.h"
#include "core/Play_records.h"
#include "game/Replay_recording.h"
#include "play/forms/TDsnPnl_Combat.h"
#include "play/forms/TDsnPnl_MoveUnits.h"
#include "play/forms/TDsnPnl_PlaceCards.h"
#include "play/forms/TGMEDealCards.h"
#include "play/forms/TGMEAdvTrn.h"
#include "play/forms/TGMEDice.h"
#include "play/forms/TGMEReplay.h"
#include "play/forms/TGMESelectCombatUnits.h"
#include "play/forms/TGMESelectObjects.h"
#include "game/forms/TDsnPnl_PlaceUnits.h"
#include "play/forms/TPlrLogOn.h"
#include "state/View_state.h"
#include "symbols/Symbol_sets.h"
#include "view/Document_life.h"
#include "view/Map_commands.h"
#include "game/forms/TSelectSym.h"
#include "view/mapmain.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

constexpr int kShort = 5, kLong = 10;

struct Piece {
    QString id, type;
    int side = 0;      // the player
    int column = 0;    // where it is placed
    int row = 0;
};

struct Side {
    QString name, password, pool;
    int player = -1;
};

// Players 1 and 2 (the game master is player 0). Blue's B1 and B2 form one stack. As placed,
// the nearest Blue piece stands 5 cells from R1, 10 from R2 and 11 from R3, and the nearest Red
// piece 5 cells from Blue's stack, 10 from B3 and 11 from B4: each side sees the first two and
// not the third. (On these places a count of hex steps gives the same distances.)
struct Walk {
    TMainForm* form = nullptr;
    QString file;
    std::vector<Side> sides{{"Blue", "azure", "Blue Pool", 1}, {"Red", "crimson", "Red Pool", 2}};
    std::vector<Piece> pieces{{"B1", "Blue Scouts", 1, 14, 12},  {"B2", "Blue Guard", 1, 14, 12},
                              {"B3", "Blue Lookout", 1, 18, 5},  {"B4", "Blue Depot", 1, 7, 16},
                              {"R1", "Red Cavalry", 2, 18, 15},  {"R2", "Red Archers", 2, 6, 6},
                              {"R3", "Red Reserve", 2, 22, 19}};
    std::vector<int> objects = std::vector<int>(pieces.size(), -1);   // the object of each piece
    int card = -1, cardAt = -1;   // Blue's card played on the map, and where
    int keptCard = -1;            // the card left face down in Blue's hidden hand

    int Location(int column, int row) const { return row * MapData.MapCols + column; }
    const Piece* Named(const char* id) const
    {
        for (const Piece& p : pieces)
            if (p.id == QLatin1String(id)) return &p;
        return nullptr;
    }
    int ObjectOf(const Piece& p) const { return objects[std::size_t(&p - pieces.data())]; }
    int Where(const Piece& p) const { return GameObjects[std::size_t(ObjectOf(p))].location; }
};

QString Texts(const std::vector<std::string>& lines)
{
    QString all;
    for (const std::string& l : lines) all += QString::fromStdString(l) + '\n';
    return all;
}

// The questions nobody answered, for the failure message of a step.
std::string Unanswered()
{
    std::string out;
    for (const Dialogs::Request& r : Dialogs::Asked())
        if (!r.answered)
            out += "\n  unanswered: " + (r.formName.isEmpty() ? r.title + " / " + r.text : r.formName).toStdString();
    return out;
}

// The texts of every shown window of the program: captions, labels, boxes, lists and tables.
std::vector<std::string> ShownTexts()
{
    std::vector<std::string> texts;
    auto add = [&texts](const QString& t) {
        if (!t.isEmpty()) texts.push_back(t.toStdString());
    };
    for (QWidget* w : QApplication::allWidgets()) {
        if (!w->isVisible()) continue;
        if (w->isWindow()) add(w->windowTitle());
        if (auto* l = qobject_cast<QLabel*>(w)) add(l->text());
        else if (auto* e = qobject_cast<QLineEdit*>(w)) add(e->text());
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) add(b->text());
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) add(p->toPlainText());
        else if (auto* t = qobject_cast<QTextEdit*>(w)) add(t->toPlainText());
        else if (auto* c = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i) add(c->itemText(i));
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            for (int i = 0; i < list->count(); ++i) add(list->item(i)->text());
        } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
            for (int r = 0; r < table->rowCount(); ++r)
                for (int c = 0; c < table->columnCount(); ++c)
                    if (table->item(r, c)) add(table->item(r, c)->text());
        }
    }
    return texts;
}

// A modal window the handler opens, worked by `work` (which gets it as its own type).
template <class Form>
void WhenShown(const std::function<void(Form*)>& work)
{
    Dialogs::QueueModal([work](QDialog* dialog) {
        auto* form = qobject_cast<Form*>(dialog);
        EXPECT_NE(form, nullptr) << "another window opened: " << dialog->objectName().toStdString();
        if (form) work(form);
        return dialog->result();
    });
}

void Type(QLineEdit* box, const QString& text)
{
    box->setText(text);
    emit box->textEdited(text);
}

void Tick(QListWidget* list, int row)
{
    list->setCurrentRow(row);
    list->item(row)->setCheckState(Qt::Checked);
}

int RowOf(QListWidget* list, const QString& starts)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().startsWith(starts)) return i;
    return -1;
}

// ---- the steps --------------------------------------------------------------------------------

// The players window: the two sides with their passwords, hidden pieces and search ranges.
void AddTheSides(Walk& w, TGme_EditPlayerForm* players)
{
    for (const Side& s : w.sides) {
        players->btnAddPlr->click();
        ASSERT_EQ(players->ShownPlayer, s.player);
        Type(players->edtPlrNam, s.name);
        Type(players->edtPsw, s.password);
        players->cbUseHidden->click();
        ASSERT_TRUE(players->cbUseHidden->isChecked());
        players->UpDown1->setValue(kShort);
        players->UpDown3->setValue(kLong);
    }
    players->btnDne->click();
}

// The units editor: each piece of the side made with "New", named and given to its side.
void MakeThePieces(Walk& w, int side, TGMEUnits* units)
{
    for (std::size_t i = 0; i < w.pieces.size(); ++i) {
        const Piece& p = w.pieces[i];
        if (p.side != side) continue;
        units->untPlrCombo->setCurrentIndex(p.side);
        WhenShown<TSelectSym>([side](TSelectSym* picker) {   // a symbol of the side's own
            picker->SymLst->setCurrentRow(side);
            picker->SymLstClick();
            picker->OkBtn->click();
        });
        units->btnNewUnit->click();
        ASSERT_GE(units->EditedObject, 0);
        units->untPlrCombo->setCurrentIndex(p.side);
        emit units->untPlrCombo->activated(p.side);
        Type(units->edtID, p.id);
        Type(units->edtTyp, p.type);
        w.objects[i] = units->EditedObject;
    }
    units->btnOk->click();
}

bool Made(const Walk& w, int side)
{
    for (std::size_t i = 0; i < w.pieces.size(); ++i)
        if (w.pieces[i].side == side && w.objects[i] < 0) return false;
    return true;
}

// The groups window: a hidden pool for each side holding that side's pieces; Red's pieces are
// made from this window's "Create New/ Edit".
void MakeThePools(Walk& w, TForcePools* pools)
{
    for (const Side& s : w.sides) {
        if (!Made(w, s.player)) {
            WhenShown<TGMEUnits>([&w, &s](TGMEUnits* units) { MakeThePieces(w, s.player, units); });
            pools->btnNewUnits->click();
            ASSERT_TRUE(Made(w, s.player)) << s.name.toStdString();
        }
        pools->btnFPNew->click();
        Type(pools->edtPoolNam, s.pool);
        pools->cbPoolPlr->setCurrentIndex(pools->cbPoolPlr->findText(s.name));
        emit pools->cbPoolPlr->activated(pools->cbPoolPlr->currentIndex());
        pools->cbHiddenPools->click();
        ASSERT_TRUE(pools->cbHiddenPools->isChecked());
        for (std::size_t i = 0; i < w.pieces.size(); ++i) {
            const Piece& p = w.pieces[i];
            if (p.side != s.player) continue;
            const int row = RowOf(pools->lbAllUnits, p.id + ' ');
            ASSERT_GE(row, 0) << p.id.toStdString();
            Tick(pools->lbAllUnits, row);
        }
        pools->btnAddToPool->click();
    }
    pools->btnDone->click();
}

// "Create New Game": the dashboard with the sample map and unit set, its Players, Units and
// Groups buttons, and Create.
void MakeTheGame(Walk& w)
{
    Dialogs::ResetScript();
    LeaveNothingOpen(w.form);
    WhenShown<TGMECreateNew>([&w](TGMECreateNew* dashboard) {
        Dialogs::QueueOpen(MapsFolder + "Sample.qm3");
        dashboard->btnSetMap->click();
        Dialogs::QueueOpen(SymbolSetsFolder + "Sample Units.ust");
        dashboard->btnAddUntSet->click();
        WhenShown<TGme_EditPlayerForm>([&w](TGme_EditPlayerForm* players) { AddTheSides(w, players); });
        dashboard->btnPlayers->click();
        EXPECT_EQ(dashboard->lblPlayers->text(), "Players: 3");
        WhenShown<TGMEUnits>([&w](TGMEUnits* units) { MakeThePieces(w, w.sides[0].player, units); });
        dashboard->btnAddUnits->click();
        EXPECT_TRUE(Made(w, w.sides[0].player)) << "the dashboard's Units button showed no units editor";
        if (Dialogs::PendingAnswers() > 0) {
            // So that the rest of the walk still runs, the editor the button prepared is shown
            // here as the button should have shown it.
            Dialogs::ResetScript();
            WhenShown<TGMEUnits>([&w](TGMEUnits* units) { MakeThePieces(w, w.sides[0].player, units); });
            Dialogs::ShowModal(GMEUnits);
            dashboard->RefreshDashboard();
        }
        WhenShown<TForcePools>([&w](TForcePools* pools) { MakeThePools(w, pools); });
        dashboard->btnAddPools->click();
        Dialogs::QueueSave(w.file);
        dashboard->btnCreateGame->click();
    });
    w.form->Item("MM_CreateGame")->trigger();
    ASSERT_EQ(GameData.GameActive, 1);
    ASSERT_EQ(PlayerList.size(), 3u);
    ASSERT_EQ(GameData.ForcePoolList.size(), 2u);
    ASSERT_TRUE(Made(w, 1) && Made(w, 2));
    for (std::size_t i = 0; i < w.pieces.size(); ++i) {
        const units_struct& o = GameObjects[std::size_t(w.objects[i])];
        EXPECT_EQ(o.id, w.pieces[i].id);
        EXPECT_EQ(o.owner, w.pieces[i].side);
        EXPECT_EQ(o.forcePool, w.pieces[i].side - 1);
        EXPECT_LT(o.location, 0);
    }
    EXPECT_TRUE(QFile::exists(w.file));
    EXPECT_EQ(Dialogs::UnansweredCount(), 0) << Unanswered();
}

// "Place Units": each side's pool chosen, one piece ticked at a time and placed with a press.
void PlaceFromThePools(Walk& w)
{
    Dialogs::ResetScript();
    w.form->Item("MM_PlaceUnits")->trigger();
    ASSERT_EQ(DesignMode, 30);
    TDsnPnl_PlaceUnits* panel = DsnPnl_PlaceUnits;
    ASSERT_NE(panel, nullptr);
    for (const Side& s : w.sides) {
        int poolRow = -1;
        for (int r = 0; r < panel->DrawGrid->rowCount(); ++r)
            if (panel->PoolRows[std::size_t(r)] == s.player - 1) poolRow = r;
        ASSERT_GE(poolRow, 0) << s.pool.toStdString();
        for (std::size_t i = 0; i < w.pieces.size(); ++i) {
            const Piece& p = w.pieces[i];
            if (p.side != s.player) continue;
            panel->DrawGrid->setCurrentCell(poolRow, 0);
            emit panel->DrawGrid->cellClicked(poolRow, 0);
            panel->btnSelAll->click();   // everything ticked: none
            const int row = RowOf(panel->unitcb, p.id + ' ');
            ASSERT_GE(row, 0) << p.id.toStdString();
            Tick(panel->unitcb, row);
            ASSERT_EQ(PlaceUnitsSelection, std::vector<int>{w.objects[i]});
            ClickOnMap(w.form, w.Location(p.column, p.row), Qt::LeftButton);
            EXPECT_EQ(GameObjects[std::size_t(w.objects[i])].location, w.Location(p.column, p.row)) << p.id.toStdString();
        }
    }
    panel->dneBtn->click();
    EXPECT_EQ(DesignMode, 0);
}

// "Save Game", the main window's "Close", then "Open Game" with its log-on window left unanswered
// at first (the log-on is its own step).
void SaveCloseAndReopen(Walk& w, const std::function<void(TPlrLogOn*)>& logOn)
{
    Dialogs::ResetScript();
    w.form->Item("MM_SaveGame")->trigger();
    Dialogs::QueueButton(2);   // Close asks about the game and the map: saved already
    Dialogs::QueueButton(2);
    w.form->Item("MM_CloseMap")->trigger();
    ASSERT_EQ(GameData.GameActive, 0);
    ASSERT_EQ(MapData.MapLoaded, 0);
    Dialogs::ResetScript();
    Dialogs::QueueOpen(w.file);
    WhenShown<TPlrLogOn>(logOn);
    w.form->Item("MM_OpenGame")->trigger();
    ASSERT_EQ(GameData.GameActive, 1);
    ASSERT_EQ(GameObjects.size() >= w.pieces.size(), true);
}

// The distance the search ranges are measured in: the straight line between the cells on the
// grid of columns and rows, rounded up to whole cells (the smallest k with k * k at least
// dcolumn^2 + drow^2).
int Cells(int a, int b)
{
    const int cols = MapData.MapCols;
    const long long dc = a % cols - b % cols, dr = a / cols - b / cols;
    long long k = 0;
    while (k * k < dc * dc + dr * dr) ++k;
    return int(k);
}

// What the player (a side, or -1 the visitor: the whole table) may see of a piece: 2 whole, 1 as
// a piece, 0 nothing, by the distance from the nearest thing of his on the map.
int Sees(const Walk& w, int player, const Piece& p)
{
    if (player < 0) {
        int least = 2;
        for (const Side& s : w.sides) least = std::min(least, Sees(w, s.player, p));
        return least;
    }
    if (p.side == player) return 2;
    const int here = w.Where(p);
    if (here < 0) return 0;   // off the map
    int best = -1;
    for (const units_struct& o : GameObjects) {
        if (o.owner != player || IsFreeObjectSlot(o.kind) || o.location < 0) continue;
        const int d = Cells(o.location, here);
        if (best < 0 || d < best) best = d;
    }
    return best < 0 ? 0 : best <= kShort ? 2 : best <= kLong ? 1 : 0;
}
int Sees(const Walk& w, const Side& s, const Piece& p) { return Sees(w, s.player, p); }

// The pieces the player may not see at all.
std::vector<const Piece*> HiddenFrom(const Walk& w, int player)
{
    std::vector<const Piece*> hidden;
    for (const Piece& p : w.pieces)
        if (Sees(w, player, p) == 0) hidden.push_back(&p);
    return hidden;
}

// No ID or type of a hidden piece in the text.
void ExpectNoneNamed(const std::vector<const Piece*>& hidden, const QString& text, const char* where)
{
    for (const Piece* p : hidden) {
        EXPECT_FALSE(text.contains(p->id + ' ')) << p->id.toStdString() << " named in " << where << ":\n" << text.toStdString();
        EXPECT_FALSE(text.contains(p->type)) << p->type.toStdString() << " named in " << where << ":\n" << text.toStdString();
    }
}

// The stacks on the map as drawn now: a picture where a piece the player may see stands, none
// where only hidden pieces stand.
void ExpectTheStacksFor(const Walk& w, int player, const char* when)
{
    for (const Piece& p : w.pieces) {
        const int at = w.Where(p);
        if (at < 0) continue;   // removed in the combat
        bool drawn = false;
        for (const Piece& q : w.pieces)
            if (w.Where(q) == at) drawn = drawn || Sees(w, player, q) > 0;
        ASSERT_GT(HexUnitImages.size(), std::size_t(at));
        EXPECT_EQ(!HexUnitImages[std::size_t(at)].empty(), drawn) << p.id.toStdString() << " at " << at << " " << when;
    }
}

// The log-on window as it stands at a hand-over, before anybody types: nobody is logged on and
// the map behind it shows the visitor's view (what every side may see), no name of a piece
// hidden from any side shows in any window.
void ExpectTheVisitorsView(const Walk& w, TPlrLogOn* window)
{
    SCOPED_TRACE("at the hand-over");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GameData.CurrentPlayer, -1);
    ExpectTheStacksFor(w, -1, "while the log-on window is up");
    ExpectNoneNamed(HiddenFrom(w, -1), Texts(ShownTexts()), "the windows at the hand-over");
}

// The log-on window: the side chosen, a wrong password (refused, nobody logged on), the right one.
void LogOnAs(const Side& s, TPlrLogOn* window)
{
    const int index = window->cmboPlr->findText(s.name);
    ASSERT_EQ(index, s.player);
    window->cmboPlr->setCurrentIndex(index);
    emit window->cmboPlr->activated(index);
    window->ebPsw->setText(s.password + "x");
    window->btnLogIn->click();
    EXPECT_EQ(window->lblInf->text(), "Password incorrect, try again.");
    EXPECT_EQ(GameData.CurrentPlayer, -1);
    window->ebPsw->setText(s.password);
    window->btnLogIn->click();
    EXPECT_EQ(GameData.CurrentPlayer, s.player);
}

// "Player LogOn" from the menu: the hand-over shows the visitor's view, then the side logs on.
void SwitchTo(Walk& w, const Side& s)
{
    Dialogs::ResetScript();
    WhenShown<TPlrLogOn>([&w, &s](TPlrLogOn* window) {
        ExpectTheVisitorsView(w, window);
        LogOnAs(s, window);
    });
    w.form->Item("MM_SwitchPlr")->trigger();
    ASSERT_EQ(GameData.CurrentPlayer, s.player);
}

// The game master logs on (no password) to set up what only he may change during play.
void SwitchToTheGameMaster(Walk& w)
{
    Dialogs::ResetScript();
    WhenShown<TPlrLogOn>([](TPlrLogOn* window) {
        window->cmboPlr->setCurrentIndex(0);
        emit window->cmboPlr->activated(0);
        window->btnLogIn->click();
    });
    w.form->Item("MM_SwitchPlr")->trigger();
    ASSERT_EQ(GameData.CurrentPlayer, 0);
    ASSERT_EQ(PlayerList[0].gameMaster, 1);
}

// The side's map and windows: its own pieces and the enemy pieces within range are drawn and
// listed where they stand; an enemy piece beyond range is neither drawn nor named anywhere.
void ExpectWhatTheSideSees(Walk& w, const Side& s)
{
    SCOPED_TRACE("as " + s.name.toStdString());
    ASSERT_GE(GameData.CurrentPlayer, 0);
    ASSERT_EQ(GameData.CurrentPlayer, s.player);
    const std::vector<const Piece*> hidden = HiddenFrom(w, s.player);
    // Nothing of a hidden piece shows in any window, as the windows stand after the log-on and
    // wherever the pointer was last.
    ExpectNoneNamed(hidden, Texts(ShownTexts()), "the windows at once");
    ExpectTheStacksFor(w, s.player, "after the log-on");
    for (const Piece& p : w.pieces) {
        SCOPED_TRACE(p.id.toStdString());
        const int at = w.Where(p);
        if (at < 0) continue;   // removed in the combat
        // The pointer over the location: the panel lists what is seen there.
        CentreViewOnHex(at);
        RefreshMap(w.form);
        int x = 0, y = 0;
        GetHexScreenPos(at, x, y, true);
        w.form->MapWinMouseMove(Qt::NoModifier, x, y);
        const QString all = Texts(ShownTexts());
        EXPECT_EQ(all.contains(p.id + ' ' + p.type), Sees(w, s, p) > 0) << all.toStdString();
        ExpectNoneNamed(hidden, all, "the location panel");
    }
}

// The objects of the side's pieces that stand at the location and that it may see.
std::vector<int> SeenAt(const Walk& w, int player, int location)
{
    std::vector<int> seen;
    for (const Piece& p : w.pieces)
        if (w.Where(p) == location && Sees(w, player, p) > 0) seen.push_back(w.ObjectOf(p));
    std::sort(seen.begin(), seen.end());
    return seen;
}

std::vector<int> Sorted(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// The first of the side's pieces on the map.
const Piece* FirstOnTheMap(const Walk& w, const Side& s)
{
    for (const Piece& p : w.pieces)
        if (p.side == s.player && w.Where(p) >= 0) return &p;
    return nullptr;
}

// The side's other windows over every place a piece stands: a click lists in Select Objects
// what it sees there and nothing else; a combat begun from its own piece takes as defenders what
// it sees and nothing hidden; the line of sight from its piece reports nothing hidden; the units
// editor (every player of its filter) and the force pools window name nothing hidden. A drag of
// an enemy stack it sees leaves the stack where it stands.
void ExpectTheWindowsKeepTheSecrets(Walk& w, const Side& s)
{
    SCOPED_TRACE("the windows as " + s.name.toStdString());
    Dialogs::ResetScript();
    const std::vector<const Piece*> hidden = HiddenFrom(w, s.player);
    const Piece* own = FirstOnTheMap(w, s);
    ASSERT_NE(own, nullptr);
    const int from = w.Where(*own);
    std::vector<int> places;
    for (const Piece& p : w.pieces)
        if (w.Where(p) >= 0 && std::find(places.begin(), places.end(), w.Where(p)) == places.end()) places.push_back(w.Where(p));

    // Select Objects (a click on one piece alone picks it without the window).
    for (int at : places) {
        SCOPED_TRACE(at);
        ClickOnMap(w.form, at, Qt::LeftButton);
        w.form->dragDropTimerTimer();   // released before the drag timer: a click
        const std::vector<int> seen = SeenAt(w, s.player, at);
        const bool shown = GMESelectObjects && GMESelectObjects->isVisible();
        if (shown) EXPECT_EQ(Sorted(GMESelectObjects->Objects), seen);
        else EXPECT_LT(seen.size(), 2u) << "a click on a stack it sees opened no Select Objects";
        ExpectNoneNamed(hidden, Texts(ShownTexts()), "Select Objects");
        if (shown) GMESelectObjects->close();
    }
    EXPECT_EQ(DesignMode, 0);

    // The combat lists: the side's piece attacks, every enemy place pressed for defenders; the
    // first press takes what is seen there, each press offers what is seen there.
    ClickOnMap(w.form, from, Qt::RightButton);
    w.form->Item("gmePopStartCombat")->trigger();
    ASSERT_EQ(DesignMode, 35);
    GMESelectCombatUnits->btnClose->click();
    ASSERT_EQ(DesignMode, 36);
    std::vector<int> defenders;
    bool first = true;
    for (int at : places) {
        if (at == from) continue;
        bool enemy = false;
        for (const Piece& p : w.pieces) enemy = enemy || (w.Where(p) == at && p.side != s.player);
        if (!enemy) continue;
        ClickOnMap(w.form, at, Qt::LeftButton);
        const std::vector<int> seen = SeenAt(w, s.player, at);
        EXPECT_EQ(GMESelectCombatUnits->isVisible() ? Sorted(GMESelectCombatUnits->Objects) : std::vector<int>{}, seen) << at;
        if (first && !seen.empty()) {
            defenders = seen;
            first = false;
        }
        ExpectNoneNamed(hidden, Texts(ShownTexts()), "the combat lists");
    }
    EXPECT_EQ(Sorted(CombatDefenders), Sorted(defenders));
    DsnPnl_Combat->btnDone->click();
    EXPECT_EQ(DesignMode, 0);

    // The line of sight from the side's piece to every place.
    for (int at : places) {
        if (at == from) continue;
        SCOPED_TRACE(at);
        w.form->Button("SB_LOSPTP")->click();
        ASSERT_EQ(DesignMode, 40);
        ClickOnMap(w.form, from, Qt::LeftButton);
        bool shown = false;
        WhenShown<TLOSForm>([&shown, &hidden](TLOSForm* los) {
            shown = true;
            ExpectNoneNamed(hidden, Texts(ShownTexts()), "the line-of-sight report");
            los->Button1->click();
        });
        ClickOnMap(w.form, at, Qt::LeftButton);
        EXPECT_TRUE(shown) << "no check window";
        w.form->Button("SB_LOSPTP")->click();
        EXPECT_EQ(DesignMode, 0);
    }

    // The units editor, every player of its filter, and the force pools window.
    WhenShown<TGMEUnits>([&hidden](TGMEUnits* units) {
        for (int i = 0; i < units->gmePlrCombo->count(); ++i) {
            units->gmePlrCombo->setCurrentIndex(i);
            emit units->gmePlrCombo->activated(i);
            ExpectNoneNamed(hidden, Texts(ShownTexts()), "the units editor");
        }
        units->btnOk->click();
    });
    w.form->Item("MM_CreateUnits")->trigger();
    WhenShown<TForcePools>([&hidden](TForcePools* pools) {
        ExpectNoneNamed(hidden, Texts(ShownTexts()), "the force pools window");
        pools->btnDone->click();
    });
    w.form->Item("MM_EditPools")->trigger();

    // A drag of an enemy stack the side sees: nothing of it moves.
    for (const Piece& p : w.pieces) {
        if (p.side == s.player || w.Where(p) < 0 || Sees(w, s, p) == 0) continue;
        const int at = w.Where(p);
        const int to = at + 1;
        CentreViewOnHex(at);
        RefreshMap(w.form);
        int x = 0, y = 0;
        GetHexScreenPos(at, x, y, true);
        w.form->MapWinMouseMove(Qt::NoModifier, x, y);
        w.form->MapWinMouseDown(Qt::LeftButton, Qt::NoModifier, x, y);
        w.form->dragDropTimerTimer();
        GetHexScreenPos(to, x, y, true);
        w.form->MapWinMouseMove(Qt::NoModifier, x, y);
        w.form->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
        EXPECT_EQ(w.Where(p), at) << s.name.toStdString() << " dragged " << p.id.toStdString();
        if (GMESelectObjects && GMESelectObjects->isVisible()) GMESelectObjects->close();
        break;
    }
    EXPECT_EQ(DesignMode, 0);
    EXPECT_EQ(Dialogs::UnansweredCount(), 0) << Unanswered();
}

// Where the side's stack of two stands (Blue's B1 and B2).
int StackOf(const Walk& w) { return GameObjects[std::size_t(w.objects[0])].location; }

int At(const Walk& w, const char* id)
{
    for (std::size_t i = 0; i < w.pieces.size(); ++i)
        if (w.pieces[i].id == QLatin1String(id)) return GameObjects[std::size_t(w.objects[i])].location;
    return -1;
}

// B4, which Red does not see, walked one step south from its pop-up menu's "Move Units".
void WalkTheDepot(Walk& w)
{
    Dialogs::ResetScript();
    const Piece& depot = *w.Named("B4");
    const int from = w.Where(depot);
    ClickOnMap(w.form, from, Qt::RightButton);
    w.form->Item("gmePopMoveUnits")->trigger();
    ASSERT_EQ(DesignMode, 32);
    ClickOnMap(w.form, from + MapData.MapCols, Qt::LeftButton);
    EXPECT_EQ(w.Where(depot), from + MapData.MapCols);
    DsnPnl_MoveUnits->close();
    EXPECT_EQ(DesignMode, 0);
}

// The stack walked two steps from its pop-up menu's "Move Units"; the second step undone.
void WalkTheStack(Walk& w)
{
    Dialogs::ResetScript();
    const int from = StackOf(w);
    ClickOnMap(w.form, from, Qt::RightButton);
    w.form->Item("gmePopMoveUnits")->trigger();
    ASSERT_EQ(DesignMode, 32);
    ClickOnMap(w.form, from + 1, Qt::LeftButton);
    ClickOnMap(w.form, from + 2, Qt::LeftButton);
    EXPECT_EQ(GameObjects[std::size_t(w.objects[0])].location, from + 2);
    EXPECT_EQ(GameObjects[std::size_t(w.objects[1])].location, from + 2);
    w.form->UnDoIt->click();
    EXPECT_EQ(GameObjects[std::size_t(w.objects[0])].location, from + 1);
    EXPECT_EQ(GameObjects[std::size_t(w.objects[1])].location, from + 1);
    DsnPnl_MoveUnits->close();
    EXPECT_EQ(DesignMode, 0);
}

// The "v" button, the stack and Red's near piece pressed: the check window shows and its Close
// ends the check; a second press of the button leaves the tool, and a press on the stack then
// lists the stack instead of starting a check.
void CheckALineOfSight(Walk& w)
{
    Dialogs::ResetScript();
    w.form->Button("SB_LOSPTP")->click();
    ASSERT_EQ(DesignMode, 40);
    ClickOnMap(w.form, StackOf(w), Qt::LeftButton);
    EXPECT_EQ(DesignMode, 41);
    bool shown = false;
    WhenShown<TLOSForm>([&shown](TLOSForm* los) {
        shown = true;
        los->Button1->click();
    });
    ClickOnMap(w.form, At(w, "R1"), Qt::LeftButton);
    EXPECT_TRUE(shown) << "no check window";
    w.form->Button("SB_LOSPTP")->click();
    EXPECT_EQ(DesignMode, 0) << "the line-of-sight tool was not left";
    ClickOnMap(w.form, StackOf(w), Qt::LeftButton);
    w.form->dragDropTimerTimer();
    EXPECT_EQ(DesignMode, 0);
    EXPECT_TRUE(GMESelectObjects->isVisible());
    EXPECT_EQ(GMESelectObjects->Objects.size(), 2u);
    GMESelectObjects->close();
    EXPECT_EQ(Dialogs::UnansweredCount(), 0) << Unanswered();
}

// "Roll Dice" from the Game Play menu: one roll, recorded.
void RollTheDice(Walk& w)
{
    Dialogs::ResetScript();
    const std::size_t before = ReplayEntries.size();
    w.form->Item("MM_RollDice")->trigger();
    ASSERT_TRUE(GMEDice->isVisible());
    GMEDice->btnRoll->click();
    ASSERT_EQ(ReplayEntries.size(), before + 1);
    EXPECT_EQ(ReplayEntries.back().entryKind, ReplayDice);
    StopWavePlayback();
    GMEDice->btnDone->click();
    EXPECT_FALSE(GMEDice->isVisible());
}

// Blue's stack attacks Red's near piece: attackers from the pop-up menu, the defender pressed on
// the map, the combat entered; the defender removed and the attackers flipped afterwards.
void RunACombat(Walk& w)
{
    Dialogs::ResetScript();
    const int target = At(w, "R1");
    ClickOnMap(w.form, StackOf(w), Qt::RightButton);
    w.form->Item("gmePopStartCombat")->trigger();
    ASSERT_EQ(DesignMode, 35);
    EXPECT_EQ(CombatAttackers.size(), 2u);
    GMESelectCombatUnits->btnClose->click();
    EXPECT_EQ(DesignMode, 36);
    ClickOnMap(w.form, target, Qt::LeftButton);
    ASSERT_EQ(CombatDefenders, std::vector<int>{w.ObjectOf(*w.Named("R1"))}) << "Red's near piece is not a defender";
    const std::size_t before = ReplayEntries.size();
    Dialogs::QueueModal(1);   // the dice window of the combat
    DsnPnl_Combat->btnDice->click();
    ASSERT_EQ(ReplayEntries.size(), before + 1);
    EXPECT_EQ(ReplayEntries.back().entryKind, ReplayCombatStart);
    ASSERT_TRUE(DsnPnl_Combat->btnDefRem->isEnabled());
    DsnPnl_Combat->cbDef->item(0)->setSelected(true);
    DsnPnl_Combat->btnDefRem->click();
    EXPECT_LT(w.Where(*w.Named("R1")), 0) << "the defender was not removed";
    for (int i = 0; i < DsnPnl_Combat->cbAtk->count(); ++i) DsnPnl_Combat->cbAtk->item(i)->setSelected(true);
    const std::size_t flips = ReplayEntries.size();
    DsnPnl_Combat->btnAtkFlp->click();
    EXPECT_GT(ReplayEntries.size(), flips) << "the flip was not recorded";
    DsnPnl_Combat->btnDone->click();
    EXPECT_EQ(DesignMode, 0);
    EXPECT_EQ(Dialogs::UnansweredCount(), 0) << Unanswered();
}

// "Advance Turn": the window's advance and Ok.
void AdvanceTheTurn(Walk& w)
{
    Dialogs::ResetScript();
    const int turn = GameData.CurrentTurn;
    WhenShown<TGMEAdvTrn>([](TGMEAdvTrn* window) {
        window->btnAdvTrn->click();
        window->Ok->click();
    });
    QAction* advance = w.form->Item("MM_AdvTrn");
    ASSERT_TRUE(advance->isEnabled());
    advance->trigger();
    EXPECT_EQ(GameData.CurrentTurn, turn + 1);
    EXPECT_EQ(Dialogs::UnansweredCount(), 0) << Unanswered();
}

// The card groups and every card: what an undo and the replay must bring back exactly.
using CardsState = std::tuple<std::vector<std::tuple<int, QString, int, int, std::vector<int>>>,
                              std::vector<std::tuple<int, int, int, int, int>>>;
CardsState CardsNow()
{
    CardsState now;
    for (const card_class& g : CardContainers) std::get<0>(now).emplace_back(g.kind, g.name, g.owner, g.visibility, g.pile);
    for (const units_struct& o : GameObjects)
        if (o.kind == 2) std::get<1>(now).emplace_back(o.location, o.faceUp, o.cardGroup, o.symbolSet, o.symbol);
    return now;
}

// The place-cards panel as the user sees it: the group shown, its rows, the selection.
std::tuple<int, int, std::vector<int>, std::vector<int>, int> PanelNow(const TDsnPnl_PlaceCards* p)
{
    return {p->cmboHotCls->currentIndex(), p->CurrentGroup, p->ListedCards, p->SelectedCards, p->DrawGrid->Row()};
}

// The card row pressed and released: that card alone selected.
void PickCardRow(TDsnPnl_PlaceCards* panel, int row)
{
    panel->DrawGridMouseDown(Qt::LeftButton, Qt::NoModifier, row);
    panel->DrawGridMouseUp(Qt::LeftButton, Qt::NoModifier, row);
}

// "Set Deck Composition" for the deck shown: "Create" with the count of every card, "Update Deck".
void ComposeTheDeck(TGMECardClasses* groups, int count)
{
    WhenShown<TGMEAddCards>([count](TGMEAddCards* composition) {
        composition->udGlb->setValue(count);
        composition->btnAddCrds->click();
        composition->btnUpdateDeck->click();
    });
    groups->btnAddCards->click();
}

// "Cards": a deck of one card per symbol of the unit set ("Set Deck Composition", "Create",
// "Update Deck") and a hand named for Blue. "Place Cards": two cards dealt from the deck to the
// hand, the rest of the deck taken away again from "Cards", the hand's second card flipped and
// pressed onto the map; that press undone (the card back in the hand, the panel showing the row it
// showed), and the card placed again.
void PlayACard(Walk& w)
{
    Dialogs::ResetScript();
    WhenShown<TGMECardClasses>([](TGMECardClasses* groups) {
        groups->btnAddCls->click();
        ComposeTheDeck(groups, 1);
        groups->rbHands->click();
        groups->btnAddCls->click();
        Type(groups->edtClsNam, "Blue Hand");
        groups->btnDone->click();
    });
    w.form->Item("MM_Cards")->trigger();
    ASSERT_EQ(CardContainers.size(), 2u);
    EXPECT_EQ(CardContainers[0].name, "Card Deck 1");
    EXPECT_EQ(CardContainers[1].name, "Blue Hand");
    const std::vector<int> deck = CardContainers[0].pile;
    ASSERT_GE(deck.size(), 3u) << "the deck got no cards";

    // Blue may not hide his hand once the game has begun: the game master makes it Blue's own,
    // hidden to all, and Blue logs on again.
    ASSERT_NO_FATAL_FAILURE(SwitchToTheGameMaster(w));
    WhenShown<TGMECardClasses>([&w](TGMECardClasses* groups) {
        groups->rbHands->click();
        ASSERT_EQ(groups->lbClasses->count(), 1);
        groups->lbClasses->setCurrentRow(0);
        emit groups->lbClasses->itemClicked(groups->lbClasses->item(0));
        groups->cmboPlr->setCurrentIndex(1);
        emit groups->cmboPlr->activated(1);
        const int blue = groups->cmboOwner->findText(w.sides[0].name);
        groups->cmboOwner->setCurrentIndex(blue);
        emit groups->cmboOwner->activated(blue);
        groups->btnDone->click();
    });
    w.form->Item("MM_Cards")->trigger();
    EXPECT_EQ(CardContainers[1].visibility, 1);
    EXPECT_EQ(CardContainers[1].owner, w.sides[0].player);
    ASSERT_NO_FATAL_FAILURE(SwitchTo(w, w.sides[0]));

    w.form->Item("MM_PlaceCards")->trigger();
    ASSERT_EQ(DesignMode, 31);
    TDsnPnl_PlaceCards* panel = DsnPnl_PlaceCards;
    ASSERT_EQ(panel->CurrentGroup, 0);
    EXPECT_EQ(panel->ListedCards, deck);
    WhenShown<TGMEDealCards>([](TGMEDealCards* deal) {
        ASSERT_EQ(deal->HandBoxes.size(), 1u);
        deal->HandBoxes[0]->setChecked(true);
        deal->rbDealNum->click();
        deal->udCrds->setValue(2);
        deal->btnDeal->click();
        deal->btnCancel->click();
    });
    panel->btnDeal->click();
    EXPECT_EQ(panel->CurrentGroup, 0) << "the deal changed the group shown";
    EXPECT_EQ(CardContainers[1].pile, (std::vector<int>{deck[0], deck[1]}));
    EXPECT_EQ(CardContainers[0].pile, std::vector<int>(deck.begin() + 2, deck.end()));
    ASSERT_EQ(ReplayEntries.back().entryKind, ReplayDeal);

    // The deck composed anew from "Cards" with the panel open, every count 0: the deck's cards
    // are gone, and so are they from the panel (the hand keeps its two).
    WhenShown<TGMECardClasses>([](TGMECardClasses* groups) {
        ComposeTheDeck(groups, 0);
        groups->btnDone->click();
    });
    w.form->Item("MM_Cards")->trigger();
    ASSERT_EQ(DesignMode, 31);
    EXPECT_TRUE(CardContainers[0].pile.empty());
    EXPECT_EQ(panel->CurrentGroup, 0);
    EXPECT_TRUE(panel->ListedCards.empty()) << "the panel lists cards the deck no longer has";

    panel->cmboHotCls->setCurrentIndex(1);
    ASSERT_EQ(panel->CurrentGroup, 1);
    ASSERT_EQ(panel->ListedCards, (std::vector<int>{deck[0], deck[1]}));
    PickCardRow(panel, 1);
    ASSERT_EQ(panel->SelectedCards, std::vector<int>{deck[1]});
    panel->btnFlipCards->click();
    EXPECT_EQ(GameObjects[std::size_t(deck[1])].faceUp, 1);
    w.card = deck[1];
    w.keptCard = deck[0];
    w.cardAt = w.Location(30, 26);
    const CardsState cards = CardsNow();
    const auto shown = PanelNow(panel);
    const std::size_t entries = ReplayEntries.size();
    ClickOnMap(w.form, w.cardAt, Qt::LeftButton);
    EXPECT_EQ(GameObjects[std::size_t(w.card)].location, w.cardAt);
    EXPECT_EQ(panel->ListedCards, std::vector<int>{deck[0]});
    EXPECT_TRUE(panel->SelectedCards.empty());
    ASSERT_EQ(ReplayEntries.size(), entries + 1);
    EXPECT_EQ(ReplayEntries.back().entryKind, ReplayPlaceCards);

    w.form->UnDoIt->click();
    EXPECT_EQ(CardsNow(), cards) << "the undo did not bring the cards back";
    EXPECT_EQ(PanelNow(panel), shown) << "the undo did not bring the panel back";
    ClickOnMap(w.form, w.cardAt, Qt::LeftButton);
    EXPECT_EQ(GameObjects[std::size_t(w.card)].location, w.cardAt);
    PickCardRow(panel, 0);   // the hand's other card picked, and left unplaced
    panel->close();
    EXPECT_EQ(DesignMode, 0);
    EXPECT_EQ(Dialogs::UnansweredCount(), 0) << Unanswered();
}


// Blue's card where it was placed, face up, still in Blue's hand.
void ExpectTheCardOnTheMap(const Walk& w)
{
    ASSERT_GE(w.card, 0);
    ASSERT_LT(std::size_t(w.card), GameObjects.size());
    const units_struct& c = GameObjects[std::size_t(w.card)];
    EXPECT_EQ(c.kind, 2);
    EXPECT_EQ(c.location, w.cardAt);
    EXPECT_EQ(c.faceUp, 1);
    EXPECT_EQ(c.cardGroup, 1);
}

// "Place Cards" opened again shows nothing picked, and a press on the map places no card.
void PressWithNoCardPicked(Walk& w)
{
    Dialogs::ResetScript();
    w.form->Item("MM_PlaceCards")->trigger();
    ASSERT_EQ(DesignMode, 31);
    EXPECT_TRUE(DsnPnl_PlaceCards->SelectedCards.empty());
    const CardsState cards = CardsNow();
    ClickOnMap(w.form, w.Location(32, 26), Qt::LeftButton);
    EXPECT_EQ(CardsNow(), cards) << "a card nobody picked went onto the map";
    DsnPnl_PlaceCards->close();
    EXPECT_EQ(DesignMode, 0);
}

// What the replay must bring back: every piece's place, owner and names, and the cards.
std::tuple<std::vector<std::tuple<int, int, QString, QString>>, CardsState> PiecesNow()
{
    std::vector<std::tuple<int, int, QString, QString>> all;
    for (const units_struct& o : GameObjects) all.emplace_back(o.location, o.owner, o.id, o.typeName);
    return {all, CardsNow()};
}

// The name on the card's face: its symbol's name.
QString CardFace(int card)
{
    const units_struct& c = GameObjects[std::size_t(card)];
    return UnitSymbolSets[std::size_t(c.symbolSet)].Symbols[std::size_t(c.symbol)].Name;
}

// The replay window run over the reopened game as the side logged on: it plays the log from the
// start and ends where the saved game stands; it names what the side saw and nothing it never
// saw: no piece that stood beyond its range all game, no card of another side's hidden hand.
QString RunTheReplay(Walk& w, const Side& s, const std::vector<const Piece*>& neverSeen, const std::vector<int>& unseenCards)
{
    SCOPED_TRACE("the replay as " + s.name.toStdString());
    Dialogs::ResetScript();
    const auto saved = PiecesNow();
    const std::size_t entries = ReplayEntries.size();
    EXPECT_GT(entries, 0u);
    w.form->Button("sbGmeReplay")->click();
    EXPECT_TRUE(GMEReplay->isVisible());
    GMEReplay->btnReplay->click();
    const QString account = GMEReplay->rptMemo->toPlainText();
    EXPECT_TRUE(account.contains("End of game replay.")) << account.toStdString();
    ExpectNoneNamed(neverSeen, account, "the replay");
    for (int card : unseenCards)
        EXPECT_FALSE(account.contains(CardFace(card))) << CardFace(card).toStdString() << " named in\n" << account.toStdString();
    EXPECT_EQ(PiecesNow(), saved);
    EXPECT_EQ(ReplayEntries.size(), entries);
    GMEReplay->btnDne->click();
    EXPECT_FALSE(GMEReplay->isVisible());
    return account;
}

// "Place Cards" as a side that does not own Blue's hidden hand: the hand is offered in none of
// the panel's boxes, and no card of it is named.
void ExpectTheHandKeptFrom(Walk& w, const Side& s)
{
    SCOPED_TRACE("Place Cards as " + s.name.toStdString());
    Dialogs::ResetScript();
    ASSERT_EQ(CardContainers.size(), 2u);
    const QString hand = CardContainers[1].name;
    w.form->Item("MM_PlaceCards")->trigger();
    ASSERT_EQ(DesignMode, 31);
    TDsnPnl_PlaceCards* panel = DsnPnl_PlaceCards;
    const QString all = Texts(ShownTexts());
    EXPECT_FALSE(all.contains(hand)) << all.toStdString();
    EXPECT_FALSE(all.contains(CardFace(w.keptCard))) << all.toStdString();
    EXPECT_NE(panel->CurrentGroup, 1);
    for (int card : panel->ListedCards) EXPECT_NE(GameObjects[std::size_t(card)].cardGroup, 1) << card;
    panel->close();
    EXPECT_EQ(DesignMode, 0);
}

}  // namespace

TEST(GameEndToEnd, AGameIsMadePlayedSavedAndReplayedThroughTheWindows)
{
    Walk w;
    w.form = MainForm;
    ASSERT_NE(w.form, nullptr);
    w.file = GamesFolder + "Walk.gme";
    const Side& blue = w.sides[0];
    const Side& red = w.sides[1];

    ASSERT_NO_FATAL_FAILURE(MakeTheGame(w));
    ASSERT_NO_FATAL_FAILURE(PlaceFromThePools(w));

    // Saved, closed, reopened; Blue logs on (a wrong password first) and sees what Blue may; at
    // each hand-over the map shows only what both sides may see.
    ASSERT_NO_FATAL_FAILURE(SaveCloseAndReopen(w, [&blue](TPlrLogOn* window) { LogOnAs(blue, window); }));
    for (const Piece* p : HiddenFrom(w, blue.player)) EXPECT_EQ(p->id, "R3") << "a piece hidden from Blue";
    for (const Piece* p : HiddenFrom(w, red.player)) EXPECT_EQ(p->id, "B4") << "a piece hidden from Red";
    ExpectWhatTheSideSees(w, blue);
    ASSERT_NO_FATAL_FAILURE(SwitchTo(w, red));
    ExpectWhatTheSideSees(w, red);
    ASSERT_NO_FATAL_FAILURE(SwitchTo(w, blue));
    ExpectWhatTheSideSees(w, blue);

    // The game begins.
    w.form->Item("MM_PlayView")->trigger();
    ASSERT_EQ(ProgramMode, 3);
    ASSERT_EQ(GameData.CurrentTurn, 1);
    ExpectTheWindowsKeepTheSecrets(w, blue);
    ASSERT_NO_FATAL_FAILURE(SwitchTo(w, red));
    ExpectTheWindowsKeepTheSecrets(w, red);
    ASSERT_NO_FATAL_FAILURE(SwitchTo(w, blue));

    // Blue plays.
    ASSERT_NO_FATAL_FAILURE(WalkTheDepot(w));
    WalkTheStack(w);
    ExpectWhatTheSideSees(w, blue);
    CheckALineOfSight(w);
    RollTheDice(w);
    RunACombat(w);
    AdvanceTheTurn(w);
    ASSERT_NO_FATAL_FAILURE(PlayACard(w));
    ASSERT_NO_FATAL_FAILURE(SwitchTo(w, red));
    ExpectWhatTheSideSees(w, red);
    ExpectTheHandKeptFrom(w, red);
    ASSERT_NO_FATAL_FAILURE(SwitchTo(w, blue));

    // Saved and opened again as Blue; the replay ends where the game was saved, as each side.
    ASSERT_NO_FATAL_FAILURE(SaveCloseAndReopen(w, [&blue](TPlrLogOn* window) { LogOnAs(blue, window); }));
    ExpectWhatTheSideSees(w, blue);
    ExpectTheCardOnTheMap(w);
    PressWithNoCardPicked(w);
    const QString blues = RunTheReplay(w, blue, {w.Named("R3")}, {});
    EXPECT_TRUE(blues.contains(CardFace(w.card))) << "Blue's replay does not name the card Blue placed from his hand";
    ExpectTheCardOnTheMap(w);
    ASSERT_NO_FATAL_FAILURE(SwitchTo(w, red));
    ExpectWhatTheSideSees(w, red);
    // Red never saw B4 (its walk included) nor a face in Blue's hand: the card Blue kept, and
    // the one he took from it onto the map, whose placing the replay tells from the hand.
    RunTheReplay(w, red, {w.Named("B4")}, {w.keptCard, w.card});
    ExpectWhatTheSideSees(w, red);
    ExpectTheCardOnTheMap(w);

    EXPECT_EQ(Dialogs::UnansweredCount(), 0) << Unanswered();
    Dialogs::ResetScript();
}
