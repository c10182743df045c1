/*
 * Drives the layer windows through their slot methods on the LayerTest map, checking both what
 * each window shows and what it changes in the layer store. The layer editing window lists layers
 * from the top of the draw order down, shows a type line for the clicked row and commits typed
 * names when the designer moves on. The merge and move-items windows fill their lists for the
 * chosen kind, then merge layers or move the ticked items. A last test checks that no window clips
 * a caption. Message answers are queued on Dialogs before the call that asks them.
 */
#include "CaptionFit.h"
#include "LayerTestMap.h"

#include "mapedit/Layer_work.h"
#include "mapedit/forms/TMAPEditLayers.h"
#include "mapedit/forms/TMAPQuickLayer.h"
#include "mapedit/forms/TMergeLayers.h"
#include "mapedit/forms/TQEL_MoveItemsForm.h"
#include "platform/Dialogs.h"
#include "state/Edition.h"

#include <QCheckBox>
#include <QStringList>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace {

using EditLayers = LayerTest;

TEST_F(EditLayers, ShowsTheTypeLineOfEachKindAndGuardsTheCurrentLayer)
{
    const int s = Add(LayerSymbols, "Terrain"), l = Add(LayerHexLines, "Roads"), t = Add(LayerText, "Names");
    const int i = Add(LayerImage, "Scan"), e = Add(LayerElevation, "Heights"), g = Add(LayerGrid, "Grid");
    // Two lines at one location make one entry. The text layer has four entries over three
    // locations and shows Entries:3, so the count is of locations that have a list.
    L(l).HexLineLists[0] = {{0, 1, 0}, {0, 4, 0}};
    for (int h : {1, 4, 9}) L(t).HexTextLists[std::size_t(h)] = {Text("Ford")};
    L(t).HexTextLists[4].push_back(Text("Mill"));
    L(i).LayerImages.resize(2);
    // The row of the current layer is the one that disables deleting and CheckBox1.
    CurrentLayer = l;
    TMAPEditLayers w;
    w.FormActivate();
    ASSERT_EQ(w.Layers->count(), 6);
    // Rows run top first, so the last layer added, the grid, is row 0.
    EXPECT_EQ(w.Layers->item(0)->text(), QStringLiteral("Grid"));
    struct Case { int row; QString line; bool guarded; };
    // The image line also shows the layer's slot number in brackets after its count of images.
    const Case cases[] = {{0, "Type: Grid Overlay", false},
                          {1, "Type: Elevations", false},
                          {2, QStringLiteral("Type: BitMap (Entries:2)[%1]").arg(i), false},
                          {3, "Type: Text (Entries:3)", false},
                          {4, "Type: Hex Lines (Entries:1)", true},
                          {5, "Type: Symbols", false}};
    for (const Case& c : cases) {
        w.LayersClick(c.row);
        EXPECT_EQ(w.Label2->text(), c.line) << c.row;
        EXPECT_EQ(w.XLayer->isEnabled(), !c.guarded) << c.row;
        EXPECT_EQ(w.CheckBox1->isEnabled(), !c.guarded) << c.row;
    }
    (void)s, (void)e, (void)g;
}

// The name and description boxes take no more than a map file keeps of one text, in its bytes.
TEST_F(EditLayers, TheTextBoxesHoldWhatTheFileKeeps)
{
    Add(LayerSymbols, "A");
    const int b = Add(LayerText, "B");
    TMAPEditLayers w;
    w.FormActivate();
    // Activating the window selects the top layer, here b.
    ASSERT_EQ(w.SelectedLayer, b);
    struct Case {
        int chars;
        QChar c;
        int kept;
    };
    for (QLineEdit* box : {w.Edit1, w.Edit2})
        for (const Case& t : {Case{40000, QChar(0xE9), 30000}, Case{10001, QChar(0x20AC), 10000}, Case{12, QChar('a'), 12}}) {
            box->setText(QString(t.chars, t.c));
            EXPECT_EQ(box->text().size(), t.kept) << box->objectName().toStdString() << " " << t.chars;
        }
    // What the boxes hold is stored and reads back whole.
    w.LayersClick(1);
    EXPECT_EQ(L(b).LayerName.size(), 12);
    EXPECT_EQ(L(b).LayerDescription.size(), 12);
}

TEST_F(EditLayers, ANameNotConfirmedIsKeptWhenTheDesignerMovesOn)
{
    const int a = Add(LayerSymbols, "A"), b = Add(LayerText, "B");
    TMAPEditLayers w;
    w.FormActivate();
    ASSERT_EQ(w.SelectedLayer, b);
    // Another row clicked, a layer added, a layer moved, "Ok": each stores the typed name.
    w.Edit1->setText(QStringLiteral("Place Names"));
    w.Edit2->setText(QStringLiteral("towns"));
    // Clicking another row commits both boxes to the layer that was selected and updates that
    // layer's row text.
    w.LayersClick(1);
    EXPECT_EQ(L(b).LayerName, QStringLiteral("Place Names"));
    EXPECT_EQ(L(b).LayerDescription, QStringLiteral("towns"));
    EXPECT_EQ(w.Layers->item(0)->text(), QStringLiteral("Place Names"));
    EXPECT_EQ(MapModified, 1);

    w.Edit1->setText(QStringLiteral("Ground"));
    // Adding first commits the typed name to the selected layer a. The new text layer is the
    // second of its kind, so it is named Text 2, put on top and selected.
    w.AddLayerClick(LayerText);
    EXPECT_EQ(L(a).LayerName, QStringLiteral("Ground"));
    const int added = LayerDrawOrder.back();
    EXPECT_EQ(L(added).LayerName, QStringLiteral("Text 2"));
    EXPECT_EQ(w.SelectedLayer, added);
    // Lines layers added from this window stay unnumbered, so both are named Hex Lines.
    w.AddLayerClick(LayerHexLines);
    w.AddLayerClick(LayerHexLines);
    EXPECT_EQ(L(LayerDrawOrder.back()).LayerName, QStringLiteral("Hex Lines"));

    w.Edit1->setText(QStringLiteral("Roads"));
    // The selected top Hex Lines layer takes the name Roads and moves down one. The other Hex
    // Lines layer is now on top, and the selection follows to row 1.
    w.MoveDownClick();
    EXPECT_EQ(L(LayerDrawOrder.back()).LayerName, QStringLiteral("Hex Lines"));
    EXPECT_EQ(w.Layers->currentRow(), 1);
    EXPECT_EQ(L(w.SelectedLayer).LayerName, QStringLiteral("Roads"));

    w.Edit1->setText(QStringLiteral("Main Roads"));
    w.Button1Click();
    EXPECT_EQ(L(w.SelectedLayer).LayerName, QStringLiteral("Main Roads"));
    // Ok commits the name and closes with the selected slot plus one.
    EXPECT_EQ(w.result(), w.SelectedLayer + 1);
}

TEST_F(EditLayers, DeleteZoomRangeAndOkWithoutLayers)
{
    const int a = Add(LayerSymbols, "A"), b = Add(LayerSymbols, "B"), c = Add(LayerText, "C");
    LayerDrawOrder = {c, a, b};
    TMAPEditLayers w;
    w.FormActivate();
    // The sliders write the layer's zoom range and update the labels at once.
    w.TrackBar1->setValue(150);
    w.TrackBar2->setValue(40);
    EXPECT_EQ(L(b).ZoomFromPercent, 150);
    EXPECT_EQ(L(b).ZoomToPercent, 40);
    EXPECT_EQ(w.Label7->text(), QStringLiteral("From: 150%"));
    EXPECT_EQ(w.Label8->text(), QStringLiteral("To: 40%"));
    // Rows are b, a, c, so row 1 is a. Deleting it leaves c, b and selects b.
    w.LayersClick(1);
    w.XLayerClick();
    EXPECT_EQ(Order(), (std::vector<int>{c, b}));
    EXPECT_EQ(w.SelectedLayer, b);

    // No layers: nothing shown, "Ok" keeps the dialog open, the title bar ends it with -1.
    ResetLayerStoreGlobals();
    TMAPEditLayers empty;
    empty.FormActivate();
    EXPECT_EQ(empty.SelectedLayer, -1);
    EXPECT_EQ(empty.Label2->text(), QStringLiteral("Type:- Info: No Layers Defined"));
    EXPECT_EQ(empty.Label1->text(), QStringLiteral("Name:-"));
    EXPECT_FALSE(empty.Edit1->isEnabled());
    // The result is set to 77 first so the test can see that Ok left it alone.
    empty.setResult(77);
    empty.Button1Click();
    EXPECT_EQ(empty.result(), 77);
    empty.reject();
    EXPECT_EQ(empty.result(), -1);
}

using MergeDialog = LayerTest;

TEST_F(MergeDialog, MergesTickedLayersIntoTheChosenDestination)
{
    const int a = Add(LayerSymbols, "A"), b = Add(LayerSymbols, "B"), t = Add(LayerText, "T");
    L(a).HexSymbolLists[2] = {5};
    L(b).HexSymbolLists[2] = {5};
    TMergeLayers d;
    d.FillLists();
    // Only the symbols layers are candidates, top first; the text layer is not offered.
    EXPECT_EQ(d.MergeCandidates, (std::vector<int>{b, a}));
    ASSERT_EQ(d.DstLyr->count(), 3);
    // Row 0 makes a new layer, and the name box is enabled only while it is chosen. The rows after
    // it follow the candidates, so row 1 is b.
    EXPECT_EQ(d.DstLyr->item(0)->text(), QStringLiteral("Create New Layer"));
    EXPECT_TRUE(d.Edit1->isEnabled());
    // Source = destination is skipped: b receives a's symbol 5 beside its own.
    d.SrcLyrs->item(0)->setCheckState(Qt::Checked);
    d.SrcLyrs->item(1)->setCheckState(Qt::Checked);
    d.DstLyr->setCurrentRow(1);
    EXPECT_FALSE(d.Edit1->isEnabled());
    d.Button2Click();
    EXPECT_EQ(L(b).HexSymbolLists[2], (std::vector<std::int32_t>{5, 5}));
    // After merging, the window returns to Create New Layer and clears every tick.
    EXPECT_EQ(d.DstLyr->currentRow(), 0);
    EXPECT_EQ(d.SrcLyrs->item(0)->checkState(), Qt::Unchecked);

    // Text kind, nothing ticked, a new layer named from the edit box.
    d.RadioButton4->setChecked(true);
    d.FillLists();
    EXPECT_EQ(d.MergeCandidates, (std::vector<int>{t}));
    d.Edit1->setText(QStringLiteral("All Text"));
    d.Button2Click();
    EXPECT_EQ(L(LayerDrawOrder.back()).LayerName, QStringLiteral("All Text"));
    EXPECT_EQ(L(LayerDrawOrder.back()).LayerType, LayerText);
    // The new text layer joins the candidates beside t.
    EXPECT_EQ(d.MergeCandidates.size(), 2u);
}

using MoveItemsDialog = LayerTest;

TEST_F(MoveItemsDialog, ListsMovesAndDeletesTheTickedItems)
{
    const int s = Add(LayerSymbols, "S"), d = Add(LayerSymbols, "D");
    L(s).HexSymbolLists[0] = {7, 5};
    L(s).HexSymbolLists[3] = {12};
    TQEL_MoveItemsForm f;
    f.FillLayerLists();
    // Both symbols layers are offered, top first.
    EXPECT_EQ(f.ItemLayers, (std::vector<int>{d, s}));
    EXPECT_TRUE(f.XRotSyms->isEnabled());
    f.MveBtnClick();   // no source clicked yet: nothing
    f.SrcLyrsClick(1);
    ASSERT_EQ(f.ItmLst->count(), 2);
    // Location 0 holds 7 and 5, so there are two rows: Woods for 7 and Hill for 5.
    EXPECT_EQ(f.ItmLst->item(0)->text(), QStringLiteral("Woods"));
    EXPECT_EQ(f.ItemValues, (std::vector<int>{7, 5}));
    f.ItmLst->item(0)->setCheckState(Qt::Checked);
    f.DstLyrs->setCurrentRow(1);   // the source itself
    // Moving into the source itself is refused, so location 3 keeps its 12.
    f.MveBtnClick();
    EXPECT_EQ(L(s).HexSymbolLists[3], (std::vector<std::int32_t>{12}));
    f.DstLyrs->setCurrentRow(0);
    f.MveBtnClick();
    // Woods covers 12 as well as 7, since both indexes share the name, so location 3's 12 moves
    // too.
    EXPECT_EQ(L(d).HexSymbolLists[0], (std::vector<std::int32_t>{7}));
    EXPECT_EQ(L(d).HexSymbolLists[3], (std::vector<std::int32_t>{12}));
    ASSERT_EQ(f.ItmLst->count(), 1);   // rebuilt for the source
    f.ItmLst->item(0)->setCheckState(Qt::Checked);
    // Button1 deletes the ticked Hill without needing a destination.
    f.Button1Click();
    EXPECT_TRUE(L(s).HexSymbolLists[0].empty());

    // Another kind: no source selected, rotation symbols not offered.
    f.RadioButton2->setChecked(true);
    f.FillLayerLists();
    EXPECT_FALSE(f.XRotSyms->isEnabled());
    EXPECT_EQ(f.SrcLyrs->currentRow(), -1);

    f.RadioButton1->setChecked(true);
    f.FillLayerLists();
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    // No rotation symbols remain in either layer, so the count is 0. One message answer is queued
    // for the report.
    f.XRotSymsClick();
    EXPECT_EQ(Dialogs::Asked().back().text, QStringLiteral("System Rotation Symbols Removed: 0"));
}

TEST_F(MoveItemsDialog, RotationButtonIsHiddenInTheMapBuildingEdition)
{
    // Edition is global, so it is saved before the loop and restored after.
    const std::int8_t saved = Edition;
    for (int edition : {1, 2, 3, 4}) {
        Edition = static_cast<std::int8_t>(edition);
        TQEL_MoveItemsForm f;
        // Only edition 2 hides the button. isVisibleTo gives the answer without the form ever
        // being shown.
        EXPECT_EQ(f.XRotSyms->isVisibleTo(&f), edition != 2) << edition;
    }
    Edition = saved;
}

TEST_F(MoveItemsDialog, ARotationSymbolOfAFourDigitIndexIsReplacedWhenTheSetHasIt)
{
    auto& syms = TerrainSymbolSets[0].Symbols;
    // Growing the set to 1001 symbols makes index 1000 a real symbol, so the rotation symbol
    // naming it can be replaced.
    syms.resize(1001);
    syms[1000].Name = QStringLiteral("Marsh");
    const int s = Add(LayerSymbols, "S");
    L(s).HexSymbolLists[0] = {21};   // "<SysURS 1000-M"
    EXPECT_EQ(ReplaceRotationSymbols({s}), 1);
    EXPECT_EQ(L(s).HexSymbolLists[0], (std::vector<std::int32_t>{1000}));
}

// The layer windows show every caption whole at the program's font.
TEST_F(EditLayers, TheLayerWindowsShowEveryCaptionWhole)
{
    Add(LayerSymbols, "Surface Terrain");
    Add(LayerHexLines, "Roads");
    Add(LayerText, "Names");
    CurrentLayer = LayerDrawOrder[0];
    {
        // Each window lives in its own block, so it is destroyed before the next one is made.
        TMAPEditLayers w;
        w.FormActivate();
        EXPECT_EQ(QelTest::ClippedCaptions(&w), QStringList()) << "edit";
    }
    {
        TMergeLayers w;
        EXPECT_EQ(QelTest::ClippedCaptions(&w), QStringList()) << "merge";
    }
    {
        TQEL_MoveItemsForm w;
        EXPECT_EQ(QelTest::ClippedCaptions(&w), QStringList()) << "move";
    }
    {
        TMAPQuickLayer w;
        EXPECT_EQ(QelTest::ClippedCaptions(&w), QStringList()) << "quick";
    }
}

}  // namespace
