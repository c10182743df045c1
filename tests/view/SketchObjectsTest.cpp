// The sketch objects of objects layers: kinds, zoom levels and the rows of the object list.
#include "MapEditingFixture.h"

#include "core/Layer_store.h"
#include "mapedit/Sketch_objects.h"
#include "core/Sketch_records.h"
#include "mapedit/forms/TDsnPnl_Sketch.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

namespace {

class SketchObjects : public MapEditing {
protected:
    // Builds an object of the given kind and box at zoom level 0; each per-zoom field holds two
    // equal entries, so entry 0 reads back as the box.
    static vectortype_struct Object(std::int32_t kind, int x1, int y1, int x2, int y2, const char* text = "")
    {
        vectortype_struct o;
        o.VecKind = kind;
        o.VecZoomLevel = 0;
        o.VecLeft = {x1, x1};
        o.VecTop = {y1, y1};
        o.VecRight = {x2, x2};
        o.VecBottom = {y2, y2};
        o.PenWidths = {2, 2};
        o.FontSizes = {8, 8};
        o.Text = QLatin1String(text);
        return o;
    }
};

TEST_F(SketchObjects, KindsAndZoomLevelOnlyForObjectsLayers)
{
    MakeMap(1, 6, 5);
    // A new objects layer starts with a header at index 0, and its zoom level reads back as the 2
    // given here, so the ellipse pushed next is object 1.
    const int layer = NewObjectsLayer(2);
    LayerDrawOrder.push_back(layer);
    MapLayers[layer].LayerObjects.push_back(Object(SketchEllipse, 1, 2, 3, 4));
    EXPECT_EQ(GetObjectLayerZoomLevel(layer), 2);
    EXPECT_EQ(GetObjectLayerZoomLevel(symbols_), -1);
    EXPECT_EQ(GetObjectLayerZoomLevel(-1), -1);
    EXPECT_EQ(GetObjectLayerZoomLevel(int(MapLayers.size())), -1);
    struct Case {
        int layer, object, kind;
    };
    // Index 2 lies past the two objects; layer -1, the symbols_ layer and an index past the last
    // layer also give -1.
    const Case cases[] = {{layer, 0, SketchHeaderObject}, {layer, 1, SketchEllipse}, {layer, 2, -1},
                          {layer, -1, -1},                {symbols_, 0, -1},          {int(MapLayers.size()), 0, -1},
                          {-1, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layer << "/" << c.object);
        EXPECT_EQ(GetSketchObjectKind(c.layer, c.object), c.kind);
    }
}

TEST_F(SketchObjects, ListShowsTheNewestFirstWithoutTheHeader)
{
    MakeMap(1, 6, 5);
    const int layer = NewObjectsLayer(0);
    LayerDrawOrder.push_back(layer);
    DsnPnl_Sketch = new TDsnPnl_Sketch(form_.get());

    // A layer holding only its header gives no rows, an empty list and a disabled Sktch_XVec.
    FillSketchObjectList(layer);
    EXPECT_TRUE(SketchObjectRows.empty());
    EXPECT_EQ(DsnPnl_Sketch->Sktch_LstBox->count(), 0);
    EXPECT_FALSE(DsnPnl_Sketch->Sktch_XVec->isEnabled());

    auto& objects = MapLayers[layer].LayerObjects;
    objects.push_back(Object(SketchRectangle, 10, 20, 30, 40));
    objects.push_back(Object(SketchLine, 5, 6, 70, 80));
    objects.push_back(Object(SketchText, 15, 25, 0, 0, "Bridge"));
    objects.push_back(Object(SketchEllipse, 1, 2, 3, 4));
    FillSketchObjectList(layer);
    // The header at index 0 is skipped and the newest object comes first, so row 0 is object 4;
    // rectangles and ellipses show their top-left corner, lines both points, and texts their text
    // before the corner.
    const QStringList expected = {"Ellipse  (1,2)", "Bridge (15,25)", "Line  (5,6) - (70,80)", "Rectangle  (10,20)"};
    EXPECT_EQ(SketchObjectRowTexts, expected);
    // SketchObjectRows maps each list row to its object index.
    EXPECT_EQ(SketchObjectRows, (std::vector<std::int32_t>{4, 3, 2, 1}));
    ASSERT_EQ(DsnPnl_Sketch->Sktch_LstBox->count(), 4);
    EXPECT_EQ(DsnPnl_Sketch->Sktch_LstBox->item(3)->text(), "Rectangle  (10,20)");
    EXPECT_TRUE(DsnPnl_Sketch->Sktch_XVec->isEnabled());

    // Another kind of layer lists nothing.
    FillSketchObjectList(symbols_);
    EXPECT_TRUE(SketchObjectRows.empty());
    EXPECT_EQ(DsnPnl_Sketch->Sktch_LstBox->count(), 0);
}

}  // namespace
