// The link windows and the generation window over the map-editing fixture's map.
#include "MapEditingFixture.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "mapedit/Line_links.h"
#include "core/Link_tables.h"
#include "mapedit/forms/TMAPLinkSidesAndSymbols.h"
#include "mapedit/forms/TDsnPnl_Lines.h"
#include "mapedit/forms/TMAPLinkSymsAndElevations.h"
#include "mapedit/forms/TQELLineSideSyms.h"
#include "platform/Dialogs.h"
#include "state/View_state.h"
#include "symbols/Symbol_sets.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <algorithm>

namespace {

// The fixture is the map-editing map with two line types, the second named River. MapModified is
// cleared at the end, so tests see only what the windows change.
class LinkWindows : public MapEditing {
protected:
    void SetUp() override
    {
        MapEditing::SetUp();
        MakeMap(1, 6, 5);
        // Two types make the link window show two tabs. Type 0 keeps the fixture's definition,
        // which the tests see as Road.
        LineDefs.resize(2);
        LineDefs[1].LineName = QStringLiteral("River");
        MapModified = 0;
    }
    // This is the index of the last terrain symbol, so list counts and search checks follow the
    // fixture's symbol set.
    static int Last() { return static_cast<int>(TerrainSymbolSets[0].Symbols.size()) - 1; }
    // It reads a single pixel of a label's pixmap, converting it to a QImage first.
    static QColor PixelOf(const QLabel* image, int x, int y) { return image->pixmap().toImage().pixelColor(x, y); }
};

// ---- line/side symbol links ------------------------------------------------------------------

TEST_F(LinkWindows, OpeningRefusesWithoutMapTypesOrSymbolsAndClosesAtThePaint)
{
    // Each case pairs the expected error text with a function that spoils one precondition of the
    // window.
    struct Case { const char* text; void (*spoil)(); };
    const Case cases[] = {
        {"A valid map must be loaded before this routine can be used", [] { MapData.MapHexCount = 0; }},
        {"At least one valid line type must be defined before this routine can be used", [] { LineDefs.clear(); }},
        {"At least one valid mapboard symbol must be defined before this routine can be used",
         [] { TerrainSymbolSets[0].Symbols.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The map's hex count, the line types and the symbols are saved before the spoil and put
        // back at the end of the pass, so the next case starts from a valid map.
        const auto defs = LineDefs;
        const int hexes = MapData.MapHexCount;
        auto symbols = TerrainSymbolSets[0].Symbols;
        c.spoil();
        Dialogs::ResetScript();
        // The error is answered before the window is built, because its constructor is what asks.
        Dialogs::QueueButton(1, Dialogs::Kind::Message);
        TMAPLinkSidesAndSymbols w;
        ASSERT_EQ(Dialogs::Asked().size(), 1u);
        EXPECT_EQ(Dialogs::Asked()[0].title, "Error");
        EXPECT_EQ(Dialogs::Asked()[0].text, c.text);
        // A refused window marks itself to close at its first paint, builds no tabs and leaves
        // LineSymbolLinks empty.
        EXPECT_TRUE(w.CloseOnPaint);
        EXPECT_EQ(w.Tab1->count(), 0);
        EXPECT_TRUE(LineSymbolLinks.empty());
        LineDefs = defs;
        MapData.MapHexCount = hexes;
        TerrainSymbolSets[0].Symbols = std::move(symbols);
    }
}

TEST_F(LinkWindows, TabsRowsAndAShortTableMadeWhole)
{
    // There is one short row for type 0. The window pads it to 24 entries, keeping 77, and adds a
    // full unlinked row for River.
    LineSymbolLinks = {line_to_sym_link_struct{{NoLinkSymbol, 4, 77}}};
    TMAPLinkSidesAndSymbols w;
    EXPECT_FALSE(w.CloseOnPaint);
    ASSERT_EQ(w.Tab1->count(), 2);
    EXPECT_EQ(w.Tab1->tabText(1), "River");
    // Label4 shows the current tab's type name in parentheses and follows tab changes.
    EXPECT_EQ(w.Label4->text(), "(Road)");
    ASSERT_EQ(w.ListBox1->count(), 24);
    EXPECT_EQ(w.ListBox1->item(0)->text(), "    Side: SW");
    EXPECT_EQ(w.ListBox1->item(1)->text(), "*** Side: NW  (Symbol = Hill)  ***");
    EXPECT_EQ(w.ListBox1->item(2)->text(), "*** Side: N  (Symbol = 77)  ***");
    // The symbol list holds every symbol of the set.
    EXPECT_EQ(w.TerLst->count(), Last() + 1);
    ASSERT_EQ(LineSymbolLinks.size(), 2u);
    EXPECT_EQ(LineSymbolLinks[0].Symbols[2], 77);   // kept
    EXPECT_EQ(LineSymbolLinks[1].Symbols.size(), 24u);
    w.Tab1->setCurrentIndex(1);
    EXPECT_EQ(w.Label4->text(), "(River)");

    // A row's configuration and its linked symbol are shown.
    w.Tab1->setCurrentIndex(0);
    // The row is picked and then the click handler is run, as a user's click would do.
    w.ListBox1->setCurrentRow(1);
    w.ListBox1Click();
    // Configuration 1 is linked to symbol 4, so the unlink button is enabled and the symbol list
    // moves to row 4.
    EXPECT_TRUE(w.Button1->isEnabled());
    EXPECT_EQ(w.TerLst->currentRow(), 4);
    // Image1 previews the configuration, with the NW side drawn in yellow at the left edge. Image2
    // shows the linked symbol's colour.
    EXPECT_EQ(PixelOf(w.Image1, 0, 45), QColor(255, 255, 0));   // the NW side in yellow
    EXPECT_EQ(PixelOf(w.Image2, 45, 45).rgb(), TColorToQRgb(0x101010 * 5));
    w.ListBox1->setCurrentRow(2);
    w.ListBox1Click();
    EXPECT_FALSE(w.Button1->isEnabled());   // 77 names no symbol
}

TEST_F(LinkWindows, LinkingNoneAndTheQuestionsOfDone)
{
    TMAPLinkSidesAndSymbols w;
    // The activation step runs as it would when the window is shown.
    w.FormActivate();
    // No configuration chosen: a message, nothing changed.
    w.TerLst->setCurrentRow(2);
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    // A double-click on a symbol with no configuration row chosen only reports it. The table and
    // the changed flag stay as they were.
    w.TerLstDblClick();
    EXPECT_EQ(Dialogs::Asked().back().text, "No Line Configuration was selected.");
    EXPECT_EQ(LineSymbolLinks[0].Symbols, std::vector<std::int32_t>(24, NoLinkSymbol));
    EXPECT_FALSE(w.LinksChanged);
    // "Done" without changes asks nothing.
    Dialogs::ResetScript();
    // Button3 is Done. With LinksChanged false it accepts without asking.
    w.Button3Click();
    EXPECT_TRUE(Dialogs::Asked().empty());
    EXPECT_EQ(w.result(), QDialog::Accepted);

    // This links configuration 3 to symbol 2. The row text gains the symbol's name, the selection
    // stays on row 3 and the unlink button turns on.
    w.ListBox1->setCurrentRow(3);
    w.TerLst->setCurrentRow(2);
    w.TerLstDblClick();
    EXPECT_EQ(LineSymbolLinks[0].Symbols[3], 2);
    EXPECT_EQ(w.ListBox1->item(3)->text(), "*** Line: Center -> N  (Symbol = Forest Heavy)  ***");
    EXPECT_EQ(w.ListBox1->currentRow(), 3);
    EXPECT_TRUE(w.LinksChanged);
    EXPECT_TRUE(w.Button1->isEnabled());
    // Unlinking puts NoLinkSymbol back and disables the button again.
    w.Button1Click();
    EXPECT_EQ(LineSymbolLinks[0].Symbols[3], NoLinkSymbol);
    EXPECT_FALSE(w.Button1->isEnabled());

    // With changes "Done" asks; "No" writes nothing.
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    // Button 1 of the question is "No", so no file is written and LinkFileName stays empty.
    w.Button3Click();
    ASSERT_FALSE(Dialogs::Asked().empty());
    EXPECT_EQ(Dialogs::Asked().back().text, "Save line-symbol link changes to file?");
    EXPECT_EQ(Dialogs::Asked().back().buttons, QStringList({"No", "OK"}));
    EXPECT_TRUE(LinkFileName.isEmpty());
}

TEST_F(LinkWindows, ClearAllFollowsTheTypesAndFindReachesTheLastSymbol)
{
    // There are four rows of symbol 3 against only two line types.
    LineSymbolLinks.assign(4, line_to_sym_link_struct{std::vector<std::int32_t>(24, 3)});
    TMAPLinkSidesAndSymbols w;
    ASSERT_EQ(LineSymbolLinks.size(), 4u);   // rows past the types stay while nothing clears them
    // Button 2 is Cancel, so nothing is cleared.
    Dialogs::QueueButton(2, Dialogs::Kind::Message);   // Cancel
    w.Button4Click();
    EXPECT_EQ(LineSymbolLinks.size(), 4u);
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    // Once confirmed, the clear rebuilds exactly one unlinked row per type, dropping the two extra
    // rows and updating the list texts.
    w.Button4Click();
    EXPECT_EQ(Dialogs::Asked().back().text, "Really want to clear all existing line to symbol links?");
    ASSERT_EQ(LineSymbolLinks.size(), 2u);
    EXPECT_EQ(LineSymbolLinks[1].Symbols, std::vector<std::int32_t>(24, NoLinkSymbol));
    EXPECT_EQ(w.ListBox1->item(0)->text(), "    Side: SW");
    EXPECT_TRUE(w.LinksChanged);

    // The search matches the start of a symbol name regardless of case. "<s" reaches the fixture's
    // last symbol, so the search runs to the end of the list; empty text goes back to row 0.
    w.FindEdit->setText(QStringLiteral("<s"));
    EXPECT_EQ(w.TerLst->currentRow(), Last());
    w.FindEdit->setText(QStringLiteral("FOREST H"));
    EXPECT_EQ(w.TerLst->currentRow(), 2);
    w.FindEdit->setText(QString());
    EXPECT_EQ(w.TerLst->currentRow(), 0);

    // Sorted by name: the three "Hill" symbols together, the first of equal names in front.
    w.SortCB->setChecked(true);
    // After sorting, ListedSymbols gives the symbol number of each row, so symbol 4's row is found
    // through it. Symbols 4, 5 and 7 then stand together in their original order.
    w.SortCBClick();
    const auto hill = std::find(w.ListedSymbols.begin(), w.ListedSymbols.end(), 4);
    ASSERT_LT(hill + 2, w.ListedSymbols.end());
    EXPECT_EQ(hill[1], 5);
    EXPECT_EQ(hill[2], 7);
    EXPECT_EQ(w.TerLst->item(int(hill - w.ListedSymbols.begin()))->text(), "Hill");
}

TEST_F(LinkWindows, SaveAndOpenThroughTheWindow)
{
    const QString dir = QelTest::ProgramDir();
    MapFileName = dir + "Sample.qm3";
    TMAPLinkSidesAndSymbols w;
    LineSymbolLinks[1].Symbols[5] = 6;
    // The save dialog's path and the confirmation's button are queued before Button5 is pressed.
    Dialogs::QueueSave(dir + "Sample.QCX");
    Dialogs::QueueButton(1);
    w.Button5->click();
    // The name proposed in the dialog comes from the map's name, "Sample.qm3".
    EXPECT_EQ(QelTest::ReadAll(dir + "Sample.QCX"), LineSymbolLinkFileBytes(LineSymbolLinks));
    EXPECT_EQ(Dialogs::Asked()[0].initialName, "Sample.QCX");

    // Clearing the link first shows that opening the file restores 6 from disk and records the
    // path in LinkFileName.
    LineSymbolLinks[1].Symbols[5] = NoLinkSymbol;
    Dialogs::ResetScript();
    Dialogs::QueueOpen(dir + "Sample.QCX");
    w.OpenFileClick();
    EXPECT_EQ(LineSymbolLinks[1].Symbols[5], 6);
    EXPECT_EQ(LinkFileName, dir + "Sample.QCX");
}

// ---- generation ------------------------------------------------------------------------------

TEST_F(LinkWindows, GenerationListsLayersAndTypesAndPutsTheOnFlagsBack)
{
    // A second sides layer is drawn on top. The original sides layer gets River and Road entries
    // at locations 4 and 2 and is hidden, to check that the window shows the chosen source and
    // then restores visibility.
    const int second = NewHexSidesLayer();
    MapLayers[std::size_t(second)].LayerName = QStringLiteral("More Sides");
    LayerDrawOrder.push_back(second);
    MapLayers[std::size_t(sides_)].LayerName = QStringLiteral("Sides");
    MapLayers[std::size_t(sides_)].HexSideLists[4] = {{1, 0x04}, {0, 0x02}};
    MapLayers[std::size_t(sides_)].HexSideLists[2] = {{1, 0x01}};
    MapLayers[std::size_t(sides_)].LayerVisible = 0;
    ResetLineSymbolLinks();
    LineSymbolLinks[1].Symbols[2] = 4;   // river north

    // Both ways of closing, Done and the close box, must put the layers' visibility back.
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        // Location 4 of the symbols layer is reset to symbol 0 on each pass.
        Syms(symbols_, 4) = {0};
        TQELLineSideSyms w(form_.get());
        w.SetupLineSideSymsForm(2);
        EXPECT_EQ(w.windowTitle(), "Generate Side Symbols");
        EXPECT_EQ(w.SrcLbl->text(), "Source Side Layers");
        EXPECT_TRUE(w.SidesRB->isChecked());
        EXPECT_TRUE(w.GroupBox1->isHidden());
        w.FormActivate();
        // Both sides layers are offered as sources, top-most first, and only the terrain layer is
        // offered as a destination.
        ASSERT_EQ(w.SrcLyrs->count(), 2);
        EXPECT_EQ(w.SrcLyrs->item(0)->text(), "More Sides");   // top-most first
        ASSERT_EQ(w.DstLyrs->count(), 1);
        EXPECT_EQ(w.DstLyrs->item(0)->text(), "Terrain");

        // Picking a second source turns the first one back off, so only the current source is
        // shown.
        w.SrcLyrsClick(0);
        w.SrcLyrsClick(1);
        EXPECT_EQ(MapLayers[std::size_t(second)].LayerVisible, 0);   // the previous source off
        EXPECT_EQ(MapLayers[std::size_t(sides_)].LayerVisible, 1);
        // Types are listed in the order they are first met: River at location 2 before Road. Each
        // item starts unchecked.
        ASSERT_EQ(w.ItmLst->count(), 2);
        EXPECT_EQ(w.ItmLst->item(0)->text(), "River");   // first seen at location 2
        EXPECT_EQ(w.ItmLst->item(1)->text(), "Road");
        EXPECT_EQ(w.ItmLst->item(0)->checkState(), Qt::Unchecked);

        w.MveBtnClick();   // nothing chosen yet
        EXPECT_EQ(Syms(symbols_, 4), (std::vector<std::int32_t>{0}));
        w.ItmLst->item(0)->setCheckState(Qt::Checked);
        w.DstLyrs->setCurrentRow(0);
        // The second press adds nothing more. Location 4 ends with symbol 4 once, from River's
        // link for configuration 2.
        w.MveBtnClick();
        w.MveBtnClick();
        EXPECT_EQ(Syms(symbols_, 4), (std::vector<std::int32_t>{0, 4}));
        // After either way of closing, the source is hidden again and the layer that was visible
        // before is shown.
        if (closeBox) w.reject();
        else w.DneBtnClick();
        EXPECT_EQ(MapLayers[std::size_t(sides_)].LayerVisible, 0);
        EXPECT_EQ(MapLayers[std::size_t(second)].LayerVisible, 1);
    }
}

TEST_F(LinkWindows, TheLinesPanelsButtonAndTheCommandsOpenTheWindows)
{
    // The panel is made for sides, and its Button1 opens the generation form modally; the queued
    // modal answer closes it.
    DsnPnl_Lines = new TDsnPnl_Lines(form_.get());
    DsnPnl_Lines->SetupLinesPanel(2);
    Dialogs::QueueModal(1);
    DsnPnl_Lines->Button1->click();
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked()[0].formName, "QELLineSideSyms");
    // The menu commands leave the tool mode first.
    DesignMode = 7;
    CurrentLayer = lines_;
    Dialogs::QueueModal(1);
    MM_GenSideSymsClick(form_.get());
    EXPECT_EQ(DesignMode, -1);
    EXPECT_EQ(CurrentLayer, -1);
    EXPECT_EQ(Dialogs::Asked().back().formName, "QELLineSideSyms");
}

TEST_F(LinkWindows, GenerationWithoutASourceOffersNoDestination)
{
    // With the lines layer freed and the order rebuilt, there is no line layer, so the window for
    // lines lists neither sources nor destinations.
    FreeLayer(lines_);
    RebuildLayerOrder();
    TQELLineSideSyms w;
    w.SetupLineSideSymsForm(1);
    EXPECT_EQ(w.windowTitle(), "Generate Line Symbols");
    w.FormActivate();
    EXPECT_EQ(w.SrcLyrs->count(), 0);
    EXPECT_EQ(w.DstLyrs->count(), 0);
    // The move button with nothing listed leaves the map unmodified.
    w.MveBtnClick();
    EXPECT_EQ(MapModified, 0);
}

// ---- symbol/elevation links ---------------------------------------------------------------------

class ShadingWindow : public LinkWindows {
protected:
    void SetUp() override
    {
        LinkWindows::SetUp();
        auto& e = MapLayers[std::size_t(elevation_)].HexElevations;
        // Elevations repeat 0, 25, 50, 75 and 100 across locations, giving a minimum of 0, a
        // maximum of 100 and five distinct values.
        for (std::size_t h = 0; h < e.size(); ++h) e[h] = static_cast<std::int32_t>(h % 5) * 25;   // 0..100
    }
};

TEST_F(ShadingWindow, ListsAddMoveAndShowTheBands)
{
    TMAPLinkSymsAndElevations w;
    EXPECT_EQ(w.Label4->text(), "Min Map Elevation: 0");
    EXPECT_EQ(w.Label5->text(), "Max Map Elevation: 100");
    EXPECT_EQ(w.Label9->text(), "No. of Elevation Vals: 5");
    // With no symbols linked, the range per symbol is the whole 100.
    EXPECT_EQ(w.Label7->text(), "Elevation Range Per Symbol: 100");
    EXPECT_FALSE(w.UpdateNow->isEnabled());
    EXPECT_EQ(w.SymBox->count(), Last() + 1);

    // Four rows are selected together, and then the click handler enables Add.
    for (int row : {1, 2, 4, 6}) w.SymBox->item(row)->setSelected(true);
    w.SymBoxClick();
    EXPECT_TRUE(w.AddNow->isEnabled());
    // The added symbols leave the left list, so row 1 then holds the next symbol that was not
    // added.
    w.AddNowClick();
    EXPECT_EQ(w.LinkedSymbols, (std::vector<std::int32_t>{1, 2, 4, 6}));
    EXPECT_EQ(w.SymBox->count(), Last() + 1 - 4);
    EXPECT_EQ(w.SymBox->item(1)->text(), "Forests Mixed");
    EXPECT_TRUE(w.UpdateNow->isEnabled());
    EXPECT_TRUE(w.UpdateNow->isDefault());
    // Four symbols share 0 to 100, which is 100 / 4 = 25 per symbol.
    EXPECT_EQ(w.Label7->text(), "Elevation Range Per Symbol: 25");

    // The fourth symbol covers the top band, 75 to 100.
    w.ListBox->item(3)->setSelected(true);
    w.ListBox->setCurrentRow(3, QItemSelectionModel::NoUpdate);
    w.ListBoxClick();
    EXPECT_EQ(w.ElevOfSelectedText->text(), "Elev of Selected Symbol: 75 - 100");
    EXPECT_FALSE(w.ElevOfSelectedText->isHidden());
    // On the last row Up is enabled and Down is not, and a click on the disabled Down changes
    // nothing.
    EXPECT_TRUE(w.Up->isEnabled());
    EXPECT_FALSE(w.Down->isEnabled());
    w.Down->click();   // disabled: nothing
    // Two Up presses move symbol 6 from row 3 to row 1, and the selection follows it.
    w.UpClick();
    w.UpClick();
    EXPECT_EQ(w.LinkedSymbols, (std::vector<std::int32_t>{1, 6, 2, 4}));
    EXPECT_TRUE(w.ListBox->item(1)->isSelected());
    w.DownClick();
    EXPECT_EQ(w.LinkedSymbols, (std::vector<std::int32_t>{1, 2, 6, 4}));

    // Clearing the selected row removes symbol 6, which Down had moved to row 2.
    w.ClearThisClick();
    EXPECT_EQ(w.LinkedSymbols, (std::vector<std::int32_t>{1, 2, 4}));
    // Button 2 cancels the clear-all question and keeps all three symbols. Button 1 clears them
    // and disables Update.
    Dialogs::QueueButton(2, Dialogs::Kind::Message);
    w.ClearClick();
    EXPECT_EQ(w.LinkedSymbols.size(), 3u);
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    w.ClearClick();
    EXPECT_TRUE(w.LinkedSymbols.empty());
    EXPECT_FALSE(w.UpdateNow->isEnabled());
}

TEST_F(ShadingWindow, UpdateFillsTheLayerAndCancelKeepsTheWindow)
{
    TMAPLinkSymsAndElevations w(form_.get());
    for (int row : {1, 2}) w.SymBox->item(row)->setSelected(true);
    w.AddNowClick();
    // Button 3 is Cancel on the save question. The layer is still filled, but the window stays
    // open with result 0.
    Dialogs::QueueButton(3, Dialogs::Kind::Message);   // Cancel
    w.UpdateNowClick();
    EXPECT_EQ(Dialogs::Asked().back().text, "Would you like to save this list to a file?");
    // A new "Elevation Shading" layer is inserted at draw position 1, between the terrain symbols
    // and the elevations.
    ASSERT_EQ(LayerDrawOrder.size(), 6u);
    const int shading = LayerDrawOrder[1];   // just above the terrain, below the lines and text
    EXPECT_EQ(MapLayers[std::size_t(shading)].LayerName, "Elevation Shading");
    EXPECT_EQ(LayerDrawOrder, (std::vector<std::int32_t>{symbols_, shading, elevation_, lines_, sides_, text_}));
    // 0..100 in two bands: 0, 25 and 50 the first, 75 and 100 the second.
    for (int h = 0; h < 5; ++h) EXPECT_EQ(Syms(shading, h), (std::vector<std::int32_t>{h < 3 ? 1 : 2})) << h;
    // Filling the layer marks the map modified even though the window stayed open.
    EXPECT_EQ(MapModified, 1);
    EXPECT_EQ(w.result(), 0);

    // Answering No closes the window as accepted. The second update reuses the same layer at the
    // same place rather than adding a sixth.
    Dialogs::QueueButton(2, Dialogs::Kind::Message);   // No
    w.UpdateNowClick();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(LayerDrawOrder[1], shading);   // reused, where it was
    EXPECT_EQ(LayerDrawOrder.size(), 6u);
}

TEST_F(ShadingWindow, AnOpenedListLosesSymbolsPastTheSet)
{
    const QString path = QelTest::ProgramDir() + "list.qex";
    QByteArray bytes;
    // The file is written as six 32-bit big-endian values: 3, 4, 3, 40, 41, 5.
    for (std::int32_t v : {3, 4, 3, 40, 41, 5})
        for (int shift : {24, 16, 8, 0}) bytes.append(char((std::uint32_t(v) >> shift) & 0xFF));
    ASSERT_TRUE(QelTest::WriteAll(path, bytes));
    TMAPLinkSymsAndElevations w;
    Dialogs::QueueOpen(path);
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    w.OpenFileClick();
    // Values past the symbol set, such as 40 and 41, are dropped, and the message reports the 2
    // symbols kept.
    EXPECT_EQ(w.LinkedSymbols, (std::vector<std::int32_t>{3, 5}));
    EXPECT_TRUE(Dialogs::Asked().back().text.startsWith("2 symbols used"));
    ASSERT_EQ(w.ListBox->count(), 2);
    EXPECT_EQ(w.ListBox->item(0)->text(), "Forests Mixed");
    EXPECT_TRUE(w.UpdateNow->isEnabled());
    // Both kept symbols leave the left list, and Update is enabled for the loaded list.
    EXPECT_EQ(w.SymBox->count(), Last() + 1 - 2);
}

}  // namespace
