/*
 * Tests of map file saving and loading: the full round trip, exact bytes of a small map, older
 * file versions, damaged and cut files, line-definition forms, pictures saved beside the map,
 * tiles and merges, and importing line definitions. Header, LayerHead and Tail put together file
 * images with the Bytes builder, adding fields by version in the same way the reader expects them.
 * BuildFullMap fills the program globals with one layer of each kind plus sheets, line definitions
 * and trailer values. Program state is reset before and after each test, and any message a call
 * shows needs its answer queued first (AnswerMessages), because Dialogs::Asked records each
 * window.
 */
#include "QelTest.h"
#include "ByteBuilder.h"
#include "core/File_stuff.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "symbols/Symbol_sets.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

// Header of a map with L zoom levels; the description only from version 304 on.
Bytes Header(int version, int cols, int rows, int levels)
{
    // The fields, in order: two version ints, the terrain set and ecx names, two bytes (the second
    // turns up as the tile's GridKind, 2 in OlderVersionsRead), columns, rows and zoom level
    // count. Version 302 has no description, and the reader reports "-".
    Bytes h;
    h.I(300).I(version).S("terrain.tst").S("generic.ecx").B(1).B(2).I(cols).I(rows).I(levels);
    if (version >= 304) h.S("A map");
    return h.End();
}

// A layer header as a file of the version stores it.
void LayerHead(Bytes& b, int version, int kind, int on, int levels, const char* name)
{
    // Kind byte, then the on/off byte; from 303 there is one visibility byte per zoom level with
    // only level 0 on, so two levels read as {1, 0}.
    b.B(kind).B(on);
    if (version >= 303)
        for (int z = 0; z < levels; ++z) b.B(z == 0 ? 1 : 0);
    b.B(0).S(name);
    if (version >= 304) b.S("about it");
    // The three 306 ints turn up as PinnedZoomLevel 2, ZoomFromPercent 10 and ZoomToPercent 150
    // (see Version306LayerFieldsAndKind8First).
    if (version >= 306) b.I(2).I(10).I(150);
}

// The sections after the layers: no sheets, no line definitions (old form), a trailer.
void Tail(Bytes& b)
{
    b.I(0).End();            // sheets
    b.I(0).End();            // line definitions, old form: count 0
    b.B(1);                  // map flag
    // Line priority bytes 0 to 9 and side priority bytes 20 to 29, so a reader that keeps them
    // gives LinePriorityTable[3] == 3 and SidePriorityTable[9] == 29.
    for (int i = 0; i < 10; ++i) b.B(i);
    for (int i = 0; i < 10; ++i) b.B(20 + i);
    b.B(0).I(0).I(100).B(0).B(0).B(0).I(0);
}

class MapFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset happens before the set is added, so what a test writes never depends on what an
        // earlier test left behind.
        ResetAll();
        TerrainSymbolSets.emplace_back();
        TerrainSymbolSets[0].Kind = 1;
        TerrainSymbolSets[0].GridKind = 1;
        // The zoom count of the terrain set gives the number of per-zoom values written: three
        // visibility bytes per layer and three widths per line type in files written by these
        // tests.
        TerrainSymbolSets[0].ZoomCount = 3;
    }
    void TearDown() override { ResetAll(); }
    static void ResetAll()
    {
        // TearDown calls this as well, so the other suites start from clean globals.
        QelTest::ResetProgramState();
    }
    static QString Path(const QString& name) { return QelTest::ProgramDir() + name; }
    // Slot index into MapLayers; in BuildFullMap the slots run 0 to 8 in the order the layers are
    // made, which later checks such as MapLayers[6] and L(4) depend on.
    static layer_struct& L(int slot) { return MapLayers[static_cast<std::size_t>(slot)]; }
    // Only layers pushed here are in the draw order, and TileReaders shows that a layer left out
    // of it is not in the file written.
    static void Order(int slot) { LayerDrawOrder.push_back(slot); }

    // A 3 x 2 map holding a layer of every kind, two sheets, three line definitions and a trailer.
    static void BuildFullMap()
    {
        // 3 x 2 gives six locations, the bound that EveryCutOfAGoodFileIsSafe checks symbol lists
        // against.
        QelTest::SetMapSize(3, 2);
        TerrainSetFileName = QStringLiteral("sets/terrain.tst");
        MapKind = 3;
        MapDescription = QStringLiteral("Every layer");

        // The symbols layer gets values different from a new layer's own (pinned level, zoom
        // range, per-zoom visibility of length 3) so that the round trip shows each of them
        // stored.
        int s = NewSymbolsLayer();
        L(s).HexSymbolLists[0] = {4, 7};
        L(s).HexSymbolLists[5] = {1};
        L(s).LayerDescription = QStringLiteral("ground");
        L(s).PinnedZoomLevel = 1;
        L(s).ZoomFromPercent = 25;
        L(s).ZoomToPercent = 175;
        L(s).ZoomLevelVisible = {1, 0, 1};
        L(s).FromDefaultConfig = 1;
        Order(s);

        // Its ZoomLevelVisible is left as the new layer has it; the round trip expects it back as
        // {1, 1, 1}.
        s = NewHexLinesLayer();
        L(s).HexLineLists[1] = {{2, 0x10, 0}, {1, 0, 0x80}};   // types the map defines
        Order(s);
        s = NewHexSidesLayer();
        L(s).HexSideLists[2] = {{1, 4}};
        Order(s);
        // A negative height is in the list to show that signed values survive; the elevation layer
        // reads back hidden whatever its flag was.
        s = NewElevationLayer();
        L(s).HexElevations = {0, 10, 20, -30, 40, 50};
        Order(s);
        s = NewTextLayer();
        text_struct t;
        t.FontName = QStringLiteral("Arial");
        // A non-ASCII character in the text checks that the encoding survives writing and reading.
        t.Text = QStringLiteral("Ford \xe9");
        t.TextColour = 0x123456;
        t.FontSizes = {8, 10, 12};
        t.TextAnchors = {1, 2, 3};
        t.FontStyle = TextBold | TextUnderline;
        L(s).HexTextLists[3] = {t};
        Order(s);
        s = NewGridLayer();
        L(s).GridSymbol = 9;
        Order(s);
        s = NewImageLayer();
        map_image_struct img;
        img.ImageLevel = 1;
        img.ImageTransparent = 1;
        img.ImageFile = QStringLiteral("nowhere/pic.bmp");
        img.ImagePositions = {QPoint(11, -12)};
        L(s).LayerImages.push_back(img);
        Order(s);
        // No New function is used for this kind, so the slot is filled by hand; the round trip
        // expects it back with no images.
        s = AllocLayerSlot();
        L(s).LayerType = LayerStoredImage;
        L(s).LayerVisible = 1;
        L(s).LayerName = QStringLiteral("stored");
        Order(s);
        // Two objects here read back as three, since reading puts a header object in front of
        // them.
        s = NewObjectsLayer(1);
        vectortype_struct text;
        text.VecKind = SketchText;
        text.VecZoomLevel = 1;
        // Two-element lists whose second values read back as 0, so only the first element of each
        // is stored.
        text.VecLeft = {1, 2};
        text.VecTop = {3, 4};
        text.VecRight = {5, 6};
        text.VecBottom = {7, 8};
        text.PenColour = 255;
        text.VecSpare1 = 77;
        text.PenStyle = 2;
        text.PenWidths = {3, 6};
        text.BrushStyle = 8;
        text.BrushColour = 0xFF00;
        text.CustomPattern = 4;
        text.FontStyle = SketchItalic | SketchStrikeOut;
        text.TextAngle = 45;
        text.FontSizes = {14, 28};
        text.Text = QStringLiteral("Hill 112");
        text.FontName = QStringLiteral("Times");
        L(s).LayerObjects.push_back(text);
        // A copy of the text object, changed only in its kind, shows that text and font name are
        // kept only for text objects.
        vectortype_struct rect = text;
        rect.VecKind = SketchRectangle;
        L(s).LayerObjects.push_back(rect);
        Order(s);

        map_sheet_type_struct sheet;
        sheet.FirstCol = 0;
        sheet.LastCol = 2;
        sheet.LastRow = 1;
        sheet.SheetName = QStringLiteral("A");
        sheet.SheetOptions = 3;
        sheet.RowLabelSetting = 1;
        sheet.ColLabelSetting = 2;
        sheet.FirstRowValue = 1;
        sheet.FirstColValue = 100;
        // Two sheets that differ only in name, so the name is the field that tells them apart
        // after reading.
        MapSheets = {sheet, sheet};
        MapSheets[1].SheetName = QStringLiteral("B");

        linedefs_struct road;
        road.LineName = QStringLiteral("Road");
        road.LineColour = 0x0000FF;
        road.PenStyle = 1;
        road.LineWidths = {1, 2, 3, 4};
        linedefs_struct river = road;
        river.LineName = QStringLiteral("River");
        river.PenStyle = 4;
        // Line types are written with as many widths as the longest list; River reads back as {5,
        // 6, 0, 0}.
        river.LineWidths = {5, 6};   // shorter than the first: written with zeros
        LineDefs = {road, river, road};

        MapFileFlag = 1;
        LinePriorityTable = {0, 1, 2, 255, 255, 255, 255, 255, 255, 255};
        SidePriorityTable = {2, 255, 255, 255, 255, 255, 255, 255, 255, 255};
        PrefSaveMapPosition = 1;
        ViewTopLeftHex = 2;
        // View values whose written form is checked against the view kept at reading, in the round
        // trip.
        ZoomPercent = 150;
    }

    // Expects exactly these plain messages (caption, text), in order.
    static void ExpectMessages(const std::vector<std::pair<QString, QString>>& expected)
    {
        // Every window recorded since the last reset is compared, so passing {} also checks that
        // no window at all was shown.
        std::vector<std::pair<QString, QString>> got;
        for (const auto& r : Dialogs::Asked()) got.emplace_back(r.title, r.text);
        EXPECT_EQ(got, expected);
    }
    static void AnswerMessages(int n)
    {
        // Each queued answer clicks button 1 of the next plain message; a message with none queued
        // is left unanswered.
        for (int i = 0; i < n; ++i) Dialogs::QueueButton(1, Dialogs::Kind::Message);
    }
};

TEST_F(MapFile, RoundTripOfEveryLayerKind)
{
    BuildFullMap();
    const QString path = Path("full.qm3");
    // No answers queued: a save that showed any message would not pass.
    AnswerMessages(0);
    ASSERT_EQ(WriteMapFile(path), 1);
    // The version written is 306, and an unset ecx name is written as "generic.ecx".
    EXPECT_EQ(MapFileVersion, 306);
    EXPECT_EQ(EcxFileName, QStringLiteral("generic.ecx"));

    // Start from nothing, as the open command does after the reset of all data.
    const std::vector<layer_struct> before = MapLayers;
    ResetLayerStoreGlobals();
    ResetMapFileGlobals();
    MapFileName = path;
    // View values other than those written, to show that reading keeps the open view rather than
    // taking the file's one.
    ViewTopLeftHex = 5;
    ZoomPercent = 80;
    PrefSaveMapPosition = 0;

    ASSERT_EQ(ReadMapFile(0, path), 1);
    ExpectMessages({});
    EXPECT_EQ(TerrainSetFileName, QStringLiteral("sets/terrain.tst"));
    EXPECT_EQ(MapKind, 3);
    EXPECT_EQ(MapData.MapCols, 3);
    EXPECT_EQ(MapData.MapRows, 2);
    EXPECT_EQ(MapData.MapHexCount, 6);
    EXPECT_EQ(MapDescription, QStringLiteral("Every layer"));
    EXPECT_EQ(MapData.MapLoaded, 0);   // the caller sets it
    // The view is kept; the save-position switch comes from the file.
    EXPECT_EQ(ViewTopLeftHex, 5);
    EXPECT_EQ(ZoomPercent, 80);
    EXPECT_EQ(PrefSaveMapPosition, 1);

    ASSERT_EQ(MapLayers.size(), before.size());
    // The draw order read back is the slot order 0 to 8, the order the layers were pushed in
    // BuildFullMap.
    EXPECT_EQ(LayerDrawOrder, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        const layer_struct& a = before[i];
        const layer_struct& b = MapLayers[i];
        EXPECT_EQ(b.LayerType, a.LayerType);
        EXPECT_EQ(b.LayerVisible, a.LayerType == LayerElevation ? 0 : a.LayerVisible);
        EXPECT_EQ(b.LayerName, a.LayerName);
        EXPECT_EQ(b.LayerDescription, a.LayerDescription);
        EXPECT_EQ(b.PinnedZoomLevel, a.PinnedZoomLevel);
        EXPECT_EQ(b.ZoomFromPercent, a.ZoomFromPercent);
        EXPECT_EQ(b.ZoomToPercent, a.ZoomToPercent);
        EXPECT_EQ(b.FromDefaultConfig, a.FromDefaultConfig);
        // Each layer read as part of the open map gets OwnerTag 1; layers merged from a tile get
        // -1 instead (see TileReaders).
        EXPECT_EQ(b.OwnerTag, 1);
        EXPECT_EQ(b.HexSymbolLists, a.HexSymbolLists);
        EXPECT_EQ(b.HexLineLists, a.HexLineLists);
        EXPECT_EQ(b.HexSideLists, a.HexSideLists);
        EXPECT_EQ(b.HexElevations, a.HexElevations);
        EXPECT_EQ(b.HexTextLists, a.HexTextLists);
        EXPECT_EQ(b.GridSymbol, a.GridSymbol);
        EXPECT_EQ(b.ZoomLevelVisible.size(), 3u);
    }
    EXPECT_EQ(MapLayers[0].ZoomLevelVisible, (std::vector<std::uint8_t>{1, 0, 1}));
    // A per-zoom list of the wrong length was written with every level = the on/off flag.
    EXPECT_EQ(MapLayers[1].ZoomLevelVisible, (std::vector<std::uint8_t>{1, 1, 1}));

    const map_image_struct& img = MapLayers[6].LayerImages.at(0);
    EXPECT_EQ(img.ImageLevel, 1);
    EXPECT_EQ(img.ImageTransparent, 1);
    EXPECT_EQ(img.ImageFile, QStringLiteral("nowhere/pic.bmp"));
    // One saved position reads back as two, the second a default QPoint, with two bitmap slots to
    // match.
    EXPECT_EQ(img.ImagePositions, (std::vector<QPoint>{QPoint(11, -12), QPoint()}));
    EXPECT_EQ(img.ImageBitmaps.size(), 2u);
    EXPECT_EQ(MapLayers[7].LayerType, LayerStoredImage);
    EXPECT_TRUE(MapLayers[7].LayerImages.empty());

    const auto& objs = MapLayers[8].LayerObjects;
    ASSERT_EQ(objs.size(), 3u);
    // The header object in front has the zoom level the objects layer was made with.
    EXPECT_EQ(objs[0].VecKind, SketchHeaderObject);
    EXPECT_EQ(objs[0].VecZoomLevel, 1);
    EXPECT_EQ(objs[0].FontSizes.size(), 2u);   // two elements, as every object read gets
    const vectortype_struct& t = objs[1];
    EXPECT_EQ(t.VecKind, SketchText);
    // Each list read holds two elements; only the first value written comes back, the second is 0.
    EXPECT_EQ(t.VecLeft, (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(t.VecBottom, (std::vector<std::int32_t>{7, 0}));
    EXPECT_EQ(t.PenWidths, (std::vector<std::int32_t>{3, 0}));
    EXPECT_EQ(t.FontSizes, (std::vector<std::int32_t>{14, 0}));
    EXPECT_EQ(t.VecSpare1, 77);
    EXPECT_EQ(t.CustomPattern, 4);
    EXPECT_EQ(t.FontStyle, SketchItalic | SketchStrikeOut);
    EXPECT_EQ(t.TextAngle, 45);
    EXPECT_EQ(t.Text, QStringLiteral("Hill 112"));
    EXPECT_EQ(t.FontName, QStringLiteral("Times"));
    EXPECT_EQ(objs[2].VecKind, SketchRectangle);
    EXPECT_EQ(objs[2].Text, QString());   // only text objects store their text

    ASSERT_EQ(MapSheets.size(), 2u);
    EXPECT_EQ(MapSheets[1].SheetName, QStringLiteral("B"));
    EXPECT_EQ(MapSheets[0].FirstColValue, 100);
    EXPECT_EQ(MapSheets[0].SheetOptions, 3);
    EXPECT_EQ(MapSheets[0].ColLabelSetting, 2);

    ASSERT_EQ(LineDefs.size(), 3u);
    EXPECT_EQ(LineDefs[0].LineWidths, (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(LineDefs[1].LineWidths, (std::vector<std::int32_t>{5, 6, 0, 0}));
    EXPECT_EQ(LineDefs[1].LineName, QStringLiteral("River"));
    EXPECT_EQ(LineDefs[1].PenStyle, 4);
    EXPECT_EQ(LinePriorityTable[2], 2);
    EXPECT_EQ(SidePriorityTable[0], 2);

    // Reading registers the open map as tile 0, at offset 0, with its own columns and grid kind.
    ASSERT_EQ(TessellarMaps.size(), 1u);
    EXPECT_EQ(TessellarMaps[0].TileFile, path);
    EXPECT_EQ(TessellarMaps[0].ColOffset, 0);
    EXPECT_EQ(TessellarMaps[0].RowOffset, 0);
    EXPECT_EQ(TessellarMaps[0].Cols, 3);
    EXPECT_EQ(TessellarMaps[0].GridKind, 1);

    // Written again with the same view, the file differs only in the elevation layer's on/off byte.
    const QByteArray first = QelTest::ReadAll(path);
    // The view of the first write is set again, so only the data read back can differ.
    ViewTopLeftHex = 2;
    ZoomPercent = 150;
    ASSERT_EQ(WriteMapFile(Path("again.qm3")), 1);
    const QByteArray second = QelTest::ReadAll(Path("again.qm3"));
    ASSERT_EQ(first.size(), second.size());
    int differing = 0;
    for (int i = 0; i < first.size(); ++i) differing += first[i] != second[i];
    // One byte differs: the elevation layer's on/off flag, written 1 the first time and 0 after
    // reading hid it.
    EXPECT_EQ(differing, 1);
}

// The texts of a map read back hold each font's name once: entries of one font share its
// characters (names written as separate strings), and each keeps its own name.
TEST_F(MapFile, TextsReadBackShareTheirFontsNames)
{
    BuildFullMap();
    layer_struct& texts = L(4);
    ASSERT_EQ(texts.LayerType, LayerText);
    const QString fonts[] = {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif")};
    for (int h = 0; h < 6; ++h) {
        text_struct t;
        t.Text = QStringLiteral("T%1").arg(h);
        // A copy with its own storage, so any sharing seen after reading comes from the reader and
        // not from these strings.
        t.FontName = QString(fonts[h % 2].constData(), fonts[h % 2].size());   // a copy of its own
        t.FontSizes = {8, 8, 8};
        t.TextAnchors = {0, 0, 0};
        // Two entries per location in all six, so each font has six entries to compare.
        texts.HexTextLists[std::size_t(h)] = {t, t};
    }
    ASSERT_EQ(WriteMapFile(Path("fonts.qm3")), 1);
    ResetLayerStoreGlobals();
    ResetMapFileGlobals();
    MapFileName = Path("fonts.qm3");
    ASSERT_EQ(ReadMapFile(0, MapFileName), 1);
    const TextLists& read = std::as_const(MapLayers[4]).HexTextLists;
    ASSERT_EQ(read.size(), 6u);
    for (int h = 0; h < 6; ++h)
        for (const text_struct& t : read[std::size_t(h)]) {
            EXPECT_EQ(t.FontName, fonts[h % 2]);
            // Each entry's name points at the same characters as the first entry of location 0
            // (first font) or location 1 (second font).
            EXPECT_EQ(t.FontName.constData(), read[std::size_t(h % 2)][0].FontName.constData());
        }
    // The two fonts do not share, so sharing is per name and not one string for all.
    EXPECT_NE(read[0][0].FontName.constData(), read[1][0].FontName.constData());
}

// A 0 inside any text of the map ends it in the file: the map written reads back, byte for
// byte what the texts cut at their 0 give.
TEST_F(MapFile, ATextHoldingAZeroEndsThereAndTheFileReopens)
{
    BuildFullMap();
    EcxFileName = QStringLiteral("own.ecx");
    // Visits each string field the writer stores, so the same set is changed for both files.
    auto eachText = [](auto&& f) {
        f(TerrainSetFileName);
        f(EcxFileName);
        f(MapDescription);
        for (layer_struct& l : MapLayers) {
            f(l.LayerName);
            f(l.LayerDescription);
            for (std::vector<text_struct>& list : l.HexTextLists)
                for (text_struct& t : list) {
                    f(t.Text);
                    f(t.FontName);
                }
            for (map_image_struct& img : l.LayerImages) f(img.ImageFile);
            for (vectortype_struct& o : l.LayerObjects) {
                f(o.Text);
                f(o.FontName);
            }
        }
        for (map_sheet_type_struct& sheet : MapSheets) f(sheet.SheetName);
        for (linedefs_struct& d : LineDefs) f(d.LineName);
    };
    int texts = 0;
    eachText([&](QString& t) {
        // Each text gets a zero character and more text after it.
        t += QChar(0) + QStringLiteral("after the zero");
        ++texts;
    });
    // More than 20 strings were changed, so the check covers more than a handful of fields.
    ASSERT_GT(texts, 20);
    ASSERT_EQ(WriteMapFile(Path("zero.qm3")), 1);
    // Each text is cut where its zero stands, to what the reader should see in the first file.
    eachText([](QString& t) { t.truncate(t.indexOf(QChar(0))); });
    ASSERT_EQ(WriteMapFile(Path("cut.qm3")), 1);
    // Both files must be byte for byte the same, so the writer stopped each text at its zero.
    EXPECT_EQ(QelTest::ReadAll(Path("zero.qm3")), QelTest::ReadAll(Path("cut.qm3")));

    ResetLayerStoreGlobals();
    ResetMapFileGlobals();
    MapFileName = Path("zero.qm3");
    ASSERT_EQ(ReadMapFile(0, MapFileName), 1);
    ExpectMessages({});
    EXPECT_EQ(TerrainSetFileName, QStringLiteral("sets/terrain.tst"));
    EXPECT_EQ(EcxFileName, QStringLiteral("own.ecx"));
    // Text read from the file with zeros is the text before the zero, the non-ASCII character
    // included.
    EXPECT_EQ(MapLayers[4].HexTextLists[3].at(0).Text, QStringLiteral("Ford \xe9"));
    EXPECT_EQ(LineDefs.at(1).LineName, QStringLiteral("River"));
    EXPECT_EQ(MapSheets.at(1).SheetName, QStringLiteral("B"));
}

TEST_F(MapFile, GoldenBytesOfATinyMap)
{
    // One zoom level gives one visibility byte per layer and one width per line type, which keeps
    // the bytes expected short; GridKind 3 goes into the header.
    TerrainSymbolSets[0].ZoomCount = 1;
    TerrainSymbolSets[0].GridKind = 3;
    QelTest::SetMapSize(1, 1);
    TerrainSetFileName = QStringLiteral("t.tst");
    MapKind = 1;
    MapDescription = QStringLiteral("d");
    const int s = NewSymbolsLayer();
    L(s).LayerName = QStringLiteral("S");
    L(s).HexSymbolLists[0] = {7};
    Order(s);
    MapFileFlag = 1;
    PrefSaveMapPosition = 0;
    // With the save-position byte 0, these view values leave no trace in the file.
    ViewTopLeftHex = 9;   // not stored: the save-position byte is 0
    ZoomPercent = 50;
    // Seven option bytes, expected as the last bytes of the file.
    MapOptionBytes = {1, 2, 3, 4, 5, 6, 7};

    Bytes want;
    want.I(300).I(306).S("t.tst").S("generic.ecx").B(1).B(3).I(1).I(1).I(1).S("d").End();
    want.I(1);                                          // one layer
    // Kind 1, on, one zoom byte on, a 0 byte, name, empty description, then the defaults for
    // pinned level, zoom from and zoom to (-1, 0, 200).
    want.B(1).B(1).B(1).B(0).S("S").S("").I(-1).I(0).I(200);
    want.I(1).I(1).I(7).End();                          // one location, one symbol
    want.I(0).End();                                    // no sheets
    want.I(10300).I(0).I(0).End();                      // no line definitions
    want.B(1);
    // Neither priority table is set here, and both are written as ten bytes of 255.
    for (int i = 0; i < 20; ++i) want.B(255);
    want.B(0).I(0).I(100).B(0).B(0).B(0).I(0);
    for (int i = 0; i < 8; ++i) want.B(i);
    want.End();
    for (int i = 1; i <= 7; ++i) want.B(i);

    ASSERT_EQ(WriteMapFile(Path("tiny.qm3")), 1);
    // The compare is done on hex strings, so a failure prints both dumps side by side.
    EXPECT_EQ(QelTest::ReadAll(Path("tiny.qm3")).toHex(' '), want.b.toHex(' '));
}

TEST_F(MapFile, OlderVersionsRead)
{
    // 302 has neither per-zoom bytes nor descriptions, 304 adds both, and 305 is checked alongside
    // since it differs from 304 in no field these helpers write.
    for (int version : {302, 304, 305}) {
        SCOPED_TRACE(version);
        ResetLayerStoreGlobals();
        Bytes f = Header(version, 2, 1, 2);
        // Three layers: symbols, elevation and a stored-image layer with no payload.
        f.I(3);
        LayerHead(f, version, LayerSymbols, 1, 2, "Symbols");
        // Two location lists: location 0 with one symbol (5), location 1 with none.
        f.I(2).I(1).I(5).I(0).End();
        LayerHead(f, version, LayerElevation, 1, 2, "Elev");
        f.I(2).I(3).I(4).End();
        LayerHead(f, version, LayerStoredImage, 0, 2, "Stored");
        Tail(f);
        const QString path = Path(QStringLiteral("v%1.qm3").arg(version));
        ASSERT_TRUE(QelTest::WriteAll(path, f.b));

        ASSERT_EQ(ReadMapFile(0, path), 1);
        ExpectMessages({});
        EXPECT_EQ(MapFileVersion, version);
        EXPECT_EQ(MapDescription, version >= 304 ? QStringLiteral("A map") : QStringLiteral("-"));
        ASSERT_EQ(MapLayers.size(), 3u);
        const layer_struct& sym = L(0);
        EXPECT_EQ(sym.HexSymbolLists, (std::vector<map_ter_sym_struct>{{5}, {}}));
        // A file with per-zoom bytes keeps them as they are; an older file turns the layer's on
        // flag into one byte per level.
        if (version >= 303)
            EXPECT_EQ(sym.ZoomLevelVisible, (std::vector<std::uint8_t>{1, 0}));
        else
            EXPECT_EQ(sym.ZoomLevelVisible, (std::vector<std::uint8_t>{1, 1}));
        EXPECT_EQ(sym.LayerDescription, version >= 304 ? QStringLiteral("about it") : QStringLiteral("-"));
        EXPECT_EQ(sym.PinnedZoomLevel, -1);
        EXPECT_EQ(sym.ZoomFromPercent, 0);
        EXPECT_EQ(sym.ZoomToPercent, 200);
        EXPECT_EQ(L(1).HexElevations, (std::vector<std::int32_t>{3, 4}));
        // The elevation layer was stored as on but reads back hidden.
        EXPECT_EQ(L(1).LayerVisible, 0);
        EXPECT_EQ(L(2).LayerType, LayerStoredImage);
        EXPECT_EQ(L(2).LayerVisible, 0);
        // The old line-definition form and the trailer.
        EXPECT_TRUE(LineDefs.empty());
        // The trailer from Tail is read whole: priority tables and the save-position byte.
        EXPECT_EQ(LinePriorityTable[3], 3);
        EXPECT_EQ(SidePriorityTable[9], 29);
        EXPECT_EQ(PrefSaveMapPosition, 0);
        EXPECT_EQ(TessellarMaps.at(0).GridKind, 2);
    }
}

// A layer that holds fewer location lists than the map has locations reads with one list per
// location, so that whatever indexes them by location (moving items into it) finds its list.
TEST_F(MapFile, ShortLocationListsAreSizedToTheMap)
{
    // Three columns by two rows gives six locations, more than any layer below holds lists for.
    Bytes f = Header(306, 3, 2, 1);
    f.I(5);
    LayerHead(f, 306, LayerSymbols, 1, 1, "Symbols");
    // Two symbol lists of six, the first holding symbol 5.
    f.I(2).I(1).I(5).I(0).End();
    LayerHead(f, 306, LayerHexLines, 1, 1, "Lines");
    // One location with one line entry.
    f.I(1).I(1).I(0).I(0x10).I(0).End();
    LayerHead(f, 306, LayerHexSides, 1, 1, "Sides");
    // One location with one side entry.
    f.I(1).I(1).I(0).I(1).End();
    LayerHead(f, 306, LayerElevation, 1, 1, "Elev");
    f.I(2).I(3).I(4).End();
    LayerHead(f, 306, LayerText, 1, 1, "Text");
    // One location with an empty text list.
    f.I(1).I(0).End();
    Tail(f);
    const QString path = Path(QStringLiteral("short.qm3"));
    ASSERT_TRUE(QelTest::WriteAll(path, f.b));

    ASSERT_EQ(ReadMapFile(0, path), 1);
    ASSERT_EQ(MapLayers.size(), 5u);
    // Missing lists are added empty, and missing elevations are added as 0.
    EXPECT_EQ(L(0).HexSymbolLists, (std::vector<map_ter_sym_struct>{{5}, {}, {}, {}, {}, {}}));
    EXPECT_EQ(L(1).HexLineLists.size(), 6u);
    EXPECT_EQ(L(2).HexSideLists.size(), 6u);
    EXPECT_EQ(L(3).HexElevations, (std::vector<std::int32_t>{3, 4, 0, 0, 0, 0}));
    EXPECT_EQ(L(4).HexTextLists.size(), 6u);
}

// A line or side naming a type the file does not define (a map saved while its own types had been
// replaced) gets plain types up to it: every entry is drawn with a type that exists.
TEST_F(MapFile, LinesAndSidesOfTypesTheFileLacksGetPlainTypes)
{
    // Number of line types in the file, the type of the one line entry and of the one side entry,
    // the names expected after reading, and the number of widths expected per type.
    const struct Case {
        const char* what;
        int defs, lineType, sideType;
        std::vector<QString> names;
        std::size_t widths;
    } cases[] = {
        {"every type defined", 2, 1, 0, {"T1", "T2"}, 3},
        {"a line past the list", 2, 4, 0, {"T1", "T2", "Line 3", "Line 4", "Line 5"}, 3},
        {"a side past the list", 1, 0, 2, {"T1", "Line 2", "Line 3"}, 3},
        {"no types at all", 0, 0, 0, {"Line 1"}, 2},   // one zoom level and the scaled slot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes f = Header(306, 2, 1, 1);
        f.I(2);
        LayerHead(f, 306, LayerHexLines, 1, 1, "Lines");
        // Location 0 holds one line of the case's type; location 1 holds none.
        f.I(2).I(1).I(c.lineType).I(0x10).I(0).I(0).End();
        LayerHead(f, 306, LayerHexSides, 1, 1, "Sides");
        // Location 0 has no sides; location 1 has one side of the case's type.
        f.I(2).I(0).I(1).I(c.sideType).I(1).End();
        f.I(0).End();   // sheets
        // The marker, then the number of width values per type (3, or 0 when there are no types),
        // then the number of types.
        f.I(10300).I(c.defs ? 3 : 0).I(c.defs);
        // Each type: name, pen style 1, colour 0, and the widths 1, 2 and 3.
        for (int d = 0; d < c.defs; ++d) f.S(QStringLiteral("T%1").arg(d + 1)).I(1).I(0).I(1).I(2).I(3);
        f.End();
        f.B(1);
        for (int i = 0; i < 20; ++i) f.B(255);
        f.B(0).I(0).I(100).B(0).B(0).B(0).I(0);
        const QString path = Path(QStringLiteral("types.qm3"));
        ASSERT_TRUE(QelTest::WriteAll(path, f.b));
        ASSERT_EQ(ReadMapFile(0, path), 1);
        std::vector<QString> names;
        for (const linedefs_struct& d : LineDefs) {
            names.push_back(d.LineName);
            EXPECT_EQ(d.LineWidths.size(), c.widths) << d.LineName.toStdString();
        }
        EXPECT_EQ(names, c.names);
        // Reading adds types and does not rewrite the entries that name them.
        EXPECT_EQ(L(0).HexLineLists[0].at(0).LineType, c.lineType);   // the entries as they were
        EXPECT_EQ(L(1).HexSideLists[1].at(0).SideType, c.sideType);
    }
}

TEST_F(MapFile, Version306LayerFieldsAndKind8First)
{
    Bytes f = Header(306, 1, 1, 1);
    // A stored-image layer with no payload comes first, then a grid layer; the grid must still
    // read its symbol and its 306 fields.
    f.I(2);
    LayerHead(f, 306, LayerStoredImage, 1, 1, "Stored");
    LayerHead(f, 306, LayerGrid, 1, 1, "Grid");
    f.I(3).End();
    Tail(f);
    ASSERT_TRUE(QelTest::WriteAll(Path("k8.qm3"), f.b));
    ASSERT_EQ(ReadMapFile(0, Path("k8.qm3")), 1);
    ASSERT_EQ(MapLayers.size(), 2u);
    EXPECT_EQ(L(0).LayerType, LayerStoredImage);
    EXPECT_EQ(L(1).GridSymbol, 3);
    EXPECT_EQ(L(1).PinnedZoomLevel, 2);
    EXPECT_EQ(L(1).ZoomFromPercent, 10);
    EXPECT_EQ(L(1).ZoomToPercent, 150);
}

// A damaged file gives its section's message and never more than its own data.
struct Damage {
    const char* name;
    std::function<QByteArray()> bytes;
    QString caption;
    QString text;
    std::size_t layersKept;
};

TEST_F(MapFile, DamagedFilesAreRefusedWithTheirMessages)
{
    // A 2 x 2 map where a grid layer reads fine, then a symbols layer made from the arguments: the
    // location count, the entry count of the first list, and the byte after the lists. Only the
    // first 100 entries and first 10 lists are written at most, so huge counts give a short file.
    auto symbolsMap = [](std::int32_t hexes, std::int32_t entries, int endMark) {
        Bytes f = Header(306, 2, 2, 1);
        f.I(2);
        LayerHead(f, 306, LayerGrid, 1, 1, "Grid");
        f.I(1).End();
        LayerHead(f, 306, LayerSymbols, 1, 1, "Symbols");
        f.I(hexes);
        f.I(entries);
        for (int i = 0; i < entries && i < 100; ++i) f.I(i);
        // Locations after the first get empty lists.
        for (int i = 1; i < hexes && i < 10; ++i) f.I(0);
        f.B(endMark);
        Tail(f);
        return f.b;
    };
    // One layer of the given kind on a 2 x 2 map with two zoom levels, with its payload written by
    // the caller.
    auto layerMap = [](int kind, std::function<void(Bytes&)> payload) {
        Bytes f = Header(306, 2, 2, 2);
        f.I(1);
        LayerHead(f, 306, kind, 1, 2, "X");
        payload(f);
        Tail(f);
        return f.b;
    };
    const QString info = QStringLiteral("Information");
    const QString fileError = QStringLiteral("File Error");
    const std::vector<Damage> cases = {
        {"header end mark", [] { Bytes f; f.I(300).I(306).S("t").S("e").B(1).B(1).I(2).I(2).I(1).S("d").B(7); return f.b; },
         QStringLiteral("Warning"), QStringLiteral("Error reading Max Values."), 0},
        {"header cut", [] { return Header(306, 2, 2, 1).b.left(20); },
         QStringLiteral("Warning"), QStringLiteral("Error reading Max Values."), 0},
        {"too many locations", [] { Bytes f = Header(306, 300, 300, 1); Tail(f); return f.b; },
         fileError, QString(), 0},
        {"no columns", [] { Bytes f = Header(306, 0, 5, 1); Tail(f); return f.b; }, fileError, QString(), 0},
        {"zoom levels", [] { Bytes f = Header(306, 2, 2, 100000); Tail(f); return f.b; }, fileError, QString(), 0},
        {"layer count", [] { Bytes f = Header(306, 2, 2, 1); f.I(2000000000); Tail(f); return f.b; }, fileError, QString(), 0},
        {"symbols end mark", [&] { return symbolsMap(4, 1, 7); }, info, QStringLiteral("Error reading Primary Symbols Layer."), 1},
        {"symbols hexes beyond map", [&] { return symbolsMap(5, 0, 254); }, info, QStringLiteral("Error reading Primary Symbols Layer."), 1},
        {"symbols huge list", [&] { return symbolsMap(4, 0x40000000, 254); }, info, QStringLiteral("Error reading Primary Symbols Layer."), 1},
        {"symbols negative hexes", [&] { return symbolsMap(-1, 0, 254); }, info, QStringLiteral("Error reading Primary Symbols Layer."), 1},
        {"symbols cut", [&] { return symbolsMap(4, 3, 254).left(140); }, info, QStringLiteral("Error reading Primary Symbols Layer."), 1},
        {"hex lines count", [&] { return layerMap(LayerHexLines, [](Bytes& f) { f.I(4).I(100000).End(); }); },
         info, QStringLiteral("Error reading Hex Lines Layer."), 0},
        {"hex sides end", [&] { return layerMap(LayerHexSides, [](Bytes& f) { f.I(0).B(0); }); },
         info, QStringLiteral("Error reading Hex Sides Layer."), 0},
        {"elevations beyond map", [&] { return layerMap(LayerElevation, [](Bytes& f) { f.I(5).I(1).I(1).I(1).I(1).I(1).End(); }); },
         info, QStringLiteral("Error reading Elevation Layer."), 0},
        {"text count", [&] { return layerMap(LayerText, [](Bytes& f) { f.I(1).I(1000).I(0).I(0).S("x").S("y").End(); }); },
         info, QStringLiteral("Error reading Text Layer."), 0},
        {"grid end", [&] { return layerMap(LayerGrid, [](Bytes& f) { f.I(3).B(253); }); },
         info, QStringLiteral("Error reading Grid Layer."), 0},
        {"image count", [&] { return layerMap(LayerImage, [](Bytes& f) { f.I(0x7FFFFFFF).End(); }); },
         info, QStringLiteral("Error reading Image Layer."), 0},
        {"sketch count", [&] { return layerMap(LayerObjects, [](Bytes& f) { f.I(2).I(-1).End(); }); },
         info, QStringLiteral("Error reading Sketch Layer."), 0},
        {"layer kind 0", [&] { return layerMap(0, [](Bytes&) {}); }, QStringLiteral("Warning"), QStringLiteral("Error Reading Layers."), 0},
        // No layer kind above 9: the header of such a layer is not read as one without payload.
        {"layer kind 10", [&] { return layerMap(10, [](Bytes&) {}); }, QStringLiteral("Warning"), QStringLiteral("Error Reading Layers."), 0},
        {"layer kind 127", [&] { return layerMap(127, [](Bytes&) {}); }, QStringLiteral("Warning"), QStringLiteral("Error Reading Layers."), 0},
        {"layer kind 200 (negative)", [&] { return layerMap(200, [](Bytes&) {}); }, QStringLiteral("Warning"), QStringLiteral("Error Reading Layers."), 0},
        {"sheets count", [] { Bytes f = Header(306, 2, 2, 1); f.I(0).I(1000000).End(); return f.b; },
         info, QStringLiteral("Error reading MapSheets."), 0},
    };
    // Layers and dialog script are cleared for each case, and one answer is queued, so any case
    // that shows a second window leaves it unanswered and fails the size check.
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        ResetLayerStoreGlobals();
        Dialogs::ResetScript();
        AnswerMessages(1);
        const QString path = Path(QStringLiteral("damaged.qm3"));
        ASSERT_TRUE(QelTest::WriteAll(path, c.bytes()));
        // Every damaged file is refused with 0.
        EXPECT_EQ(ReadMapFile(0, path), 0);
        ASSERT_EQ(Dialogs::Asked().size(), 1u);
        EXPECT_EQ(Dialogs::Asked()[0].title, c.caption);
        if (c.text.isEmpty())
            EXPECT_TRUE(Dialogs::Asked()[0].text.contains(path)) << Dialogs::Asked()[0].text.toStdString();
        else
            EXPECT_EQ(Dialogs::Asked()[0].text, c.text);
        // Only layers read before the damage are kept, one for the symbols cases where the grid
        // layer came first.
        EXPECT_EQ(MapLayers.size(), c.layersKept);
        EXPECT_EQ(MapData.MapLoaded, 0);
        // Even a refused header with huge sizes must not leave a location count above the allowed
        // maximum.
        EXPECT_LE(MapData.MapHexCount, MaxMapHexCount);
    }
}

// Sizes far beyond what a window shows are a file's own values, not damage: the file loads, keeps
// them, and writes them back byte for byte (the drawing clamps what it draws).
TEST_F(MapFile, OversizedValuesLoadAndAreWrittenBackUnchanged)
{
    struct Case {
        const char* name;
        std::function<void()> set;
        std::function<bool()> kept;
    };
    // The first text entry of location 3 in the text layer (slot 4) from BuildFullMap.
    auto textEntry = []() -> text_struct& { return L(4).HexTextLists[3][0]; };
    // Looked up by kind, because after reading, a header object comes first and moves the text
    // object from index 0 to 1.
    auto sketchText = []() -> vectortype_struct& {
        for (vectortype_struct& o : L(8).LayerObjects)
            if (o.VecKind == SketchText) return o;
        return L(8).LayerObjects.back();
    };
    const Case cases[] = {
        {"text entry of 100,000 points", [&] { textEntry().FontSizes = {100000, 1200, 30000}; },
         [&] {
             const auto& f = textEntry().FontSizes;
             // Only the first three sizes are compared, in case reading adds more.
             return f.size() >= 3 && std::vector<std::int32_t>(f.begin(), f.begin() + 3) ==
                                         std::vector<std::int32_t>{100000, 1200, 30000};
         }},
        {"line type 20,000 wide", [] { LineDefs[0].LineWidths = {20000, 20000, 20000, 20000}; },
         [] { return LineDefs[0].LineWidths == std::vector<std::int32_t>{20000, 20000, 20000, 20000}; }},
        {"sketch text of 50,000 points", [&] { sketchText().FontSizes = {50000, 50000}; },
         [&] { return sketchText().FontSizes.at(0) == 50000; }},
        {"sketch pen 20,000 wide", [&] { sketchText().PenWidths = {20000, 20000}; },
         [&] { return sketchText().PenWidths.at(0) == 20000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetLayerStoreGlobals();
        ResetMapFileGlobals();
        BuildFullMap();
        c.set();
        // The first write comes from memory, the later ones from what was read back.
        QByteArray written;
        // Pass 0 writes from memory, passes 1 and 2 from what was read; pass 2's bytes must equal
        // pass 1's, so a value that survives one read keeps the file the same from then on.
        for (int pass = 0; pass < 3; ++pass) {
            ASSERT_EQ(WriteMapFile(Path("big.qm3")), 1);
            const QByteArray bytes = QelTest::ReadAll(Path("big.qm3"));
            if (pass == 2) {
                EXPECT_EQ(bytes, written);
            }
            written = bytes;
            ResetLayerStoreGlobals();
            ASSERT_EQ(ReadMapFile(0, Path("big.qm3")), 1);
            // A load with no warning windows shows the values are not treated as damage.
            EXPECT_TRUE(Dialogs::Asked().empty());
            EXPECT_TRUE(c.kept()) << "pass " << pass;
        }
    }
}

// Every sketch object gets two-element lists, the layer's header objects too, whatever zoom
// level they name: a file of such objects costs a small multiple of its size.
TEST_F(MapFile, SketchHeaderObjectsGetTwoElementLists)
{
    // Three zoom levels, and one objects layer of header objects only.
    Bytes f = Header(306, 2, 2, 3);
    f.I(1);
    LayerHead(f, 306, LayerObjects, 1, 3, "Objects 1");
    // Levels inside and far outside the three zoom levels, negative included.
    const std::vector<int> levels = {0, 2, 200, 256, 100000, -5};
    f.I(static_cast<std::int32_t>(levels.size()));
    // Each object has its kind and level, then a fixed run of fields ending in -1.
    for (int level : levels) f.I(SketchHeaderObject).I(level).I(1).I(2).I(3).I(4).I(0).I(0).I(0).I(1).I(0).I(0).I(-1);
    f.End();
    Tail(f);
    ASSERT_TRUE(QelTest::WriteAll(Path("headers.qm3"), f.b));
    ASSERT_EQ(ReadMapFile(0, Path("headers.qm3")), 1);
    ASSERT_EQ(MapLayers.size(), 1u);
    const auto& objs = L(0).LayerObjects;
    ASSERT_EQ(objs.size(), levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i]);
        // No level is clamped; each reads back as the file holds it.
        EXPECT_EQ(objs[i].VecZoomLevel, levels[i]);   // carried unchanged
        EXPECT_EQ(objs[i].FontSizes.size(), 2u);
        EXPECT_EQ(objs[i].PenWidths.size(), 2u);
        EXPECT_EQ(objs[i].VecLeft.size(), 2u);
    }
}

TEST_F(MapFile, EveryCutOfAGoodFileIsSafe)
{
    BuildFullMap();
    ASSERT_EQ(WriteMapFile(Path("full.qm3")), 1);
    const QByteArray good = QelTest::ReadAll(Path("full.qm3"));
    // Most cuts show a message that no answer is queued for.
    QelTest::AllowUnansweredDialogs();
    int loaded = 0;
    // Every length from 0 bytes up to one byte short of the whole file.
    for (int cut = 0; cut < good.size(); ++cut) {
        ResetLayerStoreGlobals();
        ASSERT_TRUE(QelTest::WriteAll(Path("cut.qm3"), good.left(cut)));
        const int r = ReadMapFile(0, Path("cut.qm3"));
        loaded += r;
        // After any cut, each layer kept has a real type and no more symbol lists than the map's
        // six locations.
        for (const layer_struct& l : MapLayers) {
            ASSERT_GT(l.LayerType, 0);
            ASSERT_LE(l.HexSymbolLists.size(), 6u);
        }
    }
    // Only cuts from the line-definition section on still load: that section resynchronises on
    // its end mark and the trailer is read without marks.
    const int lineDefsStart = static_cast<int>(good.indexOf(QByteArray::fromHex("0000283c")));
    ASSERT_GT(lineDefsStart, 0);
    // Every cut from that offset on loads, and no earlier cut does.
    EXPECT_EQ(loaded, good.size() - lineDefsStart);
}

TEST_F(MapFile, LineDefinitionEndMarkIsResynchronised)
{
    // 1 x 1 map with no layers and no sheets, so the line definitions follow straight after.
    Bytes f = Header(306, 1, 1, 1);
    f.I(0);
    f.I(0).End();
    // The marker, one value per type, one type: Road, pen 1, colour 255, width 2, then two extra
    // bytes before the end mark.
    f.I(10300).I(1).I(1).S("Road").I(1).I(255).I(2).B(9).B(9).End();   // two stray bytes
    f.B(1);
    // The priority bytes are 7, so LinePriorityTable[0] shows whether the reader found its place
    // after the extra bytes.
    for (int i = 0; i < 20; ++i) f.B(7);
    f.B(0).I(0).I(100).B(0).B(0).B(0).I(0);
    ASSERT_TRUE(QelTest::WriteAll(Path("ld.qm3"), f.b));
    AnswerMessages(1);
    ASSERT_EQ(ReadMapFile(0, Path("ld.qm3")), 1);
    // The reader warns but the load still succeeds with the type it read.
    ExpectMessages({{QStringLiteral("Warning"), QStringLiteral("Line Definitions Read Error.")}});
    ASSERT_EQ(LineDefs.size(), 1u);
    EXPECT_EQ(LineDefs[0].LineWidths, (std::vector<std::int32_t>{2}));
    EXPECT_EQ(LinePriorityTable[0], 7);   // reading went on after the 254
}

TEST_F(MapFile, LineDefinitionForms)
{
    // No values in the first definition: V = 0.
    linedefs_struct d;
    d.LineName = QStringLiteral("Bare");
    LineDefs = {d};
    // WriteLineDefinitions writes only the section, to a stream opened here and closed with
    // CloseCStream.
    CStream* s = OpenCStream(Path("v0.bin"), "wb");
    WriteLineDefinitions(s);
    ASSERT_TRUE(CloseCStream(s));
    Bytes want;
    // Marker, value count 0, one type, name, pen style, colour, end mark: a type with no widths
    // writes none.
    want.I(10300).I(0).I(1).S("Bare").I(1).I(0).End();
    EXPECT_EQ(QelTest::ReadAll(Path("v0.bin")), want.b);

    // The form without marker: three values each.
    Bytes old;
    // The old form: count, then name, pen style, colour and three widths per type, with no marker
    // first.
    old.I(2).S("A").I(2).I(5).I(1).I(2).I(3).S("B").I(3).I(6).I(4).I(5).I(6).End();
    ASSERT_TRUE(QelTest::WriteAll(Path("old.bin"), old.b));
    std::vector<linedefs_struct> defs;
    s = OpenCStream(Path("old.bin"), "rb");
    EXPECT_TRUE(ReadLineDefinitions(s, defs));
    CloseCStream(s);
    ASSERT_EQ(defs.size(), 2u);
    EXPECT_EQ(defs[1].LineName, QStringLiteral("B"));
    // The value right after the name is the pen style and the next the colour.
    EXPECT_EQ(defs[1].PenStyle, 3);
    EXPECT_EQ(defs[1].LineColour, 6);
    EXPECT_EQ(defs[1].LineWidths, (std::vector<std::int32_t>{4, 5, 6}));
}

TEST_F(MapFile, MissingUnopenableAndOlderFormatFiles)
{
    BuildFullMap();
    // A file that is not there is refused with 0 and no window, and the map already open stays as
    // it was.
    EXPECT_EQ(ReadMapFile(0, Path("none.qm3")), 0);
    ExpectMessages({});
    EXPECT_EQ(MapLayers.size(), 9u);   // untouched

    Bytes legacy;
    // Bytes that do not begin as a map of this format do.
    legacy.B(253).B(1).B(2);
    ASSERT_TRUE(QelTest::WriteAll(Path("old.qm3"), legacy.b));
    ASSERT_TRUE(QelTest::WriteAll(Path("OLD.MAP"), legacy.b));
    AnswerMessages(2);
    // Both names are refused, each with a message; the second's text names the .MAP extension.
    EXPECT_EQ(ReadMapFile(0, Path("old.qm3")), 0);
    EXPECT_EQ(ReadMapFile(0, Path("OLD.MAP")), 0);
    ASSERT_EQ(Dialogs::Asked().size(), 2u);
    EXPECT_EQ(Dialogs::Asked()[1].title, QStringLiteral("File Error"));
    EXPECT_TRUE(Dialogs::Asked()[1].text.contains(QStringLiteral(".MAP")));
    EXPECT_EQ(MapLayers.size(), 9u);
}

TEST_F(MapFile, UndoRestoreThatFailsKeepsTheMap)
{
    BuildFullMap();
    // A true second argument writes an undo snapshot; the file is then cut to half.
    ASSERT_EQ(WriteMapFile(Path("snap.dat"), true), 1);
    const QByteArray good = QelTest::ReadAll(Path("snap.dat"));
    ASSERT_TRUE(QelTest::WriteAll(Path("snap.dat"), good.left(good.size() / 2)));
    NewTextLayer();   // the map has changed since
    AnswerMessages(1);
    // Reading in mode 2 from the cut snapshot fails and leaves the ten layers, line types and map
    // size as they were.
    EXPECT_EQ(ReadMapFile(2, Path("snap.dat")), 0);
    EXPECT_EQ(MapLayers.size(), 10u);
    EXPECT_EQ(LineDefs.size(), 3u);
    EXPECT_EQ(MapData.MapHexCount, 6);
}

TEST_F(MapFile, WriteFailureIsReported)
{
    BuildFullMap();
    // The folder does not exist, so the file cannot be made.
    const QString bad = Path("no such folder/x.qm3");
    AnswerMessages(1);
    EXPECT_EQ(WriteMapFile(bad), 0);
    // The message gives the path the save was for.
    ExpectMessages({{QStringLiteral("Error"), QStringLiteral("Could not save map file: ") + bad}});
}

TEST_F(MapFile, PicturesAreResavedBesideTheMapUnderAFreeName)
{
    QelTest::SetMapSize(1, 1);
    QDir(QelTest::ProgramDir()).mkpath(QStringLiteral("pics"));
    QDir(QelTest::ProgramDir()).mkpath(QStringLiteral("maps"));
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    // The picture is a PNG in a folder other than the map's.
    ASSERT_TRUE(red.save(Path("pics/photo.png")));
    // A different file already holds the name the picture would get.
    ASSERT_TRUE(QelTest::WriteAll(Path("maps/photo.bmp"), "not this picture"));

    const int s = NewImageLayer();
    map_image_struct img;
    img.ImageFile = Path("pics/photo.png");
    img.ImagePositions = {QPoint(0, 0)};
    L(s).LayerImages.push_back(img);
    Order(s);
    MapFileName = Path("maps/m.qm3");
    // Loads the bitmaps of the image layers for a map at that path; 0 here, and the picture's
    // bitmap is loaded.
    ASSERT_EQ(LoadImageLayerBitmaps(MapFileName), 0);
    ASSERT_NE(L(s).LayerImages[0].ImageBitmaps[0], nullptr);

    // An undo snapshot leaves the picture where it is.
    ASSERT_EQ(WriteMapFile(Path("snap.dat"), true), 1);
    EXPECT_EQ(L(s).LayerImages[0].ImageFile, Path("pics/photo.png"));

    // A real save writes the picture as a .bmp in the map's folder; photo.bmp is taken by another
    // file, so it goes to photo_1.bmp and the layer points there.
    ASSERT_EQ(WriteMapFile(MapFileName), 1);
    EXPECT_EQ(QelTest::ReadAll(Path("maps/photo.bmp")), QByteArray("not this picture"));
    EXPECT_EQ(L(s).LayerImages[0].ImageFile, Path("maps/photo_1.bmp"));
    TBitmap back;
    ASSERT_TRUE(back.LoadFromFile(Path("maps/photo_1.bmp")));
    // The file made holds the picture itself, 4 pixels wide.
    EXPECT_EQ(back.Width(), 4);

    // Saved again: the picture is now a .bmp beside the map and is left alone.
    ASSERT_EQ(WriteMapFile(MapFileName), 1);
    EXPECT_EQ(L(s).LayerImages[0].ImageFile, Path("maps/photo_1.bmp"));
    // A picture already a .bmp beside the map is not written again under a new name.
    EXPECT_FALSE(QFileInfo::exists(Path("maps/photo_2.bmp")));
}

// A transparent picture is re-saved from its own pixels: its black pixels stay black and its
// see-through colour stays, so the map reopens with the same picture and the same mask.
TEST_F(MapFile, TransparentPictureIsResavedFromItsOwnPixels)
{
    QelTest::SetMapSize(1, 1);
    QDir(QelTest::ProgramDir()).mkpath(QStringLiteral("maps"));
    QImage pic(4, 2, QImage::Format_RGB32);
    // The corner colour is the see-through one; the other pixels differ from it.
    pic.fill(Qt::red);                  // the corner colour: see-through
    pic.setPixel(1, 0, qRgb(0, 0, 0));  // black: drawn
    pic.setPixel(2, 1, qRgb(0, 0, 255));
    ASSERT_TRUE(pic.save(Path("photo.png")));
    const int s = NewImageLayer();
    map_image_struct img;
    img.ImageFile = Path("photo.png");
    img.ImageTransparent = 1;
    img.ImagePositions = {QPoint(0, 0)};
    L(s).LayerImages.push_back(img);
    Order(s);
    MapFileName = Path("maps/m.qm3");
    ASSERT_EQ(LoadImageLayerBitmaps(MapFileName), 0);
    ASSERT_EQ(WriteMapFile(MapFileName), 1);
    // The free name photo.bmp is used with no number added.
    ASSERT_EQ(L(s).LayerImages[0].ImageFile, Path("maps/photo.bmp"));
    TBitmap back;
    ASSERT_TRUE(back.LoadFromFile(Path("maps/photo.bmp")));
    // The saved file keeps each pixel's own colour, black and the see-through red included.
    EXPECT_EQ(back.Canvas()->Pixel(0, 0), clRed);
    EXPECT_EQ(back.Canvas()->Pixel(1, 0), clBlack);
    EXPECT_EQ(back.Canvas()->Pixel(2, 1), clBlue);

    // The mask made on reading is white where the corner colour is and black where the picture is
    // drawn.
    ResetLayerStoreGlobals();
    ASSERT_EQ(ReadMapFile(0, MapFileName), 1);
    const map_image_struct& again = L(0).LayerImages[0];
    ASSERT_NE(again.ImageMasks[0], nullptr);
    EXPECT_EQ(again.ImageMasks[0]->Canvas()->Pixel(0, 0), clWhite);
    EXPECT_EQ(again.ImageMasks[0]->Canvas()->Pixel(1, 0), clBlack);   // still drawn
    EXPECT_EQ(again.ImageMasks[0]->Canvas()->Pixel(2, 1), clBlack);
}

TEST_F(MapFile, TileReaders)
{
    BuildFullMap();
    // A tile holds no stored-only image layer (the merge refuses that kind).
    LayerDrawOrder.erase(std::find(LayerDrawOrder.begin(), LayerDrawOrder.end(), 7));
    ASSERT_EQ(WriteMapFile(Path("tile.qm3")), 1);

    ResetLayerStoreGlobals();
    // The open map is 10 x 10 with one symbols layer of its own.
    QelTest::SetMapSize(10, 10);
    const int own = NewSymbolsLayer();
    Order(own);
    // One placeholder entry, so the registered tile goes in at index 1.
    TessellarMaps.assign(1, uvo_maps_struct{});
    MapFileName = Path("tile.qm3");
    // Registers the file in MapFileName as a tile: its size and terrain set file come from its
    // header, and the test expects offsets of 63000.
    EXPECT_EQ(RegisterTileFromMapFile(), 1);
    ASSERT_EQ(TessellarMaps.size(), 2u);
    EXPECT_EQ(TessellarMaps[1].ColOffset, 63000);
    EXPECT_EQ(TessellarMaps[1].RowOffset, 63000);
    EXPECT_EQ(TessellarMaps[1].Cols, 3);
    EXPECT_EQ(TessellarMaps[1].Rows, 2);
    EXPECT_EQ(TessellarMaps[1].SymbolSetFile, QStringLiteral("sets/terrain.tst"));

    // The tile's eight layers are added after the map's own: hidden, with OwnerTag -1, and not in
    // the draw order.
    EXPECT_EQ(LoadMapLayersForMerge(), 1);
    EXPECT_EQ(MapLayers.size(), 9u);
    EXPECT_EQ(LayerDrawOrder, (std::vector<std::int32_t>{own}));
    for (std::size_t i = 1; i < MapLayers.size(); ++i) {
        EXPECT_EQ(MapLayers[i].OwnerTag, -1);
        EXPECT_EQ(MapLayers[i].LayerVisible, 0);
    }
    EXPECT_EQ(MapLayers[1].HexSymbolLists[0], (map_ter_sym_struct{4, 7}));
    EXPECT_EQ(MapData.MapHexCount, 100);   // the open map's size is kept

    // A tile that is not where it is named is looked for in the program folder tree.
    QDir(QelTest::ProgramDir()).mkpath(QStringLiteral("tiles"));
    ASSERT_TRUE(QFile::rename(Path("tile.qm3"), Path("tiles/moved.qm3")));
    // A path in a folder that is not there; the tile is found by name under the program folder,
    // and MapFileName is set to where it was found.
    MapFileName = QStringLiteral("C:\\Old\\moved.qm3");
    EXPECT_EQ(RegisterTileFromMapFile(), 1);
    EXPECT_EQ(QFileInfo(MapFileName).canonicalFilePath(), QFileInfo(Path("tiles/moved.qm3")).canonicalFilePath());
    MapFileName = Path("missing.qm3");
    // A tile found nowhere gives -1 and no window.
    EXPECT_EQ(RegisterTileFromMapFile(), -1);
    ExpectMessages({});
}

TEST_F(MapFile, MergeReadsAStoredImageLayerLikeTheOthers)
{
    Bytes f = Header(306, 1, 1, 1);
    f.I(1);
    LayerHead(f, 306, LayerStoredImage, 1, 1, "Stored");
    Tail(f);
    ASSERT_TRUE(QelTest::WriteAll(Path("t8.qm3"), f.b));
    MapFileName = Path("t8.qm3");
    // A stored-image layer is merged like the others: added once with its name and OwnerTag -1.
    EXPECT_EQ(LoadMapLayersForMerge(), 1);
    int stored = 0;
    for (const layer_struct& l : MapLayers)
        if (l.LayerType == LayerStoredImage && l.OwnerTag == -1 && l.LayerName == QStringLiteral("Stored")) ++stored;
    EXPECT_EQ(stored, 1);
    ExpectMessages({});
}

TEST_F(MapFile, ImportLineDefinitionsAsksAndAppends)
{
    // Written with three zoom levels, while this map's own type has two widths.
    QelTest::SetMapSize(1, 1);
    linedefs_struct mine;
    mine.LineName = QStringLiteral("Mine");
    mine.LineWidths = {1, 1};
    std::vector<linedefs_struct> other;
    for (int i = 0; i < 6; ++i) {
        linedefs_struct d;
        d.LineName = QStringLiteral("T%1").arg(i);
        // A pen style of 0 is left out of the import, so T2 is neither listed nor added.
        d.PenStyle = i == 2 ? 0 : 1;   // not drawn: not taken
        d.LineWidths = {10 + i, 20 + i, 30 + i};
        other.push_back(d);
    }
    LineDefs = other;
    // The file holds the six other types; the map then holds only its own.
    ASSERT_EQ(WriteMapFile(Path("other.qm3")), 1);   // three zoom levels
    LineDefs = {mine};

    // Button 2 (Abort) leaves the list as it was, after showing the types to be added.
    Dialogs::QueueButton(2);   // Abort
    ImportLineDefinitions(Path("other.qm3"));
    EXPECT_EQ(LineDefs.size(), 1u);
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked()[0].buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("Abort")}));
    EXPECT_EQ(Dialogs::Asked()[0].text,
              QStringLiteral("The following hexline defintions will be added to this map:  \n\r\n\r"
                             "T0, T1, T3, T4,   \n\rT5.\n\r\n\rContinue with action?"));

    // With Yes the five types are added after the map's own, in the file's order.
    Dialogs::QueueButton(1);   // Yes
    ImportLineDefinitions(Path("other.qm3"));
    ASSERT_EQ(LineDefs.size(), 6u);
    EXPECT_EQ(LineDefs[1].LineName, QStringLiteral("T0"));
    // Values sized to the file's zoom levels, the first two (as many as the map's own) copied.
    EXPECT_EQ(LineDefs[5].LineWidths, (std::vector<std::int32_t>{15, 25, 0}));
}

}  // namespace
