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

// Temporary files of this target's earlier saves that never finished: "." + name + 6 characters.
void RemoveLeftTemporaries(const QString& folder, const QString& stem)
{
    const QDir dir(folder);
    const QString prefix = QLatin1Char('.') + stem + QLatin1Char('.');
    const QStringList found = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : found) {
        if (name.size() != prefix.size() + 6 || !name.startsWith(prefix)) continue;
        const QString tail = name.mid(prefix.size());
        const bool mkstempTail =
            std::all_of(tail.begin(), tail.end(), [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); });
        if (mkstempTail) ::unlink(QFile::encodeName(dir.filePath(name)).constData());
    }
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
    QString tmpl = folder + QLatin1String("/.") + stem + QLatin1String(".XXXXXX");
    QByteArray name = QFile::encodeName(tmpl);
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        failed_ = true;
        return false;
    }
    fd_ = fd;
    temp_ = QFile::decodeName(name);

    // mkstemp makes the file private; give it the mode the target has, or a new file's usual mode.
    struct stat st {};
    const QByteArray targetName = QFile::encodeName(resolved_);
    mode_t mode;
    if (::stat(targetName.constData(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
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

bool WriteFileSafely(const QString& path, const QByteArray& bytes, SafeFile::Kind kind)
{
    SafeFile f(path, kind);
    if (!f.Open()) return false;
    f.Write(bytes);
    return f.Commit();
}
