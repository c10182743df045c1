#include "QelTest.h"
#include "WriteTargets.h"

#include "platform/SafeFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <sys/stat.h>

#include <unistd.h>

namespace {

struct CommitFailure {
    CommitFailure() { SetSafeFileCommitFailureForTests(true); }
    ~CommitFailure() { SetSafeFileCommitFailureForTests(false); }
};

// Files in the folder besides the target (a temporary file left behind would show here).
QStringList FolderEntries()
{
    return QDir(QelTest::ProgramDir()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

TEST(SafeFile, CommitReplacesTheTargetOnlyAtTheEnd)
{
    const QString path = QelTest::ProgramDir() + "a.dat";
    ASSERT_TRUE(QelTest::WriteAll(path, "old"));
    SafeFile f(path);
    ASSERT_TRUE(f.Open());
    EXPECT_TRUE(f.Write(QByteArray("new contents")));
    EXPECT_EQ(QelTest::ReadAll(path), QByteArray("old"));  // not yet
    EXPECT_EQ(f.BytesWritten(), 12);
    EXPECT_TRUE(f.Commit());
    EXPECT_TRUE(f.Commit());  // a second call answers the first result
    EXPECT_EQ(QelTest::ReadAll(path), QByteArray("new contents"));
    EXPECT_EQ(FolderEntries(), QStringList{"a.dat"});
}

TEST(SafeFile, AbandonAndDestructionLeaveTheOldFile)
{
    const QString path = QelTest::ProgramDir() + "a.dat";
    ASSERT_TRUE(QelTest::WriteAll(path, "old"));
    {
        SafeFile f(path);
        ASSERT_TRUE(f.Open());
        f.Write(QByteArray("half"));
        f.Abandon();
        EXPECT_FALSE(f.Commit());
    }
    {
        SafeFile f(path);
        ASSERT_TRUE(f.Open());
        f.Write(QByteArray("half"));
    }  // destroyed without a commit
    EXPECT_EQ(QelTest::ReadAll(path), QByteArray("old"));
    EXPECT_EQ(FolderEntries(), QStringList{"a.dat"});
}

TEST(SafeFile, FailuresKeepTheOldFileAndAnswerFalse)
{
    // A folder that does not exist: nothing can be created.
    EXPECT_FALSE(WriteFileSafely(QelTest::ProgramDir() + "missing/a.dat", "x"));
    EXPECT_FALSE(QFile::exists(QelTest::ProgramDir() + "missing"));

    // A folder in the target's place can never be replaced.
    ASSERT_TRUE(QDir(QelTest::ProgramDir()).mkdir("folder"));
    EXPECT_FALSE(WriteFileSafely(QelTest::ProgramDir() + "folder", "x"));

    // A commit that fails (as a failed rename would) keeps the old file and leaves no temporary.
    const QString path = QelTest::ProgramDir() + "a.dat";
    ASSERT_TRUE(QelTest::WriteAll(path, "old"));
    {
        CommitFailure fail;
        EXPECT_FALSE(WriteFileSafely(path, "new"));
    }
    EXPECT_EQ(QelTest::ReadAll(path), QByteArray("old"));
    EXPECT_EQ(FolderEntries(), QStringList{"a.dat"});

    // Writing to a file that was never opened fails, and so does its commit.
    SafeFile never(path);
    EXPECT_FALSE(never.Write(QByteArray("x")));
    EXPECT_FALSE(never.Commit());
    EXPECT_EQ(QelTest::ReadAll(path), QByteArray("old"));
}

TEST(SafeFile, NewFileAndLongName)
{
    const QString path = QelTest::ProgramDir() + QString(250, QLatin1Char('n'));
    EXPECT_TRUE(WriteFileSafely(path, "abc"));
    EXPECT_EQ(QelTest::ReadAll(path), QByteArray("abc"));
    EXPECT_TRUE(WriteFileSafely(QelTest::ProgramDir() + "empty.dat", QByteArray()));
    EXPECT_TRUE(QFile::exists(QelTest::ProgramDir() + "empty.dat"));
    EXPECT_EQ(QFile(QelTest::ProgramDir() + "empty.dat").size(), 0);
}

TEST(SafeFile, DocumentsReachTheDiskScratchFilesNeedNot)
{
    // A document is flushed before its rename and its folder after it; a scratch file is not.
    const QString path = QelTest::ProgramDir() + "doc.dat";
    const struct {
        SafeFile::Kind kind;
        int syncs;
    } cases[] = {{SafeFile::Document, 2}, {SafeFile::Scratch, 0}};
    for (const auto& c : cases) {
        const int before = SafeFileSyncCountForTests();
        EXPECT_TRUE(WriteFileSafely(path, "saved", c.kind));
        EXPECT_EQ(SafeFileSyncCountForTests() - before, c.syncs) << c.kind;
        EXPECT_EQ(QelTest::ReadAll(path), QByteArray("saved"));
    }
}

TEST(SafeFile, TheNextSaveRemovesWhatAKilledSaveLeft)
{
    const QString dir = QelTest::ProgramDir();
    // Left by two saves of doc.dat killed half-way, and hidden files that are none of its own.
    for (const char* name : {".doc.dat.a1B2c3", ".doc.dat.ZZ9zz9", ".doc.dat.short", ".other.dat.a1B2c3", ".doc.dat.a1-2c3"})
        ASSERT_TRUE(QelTest::WriteAll(dir + name, "part"));
    EXPECT_TRUE(WriteFileSafely(dir + "doc.dat", "whole"));
    QStringList left = FolderEntries();
    left.sort();
    EXPECT_EQ(left, (QStringList{".doc.dat.a1-2c3", ".doc.dat.short", ".other.dat.a1B2c3", "doc.dat"}));
}

// Files saved together are all put in place, or none: a file of the group that cannot be written
// places nothing, one that cannot be put in place gives the ones placed before it their old files
// (and their old backups) back, and a group given up leaves no temporary behind. A scratch file
// is never held back; an inner group's files wait for the outer one, and an inner group given up
// drops only its own.
TEST(SafeFile, AGroupPutsItsFilesInPlaceTogetherOrNotAtAll)
{
    const QString dir = QelTest::ProgramDir();
    const struct Case {
        const char* what;
        std::function<void()> fault;
        bool placed;
    } cases[] = {
        {"every file written", [] {}, true},
        {"the third marked read-only", [dir] { ASSERT_EQ(::chmod(QFile::encodeName(dir + "c.dat").constData(), 0444), 0); }, false},
        {"the second cannot be put in place", [] { SetSafeFileGroupPlacingFailureForTests(2); }, false},
        {"the first cannot be put in place", [] { SetSafeFileGroupPlacingFailureForTests(1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        for (const char* f : {"a.dat", "b.dat", "c.dat"}) ASSERT_TRUE(QelTest::WriteAll(dir + f, QByteArray("old ") + f));
        ASSERT_TRUE(QelTest::WriteAll(dir + "a.bak", "older a"));
        c.fault();
        bool written = true;
        {
            SafeFileGroup group;
            group.KeepOldFile(dir + "a.dat", ".bak", true);
            for (const char* f : {"a.dat", "b.dat", "c.dat"}) written = WriteFileSafely(dir + f, QByteArray("new ") + f) && written;
            EXPECT_EQ(QelTest::ReadAll(dir + "a.dat"), QByteArray("old a.dat"));   // not yet
            EXPECT_TRUE(WriteFileSafely(dir + "scratch.dat", "at once", SafeFile::Scratch));
            EXPECT_EQ(QelTest::ReadAll(dir + "scratch.dat"), QByteArray("at once"));
            EXPECT_EQ(written && group.Commit(), c.placed);
            EXPECT_TRUE(group.Restored());
        }
        SetSafeFileGroupPlacingFailureForTests(0);
        QFile::setPermissions(dir + "c.dat", QFile::ReadOwner | QFile::WriteOwner);
        for (const char* f : {"a.dat", "b.dat", "c.dat"})
            EXPECT_EQ(QelTest::ReadAll(dir + f), QByteArray(c.placed ? "new " : "old ") + f) << f;
        EXPECT_EQ(QelTest::ReadAll(dir + "a.bak"), c.placed ? QByteArray("old a.dat") : QByteArray("older a"));
        QStringList left = FolderEntries();
        left.sort();
        EXPECT_EQ(left, (QStringList{"a.bak", "a.dat", "b.dat", "c.dat", "scratch.dat"}));
    }

    // Nested: the inner group's files wait for the outer one; an inner one given up drops its own.
    SafeFileGroup outer;
    {
        SafeFileGroup inner;
        ASSERT_TRUE(WriteFileSafely(dir + "a.dat", "inner a"));
        EXPECT_TRUE(inner.Commit());
    }
    {
        SafeFileGroup dropped;
        ASSERT_TRUE(WriteFileSafely(dir + "b.dat", "dropped b"));
        dropped.Abandon();
    }
    EXPECT_EQ(QelTest::ReadAll(dir + "a.dat"), QByteArray("old a.dat"));
    ASSERT_TRUE(outer.Commit());
    EXPECT_EQ(QelTest::ReadAll(dir + "a.dat"), QByteArray("inner a"));
    EXPECT_EQ(QelTest::ReadAll(dir + "b.dat"), QByteArray("old b.dat"));
    EXPECT_FALSE(FolderEntries().join(' ').contains(".b.dat."));
}

TEST(SafeFile, ReadOnlyFilesStayAndLinksAreWrittenThrough)
{
    using QelTest::Target;
    const QString dir = QelTest::ProgramDir();
    for (const QelTest::TargetCase& c : QelTest::kTargetCases) {
        SCOPED_TRACE(c.name);
        const QString path = dir + "doc.dat";
        const QString file = QelTest::MakeWriteTarget(path, c.kind, "old");
        ASSERT_FALSE(file.isEmpty());
        const int mode = QelTest::FileMode(file);

        const bool refused = QelTest::IsRefusedTarget(c.kind);
        SafeFile f(path);
        EXPECT_EQ(f.Open(), !refused);
        f.Write(QByteArray("new"));
        EXPECT_EQ(f.Commit(), !refused);

        // A file marked read-only keeps its bytes and its mode (also when the tests run as root);
        // any other keeps its mode and takes the new bytes, a missing one the usual mode.
        EXPECT_EQ(QelTest::ReadAll(file), refused ? QByteArray("old") : QByteArray("new"));
        EXPECT_EQ(QelTest::FileMode(file), c.kind == Target::Dangling ? QelTest::NewFileMode() : mode);
        if (QelTest::IsLinkTarget(c.kind)) {
            EXPECT_TRUE(QelTest::LinkKept(path));
        }
        EXPECT_TRUE(QelTest::HiddenEntries(dir).isEmpty());
        EXPECT_TRUE(QelTest::HiddenEntries(dir + "linked").isEmpty());
    }
}

TEST(SafeFile, ALoopOfLinksIsRefused)
{
    const QString dir = QelTest::ProgramDir();
    ASSERT_EQ(::symlink("b.dat", QFile::encodeName(dir + "a.dat").constData()), 0);
    ASSERT_EQ(::symlink("a.dat", QFile::encodeName(dir + "b.dat").constData()), 0);
    EXPECT_EQ(ResolveWriteTarget(dir + "a.dat"), QString());
    EXPECT_FALSE(WriteFileSafely(dir + "a.dat", "x"));
    EXPECT_TRUE(QFileInfo(dir + "a.dat").isSymLink());
    // A chain ends at its first name that is no link.
    ASSERT_EQ(::symlink("c.dat", QFile::encodeName(dir + "d.dat").constData()), 0);
    ASSERT_EQ(::symlink("e.dat", QFile::encodeName(dir + "c.dat").constData()), 0);
    EXPECT_EQ(ResolveWriteTarget(dir + "d.dat"), dir + "e.dat");
    EXPECT_TRUE(WriteFileSafely(dir + "d.dat", "end"));
    EXPECT_EQ(QelTest::ReadAll(dir + "e.dat"), QByteArray("end"));
    EXPECT_TRUE(QFileInfo(dir + "d.dat").isSymLink());
}
