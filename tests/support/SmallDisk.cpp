/*
 * Gives a test case a small file system of its own, plus tools to fill it. RunOnSmallDisk makes a
 * folder below the temporary folder and forks. The child unshares its mount namespace, mounts a
 * tmpfs of the given size there, may become uid and gid 65534, runs the case and exits with a
 * code. The parent turns that code into failures. FreeBytes and LeaveFree let the case fill that
 * disk to a chosen level.
 */
#include "SmallDisk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace QelTest {

namespace {

constexpr uid_t kOrdinaryId = 65534;

}  // namespace

bool CanMountSmallDisk() { return ::geteuid() == 0; }

bool RunOnSmallDisk(std::int64_t bytes, DiskUser user, const std::function<void(const QString& folder)>& work)
{
    // A mount point every user may pass through (a test's own folder is private to root).
    QByteArray point = QFile::encodeName(QDir::tempPath()) + "/qel3-disk-XXXXXX";
    // Mode 0755 lets the ordinary user pass through to the mount; if this step fails, nothing is
    // forked and the answer is false.
    if (!::mkdtemp(point.data()) || ::chmod(point.constData(), 0755) != 0) return false;
    const QString folder = QFile::decodeName(point) + QLatin1Char('/');
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        // The mount lives in the child's own view of the file systems: it goes with the child.
        int code = 3;
        const QByteArray& where = point;
        const QByteArray options = "size=" + QByteArray::number(static_cast<qlonglong>(bytes)) + ",mode=0755";
        // Marking "/" private recursively keeps the tmpfs mount from spreading back into the
        // parent's view of the file systems.
        if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
            && ::mount("tmpfs", where.constData(), "tmpfs", 0, options.constData()) == 0) {
            code = 4;
            bool ready = true;
            if (user == DiskUser::Ordinary) {
                // chown runs first, while the child is still root, because after setresuid the
                // child could no longer change the owner.
                ready = ::chown(where.constData(), kOrdinaryId, kOrdinaryId) == 0 && ::setgroups(0, nullptr) == 0
                        && ::setresgid(kOrdinaryId, kOrdinaryId, kOrdinaryId) == 0
                        && ::setresuid(kOrdinaryId, kOrdinaryId, kOrdinaryId) == 0;
            }
            if (ready) {
                // Only what fails in this case counts (the test may have failed before it).
                const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
                const int before = result->total_part_count();
                work(folder);
                code = 0;
                for (int i = before; i < result->total_part_count(); ++i)
                    if (result->GetTestPartResult(i).failed()) code = 1;
            }
        }
        // _exit skips the stdio flush, so the child's printed failures are flushed here by hand.
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(code);
    }
    int status = 0;
    // waitpid is retried until it succeeds, so an interrupted wait does not leave the status
    // unread.
    while (::waitpid(child, &status, 0) < 0) {
    }
    ::rmdir(point.constData());   // empty again: the file system went with the child
    if (!WIFEXITED(status)) {
        ADD_FAILURE() << "the case on the small disk ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : -1);
        return false;
    }
    const int code = WEXITSTATUS(status);
    if (code == 3) ADD_FAILURE() << "no small file system could be mounted on " << folder.toStdString();
    if (code == 4) ADD_FAILURE() << "the case could not take the ordinary user's id";
    return code == 0;
}

std::int64_t FreeBytes(const QString& path)
{
    struct statvfs st {};
    if (::statvfs(QFile::encodeName(path).constData(), &st) != 0) return -1;
    // f_bavail counts the blocks free to an unprivileged user, multiplied by the fragment size;
    // e.g. 10 blocks of 4096 bytes give 40960.
    return static_cast<std::int64_t>(st.f_bavail) * static_cast<std::int64_t>(st.f_frsize);
}

bool LeaveFree(const QString& filler, std::int64_t left)
{
    const int fd = ::open(QFile::encodeName(filler).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::vector<char> block(4096, '\0');
    bool ok = true;
    // Each write asks for at most the gap still to fill, and the free space is measured again
    // after it; e.g. with 10000 free and left 1000, the writes are 4096, 4096 and then 808.
    for (std::int64_t free = FreeBytes(filler); ok && free > left; free = FreeBytes(filler)) {
        const std::int64_t want = std::min<std::int64_t>(static_cast<std::int64_t>(block.size()), free - left);
        ok = ::write(fd, block.data(), static_cast<size_t>(want)) == want;
    }
    ::close(fd);
    // A short write ends the loop with false, and a disk whose free space stays above left also
    // answers false here.
    return ok && FreeBytes(filler) <= left;
}

}  // namespace QelTest
