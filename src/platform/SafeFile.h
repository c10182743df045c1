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
#include <utility>
#include <vector>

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

    // Closes the temporary file (flushed to disk for a document) without putting it in place.
    // True when every write and the close succeeded. Commit calls it first; a file that joins a
    // SafeFileGroup is finished here and put in place by the group.
    bool Finish();

    bool IsOpen() const { return fd_ >= 0; }
    bool Failed() const { return failed_; }
    std::int64_t BytesWritten() const { return written_; }
    const QString& TargetPath() const { return target_; }
    const QString& TempPath() const { return temp_; }

private:
    bool finished_ = false;   // closed by Finish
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

// Files saved together, so that they stay wholly old or wholly new (a symbol set and its sheets,
// everything an import writes). While a group is open, a document a SafeFile commits is written
// and flushed into its temporary file, and its Commit answers true, but the target is not yet
// replaced: the group's Commit puts every file in place, in the order they were committed (a
// file committed twice for one target: the last one). When one of them cannot be put in place,
// those already placed get their old files back (and the old backups too), so that the targets
// hold all the old files or all the new ones. A group abandoned, or destroyed without a Commit,
// removes every temporary file: no target has changed. Scratch files never join a group.
//
// Groups nest: the files of an inner group join the outermost open one, which alone puts them
// in place. An inner Commit answers whether its own files were all written (when not, the outer
// group fails too); an inner Abandon drops only its own files, and the outer group goes on (a
// writer that tries again does so in an inner group of its own).
class SafeFileGroup {
public:
    SafeFileGroup();
    ~SafeFileGroup();   // abandons the files not yet put in place
    SafeFileGroup(const SafeFileGroup&) = delete;
    SafeFileGroup& operator=(const SafeFileGroup&) = delete;

    // When the file for the target is put in place, the file there before (if any) is kept beside
    // it (links followed: beside the file they name) under its name with the extension replaced
    // by `extension` (replaceExtension) or with `extension` added; an older file of that name goes.
    // The path is a local path.
    void KeepOldFile(const QString& targetPath, const QString& extension, bool replaceExtension);

    // Puts every file in place. True when all were placed. False when a file of the group could
    // not be written (nothing was placed), or could not be put in place: the files placed before
    // it then have their old files back (Restored() tells whether all came back).
    bool Commit();
    void Abandon();

    // A file of this group could not be written (a SafeFile that failed while the group was the
    // innermost open one, or an inner group committed with such a file).
    bool Failed() const { return failed_; }
    // After a failed Commit: every target holds its old file again (or none, as before).
    bool Restored() const { return restored_; }
    // After a failed Commit: the file that could not be put in place ("" when one could not be
    // written).
    const QString& FailedTarget() const { return failedTarget_; }

    // The innermost open group, or nullptr (used by SafeFile).
    static SafeFileGroup* Current();

private:
    friend class SafeFile;
    struct Entry {
        QString temp;     // the finished temporary file
        QString target;   // the file it replaces (links followed)
        SafeFileGroup* owner;
    };
    SafeFileGroup* Outermost();
    void Take(const QString& temp, const QString& target);
    void NoteFailure();
    void DropEntriesOf(SafeFileGroup* owner);
    bool PlaceAll();

    SafeFileGroup* outer_ = nullptr;
    std::vector<Entry> entries_;                            // the outermost group's only
    std::vector<std::pair<QString, QString>> backups_;      // target, backup (outermost only)
    bool done_ = false;
    bool failed_ = false;
    bool restored_ = true;
    QString failedTarget_;
};

// What a SafeFile for the path would be refused for, checked before anything is written: the
// path (links followed) is a folder, a file marked read-only (see MayReplaceFile), a loop of
// links, or lies in a folder that does not exist or takes no new files. True when it may be
// written.
bool MayWriteFile(const QString& path);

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
// removed and the target stays untouched); a SafeFileGroup then fails to place its first file.
void SetSafeFileCommitFailureForTests(bool on);
// For tests: the n-th file a SafeFileGroup puts in place from now on (1 the first) fails as a
// failed rename would; 0 none.
void SetSafeFileGroupPlacingFailureForTests(int nth);
