/*
 * Tests the file hand-off with a client through the program folder's system subfolder.
 * ReadProcessFile parses UM_Process.txt into a command code and the HandOffClientName and
 * HandOffBuildFile globals. The builder side writes UM_Exit.txt naming the built map or XCREATE.
 * The fixture resets view state and makes the system folder, so each test writes its files from a
 * known start.
 */
#include "QelTest.h"
#include "core/Hand_off.h"
#include "core/Program_folders.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

class HandOff : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetViewStateGlobals();
        QDir().mkpath(ProgramFolder + "system");
    }
    void TearDown() override { ResetViewStateGlobals(); }
};

}  // namespace

TEST_F(HandOff, ProcessFileCommands)
{
    // Bytes are given with their length because NUL bytes separate the fields and a plain literal
    // would end at the first one; code is the expected return of ReadProcessFile.
    struct Case {
        QByteArray bytes;
        int code;
        const char* client;
        const char* build;
    };
    // The fields are a client name, a second name, a keyword and, for BUILD, a path. EDIT, CREATE
    // and BUILD give 1, 2 and 3, while a missing, unknown or lower-case keyword gives 0.
    const Case cases[] = {
        {QByteArray("Atlas\0Second\0EDIT\0", 18), 1, "Atlas", ""},
        {QByteArray("Atlas\0Second\0CREATE\0", 20), 2, "Atlas", ""},
        {QByteArray("Atlas\0Second\0BUILD\0C:\\T\\city.qg3\0", 33), 3, "Atlas", "C:\\T\\city.qg3"},
        {QByteArray("EDIT\0", 5), 0, "EDIT", ""},             // only the client name is there
        {QByteArray("Atlas\0Second\0build\0x\0", 21), 0, "Atlas", ""},  // case matters
        {QByteArray("Atlas\0Second\0PRINT\0", 19), 0, "Atlas", ""},
        {QByteArray("Atlas\0Second\0BUILD", 18), 3, "Atlas", ""},  // cut short after the keyword
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(QelTest::WriteAll(ProgramFolder + "system/UM_Process.txt", c.bytes));
        // Each read sets both names, so cases without a build path expect the path from the case
        // before to be cleared.
        EXPECT_EQ(ReadProcessFile(), c.code) << c.bytes.toStdString();
        EXPECT_EQ(HandOffClientName, QLatin1String(c.client));
        EXPECT_EQ(HandOffBuildFile, QLatin1String(c.build));
    }
    DeleteProcessFile();
    EXPECT_FALSE(QFile::exists(ProgramFolder + "system/UM_Process.txt"));
    HandOffClientName = QStringLiteral("old");
    EXPECT_EQ(ReadProcessFile(), HandOffNone);
    EXPECT_TRUE(HandOffClientName.isEmpty());
}

TEST_F(HandOff, ExitTextNamesTheBuiltMap)
{
    const QString qg3 = ProgramFolder + "city.qg3";
    const QString other = ProgramFolder + "city.src";
    ASSERT_TRUE(QelTest::WriteAll(qg3, "x"));
    ASSERT_TRUE(QelTest::WriteAll(other, "x"));
    // The built map is named only while it is there and its last write did not fail.
    EXPECT_EQ(BuilderExitText(qg3), QStringLiteral("XCREATE"));
    // city.QM3 beside city.qg3 counts as the built map, so its path becomes the text.
    ASSERT_TRUE(QelTest::WriteAll(ProgramFolder + "city.QM3", "m"));
    EXPECT_EQ(BuilderExitText(qg3), ProgramFolder + "city.QM3");
    NoteBuiltMapWrite(ProgramFolder + "city.QM3", false);
    EXPECT_EQ(BuilderExitText(qg3), QStringLiteral("XCREATE"));
    NoteBuiltMapWrite(ProgramFolder + "city.QM3", true);
    EXPECT_EQ(BuilderExitText(qg3), ProgramFolder + "city.QM3");
    // A file that is not a .qg3 comes back as given; a missing .qg3 or an empty path gives
    // XCREATE.
    EXPECT_EQ(BuilderExitText(other), other);
    EXPECT_EQ(BuilderExitText(ProgramFolder + "gone.qg3"), QStringLiteral("XCREATE"));
    EXPECT_EQ(BuilderExitText(QString()), QStringLiteral("XCREATE"));
}

TEST_F(HandOff, ExitFileBytesAndOnlyForAHandOff)
{
    const QString exit = ProgramFolder + "system/UM_Exit.txt";
    BuilderHandOffCommand = HandOffNone;
    EXPECT_FALSE(WriteBuilderExitFile(QString()));
    EXPECT_FALSE(QFile::exists(exit));

    BuilderHandOffCommand = HandOffCreate;
    ASSERT_TRUE(WriteBuilderExitFile(QString()));
    // The file holds the text, a NUL, then CR, CR, LF; the length 11 keeps the NUL in the expected
    // bytes.
    EXPECT_EQ(QelTest::ReadAll(exit), QByteArray("XCREATE\0\r\r\n", 11));

    const QString qg3 = ProgramFolder + "t.qg3";
    ASSERT_TRUE(QelTest::WriteAll(qg3, "x"));
    ASSERT_TRUE(QelTest::WriteAll(ProgramFolder + "t.QM3", "m"));
    ASSERT_TRUE(WriteBuilderExitFile(qg3));
    EXPECT_EQ(QelTest::ReadAll(exit), (ProgramFolder + "t.QM3").toLatin1() + QByteArray("\0\r\r\n", 4));
}
