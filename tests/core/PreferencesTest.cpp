/*
 * Checks that the preferences record survives a trip through its binary file in the program
 * folder, and how loading copes with missing, damaged or longer files. The fixture pins Edition to
 * 1, which makes the file qel3prefs.dat, and resets the preference globals around each test so no
 * record leaks from one test into the next. SampleRecord and SampleBytes form a pair: saving the
 * record must produce exactly those big-endian bytes, and loading the bytes must give back the
 * record's fields. The last tests cover the file name for each edition, and how stored window
 * geometry is clamped to the screen and applied to widgets.
 */
#include "QelTest.h"
#include "core/Preferences.h"
#include "core/Program_folders.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "state/Edition.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QWidget>

namespace {

class PreferencesFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Edition is global and decides the file name, so its value is kept here and put back in
        // TearDown.
        savedEdition_ = Edition;
        Edition = 1;
        // Resetting first means nothing loaded by an earlier test can pass for something read now.
        ResetPreferencesGlobals();
    }
    void TearDown() override
    {
        ResetPreferencesGlobals();
        Edition = savedEdition_;
    }
    std::int8_t savedEdition_ = 1;
};

// Writes a signed 32-bit value as four bytes, most significant first. The unsigned cast keeps the
// shifts defined for negative values, so -77 becomes 0xFFFFFFB3 and is written FF FF FF B3.
QByteArray Int(std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    QByteArray b;
    b.append(char(u >> 24)).append(char(u >> 16)).append(char(u >> 8)).append(char(u));
    return b;
}

// Two window records, three message switches and a table image with a folder: the record the
// tests write, with the bytes the file must hold for it.
game_prefs_struct SampleRecord()
{
    game_prefs_struct p;
    p.PrefUIScheme = 0;
    p.PrefReservedBytes = {9, 8, 7, 6, 5, 4};
    p.PrefReservedByte = -3;
    p.PrefTableColor = 0x102030;
    p.PrefSelectedLocationColor = 255;
    p.PrefReservedInt = -77;
    form_size_struct main;
    main.State = 1;
    main.Height = 600;
    main.Width = 800;
    main.Left = 10;
    main.Top = 20;
    main.Further = 5;
    main.ListA = {1, 2};
    main.ListB = {};
    form_size_struct composer;
    composer.State = 63000;
    composer.Height = 300;
    composer.Width = 400;
    composer.Left = -5;
    composer.Top = 7;
    composer.ListB = {42};
    p.PrefFormPositions = {main, composer};
    p.PrefMessageFlags = {1, 0, 1};
    p.PrefTableImageName = QStringLiteral("C:\\Pictures\\felt.bmp");
    return p;
}

// Byte layout: a leading int, the one-byte scheme, six reserved bytes, one signed byte and three
// ints, then the window records, the message flags and the image name. Each list is preceded by
// its count.
QByteArray SampleBytes()
{
    QByteArray b = Int(101);
    b.append(char(0));
    b.append(QByteArray::fromHex("090807060504"));
    b.append(char(0xFD));  // -3 as one byte
    b += Int(0x102030) + Int(255) + Int(-77);
    // Count of window records, 2. The first record writes ListA as count 2 followed by 1 and 2,
    // and writes its empty ListB as a lone 0.
    b += Int(2);
    // window records: state, left, top, width, height, further, lists
    b += Int(1) + Int(10) + Int(20) + Int(800) + Int(600) + Int(5) + Int(2) + Int(1) + Int(2) + Int(0);
    // SampleRecord never sets the second record's Further and ListA, so their default values must
    // be written as 0 and an empty list (count 0). ListB is written as count 1 followed by 42.
    b += Int(63000) + Int(-5) + Int(7) + Int(400) + Int(300) + Int(0) + Int(0) + Int(1) + Int(42);
    // Message flags: count 3, then 1, 0, 1.
    b += Int(3) + Int(1) + Int(0) + Int(1);
    b += QByteArray("felt.bmp", 9);  // the file name only, with its 0
    return b;
}

}  // namespace

// A missing file makes the load return 0 and fill in the defaults: scheme 1, table colour 0, flags
// {1} and no bitmap. The window records are not touched, which is why one record is put there
// first and is still counted afterwards.
TEST_F(PreferencesFile, MissingFileGivesTheDefaults)
{
    Prefs.PrefFormPositions.resize(1);
    EXPECT_EQ(LoadPreferences(), 0);
    EXPECT_EQ(Prefs.PrefUIScheme, 1);
    EXPECT_EQ(Prefs.PrefTableColor, 0);
    EXPECT_EQ(Prefs.PrefSelectedLocationColor, 255);
    EXPECT_EQ(Prefs.PrefMessageFlags, std::vector<std::int32_t>{1});
    EXPECT_EQ(Prefs.TableImageBitmap, nullptr);
    EXPECT_EQ(Prefs.PrefFormPositions.size(), 1u);  // left as it was
    EXPECT_EQ(ReadUIStylePreference(), 1);
}

TEST_F(PreferencesFile, IsWrittenByteForByteAndReadBack)
{
    Prefs = SampleRecord();
    ASSERT_TRUE(SavePreferences());
    EXPECT_EQ(QelTest::ReadAll(ProgramFolder + "qel3prefs.dat"), SampleBytes());
    // A name holding a 0 is written up to it: the file stays what it is.
    Prefs.PrefTableImageName += QChar(0) + QStringLiteral("more");
    ASSERT_TRUE(SavePreferences());
    EXPECT_EQ(QelTest::ReadAll(ProgramFolder + "qel3prefs.dat"), SampleBytes());
    Prefs = SampleRecord();

    // Clearing the globals first means every field checked below must have come from the file.
    ResetPreferencesGlobals();
    // 1 means the whole file was read.
    ASSERT_EQ(LoadPreferences(), 1);
    const game_prefs_struct want = SampleRecord();
    EXPECT_EQ(Prefs.PrefUIScheme, 0);
    EXPECT_EQ(Prefs.PrefReservedBytes, want.PrefReservedBytes);
    EXPECT_EQ(Prefs.PrefReservedByte, -3);
    EXPECT_EQ(Prefs.PrefReservedInt, -77);
    EXPECT_EQ(Prefs.PrefTableColor, 0x102030);
    ASSERT_EQ(Prefs.PrefFormPositions.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& got = Prefs.PrefFormPositions[i];
        const auto& exp = want.PrefFormPositions[i];
        EXPECT_EQ(got.State, exp.State);
        EXPECT_EQ(got.Left, exp.Left);
        EXPECT_EQ(got.Top, exp.Top);
        EXPECT_EQ(got.Width, exp.Width);
        EXPECT_EQ(got.Height, exp.Height);
        EXPECT_EQ(got.Further, exp.Further);
        EXPECT_EQ(got.ListA, exp.ListA);
        EXPECT_EQ(got.ListB, exp.ListB);
    }
    EXPECT_EQ(Prefs.PrefMessageFlags, (std::vector<std::int32_t>{1, 0, 1}));
    // Only the file name was saved, so the folder part of the sample name does not come back.
    EXPECT_EQ(Prefs.PrefTableImageName, QStringLiteral("felt.bmp"));
    EXPECT_EQ(Prefs.TableImageBitmap, nullptr);  // not in "sys images\"
    EXPECT_EQ(ReadUIStylePreference(), 0);
}

// Six bytes past the last known field are kept by the load and written back unchanged by the save,
// so the rewritten file compares equal to the bytes put there.
TEST_F(PreferencesFile, UnknownTrailingFieldsAreKeptAndWrittenBack)
{
    const QByteArray bytes = SampleBytes() + QByteArray::fromHex("00000007ABCD");
    ASSERT_TRUE(QelTest::WriteAll(ProgramFolder + "qel3prefs.dat", bytes));
    ASSERT_EQ(LoadPreferences(), 1);
    ASSERT_TRUE(SavePreferences());
    EXPECT_EQ(QelTest::ReadAll(ProgramFolder + "qel3prefs.dat"), bytes);
}

// Each damaged file makes the load return -1 after exactly one Warning message. It then falls back
// to the same defaults as a missing file, and the file itself is left on disk as it was.
TEST_F(PreferencesFile, DamagedFileIsReportedOnceDefaultsUsedAndFileKept)
{
    const QByteArray full = SampleBytes();
    const QByteArray hugeCount = Int(101) + QByteArray(7, '\1') + Int(0) + Int(0) + Int(0) + Int(0x7FFFFFFF);
    // The inputs are the sample without its last byte (the name's terminating 0), the sample's
    // first 30 bytes, and the short hugeCount header.
    for (const QByteArray& bad : {full.left(full.size() - 1), full.left(30), hugeCount}) {
        Dialogs::ResetScript();
        ASSERT_TRUE(QelTest::WriteAll(ProgramFolder + "qel3prefs.dat", bad));
        // The queued press answers the warning, so the script has a reply ready when the dialog
        // appears.
        Dialogs::QueueButton(1, Dialogs::Kind::Message);
        EXPECT_EQ(LoadPreferences(), -1);
        ASSERT_EQ(Dialogs::Asked().size(), 1u);
        EXPECT_EQ(Dialogs::Asked()[0].title, QStringLiteral("Warning"));
        EXPECT_EQ(Prefs.PrefUIScheme, 1);
        EXPECT_EQ(Prefs.PrefMessageFlags, std::vector<std::int32_t>{1});
        EXPECT_EQ(QelTest::ReadAll(ProgramFolder + "qel3prefs.dat"), bad);
    }
}

// The stored name is looked up in the program folder's sys images folder. A width of 4 shows that
// the 4 x 3 bitmap saved there is the one that was read.
TEST_F(PreferencesFile, TableImageIsLoadedFromSysImages)
{
    QDir().mkpath(ProgramFolder + "sys images");
    TBitmap img(4, 3);
    ASSERT_TRUE(img.SaveToFile(ProgramFolder + "sys images/felt.bmp"));
    ASSERT_TRUE(QelTest::WriteAll(ProgramFolder + "qel3prefs.dat", SampleBytes()));
    ASSERT_EQ(LoadPreferences(), 1);
    ASSERT_NE(Prefs.TableImageBitmap, nullptr);
    EXPECT_EQ(Prefs.TableImageBitmap->Width(), 4);
}

// Decoding into a record keeps the table picture it holds, whether the bytes can be read or not.
TEST_F(PreferencesFile, DecodingKeepsTheRecordsTablePicture)
{
    // The full sample is longer than 30 bytes and decodes (true), while its 30-byte prefix fails
    // (false).
    for (const QByteArray& bytes : {SampleBytes(), SampleBytes().left(30)}) {
        game_prefs_struct p;
        p.TableImageBitmap = std::make_unique<TBitmap>(2, 2);
        const TBitmap* picture = p.TableImageBitmap.get();
        EXPECT_EQ(DecodePreferences(bytes, p), bytes.size() > 30);
        // In both cases the bitmap set beforehand is still the same object afterwards.
        EXPECT_EQ(p.TableImageBitmap.get(), picture);
    }
}

// Editions 2 and 3 have their own file names; editions 1 and 4 both use qel3prefs.dat.
TEST_F(PreferencesFile, FileNameFollowsTheEdition)
{
    const std::pair<int, const char*> names[] = {{1, "qel3prefs.dat"}, {2, "psprefs.dat"},
                                                 {3, "uvoprefs.dat"}, {4, "qel3prefs.dat"}};
    for (const auto& [edition, name] : names) {
        Edition = static_cast<std::int8_t>(edition);
        EXPECT_EQ(PreferencesFilePath(), ProgramFolder + QLatin1String(name));
    }
}

TEST_F(PreferencesFile, UnwritableFolderReportsAndKeepsNothing)
{
    // Saving into a folder that does not exist returns false and shows one Error message with a
    // fixed text.
    ProgramFolder += QStringLiteral("missing/");
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    EXPECT_FALSE(SavePreferences());
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(Dialogs::Asked()[0].text, QStringLiteral("Could not save Preferences file."));
}

TEST(FormGeometry, ClampsToTheScreen)
{
    struct Case {
        FormGeometry in;
        FormGeometry out;
    };
    // Rows are State, Left, Top, Width, Height on a 1024 x 768 screen. Width and height below 100
    // are raised to 100, and a window larger than the screen shrinks to it. A window past an edge
    // is moved back: left 900 plus width 400 is 1300, more than 1024, so left becomes 1024 - 400 =
    // 624; in the same way top 700 becomes 768 - 300 = 468. State passes through unchanged.
    const Case cases[] = {
        {{0, -20, 10, 50, 300}, {0, 0, 10, 100, 300}},       // narrow window off the left edge
        {{0, 900, 700, 400, 300}, {0, 624, 468, 400, 300}},  // beyond the right and bottom edges
        {{0, 10, 10, 2000, 1000}, {0, 0, 0, 1024, 768}},     // larger than the screen
        {{1, 5, 5, 20, 20}, {1, 5, 5, 100, 100}},
    };
    for (const Case& c : cases) {
        // The screen size is passed in, so the results do not depend on the display the tests run
        // on.
        const FormGeometry g = ClampFormGeometry(c.in, 1024, 768);
        EXPECT_EQ(g.Left, c.out.Left);
        EXPECT_EQ(g.Top, c.out.Top);
        EXPECT_EQ(g.Width, c.out.Width);
        EXPECT_EQ(g.Height, c.out.Height);
        EXPECT_EQ(g.State, c.out.State);
    }
}

TEST_F(PreferencesFile, FormPositionSavedAndRestored)
{
    QWidget w;
    w.setGeometry(30, 40, 300, 200);
    // A second argument of 1 stores the widget's geometry in slot 2, which grows the empty list to
    // three records. A widget that is not maximized is stored with State 0.
    SaveRestoreFormPosition(&w, 1, 2);
    ASSERT_EQ(Prefs.PrefFormPositions.size(), 3u);
    EXPECT_EQ(Prefs.PrefFormPositions[2].Width, 300);
    EXPECT_EQ(Prefs.PrefFormPositions[2].State, 0);

    Prefs.PrefFormPositions[2].Left = -20;
    Prefs.PrefFormPositions[2].Width = 50;
    // An argument of 0 restores. The stored -20 and 50 are clamped the same way ClampFormGeometry
    // does it, giving x 0 and width 100.
    SaveRestoreFormPosition(&w, 0, 2);
    EXPECT_EQ(w.x(), 0);
    EXPECT_EQ(w.width(), 100);

    Prefs.PrefFormPositions[2].State = 1;
    // State 1 restores the window maximized.
    SaveRestoreFormPosition(&w, 0, 2);
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);

    QWidget own;
    own.setGeometry(-50, 20, 60, 150);
    SaveRestoreFormPosition(&own, 0, 9);  // no such slot: the form's own geometry, clamped
    EXPECT_EQ(own.x(), 0);
    EXPECT_EQ(own.width(), 100);
    EXPECT_EQ(own.height(), 150);
}
