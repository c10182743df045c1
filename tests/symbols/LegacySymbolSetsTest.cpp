/*
 * Tests the loading and conversion of older symbol set files. Each case builds a set file with
 * LegacyFiles and writes it under the test's program folder. It then checks what the loaders and
 * converters leave in the global set lists, on disk and in the dialogs asked. Scripted dialog
 * answers are queued before any call that shows a message. Loops reset the program state between
 * cases, so one case's sets do not reach the next.
 */
#include "QelTest.h"
#include "LegacyFiles.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/SafeFile.h"
#include "symbols/Legacy_symbol_sets.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

using Dialogs::Kind;
using LegacyFiles::Set;

// This fixture gives each test a fresh sets folder below the program folder. Write builds a set
// into a file there, and Messages flattens every dialog asked into "title: text" for comparison.
class LegacySets : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = ProgramFolder + "sets/";
        QDir().mkpath(dir_);
    }
    void TearDown() override { QelTest::ResetProgramState(); }   // the sets and their masks are freed
    QString Write(const Set& set, const QString& name = "old.set")
    {
        // EXPECT is used rather than ASSERT, so a failed write still answers the path and the load
        // that follows shows the failure.
        EXPECT_TRUE(QelTest::WriteAll(dir_ + name, set.Build()));
        return dir_ + name;
    }
    static QStringList Messages()
    {
        QStringList out;
        for (const auto& r : Dialogs::Asked()) out << r.title + ": " + r.text;
        return out;
    }
    QString dir_;
};

}  // namespace

// A first byte of 249 lies below the accepted range, so the load answers false after one warning;
// no .tst file appears, and the old file stays.
TEST_F(LegacySets, FirstByteBelow250IsRefusedAndNothingIsWritten)
{
    Set set = LegacyFiles::SmallSet();
    set.firstByte = 249;
    const QString path = Write(set);
    // The warning's answer, its first button, is queued ahead of the load, as scripted mode needs.
    Dialogs::QueueButton(1, Kind::Message);
    EXPECT_FALSE(LoadLegacySymbolSet(path, 0, 1));
    EXPECT_EQ(Messages(), QStringList{"Warning: This Symbol Set appears to be in QEL-1 Format."});
    EXPECT_FALSE(QFile::exists(dir_ + "old.tst"));
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(LegacySets, VersionsReadTheirFieldsAndOrderLists)
{
    // Each row gives the version bytes to write and what should be read. With first byte 253 there
    // are no views, no spare and the order list is 0, 1. With 254 the views, the spare and the
    // stored order 1, 0 are read.
    struct Case {
        int firstByte, b250;
        bool views;
        int spare;
        std::vector<std::pair<int, int>> gameViews;   // of terrain symbol 0, as read
        std::vector<std::int32_t> order;
    };
    // A second byte of 301 reads the view's AltSymbol 5 but AltValue 0, while 302 reads both 5 and
    // 6.
    const Case cases[] = {
        {253, 0, false, 0, {}, {0, 1}},
        {254, 301, true, 7, {{5, 0}}, {1, 0}},
        {254, 302, true, 7, {{5, 6}}, {1, 0}},
    };
    for (const Case& c : cases) {
        // The trace joins both version bytes, e.g. 254 and 302 give 254302.
        SCOPED_TRACE(c.firstByte * 1000 + c.b250);
        QelTest::ResetProgramState();
        Set set = LegacyFiles::SmallSet();
        set.firstByte = c.firstByte;
        set.version254 = c.b250;
        // Spare, a view of {5, 6} and flag 9 are written for every version; only the fields a
        // version reads show up in its expectations.
        set.terrain[0].spare = 7;
        set.terrain[0].views = {{5, 6}};
        set.terrain[0].flag = 9;
        set.gridKind = 2;
        ASSERT_TRUE(LoadLegacySymbolSet(Write(set), 0, 0)) << Messages().join("\n").toStdString();
        const symbol_data& t = TerrainSymbolSets[0];
        EXPECT_EQ(t.Kind, 1);
        EXPECT_EQ(t.GridKind, 2);
        EXPECT_EQ(t.ZoomCount, 3);
        EXPECT_EQ(t.FileName, dir_ + "old.tst");
        ASSERT_EQ(t.Symbols.size(), 2u);
        EXPECT_EQ(t.Symbols[1].Name, "Desert");
        EXPECT_EQ(t.Symbols[1].Right, (std::vector<std::int32_t>{39, 79, 159}));
        EXPECT_EQ(t.Symbols[0].BlackTransparent, 1);
        EXPECT_EQ(t.Symbols[0].Spare, c.views ? 7 : 0);
        std::vector<std::pair<int, int>> views;
        for (const GameViewSyms_struct& v : t.Symbols[0].GameViews) views.emplace_back(v.AltSymbol, v.AltValue);
        EXPECT_EQ(views, c.gameViews);
        EXPECT_EQ(t.ViewNames, c.views ? std::vector<QString>{"Summer"} : std::vector<QString>{});
        EXPECT_EQ(t.DisplayOrder, c.order);
        ASSERT_EQ(UnitSymbolSets.size(), 1u);
        EXPECT_EQ(UnitSymbolSets[0].Symbols[0].Name, "Tank");
        EXPECT_EQ(UnitSetFileName, dir_ + "old.ust");
        // Both sets were written and read back as current set files.
        symbol_data back;
        ASSERT_TRUE(ReadSymbolSetFile(dir_ + "old.tst", 1, back));
        EXPECT_EQ(back.Symbols.size(), 2u);
        EXPECT_EQ(back.DisplayOrder, c.order);
        ASSERT_TRUE(ReadSymbolSetFile(dir_ + "old.ust", 2, back));
        EXPECT_EQ(back.Symbols[0].Name, "Tank");
    }
}

TEST_F(LegacySets, OrderListsThatDoNotMatchAreReplacedByTheIdentity)
{
    Set set = LegacyFiles::SmallSet();
    set.terrainMark = 63999;
    set.unit.push_back(set.unit[0]);
    set.unitOrder = {1};   // n differs from the count
    ASSERT_TRUE(LoadLegacySymbolSet(Write(set), 0, 0));
    // Both lists fall back to 0, 1, because the unit list {1} holds one entry for two symbols.
    EXPECT_EQ(TerrainSymbolSets[0].DisplayOrder, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(UnitSymbolSets[0].DisplayOrder, (std::vector<std::int32_t>{0, 1}));
}

TEST_F(LegacySets, LastUnitSymbolOfAnImpossibleWidthIsDropped)
{
    // Each row gives a width, a height and whether the third unit symbol stays. A width of 32679
    // or -1 drops it, and a height of 32768 keeps it.
    for (const auto& [width, height, kept] : {std::tuple{32679, 10, false}, std::tuple{10, 32768, true},
                                              std::tuple{-1, 10, false}}) {
        SCOPED_TRACE(width);
        QelTest::ResetProgramState();
        Set set = LegacyFiles::SmallSet();
        set.unit.push_back(set.unit[0]);
        set.unit.push_back(set.unit[0]);
        set.unit[2].cells[0] = {0, 0, width, height};
        // The stored order names symbol 2 first; when symbol 2 is dropped, its entry leaves the
        // list and 1, 0 remain.
        set.unitOrder = {2, 1, 0};
        ASSERT_TRUE(LoadLegacySymbolSet(Write(set), 0, 0));
        EXPECT_EQ(UnitSymbolSets[0].Symbols.size(), kept ? 3u : 2u);
        // The others keep their stored order.
        const std::vector<std::int32_t> order = kept ? std::vector<std::int32_t>{2, 1, 0} : std::vector<std::int32_t>{1, 0};
        EXPECT_EQ(UnitSymbolSets[0].DisplayOrder, order);
    }
}

TEST_F(LegacySets, CutFilesAndImpossibleCountsAreDamage)
{
    const QByteArray whole = LegacyFiles::SmallSet().Build();
    QelTest::AllowUnansweredDialogs();
    // Everything up to the end of the unit symbols is needed; the order lists may be cut.
    const int needed = whole.size() - 2 * 12 - 4;
    for (int len = 0; len < needed; ++len) {
        QelTest::ResetProgramState();
        Dialogs::ResetScript();
        QelTest::WriteAll(dir_ + "cut.set", whole.left(len));
        EXPECT_FALSE(LoadLegacySymbolSet(dir_ + "cut.set", 0, 0)) << len;
        ASSERT_EQ(Dialogs::Asked().size(), 1u) << len;
        EXPECT_EQ(Dialogs::Asked()[0].title, len == 0 ? "File Error" : "File Error") << len;
        EXPECT_FALSE(QFile::exists(dir_ + "cut.tst")) << len;
    }
    // A symbol count of 63,000 and more, and cells far off any sheet.
    Set many = LegacyFiles::SmallSet();
    QByteArray bytes = many.Build();
    // Byte 7 is overwritten so that the terrain count becomes 252 * 250 + 2 = 63002, past the
    // 63,000 that the comment above names.
    bytes[7] = char(252);   // terrain count hi byte: 252 * 250 + 2
    QelTest::WriteAll(dir_ + "many.set", bytes);
    Dialogs::ResetScript();
    EXPECT_FALSE(LoadLegacySymbolSet(dir_ + "many.set", 0, 0));
    EXPECT_EQ(Dialogs::Asked().back().title, "File Error");
    Set far = LegacyFiles::SmallSet();
    // A third-level cell 2,000,000 pixels wide lies far off any sheet.
    far.terrain[1].cells[2] = {0, 0, 2000000, 10};
    Dialogs::ResetScript();
    EXPECT_FALSE(LoadLegacySymbolSet(Write(far, "far.set"), 0, 0));
    EXPECT_EQ(Dialogs::Asked().back().title, "File Error");
}

TEST_F(LegacySets, AnOrderListCutShortIsToldAndThePlainOrderUsed)
{
    const QByteArray whole = LegacyFiles::SmallSet().Build();
    // The terrain order list takes the last 16 + 12 bytes together with the unit list (16 for
    // terrain, then 12 for units); lists is the offset where the terrain list starts.
    const int terrainList = 16, unitList = 12;
    const int lists = whole.size() - terrainList - unitList;   // where the order lists start
    for (int len = lists; len < whole.size(); ++len) {
        SCOPED_TRACE(len);
        QelTest::ResetProgramState();
        Dialogs::ResetScript();
        Dialogs::QueueButton(1, Kind::Message);
        QelTest::WriteAll(dir_ + "cut.set", whole.left(len));
        ASSERT_TRUE(LoadLegacySymbolSet(dir_ + "cut.set", 0, 0));
        // A cut exactly at a list's start, i.e. len equal to lists or to lists + 16, drops whole
        // lists silently. Any other length leaves a partial list and one warning that names it.
        const bool cut = len != lists && len != lists + terrainList;   // not at a list's boundary
        ASSERT_EQ(Dialogs::Asked().size(), cut ? 1u : 0u);
        if (cut) {
            EXPECT_EQ(Dialogs::Asked()[0].title, "Warning");
            EXPECT_TRUE(Dialogs::Asked()[0].text.contains(len < lists + terrainList ? "(terrain order list)"
                                                                                     : "(unit order list)"));
        }
        // The unit set has one symbol, so its plain order is {0} for every length in the loop.
        EXPECT_EQ(UnitSymbolSets[0].DisplayOrder, std::vector<std::int32_t>{0});
    }
}

TEST_F(LegacySets, SetIsPreservedOnlyAfterBothFilesWereWrittenAndOldFilesAreKept)
{
    SheetSaveRetryMilliseconds = 0;   // a failed commit is final at once (the reset puts it back)
    const QString path = dir_ + "old.set";
    ASSERT_TRUE(LegacyFiles::WriteSmallSet(path));
    // An earlier .tst must survive the failed save unchanged, and must then be moved to
    // old.tst.bak by the good one.
    QelTest::WriteAll(dir_ + "old.tst", "earlier terrain");
    // A failed save: failure, and the legacy file stays.
    SetSafeFileCommitFailureForTests(true);
    Dialogs::QueueButton(1, Kind::Message);
    EXPECT_FALSE(LoadLegacySymbolSet(path, 0, 1));
    SetSafeFileCommitFailureForTests(false);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(QelTest::ReadAll(dir_ + "old.tst"), "earlier terrain");

    // A good load preserves the .set and its sheet in "QEL3 Auto Preserve" and leaves the sheets
    // beside the new files.
    ASSERT_TRUE(LoadLegacySymbolSet(path, 0, 1));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QFile::exists(dir_ + "QEL3 Auto Preserve/old.set"));
    EXPECT_TRUE(QFile::exists(dir_ + "QEL3 Auto Preserve/old-t2.BMP"));
    EXPECT_TRUE(QFile::exists(dir_ + "old-t2.BMP"));   // the sheets stay for the new files
    EXPECT_EQ(QelTest::ReadAll(dir_ + "old.tst.bak"), "earlier terrain");
    EXPECT_EQ(TerrainSetFileName, dir_ + "old.tst");
    ASSERT_NE(TerrainSymbolSets[0].Sheets[0].Sheet.get(), nullptr);
    EXPECT_EQ(TerrainSymbolSets[0].Sheets[0].Sheet->Width(), 40);

    // ConvertMapSymbolSets answers 0 for an empty name, 1 when it converted the set, and -1 when
    // the commit fails.
    EXPECT_EQ(ConvertMapSymbolSets(QString()), 0);
    EXPECT_EQ(ConvertMapSymbolSets(dir_ + "again.set"), 1);
    EXPECT_TRUE(QFile::exists(dir_ + "again.tst"));
    EXPECT_TRUE(QFile::exists(dir_ + "again-t1.BMP"));
    SetSafeFileCommitFailureForTests(true);
    // The failing convert shows a message that has no queued answer, so unanswered dialogs are
    // allowed for this test.
    QelTest::AllowUnansweredDialogs();
    EXPECT_EQ(ConvertMapSymbolSets(dir_ + "again.set"), -1);
    SetSafeFileCommitFailureForTests(false);
}

TEST_F(LegacySets, MapSetsAreFoundBesideTheMapAndTheConvertedSetServesAGoneOne)
{
    QDir().mkpath(dir_ + "elsewhere");
    ASSERT_TRUE(LegacyFiles::WriteSmallSet(dir_ + "elsewhere/old.set"));
    MapFileName = dir_ + "map.MAP";
    // Named at a stored path that exists: never read there; not found beside the map or in the
    // trees (the open dialog is cancelled).
    Dialogs::QueueCancel(Kind::Open);
    // An empty program folder leaves no tree to search, so with the Open dialog cancelled the
    // lookup answers -1 and the set at its stored path is left in place.
    ProgramFolder = dir_ + "empty/";
    QDir().mkpath(ProgramFolder);
    EXPECT_EQ(OpenMapSymbolSets(dir_ + "elsewhere/old.set", 0, 1), -1);
    EXPECT_TRUE(QFile::exists(dir_ + "elsewhere/old.set"));

    // Beside the map: converted there, with the notice.
    ASSERT_TRUE(LegacyFiles::WriteSmallSet(dir_ + "old.set"));
    Dialogs::QueueButton(1, Kind::Message);
    // Only the file name of the stored path matters here: "old.set" is found beside the map in
    // dir_.
    EXPECT_EQ(OpenMapSymbolSets("C:\\sets\\old.set", 0, 1), 1);
    EXPECT_EQ(Dialogs::Asked().back().text, "Symbol Set Converted to QEL3 Format.");
    EXPECT_FALSE(QFile::exists(dir_ + "old.set"));
    EXPECT_TRUE(QFile::exists(dir_ + "old.tst"));

    // The ".set" is gone now: its converted ".tst" is loaded without conversion.
    QelTest::ResetProgramState();
    MapFileName = dir_ + "map.MAP";
    const std::size_t asked = Dialogs::Asked().size();
    EXPECT_EQ(OpenMapSymbolSets("old.set", 1, 1), 1);
    // No new dialog is asked, because the .tst is read directly without the conversion notice.
    EXPECT_EQ(Dialogs::Asked().size(), asked);
    EXPECT_EQ(TerrainSetFileName, dir_ + "old.tst");
    EXPECT_EQ(UnitSetFileName, dir_ + "old.ust");
}

TEST_F(LegacySets, CardSetTwoBecomesAUnitSetWithRenamedSheets)
{
    Set cards = LegacyFiles::SmallSet();
    cards.terrain.clear();
    cards.terrainOrder.clear();
    QelTest::WriteAll(dir_ + "Game-C2.set", cards.Build());
    for (int n = 1; n <= 3; ++n) {
        // The sheets are 10, 20 and 30 pixels square, so each renamed sheet can be told apart by
        // its width.
        TBitmap b(10 * n, 10 * n);
        ASSERT_TRUE(b.SaveToFile(dir_ + QString("Game-C2%1.BMP").arg(n)));
    }
    // One answer is queued for each of the three rename notices.
    for (int n = 0; n < 3; ++n) Dialogs::QueueButton(1, Kind::Message);
    EXPECT_EQ(LoadOldCardSet(dir_ + "Game.gme", ProgramFolder, 2), 1);
    EXPECT_EQ(Dialogs::Asked()[0].text,
              "Change From " + dir_ + "Game-C21.BMP to " + dir_ + "Game-C2-U1.BMP");
    EXPECT_TRUE(QFile::exists(dir_ + "Game-C2.ust"));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(QFile::exists(dir_ + QString("Game-C2-U%1.BMP").arg(n)));
        EXPECT_FALSE(QFile::exists(dir_ + QString("Game-C2%1.BMP").arg(n)));
    }
    ASSERT_EQ(UnitSymbolSets.size(), 1u);
    ASSERT_NE(UnitSymbolSets[0].Sheets[1].Sheet.get(), nullptr);
    // Sheet 1 is the second old sheet, 20 pixels wide, now loaded under its -U2 name.
    EXPECT_EQ(UnitSymbolSets[0].Sheets[1].Sheet->Width(), 20);

    // With two of the three old sheets nothing is moved.
    QelTest::WriteAll(dir_ + "Two-C2.set", cards.Build());
    for (int n = 1; n <= 2; ++n) TBitmap(4, 4).SaveToFile(dir_ + QString("Two-C2%1.BMP").arg(n));
    // With only two sheets the call still answers 1, but the old names stay and no -U file
    // appears.
    EXPECT_EQ(LoadOldCardSet(dir_ + "Two.gme", ProgramFolder, 2), 1);
    EXPECT_TRUE(QFile::exists(dir_ + "Two-C21.BMP"));
    EXPECT_FALSE(QFile::exists(dir_ + "Two-C2-U1.BMP"));
    // Missing in both folders: 0 without a message.
    const std::size_t asked = Dialogs::Asked().size();
    EXPECT_EQ(LoadOldCardSet(dir_ + "None.gme", ProgramFolder, 1), 0);
    EXPECT_EQ(Dialogs::Asked().size(), asked);
}

// Opened for a caller that moves the older files itself: the ".set" of a map and the files of a
// card set stay where they are (the card sheets copied to their new names, one already there kept
// as ".bak") and are handed back.
TEST_F(LegacySets, SetsOpenedForACallerThatMovesThemStayInPlace)
{
    ASSERT_TRUE(LegacyFiles::WriteSmallSet(dir_ + "old.set"));
    MapFileName = dir_ + "map.MAP";
    QString source;
    Dialogs::QueueButton(1, Kind::Message);
    // Passing &source makes the call leave the .set where it is and hand back its path.
    EXPECT_EQ(OpenMapSymbolSets("old.set", 1, 1, &source), 1);
    EXPECT_EQ(source, dir_ + "old.set");
    EXPECT_TRUE(QFile::exists(dir_ + "old.set"));
    EXPECT_TRUE(QFile::exists(dir_ + "old.tst"));
    EXPECT_FALSE(QFile::exists(dir_ + "QEL3 Auto Preserve"));

    Set cards = LegacyFiles::SmallSet();
    cards.terrain.clear();
    cards.terrainOrder.clear();
    QelTest::WriteAll(dir_ + "deck-C1.set", cards.Build());
    for (int n = 1; n <= 3; ++n) ASSERT_TRUE(TBitmap(10 * n, 10 * n).SaveToFile(dir_ + QString("deck-C1%1.BMP").arg(n)));
    // An existing -U2 sheet is kept as .bak before the copy takes its name.
    QelTest::WriteAll(dir_ + "deck-C1-U2.BMP", QByteArray("older sheet"));
    for (int n = 0; n < 3; ++n) Dialogs::QueueButton(1, Kind::Message);
    QStringList sources;
    EXPECT_EQ(LoadOldCardSet(dir_ + "deck.set", dir_, 1, &sources), 1);
    // The sources list the set file first, then the three old sheets in number order.
    EXPECT_EQ(sources, (QStringList{dir_ + "deck-C1.set", dir_ + "deck-C11.BMP", dir_ + "deck-C12.BMP", dir_ + "deck-C13.BMP"}));
    for (const QString& file : sources) EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(QImage(dir_ + QString("deck-C1-U%1.BMP").arg(n)).size(), QSize(10 * n, 10 * n)) << n;
    EXPECT_EQ(QelTest::ReadAll(dir_ + "deck-C1-U2.BMP.bak"), QByteArray("older sheet"));
    EXPECT_TRUE(QFile::exists(dir_ + "deck-C1.ust"));
}

TEST_F(LegacySets, SheetColoursOfUnconvertedSymbolsStayInsideTheSheet)
{
    // The set is built by hand: three 10 x 10 sheets filled with black, symbol a not yet converted
    // and symbol b already converted.
    TerrainSymbolSets.resize(1);
    symbol_data& set = TerrainSymbolSets[0];
    set.Kind = 1;
    set.ZoomCount = 3;
    set.Sheets.resize(3);
    for (int z = 0; z < 3; ++z) {
        set.Sheets[static_cast<std::size_t>(z)].Sheet = std::make_unique<TBitmap>(10, 10);
        set.Sheets[static_cast<std::size_t>(z)].Sheet->Canvas()->Brush.Color = 0;
        set.Sheets[static_cast<std::size_t>(z)].Sheet->Canvas()->FillRect(Rect(0, 0, 10, 10));
    }
    symbol_data_struct a;
    a.Left = {0, 0, 0};
    a.Top = {0, 0, 0};
    a.Right = {4, 4, 40};    // the last level's cell runs off the sheet
    a.Bottom = {4, 4, 40};
    a.BlackTransparent = 0;
    symbol_data_struct b = a;
    b.Left = {5, 5, 5};
    b.Right = {9, 9, 9};
    b.BlackTransparent = 1;   // already converted
    set.Symbols = {a, b};
    // Only black inside an unconverted symbol's cells changes. (4, 4) lies in a's first cell,
    // while (5, 0) lies only in b's cell. On the third sheet, a's cell is cut down from 40 to the
    // 10-pixel sheet and still reaches (9, 9).
    ConvertLegacySheetColors(1);
    EXPECT_EQ(set.Sheets[0].Sheet->Canvas()->Pixel(4, 4), 0x101010u);
    EXPECT_EQ(set.Sheets[0].Sheet->Canvas()->Pixel(5, 0), 0u);
    EXPECT_EQ(set.Sheets[2].Sheet->Canvas()->Pixel(9, 9), 0x101010u);
    // The unconverted symbol is marked converted once its colours have been changed.
    EXPECT_EQ(set.Symbols[0].BlackTransparent, 1);
}

// An old set whose cell sizes are huge and whose sheets are missing builds no hex masks: what a
// set costs follows the pictures it names. (A 167-byte file found by fuzzing.)
TEST_F(LegacySets, HugeCellsWithoutSheetsBuildNoHexMasks)
{
    const QByteArray bytes = QByteArray::fromBase64(
        "/v///zMBAQABAAMBNAACAAAAAAAkcgMAEGIAAAAcAAAAAAAAAAAAAAAAAAAAAAAJAAABU3VtbWVyAAABAAAAAAAAAAgAAHoAAAAA"
        "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAkAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAD9AQEA"
        "AAIAAAAAAAAAAAAAAAAAAAA=");
    ASSERT_EQ(bytes.size(), 167);
    QelTest::AllowUnansweredDialogs();
    ASSERT_TRUE(QelTest::WriteAll(dir_ + "huge.set", bytes));
    // Both modes are loaded. Whether each load succeeds is not checked, only that the masks it
    // built hold no pixels.
    for (int mode : {0, 1}) {
        LoadLegacySymbolSet(dir_ + "huge.set", mode, 0);
        std::int64_t pixels = 0;
        // The pixels are summed in 64 bits over every mask present, so huge masks cannot wrap the
        // total.
        for (const auto& m : HexMasks)
            if (m) pixels += std::int64_t(m->Width()) * m->Height();
        EXPECT_EQ(pixels, 0) << mode;
        // The state is reset after each mode, so the second load starts without the first one's
        // masks.
        QelTest::ResetProgramState();
    }
}
