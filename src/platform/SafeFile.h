// The one way the program writes a file.
//
// A SafeFile writes into a temporary file in the target's own folder, checks every write and the
// close, and only then renames the temporary file over the target. On any failure (the folder is
// not writable, the disk is full, a write, the flush to disk or the close fails, the rename fails)
// the temporary file is removed, the old target stays exactly as it was, and the caller is told so.
//
// A document (maps, games, sets, configurations: the default) is on disk when Commit answers true:
// the file is flushed to disk before the rename and its folder after it, so that a power loss or a
// system crash soon after leaves the old file or the new one, never an empty one. Scratch files
// (undo snapshots and the like) skip the flushes. The temporary files carry a mark of their own
// ("." + name + ".qel3-save-" + 6 letters or digits); those of this user that an earlier save of
// the same target left behind (a save killed half-way) are removed when the next one opens.
//
// A replaced file keeps its owner and group where this user may give them (root may), else its
// group when this user is in it; a companion file made beside another (a map's picture) takes the
// owner and group of that file the same way.
//
// A file marked read-only stays as it is: the save is refused when the target exists and either
// this user cannot write it or it carries no write permission at all (for root too, which could
// write it anyway). A target that is a symbolic link is written where the link points: the link
// is resolved once, the temporary file lives beside the file it names, and the link stays a link
// (a dangling link gets its file created).
//
// Paths given here are local paths (see platform/Paths.h: callers turn a stored or fixed name into
// one with ToLocalPath first).
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

class SafeFile {
public:
    enum Kind { Document, Scratch };
    explicit SafeFile(const QString& targetPath, Kind kind = Document);
    ~SafeFile();  // abandons the temporary file when it was not committed

    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // A target that does not exist yet is made with the owner and group of the file at path (a
    // companion file of a map takes the map's). Called before Open.
    void TakeOwnerOf(const QString& path);

    // Creates the temporary file. False when it cannot be created (the target is untouched).
    bool Open();

    // Appends bytes. False once anything has failed (later writes are ignored).
    bool Write(const void* data, std::int64_t size);
    bool Write(const QByteArray& bytes) { return Write(bytes.constData(), bytes.size()); }

    // Closes the temporary file and renames it over the target. True only when every write, the
    // close and the rename succeeded; otherwise the target is untouched. A second call answers
    // the result of the first.
    bool Commit();

    // Discards what was written; the target is untouched.
    void Abandon();

    bool IsOpen() const { return fd_ >= 0; }
    bool Failed() const { return failed_; }
    std::int64_t BytesWritten() const { return written_; }
    const QString& TargetPath() const { return target_; }
    const QString& TempPath() const { return temp_; }

private:
    QString target_;
    QString resolved_;   // the file written: the target with its links followed, fixed at Open
    QString temp_;
    QString ownerFrom_;   // a new target takes this file's owner and group
    int fd_ = -1;
    bool failed_ = false;
    bool done_ = false;       // committed or abandoned
    bool committed_ = false;
    std::int64_t written_ = 0;
    Kind kind_ = Document;
};

// The file a write to the path lands in: symbolic links followed (a chain too) to the first name
// that is not a link, which need not exist; the path itself when it is no link. "" for a loop of
// links. Every writer that replaces or renames a file itself resolves its path through this.
QString ResolveWriteTarget(const QString& path);
// False when the file exists and is write-protected: this user cannot write it, or it has no
// write permission bit at all. A missing file may be written.
bool MayReplaceFile(const QString& path);

// Writes the whole file through a SafeFile. True when it was written and committed.
bool WriteFileSafely(const QString& path, const QByteArray& bytes, SafeFile::Kind kind = SafeFile::Document);
// The same for a file that belongs to the file at ownerPath: made new, it takes that file's owner
// and group.
bool WriteCompanionFileSafely(const QString& path, const QByteArray& bytes, const QString& ownerPath);

// For tests: the number of flushes to disk (files and folders) made since the start.
int SafeFileSyncCountForTests();

// For tests: while on, every Commit fails the way a failed rename would (the temporary file is
// removed and the target stays untouched).
void SetSafeFileCommitFailureForTests(bool on);
