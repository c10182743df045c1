// Everything through which the program touches its binary files: buffered streams with byte,
// big-endian 32-bit, base-250 and 8-bit string primitives (they fix the byte layout of every file
// format), raw-handle reads for the legacy map reader, file copies and transfers, the backup taken
// before a sheet bitmap is saved, the shared data folder, recursive lookup of moved files, the open
// and save dialogs by file kind, the auto-preserve folder, and the dynamic-array helpers.
//
// Paths are the program's paths (Windows-style or local); every open goes through ToLocalPath.
//
// Reading past the end of a file is never silent: ReadByte answers -1 (EOF), the multi-byte reads
// answer 0, and all of them set the stream's error state, which loaders test with StreamFailed.
// Write streams ("wb") go through a SafeFile: the target is replaced only by CloseCStream, and only
// when every write succeeded; AbandonCStream (or a failed close) leaves the old file as it was.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

class SafeFile;

// ---- streams ---------------------------------------------------------------------------------

// A buffered file stream. The fields belong to File_stuff: use the functions below.
struct CStream {
    bool writing = false;
    bool failed = false;             // a read went past the end, or a write failed
    std::vector<std::uint8_t> buf;   // read buffer, or bytes waiting to be written
    std::int64_t pos = 0;            // read: next byte in buf; write: bytes waiting in buf
    std::int64_t len = 0;            // read: valid bytes in buf
    std::int64_t bufStart = 0;       // read: file offset of buf[0]
    std::int64_t fileSize = 0;       // read: size of the file when it was opened
    int fd = -1;                     // read: the open file
    std::unique_ptr<SafeFile> out;   // write: the safe writer
};

// mode: "rb" or "r" (read), "wb" (write a document through a safe writer: on disk once closed),
// "wbs" (a scratch file such as an undo snapshot: the same without the flushes to disk). nullptr
// when the file cannot be opened (or created), or for any other mode.
CStream* OpenCStream(const QString& path, const char* mode);
// Closes and frees the stream. For a write stream: flushes and commits; false when anything failed
// (the target is then untouched). Read streams answer true. nullptr answers false.
bool CloseCStream(CStream* stream);
// Frees a write stream without touching the target (a writer that stops early calls it); for a
// read stream the same as CloseCStream.
void AbandonCStream(CStream* stream);

// True once a read went past the end of the file or a write failed (nullptr: true).
bool StreamFailed(const CStream* stream);
// Bytes between the read position and the end of the file (0 for write streams).
std::int64_t StreamBytesLeft(const CStream* stream);
// Current offset: bytes read so far (read), or bytes written so far (write).
std::int64_t StreamPosition(const CStream* stream);
// Read streams only: moves the read position to an offset from the start. False for a write
// stream or a negative offset. An offset beyond the end is allowed; the next read then fails.
bool SeekCStream(CStream* stream, std::int64_t offset);

int ReadByteRefill(CStream* stream);               // slow path of ReadByte
void WriteByteFlush(CStream* stream, int value);   // slow path of WriteByte

// One byte 0..255, or -1 (EOF) past the end (the error state is then set).
inline int ReadByte(CStream* stream)
{
    if (stream && stream->pos < stream->len) return stream->buf[static_cast<std::size_t>(stream->pos++)];
    return ReadByteRefill(stream);
}

// Writes the low 8 bits of value.
inline void WriteByte(CStream* stream, int value)
{
    if (stream && stream->writing && stream->pos < static_cast<std::int64_t>(stream->buf.size())) {
        stream->buf[static_cast<std::size_t>(stream->pos++)] = static_cast<std::uint8_t>(value);
        return;
    }
    WriteByteFlush(stream, value);
}

// Bulk transfers. ReadBytes answers the bytes read (fewer than size only at the end of the file,
// which sets the error state); WriteBytes answers false once the stream has failed.
std::int64_t ReadBytes(CStream* stream, void* data, std::int64_t size);
bool WriteBytes(CStream* stream, const void* data, std::int64_t size);

// Big-endian 32-bit integer: the 32-bit pattern (assign it to an int32_t for signed values; a
// negative value written is read back unchanged). 0 when the file ends first.
std::uint32_t ReadUInt32BE(CStream* stream);
void WriteUInt32BE(CStream* stream, std::int32_t value);

// Base-250 two-digit number: hi * 250 + lo. The writer stores hi = (value / 250) mod 256 and
// lo = value mod 250, so 0..63999 round-trip. 0 when the file ends first. The reader also takes
// low digits 250..255, which gives up to 64005; the writer keeps those as hi 255 and the low byte
// as read, so whatever the reader can give is written back unchanged.
int ReadUInt16B250(CStream* stream);
void WriteUInt16B250(CStream* stream, int value);
// The two bytes the writer stores for value.
void B250Digits(int value, unsigned char& hi, unsigned char& lo);
// Base-250 four-digit number b1*15625000 + b2*62500 + b3*250 + b4 (read only). 0 at the end.
std::uint32_t ReadUInt32B250(CStream* stream);

// Strings of the program's files: the bytes of one string (without its 0) are at most this many;
// the writer keeps no more and the reader takes no more.
constexpr int kFileStringLimit = 30000;

// The bytes of a string in the program's files: Latin-1 when every character fits (the files of
// such strings stay as they always were), else UTF-8. Read back: bytes that are valid UTF-8 and
// hold a multi-byte sequence are UTF-8, any other bytes Latin-1. Every string of every file
// goes through these two. A text holding a 0 character is kept up to it: no string of any file
// holds a 0 byte, which would end it early and shift every field after it.
QByteArray FileStringBytes(const QString& text);
QString FileStringFromBytes(const QByteArray& bytes);
// Appends the bytes of text (cut to limit bytes; limit < 0: kFileStringLimit) and its 0 byte:
// what WriteStringBytes writes, for files built in memory.
void AppendFileString(QByteArray& out, const QString& text, int limit = -1);

// The bytes as above, cut to at most maxBytes (whole characters; maxBytes < 0: no cut).
QByteArray FileStringBytes(const QString& text, int maxBytes);
// The longest start of text whose bytes fit in maxBytes (< 0: kFileStringLimit): what a save
// keeps of it. Edit boxes that feed a stored text hold no more.
QString FitFileString(const QString& text, int maxBytes = -1);

// 8-bit string up to its 0 byte (consumed, not stored), keeping at most limit bytes (limit < 0:
// kFileStringLimit); the rest of a longer string is passed over up to its 0. Bytes turn into
// characters as FileStringFromBytes says. At the end of the file the characters read so far are
// answered (and the error state is set).
QString ReadCString(CStream* stream, int limit = -1);
// A fixed field of the older formats: ended by its 0 byte (consumed) or by the limit-th byte.
QString ReadFixedCString(CStream* stream, int limit);
// The bytes of the text cut to limit bytes (limit < 0: kFileStringLimit), then a 0: what is
// written is what ReadCString with the same limit reads back.
void WriteStringBytes(CStream* stream, const QString& text, int limit = -1);
// The bytes of an 8-bit buffer up to and including its first 0 byte, at most limit bytes
// (-1 means 10,000).
void WriteCString(CStream* stream, const char* buffer, int limit = -1);

// ---- raw file handles (the legacy map reader) ------------------------------------------------

// POSIX open for reading (the path through ToLocalPath); -1 when it cannot be opened.
int OpenRawHandle(const QString& path);
void CloseRawHandle(int fd);
// The same reads on a raw handle, one byte per read call. When the file ends first, *eof is set to
// true (when given; never cleared) and 0 is answered (ReadByteFd: -1; ReadCStringFd: the
// characters read so far).
int ReadByteFd(int fd, bool* eof = nullptr);
std::uint32_t ReadUInt32BEFd(int fd, bool* eof = nullptr);
QString ReadCStringFd(int fd, int limit = -1, bool* eof = nullptr);
int ReadUInt16B250Fd(int fd, bool* eof = nullptr);

// ---- file operations ---------------------------------------------------------------------------

// Size in bytes; -1 when the file cannot be opened.
std::int64_t FileSizeOf(const QString& path);
// lines is emptied, then holds each non-empty line of the file in order, line-end characters
// included; a line longer than 1,023 bytes arrives in pieces of at most 1,023 bytes. False when the
// file cannot be opened.
bool ReadTextFileLines(const QString& path, QStringList& lines);
// 1 when copied, -1 when the source cannot be read or the destination cannot be written (the
// destination is written through a safe writer: a failed copy leaves an existing one untouched).
int CopyFileContents(const QString& sourcePath, const QString& destPath);
// Replay transfers. AppendFileToStream: every byte of the source file onto the open stream.
// StreamToFile: the rest of the source stream into a new file.
bool AppendFileToStream(const QString& sourcePath, CStream* dest);
bool StreamToFile(CStream* source, const QString& destPath);
// Before a sheet bitmap is saved: the old file becomes the ".bak" file (an older one is deleted)
// and an empty file is created; if that fails the backup is moved back. True when the path is
// ready to be written. False, with nothing touched, for a file marked read-only (as the safe
// writer refuses it). Through a symbolic link the file it names and its ".bak" beside it are
// meant; the link stays.
bool MakeBackup(const QString& path);
// After MakeBackup, when the file could not be written: the file made goes, and when there was
// a file before (hadFile) its ".bak" takes its place again.
void RestoreBackup(const QString& path, bool hadFile);

// The shared data folder "ZUL Shared" beside the program folder (ending in "/"), or "".
QString GetSharedFolder();
// Appends the full path of every entry matching the pattern's name mask ("*", "?" wildcards,
// case-insensitive) in the pattern's folder and all its sub-folders, depth first.
void FindFilesRecursive(const QString& pattern, QStringList& list);
// The first match of the file name (its folder part ignored) under ProgramFolder, else under
// DataFolder, else "".
QString FindFileInFolders(const QString& fileName);

// The kinds of file the open and save dialogs are shown for: each has its title, filter,
// extension and folder. The last two are offered by the open dialog only.
enum class FileKind {
    Map = 1,
    Tile = 2,
    LegacySymbolSet = 3,
    Image = 4,
    TileMapSource = 5,
    TerrainSet = 6,
    UnitSet = 7,
    Game = 8,
    UnitOrLegacySet = 9,
    AnyImage = 10,   // a picture of any supported kind
};
// The chosen path, or "" when cancelled. folder "" means the kind's folder.
QString OpenFileDialog(FileKind kind);
QString SaveFileDialog(FileKind kind, const QString& initialName = QString(),
                       const QString& folder = QString());

// No drive letters here: always true.
bool IsDriveReady(const QString& path);
// True when the path holds no "*" and no "?" and names an existing file.
bool SafeFileExists(const QString& path);
// The folder "QEL3 Auto Preserve" beside the file, ending in "/" (created when missing), or "".
QString GetAutoPreserveFolder(const QString& path);
// Moves the file into its auto-preserve folder (copy, then delete the source). A file of that
// name preserved earlier is never replaced: the new one takes the first free "name (n).ext".
bool AutoPreserveFile(const QString& path);
// Moves a legacy symbol set into its auto-preserve folder and copies its sheet bitmaps
// ("-t", "-u", "-m" n ".BMP", n = 1..3) there; the "-m" files are deleted after their copy.
bool AutoPreserveSymbolSet(const QString& path);

// ---- dynamic arrays and integer lists ----------------------------------------------------------

// Grows the array by one element holding value and answers the new element (by value). Used for
// std::vector<int32_t>, std::vector<QString>, std::vector<uint8_t> (flags) and std::vector<T*>.
template <typename T>
T AppendToArray(std::vector<T>& array, std::type_identity_t<T> value)
{
    array.push_back(std::move(value));
    return array.back();
}

// Index of the first element equal to value, -1 when absent.
int IndexOfInt(std::int32_t value, const std::vector<std::int32_t>& list);
// Removes the first element equal to value (nothing when absent).
void RemoveIntFromList(std::int32_t value, std::vector<std::int32_t>& list);
// Largest / smallest element; 0 for an empty list.
std::int32_t IntListMax(const std::vector<std::int32_t>& list);
std::int32_t IntListMin(const std::vector<std::int32_t>& list);
// Ascending; equal values keep their order.
void SortIntListAscending(std::vector<std::int32_t>& list);
// Selection sort of keys (descending when flag is 1, else ascending) over the companion's length;
// the companion elements are swapped alongside.
void SortIntListWithCompanion(std::vector<std::int32_t>& companion, std::vector<std::int32_t>& keys,
                              int flag);
// The numbers 0..n-1 in random order (the play generator: shuffles differ from run to run).
void RandomPermutation(int n, std::vector<std::int32_t>& out);
