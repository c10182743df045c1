/*
 * Exercises the tile-set source file: WriteTessellarSource turns the global TessellarMaps list and
 * EcxFileName into bytes, the same bytes that TessellarSourceBytes builds, and ReadTessellarSource
 * parses such a file back into those globals. FindTileFile resolves a stored tile name to a real
 * path. The tests show that folders are stripped from names on write, that the companion name is
 * settled during writing, and that a damaged file is refused while the records read before the
 * damage are kept. Failures are reported through the scripted Dialogs layer.
 */
#include "TileMapFixture.h"

#include "mapstruct/Tile_source.h"

#include <QTemporaryDir>

namespace {

using TileSource = TileMapTest;

// Three records covering both path separator styles, all three grid kinds and both flip and
// mirror, each with a different set name.
std::vector<uvo_maps_struct> ThreeTiles()
{
    uvo_maps_struct a = TileMapTest::Rec(QStringLiteral("C:\\Maps\\a.qm3"), 0, 0, 3, 3);
    a.SymbolSetFile = QStringLiteral("C:\\Sets\\uvo.tst");
    a.GridKind = 1;
    uvo_maps_struct b = TileMapTest::Rec(QStringLiteral("/x/y/b.qm3"), 3, 2, 4, 4, 1, 0);
    b.SymbolSetFile = QStringLiteral("other.tst");
    b.GridKind = 2;
    // Offset 63000 is noted as "not placed" and reads back unchanged, while 62999 is refused among
    // the damaged-file cases below.
    uvo_maps_struct c = TileMapTest::Rec(QStringLiteral("c.qm3"), 63000, 63000, 3, 3, 0, 1);  // not placed
    c.GridKind = 3;
    return {a, b, c};
}

TEST_F(TileSource, ThreeTilesRoundTripWithoutFoldersAndTheSetNameInTheFirstOnly)
{
    TessellarMaps = ThreeTiles();
    EcxFileName.clear();
    const QString path = dir_ + "set.qg3";
    ASSERT_EQ(WriteTessellarSource(path), 1);
    // An empty companion name is replaced with generic.ecx during the write, and the global keeps
    // the settled value afterwards.
    EXPECT_EQ(EcxFileName, QStringLiteral("generic.ecx"));  // settled and kept
    const std::vector<uvo_maps_struct> written = TessellarMaps;

    TessellarMaps.clear();
    // A different value is set before the read so the check below shows that the read replaced it.
    EcxFileName = QStringLiteral("old.ecx");
    ASSERT_EQ(ReadTessellarSource(path), 1);
    ASSERT_EQ(TessellarMaps.size(), 3u);
    const char* names[] = {"a.qm3", "b.qm3", "c.qm3"};
    // Only the first record's set name is stored, so b's "other.tst" reads back empty. Folders are
    // stripped from both the backslash and the slash paths.
    const char* sets[] = {"uvo.tst", "", ""};
    for (std::size_t i = 0; i < 3; ++i) {
        const uvo_maps_struct& m = TessellarMaps[i];
        const uvo_maps_struct& w = written[i];
        EXPECT_EQ(m.TileFile, QLatin1String(names[i]));
        EXPECT_EQ(m.SymbolSetFile, QLatin1String(sets[i]));
        EXPECT_EQ(std::vector<int>({m.ColOffset, m.RowOffset, m.Cols, m.Rows, m.GridKind, m.Flip, m.Mirror}),
                  std::vector<int>({w.ColOffset, w.RowOffset, w.Cols, w.Rows, w.GridKind, w.Flip, w.Mirror}))
            << i;
    }
    EXPECT_EQ(EcxFileName, QStringLiteral("generic.ecx"));
}

TEST_F(TileSource, BytesAreCountFormatRecordsGridKindFirstThenSetCompanionAndEndMark)
{
    uvo_maps_struct m = Rec(QStringLiteral("D:\\t.qm3"), 2, 63000, 3, 4, 1, 0);
    m.GridKind = 1;
    m.SymbolSetFile = QStringLiteral("sets\\s.tst");
    TessellarMaps = {m};
    EcxFileName = QStringLiteral("own.ecx");
    // The expected image is built piece by piece. Each name is a QByteArray of its length plus
    // one, so each ends in a zero byte. The integers after the tile name begin with the grid kind,
    // then the offsets, size, flip and mirror. The set name, the companion name and a one-byte end
    // mark follow.
    const QByteArray expected = QByteArray::fromHex("00000001" "0000012c") + QByteArray("t.qm3", 6) +
                                QByteArray::fromHex("00000001" "00000002" "0000f618" "00000003" "00000004"
                                                    "00000001" "00000000") +
                                QByteArray("s.tst", 6) + QByteArray("own.ecx", 8) + QByteArray::fromHex("fe");
    EXPECT_EQ(TessellarSourceBytes(TessellarMaps, EcxFileName), expected);
    const QString path = dir_ + "one.qg3";
    ASSERT_EQ(WriteTessellarSource(path), 1);
    // The file on disk must match the in-memory bytes exactly.
    EXPECT_EQ(QelTest::ReadAll(path), expected);
}

// Names are written as every file writes its strings: up to a 0 character, and characters
// beyond Latin-1 as UTF-8 (they read back as they were).
TEST_F(TileSource, NamesAreWrittenAsEveryFileWritesItsStrings)
{
    // A tile name with characters beyond Latin-1, followed by a 0 character and more text that
    // must not survive the round trip.
    uvo_maps_struct m = Rec(QString::fromUtf8("\xce\x96\xce\xb5\xcf\x8d\xcf\x82.qm3") + QChar(0) + "x", 0, 0, 3, 3);
    m.SymbolSetFile = QStringLiteral("s.tst") + QChar(0) + QStringLiteral("more");
    TessellarMaps = {m};
    EcxFileName = QStringLiteral("own.ecx") + QChar(0);
    const QString path = dir_ + "names.qg3";
    ASSERT_EQ(WriteTessellarSource(path), 1);
    TessellarMaps.clear();
    ASSERT_EQ(ReadTessellarSource(path), 1);
    ASSERT_EQ(TessellarMaps.size(), 1u);
    EXPECT_EQ(TessellarMaps[0].TileFile, QString::fromUtf8("\xce\x96\xce\xb5\xcf\x8d\xcf\x82.qm3"));
    EXPECT_EQ(TessellarMaps[0].SymbolSetFile, QStringLiteral("s.tst"));
    EXPECT_EQ(EcxFileName, QStringLiteral("own.ecx"));
    EXPECT_EQ(TessellarMaps[0].Cols, 3);
}

TEST_F(TileSource, CompanionNameIsSettledBeforeItIsWritten)
{
    struct Case { const char* set; const char* ecx; const char* stored; };
    // A missing companion becomes generic.ecx. An exact match of the folder-stripped set name
    // "uvomap horizontal hex.set" gives the matching .ecx, replacing either an empty name or
    // generic.ecx. Any other companion name is kept as it is.
    const Case cases[] = {
        {"x.set", "", "generic.ecx"},
        {"C:\\Tiles\\uvomap horizontal hex.set", "generic.ecx", "uvomap horizontal hex.ecx"},
        {"uvomap horizontal hex.set", "", "uvomap horizontal hex.ecx"},
        {"UVOMAP Horizontal Hex.set", "generic.ecx", "generic.ecx"},  // the comparison is exact
        {"uvomap horizontal hex.set", "own.ecx", "own.ecx"},
    };
    for (const Case& c : cases) {
        uvo_maps_struct m = Rec(QStringLiteral("t.qm3"), 0, 0, 3, 3);
        m.SymbolSetFile = QLatin1String(c.set);
        TessellarMaps = {m};
        EcxFileName = QLatin1String(c.ecx);
        ASSERT_EQ(WriteTessellarSource(dir_ + "c.qg3"), 1);
        EXPECT_EQ(EcxFileName, QLatin1String(c.stored)) << c.set;
        ASSERT_EQ(ReadTessellarSource(dir_ + "c.qg3"), 1);
        // The settled name is also what the file holds, since reading it back gives the same
        // value.
        EXPECT_EQ(EcxFileName, QLatin1String(c.stored)) << c.set;
    }
}

TEST_F(TileSource, WriterRefusesAnEmptyListAndAFolderThatIsNotThere)
{
    TessellarMaps.clear();
    // An empty list is refused before any file is made and without a message. The tear-down's
    // unanswered-dialog check would fail if a message were shown here.
    EXPECT_EQ(WriteTessellarSource(dir_ + "e.qg3"), -1);
    EXPECT_FALSE(QFile::exists(dir_ + "e.qg3"));
    TessellarMaps = ThreeTiles();
    const QString bad = dir_ + "no/such/folder/s.qg3";
    // A missing folder produces exactly one "Error" message, so it is answered ahead of the call.
    AnswerMessages(1);
    EXPECT_EQ(WriteTessellarSource(bad), -1);
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(Dialogs::Asked()[0].text, QStringLiteral("Could not open selected file for write: ") + bad);
}

TEST_F(TileSource, DamagedFilesAreRefusedKeepingTheRecordsBeforeTheDamage)
{
    const std::vector<uvo_maps_struct> good = ThreeTiles();
    const QByteArray whole = TessellarSourceBytes(good, QStringLiteral("generic.ecx"));
    auto withSecond = [&](auto change) {
        std::vector<uvo_maps_struct> maps = good;
        change(maps[1]);
        return TessellarSourceBytes(maps, QStringLiteral("generic.ecx"));
    };
    // With a long first name the count fits the bytes of a file cut in its second record.
    std::vector<uvo_maps_struct> longFirst = good;
    longFirst[0].TileFile = QString(100, QLatin1Char('n')) + QStringLiteral(".qm3");
    const QByteArray longWhole = TessellarSourceBytes(longFirst, QStringLiteral("generic.ecx"));
    // This is the end of the first record: 8 bytes for the count and format words, 105 for the
    // 104-character name plus its zero byte, and 28 for seven 4-byte integers. Cutting 9 bytes
    // later falls inside the second record ("b.qm3" plus its zero takes 6 bytes, so 3 more bytes
    // land in its integers), which leaves one record kept.
    const int firstRecordEnd = 8 + 105 + 28;
    struct Case {
        const char* what;
        QByteArray bytes;
        int result;
        std::size_t records;
        bool message;
        int names = 0;   // read whole: 1 record 0's set name, 2 the companion name too
    };
    // A zero count returns -1 with no message. A wrong end mark returns -3, also with no message,
    // but after all records and both names have been read. Every other damage returns -3 with a
    // "File Error" message. The records column counts only the records parsed before the damage.
    const Case cases[] = {
        {"wrong end mark", whole.left(whole.size() - 1) + QByteArray(1, '\x07'), -3, 3, false, 2},
        {"no components", QByteArray::fromHex("00000000" "0000012c"), -1, 0, false},
        {"cut in the second record", longWhole.left(firstRecordEnd + 9), -3, 1, true},
        {"cut so short that the count cannot fit", whole.left(30), -3, 0, true},
        {"cut before the end mark", whole.left(whole.size() - 1), -3, 3, true, 2},
        {"cut in the companion name", whole.left(whole.size() - 3), -3, 3, true, 1},
        {"cut before the count", QByteArray::fromHex("0000"), -3, 0, true},
        {"a count beyond the file", QByteArray::fromHex("7fffffff") + whole.mid(4), -3, 0, true},
        {"a negative count", QByteArray::fromHex("ffffffff") + whole.mid(4), -3, 0, true},
        {"column offset 62999", withSecond([](uvo_maps_struct& m) { m.ColOffset = 62999; }), -3, 1, true},
        {"negative row offset", withSecond([](uvo_maps_struct& m) { m.RowOffset = -1; }), -3, 1, true},
        {"no columns", withSecond([](uvo_maps_struct& m) { m.Cols = 0; }), -3, 1, true},
        {"too many locations", withSecond([](uvo_maps_struct& m) { m.Cols = 300; m.Rows = 300; }), -3, 1, true},
        {"flip 2", withSecond([](uvo_maps_struct& m) { m.Flip = 2; }), -3, 1, true},
        {"mirror -1", withSecond([](uvo_maps_struct& m) { m.Mirror = -1; }), -3, 1, true},
        {"grid kind 4", withSecond([](uvo_maps_struct& m) { m.GridKind = 4; }), -3, 1, true},
        {"grid kind 0", withSecond([](uvo_maps_struct& m) { m.GridKind = 0; }), -3, 1, true},
    };
    const QString path = dir_ + "bad.qg3";
    for (const Case& c : cases) {
        // This clears the recorded dialogs and queued answers so that each case's message count
        // starts at zero.
        Dialogs::ResetScript();
        ASSERT_TRUE(QelTest::WriteAll(path, c.bytes));
        // The list and the companion are preset so the checks can tell what the failed read
        // replaced and what it left untouched.
        TessellarMaps = good;
        EcxFileName = QStringLiteral("before.ecx");
        if (c.message) AnswerMessages(1);
        EXPECT_EQ(ReadTessellarSource(path), c.result) << c.what;
        EXPECT_EQ(TessellarMaps.size(), c.records) << c.what;
        if (c.records > 0) {
            EXPECT_EQ(TessellarMaps[0].SymbolSetFile, c.names >= 1 ? QStringLiteral("uvo.tst") : QString()) << c.what;
        }
        EXPECT_EQ(EcxFileName, c.names == 2 ? QStringLiteral("generic.ecx") : QStringLiteral("before.ecx")) << c.what;
        ASSERT_EQ(Dialogs::Asked().size(), c.message ? 1u : 0u) << c.what;
        if (c.message) {
            EXPECT_EQ(Dialogs::Asked()[0].title, QStringLiteral("File Error")) << c.what;
            EXPECT_TRUE(Dialogs::Asked()[0].text.contains(path)) << c.what;
        }
    }
    Dialogs::ResetScript();
    // A missing file and an empty path both return -1 without showing any message.
    EXPECT_EQ(ReadTessellarSource(dir_ + "missing.qg3"), -1);
    EXPECT_EQ(ReadTessellarSource(QString()), -1);
    EXPECT_TRUE(Dialogs::Asked().empty());
}

TEST_F(TileSource, TileNamesAreLookedForBesideTheSourceThenInTheProgramFoldersNeverInTheCurrentFolder)
{
    QDir().mkpath(dir_ + "beside");
    QDir().mkpath(QelTest::ProgramDir() + "deep/er");
    QelTest::WriteAll(dir_ + "beside/near.qm3", "x");
    QelTest::WriteAll(QelTest::ProgramDir() + "deep/er/far.qm3", "x");
    // A second near.qm3 in the program folders shows that the copy beside the source file is found
    // first.
    QelTest::WriteAll(QelTest::ProgramDir() + "deep/er/near.qm3", "x");
    const QString source = dir_ + "beside/set.qg3";
    EXPECT_EQ(FindTileFile(QStringLiteral("C:\\Other\\near.qm3"), source), dir_ + "beside/near.qm3");
    EXPECT_EQ(FindTileFile(QStringLiteral("far.qm3"), source), QelTest::ProgramDir() + "deep/er/far.qm3");
    // A name with parent-folder steps finds nothing and yields an empty string.
    EXPECT_EQ(FindTileFile(QStringLiteral("../../etc/nowhere.qm3"), source), QString());
    // A file of the name in the current folder is not taken.
    QTemporaryDir other;
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(other.path()));
    QelTest::WriteAll(other.path() + "/here.qm3", "x");
    EXPECT_EQ(FindTileFile(QStringLiteral("here.qm3"), QelTest::ProgramDir() + "elsewhere/set.qg3"), QString());
    // The current folder is restored so the change does not leak into later tests.
    QDir::setCurrent(cwd);
}

}  // namespace
