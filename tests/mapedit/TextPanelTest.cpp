// The text panel: the first text of a map and the ones that copy it, a location that holds texts,
// every edit writing straight into the text, removal, the font box's fallback rows and a location
// left from a larger map.
#include "DesignPanelsFixture.h"

#include "core/Layer_store.h"
#include "controls/Panel_controls.h"
#include "platform/Dialogs.h"
#include "render/Draw_layers.h"
#include "render/Renderer.h"
#include "symbols/Symbol_sets.h"
#include "view/Design_tools.h"
#include "view/Map_clicks.h"
#include "state/View_state.h"
#include "view/mapmain.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <QImage>

#include <functional>
#include <string>
#include <vector>

namespace {

class TextPanel : public DesignPanels {
protected:
    TDsnPnl_Text* P() const { return DsnPnl_Text; }
    map_text_type_struct& Texts(int location) { return MapLayers[text_].HexTextLists[std::size_t(location)]; }
    // What a press in tool mode 4 does.
    void Choose(int location)
    {
        SetTextPanelLocation(location);
        SetDesignMode(form_.get(), 4, -1);
    }
};

// A map whose texts in view need more stamps than their budget keeps, so that the text layer is
// drawn from a picture of it: each edit the panel makes of a text, and its undo (the old value
// given back through the panel), redrawn as the window redraws after it, shows as the view drawn
// from nothing; the picture is brought up to date, not drawn anew.
TEST_F(TextPanel, EditsInAViewBeyondTheStampsBudgetShowAsTheViewDrawnFromNothing)
{
    MakeMap(1, 9, 7);
    MapFontNames = {"DejaVu Sans", "Arial"};
    const TextLists none = MapLayers[text_].HexTextLists;
    auto fill = [&] {
        MapLayers[text_].HexTextLists = none;
        for (int h = 0; h < MapData.MapHexCount; ++h) {
            text_struct t;
            t.FontName = QStringLiteral("DejaVu Sans");
            t.Text = QStringLiteral("Old road by the ford %1").arg(h);
            t.TextColour = h % 3 == 0 ? 0xF0F0F0 : 0x20C0FF;
            t.FontSizes = {11 + h % 3, 11 + h % 3};
            t.TextAnchors = {h % 9, h % 9};
            Texts(h).assign(1, t);
        }
    };
    const int h = 3 * 9 + 4, over = h + 1;   // the text at `over` overlaps the one at h
    std::int64_t budget = 0;
    // The view from nothing, every stamp kept; the budget set again after it.
    auto fromNothing = [&] {
        SetTextEntryBudgetForTests(0);
        ResetDrawLayersGlobals();
        TBitmap map(ViewWidthPx, ViewHeightPx, pf24bit), hits(ViewWidthPx, ViewHeightPx, pf24bit),
            sketch(ViewWidthPx, ViewHeightPx, pf24bit);
        FreshPassForTests(&map, &hits, &sketch);
        ResetDrawLayersGlobals();
        SetTextEntryBudgetForTests(budget);
        return map.Image().convertToFormat(QImage::Format_RGB32);
    };
    auto type = [&](const QString& s) {
        P()->LocText->setText(s);
        emit P()->LocText->textEdited(s);
    };
    auto anchor = [&](int row) {
        P()->OriCombo->setCurrentIndex(row);
        emit P()->OriCombo->activated(row);
    };
    auto font = [&](int row) {
        P()->FntCombo->setCurrentIndex(row);
        emit P()->FntCombo->activated(row);
    };
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"a press on the location", [&] { Press(h); }},
        {"typing", [&] { type(QStringLiteral("Old road by the ford 31 fifth")); }},
        {"typing back", [&] { type(QStringLiteral("Old road by the ford 31")); }},
        {"bold", [&] { P()->TxtBld->click(); }},
        {"a size", [&] { P()->ZmSzeUD->Press(true); }},
        {"an anchor", [&] { anchor(2); }},
        {"a press on the text over it", [&] { Press(over); }},
        {"its font", [&] { font(1); }},
        {"its font back", [&] { font(0); }},
        {"a press back", [&] { Press(h); }},
        {"the anchor back", [&] { anchor(h % 9); }},
        {"the size back", [&] { P()->ZmSzeUD->Press(false); }},
        {"not bold", [&] { P()->TxtBld->click(); }},
        {"the whole view", [&] { RefreshMap(form_.get()); }},
    };
    // The views the steps show, drawn from nothing; then the same steps from the same map.
    fill();
    SetTextEntryBudgetForTests(0);
    ResetDrawLayersGlobals();
    ASSERT_TRUE(RedrawMap());
    budget = TextStampsHeldBytes() / 5;
    SetTextEntryBudgetForTests(budget);
    MM_PlaceTextClick(form_.get());
    std::vector<QImage> expected;
    for (const auto& [what, step] : steps) {
        step();
        expected.push_back(fromNothing());
    }
    const TextLists edited = MapLayers[text_].HexTextLists;
    fill();
    EXPECT_EQ(edited, MapLayers[text_].HexTextLists) << "the edits were not undone";
    ResetDrawLayersGlobals();
    ASSERT_TRUE(RedrawMap());
    ASSERT_TRUE(RedrawMap());
    const std::int64_t made = TextLayerPicturesMade(), written = TextLayerPicturesWritten(),
                       revised = TextLayerPictureLocationsRevised();
    ASSERT_GT(made, 0) << "the text layer is not drawn from a picture";
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].first);
        steps[i].second();
        EXPECT_EQ(MapBuffer->Image().convertToFormat(QImage::Format_RGB32), expected[i]);
    }
    EXPECT_EQ(TextLayerPicturesMade(), made) << "the picture was drawn anew";
    EXPECT_GT(TextLayerPicturesWritten(), written);
    EXPECT_GE(TextLayerPictureLocationsRevised() - revised, 10);
    SetTextEntryBudgetForTests(0);
}

TEST_F(TextPanel, FirstTextEditsAndTheNextCopyingIt)
{
    MakeMap(1, 4, 3);
    MapData.MapLoaded = 0;   // three borrowed zoom levels: the view is not drawn
    TerrainSymbolSets[0].ZoomCount = 3;
    BaseZoomLevel = 0;
    ZoomLevel = 3;
    MapFontNames = {"DejaVu Sans", "Arial", "Courier"};
    MM_PlaceTextClick(form_.get());
    ASSERT_EQ(DesignMode, 4);
    EXPECT_FALSE(P()->isHidden());
    EXPECT_FALSE(P()->Txt_Pnl->isEnabled());   // no location yet
    EXPECT_FALSE(P()->RemveBtn->isEnabled());

    MapModified = 0;
    Choose(2);
    ASSERT_EQ(Texts(2).size(), 1u);
    const text_struct& first = Texts(2)[0];
    EXPECT_EQ(first.Text, "New Text");
    EXPECT_EQ(first.FontName, "Arial");
    EXPECT_EQ(first.TextColour, 0xFFFFFF);
    EXPECT_EQ(first.FontStyle, 0);
    EXPECT_EQ(first.TextRef, 63000);
    EXPECT_EQ(first.FontSizes, (std::vector<std::int32_t>{8, 12, 16, 8}));
    EXPECT_EQ(first.TextAnchors, (std::vector<std::int32_t>{8, 8, 8, 8}));
    EXPECT_EQ(MapModified, 1);
    EXPECT_TRUE(P()->Txt_Pnl->isEnabled());
    EXPECT_EQ(P()->LocText->text(), "New Text");
    EXPECT_EQ(P()->FntCombo->currentText(), "Arial");
    EXPECT_EQ(P()->OriCombo->currentText(), "Hex Center");
    ASSERT_EQ(P()->FntGrd->columnCount(), 3);
    EXPECT_EQ(P()->FntGrd->item(0, 2)->text(), "Zm 3");
    EXPECT_EQ(P()->FntGrd->item(1, 0)->text(), "8 HC");
    EXPECT_EQ(P()->FntGrd->item(1, 2)->text(), "16 HC");

    // Every edit writes into the text and marks the map modified.
    Dialogs::Answer red;
    red.kind = Dialogs::Kind::Colour;
    red.colour = 0x0000FF;
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"typing", [&] { P()->LocText->setText("Ford"); emit P()->LocText->textEdited("Ford"); }},
        {"font", [&] { P()->FntCombo->setCurrentIndex(2); emit P()->FntCombo->activated(2); }},
        {"bold", [&] { P()->TxtBld->click(); }},
        {"italic twice", [&] { P()->TxtItl->click(); P()->TxtItl->click(); }},
        {"colour", [&] { Dialogs::Queue(red); emit P()->imgTClr->Clicked(); }},
        {"size of level 2", [&] { P()->FntGrd->setCurrentCell(1, 1); P()->FntGrdClick(); P()->ZmSzeUD->Press(true); }},
        {"anchor of level 3", [&] { P()->FntGrd->setCurrentCell(1, 2); P()->FntGrdClick(); P()->OriCombo->setCurrentIndex(0); emit P()->OriCombo->activated(0); }},
        {"base size", [&] { P()->FntGrd->setCurrentCell(1, 0); P()->FntGrdClick(); P()->ZmSzeUD->Press(false); }},
    };
    for (const auto& [what, edit] : edits) {
        SCOPED_TRACE(what);
        MapModified = 0;
        edit();
        EXPECT_EQ(MapModified, 1);
    }
    const text_struct& t = Texts(2)[0];
    EXPECT_EQ(t.Text, "Ford");
    EXPECT_EQ(t.FontName, "Courier");
    EXPECT_EQ(t.FontStyle, TextBold);
    EXPECT_EQ(t.TextColour, 0x0000FF);
    EXPECT_EQ(t.FontSizes, (std::vector<std::int32_t>{7, 13, 16, 7}));   // the base level is drawn at once
    EXPECT_EQ(t.TextAnchors, (std::vector<std::int32_t>{8, 8, 0, 8}));
    EXPECT_EQ(P()->FntGrd->item(1, 2)->text(), "16 LC");

    // Sizes stop at 0 and 256.
    Texts(2)[0].FontSizes[0] = 255;
    P()->ZmSzeUD->Press(true);
    P()->ZmSzeUD->Press(true);
    EXPECT_EQ(Texts(2)[0].FontSizes[0], 256);

    // The next new text copies the look of the last one made.
    Choose(3);
    ASSERT_EQ(Texts(3).size(), 1u);
    const text_struct& copy = Texts(3)[0];
    EXPECT_EQ(copy.Text, "New Text");
    EXPECT_EQ(copy.FontName, "Courier");
    EXPECT_EQ(copy.FontStyle, TextBold);
    EXPECT_EQ(copy.TextColour, 0x0000FF);
    EXPECT_EQ(copy.FontSizes[1], 13);
    EXPECT_EQ(copy.TextAnchors[2], 0);

    // A location with texts shows its last one and adds none.
    Texts(2).push_back(Texts(2)[0]);
    Texts(2).back().Text = "Second";
    Choose(2);
    EXPECT_EQ(Texts(2).size(), 2u);
    EXPECT_EQ(P()->SelectedText, 1);
    EXPECT_EQ(P()->LocText->text(), "Second");

    // Removing the only text of a location, then choosing it again: a new text, which copies
    // nothing (the last text made is gone).
    Choose(3);
    MapModified = 0;
    P()->RemveBtn->click();
    EXPECT_TRUE(Texts(3).empty());
    EXPECT_EQ(MapModified, 1);
    EXPECT_FALSE(P()->Txt_Pnl->isEnabled());
    EXPECT_FALSE(P()->RemveBtn->isEnabled());
    EXPECT_EQ(form_->StatusBar->text(), "Select Location to Add/Modify Map Text.");
    Choose(3);
    ASSERT_EQ(Texts(3).size(), 1u);
    EXPECT_EQ(Texts(3)[0].FontName, "Arial");
    EXPECT_EQ(Texts(3)[0].FontSizes, (std::vector<std::int32_t>{8, 12, 16, 8}));
}

TEST_F(TextPanel, PressOnTheMapTypeRemoveAndPressAgain)
{
    MakeMap(3, 4, 3);
    MM_PlaceTextClick(form_.get());
    Press(5);
    ASSERT_EQ(Texts(5).size(), 1u);
    EXPECT_EQ(P()->TextLocation, 5);
    P()->LocText->setText("Hill 203");
    emit P()->LocText->textEdited("Hill 203");
    EXPECT_EQ(Texts(5)[0].Text, "Hill 203");
    P()->RemveBtn->click();
    EXPECT_TRUE(Texts(5).empty());
    Press(5);
    ASSERT_EQ(Texts(5).size(), 1u);
    EXPECT_EQ(Texts(5)[0].Text, "New Text");
    EXPECT_TRUE(MapData.MapUndoList.empty());   // text edits take no undo step
    P()->FormClose();
    EXPECT_EQ(P()->TextLocation, -1);
    EXPECT_EQ(ZoomByLevel, 0);
}

TEST_F(TextPanel, FontBoxFallbackRows)
{
    struct Case {
        QStringList fonts;
        const char* name;
        int row;
    };
    const Case cases[] = {
        {{"Courier", "Arial", "Times"}, "Times", 2},
        {{"Courier", "Arial", "Times"}, "Gone", 1},
        {{"Courier", "Times"}, "Gone", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapFontNames = c.fonts;
        EXPECT_EQ(P()->FindFontIndex(QLatin1String(c.name)), c.row);
    }
    // A stored font this machine lacks shows under its stored name, which stays; choosing a
    // font of the list replaces it, and the extra row goes with the next text shown.
    MakeMap(1, 4, 3);
    MapFontNames = {"Courier", "Arial"};
    MM_PlaceTextClick(form_.get());
    Texts(1).resize(1);
    Texts(1)[0].FontName = "Gone";
    Texts(1)[0].FontSizes = {10, 10};
    Texts(1)[0].TextAnchors = {8, 8};
    Choose(1);
    EXPECT_EQ(P()->FntCombo->currentText(), "Gone");
    EXPECT_EQ(P()->FntCombo->count(), 3);
    EXPECT_EQ(Texts(1)[0].FontName, "Gone");
    P()->FntCombo->setCurrentIndex(0);
    emit P()->FntCombo->activated(0);
    EXPECT_EQ(Texts(1)[0].FontName, "Courier");
    Choose(1);
    EXPECT_EQ(P()->FntCombo->count(), 2);
    EXPECT_EQ(P()->FntCombo->currentText(), "Courier");
}

TEST_F(TextPanel, LocationLeftFromALargerMapCountsAsNone)
{
    MakeMap(1, 4, 3);
    MM_PlaceTextClick(form_.get());
    const std::size_t lists = MapLayers[text_].HexTextLists.size();
    P()->LastTextLayer = text_;
    P()->LastTextLocation = 50;
    P()->LastTextIndex = 0;
    Choose(50);
    EXPECT_FALSE(P()->Txt_Pnl->isEnabled());
    EXPECT_EQ(P()->SelectedText, -1);
    EXPECT_EQ(MapLayers[text_].HexTextLists.size(), lists);
    P()->ZmSzeUD->Press(true);   // ignored with no text shown
    // A text layer without lists gets one per location.
    MapLayers[text_].HexTextLists.clear();
    Choose(4);
    EXPECT_EQ(MapLayers[text_].HexTextLists.size(), 12u);
    ASSERT_EQ(Texts(4).size(), 1u);
    EXPECT_EQ(Texts(4)[0].FontName, "Arial");
}

}  // namespace
