// The obstruction result: eye heights, the straight line over the ground, blocking points from the
// terrain effects chart, end weighting, hexsides, refusals and the text helpers.
#include "LosFixture.h"
#include "QelTest.h"
#include "platform/Dialogs.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <climits>

using namespace LosFixture;

namespace {

// A map of the kind with symbol 1 ("Woods") everywhere at elevation 0 and the chart sized to it.
void WoodsMap(int kind, int cols, int rows, los_ter_struct woods)
{
    // The chart entry is written after the fill's build, so the map is rebuilt once more for it to
    // count.
    MakeMap(kind, cols, rows, {"OPEN", "Woods"});
    FillAndBuild(1, 0);
    TecSymbols[1] = woods;
    Rebuild();
}

}  // namespace

TEST(LosEvaluation, GoldenResultsOverTheGridKinds)
{
    struct Case {
        int kind, from, to, blockPoints, heightAgl;
        int obstruction, flags;
    };
    // 8 x 8 maps; from and to are location indices.
    const Case cases[] = {
        {1, 0, 7, 0, 5, 0, 0},    {2, 0, 7, 0, 5, 0, 0},    {3, 0, 7, 0, 5, 0, 0},     // flat, nothing blocks
        {1, 0, 7, 20, 0, 0, 0},   {2, 0, 7, 20, 0, 0, 0},   {3, 0, 7, 20, 0, 0, 0},    // below the line
        {1, 0, 7, 10, 1, 42, 0},  {2, 0, 7, 10, 1, 49, 0},  {3, 0, 7, 10, 1, 49, 0},   // at the line
        {1, 0, 63, 10, 1, 61, 0}, {2, 0, 63, 10, 1, 61, 0}, {3, 9, 27, 10, 1, 22, 0},
        {3, 0, 7, 40, 1, 97, 0},                                                        // never quite 100
        {3, 0, 7, 1000, 1, 100, 16}, {1, 0, 63, 1000, 1, 100, 16},
    };
    for (const Case& c : cases) {
        WoodsMap(c.kind, 8, 8, Tec(c.blockPoints, c.heightAgl));
        const int r = ComputeLos(c.from, 1, c.to, 1, false);
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " " << c.from << " -> " << c.to << " points "
                                        << c.blockPoints << " height " << c.heightAgl);
        EXPECT_EQ(r, c.obstruction);
        EXPECT_EQ(LosResult.obstruction, c.obstruction);
        EXPECT_EQ(int(LosResult.flags), c.flags);
        EXPECT_EQ(LosResult.complete, 1);
        EXPECT_EQ(LosResult.validity, 0);
    }
}

TEST(LosEvaluation, TerrainBelowTheLineHeightAddsNothing)
{
    // Heights 5 and 5 over flat ground: the line stands 5 above it.
    struct Case {
        int heightAgl;
        bool blocks;
    };
    // The line stands 5 above the ground. Terrain 4 high is under it, so only heights 5 and 9
    // block. Every case records the terrain's height as the sample's top.
    for (const Case c : {Case{4, false}, Case{5, true}, Case{9, true}}) {
        WoodsMap(3, 8, 1, Tec(10, c.heightAgl));
        EXPECT_EQ(ComputeLos(0, 5, 7, 5, false) > 0, c.blocks) << c.heightAgl;
        EXPECT_EQ(LosResult.path[LosResult.spot_sample].top_height, c.heightAgl);
    }
}

TEST(LosEvaluation, EndPercentagesAndTheRemainingVisibility)
{
    WoodsMap(3, 11, 1, Tec(4, 1));   // 1 point per 25 units of ray
    ComputeLos(0, 1, 10, 1, false);
    const auto& p = LosResult.path;
    const int s = LosResult.spot_sample;
    // Samples s, s + 1 and s + 2 lie within the first 50 units of the spotter and count 35 % of
    // their 1 point. Sample s + 3 counts in full.
    EXPECT_NEAR(p[s].block_pts, 0.35, 1e-5);          // within 50 units of the spotter: 35 %
    EXPECT_NEAR(p[s + 2].block_pts, 0.35, 1e-5);      // travelled 50 before it
    EXPECT_NEAR(p[s + 3].block_pts, 1, 1e-5);
    EXPECT_NEAR(p[LosResult.tgt_sample].block_pts, 0.7, 1e-5);   // the last 50 units: 70 %
    EXPECT_NEAR(p[LosResult.tgt_sample - 2].block_pts, 0.7, 1e-5);
    EXPECT_NEAR(p[LosResult.tgt_sample - 3].block_pts, 1, 1e-5);
    // Samples outside the two ends never count.
    EXPECT_EQ(p[s - 1].cum_block, 0);
    // The returned obstruction is the target's running sum, up to rounding.
    EXPECT_NEAR(p[LosResult.tgt_sample].cum_block, LosResult.obstruction, 1);

    // Where both ends are near (a ray within one location), 70 % wins.
    SeedPlayRandom(5);
    ComputeLos(3, 1, 3, 1, false);
    for (int i = LosResult.spot_sample + 1; i <= LosResult.tgt_sample; ++i)
        EXPECT_NEAR(LosResult.path[i].block_pts, 0.7f * 0.04f * LosResult.path[i].in_loc_len, 1e-4) << i;

    // After 100 units at a sum of 40, later points count at 60 %; at 95, at the floor of 10 %.
    MakeMap(3, 2, 1, {"OPEN", "A", "B"});
    FillAndBuild(1, 0);
    MapLayers[0].HexSymbolLists[1] = {2};
    Rebuild();
    for (const auto& [first, weight] : {std::pair{40, 0.6f}, std::pair{95, 0.1f}}) {
        TecSymbols[1] = Tec(first, 1);
        TecSymbols[2] = Tec(20, 1);
        std::vector<lospath_struct> samples(8);
        for (int i = 0; i < 8; ++i) {
            samples[i].loc = HexFromIndex(i < 4 ? 0 : 1);
            samples[i].in_loc_len = 25;
            samples[i].ground_elev = 0;
            samples[i].los_elev = 1;
        }
        std::uint8_t complete = 0;
        // With these arguments no end sample is scaled: samples 0 to 3 sum to exactly first.
        const float r = EvaluateLosSamples(samples, 8, 0, 0, 7, 1000, 100, 100, samples[0].loc, samples[7].loc,
                                           false, complete);
        EXPECT_EQ(complete, 1);
        EXPECT_NEAR(samples[3].cum_block, first, 1e-4);
        EXPECT_NEAR(samples[4].block_pts, 5, 1e-5);
        EXPECT_NEAR(samples[4].block_weighted, 5 * weight, 1e-4) << first;
        // For example, 40 + 4 * 5 * 0.6 = 52 and 95 + 4 * 5 * 0.1 = 97.
        EXPECT_NEAR(r, first + 4 * 5 * weight, 1e-3) << first;
    }
}

TEST(LosEvaluation, AHillOnTheLineBlocksOneBesideItDoesNot)
{
    for (const auto& [hillColumn, obstruction, flags] : {std::tuple{2, 100, 2}, std::tuple{0, 0, 0}}) {
        MakeMap(1, 5, 5);
        FillAndBuild(0, 0);
        // A 50-unit hill in row 2. Column 2 lies on the line from (2, 0) to (2, 4), and column 0
        // lies beside it.
        MapLayers[1].HexElevations[At(hillColumn, 2)] = 50;
        Rebuild();
        EXPECT_EQ(ComputeLos(At(2, 0), 1, At(2, 4), 1, false), obstruction) << hillColumn;
        EXPECT_EQ(int(LosResult.flags), flags) << hillColumn;
        // Ground 0 plus an eye height of 1.
        EXPECT_EQ(LosResult.spot_elev_abs, 1);
        // Stop-early ends the check at the ground hit.
        ComputeLos(At(2, 0), 1, At(2, 4), 1, true);
        EXPECT_EQ(LosResult.obstruction, obstruction);
    }
}

TEST(LosEvaluation, TheHorizonOnLevelGroundLiesAtFiftyRows)
{
    MakeMap(1, 1, 60);
    Rebuild();
    // Range grows 100 a row, so row 50 is at 5000. The next row is hidden by the ground, with flag
    // 2 as for the hill.
    EXPECT_EQ(ComputeLos(0, 1, 50, 1, false), 0);
    EXPECT_EQ(LosResult.flags, 0);
    EXPECT_EQ(LosResult.range, 5000);
    EXPECT_EQ(ComputeLos(0, 1, 51, 1, false), 100);
    EXPECT_EQ(LosResult.flags, 2);
    EXPECT_EQ(LosResult.range, 5100);
}

TEST(LosEvaluation, InputsWithoutALayoutAreRefused)
{
    // A refused check returns 100 and leaves no samples and an incomplete result, even after a
    // good check left samples behind.
    auto expectRefused = [](float r, const char* what) {
        EXPECT_EQ(r, 100) << what;
        EXPECT_EQ(LosResult.complete, 0) << what;
        EXPECT_EQ(LosResult.sample_count, 0) << what;
        EXPECT_EQ(LosResult.obstruction, 100) << what;
    };
    MakeMap(3, 5, 5);
    Rebuild();
    ComputeLos(0, 1, 4, 1, false);                 // a good check first leaves samples behind
    ASSERT_EQ(LosResult.complete, 1);
    MapData.LosZoomPercent = 0;
    expectRefused(float(ComputeLos(0, 1, 4, 1, false)), "Z 0");
    MapData.LosZoomPercent = -100;
    expectRefused(float(ComputeLos(0, 1, 4, 1, false)), "Z negative");
    MapData.LosZoomPercent = 1;                    // one location: a ray of length 0
    expectRefused(float(ComputeLos(6, 1, 6, 1, false)), "length 0");
    MapData.LosZoomPercent = 100;
    LosOptions.step_pct = 0;
    expectRefused(float(ComputeLos(0, 1, 4, 1, false)), "step 0");
    LosOptions.step_pct = -25;
    expectRefused(float(ComputeLos(0, 1, 4, 1, false)), "step negative");
    LosOptions.step_pct = 25;
    const LosHexRef a = HexFromIndex(0), b = HexFromIndex(4);
    // The fifth argument is refused at 5000 and at 4999 and accepted at 4990.
    expectRefused(LosBetweenHexes(a, b, 1, 100, 5000, 1, 1, 35, 70, 0, false, LosResult), "5000 pads");
    expectRefused(LosBetweenHexes(a, b, 1, 100, 4999, 1, 1, 35, 70, 0, false, LosResult), "4999 pads");
    EXPECT_LT(LosBetweenHexes(a, b, 1, 100, 4990, 1, 1, 35, 70, 0, false, LosResult), 100);
    EXPECT_EQ(LosResult.complete, 1);
    // Path entries past the new sample count hold no valid location, so nothing from the longer
    // earlier check remains.
    for (int i = LosResult.sample_count; i < int(LosResult.path.size()); ++i) ASSERT_FALSE(LosResult.path[i].loc.valid);
    // Heights and locations far outside the map's sizes.
    const struct {
        int spot, spotHeight, tgt, tgtHeight;
        const char* what;
    } far[] = {{0, INT_MAX, 4, 1, "spot height INT_MAX"},     {0, 1, 4, INT_MAX, "target height INT_MAX"},
               {INT_MIN, 1, 4, 1, "spot INT_MIN"},
               {0, 1, INT_MAX, 1, "target INT_MAX"},          {INT_MIN + 7, 1, INT_MAX - 3, 1, "both far"}};
    for (const auto& f : far) expectRefused(float(ComputeLos(f.spot, f.spotHeight, f.tgt, f.tgtHeight, false)), f.what);
    // Eye elevations at the int limits keep their sign rather than wrapping.
    EXPECT_GT(GetEyeElevation(HexFromIndex(0), INT_MAX), 0);   // saturates, never wraps
    EXPECT_LT(GetEyeElevation(HexFromIndex(0), INT_MIN), 0);
    expectRefused(LosBetweenHexes(HexFromIndex(0), HexFromIndex(4), 25, 100, 1000, 1, INT_MIN, 35, 70, 0, false, LosResult),
                  "target height INT_MIN");
    EXPECT_LT(ComputeLos(0, 10000, 4, 1, false), 100);              // a tall spotter is still a check
    MapData.MapCols = 0;
    MapData.MapRows = 0;
    MapData.MapHexCount = 0;
    expectRefused(float(ComputeLos(0, 1, 4, 1, false)), "no map");
    // With no map, every path entry is left without a valid location.
    for (const lospath_struct& s : LosResult.path) ASSERT_FALSE(s.loc.valid);
}

TEST(LosEvaluation, AChartLongerThanTheSetFallsBackOnlyToSymbolsOfTheSet)
{
    MakeMap(3, 3, 1, {"Forest", "Town"});
    AddLayer(LayerSymbols);
    MapLayers[0].HexSymbolLists[1] = {4};
    // The chart has six symbol entries while the set has two, so symbol 4 at location 1 is charted
    // though the set lacks it.
    TecSymbols.resize(6);   // the game kept entries of symbols the set lost
    Rebuild();
    std::vector<int> codes, pcts;
    // While neither symbol is named "open" or "clear", location 0 reads as code 0.
    EXPECT_EQ(GetHexLosTerrains(HexFromIndex(0), false, codes, pcts), 1);
    EXPECT_EQ(codes, std::vector<int>{0});
    GetHexLosTerrains(HexFromIndex(1), false, codes, pcts);
    EXPECT_EQ(codes, std::vector<int>{4});   // a charted symbol stays a code
    EXPECT_EQ(pcts, std::vector<int>{0});
    TerrainSymbolSets[0].Symbols[1].Name = "clear";
    GetHexLosTerrains(HexFromIndex(0), false, codes, pcts);
    // Once symbol 1 is named "clear", location 0 reads as code 1. Once symbol 0 is also named
    // "open", location 2 reads as code 0.
    EXPECT_EQ(codes, std::vector<int>{1});
    TerrainSymbolSets[0].Symbols[0].Name = "open";
    GetHexLosTerrains(HexFromIndex(2), false, codes, pcts);
    EXPECT_EQ(codes, std::vector<int>{0});
    // Location 3 is past the three-location map, so it yields no terrain.
    EXPECT_EQ(GetHexLosTerrains(HexFromIndex(3), false, codes, pcts), 0);   // off the map
    EXPECT_EQ(ComputeLos(0, 1, 2, 1, false), 0);
}

TEST(LosEvaluation, AnEditIsSeenAfterTheTableIsRebuilt)
{
    MakeMap(3, 6, 1, {"OPEN", "Wall"});
    FillAndBuild(0, 0);
    TecSymbols[1] = Tec(200, 10);
    Rebuild();
    EXPECT_EQ(ComputeLos(0, 1, 5, 1, false), 0);
    // Location 3 gets the 200-point wall, but the check sees it only after the next rebuild.
    MapLayers[0].HexSymbolLists[3] = {1};
    Rebuild();
    EXPECT_EQ(ComputeLos(0, 1, 5, 1, false), 100);
    EXPECT_EQ(LosResult.flags, 16);
    // 13 samples of 25 units past the spotter falls inside location 3.
    EXPECT_EQ(LosResult.path[LosResult.spot_sample + 13].codes_text, QStringLiteral("1"));
}

TEST(LosEvaluation, NoDialogIsAskedAndTheHeightsStayInTheResult)
{
    MakeMap(1, 4, 4);
    FillAndBuild(0, 7);
    Rebuild();
    Dialogs::ResetScript();
    // Spotter height 0 and target height 3 on ground 7.
    ComputeLos(0, 0, 15, 3, false);
    EXPECT_TRUE(Dialogs::Asked().empty());
    EXPECT_EQ(LosResult.spot_elev_agl, 1);   // heights below 1 become 1
    EXPECT_EQ(LosResult.tgt_elev_agl, 3);
    EXPECT_EQ(LosResult.spot_elev_abs, 8);
    // 7 + 3. The spotter's 8 is likewise 7 plus its raised height of 1.
    EXPECT_EQ(LosResult.tgt_elev_abs, 10);
    EXPECT_EQ(LosResult.los_zoom, 100);
    EXPECT_FLOAT_EQ(LosResult.spot_end_pct, 35);
    EXPECT_FLOAT_EQ(LosResult.tgt_end_pct, 70);
}

TEST(LosEvaluation, RangePointsComeOnlyWithARangeSettingAndALowLine)
{
    // 25 units times a setting of 10 gives 250 points while the first argument is at most 100;
    // above it, or with a setting of 0, the result is none.
    EXPECT_FLOAT_EQ(GetRangePoints(50, 25, 10), 250);
    EXPECT_FLOAT_EQ(GetRangePoints(101, 25, 10), 0);
    EXPECT_FLOAT_EQ(GetRangePoints(50, 25, 0), 0);
    MakeMap(3, 11, 1);
    FillAndBuild(0, 0);
    Rebuild();
    LosOptions.range_setting = 1000;   // 10 points per location
    EXPECT_EQ(ComputeLos(0, 1, 10, 1, false), 100);
    EXPECT_EQ(LosResult.flags, 16);
    // 10 points per 100-unit location is 0.1 a unit, and 41 samples of 25 units make 1025 units,
    // which gives 102.5.
    EXPECT_NEAR(LosResult.path[LosResult.tgt_sample].cum_range, 102.5, 0.01);   // 41 samples of 25 units
    MapLayers[1].HexElevations.assign(11, 200);   // a line above 100 earns none
    EXPECT_EQ(ComputeLos(0, 1, 10, 1, false), 0);
    LosOptions.range_setting = 0.5f;              // below 1 after truncation: none
    MapLayers[1].HexElevations.assign(11, 0);
    EXPECT_EQ(ComputeLos(0, 1, 10, 1, false), 0);
}

TEST(LosHexsides, TheSideLookedUpForEachDirection)
{
    // The side each direction crosses is stored on an owner location under one bit. Only that bit
    // gives code 0x8002 (hexside flag, line type 2); every other bit set together gives nothing.
    struct Case {
        int kind, col, row, dir, ownerCol, ownerRow, bit;
    };
    const Case cases[] = {
        {1, 2, 2, 1, 2, 2, 1},  {1, 2, 2, 2, 2, 3, 4},  {1, 2, 2, 3, 3, 2, 2},  {1, 2, 2, 7, 2, 2, 2},
        {1, 2, 2, 8, 2, 2, 4},  {1, 2, 2, 9, 3, 1, 1},  {2, 2, 2, 1, 2, 2, 8},  {2, 2, 2, 3, 2, 3, 32},
        {2, 2, 2, 4, 2, 2, 16}, {2, 2, 2, 6, 3, 2, 16}, {2, 2, 2, 7, 2, 2, 32}, {2, 2, 2, 9, 2, 1, 8},
        {3, 2, 2, 2, 2, 3, 128}, {3, 2, 2, 4, 2, 2, 64}, {3, 2, 2, 6, 3, 2, 64}, {3, 2, 2, 8, 2, 2, 128},
    };
    for (const Case& c : cases) {
        for (bool right : {true, false}) {
            MakeMap(c.kind, 5, 5);
            // Three line types, so type 2 is defined.
            LineDefs.resize(3);
            const int s = AddLayer(LayerHexSides);
            const std::uint8_t bit = right ? std::uint8_t(c.bit) : std::uint8_t(~c.bit & 0xFF);
            MapLayers[s].HexSideLists[At(c.ownerCol, c.ownerRow)] = {{2, bit}};
            Rebuild();
            const LosHexRef a = HexFromXY(c.col, c.row);
            const LosHexRef b = NeighbourHex(a, c.dir);
            std::vector<int> codes, pcts;
            GetHexsideCodes(a, b, c.dir, codes, pcts);
            EXPECT_EQ(codes, right ? std::vector<int>{0x8002} : std::vector<int>{})
                << "kind " << c.kind << " dir " << c.dir << (right ? " own bit" : " other bits");
        }
    }
    // Directions that cross no side of the grid.
    MakeMap(1, 5, 5);
    LineDefs.resize(1);
    AddLayer(LayerHexSides);
    // Every side of every location carries type 0, yet direction 6 on this grid crosses none.
    for (auto& l : MapLayers[0].HexSideLists) l = {{0, 0xFF}};
    Rebuild();
    std::vector<int> codes, pcts;
    EXPECT_EQ(GetHexsideCodes(HexFromXY(2, 2), HexFromXY(3, 2), 6, codes, pcts), 0);
    // With no line types, even a crossed side with its bit set yields no code.
    LineDefs.clear();
    EXPECT_EQ(GetHexsideCodes(HexFromXY(2, 2), HexFromXY(2, 3), 2, codes, pcts), 0);
}

TEST(LosHexsides, ASquareCornerCountsOnlyWhenBothSidesCarryTheType)
{
    // North-east from (1, 1): the north side of (1, 1) and the west side of (2, 1).
    for (const auto& [north, west, want] : {std::tuple{true, true, true}, std::tuple{true, false, false},
                                            std::tuple{false, true, false}}) {
        MakeMap(3, 4, 4);
        LineDefs.resize(2);
        const int s = AddLayer(LayerHexSides);
        // Bit 128 is a square location's north side and 64 its west side, as in the direction
        // table above.
        if (north) MapLayers[s].HexSideLists[At(1, 1)].push_back({1, 128});
        if (west) MapLayers[s].HexSideLists[At(2, 1)].push_back({1, 64});
        Rebuild();
        std::vector<int> codes, pcts;
        GetHexsideCodes(HexFromXY(1, 1), HexFromXY(2, 0), 9, codes, pcts);
        EXPECT_EQ(codes, want ? std::vector<int>{0x8001} : std::vector<int>{}) << north << west;
    }
}

TEST(LosHexsides, ACrossedSideCountsInFullWhenItStandsHighEnough)
{
    // A side of 100 points blocks fully when 5 high. At height 0 it adds nothing, yet its code
    // 32768 is still recorded on a sample.
    for (const auto& [height, want] : {std::pair{5, 100}, std::pair{0, 0}}) {
        MakeMap(1, 1, 3);
        LineDefs.resize(1);
        const int s = AddLayer(LayerHexSides);
        MapLayers[s].HexSideLists[1] = {{0, 4}};   // the north side of (0, 1)
        TecLineTypes = {Tec(100, height)};
        Rebuild();
        EXPECT_EQ(ComputeLos(0, 1, 2, 1, false), want) << height;
        bool seen = false;
        for (int i = LosResult.spot_sample; i <= LosResult.tgt_sample; ++i)
            seen = seen || LosResult.path[i].codes_text.contains(QStringLiteral("32768"));
        EXPECT_TRUE(seen);
    }
}

TEST(LosText, CodesNamesAndLists)
{
    MakeMap(3, 2, 2, {"OPEN", "Woods"});
    LineDefs.resize(1);
    LineDefs[0].LineName = "River";
    EXPECT_EQ(TerrainName(1, 0), QStringLiteral("Woods"));
    // Symbol codes past the set, negative codes, and line types past LineDefs all give the unknown
    // name, as does a second argument of 2.
    EXPECT_EQ(TerrainName(2, 0), QStringLiteral("UnKnown Terrain"));
    EXPECT_EQ(TerrainName(-1, 0), QStringLiteral("UnKnown Terrain"));
    EXPECT_EQ(TerrainName(0, 1), QStringLiteral("River"));
    EXPECT_EQ(TerrainName(1, 1), QStringLiteral("UnKnown Terrain"));
    EXPECT_EQ(TerrainName(0, 2), QStringLiteral("UnKnown Terrain"));

    // The minus sign is dropped.
    EXPECT_EQ(ParseIntList(QStringLiteral("12, -5")), (std::vector<int>{12, 5}));
    EXPECT_EQ(ParseIntList(QString()), std::vector<int>{});
    QString t = QStringLiteral("1, 2");
    // New values are appended in their order and values already present are skipped.
    MergeIntListText(t, QStringLiteral("2, 3, 1, 4"));
    EXPECT_EQ(t, QStringLiteral("1, 2, 3, 4"));

    struct Code {
        int in, out;
        bool hexside, flagged;
    };
    // 0x8000 marks a hexside and 0x4000 a flagged non-hexside; both are stripped from the code. A
    // plain code comes back unchanged, unflagged and not a hexside.
    for (const Code c : {Code{0x8003, 3, true, true}, Code{0x4002, 2, false, true}, Code{7, 7, false, false}}) {
        int code = c.in;
        bool hexside = true;
        EXPECT_EQ(DecodeTerrainCode(code, hexside), c.flagged);
        EXPECT_EQ(code, c.out);
        EXPECT_EQ(hexside, c.hexside);
    }

    TecSymbols = {Tec(0, 0), Tec(40, 2)};
    TecLineTypes = {Tec(25, 0)};
    bool flag = true;
    int pct = 0;
    EXPECT_EQ(GetTecBlockingPoints(1, false, flag, pct), 40);
    EXPECT_FALSE(flag);
    EXPECT_EQ(pct, 100);
    EXPECT_EQ(TecBlockingPoints(0, true), 25);
    // Codes past a table or negative carry no points.
    EXPECT_EQ(TecBlockingPoints(2, false), 0);
    EXPECT_EQ(TecBlockingPoints(-1, true), 0);
    // Symbol points are scaled by the percentage (40 at 50 % is 20); hexside points are not.
    EXPECT_FLOAT_EQ(ScaleTerrainPoints(40, false, 50), 20);
    EXPECT_FLOAT_EQ(ScaleTerrainPoints(40, true, 50), 40);
    std::array<int, 7> extras;
    extras.fill(9);
    // Every extra is overwritten with 0, replacing the 9s.
    GetLosLocationExtras(HexFromIndex(0), extras);
    for (int v : extras) EXPECT_EQ(v, 0);
}
