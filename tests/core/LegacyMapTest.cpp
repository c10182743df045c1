/*
 * Tests for reading old-format map files and converting them to layers. Each test builds the
 * file's bytes with LegacyFiles::Map and writes them under the program folder. It then reads them
 * with ReadLegacyMapFile, ParseLegacyMapFile, LoadLegacyMap or ImportLineDefinitions, and checks
 * the global state these fill, often after ConvertLegacyMapToLayers as well. Dialogs are scripted:
 * tests queue a button for each message they expect, and Dialogs::Asked records what was shown, so
 * both state and exact message texts are compared. Because the state is global, looping tests
 * reset it before each case, and TearDown resets it after every test.
 */
#include "QelTest.h"
#include "LegacyFiles.h"
#include "core/Layer_store.h"
#include "core/Legacy_map.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "core/Reset_all.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "symbols/Symbol_sets.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

using Dialogs::Kind;
using LegacyFiles::Map;

// Fixture that gives each test a maps folder and helpers to read a built map and inspect the
// dialogs it raised.
class LegacyMap : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ProgramFolder/maps/ is created and also set as MapsFolder, so maps and their side files
        // (old.SML, old-Z1.BMP) written by tests share one folder.
        dir_ = ProgramFolder + "maps/";
        QDir().mkpath(dir_);
        MapsFolder = dir_;
    }
    void TearDown() override { QelTest::ResetProgramState(); }   // the converted pictures are freed
    // Writes the map as old.MAP and reads it as the map commands do.
    bool Read(const Map& m, const QString& name = "old.MAP")
    {
        // MapFileName is the global the readers open, so it must be set before ReadLegacyMapFile
        // runs.
        MapFileName = dir_ + name;
        // EXPECT rather than ASSERT: a failed write is recorded but the read is still attempted
        // and its result returned.
        EXPECT_TRUE(QelTest::WriteAll(MapFileName, m.Build()));
        return ReadLegacyMapFile();
    }
    // The captions and texts of the plain messages shown so far.
    static QStringList Messages()
    {
        // Joins each caption and text as "title: text", the form the expected strings such as
        // "Warning: Max Val Error." are written in.
        QStringList out;
        for (const auto& r : Dialogs::Asked()) out << r.title + ": " + r.text;
        return out;
    }
    // Queues n presses of button 1 for message dialogs, one for each message the next step is
    // expected to show.
    static void Expect(int n)
    {
        for (int i = 0; i < n; ++i) Dialogs::QueueButton(1, Kind::Message);
    }
    QString dir_;
};

// A 3 by 2 map with entries for locations 0 to 2, whose fields are checked elsewhere. Location 0's
// first field 1 becomes its primary symbol, location 1 gives terrain2 7 and hexFlag 1, and the
// elevations are 4, 5 and 6.
Map Minimal()
{
    Map m;
    m.cols = 3;
    m.rows = 2;
    m.locations = {{1, 63000, 4, 0}, {2, 7, 5, 1}, {63000, 63000, 6, 0}};
    return m;
}

}  // namespace

// One case per file version, checking which trailing values come from the file and which keep
// their defaults.
TEST_F(LegacyMap, VersionsReadWhatTheyHoldAndFallBackWhenTheFileEndsBefore)
{
    struct Case {
        int version;
        bool cutAfterTrailer3;
        int defaultSymbol;
        int stepTrim;
        bool storedSequence;
        bool storedOptions;
    };
    // Version 206 takes the default symbol from location 0's elevation (4) and keeps step trim 1.
    // From 208 the stored 9 and 0 are read, from 211 the draw sequence, and from 215 the option
    // bytes.
    const Case cases[] = {
        {206, false, 4, 1, false, false},   // the default symbol is location 0's elevation
        {207, true, -1, 1, false, false},   // ends right after trailer 3: every default
        {208, false, 9, 0, false, false},
        {211, false, 9, 0, true, false},
        {215, false, 9, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        QelTest::ResetProgramState();
        Map m = Minimal();
        m.version = c.version;
        m.defaultSymbol = 9;
        m.stepTrim = 0;
        m.drawSequence = {7, 6, 5, 4, 3, 2, 1, 0};
        QByteArray bytes = m.Build();
        // The cut case builds a 206 image, which ends after trailer 3, and rewrites header bytes 1
        // and 2 so it reads as version 207. The reader then meets the end of the file where a 207
        // file's tail should begin.
        if (c.cutAfterTrailer3) {
            Map head = m;
            head.version = 206;   // the same bytes without the tail
            bytes = head.Build();
            bytes[1] = 0;
            bytes[2] = char(207);
        }
        MapFileName = dir_ + "old.MAP";
        ASSERT_TRUE(QelTest::WriteAll(MapFileName, bytes));
        // On failure, the texts of any dialogs raised are printed.
        ASSERT_TRUE(ReadLegacyMapFile()) << Messages().join("\n").toStdString();
        EXPECT_EQ(MapFileVersion, c.version);
        EXPECT_EQ(LegacyDefaultSymbol, c.defaultSymbol);
        EXPECT_EQ(LegacyStepTrim, c.stepTrim);
        const std::array<std::int32_t, 8> identity{0, 1, 2, 3, 4, 5, 6, 7};
        const std::array<std::int32_t, 8> reversed{7, 6, 5, 4, 3, 2, 1, 0};
        // Versions below 211 get the identity order 0..7 instead of the stored reversed one.
        EXPECT_EQ(TerrainDrawSequence, c.storedSequence ? reversed : identity);
        const std::array<std::uint8_t, 7> ones{1, 1, 1, 1, 1, 1, 1};
        const std::array<std::uint8_t, 7> stored{1, 0, 1, 0, 1, 0, 1};
        // Versions below 215 get all option bytes set to 1 instead of the stored ones.
        EXPECT_EQ(MapOptionBytes, c.storedOptions ? stored : ones);
        // Three location entries were written, yet cols*rows = 6 records come back.
        ASSERT_EQ(HexRecords.size(), 6u);
        EXPECT_EQ(HexRecords[1].terrain2, 7);
        EXPECT_EQ(HexRecords[1].hexFlag, 1);
        // For 206, location 2 reads elevation 0 rather than 6, since that version's elevation
        // field is not kept as an elevation.
        EXPECT_EQ(HexRecords[2].elevation, c.version <= 206 ? 0 : 6);
        // No case raises a dialog, including the 207 file that ends after trailer 3.
        EXPECT_TRUE(Dialogs::Asked().empty());
    }
}

// Cuts the tail of a 215 file by 1 to 18 bytes. The result is a warning naming the section that
// was cut and the file, and the defaults for that section.
TEST_F(LegacyMap, ACutInTheDrawSequenceOrTheOptionsIsToldAndTheDefaultsAreUsed)
{
    Map m = Minimal();
    m.version = 215;
    m.drawSequence = {7, 6, 5, 4, 3, 2, 1, 0};
    const QByteArray whole = m.Build();
    // Worked split: cuts of 1..6 end inside the options, a cut of 7 removes the options exactly,
    // and cuts of 8..18 end inside the draw sequence.
    const int options = 7, sequence = 12;   // the last two sections' bytes
    const std::array<std::int32_t, 8> identity{0, 1, 2, 3, 4, 5, 6, 7};
    const std::array<std::int32_t, 8> reversed{7, 6, 5, 4, 3, 2, 1, 0};
    const std::array<std::uint8_t, 7> ones{1, 1, 1, 1, 1, 1, 1};
    for (int cut = 1; cut < options + sequence; ++cut) {
        SCOPED_TRACE(cut);
        QelTest::ResetProgramState();
        MapFileName = dir_ + "old.MAP";
        ASSERT_TRUE(QelTest::WriteAll(MapFileName, whole.left(whole.size() - cut)));
        // One press is queued even for the cut of 7, which shows nothing; ResetScript below clears
        // it before the next case.
        Expect(1);
        ASSERT_TRUE(ReadLegacyMapFile());
        const bool inOptions = cut < options, inSequence = cut > options;
        // Options are the default ones in every case, since any cut removes at least part of them.
        EXPECT_EQ(MapOptionBytes, ones);
        // The stored reversed sequence survives unless the cut reaches into it.
        EXPECT_EQ(TerrainDrawSequence, inSequence ? identity : reversed);
        if (inOptions || inSequence) {
            ASSERT_EQ(Dialogs::Asked().size(), 1u);
            EXPECT_EQ(Dialogs::Asked()[0].title, "Warning");
            EXPECT_TRUE(Dialogs::Asked()[0].text.contains(inOptions ? "(options)" : "(draw sequence)"));
            EXPECT_TRUE(Dialogs::Asked()[0].text.contains(ToLocalPath(MapFileName)));
        } else {
            EXPECT_TRUE(Dialogs::Asked().empty());   // ends before the options: an older writer's
        }
        Dialogs::ResetScript();
    }
}

// The map has 6 locations (0..5), so the text at location 6 is dropped. The 26-character text is
// kept to its first 25 bytes, and the last sheet's stored options 5 become 0.
TEST_F(LegacyMap, TextsOffTheMapAreDroppedAndTheLastSheetLosesItsOptions)
{
    Map m = Minimal();
    m.texts = {{0, 1, "Alpha"}, {6, 2, "Gone"}, {5, 3, "A name of full twenty-five"}, {2, 4, "Beta"}};
    m.sheets = {{0, 0, 1, 1, "North", 3, 0, 0, 1, 2, 10, 20}, {2, 0, 2, 1, "SouthSheet1", 5, 0, 0, 0, 0, 30, 40}};
    ASSERT_TRUE(Read(m));
    ASSERT_EQ(LegacyMapTexts.size(), 3u);
    EXPECT_EQ(LegacyMapTexts[0].text, "Alpha");
    EXPECT_EQ(LegacyMapTexts[1].text, "A name of full twenty-fiv");   // 25 bytes, no end byte
    EXPECT_EQ(LegacyMapTexts[1].location, 5);
    EXPECT_EQ(LegacyMapTexts[2].text, "Beta");
    ASSERT_EQ(MapSheets.size(), 2u);
    EXPECT_EQ(MapSheets[0].SheetOptions, 3);
    EXPECT_EQ(MapSheets[1].SheetOptions, 0);
    // "SouthSheet1" comes back as its first 10 characters.
    EXPECT_EQ(MapSheets[1].SheetName, "SouthSheet");
    // The last two sheet values come back as FirstRowValue and FirstColValue, e.g. 30, 40 for the
    // second sheet.
    EXPECT_EQ(MapSheets[0].FirstRowValue, 10);
    EXPECT_EQ(MapSheets[1].FirstColValue, 40);
}

// Ten line types 0..9 are written. Line and side types outside that range read as 0, and
// conversion makes one LineDef per stored type at its own index.
TEST_F(LegacyMap, LineTypesBecomeDefinitionsOfTheirOwnNumbers)
{
    Map m = Minimal();
    for (int i = 0; i < 10; ++i) m.lineTypes.push_back({i, {1, 2, 3}, "Type" + QByteArray::number(i), 1});
    // A type with style 0 still occupies its slot, so the types after it keep their numbers.
    m.lineTypes[4].style = 0;                    // between drawn ones
    m.lineTypes[5].name = QByteArray("Ro\x07" "ad");   // control bytes are not kept
    m.lines = {{0, 12, 0x10, 0}, {1, 6, 0, 0x08}};
    m.sides = {{3, 11, 4}, {4, 9, 1}};
    ASSERT_TRUE(Read(m));
    EXPECT_EQ(LegacyHexLines[0].LineType, 0);    // type 12 of 10
    EXPECT_EQ(LegacyHexSides[0].SideType, 0);
    EXPECT_EQ(LegacyHexSides[1].SideType, 9);
    EXPECT_EQ(LegacyLineTypes[5].name, "Road");
    ASSERT_TRUE(ConvertLegacyMapToLayers());
    ASSERT_EQ(LineDefs.size(), 10u);
    EXPECT_EQ(LineDefs[4].PenStyle, 0);
    EXPECT_EQ(LineDefs[6].LineName, "Type6");    // line 1 still names its own type
    EXPECT_EQ(LineDefs[6].LineWidths, (std::vector<std::int32_t>{1, 2, 3}));
    std::vector<int> lineLayers;
    ASSERT_GE(FindLayersOfType(LayerHexLines, lineLayers), 0);
    EXPECT_EQ(MapLayers[static_cast<std::size_t>(lineLayers[0])].HexLineLists[1][0].LineType, 6);
}

// A sequence with 7 twice and no 6 is not a permutation of 0..7, so the reader shows one message
// and uses the identity order.
TEST_F(LegacyMap, DrawSequenceThatIsNoPermutationIsResetWithTheMessage)
{
    Map m = Minimal();
    m.drawSequence = {0, 1, 2, 3, 4, 5, 7, 7};
    Dialogs::QueueButton(1);
    ASSERT_TRUE(Read(m));
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_TRUE(Dialogs::Asked()[0].text.startsWith("The Terrain Item Draw Sequence appears to be out of order."));
    EXPECT_EQ(TerrainDrawSequence, (std::array<std::int32_t, 8>{0, 1, 2, 3, 4, 5, 6, 7}));
}

// Minimal converts to primary, secondary, attribute and elevation layers in that draw order, with
// the elevation layer hidden.
TEST_F(LegacyMap, MinimalMapConvertsToFourLayersAndNotOverExistingOnes)
{
    ASSERT_TRUE(Read(Minimal()));
    ASSERT_TRUE(ConvertLegacyMapToLayers());
    ASSERT_EQ(LayerDrawOrder.size(), 4u);
    const char* names[] = {"Primary Symbols", "Secondary Symbols", "Attributes", "Elevations"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(MapLayers[static_cast<std::size_t>(LayerDrawOrder[i])].LayerName, names[i]);
    const layer_struct& primary = MapLayers[static_cast<std::size_t>(LayerDrawOrder[0])];
    EXPECT_EQ(primary.HexSymbolLists[0], (map_ter_sym_struct{1}));
    // Location 2 has no primary symbol list after conversion.
    EXPECT_TRUE(primary.HexSymbolLists[2].empty());
    const layer_struct& elevations = MapLayers[static_cast<std::size_t>(LayerDrawOrder[3])];
    EXPECT_EQ(elevations.LayerType, LayerElevation);
    EXPECT_EQ(elevations.LayerVisible, 0);
    EXPECT_EQ(elevations.HexElevations[1], 5);
    // Conversion empties the legacy arrays, so a second read is needed before converting again.
    EXPECT_TRUE(HexRecords.empty());   // the legacy arrays are emptied

    // Once more over the layers just made: nothing happens.
    ASSERT_TRUE(Read(Minimal()));
    // The layers from the first conversion are still there, so conversion returns false and adds
    // none.
    EXPECT_FALSE(ConvertLegacyMapToLayers());
    EXPECT_EQ(LayerDrawOrder.size(), 4u);
}

// With every kind of legacy data present, the layer types come out in the order 1,1,1,2,3,4,5,6,
// and each layer's content is checked against the written fields.
TEST_F(LegacyMap, FullMapConvertsEveryKindInItsOrder)
{
    Map m = Minimal();
    m.defaultSymbol = 3;
    m.texts = {{4, 7, "Town", 2, {8, 9, 10}, {1, 2, 3}, 16}};
    m.lines = {{0, 0, 0x10, 0}};
    m.sides = {{1, 0, 4}};
    // Two attributes at location 2 are merged into its one list, {11, 12}.
    m.attributes = {{2, 11}, {2, 12}, {9, 13}};
    m.lineTypes = {{0, {1, 1, 1}, "Road", 1}};
    ASSERT_TRUE(Read(m));
    ASSERT_TRUE(ConvertLegacyMapToLayers());
    std::vector<int> kinds;
    for (int slot : LayerDrawOrder) kinds.push_back(MapLayers[static_cast<std::size_t>(slot)].LayerType);
    EXPECT_EQ(kinds, (std::vector<int>{1, 1, 1, 2, 3, 4, 5, 6}));
    const layer_struct& attributes = MapLayers[static_cast<std::size_t>(LayerDrawOrder[2])];
    EXPECT_EQ(attributes.HexSymbolLists[2], (map_ter_sym_struct{11, 12}));
    const text_struct& t = MapLayers[static_cast<std::size_t>(LayerDrawOrder[6])].HexTextLists[4][0];
    EXPECT_EQ(t.Text, "Town");
    EXPECT_EQ(t.TextRef, 7);
    EXPECT_EQ(t.FontSizes, (std::vector<std::int32_t>{8, 9, 10}));
    EXPECT_EQ(t.TextAnchors, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(t.FontStyle, 16);
    EXPECT_EQ(t.TextColour, 2);
    // The text record stores no font, so the program's default font name is used.
    EXPECT_EQ(t.FontName, DefaultFontName());
    const layer_struct& grid = MapLayers[static_cast<std::size_t>(LayerDrawOrder[7])];
    EXPECT_EQ(grid.LayerName, "Grid Layer");
    // The grid layer takes its symbol from the stored default symbol, 3.
    EXPECT_EQ(grid.GridSymbol, 3);
}

// Base map lists are read from old.SML beside the map, reducing stored paths such as
// "C:\maps\west.bmp" or "..\east.bmp" to plain names with level suffix "-L".
TEST_F(LegacyMap, BaseMapListHoldsNOrNPlusOneEntriesAndTheThirdPositionIsPlaced)
{
    using LegacyFiles::BaseMap;
    struct Case {
        int n;
        std::vector<BaseMap> entries;
        QStringList names;
    };
    // Case 2 writes three entries for n=2, the last empty, and two names come back. Case 3 writes
    // two entries for n=1, and both come back.
    const std::vector<Case> cases = {
        {2, {{"C:\\maps\\west.bmp", {1, 2, 300}, {4, 5, 600}}, {"east", {}, {}}}, {"west", "east"}},
        {2, {{"west", {}, {}}, {"..\\east.bmp", {}, {}}, {"", {}, {}}}, {"west", "east"}},
        {1, {{"west", {}, {}}, {"east", {}, {}}}, {"west", "east"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.join(",").toStdString() + " n=" + std::to_string(c.n));
        QelTest::ResetProgramState();
        QelTest::WriteAll(dir_ + "old.SML", LegacyFiles::BaseMapList(c.n, c.entries));
        ASSERT_TRUE(Read(Minimal()));
        QStringList names;
        for (const base_maps_struct& b : BaseMaps) names << b.ImageName;
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(BaseMaps[0].LevelSuffix, "-L");
    }
    // The first case once more, converted: one image layer, the third position in the first slot.
    QelTest::ResetProgramState();
    QelTest::WriteAll(dir_ + "old.SML", LegacyFiles::BaseMapList(2, cases[0].entries));
    // Only west-L3.BMP exists; east-L3.BMP is still listed as an image below.
    QelTest::WriteAll(dir_ + "west-L3.BMP", "x");
    ASSERT_TRUE(Read(Minimal()));
    ASSERT_TRUE(ConvertLegacyMapToLayers());
    const layer_struct& images = MapLayers[static_cast<std::size_t>(LayerDrawOrder.back())];
    EXPECT_EQ(images.LayerName, "Images");
    ASSERT_EQ(images.LayerImages.size(), 2u);
    // The third position of each list ends up at image level 2, the first slot.
    EXPECT_EQ(images.LayerImages[0].ImageLevel, 2);
    EXPECT_EQ(images.LayerImages[0].ImageFile, dir_ + "west-L3.BMP");
    EXPECT_EQ(images.LayerImages[1].ImageFile, dir_ + "east-L3.BMP");
    ASSERT_EQ(images.LayerImages[0].ImagePositions.size(), 2u);
    // The first image's position is the third value of its x list (300) and of its y list (600).
    EXPECT_EQ(images.LayerImages[0].ImagePositions[0], QPoint(300, 600));
    QelTest::AllowUnansweredDialogs();   // the picture "x" is no bitmap
}

// The list claims 40 entries but holds one. A "File Error" naming old.SML is shown, and the map's
// own old-Z1..3.BMP set is used instead.
TEST_F(LegacyMap, DamagedBaseMapListIsReportedAndTheSetImagesStillCome)
{
    QelTest::WriteAll(dir_ + "old.SML", LegacyFiles::BaseMapList(40, {{"west", {}, {}}}));
    for (int n = 1; n <= 3; ++n) QelTest::WriteAll(dir_ + QString("old-Z%1.BMP").arg(n), "x");
    Map m = Minimal();
    m.lines = {{0, 5, 1, 0}};
    Expect(1);
    ASSERT_TRUE(Read(m));
    EXPECT_EQ(Dialogs::Asked()[0].title, "File Error");
    EXPECT_TRUE(Dialogs::Asked()[0].text.contains("old.SML"));
    ASSERT_EQ(BaseMaps.size(), 1u);
    EXPECT_EQ(BaseMaps[0].ImageName, dir_ + "old");
    EXPECT_EQ(BaseMaps[0].LevelSuffix, "-Z");
    EXPECT_EQ(LegacyHexLines[0].LineType, 0);   // step 17 ran too
}

// A map-named picture set counts only when pictures 1, 2 and 3 are all found; two of three give no
// base map.
TEST_F(LegacyMap, TerrainSetImagesCountOnlyWhenAllThreeAreFound)
{
    QelTest::WriteAll(dir_ + "old-Z1.BMP", "x");
    QelTest::WriteAll(dir_ + "old-Z2.BMP", "x");
    ASSERT_TRUE(Read(Minimal()));
    EXPECT_TRUE(BaseMaps.empty());
    // The third one is found in the program folder tree.
    QDir().mkpath(ProgramFolder + "pictures");
    // Placing the third picture under ProgramFolder/pictures completes the set, which then gets
    // zero positions.
    QelTest::WriteAll(ProgramFolder + "pictures/old-Z3.BMP", "x");
    ASSERT_TRUE(Read(Minimal()));
    ASSERT_EQ(BaseMaps.size(), 1u);
    EXPECT_EQ(BaseMaps[0].XPositions, (std::vector<float>{0, 0, 0}));
}

// The stored terrain set path loses its folders and the control byte, leaving "old.set"; a name of
// ".." alone leaves an empty name.
TEST_F(LegacyMap, StoredNamesAreReducedToPlainFileNames)
{
    Map m = Minimal();
    m.terrainSet = "C:\\QEL2\\..\\Sets\\old\x01.set";
    ASSERT_TRUE(Read(m));
    EXPECT_EQ(TerrainSetFileName, "old.set");
    m.terrainSet = "..";
    ASSERT_TRUE(Read(m));
    EXPECT_EQ(TerrainSetFileName, "");
}

// A wrong mark in the first two sections refuses the file. Junk after a later section shows that
// section's message, and reading goes on from the next 254.
TEST_F(LegacyMap, BadMarksShowTheirMessagesAndLaterSectionsAreSkippedTo254)
{
    struct Case {
        int mark;
        bool read;
        const char* message;
    };
    const Case cases[] = {
        {0, false, "Warning: Max Val Error."},
        {1, false, "Warning: QEL2 Hex Load Failure."},
        {2, true, "Warning: QEL2 Map Text Error."},
        {3, true, "Warning: QEL2 HexSides Error."},
        {4, true, "Warning: HexLine Types Error."},
        {5, true, "Warning: QEL2 Additional Hex Attributes Read Error."},
        {6, true, "Warning: MapSheets Error."},
        {7, true, "Warning: QEL 2 HexLine Read Error."},
        {8, true, "Warning: Elevations General Error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        QelTest::ResetProgramState();
        Dialogs::ResetScript();
        Map m = Minimal();
        m.lines = {{1, 0, 1, 1}};
        m.lineTypes = {{0, {1, 1, 1}, "Road", 1}};
        if (c.mark == 8) {
            m.marks[8] = 7;
            // Version 206 has no option bytes, so option byte 1 keeps its default 1 in this case.
            // In the other read cases it is the stored 0.
            m.version = 206;   // the bytes after the mark are then read one place early; none follow
        } else if (c.mark < 2) {
            m.marks[static_cast<std::size_t>(c.mark)] = 9;
        } else {
            m.junk[static_cast<std::size_t>(c.mark)] = QByteArray("\x01\x02\x03", 3);
        }
        Expect(1);
        EXPECT_EQ(Read(m), c.read);
        ASSERT_EQ(Messages().size(), 1);
        EXPECT_EQ(Messages()[0], c.message);
        if (c.read) {
            // The line section after the damaged one is still read, giving one line.
            EXPECT_EQ(LegacyHexLines.size(), 1u);   // the sections after it read on
            EXPECT_EQ(MapOptionBytes[1], c.mark == 8 ? 1 : 0);
        }
    }
}

// ParseLegacyMapFile fills a separate document. Each damaged input here is refused with exactly
// one dialog, and the program's globals stay untouched.
TEST_F(LegacyMap, CutsAndImpossibleCountsAreDamageAndChangeNothing)
{
    Map m = Minimal();
    m.texts = {{0, 1, "Alpha"}};
    m.sides = {{1, 0, 4}};
    m.lineTypes = {{0, {1, 1, 1}, "Road", 1}};
    m.attributes = {{2, 11}};
    m.sheets = {{0, 0, 1, 1, "North", 3, 0, 0, 1, 2, 10, 20}};
    m.lines = {{0, 0, 0x10, 0}};
    Map head = m;
    head.version = 206;
    const QByteArray whole = head.Build();   // ends with trailer 3
    const QString path = dir_ + "cut.MAP";
    QelTest::AllowUnansweredDialogs();
    // Every prefix of the 206 image, including the empty file, is refused.
    for (int len = 0; len < whole.size(); ++len) {
        QelTest::WriteAll(path, whole.left(len));
        legacy_map_document doc;
        Dialogs::ResetScript();
        EXPECT_FALSE(ParseLegacyMapFile(path, doc)) << len;
        EXPECT_EQ(Dialogs::Asked().size(), 1u) << len;
    }
    // A skip to the next 254 that runs off the end.
    Map skip = m;
    const QByteArray junk("\x01\x09\x08\x07\x06", 5);
    skip.junk[7] = junk;
    QByteArray bytes = skip.Build();
    // The file ends just after the junk, so the search for the next 254 runs off the end.
    bytes.truncate(bytes.indexOf(junk) + junk.size());
    QelTest::WriteAll(path, bytes);
    Dialogs::ResetScript();
    legacy_map_document doc;
    EXPECT_FALSE(ParseLegacyMapFile(path, doc));
    EXPECT_EQ(Dialogs::Asked().back().title, "File Error");

    // Counts that the bytes left cannot hold, and a size beyond the largest map.
    for (const QByteArray& spoiled : {[&] {
             QByteArray b = head.Build();
             // Offset 60 in the 206 image is the text count; 200 texts cannot fit in the bytes
             // that follow.
             const int at = 1 + 2 + 8 + 1 + 4 + 1 + 6 * 7 + 1;   // the text count
             b[at] = char(200);
             return b;
         }(),
                                      [&] {
                                          Map big = Minimal();
                                          big.cols = 300;
                                          big.rows = 300;
                                          QByteArray b = big.Build();
                                          // A 300 by 300 header, cut to 40 bytes, gives a size
                                          // beyond the largest map.
                                          return b.left(40);
                                      }()}) {
        QelTest::WriteAll(path, spoiled);
        Dialogs::ResetScript();
        legacy_map_document d2;
        EXPECT_FALSE(ParseLegacyMapFile(path, d2));
        EXPECT_EQ(Dialogs::Asked().back().title, "File Error");
    }
    // Nothing of the program's state was touched by any of these.
    EXPECT_TRUE(HexRecords.empty());
    // Neither the hex records nor the map size changed.
    EXPECT_EQ(MapData.MapCols, 0);
}

TEST_F(LegacyMap, MissingUnopenableAndWrongFormatFilesAreRefused)
{
    Expect(1);
    MapFileName = dir_ + "none.MAP";
    // A file that does not exist makes LoadLegacyMap return -1 after its message.
    EXPECT_EQ(LoadLegacyMap(), -1);
    EXPECT_EQ(Messages().back(), "Error: Could not find the selected file - operation aborted.");
    Map m = Minimal();
    // A different format mark is read as the older format and refused with its own message.
    m.formatMark = 12;
    Expect(1);
    EXPECT_FALSE(Read(m));
    EXPECT_EQ(Messages().back(), "QEL2 File Load: The selected file appears to be in QEL 1 format");
}

// ImportLineDefinitions lists only drawn types (style not 0), so "Hidden" is left out. Yes appends
// them to LineDefs and marks the map modified; Abort changes nothing.
TEST_F(LegacyMap, LineTypeImportListsDrawnTypesAndAddsThemOnYes)
{
    Map m = Minimal();
    m.lineTypes = {{0, {1, 2, 3}, "Road", 1}, {1, {1, 1, 1}, "Hidden", 0}, {2, {4, 5, 6}, "River", 4}};
    // The junk after section 2 raises "PlaceName Error." before the list is shown, in both runs
    // below.
    m.junk[2] = "\x05";   // the import's own text message, then it reads on
    const QString path = dir_ + "lines.map";
    QelTest::WriteAll(path, m.Build());
    // One existing definition, so imported types are appended from index 1.
    LineDefs = {linedefs_struct{}};
    MapModified = 0;

    Expect(1);
    Dialogs::QueueButton(2);   // Abort
    ImportLineDefinitions(path);
    ASSERT_EQ(Dialogs::Asked().size(), 2u);
    EXPECT_EQ(Dialogs::Asked()[0].text, "PlaceName Error.");
    EXPECT_EQ(Dialogs::Asked()[1].text,
              "The following hexline defintions will be added to this map:  \n\r\n\rRoad, River.\n\r\n\rContinue with action?");
    EXPECT_EQ(Dialogs::Asked()[1].buttons, (QStringList{"Yes", "Abort"}));
    EXPECT_EQ(LineDefs.size(), 1u);
    EXPECT_EQ(MapModified, 0);

    Expect(1);
    Dialogs::QueueButton(1);   // Yes
    ImportLineDefinitions(path);
    // Road and River are appended after the existing definition, River at index 2 with its style
    // and widths.
    ASSERT_EQ(LineDefs.size(), 3u);
    EXPECT_EQ(LineDefs[2].LineName, "River");
    EXPECT_EQ(LineDefs[2].PenStyle, 4);
    EXPECT_EQ(LineDefs[2].LineWidths, (std::vector<std::int32_t>{4, 5, 6}));
    EXPECT_EQ(MapModified, 1);

    // Its own messages for the location section and the format mark.
    m.junk[2].clear();
    // A wrong mark in the location section gives the import's own message instead of the reader's.
    m.marks[1] = 3;
    QelTest::WriteAll(path, m.Build());
    Expect(1);
    ImportLineDefinitions(path);
    EXPECT_EQ(Messages().back(), "Warning: Hex Routine Failure.");
    m.formatMark = 1;
    QelTest::WriteAll(path, m.Build());
    Expect(1);
    ImportLineDefinitions(path);
    EXPECT_EQ(Messages().back(), "Information: The selected file appears to be in QEL 1 format");
    // Neither refused import added any definitions.
    EXPECT_EQ(LineDefs.size(), 3u);
}
