#include "OrdinaryUser.h"
#include "QelTest.h"
#include "WriteTargets.h"

#include "platform/SafeFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

// The same as an ordinary user (as root, in a child that drops to one), where "this user cannot
// write the file" decides: a file of another user that carries write permission for its owner only
// stays, although the folder would let the rename replace it.
TEST(SafeFile, ReadOnlyFilesStayForAnOrdinaryUser)
{
    using QelTest::Target;
    QelTest::SharedFolder shared;
    ASSERT_TRUE(shared.Ok());
    const QString dir = shared.Path();
    const bool root = QelTest::RunningAsRoot();
    if (root) {
        ASSERT_TRUE(QelTest::WriteAll(dir + "roots.dat", "old"));
        ASSERT_EQ(::chmod(QFile::encodeName(dir + "roots.dat").constData(), 0644), 0);
    }
    const QStringList failures = QelTest::RunAsOrdinaryUser([&]() {
        QStringList f;
        for (const QelTest::TargetCase& c : QelTest::kTargetCases) {
            const QString path = dir + "doc.dat";
            const QString file = QelTest::MakeWriteTarget(path, c.kind, "old");
            if (file.isEmpty()) {
                f << QString::fromLatin1(c.name) + ": not made";
                continue;
            }
            const bool refused = QelTest::IsRefusedTarget(c.kind);
            SafeFile s(path);
            if (s.Open() == refused) f << QString::fromLatin1(c.name) + ": open answered wrongly";
            s.Write(QByteArray("new"));
            if (s.Commit() == refused) f << QString::fromLatin1(c.name) + ": commit answered wrongly";
            if (QelTest::ReadAll(file) != (refused ? QByteArray("old") : QByteArray("new")))
                f << QString::fromLatin1(c.name) + ": wrong bytes";
            if (!QelTest::HiddenEntries(dir).isEmpty()) f << QString::fromLatin1(c.name) + ": a temporary stayed";
            ::chmod(QFile::encodeName(file).constData(), 0644);
        }
        if (root) {
            if (MayReplaceFile(dir + "roots.dat")) f << "root's file taken for writable";
            if (WriteFileSafely(dir + "roots.dat", "new")) f << "root's file replaced";
            if (QelTest::ReadAll(dir + "roots.dat") != QByteArray("old")) f << "root's file changed";
        }
        return f;
    });
    EXPECT_TRUE(failures.isEmpty()) << failures.join("; ").toStdString();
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
