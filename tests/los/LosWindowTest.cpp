// The point-to-point check and its window: the end lists, the two evaluations, the verdict with
// its report lines, the overlay, and the ways of closing.
#include "LosFixture.h"
#include "QelTest.h"

#include "core/Gen_colors.h"
#include "game/Game_objects.h"
#include "game/Game_utilities.h"
#include "los/Los_check.h"
#include "state/Los_overlay.h"
#include "los/forms/TLOSForm.h"
#include "platform/Dialogs.h"
#include "state/Tool_state.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include <memory>

using namespace LosFixture;

namespace {

// The four report colours as RGB triples; the verdict tests compare LosReport's colours against
// these exactly, so changing a component here breaks every table that names it.
const TColor Red = RGBToColor(255, 100, 100);
const TColor Green = RGBToColor(100, 255, 100);
const TColor Yellow = RGBToColor(255, 255, 100);
const TColor Silver = RGBToColor(192, 192, 192);

// An open 8 x 8 map of open ground with two players: the viewer (1) and an opponent (0) whose
// pieces are hidden from him.
class LosWindow : public ::testing::Test {
protected:
    // The map is built before any player is added, and the order of the two AddPlayer calls
    // decides which index each role gets; later code reaches the players only through opponent_
    // and viewer_.
    void SetUp() override
    {
        MakeMap(1, 8, 8);
        FillAndBuild(0, 0);
        GameData.GameActive = 1;
        opponent_ = AddPlayer();
        viewer_ = AddPlayer();
        // Hidden pieces on the opponent, together with RevealAllObjects = 0 below, keep his units
        // out of the viewer's end lists, as EndListsAndSelections checks.
        PlayerList[static_cast<std::size_t>(opponent_)].useHiddenPieces = 1;
        // The viewer sees no foreign piece, not even next to his own.
        PlayerList[static_cast<std::size_t>(viewer_)].searchShort = -1;
        PlayerList[static_cast<std::size_t>(viewer_)].searchLong = -1;
        GameData.CurrentPlayer = viewer_;
        RevealAllObjects = 0;
    }
    // Creates one object with NewObject(1) and places it on the location; any owner below 0 means
    // the viewer, so passing opponent_ (index 0) still gives the opponent. The returned object
    // index is what list entries are compared against.
    int Unit(int location, int height, const char* id, int owner = -1)
    {
        const int u = NewObject(1);
        units_struct& o = GameObjects[static_cast<std::size_t>(u)];
        o.owner = owner < 0 ? viewer_ : owner;
        o.height = height;
        o.id = QLatin1String(id);
        PlaceObjectAtHex(u, location, true);
        return u;
    }
    // A window as the target click makes it, shown.
    std::unique_ptr<TLOSForm> Check(int spotter, int target)
    {
        auto w = std::make_unique<TLOSForm>(nullptr, spotter, target);
        FillLosUnitLists(w.get(), spotter, target);
        // FirstLosEntry picks the first unit entry when the list has one and Surface Level (entry
        // 0) otherwise; FormShow then evaluates the chosen pair, so both indexes must be set
        // before it.
        w->SpotIndex = FirstLosEntry(w->SpotList);
        w->TgtIndex = FirstLosEntry(w->TgtList);
        w->FormShow();
        return w;
    }
    // Placeholders only; SetUp overwrites both with the indexes AddPlayer returns.
    int opponent_ = 0, viewer_ = 1;
};

}  // namespace

TEST(LosReport, VerdictAndReportLines)
{
    struct Case {
        double outbound, inbound;
        int flags, obstruction;
        const char* caption;
        const char* outText;
        TColor outColour;
        const char* inText;
        TColor inColour;
    };
    // Each row gives LosReport an outbound and an inbound percentage, a flags byte and an
    // obstruction value. The caption takes its percentage from the obstruction value: the last row
    // reads 0% although outbound is -1. Outbound 84 gives OK in green and 85 gives MARGINAL in
    // yellow, and an inbound 99 still reads OK but is coloured yellow.
    const Case cases[] = {
        {84, 10, 0, 84, " LOS Results: OK.    84% Blocked ", " Outbound LOS OK: 84% Blocked. ", Green,
         " Inbound LOS OK: 10% Blocked. ", Green},
        {85, 99, 0, 85, " LOS Results: MARGINAL.  85% Blocked ", " Outbound LOS OK: 85% Blocked. ", Yellow,
         " Inbound LOS OK: 99% Blocked. ", Yellow},
        {100, 100, 16, 100, " LOS Results: FAILED.     Block Pts >100%.", " Outbound LOS 100% Blocked! 100", Red,
         " Inbound LOS 100% Blocked! ", Red},
        // Bit 2 wins over 16; the inbound line reads its own value only.
        {100, 12, 2 | 16, 100, " LOS Results: FAILED.     Hits Ground.", " Outbound LOS 100% Blocked! 100", Red,
         " Inbound LOS OK: 12% Blocked. ", Green},
        // Nothing evaluated: the inbound mark -100.
        {30, -100, 0, 30, " LOS Results: OK.    30% Blocked ", " Outbound LOS OK: 30% Blocked. ", Green,
         " Inbound LOS Not Checked.", Silver},
        {-1, -1, 0, 0, " LOS Results: FAILED.    0% Blocked ", " Outbound LOS 100% Blocked! -1", Red,
         " Inbound LOS 100% Blocked! ", Red},
    };
    for (const Case& c : cases) {
        // Tags any failure with the row's caption, since the rows share one loop.
        SCOPED_TRACE(c.caption);
        // Flags travel as a byte; the largest used here, 2 | 16 = 18, fits.
        const los_report_struct r = LosReport(c.outbound, c.inbound, static_cast<std::uint8_t>(c.flags), c.obstruction);
        EXPECT_EQ(r.caption, QLatin1String(c.caption));
        EXPECT_EQ(r.outboundText, QLatin1String(c.outText));
        EXPECT_EQ(r.outboundColour, c.outColour);
        EXPECT_EQ(r.inboundText, QLatin1String(c.inText));
        EXPECT_EQ(r.inboundColour, c.inColour);
    }
}

TEST(LosReport, WindowPlaceKeepsFiftyPixelsOnTheScreen)
{
    struct Case {
        int left, top, w, h, x, y;
    };
    // The window's left and top are moved so at least 50 pixels of it stay on screen. With a
    // 1024-pixel-wide screen, left 1145 becomes 1024 - 50 = 974; with a 120-pixel-high screen, top
    // 104 becomes 120 - 50 = 70. When the screen itself is under 50 pixels, the result is held at
    // the screen's origin.
    const Case cases[] = {
        {1145, 104, 1024, 768, 974, 104},
        {1145, 104, 1600, 900, 1145, 104},
        {1145, 104, 1024, 120, 974, 70},
        {1145, 104, 40, 40, 0, 0},   // a screen smaller than the rule: not left of or above it
    };
    for (const Case& c : cases) {
        const QPoint p = LosWindowPlace(c.left, c.top, QRect(0, 0, c.w, c.h));
        EXPECT_EQ(p, QPoint(c.x, c.y)) << c.w << " x " << c.h;
    }
    // With the screen at (100, 20), top 104 becomes 124 and x is capped at 100 + 1024 - 50 = 1074,
    // so the given position counts from the screen's origin.
    EXPECT_EQ(LosWindowPlace(1145, 104, QRect(100, 20, 1024, 768)), QPoint(1074, 124));
}

TEST_F(LosWindow, EndListsAndSelections)
{
    // Location (1,1) gets two visible viewer units, one hidden opponent unit and, below, a kind-2
    // copy of A; only the first two may reach the list.
    const int a = Unit(At(1, 1), 3, "A");
    const int b = Unit(At(1, 1), 4, "B");
    Unit(At(1, 1), 9, "Hidden", opponent_);
    GameObjects.push_back(GameObjects[static_cast<std::size_t>(a)]);   // a card at the spotter is skipped
    GameObjects.back().kind = 2;
    // Placing the copy by its index puts it in the location's object list. Without this,
    // FillLosEndList would never meet it and the skip would go untested.
    PlaceObjectAtHex(static_cast<int>(GameObjects.size()) - 1, At(1, 1), true);

    std::vector<loc_unit_entry_struct> list;
    PrepareLosCheck();   // as the window does first
    FillLosEndList(At(1, 1), list);
    ASSERT_EQ(list.size(), 3u);   // the hidden unit's name and height do not reach the window
    // Surface Level always comes first, with unit -1 and height 1.
    EXPECT_EQ(list[0].name, "Surface Level");
    EXPECT_EQ(list[0].unit, -1);
    EXPECT_EQ(list[0].entryHeight, 1);
    EXPECT_EQ(list[1].unit, a);
    EXPECT_EQ(list[1].name, "A Game Piece 1");
    EXPECT_EQ(list[1].entryHeight, 3);
    EXPECT_EQ(list[1].extraB, -1);
    EXPECT_EQ(list[2].unit, b);
    // The first unit entry, not Surface Level, is the default selection.
    EXPECT_EQ(FirstLosEntry(list), 1);

    // A negative or out-of-range object index is refused with -1 and appends nothing, as the
    // unchanged size shows.
    EXPECT_EQ(AddLosUnitEntry(list, -1), -1);
    EXPECT_EQ(AddLosUnitEntry(list, 999), -1);
    EXPECT_EQ(list.size(), 3u);

    // Off the map, and before a game has its per-location lists: "Surface Level" alone.
    FillLosEndList(-1, list);
    EXPECT_EQ(list.size(), 1u);
    // MapHexCount is one past the last valid location, so it counts as off the map.
    FillLosEndList(MapData.MapHexCount, list);
    EXPECT_EQ(list.size(), 1u);
    HexObjects.clear();
    FillLosEndList(At(1, 1), list);
    ASSERT_EQ(list.size(), 1u);
    // With Surface Level alone, the default selection falls back to 0.
    EXPECT_EQ(FirstLosEntry(list), 0);
}

TEST_F(LosWindow, ChecksAsTheUserSeesThem)
{
    // Both ends empty: surface level both ways, height 0 raised to 1, nothing to cycle.
    {
        auto w = Check(At(0, 0), At(5, 0));
        EXPECT_EQ(w->SpotIndex, 0);
        EXPECT_EQ(w->Label4->text(), "Spotter: Surface Level");
        EXPECT_EQ(w->Label5->text(), "Target: Surface Level");
        EXPECT_FALSE(w->CycleSpot->isEnabled());
        EXPECT_FALSE(w->CycleTgt->isEnabled());
        // Both ends report height 1 above ground although no unit stands there.
        EXPECT_EQ(LosResult.spot_elev_agl, 1);
        EXPECT_EQ(LosResult.tgt_elev_agl, 1);
        EXPECT_EQ(w->windowTitle(), " LOS Results: OK.    0% Blocked ");
        // The two report lines come out as two paragraphs, outbound first.
        EXPECT_EQ(w->RichEdit1->toPlainText(), " Outbound LOS OK: 0% Blocked. \n Inbound LOS OK: 0% Blocked. ");
        const QTextBlock first = w->RichEdit1->document()->firstBlock();
        // The alpha byte is masked off, so only the red, green and blue of each line's text colour
        // are compared with the report colour.
        EXPECT_EQ(first.begin().fragment().charFormat().foreground().color().rgb() & 0xFFFFFF,
                  TColorToQRgb(Green) & 0xFFFFFF);
        EXPECT_EQ(first.next().begin().fragment().charFormat().foreground().color().rgb() & 0xFFFFFF,
                  TColorToQRgb(Green) & 0xFFFFFF);
        // Showing a check also switches on the map overlay from spotter to target.
        EXPECT_EQ(LosLineShown, 1);
        EXPECT_EQ(LosLineMode, 1);
        EXPECT_EQ(LosLineFromHex, At(0, 0));
        EXPECT_EQ(LosLineToHex, At(5, 0));
        EXPECT_EQ(w->StaticText1->text(), "LOS Cross Section  (Low Fidelity)");
    }
    // Two units at the spotter: the first unit first, then 2, "Surface Level" and back.
    {
        // These units stay on the map for the rest of the test, so the later windows at (0,0) also
        // find three spotter entries.
        Unit(At(0, 0), 3, "A");
        Unit(At(0, 0), 4, "B");
        auto w = Check(At(0, 0), At(5, 0));
        EXPECT_TRUE(w->CycleSpot->isEnabled());
        EXPECT_FALSE(w->CycleTgt->isEnabled());
        // Each CycleSpot click moves SpotIndex on by one and wraps from the last entry to 0. Each
        // click evaluates again, so spot_elev_agl follows the entry: 3, 4, then 1 for Surface
        // Level.
        const struct {
            int index;
            const char* label;
            int height;
        } steps[] = {{1, "Spotter: A Game Piece 1", 3}, {2, "Spotter: B Game Piece 2", 4},
                     {0, "Spotter: Surface Level", 1}, {1, "Spotter: A Game Piece 1", 3}};
        for (std::size_t k = 0; k < std::size(steps); ++k) {
            // The first step checks the state Check left, before any click.
            if (k > 0) w->CycleSpot->click();
            EXPECT_EQ(w->SpotIndex, steps[k].index);
            EXPECT_EQ(w->Label4->text(), QLatin1String(steps[k].label));
            EXPECT_EQ(LosResult.spot_elev_agl, steps[k].height);
        }
    }
    // A target unit: its own record's location and height, not the clicked location's.
    {
        const int t = Unit(At(6, 6), 7, "T");
        // The window is built by hand so that the unit can be moved after the lists are filled but
        // before FormShow evaluates.
        auto w = std::make_unique<TLOSForm>(nullptr, At(2, 2), At(6, 6));
        FillLosUnitLists(w.get(), At(2, 2), At(6, 6));
        w->SpotIndex = 0;
        w->TgtIndex = 1;
        // The record's location changes without PlaceObjectAtHex, so the list entry still belongs
        // to (6,6) while the record says (6,5).
        GameObjects[static_cast<std::size_t>(t)].location = At(6, 5);
        w->FormShow();
        EXPECT_EQ(LosResult.tgt.index, At(6, 5));
        EXPECT_EQ(LosResult.tgt_elev_agl, 7);
        EXPECT_EQ(LosResult.spot.index, At(2, 2));
    }
    // No selection possible: no evaluation, the stored result reported, nothing to cycle.
    {
        auto w = Check(At(0, 0), At(5, 0));
        // With an empty target list no pair can be selected, so ShowLOSResults must skip
        // evaluation and report what LosResult already holds.
        w->TgtList.clear();
        LosResult.obstruction = 42;
        w->ShowLOSResults();
        EXPECT_EQ(w->windowTitle(), " LOS Results: OK.    42% Blocked ");
        EXPECT_TRUE(w->RichEdit1->toPlainText().endsWith(" Inbound LOS Not Checked."));
        EXPECT_EQ(w->Label4->text(), "");
        EXPECT_FALSE(w->CycleSpot->isEnabled());
    }
}

TEST_F(LosWindow, EveryCheckSeesTheMapAsItIsNow)
{
    // Marked unbuilt, the table must be built by the first check, without showing any dialog.
    MapData.LosTableBuilt = 0;
    auto w = Check(At(0, 0), At(5, 0));
    EXPECT_EQ(MapData.LosTableBuilt, 1);
    EXPECT_EQ(LosResult.obstruction, 0);
    EXPECT_EQ(LosOptions.spot_end_pct, 35);
    EXPECT_EQ(LosOptions.tgt_end_pct, 70);
    EXPECT_EQ(LosOptions.step_pct, 25);
    EXPECT_TRUE(Dialogs::Asked().empty());   // no message on the way

    // Woods painted after the first check, with the table still marked built.
    TecSymbols.resize(2);
    TerrainSymbolSets[0].Symbols.resize(2);
    TecSymbols[1] = Tec(1000, 1);
    // Symbol 1 is put on every location of layer 0; the next check finds the line fully blocked
    // although LosTableBuilt still reads 1, so a check does not trust that flag.
    for (auto& l : MapLayers[0].HexSymbolLists) l = {1};
    auto again = Check(At(0, 0), At(5, 0));
    EXPECT_EQ(LosResult.obstruction, 100);
    EXPECT_EQ(again->windowTitle(), " LOS Results: FAILED.     Block Pts >100%.");
}

TEST_F(LosWindow, ClosingByCloseOrByTheCloseBox)
{
    DesignMode = 41;
    {
        auto w = Check(At(0, 0), At(5, 0));
        // Close restores DesignMode from 41 to 40, removes the overlay and empties the end lists.
        w->Button1->click();
        EXPECT_EQ(DesignMode, 40);
        EXPECT_EQ(LosLineShown, 0);
        EXPECT_EQ(LosLineFromHex, -1);
        EXPECT_EQ(LosLineToHex, -1);
        EXPECT_TRUE(w->SpotList.empty());
    }
    DesignMode = 41;
    {
        auto w = Check(At(0, 0), At(5, 0));
        // A reject also empties both lists but leaves DesignMode and the overlay as they were.
        w->reject();   // what the close box does
        EXPECT_EQ(DesignMode, 41);
        EXPECT_EQ(LosLineShown, 1);
        EXPECT_EQ(LosLineFromHex, At(0, 0));
        EXPECT_TRUE(w->SpotList.empty());
        EXPECT_TRUE(w->TgtList.empty());
    }
}

TEST_F(LosWindow, LegendScrollsAndTheReadOutFollowsThePointer)
{
    auto w = Check(At(0, 0), At(7, 7));
    // The legend arrows stay hidden until the legend has more rows than fit.
    EXPECT_TRUE(w->Up->isHidden());
    EXPECT_EQ(w->StaticText2->text(), "Legend");
    for (int code = 0; code < 15; ++code) AddLegendCode(w->Chart, code);
    w->DrawLOSLegend();
    EXPECT_FALSE(w->Up->isHidden());
    EXPECT_FALSE(w->Up->isEnabled());
    EXPECT_TRUE(w->Down->isEnabled());
    // With 15 codes the top row can move only from 0 to 1, so one Down press disables Down and
    // enables Up.
    w->Down->click();
    EXPECT_EQ(w->Chart.LegendTopRow, 1);
    EXPECT_TRUE(w->Up->isEnabled());
    EXPECT_FALSE(w->Down->isEnabled());
    w->Up->click();
    EXPECT_EQ(w->Chart.LegendTopRow, 0);

    // A pointer one pixel left of ChartX1 shows the last sample's location and TEC indexes. Moving
    // onto ChartX1 itself leaves the readout unchanged.
    w->Image1MouseMove(Qt::NoModifier, w->Chart.ChartX1 - 1, 50);
    const int last = w->Chart.ChartLos.sample_count - 1;
    EXPECT_TRUE(w->Label1->text().startsWith(QString("[%1] LOC: ").arg(last))) << w->Label1->text().toStdString();
    EXPECT_TRUE(w->Label6->text().startsWith("TEC Indexes: "));
    const QString shown = w->Label1->text();
    w->Image1MouseMove(Qt::NoModifier, w->Chart.ChartX1, 50);
    EXPECT_EQ(w->Label1->text(), shown);
}
