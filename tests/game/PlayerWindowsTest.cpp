// The windows a game's players set up and read: the unit display settings, the unit order of a
// location and the game information pages, driven on the sample game as a user drives them.
#include "QelTest.h"

#include "mapedit/Map_undo.h"
#include "core/Program_folders.h"
#include "game/Game_file.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_undo.h"
#include "game/Game_utilities.h"
#include "game/Game_visibility.h"
#include "game/Sample_game.h"
#include "game/forms/TGMEPages.h"
#include "game/forms/TGMESetUnitDspOrder.h"
#include "game/forms/TGMEStackSyms.h"
#include "game/Player_passwords.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Paths.h"
#include "platform/TUpDown.h"
#include "core/Play_records.h"
#include "game/Replay_recording.h"
#include "state/Game_state.h"
#include "state/View_state.h"
#include "symbols/Sample_data.h"
#include "symbols/Symbol_sets.h"
#include "render/Unit_stacks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

using Ints = std::vector<int>;

// The sample game opened as the program opens it, with the program folder's own pictures.
class SampleGameWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeSampleData(ProgramFolder));
        ASSERT_TRUE(MakeSampleGame(ProgramFolder));
        QelTest::ResetProgramState();
        ASSERT_GE(InitProgramFolders(), 0);
        // QFile::copy neither creates the target folder nor writes over an existing file, so the
        // folder is made first; a picture already in place would make the copy, and so the
        // fixture, fail.
        QDir().mkpath(ProgramFolder + "sys images");
        ASSERT_TRUE(QFile::copy(QelTest::BinDir() + "sys images/unselected.bmp", ProgramFolder + "sys images/unselected.bmp"));
        // game_ keeps the full path, so the save-and-reopen tests write back to and read from the
        // same file.
        game_ = GamesFolder + SampleGameName;
        ASSERT_TRUE(LoadGameFile(game_, false, false, false));
        // The loaded game is marked active under its own file name with player 0 logged on; tests
        // that need another viewer, or none, overwrite CurrentPlayer after this.
        GameData.GameActive = 1;
        GameData.GameFileName = game_;
        GameData.CurrentPlayer = 0;
        // The HexObjects built here is what GetObjectsAtLocation and the unit order window read;
        // one test clears it to check that the window then lists nothing.
        RebuildOnMapObjects();   // as the window's open does
    }
    // Makes a NewObject(4) with the given owner and a symbol from set 0, and returns its index;
    // the tests put such indices into templateIndex, drawPriority and the stack-symbol lists.
    int Template(int owner, int symbol)
    {
        const int t = NewObject(4);
        GameObjects[std::size_t(t)].owner = owner;
        GameObjects[std::size_t(t)].symbol = symbol;
        GameObjects[std::size_t(t)].symbolSet = 0;
        return t;
    }
    // Makes a NewObject(1) with owner, symbol from set 0 and template, -1 by default, and places
    // it at the location. Units placed one after another are listed in that order where no
    // priority or custom order applies, as the tests expect {a, b}.
    int Unit(int owner, int symbol, int location, int templ = -1)
    {
        const int u = NewObject(1);
        units_struct& o = GameObjects[std::size_t(u)];
        o.owner = owner;
        o.symbol = symbol;
        o.symbolSet = 0;
        o.templateIndex = templ;
        PlaceObjectAtHex(u, location, true);
        return u;
    }
    QString game_;
};

// Counts the replay entries of one entryKind; the settings test uses it to see how many
// ReplayPlayerSettings entries OK recorded.
int CountEntries(int kind)
{
    return int(std::count_if(ReplayEntries.begin(), ReplayEntries.end(), [&](const replay_struct& e) { return e.entryKind == kind; }));
}

// ---- unit display settings -------------------------------------------------------------------

class StackSyms : public SampleGameWindows {
protected:
    // templates_ is built in the order the window is expected to use: what ListTemplates finds in
    // the sample, then one new template of player 1 and one of player 2. The first test expects
    // three rows, so the sample gives one.
    void SetUp() override
    {
        SampleGameWindows::SetUp();
        std::vector<int> partners;
        ListTemplates(templates_, partners);
        templates_.push_back(Template(1, 1));
        templates_.push_back(Template(2, 2));
        // The window is only built here; FormShow in each test fills it, so a test can change the
        // player lists first and see how showing treats them.
        window_ = std::make_unique<TGMEStackSyms>();
    }
    void Show() { window_->FormShow(); }
    // The selected row is the template that Set, Clear and the add-to-order button act on.
    void Row(int row) { window_->DrawGrid->selectRow(row); }
    std::unique_ptr<TGMEStackSyms> window_;
    Ints templates_;
};

TEST_F(StackSyms, EveryTemplateHasARowThatSetAndClearChange)
{
    Show();
    TGMEStackSyms& w = *window_;
    ASSERT_EQ(w.DrawGrid->rowCount(), 3);
    EXPECT_EQ(w.Templates, templates_);
    EXPECT_EQ(w.DrawGrid->horizontalHeaderItem(0)->text(), QStringLiteral("Unit Type"));
    EXPECT_EQ(w.DrawGrid->horizontalHeaderItem(1)->text(), QStringLiteral("Stack Sym"));
    for (int r = 0; r < 3; ++r) EXPECT_TRUE(w.RowShowsUnselected(r)) << r;

    // The last row: "Set" takes the picker's symbol, "Clear" leaves the template listed without one.
    Row(2);
    // QueueModal(1) scripts the symbol picker to close accepted, so Button1Click takes its symbol
    // without a real dialog.
    Dialogs::QueueModal(1);
    w.Button1Click();
    // p refers to player 0, the logged-on player the window shows, so each assert sees the
    // window's edits without re-reading.
    const players_struct& p = PlayerList[0];
    ASSERT_EQ(p.stackTemplates, Ints{templates_[2]});
    EXPECT_EQ(p.stackSymbols, Ints{0});
    EXPECT_EQ(p.stackSymbolSets, Ints{0});
    EXPECT_FALSE(w.RowShowsUnselected(2));
    EXPECT_TRUE(w.Pending);
    // Clear keeps the template in stackTemplates and sets its symbol and set to -1 rather than
    // dropping the entry.
    w.btnClrStkSymClick();
    EXPECT_EQ(p.stackTemplates, Ints{templates_[2]});
    EXPECT_EQ(p.stackSymbols, Ints{-1});
    EXPECT_EQ(p.stackSymbolSets, Ints{-1});
    EXPECT_TRUE(w.RowShowsUnselected(2));

    // A picker closed with Cancel changes nothing; a symbol whose set is gone shows as none.
    Dialogs::QueueModal(2);
    w.Button1Click();
    EXPECT_EQ(p.stackSymbols, Ints{-1});
    // Set 5 with symbol 0 is written straight into player 0's lists; cmboPlrChange re-reads them,
    // and the row must show unselected again.
    PlayerList[0].stackSymbols = {0};
    PlayerList[0].stackSymbolSets = {5};
    w.cmboPlrChange();
    EXPECT_TRUE(w.RowShowsUnselected(2));
}

TEST_F(StackSyms, DrawPriorityButtonsFollowTheList)
{
    Show();
    TGMEStackSyms& w = *window_;
    players_struct& p = PlayerList[0];
    // With an empty draw priority list nothing can be removed or moved, so all three buttons start
    // disabled.
    p.drawPriority.clear();
    w.cmboPlrChange();
    EXPECT_FALSE(w.btnRemDrwOrd->isEnabled());
    EXPECT_FALSE(w.btnOrdUp->isEnabled());
    EXPECT_FALSE(w.btnOrdDn->isEnabled());
    // Adding rows 0, 1 and 2 in turn appends each template, leaving drawPriority equal to
    // templates_ and the list on its last row, where only Up is enabled.
    for (int r : {0, 1, 2}) {
        Row(r);
        w.btnAddDrwOrderClick();
    }
    EXPECT_EQ(p.drawPriority, templates_);
    EXPECT_EQ(w.lbDrwOrd->currentRow(), 2);
    EXPECT_TRUE(w.btnOrdUp->isEnabled());
    EXPECT_FALSE(w.btnOrdDn->isEnabled());

    // Adding one already listed changes nothing and leaves nothing pending.
    w.Pending = false;
    Row(1);
    w.btnAddDrwOrderClick();
    EXPECT_EQ(p.drawPriority, templates_);
    EXPECT_FALSE(w.Pending);

    w.btnOrdUpClick();   // the last one moves up
    EXPECT_EQ(p.drawPriority, (Ints{templates_[0], templates_[2], templates_[1]}));
    EXPECT_EQ(w.lbDrwOrd->currentRow(), 1);
    EXPECT_TRUE(w.btnOrdUp->isEnabled());
    EXPECT_TRUE(w.btnOrdDn->isEnabled());
    // Down moves the same entry back, giving templates_ again; removing list row 0 then drops
    // templates_[0].
    w.btnOrdDnClick();
    EXPECT_EQ(p.drawPriority, templates_);
    w.lbDrwOrd->setCurrentRow(0);
    w.btnRemDrwOrdClick();
    EXPECT_EQ(p.drawPriority, (Ints{templates_[1], templates_[2]}));
    EXPECT_EQ(w.lbDrwOrd->count(), 2);
    EXPECT_TRUE(w.Pending);
}

// Terrain set 1 has three zoom levels, so player 0's one-entry lists are padded on showing to
// three, with mode 1 and maximum 5, while player 1's four entries are left alone. The window opens
// on the top level, index 2, shown as "Zm Lv: 3".
TEST_F(StackSyms, ZoomLevelsStepWithinTheTerrainSetAndShortListsArePadded)
{
    ASSERT_EQ(GetZoomLevelCount(1), 3);
    PlayerList[0].stackDisplayMode = {2};
    PlayerList[0].stackMaxCount = {7};
    PlayerList[1].stackDisplayMode = {1, 2, 2, 2};
    PlayerList[1].stackMaxCount = {3, 4, 5, 6};
    Show();
    TGMEStackSyms& w = *window_;
    EXPECT_EQ(PlayerList[0].stackDisplayMode, (Ints{2, 1, 1}));
    EXPECT_EQ(PlayerList[0].stackMaxCount, (Ints{7, 5, 5}));
    EXPECT_EQ(w.ZoomShown, 2);
    EXPECT_EQ(w.ZPanel->text(), QStringLiteral("Zm Lv: 3"));
    EXPECT_FALSE(w.btnZmUp->isEnabled());
    EXPECT_TRUE(w.btnZmDn->isEnabled());
    // Two steps down reach index 0, "Zm Lv: 1", whose mode 2 checks the multi-symbol button and
    // whose maximum 7 is shown; Down is then disabled.
    w.btnZmDnClick();
    EXPECT_TRUE(w.btnZmUp->isEnabled());
    EXPECT_TRUE(w.btnZmDn->isEnabled());
    w.btnZmDnClick();
    EXPECT_EQ(w.ZPanel->text(), QStringLiteral("Zm Lv: 1"));
    EXPECT_TRUE(w.rbMultiSym->isChecked());
    EXPECT_EQ(w.lblStkMx->text(), QStringLiteral("Max Stack Syms: 7"));
    EXPECT_FALSE(w.btnZmDn->isEnabled());

    // The mode and the maximum go into the shown level; the maximum stays within 1 .. 128.
    w.rbSingleSym->click();
    // From 128 a press up would give 129, but the count stays at 128, the top of its range.
    w.udMaxPerLoc->SetPosition(128);
    w.udMaxPerLoc->Press(true);
    EXPECT_EQ(PlayerList[0].stackDisplayMode, (Ints{1, 1, 1}));
    EXPECT_EQ(PlayerList[0].stackMaxCount, (Ints{128, 5, 5}));
    EXPECT_EQ(w.lblStkMx->text(), QStringLiteral("Max Stack Syms: 128"));

    // Longer lists stay as they are.
    w.cmboPlr->setCurrentIndex(1);
    // Switching to player 1 shows his lists, which hold four entries for three levels and are not
    // cut down.
    w.cmboPlrChange();
    EXPECT_EQ(PlayerList[1].stackMaxCount, (Ints{3, 4, 5, 6}));
}

TEST_F(StackSyms, APlayerSeeingOnlyHisOwnCannotSwitch)
{
    // Player 2 is given a scrambled password and player 1 is logged on: the player box is
    // disabled, and even a forced change of its index keeps the window on player 1.
    PlayerList[2].password = ScramblePassword(QStringLiteral("Red"), PasswordScrambleKey);
    GameData.CurrentPlayer = 1;
    Show();
    TGMEStackSyms& w = *window_;
    EXPECT_EQ(w.SelectedPlayer, 1);
    EXPECT_FALSE(w.cmboPlr->isEnabled());
    w.cmboPlr->setCurrentIndex(2);
    w.cmboPlrChange();
    EXPECT_EQ(w.SelectedPlayer, 1);

    // Nobody logged on: nothing to show, nothing that changes.
    GameData.CurrentPlayer = -1;
    // With nobody logged on SelectedPlayer is -1, and adding an order entry or changing the mode
    // leaves nothing pending.
    Show();
    EXPECT_EQ(w.SelectedPlayer, -1);
    Row(0);
    w.btnAddDrwOrderClick();
    w.rbMultiSymClick();
    EXPECT_FALSE(w.Pending);
}

TEST_F(StackSyms, RecordsOneEntryPerEditedPlayerAndNoneWithoutEdits)
{
    GameData.CurrentTurn = 1;
    TGMEStackSyms& w = *window_;
    Show();
    // Without edits OK ends the window with -1 and records nothing.
    w.btnOkClick();
    EXPECT_EQ(w.result(), -1);
    EXPECT_EQ(CountEntries(ReplayPlayerSettings), 0);

    // Showing again reopens the same window; the mode is set for player 0, then for player 1 both
    // the mode and a press down on the maximum.
    Show();
    w.rbMultiSym->click();
    w.cmboPlr->setCurrentIndex(1);
    w.cmboPlrChange();
    w.rbMultiSym->click();
    w.udMaxPerLoc->Press(false);
    w.btnOkClick();
    EXPECT_EQ(w.result(), 1);
    // One ReplayPlayerSettings entry per edited player: value 1 of the last two entries holds 0
    // then 1, the players in the order they were edited.
    ASSERT_EQ(CountEntries(ReplayPlayerSettings), 2);
    EXPECT_EQ(EntryValue(ReplayEntries[ReplayEntries.size() - 2], 1), 0);
    EXPECT_EQ(EntryValue(ReplayEntries.back(), 1), 1);
}

// Row 1's template gets a symbol and a draw priority entry; at zoom index 1 the mode becomes 2 and
// one press up takes the maximum from 5 to 6, so after reopening the lists read {1, 2, 1} and {5,
// 6, 5}.
TEST_F(StackSyms, TheSettingsSurviveSaveAndReopen)
{
    Show();
    TGMEStackSyms& w = *window_;
    Row(1);
    Dialogs::QueueModal(1);
    w.Button1Click();
    w.btnAddDrwOrderClick();
    w.btnZmDnClick();
    w.rbMultiSym->click();
    w.udMaxPerLoc->Press(true);
    w.btnOkClick();
    const players_struct before = PlayerList[0];
    // The sample file is saved over and loaded again, so PlayerList[0] comes from the file, while
    // before is a copy taken from memory.
    ASSERT_TRUE(SaveGameFile(game_, false));
    ASSERT_TRUE(LoadGameFile(game_, false, false, false));
    const players_struct& after = PlayerList[0];
    EXPECT_EQ(after.drawPriority, before.drawPriority);
    EXPECT_EQ(after.stackTemplates, before.stackTemplates);
    EXPECT_EQ(after.stackSymbols, before.stackSymbols);
    EXPECT_EQ(after.stackSymbolSets, before.stackSymbolSets);
    EXPECT_EQ(after.stackDisplayMode, (Ints{1, 2, 1}));
    EXPECT_EQ(after.stackMaxCount, (Ints{5, 6, 5}));
}

// ---- the order of a stack ----------------------------------------------------------------------

// The stack picture of the location, drawn anew.
QImage StackPicture(int location)
{
    // PreDrawHexUnits draws the location's stack into HexUnitImages; anything other than three
    // images there gives an empty QImage, which fails the compare. copy() keeps the result apart
    // from later redraws.
    PreDrawHexUnits(location);
    if (HexUnitImages.size() <= std::size_t(location) || HexUnitImages[std::size_t(location)].size() != 3) return {};
    return HexUnitImages[std::size_t(location)][0]->Image().copy();
}

// The picture of the objects drawn in exactly this order, at a location of its own.
QImage PictureOfOrder(const Ints& objects)
{
    // Location 0 is drawn over as scratch space for the wanted order, replacing any picture it
    // held. Symbols and sets are read in the given order, so the picture shows exactly that order.
    constexpr int spare = 0;
    Ints symbols, sets;
    for (int o : objects) {
        symbols.push_back(GameObjects[std::size_t(o)].symbol);
        sets.push_back(GameObjects[std::size_t(o)].symbolSet);
    }
    RenderHexUnitStack(spare, int(objects.size()), 0, objects, symbols, sets);
    return HexUnitImages[spare][0]->Image().copy();
}

// The button state holds LeftButton on press and move and none on release, as a real drag reports
// it. sendEvent delivers the event at once, so the window's handlers have run when Mouse returns.
void Mouse(TGMESetUnitDspOrder& w, QEvent::Type type, int x, int y)
{
    QWidget* v = w.DrawGrid->viewport();
    QMouseEvent e(type, QPointF(x, y), v->mapToGlobal(QPointF(x, y)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v, &e);
}

// Allows for the scrolled-off rows and adds 2 pixels to land inside the row; with TopRow 0 and
// RowHeight 20, row 2 gives y 42.
int RowY(const TGMESetUnitDspOrder& w, int row) { return (row - w.DrawGrid->TopRow) * w.DrawGrid->RowHeight + 2; }

class UnitOrder : public SampleGameWindows {
protected:
    void SetUp() override
    {
        SampleGameWindows::SetUp();
        // location_ is column 5 of row 5 on the sample map, a different location from the sample's
        // stack at column 22 of row 15, whose objects red_ keeps in listed order.
        location_ = 5 * SampleMapColumns + 5;
        GetObjectsAtLocation(22 + 15 * SampleMapColumns, 1, red_);   // the sample's stack of three
        ASSERT_EQ(red_.size(), 3u);
        window_ = std::make_unique<TGMESetUnitDspOrder>();
        window_->resize(170, 400);
        window_->show();   // the grid has its size once shown
    }
    int location_ = 0;
    Ints red_;
    std::unique_ptr<TGMESetUnitDspOrder> window_;
};

// Only a and b may be listed: the card from container 0's pile, the template given the location
// and player 2's hidden unit, which player 1 cannot see with no search range, all stay out. Clear
// order is disabled, as the stack has no custom order.
TEST_F(UnitOrder, ListsTheVisibleUnitsOnly)
{
    const int a = Unit(0, 0, location_), b = Unit(0, 1, location_);
    const int card = CardContainers[0].pile.back();
    PlaceObjectAtHex(card, location_, true);
    const int tmpl = Template(0, 2);
    GameObjects[std::size_t(tmpl)].location = location_;
    RebuildOnMapObjects();
    // A unit of a player who hides his pieces, out of the viewer's sight.
    PlayerList[2].useHiddenPieces = 1;
    GameData.CurrentPlayer = 1;
    PlayerList[1].searchShort = PlayerList[1].searchLong = 0;
    const int hidden = Unit(2, 3, location_);
    ASSERT_EQ(GetObjectVisibilityToViewer(hidden), 0);

    TGMESetUnitDspOrder& w = *window_;
    w.SetUnitOrderHex(location_);
    EXPECT_EQ(w.Units, (Ints{a, b}));
    EXPECT_EQ(w.DrawGrid->RowCount, 2);
    EXPECT_EQ(w.DrawGrid->Row, 0);
    EXPECT_EQ(w.Label1->text(), QStringLiteral("Hex: ") + QString::number(location_));
    EXPECT_FALSE(w.btnClrPlrOrd->isEnabled());

    // No location, or lists not built: nothing listed.
    w.SetUnitOrderHex(-1);
    EXPECT_TRUE(w.Units.empty());
    HexObjects.clear();
    w.SetUnitOrderHex(location_);
    EXPECT_TRUE(w.Units.empty());
}

// A press on row 2 starts DragTimer and remembers the row; releasing before the timer runs stops
// it, resets DragStartRow to -1 and only selects row 2, so the order and the stack stay untouched.
TEST_F(UnitOrder, AQuickClickSelectsWithoutDragging)
{
    TGMESetUnitDspOrder& w = *window_;
    w.SetUnitOrderHex(22 + 15 * SampleMapColumns);
    const Ints before = w.Units;
    Mouse(w, QEvent::MouseButtonPress, 4, RowY(w, 2));
    EXPECT_TRUE(w.DragTimer->isActive());
    EXPECT_EQ(w.DragStartRow, 2);
    Mouse(w, QEvent::MouseButtonRelease, 4, RowY(w, 2));
    EXPECT_FALSE(w.DragTimer->isActive());
    EXPECT_FALSE(w.Dragging);
    EXPECT_EQ(w.DragStartRow, -1);
    EXPECT_EQ(w.DrawGrid->Row, 2);
    EXPECT_EQ(w.Units, before);
    EXPECT_FALSE(HasCustomStackOrder(22 + 15 * SampleMapColumns));
}

// from is the row pressed, over the row last hovered, releaseOutside moves and releases at y -30
// above the grid, and order gives red_ indices of the expected listing; "bottom onto top" turns
// [r0, r1, r2] into [r2, r0, r1].
struct DragCase {
    const char* what;
    int from, over;
    bool releaseOutside;
    Ints order;   // positions of the listed units afterwards
};

TEST_F(UnitOrder, ADragMovesTheUnitToTheLastRowPassed)
{
    const int hex = 22 + 15 * SampleMapColumns;
    const DragCase cases[] = {
        {"bottom onto top", 2, 0, false, {2, 0, 1}},
        {"top onto bottom", 0, 2, false, {1, 2, 0}},
        {"out of the grid", 2, 1, true, {0, 2, 1}},
        {"onto itself", 1, 1, false, {0, 1, 2}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.what);
        // SetStackUnitOrder puts the stack back to red_ before each case, so the cases do not
        // depend on one another.
        SetStackUnitOrder(hex, red_, false);
        TGMESetUnitDspOrder& w = *window_;
        w.SetUnitOrderHex(hex);
        ASSERT_EQ(w.Units, red_);
        Mouse(w, QEvent::MouseButtonPress, 4, RowY(w, c.from));
        // Calling the timer's slot directly makes the press count as held, which starts the drag
        // without waiting.
        w.DragTimerTimer();   // held past the timer
        EXPECT_TRUE(w.Dragging);
        Mouse(w, QEvent::MouseMove, 4, RowY(w, c.over));
        EXPECT_EQ(w.DropRow, c.over);
        // The hovered row becomes the drop row and gets the colour value 65535 while the drag
        // lasts.
        EXPECT_EQ(w.RowColour(c.over), 65535);
        if (c.releaseOutside) {
            // Released above the grid, the unit still goes to the last row passed: from row 2 over
            // row 1 gives [r0, r2, r1].
            Mouse(w, QEvent::MouseMove, 4, -30);
            Mouse(w, QEvent::MouseButtonRelease, 4, -30);
        } else {
            Mouse(w, QEvent::MouseButtonRelease, 4, RowY(w, c.over));
        }
        Ints expected;
        for (int i : c.order) expected.push_back(red_[std::size_t(i)]);
        EXPECT_EQ(w.Units, expected);
        EXPECT_FALSE(w.Dragging);
        EXPECT_EQ(w.DropRow, -1);
        EXPECT_EQ(w.DrawGrid->Row, c.over);
        // Each case, even a unit dropped onto its own row, makes a custom order that enables Clear
        // order; the hex's object list and its picture both follow the new order.
        EXPECT_TRUE(w.btnClrPlrOrd->isEnabled());
        // The stack takes the order and draws it.
        Ints units;
        GetObjectsAtLocation(hex, 1, units);
        EXPECT_EQ(units, expected);
        EXPECT_TRUE(HasCustomStackOrder(hex));
        EXPECT_EQ(StackPicture(hex), PictureOfOrder(expected));
    }
}

// With 30 units and fewer rows fitting, the grid opens scrolled so that the last row is the bottom
// visible one, and the colour of row 0 changes once its unit is in SelectedHexObjects.
TEST_F(UnitOrder, OpensScrolledToTheLastUnitsAndColoursTheChosenRow)
{
    for (int i = 0; i < 30; ++i) Unit(0, i % 4, location_);
    TGMESetUnitDspOrder& w = *window_;
    w.SetUnitOrderHex(location_);
    ASSERT_EQ(w.DrawGrid->RowCount, 30);
    const int fit = w.DrawGrid->VisibleRows();
    ASSERT_LT(fit, 30);
    EXPECT_EQ(w.DrawGrid->TopRow, 30 - fit);
    EXPECT_EQ(w.RowColour(0), 0xFF0000);
    EXPECT_EQ(w.RowColour(1), 0);
    SelectedHexObjects = {w.Units[0]};
    EXPECT_EQ(w.RowColour(0), 0x800080);
}

// With player 1 viewing, a (t0), b (t1) and c (no template) draw as c, b, a: units without
// priority first, then drawPriority read from its end, so t0's unit a comes last, on top. The
// window lists that drawing order.
TEST_F(UnitOrder, StacksDrawByDrawPriorityUntilOrderedAndClearOrderingGoesBack)
{
    const int hex = location_;
    const int t0 = Template(1, 0), t1 = Template(1, 1);
    PlayerList[1].drawPriority = {t0, t1};   // t0 on top
    const int a = Unit(1, 0, hex, t0), b = Unit(1, 1, hex, t1), c = Unit(1, 2, hex, -1);
    GameData.CurrentPlayer = 1;
    // Drawn first to last: no priority, then t1, then t0 on top.
    const Ints byPriority{c, b, a};
    EXPECT_EQ(StackPicture(hex), PictureOfOrder(byPriority));
    TGMESetUnitDspOrder& w = *window_;
    w.SetUnitOrderHex(hex);
    EXPECT_EQ(w.Units, byPriority);

    // Dragging row 2, unit a, onto row 0 gives {a, c, b}, and the stack picture follows at once.
    Mouse(w, QEvent::MouseButtonPress, 4, RowY(w, 2));
    w.DragTimerTimer();
    Mouse(w, QEvent::MouseMove, 4, RowY(w, 0));
    Mouse(w, QEvent::MouseButtonRelease, 4, RowY(w, 0));
    EXPECT_EQ(w.Units, (Ints{a, c, b}));
    EXPECT_EQ(StackPicture(hex), PictureOfOrder({a, c, b}));
    // The order stays when the window opens again, and no undo step was made.
    w.SetUnitOrderHex(hex);
    EXPECT_EQ(w.Units, (Ints{a, c, b}));
    EXPECT_TRUE(w.btnClrPlrOrd->isEnabled());
    // Reordering a stack pushes nothing onto GameUndoStack.
    EXPECT_TRUE(GameData.GameUndoStack.empty());

    // Clear order drops the custom order, returns the list and the picture to the draw priority
    // order and disables itself.
    w.btnClrPlrOrdClick();
    EXPECT_FALSE(w.btnClrPlrOrd->isEnabled());
    EXPECT_EQ(w.Units, byPriority);
    EXPECT_FALSE(HasCustomStackOrder(hex));
    EXPECT_EQ(StackPicture(hex), PictureOfOrder(byPriority));
}

// Before any change the stack draws as {a, b}. The settings window, opened for the logged-on
// player 1, adds t0; only on OK are the stacks redrawn, with a on top and b, whose t1 is not
// listed, first: {b, a}.
TEST_F(UnitOrder, AChangedDrawPriorityRedrawsEveryStackOnClosing)
{
    const int hex = location_;
    const int t0 = Template(1, 0), t1 = Template(1, 1);
    const int a = Unit(1, 0, hex, t0), b = Unit(1, 1, hex, t1);
    GameData.CurrentPlayer = 1;
    // PreDrawAllUnits fills HexUnitImages for each stack, so this hex has a picture before the
    // window opens.
    PreDrawAllUnits();
    const QImage before = HexUnitImages[std::size_t(hex)][0]->Image().copy();
    EXPECT_EQ(before, PictureOfOrder({a, b}));
    TGMEStackSyms settings;
    settings.FormShow();
    // The row of t0 is found by value in the window's Templates rather than assumed.
    const auto row = std::find(settings.Templates.begin(), settings.Templates.end(), t0) - settings.Templates.begin();
    settings.DrawGrid->selectRow(int(row));
    settings.btnAddDrwOrderClick();
    // Nothing is drawn again before the window closes.
    EXPECT_EQ(HexUnitImages[std::size_t(hex)][0]->Image(), before);
    settings.btnOkClick();
    ASSERT_EQ(HexUnitImages[std::size_t(hex)].size(), 3u);
    EXPECT_EQ(HexUnitImages[std::size_t(hex)][0]->Image(), PictureOfOrder({b, a}));
    (void)t1;
}

// ---- game information pages --------------------------------------------------------------------

infoPage_struct TextPage(const QString& title, std::vector<QString> lines)
{
    // A text page with its title and lines, for filling GamePages directly without the window.
    infoPage_struct p;
    p.pageKind = InfoPageText;
    p.pageTitle = title;
    p.textLines = std::move(lines);
    return p;
}

// The titles of GameData.GamePages in their order, for checking which pages remain.
std::vector<QString> Titles()
{
    std::vector<QString> t;
    for (const infoPage_struct& p : GameData.GamePages) t.push_back(p.pageTitle);
    return t;
}

// A picture file of the size, in a folder of its own.
QString WritePicture(const QString& folder, const QString& name, int w, int h, TColor colour)
{
    // The folder is joined by plain concatenation, so it must end with a separator; an empty
    // result means the save failed.
    TBitmap b;
    b.SetSize(w, h);
    b.Canvas()->Brush.Color = colour;
    b.Canvas()->FillRect(Rect(0, 0, w, h));
    const QString path = folder + name;
    return b.SaveToFile(path) ? path : QString();
}

class GamePages : public SampleGameWindows {
protected:
    void SetUp() override
    {
        // Each GamePages test starts with no pages, whatever the sample game loaded.
        SampleGameWindows::SetUp();
        ClearPages();
    }
    static void ClearPages()
    {
        GameData.GamePages.clear();
    }
    const infoPage_struct& Page(int i) const { return GameData.GamePages[std::size_t(i)]; }
};

TEST_F(GamePages, WithoutPagesOnlyTheAddButtonsWorkAndOnlyDuringSetUp)
{
    // Both turns show the same empty window; only at turn 0 are the add buttons enabled and does
    // adding a text page work. ClearPages removes turn 0's page before the next pass.
    for (int turn : {0, 1}) {
        SCOPED_TRACE(turn);
        GameData.CurrentTurn = turn;
        TGMEPages w;
        w.FormActivate();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Game Pages"));
        EXPECT_EQ(w.cmboPages->count(), 0);
        EXPECT_EQ(w.cmboPages->placeholderText(), QStringLiteral("Game Pages"));
        EXPECT_FALSE(w.cmboPages->isEnabled());
        EXPECT_FALSE(w.edtTitle->isEnabled());
        EXPECT_FALSE(w.btnXPage->isEnabled());
        EXPECT_TRUE(w.Memo1->isHidden());
        EXPECT_TRUE(w.Image1->isHidden());
        EXPECT_TRUE(w.btnChngImg->isHidden());
        EXPECT_EQ(w.btnAddText->isEnabled(), turn == 0);
        EXPECT_EQ(w.btnAddImg->isEnabled(), turn == 0);
        w.btnAddTextClick();
        EXPECT_EQ(GameData.GamePages.size(), turn == 0 ? 1u : 0u);
        ClearPages();
    }
}

TEST_F(GamePages, TextEditsSurviveASwitchAndOk)
{
    TGMEPages w;
    w.FormActivate();
    // Each new text page is titled "New Text Page", holds that title as its only line and becomes
    // the shown page, so the second add shows index 1.
    w.btnAddTextClick();
    w.btnAddTextClick();
    ASSERT_EQ(GameData.GamePages.size(), 2u);
    EXPECT_EQ(Page(1).pageTitle, QStringLiteral("New Text Page"));
    EXPECT_EQ(Page(1).textLines, std::vector<QString>{QStringLiteral("New Text Page")});
    EXPECT_EQ(w.ShownPage, 1);
    EXPECT_EQ(w.edtTitle->text(), QStringLiteral("New Text Page"));
    w.Memo1->setPlainText(QStringLiteral("Rivers cannot be crossed\nbut at bridges"));
    // Switching pages writes the memo back into the shown page, split at the line break into two
    // lines, before the memo shows page 0.
    w.cmboPagesClick(0);
    EXPECT_EQ(Page(1).textLines, (std::vector<QString>{QStringLiteral("Rivers cannot be crossed"), QStringLiteral("but at bridges")}));
    EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("New Text Page"));
    w.Memo1->setPlainText(QStringLiteral("Turn 1 is night"));
    w.edtTitle->setText(QStringLiteral("Night"));
    // setText does not emit textEdited, so the signal is emitted by hand; the page title and the
    // combo item follow it.
    emit w.edtTitle->textEdited(QStringLiteral("Night"));
    EXPECT_EQ(w.cmboPages->itemText(0), QStringLiteral("Night"));
    EXPECT_EQ(w.cmboPages->currentIndex(), 0);
    // OK also writes the shown page's memo, so page 0 ends with the single line typed last.
    w.btnOKClick();
    EXPECT_EQ(w.result(), 1);
    EXPECT_EQ(Page(0).pageTitle, QStringLiteral("Night"));
    EXPECT_EQ(Page(0).textLines, std::vector<QString>{QStringLiteral("Turn 1 is night")});
}

TEST_F(GamePages, RemovingTheMiddleOfThreeKeepsTheOthersInOrder)
{
    for (const char* t : {"A", "B", "C"}) GameData.GamePages.push_back(TextPage(QLatin1String(t), {QLatin1String(t)}));
    TGMEPages w;
    w.FormActivate();
    w.cmboPagesClick(1);
    // Removing the shown page 1 of A, B and C closes the gap: C moves to index 1 with its lines,
    // the combo holds two items and page 0 is shown.
    w.btnXPageClick();
    EXPECT_EQ(Titles(), (std::vector<QString>{QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_EQ(Page(1).textLines, std::vector<QString>{QStringLiteral("C")});
    EXPECT_EQ(w.cmboPages->count(), 2);
    EXPECT_EQ(w.ShownPage, 0);
}

TEST_F(GamePages, InPlayOnlyTitlesAndTextsChange)
{
    QTemporaryDir away;
    const QString picture = WritePicture(away.path() + "/", "map.bmp", 40, 20, clBlue);
    GameData.GamePages.push_back(TextPage("Rules", {"old"}));
    infoPage_struct image;
    image.pageKind = InfoPagePicture;
    image.pageTitle = "Map";
    GameData.GamePages.push_back(image);
    // In play, at turn 2, pages cannot be added or removed but titles and texts can change; the
    // picture page shows Change picture disabled.
    GameData.CurrentTurn = 2;
    TGMEPages w;
    w.FormActivate();
    EXPECT_FALSE(w.btnAddText->isEnabled());
    EXPECT_FALSE(w.btnAddImg->isEnabled());
    EXPECT_FALSE(w.btnXPage->isEnabled());
    EXPECT_TRUE(w.edtTitle->isEnabled());
    w.Memo1->setPlainText("new");
    w.cmboPagesClick(1);
    EXPECT_EQ(Page(0).textLines, std::vector<QString>{"new"});
    EXPECT_FALSE(w.btnChngImg->isHidden());
    EXPECT_FALSE(w.btnChngImg->isEnabled());
    emit w.edtTitle->textEdited("Map of the east");
    EXPECT_EQ(Page(1).pageTitle, QStringLiteral("Map of the east"));
    Dialogs::QueueOpen(picture);
    w.btnChngImgClick();
    w.btnXPageClick();
    w.btnAddImgClick();
    EXPECT_EQ(GameData.GamePages.size(), 2u);
    EXPECT_EQ(Page(1).imageBitmap, nullptr);
    // The queued open answer is still waiting, so none of the picture buttons asked for a file;
    // ResetScript drops it so it cannot answer a later dialog.
    EXPECT_EQ(Dialogs::PendingAnswers(), 1);   // no file was asked for
    Dialogs::ResetScript();
}

TEST_F(GamePages, APictureFollowsTheWindowsSizeAndABadFileIsRefused)
{
    QTemporaryDir away;
    const QString picture = WritePicture(away.path() + "/", "wide.bmp", 200, 100, clRed);
    const QString notPicture = away.path() + "/notes.bmp";
    ASSERT_TRUE(QelTest::WriteAll(notPicture, "not a picture"));
    TGMEPages w;
    // The window is shown so that Image1 has a real size to fit the picture to.
    w.show();
    Dialogs::QueueOpen(picture);
    w.btnAddImgClick();
    ASSERT_EQ(GameData.GamePages.size(), 1u);
    ASSERT_NE(Page(0).imageBitmap, nullptr);
    EXPECT_EQ(Page(0).imageFileName, AbsoluteLocalPath(picture));
    EXPECT_TRUE(w.Memo1->isHidden());
    EXPECT_FALSE(w.Image1->isHidden());
    ASSERT_NE(w.ShownPicture(), nullptr);
    const int first = w.ShownPicture()->Width();
    // The 200 by 100 picture keeps its 2:1 shape, so its shown width is the smaller of Image1's
    // width and twice its height, within a pixel; an Image1 of 300 by 120 would give 240.
    EXPECT_NEAR(first, std::min(w.Image1->width(), 2 * w.Image1->height()), 1);
    w.resize(w.width() + 200, w.height() + 200);
    // processEvents delivers the resize, so the picture is fitted again to the larger Image1.
    QApplication::processEvents();
    EXPECT_GT(w.ShownPicture()->Width(), first);
    EXPECT_NEAR(w.ShownPicture()->Width(), std::min(w.Image1->width(), 2 * w.Image1->height()), 1);

    // A file that holds no picture: "Error", the page as it was.
    Dialogs::QueueOpen(notPicture);
    // The file dialog and then the error message are answered from the script; the page keeps its
    // earlier file name and 200-pixel bitmap.
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    w.btnChngImgClick();
    EXPECT_EQ(Dialogs::Asked().back().title, QStringLiteral("Error"));
    EXPECT_EQ(Page(0).imageFileName, AbsoluteLocalPath(picture));
    EXPECT_EQ(Page(0).imageBitmap->Width(), 200);
    w.hide();
}

TEST_F(GamePages, APictureFromElsewhereSurvivesSaveReopenUndoAndReplay)
{
    QTemporaryDir away;
    const QString picture = WritePicture(away.path() + "/", "front.bmp", 30, 20, clLime);
    // A different picture of that name already lies beside the game.
    ASSERT_FALSE(WritePicture(GamesFolder, "front.bmp", 5, 5, clRed).isEmpty());
    {
        // The scope closes the pages window before the game is saved.
        TGMEPages w;
        w.FormActivate();
        Dialogs::QueueOpen(picture);
        w.btnAddImgClick();
        w.btnOKClick();
    }
    ASSERT_TRUE(SaveGameFile(game_, false));
    EXPECT_TRUE(QFile::exists(ToLocalPath(GamesFolder + "front_1.bmp")));
    TBitmap kept;
    ASSERT_TRUE(kept.LoadFromFile(GamesFolder + "front.bmp"));
    EXPECT_EQ(kept.Width(), 5);   // never written over

    // Gives -1 unless there is exactly one page holding a bitmap, else that bitmap's width.
    auto pictureWidth = [] {
        return GameData.GamePages.size() == 1 && GameData.GamePages[0].imageBitmap ? GameData.GamePages[0].imageBitmap->Width() : -1;
    };
    ASSERT_TRUE(LoadGameFile(game_, false, false, false));
    // Set again after loading, as in SetUp.
    GameData.GameActive = 1;
    GameData.GameFileName = game_;
    EXPECT_EQ(pictureWidth(), 30);
    EXPECT_EQ(PlainFileName(Page(0).imageFileName), QStringLiteral("front_1.bmp"));

    // An undo and a replay read keep the picture of the game in memory, even with the file gone.
    BeginGameUndoStep(1, QStringLiteral("Edit Players"));
    ASSERT_TRUE(PushGameUndo());
    ASSERT_TRUE(QFile::remove(ToLocalPath(GamesFolder + "front_1.bmp")));
    ASSERT_TRUE(UndoGameStep(GameUndoRead::Whole));
    EXPECT_EQ(pictureWidth(), 30);
    ASSERT_TRUE(SaveGameFile(ProgramFolder + "copy.gme", true));
    ASSERT_TRUE(LoadGameFile(ProgramFolder + "copy.gme", true, true, false));
    EXPECT_EQ(pictureWidth(), 30);
}

}  // namespace
