// The sketch tools through the main window's mouse handlers and the sketch panel's controls:
// drawing, reshaping and picking objects on a new sketch layer, their undo steps, the object
// list's order and deletion, the brush preview and the text size preset.
#include "MapEditingFixture.h"

#include "QelTest.h"
#include "core/Layer_store.h"
#include "mapedit/Map_undo.h"
#include "mapedit/Sketch_objects.h"
#include "core/Sketch_records.h"
#include "mapedit/forms/TDsnPnl_Sketch.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "symbols/Symbol_sets.h"
#include "view/Design_tools.h"
#include "render/Draw_layers.h"
#include "render/Renderer.h"
#include "state/View_state.h"
#include "view/mapmain.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>

namespace {

// Each test starts on a new sketch layer of a 300 by 250 pixel map, with layer_ holding its index;
// the global DsnPnl_Sketch is made first, since the first test expects the new layer's handler to
// have shown it.
class SketchTools : public MapEditing {
protected:
    void SetUp() override
    {
        MapEditing::SetUp();
        DsnPnl_Sketch = new TDsnPnl_Sketch(form_.get());
        MakeMap(3, 6, 5);   // squares of 50 pixels: the map is 300 x 250 pixels
        MM_NewSketchLayerClick(form_.get());
        layer_ = CurrentLayer;
    }
    void TearDown() override
    {
        // A test adds a pattern to this global list; clearing it here keeps the pattern out of
        // later tests.
        BrushPatternBitmaps.clear();
        MapEditing::TearDown();
    }
    // The move before the press puts the pointer at the start, and the move halfway gives the
    // handlers one drag step before the end.
    void Drag(int x1, int y1, int x2, int y2, Qt::MouseButton button = Qt::LeftButton)
    {
        form_->MapWinMouseMove(Qt::NoModifier, x1, y1);
        form_->MapWinMouseDown(button, Qt::NoModifier, x1, y1);
        form_->MapWinMouseMove(Qt::NoModifier, (x1 + x2) / 2, (y1 + y2) / 2);
        form_->MapWinMouseMove(Qt::NoModifier, x2, y2);
        form_->MapWinMouseUp(button, Qt::NoModifier, x2, y2);
    }
    std::vector<vectortype_struct>& Objects() { return MapLayers[std::size_t(layer_)].LayerObjects; }
    // Reads zoom entry 0 of each coordinate, in the order left, top, right, bottom.
    static std::array<int, 4> Box(const vectortype_struct& o)
    {
        return {o.VecLeft[0], o.VecTop[0], o.VecRight[0], o.VecBottom[0]};
    }
    int layer_ = -1;
};

TEST_F(SketchTools, NewSketchLayerOpensThePanelInTheLineTool)
{
    ASSERT_GE(layer_, 0);
    EXPECT_EQ(MapLayers[layer_].LayerType, LayerObjects);
    EXPECT_EQ(LayerDrawOrder.back(), layer_);
    // DesignMode 200 is the line tool; the zoom is locked while the panel is open.
    EXPECT_EQ(DesignMode, 200);
    EXPECT_EQ(ZoomLocked, 1);
    EXPECT_EQ(ZoomByLevel, 1);
    EXPECT_FALSE(DsnPnl_Sketch->isHidden());
    EXPECT_EQ(DsnPnl_Sketch->lblHotLayer->text(), " Layer: Objects 1");
    EXPECT_EQ(form_->StatusBar->text(), "Select Vector");
    EXPECT_EQ(DsnPnl_Sketch->Sktch_LstBox->count(), 0);
    EXPECT_FALSE(DsnPnl_Sketch->Sktch_XVec->isEnabled());
    EXPECT_EQ(DsnPnl_Sketch->Sk_PnStyleCombo->count(), 5);
    EXPECT_EQ(DsnPnl_Sketch->Sk_BrStyleCombo->itemText(8), "Custom");

    // "Sketch Mode" again takes the same layer; "Done" leaves the tool and unlocks the zoom.
    Quick_SketchClick(form_.get());
    EXPECT_EQ(CurrentLayer, layer_);
    DsnPnl_Sketch->btnDone->click();
    EXPECT_EQ(DesignMode, 0);
    EXPECT_EQ(ZoomLocked, 0);
    EXPECT_EQ(CurrentLayer, -1);
}

TEST_F(SketchTools, DragsStoreTheBoxTheRulesGive)
{
    struct Case {
        const char* what;
        int mode;
        std::array<int, 4> drag;   // press x, y, release x, y
        std::array<int, 4> box;    // stored left, top, right, bottom
    };
    // Right-edge case: 260 to 330 is 70 wide, so the right is held at 300 and the left moved to
    // 230; the text case gives a 16 pixel square from the press point, ignoring the release.
    const Case cases[] = {
        {"lower right to upper left: corners exchanged", 201, {120, 110, 40, 30}, {40, 30, 120, 110}},
        {"lower left to upper right: kept", 201, {40, 110, 120, 30}, {40, 110, 120, 30}},
        {"a press and release at one point", 202, {60, 60, 60, 60}, {60, 60, 60, 60}},
        {"a line keeps the order it was drawn in", 200, {100, 20, 20, 80}, {100, 20, 20, 80}},
        {"past the right edge: shifted back, same size", 201, {260, 40, 330, 80}, {230, 40, 300, 80}},
        {"a text is a square of its size, wherever the release", 203, {70, 90, 200, 10}, {70, 90, 86, 106}},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The text tool is taken through its button, which also sets the text defaults; the other
        // tools are set by mode number alone.
        if (c.mode == 203) DsnPnl_Sketch->Sktch_TxtClick();
        else DesignMode = c.mode;
        // With no object selected, the press starts a new object instead of taking a handle of the
        // one drawn before.
        MapVec.SelectedSketchObject = -1;
        const std::size_t before = Objects().size();
        Drag(c.drag[0], c.drag[1], c.drag[2], c.drag[3]);
        ASSERT_EQ(Objects().size(), first ? 1u : before + 1);   // the first object replaces the header
        first = false;
        const vectortype_struct& o = Objects().back();
        // Modes 200 to 203 store kinds 0 to 3, so the rectangle from mode 201 is kind
        // SketchRectangle.
        EXPECT_EQ(o.VecKind, c.mode - 200);
        EXPECT_EQ(Box(o), c.box);
        EXPECT_EQ(o.VecLeft, (std::vector<std::int32_t>{c.box[0], c.box[0]}));
        // The new object is selected and shown in row 0, the top of the newest-first list.
        EXPECT_EQ(MapVec.SelectedSketchObject, int(Objects().size()) - 1);
        EXPECT_EQ(DsnPnl_Sketch->Sktch_LstBox->currentRow(), 0);   // the newest object
    }
    // The first object took the header's place and carries the layer's zoom level.
    EXPECT_EQ(Objects()[0].VecKind, SketchRectangle);
    EXPECT_EQ(GetObjectLayerZoomLevel(layer_), BaseZoomLevel);
    EXPECT_EQ(SketchObjectRows.size(), Objects().size());

    // The box rule itself: both pairs reversed are exchanged, a box past an edge moves back
    // inside keeping its size, a text is never smaller than 10.
    SetSketchObjectRect(layer_, 0, BaseZoomLevel, -15, 10, 25, 30);
    EXPECT_EQ(Box(Objects()[0]), (std::array<int, 4>{0, 10, 40, 30}));
    // Only y is reversed here and is kept as drawn: 260 lies 10 past the height of 250, so y moves
    // up to 250..230, and x 280..320 moves 20 left to 260..300.
    SetSketchObjectRect(layer_, 0, BaseZoomLevel, 280, 260, 320, 240);
    EXPECT_EQ(Box(Objects()[0]), (std::array<int, 4>{260, 250, 300, 230}));
    Objects()[0].VecKind = SketchText;
    Objects()[0].FontSizes = {6, 6};
    // With a font size of 6 the square comes out at the least size of 10, from 5,5 to 15,15,
    // whatever the 90,90 given.
    SetSketchObjectRect(layer_, 0, BaseZoomLevel, 5, 5, 90, 90);
    EXPECT_EQ(Box(Objects()[0]), (std::array<int, 4>{5, 5, 15, 15}));
}

TEST_F(SketchTools, HandlesReshapeTheSelectedObject)
{
    SketchHandleSize = 2;   // small handles, so that the centre of a narrow box can be taken
    DesignMode = 201;
    // The box is 20..31 by 20..60, so its centre handle is at 25, 40.
    Drag(20, 20, 31, 60);   // 11 pixels wide
    ASSERT_EQ(Objects().size(), 1u);
    ASSERT_EQ(MapVec.SelectedSketchObject, 0);
    RefreshMap(form_.get());
    struct Case {
        const char* what;
        std::array<int, 4> drag;
        std::array<int, 4> box;
    };
    // The centre drag moves the box by 80, 100 to start at 100, 120; in the last case the centre
    // of 100..150 is 125, and a drag to 10 would put the left at -15, so it shifts back to 0
    // keeping the width of 50.
    const Case cases[] = {
        {"the centre: 11 wide becomes 10", {25, 40, 105, 140}, {100, 120, 110, 160}},
        {"the bottom right corner", {110, 160, 150, 200}, {100, 120, 150, 200}},
        {"the top edge", {125, 120, 125, 90}, {100, 90, 150, 200}},
        {"the centre near the left edge: shifted back inside", {125, 145, 10, 145}, {0, 90, 50, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each reshape must add exactly one undo step.
        const std::size_t steps = MapData.MapUndoList.size();
        Drag(c.drag[0], c.drag[1], c.drag[2], c.drag[3]);
        ASSERT_EQ(Objects().size(), 1u);
        EXPECT_EQ(Box(Objects()[0]), c.box);
        EXPECT_EQ(MapData.MapUndoList.size(), steps + 1);
        EXPECT_EQ(form_->UnDoIt->toolTip(), "Map Operation");
    }
    // Each step undoes to the box before it.
    form_->UnDoIt->click();
    EXPECT_EQ(Box(Objects()[0]), (std::array<int, 4>{100, 90, 150, 200}));
    EXPECT_EQ(MapVec.SelectedSketchObject, -1);
}

TEST_F(SketchTools, OutlineOfAMovedLineKeepsItsSlant)
{
    DesignMode = 200;
    Drag(10, 40, 50, 20);   // first point lower left of the second
    RefreshMap(form_.get());
    form_->MapWinMouseMove(Qt::NoModifier, 30, 30);
    form_->MapWinMouseDown(Qt::LeftButton, Qt::NoModifier, 30, 30);   // the middle handle
    ASSERT_EQ(MapVec.SketchDragHandle, 10);
    form_->MapWinMouseMove(Qt::NoModifier, 100, 100);
    // The move by 70, 70 shifts both points, and the outline keeps the first point below the
    // second (110 over 90) instead of ordering them as a box.
    EXPECT_EQ(RubberBandRect, (std::array<std::int32_t, 4>{80, 110, 120, 90}));
    form_->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, 100, 100);
    EXPECT_EQ(Box(Objects()[0]), (std::array<int, 4>{80, 110, 120, 90}));
    EXPECT_EQ(RubberBandRect, (std::array<std::int32_t, 4>{-1, -1, -1, -1}));
}

TEST_F(SketchTools, OnlyALeftPressInTheSameToolStores)
{
    DesignMode = 201;
    // A byte image of the map taken now must match at the end, so none of the presses below may
    // change the map.
    const QByteArray before = MapBytes();
    struct Case {
        const char* what;
        Qt::MouseButton press, release;
    };
    const Case cases[] = {
        {"middle", Qt::MiddleButton, Qt::MiddleButton},
        {"right", Qt::RightButton, Qt::RightButton},
        {"left press, right release", Qt::LeftButton, Qt::RightButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form_->MapWinMouseMove(Qt::NoModifier, 40, 40);
        form_->MapWinMouseDown(c.press, Qt::NoModifier, 40, 40);
        form_->MapWinMouseMove(Qt::NoModifier, 90, 90);
        form_->MapWinMouseUp(c.release, Qt::NoModifier, 90, 90);
        EXPECT_EQ(Objects().size(), 1u);
        EXPECT_EQ(Objects()[0].VecKind, SketchHeaderObject);
        EXPECT_TRUE(MapData.MapUndoList.empty());
    }
    // A left press in the rectangle tool released after switching to the ellipse tool.
    form_->MapWinMouseMove(Qt::NoModifier, 40, 40);
    form_->MapWinMouseDown(Qt::LeftButton, Qt::NoModifier, 40, 40);
    // Switching the tool while the button is down drops the drag, so the release stores nothing.
    DsnPnl_Sketch->Sktch_EllipseClick();
    form_->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, 90, 90);
    EXPECT_TRUE(MapData.MapUndoList.empty());
    // A release with no press at all.
    form_->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, 90, 90);
    EXPECT_TRUE(MapData.MapUndoList.empty());
    EXPECT_EQ(MapBytes(), before);
}

TEST_F(SketchTools, PickingThroughTheHitPictureSelectsAndSwitchesTheTool)
{
    DesignMode = 201;
    Drag(20, 20, 80, 80);
    DesignMode = 202;
    Drag(150, 50, 250, 150);
    ASSERT_EQ(Objects().size(), 2u);
    const std::size_t steps = MapData.MapUndoList.size();
    // Pick mode 205 also clears the selection.
    DsnPnl_Sketch->Sktch_PickClick();
    EXPECT_EQ(DesignMode, 205);
    EXPECT_EQ(MapVec.SelectedSketchObject, -1);
    EXPECT_EQ(form_->StatusBar->text(), "Select Vector");
    // The pick reads the hit picture, so the map is drawn before any press.
    RefreshMap(form_.get());

    // A spot without an object leaves the selection as it was.
    form_->MapWinMouseMove(Qt::NoModifier, 120, 200);
    form_->MapWinMouseDown(Qt::LeftButton, Qt::NoModifier, 120, 200);
    form_->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, 120, 200);
    EXPECT_EQ(DesignMode, 205);
    EXPECT_EQ(MapVec.SelectedSketchObject, -1);

    // 200,100 is the ellipse's centre: the press selects object 1, takes its centre handle 11 and
    // switches to the ellipse tool, so the same press can go on to move it.
    form_->MapWinMouseMove(Qt::NoModifier, 200, 100);
    form_->MapWinMouseDown(Qt::LeftButton, Qt::NoModifier, 200, 100);
    EXPECT_EQ(MapVec.SelectedSketchObject, 1);
    EXPECT_EQ(MapVec.SketchDragHandle, 11);
    EXPECT_EQ(DesignMode, 202);
    EXPECT_TRUE(DsnPnl_Sketch->Sktch_Ellipse->isChecked());
    EXPECT_EQ(form_->StatusBar->text(), "Draw Ellipse");
    EXPECT_EQ(DsnPnl_Sketch->Sktch_LstBox->currentRow(), 0);
    EXPECT_FALSE(DsnPnl_Sketch->Sktch_TxtGB->isEnabled());
    EXPECT_TRUE(DsnPnl_Sketch->Sktch_BrGB->isEnabled());
    form_->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, 200, 100);
    EXPECT_EQ(MapVec.SketchDragHandle, 0);
    EXPECT_EQ(MapData.MapUndoList.size(), steps);   // a pick takes no undo step
    EXPECT_EQ(Box(Objects()[1]), (std::array<int, 4>{150, 50, 250, 150}));

    // Moved by its centre, it keeps its row, and "Delete" takes it.
    Drag(200, 100, 200, 180);
    EXPECT_EQ(Box(Objects()[1]), (std::array<int, 4>{150, 130, 250, 230}));
    EXPECT_EQ(DsnPnl_Sketch->Sktch_LstBox->currentRow(), 0);
    // Delete takes the selected ellipse and leaves the rectangle.
    DsnPnl_Sketch->Sktch_XVec->click();
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_EQ(Objects()[0].VecKind, SketchRectangle);
}

TEST_F(SketchTools, ListOrderAndDeletionWithAHeaderAmongTheObjects)
{
    // A layer as a map file may hold it: the header first, then three objects.
    auto& objects = Objects();
    // Object i has the box 10i..10i+5 and BrushColour i, so its colour tells its place after
    // moves.
    for (int i = 0; i < 3; ++i) {
        vectortype_struct o;
        o.VecKind = SketchRectangle;
        o.VecZoomLevel = 0;
        o.VecLeft = o.VecTop = {10 * i, 10 * i};
        o.VecRight = o.VecBottom = {10 * i + 5, 10 * i + 5};
        o.PenWidths = {2, 2};
        o.FontSizes = {8, 8};
        o.BrushColour = i;
        objects.push_back(o);
    }
    FillSketchObjectList(layer_);
    ASSERT_EQ(SketchObjectRows, (std::vector<std::int32_t>{3, 2, 1}));
    QListWidget* list = DsnPnl_Sketch->Sktch_LstBox;
    // Entries with a negative kind are skipped, which leaves out the header and gives the colours
    // in object order.
    const auto colours = [&] {
        std::vector<int> c;
        for (const vectortype_struct& o : Objects())
            if (o.VecKind >= 0) c.push_back(o.BrushColour);
        return c;
    };
    MapModified = 0;
    // SpeedButton3 moves the current row up and SpeedButton2 down; at the ends they do nothing and
    // MapModified stays 0.
    list->setCurrentRow(0);
    DsnPnl_Sketch->SpeedButton3->click();   // the top row cannot move up
    list->setCurrentRow(2);
    DsnPnl_Sketch->SpeedButton2->click();   // the last row cannot move down
    EXPECT_EQ(colours(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(MapModified, 0);
    list->setCurrentRow(1);
    // Row 1 is object 2; moving it down swaps it with object 1, so the colours become 1, 0, 2 and
    // the current row and selection follow to row 2, object 1.
    DsnPnl_Sketch->SpeedButton2->click();
    EXPECT_EQ(colours(), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(MapVec.SelectedSketchObject, 1);
    EXPECT_EQ(MapModified, 1);
    DsnPnl_Sketch->SpeedButton3->click();
    EXPECT_EQ(colours(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list->currentRow(), 1);

    // Delete takes its undo step first; deleting every object keeps the header.
    list->setCurrentRow(0);
    // Row 0 is object 3; after the delete the selection goes to object 2, the newest one left.
    DsnPnl_Sketch->Sktch_XVecClick();
    EXPECT_EQ(form_->UnDoIt->toolTip(), "Map Operation");
    EXPECT_EQ(colours(), (std::vector<int>{0, 1}));
    EXPECT_EQ(MapVec.SelectedSketchObject, 2);
    form_->UnDoIt->click();
    EXPECT_EQ(colours(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list->count(), 3);   // the panel lists the restored objects
}

TEST_F(SketchTools, DeletingTheOnlyObjectKeepsTheZoomLevel)
{
    auto& objects = Objects();
    // The header at index 0 is replaced by an ellipse at zoom level 2, so the layer holds one
    // object and no header.
    objects[0] = vectortype_struct{};
    objects[0].VecKind = SketchEllipse;
    objects[0].VecZoomLevel = 2;
    objects[0].VecLeft = objects[0].VecTop = objects[0].VecRight = objects[0].VecBottom = {5, 5};
    objects[0].PenWidths = {2, 2};
    objects[0].FontSizes = {8, 8};
    FillSketchObjectList(layer_);
    DsnPnl_Sketch->Sktch_LstBox->setCurrentRow(0);
    DsnPnl_Sketch->Sktch_XVec->click();
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_EQ(Objects()[0].VecKind, SketchHeaderObject);
    EXPECT_EQ(GetObjectLayerZoomLevel(layer_), 2);
    EXPECT_EQ(MapVec.SelectedSketchObject, -1);
    EXPECT_FALSE(DsnPnl_Sketch->Sktch_XVec->isEnabled());
    EXPECT_EQ(MapData.MapUndoList.size(), 1u);
}

TEST_F(SketchTools, CustomBrushRecolouredInPreviewAndObject)
{
    // An 8 by 8 white pattern with one black pixel at 0,0.
    auto pattern = std::make_unique<TBitmap>(8, 8, pf24bit);
    pattern->Canvas()->Brush.Color = clWhite;
    pattern->Canvas()->FillRect(Rect(0, 0, 8, 8));
    pattern->Canvas()->SetPixel(0, 0, clBlack);
    BrushPatternBitmaps.push_back(std::move(pattern));
    DsnPnl_Sketch->SetupSketchPanel();
    EXPECT_EQ(DsnPnl_Sketch->BrushBar->maximum(), 0);   // never past the last pattern
    DsnPnl_Sketch->Sktch_BoxClick();
    Drag(20, 20, 100, 100);
    MapModified = 0;
    // Index 8 is "Custom"; on the selected rectangle it sets BrushStyle 8 and the first pattern,
    // and marks the map modified.
    DsnPnl_Sketch->Sk_BrStyleCombo->setCurrentIndex(8);
    const vectortype_struct& o = Objects()[0];
    EXPECT_EQ(o.BrushStyle, 8);
    EXPECT_EQ(o.CustomPattern, 0);
    EXPECT_EQ(MapModified, 1);
    EXPECT_TRUE(DsnPnl_Sketch->BrushBar->isEnabled());

    Dialogs::Answer green;
    green.kind = Dialogs::Kind::Colour;
    green.colour = 0x00FF00;
    Dialogs::Queue(green);
    // The queued colour answer becomes the pen colour, and the pattern is redrawn into
    // ObjectBitmap with black in the pen colour and white in the brush colour.
    DsnPnl_Sketch->imgPClrClick();
    EXPECT_EQ(o.PenColour, 0x00FF00);
    ASSERT_TRUE(o.ObjectBitmap);
    EXPECT_EQ(o.ObjectBitmap->Canvas()->Pixel(0, 0), 0x00FF00u);           // black takes the pen colour
    EXPECT_EQ(o.ObjectBitmap->Canvas()->Pixel(1, 0), TColor(SketchColours[1]));   // white the brush colour
    // At 50 pixels for 8 pattern pixels each is about 6 wide, so 2,2 falls in pattern pixel 0,0
    // and 30,30 in pattern pixel 4,4.
    EXPECT_EQ(DsnPnl_Sketch->BrushPreview.Canvas()->Pixel(2, 2), 0x00FF00u);  // stretched 8 to 50
    EXPECT_EQ(DsnPnl_Sketch->BrushPreview.Canvas()->Pixel(30, 30), TColor(SketchColours[1]));

    // Without patterns "Custom" keeps no pattern and previews the brush colour.
    BrushPatternBitmaps.clear();
    // Index 0 comes first because setting the index already shown emits no change in Qt.
    DsnPnl_Sketch->Sk_BrStyleCombo->setCurrentIndex(0);
    DsnPnl_Sketch->Sk_BrStyleCombo->setCurrentIndex(8);
    EXPECT_EQ(o.CustomPattern, -1);
    EXPECT_EQ(DsnPnl_Sketch->BrushPreview.Canvas()->Pixel(25, 25), TColor(SketchColours[1]));
    EXPECT_FALSE(DsnPnl_Sketch->BrushBar->isEnabled());
}

TEST_F(SketchTools, ColoursFromTheGridAndTheMap)
{
    const TColor startPen = TColor(SketchColours[0]);
    ASSERT_NE(PaletteBitmap, nullptr);
    // The mask keeps only the 24 colour bits for the comparison.
    const TColor cell = PaletteBitmap->Canvas()->Pixel(10, 12) & 0xFFFFFF;
    // The left button sets the pen colour, SketchColours[0], and the right the brush colour,
    // SketchColours[1].
    DsnPnl_Sketch->Sk_ColorGridMouseDown(Qt::LeftButton, 10, 12);
    EXPECT_EQ(TColor(SketchColours[0]), cell);
    DsnPnl_Sketch->Sk_ColorGridMouseDown(Qt::RightButton, 10, 12);
    EXPECT_EQ(TColor(SketchColours[1]), cell);
    // A cell outside the palette picture picks nothing.
    SketchColours[0] = int(startPen);
    DsnPnl_Sketch->Sk_ColorGridMouseDown(Qt::LeftButton, PaletteBitmap->Width() + 1, 3);
    EXPECT_EQ(TColor(SketchColours[0]), startPen);

    // Mode 204: the map window's pixel, left into the pen swatch, right into the brush swatch.
    DsnPnl_Sketch->Sktch_GrbClrClick();
    EXPECT_EQ(form_->StatusBar->text(), "Pick Color");
    // Two neighbouring pixels of different colours show which press took which pixel.
    MapWinBitmap->Canvas()->SetPixel(70, 70, 0x123456);
    MapWinBitmap->Canvas()->SetPixel(71, 70, 0x654321);
    form_->MapWinMouseMove(Qt::NoModifier, 70, 70);
    form_->MapWinMouseDown(Qt::LeftButton, Qt::NoModifier, 70, 70);
    form_->MapWinMouseUp(Qt::LeftButton, Qt::NoModifier, 70, 70);
    EXPECT_EQ(TColor(SketchColours[0]), 0x123456u);
    form_->MapWinMouseMove(Qt::NoModifier, 71, 70);
    form_->MapWinMouseDown(Qt::RightButton, Qt::NoModifier, 71, 70);
    EXPECT_EQ(TColor(SketchColours[1]), 0x654321u);
    // Taking colours adds no undo step.
    EXPECT_TRUE(MapData.MapUndoList.empty());
}

TEST_F(SketchTools, TextPresetAndTextEdits)
{
    struct Case {
        int step, size;
    };
    for (const Case& c : {Case{20, 8}, Case{30, 10}}) {
        SCOPED_TRACE(c.step);
        // The preset size follows the row step of the base zoom level, 20 giving 8 and 30 giving
        // 10, and Sktch_TxtClick keeps it.
        HexStepY[std::size_t(BaseZoomLevel)] = c.step;
        DsnPnl_Sketch->SetupSketchPanel();
        EXPECT_EQ(SketchFontSizes[0], c.size);
        DsnPnl_Sketch->Sktch_TxtClick();
        EXPECT_EQ(SketchFontSizes[0], c.size);
        EXPECT_EQ(SketchFontName, "Arial");
        EXPECT_EQ(DsnPnl_Sketch->Sktch_TxtBox->text(), "New Text");
    }
    // The loop leaves the step at 30, so the text drawn here gets size 10.
    Drag(40, 40, 40, 40);
    const vectortype_struct& t = Objects()[0];
    EXPECT_EQ(t.VecKind, SketchText);
    EXPECT_EQ(t.Text, "New Text");
    EXPECT_EQ(t.FontSizes, (std::vector<std::int32_t>{10, 10}));
    MapModified = 0;
    // The edits apply at once to the selected text, mark the map modified and renew its list row.
    DsnPnl_Sketch->Sktch_TxtBox->setText("Ford");
    DsnPnl_Sketch->Sktch_AngleUD->setValue(90);
    EXPECT_EQ(t.Text, "Ford");
    EXPECT_EQ(t.TextAngle, 90);
    EXPECT_EQ(MapModified, 1);
    EXPECT_EQ(DsnPnl_Sketch->Sktch_LstBox->item(0)->text(), "Ford (40,40)");

    QFont bold("DejaVu Sans");
    bold.setPixelSize(14);
    bold.setBold(true);
    Dialogs::Answer font;
    font.kind = Dialogs::Kind::Font;
    font.font = bold;
    // The queued font answer sets the name, the pixel size as both font sizes, and bold as
    // SketchBold.
    Dialogs::Queue(font);
    DsnPnl_Sketch->btnFontClick();
    EXPECT_EQ(t.FontName, "DejaVu Sans");
    EXPECT_EQ(t.FontSizes, (std::vector<std::int32_t>{14, 14}));
    EXPECT_EQ(t.FontStyle, SketchBold);

    // With the object gone from under the selection, the edits touch nothing.
    MapVec.SelectedSketchObject = 7;
    DsnPnl_Sketch->Sktch_TxtBox->setText("Lost");
    EXPECT_EQ(MapVec.SelectedSketchObject, -1);
    EXPECT_EQ(t.Text, "Ford");
}

}  // namespace
