// The sketch outline and the hover box drawn onto the map window, and the handle hit test.
#include "MapEditingFixture.h"

#include "core/Layer_store.h"
#include "core/Sketch_records.h"
#include "render/Draw_layers.h"
#include "view/Map_feedback.h"
#include "render/Renderer.h"
#include "state/Tool_state.h"
#include "state/View_state.h"
#include "view/mapmain.h"

#include <gtest/gtest.h>

namespace {

class MapFeedback : public MapEditing {};

TEST_F(MapFeedback, RubberBandDrawnTwiceRestoresThePixels)
{
    MakeMap(3, 6, 5);
    const QImage before = MapWinBitmap->Image().copy();
    // RubberBandRect is reset to -1 for each mode, so the first call has no earlier outline to
    // erase and only draws and records its rectangle.
    for (int mode : {200, 201, 202, 203}) {
        SCOPED_TRACE(mode);
        DesignMode = mode;
        RubberBandRect = {-1, -1, -1, -1};
        DrawSketchRubberBand(form_.get(), 20, 30, 120, 90, 0, -1);
        EXPECT_NE(MapWinBitmap->Image(), before);
        EXPECT_EQ(RubberBandRect, (std::array<std::int32_t, 4>{20, 30, 120, 90}));
        // The next outline erases the previous one: drawing the first again leaves only the second.
        DrawSketchRubberBand(form_.get(), 40, 50, 100, 70, 0, -1);
        // With the stored rectangle cleared, drawing the same outline again cancels it, and the
        // bitmap matches the snapshot taken before any drawing.
        RubberBandRect = {-1, -1, -1, -1};
        DrawSketchRubberBand(form_.get(), 40, 50, 100, 70, 0, -1);
        EXPECT_EQ(MapWinBitmap->Image(), before);
    }
}

TEST_F(MapFeedback, HandlesOfLinesShapesAndTexts)
{
    MakeMap(3, 6, 5);
    const int layer = NewObjectsLayer(0);
    LayerDrawOrder.push_back(layer);
    CurrentLayer = layer;
    auto& objects = MapLayers[layer].LayerObjects;
    vectortype_struct line;
    line.VecKind = SketchLine;
    // The second element of each pair is used, so all three objects share the box from 40,40 to
    // 140,100.
    line.VecLeft = {0, 40};
    line.VecTop = {0, 40};
    line.VecRight = {0, 140};
    line.VecBottom = {0, 100};
    objects.push_back(line);
    vectortype_struct box = line;
    box.VecKind = SketchRectangle;
    objects.push_back(box);
    vectortype_struct text = line;
    text.VecKind = SketchText;
    objects.push_back(text);
    MapVec.SelectedSketchLayer = layer;
    ViewTopLeftHex = 0;
    SketchHandleSize = 4;

    MapVec.SelectedSketchObject = -1;
    // When no object is selected (-1), every point hits no handle (0).
    EXPECT_EQ(HitSketchHandle(40, 40), 0);
    struct Case {
        int object, x, y, handle;
    };
    // Objects are counted from 1 here: 1 is the line, 2 the rectangle and 3 the text. With handle
    // size 4, the point 44,44 still reaches the line's start handle 5, and 139,101 still reaches
    // the rectangle's corner handle 8. The line's middle at 90,70 gives 10, while 90,45 is off the
    // line and gives 0.
    const Case cases[] = {
        {1, 40, 40, 5},   {1, 44, 44, 5},  {1, 140, 100, 8}, {1, 90, 70, 10}, {1, 90, 45, 0},
        {1, 80, 60, 0},   {1, 150, 60, 0}, {2, 90, 40, 1},   {2, 90, 100, 2}, {2, 140, 70, 3},
        {2, 40, 70, 4},   {2, 140, 40, 6}, {2, 40, 100, 7},  {2, 139, 101, 8}, {2, 90, 70, 10},
        {2, 60, 60, 0},   {3, 60, 60, 10}, {3, 200, 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.object << " " << c.x << "," << c.y);
        MapVec.SelectedSketchObject = c.object;
        EXPECT_EQ(HitSketchHandle(c.x, c.y), c.handle);
    }
    // Only on a current sketch layer.
    CurrentLayer = symbols_;
    // The text is still selected and 90,70 lies inside it, yet the result is 0 because the current
    // layer is not the sketch layer.
    EXPECT_EQ(HitSketchHandle(90, 70), 0);
}

TEST_F(MapFeedback, NoHoverBoxWithoutObjects)
{
    MakeMap(3, 4, 3);
    HoverBoxShown = 1;
    HoverBoxKey = 3;
    const QImage before = MapWinBitmap->Image().copy();
    // With no objects to show, the call clears both hover fields and draws nothing.
    DrawHoverBox(form_.get(), 30, 30, 0, 1);
    EXPECT_EQ(HoverBoxShown, 0);
    EXPECT_EQ(HoverBoxKey, -1);
    EXPECT_EQ(MapWinBitmap->Image(), before);
}

}  // namespace
