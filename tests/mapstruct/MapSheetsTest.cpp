/*
 * Tests the map-sheet hex labels and the sheet editing form. GetHexLabel is checked against a
 * table of sheets, grid kinds and locations: each case rebuilds a 20 by 20 map through the
 * fixture's Map helper and replaces the global MapSheets list. The form tests drive
 * TMAPGridNumbering through its buttons, fields and queued dialog answers. They then read the
 * effect back from MapSheets, MapModified, a map file written and read again, and the form's own
 * widgets. Each test starts from MainFormFixture's reset state and sets MapSheets itself.
 */
#include "MainFormFixture.h"
#include "QelTest.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "core/Reset_all.h"
#include "mapstruct/Map_sheets.h"
#include "mapstruct/forms/TMAPGridNumbering.h"
#include "platform/TUpDown.h"
#include "platform/Dialogs.h"
#include "symbols/Symbol_sets.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

#include <memory>

namespace {

// Numeric columns and rows that both count upward. Without SheetColsFirst the row number is
// written before the column number, as the "rows first" case shows.
constexpr int kNumeric = SheetValid | SheetNumericCols | SheetNumericRows | SheetColsIncrease | SheetRowsIncrease;

// Builds a sheet covering columns l..r and rows t..b. firstCol and firstRow are the label values
// of the top-left hex, and colChars and rowChars are the character counts of the column and row
// parts of the label.
map_sheet_type_struct Sheet(const char* name, int l, int t, int r, int b, int flags, int firstCol = 1,
                            int firstRow = 1, int colChars = 2, int rowChars = 2)
{
    map_sheet_type_struct s;
    s.FirstCol = l;
    s.FirstRow = t;
    s.LastCol = r;
    s.LastRow = b;
    s.SheetName = QString::fromLatin1(name);
    s.SheetOptions = static_cast<std::uint8_t>(flags);
    s.FirstColValue = firstCol;
    s.FirstRowValue = firstRow;
    s.ColLabelSetting = static_cast<std::uint8_t>(colChars);
    s.RowLabelSetting = static_cast<std::uint8_t>(rowChars);
    return s;
}

class SheetNumbering : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        // Every test begins on a 20 by 20 square grid (kind 3); LabelCases changes the kind per
        // case.
        Map(20, 20, 3);
    }
    // Sets the map size and one terrain symbol set whose GridKind picks the grid: the cases use 1
    // for hex columns, 2 for hex rows, 3 for squares and 0 for none. HexShaped is 0 only for kind
    // 3.
    static void Map(int cols, int rows, int kind)
    {
        QelTest::SetMapSize(cols, rows);
        TerrainSymbolSets.resize(1);
        TerrainSymbolSets[0].GridKind = kind;
        TerrainSymbolSets[0].HexShaped = kind == 3 ? 0 : 1;
    }
    // Row-major hex index: At(5, 14) on the 20-column map is 14 * 20 + 5 = 285.
    static int At(int col, int row) { return row * MapData.MapCols + col; }
};

TEST_F(SheetNumbering, LabelCases)
{
    struct Case {
        const char* what;
        int kind;
        std::vector<map_sheet_type_struct> sheets;
        int location;
        QString label;
    };
    // Worked case "columns first": B spans columns 2..12 and rows 3..19, numbered from 1. At(5,
    // 14) is column 5 - 2 + 1 = 4 and row 14 - 3 + 1 = 12, written "04" then "12"; without
    // SheetColsFirst the same hex reads "1204".
    const auto B = Sheet("B", 2, 3, 12, 19, kNumeric | SheetColsFirst);
    // Letter columns count A from value 0, so value 25 plus one column gives "AA". A negative
    // letter value is written as blanks, while a negative number keeps its minus sign inside the
    // zero padding, as "0-1". With no sheets, or with a location past the last hex (400 on a
    // 400-hex map), the label is the bare index.
    const Case cases[] = {
        {"no sheets", 3, {}, 57, "57"},
        {"columns first", 3, {B}, At(5, 14), "B 0412"},
        {"rows first", 3, {Sheet("B", 2, 3, 12, 19, kNumeric)}, At(5, 14), "B 1204"},
        {"three characters", 3, {Sheet("C", 0, 0, 5, 5, kNumeric | SheetColsFirst, 7, 1, 3, 1)}, At(0, 0), "C 0071"},
        {"letter A in two", 3,
         {Sheet("D", 0, 0, 5, 5, SheetValid | SheetColsFirst | SheetColsIncrease | SheetNumericRows, 0, 1, 2, 1)},
         At(0, 0), "D  A1"},
        {"letters past Z", 3,
         {Sheet("D", 0, 0, 5, 5, SheetValid | SheetColsFirst | SheetColsIncrease | SheetNumericRows, 25, 1, 1, 1)},
         At(1, 0), "D AA1"},
        {"negative number", 3, {Sheet("E", 0, 0, 5, 5, SheetValid | SheetNumericRows | SheetNumericCols, 0, 0, 3, 1)},
         At(1, 0), "E 00-1"},
        {"negative letters", 3, {Sheet("F", 0, 0, 5, 5, SheetValid | SheetColsFirst | SheetNumericRows, 0, 1, 2, 1)},
         At(1, 0), "F   1"},
        {"in no sheet", 3, {B}, At(0, 0), ""},
        {"invalid sheet first", 3, {Sheet("X", 15, 15, 16, 16, 0), B}, At(5, 14), "Off-Board"},
        {"overlap: the earlier wins", 3, {Sheet("A", 0, 0, 9, 9, kNumeric), B}, At(5, 5), "A 0606"},
        {"overlap: the later outside it", 3, {Sheet("A", 0, 0, 9, 9, kNumeric), B}, At(11, 5), "B 1003"},
        {"squares ignore flag 64", 3, {Sheet("S", 3, 3, 6, 6, kNumeric | SheetFirstHexShift)}, At(4, 3), "S 0102"},
        // Hex columns, flag 64, an odd first column: the even columns start one row lower.
        {"kind 1 even column, first row", 1, {Sheet("H", 3, 2, 6, 5, kNumeric | SheetFirstHexShift)}, At(4, 3), "H 0102"},
        {"kind 1 even column, row T", 1, {Sheet("H", 3, 2, 6, 5, kNumeric | SheetFirstHexShift)}, At(4, 2), ""},
        {"kind 1 even column, row B + 1", 1, {Sheet("H", 3, 2, 6, 5, kNumeric | SheetFirstHexShift)}, At(4, 6), "H 0402"},
        {"kind 1 odd column", 1, {Sheet("H", 3, 2, 6, 5, kNumeric | SheetFirstHexShift)}, At(3, 2), "H 0101"},
        // Flag 64 clear, an even first column: the odd columns start one row higher.
        {"kind 1 odd column, row T - 1", 1, {Sheet("H", 2, 2, 6, 5, kNumeric)}, At(3, 1), "H 0102"},
        {"kind 1 odd column, row B", 1, {Sheet("H", 2, 2, 6, 5, kNumeric)}, At(3, 5), ""},
        // Hex rows, flag 64 clear, an odd first row: the even rows start one column to the right.
        {"kind 2 even row, column L", 2, {Sheet("R", 2, 3, 5, 6, kNumeric)}, At(2, 4), ""},
        {"kind 2 even row, column L + 1", 2, {Sheet("R", 2, 3, 5, 6, kNumeric)}, At(3, 4), "R 0201"},
        {"kind 2 even row, column Rt + 1", 2, {Sheet("R", 2, 3, 5, 6, kNumeric)}, At(6, 4), "R 0204"},
        {"kind 2 odd row", 2, {Sheet("R", 2, 3, 5, 6, kNumeric)}, At(2, 3), "R 0101"},
        // Flag 64 set, an even first row: the odd rows start one column to the left.
        {"kind 2 odd row, column L - 1", 2, {Sheet("R", 2, 4, 5, 6, kNumeric | SheetFirstHexShift)}, At(1, 5), "R 0201"},
        {"no grid kind", 0, {B}, At(5, 14), ""},
        {"off the map", 3, {B}, 400, "400"},
    };
    // Each case replaces the grid kind and the whole sheet list, so no case depends on the one
    // before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Map(20, 20, c.kind);
        MapSheets = c.sheets;
        EXPECT_EQ(GetHexLabel(c.location), c.label);
    }
    // Sheets switched off, then a map of zero columns: each falls back to the plain index.
    MapSheets = {B};
    UseMapSheets = 0;
    EXPECT_EQ(GetHexLabel(57), "57");
    UseMapSheets = 1;
    MapData.MapCols = 0;
    EXPECT_EQ(GetHexLabel(57), "57");
}

// The form driven as a designer would: two sheets made and saved, one removed, the map written
// and read back with the same labels.
TEST_F(SheetNumbering, FormMakesSavesAndRemovesSheetsThatTheMapFileKeeps)
{
    MapSheets.clear();
    TMAPGridNumbering form;
    // With MapSheets empty, the editing controls start disabled.
    form.FormActivate();
    EXPECT_FALSE(form.SaveBtn->isEnabled());
    EXPECT_FALSE(form.RemBtn->isEnabled());
    EXPECT_FALSE(form.NameBox->isEnabled());
    EXPECT_FALSE(form.MpShtBox->isEnabled());

    // Sheet A: 10 x 10 at the corner, numbered from 1.
    form.NewBtn->click();
    // New enables the name box and marks the form Changed before anything is typed.
    EXPECT_TRUE(form.NameBox->isEnabled());
    EXPECT_EQ(form.MSName->text(), "New Sheet");
    EXPECT_TRUE(form.Changed);
    form.MSName->setText("A");
    form.TLRV->setText("1");
    form.TLCV->setText("1");
    form.HtL->setText("10");
    form.WdL->setText("10");
    // The last row value is the first value plus the height minus one: 1 + 10 - 1 = 10.
    EXPECT_EQ(form.LRRV->text(), "10");
    form.SaveBtn->click();
    ASSERT_EQ(MapSheets.size(), 1u);
    EXPECT_EQ(MapModified, 1);
    EXPECT_FALSE(form.Changed);
    EXPECT_TRUE(form.MpShtBox->isEnabled());
    EXPECT_EQ(form.ShtLst->item(0, 0)->text(), "A");
    EXPECT_EQ(form.SelectedSheet, 0);

    // Sheet B at column 10, letters for its columns, rows first; a row direction swap.
    form.NewBtn->click();
    form.MSName->setText("B");
    // Ten clicks on the up arrow move the first column from 0 to 10, as FirstCol shows after
    // saving.
    for (int i = 0; i < 10; ++i) form.PlayCl->UpButton()->click();
    form.AlCl->setChecked(true);
    form.RwCl->setChecked(true);
    form.TLCV->setText("C");
    form.TLRV->setText("1");
    form.HtL->setText("5");
    form.WdL->setText("4");
    // With letter columns, C plus a width of 4 ends at F (C, D, E, F).
    EXPECT_EQ(form.LRCV->text(), "F");
    form.RwIncL->setChecked(true);       // 1 .. 5 runs 5 .. 1
    EXPECT_EQ(form.TLRV->text(), "5");
    EXPECT_EQ(form.LRRV->text(), "1");
    form.SaveBtn->click();
    ASSERT_EQ(MapSheets.size(), 2u);
    EXPECT_EQ(form.SelectedSheet, 1);
    const map_sheet_type_struct& b = MapSheets[1];
    // Places are stored zero-based with both ends included: columns 10..13 for a width of 4, rows
    // 0..4 for a height of 5. Letter C is stored as value 2 since A is 0, and the swapped rows
    // store 5 as the first value.
    EXPECT_EQ(b.FirstCol, 10);
    EXPECT_EQ(b.LastCol, 13);
    EXPECT_EQ(b.LastRow, 4);
    EXPECT_EQ(b.FirstColValue, 2);
    EXPECT_EQ(b.FirstRowValue, 5);
    EXPECT_EQ(b.SheetOptions, SheetValid | SheetColsIncrease | SheetNumericRows | SheetFirstHexShift);
    // Worked label: column 11 is one past 10, giving letter value 3, "D", padded to " D". Row 1
    // counts down from 5 to 4, "04". Rows come first, so the label is "B 04 D".
    EXPECT_EQ(GetHexLabel(At(11, 1)), "B 04 D");

    // Clicking sheet A shows it; a changed name is offered for saving when sheet B is clicked.
    form.ShtLstClick(0);
    EXPECT_EQ(form.MSName->text(), "A");
    EXPECT_EQ(form.WdL->text(), "10");
    form.MSName->setText("A1");
    form.MSNameChange();
    // Button 1 answers Yes to the save prompt that switching sheets raises while the name is
    // changed. MapModified is cleared first so that only this save can set it again.
    Dialogs::QueueButton(1);
    MapModified = 0;
    form.ShtLstClick(1);
    EXPECT_EQ(Dialogs::Asked().back().text, "Save changes to MapSheet?");
    EXPECT_EQ(MapSheets[0].SheetName, "A1");
    EXPECT_EQ(MapModified, 1);
    EXPECT_EQ(form.ShtLst->item(0, 0)->text(), "A1");
    EXPECT_FALSE(form.Changed);

    // Every hex label is taken before the map is written, and each must match after the file is
    // read back, so the sheets survive the file in full.
    const QString path = QelTest::ProgramDir() + "sheets.qm3";
    const std::vector<map_sheet_type_struct> kept = MapSheets;
    std::vector<QString> labels;
    for (int h = 0; h < MapData.MapHexCount; ++h) labels.push_back(GetHexLabel(h));
    ASSERT_EQ(WriteMapFile(path), 1);
    MapSheets.clear();
    ASSERT_EQ(ReadMapFile(0, path), 1);
    ASSERT_EQ(MapSheets.size(), kept.size());
    for (int h = 0; h < MapData.MapHexCount; ++h) ASSERT_EQ(GetHexLabel(h), labels[std::size_t(h)]) << h;

    // Remove: Cancel keeps it; Yes removes it and the selection moves up; the last one empties
    // and greys the form.
    Dialogs::QueueButton(2);
    form.RemBtn->click();
    EXPECT_EQ(MapSheets.size(), 2u);
    Dialogs::QueueButton(1);
    form.RemBtn->click();
    ASSERT_EQ(MapSheets.size(), 1u);
    EXPECT_EQ(form.SelectedSheet, 0);
    EXPECT_EQ(form.MSName->text(), "A1");
    Dialogs::QueueButton(1);
    form.RemBtn->click();
    EXPECT_TRUE(MapSheets.empty());
    EXPECT_FALSE(form.SaveBtn->isEnabled());
    EXPECT_FALSE(form.RemBtn->isEnabled());
    EXPECT_FALSE(form.StyleBox->isEnabled());
    EXPECT_TRUE(form.MSName->text().isEmpty());
    EXPECT_EQ(form.SRwPs->text(), "00");
    // Every queued dialog answer was used, so each prompt the test expected was asked.
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
}

TEST_F(SheetNumbering, KeyFiltersAndTheOrderOfTheValueFields)
{
    MapSheets.clear();
    TMAPGridNumbering form;
    form.resize(700, 500);
    // The form is shown and events processed so that key events reach the fields and the x
    // positions compared below come from a real layout.
    form.show();
    QApplication::processEvents();
    form.NewBtn->click();
    // Sends key presses that carry only text, with key code 0, so each character goes through the
    // field's key filter one at a time.
    auto type = [](QLineEdit* field, const QString& text) {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
        }
    };
    form.TLRV->clear();
    // The numeric row field drops the letter.
    type(form.TLRV, "1a2");
    EXPECT_EQ(form.TLRV->text(), "12");
    form.AlCl->setChecked(true);
    form.TLCV->clear();
    // Once letter columns are chosen, letters are upper-cased and digits dropped.
    type(form.TLCV, "b3c");
    EXPECT_EQ(form.TLCV->text(), "BC");
    // Backspace, character 8, passes the filter and deletes the last letter.
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
    QApplication::sendEvent(form.TLCV, &back);
    EXPECT_EQ(form.TLCV->text(), "B");

    // Rows decreasing from 5: a height of 7 cannot be typed, 6 gives a last value of 0.
    form.TLRV->setText("5");
    form.RwIncL->setChecked(true);
    EXPECT_EQ(form.FirstRowValue, 5);   // no height yet: first and last are one value
    form.HtL->clear();
    type(form.HtL, "7");
    // Rows fall from 5, so a height of 7 would end at 5 - 7 + 1 = -1 and the digit is refused.
    EXPECT_TRUE(form.HtL->text().isEmpty());
    type(form.HtL, "6");
    EXPECT_EQ(form.HtL->text(), "6");
    EXPECT_EQ(form.LRRV->text(), "0");
    // A letter in the height field is refused, leaving the 6.
    type(form.HtL, "x");
    EXPECT_EQ(form.HtL->text(), "6");

    // Columns first puts the column pair first; rows first swaps the pairs back.
    form.ClRw->setChecked(true);
    QApplication::processEvents();
    EXPECT_EQ(form.SLB1->text(), "Col");
    EXPECT_LT(form.TLCV->x(), form.TLRV->x());
    form.RwCl->setChecked(true);
    QApplication::processEvents();
    EXPECT_EQ(form.SLB1->text(), "Row");
    EXPECT_EQ(form.SLB2->text(), "Col");
    EXPECT_LT(form.TLRV->x(), form.TLCV->x());
    // The last-row field lines up under the first-row field, so the pairs move together when the
    // order swaps.
    EXPECT_EQ(form.LRRV->x(), form.TLRV->x());

    // The character counts keep within 1 .. 6 and bound the value fields.
    for (int i = 0; i < 8; ++i) form.UpDown1->UpButton()->click();
    EXPECT_EQ(form.NRCLab->text(), "6");
    EXPECT_EQ(form.TLRV->maxLength(), 6);
    for (int i = 0; i < 8; ++i) form.UpDown2->DownButton()->click();
    EXPECT_EQ(form.NCCLab->text(), "1");
    EXPECT_EQ(form.TLCV->maxLength(), 1);
}

}  // namespace
