/*
 * Tests the elevation shading tools on the LayerTest map. They cover splitting the span of
 * elevations into bands of linked symbols, finding or making the shading layer and placing it in
 * the draw order, writing and reading link files, and finding locations outside a range.
 * Elevations makes an elevation layer whose values fill the map's twelve locations. Build chains
 * ElevationSpan, ListDistinctElevations and BuildElevationShading the way the window's figures do,
 * and Shades reads the result back. The load and save tests queue dialog answers in the order the
 * prompts will be asked.
 */
#include "LayerTestMap.h"

#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "mapedit/Elevation_ops.h"
#include "mapedit/Elevation_shading.h"
#include "platform/Dialogs.h"
#include "platform/SafeFile.h"

namespace {

class Shading : public LayerTest {
protected:
    // The map's elevations: the given values, the rest of the 12 locations repeat the first.
    int Elevations(const std::vector<std::int32_t>& values)
    {
        const int e = Add(LayerElevation, "Elevations");
        // For {0, 10}, location 1 holds 10 and the other eleven hold 0, so the distinct values
        // stay {0, 10}.
        for (std::size_t h = 0; h < 12; ++h) L(e).HexElevations[h] = h < values.size() ? values[h] : values[0];
        return e;
    }
    // The shading symbol of each of the first n locations (-1 for an empty list).
    static std::vector<std::int32_t> Shades(int layer, std::size_t n)
    {
        std::vector<std::int32_t> out;
        for (std::size_t h = 0; h < n; ++h) {
            const map_ter_sym_struct& list = L(layer).HexSymbolLists[h];
            out.push_back(list.empty() ? -1 : list.back());
        }
        return out;
    }
    static int Build(int e, const std::vector<std::int32_t>& linked)
    {
        std::int32_t lo = 0, hi = 0;
        // The span starts at 0 for all-positive values and is clamped to -32000..32000, as the
        // span test shows.
        ElevationSpan(e, lo, hi);
        return BuildElevationShading(linked, ListDistinctElevations(e), e, lo, hi);
    }
};

TEST_F(Shading, BandsExactModeAndCrowdedBands)
{
    struct Case {
        const char* what;
        std::vector<std::int32_t> elevations, linked, shades;
    };
    // In the first case 0..100 split four ways gives bands of 25, with 25 in the first band and 26
    // in the second. In the third, three symbols for three distinct values give each value its own
    // symbol whatever the gaps between them.
    const Case cases[] = {
        {"0..100 in four bands, a shared bound to the earlier band",
         {0, 25, 26, 50, 51, 75, 76, 100}, {1, 2, 3, 4}, {1, 1, 2, 2, 3, 3, 4, 4}},
        {"100..500: the span starts at 0", {100, 250, 251, 500}, {1, 2}, {1, 1, 2, 2}},
        {"as many symbols as values: each value its own", {3, 50, 1000}, {6, 7, 8}, {6, 7, 8}},
        {"more symbols than units: later ones win nothing", {0, 1, 2, 2}, {1, 2, 3, 4, 5}, {1, 4, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh program state and a rebuilt fixture, so layers from
        // earlier cases don't pile up.
        QelTest::ResetProgramState();
        SetUp();
        const int e = Elevations(c.elevations);
        const int layer = Build(e, c.linked);
        ASSERT_GE(layer, 0);
        EXPECT_EQ(Shades(layer, c.shades.size()), c.shades);
        EXPECT_EQ(L(layer).LayerName, "Elevation Shading");
        EXPECT_EQ(LayerDrawOrder.front(), layer);   // no terrain layer: at the bottom
        EXPECT_EQ(MapModified, 1);
    }
}

TEST_F(Shading, TheWindowsFiguresOfTheSpan)
{
    const int e = Elevations({100, 40000, 250, -50000});
    std::int32_t lo = 1, hi = 1;
    ElevationSpan(e, lo, hi);
    // Values beyond ±32000 are clamped in the span, while the distinct list keeps them whole, in
    // ascending order.
    EXPECT_EQ(lo, -32000);
    EXPECT_EQ(hi, 32000);
    EXPECT_EQ(ListDistinctElevations(e), (std::vector<std::int32_t>{-50000, 100, 250, 40000}));
    struct Case { int n, perSymbol, row, lo, hi; };
    // A band runs from the row times the per-symbol width up to one width more. With three symbols
    // each width is 33, so row 1 spans 33..66. Zero symbols count as a single band over the whole
    // 0..100.
    const Case cases[] = {{4, 25, 0, 0, 25}, {4, 25, 3, 75, 100}, {3, 33, 1, 33, 66}, {0, 100, 0, 0, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(ElevationRangePerSymbol(0, 100, c.n), c.perSymbol) << c.n;
        int blo = -1, bhi = -1;
        ElevationBandOfRow(c.row, c.n, 0, 100, blo, bhi);
        EXPECT_EQ(blo, c.lo) << c.n << " " << c.row;
        EXPECT_EQ(bhi, c.hi) << c.n << " " << c.row;
    }
}

TEST_F(Shading, OnlyASymbolsLayerOfThatNameIsReusedAndRenamed)
{
    const int e = Elevations({0, 10});
    const int text = Add(LayerText, "Elevation Shading");
    const int kept = Add(LayerSymbols, "elevation shading");
    L(kept).HexSymbolLists[5] = {3, 4};
    const std::size_t layers = LayerDrawOrder.size();
    // The symbols layer whose name matches regardless of case is reused and no layer is added. Its
    // name takes the capitalised form, and location 5's old {3, 4} becomes {1} because its
    // elevation is 0.
    EXPECT_EQ(Build(e, {1, 2, 3}), kept);
    EXPECT_EQ(L(kept).LayerName, "Elevation Shading");
    EXPECT_EQ(L(kept).HexSymbolLists[5], (map_ter_sym_struct{1}));
    EXPECT_EQ(LayerDrawOrder.size(), layers);

    // Without it, the text layer of that name is passed over and a symbols layer made.
    FreeLayer(kept);
    // The kept layer was the last one added, so after freeing it its slot is removed from the back
    // of the draw order by hand.
    LayerDrawOrder.pop_back();
    const int made = Build(e, {1, 2, 3});
    EXPECT_NE(made, text);
    EXPECT_EQ(L(made).LayerType, LayerSymbols);
    EXPECT_EQ(L(text).LayerType, LayerText);
    // The text layer of the same name keeps its type and its twelve lists.
    EXPECT_EQ(L(text).HexTextLists.size(), 12u);
    // With no linked symbols nothing is built and -1 is returned.
    EXPECT_EQ(Build(e, {}), -1);
}

// A new shading layer goes just above the lowest symbols layer of the order, wherever that is.
TEST_F(Shading, ANewLayerGoesJustAboveTheBaseTerrain)
{
    const int e = Elevations({0, 10});
    const int text = Add(LayerText, "Names"), terrain = Add(LayerSymbols, "Terrain"), lines = Add(LayerHexLines, "Roads"),
              woods = Add(LayerSymbols, "Woods");
    LayerDrawOrder = {e, text, terrain, lines, woods};
    const int made = Build(e, {1, 2});
    ASSERT_GE(made, 0);
    EXPECT_EQ(LayerDrawOrder, (std::vector<std::int32_t>{e, text, terrain, made, lines, woods}));
}

TEST_F(Shading, LinkFileBytesAndTheReadersAnswers)
{
    const QString path = QelTest::ProgramDir() + "links.qex";
    const QByteArray golden("\0\0\0\x03\0\0\0\x02\0\0\0\x05\0\0\x01\x2C", 16);
    // The bytes made in memory and the written file must both equal the same fixed bytes.
    EXPECT_EQ(ElevationLinkFileBytes({5, 300}), golden);
    ASSERT_TRUE(WriteElevationLinkFile(path, {5, 300}));
    EXPECT_EQ(QelTest::ReadAll(path), golden);

    // Writes each value as four big-endian bytes, the layout every reader case below is built in.
    const auto be = [](std::vector<std::int32_t> v) {
        QByteArray b;
        for (std::int32_t x : v)
            for (int shift : {24, 16, 8, 0}) b.append(char((std::uint32_t(x) >> shift) & 0xFF));
        return b;
    };
    struct Case { const char* what; QByteArray bytes; ElevationLinkRead result; std::vector<std::int32_t> list; };
    const std::vector<std::int32_t> before = {9};
    // Judging by the cases, a first word of 3 is the accepted format and the second word is the
    // entry count. Only Read changes the list; every other outcome leaves the caller's {9} as it
    // was.
    const Case cases[] = {
        {"good", golden, ElevationLinkRead::Read, {5, 300}},
        {"negative entries left out", be({3, 3, -1, 4, -7}), ElevationLinkRead::Read, {4}},
        {"another format", be({2, 1, 4}), ElevationLinkRead::Ignored, before},
        {"no entries", be({3, 0}), ElevationLinkRead::Ignored, before},
        {"negative count", be({3, -1}), ElevationLinkRead::Ignored, before},
        {"fewer than its count", be({3, 3, 1, 2}), ElevationLinkRead::Damaged, before},
        {"a huge count", be({3, 0x7FFFFFFF, 1}), ElevationLinkRead::Damaged, before},
        {"cut in the header", be({3}).left(6), ElevationLinkRead::Damaged, before},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(QelTest::WriteAll(path, c.bytes));
        std::vector<std::int32_t> list = before;
        EXPECT_EQ(ReadElevationLinkFile(path, list), c.result) << c.what;
        EXPECT_EQ(list, c.list) << c.what;
    }
    std::vector<std::int32_t> list = before;
    // A path that does not exist is Unreadable rather than Damaged.
    EXPECT_EQ(ReadElevationLinkFile(path + "x", list), ElevationLinkRead::Unreadable);
}

TEST_F(Shading, LoadDropsEntriesPastTheSetAndSaveAlwaysAsks)
{
    const QString dir = QelTest::ProgramDir();
    // The terrain set's folder and name drive the open dialog's starting folder and the default
    // save name.
    TerrainSetFileName = dir + "Terrain.tst";
    ASSERT_TRUE(WriteElevationLinkFile(dir + "old.qex", {3, 30, 40, 2}));
    std::vector<std::int32_t> linked = {1};
    // Four prompts come in order: an open naming a missing file, File not found answered with
    // Retry, a second open, then the warning about dropped entries.
    Dialogs::QueueOpen(dir + "missing.qex");
    Dialogs::QueueButton(1, Dialogs::Kind::Message);   // Retry
    Dialogs::QueueOpen(dir + "old.qex");
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    EXPECT_TRUE(LoadElevationLinks(linked));
    // The set has 24 symbols, so 30 and 40 are dropped and the warning counts 2. The list read
    // replaces the caller's {1}.
    EXPECT_EQ(linked, (std::vector<std::int32_t>{3, 2}));
    ASSERT_EQ(Dialogs::Asked().size(), 4u);
    EXPECT_EQ(Dialogs::Asked()[0].initialDir, dir);
    EXPECT_EQ(Dialogs::Asked()[1].text, "File not found.");
    EXPECT_EQ(Dialogs::Asked()[3].title, "Warning");
    EXPECT_TRUE(Dialogs::Asked()[3].text.startsWith("2 symbols used as elevation links in the file were found to be  \n\r"));
    EXPECT_TRUE(Dialogs::Asked()[3].text.endsWith("They entries have been deleted fromt he list."));

    // Saving shows the dialog even though the name is known; a failed write says so.
    Dialogs::ResetScript();
    Dialogs::QueueSave(dir + "new.qex");
    EXPECT_TRUE(SaveElevationLinks(linked));
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    // After a load, the save dialog offers the loaded file's name even though a name is already
    // known.
    EXPECT_EQ(Dialogs::Asked()[0].initialName, "old.qex");
    EXPECT_EQ(Dialogs::Asked()[0].filter, "QEL Sym/Elev Link Files (*.QEX)|*.QEX|All Files (*.*)|*.*");
    EXPECT_EQ(QelTest::ReadAll(dir + "new.qex"), ElevationLinkFileBytes({3, 2}));
    // A successful save remembers the new name for the next dialog.
    EXPECT_EQ(ElevLinkFileName, dir + "new.qex");

    Dialogs::ResetScript();
    ElevLinkFileName.clear();
    Dialogs::QueueSave(dir + "new.qex");
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    // The forced commit failure makes the save fail after the dialog, so a File Error message is
    // queued for its answer.
    SetSafeFileCommitFailureForTests(true);
    EXPECT_FALSE(SaveElevationLinks({7}));
    SetSafeFileCommitFailureForTests(false);
    // With no remembered name, the default comes from the terrain set's name with its extension
    // replaced.
    EXPECT_EQ(Dialogs::Asked()[0].initialName, "Terrain.QEX");
    EXPECT_EQ(Dialogs::Asked()[1].title, "File Error");
    // The failed save leaves the file from the earlier save as it was.
    EXPECT_EQ(QelTest::ReadAll(dir + "new.qex"), ElevationLinkFileBytes({3, 2}));
}

TEST_F(Shading, TheCheckFindsLocationsOutsideEitherOrderOfBounds)
{
    const int e = Elevations({150, 50, 100, 300, 301});
    // Both bounds count as inside, so 100 and 300 pass and only 50 and 301 are reported, whichever
    // bound comes first.
    EXPECT_EQ(HexesOutsideElevationRange(e, 300, 100), (std::vector<int>{1, 4}));
    EXPECT_EQ(HexesOutsideElevationRange(e, 100, 300), (std::vector<int>{1, 4}));
    EXPECT_TRUE(HexesOutsideElevationRange(e, 0, 400).empty());
    EXPECT_TRUE(SetHexElevationValue(e, 4, 7));
    EXPECT_EQ(L(e).HexElevations[4], 7);
    // Index 12 is one past the last of the twelve locations, so the write is refused.
    EXPECT_FALSE(SetHexElevationValue(e, 12, 7));
}

}  // namespace
