/*
 * Tests TSelectSym, the symbol picker, over a fixture of one terrain set with three named symbols
 * and three unit sets: the first copies the terrain symbols, the second is emptied, and the third
 * holds four symbols in a stored display order. Each test calls SetMode and then FormShow before
 * it reads the set combo, the symbol list, the name label and the PickSet and PickSymbol results.
 * ResetProgramState on both ends keeps these global sets from leaking between tests.
 */
#include "QelTest.h"
#include "../render/RenderFixture.h"

#include "game/forms/TSelectSym.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

class SelectSym : public ::testing::Test {
protected:
    void SetUp() override
    {
        QelTest::ResetProgramState();
        rfx::MakeTerrainSet(1, 1, {20, 40}, 3);
        // The combo lists a set by its file name alone, so this path shows as "Terrain One.tst".
        TerrainSymbolSets[0].FileName = "C:\\Sets\\Terrain One.tst";
        const char* names[] = {"Woods", "Clear", "Town"};
        for (int i = 0; i < 3; ++i) TerrainSymbolSets[0].Symbols[std::size_t(i)].Name = names[i];
        // Three unit sets: the third has four symbols in a stored order.
        // (They have no sheets: their previews are black.)
        UnitSymbolSets.resize(3);
        for (int u = 0; u < 3; ++u) {
            symbol_data& set = UnitSymbolSets[std::size_t(u)];
            set.Kind = 2;
            set.ZoomCount = 1;
            set.FileName = QStringLiteral("/data/units/Units %1.ust").arg(u + 1);
            // Each unit set starts as a copy of the terrain symbols named just above, so set 0
            // lists Woods, Clear and Town.
            set.Symbols = TerrainSymbolSets[0].Symbols;
        }
        symbol_data& third = UnitSymbolSets[2];
        third.Symbols.resize(4);
        const char* unitNames[] = {"Panzer", "Infantry", "infantry guard", "Artillery"};
        for (int i = 0; i < 4; ++i) third.Symbols[std::size_t(i)].Name = unitNames[i];
        // Rows follow this order of symbol indices: 3, 1, 0, 2 lists Artillery, Infantry, Panzer,
        // infantry guard.
        third.DisplayOrder = {3, 1, 0, 2};
        // Stays 0 throughout; the sort test checks that showing and sorting set 2 leaves it alone.
        CurUnitSet = 0;
        // Set 1 ends with no symbols and no order: the list is empty and OK is disabled.
        UnitSymbolSets[1].Symbols.clear();
        UnitSymbolSets[1].DisplayOrder.clear();
    }
    void TearDown() override { QelTest::ResetProgramState(); }

    static QStringList Rows(const TSelectSym& f)
    {
        QStringList r;
        for (int i = 0; i < f.SymLst->count(); ++i) r << f.SymLst->item(i)->text();
        return r;
    }
};

TEST_F(SelectSym, ShowsTheLastUnitSetAndReturnsSymbolZeroAfterOk)
{
    TSelectSym f;
    f.SetMode(1, 2, -1, 0);
    f.FormShow();
    EXPECT_EQ(f.PickSet, 2);
    EXPECT_EQ(f.cmboSet->count(), 3);
    EXPECT_TRUE(f.cmboSet->isEnabled());
    EXPECT_EQ(f.cmboSet->currentText(), "Units 3.ust");
    EXPECT_EQ(Rows(f), (QStringList{"Artillery", "Infantry", "Panzer", "infantry guard"}));
    // Row 0 is current, yet the label and, after OK, PickSymbol name symbol 0, which sits in row
    // 2.
    EXPECT_EQ(f.SymLst->currentRow(), 0);
    EXPECT_EQ(f.SymNamPan->text(), "Panzer [0]");   // symbol -1 previews symbol 0
    EXPECT_EQ(f.FindEdit->text(), "search");
    EXPECT_EQ(f.windowTitle(), "Select Symbol");
    f.OkBtn->click();
    EXPECT_EQ(f.result(), 1);
    EXPECT_EQ(f.PickSymbol, 0);
    EXPECT_EQ(f.PickSet, 2);
}

TEST_F(SelectSym, FindMatchesTheFirstRowWithExactlyThoseLetters)
{
    TSelectSym f;
    f.SetMode(1, 2, 1, 0);
    f.FormShow();
    EXPECT_EQ(f.SymLst->currentRow(), 1);   // the row of symbol 1
    struct Case {
        const char* typed;
        int row;
        int symbol;
    };
    // Traced with the order 3, 1, 0, 2: "Inf" matches Infantry in row 1 but not "infantry guard";
    // "PAN" matches nothing because case counts, so row 3 from the case before stays; an empty
    // text goes to row 0, symbol 3.
    for (const Case& c : {Case{"Inf", 1, 1}, Case{"infantry g", 3, 2}, Case{"PAN", 3, 2}, Case{"", 0, 3},
                          Case{"Pan", 2, 0}}) {
        f.FindEdit->setText(QLatin1String(c.typed));
        EXPECT_EQ(f.SymLst->currentRow(), c.row) << c.typed;
        EXPECT_EQ(f.PickSymbol, c.symbol) << c.typed;
    }
}

TEST_F(SelectSym, SortOrdersTheShownSetAndUnsortingGivesIndexOrder)
{
    TSelectSym f;
    f.SetMode(1, 2, 0, 0);
    f.FormShow();
    ASSERT_EQ(CurUnitSet, 0);
    // The handler is called by hand after setChecked; sorting rewrites the shown set's
    // DisplayOrder, not that of CurUnitSet.
    f.SortCB->setChecked(true);
    f.SortCBClick();
    EXPECT_EQ(UnitSymbolSets[2].DisplayOrder.front(), 3);   // by name: "Artillery" first
    EXPECT_EQ(Rows(f).first(), "Artillery");
    f.SortCB->setChecked(false);
    f.SortCBClick();
    EXPECT_EQ(Rows(f), (QStringList{"Panzer", "Infantry", "infantry guard", "Artillery"}));
    EXPECT_EQ(CurUnitSet, 0);   // the current unit set is left alone
    EXPECT_EQ(UnitSymbolSets[0].DisplayOrder.size(), 0u);

    // Another set of the combo; a set without symbols: no preview, OK disabled.
    f.cmboSet->setCurrentIndex(1);
    EXPECT_EQ(f.PickSet, 1);
    EXPECT_EQ(f.SymLst->count(), 0);
    EXPECT_FALSE(f.OkBtn->isEnabled());
    EXPECT_TRUE(f.SymNamPan->text().isEmpty());
    f.cmboSet->setCurrentIndex(0);
    EXPECT_TRUE(f.OkBtn->isEnabled());
    EXPECT_EQ(Rows(f), (QStringList{"Woods", "Clear", "Town"}));   // order rebuilt for a set without one
}

TEST_F(SelectSym, TerrainSetCaptionAndSymbolsOutsideTheSet)
{
    // With DesignMode 6 the caption reads "Overlay Symbol" instead of "Select Symbol".
    DesignMode = 6;
    TSelectSym f;
    // Symbol 7 lies past the set's three symbols, so the dialog falls back to row 0, symbol 0.
    f.SetMode(1, 1, 7, 5);
    f.FormShow();
    EXPECT_EQ(f.windowTitle(), "Overlay Symbol");
    EXPECT_EQ(f.PickSet, 0);
    EXPECT_EQ(f.cmboSet->count(), 1);
    EXPECT_EQ(f.cmboSet->currentText(), "Terrain One.tst");
    EXPECT_FALSE(f.cmboSet->isEnabled());
    EXPECT_EQ(f.SymLst->currentRow(), 0);
    EXPECT_EQ(f.SymNamPan->text(), "Woods [0]");   // symbol 7 is not in the set
    ASSERT_NE(f.PickPreview, nullptr);
    EXPECT_EQ(f.PickPreview->Width(), 60);
    // The preview is the symbol at the last zoom level (a 4 x 4 block of its colour in the middle).
    EXPECT_EQ(f.PickPreview->Canvas()->Pixel(30, 30), rfx::SymbolColour(0));
    // Button2 closes the dialog with result 2, against 1 from OkBtn.
    f.Button2->click();
    EXPECT_EQ(f.result(), 2);
    f.SetMode(0, 1, 0, 0);
    f.FormShow();
    EXPECT_TRUE(f.OkBtn->isHidden());
}

}  // namespace
