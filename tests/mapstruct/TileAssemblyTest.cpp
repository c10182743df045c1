#include "TileMapFixture.h"

#include "core/Hex_layout.h"
#include "core/Location_items.h"
#include "symbols/Map_checks.h"
#include "mapstruct/Tile_assembly.h"

#include <algorithm>
#include <functional>

namespace {

using TileAssembly = TileMapTest;

// A tile of the five content layers: every location's symbols {base + location}, elevation
// `elevation` everywhere, one road entry at location 0 and a text "t<base>" at location 1.
void FillTile(int cols, int rows, int base, int elevation, bool extraLayer = false)
{
    TileMapTest::Open(cols, rows);
    const int syms = TileMapTest::Add(LayerSymbols, QStringLiteral("Surface Terrain"));
    const int lines = TileMapTest::Add(LayerHexLines, QStringLiteral("Hex Lines"));
    TileMapTest::Add(LayerHexSides, QStringLiteral("Hex Sides"));
    const int elev = TileMapTest::Add(LayerElevation, QStringLiteral("Elevation"));
    const int text = TileMapTest::Add(LayerText, QStringLiteral("Text"));
    for (int k = 0; k < cols * rows; ++k) {
        TileMapTest::L(syms).HexSymbolLists[std::size_t(k)] = {base + k};
        TileMapTest::L(elev).HexElevations[std::size_t(k)] = elevation;
    }
    TileMapTest::L(lines).HexLineLists[0] = {hxline_struct{0, 0x10, 0}};
    text_struct t;
    t.Text = QStringLiteral("t%1").arg(base);
    t.FontSizes = {10};
    t.TextAnchors = {1};
    TileMapTest::L(text).HexTextLists[1] = {t};
    if (extraLayer) TileMapTest::Add(LayerSymbols, QStringLiteral("Overlay"));
}

TEST_F(TileAssembly, TwoTilesSideBySideMakeOneLayerPerTypeAndNameAndKeepTheMapFileName)
{
    for (int kind : {1, 2, 3}) {
        Grid(kind);
        FillTile(41, 31, 0, 5);
        const QString a = Save("a.qm3");
        FillTile(41, 31, 2000, 0, true);
        const QString b = Save("b.qm3");

        // The map shown before: its switches by name come back; elevation layers end switched off.
        Open(3, 3);
        L(Add(LayerHexLines, QStringLiteral("Hex Lines"))).LayerVisible = 0;
        L(Add(LayerElevation, QStringLiteral("Elevation"))).LayerVisible = 1;
        MapFileName = QStringLiteral("kept.qm3");
        TessellarMaps = {Rec(a, 0, 0, 41, 31), Rec(b, 41, 0, 41, 31)};
        ASSERT_TRUE(BuildTessellarMap(0, 0, 0)) << kind;

        EXPECT_EQ(MapData.MapCols, 82);
        EXPECT_EQ(MapData.MapRows, 31);
        EXPECT_EQ(MapData.MapHexCount, 82 * 31);
        EXPECT_EQ(MapFileName, QStringLiteral("kept.qm3"));
        EXPECT_EQ(TileSlotsLeft(), 0);
        ASSERT_EQ(LayerDrawOrder.size(), 6u) << kind;
        const int syms = Find(LayerSymbols, QStringLiteral("Surface Terrain"));
        const int lines = Find(LayerHexLines, QStringLiteral("Hex Lines"));
        const int elev = Find(LayerElevation, QStringLiteral("Elevation"));
        const int text = Find(LayerText, QStringLiteral("Text"));
        ASSERT_GE(syms, 0);
        ASSERT_GE(Find(LayerSymbols, QStringLiteral("Overlay")), 0);
        EXPECT_EQ(L(syms).HexSymbolLists[std::size_t(At(40, 30))], (map_ter_sym_struct{40 * 1 + 30 * 41}));
        EXPECT_EQ(L(syms).HexSymbolLists[std::size_t(At(41, 0))], (map_ter_sym_struct{2000}));
        EXPECT_EQ(L(syms).HexSymbolLists[std::size_t(At(81, 30))], (map_ter_sym_struct{2000 + 41 * 31 - 1}));
        EXPECT_EQ(L(lines).HexLineLists[std::size_t(At(41, 0))], (map_hexline_type_struct{{0, 0x10, 0}}));
        EXPECT_EQ(L(elev).HexElevations[std::size_t(At(40, 0))], 5);
        EXPECT_EQ(L(elev).HexElevations[std::size_t(At(41, 0))], 0);
        ASSERT_EQ(L(text).HexTextLists[std::size_t(At(42, 0))].size(), 1u);
        EXPECT_EQ(L(text).HexTextLists[std::size_t(At(42, 0))][0].Text, QStringLiteral("t2000"));
        EXPECT_EQ(L(lines).LayerVisible, 0);
        EXPECT_EQ(L(elev).LayerVisible, 0);
        EXPECT_EQ(L(syms).LayerVisible, 1);
    }
}

TEST_F(TileAssembly, ALaterTileReplacesOnlyWhereItHoldsSomething)
{
    Grid(2);
    FillTile(4, 4, 10, 5);
    const QString a = Save("a.qm3");
    Open(3, 3);
    const int syms = Add(LayerSymbols, QStringLiteral("Surface Terrain"));
    const int elev = Add(LayerElevation, QStringLiteral("Elevation"));
    L(syms).HexSymbolLists[0] = {90};
    L(elev).HexElevations[4] = 7;
    const QString b = Save("b.qm3");
    TessellarMaps = {Rec(a, 0, 0, 4, 4), Rec(b, 1, 1, 3, 3)};
    ASSERT_TRUE(BuildTessellarMap(0, 0, 0));
    const int s = Find(LayerSymbols, QStringLiteral("Surface Terrain"));
    const int e = Find(LayerElevation, QStringLiteral("Elevation"));
    EXPECT_EQ(L(s).HexSymbolLists[std::size_t(At(1, 1))], (map_ter_sym_struct{90}));
    EXPECT_EQ(L(s).HexSymbolLists[std::size_t(At(2, 1))], (map_ter_sym_struct{10 + 6}));
    EXPECT_EQ(L(e).HexElevations[std::size_t(At(2, 2))], 7);
    EXPECT_EQ(L(e).HexElevations[std::size_t(At(1, 1))], 5);
    EXPECT_EQ(L(e).HexElevations[std::size_t(At(3, 3))], 5);
}

TEST_F(TileAssembly, FlipAndMirrorMoveTheLayoutAndExchangeSymbolsForTheirVariants)
{
    // Symbols 10..21 have the variants flipped +30, mirrored +50, both +70.
    RotatedSymbols.assign(100, rotated_syms_struct{});
    for (int s = 10; s < 22; ++s) RotatedSymbols[std::size_t(s)] = {s + 30, s + 50, s + 70};
    // expected(column, row) of the map: the symbol there, -1 for an empty list.
    using Expect = std::function<int(int, int)>;
    const int C = 4, R = 3;
    auto orig = [](int c, int r) { return 10 + r * C + c; };
    struct Case { int kind, flip, mirror, rows; Expect expected; };
    const Case cases[] = {
        // Hex columns, flipped: rows exchanged, even columns one row lower, one row more.
        {1, 1, 0, 4, [&](int c, int r) {
             const int fr = c % 2 == 0 ? r - 1 : r;
             return fr < 0 || fr >= R ? -1 : orig(c, R - 1 - fr) + 30;
         }},
        // Hex columns, flipped and mirrored: the layout stays, the symbols take the both variant.
        {1, 1, 1, 3, [&](int c, int r) { return orig(c, r) + 70; }},
        {2, 1, 0, 3, [&](int c, int r) { return orig(c, R - 1 - r) + 30; }},
        {3, 1, 1, 3, [&](int c, int r) { return orig(c, r) + 70; }},
        // Mirrored: column C-2-j to j+1 on even rows and j on odd rows; the last column is lost.
        {3, 0, 1, 3, [&](int c, int r) {
             const int j = r % 2 == 0 ? c - 1 : c;
             return j < 0 || j > C - 2 ? -1 : orig(C - 2 - j, r) + 50;
         }},
        // Hex rows, flipped and mirrored: flipped, then mirrored.
        {2, 1, 1, 3, [&](int c, int r) {
             const int j = r % 2 == 0 ? c - 1 : c;
             return j < 0 || j > C - 2 ? -1 : orig(C - 2 - j, R - 1 - r) + 70;
         }},
    };
    for (const Case& k : cases) {
        Grid(k.kind);
        Open(C, R);
        const int syms = Add(LayerSymbols, QStringLiteral("Surface Terrain"));
        for (int i = 0; i < C * R; ++i) L(syms).HexSymbolLists[std::size_t(i)] = {orig(i % C, i / C)};
        const QString t = Save("t.qm3");
        TessellarMaps = {Rec(t, 0, 0, C, R, k.flip, k.mirror)};
        ASSERT_TRUE(BuildTessellarMap(0, 0, 0));
        ASSERT_EQ(MapData.MapRows, k.rows) << k.kind << k.flip << k.mirror;
        EXPECT_EQ(TessellarMaps[0].Rows, R);  // put back after the merge
        const int s = Find(LayerSymbols, QStringLiteral("Surface Terrain"));
        for (int r = 0; r < k.rows; ++r)
            for (int c = 0; c < C; ++c) {
                const int want = k.expected(c, r);
                const auto& got = L(s).HexSymbolLists[std::size_t(At(c, r))];
                EXPECT_EQ(got, want < 0 ? map_ter_sym_struct{} : map_ter_sym_struct{want})
                    << "kind " << k.kind << " flip " << k.flip << " mirror " << k.mirror << " at " << c << "," << r;
            }
    }
}

TEST_F(TileAssembly, LineMasksExchangeEveryDirectionBit)
{
    struct Case { std::uint8_t a, b, mirrorA, mirrorB, flipA, flipB; };
    const Case cases[] = {
        {0x04, 0x00, 0x00, 0x02, 0x40, 0x00},  // NE
        {0x10, 0x00, 0x00, 0x08, 0x10, 0x00},  // E
        {0x40, 0x00, 0x00, 0x20, 0x04, 0x00},  // SE
        {0x01, 0x00, 0x01, 0x00, 0x00, 0x80},  // N
        {0x00, 0x80, 0x00, 0x80, 0x01, 0x00},  // S
        {0x00, 0x02, 0x04, 0x00, 0x00, 0x20},  // NW
        {0x00, 0x08, 0x10, 0x00, 0x00, 0x08},  // W
        {0x00, 0x20, 0x40, 0x00, 0x00, 0x02},  // SW
        {0x14, 0x80, 0x00, 0x8A, 0x51, 0x00},  // NE + E, S
        {0x05, 0x20, 0x41, 0x02, 0x40, 0x82},  // N + NE, SW
    };
    for (const Case& c : cases) {
        std::uint8_t a = c.a, b = c.b;
        MirrorLineMasks(a, b);
        EXPECT_EQ(std::pair(int(a), int(b)), std::pair(int(c.mirrorA), int(c.mirrorB))) << int(c.a) << "/" << int(c.b);
        MirrorLineMasks(a, b);
        EXPECT_EQ(std::pair(int(a), int(b)), std::pair(int(c.a), int(c.b)));
        a = c.a;
        b = c.b;
        FlipLineMasks(a, b);
        EXPECT_EQ(std::pair(int(a), int(b)), std::pair(int(c.flipA), int(c.flipB))) << int(c.a) << "/" << int(c.b);
    }
}

TEST_F(TileAssembly, SidesMoveToTheOwnersOfTheirMirroredOrFlippedSides)
{
    Grid(2);
    const int C = 4, R = 4;
    auto tile = [&](const std::vector<std::pair<int, hxside_struct>>& entries) {
        Open(C, R);
        const int sides = Add(LayerHexSides, QStringLiteral("Hex Sides"));
        for (const auto& [k, e] : entries) L(sides).HexSideLists[std::size_t(k)].push_back(e);
        return Save("s.qm3");
    };
    auto sidesOf = [&]() {
        std::vector<std::pair<int, hxside_struct>> got;
        const int s = Find(LayerHexSides, QStringLiteral("Hex Sides"));
        for (int k = 0; k < MapData.MapHexCount; ++k)
            for (const hxside_struct& e : L(s).HexSideLists[std::size_t(k)]) got.emplace_back(k, e);
        return got;
    };
    using Entries = std::vector<std::pair<int, hxside_struct>>;
    // Mirrored: west at (1,1) (odd row) is laid at (1,1) and owned east of it; SW+NW at (2,1)
    // (even row) is laid at (2,2): SW becomes NW of the location below, NW becomes SW of the one
    // above; a SW on the last row goes off the tile.
    const QString m = tile({{1 * C + 1, {Wall, 16}}, {2 * C + 1, {Wall, 8 | 32}}, {3 * C + 1, {Wall, 8}}});
    TessellarMaps = {Rec(m, 0, 0, C, R, 0, 1)};
    ASSERT_TRUE(BuildTessellarMap(0, 0, 0));
    EXPECT_EQ(sidesOf(), (Entries{{1 * C + 2, {Wall, 16}}, {1 * C + 2, {Wall, 8}}, {3 * C + 2, {Wall, 32}}}));

    // Flipped: the rows exchange, SW and NW change bits in place (one entry), west stays.
    const QString f = tile({{0 * C + 1, {Wall, 8 | 16}}, {3 * C + 2, {River, 32}}});
    TessellarMaps = {Rec(f, 0, 0, C, R, 1, 0)};
    ASSERT_TRUE(BuildTessellarMap(0, 0, 0));
    EXPECT_EQ(sidesOf(), (Entries{{0 * C + 2, {River, 8}}, {3 * C + 1, {Wall, 32 | 16}}}));
}

TEST_F(TileAssembly, LocationsWithoutBaseTerrainTakeANeighboursTerrainShadingAndElevation)
{
    Grid(2);
    struct Case { bool shadingLayer; std::vector<int> neighbour; std::vector<int> neighbourShade; std::vector<int> filled, shade; int elevation; };
    const Case cases[] = {
        {true, {96, 3}, {55}, {3}, {55}, 9},       // Marsh (96) beside one other: the other
        {true, {96}, {55}, {96}, {55}, 9},         // 96 alone is a candidate
        {true, {2}, {}, {2}, {77}, 9},             // no shading beside: the location's stays
        {false, {2}, {55}, {}, {77}, 0},           // without "Elevation Shading" nothing happens
    };
    for (const Case& c : cases) {
        Open(3, 1);
        const int syms = Add(LayerSymbols, QStringLiteral("Surface Terrain"));
        const int shade = c.shadingLayer ? Add(LayerSymbols, QStringLiteral("ELEVATION shading"))
                                         : Add(LayerSymbols, QStringLiteral("Shades"));
        const int elev = Add(LayerElevation, QStringLiteral("Elevation"));
        L(syms).HexSymbolLists[1] = {c.neighbour.begin(), c.neighbour.end()};
        L(syms).HexSymbolLists[0] = {40};  // no base terrain: replaced by the one picked
        L(shade).HexSymbolLists[1] = {c.neighbourShade.begin(), c.neighbourShade.end()};
        L(shade).HexSymbolLists[0] = {77};
        L(elev).HexElevations[1] = 9;
        FillNullTerrain();
        const std::vector<int> want = c.filled.empty() ? std::vector<int>{40} : c.filled;
        EXPECT_EQ(std::vector<int>(L(syms).HexSymbolLists[0].begin(), L(syms).HexSymbolLists[0].end()), want);
        EXPECT_EQ(std::vector<int>(L(shade).HexSymbolLists[0].begin(), L(shade).HexSymbolLists[0].end()), c.shade);
        EXPECT_EQ(L(elev).HexElevations[0], c.elevation);
        EXPECT_EQ(CurrentLayer, -1);
    }
}

TEST_F(TileAssembly, ATileThatCannotBeReadAddsNothingAndLeavesNoSlot)
{
    Grid(2);
    FillTile(3, 3, 10, 5);
    const QString a = Save("a.qm3");
    FillTile(3, 3, 50, 6, true);
    const QString b = Save("b.qm3");
    // Cut among its layers: the layers read before the cut were already in slots.
    QByteArray bytes = QelTest::ReadAll(b);
    ASSERT_TRUE(QelTest::WriteAll(b, bytes.left(bytes.size() / 2)));
    TessellarMaps = {Rec(a, 0, 0, 3, 3), Rec(b, 3, 0, 3, 3)};
    AnswerMessages(1);
    ASSERT_TRUE(BuildTessellarMap(0, 0, 0));
    EXPECT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(MapData.MapCols, 6);  // the size stays that of the records
    EXPECT_EQ(TileSlotsLeft(), 0);
    EXPECT_EQ(LayerDrawOrder.size(), 5u);
    const int s = Find(LayerSymbols, QStringLiteral("Surface Terrain"));
    EXPECT_TRUE(L(s).HexSymbolLists[std::size_t(At(3, 0))].empty());
    EXPECT_EQ(L(s).HexSymbolLists[std::size_t(At(2, 0))], (map_ter_sym_struct{12}));
}

TEST_F(TileAssembly, ATileWithAStoredOnlyImageLayerMergesItsOtherLayers)
{
    Grid(2);
    FillTile(3, 3, 10, 5);
    const int stored = NewImageLayer();
    ASSERT_GE(stored, 0);
    L(stored).LayerType = LayerStoredImage;
    L(stored).LayerName = QStringLiteral("Stored Pictures");
    LayerDrawOrder.push_back(stored);
    const QString a = Save("a.qm3");
    MapFileName = a;
    EXPECT_EQ(LoadMapLayersForMerge(), 1);
    FreeTileSlots();

    TessellarMaps = {Rec(a, 0, 0, 3, 3)};
    ASSERT_TRUE(BuildTessellarMap(0, 0, 0));
    EXPECT_TRUE(Dialogs::Asked().empty());
    EXPECT_EQ(TileSlotsLeft(), 0);
    const int s = Find(LayerSymbols, QStringLiteral("Surface Terrain"));
    ASSERT_GE(s, 0);
    EXPECT_EQ(L(s).HexSymbolLists[std::size_t(At(2, 2))], (map_ter_sym_struct{18}));
    EXPECT_EQ(Find(LayerStoredImage, QStringLiteral("Stored Pictures")), -1);  // it carries nothing to merge
}

TEST_F(TileAssembly, ASizeTheMapCannotHaveOrNoPlacedTileChangesNothing)
{
    Grid(2);
    FillTile(41, 31, 0, 5);
    const QString a = Save("a.qm3");
    const std::vector<std::int32_t> order = LayerDrawOrder;
    MapFileName = QStringLiteral("open.qm3");
    TessellarMaps = {Rec(a, 0, 0, 41, 31), Rec(a, 62000, 0, 41, 31)};
    AnswerMessages(1);
    EXPECT_FALSE(BuildTessellarMap(1, 1, 1));
    EXPECT_EQ(Captions(), (std::vector<QString>{QStringLiteral("Error")}));
    TessellarMaps = {Rec(a, 63000, 63000, 41, 31)};
    EXPECT_FALSE(BuildTessellarMap(1, 1, 1));
    EXPECT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(LayerDrawOrder, order);
    EXPECT_EQ(MapData.MapCols, 41);
    EXPECT_EQ(MapFileName, QStringLiteral("open.qm3"));
}

TEST_F(TileAssembly, ComponentAtHexTakesTheLastCoveringTileElseTheFirst)
{
    Open(6, 4);
    TessellarMaps = {Rec("a", 0, 0, 4, 4), Rec("b", 2, 0, 4, 2), Rec("c", 63000, 63000, 6, 4)};
    EXPECT_EQ(ComponentAtHex(At(0, 0)), 0);
    EXPECT_EQ(ComponentAtHex(At(3, 1)), 1);
    EXPECT_EQ(ComponentAtHex(At(3, 2)), 0);
    EXPECT_EQ(ComponentAtHex(At(5, 3)), 0);  // covered by none
}

// FNV-1a over what the assembled map holds: the draw order, every layer's name, type and lists.
struct MapDigest {
    std::uint64_t h = 1469598103934665603ull;
    void Add(std::int64_t v)
    {
        for (int i = 0; i < 8; ++i) {
            h ^= std::uint64_t(v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
};

std::uint64_t DigestOfMap()
{
    MapDigest d;
    d.Add(MapData.MapCols);
    d.Add(MapData.MapRows);
    for (std::int32_t s : LayerDrawOrder) {
        const layer_struct& l = TileMapTest::L(s);
        d.Add(s);
        d.Add(l.LayerType);
        d.Add(l.LayerVisible);
        for (QChar c : l.LayerName) d.Add(c.unicode());
        for (const auto& list : l.HexSymbolLists) {
            d.Add(-1);
            for (std::int32_t v : list) d.Add(v);
        }
        for (const auto& list : l.HexLineLists) {
            d.Add(-2);
            for (const hxline_struct& e : list) d.Add(e.LineType << 16 | e.MaskA << 8 | e.MaskB);
        }
        for (const auto& list : l.HexSideLists) {
            d.Add(-3);
            for (const hxside_struct& e : list) d.Add(e.SideType << 8 | e.SideBits);
        }
        for (std::int32_t v : l.HexElevations) d.Add(v);
        for (const auto& list : l.HexTextLists) d.Add(std::int64_t(list.size()));
    }
    return d.h;
}

// Nine tiles of three seeded kinds (some mirrored or flipped), dense with lines and sides near
// their edges and with locations lacking base terrain, assembled with every step: the digest of
// what is built and the next play number pin the result, the order the seams are visited in and
// every random number drawn.
TEST_F(TileAssembly, ASeededAssemblyOfNineTilesBuildsTheSameMapEveryTime)
{
    struct Case { int kind; std::uint64_t digest; int nextRandom; };
    const Case cases[] = {
        {1, 10341874214217022439ull, 15993},
        {2, 16576742428050313456ull, 24830},
        {3, 4834295627296802393ull, 3236},
    };
    constexpr int C = 14, R = 12;
    for (const Case& c : cases) {
        Grid(c.kind);
        std::uint32_t seed = 12345u + std::uint32_t(c.kind);
        auto next = [&](int n) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 8) % std::uint32_t(n));
        };
        // Most picks fall within three cells of an edge.
        auto nearEdge = [&](int n) { return next(3) == 0 ? next(n) : (next(2) == 0 ? next(3) : n - 1 - next(3)); };
        const std::vector<int> sideBits = c.kind == 1 ? std::vector<int>{1, 2, 4, 3} : c.kind == 2 ? std::vector<int>{8, 16, 32, 24} : std::vector<int>{64, 128, 192};
        std::vector<QString> tiles;
        for (int t = 0; t < 3; ++t) {
            Open(C, R);
            const int syms = Add(LayerSymbols, QStringLiteral("Surface Terrain"));
            const int shade = Add(LayerSymbols, QStringLiteral("Elevation Shading"));
            const int elev = Add(LayerElevation, QStringLiteral("Elevation"));
            const int lines = Add(LayerHexLines, QStringLiteral("Hex Lines"));
            const int sides = Add(LayerHexSides, QStringLiteral("Hex Sides"));
            const int sides2 = Add(LayerHexSides, QStringLiteral("Banks"));
            for (int k = 0; k < C * R; ++k) {
                const int pick = next(10);
                L(syms).HexSymbolLists[std::size_t(k)] = {pick == 0 ? 40 : (pick == 1 ? 96 : 1 + pick % 3)};
                L(shade).HexSymbolLists[std::size_t(k)] = {50 + next(5)};
                L(elev).HexElevations[std::size_t(k)] = next(4);
            }
            std::vector<int> n;
            for (int i = 0; i < 45; ++i) {
                const int k = At(nearEdge(C), nearEdge(R));
                GetHexNeighbours(k, n);
                const int m = n[std::size_t(next(int(n.size())))];
                if (m >= 0 && m != k) AddHexLineBetween(k, m, next(8), lines);
            }
            for (int i = 0; i < 45; ++i) {
                const int k = At(nearEdge(C), nearEdge(R));
                const int type = next(8);
                AddHexSide(k, type, sideBits[std::size_t(next(int(sideBits.size())))], next(3) == 0 ? sides2 : sides, false);
            }
            tiles.push_back(Save(QStringLiteral("seeded%1.qm3").arg(t)));
        }
        TessellarMaps.clear();
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                const int t = (x + 2 * y) % 3;
                TessellarMaps.push_back(Rec(tiles[std::size_t(t)], x * C, y * R, C, R, x == 1 && y == 2, x == 2 && y == 1));
            }
        SeedPlayRandom(7);
        ASSERT_TRUE(BuildTessellarMap(1, 1, 1)) << c.kind;
        EXPECT_EQ(TileSlotsLeft(), 0);
        EXPECT_EQ(DigestOfMap(), c.digest) << "grid kind " << c.kind;
        EXPECT_EQ(PlayRandomRaw(), c.nextRandom) << "grid kind " << c.kind;
    }
}

// One file placed several times, some placements flipped or mirrored, builds the map that as many
// copies of the file, one for each placement, build: what one placement does to the layers it
// takes reaches no other placement of the file.
TEST_F(TileAssembly, AFilePlacedSeveralTimesBuildsWhatAsManyCopiesOfItBuild)
{
    constexpr int C = 6, R = 5;
    // Without texts, the placements as the file is copy its lists straight from the layers kept:
    // those tiles hold a grid layer too, and two symbols layers of one name.
    struct Case { int kind, flip, mirror; bool texts; };
    const Case cases[] = {{1, 1, 0, true},  {1, 0, 1, true},  {2, 1, 0, true},  {2, 1, 1, true},
                          {3, 0, 1, true},  {3, 1, 1, true},  {1, 0, 0, false}, {2, 1, 0, false},
                          {2, 0, 0, false}, {3, 0, 1, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << k.kind << " flip " << k.flip << " mirror " << k.mirror << " texts " << k.texts);
        Grid(k.kind);
        // The changed placement first, between and last; the others as the file is.
        auto layout = [&](auto fileOf) {
            TessellarMaps.clear();
            for (int i = 0; i < 5; ++i) {
                const bool changed = i == 0 || i == 2 || i == 4;
                TessellarMaps.push_back(Rec(fileOf(i), i * C, 0, C, R, changed ? k.flip : 0, changed ? k.mirror : 0));
            }
        };
        std::vector<QString> own;
        for (int i = 0; i < 6; ++i) {
            FillTile(C, R, 10, 3);
            if (!k.texts) {
                DeleteLayer(Find(LayerText, QStringLiteral("Text")));
                Add(LayerGrid, QStringLiteral("Grid"));
                L(Add(LayerSymbols, QStringLiteral("Surface Terrain"))).HexSymbolLists[std::size_t(At(1, 3))] = {7, 8};
            }
            L(Find(LayerHexSides, QStringLiteral("Hex Sides"))).HexSideLists[std::size_t(At(2, 2))] = {{Wall, 0xff}};
            L(Find(LayerHexLines, QStringLiteral("Hex Lines"))).HexLineLists[std::size_t(At(3, 1))] = {{Road, 0x55, 0xaa}};
            own.push_back(Save(QStringLiteral("own%1.qm3").arg(i)));  // the last: the one placed five times
        }
        layout([&](int i) { return own[std::size_t(i)]; });
        ASSERT_TRUE(BuildTessellarMap(0, 1, 0));
        const std::uint64_t want = DigestOfMap();

        layout([&](int) { return own[5]; });
        ASSERT_TRUE(BuildTessellarMap(0, 1, 0));
        EXPECT_EQ(TileSlotsLeft(), 0);
        EXPECT_EQ(DigestOfMap(), want);
    }
}

// The filling of empty locations worked out plainly, as the assembly did it before its symbol
// table: every neighbour's base terrain listed afresh by core/Map_checks, symbol by symbol.
void FillNullTerrainPlainly()
{
    CurrentLayer = -1;
    int shading = -1, elevation = -1;
    for (std::int32_t s : LayerDrawOrder) {
        const layer_struct& l = TileMapTest::L(s);
        if (l.OwnerTag != 1) continue;
        if (shading < 0 && l.LayerType == LayerSymbols && l.LayerName.toUpper() == QLatin1String("ELEVATION SHADING")) shading = s;
        if (elevation < 0 && l.LayerType == LayerElevation && l.LayerName == QLatin1String("Elevation")) elevation = s;
    }
    if (shading < 0 || elevation < 0) return;
    std::vector<int> none, neighbours, layers, symbolLayers;
    std::vector<std::int32_t> symbols;
    for (int h = 0; h < MapData.MapHexCount; ++h) {
        layers.clear();
        if (ListBaseTerrainInHex(h, layers, symbols, symbolLayers) > 0) continue;
        struct Candidate { std::int32_t symbol; int neighbour, layer; };
        std::vector<Candidate> candidates;
        GetHexNeighbours(h, neighbours);
        for (int n : neighbours) {
            if (n < 0 || n >= MapData.MapHexCount) continue;
            layers.clear();
            const int found = ListBaseTerrainInHex(n, layers, symbols, symbolLayers);
            const auto with96 = std::count(symbols.begin(), symbols.end(), 96);
            for (int i = 0; i < found; ++i)
                if (!(found == 2 && with96 == 1 && symbols[std::size_t(i)] == 96))
                    candidates.push_back({symbols[std::size_t(i)], n, symbolLayers[std::size_t(i)]});
        }
        if (candidates.empty()) continue;
        const Candidate pick = candidates[std::size_t(PlayRandom(int(candidates.size())))];
        TileMapTest::L(pick.layer).HexSymbolLists[std::size_t(h)] = {pick.symbol};
        auto& shade = TileMapTest::L(shading).HexSymbolLists;
        if (!shade[std::size_t(pick.neighbour)].empty()) shade[std::size_t(h)] = {shade[std::size_t(pick.neighbour)].front()};
        auto& elev = TileMapTest::L(elevation).HexElevations;
        elev[std::size_t(h)] = elev[std::size_t(pick.neighbour)];
    }
}

// Tiles with about one location in ten empty and as many more without base terrain (symbols
// that are none, or that the set does not have), base terrain in two symbols layers (some
// locations holding two, some "Marsh" (96) beside another), shading missing here and there: the assembly fills them exactly as the plain working does, random numbers included.
TEST_F(TileAssembly, EmptyLocationsAreFilledAsThePlainWorkingFillsThem)
{
    constexpr int C = 12, R = 9;
    for (int kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        Grid(kind);
        std::uint32_t seed = 99u + std::uint32_t(kind);
        auto next = [&](int n) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 8) % std::uint32_t(n));
        };
        std::vector<QString> tiles;
        for (int t = 0; t < 2; ++t) {
            Open(C, R);
            const int syms = Add(LayerSymbols, QStringLiteral("Surface Terrain"));
            const int shade = Add(LayerSymbols, QStringLiteral("Elevation Shading"));
            const int more = Add(LayerSymbols, QStringLiteral("Ground"));
            const int elev = Add(LayerElevation, QStringLiteral("Elevation"));
            static const std::vector<std::int32_t> lists[] = {{}, {}, {40}, {1}, {2}, {3, 40}, {96}, {96, 2}, {96, 96}, {150}, {1, 2}};
            for (int k = 0; k < C * R; ++k) {
                const int pick = next(20);
                if (pick < 11) L(syms).HexSymbolLists[std::size_t(k)] = {lists[pick].begin(), lists[pick].end()};
                if (pick >= 11) L(syms).HexSymbolLists[std::size_t(k)] = {1 + next(3)};
                if (next(6) == 0) L(more).HexSymbolLists[std::size_t(k)] = {next(2) == 0 ? 96 : 3};
                if (next(5) != 0) L(shade).HexSymbolLists[std::size_t(k)] = {50 + next(5)};
                L(elev).HexElevations[std::size_t(k)] = next(4);
            }
            tiles.push_back(Save(QStringLiteral("empties%1.qm3").arg(t)));
        }
        TessellarMaps.clear();
        for (int x = 0; x < 3; ++x) TessellarMaps.push_back(Rec(tiles[std::size_t(x % 2)], x * C, 0, C, R, x == 1, x == 2));

        SeedPlayRandom(5);
        ASSERT_TRUE(BuildTessellarMap(0, 0, 0));
        FillNullTerrainPlainly();
        const std::uint64_t want = DigestOfMap();
        const int wantNext = PlayRandomRaw();

        SeedPlayRandom(5);
        ASSERT_TRUE(BuildTessellarMap(1, 0, 0));
        EXPECT_EQ(DigestOfMap(), want);
        EXPECT_EQ(PlayRandomRaw(), wantNext);
    }
}

}  // namespace
