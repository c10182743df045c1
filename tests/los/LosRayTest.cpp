// The sampled ray, location intercepts and ground elevation of the line-of-sight engine.
#include "LosFixture.h"
#include "QelTest.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace LosFixture;

namespace {

LosRayLayout Cast(LosHexRef spot, LosHexRef tgt, los_type_struct& rec, float step = 25, int pads = 40)
{
    LosRayLayout layout;
    EXPECT_TRUE(CastLosRay(spot, tgt, step, pads, MapData.LosZoomPercent, true, rec, layout));
    ResetSampleRange(layout.sample_count, rec);
    return layout;
}

}  // namespace

TEST(LosRay, BearingsAndOffsets)
{
    struct Case {
        float x2, y2, want;
    };
    const Case cases[] = {{10, 0, 0}, {-10, 0, 180}, {0, 10, 270}, {0, -10, 90}, {10, -10, 45}, {10, 10, 315},
                          {-10, -10, 135}, {0, 0, 0}};
    for (const Case& c : cases) EXPECT_NEAR(BearingDegrees(0, 0, c.x2, c.y2), c.want, 1e-4) << c.x2 << "," << c.y2;
    float px, py;
    PolarOffset(10, 10, 90, 5, px, py);
    EXPECT_NEAR(px, 10, 1e-5);
    EXPECT_NEAR(py, 5, 1e-5);
}

TEST(LosRay, CentresAndPointsOfEveryGridKind)
{
    struct Centre {
        int kind, col, row;
        float x, y;
    };
    const Centre centres[] = {{1, 1, 0, 130, 100}, {1, 2, 1, 210, 150}, {2, 0, 1, 100, 130}, {2, 1, 0, 150, 50},
                              {3, 2, 3, 250, 350}};
    for (const Centre& c : centres) {
        MakeMap(c.kind, 6, 5);
        float x, y;
        HexCentreLos(HexFromXY(c.col, c.row), x, y);
        EXPECT_FLOAT_EQ(x, c.x) << "kind " << c.kind;
        EXPECT_FLOAT_EQ(y, c.y) << "kind " << c.kind;
    }
    for (int kind = 1; kind <= 3; ++kind) {
        MakeMap(kind, 6, 5);
        for (int loc = 0; loc < MapData.MapHexCount; ++loc) {
            float x, y;
            HexCentreLos(HexFromIndex(loc), x, y);
            const LosHexRef r = PointToHex(x, y);
            EXPECT_TRUE(r.valid);
            EXPECT_EQ(r.index, loc) << "kind " << kind;
            // Half a location to the right of the centre, minus a little, is still inside on squares
            // and hex rows.
            if (kind != 1) {
                EXPECT_EQ(PointToHex(x + 45, y).index, loc) << "kind " << kind;
            }
        }
        const LosHexRef above = PointToHex(50, -1);   // one unit above the map
        EXPECT_FALSE(above.valid) << "kind " << kind;
        EXPECT_EQ(above.row, -1) << "kind " << kind;
    }
}

TEST(LosRay, PointsBeyondASlantedEdgeMoveToTheNeighbour)
{
    MakeMap(1, 6, 5);   // location (2, 2) has its centre at (210, 250)
    EXPECT_EQ(RefineHexForPoint(255, 215, HexFromXY(2, 2)).index, At(3, 1));
    EXPECT_EQ(RefineHexForPoint(255, 285, HexFromXY(2, 2)).index, At(3, 2));
    EXPECT_EQ(RefineHexForPoint(165, 215, HexFromXY(2, 2)).index, At(1, 1));
    EXPECT_EQ(RefineHexForPoint(235, 215, HexFromXY(2, 2)).index, At(2, 2));   // between the slants
    EXPECT_EQ(RefineHexForPoint(245, 245, HexFromXY(2, 2)).index, At(2, 2));   // inside the slant
    MakeMap(2, 6, 5);   // location (2, 2) has its centre at (250, 210)
    EXPECT_EQ(RefineHexForPoint(285, 255, HexFromXY(2, 2)).index, At(2, 3));
    EXPECT_EQ(RefineHexForPoint(215, 255, HexFromXY(2, 2)).index, At(1, 3));
    EXPECT_EQ(RefineHexForPoint(285, 165, HexFromXY(2, 2)).index, At(2, 1));
    MakeMap(3, 6, 5);
    EXPECT_EQ(RefineHexForPoint(299, 201, HexFromXY(2, 2)).index, At(2, 2));   // squares never move
}

TEST(LosRay, BoxExitIntercept)
{
    EXPECT_NEAR(BoxExitIntercept(0, 0, 100, 100, 50, 50, 90), 50, 1e-4);      // straight north
    EXPECT_NEAR(BoxExitIntercept(0, 0, 100, 100, 50, 20, 90.5f), 20, 1e-4);   // counts as north
    EXPECT_NEAR(BoxExitIntercept(0, 0, 100, 100, 50, 50, 45), 50 * std::sqrt(2.0), 1e-3);
    EXPECT_NEAR(BoxExitIntercept(0, 0, 100, 100, 50, 50, 0), 50, 1e-4);
    EXPECT_NEAR(BoxExitIntercept(0, 0, 100, 100, 100, 50, 180), 99, 1e-4);    // on the edge: moved in
    EXPECT_NEAR(BoxExitIntercept(0, 0, 100, 100, 80, 50, 30), 20 / std::cos(30 * M_PI / 180), 1e-3);
    // A point already past an edge is taken at that edge (and moved in by one), never measured
    // back to the edge it passed.
    struct Case { float px, py, bearing; double expected; };
    const Case outside[] = {
        {104, 50, 0.5f, 1 / std::cos(0.5 * M_PI / 180)},   // past the right edge, going on east
        {104, 50, 359.5f, 1},                              // counts as east
        {50, -3, 90.5f, 1},                                // past the top, going north
        {-6, 50, 180, 1},                                  // past the left, going west
        {50, 107, 270, 1},                                 // past the bottom, going south
    };
    for (const Case& c : outside)
        EXPECT_NEAR(BoxExitIntercept(0, 0, 100, 100, c.px, c.py, c.bearing), c.expected, 1e-3) << c.px << ", " << c.py;
}

TEST(LosRay, LayoutOfAThousandUnitRay)
{
    MakeMap(3, 11, 1);
    Rebuild();
    los_type_struct rec;
    const LosRayLayout l = Cast(HexFromIndex(0), HexFromIndex(10), rec);
    EXPECT_EQ(l.spot_sample, 40);
    EXPECT_EQ(l.tgt_sample, 80);
    EXPECT_EQ(l.sample_count, 120);
    EXPECT_FLOAT_EQ(l.spacing, 25);
    EXPECT_FLOAT_EQ(l.distance, 1000);
    EXPECT_NEAR(l.bearing, 0, 1e-6);
    EXPECT_NEAR(l.back_bearing, M_PI, 1e-6);
    EXPECT_NEAR(l.step_dx, 25, 1e-4);
    EXPECT_NEAR(l.step_dy, 0, 1e-4);
    ASSERT_EQ(rec.path.size(), 120u);
    EXPECT_FLOAT_EQ(rec.path[80].x, 1050);
    EXPECT_EQ(rec.path[80].loc.index, 10);
    EXPECT_EQ(rec.path[80].dist, 1000);
    EXPECT_FLOAT_EQ(rec.path[39].x, 25);
    EXPECT_EQ(rec.path[39].dist, 25);
    EXPECT_FALSE(rec.path[37].loc.valid);   // x = -25: off the map
    EXPECT_EQ(rec.path[0].dist, 1000);
    // Every step between neighbouring samples is credited once.
    float total = 0;
    for (int i = 0; i < 120; ++i) total += rec.path[i].in_loc_len;
    EXPECT_NEAR(total, 119 * 25, 0.01);
    EXPECT_FLOAT_EQ(rec.path[0].in_loc_len, 0);
}

TEST(LosRay, ShortRaysHaveAtLeastFiveSteps)
{
    MakeMap(1, 4, 4);
    Rebuild();
    los_type_struct rec;
    LosRayLayout l = Cast(HexFromXY(0, 0), HexFromXY(1, 0), rec);   // neighbours, about 94 apart
    EXPECT_NEAR(l.distance, std::hypot(80.0, 50.0), 1e-3);
    EXPECT_EQ(l.tgt_sample - l.spot_sample, 5);
    EXPECT_NEAR(l.spacing, std::hypot(80.0, 50.0) / 5, 1e-3);
    EXPECT_EQ(l.sample_count, 85);
    float total = 0;
    for (int i = 0; i < l.sample_count; ++i) total += rec.path[i].in_loc_len;
    EXPECT_NEAR(total, (l.sample_count - 1) * l.spacing, 0.05);

    // Spotter and target in one location: a random bearing and 10 .. 49 units, fixed by the seed.
    SeedPlayRandom(77);
    l = Cast(HexFromXY(2, 2), HexFromXY(2, 2), rec);
    EXPECT_GE(l.distance, 10);
    EXPECT_LE(l.distance, 49);
    EXPECT_EQ(l.tgt_sample - l.spot_sample, 5);
    const float firstDistance = l.distance, firstBearing = l.bearing;
    SeedPlayRandom(77);
    l = Cast(HexFromXY(2, 2), HexFromXY(2, 2), rec);
    EXPECT_FLOAT_EQ(l.distance, firstDistance);
    EXPECT_FLOAT_EQ(l.bearing, firstBearing);
}

TEST(LosRay, TheSampleLimitWidensTheStep)
{
    MakeMap(3, 2600, 1);
    Rebuild();
    los_type_struct rec;
    const LosRayLayout l = Cast(HexFromIndex(0), HexFromIndex(2599), rec);
    // 25 gives 10,396 steps; the step grows by 3 until 28 gives 9,283.
    EXPECT_EQ(l.tgt_sample - l.spot_sample, 9283);
    EXPECT_EQ(l.sample_count, 9283 + 80);
    EXPECT_NEAR(l.spacing, 259900.0 / 9283, 1e-2);
    EXPECT_EQ(rec.path[l.tgt_sample].loc.index, 2599);
}

TEST(LosRay, SamplesLeftFromALongerRayNameNoLocation)
{
    MakeMap(3, 56, 1);
    Rebuild();
    los_type_struct rec;
    LosRayLayout l = Cast(HexFromIndex(0), HexFromIndex(55), rec);
    ASSERT_EQ(l.sample_count, 300);
    l = Cast(HexFromIndex(0), HexFromIndex(10), rec);
    ASSERT_EQ(l.sample_count, 120);
    ASSERT_EQ(rec.path.size(), 300u);   // the array never shrinks
    for (int i = 120; i < 300; ++i) {
        const lospath_struct& s = rec.path[i];
        EXPECT_FALSE(s.loc.valid);
        EXPECT_EQ(s.loc.index, 56);
        EXPECT_EQ(s.loc.column, -1);
        EXPECT_EQ(s.loc.row, -1);
        EXPECT_EQ(s.x, 0);
        EXPECT_EQ(s.y, 0);
    }
    // A still shorter ray resets only what the last one left; the rest stays reset.
    l = Cast(HexFromIndex(0), HexFromIndex(1), rec);
    for (int i = l.sample_count; i < 300; ++i) EXPECT_EQ(rec.path[i].loc.column, -1) << i;
    EXPECT_EQ(rec.clean_from, l.sample_count);
}

TEST(LosGround, CurvatureDrop)
{
    struct Case {
        double d;
        int drop;
    };
    const Case cases[] = {{0, 0}, {99, 0}, {100, 0}, {3000, 0}, {3569, 0}, {3600, 1}, {5048, 1}, {5049, 2},
                          {10000, 7}};
    for (const Case& c : cases) EXPECT_EQ(EarthCurvatureDrop(0, c.d), c.drop) << c.d;
    EXPECT_EQ(EarthCurvatureDrop(1000000, 99), 0);
}

TEST(LosGround, SampleGroundFromTheLocationAndItsNeighbours)
{
    MakeMap(3, 3, 1);
    const int e = AddLayer(LayerElevation);
    MapLayers[e].HexElevations = {0, 10, 20};
    Rebuild();
    std::vector<lospath_struct> s(1);
    auto ground = [&](float x, float y, int dist, bool curvature) {
        s[0].loc = PointToHex(x, y);
        s[0].x = x;
        s[0].y = y;
        s[0].dist = dist;
        SampleGroundElevation(s, 0, curvature);
        return s[0].ground_elev;
    };
    EXPECT_FLOAT_EQ(ground(150, 50, 0, true), 10);         // at the centre
    EXPECT_FLOAT_EQ(ground(170, 70, 3600, true), 9);       // near it: the drop only
    EXPECT_FLOAT_EQ(ground(170, 70, 3600, false), 10);
    EXPECT_NEAR(ground(190, 50, 0, true), 14.04, 0.01);    // towards the higher neighbour
    EXPECT_NEAR(ground(110, 50, 0, true), 8.286, 0.01);    // west: between the location and its western neighbour
    EXPECT_FLOAT_EQ(ground(290, 50, 0, true), 20);         // the neighbour is off the map
    EXPECT_FLOAT_EQ(ground(350, 50, 5000, true), 5);       // off the map: 5, no drop
    EXPECT_EQ(GetEyeElevation(HexFromIndex(2), 3), 23);
    EXPECT_EQ(GetEyeElevation(HexFromIndex(7), 3), 8);
}
