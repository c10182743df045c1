#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool g_failCommits = false;
int g_syncs = 0;

bool SyncFd(int fd)
{
    ++g_syncs;
    int r;
    do r = ::fsync(fd);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

// The folder's entry for the renamed file reaches the disk (best effort: the file is in place).
void SyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    SyncFd(fd);
    ::close(fd);
}

// The mark between the target's name and mkstemp's six characters: only files named with it are
// this writer's temporaries ("." + name + mark + 6 letters or digits).
const QLatin1String kTempMark(".qel3-save-");

// Temporary files of this target's earlier saves that never finished. Only this user's own plain
// files are removed: a file of another user, a link or a user's own ".name.backup" stays.
void RemoveLeftTemporaries(const QString& folder, const QString& stem)
{
    const QDir dir(folder);
    const QString prefix = QLatin1Char('.') + stem + kTempMark;
    const QStringList found = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    const uid_t me = ::geteuid();
    for (const QString& name : found) {
        if (name.size() != prefix.size() + 6 || !name.startsWith(prefix)) continue;
        const QString tail = name.mid(prefix.size());
        const bool mkstempTail =
            std::all_of(tail.begin(), tail.end(), [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); });
        if (!mkstempTail) continue;
        const QByteArray local = QFile::encodeName(dir.filePath(name));
        struct stat st {};
        if (::lstat(local.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != me) continue;
        ::unlink(local.constData());
    }
}

// Gives the open file the owner and group of the file described by `st` where this user may
// (root may give a file to anyone). Where not, the group at least when this user belongs to it;
// otherwise the file stays this user's, in this user's group.
void TakeOwnerAndGroup(int fd, const struct stat& st)
{
    if (::fchown(fd, st.st_uid, st.st_gid) == 0) return;
    if (::fchown(fd, static_cast<uid_t>(-1), st.st_gid) == 0) return;
}

// The folder part of an absolute path ("/" for a file at the root).
QString FolderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}
}  // namespace

QString ResolveWriteTarget(const QString& path)
{
    if (path.isEmpty()) return path;
    QString p = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    // The kernel follows at most 40 links in one name; a longer chain is taken for a loop.
    for (int hops = 0; hops <= 40; ++hops) {
        const QByteArray name = QFile::encodeName(p);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(name.constData(), buf, sizeof buf);
        if (n <= 0 || n >= static_cast<ssize_t>(sizeof buf)) return QString();
        const QString link = QFile::decodeName(QByteArray(buf, static_cast<qsizetype>(n)));
        // A relative link names a file from the link's own folder; the name is kept as it stands
        // (no ".." folded away), so that the kernel reads it as it reads the link.
        p = link.startsWith(QLatin1Char('/')) ? link : FolderOf(p) + QLatin1Char('/') + link;
    }
    return QString();
}

bool MayReplaceFile(const QString& path)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &st) != 0) return true;   // nothing there (or a dangling link)
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    return ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) == 0;
}

int SafeFileSyncCountForTests() { return g_syncs; }

void SetSafeFileCommitFailureForTests(bool on)
{
    g_failCommits = on;
}

SafeFile::SafeFile(const QString& targetPath, Kind kind) : target_(targetPath), kind_(kind) {}

SafeFile::~SafeFile()
{
    if (!done_) Abandon();
}

bool SafeFile::Open()
{
    if (fd_ >= 0) return !failed_;
    if (done_ || target_.isEmpty()) {
        failed_ = true;
        return false;
    }
    resolved_ = ResolveWriteTarget(target_);
    const QFileInfo info(resolved_);
    // A folder of that name can never be replaced by the file, nor can a file marked read-only.
    if (resolved_.isEmpty() || info.isDir() || !MayReplaceFile(resolved_)) {
        failed_ = true;
        return false;
    }
    // The temporary file lives beside the target so that the final rename stays on one file system.
    // (A long name is cut so that the temporary name stays within the file system's limit.)
    const QString stem = info.fileName().left(60);
    const QString folder = FolderOf(resolved_);
    RemoveLeftTemporaries(folder, stem);
    QString tmpl = folder + QLatin1String("/.") + stem + kTempMark + QLatin1String("XXXXXX");
    QByteArray name = QFile::encodeName(tmpl);
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        failed_ = true;
        return false;
    }
    fd_ = fd;
    temp_ = QFile::decodeName(name);

    // mkstemp makes the file private and this user's; give it the owner, group and mode the
    // target has, or a new file's usual mode (and, for a companion file, its file's owner and
    // group). The owner goes first: a change of owner clears the set-id bits of the mode.
    struct stat st {};
    const QByteArray targetName = QFile::encodeName(resolved_);
    mode_t mode;
    if (::stat(targetName.constData(), &st) == 0) {
        TakeOwnerAndGroup(fd_, st);
        mode = st.st_mode & 07777;
    } else {
        struct stat owner {};
        if (!ownerFrom_.isEmpty() && ::stat(QFile::encodeName(ownerFrom_).constData(), &owner) == 0)
            TakeOwnerAndGroup(fd_, owner);
        const mode_t mask = ::umask(022);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd_, mode);
    return true;
}

bool SafeFile::Write(const void* data, std::int64_t size)
{
    if (failed_ || fd_ < 0 || done_) {
        failed_ = true;
        return false;
    }
    if (size <= 0) return true;
    const char* p = static_cast<const char*>(data);
    std::int64_t left = size;
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            failed_ = true;
            return false;
        }
        if (n == 0) {
            failed_ = true;
            return false;
        }
        p += n;
        left -= n;
        written_ += n;
    }
    return true;
}

bool SafeFile::Commit()
{
    if (done_) return committed_;
    if (fd_ < 0) {  // never opened, or the open failed
        failed_ = true;
        done_ = true;
        return false;
    }
    const int fd = fd_;
    fd_ = -1;
    if (!failed_ && kind_ == Document && !SyncFd(fd)) failed_ = true;
    if (::close(fd) != 0) failed_ = true;
    const QByteArray tempName = QFile::encodeName(temp_);
    if (!failed_ && g_failCommits) failed_ = true;
    if (!failed_) {
        const QByteArray targetName = QFile::encodeName(resolved_);
        if (::rename(tempName.constData(), targetName.constData()) != 0) failed_ = true;
        else if (kind_ == Document) SyncFolder(FolderOf(resolved_));
    }
    if (failed_) ::unlink(tempName.constData());
    done_ = true;
    committed_ = !failed_;
    return committed_;
}

void SafeFile::Abandon()
{
    if (done_) return;
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.isEmpty()) ::unlink(QFile::encodeName(temp_).constData());
    done_ = true;
    committed_ = false;
}

void SafeFile::TakeOwnerOf(const QString& path) { ownerFrom_ = path; }

bool WriteFileSafely(const QString& path, const QByteArray& bytes, SafeFile::Kind kind)
{
    SafeFile f(path, kind);
    if (!f.Open()) return false;
    f.Write(bytes);
    return f.Commit();
}

bool WriteCompanionFileSafely(const QString& path, const QByteArray& bytes, const QString& ownerPath)
{
    SafeFile f(path);
    f.TakeOwnerOf(ownerPath);
    if (!f.Open()) return false;
    f.Write(bytes);
    return f.Commit();
}
