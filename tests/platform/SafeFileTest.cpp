#include "OrdinaryUser.h"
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

struct Owner {
    uid_t uid;
    gid_t gid;
    bool operator==(const Owner&) const = default;
};

// The owner and group of the file (links followed); {-1, -1} when there is none.
Owner OwnerOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {static_cast<uid_t>(-1), static_cast<gid_t>(-1)};
    return {st.st_uid, st.st_gid};
}

bool GiveTo(const QString& path, Owner o) { return ::chown(QFile::encodeName(path).constData(), o.uid, o.gid) == 0; }

QString Describe(Owner o) { return QStringLiteral("%1:%2").arg(o.uid).arg(o.gid); }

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
    // Left by two saves of doc.dat killed half-way, and hidden files that are none of its own: a
    // user's ".doc.dat.backup" (six letters after the name, as mkstemp's would be), the same mark
    // for another file, a tail that mkstemp never makes.
    for (const char* name : {".doc.dat.qel3-save-a1B2c3", ".doc.dat.qel3-save-ZZ9zz9", ".doc.dat.backup", ".doc.dat.a1B2c3",
                             ".doc.dat.qel3-save-short", ".other.dat.qel3-save-a1B2c3", ".doc.dat.qel3-save-a1-2c3"})
        ASSERT_TRUE(QelTest::WriteAll(dir + name, "part"));
    // A link with the mark is no temporary of this writer either.
    ASSERT_EQ(::symlink(".doc.dat.backup", QFile::encodeName(dir + ".doc.dat.qel3-save-L1nk00").constData()), 0);
    EXPECT_TRUE(WriteFileSafely(dir + "doc.dat", "whole"));
    QStringList left = FolderEntries();
    left.sort();
    EXPECT_EQ(left, (QStringList{".doc.dat.a1B2c3", ".doc.dat.backup", ".doc.dat.qel3-save-L1nk00", ".doc.dat.qel3-save-a1-2c3",
                                 ".doc.dat.qel3-save-short", ".other.dat.qel3-save-a1B2c3", "doc.dat"}));
    EXPECT_EQ(QelTest::ReadAll(dir + ".doc.dat.backup"), QByteArray("part"));
}

// A placement cut short leaves the old file's second name. Beside the target it goes; where the
// target is missing it is the user's only copy and gets its name back, even if this save is dropped.
TEST(SafeFile, AHeldOldFileLeftByACutPlacementIsDroppedOrPutBack)
{
    const QString dir = QelTest::ProgramDir();
    ASSERT_TRUE(QelTest::WriteAll(dir + "kept.dat", "current"));
    ASSERT_TRUE(QelTest::WriteAll(dir + ".kept.dat.qel3-save-a1B2c3.old", "second name"));
    ASSERT_TRUE(QelTest::WriteAll(dir + ".lost.dat.qel3-save-Zz9zz9.old", "only copy"));
    EXPECT_TRUE(WriteFileSafely(dir + "kept.dat", "whole"));
    {
        SafeFile f(dir + "lost.dat");
        ASSERT_TRUE(f.Open());
        f.Write(QByteArray("never placed"));
    }   // dropped without a commit
    QStringList left = FolderEntries();
    left.sort();
    EXPECT_EQ(left, (QStringList{"kept.dat", "lost.dat"}));
    EXPECT_EQ(QelTest::ReadAll(dir + "kept.dat"), QByteArray("whole"));
    EXPECT_EQ(QelTest::ReadAll(dir + "lost.dat"), QByteArray("only copy"));
}

// Only this user's left temporaries are removed: one of another user stays, whoever saves.
TEST(SafeFile, AnotherUsersLeftTemporaryStays)
{
    QelTest::SharedFolder shared;
    ASSERT_TRUE(shared.Ok());
    const QString dir = shared.Path();
    const QString mine = dir + ".doc.dat.qel3-save-m1ne00";
    const QString theirs = dir + ".doc.dat.qel3-save-th31rs";
    if (QelTest::RunningAsRoot()) {
        // Root saves; the ordinary user's temporary stays, root's own goes.
        ASSERT_TRUE(QelTest::WriteAll(mine, "part"));
        ASSERT_TRUE(QelTest::WriteAll(theirs, "part"));
        ASSERT_TRUE(GiveTo(theirs, {QelTest::kOrdinaryUser, QelTest::kOrdinaryGroup}));
        EXPECT_TRUE(WriteFileSafely(dir + "doc.dat", "whole"));
        EXPECT_FALSE(QFile::exists(mine));
        EXPECT_TRUE(QFile::exists(theirs));
        ASSERT_TRUE(QFile::remove(theirs));
        ASSERT_TRUE(QFile::remove(dir + "doc.dat"));
    }
    // The ordinary user saves; a temporary of another user (root's, when there is one) stays.
    const bool root = QelTest::RunningAsRoot();
    if (root) {
        ASSERT_TRUE(QelTest::WriteAll(theirs, "part"));
    }
    const QStringList failures = QelTest::RunAsOrdinaryUser([&]() {
        QStringList f;
        if (!QelTest::WriteAll(mine, "part")) f << "could not write a temporary";
        if (!WriteFileSafely(dir + "doc.dat", "whole")) f << "the save failed";
        if (QFile::exists(mine)) f << "its own temporary stayed";
        if (root && !QFile::exists(theirs)) f << "root's temporary was removed";
        return f;
    });
    EXPECT_TRUE(failures.isEmpty()) << failures.join("; ").toStdString();
}

// A replaced file keeps its owner and group where the saver may give them (root may); an ordinary
// user keeps at least the group when it is in it. A new companion file beside a map takes the
// map's owner and group the same way.
TEST(SafeFile, OwnerAndGroupAreKept)
{
    QelTest::SharedFolder shared;
    ASSERT_TRUE(shared.Ok());
    const QString dir = shared.Path();
    const Owner nobody{QelTest::kOrdinaryUser, QelTest::kOrdinaryGroup};
    const gid_t users = 100;   // an extra group the ordinary user is given
    const bool root = QelTest::RunningAsRoot();

    if (root) {
        // Root saves the ordinary user's file of mode 0640 and a picture beside its map.
        const QString doc = dir + "theirs.qm3";
        ASSERT_TRUE(QelTest::WriteAll(doc, "old"));
        ASSERT_TRUE(GiveTo(doc, {nobody.uid, users}));
        ASSERT_EQ(::chmod(QFile::encodeName(doc).constData(), 0640), 0);
        EXPECT_TRUE(WriteFileSafely(doc, "new"));
        EXPECT_EQ(QelTest::ReadAll(doc), QByteArray("new"));
        EXPECT_EQ(Describe(OwnerOf(doc)), Describe({nobody.uid, users}));
        EXPECT_EQ(QelTest::FileMode(doc), 0640);
        EXPECT_TRUE(WriteCompanionFileSafely(dir + "theirs.bmp", "picture", doc));
        EXPECT_EQ(Describe(OwnerOf(dir + "theirs.bmp")), Describe({nobody.uid, users}));
        // A file that exists keeps its own owner, whatever file it belongs to.
        EXPECT_TRUE(WriteCompanionFileSafely(dir + "theirs.bmp", "again", dir));
        EXPECT_EQ(Describe(OwnerOf(dir + "theirs.bmp")), Describe({nobody.uid, users}));
        // Files of root for the ordinary user below: one of its extra group, one of a group it is not in.
        ASSERT_TRUE(QelTest::WriteAll(dir + "group.qm3", "old"));
        ASSERT_TRUE(GiveTo(dir + "group.qm3", {0, users}));
        ASSERT_EQ(::chmod(QFile::encodeName(dir + "group.qm3").constData(), 0664), 0);
        ASSERT_TRUE(QelTest::WriteAll(dir + "other.qm3", "old"));
        ASSERT_TRUE(GiveTo(dir + "other.qm3", {0, 0}));
        ASSERT_EQ(::chmod(QFile::encodeName(dir + "other.qm3").constData(), 0666), 0);
    }
    const QStringList failures = QelTest::RunAsOrdinaryUser(
        [&]() {
            QStringList f;
            const Owner me{::geteuid(), ::getegid()};
            // Its own file stays its own.
            const QString own = dir + "own.qm3";
            if (!QelTest::WriteAll(own, "old") || !WriteFileSafely(own, "new")) f << "own file not saved";
            if (!(OwnerOf(own) == me)) f << "own file now " + Describe(OwnerOf(own));
            if (!root) return f;
            // Root's file in a group it is in: it may not give the file to root, but keeps the group.
            if (!WriteFileSafely(dir + "group.qm3", "new")) f << "group file not saved";
            if (!(OwnerOf(dir + "group.qm3") == Owner{me.uid, users})) f << "group file now " + Describe(OwnerOf(dir + "group.qm3"));
            if (!WriteCompanionFileSafely(dir + "group.bmp", "picture", dir + "group.qm3")) f << "picture not saved";
            if (!(OwnerOf(dir + "group.bmp") == Owner{me.uid, users})) f << "picture now " + Describe(OwnerOf(dir + "group.bmp"));
            // A group it is not in: the file becomes its own, in its own group.
            if (!WriteFileSafely(dir + "other.qm3", "new")) f << "other file not saved";
            if (!(OwnerOf(dir + "other.qm3") == me)) f << "other file now " + Describe(OwnerOf(dir + "other.qm3"));
            return f;
        },
        {users});
    EXPECT_TRUE(failures.isEmpty()) << failures.join("; ").toStdString();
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
