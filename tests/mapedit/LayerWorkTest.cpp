/*
 * Tests the layer store operations that the layer windows call, without any window. It covers
 * adding named layers, deleting and reordering them, merging layers of one kind, listing and
 * moving items by name or line type, replacing rotation symbols and setting layer fields. Calls
 * that change the map are expected to set MapModified to 1. Refused calls return -1 or false and
 * leave the layers as they were. Layers are added bottom first by the fixture's Add, and several
 * tests rewrite LayerDrawOrder directly to set up positions.
 */
#include "LayerTestMap.h"

#include "mapedit/Layer_work.h"

namespace {

using LayerWork = LayerTest;

TEST_F(LayerWork, AddedLayersAreNamedByTheirCountOfTheKind)
{
    Add(LayerSymbols, "Terrain");
    Add(LayerHexLines, "Roads");
    Add(LayerHexLines, "Rivers");
    Add(LayerText, "Names");
    struct Case { int kind; bool numberEvery; const char* name; };
    // The list window numbers every kind; the edit window leaves lines and sides plain.
    const Case cases[] = {{LayerSymbols, true, "Symbols 2"}, {LayerHexLines, true, "Hex Lines 3"},
                          {LayerHexSides, true, "Hex Sides"}, {LayerText, false, "Text 2"},
                          {LayerHexLines, false, "Hex Lines"}, {LayerHexSides, false, "Hex Sides"}};
    for (const Case& c : cases) {
        MapModified = 0;
        const int slot = AddNamedLayer(c.kind, c.numberEvery);
        ASSERT_GE(slot, 0);
        EXPECT_EQ(L(slot).LayerName, QLatin1String(c.name)) << c.kind << " " << c.numberEvery;
        EXPECT_EQ(LayerDrawOrder.back(), slot);
        EXPECT_EQ(MapModified, 1);
        // Each added layer is deleted again so the counts stay the same for the next case.
        DeleteLayerKeepOrder(slot);
    }
    // An elevation layer is not added this way, and -1 is returned.
    EXPECT_EQ(AddNamedLayer(LayerElevation, true), -1);
}

TEST_F(LayerWork, DeletingKeepsTheDesignersOrderAndNeverTheCurrentLayer)
{
    const int a = Add(LayerSymbols, "A"), b = Add(LayerSymbols, "B"), c = Add(LayerText, "C");
    LayerDrawOrder = {c, a, b};
    CurrentLayer = b;
    // The current layer is refused.
    EXPECT_FALSE(DeleteLayerKeepOrder(b));
    EXPECT_TRUE(DeleteLayerKeepOrder(a));
    // The remaining layers keep their relative order, with c below b.
    EXPECT_EQ(Order(), (std::vector<int>{c, b}));
    EXPECT_EQ(L(a).LayerType, LayerFree);
    EXPECT_EQ(MapModified, 1);
}

TEST_F(LayerWork, SwappingListedLayersRewritesTheOrderAndRefusesTheEnds)
{
    const int a = Add(LayerSymbols, "A"), b = Add(LayerSymbols, "B"), c = Add(LayerText, "C");
    std::vector<int> listed = ListedLayersTopFirst();
    // Listed top first, the reverse of the draw order.
    EXPECT_EQ(listed, (std::vector<int>{c, b, a}));
    EXPECT_FALSE(SwapListedLayers(listed, 0, -1));
    // Row indexes outside 0..2 are refused without marking the map.
    EXPECT_FALSE(SwapListedLayers(listed, 2, 3));
    EXPECT_EQ(MapModified, 0);
    EXPECT_TRUE(SwapListedLayers(listed, 0, 1));
    // Swapping rows 0 and 1 gives b, c, a top first, which is a, c, b bottom first.
    EXPECT_EQ(Order(), (std::vector<int>{a, c, b}));
    EXPECT_EQ(MapModified, 1);
}

TEST_F(LayerWork, MergeAppendsLocationByLocationKeepingDuplicates)
{
    const int a = Add(LayerSymbols, "A"), t = Add(LayerText, "T1"), b = Add(LayerSymbols, "B"), u = Add(LayerText, "T2");
    L(a).HexSymbolLists[3] = {5, 1};
    L(b).HexSymbolLists[3] = {5};
    L(t).HexTextLists[2] = {Text("Ford", 12)};
    L(u).HexTextLists[2] = {Text("Bridge", 8)};
    // Only the symbols layers are candidates, top first.
    EXPECT_EQ(MergeCandidatesOf(LayerSymbols), (std::vector<int>{b, a}));

    // Into an existing layer: a source that is the destination is skipped.
    EXPECT_EQ(MergeLayers(LayerSymbols, {a, b}, b, QString(), false), b);
    // b keeps its own 5 and then receives a's 5 and 1, duplicates included. a is untouched because
    // its sources are kept.
    EXPECT_EQ(L(b).HexSymbolLists[3], (std::vector<std::int32_t>{5, 5, 1}));
    EXPECT_EQ(L(a).HexSymbolLists[3], (std::vector<std::int32_t>{5, 1}));

    // Text entries arrive with every field.
    const int m = MergeLayers(LayerText, {t, u}, -1, QStringLiteral("Merge Layer"), false);
    ASSERT_GE(m, 0);
    EXPECT_EQ(L(m).LayerName, QStringLiteral("Merge Layer"));
    ASSERT_EQ(L(m).HexTextLists[2].size(), 2u);
    EXPECT_EQ(L(m).HexTextLists[2][0], Text("Ford", 12));
    EXPECT_EQ(L(m).HexTextLists[2][1], Text("Bridge", 8));
    // The order was a, t, b, u. The new layer takes t's place as the lower source, and t moves up
    // one.
    EXPECT_EQ(Order(), (std::vector<int>{a, m, t, b, u}));   // where the lower source stands
}

TEST_F(LayerWork, MergeWithNothingTickedMakesAnEmptyLayerOnTop)
{
    const int a = Add(LayerSymbols, "A"), b = Add(LayerHexLines, "L");
    LayerDrawOrder = {b, a};
    const int m = MergeLayers(LayerSymbols, {}, -1, QStringLiteral("Empty"), true);
    // With no sources, the new layer goes on top with a list for each of the twelve locations.
    EXPECT_EQ(Order(), (std::vector<int>{b, a, m}));
    EXPECT_EQ(L(m).HexSymbolLists.size(), 12u);
    EXPECT_EQ(MergeLayers(LayerSymbols, {a}, b, QString(), false), -1);   // a destination of another kind
}

TEST_F(LayerWork, MergeDeletingSourcesKeepsTheRestInOrderAndTheCurrentLayerValid)
{
    const int a = Add(LayerSymbols, "A"), e = Add(LayerElevation, "E"), b = Add(LayerSymbols, "B"), c = Add(LayerSymbols, "C");
    LayerDrawOrder = {c, e, a, b};
    CurrentLayer = a;
    L(a).HexSymbolLists[0] = {2};
    // With deletion on, a and b are freed after their items are copied into c.
    const int m = MergeLayers(LayerSymbols, {a, b}, c, QString(), true);
    EXPECT_EQ(m, c);
    EXPECT_EQ(Order(), (std::vector<int>{c, e}));
    // The current layer a was deleted, so the destination c becomes current.
    EXPECT_EQ(CurrentLayer, c);
    EXPECT_EQ(L(c).HexSymbolLists[0], (std::vector<std::int32_t>{2}));
    EXPECT_EQ(L(a).LayerType, LayerFree);
    EXPECT_EQ(L(b).LayerType, LayerFree);
}

// Into a new layer: it stands where the lowest source stood, whatever order the sources are
// ticked in; the layers between and above keep their places.
TEST_F(LayerWork, ANewMergedLayerStandsWhereTheLowestSourceStood)
{
    struct Case { bool topFirst, deleteSources; };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(testing::Message() << c.topFirst << " " << c.deleteSources);
        SetUp();
        const int a = Add(LayerSymbols, "A"), e = Add(LayerElevation, "E"), x = Add(LayerText, "X"),
                  b = Add(LayerSymbols, "B"), g = Add(LayerGrid, "G");
        LayerDrawOrder = {e, b, x, a, g};
        // Both tick orders are tried so the placement cannot depend on which source comes first.
        const std::vector<int> sources = c.topFirst ? std::vector<int>{a, b} : std::vector<int>{b, a};
        const int m = MergeLayers(LayerSymbols, sources, -1, QStringLiteral("M"), c.deleteSources);
        ASSERT_GE(m, 0);
        // b is the lower source, at position 1. With deletion, a and b vanish and m stands at 1.
        // Without it, m is inserted at 1 and pushes b up.
        EXPECT_EQ(Order(), c.deleteSources ? (std::vector<int>{e, m, x, g}) : (std::vector<int>{e, m, b, x, a, g}));
    }
}

TEST_F(LayerWork, ItemKindsAreListedOncePerNameOrType)
{
    const int s = Add(LayerSymbols, "S"), l = Add(LayerHexLines, "L"), t = Add(LayerText, "T");
    L(s).HexSymbolLists[0] = {7, 5};
    L(s).HexSymbolLists[4] = {12, 5, 3};
    L(l).HexLineLists[1] = {{1, 1, 0}, {0, 4, 0}};
    L(l).HexLineLists[2] = {{1, 0, 8}};
    L(t).HexTextLists[0] = {Text("Ford"), Text("Ford")};
    std::vector<int> values;
    QStringList names;
    ListLayerItemKinds(LayerSymbols, s, values, names);
    // 12 is left out because Woods is already listed. Kinds appear in the order first met,
    // location by location: 7, 5, then 3.
    EXPECT_EQ(values, (std::vector<int>{7, 5, 3}));
    EXPECT_EQ(names, (QStringList{"Woods", "Hill", "Sym 3"}));
    ListLayerItemKinds(LayerHexLines, l, values, names);
    // Lines are listed by their first field, which indexes LineDefs: 1 River, then 0 Road.
    EXPECT_EQ(values, (std::vector<int>{1, 0}));
    EXPECT_EQ(names, (QStringList{"River", "Road"}));
    ListLayerItemKinds(LayerText, t, values, names);
    // Text entries are listed one row each with value -1, so two Ford entries give two rows.
    EXPECT_EQ(values, (std::vector<int>{-1, -1}));
    EXPECT_EQ(names, (QStringList{"Ford", "Ford"}));
    ListLayerItemKinds(LayerText, s, values, names);   // a layer of another kind lists nothing
    EXPECT_TRUE(values.empty());
}

TEST_F(LayerWork, MovingSymbolsTakesEveryIndexOfTheNameAndOneCopyArrives)
{
    const int s = Add(LayerSymbols, "S"), d = Add(LayerSymbols, "D");
    L(s).HexSymbolLists[0] = {7, 5, 7};
    L(s).HexSymbolLists[4] = {12, 3};
    // Naming Woods moves every index with that name: two 7s at location 0 and the 12 at location 4
    // make 3.
    EXPECT_EQ(MoveLayerItems(LayerSymbols, s, d, {7}, {"Woods"}, true), 3);
    EXPECT_EQ(L(s).HexSymbolLists[0], (std::vector<std::int32_t>{5}));
    EXPECT_EQ(L(s).HexSymbolLists[4], (std::vector<std::int32_t>{3}));
    // Two 7s left location 0, but only one copy arrives.
    EXPECT_EQ(L(d).HexSymbolLists[0], (std::vector<std::int32_t>{7}));
    EXPECT_EQ(L(d).HexSymbolLists[4], (std::vector<std::int32_t>{12}));
    EXPECT_EQ(MapModified, 1);

    // Refused: the same layer, nothing chosen, a destination of another kind.
    const int t = Add(LayerText, "T");
    EXPECT_EQ(MoveLayerItems(LayerSymbols, s, s, {5}, {"Hill"}, true), -1);
    EXPECT_EQ(MoveLayerItems(LayerSymbols, s, d, {}, {}, true), -1);
    EXPECT_EQ(MoveLayerItems(LayerSymbols, s, t, {5}, {"Hill"}, true), -1);
    EXPECT_EQ(L(s).HexSymbolLists[0], (std::vector<std::int32_t>{5}));
    // Deleting needs no destination.
    EXPECT_EQ(MoveLayerItems(LayerSymbols, s, -1, {5}, {"Hill"}, false), 1);
    EXPECT_TRUE(L(s).HexSymbolLists[0].empty());
}

TEST_F(LayerWork, MovingLinesSidesAndTexts)
{
    const int l = Add(LayerHexLines, "L"), m = Add(LayerHexLines, "M");
    L(l).HexLineLists[1] = {{1, 1, 0}, {0, 4, 0}, {1, 1, 0}, {1, 2, 0}};
    // The three River lines leave, and the two identical {1, 1, 0} arrive as one.
    EXPECT_EQ(MoveLayerItems(LayerHexLines, l, m, {1}, {"River"}, true), 3);
    EXPECT_EQ(L(l).HexLineLists[1], (std::vector<hxline_struct>{{0, 4, 0}}));
    EXPECT_EQ(L(m).HexLineLists[1], (std::vector<hxline_struct>{{1, 1, 0}, {1, 2, 0}}));

    const int s = Add(LayerHexSides, "S"), z = Add(LayerHexSides, "Z");
    L(s).HexSideLists[5] = {{0, 1}, {1, 2}};
    // Only the side whose first field is 0 moves, so the count is 1.
    EXPECT_EQ(MoveLayerItems(LayerHexSides, s, z, {0}, {"Road"}, true), 1);
    EXPECT_EQ(L(z).HexSideLists[5], (std::vector<hxside_struct>{{0, 1}}));

    // Two "Ford" at one location go with one ticked row, moved or deleted.
    const int t = Add(LayerText, "T"), u = Add(LayerText, "U");
    L(t).HexTextLists[0] = {Text("Ford", 9), Text("Bridge"), Text("Ford", 11)};
    // Both Fords move and both arrive, each with its own size.
    EXPECT_EQ(MoveLayerItems(LayerText, t, u, {-1}, {"Ford"}, true), 2);
    EXPECT_EQ(L(t).HexTextLists[0], (std::vector<text_struct>{Text("Bridge")}));
    EXPECT_EQ(L(u).HexTextLists[0], (std::vector<text_struct>{Text("Ford", 9), Text("Ford", 11)}));
    EXPECT_EQ(MoveLayerItems(LayerText, u, -1, {-1}, {"Ford"}, false), 2);
    EXPECT_TRUE(L(u).HexTextLists[0].empty());
}

TEST_F(LayerWork, RotationSymbolsGoBackToTheSymbolTheyWereMadeFrom)
{
    const int s = Add(LayerSymbols, "S"), r = Add(LayerSymbols, "R");
    // With no symbols placed, nothing is replaced and the map is not marked.
    EXPECT_EQ(ReplaceRotationSymbols({s, r}), 0);
    EXPECT_EQ(MapModified, 0);
    // 20 -> 3 and 22 -> 13 (two digits read up to "-"); 21 names 1000, not a symbol: left alone.
    L(s).HexSymbolLists[0] = {20, 4, 21};
    L(r).HexSymbolLists[6] = {22, 20};
    // There are three replacements: 20 twice and 22 once.
    EXPECT_EQ(ReplaceRotationSymbols({s, r}), 3);
    EXPECT_EQ(L(s).HexSymbolLists[0], (std::vector<std::int32_t>{3, 4, 21}));
    EXPECT_EQ(L(r).HexSymbolLists[6], (std::vector<std::int32_t>{13, 3}));
    EXPECT_EQ(MapModified, 1);
}

TEST_F(LayerWork, LayerFieldsMarkTheMapOnlyWhenTheyChange)
{
    const int a = Add(LayerSymbols, "A");
    SetLayerName(a, QStringLiteral("A"));
    // Each call repeats the layer's current value, so none of them marks the map.
    SetLayerOn(a, L(a).LayerVisible != 0);
    SetLayerZoomRange(a, 0, 200);
    SetLayerDescription(a, QString());
    EXPECT_EQ(MapModified, 0);
    struct Step { void (*apply)(int); };
    const Step steps[] = {{[](int s) { SetLayerName(s, QStringLiteral("B")); }},
                          {[](int s) { SetLayerDescription(s, QStringLiteral("d")); }},
                          {[](int s) { SetLayerOn(s, false); }},
                          {[](int s) { SetLayerZoomRange(s, 50, 10); }}};
    // Each step changes one field and must mark the map on its own.
    for (const Step& st : steps) {
        MapModified = 0;
        st.apply(a);
        EXPECT_EQ(MapModified, 1);
    }
    // The zoom range is kept as given, 50 then 10.
    EXPECT_EQ(L(a).ZoomFromPercent, 50);
    EXPECT_EQ(L(a).ZoomToPercent, 10);
}

}  // namespace
