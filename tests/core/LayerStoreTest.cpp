/*
 * Tests the global layer store. MapLayers holds layer slots, LayerDrawOrder lists the slots that
 * are drawn, and CurrentLayer names the one being edited. The tests check slot reuse, one creator
 * per layer type, lookups and counts, deletion, deep copies, default layers from a configuration,
 * elevation lookup, the map-size limit, and image layers with their masks and shared decoded
 * pictures. The fixture resets layer and view state and sets a 10 by 8 map, so each per-location
 * list has 80 entries. The TextLists tests at the end check the revision number and the change
 * tracking of the text-list container.
 */
#include "QelTest.h"
#include "core/Layer_store.h"
#include "core/Program_folders.h"
#include "platform/Dialogs.h"
#include "symbols/Symbol_sets.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QImage>

namespace {

class LayerStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetLayerStoreGlobals();
        ResetViewStateGlobals();
        QelTest::SetMapSize(10, 8);
    }
    void TearDown() override
    {
        ResetLayerStoreGlobals();
        ResetViewStateGlobals();
    }
    // Returns a slot by reference so a test can set fields that the store then reads.
    static layer_struct& L(int slot) { return MapLayers[static_cast<std::size_t>(slot)]; }
};

TEST_F(LayerStore, FreeSlotsAreReusedAndReset)
{
    // An empty store hands out slots 0, 1 and 2 in turn.
    const int a = NewSymbolsLayer();
    const int b = NewHexLinesLayer();
    const int c = NewTextLayer();
    ASSERT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{0, 1, 2}));
    L(1).OwnerTag = -1;
    L(1).GridSymbol = 4;
    L(1).ZoomToPercent = 50;
    // Freeing keeps the slot in the array but sets type 0, names it "NULL" and drops its lists,
    // which lets AllocLayerSlot reuse it.
    FreeLayer(1);
    EXPECT_EQ(L(1).LayerType, 0);
    EXPECT_EQ(L(1).LayerName, QStringLiteral("NULL"));
    EXPECT_TRUE(L(1).HexLineLists.empty());

    // Reuse gives the slot start values: no name, grid symbol -1, zoom 0 to 200 and owner tag 0,
    // which undoes the values set before FreeLayer.
    EXPECT_EQ(AllocLayerSlot(), 1);   // [symbols, free, text]
    EXPECT_EQ(L(1).LayerName, QString());
    EXPECT_EQ(L(1).GridSymbol, -1);
    EXPECT_EQ(L(1).ZoomFromPercent, 0);
    EXPECT_EQ(L(1).ZoomToPercent, 200);
    EXPECT_EQ(L(1).OwnerTag, 0);
    EXPECT_EQ(L(1).LayerType, 0);      // not typed yet
    // Giving slot 1 a type takes it, so the next allocation appends a new slot.
    L(1).LayerType = LayerSymbols;
    EXPECT_EQ(AllocLayerSlot(), 3);   // no free slot: the old length
    EXPECT_EQ(MapLayers.size(), 4u);
    EXPECT_TRUE(LayerDrawOrder.empty());   // creators never enter the draw order
}

TEST_F(LayerStore, CreatorsSetTypeNameAndSizeOnlyTheirOwnLists)
{
    struct Case {
        int (*make)();
        int type;
        const char* name;
    };
    const Case cases[] = {
        {NewSymbolsLayer, 1, "Symbols"}, {NewHexLinesLayer, 2, "Hex Lines"}, {NewHexSidesLayer, 3, "Hex Sides"},
        {NewElevationLayer, 4, "Elevations"}, {NewTextLayer, 5, "Text"}, {NewGridLayer, 6, "Grid"},
        {NewImageLayer, 7, "Image Layer"},
    };
    // Each creator sets its type, visibility 1 and FromDefaultConfig 0, and sizes only the
    // per-location list of its own type, to all 80 locations.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int s = c.make();
        const layer_struct& l = L(s);
        EXPECT_EQ(l.LayerType, c.type);
        EXPECT_EQ(l.LayerVisible, 1);
        EXPECT_EQ(l.FromDefaultConfig, 0);
        EXPECT_EQ(l.LayerName, QString::fromLatin1(c.name));
        EXPECT_EQ(l.HexSymbolLists.size(), c.type == 1 ? 80u : 0u);
        EXPECT_EQ(l.HexLineLists.size(), c.type == 2 ? 80u : 0u);
        EXPECT_EQ(l.HexSideLists.size(), c.type == 3 ? 80u : 0u);
        EXPECT_EQ(l.HexElevations.size(), c.type == 4 ? 80u : 0u);
        EXPECT_EQ(l.HexTextLists.size(), c.type == 5 ? 80u : 0u);
        EXPECT_EQ(l.GridSymbol, -1);
    }
}

TEST_F(LayerStore, ObjectsLayerIsNumberedAfterTheOrderedOnesAndGetsItsHeaderObject)
{
    // The number in the name counts the objects layers already in the draw order, plus one; the
    // argument sets the header object's zoom level, as the third call with 3 shows.
    LayerDrawOrder.push_back(NewObjectsLayer(0));
    LayerDrawOrder.push_back(NewObjectsLayer(1));
    EXPECT_EQ(L(0).LayerName, QStringLiteral("Objects 1"));
    EXPECT_EQ(L(1).LayerName, QStringLiteral("Objects 2"));
    const int s = NewObjectsLayer(3);
    const layer_struct& l = L(s);
    EXPECT_EQ(l.LayerName, QStringLiteral("Objects 3"));
    EXPECT_EQ(l.ZoomFromPercent, 1);
    EXPECT_EQ(l.ZoomToPercent, 200);
    ASSERT_EQ(l.LayerObjects.size(), 1u);
    // Each objects layer starts with one header object of kind -1 that carries the zoom level and
    // its sized lists.
    const vectortype_struct& o = l.LayerObjects[0];
    EXPECT_EQ(o.VecKind, -1);
    EXPECT_EQ(o.VecZoomLevel, 3);
    EXPECT_EQ(o.VecLeft.size(), 2u);
    EXPECT_EQ(o.VecBottom.size(), 2u);
    EXPECT_EQ(o.PenWidths.size(), 2u);
    EXPECT_EQ(o.FontSizes.size(), 16u);   // 2 * 3 + 10

    // Freeing drops the objects along with the rest of the layer.
    FreeLayer(s);
    EXPECT_TRUE(L(s).LayerObjects.empty());
}

TEST_F(LayerStore, GetOrCreateLayerPrefersCurrentThenTopMostThenMakesOneOnTop)
{
    const int text = NewTextLayer();
    LayerDrawOrder = {text};
    CurrentLayer = text;

    // No hex-lines layer exists yet, so one is made and added at the end of the draw order.
    const int lines = GetOrCreateLayer(LayerHexLines);
    EXPECT_EQ(L(lines).LayerName, QStringLiteral("Hex Lines"));
    EXPECT_EQ(LayerDrawOrder, (std::vector<int>{text, lines}));
    // Asked again, the call returns the layer now in the order and makes no second one.
    EXPECT_EQ(GetOrCreateLayer(LayerHexLines), lines);
    EXPECT_EQ(LayerDrawOrder.size(), 2u);

    // the current layer wins over the top-most one
    const int lines2 = NewHexLinesLayer();
    LayerDrawOrder.insert(LayerDrawOrder.begin(), lines2);
    // CurrentLayer is the text layer, so of the two hex-lines layers the one last in the draw
    // order wins over lines2 at the front.
    EXPECT_EQ(GetOrCreateLayer(LayerHexLines), lines);   // top-most
    CurrentLayer = lines2;
    EXPECT_EQ(GetOrCreateLayer(LayerHexLines), lines2);
    // For text, CurrentLayer is a hex-lines layer, so the text layer is found through the order
    // instead.
    EXPECT_EQ(GetOrCreateLayer(LayerText), text);

    // image layers are never made here
    const auto count = MapLayers.size();
    EXPECT_EQ(GetOrCreateLayer(LayerImage), -1);
    EXPECT_EQ(GetOrCreateLayer(LayerStoredImage), -1);
    EXPECT_EQ(MapLayers.size(), count);

    BaseZoomLevel = 2;
    // A new objects layer takes BaseZoomLevel for its header object and goes last in the draw
    // order.
    const int obj = GetOrCreateObjectsLayer();
    EXPECT_EQ(L(obj).LayerType, LayerObjects);
    EXPECT_EQ(L(obj).LayerObjects.at(0).VecZoomLevel, 2);
    EXPECT_EQ(LayerDrawOrder.back(), obj);
}

TEST_F(LayerStore, FindCountAndListLayersOfAType)
{
    const int s0 = NewSymbolsLayer();
    const int img = NewImageLayer();
    const int s2 = NewSymbolsLayer();
    const int stored = NewImageLayer();
    L(stored).LayerType = LayerStoredImage;
    const int s4 = NewSymbolsLayer();   // not in the draw order
    LayerDrawOrder = {s2, img, s0};
    std::vector<int> found;
    // The return is s0, the lowest ordered slot of the type; found holds the ordered slots in slot
    // order, not draw order, and leaves out s4, which is not ordered.
    EXPECT_EQ(FindLayersOfType(LayerSymbols, found), s0);
    EXPECT_EQ(found, (std::vector<int>{s0, s2}));
    EXPECT_EQ(CountOrderedLayersOfType(LayerSymbols), 2);
    // With no layer of the type the return is -1 and found is cleared.
    EXPECT_EQ(FindLayersOfType(LayerText, found), -1);
    EXPECT_TRUE(found.empty());
    // Both image types count as image layers, the stored one too, although it is not in the draw
    // order.
    EXPECT_EQ(ListImageLayers(found), 2);
    EXPECT_EQ(found, (std::vector<int>{img, stored}));
    (void)s4;
}

TEST_F(LayerStore, DeleteLayerRebuildsTheOrderBySlot)
{
    NewSymbolsLayer();
    NewTextLayer();
    NewHexLinesLayer();
    LayerDrawOrder = {2, 0, 1};
    // Slot 2 is freed but stays in the array, and the draw order {2, 0, 1} becomes {0, 1}.
    DeleteLayer(2);
    EXPECT_EQ(LayerDrawOrder, (std::vector<int>{0, 1}));
    EXPECT_EQ(L(2).LayerType, 0);
    DeleteLayer(7);   // outside the array: nothing
    EXPECT_EQ(MapLayers.size(), 3u);
}

TEST_F(LayerStore, EditableInModeFollowsTheToolPairs)
{
    const int sym = NewSymbolsLayer();
    const int lines = NewHexLinesLayer();
    const int sides = NewHexSidesLayer();
    const int elev = NewElevationLayer();
    const int text = NewTextLayer();
    struct Case {
        int slot, mode;
        bool editable;
    };
    // Per these cases: symbols are editable in modes 1 and 3, hex lines in 7, hex sides in 8, and
    // elevations in 10 and 11. Text is editable in modes -1, 0 and 4 but not in 7. An unknown mode
    // or a slot outside the array gives false.
    const Case cases[] = {
        {text, 7, false}, {text, 0, true},   {text, -1, true}, {sym, 1, true},    {sym, 3, true},
        {sym, 4, false},  {text, 4, true},   {lines, 7, true}, {sides, 8, true},  {lines, 8, false},
        {elev, 10, true}, {elev, 11, true},  {elev, 1, false}, {sym, 200, false}, {99, 0, false},
        {-1, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsLayerEditableInMode(c.slot, c.mode), c.editable) << "slot " << c.slot << " mode " << c.mode;
    // Called without a mode, the check uses DesignMode.
    DesignMode = 7;
    EXPECT_TRUE(IsLayerEditableInMode(lines));
    EXPECT_FALSE(IsLayerEditableInMode(text));
}

TEST_F(LayerStore, AppendLayerContentsNeedsTheSameTypeAndAppendsPerLocation)
{
    const int a = NewSymbolsLayer();
    const int b = NewSymbolsLayer();
    const int t = NewTextLayer();
    L(a).HexSymbolLists[3] = {1, 2};
    L(b).HexSymbolLists[3] = {9};
    // A symbols layer cannot go onto a text layer, so the call returns -1 and both layers keep
    // their lists.
    EXPECT_EQ(AppendLayerContents(a, t), -1);
    EXPECT_TRUE(L(t).HexTextLists[3].empty());
    EXPECT_EQ(L(a).HexSymbolLists[3], (std::vector<std::int32_t>{1, 2}));
    // The source lists go after the destination's own entries, location by location: 9, then 1 and
    // 2.
    EXPECT_EQ(AppendLayerContents(a, b), 1);
    EXPECT_EQ(L(b).HexSymbolLists[3], (std::vector<std::int32_t>{9, 1, 2}));
    EXPECT_EQ(AppendLayerContents(a, a), 1);   // onto itself: doubled once
    EXPECT_EQ(L(a).HexSymbolLists[3], (std::vector<std::int32_t>{1, 2, 1, 2}));
    EXPECT_EQ(AppendLayerContents(a, 42), -1);
}

TEST_F(LayerStore, CopiesAreDeepAndClearsKeepOrDropTheLocations)
{
    const int a = NewTextLayer();
    const int b = NewTextLayer();
    text_struct t;
    t.Text = QStringLiteral("Ford");
    t.FontSizes = {8, 10};
    L(a).HexTextLists[5] = {t};
    // The copy owns its vectors: changing the source's font sizes afterwards leaves the copy's 8.
    CopyTextLayer(a, b);
    L(a).HexTextLists[5][0].FontSizes[0] = 99;
    EXPECT_EQ(L(b).HexTextLists[5][0].FontSizes[0], 8);

    // Copying location 5 of b into location 6 of a replaces a's list there rather than appending
    // to it.
    CopyTextHex(b, a, 5, 6);
    EXPECT_EQ(L(a).HexTextLists[6].size(), 1u);
    CopyTextHex(b, a, 7, 6);   // an empty source empties the destination
    EXPECT_TRUE(L(a).HexTextLists[6].empty());
    CopyTextHex(b, a, 5, 500);  // beyond the layer: nothing
    EXPECT_EQ(L(a).HexTextLists.size(), 80u);

    const int s = NewHexSidesLayer();
    L(s).HexSideLists[2] = {{1, 4}};
    // Clearing the locations keeps all 80 lists but empties them; ClearHexSidesLayer drops the
    // lists themselves.
    ClearHexSidesLayerHexes(s);
    EXPECT_EQ(L(s).HexSideLists.size(), 80u);
    EXPECT_TRUE(L(s).HexSideLists[2].empty());
    ClearHexSidesLayer(s);
    EXPECT_TRUE(L(s).HexSideLists.empty());

    const int e1 = NewElevationLayer();
    const int e2 = NewElevationLayer();
    L(e1).HexElevations[4] = 12;
    CopyElevationLayer(e1, e2);
    EXPECT_EQ(L(e2).HexElevations[4], 12);
}

TEST_F(LayerStore, EmptyLayerDropsOnlyTheLastSlotAndClearMapLayersEmptiesAll)
{
    NewSymbolsLayer();
    NewHexLinesLayer();
    NewHexSidesLayer();
    LayerDrawOrder = {0, 1, 2};
    // Emptying a middle slot clears it but keeps the array size; only emptying the last slot
    // shortens the array.
    EmptyLayer(1);
    EXPECT_EQ(MapLayers.size(), 3u);
    EXPECT_EQ(L(1).LayerType, 0);
    EXPECT_TRUE(L(1).HexLineLists.empty());
    EmptyLayer(2);
    EXPECT_EQ(MapLayers.size(), 2u);
    EXPECT_EQ(LayerDrawOrder, (std::vector<int>{0, 1, 2}));   // the draw order is the caller's

    MapSheets.resize(3);
    MapSheets[0].SheetName = QStringLiteral("A");
    MapSheets[1].SheetName = QStringLiteral("B");
    MapSheets[2].SheetName = QStringLiteral("C");
    // Removing sheet B moves C down to index 1; an index past the end changes nothing.
    DeleteMapSheet(1);
    ASSERT_EQ(MapSheets.size(), 2u);
    EXPECT_EQ(MapSheets[1].SheetName, QStringLiteral("C"));
    DeleteMapSheet(5);
    EXPECT_EQ(MapSheets.size(), 2u);

    MapData.MapLoaded = 1;
    // Clearing also drops the sheets and the draw order and marks no map loaded.
    ClearMapLayers();
    EXPECT_TRUE(MapLayers.empty());
    EXPECT_TRUE(MapSheets.empty());
    EXPECT_TRUE(LayerDrawOrder.empty());
    EXPECT_EQ(MapData.MapLoaded, 0);
}

TEST_F(LayerStore, DefaultLayersFollowTheConfiguration)
{
    NewTextLayer();   // replaced
    QelTest::SetMapSize(6, 5);
    MapData.MapHexCount = 0;   // recomputed from the columns and rows
    LinePriorityTable.fill(3);
    ViewTopLeftHex = 12;
    const std::vector<int> types{1, 1, 2, 3, 4, 5, 6, 0};
    const std::vector<int> on{1, 0, 1, 1, 1, 1, 0, 1};
    const std::vector<QString> names{"Surface Terrain", "Features", "Roads", "Rivers", "Heights", "Labels", "Grid", "bad"};
    // Entry i of the three vectors gives the type, visibility and name of one layer. -32000 goes
    // into every elevation, 7 fills each location of the first symbols layer only, and 3 becomes
    // the grid layer's symbol.
    CreateDefaultLayers(-32000, types, on, names, 7, 3);

    EXPECT_EQ(MapFileVersion, 300);
    // 6 columns by 5 rows give 30 locations, so every per-location list below has 30 entries.
    EXPECT_EQ(MapData.MapHexCount, 30);
    ASSERT_EQ(MapLayers.size(), 7u);   // the damaged entry of type 0 makes no layer
    EXPECT_EQ(LayerDrawOrder, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    for (const layer_struct& l : MapLayers) {
        EXPECT_EQ(l.FromDefaultConfig, 1);
        EXPECT_EQ(l.ZoomToPercent, 200);
    }
    EXPECT_EQ(L(0).HexSymbolLists.size(), 30u);
    for (const auto& list : L(0).HexSymbolLists)
        EXPECT_EQ(list, (std::vector<std::int32_t>{7}));
    EXPECT_TRUE(L(1).HexSymbolLists[0].empty());
    EXPECT_EQ(L(1).LayerVisible, 0);
    EXPECT_EQ(L(2).HexLineLists.size(), 30u);
    EXPECT_EQ(L(3).HexSideLists.size(), 30u);
    ASSERT_EQ(L(4).HexElevations.size(), 30u);
    for (int e : L(4).HexElevations)
        EXPECT_EQ(e, -32000);
    EXPECT_TRUE(L(5).HexTextLists.empty());   // the text panel sizes it when first used
    EXPECT_EQ(L(6).GridSymbol, 3);
    EXPECT_EQ(L(6).LayerVisible, 0);
    EXPECT_EQ(L(2).LayerName, QStringLiteral("Roads"));
    // The saved view position, the view origin and both priority tables are reset: each of the
    // first ten entries becomes 255, over the 3 filled in before.
    EXPECT_EQ(PrefSaveMapPosition, 0);
    EXPECT_EQ(ViewTopLeftHex, 0);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(LinePriorityTable[i], 255);
        EXPECT_EQ(SidePriorityTable[i], 255);
    }
}

TEST_F(LayerStore, DefaultLayersTakeTheOpenAndGridOverlaySymbolsOfTheTerrainSet)
{
    TerrainSymbolSets.resize(1);
    TerrainSymbolSets[0].Kind = 1;
    TerrainSymbolSets[0].Symbols.resize(4);
    TerrainSymbolSets[0].Symbols[1].Name = QStringLiteral("Grid Overlay");
    TerrainSymbolSets[0].Symbols[2].Name = QStringLiteral("open");
    // The terrain set's symbols decide over the default arguments: the base layer is filled with
    // index 2, "open", and the grid layer takes index 1, "Grid Overlay".
    CreateDefaultLayers(0, {1, 6}, {1, 1}, {"Surface Terrain", "Grid"});
    ASSERT_EQ(MapLayers.size(), 2u);
    EXPECT_EQ(L(0).HexSymbolLists[0], (std::vector<std::int32_t>{2}));
    EXPECT_EQ(L(1).GridSymbol, 1);
    // The fixture does not reset symbol sets, so this test clears them itself.
    ResetSymbolSetsGlobals();
}

TEST_F(LayerStore, WithoutAConfigurationFileANewMapGetsTheSetTheBuildWrites)
{
    // The base terrain is filled in (a map is not black), the elevations are kept but hidden.
    CreateDefaultLayers(12);
    // Seven layers go in draw order 0 to 6: symbols first, then the grid, then a hidden elevation
    // layer that holds the given 12 at every location.
    ASSERT_EQ(MapLayers.size(), 7u);
    EXPECT_EQ(L(0).LayerType, LayerSymbols);
    EXPECT_EQ(L(0).LayerName, QStringLiteral("Surface Terrain"));
    EXPECT_EQ(L(0).LayerVisible, 1);
    ASSERT_EQ(L(0).HexSymbolLists.size(), 80u);
    for (const auto& list : L(0).HexSymbolLists) EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(L(1).LayerType, LayerGrid);
    EXPECT_EQ(L(2).LayerType, LayerElevation);
    EXPECT_EQ(L(2).LayerVisible, 0);
    EXPECT_EQ(L(2).HexElevations.at(79), 12);
    EXPECT_EQ(LayerDrawOrder, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    // The elevation is read from that hidden layer.
    EXPECT_EQ(GetHexElevation(5), 12);
}

TEST_F(LayerStore, ElevationComesFromTheHighestElevationSlot)
{
    // With no elevation layer the lookup gives 5, the same value that lookups off the map give
    // below.
    EXPECT_EQ(GetHexElevation(3), 5);   // no elevation layer
    const int e1 = NewElevationLayer();
    L(e1).HexElevations[3] = 40;
    // A single elevation layer answers for every location: a location that was set gives its
    // value, and the others give 0.
    EXPECT_EQ(GetHexElevation(3), 40);
    EXPECT_EQ(GetHexElevation(4), 0);
    NewSymbolsLayer();
    const int e2 = NewElevationLayer();
    L(e2).HexElevations[3] = -7;
    L(e2).LayerVisible = 0;   // hidden layers count too
    // Of two elevation layers the higher slot wins, even when hidden; freeing it brings back the
    // lower layer's 40.
    EXPECT_EQ(GetHexElevation(3), -7);
    EXPECT_EQ(GetHexElevation(-1), 5);
    EXPECT_EQ(GetHexElevation(80), 5);
    EXPECT_EQ(GetHexElevation(63000), 5);
    FreeLayer(e2);
    EXPECT_EQ(GetHexElevation(3), 40);
}

TEST_F(LayerStore, MapSizeIsLimitedToTheLocationsBelow63000)
{
    QString msg;
    // The product of columns and rows must stay below 63000: 250 by 251 is 62,750 and passes with
    // no message, while 250 by 252 is exactly 63,000 and fails with a message that gives both
    // sizes.
    EXPECT_TRUE(MapSizeAllowed(62999, 1, &msg));
    EXPECT_TRUE(MapSizeAllowed(250, 251, &msg));   // 62,750
    EXPECT_TRUE(msg.isEmpty());
    EXPECT_FALSE(MapSizeAllowed(250, 252, &msg));  // 63,000
    EXPECT_EQ(msg, QStringLiteral("A map can hold at most 62,999 locations: 250 columns by 252 rows make 63000."));
    // A product far past the int range is refused as well.
    EXPECT_FALSE(MapSizeAllowed(100000, 100000));
    // Zero or negative columns or rows are refused with a message of their own.
    EXPECT_FALSE(MapSizeAllowed(0, 10, &msg));
    EXPECT_TRUE(msg.startsWith(QStringLiteral("A map needs at least one column and one row")));
    EXPECT_FALSE(MapSizeAllowed(-3, -4));
}

TEST_F(LayerStore, ImageMaskMakesTheCornerColourSeeThrough)
{
    const int s = NewImageLayer();
    L(s).LayerImages.resize(1);
    map_image_struct& img = L(s).LayerImages[0];
    // With no bitmap in the image there is nothing to mask, so the call returns false.
    EXPECT_FALSE(CreateImageMask(s, 0, 0));   // no bitmap yet
    auto* bmp = new TBitmap(4, 3, pf24bit);
    bmp->Canvas()->Brush.Color = clRed;
    bmp->Canvas()->FillRect(Rect(0, 0, 4, 3));
    bmp->Canvas()->SetPixel(2, 1, clBlue);
    // bmp is handed to the image, so the test never deletes it; FreeLayer releases it below.
    img.ImageBitmaps = QelTest::OwnedBitmaps({bmp, nullptr});
    img.ImageMasks = QelTest::OwnedBitmaps({nullptr, nullptr});
    // The corner pixel is red, so every red pixel becomes see-through: black in the bitmap and
    // white in the mask. The blue pixel at (2, 1) keeps its colour and is black in the mask.
    RebuildImageMask(s, 0, true);
    EXPECT_EQ(img.ImageTransparent, 1);
    ASSERT_NE(img.ImageMasks[0], nullptr);
    EXPECT_EQ(img.ImageMasks[0]->Width(), 4);
    EXPECT_EQ(img.ImageMasks[0]->Height(), 3);
    EXPECT_EQ(bmp->Canvas()->Pixel(0, 0), clBlack);
    EXPECT_EQ(bmp->Canvas()->Pixel(3, 2), clBlack);
    EXPECT_EQ(bmp->Canvas()->Pixel(2, 1), clBlue);
    EXPECT_EQ(img.ImageMasks[0]->Canvas()->Pixel(0, 0), clWhite);
    EXPECT_EQ(img.ImageMasks[0]->Canvas()->Pixel(2, 1), clBlack);
    // Turning transparency off drops the mask and clears the flag.
    RebuildImageMask(s, 0, false);
    EXPECT_EQ(img.ImageMasks[0], nullptr);
    EXPECT_EQ(img.ImageTransparent, 0);
    FreeLayer(s);   // frees the bitmap
    EXPECT_TRUE(L(s).LayerImages.empty());
}

TEST_F(LayerStore, ImageBitmapsLoadFromTheMapFolderAndReportMissingFiles)
{
    const QString dir = QelTest::ProgramDir();
    TBitmap pic(3, 2, pf24bit);
    pic.Canvas()->Brush.Color = clLime;
    pic.Canvas()->FillRect(Rect(0, 0, 3, 2));
    // The picture is saved in the program folder, which is also the folder of the map path used
    // below.
    ASSERT_TRUE(pic.SaveToFile(dir + "Pic.bmp"));

    const int s = NewImageLayer();
    L(s).LayerImages.resize(2);
    L(s).LayerImages[0].ImageFile = QStringLiteral("C:\\Elsewhere\\Pic.bmp");   // found beside the map
    L(s).LayerImages[0].ImageTransparent = 1;
    L(s).LayerImages[1].ImageFile = QStringLiteral("Gone.bmp");
    // Gone.bmp cannot be found, so the load returns 1 and leaves that image's bitmap entry null.
    EXPECT_EQ(LoadImageLayerBitmaps(dir + "Map.qm3"), 1);
    const map_image_struct& a = L(s).LayerImages[0];
    ASSERT_FALSE(a.ImageBitmaps.empty());
    ASSERT_NE(a.ImageBitmaps[0], nullptr);
    EXPECT_EQ(a.ImageBitmaps[0]->Width(), 3);
    ASSERT_NE(a.ImageMasks[0], nullptr);
    // The transparent flag set before loading makes the load build a mask as well.
    EXPECT_EQ(a.ImageTransparent, 1);
    EXPECT_EQ(L(s).LayerImages[1].ImageBitmaps[0], nullptr);

    L(s).LayerImages.pop_back();
    // Without the missing image the load returns 0, and the existing image's bitmap is replaced.
    EXPECT_EQ(LoadImageLayerBitmaps(dir + "Map.qm3"), 0);   // loading again replaces the bitmap
    // ImageFilePath gives the folder of the map file, or the program folder when there is none.
    EXPECT_EQ(ImageFilePath(dir + "Map.qm3"), dir);
    EXPECT_EQ(ImageFilePath(QString()), ProgramFolder);
    EXPECT_EQ(DefaultFontName(), QStringLiteral("Arial"));
}

// One picture file named by many images is decoded once: every image shares its pixels (also
// the see-through form and mask of the transparent ones), and a load of the same files again (an
// undo restore) takes the decoded pictures while the files are unchanged.
TEST_F(LayerStore, APictureNamedManyTimesIsDecodedOnce)
{
    const QString dir = QelTest::ProgramDir();
    QImage pic(40, 30, QImage::Format_RGB32);
    pic.fill(Qt::red);
    pic.setPixel(5, 5, qRgb(0, 0, 0));
    ASSERT_TRUE(pic.save(dir + "Shared.png"));
    const int s = NewImageLayer();
    // Twenty images name the same file, even ones opaque and odd ones transparent.
    L(s).LayerImages.resize(20);
    for (std::size_t i = 0; i < 20; ++i) {
        L(s).LayerImages[i].ImageFile = dir + "Shared.png";
        L(s).LayerImages[i].ImageTransparent = i % 2;
    }
    ASSERT_EQ(LoadImageLayerBitmaps(dir + "Map.qm3"), 0);
    auto bits = [&](std::size_t i) { return L(s).LayerImages[i].ImageBitmaps[0]->Image().constBits(); };
    auto maskBits = [&](std::size_t i) { return L(s).LayerImages[i].ImageMasks[0]->Image().constBits(); };
    for (std::size_t i = 2; i < 20; ++i) {
        // Sharing is checked by the address of the pixel data: every even image shares image 0's
        // pixels, and every odd one shares image 1's pixels and mask.
        EXPECT_EQ(bits(i), bits(i % 2)) << i;
        if (i % 2) {
            EXPECT_EQ(maskBits(i), maskBits(1)) << i;
        }
    }
    EXPECT_NE(bits(0), bits(1));   // the see-through form is a picture of its own
    // The red corner makes red see-through: black in the see-through form and white in the mask,
    // while the black pixel at (5, 5) is black in the mask.
    EXPECT_EQ(L(s).LayerImages[1].ImageBitmaps[0]->Canvas()->Pixel(0, 0), clBlack);
    EXPECT_EQ(L(s).LayerImages[1].ImageMasks[0]->Canvas()->Pixel(0, 0), clWhite);
    EXPECT_EQ(L(s).LayerImages[1].ImageMasks[0]->Canvas()->Pixel(5, 5), clBlack);
    EXPECT_EQ(L(s).LayerImages[0].ImageBitmaps[0]->Canvas()->Pixel(0, 0), clRed);

    const uchar* before = bits(0);
    // A second load of the unchanged file keeps the same pixel address.
    ASSERT_EQ(LoadImageLayerBitmaps(dir + "Map.qm3"), 0);
    EXPECT_EQ(bits(0), before);   // not decoded again

    // A changed file is decoded again.
    pic.fill(Qt::blue);
    ASSERT_TRUE(pic.save(dir + "Shared.png", "PNG", 0));
    // The modification time moves a minute ahead, so the file counts as changed even if the save
    // kept the old time stamp.
    QFile(dir + "Shared.png").setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    ASSERT_EQ(LoadImageLayerBitmaps(dir + "Map.qm3"), 0);
    EXPECT_EQ(L(s).LayerImages[0].ImageBitmaps[0]->Canvas()->Pixel(0, 0), clBlue);
}

// The pictures of one map hold a bounded number of pixels together; those beyond are not loaded,
// with one warning that names the first of them.
TEST_F(LayerStore, PicturesBeyondThePixelBoundAreNotLoaded)
{
    const QString dir = QelTest::ProgramDir();
    for (const char* name : {"A.png", "B.png", "C.png"}) {
        QImage pic(10, 10, QImage::Format_RGB32);
        // A is red and B and C are green, each 10 by 10, that is 100 pixels.
        pic.fill(name[0] == 'A' ? Qt::red : Qt::green);
        ASSERT_TRUE(pic.save(dir + name));
    }
    const int s = NewImageLayer();
    L(s).LayerImages.resize(4);
    L(s).LayerImages[0].ImageFile = dir + "A.png";
    L(s).LayerImages[1].ImageFile = dir + "A.png";   // the same picture counts once
    L(s).LayerImages[2].ImageFile = dir + "B.png";
    L(s).LayerImages[3].ImageFile = dir + "C.png";
    Dialogs::ResetScript();
    // One button is queued for the warning box the load is expected to show.
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    // With a bound of 250 pixels, A (counted once for both images) and B take 200, so C's 100
    // would pass the bound and is left out.
    EXPECT_EQ(LoadImageLayerBitmaps(dir + "Map.qm3", 250), 0);
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked()[0].title, QStringLiteral("Warning"));
    EXPECT_TRUE(Dialogs::Asked()[0].text.contains(dir + "C.png")) << Dialogs::Asked()[0].text.toStdString();
    for (int i : {0, 1, 2}) EXPECT_EQ(L(s).LayerImages[std::size_t(i)].ImageBitmaps[0]->Width(), 10) << i;
    // C's bitmap entry exists but is empty, unlike the null entry of a missing file.
    EXPECT_TRUE(L(s).LayerImages[3].ImageBitmaps[0]->Empty());
}

// The mask blackens the see-through pixels of the bitmap, but the picture's own pixels stay for
// the writer; switching the mask off shows them again.
TEST_F(LayerStore, ImageMaskKeepsThePicturesOwnPixels)
{
    const int s = NewImageLayer();
    L(s).LayerImages.resize(1);
    map_image_struct& img = L(s).LayerImages[0];
    auto* bmp = new TBitmap(3, 1, pf24bit);
    bmp->Canvas()->SetPixel(0, 0, clRed);
    bmp->Canvas()->SetPixel(1, 0, clBlack);
    bmp->Canvas()->SetPixel(2, 0, clRed);
    img.ImageBitmaps = QelTest::OwnedBitmaps({bmp, nullptr});
    img.ImageMasks = QelTest::OwnedBitmaps({nullptr, nullptr});
    RebuildImageMask(s, 0, true);
    RebuildImageMask(s, 0, true);   // a second build starts from the picture again
    ASSERT_FALSE(img.ImagePicture.isNull());
    // ImagePicture keeps the red and black as they were, while the bitmap's red at (2, 0) is
    // blackened.
    EXPECT_EQ(img.ImagePicture.pixel(0, 0) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(img.ImagePicture.pixel(1, 0) & 0xFFFFFFu, 0u);
    EXPECT_EQ(bmp->Canvas()->Pixel(2, 0), clBlack);
    EXPECT_EQ(img.ImageMasks[0]->Canvas()->Pixel(1, 0), clBlack);   // black itself is not see-through
    EXPECT_EQ(img.ImageMasks[0]->Canvas()->Pixel(2, 0), clWhite);
    RebuildImageMask(s, 0, false);
    // Without the mask the bitmap shows the picture's red again.
    EXPECT_EQ(bmp->Canvas()->Pixel(2, 0), clRed);
}

// The see-through colour is the corner pixel's, whatever it is; black see-through pixels need no
// blackening, so the picture's own pixels serve as the see-through form without a copy.
// A copied image record holds bitmaps of its own: they show the original's pixels without copying
// them, take nothing drawn on the original afterwards and outlive it; assignment does the same.
TEST_F(LayerStore, ACopiedImageRecordHoldsBitmapsOfItsOwn)
{
    auto original = std::make_unique<map_image_struct>();
    original->ImageFile = "pic.bmp";
    original->ImagePositions = {QPoint(3, 4), QPoint(5, 6)};
    original->ImageBitmaps = QelTest::OwnedBitmaps({new TBitmap(4, 3, pf24bit), nullptr});
    original->ImageMasks = QelTest::OwnedBitmaps({new TBitmap(4, 3, pf4bit), nullptr});
    original->ImageBitmaps[0]->Canvas()->SetPixel(1, 1, clRed);
    original->ImageBitmaps[0]->Transparent = true;
    map_image_struct assigned;
    // assigned already holds a bitmap, so assignment must replace its entries, which the size
    // check of 2 shows.
    assigned.ImageBitmaps = QelTest::OwnedBitmaps({new TBitmap(2, 2, pf24bit)});
    for (const bool byAssignment : {false, true}) {
        SCOPED_TRACE(byAssignment);
        // Each pass copy-constructs; the second pass also assigns, and copy selects which result
        // is checked.
        map_image_struct constructed(*original);
        if (byAssignment) assigned = *original;
        map_image_struct& copy = byAssignment ? assigned : constructed;
        ASSERT_EQ(copy.ImageBitmaps.size(), 2u);
        ASSERT_EQ(copy.ImageMasks.size(), 2u);
        ASSERT_NE(copy.ImageBitmaps[0], nullptr);
        // The bitmap object is new, but its pixel data is at the original's address, so no pixels
        // were copied.
        EXPECT_NE(copy.ImageBitmaps[0].get(), original->ImageBitmaps[0].get());
        EXPECT_EQ(copy.ImageBitmaps[0]->Image().constBits(), original->ImageBitmaps[0]->Image().constBits());
        EXPECT_EQ(copy.ImageBitmaps[1], nullptr);
        EXPECT_TRUE(copy.ImageBitmaps[0]->Transparent);
        ASSERT_NE(copy.ImageMasks[0], nullptr);
        EXPECT_EQ(copy.ImageMasks[0]->PixelFormat(), pf4bit);
        EXPECT_EQ(copy.ImagePositions, original->ImagePositions);
        EXPECT_EQ(copy.ImageFile, QStringLiteral("pic.bmp"));
    }
    // Drawing on the original afterwards leaves the copy red, and the copy still reads its pixels
    // after the original is destroyed.
    original->ImageBitmaps[0]->Canvas()->SetPixel(1, 1, clBlue);
    EXPECT_EQ(assigned.ImageBitmaps[0]->Canvas()->Pixel(1, 1), clRed);
    original.reset();
    EXPECT_EQ(assigned.ImageBitmaps[0]->Canvas()->Pixel(1, 1), clRed);
    EXPECT_EQ(assigned.ImageMasks[0]->Width(), 4);
}

TEST_F(LayerStore, ImageMaskForEveryCornerColour)
{
    // shared says whether the see-through form reuses the picture's pixels, which the cases expect
    // only for a black corner.
    struct Case { TColor corner, other; bool shared; };
    for (const Case& c : {Case{clBlack, clRed, true}, Case{clWhite, clBlack, false}, Case{clBlue, clWhite, false}}) {
        SCOPED_TRACE(c.corner);
        ResetLayerStoreGlobals();
        const int s = NewImageLayer();
        L(s).LayerImages.resize(1);
        map_image_struct& img = L(s).LayerImages[0];
        auto* bmp = new TBitmap(5, 4, pf24bit);
        bmp->Canvas()->Brush.Color = c.corner;
        bmp->Canvas()->FillRect(Rect(0, 0, 5, 4));
        bmp->Canvas()->SetPixel(3, 2, c.other);
        bmp->Canvas()->SetPixel(4, 3, c.other);
        img.ImageBitmaps = QelTest::OwnedBitmaps({bmp, nullptr});
        img.ImageMasks = QelTest::OwnedBitmaps({nullptr, nullptr});
        RebuildImageMask(s, 0, true);
        ASSERT_NE(img.ImageMasks[0], nullptr);
        // With a black corner the bitmap is already black where it is see-through, so bitmap and
        // ImagePicture share their data; the other corners need a blackened copy.
        EXPECT_EQ(bmp->Image().constBits() == img.ImagePicture.constBits(), c.shared);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                // Every pixel except the two set to other has the corner colour and must become
                // see-through.
                const bool seeThrough = !((x == 3 && y == 2) || (x == 4 && y == 3));
                EXPECT_EQ(bmp->Canvas()->Pixel(x, y), seeThrough ? clBlack : c.other) << x << "," << y;
                EXPECT_EQ(img.ImageMasks[0]->Canvas()->Pixel(x, y), seeThrough ? clWhite : clBlack) << x << "," << y;
                // ImagePicture keeps the original colours, the corner colour included.
                EXPECT_EQ(QRgbToTColor(img.ImagePicture.pixel(x, y)), seeThrough ? c.corner : c.other) << x << "," << y;
            }
    }
}

}  // namespace

// Text lists take a revision no state has had whenever they may change; reading them through a
// const view keeps it.
TEST(TextListsRevision, ChangesWithEveryPossibleChangeOnly)
{
    // Three empty per-location text lists; a new object already has a nonzero revision.
    TextLists a(3, map_text_type_struct{});
    const std::uint64_t made = a.Revision();
    EXPECT_NE(made, 0u);
    // Indexing and size through a const reference leave the revision as it was.
    const TextLists& view = a;
    EXPECT_TRUE(view[1].empty());
    EXPECT_EQ(view.size(), 3u);
    EXPECT_EQ(a.Revision(), made);
    std::vector<std::uint64_t> seen = {made};
    // changed reports whether l's revision differs from every revision recorded so far, then
    // records it, so a return to an old value also fails.
    auto changed = [&](const TextLists& l) {
        const bool fresh = std::find(seen.begin(), seen.end(), l.Revision()) == seen.end();
        seen.push_back(l.Revision());
        return fresh;
    };
    a[1].push_back(text_struct{});
    EXPECT_TRUE(changed(a)) << "element reached for writing";
    // A copy, each side of a move, and an assignment all get new revisions.
    TextLists b = a;
    EXPECT_TRUE(changed(b)) << "a copy";
    EXPECT_EQ(b, a);
    TextLists c = std::move(b);
    EXPECT_TRUE(changed(c)) << "moved into";
    EXPECT_TRUE(changed(b)) << "moved from";
    b = a;
    EXPECT_TRUE(changed(b)) << "assigned";
    // Iterating with non-const references and taking the plain vector through Edit() count as
    // changes as well.
    for (map_text_type_struct& l : a) l.clear();
    EXPECT_TRUE(changed(a)) << "iterated for writing";
    a.Edit().resize(5);
    EXPECT_TRUE(changed(a)) << "the plain vector taken";
}

// The items text lists were reached at for writing since an earlier revision are known while
// each change reached one item, and not once anything reached them all or the revision is too
// old; a const view reaches none.
TEST(TextListsRevision, TellTheItemsChangedSinceARevisionWhileEachChangeReachedOne)
{
    TextLists a(100, map_text_type_struct{});
    const std::uint64_t made = a.Revision();
    std::vector<std::uint32_t> items;
    // Since its own creation revision nothing has changed, so the call succeeds with no items.
    EXPECT_TRUE(a.ChangedSince(made, items));
    EXPECT_TRUE(items.empty());
    a[3].push_back(text_struct{});
    a.at(7).push_back(text_struct{});
    const std::uint64_t second = a.Revision();
    EXPECT_TRUE(static_cast<const TextLists&>(a)[9].empty());
    a[3].clear();
    EXPECT_TRUE(a.ChangedSince(made, items));
    // Items follow the write accesses in order, repeats kept: 3, then 7 through at(), then 3
    // again; the const read of 9 adds nothing.
    EXPECT_EQ(items, (std::vector<std::uint32_t>{3, 7, 3}));
    items.clear();
    // Since second, only the clear of location 3 came after.
    EXPECT_TRUE(a.ChangedSince(second, items));
    EXPECT_EQ(items, (std::vector<std::uint32_t>{3}));
    // Reached all at once: not known since before it, known since after it.
    for (map_text_type_struct& l : a) l.clear();
    EXPECT_FALSE(a.ChangedSince(second, items));
    const std::uint64_t third = a.Revision();
    // More items than are noted between two revisions.
    for (std::size_t h = 0; h < a.size(); ++h)
        for (int n = 0; n < 2; ++n) a[h].push_back(text_struct{});
    // Two writes at each of the 100 locations are more than are noted, so the items since third
    // are not known.
    EXPECT_FALSE(a.ChangedSince(third, items));
    // A revision too many revisions ago.
    const std::uint64_t fourth = a.Revision();
    // Twenty more changes, each with its revision taken, leave fourth too far back to answer.
    for (int r = 0; r < 20; ++r) {
        a[1].clear();
        a.Revision();
    }
    EXPECT_FALSE(a.ChangedSince(fourth, items));
    const TextLists copy = a;
    EXPECT_FALSE(copy.ChangedSince(a.Revision(), items)) << "a copy knows nothing of the lists' revisions";
}
