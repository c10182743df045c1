/*
 * Tests the map bundle format and the functions that write, read and unpack it. A bundle holds an
 * entry count, then a name, size and packed date for each entry, then a separator, then each
 * entry's bytes followed by a separator. Source files get the fixed kDate, so the written dates
 * are known. Dialogs is scripted with queued answers, so overwrite questions and error messages
 * can be answered and checked. Each test works under the program folder, with src/ for sources,
 * out/ for extraction and Maps/Bundles/ for written bundles.
 */
#include "ByteBuilder.h"
#include "QelTest.h"

#include "core/Layer_store.h"
#include "core/Map_bundles.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "platform/Dialogs.h"
#include "platform/SafeFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class MapBundles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pointing DataFolder at the test folder makes CreateMapArchive and ListBundleFiles use
        // Maps/Bundles/ under it.
        root_ = QelTest::ProgramDir();
        DataFolder = root_;
        QDir().mkpath(root_ + "src");
        QDir().mkpath(root_ + "out");
    }
    QString Src(const QString& name) const { return root_ + "src/" + name; }
    QString Out() const { return root_ + "out/"; }
    QString Bundle() const { return root_ + "Maps/Bundles/Test.QMD"; }

    // A source file with the given bytes and a fixed modification time.
    QString MakeSource(const QString& name, const QByteArray& bytes)
    {
        const QString p = Src(name);
        EXPECT_TRUE(QelTest::WriteAll(p, bytes));
        // setFileTime needs an open file; the fixed time makes the packed date in every written
        // header predictable.
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(kDate, QFileDevice::FileModificationTime);
        return p;
    }
    // Only plain messages count; the overwrite questions are of other kinds.
    static QStringList MessageTexts()
    {
        QStringList t;
        for (const Dialogs::Request& r : Dialogs::Asked())
            if (r.kind == Dialogs::Kind::Message) t << r.text;
        return t;
    }
    static QStringList FilesIn(const QString& dir)
    {
        return QDir(dir).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }
    // A bundle of entries stored under the names, each holding "ok".
    QString WriteOkEntries(const QString& file, const QStringList& stored) const
    {
        // The header gives each entry size 2 and date 0, and each block is the two bytes "ok" plus
        // a separator, the same layout WriteMapBundle produces.
        Bytes b;
        b.I(int(stored.size()));
        for (const QString& s : stored) b.S(s).I(2).I(0);
        b.I(kBundleSeparator);
        for (int i = 0; i < stored.size(); ++i) b.B('o').B('k').I(kBundleSeparator);
        EXPECT_TRUE(QelTest::WriteAll(root_ + file, b.b));
        return root_ + file;
    }

    // The seconds are even because the packed time stores seconds halved; an odd second would not
    // read back equal.
    const QDateTime kDate = QDateTime(QDate(2024, 3, 9), QTime(14, 30, 18), Qt::LocalTime);
    QString root_;
};

// The i / 251 term shifts the sequence every 251 bytes, so the data does not repeat every 256
// bytes, and a block read from the wrong offset is unlikely to compare equal.
QByteArray Pattern(int n)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i) b[i] = char((i * 7 + i / 251) & 0xFF);
    return b;
}

// PackFileDate uses the FAT/MS-DOS layout: the date in the high 16 bits as (year - 1980) << 9 |
// month << 5 | day, and the time in the low 16 bits as hour << 11 | minute << 5 | second / 2. For
// kDate that is 22528 + 96 + 9 = 22633 and 28672 + 960 + 9 = 29641.
TEST_F(MapBundles, PackedDatesAreLocalTimeInTheFileSystemForm)
{
    const std::int32_t p = PackFileDate(kDate);
    EXPECT_EQ(std::uint32_t(p) >> 16, std::uint32_t((2024 - 1980) << 9 | 3 << 5 | 9));
    EXPECT_EQ(std::uint32_t(p) & 0xFFFF, std::uint32_t(14 << 11 | 30 << 5 | 9));
    EXPECT_EQ(UnpackFileDate(p), kDate);
    // Dates before 1980 cannot be stored and come back as 1 January 1980 at midnight.
    EXPECT_EQ(UnpackFileDate(PackFileDate(QDateTime(QDate(1970, 1, 1), QTime(0, 0)))),
              QDateTime(QDate(1980, 1, 1), QTime(0, 0), Qt::LocalTime));
}

TEST_F(MapBundles, WrittenBytesMatchTheLayoutAndReadBack)
{
    // The sources are an empty entry, one larger than 16 bits can count and a name with Latin-1
    // letters.
    const QString empty = MakeSource("empty.qm3", QByteArray());
    const QString big = MakeSource("big.bmp", Pattern(130000));
    const QString latin = MakeSource(QString::fromLatin1("Kr\xe4uter \xe9t\xe9.txt"), QByteArray("abc"));
    ASSERT_EQ(WriteMapBundle({empty, big, latin}, Bundle()), 1);   // creates Maps/Bundles/
    const std::int32_t d = PackFileDate(kDate);
    Bytes golden;
    // Names are stored without their folders, and every block, even the empty one, is followed by
    // a separator, so the empty entry shows as two separators in a row.
    golden.I(3).S("empty.qm3").I(0).I(d).S("big.bmp").I(130000).I(d)
        .S(QString::fromLatin1("Kr\xe4uter \xe9t\xe9.txt")).I(3).I(d).I(kBundleSeparator);
    golden.I(kBundleSeparator);
    golden.b.append(Pattern(130000));
    golden.I(kBundleSeparator);
    golden.b.append("abc");
    golden.I(kBundleSeparator);
    EXPECT_EQ(QelTest::ReadAll(Bundle()), golden.b);

    std::vector<QString> names;
    std::vector<std::int32_t> dates, sizes;
    ASSERT_EQ(ReadBundleHeader(Bundle(), names, dates, sizes), 1);
    EXPECT_EQ(names, (std::vector<QString>{"empty.qm3", "big.bmp", QString::fromLatin1("Kr\xe4uter \xe9t\xe9.txt")}));
    EXPECT_EQ(sizes, (std::vector<std::int32_t>{0, 130000, 3}));

    // The file name in the destination is ignored: entries go into its folder under their stored
    // names, and the result counts the entries.
    ASSERT_EQ(ExtractMapBundle(Bundle(), Out() + "ignored.name", true), 3);
    EXPECT_EQ(QelTest::ReadAll(Out() + "big.bmp"), Pattern(130000));
    EXPECT_TRUE(QFileInfo(Out() + "empty.qm3").isFile());
    EXPECT_EQ(QFileInfo(Out() + "empty.qm3").size(), 0);
    EXPECT_EQ(QelTest::ReadAll(Out() + QString::fromLatin1("Kr\xe4uter \xe9t\xe9.txt")), QByteArray("abc"));
    // The extracted file gets its date from the header.
    EXPECT_EQ(QFileInfo(Out() + "big.bmp").lastModified(), kDate);
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
}

// Answer 2 to the overwrite question returns 0 and leaves the existing bundle unchanged.
TEST_F(MapBundles, DecliningToOverwriteTheBundleWritesNothing)
{
    const QString a = MakeSource("a.qm3", "new");
    QDir().mkpath(root_ + "Maps/Bundles");
    ASSERT_TRUE(QelTest::WriteAll(Bundle(), "old bundle"));
    Dialogs::QueueButton(2);
    EXPECT_EQ(WriteMapBundle({a}, Bundle()), 0);
    EXPECT_EQ(QelTest::ReadAll(Bundle()), QByteArray("old bundle"));
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked()[0].title, "Overwrite file?");
    EXPECT_EQ(Dialogs::Asked()[0].text, "File " + Bundle() + " already exists.\n\rDo you want to overwrite it?");

    // A source that cannot be read, or a failed commit: the old bundle stays whole.
    Dialogs::QueueButton(1);
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    // After agreeing to overwrite, an unreadable source makes the write fail with -1 and a
    // message.
    EXPECT_EQ(WriteMapBundle({a, Src("missing.bmp")}, Bundle()), -1);
    Dialogs::QueueButton(1);
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    // Forces the safe-file commit to fail, so the new bundle is never put in place.
    SetSafeFileCommitFailureForTests(true);
    EXPECT_EQ(WriteMapBundle({a}, Bundle()), -1);
    SetSafeFileCommitFailureForTests(false);
    EXPECT_EQ(QelTest::ReadAll(Bundle()), QByteArray("old bundle"));
    // An empty source list is refused with -1.
    EXPECT_EQ(WriteMapBundle({}, Bundle()), -1);
}

// With the box ticked, later files are overwritten without asking, while the No still applies to
// the file that was asked about.
TEST_F(MapBundles, OverwriteAllSkipsTheAnsweredFileAndOverwritesLaterOnes)
{
    const QString a = MakeSource("a.txt", "A-new");
    const QString b = MakeSource("b.txt", "B-new");
    const QString c = MakeSource("c.txt", "C-new");
    ASSERT_EQ(WriteMapBundle({a, b, c}, Bundle()), 1);
    for (const char* n : {"a.txt", "b.txt", "c.txt"}) ASSERT_TRUE(QelTest::WriteAll(Out() + n, "old"));
    Dialogs::Answer no;
    no.kind = Dialogs::Kind::MessageDlg;
    no.button = 2;
    no.checked = true;   // "Overwrite all files" ticked, answer "No"
    Dialogs::Queue(no);
    // The result counts all three entries, the skipped one included.
    EXPECT_EQ(ExtractMapBundle(Bundle(), Out(), true), 3);
    EXPECT_EQ(QelTest::ReadAll(Out() + "a.txt"), QByteArray("old"));
    EXPECT_EQ(QelTest::ReadAll(Out() + "b.txt"), QByteArray("B-new"));
    EXPECT_EQ(QelTest::ReadAll(Out() + "c.txt"), QByteArray("C-new"));
    EXPECT_EQ(Dialogs::Asked().size(), 1u);

    // Only the named entries (exact names) are written.
    QDir(Out()).removeRecursively();
    // Names match case-sensitively, so A.TXT selects nothing; the result is still the bundle's
    // entry count.
    EXPECT_EQ(ExtractMapBundleFiles(Bundle(), Out(), {"b.txt", "A.TXT"}, true), 3);
    EXPECT_EQ(FilesIn(Out()), QStringList{"b.txt"});
    // An empty name list and a missing bundle each have their own result code.
    EXPECT_EQ(ExtractMapBundleFiles(Bundle(), Out(), {}, true), kBundleNoNames);
    EXPECT_EQ(ExtractMapBundleFiles(root_ + "none.QMD", Out(), {"b.txt"}, true), kBundleMissing);
}

// One damaged-bundle case: a label for the trace, the file bytes, the expected result and a
// substring of the single message.
struct BadBundle {
    const char* what;
    QByteArray bytes;
    int result;
    const char* message;
};

TEST_F(MapBundles, DamagedBundlesWriteNothing)
{
    const std::int32_t sep = kBundleSeparator;
    // Each case breaks the layout at one point: the count, a size, a name, the header separator or
    // a block separator.
    const std::vector<BadBundle> cases = {
        {"no entries", Bytes().I(0).b, kBundleNoEntries, "Error: No files in archive."},
        {"empty file", QByteArray(), kBundleNoEntries, "Error: No files in archive."},
        {"count past the end", Bytes().I(1000000).S("a").I(1).I(0).I(sep).b, kBundleBadHeader, "damaged"},
        {"negative size", Bytes().I(1).S("a").I(-5).I(0).I(sep).I(sep).b, kBundleBadHeader, "damaged"},
        {"name runs off the end", Bytes().I(1).B('a').B('b').B('c').B('d').B('e').B('f').B('g').B('h').B('i').b,
         kBundleBadHeader, "damaged"},
        {"bad header separator", Bytes().I(1).S("a").I(1).I(0).I(12345).B('x').I(sep).b, kBundleBadHeader,
         "Extract Error: Check Sum 0001"},
        {"size past the end", Bytes().I(1).S("a").I(900000).I(0).I(sep).B('x').I(sep).b, kBundleBadBlock, "damaged"},
        {"second block separator damaged",
         Bytes().I(2).S("one").I(1).I(0).S("two").I(1).I(0).I(sep).B('1').I(sep).B('2').I(77).b, kBundleBadBlock,
         "Extract Error: Check Sum 0004"},
    };
    for (const BadBundle& c : cases) {
        SCOPED_TRACE(c.what);
        // The script is reset for each case, so each run sees only its own dialogs.
        Dialogs::ResetScript();
        ASSERT_TRUE(QelTest::WriteAll(root_ + "bad.QMD", c.bytes));
        Dialogs::QueueButton(1, Dialogs::Kind::Message);
        EXPECT_EQ(ExtractMapBundle(root_ + "bad.QMD", root_ + "dest/", true), c.result);
        ASSERT_EQ(MessageTexts().size(), 1);
        EXPECT_TRUE(MessageTexts()[0].contains(QLatin1String(c.message))) << MessageTexts()[0].toStdString();
        // For no damaged case is the destination folder created.
        EXPECT_FALSE(QFileInfo::exists(root_ + "dest"));
        // Without messages the result is the same and nothing is shown.
        Dialogs::ResetScript();
        // With messages turned off, the same code comes back and no dialog is shown.
        EXPECT_EQ(ExtractMapBundle(root_ + "bad.QMD", root_ + "dest/", false), c.result);
        EXPECT_TRUE(Dialogs::Asked().empty());
    }
}

// Names with folders, drive letters, control characters or parent references are reduced to plain
// names inside the destination; names that reduce to nothing are skipped with one message each.
TEST_F(MapBundles, HostileNamesStayInsideTheDestination)
{
    const QStringList stored = {"../escape.txt", "/etc/passwd_copy", "..\\..\\win.ini", "C:evil.bat",
                                QString("ctl") + QChar(1) + QChar(10) + "name.txt", "..", "sub/"};
    WriteOkEntries("hostile.QMD", stored);
    const QString dest = root_ + "out/inner/";
    for (int i = 0; i < 2; ++i) Dialogs::QueueButton(1, Dialogs::Kind::Message);   // ".." and "sub/" skipped
    // The result is the number of stored entries, skips included.
    EXPECT_EQ(ExtractMapBundle(root_ + "hostile.QMD", dest, true), int(stored.size()));
    // Characters 1 and 10 are dropped from the control-character name, and each path keeps only
    // its last part.
    EXPECT_EQ(FilesIn(dest), (QStringList{"ctlname.txt", "escape.txt", "evil.bat", "passwd_copy", "win.ini"}));
    // Nothing reaches the parent folders: out/ holds no files, and the test root holds only the
    // bundle.
    EXPECT_EQ(FilesIn(root_ + "out"), QStringList{});
    EXPECT_EQ(FilesIn(root_), (QStringList{"hostile.QMD"}));
    EXPECT_EQ(MessageTexts().size(), 2);
}

// A name too long for the system is skipped with a message, and characters U+0085 and U+009F are
// dropped from another name; the other entries are still written.
TEST_F(MapBundles, AnEntryThatCannotBeANameHereIsSkippedAndTheRestWritten)
{
    const QString tooLong = QString(300, QLatin1Char('n')) + ".txt";
    const QStringList stored = {"a.txt", tooLong, QString("c") + QChar(0x85) + QChar(0x9F) + "1.txt", "b.txt"};
    const QString bundle = WriteOkEntries("long.QMD", stored);
    const QString dest = root_ + "out/";
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    EXPECT_EQ(ExtractMapBundle(bundle, dest, true), int(stored.size()));
    EXPECT_EQ(FilesIn(dest), (QStringList{"a.txt", "b.txt", "c1.txt"}));
    ASSERT_EQ(MessageTexts().size(), 1);
    EXPECT_TRUE(MessageTexts()[0].contains("longer than this system allows"));
}

// A failed commit during extraction returns kBundleWriteFailed with a message naming the file, and
// the existing copy keeps its old contents.
TEST_F(MapBundles, ExtractionFailuresAreReportedAndLeaveFilesWhole)
{
    const QString a = MakeSource("a.txt", "new A");
    ASSERT_EQ(WriteMapBundle({a}, Bundle()), 1);
    ASSERT_TRUE(QelTest::WriteAll(Out() + "a.txt", "old A"));
    Dialogs::QueueButton(1);   // overwrite
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    SetSafeFileCommitFailureForTests(true);
    EXPECT_EQ(ExtractMapBundle(Bundle(), Out(), true), kBundleWriteFailed);
    SetSafeFileCommitFailureForTests(false);
    EXPECT_EQ(QelTest::ReadAll(Out() + "a.txt"), QByteArray("old A"));
    ASSERT_EQ(MessageTexts().size(), 1);
    EXPECT_EQ(MessageTexts()[0], "Could not write file " + Out() + "a.txt");

    // A destination two levels deep is not created (one level only).
    Dialogs::ResetScript();
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    // Only the last folder of the destination is created, so x/y/ without x fails with
    // kBundleMissing.
    EXPECT_EQ(ExtractMapBundle(Bundle(), root_ + "x/y/", true), kBundleMissing);
    EXPECT_EQ(MessageTexts(), QStringList{"Error: Could not create destination directory."});
}

// CollectMapArchiveFiles gathers the map file, each file beside the terrain set whose name starts
// with the set's base name, and the pictures named in ordered image layers, found beside the map.
// CreateMapArchive bundles them under Maps/Bundles/ with the map's base name and .QMD.
TEST_F(MapBundles, ArchiveOfTheOpenMapTakesItsSetFilesAndPictures)
{
    const QString map = MakeSource("Island.qm3", "map");
    MakeSource("Woods.tst", "set");
    MakeSource("Woods-t1.BMP", "sheet");
    MakeSource("WoodsOld.txt", "prefix");
    MakeSource("Other.tst", "no");
    const QString pic = MakeSource("compass.png", "png");
    MapFileName = map;
    TerrainSetFileName = Src("Woods.tst");
    layer_struct img;
    img.LayerType = LayerImage;
    img.LayerImages.resize(2);
    img.LayerImages[0].ImageFile = "compass.png";   // found beside the map
    MapLayers.push_back(img);
    // Slot 0 is the image layer, so its pictures are looked at.
    LayerDrawOrder = {0};

    QStringList files;
    ASSERT_TRUE(CollectMapArchiveFiles(true, files));
    // The set files follow the map in name order, with the picture last; the empty second image
    // name adds nothing.
    EXPECT_EQ(files, (QStringList{map, Src("Woods-t1.BMP"), Src("Woods.tst"), Src("WoodsOld.txt"), pic}));

    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    // With false, the archive is written and the success message is shown.
    EXPECT_EQ(CreateMapArchive(false), 1);
    EXPECT_EQ(MessageTexts(), QStringList{"Map Archive " + root_ + "Maps/Bundles/Island.QMD created."});
    EXPECT_EQ(ListBundleFiles(), QStringList{root_ + "Maps/Bundles/Island.QMD"});

    // A missing picture stops everything; a missing set is looked up without renaming it.
    Dialogs::ResetScript();
    MapLayers[0].LayerImages[1].ImageFile = "gone.bmp";
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    // A picture that cannot be found makes collection fail with a message naming it.
    EXPECT_FALSE(CollectMapArchiveFiles(false, files));
    EXPECT_EQ(MessageTexts(), QStringList{"Error: Bitmap not Found: gone.bmp"});
    MapLayers[0].LayerImages[1].ImageFile.clear();
    Dialogs::ResetScript();
    TerrainSetFileName = "C:\\Elsewhere\\Nowhere.tst";
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    // A set path that does not exist fails with -1, and the set and map file names are left as
    // they were.
    EXPECT_EQ(CreateMapArchive(true), -1);
    EXPECT_EQ(MessageTexts(), QStringList{"Could not locate map symbol set files."});
    EXPECT_EQ(TerrainSetFileName, "C:\\Elsewhere\\Nowhere.tst");
    EXPECT_EQ(MapFileName, map);
}

// BundleEntryFileName keeps the part after the last slash, backslash or drive colon and drops
// control characters. ".", ".." and empty names become empty, while Latin-1 letters are kept.
TEST_F(MapBundles, EntryNamesAreReducedToPlainFileNames)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"a.txt", "a.txt"}, {"dir/a.txt", "a.txt"}, {"dir\\a.txt", "a.txt"}, {"D:a.txt", "a.txt"},
        {"..", ""}, {".", ""}, {"x/..", ""}, {"", ""}, {QString("a") + QChar(27) + "b", "ab"},
        {QString::fromLatin1("\xe9t\xe9"), QString::fromLatin1("\xe9t\xe9")}};
    for (const auto& [in, out] : cases) EXPECT_EQ(BundleEntryFileName(in), out) << in.toStdString();
}

}  // namespace
