/*
 * Checks the shape routines: how rotating a bitmap sizes the result and fills the uncovered
 * corners, filling an image, where an arrowhead lands, and the exact corner lists for facing bars,
 * facing markers and rim anchors. The fixture helpers Px, PixelsOf, BoundsOf and ClearBuffer read
 * the bitmaps back. MakeTerrainSet sets the grid kind and cell size that FacingMarkerPolygon and
 * FacingAnchor read, so each set has to be made before the calls that rely on it.
 */
#include "QelTest.h"
#include "RenderFixture.h"

#include "render/Draw_shapes.h"

using namespace rfx;

namespace {

class DrawShapes : public RenderTest {};

using Pts = std::vector<QPoint>;

// Gives every pixel its own colour so that a rotated pixel can be matched to its source. For x =
// 2, y = 1: 0x010101 + 0x200 + 0x10000 + 3 = 0x020304.
TBitmap Gradient(int w, int h)
{
    TBitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.Canvas()->SetPixel(x, y, TColor(0x010101 + x * 0x000100 + y * 0x010000 + 3));
    return b;
}

}  // namespace

TEST_F(DrawShapes, RotateBitmapSizesAndOrientation)
{
    const TBitmap src = Gradient(20, 30);
    TBitmap dst;
    RotateBitmap(0, &src, &dst, clRed);
    ASSERT_EQ(dst.Width(), 20);
    ASSERT_EQ(dst.Height(), 30);
    for (const QPoint p : {QPoint(0, 0), QPoint(19, 29), QPoint(7, 12)}) EXPECT_EQ(Px(&dst, p.x(), p.y()), Px(&src, p.x(), p.y()));

    const TBitmap sq = Gradient(10, 10);
    // A 10 x 10 square turned 45 degrees spans 10·(cos 45° + sin 45°) ≈ 14.1 pixels, and the test
    // expects 15; the corners outside the turned square keep the background colour.
    RotateBitmap(45, &sq, &dst, clRed);
    EXPECT_EQ(dst.Width(), 15);
    EXPECT_EQ(dst.Height(), 15);
    EXPECT_EQ(Px(&dst, 0, 0), clRed);     // corners keep the background
    EXPECT_EQ(Px(&dst, 14, 14), clRed);
    EXPECT_NE(Px(&dst, 7, 7), clRed);

    // 90 degrees: the source's top edge becomes the right edge (single-precision sines may add a
    // column and a row of background).
    RotateBitmap(90, &src, &dst, clRed);
    EXPECT_TRUE(dst.Width() == 30 || dst.Width() == 31) << dst.Width();
    EXPECT_TRUE(dst.Height() == 20 || dst.Height() == 21) << dst.Height();
    // Each Gradient colour is unique, so each match below pairs a right-column pixel with exactly
    // one pixel of the source's top row.
    const int right = dst.Width() - 1;
    int topEdgeOnRight = 0;
    for (int y = 0; y < dst.Height(); ++y)
        for (int x = 0; x < 20; ++x) topEdgeOnRight += Px(&dst, right, y) == Px(&src, x, 0);
    EXPECT_GE(topEdgeOnRight, 19);
    // Never larger than the diagonal plus one.
    RotateBitmap(33.3, &src, &dst, clRed);
    // The diagonal of a 20 x 30 bitmap is √1300 ≈ 36.1, so 38 leaves room for rounding up plus one
    // pixel.
    EXPECT_LE(dst.Width(), 38);
    EXPECT_LE(dst.Height(), 38);
}

TEST_F(DrawShapes, FillImageAndArrowHead)
{
    TBitmap b(12, 8);
    FillImage(&b, clBlue);
    // 12 x 8 = 96 pixels, so every pixel took the fill colour.
    EXPECT_EQ(PixelsOf(&b, clBlue).size(), std::size_t(96));

    TBitmap a(60, 60);
    ClearBuffer(&a, clBlack);
    // The expected box follows from the arguments: x runs from 50 - 20 = 30 to the tip at 50, and
    // y from 30 - 16/2 = 22 to 38.
    DrawArrowHead(a.Canvas(), 50, 30, 0, 20, 16, 0, clRed, clYellow);
    // Tip at (50, 30) pointing east; base 20 pixels behind it, 16 wide; outline in the fill colour.
    const QRect box = BoundsOf(PixelsOf(&a, clYellow));
    EXPECT_NEAR(box.left(), 30, 1);
    EXPECT_NEAR(box.right(), 50, 1);
    EXPECT_NEAR(box.top(), 22, 1);
    EXPECT_NEAR(box.bottom(), 38, 1);
    // With 0 before the colours, no pixel takes the first colour, red.
    EXPECT_TRUE(PixelsOf(&a, clRed).empty());
    ClearBuffer(&a, clBlack);
    DrawArrowHead(a.Canvas(), 30, 10, 90, 20, 10, 1, clRed, clYellow);   // pointing up
    // With 1, both colours can appear, so the box is the union of the red and the yellow pixels.
    const QRect up = BoundsOf(PixelsOf(&a, clRed)).united(BoundsOf(PixelsOf(&a, clYellow)));
    // Screen y grows downward, so pointing up puts the tip at y = 10 and the base 20 pixels below
    // it, at 30.
    EXPECT_NEAR(up.top(), 10, 1);
    EXPECT_NEAR(up.bottom(), 30, 1);
}

TEST_F(DrawShapes, FacingBarsAndBrackets)
{
    Pts p;
    // At 0 degrees the bar is 3 pixels thick inside the right edge: x from 100 + 40 - 3 = 137 to
    // 140, over the full height 200 to 230.
    FacingBarPolygon(100, 200, 40, 30, 0, 3, p);
    EXPECT_EQ(p, (Pts{{137, 200}, {140, 200}, {140, 230}, {137, 230}}));
    // At 180 degrees the bar lies outside the left edge, from 97 to 100.
    FacingBarPolygon(100, 200, 40, 30, 180, 3, p);
    EXPECT_EQ(p, (Pts{{97, 200}, {100, 200}, {100, 230}, {97, 230}}));
    Pts p360;
    FacingBarPolygon(100, 200, 40, 30, 360, 3, p360);
    FacingBarPolygon(100, 200, 40, 30, 0, 3, p);
    EXPECT_EQ(p360, p);
    // An angle below zero yields no points; 360 behaves like 0.
    FacingBarPolygon(100, 200, 40, 30, -30, 3, p);
    EXPECT_TRUE(p.empty());
    // A diagonal gives a six-point corner piece that runs to the middles of the two sides: 100 +
    // 40/2 = 120 and 200 + 30/2 = 215.
    FacingBarPolygon(100, 200, 40, 30, 45, 3, p);
    EXPECT_EQ(p, (Pts{{143, 197}, {143, 215}, {140, 215}, {140, 200}, {120, 200}, {120, 197}}));
    FacingBarPolygon(100, 200, 40, 30, 300, 3, p);
    EXPECT_EQ(p, (Pts{{143, 233}, {120, 233}, {120, 230}, {140, 230}, {140, 215}, {143, 215}}));
    FacingBarPolygon(100, 200, 40, 30, 90, 3, p);
    EXPECT_EQ(p, (Pts{{100, 197}, {140, 197}, {140, 200}, {100, 200}}));
}

TEST_F(DrawShapes, CellMarkersAndRimPoints)
{
    // Square grid, cell 44: s = 40, q = 10.
    MakeTerrainSet(3, 0, {44}, 1);
    Pts p{{1, 1}};
    // The initial point in p shows that the call replaces the contents. At 315 degrees the marker
    // sits in the lower-right corner, 30 to 40 pixels from the cell's origin.
    FacingMarkerPolygon(100, 100, 0, 315, p);
    EXPECT_EQ(BoundsOf(p), QRect(QPoint(130, 130), QPoint(140, 140)));
    const Pts before = p;
    FacingMarkerPolygon(100, 100, 0, 30, p);   // not a square-grid angle: unchanged
    EXPECT_EQ(p, before);
    FacingMarkerPolygon(100, 100, 0, 90, p);
    EXPECT_EQ(p, (Pts{{112, 102}, {130, 102}, {130, 104}, {112, 104}}));
    int px = 7, py = 7;
    // On a square grid FacingAnchor sets both outputs to zero.
    FacingAnchor(2, 100, 100, 0, 90, px, py);
    EXPECT_EQ(QPoint(px, py), QPoint(0, 0));   // only vertical-hex grids have rim points

    // Vertical hexes, cell 54: s = 50, a 10, b 5, m 25, m2 12.
    MakeTerrainSet(1, 1, {54}, 1);
    FacingMarkerPolygon(0, 0, 0, 0, p);
    EXPECT_EQ(p, (Pts{{45, 14}, {50, 27}, {45, 38}}));
    FacingMarkerPolygon(0, 0, 0, 90, p);
    EXPECT_EQ(p, (Pts{{12, 2}, {40, 2}}));
    const Pts hexBefore = p;
    FacingMarkerPolygon(0, 0, 0, 45, p);
    EXPECT_EQ(p, hexBefore);
    // A zoom level the terrain set does not have leaves p as it was.
    FacingMarkerPolygon(0, 0, 5, 0, p);   // no such zoom level
    EXPECT_EQ(p, hexBefore);
    // Rim points of cell 50 (a fresh set), inset 3: k = 8.
    MakeTerrainSet(1, 1, {50}, 1);
    struct Case {
        int angle;
        QPoint at;
    };
    for (const Case k : {Case{0, {147, 25}}, Case{30, {142, 20}}, Case{60, {133, 3}}, Case{90, {125, 3}},
                         Case{150, {108, 20}}, Case{180, {103, 25}}, Case{270, {125, 47}}, Case{330, {142, 30}},
                         Case{360, {147, 25}}, Case{45, {0, 0}}}) {
        // For cell 50 at x = 100: angle 0 gives 100 + 50 - 3 = 147 at mid-height 25, and 180 gives
        // 100 + 3 = 103. An angle that is no hex direction, such as 45, gives (0, 0).
        FacingAnchor(3, 100, 0, 0, k.angle, px, py);
        EXPECT_EQ(QPoint(px, py), k.at) << k.angle;
    }
    // Horizontal hexes: no markers and no rim points.
    MakeTerrainSet(2, 1, {50}, 1);
    p = {{9, 9}};
    // On horizontal hexes p keeps its single point (9, 9).
    FacingMarkerPolygon(0, 0, 0, 0, p);
    EXPECT_EQ(p, (Pts{{9, 9}}));
    FacingAnchor(3, 100, 0, 0, 0, px, py);
    EXPECT_EQ(QPoint(px, py), QPoint(0, 0));
}

// Every row of the facing markers, for a vertical-hex cell of 54 (s 50: a 10, b 5, m 25, m2 12)
// and a square cell of 44 (s 40, q 10), both at the origin.
TEST_F(DrawShapes, FacingMarkerRows)
{
    struct Row {
        int gridKind, cell, angle;
        Pts points;
    };
    const Row rows[] = {
        {1, 54, 0, {{45, 14}, {50, 27}, {45, 38}}},
        {1, 54, 30, {{40, 2}, {50, 27}}},
        {1, 54, 60, {{27, 2}, {40, 2}, {45, 14}}},
        {1, 54, 90, {{12, 2}, {40, 2}}},
        {1, 54, 120, {{27, 2}, {12, 2}, {7, 14}}},
        {1, 54, 150, {{12, 2}, {2, 27}}},
        {1, 54, 180, {{7, 14}, {2, 27}, {7, 38}}},
        {1, 54, 210, {{2, 27}, {12, 50}}},
        {1, 54, 240, {{27, 50}, {12, 50}, {7, 38}}},
        {1, 54, 270, {{12, 50}, {40, 50}}},
        {1, 54, 300, {{27, 50}, {40, 50}, {45, 38}}},
        {1, 54, 330, {{40, 50}, {50, 27}}},
        {3, 44, 0, {{40, 12}, {40, 30}, {38, 30}, {38, 12}}},
        {3, 44, 45, {{30, 2}, {40, 2}, {40, 12}, {38, 12}, {38, 4}, {30, 4}}},
        {3, 44, 90, {{12, 2}, {30, 2}, {30, 4}, {12, 4}}},
        {3, 44, 135, {{2, 2}, {12, 2}, {12, 4}, {4, 4}, {4, 12}, {2, 12}}},
        {3, 44, 180, {{2, 12}, {4, 12}, {4, 30}, {2, 30}}},
        {3, 44, 225, {{2, 30}, {4, 30}, {4, 38}, {12, 38}, {12, 40}, {2, 40}}},
        {3, 44, 270, {{12, 38}, {30, 38}, {30, 40}, {12, 40}}},
        {3, 44, 315, {{40, 30}, {40, 40}, {30, 40}, {30, 38}, {38, 38}, {38, 30}}},
    };
    for (const Row& r : rows) {
        // The initial (-1, -1) makes the exact comparison prove that p is replaced, not appended
        // to.
        Pts p{{-1, -1}};
        FacingMarkerPolygonFor(r.gridKind, r.cell, 0, 0, r.angle, p);
        EXPECT_EQ(p, r.points) << "grid kind " << r.gridKind << ", angle " << r.angle;
        // p still holds the previous result here, so this also checks replacement; each expected
        // point is shifted by the cell origin (100, 30).
        FacingMarkerPolygonFor(r.gridKind, r.cell, 100, 30, r.angle, p);   // moved with the cell
        Pts moved = r.points;
        for (QPoint& q : moved) q += QPoint(100, 30);
        EXPECT_EQ(p, moved) << "grid kind " << r.gridKind << ", angle " << r.angle;
    }
}
