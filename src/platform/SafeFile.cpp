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
int g_placingFailure = 0;   // the n-th file a group places fails (tests); 0 none
int g_syncs = 0;
SafeFileGroup* g_openGroup = nullptr;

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
// A placement cut short can also leave the old file's second name (the temporary's name + ".old"):
// beside the target it is only a second copy and goes; where the target is missing it is the only
// copy left, and takes the target's name again.
void RemoveLeftTemporaries(const QString& folder, const QString& stem, const QString& target)
{
    const QDir dir(folder);
    const QString prefix = QLatin1Char('.') + stem + kTempMark;
    const QLatin1String holdMark(".old");
    const QStringList found = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    const uid_t me = ::geteuid();
    for (const QString& name : found) {
        if (!name.startsWith(prefix)) continue;
        const bool hold = name.size() == prefix.size() + 6 + holdMark.size() && name.endsWith(holdMark);
        if (name.size() != prefix.size() + 6 && !hold) continue;
        const QString tail = name.mid(prefix.size(), 6);
        const bool mkstempTail =
            std::all_of(tail.begin(), tail.end(), [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); });
        if (!mkstempTail) continue;
        const QByteArray local = QFile::encodeName(dir.filePath(name));
        struct stat st {};
        if (::lstat(local.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != me) continue;
        struct stat targetSt {};
        const QByteArray targetName = QFile::encodeName(target);
        if (hold && ::lstat(targetName.constData(), &targetSt) != 0) {
            ::rename(local.constData(), targetName.constData());
            continue;
        }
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

void SetSafeFileGroupPlacingFailureForTests(int nth) { g_placingFailure = std::max(nth, 0); }

bool MayWriteFile(const QString& path)
{
    const QString resolved = ResolveWriteTarget(path);
    if (resolved.isEmpty() || QFileInfo(resolved).isDir() || !MayReplaceFile(resolved)) return false;
    const QByteArray folder = QFile::encodeName(FolderOf(resolved));
    struct stat st {};
    if (::stat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    return ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) == 0;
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
        if (kind_ == Document && g_openGroup) g_openGroup->NoteFailure();
        return false;
    }
    // The temporary file lives beside the target so that the final rename stays on one file system.
    // (A long name is cut so that the temporary name stays within the file system's limit.)
    const QString stem = info.fileName().left(60);
    const QString folder = FolderOf(resolved_);
    RemoveLeftTemporaries(folder, stem, resolved_);
    QString tmpl = folder + QLatin1String("/.") + stem + kTempMark + QLatin1String("XXXXXX");
    QByteArray name = QFile::encodeName(tmpl);
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        failed_ = true;
        if (kind_ == Document && g_openGroup) g_openGroup->NoteFailure();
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

bool SafeFile::Finish()
{
    if (done_ || finished_) return !failed_;
    if (fd_ < 0) {  // never opened, or the open failed
        failed_ = true;
        return false;
    }
    const int fd = fd_;
    fd_ = -1;
    if (!failed_ && kind_ == Document && !SyncFd(fd)) failed_ = true;
    if (::close(fd) != 0) failed_ = true;
    finished_ = true;
    return !failed_;
}

bool SafeFile::Commit()
{
    if (done_) return committed_;
    if (fd_ < 0 && !finished_) {  // never opened, or the open failed
        failed_ = true;
        done_ = true;
        return false;
    }
    Finish();
    const QByteArray tempName = QFile::encodeName(temp_);
    // A document saved with others is put in place by their group, once all are written.
    if (kind_ == Document && g_openGroup) {
        if (failed_) {
            ::unlink(tempName.constData());
            g_openGroup->NoteFailure();
        } else {
            g_openGroup->Take(temp_, resolved_);
        }
        done_ = true;
        committed_ = !failed_;
        return committed_;
    }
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
    // A document given up after a failed write fails its group: nothing of it is put in place.
    if (failed_ && kind_ == Document && g_openGroup) g_openGroup->NoteFailure();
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

// ---- files saved together ---------------------------------------------------------------------

SafeFileGroup::SafeFileGroup() : outer_(g_openGroup) { g_openGroup = this; }

SafeFileGroup::~SafeFileGroup()
{
    if (!done_) Abandon();
}

SafeFileGroup* SafeFileGroup::Current() { return g_openGroup; }

SafeFileGroup* SafeFileGroup::Outermost()
{
    SafeFileGroup* g = this;
    while (g->outer_) g = g->outer_;
    return g;
}

void SafeFileGroup::NoteFailure() { failed_ = true; }

void SafeFileGroup::Take(const QString& temp, const QString& target)
{
    std::vector<Entry>& entries = Outermost()->entries_;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->target != target) continue;
        if (it->temp != temp) ::unlink(QFile::encodeName(it->temp).constData());
        entries.erase(it);
        break;
    }
    entries.push_back({temp, target, this});
}

void SafeFileGroup::KeepOldFile(const QString& targetPath, const QString& extension, bool replaceExtension)
{
    const QString target = ResolveWriteTarget(targetPath);
    if (target.isEmpty()) return;
    QString backup = target + extension;
    if (replaceExtension) {
        const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
        const qsizetype dot = target.lastIndexOf(QLatin1Char('.'));
        backup = (dot > slash + 1 ? target.left(dot) : target) + extension;
    }
    if (backup == target) return;   // never the file itself
    auto& backups = Outermost()->backups_;
    for (auto& b : backups)
        if (b.first == target) {
            b.second = backup;
            return;
        }
    backups.emplace_back(target, backup);
}

void SafeFileGroup::DropEntriesOf(SafeFileGroup* owner)
{
    std::vector<Entry>& entries = Outermost()->entries_;
    std::erase_if(entries, [owner](const Entry& e) {
        if (e.owner != owner) return false;
        ::unlink(QFile::encodeName(e.temp).constData());
        return true;
    });
}

void SafeFileGroup::Abandon()
{
    if (done_) return;
    done_ = true;
    if (g_openGroup == this) g_openGroup = outer_;
    if (outer_) {
        DropEntriesOf(this);
        return;
    }
    for (const Entry& e : entries_) ::unlink(QFile::encodeName(e.temp).constData());
    entries_.clear();
}

bool SafeFileGroup::Commit()
{
    if (done_) return !failed_ && restored_;
    if (failed_) {
        // Committed with a file that could not be written: the outer group fails with it.
        if (outer_) outer_->NoteFailure();
        Abandon();
        return false;
    }
    done_ = true;
    if (g_openGroup == this) g_openGroup = outer_;
    if (outer_) {
        // Placed with the outer group's files; they are now its own.
        for (Entry& e : Outermost()->entries_)
            if (e.owner == this) e.owner = outer_;
        return true;
    }
    const bool placed = PlaceAll();
    entries_.clear();
    if (!placed) failed_ = true;
    return placed;
}

namespace {

bool Exists(const QByteArray& name)
{
    struct stat st {};
    return ::lstat(name.constData(), &st) == 0;
}

}  // namespace

bool SafeFileGroup::PlaceAll()
{
    struct Placed {
        QByteArray target, hold;   // hold: the old file's second name, empty when there was none
        QString backup;
    };
    std::vector<Placed> placed;
    std::size_t next = 0;
    bool ok = true;
    for (; next < entries_.size(); ++next) {
        const Entry& e = entries_[next];
        const QByteArray target = QFile::encodeName(e.target), temp = QFile::encodeName(e.temp);
        Placed p{target, QByteArray(), QString()};
        for (const auto& b : backups_)
            if (b.first == e.target) p.backup = b.second;
        // The old file keeps a second name until every file is in place: a link where the file
        // system takes one (the target never goes missing), else the file moved aside.
        bool movedAside = false;
        if (Exists(target)) {
            p.hold = temp + ".old";
            if (::link(target.constData(), p.hold.constData()) != 0) {
                if (::rename(target.constData(), p.hold.constData()) != 0) {
                    ok = false;
                    break;
                }
                movedAside = true;
            }
        }
        const bool fail = g_failCommits || (g_placingFailure > 0 && --g_placingFailure == 0);
        if (fail || ::rename(temp.constData(), target.constData()) != 0) {
            if (!p.hold.isEmpty()) {
                if (movedAside) ::rename(p.hold.constData(), target.constData());
                else ::unlink(p.hold.constData());
            }
            ok = false;
            break;
        }
        placed.push_back(p);
    }
    if (!ok) {
        failedTarget_ = entries_[next].target;
        // Every file placed gets its old one back, the last first; the rest are never placed.
        for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
            const int r = it->hold.isEmpty() ? ::unlink(it->target.constData())
                                             : ::rename(it->hold.constData(), it->target.constData());
            if (r != 0) restored_ = false;
        }
        for (; next < entries_.size(); ++next) ::unlink(QFile::encodeName(entries_[next].temp).constData());
        return false;
    }
    for (const Placed& p : placed) {
        if (p.hold.isEmpty()) continue;
        if (p.backup.isEmpty() || ::rename(p.hold.constData(), QFile::encodeName(p.backup).constData()) != 0)
            ::unlink(p.hold.constData());
    }
    QStringList folders;
    for (const Entry& e : entries_)
        if (!folders.contains(FolderOf(e.target))) folders.append(FolderOf(e.target));
    for (const QString& f : folders) SyncFolder(f);
    return true;
}

bool WriteCompanionFileSafely(const QString& path, const QByteArray& bytes, const QString& ownerPath)
{
    SafeFile f(path);
    f.TakeOwnerOf(ownerPath);
    if (!f.Open()) return false;
    f.Write(bytes);
    return f.Commit();
}
