#include "QelTest.h"

#include "core/Hex_layout.h"
#include "core/Layer_store.h"
#include "core/Location_items.h"
#include "mapedit/Side_router.h"
#include "platform/Random.h"
#include "symbols/Symbol_sets.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Side types: 0 Stone Wall, 1 Fence (same class), 2 Road.
class SideRouter : public ::testing::Test {
protected:
    void SetUp() override
    {
        QelTest::ResetProgramState();
        TerrainSymbolSets.resize(1);
        TerrainSymbolSets[0].Kind = 1;
        TerrainSymbolSets[0].HexShaped = 1;
        LineDefs.assign(3, linedefs_struct{});
        LineDefs[0].LineName = QStringLiteral("Stone Wall");
        LineDefs[1].LineName = QStringLiteral("Fence");
        LineDefs[2].LineName = QStringLiteral("Road");
        SeedPlayRandom(7);
    }
    void TearDown() override { QelTest::ResetProgramState(); }

    void Make(int kind, int cols, int rows)
    {
        TerrainSymbolSets[0].GridKind = kind;
        ClearMapLayers();
        QelTest::SetMapSize(cols, rows);
        layer = NewHexSidesLayer();
        LayerDrawOrder.push_back(layer);
    }
    // The first side ListHexSides gives for the location, laid as an entry of the type.
    HexSideRef Lay(int h, int type, std::size_t which = 0)
    {
        const SideChain sides = ListHexSides(h);
        const HexSideRef s = sides.at(which % sides.size());
        MapLayers[std::size_t(layer)].HexSideLists[std::size_t(s.Owner)].push_back({std::uint8_t(type), std::uint8_t(s.Bit)});
        return s;
    }
    int Entries() const
    {
        int n = 0;
        for (const auto& list : MapLayers[std::size_t(layer)].HexSideLists) n += int(list.size());
        return n;
    }
    static bool Meets(const SideChain& ends, const SideChain& chain)
    {
        return std::any_of(ends.begin(), ends.end(), [&](const HexSideRef& s) { return std::find(chain.begin(), chain.end(), s) != chain.end(); });
    }
    int layer = -1;
};

TEST_F(SideRouter, NothingIsLaidWithoutASideOfTheClassAtBothEnds)
{
    Make(2, 10, 10);
    Lay(22, 0);
    Lay(27, 2);   // a road: not of the wall's class
    std::vector<int> touched{99};
    RouteHexSideLine(22, 27, 0, layer, touched, false);
    EXPECT_EQ(Entries(), 2);
    EXPECT_EQ(touched, std::vector<int>{99});
    // No side of the type at the start.
    Lay(27, 1);
    RouteHexSideLine(23, 27, 0, layer, touched, false);
    EXPECT_EQ(Entries(), 3);
    EXPECT_EQ(touched, std::vector<int>{99});
}

TEST_F(SideRouter, EveryMiddleSideMeetsTheChainAtBothEndsAndTheEndSidesAreNotLaidAgain)
{
    for (int kind : {1, 2, 3}) {
        int routed = 0;   // a router that never routes must not pass by skipping every trial
        for (int trial = 0; trial < 40; ++trial) {
            Make(kind, 12, 12);
            const int src = PlayRandom(144), dst = PlayRandom(144);
            const HexSideRef a = Lay(src, 0, std::size_t(PlayRandom(6)));
            const HexSideRef b = Lay(dst, 1, std::size_t(PlayRandom(6)));
            std::vector<int> touched;
            const SideChain chain = RouteHexSideChain(src, dst, 0, layer, touched);
            if (chain.empty()) continue;
            ++routed;
            EXPECT_EQ(chain.front(), a) << kind << " " << src << "-" << dst;
            EXPECT_EQ(touched.size(), chain.size() < 2 ? 0u : chain.size() - 2);
            for (std::size_t i = 1; i + 1 < chain.size(); ++i) {
                SideChain e1, e2;
                SidesAtSideEnds(chain[i], e1, e2);
                EXPECT_TRUE(Meets(e1, chain) && Meets(e2, chain)) << kind << " " << src << "-" << dst << " side " << i;
                EXPECT_TRUE(chain[i].Owner >= 0 && chain[i].Owner < MapData.MapHexCount);
            }
            // The two end sides keep their one entry each.
            auto count = [&](const HexSideRef& s, int type) {
                const auto& list = MapLayers[std::size_t(layer)].HexSideLists[std::size_t(s.Owner)];
                return std::count(list.begin(), list.end(), hxside_struct{std::uint8_t(type), std::uint8_t(s.Bit)});
            };
            EXPECT_EQ(count(a, 0), 1);
            EXPECT_EQ(count(b, 1), 1);
            EXPECT_EQ(count(b, 0), 0) << kind << " " << src << "-" << dst;
            // The owner of every side between the ends is named, in chain order.
            for (std::size_t i = 1; i + 1 < chain.size(); ++i) EXPECT_EQ(touched[i - 1], chain[i].Owner);
        }
        EXPECT_GE(routed, 15) << "grid kind " << kind;   // about half the random pairs are joined
    }
}

TEST_F(SideRouter, TheFirstNearestVertexPairWins)
{
    const std::vector<QPoint> p{{0, 0}, {10, 0}, {0, 10}};
    const std::vector<QPoint> q{{5, 0}, {15, 0}, {5, 10}};
    QPoint a, b;
    double d = -1;
    NearestVertexPair(p, q, a, b, d);
    EXPECT_EQ(a, QPoint(0, 0));
    EXPECT_EQ(b, QPoint(5, 0));
    EXPECT_EQ(d, 5);
}

TEST_F(SideRouter, SidesAtTheMapEdgeBelongToTheLocationOnlyWhenItOwnsThem)
{
    struct Case { int kind, col, row; std::vector<HexSideRef> sides; };
    // 4 x 3 maps; location (col,row).
    const Case cases[] = {
        {2, 3, 0, {{3, 8}, {3, 16}, {3, 32}, {7, 32}}},                 // last column, top row: no E, NE
        {2, 0, 1, {{4, 8}, {4, 16}, {4, 32}, {9, 32}, {5, 16}, {1, 8}}},
        {1, 0, 2, {{8, 1}, {8, 2}, {8, 4}, {5, 1}, {9, 2}}},            // bottom row: no S
        {3, 3, 2, {{11, 64}, {11, 128}}},                               // corner: no E, S
    };
    for (const Case& c : cases) {
        Make(c.kind, 4, 3);
        SideChain got = ListHexSides(c.row * 4 + c.col);
        SideChain want = c.sides;
        auto less = [](const HexSideRef& x, const HexSideRef& y) { return std::pair(x.Owner, x.Bit) < std::pair(y.Owner, y.Bit); };
        std::sort(got.begin(), got.end(), less);
        std::sort(want.begin(), want.end(), less);
        EXPECT_EQ(got, want) << c.kind << " " << c.col << "," << c.row;
    }
}

TEST_F(SideRouter, EnclosedLocationsAreOpenedAndTheCheckEndsWhenNoneCanBe)
{
    // Every side of a 3 x 3 square map: the inner location's sides all face enclosed
    // neighbours; the others open until no further location can be opened.
    Make(3, 3, 3);
    SideChain chain;
    for (int h = 0; h < 9; ++h)
        for (const HexSideRef& s : ListHexSides(h))
            if (std::find(chain.begin(), chain.end(), s) == chain.end()) chain.push_back(s);
    const std::size_t all = chain.size();
    OpenEnclosedLocations(chain);
    EXPECT_LT(chain.size(), all);
    auto enclosed = [&](int h) {
        const SideChain sides = ListHexSides(h);
        return std::all_of(sides.begin(), sides.end(), [&](const HexSideRef& s) { return std::find(chain.begin(), chain.end(), s) != chain.end(); });
    };
    // What stays enclosed cannot be opened: each of its sides faces another enclosed location.
    for (int h = 0; h < 9; ++h) {
        if (!enclosed(h)) continue;
        for (int d : {2, 4, 6, 8}) {
            HexSideRef s;
            const int n = HexInDirection(h, d);
            if (GetOwnedSideBit(h, d, s)) {
                EXPECT_TRUE(n >= 0 && enclosed(n)) << h << " " << d;
            }
        }
    }
}

}  // namespace
