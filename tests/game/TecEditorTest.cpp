// The terrain effects window: growth of the tables, the rows in display order, when the shown
// values are stored, the colour, the search edit, the modes and the line preview.
#include "QelTest.h"

#include "core/Gen_colors.h"
#include "core/Layer_store.h"
#include "core/Game_records.h"
#include "game/forms/TGMETEC.h"
#include "controls/Panel_controls.h"
#include "platform/Dialogs.h"
#include "symbols/Symbol_sets.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <memory>

namespace {

// A terrain set of five symbols listed as Gamma, Alpha, Beta (a system symbol and an unused one
// left out), two line types, and a chart made before the set gained symbols 3 and 4.
class TecEditor : public ::testing::Test {
protected:
    // Symbols 2 and 4 are absent from the list, so only three rows show. TecSymbols starts with
    // three entries, short of the five symbols, so opening must grow it.
    void SetUp() override
    {
        TerrainSymbolSets.emplace_back();
        symbol_data& set = TerrainSymbolSets[0];
        set.Kind = 1;
        set.GridKind = 1;
        for (const char* n : {"Alpha", "Beta", "<Sys Grid>", "Gamma", "UnUsed 1"}) {
            symbol_data_struct s;
            s.Name = QLatin1String(n);
            set.Symbols.push_back(s);
        }
        // Rows follow this order, skipping the system and unused symbols: row 0 is symbol 3, row 1
        // symbol 0, row 2 symbol 1.
        set.DisplayOrder = {3, 0, 2, 1, 4};
        for (const char* n : {"Road", "River"}) {
            linedefs_struct d;
            d.LineName = QLatin1String(n);
            d.LineWidths = {1, 3};
            LineDefs.push_back(d);
        }
        TecSymbols.assign(3, los_ter_struct{});
        TecSymbols[0].blockPoints = 11;
        TecSymbols[0].carriedValue = 7;
    }
    std::unique_ptr<TGMETEC> Open()
    {
        auto w = std::make_unique<TGMETEC>();
        w->FormActivate();
        return w;
    }
    // Only the spin boxes change here. Nothing reaches the tables until the window stores the
    // shown values on some later action.
    static void Type(TGMETEC* w, int blockPoints, int agl)
    {
        w->udBlkPts->setValue(blockPoints);
        w->udAGL->setValue(agl);
    }
};

}  // namespace

TEST_F(TecEditor, ActivationGrowsBothTablesAndListsInDisplayOrder)
{
    auto w = Open();
    ASSERT_EQ(TecSymbols.size(), 5u);
    ASSERT_EQ(TecLineTypes.size(), 2u);
    EXPECT_EQ(TecSymbols[0].blockPoints, 11);   // kept
    EXPECT_EQ(TecSymbols[0].carriedValue, 7);
    // New entries added by the growth start at 30 spot and 60 target percent, black, and zero
    // otherwise.
    for (const los_ter_struct& e : {TecSymbols[4], TecLineTypes[1]}) {
        EXPECT_EQ(e.blockPoints, 0);
        EXPECT_EQ(e.heightAgl, 0);
        EXPECT_EQ(e.spotPercent, 30);
        EXPECT_EQ(e.targetPercent, 60);
        EXPECT_EQ(RGBToColor(e.red, e.green, e.blue), 0u);
    }
    ASSERT_EQ(w->SymList->count(), 3);
    EXPECT_EQ(w->SymList->item(0)->text(), "Gamma");
    EXPECT_EQ(w->SymList->item(1)->text(), "Alpha");
    EXPECT_EQ(w->SymList->item(2)->text(), "Beta");
    // The first row's symbol, 3, is the entry shown on opening.
    EXPECT_EQ(w->CurrentEntry, 3);
    EXPECT_EQ(w->FindEdit->text(), "search");
    EXPECT_TRUE(w->rbSymMde->isChecked());
    EXPECT_TRUE(w->rbLinMde->isEnabled());
    EXPECT_EQ(w->udSptBlk->value(), 30);
    EXPECT_EQ(w->udBlkPts->minimum(), -32000);
    EXPECT_EQ(w->udBlkPts->maximum(), 32000);

    // Row 1 shows symbol 0 ("Alpha"), not entry 1.
    w->SymListClick(1);
    EXPECT_EQ(w->CurrentEntry, 0);
    EXPECT_EQ(w->udBlkPts->value(), 11);
}

// Each case types 55 and 6 while entry 3 is shown. The case's action decides which entries receive
// those values.
TEST_F(TecEditor, WhenTheShownValuesAreStored)
{
    struct Case {
        const char* action;
        std::vector<int> changedSymbols;   // entries of TecSymbols given 55 / 6
        std::vector<int> changedLines;
        int result;                        // the window's result, 0 while open
    };
    const Case cases[] = {
        {"row click", {3}, {}, 0},
        {"mode switch", {3}, {}, 0},
        {"Ok", {3}, {}, 1},
        {"Set For All Selected", {3, 1, 0}, {}, 1},
        {"Set For All Selected in Line Types", {}, {0, 1}, 1},
        {"search", {3}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        TecSymbols.assign(5, los_ter_struct{});
        TecLineTypes.assign(2, los_ter_struct{});
        auto w = Open();
        const std::string action = c.action;
        // In line mode the current line type is 0 and row 1 is checked, so both line types are
        // expected to change.
        if (action == "Set For All Selected in Line Types") {
            w->rbLinMde->setChecked(true);
            w->rbLinMdeClick();
            w->SymList->item(1)->setCheckState(Qt::Checked);
        }
        Type(w.get(), 55, 6);
        // Row 2 is Beta (entry 1), yet only entry 3 changes. A row click stores the values shown
        // before it moves.
        if (action == "row click") w->SymListClick(2);
        if (action == "mode switch") {
            w->rbLinMde->setChecked(true);
            w->rbLinMdeClick();
        }
        if (action == "Ok") w->btnExit->click();
        // Checked rows 2 and 1 are entries 1 and 0. Together with the shown entry 3, those are the
        // three expected to change.
        if (action == "Set For All Selected") {
            w->SymList->item(2)->setCheckState(Qt::Checked);   // Beta
            w->SymList->item(1)->setCheckState(Qt::Checked);   // Alpha
            w->Button1->click();
        }
        if (action == "Set For All Selected in Line Types") w->Button1->click();
        if (action == "search") w->FindEditChange("ALP");
        for (int s = 0; s < 5; ++s) {
            const bool changed = std::find(c.changedSymbols.begin(), c.changedSymbols.end(), s) != c.changedSymbols.end();
            EXPECT_EQ(TecSymbols[static_cast<std::size_t>(s)].blockPoints, changed ? 55 : 0) << "symbol " << s;
            EXPECT_EQ(TecSymbols[static_cast<std::size_t>(s)].heightAgl, changed ? 6 : 0) << "symbol " << s;
        }
        for (int t = 0; t < 2; ++t) {
            const bool changed = std::find(c.changedLines.begin(), c.changedLines.end(), t) != c.changedLines.end();
            EXPECT_EQ(TecLineTypes[static_cast<std::size_t>(t)].blockPoints, changed ? 55 : 0) << "line type " << t;
        }
        // The window's result stays 0 while it is open; Ok and Set For All Selected close it with
        // 1.
        EXPECT_EQ(w->result(), c.result);
    }
}

TEST_F(TecEditor, SearchSelectsTheFirstRowHoldingTheText)
{
    auto w = Open();
    // The search ignores case: "eT" first matches row 2, "Beta", which is entry 1.
    w->FindEditChange("eT");
    EXPECT_EQ(w->SymList->currentRow(), 2);
    EXPECT_EQ(w->CurrentEntry, 1);
    // Text that no row holds, and empty text, both leave the current entry where it was.
    w->FindEditChange("nothing like it");
    EXPECT_EQ(w->CurrentEntry, 1);
    w->FindEditChange("");
    EXPECT_EQ(w->CurrentEntry, 1);
}

TEST_F(TecEditor, ColourConfirmedOrCancelled)
{
    auto w = Open();
    // The colour dialog takes its answer from this queue, so the test opens no real window.
    Dialogs::Answer a;
    a.kind = Dialogs::Kind::Colour;
    a.colour = RGBToColor(10, 20, 30);
    Dialogs::Queue(a);
    w->imgAGLClrClick();
    EXPECT_EQ(TecSymbols[3].red, 10);
    EXPECT_EQ(TecSymbols[3].green, 20);
    EXPECT_EQ(TecSymbols[3].blue, 30);
    EXPECT_EQ(w->imgAGLClr->Colour(), RGBToColor(10, 20, 30));

    // After a cancelled pick, both the entry and its swatch keep the colour chosen before.
    Dialogs::QueueCancel(Dialogs::Kind::Colour);
    w->imgAGLClrClick();
    EXPECT_EQ(TecSymbols[3].red, 10);
    EXPECT_EQ(w->imgAGLClr->Colour(), RGBToColor(10, 20, 30));

    // A colour stays with its entry across a mode switch.
    w->rbLinMde->setChecked(true);
    w->rbLinMdeClick();
    EXPECT_EQ(TecSymbols[3].blue, 30);
    // In line mode the swatch shows line type 0's colour, still black.
    EXPECT_EQ(w->imgAGLClr->Colour(), 0u);
}

TEST_F(TecEditor, LineTypesNeedLineTypesOnTheMap)
{
    LineDefs.clear();
    auto w = std::make_unique<TGMETEC>();
    // Line mode is ticked before opening. With no line types on the map, opening disables it and
    // falls back to symbol mode.
    w->rbLinMde->setChecked(true);
    w->FormActivate();
    EXPECT_FALSE(w->rbLinMde->isEnabled());
    EXPECT_FALSE(w->rbLinMde->isChecked());
    EXPECT_TRUE(w->rbSymMde->isChecked());
    EXPECT_EQ(w->SymList->count(), 3);
}

TEST_F(TecEditor, AnEmptyListStoresNothing)
{
    // Only the system and unused symbols are listed, so every row is left out. No entry is
    // current, and Ok must store nothing.
    TerrainSymbolSets[0].DisplayOrder = {2, 4};
    auto w = Open();
    EXPECT_EQ(w->SymList->count(), 0);
    EXPECT_EQ(w->CurrentEntry, -1);
    Type(w.get(), 55, 6);
    w->btnExit->click();
    EXPECT_EQ(TecSymbols[0].blockPoints, 11);
    for (std::size_t i = 1; i < TecSymbols.size(); ++i) EXPECT_EQ(TecSymbols[i].blockPoints, 0) << i;
}

TEST(TecPreview, LinePixelsByStyleAndWidth)
{
    // Every pixel of the image starts in the Ground colour, and the line is drawn in Ink.
    constexpr TColor Ground = 32896, Ink = 0x0000FF;
    struct Case {
        int style, width;
        // A solid line of width 3 is centred on rows 9 to 11. Broken styles of width 3 cover rows
        // 8 to 10. Style 0 or width 0 draws nothing.
        std::vector<int> rows;   // rows holding the line (row 10 is the centre of 20)
        bool gaps;               // the rows have gaps of the ground colour
    };
    const Case cases[] = {
        {1, 1, {10}, false},         {1, 3, {9, 10, 11}, false},
        {2, 1, {10}, true},          {2, 3, {8, 9, 10}, true},
        {3, 1, {10}, true},          {3, 3, {8, 9, 10}, true},
        {4, 1, {10}, true},          {4, 3, {8, 9, 10}, true},
        {5, 1, {10}, true},          {5, 3, {8, 9, 10}, true},
        {0, 3, {}, false},           {2, 0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " width " << c.width);
        TBitmap image(40, 20, pf24bit);
        DrawTecLinePreview(image, Ink, c.width, c.style);
        for (int y = 0; y < 20; ++y) {
            int inked = 0, other = 0;
            // Columns 0, 1, 38 and 39 are skipped, leaving 36 pixels checked in each row.
            for (int x = 2; x < 38; ++x) {
                const TColor p = image.Canvas()->Pixel(x, y);
                if (p == Ink) ++inked;
                else if (p == Ground) ++other;
            }
            const bool onLine = std::find(c.rows.begin(), c.rows.end(), y) != c.rows.end();
            // A row off the line must be all ground colour, and a row on a broken line a mix of
            // the two colours only.
            if (!onLine) {
                EXPECT_EQ(other, 36) << "row " << y;
            } else if (c.gaps) {
                EXPECT_GT(inked, 0) << "row " << y;
                EXPECT_GT(other, 0) << "row " << y;
                EXPECT_EQ(inked + other, 36) << "row " << y;
            } else {
                EXPECT_EQ(inked, 36) << "row " << y;
            }
        }
    }
}
