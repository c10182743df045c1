// The elevation panel (the typed elevation, its arrows, the fill mode, the percentage adjustment)
// and the remove-items panel (scopes of a press, "Clear All").
#include "DesignPanelsFixture.h"

#include "QelTest.h"
#include "core/Layer_store.h"
#include "controls/Panel_controls.h"
#include "platform/Dialogs.h"
#include "view/Design_tools.h"
#include "state/View_state.h"
#include "view/mapmain.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <limits>

namespace {

class ElevationPanel : public DesignPanels {
protected:
    // P reaches the panel, E gives a writable reference to the elevation layer's per-location
    // values, and Undo presses the main window's undo button.
    TDsnPnl_Elevation* P() const { return DsnPnl_Elevation; }
    std::vector<std::int32_t>& E() { return MapLayers[elevation_].HexElevations.Edit(); }
    void Undo() { form_->UnDoIt->click(); }
};

TEST_F(ElevationPanel, TypedElevationAndItsArrows)
{
    MakeMap(1, 4, 3);
    MM_SetHexElvClick(form_.get());
    // The elevation command puts the editor in design mode 10.
    ASSERT_EQ(DesignMode, 10);
    struct Case {
        const char* text;
        int expected;
    };
    // Only a plain integer with an optional leading minus that fits is taken, such as "12" and
    // "-5". A lone "-", "1a", an empty box, an overflowing number and "+3" all leave the elevation
    // at 7.
    const Case cases[] = {{"12", 12}, {"-5", -5}, {"-", 7}, {"1a", 7}, {"", 7}, {"99999999999", 7}, {"+3", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CurrentElevation = 7;
        P()->Edit1->setText(QLatin1String(c.text));
        EXPECT_EQ(CurrentElevation, c.expected);
    }
    // A typed value is what the next press writes.
    P()->Edit1->setText("12");
    // Press(5) writes the typed 12 to location 5.
    Press(5);
    EXPECT_EQ(E()[5], 12);

    struct Step {
        int from;
        bool up;
        int to;
    };
    // Up adds one but stops at 63000. Down stops at 0, so 1 goes to 0 and 0 stays 0; a value
    // already below 0 is not lowered further (-5 stays -5), though up still raises it to -4.
    const Step steps[] = {{3, true, 4}, {63000, true, 63000}, {1, false, 0}, {0, false, 0}, {-5, false, -5}, {-5, true, -4}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.from);
        CurrentElevation = s.from;
        P()->Elv_UD->Press(s.up);
        EXPECT_EQ(CurrentElevation, s.to);
        EXPECT_EQ(P()->Edit1->text(), QString::number(s.to));   // the box shows what presses write
    }
    // The keys "2" and "1" of the main window step the same control.
    CurrentElevation = 4;
    // True means the main window handled the key; "2" steps up like the arrow and updates the box
    // too.
    EXPECT_TRUE(FormKeyDown(form_.get(), Qt::Key_2));
    EXPECT_EQ(CurrentElevation, 5);
    EXPECT_EQ(P()->Edit1->text(), "5");
}

TEST_F(ElevationPanel, FillModeFollowsItsBoxAndSurvivesARepaint)
{
    MakeMap(1, 4, 3);
    MM_SetHexElvClick(form_.get());
    EXPECT_EQ(P()->Memo1->toPlainText(),
              "Click on a hex to set its elevation individually or or hold down the mouse button and drag to 'paint' "
              "elevations. Use the <1> or <2> keys to quickly add or subtract elevation values.");
    // The fill box switches design mode from 10 to 11 and changes the status text and the help
    // text.
    P()->FillMode->click();
    EXPECT_EQ(DesignMode, 11);
    EXPECT_EQ(form_->StatusBar->text(), "Fill Map Elevations");
    EXPECT_EQ(P()->Memo1->toPlainText(),
              "Make sure you have the fill area completely enclosed with the current elevation (map edges are closed "
              "sides), then click [Use Elev] and followed by any hex inside the area.");
    // A repaint must not reset the mode that the box chose.
    P()->FormPaint();
    P()->repaint();
    EXPECT_EQ(DesignMode, 11);
    // Opened again, the panel keeps its box and its mode.
    MM_SetHexElvClick(form_.get());
    EXPECT_EQ(DesignMode, 11);
    CurrentElevation = 4;
    Press(0);   // a fill, not a single location
    // The untouched 4 x 3 map forms one enclosed area, so a single press fills all 12 locations
    // with 4.
    EXPECT_EQ(std::count(E().begin(), E().end(), 4), 12);
    P()->FillMode->click();
    EXPECT_EQ(DesignMode, 10);
    EXPECT_EQ(form_->StatusBar->text(), "Set Hex Elevation");
}

TEST_F(ElevationPanel, AdjustByPercentEachUndone)
{
    MakeMap(1, 5, 1);
    MM_SetHexElvClick(form_.get());
    struct Case {
        const char* percent;
        std::vector<std::int32_t> after;   // empty: refused, nothing changes
    };
    const std::vector<std::int32_t> start{3, 5, -5, 0, 7};
    // Each accepted percentage scales every elevation, and halves round upward: 150% of 3 is 4.5 →
    // 5, of -5 is -7.5 → -7, and 50% of 5 is 2.5 → 3, of -5 is -2.5 → -2. 250 and -10 fall outside
    // 0 to 200 and are refused.
    const Case cases[] = {
        {"100", {3, 5, -5, 0, 7}}, {"0", {0, 0, 0, 0, 0}}, {"150", {5, 8, -7, 0, 11}},
        {"50", {2, 3, -2, 0, 4}},  {"250", {}},             {"-10", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        E() = start;
        const QByteArray before = MapBytes();
        // The undo list and the modified flag are cleared so that each case counts only its own
        // change.
        MapData.MapUndoList.clear();
        MapModified = 0;
        Dialogs::ResetScript();
        // The refusal shows an Information message that no script answers, so unanswered dialogs
        // must be allowed for these cases.
        if (c.after.empty()) QelTest::AllowUnansweredDialogs();
        P()->Edit2->setText(QLatin1String(c.percent));
        P()->btnAdjElev->click();
        if (c.after.empty()) {
            EXPECT_EQ(E(), start);
            EXPECT_TRUE(MapData.MapUndoList.empty());
            ASSERT_EQ(Dialogs::Asked().size(), 1u);
            EXPECT_EQ(Dialogs::Asked()[0].title, "Information");
            EXPECT_EQ(Dialogs::Asked()[0].text, "Adjust by % must be between 0 and 200.");
            continue;
        }
        EXPECT_EQ(E(), c.after);
        EXPECT_EQ(MapModified, 1);
        ASSERT_EQ(MapData.MapUndoList.size(), 1u);
        EXPECT_EQ(form_->UnDoIt->toolTip(), "Map elevation change");
        Undo();
        // One undo step returns the map byte for byte to its state before the adjustment.
        EXPECT_EQ(MapBytes(), before);
    }
    // Results beyond 32 bits are clamped; the percentage arrows stay within 0 and 200.
    E() = {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(), 1, 1, 1};
    P()->Edit2->setText("200");
    P()->btnAdjElev->click();
    EXPECT_EQ(E()[0], std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(E()[1], std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(E()[2], 2);
    // The percentage arrows do not move past 200 upward or 0 downward.
    P()->UpDown1->Press(true);
    EXPECT_EQ(P()->Edit2->text(), "200");
    P()->Edit2->setText("0");
    P()->UpDown1->Press(false);
    EXPECT_EQ(P()->Edit2->text(), "0");
}

class RemovalPanel : public DesignPanels {
protected:
    TDsnPnl_XItems* P() const { return DsnPnl_XItems; }
    void Undo() { form_->UnDoIt->click(); }
};

TEST_F(RemovalPanel, PressClearsTheLayersOfTheScope)
{
    struct Case {
        const char* what;
        int command;       // 1 symbols, 5 text
        int scope;
        bool currentOff;   // the current layer switched off after it was chosen
        // cleared: current layer, the other layer that is on, the one that is off
        bool current, on, off;
    };
    // Scope 1 clears only the current layer, scope 2 adds the other visible layers, and scope 3
    // clears every layer of the kind. The current layer is cleared even when it was switched off
    // after being chosen.
    const Case cases[] = {
        {"text, current layer", 5, 1, false, true, false, false},
        {"text, visible layers", 5, 2, false, true, true, false},
        {"text, visible with the current switched off", 5, 2, true, true, true, false},
        {"text, every layer", 5, 3, false, true, true, true},
        {"symbols, every layer", 1, 3, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeMap(1, 4, 3);
        const int kind = c.command;
        // Two extra layers of the command's kind: both are added to the draw order and the second
        // is made invisible.
        const int on = kind == 5 ? NewTextLayer() : NewSymbolsLayer();
        const int off = kind == 5 ? NewTextLayer() : NewSymbolsLayer();
        LayerDrawOrder.push_back(on);
        LayerDrawOrder.push_back(off);
        MapLayers[off].LayerVisible = 0;
        const int current = kind == 5 ? text_ : symbols_;
        // An elevation at the same location shows that a press clears only the command's own kind.
        MapLayers[elevation_].HexElevations[6] = 9;
        for (int slot : {current, on, off}) {
            // Location 6 gets one item in each of the three layers, so every layer has something
            // the press could clear.
            if (kind == 5) MapLayers[slot].HexTextLists[6] = {text_struct{}};
            else MapLayers[slot].HexSymbolLists[6] = {0, 3};
        }
        CurrentLayer = current;   // the command keeps a current layer of its kind
        if (kind == 5) MM_XTextClick(form_.get());
        else MM_XBoardSymsClick(form_.get());
        ASSERT_EQ(CurrentLayer, current);
        EXPECT_EQ(P()->lblHotLayer->text(), " Layer: " + MapLayers[current].LayerName);
        // Switched off only after the command chose it, so the choice itself does not change.
        if (c.currentOff) MapLayers[current].LayerVisible = 0;
        QRadioButton* scope[] = {P()->XSymRB1, P()->XSymRB2, P()->XSymRB3};
        scope[c.scope - 1]->setChecked(true);
        Press(6);
        const auto empty = [kind](int slot) {
            return kind == 5 ? MapLayers[slot].HexTextLists[6].empty() : MapLayers[slot].HexSymbolLists[6].empty();
        };
        EXPECT_EQ(empty(current), c.current);
        EXPECT_EQ(empty(on), c.on);
        EXPECT_EQ(empty(off), c.off);
        EXPECT_EQ(MapLayers[elevation_].HexElevations[6], 9);   // other kinds stay
        EXPECT_EQ(form_->UnDoIt->toolTip(), "Location Clear");
        if (kind == 5) {
            EXPECT_EQ(P()->XSymRB2->text(), "Visible Map Text Layers");
            EXPECT_EQ(P()->XSymRB3->text(), "All Map Text Layers");
        }
        form_.reset();   // a fresh window and map for the next case
        // SetUp rebuilds the window and creates the four design panels on it again, so P() refers
        // to the new window's panel.
        SetUp();
    }
}

TEST_F(RemovalPanel, ClearAllIsOneUndoStep)
{
    MakeMap(1, 50, 40);
    // Every location on the 50 x 40 map gets symbols, so the single undo step has to cover 2000
    // locations.
    for (auto& list : MapLayers[symbols_].HexSymbolLists) list = {0, 2};
    MM_XBoardSymsClick(form_.get());
    P()->XSymRB3->setChecked(true);
    const QByteArray before = MapBytes();
    Dialogs::ResetScript();
    Dialogs::QueueButton(2, Dialogs::Kind::Message);   // Abort
    P()->MM_XALL->click();
    // An Abort answer leaves the map byte for byte as it was.
    EXPECT_EQ(MapBytes(), before);
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked()[0].text, "This will globally clear all symbols in all layers. \n\rContinue?");
    EXPECT_EQ(Dialogs::Asked()[0].buttons, (QStringList{"OK", "Abort"}));

    MapModified = 0;
    // Button 1 answers OK, the first of the offered buttons.
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    P()->MM_XALL->click();
    for (const auto& list : MapLayers[symbols_].HexSymbolLists) ASSERT_TRUE(list.empty());
    // The whole clear is recorded as exactly one undo step, which restores every location.
    EXPECT_EQ(MapData.MapUndoList.size(), 1u);
    EXPECT_EQ(form_->UnDoIt->toolTip(), "Remove location objects");
    EXPECT_EQ(form_->StatusBar->text(), "");
    EXPECT_EQ(MapModified, 1);
    Undo();
    EXPECT_EQ(MapBytes(), before);
}

}  // namespace
