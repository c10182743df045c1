// The lines and sides panel: deleting and moving types keeps every table that names a type by its
// number in step, the draw priority arrows, new types, widths per zoom level and the "Erase" box.
#include "DesignPanelsFixture.h"

#include "QelTest.h"
#include "core/Layer_store.h"
#include "mapedit/Map_undo.h"
#include "core/Game_records.h"
#include "mapedit/Line_type_ops.h"
#include "core/Link_tables.h"
#include "controls/Panel_controls.h"
#include "platform/Dialogs.h"
#include "symbols/Symbol_sets.h"
#include "view/Design_tools.h"
#include "view/Undo_command.h"
#include "state/Edition.h"
#include "state/View_state.h"
#include "view/mapmain.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>

namespace {

class LinesPanel : public DesignPanels {
protected:
    // Types named "T<n>" by their number n in the starting state; `order` lists them in their
    // order now (a missing one was deleted). Lines at locations 0 and 5, sides at 1, a priority
    // table of each kind, a link row and a terrain-effects entry per type, all numbered by the
    // type's place in `order`.
    void BuildTypes(const std::vector<int>& order)
    {
        const auto pos = [&order](int n) {
            const auto it = std::find(order.begin(), order.end(), n);
            return it == order.end() ? -1 : int(it - order.begin());
        };
        LineDefs.clear();
        LineSymbolLinks.clear();
        TecLineTypes.clear();
        for (int n : order) {
            linedefs_struct d;
            d.LineName = QStringLiteral("T%1").arg(n);
            d.LineColour = 0x102030 * (n + 1);
            d.LineWidths = {n + 1, n + 1};
            d.PenStyle = 1 + n;
            LineDefs.push_back(d);
            line_to_sym_link_struct row;
            row.Symbols.assign(24, NoLinkSymbol);
            row.Symbols[std::size_t(n)] = n + 1;
            LineSymbolLinks.push_back(row);
            los_ter_struct tec;
            tec.blockPoints = 10 + n;
            TecLineTypes.push_back(tec);
        }
        auto& lines = MapLayers[lines_].HexLineLists;
        auto& sides = MapLayers[sides_].HexSideLists;
        lines[0].clear();
        lines[5].clear();
        sides[1].clear();
        LinePriorityTable.fill(255);
        SidePriorityTable.fill(255);
        for (int n = 0; n < 4; ++n) {
            const int p = pos(n);
            LinePriorityTable[std::size_t(n)] = std::uint8_t(p < 0 ? 255 : p);
            SidePriorityTable[std::size_t(9 - n)] = std::uint8_t(p < 0 ? 255 : p);
            if (p < 0) continue;
            lines[0].push_back({std::uint8_t(p), 0x10, 0});
            lines[5].push_back({std::uint8_t(p), 0, 0x08});
            sides[1].push_back({std::uint8_t(p), std::uint8_t(1 << (n % 3))});
        }
    }
    std::vector<int> Blocking() const
    {
        std::vector<int> v;
        for (const los_ter_struct& t : TecLineTypes) v.push_back(t.blockPoints);
        return v;
    }
    std::vector<std::vector<std::int32_t>> Links() const
    {
        std::vector<std::vector<std::int32_t>> v;
        for (const auto& r : LineSymbolLinks) v.push_back(r.Symbols);
        return v;
    }
    void OpenPanel(int mode)
    {
        if (mode == 1) MM_PlaceHexLinesClick(form_.get());
        else MM_PlaceHexSidesClick(form_.get());
        ASSERT_FALSE(DsnPnl_Lines->isHidden());
    }
    void ClickRow(int row)
    {
        DsnPnl_Lines->LinLst->setCurrentRow(row);
        DsnPnl_Lines->LinLstClick();
    }
    TDsnPnl_Lines* P() const { return DsnPnl_Lines; }
};

TEST_F(LinesPanel, DeletingAndMovingTypesKeepEveryTableInStep)
{
    enum Op { Delete, Cancel, Up, Down };
    struct Case {
        const char* what;
        int mode;
        Op op;
        int row;
        std::vector<int> after;   // the starting types in their order afterwards
    };
    const Case cases[] = {
        {"delete the second type, lines", 1, Delete, 1, {0, 2, 3}},
        {"delete the first type, sides", 2, Delete, 0, {1, 2, 3}},
        {"delete the last type, sides", 2, Delete, 3, {0, 1, 2}},
        {"delete answered Cancel", 1, Cancel, 2, {0, 1, 2, 3}},
        {"move the second down, lines", 1, Down, 1, {0, 2, 1, 3}},
        {"move the third up, sides", 2, Up, 2, {0, 2, 1, 3}},
        {"move the last down", 1, Down, 3, {0, 1, 2, 3}},
        {"move the first up", 2, Up, 0, {0, 1, 2, 3}},
    };
    MakeMap(1, 4, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // What the map must be afterwards.
        BuildTypes(c.after);
        const QByteArray bytes = MapBytes();
        const auto links = Links();
        const auto blocking = Blocking();

        BuildTypes({0, 1, 2, 3});
        OpenPanel(c.mode);
        ClickRow(c.row);
        PendingHexLine.assign(1, HexLine_struct{3, 3, 0, 0});
        MapModified = 0;
        Dialogs::ResetScript();
        switch (c.op) {
        case Delete: Dialogs::QueueButton(1, Dialogs::Kind::Message); P()->DelLine->click(); break;
        case Cancel: Dialogs::QueueButton(2, Dialogs::Kind::Message); P()->DelLine->click(); break;
        case Up: P()->MoveUp->click(); break;
        case Down: P()->MoveDown->click(); break;
        }
        // The panel's working copy agrees with the table: a click on the row writes nothing new.
        if (!LineDefs.empty()) ClickRow(P()->LinLst->currentRow());
        EXPECT_EQ(MapBytes(), bytes);
        EXPECT_EQ(Links(), links);
        EXPECT_EQ(Blocking(), blocking);
        const bool changed = c.after != std::vector<int>{0, 1, 2, 3};
        EXPECT_EQ(MapModified, changed ? 1 : 0);
        const auto at = [&c](int n) { return int(std::find(c.after.begin(), c.after.end(), n) - c.after.begin()); };
        if (c.op == Up || c.op == Down) {
            // The type being drawn and the pending line keep their definitions.
            EXPECT_EQ(CurrentLineType, at(c.row));
            EXPECT_EQ(PendingHexLine[0].LineType, at(3));
            EXPECT_EQ(P()->LinLst->currentRow(), at(c.row));
        } else {
            EXPECT_EQ(CurrentLineType, 0);   // row 0 is chosen again
            EXPECT_EQ(LineTypeChosen, 1);
            ASSERT_EQ(Dialogs::Asked().size(), 1u);
            EXPECT_EQ(Dialogs::Asked()[0].text,
                      QStringLiteral("Are you sure you want to delete: T%1?  \n\r(All lines of this type will be removed from the map).  ").arg(c.row));
            EXPECT_EQ(Dialogs::Asked()[0].buttons, (QStringList{"Yes", "Cancel"}));
        }
        EXPECT_EQ(P()->LinLst->count(), int(c.after.size()));
    }
}

TEST_F(LinesPanel, UndoOfADeleteOrMoveBringsBackEveryTableAndTheTypeInRange)
{
    MakeMap(1, 4, 3);
    struct Case {
        const char* what;
        bool del;   // delete row 1, else move it down
    };
    for (const Case c : {Case{"delete", true}, Case{"move", false}}) {
        SCOPED_TRACE(c.what);
        BuildTypes({0, 1, 2, 3});
        MapData.MapUndoList.clear();
        const QByteArray bytes = MapBytes();
        const auto links = Links();
        const auto blocking = Blocking();
        OpenPanel(1);
        ClickRow(1);
        if (c.del) {
            Dialogs::QueueButton(1, Dialogs::Kind::Message);
            P()->DelLine->click();
        } else {
            P()->MoveDown->click();
        }
        ASSERT_TRUE(form_->UnDoIt->isEnabled());
        UnDoItClick(form_.get());
        EXPECT_EQ(MapBytes(), bytes);
        EXPECT_EQ(Links(), links);
        EXPECT_EQ(Blocking(), blocking);
        EXPECT_EQ(P()->LinLst->count(), 4);
        // A click on a row after the undo writes the restored priorities, not the undone ones.
        ClickRow(2);
        EXPECT_EQ(MapBytes(), bytes);
    }

    // A type made after the last step is gone after its undo: the current type, the pending side
    // and the priority tables no longer name it.
    BuildTypes({0, 1, 2, 3});
    OpenPanel(2);
    BeginUndoStep(-1, QStringLiteral("Edit"));
    ASSERT_TRUE(UndoOperation(MapUndoOp::Push));
    P()->NewBtn->click();
    ASSERT_EQ(LineDefs.size(), 5u);
    ClickRow(4);
    P()->DPUpDownClick(true);
    PendingHexSide.assign(1, HexSide_struct{3, 4, 1});
    ASSERT_EQ(CurrentLineType, 4);
    UnDoItClick(form_.get());
    ASSERT_EQ(LineDefs.size(), 4u);
    EXPECT_LT(CurrentLineType, 4);
    EXPECT_NE(PendingHexSide[0].SideType, 4);
    for (std::uint8_t slot : SidePriorityTable) EXPECT_TRUE(slot == 255 || slot < 4) << int(slot);
}

TEST_F(LinesPanel, ANewTypeAfterADeleteHasNoPriorityOfTheDeletedOne)
{
    MakeMap(1, 4, 3);
    BuildTypes({0});   // the only type holds slot 1
    OpenPanel(1);
    ClickRow(0);
    ASSERT_EQ(LinePriorityTable[0], 0);
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    P()->DelLine->click();
    ASSERT_TRUE(LineDefs.empty());
    P()->NewBtn->click();
    ASSERT_EQ(LineDefs.size(), 1u);
    for (std::uint8_t slot : LinePriorityTable) EXPECT_EQ(slot, 255);
}

// The name box takes no more than a map file keeps of one text, counted in its bytes.
TEST_F(LinesPanel, TheNameBoxHoldsWhatTheFileKeeps)
{
    MakeMap(1, 4, 3);
    BuildTypes({0, 1});
    OpenPanel(1);
    struct Case {
        int chars;
        QChar c;
        int kept;
    };
    for (const Case& t : {Case{40000, QChar(0xE9), 30000}, Case{10001, QChar(0x20AC), 10000}, Case{12, QChar('a'), 12}}) {
        P()->LNam->setText(QString(t.chars, t.c));
        EXPECT_EQ(P()->LNam->text().size(), t.kept) << t.chars;
    }
}

TEST_F(LinesPanel, DrawPrioritySteps)
{
    MakeMap(1, 4, 3);
    BuildTypes({0, 1, 2});
    LinePriorityTable.fill(255);
    SidePriorityTable.fill(255);
    OpenPanel(2);
    EXPECT_EQ(P()->DsnLbl->text(), "Design: Sides");
    EXPECT_EQ(P()->lblHotLayer->text(), " Layer: Hex Sides");
    EXPECT_EQ(P()->DrwPri->text(), "--");
    P()->DPUpDown->Press(true);
    EXPECT_EQ(P()->DrwPri->text(), "10");
    EXPECT_EQ(SidePriorityTable[9], 0);
    P()->DPUpDown->Press(true);   // nothing above 10
    EXPECT_EQ(P()->PrioritySlot, 10);
    ClickRow(1);
    EXPECT_EQ(P()->DrwPri->text(), "--");
    P()->DPUpDown->Press(true);
    EXPECT_EQ(P()->DrwPri->text(), "9");
    EXPECT_EQ(SidePriorityTable[8], 1);
    P()->DPUpDown->Press(true);   // exchanges with the type at 10
    EXPECT_EQ(SidePriorityTable[9], 1);
    EXPECT_EQ(SidePriorityTable[8], 0);
    for (int i = 0; i < 9; ++i) P()->DPUpDown->Press(false);
    EXPECT_EQ(P()->DrwPri->text(), "1");
    P()->DPUpDown->Press(false);   // down from 1 leaves the table
    EXPECT_EQ(P()->DrwPri->text(), "-");
    EXPECT_EQ(std::count(SidePriorityTable.begin(), SidePriorityTable.end(), 1), 0);
    EXPECT_EQ(std::count(LinePriorityTable.begin(), LinePriorityTable.end(), 255), 10);   // the other kind untouched
    P()->RSetPri->click();
    EXPECT_EQ(std::count(SidePriorityTable.begin(), SidePriorityTable.end(), 255), 10);
    EXPECT_EQ(P()->DrwPri->text(), "-");

    // A full table gives slot 1 to a type without one.
    PriorityTable full{};
    for (int k = 0; k < 10; ++k) full[std::size_t(k)] = k;
    EXPECT_EQ(StepPrioritySlot(full, 0, 42, true), 1);
    EXPECT_EQ(full[0], 42);
}

TEST_F(LinesPanel, NewTypesWidthsAndTheLimit)
{
    MakeMap(1, 4, 3);
    LineDefs.clear();
    OpenPanel(1);
    EXPECT_EQ(P()->SelectedLineType, -1);
    LinePriorityTable.fill(255);
    LinePriorityTable[0] = 7;
    P()->LnSzeUD->Press(true);   // ignored without a type
    P()->DPUpDown->Press(true);
    P()->RSetPri->click();
    P()->LNam->setText("x");
    emit P()->LNam->textEdited("x");
    EXPECT_EQ(LinePriorityTable[0], 7);
    MapModified = 0;
    P()->NewBtn->click();
    ASSERT_EQ(LineDefs.size(), 1u);
    EXPECT_EQ(LineDefs[0].LineName, "Line 2");
    EXPECT_EQ(P()->LinLst->item(0)->text(), "Line 2");
    EXPECT_EQ(LineDefs[0].LineColour, 0);
    EXPECT_EQ(LineDefs[0].PenStyle, 1);
    EXPECT_EQ(LineDefs[0].LineWidths[0], 1);
    EXPECT_EQ(LineDefs[0].LineWidths[std::size_t(ZoomLevel)], 1);
    EXPECT_EQ(P()->DrwPri->text(), "-");
    EXPECT_EQ(CurrentLineType, 0);
    EXPECT_EQ(MapModified, 1);
    P()->NewBtn->click();
    EXPECT_EQ(LineDefs[1].LineName, "Line 3");

    // A row picked while a line is half drawn: the next press starts a new line.
    LineTypeChosen = 2;
    ClickRow(0);
    EXPECT_EQ(LineTypeChosen, 1);
    EXPECT_EQ(CurrentLineType, 0);
    // Typing renames; the colour comes through the dialog seam.
    P()->LNam->setText("River");
    emit P()->LNam->textEdited("River");
    EXPECT_EQ(LineDefs[0].LineName, "River");
    // The list shows the new name at once, and keeps it when another row is picked.
    EXPECT_EQ(P()->LinLst->item(0)->text(), "River");
    EXPECT_EQ(P()->LinLst->item(1)->text(), "Line 3");
    EXPECT_EQ(P()->LinLst->currentRow(), 0);
    ClickRow(1);
    EXPECT_EQ(P()->LinLst->item(0)->text(), "River");
    EXPECT_EQ(P()->LNam->text(), "Line 3");
    ClickRow(0);
    Dialogs::Answer colour;
    colour.kind = Dialogs::Kind::Colour;
    colour.colour = 0x0000FF;
    Dialogs::Queue(colour);
    emit P()->imgLnClr->Clicked();
    EXPECT_EQ(LineDefs[0].LineColour, 0x0000FF);

    // Widths stop at 0 and 255; the base level's width is drawn at once.
    auto& w = LineDefs[0].LineWidths;
    w[0] = 254;
    P()->LnSzeUD->Press(true);
    P()->LnSzeUD->Press(true);
    EXPECT_EQ(w[0], 255);
    EXPECT_EQ(w[std::size_t(ZoomLevel)], 255);
    EXPECT_EQ(P()->LinGrd->item(1, 0)->text(), "255");
    w[0] = 1;
    P()->LnSzeUD->Press(false);
    P()->LnSzeUD->Press(false);
    EXPECT_EQ(w[0], 0);
    // A list shorter than the levels (older files) grows when edited.
    w = {3};
    P()->LnSzeUD->Press(true);
    ASSERT_GT(w.size(), std::size_t(ZoomLevel));
    EXPECT_EQ(w[0], 4);
    EXPECT_EQ(w[std::size_t(ZoomLevel)], 4);

    // At most 255 types.
    LineDefs.resize(255);
    Dialogs::ResetScript();
    QelTest::AllowUnansweredDialogs();
    P()->NewBtn->click();
    EXPECT_EQ(LineDefs.size(), 255u);
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked()[0].title, "Information");
    EXPECT_EQ(Dialogs::Asked()[0].text, "No more line types can be added.");
}

TEST_F(LinesPanel, FourZoomLevelsShowFourEditableColumns)
{
    MakeMap(1, 4, 3);
    MapData.MapLoaded = 0;   // the view is not drawn with the borrowed levels
    TerrainSymbolSets[0].ZoomCount = 4;
    BaseZoomLevel = 1;
    ZoomLevel = 4;
    LineDefs[0].LineWidths = {1, 2, 3, 4, 9};
    OpenPanel(1);
    ASSERT_EQ(P()->LinGrd->columnCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(P()->LinGrd->item(0, i)->text(), QStringLiteral("Zm %1").arg(i + 1));
        EXPECT_EQ(P()->LinGrd->item(1, i)->text(), QString::number(i + 1));
    }
    EXPECT_EQ(P()->LinGrd->currentColumn(), 1);   // the base level
    P()->LinGrd->setCurrentCell(1, 3);
    P()->LinGrdClick();
    P()->LnSzeUD->Press(true);
    EXPECT_EQ(LineDefs[0].LineWidths, (std::vector<std::int32_t>{1, 2, 3, 5, 9}));   // not the base: not drawn now
    P()->LinGrd->setCurrentCell(1, 1);
    P()->LinGrdClick();
    P()->LnSzeUD->Press(true);
    EXPECT_EQ(LineDefs[0].LineWidths, (std::vector<std::int32_t>{1, 3, 3, 5, 3}));
}

TEST_F(LinesPanel, EraseBoxInHexLinesAndHexSides)
{
    MakeMap(3, 4, 3);
    MapLayers[lines_].HexLineLists[5] = {{0, 0x10, 0}};
    MapLayers[sides_].HexSideLists[5] = {{0, 128}, {0, 64}};
    OpenPanel(1);
    P()->EraseCB->setChecked(true);
    Press(5);
    EXPECT_TRUE(MapLayers[lines_].HexLineLists[5].empty());
    EXPECT_EQ(form_->UnDoIt->toolTip(), "Map lines change");
    EXPECT_NE(LineTypeChosen, 2);   // erasing starts no chain

    OpenPanel(2);
    int x = 0, y = 0;
    CellOrigin(5, x, y);
    form_->MapWinMouseMove(Qt::NoModifier, x + 25, y + 5);   // the north side
    form_->MapWinMouseDown(Qt::LeftButton, Qt::NoModifier, x + 25, y + 5);
    form_->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, x + 25, y + 5);
    EXPECT_EQ(MapLayers[sides_].HexSideLists[5], (map_hexside_type_struct{{0, 64}}));
    EXPECT_EQ(form_->UnDoIt->toolTip(), "Map side lines change");
}

TEST_F(LinesPanel, DeleteHiddenInTheMapBuildingEdition)
{
    MakeMap(1, 4, 3);
    Edition = 2;
    OpenPanel(1);
    EXPECT_TRUE(P()->DelLine->isHidden());
    Edition = 1;
    OpenPanel(1);
    EXPECT_FALSE(P()->DelLine->isHidden());
}

}  // namespace
