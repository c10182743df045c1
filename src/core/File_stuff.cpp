/*
 * Provides buffered byte streams, either over files (read through a POSIX descriptor, written
 * through a SafeFile that is committed on close) or over memory. On these streams it builds
 * big-endian and base-250 numbers and zero-terminated strings stored as Latin-1 or UTF-8. For a
 * read stream, buf holds the file bytes [bufStart, bufStart+len) and pos is the next index; for a
 * write stream, pos counts the bytes waiting in buf. The failed flag, once set, stays set. Streams
 * are made by an Open call and must end in CloseCStream, AbandonCStream or CloseMemoryCStream,
 * each of which deletes the stream. The file also has raw-descriptor readers, copy, backup, search
 * and auto-preserve helpers, dialog forms and integer-list tools.
 */
#include "core/File_stuff.h"
#include "core/Memory_stream.h"

#include "core/Program_folders.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/SafeFile.h"
#include "state/Edition.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::int64_t kMaxReadBuffer = 1 << 20;   // read streams buffer up to 1 MiB at a time
// Size of a file write buffer, and also the smallest size a memory stream's buffer grows to.
constexpr std::int64_t kWriteBuffer = 64 * 1024;
// Block size used by the file copies below.
constexpr int kCopyBlock = 64000;

const QString kAutoPreserveMessage =
    QStringLiteral("Warning. Could not find or create auto preserve directory.");

// read() that retries on EINTR. Answers the bytes read, 0 at the end, -1 on an error.
std::int64_t ReadFd(int fd, void* data, std::int64_t size)
{
    for (;;) {
        const ssize_t n = ::read(fd, data, static_cast<size_t>(size));
        // A read interrupted by a signal is retried rather than reported as an error.
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

bool IsReadMode(const char* mode)
{
    // Only plain read modes such as "r" or "rb" qualify; any "+" update mode is refused.
    return mode && mode[0] == 'r' && !std::strchr(mode, '+');
}

bool IsWriteMode(const char* mode)
{
    return mode && mode[0] == 'w' && !std::strchr(mode, '+');
}

// Sends the bytes waiting in a write stream's buffer to its safe writer.
void FlushWrites(CStream* s)
{
    // A memory stream (no safe writer) keeps everything in its buffer: it grows instead.
    if (!s->out) {
        // Growth doubles the buffer, never below 64 KiB, and pos is kept, so the bytes gathered so
        // far stay in place.
        s->buf.resize(std::max<std::size_t>(s->buf.size() * 2, kWriteBuffer));
        return;
    }
    // Once the stream has failed, the waiting bytes are dropped rather than written, but pos is
    // still reset so the buffer can be refilled.
    if (s->pos > 0 && !s->failed && !s->out->Write(s->buf.data(), s->pos)) s->failed = true;
    s->pos = 0;
}

// The name mask of a file search: "*" any run of characters, "?" any one character, compared
// case-insensitively; every other character (brackets too) stands for itself.
bool MaskMatches(const QString& mask, const QString& name)
{
    // This is a single-backtrack wildcard match: starM and starN remember the last "*" and the
    // name position it began at. For example, mask "*.bak" against "a.bak": "*" is recorded, "."
    // fails against "a", so the star absorbs "a" and matching resumes at ".".
    qsizetype m = 0, n = 0, starM = -1, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == QLatin1Char('?') ||
                                (mask[m] != QLatin1Char('*') && mask[m].toCaseFolded() == name[n].toCaseFolded()))) {
            ++m;
            ++n;
        } else if (m < mask.size() && mask[m] == QLatin1Char('*')) {
            starM = m++;
            starN = n;
        } else if (starM >= 0) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == QLatin1Char('*')) ++m;
    return m == mask.size();
}

bool IsRegularFile(const QString& localPath)
{
    const QFileInfo info(localPath);
    return info.exists() && !info.isDir();
}

}  // namespace

// ---- streams ---------------------------------------------------------------------------------

CStream* OpenCStream(const QString& path, const char* mode)
{
    // An empty path, a path that cannot be opened, a directory, or a mode that is neither plain
    // read nor plain write all answer null.
    if (path.isEmpty()) return nullptr;
    const QString local = ToLocalPath(path);
    if (IsReadMode(mode)) {
        const int fd = ::open(QFile::encodeName(local).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return nullptr;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
            ::close(fd);
            return nullptr;
        }
        auto* s = new CStream;
        s->fd = fd;
        s->fileSize = st.st_size;
        // The read buffer follows the file size but stays between 4 KiB and 1 MiB; a 100-byte file
        // still gets 4,096 bytes, and a 10 MiB file gets 1 MiB.
        s->buf.resize(static_cast<std::size_t>(std::clamp<std::int64_t>(st.st_size, 4096, kMaxReadBuffer)));
        return s;
    }
    if (IsWriteMode(mode)) {
        // An "s" anywhere in the mode, as in "wbs", opens the SafeFile as Scratch; otherwise it
        // opens as Document.
        auto out = std::make_unique<SafeFile>(local, std::strchr(mode, 's') ? SafeFile::Scratch : SafeFile::Document);
        if (!out->Open()) return nullptr;
        auto* s = new CStream;
        s->writing = true;
        s->out = std::move(out);
        s->buf.resize(kWriteBuffer);
        return s;
    }
    return nullptr;
}

bool CloseCStream(CStream* stream)
{
    if (!stream) return false;
    bool ok = true;
    // CloseCStream on a memory stream discards its bytes; CloseMemoryCStream is the call that
    // hands them out.
    if (stream->writing && !stream->out) {
        ok = !stream->failed;   // a memory stream: nothing to put in place
    } else if (stream->writing) {
        // Waiting bytes are flushed first, so the commit sees everything written. A failure at any
        // point abandons the file instead of committing it.
        FlushWrites(stream);
        if (stream->failed) {
            stream->out->Abandon();
            ok = false;
        } else {
            ok = stream->out->Commit();
        }
        stream->out.reset();
    } else if (stream->fd >= 0) {
        ::close(stream->fd);
    }
    delete stream;
    return ok;
}

void AbandonCStream(CStream* stream)
{
    if (!stream) return;
    if (stream->writing) {
        if (stream->out) stream->out->Abandon();
        stream->out.reset();
    } else if (stream->fd >= 0) {
        ::close(stream->fd);
    }
    delete stream;
}

CStream* OpenMemoryCStream()
{
    auto* s = new CStream;
    s->writing = true;
    s->buf.resize(kWriteBuffer);
    return s;
}

bool CloseMemoryCStream(CStream* stream, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    if (!stream) return false;
    // Only a memory stream that has not failed yields its bytes; a file stream or a failed one
    // answers false with bytes left empty.
    const bool ok = stream->writing && !stream->out && !stream->failed;
    if (ok) {
        // Trimming to pos drops the unused tail of the grown buffer before the swap hands the
        // storage to the caller.
        stream->buf.resize(static_cast<std::size_t>(stream->pos));
        bytes.swap(stream->buf);
    }
    AbandonCStream(stream);
    return ok;
}

bool StreamFailed(const CStream* stream)
{
    return !stream || stream->failed;
}

std::int64_t StreamBytesLeft(const CStream* stream)
{
    if (!stream || stream->writing) return 0;
    // The count is the file size measured at open time minus the absolute position; it never goes
    // below 0, and is always 0 for write streams.
    return std::max<std::int64_t>(0, stream->fileSize - (stream->bufStart + stream->pos));
}

std::int64_t StreamPosition(const CStream* stream)
{
    if (!stream) return 0;
    // For a file write stream, the position is what the SafeFile has already taken plus what waits
    // in the buffer.
    if (stream->writing) return (stream->out ? stream->out->BytesWritten() : 0) + stream->pos;
    return stream->bufStart + stream->pos;
}

bool SeekCStream(CStream* stream, std::int64_t offset)
{
    if (!stream || stream->writing || offset < 0) return false;
    // A target inside the buffered range, its end included, only moves pos and costs no system
    // call.
    if (offset >= stream->bufStart && offset <= stream->bufStart + stream->len) {
        stream->pos = offset - stream->bufStart;
        return true;
    }
    if (::lseek(stream->fd, static_cast<off_t>(offset), SEEK_SET) < 0) return false;
    // Emptying the buffer at the new offset makes the next read refill from there.
    stream->bufStart = offset;
    stream->len = 0;
    stream->pos = 0;
    return true;
}

int ReadByteRefill(CStream* stream)
{
    if (!stream) return -1;
    // Reading from a write stream, or from one with no descriptor, marks it failed.
    if (stream->writing || stream->fd < 0) {
        stream->failed = true;
        return -1;
    }
    if (stream->pos < stream->len) return stream->buf[static_cast<std::size_t>(stream->pos++)];
    // The buffer's start advances past the bytes just consumed, keeping bufStart the file offset
    // of buf[0] for the next block.
    stream->bufStart += stream->len;
    stream->pos = 0;
    stream->len = 0;
    const std::int64_t n = ReadFd(stream->fd, stream->buf.data(), static_cast<std::int64_t>(stream->buf.size()));
    // The end of the file counts as a failure too, so StreamFailed turns true after reading past
    // the last byte.
    if (n <= 0) {
        stream->failed = true;
        return -1;
    }
    stream->len = n;
    return stream->buf[static_cast<std::size_t>(stream->pos++)];
}

void WriteByteFlush(CStream* stream, int value)
{
    if (!stream) return;
    if (!stream->writing) {
        stream->failed = true;
        return;
    }
    // This is the slow path once the buffer is full: a file stream flushes it and a memory stream
    // grows it, and pos then has room for the byte.
    FlushWrites(stream);
    stream->buf[static_cast<std::size_t>(stream->pos++)] = static_cast<std::uint8_t>(value);
}

std::int64_t ReadBytes(CStream* stream, void* data, std::int64_t size)
{
    if (!stream || size <= 0) return 0;
    auto* dst = static_cast<std::uint8_t*>(data);
    std::int64_t done = 0;
    while (done < size) {
        if (stream->pos >= stream->len) {
            if (ReadByteRefill(stream) < 0) break;
            --stream->pos;  // the refill consumed one byte: hand it back to the copy below
        }
        // Each pass copies as much as the caller still wants or the buffer still holds, whichever
        // is less.
        const std::int64_t n = std::min(size - done, stream->len - stream->pos);
        std::memcpy(dst + done, stream->buf.data() + stream->pos, static_cast<std::size_t>(n));
        stream->pos += n;
        done += n;
    }
    return done;
}

bool WriteBytes(CStream* stream, const void* data, std::int64_t size)
{
    if (!stream) return false;
    if (!stream->writing) {
        stream->failed = true;
        return false;
    }
    // A zero or negative size writes nothing and reports the stream's current state.
    if (size <= 0) return !stream->failed;
    const auto cap = static_cast<std::int64_t>(stream->buf.size());
    if (stream->pos + size <= cap) {
        std::memcpy(stream->buf.data() + stream->pos, data, static_cast<std::size_t>(size));
        stream->pos += size;
    } else {
        if (!stream->out) {   // a memory stream: the buffer grows to hold them
            // For a memory stream, the new capacity is at least double the old one and at least
            // enough for the whole write.
            stream->buf.resize(static_cast<std::size_t>(std::max(cap * 2, stream->pos + size)));
            std::memcpy(stream->buf.data() + stream->pos, data, static_cast<std::size_t>(size));
            stream->pos += size;
            return !stream->failed;
        }
        // A write too large for the room left flushes the buffer first, to keep byte order, and
        // then sends the data straight to the SafeFile without copying it.
        FlushWrites(stream);
        if (!stream->failed && !stream->out->Write(data, size)) stream->failed = true;
    }
    return !stream->failed;
}

std::uint32_t ReadUInt32BE(CStream* stream)
{
    // The fast path applies when all four bytes are already buffered; otherwise they come one at a
    // time, which may refill the buffer.
    if (stream && stream->pos + 4 <= stream->len) {
        const std::uint8_t* p = stream->buf.data() + stream->pos;
        stream->pos += 4;
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
    }
    const int b1 = ReadByte(stream);
    const int b2 = ReadByte(stream);
    const int b3 = ReadByte(stream);
    const int b4 = ReadByte(stream);
    // Any failed byte read gives -1, which makes the OR negative, so a short read answers 0.
    if ((b1 | b2 | b3 | b4) < 0) return 0;
    return (std::uint32_t(b1) << 24) | (std::uint32_t(b2) << 16) | (std::uint32_t(b3) << 8) | std::uint32_t(b4);
}

void WriteUInt32BE(CStream* stream, std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    // Bytes are stored directly when four fit in the write buffer; otherwise WriteByte takes the
    // path that flushes or grows.
    if (stream && stream->writing && stream->pos + 4 <= static_cast<std::int64_t>(stream->buf.size())) {
        std::uint8_t* p = stream->buf.data() + stream->pos;
        p[0] = static_cast<std::uint8_t>(v >> 24);
        p[1] = static_cast<std::uint8_t>(v >> 16);
        p[2] = static_cast<std::uint8_t>(v >> 8);
        p[3] = static_cast<std::uint8_t>(v);
        stream->pos += 4;
        return;
    }
    WriteByte(stream, static_cast<int>(v >> 24));
    WriteByte(stream, static_cast<int>((v >> 16) & 0xFF));
    WriteByte(stream, static_cast<int>((v >> 8) & 0xFF));
    WriteByte(stream, static_cast<int>(v & 0xFF));
}

int ReadUInt16B250(CStream* stream)
{
    const int hi = ReadByte(stream);
    const int lo = ReadByte(stream);
    if ((hi | lo) < 0) return 0;
    // Two base-250 digits; for example, bytes 4 and 10 read as 4*250+10 = 1010.
    return hi * 250 + lo;
}

void B250Digits(int value, unsigned char& hi, unsigned char& lo)
{
    // Values 64000 to 64005 are written with a high byte of 255 and their own low byte rather than
    // as ordinary digits.
    if (value >= 64000 && value <= 64005) {
        hi = 255;
        lo = static_cast<unsigned char>(value - 255 * 250);
        return;
    }
    // For example, 1010 gives hi 4 and lo 10. The high digit is taken modulo 256, so values of
    // 64,000 and above outside the set above do not read back unchanged.
    hi = static_cast<unsigned char>((value / 250) % 256);
    lo = static_cast<unsigned char>(value % 250);
}

void WriteUInt16B250(CStream* stream, int value)
{
    unsigned char hi = 0, lo = 0;
    B250Digits(value, hi, lo);
    WriteByte(stream, hi);
    WriteByte(stream, lo);
}

std::uint32_t ReadUInt32B250(CStream* stream)
{
    const int b1 = ReadByte(stream);
    const int b2 = ReadByte(stream);
    const int b3 = ReadByte(stream);
    const int b4 = ReadByte(stream);
    if ((b1 | b2 | b3 | b4) < 0) return 0;
    // The weights are the powers of 250 (250³, 250², 250, 1); for example, bytes 0, 0, 1, 5 read
    // as 255.
    return std::uint32_t(b1) * 15625000u + std::uint32_t(b2) * 62500u + std::uint32_t(b3) * 250u +
           std::uint32_t(b4);
}

QByteArray FileStringBytes(const QString& text)
{
    // A string ends at its first 0 byte in every file: the characters after a 0 inside a text
    // would be read as the fields that follow it.
    const qsizetype end = text.indexOf(QChar(0));
    const QStringView kept = end < 0 ? QStringView(text) : QStringView(text).left(end);
    // A single character above 0xFF switches the whole string to UTF-8, so any Latin-1 accents in
    // it then take two bytes each.
    for (const QChar c : kept)
        if (c.unicode() > 0xFF) return kept.toUtf8();
    return kept.toLatin1();
}

QString FileStringFromBytes(const QByteArray& bytes)
{
    bool high = false;
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            high = true;
            break;
        }
    // Bytes all below 0x80 read the same in Latin-1 and UTF-8, so no decoder is needed.
    if (!high) return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // Bytes that are not valid UTF-8 are taken as Latin-1, so a text written by FileStringBytes in
    // either form reads back as it was.
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

QByteArray FileStringBytes(const QString& text, int maxBytes)
{
    QByteArray bytes = FileStringBytes(text);
    if (maxBytes < 0 || bytes.size() <= maxBytes) return bytes;
    // UTF-8 is cut before a continuation byte, so that the kept part is whole characters.
    qsizetype n = maxBytes;
    const qsizetype end = text.indexOf(QChar(0));
    // The bytes are UTF-8 exactly when their count differs from the kept character count. For
    // example, "é€" becomes 5 bytes; with maxBytes 3, bytes[3] is a continuation of "€", so n
    // backs up to 2 and only "é" is kept.
    const bool utf8 = bytes.size() != (end < 0 ? text.size() : end);
    while (utf8 && n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80) --n;
    bytes.truncate(n);
    return bytes;
}

QString FitFileString(const QString& text, int maxBytes)
{
    // A negative limit means the common limit kFileStringLimit.
    if (maxBytes < 0) maxBytes = kFileStringLimit;
    const qsizetype end = text.indexOf(QChar(0));
    if (end >= 0) return FitFileString(text.left(end), maxBytes);
    const QByteArray bytes = FileStringBytes(text);
    if (bytes.size() <= maxBytes) return text;
    // When every character took one byte, cutting characters cuts bytes equally.
    if (bytes.size() == text.size()) return text.left(maxBytes);   // one byte a character
    return QString::fromUtf8(FileStringBytes(text, maxBytes));
}

QString ReadCString(CStream* stream, int limit)
{
    if (limit < 0) limit = kFileStringLimit;
    QByteArray bytes;
    for (;;) {
        const int b = ReadByte(stream);
        // A negative result ends the string as well, so a truncated file yields the bytes read so
        // far.
        if (b <= 0) break;  // the 0 byte, or the end of the file
        // The bytes past the limit of an over-long string are passed over up to its 0 byte, so
        // that what follows is read where it begins.
        if (bytes.size() < limit) bytes.append(static_cast<char>(b));
    }
    return FileStringFromBytes(bytes);
}

QString ReadFixedCString(CStream* stream, int limit)
{
    QByteArray bytes;
    // At most limit bytes are taken, and a string that reaches the limit has no terminator
    // consumed, so the next read begins right after those limit bytes.
    while (bytes.size() < limit) {
        const int b = ReadByte(stream);
        if (b <= 0) break;
        bytes.append(static_cast<char>(b));
    }
    return FileStringFromBytes(bytes);
}

void AppendFileString(QByteArray& out, const QString& text, int limit)
{
    out.append(FileStringBytes(text, limit < 0 ? kFileStringLimit : limit));
    out.append('\0');
}

void WriteStringBytes(CStream* stream, const QString& text, int limit)
{
    const QByteArray bytes = FileStringBytes(text, limit < 0 ? kFileStringLimit : limit);
    for (const char c : bytes) WriteByte(stream, static_cast<unsigned char>(c));
    WriteByte(stream, 0);
}

void WriteCString(CStream* stream, const char* buffer, int limit)
{
    if (!buffer) return;
    if (limit < 0) limit = 10000;
    // Up to limit bytes are written, the terminator included; a buffer with no 0 among its first
    // limit bytes is written without one.
    for (int i = 0; i < limit; ++i) {
        WriteByte(stream, static_cast<unsigned char>(buffer[i]));
        if (buffer[i] == 0) break;
    }
}

// ---- raw file handles ------------------------------------------------------------------------

int OpenRawHandle(const QString& path)
{
    if (path.isEmpty()) return -1;
    const QString local = ToLocalPath(path);
    // Only existing non-directory paths are opened; anything else answers -1 without calling open.
    if (!IsRegularFile(local)) return -1;
    return ::open(QFile::encodeName(local).constData(), O_RDONLY | O_CLOEXEC);
}

void CloseRawHandle(int fd)
{
    if (fd >= 0) ::close(fd);
}

int ReadByteFd(int fd, bool* eof)
{
    unsigned char c = 0;
    if (fd < 0 || ReadFd(fd, &c, 1) != 1) {
        // The flag is set on the end of the file or an error and is never cleared, so the caller
        // can check it once after a series of reads.
        if (eof) *eof = true;
        return -1;
    }
    return c;
}

std::uint32_t ReadUInt32BEFd(int fd, bool* eof)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const int b = ReadByteFd(fd, eof);
        // Reading stops at the first failed byte, and the value is then 0.
        if (b < 0) return 0;
        v = (v << 8) | std::uint32_t(b);
    }
    return v;
}

QString ReadCStringFd(int fd, int limit, bool* eof)
{
    // A negative limit means 30,000 bytes; reading stops at a 0 byte, at the end of the file or at
    // the limit.
    if (limit < 0) limit = 30000;
    QByteArray bytes;
    while (bytes.size() < limit) {
        const int b = ReadByteFd(fd, eof);
        if (b <= 0) break;
        bytes.append(static_cast<char>(b));
    }
    return FileStringFromBytes(bytes);
}

int ReadUInt16B250Fd(int fd, bool* eof)
{
    const int hi = ReadByteFd(fd, eof);
    if (hi < 0) return 0;
    const int lo = ReadByteFd(fd, eof);
    if (lo < 0) return 0;
    return hi * 250 + lo;
}

// ---- file operations ---------------------------------------------------------------------------

std::int64_t FileSizeOf(const QString& path)
{
    // The size comes from the fstat of a read open, so a missing file, a directory or an empty
    // path answers -1.
    CStream* s = OpenCStream(path, "rb");
    if (!s) return -1;
    const std::int64_t size = s->fileSize;
    CloseCStream(s);
    return size;
}

bool ReadTextFileLines(const QString& path, QStringList& lines)
{
    lines.clear();
    CStream* s = OpenCStream(path, "rb");
    if (!s) return false;
    QByteArray piece;
    for (;;) {
        // A piece ends after its line break or after 1,023 bytes, like a line read into a
        // 1,024-byte buffer.
        piece.clear();
        int b = 0;
        // A piece keeps its "\n". A line longer than 1,023 bytes becomes several entries; for
        // example, 2,000 characters plus "\n" give pieces of 1,023 and 978 bytes.
        while (piece.size() < 1023 && (b = ReadByte(s)) >= 0) {
            piece.append(static_cast<char>(b));
            if (b == '\n') break;
        }
        if (!piece.isEmpty()) lines.append(FileStringFromBytes(piece));
        // An empty or missing last piece adds nothing, so an empty file answers true with no
        // lines.
        if (b < 0) break;
    }
    CloseCStream(s);
    return true;
}

int CopyFileContents(const QString& sourcePath, const QString& destPath)
{
    CStream* src = OpenCStream(sourcePath, "rb");
    if (!src) return -1;
    SafeFile dest(ToLocalPath(destPath));
    if (!dest.Open()) {
        CloseCStream(src);
        return -1;
    }
    std::vector<char> block(kCopyBlock);
    bool ok = true;
    for (;;) {
        // StreamBytesLeft bounds each read, so the loop ends at the file size found when the
        // source was opened.
        const std::int64_t want = std::min<std::int64_t>(kCopyBlock, StreamBytesLeft(src));
        if (want <= 0) break;
        const std::int64_t n = ReadBytes(src, block.data(), want);
        if (n <= 0 || !dest.Write(block.data(), n)) {
            ok = false;
            break;
        }
    }
    CloseCStream(src);
    // The destination is committed only after every block was written; otherwise it is abandoned.
    // The answer is 1 on success and -1 on any failure.
    if (!ok) {
        dest.Abandon();
        return -1;
    }
    return dest.Commit() ? 1 : -1;
}

bool AppendFileToStream(const QString& sourcePath, CStream* dest)
{
    if (!dest) {
        Dialogs::MessageBox(QStringLiteral("Error"), QStringLiteral("Dest file pointer is not valid."));
        return false;
    }
    CStream* src = OpenCStream(sourcePath, "rb");
    if (!src) {
        Dialogs::MessageBox(QStringLiteral("Error"), QStringLiteral("Error "));
        return false;
    }
    std::vector<char> block(kCopyBlock);
    bool ok = true;
    for (;;) {
        // Copying starts at the destination's current position, and the source is closed whatever
        // happens.
        const std::int64_t want = std::min<std::int64_t>(kCopyBlock, StreamBytesLeft(src));
        if (want <= 0) break;
        const std::int64_t n = ReadBytes(src, block.data(), want);
        if (n <= 0 || !WriteBytes(dest, block.data(), n)) {
            ok = false;
            break;
        }
    }
    CloseCStream(src);
    // A failure the destination stream already had before this call also makes the answer false.
    return ok && !StreamFailed(dest);
}

bool StreamToFile(CStream* source, const QString& destPath)
{
    // Copies from the source's current position to its end; the source stays open and belongs to
    // the caller.
    if (!source || source->writing) return false;
    SafeFile dest(ToLocalPath(destPath));
    if (!dest.Open()) return false;
    std::vector<char> block(kCopyBlock);
    for (;;) {
        const std::int64_t want = std::min<std::int64_t>(kCopyBlock, StreamBytesLeft(source));
        if (want <= 0) break;
        const std::int64_t n = ReadBytes(source, block.data(), want);
        if (n <= 0 || !dest.Write(block.data(), n)) {
            dest.Abandon();
            return false;
        }
    }
    return dest.Commit();
}

bool MakeBackup(const QString& path)
{
    // Through a symbolic link the file it names is backed up and rewritten; the link stays.
    const QString local = ResolveWriteTarget(ToLocalPath(path));
    // ResolveWriteTarget resolves a link to the file it names; an empty result, or a file
    // MayReplaceFile refuses, answers false before anything moves.
    if (local.isEmpty() || !MayReplaceFile(local)) return false;   // a file marked read-only stays
    bool backedUp = false;
    QString backup;
    struct stat st {};
    if (IsRegularFile(local)) {
        backup = ChangeFileExt(local, QStringLiteral(".bak"));
        if (backup != local && QFileInfo::exists(backup)) QFile::remove(backup);  // never the file itself
        // The mode is read before the rename, while the path still names the old file; it is used
        // for the chmod below.
        if (::stat(QFile::encodeName(local).constData(), &st) != 0 || !QFile::rename(local, backup)) return false;
        backedUp = true;
    }
    // An empty file is written where the original was, so the path exists again. If that fails,
    // the rename is undone and the original is back under its own name.
    if (WriteFileSafely(local, QByteArray())) {
        // The file made in its place keeps the old file's permissions.
        if (backedUp) ::chmod(QFile::encodeName(local).constData(), st.st_mode & 07777);
        return true;
    }
    if (backedUp) QFile::rename(backup, local);
    return false;
}

void RestoreBackup(const QString& path, bool hadFile)
{
    const QString local = ResolveWriteTarget(ToLocalPath(path));
    if (local.isEmpty()) return;
    // The file written since the backup is removed. Only when hadFile is true is the ".bak"
    // renamed back; otherwise the path is simply left empty.
    QFile::remove(local);
    if (hadFile) QFile::rename(ChangeFileExt(local, QStringLiteral(".bak")), local);
}

QString GetSharedFolder()
{
    // A program folder shorter than two characters has no usable parent, so the answer is empty.
    if (ProgramFolder.size() < 2) return QString();
    QDir dir(ToLocalPath(ProgramFolder));
    if (!dir.exists() || !dir.cdUp()) return QString();  // QDir never touches the current directory
    const QString parent = dir.absolutePath();
    QString candidate = parent.endsWith(QLatin1Char('/')) ? parent : parent + QLatin1Char('/');
    if (!QFileInfo(candidate).isDir()) return QString();
    // After cdUp, dirName is the parent's own name. A parent whose name contains "ZUL SHARED" in
    // any case is itself the shared folder; otherwise a "ZUL Shared" folder inside it is looked
    // for.
    if (dir.dirName().toUpper().contains(QLatin1String("ZUL SHARED"))) return candidate;
    const QString shared = ToLocalPath(candidate + QStringLiteral("ZUL Shared"));
    if (QFileInfo(shared).isDir()) return shared + QLatin1Char('/');
    return QString();
}

void FindFilesRecursive(const QString& pattern, QStringList& list)
{
    QString folder = ExtractFilePath(pattern);
    QString mask = ExtractFileName(pattern);
    if (mask.isEmpty()) return;
    // On Windows "*.*" also matches names without a dot, while MaskMatches would require one, so
    // it becomes "*".
    if (mask == QLatin1String("*.*")) mask = QStringLiteral("*");  // also names without a dot
    QString localFolder = folder.isEmpty() ? QString() : ToLocalPath(folder);
    if (!localFolder.isEmpty() && !localFolder.endsWith(QLatin1Char('/'))) localFolder += QLatin1Char('/');
    // An empty folder part searches the current directory, and the names found are then appended
    // with no folder in front.
    const QDir dir(localFolder.isEmpty() ? QStringLiteral(".") : localFolder);
    if (!dir.exists()) return;

    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                              QDir::Name | QDir::IgnoreCase);
    // Files and folders alike are added when they match, in case-insensitive name order, and list
    // is appended to, never cleared.
    for (const QString& name : entries)
        if (MaskMatches(mask, name)) list.append(localFolder + name);

    // Sub-folders, depth first; linked folders are not followed (they could lead back up).
    const QStringList subs = dir.entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot |
                                               QDir::NoSymLinks,
                                           QDir::Name | QDir::IgnoreCase);
    for (const QString& sub : subs) FindFilesRecursive(localFolder + sub + QLatin1Char('/') + mask, list);
}

QString FindFileInFolders(const QString& fileName)
{
    const QString name = ExtractFileName(fileName);
    if (name.isEmpty()) return QString();
    // ProgramFolder is searched first and then DataFolder; the first match, in the search's name
    // order, wins. Only the file-name part of the argument is used.
    for (const QString& root : {ProgramFolder, DataFolder}) {
        if (root.isEmpty()) continue;
        QStringList found;
        FindFilesRecursive(root + name, found);
        if (!found.isEmpty()) return found.first();
    }
    return QString();
}

namespace {

// Describes a file dialog. The filter is a "|"-separated list of label and pattern pairs, ext is
// the default extension, and folder is the starting folder.
struct DialogForm {
    QString title;
    QString ext;
    QString filter;
    QString folder;
};

QString TilesFolder()
{
    // The tiles live in the "Tiles" sub-folder of TileMapFolder, or of DataFolder's "Tilewright"
    // folder when no tile-map folder is set.
    const QString folder = TileMapFolder.isEmpty() ? DataFolder + QStringLiteral("Tilewright/") : TileMapFolder;
    return ToLocalPath(folder + QStringLiteral("Tiles/"));
}

DialogForm OpenForm(FileKind kind)
{
    // The Map Builder edition offers only ".qm3" maps to open; the others also accept ".map".
    const QString mapFilter = Edition == EditionMapBuilder
        ? QStringLiteral("QEL 3 Map Files (*.qm3)|*.qm3|All Files|*.*")
        : QStringLiteral("QEL 3 Map Files (*.qm3)|*.qm3|QEL Map Files (*.map)|*.map|All Files|*.*");
    switch (kind) {
    case FileKind::Map: return {QStringLiteral("Open Map"), QStringLiteral(".qm3"), mapFilter, MapsFolder};
    case FileKind::Tile:
        return {QStringLiteral("Open Tile"), QStringLiteral(".qm3"),
                QStringLiteral("QEL 3 Map Files (*.qm3)|*.qm3|All Files|*.*"), TilesFolder()};
    case FileKind::LegacySymbolSet:
        return {QStringLiteral("Open Symbol Set"), QStringLiteral(".set"),
                QStringLiteral("QEL 2 Symbol Set Files (*.set)|*.set|All Files|*.*"), SymbolSetsFolder};
    case FileKind::Image:
        return {QStringLiteral("Open Image"), QStringLiteral(".bmp"),
                QStringLiteral("BMP Files (*.bmp)|*.bmp|All Files|*.*"), DataFolder};
    case FileKind::TileMapSource:
        return {QStringLiteral("Open UvoMap Source File"), QStringLiteral(".qg3"),
                QStringLiteral("UvoMap Source Files (*.qg3)|*.qg3|All Files|*.*"), MapsFolder};
    case FileKind::TerrainSet:
        return {QStringLiteral("Open Terrain Symbol Set"), QStringLiteral(".tst"),
                QStringLiteral("QEL 3 Terrain Symbol Sets (*.tst)|*.tst|All Files|*.*"), SymbolSetsFolder};
    case FileKind::UnitSet:
        return {QStringLiteral("Open Unit Symbol Set"), QStringLiteral(".ust"),
                QStringLiteral("QEL 3 Unit Symbol Sets (*.ust)|*.ust|All Files|*.*"), SymbolSetsFolder};
    case FileKind::Game:
        return {QStringLiteral("Open QEL3 Game"), QStringLiteral(".gme"),
                QStringLiteral("QEL 3 Games (*.gme)|*.gme|QEL 2 Games|*.ops|All Files|*.*"), GamesFolder};
    case FileKind::UnitOrLegacySet:
        return {QStringLiteral("Open Unit Symbol Set"), QStringLiteral(".ust"),
                QStringLiteral("QEL 3 Unit Symbol Sets (*.ust)|*.ust|QEL2 Symbol Sets (*.set)|*.set"),
                SymbolSetsFolder};
    case FileKind::AnyImage:
        return {QStringLiteral("Open Image"), QStringLiteral(".bmp"),
                QStringLiteral("Images (*.bmp)|*.bmp|PNG File (*.png)|*.png|JPG File (*.jpg)|*.jpg"),
                SymbolSetsFolder};
    // A kind with no form gets empty strings for its title, filter, folder and extension.
    default: return {};
    }
}

DialogForm SaveForm(FileKind kind)
{
    switch (kind) {
    case FileKind::Map:
        return {QStringLiteral("Save Map"), QStringLiteral(".qm3"),
                QStringLiteral("QEL 3 Map Files (*.qm3)|*.qm3|QEL Map Files (*.map)|*.map|All Files|*.*"),
                MapsFolder};
    case FileKind::Tile:
        return {QStringLiteral("Save Tile"), QStringLiteral(".qm3"),
                QStringLiteral("QEL 3 Map Files (*.qm3)|*.qm3|All Files|*.*"), TilesFolder()};
    case FileKind::LegacySymbolSet:
        return {QStringLiteral("Save Symbol Set"), QStringLiteral(".set"),
                QStringLiteral("QEL 3 Symbol Set Files (*.set)|*.set|All Files|*.*"), SymbolSetsFolder};
    case FileKind::Image:
        return {QStringLiteral("Export Image"), QStringLiteral(".bmp"),
                QStringLiteral("BMP Files (*.bmp)|*.bmp|All Files|*.*"), DataFolder};
    case FileKind::TileMapSource:
        return {QStringLiteral("Save UvoMap Source File"), QStringLiteral(".qg3"),
                QStringLiteral("UvoMap Map Source Files (*.qg3)|*.qg3|All Files|*.*"), MapsFolder};
    case FileKind::TerrainSet:
        return {QStringLiteral("Save Terrain Symbol Set"), QStringLiteral(".tst"),
                QStringLiteral("QEL 3 Terrain Symbol Set Files (*.tst)|*.tst|All Files|*.*"), SymbolSetsFolder};
    case FileKind::UnitSet:
        return {QStringLiteral("Save Unit Symbol Set"), QStringLiteral(".ust"),
                QStringLiteral("QEL 3 Symbol Set Files (*.ust)|*.ust|All Files|*.*"), SymbolSetsFolder};
    case FileKind::Game:
        return {QStringLiteral("Save QEL 3 Game"), QStringLiteral(".gme"),
                QStringLiteral("QEL 3 Game Files (*.gme)|*.gme|All Files|*.*"), GamesFolder};
    default: return {};
    }
}

}  // namespace

QString OpenFileDialog(FileKind kind)
{
    const DialogForm f = OpenForm(kind);
    return Dialogs::OpenFile(f.title, f.filter, f.folder, f.ext);
}

QString SaveFileDialog(FileKind kind, const QString& initialName, const QString& folder)
{
    const DialogForm f = SaveForm(kind);
    // A non-empty folder argument overrides the kind's usual folder.
    return Dialogs::SaveFile(f.title, f.filter, folder.isEmpty() ? f.folder : folder, initialName, f.ext);
}

bool IsDriveReady(const QString&)
{
    return true;
}

bool SafeFileExists(const QString& path)
{
    // Paths with wildcards are refused before the file is looked up.
    if (path.isEmpty() || path.contains(QLatin1Char('*')) || path.contains(QLatin1Char('?'))) return false;
    return IsDriveReady(path) && LocalFileExists(path);
}

QString GetAutoPreserveFolder(const QString& path)
{
    const QString local = ToLocalPath(ExtractFilePath(path) + QStringLiteral("QEL3 Auto Preserve"));
    // Only the last folder level is created (mkdir, not mkpath). The answer ends in "/", or is
    // empty when the folder is neither there nor creatable.
    if (QFileInfo(local).isDir() || QDir().mkdir(local)) return local + QLatin1Char('/');
    return QString();
}

namespace {

// The name a file takes in the auto-preserve folder: its own, or when a file of that name is
// there already, the first free "name (2).ext", "name (3).ext", ...: nothing there is replaced.
QString FreePreserveName(const QString& folder, const QString& fileName)
{
    QString target = folder + fileName;
    const QString stem = ChangeFileExt(fileName, QString());
    const QString ext = ExtractFileExt(fileName);
    // The number grows until the name is free; for example, with "map.qm3" and "map (2).qm3" both
    // taken, "map (3).qm3" is chosen.
    for (int n = 2; QFileInfo::exists(target); ++n) target = folder + stem + QStringLiteral(" (%1)").arg(n) + ext;
    return target;
}

}  // namespace

bool AutoPreserveFile(const QString& path)
{
    const QString folder = GetAutoPreserveFolder(path);
    if (folder.isEmpty()) {
        Dialogs::MessageBox(QStringLiteral("Warning"), kAutoPreserveMessage);
        return false;
    }
    const QString local = ToLocalPath(path);
    if (!IsRegularFile(local)) return false;
    // The original is removed only after a successful copy, so the file moves into the preserve
    // folder and a failed copy leaves it where it was.
    if (CopyFileContents(local, FreePreserveName(folder, ExtractFileName(local))) != 1) return false;
    QFile::remove(local);
    return true;
}

bool AutoPreserveSymbolSet(const QString& path)
{
    const QString folder = GetAutoPreserveFolder(path);
    if (folder.isEmpty()) {
        Dialogs::MessageBox(QStringLiteral("Warning"), kAutoPreserveMessage);
        return false;
    }
    if (!AutoPreserveFile(path)) return false;
    const QString base = ChangeFileExt(path, QString());
    // Nine sheets are tried, base-t1 to base-m3 with a ".BMP" extension. Missing sheets are
    // skipped, and failed sheet copies do not change the answer of true.
    for (int n = 1; n <= 3; ++n) {
        for (const char* kind : {"-t", "-u", "-m"}) {
            const QString sheet = ToLocalPath(base + QLatin1String(kind) + QString::number(n) + QStringLiteral(".BMP"));
            if (!IsRegularFile(sheet)) continue;
            const bool copied = CopyFileContents(sheet, FreePreserveName(folder, ExtractFileName(sheet))) == 1;
            if (copied && kind[1] == 'm') QFile::remove(sheet);  // the mask sheets move; the others stay
        }
    }
    return true;
}

// ---- dynamic arrays and integer lists ----------------------------------------------------------

int IndexOfInt(std::int32_t value, const std::vector<std::int32_t>& list)
{
    const auto it = std::find(list.begin(), list.end(), value);
    // Answers the index of the first occurrence, or -1 when the value is absent.
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void RemoveIntFromList(std::int32_t value, std::vector<std::int32_t>& list)
{
    const auto it = std::find(list.begin(), list.end(), value);
    // Only the first occurrence is removed.
    if (it != list.end()) list.erase(it);
}

std::int32_t IntListMax(const std::vector<std::int32_t>& list)
{
    // An empty list answers 0, the same as a list whose largest value is 0.
    return list.empty() ? 0 : *std::max_element(list.begin(), list.end());
}

std::int32_t IntListMin(const std::vector<std::int32_t>& list)
{
    return list.empty() ? 0 : *std::min_element(list.begin(), list.end());
}

void SortIntListAscending(std::vector<std::int32_t>& list)
{
    std::stable_sort(list.begin(), list.end());
}

void SortIntListWithCompanion(std::vector<std::int32_t>& companion, std::vector<std::int32_t>& keys, int flag)
{
    // Only the first min(sizes) entries take part. This is a selection sort, descending when flag
    // is 1 and ascending otherwise, with each companion entry moved along with its key. For
    // example, keys {3,1,2} with companion {10,20,30} ascending become keys {1,2,3} and companion
    // {20,30,10}.
    const std::size_t n = std::min(companion.size(), keys.size());
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t best = i;
        for (std::size_t j = i + 1; j < n; ++j)
            if (flag == 1 ? keys[j] > keys[best] : keys[j] < keys[best]) best = j;
        std::swap(keys[i], keys[best]);
        std::swap(companion[i], companion[best]);
    }
}

void RandomPermutation(int n, std::vector<std::int32_t>& out)
{
    out.clear();
    std::vector<std::int32_t> pool;
    for (int i = 0; i < n; ++i) pool.push_back(i);
    while (!pool.empty()) {
        // Each step removes a random remaining index, so every value 0..n-1 appears exactly once;
        // n of 0 or less gives an empty list. This relies on PlayRandom(size) answering an index
        // below size.
        const int k = PlayRandom(static_cast<int>(pool.size()));
        out.push_back(pool[static_cast<std::size_t>(k)]);
        pool.erase(pool.begin() + k);
    }
}
