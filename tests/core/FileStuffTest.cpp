/*
 * Exercises the file layer: CStream read and write streams over real files in the test program
 * folder, and the number and string encodings written through them. It also covers the whole-file
 * helpers (text lines, copy, backup, auto preserve, recursive lookup), the file dialogs chosen per
 * FileKind, and the colour and integer-list helpers. Written runs a writer on a fresh "wb" stream
 * and answers the committed bytes, while Reading stores given bytes and opens them with "rb", so
 * most checks compare byte arrays. Write streams replace their target only on a successful
 * CloseCStream. The Dialogs script queues answers and records each request, so no dialog window is
 * shown.
 */
#include "QelTest.h"
#include "WriteTargets.h"

#include "core/File_stuff.h"
#include "core/Hand_off.h"
#include "core/Memory_stream.h"
#include "core/Gen_colors.h"
#include "core/Program_folders.h"
#include "platform/Dialogs.h"
#include "platform/Random.h"
#include "platform/SafeFile.h"
#include "state/Edition.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <tuple>


namespace {

// Builds a path inside the test program folder. ProgramDir() ends in a separator, so a bare name
// can be appended to it.
QString P(const QString& name) { return QelTest::ProgramDir() + name; }

// Each int keeps only its low 8 bits through the char cast, so bytes 0..255 can be listed as plain
// numbers.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values) b.append(static_cast<char>(v));
    return b;
}

// Runs the writer on a fresh "wb" stream and answers the bytes of the committed file.
template <typename F>
QByteArray Written(F writer)
{
    // Every call reuses out.bin, and its bytes are read only after CloseCStream, since a write
    // stream reaches its target at close.
    const QString path = P("out.bin");
    CStream* s = OpenCStream(path, "wb");
    EXPECT_NE(s, nullptr);
    // A failed open is reported above and answers an empty array, so the writer is never handed a
    // null stream.
    if (!s) return {};
    writer(s);
    EXPECT_TRUE(CloseCStream(s));
    return QelTest::ReadAll(path);
}

// Opens a read stream over the given bytes.
CStream* Reading(const QByteArray& bytes)
{
    const QString path = P("in.bin");
    EXPECT_TRUE(QelTest::WriteAll(path, bytes));
    // The caller owns the stream and must close it. The result is null when the open fails.
    return OpenCStream(path, "rb");
}

void MakeFolder(const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }

// Restores the global Edition when the scope ends, including when an ASSERT returns early.
struct EditionGuard {
    std::int8_t saved = Edition;
    ~EditionGuard() { Edition = saved; }
};

}  // namespace

// ---- number and string layouts -------------------------------------------------------------

TEST(FileStuff, Base250NumbersWrapAndRoundTrip)
{
    // Base 250 writes a 16-bit value as two bytes hi, lo with value = hi*250 + lo. 63999 = 255*250
    // + 249 is the largest value whose lo stays below 250.
    EXPECT_EQ(Written([](CStream* s) { WriteUInt16B250(s, 63999); }), Bytes({255, 249}));
    // What the reader can give past 63999 (a low digit of 250..255) is written back as it was read;
    // further up hi wraps.
    EXPECT_EQ(Written([](CStream* s) { WriteUInt16B250(s, 64000); }), Bytes({255, 250}));
    // For 64000..64005 hi stays 255 and lo runs 250..255. At 64006 the bytes match hi = 256 cut to
    // its low byte 0, with lo = 6.
    EXPECT_EQ(Written([](CStream* s) { WriteUInt16B250(s, 64005); }), Bytes({255, 255}));
    EXPECT_EQ(Written([](CStream* s) { WriteUInt16B250(s, 64006); }), Bytes({0, 6}));
    // 251 = 1*250 + 1.
    EXPECT_EQ(Written([](CStream* s) { WriteUInt16B250(s, 251); }), Bytes({1, 1}));

    // Each byte run is read twice from the start. The two-byte reader uses the first two bytes;
    // the four-byte reader weights the bytes 250^3, 250^2, 250 and 1 (15625000, 62500, 250, 1).
    // For example 0, 1, 0, 7 gives 62500 + 7 = 62507. Digits above 249 are not rejected.
    struct { QByteArray bytes; std::uint32_t two, four; } cases[] = {
        {Bytes({1, 0, 0, 0}), 250, 15625000},
        {Bytes({0, 0, 1, 0}), 0, 250},
        {Bytes({0, 1, 0, 7}), 1, 62507},
        {Bytes({255, 255, 255, 255}), 255 * 250 + 255, 255u * 15625000u + 255u * 62500u + 255u * 250u + 255u},
    };
    for (const auto& c : cases) {
        CStream* s = Reading(c.bytes);
        ASSERT_NE(s, nullptr);
        // With all bytes 255, the two-byte read gives 255*250 + 255 = 64005, above 63999.
        EXPECT_EQ(static_cast<std::uint32_t>(ReadUInt16B250(s)), c.two);
        // Seeking to 0 lets the same bytes be read again in the four-byte form.
        SeekCStream(s, 0);
        EXPECT_EQ(ReadUInt32B250(s), c.four);
        EXPECT_FALSE(StreamFailed(s));
        CloseCStream(s);
    }

    // Writes every seventh value below 64006, then 64005 itself. Reading back must reproduce each
    // one in order and end exactly at the last byte.
    const QByteArray all = Written([](CStream* s) {
        for (int v = 0; v < 64006; v += 7) WriteUInt16B250(s, v);
        WriteUInt16B250(s, 64005);
    });
    CStream* s = Reading(all);
    for (int v = 0; v < 64006; v += 7) ASSERT_EQ(ReadUInt16B250(s), v);
    ASSERT_EQ(ReadUInt16B250(s), 64005);
    EXPECT_FALSE(StreamFailed(s));
    EXPECT_EQ(StreamBytesLeft(s), 0);
    CloseCStream(s);
}

TEST(FileStuff, BigEndian32KeepsTheSign)
{
    // -1 comes out as its two's-complement bytes, all 0xFF, high byte first.
    EXPECT_EQ(Written([](CStream* s) { WriteUInt32BE(s, -1); }), Bytes({0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Written([](CStream* s) { WriteUInt32BE(s, 0x01020304); }), Bytes({1, 2, 3, 4}));
    // The twelve bytes are three big-endian words: 0xFFFFFFFF (-1 as int32), 0x80000000
    // (INT32_MIN), and 0x0000F618 = 63000.
    CStream* s = Reading(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0, 0, 0, 0, 0, 0xF6, 0x18}));
    EXPECT_EQ(static_cast<std::int32_t>(ReadUInt32BE(s)), -1);
    EXPECT_EQ(static_cast<std::int32_t>(ReadUInt32BE(s)), INT32_MIN);
    EXPECT_EQ(ReadUInt32BE(s), 63000u);
    EXPECT_FALSE(StreamFailed(s));
    CloseCStream(s);
}

TEST(FileStuff, StringsKeepTheLow8BitsAndTheirLimits)
{
    // An empty string is written as just its terminating 0 byte.
    EXPECT_EQ(Written([](CStream* s) { WriteStringBytes(s, ""); }), Bytes({0}));
    // A limit of 3 keeps three characters and still adds the 0. A limit of -1 means no limit.
    EXPECT_EQ(Written([](CStream* s) { WriteStringBytes(s, "ABCDE", 3); }), QByteArray("ABC", 4));
    EXPECT_EQ(Written([](CStream* s) { WriteStringBytes(s, "ABCDE", -1); }), QByteArray("ABCDE", 6));
    // A character outside Latin-1 makes the whole string UTF-8.
    EXPECT_EQ(Written([](CStream* s) { WriteStringBytes(s, QString(QChar(0xE9)) + QChar(0x1234)); }),
              Bytes({0xC3, 0xA9, 0xE1, 0x88, 0xB4, 0}));
    // WriteCString writes "AB" and one 0 for the text with an embedded zero. With a limit of 2 it
    // writes exactly two bytes and no terminator.
    EXPECT_EQ(Written([](CStream* s) { WriteCString(s, "AB\0CD", -1); }), QByteArray("AB", 3));
    EXPECT_EQ(Written([](CStream* s) { WriteCString(s, "ABCD", 2); }), QByteArray("AB"));

    // Bytes 128..255 come back as the characters of those codes.
    CStream* s = Reading(QByteArray("x\xE9\xFFy\0ABCDEFG\0HI\0ABCDEFG\0", 24));
    // The first string's bytes x, 0xE9, 0xFF, y are not valid UTF-8, so each high byte becomes the
    // character of the same code.
    const QString first = ReadCString(s);
    ASSERT_EQ(first.size(), 4);
    EXPECT_EQ(first.at(1).unicode(), 0xE9);
    EXPECT_EQ(first.at(2).unicode(), 0xFF);
    EXPECT_EQ(ReadCString(s, 5), "ABCDE");  // keeps the limit, the rest up to the 0 is passed over
    EXPECT_EQ(ReadCString(s), "HI");
    EXPECT_EQ(ReadFixedCString(s, 5), "ABCDE");   // a fixed field ends at its limit
    // After the fixed five-byte field the reader stands on "FG", the rest of that same string, so
    // the fixed read did not skip to the 0.
    EXPECT_EQ(ReadCString(s), "FG");
    EXPECT_FALSE(StreamFailed(s));
    CloseCStream(s);

    // A string longer than the file limit keeps 30,000 bytes; what follows it reads in place.
    s = Reading(QByteArray(30005, 'x') + QByteArray("\0z\0", 3));
    // 30005 bytes exceed the 30000 limit. The reader keeps 30000 and passes the other 5 and the 0,
    // reaching position 30006 where "z" begins.
    EXPECT_EQ(ReadCString(s, -1).size(), 30000);
    EXPECT_EQ(StreamPosition(s), 30006);
    EXPECT_EQ(ReadCString(s), "z");
    EXPECT_FALSE(StreamFailed(s));
    CloseCStream(s);
}

// Strings are Latin-1 when every character fits (the bytes of such files do not change), else
// UTF-8; bytes that are valid UTF-8 with a multi-byte sequence read back as UTF-8, all others
// as Latin-1. The same rule for strings, text lines and raw-handle strings.
TEST(FileStuff, StringsOutsideLatin1RoundTripAsUtf8)
{
    // Each case gives a text and its exact bytes. Four readers and writers are checked against
    // them: the stream writer, FileStringBytes, ReadCString and ReadTextFileLines.
    struct Case {
        const char* what;
        QString text;
        QByteArray bytes;   // as written, without the 0 byte
    };
    const std::vector<Case> cases = {
        {"plain", QStringLiteral("Maps/Coast"), QByteArray("Maps/Coast")},
        {"latin-1", QString::fromLatin1("Caf\xe9 \xff"), QByteArray("Caf\xe9 \xff")},
        {"polish", QString::fromUtf8("/home/\xc5\x81ukasz/Maps/"), QByteArray("/home/\xc5\x81ukasz/Maps/")},
        {"cyrillic", QString::fromUtf8("\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0"),
         QByteArray("\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0")},
        {"mixed", QString::fromUtf8("\xc3\xa9\xe2\x82\xac"), QByteArray("\xc3\xa9\xe2\x82\xac")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // "latin-1" writes one byte per character. "mixed" holds é, which alone would fit Latin-1,
        // but its euro sign forces the whole string into UTF-8.
        EXPECT_EQ(Written([&](CStream* s) { WriteStringBytes(s, c.text); }), c.bytes + QByteArray(1, '\0'));
        EXPECT_EQ(FileStringBytes(c.text), c.bytes);
        CStream* s = Reading(c.bytes + QByteArray(1, '\0'));
        EXPECT_EQ(ReadCString(s), c.text);
        CloseCStream(s);
        ASSERT_TRUE(QelTest::WriteAll(P("lines.txt"), c.bytes + "\n"));
        QStringList lines;
        ReadTextFileLines(P("lines.txt"), lines);
        ASSERT_EQ(lines.size(), 1);
        // ReadTextFileLines keeps each line's newline, so the expected line is the text plus "\n".
        EXPECT_EQ(lines[0], c.text + "\n");
    }
    // Bytes that are not valid UTF-8 are Latin-1.
    EXPECT_EQ(FileStringFromBytes(QByteArray("\xc3\x28")), QString::fromLatin1("\xc3\x28"));
    EXPECT_EQ(FileStringFromBytes(QByteArray("\xe2\x82")), QString::fromLatin1("\xe2\x82"));
    // A valid two-byte sequence reads as the single character U+00E9.
    EXPECT_EQ(FileStringFromBytes(QByteArray("\xc3\xa9")), QString(QChar(0xE9)));
}

// No string of any file holds a 0 byte: a text is written up to its first 0 character, by every
// string writer, so that the fields after it stay where a reader looks for them.
TEST(FileStuff, StringsEndAtTheirFirstZero)
{
    const struct {
        const char* what;
        QString text;
        QByteArray bytes;   // as written, without the 0 byte
    } cases[] = {
        {"zero first", QString(QChar(0)) + "after", QByteArray()},
        {"latin-1", QString::fromLatin1("Caf\xe9") + QChar(0) + "x" + QChar(0), QByteArray("Caf\xe9")},
        {"utf-8", QString::fromUtf8("\xc5\x81\xc3\xb3") + QChar(0) + QString::fromUtf8("\xd0\x9c"), QByteArray("\xc5\x81\xc3\xb3")},
        {"zero last", QStringLiteral("HI") + QChar(0) + QChar(0), QByteArray("HI")},
    };
    // FileStringBytes, the stream writer, AppendFileString, FitFileString and BuilderExitBytes
    // must all cut at the first 0 character and drop whatever follows it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FileStringBytes(c.text), c.bytes);
        EXPECT_EQ(Written([&](CStream* s) { WriteStringBytes(s, c.text); }), c.bytes + QByteArray(1, '\0'));
        QByteArray appended("x");
        AppendFileString(appended, c.text);
        EXPECT_EQ(appended, "x" + c.bytes + QByteArray(1, '\0'));
        // FitFileString answers the string that a reader would get back from the cut bytes.
        EXPECT_EQ(FitFileString(c.text), FileStringFromBytes(c.bytes));
        // BuilderExitBytes follows the cut text with the four bytes 0, "\r", "\r", "\n".
        EXPECT_EQ(BuilderExitBytes(c.text), c.bytes + QByteArray("\0\r\r\n", 4));
    }
    // Latin-1 bytes that look like UTF-8 continuation bytes are not taken for them after a cut.
    EXPECT_EQ(FileStringBytes(QString::fromLatin1("ab\xbf\xbf") + QChar(0), 3), QByteArray("ab\xbf"));
}

TEST(FileStuff, ReadsPastTheEndSetTheErrorState)
{
    // Each case gives fewer bytes than its read needs. The read returns what it can: -1 for a
    // byte, 0 for numbers, the three A's of an unterminated string, or 3 of 8 for a block. It also
    // sets the failed state.
    struct { const char* what; int bytes; std::function<void(CStream*)> read; } cases[] = {
        {"byte", 0, [](CStream* s) { EXPECT_EQ(ReadByte(s), -1); }},
        {"BE32", 3, [](CStream* s) { EXPECT_EQ(ReadUInt32BE(s), 0u); }},
        {"B250 two", 1, [](CStream* s) { EXPECT_EQ(ReadUInt16B250(s), 0); }},
        {"B250 four", 2, [](CStream* s) { EXPECT_EQ(ReadUInt32B250(s), 0u); }},
        {"string", 3, [](CStream* s) { EXPECT_EQ(ReadCString(s), "AAA"); }},
        {"block", 3, [](CStream* s) { char b[8]; EXPECT_EQ(ReadBytes(s, b, 8), 3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CStream* s = Reading(QByteArray(c.bytes, 'A'));
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(StreamFailed(s));
        c.read(s);
        EXPECT_TRUE(StreamFailed(s));
        // A further read after the failure also answers -1.
        EXPECT_EQ(ReadByte(s), -1);
        EXPECT_TRUE(StreamFailed(s));  // stays set
        CloseCStream(s);
    }
    // Reading exactly to the end is no failure.
    CStream* s = Reading(Bytes({0, 0, 0, 5}));
    EXPECT_EQ(ReadUInt32BE(s), 5u);
    EXPECT_EQ(StreamBytesLeft(s), 0);
    EXPECT_FALSE(StreamFailed(s));
    CloseCStream(s);
    // A null stream counts as failed.
    EXPECT_TRUE(StreamFailed(nullptr));
}

TEST(FileStuff, LargeFilesStreamAcrossBuffersWithSeekAndPosition)
{
    // The file is 3 MiB plus 17 bytes in a pattern where neighbouring bytes differ. The i/251 term
    // keeps the pattern from repeating every 256 bytes, so a byte read from the wrong place shows
    // as a mismatch.
    QByteArray big(3 * 1024 * 1024 + 17, '\0');
    for (int i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    // Single-byte writes, one 2 MiB block write and single-byte writes again meet at offset 1000
    // and after the block, so each write path must continue where the other stopped.
    const QByteArray copy = Written([&](CStream* s) {
        for (int i = 0; i < 1000; ++i) WriteByte(s, static_cast<unsigned char>(big[i]));
        WriteBytes(s, big.constData() + 1000, 2 * 1024 * 1024);
        for (int i = 1000 + 2 * 1024 * 1024; i < big.size(); ++i) WriteByte(s, static_cast<unsigned char>(big[i]));
        EXPECT_EQ(StreamPosition(s), big.size());
    });
    ASSERT_EQ(copy, big);

    CStream* s = Reading(big);
    EXPECT_EQ(StreamBytesLeft(s), big.size());
    bool same = true;
    // Reads all bytes one at a time. The && keeps the result false from the first mismatch onward.
    for (int i = 0; i < big.size(); ++i) same = same && ReadByte(s) == static_cast<unsigned char>(big[i]);
    EXPECT_TRUE(same);
    EXPECT_FALSE(StreamFailed(s));
    // After streaming to the end, a seek back near the start and one to two bytes before the end
    // must each set the position and the bytes left.
    ASSERT_TRUE(SeekCStream(s, 5));
    EXPECT_EQ(ReadByte(s), static_cast<unsigned char>(big[5]));
    ASSERT_TRUE(SeekCStream(s, big.size() - 2));
    EXPECT_EQ(StreamPosition(s), big.size() - 2);
    EXPECT_EQ(StreamBytesLeft(s), 2);
    CloseCStream(s);
}

// A memory stream holds exactly what a file stream writes, across many buffers' worth of bytes,
// small writes and large ones alike; a read stream is no memory stream.
TEST(FileStuff, AMemoryStreamHoldsWhatAFileStreamWrites)
{
    QByteArray big(300 * 1024 + 5, '\0');
    for (int i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 13 + i / 509) & 0xFF);
    // The same writer runs once on a file stream and once on a memory stream. It writes 70000
    // single bytes, a big-endian -123456789, a 200 KiB block, the rest byte by byte, and finally
    // base-250 63999.
    const auto writer = [&](CStream* s) {
        for (int i = 0; i < 70000; ++i) WriteByte(s, static_cast<unsigned char>(big[i]));
        WriteUInt32BE(s, -123456789);
        WriteBytes(s, big.constData() + 70000, 200 * 1024);
        for (int i = 70000 + 200 * 1024; i < big.size(); ++i) WriteByte(s, static_cast<unsigned char>(big[i]));
        WriteUInt16B250(s, 63999);
    };
    const QByteArray file = Written(writer);
    CStream* m = OpenMemoryCStream();
    ASSERT_NE(m, nullptr);
    writer(m);
    EXPECT_EQ(StreamPosition(m), file.size());
    std::vector<std::uint8_t> bytes;
    // CloseMemoryCStream closes the memory stream and hands out its bytes through the vector.
    ASSERT_TRUE(CloseMemoryCStream(m, bytes));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())), file);

    CStream* r = Reading(file);
    // Given a read stream it answers false and clears the vector, which still held the memory
    // stream's bytes.
    EXPECT_FALSE(CloseMemoryCStream(r, bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST(FileStuff, StreamsOpenOnlyWhatTheyCan)
{
    // Open answers null for a missing file, for a write into a missing folder, for a folder, and
    // for mode "ab".
    EXPECT_EQ(OpenCStream(P("missing.bin"), "rb"), nullptr);
    EXPECT_EQ(OpenCStream(P("no folder/x.bin"), "wb"), nullptr);
    EXPECT_EQ(OpenCStream(QelTest::ProgramDir(), "rb"), nullptr);  // a folder
    EXPECT_EQ(OpenCStream(P("x.bin"), "ab"), nullptr);
    EXPECT_FALSE(CloseCStream(nullptr));

    // Stored names are Windows-style and may differ in case.
    MakeFolder(P("Maps"));
    ASSERT_TRUE(QelTest::WriteAll(P("Maps/Big.QM3"), "Q"));
    // Backslash separators and a different case still find Maps/Big.QM3.
    CStream* s = OpenCStream(QelTest::ProgramDir() + "maps\\big.qm3", "rb");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(ReadByte(s), 'Q');
    CloseCStream(s);
}

TEST(FileStuff, WriteStreamsReplaceTheTargetOnlyOnASuccessfulClose)
{
    const QString path = P("map.qm3");
    ASSERT_TRUE(QelTest::WriteAll(path, "old"));

    CStream* s = OpenCStream(path, "wb");
    ASSERT_NE(s, nullptr);
    WriteStringBytes(s, "new");
    // The written bytes do not reach the target before the close, so the old content is still
    // there.
    EXPECT_EQ(QelTest::ReadAll(path), QByteArray("old"));
    AbandonCStream(s);  // a writer that stops early
    EXPECT_EQ(QelTest::ReadAll(path), QByteArray("old"));

    s = OpenCStream(path, "wb");
    ASSERT_NE(s, nullptr);
    WriteStringBytes(s, "new");
    // The test hook makes the commit fail, so the close answers false and the target keeps "old".
    SetSafeFileCommitFailureForTests(true);
    EXPECT_FALSE(CloseCStream(s));
    SetSafeFileCommitFailureForTests(false);
    EXPECT_EQ(QelTest::ReadAll(path), QByteArray("old"));

    // A read on a write stream is a failure too, and the close then reports it.
    s = OpenCStream(path, "wb");
    WriteByte(s, 1);
    EXPECT_EQ(ReadByte(s), -1);
    EXPECT_TRUE(StreamFailed(s));
    EXPECT_FALSE(CloseCStream(s));
    EXPECT_EQ(QelTest::ReadAll(path), QByteArray("old"));
    // None of the three failed writes leaves another file behind; the folder holds only map.qm3.
    EXPECT_EQ(QDir(QelTest::ProgramDir()).entryList(QDir::Files | QDir::Hidden), QStringList{"map.qm3"});
}

TEST(FileStuff, RawHandleReads)
{
    // The raw bytes hold three values. Bytes 1, 0 are base-250 250, the next four are big-endian
    // -2, and "AB" ends at its 0. Then "C" is read with a limit of 1, leaving the single byte 7.
    ASSERT_TRUE(QelTest::WriteAll(P("legacy.map"), Bytes({1, 0, 0xFF, 0xFF, 0xFF, 0xFE, 'A', 'B', 0, 'C', 7})));
    // Opened by an upper-case name although the file is lower-case, so raw handles match names
    // regardless of case.
    const int fd = OpenRawHandle(P("LEGACY.MAP"));
    ASSERT_GE(fd, 0);
    bool eof = false;
    EXPECT_EQ(ReadUInt16B250Fd(fd, &eof), 250);
    EXPECT_EQ(static_cast<std::int32_t>(ReadUInt32BEFd(fd, &eof)), -2);
    EXPECT_EQ(ReadCStringFd(fd, -1, &eof), "AB");
    EXPECT_EQ(ReadCStringFd(fd, 1, &eof), "C");
    EXPECT_FALSE(eof);
    // A two-byte read with one byte left answers 0 and sets eof.
    EXPECT_EQ(ReadUInt16B250Fd(fd, &eof), 0);  // one byte left
    EXPECT_TRUE(eof);
    EXPECT_EQ(ReadByteFd(fd), -1);
    CloseRawHandle(fd);
    // A missing file answers -1 instead of a handle.
    EXPECT_EQ(OpenRawHandle(P("none.map")), -1);
}

// ---- file operations -------------------------------------------------------------------------

TEST(FileStuff, TextLinesInPiecesOfAtMost1023Bytes)
{
    // Lines keep their line ends, and a line longer than 1023 bytes is split into 1023-byte
    // pieces. So 1023 x's and "\n" give two entries, and 2100 bytes give 1023, 1023 and 54.
    struct { QByteArray file; QStringList lines; } cases[] = {
        {"", {}},
        {"one\ntwo\n", {"one\n", "two\n"}},  // the last line once
        {"a\r\n\nb", {"a\r\n", "\n", "b"}},
        {QByteArray(1023, 'x') + "\n", {QString(1023, 'x'), "\n"}},
        {QByteArray(2100, 'y'), {QString(1023, 'y'), QString(1023, 'y'), QString(54, 'y')}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(QelTest::WriteAll(P("t.txt"), c.file));
        // The list starts with a stale entry to show that the reader replaces the list instead of
        // appending to it.
        QStringList lines{"stale"};
        EXPECT_TRUE(ReadTextFileLines(P("t.txt"), lines));
        EXPECT_EQ(lines, c.lines);
    }
    QStringList lines{"stale"};
    // A missing file answers false and still empties the list.
    EXPECT_FALSE(ReadTextFileLines(P("none.txt"), lines));
    EXPECT_TRUE(lines.isEmpty());
}

TEST(FileStuff, SizeAndCopy)
{
    // Only the last byte differs, so a copy that loses the tail fails the comparison.
    QByteArray data(150000, 'c');
    data[149999] = 'z';
    ASSERT_TRUE(QelTest::WriteAll(P("src.bin"), data));
    EXPECT_EQ(FileSizeOf(P("src.bin")), 150000);
    EXPECT_EQ(FileSizeOf(P("none.bin")), -1);

    ASSERT_TRUE(QelTest::WriteAll(P("dst.bin"), QByteArray(200000, 'o')));  // longer: replaced whole
    // CopyFileContents answers 1 on success and -1 on failure. A missing source creates no
    // destination file.
    EXPECT_EQ(CopyFileContents(P("src.bin"), P("dst.bin")), 1);
    EXPECT_EQ(QelTest::ReadAll(P("dst.bin")), data);
    EXPECT_EQ(CopyFileContents(P("none.bin"), P("dst2.bin")), -1);
    EXPECT_FALSE(QFile::exists(P("dst2.bin")));
    EXPECT_EQ(CopyFileContents(P("src.bin"), P("no folder/dst.bin")), -1);
    EXPECT_EQ(CopyFileContents(P("src.bin"), P("src.bin")), 1);  // onto itself: unchanged
    EXPECT_EQ(QelTest::ReadAll(P("src.bin")), data);
}

TEST(FileStuff, ReplayTransfers)
{
    ASSERT_TRUE(QelTest::WriteAll(P("replay.dat"), "REPLAY"));
    CStream* out = OpenCStream(P("game.gme"), "wb");
    WriteStringBytes(out, "G");
    EXPECT_TRUE(AppendFileToStream(P("replay.dat"), out));
    EXPECT_TRUE(CloseCStream(out));
    // AppendFileToStream copies the whole file after what the stream already holds, "G" and its 0,
    // giving 8 bytes.
    EXPECT_EQ(QelTest::ReadAll(P("game.gme")), QByteArray("G\0REPLAY", 8));

    CStream* in = OpenCStream(P("game.gme"), "rb");
    EXPECT_EQ(ReadCString(in), "G");
    // StreamToFile writes the rest of the read stream, from after "G", into start.dat. Reaching
    // the end does not fail the stream.
    EXPECT_TRUE(StreamToFile(in, P("start.dat")));
    EXPECT_FALSE(StreamFailed(in));
    CloseCStream(in);
    EXPECT_EQ(QelTest::ReadAll(P("start.dat")), QByteArray("REPLAY"));

    // Two message answers are queued, one for each failure below: the null destination stream and
    // the missing source file.
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    EXPECT_FALSE(AppendFileToStream(P("replay.dat"), nullptr));
    out = OpenCStream(P("g2.gme"), "wb");
    EXPECT_FALSE(AppendFileToStream(P("none.dat"), out));
    // Abandoned, so g2.gme is never committed.
    AbandonCStream(out);
    ASSERT_EQ(Dialogs::Asked().size(), 2u);
    EXPECT_EQ(Dialogs::Asked()[0].text, "Dest file pointer is not valid.");
    EXPECT_EQ(Dialogs::Asked()[1].text, "Error ");
    EXPECT_FALSE(StreamToFile(nullptr, P("x.dat")));
}

TEST(FileStuff, MakeBackupKeepsTheOldFileAndRestoresItOnFailure)
{
    const QString path = P("sheet-t1.BMP");
    EXPECT_TRUE(MakeBackup(path));  // no file yet: just an empty one
    EXPECT_EQ(QFile(path).size(), 0);
    EXPECT_FALSE(QFile::exists(P("sheet-t1.bak")));

    ASSERT_TRUE(QelTest::WriteAll(path, "picture"));
    ASSERT_TRUE(QelTest::WriteAll(P("sheet-t1.bak"), "older"));
    // The existing .bak is replaced by the current content, and an empty file takes the original
    // name.
    EXPECT_TRUE(MakeBackup(path));
    EXPECT_EQ(QelTest::ReadAll(P("sheet-t1.bak")), QByteArray("picture"));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFile(path).size(), 0);

    ASSERT_TRUE(QelTest::WriteAll(path, "second"));
    SetSafeFileCommitFailureForTests(true);
    // With the commit failing, MakeBackup answers false, puts the file back under its own name and
    // leaves no .bak.
    EXPECT_FALSE(MakeBackup(path));
    SetSafeFileCommitFailureForTests(false);
    EXPECT_EQ(QelTest::ReadAll(path), QByteArray("second"));  // moved back
    EXPECT_FALSE(QFile::exists(P("sheet-t1.bak")));

    // A file that already carries the backup name is never deleted for its own backup.
    ASSERT_TRUE(QelTest::WriteAll(P("x.bak"), "keep"));
    EXPECT_FALSE(MakeBackup(P("x.bak")));
    EXPECT_EQ(QelTest::ReadAll(P("x.bak")), QByteArray("keep"));
}

TEST(FileStuff, MakeBackupLeavesReadOnlyFilesAndBacksUpWhatALinkNames)
{
    using QelTest::Target;
    // For each target kind, MakeWriteTarget sets up the path and answers the real file that holds
    // the content, which for a link is not the path itself.
    for (const QelTest::TargetCase& c : QelTest::kTargetCases) {
        SCOPED_TRACE(c.name);
        const QString path = P("sheet-t1.BMP");
        const QString file = QelTest::MakeWriteTarget(path, c.kind, "picture");
        ASSERT_FALSE(file.isEmpty());
        const QString bak = ChangeFileExt(file, ".bak");
        // Only a dangling link has no old file, so its backup is empty and the new file gets the
        // mode a fresh file would have.
        const bool had = c.kind != Target::Dangling;
        const int mode = had ? QelTest::FileMode(file) : QelTest::NewFileMode();

        // A refused target is left as it was, with its content and its 0444 mode.
        if (QelTest::IsRefusedTarget(c.kind)) {
            EXPECT_FALSE(MakeBackup(path));
            EXPECT_EQ(QelTest::ReadAll(file), QByteArray("picture"));
            EXPECT_EQ(QelTest::FileMode(file), 0444);
        } else {
            // The old picture goes to the ".bak" beside the file itself; an empty file of the old
            // mode takes its place, and the link stays.
            EXPECT_TRUE(MakeBackup(path));
            EXPECT_EQ(QFileInfo(file).size(), 0);
            EXPECT_EQ(QelTest::FileMode(file), mode);
            EXPECT_EQ(QelTest::ReadAll(bak), had ? QByteArray("picture") : QByteArray());
            // A sheet that could not be written: the old one comes back.
            RestoreBackup(path, had);
            EXPECT_EQ(QelTest::ReadAll(file), had ? QByteArray("picture") : QByteArray());
            EXPECT_EQ(QFile::exists(file), had);
        }
        // In every case no .bak remains, neither beside the real file nor beside the named path.
        EXPECT_FALSE(QFile::exists(bak));
        EXPECT_FALSE(QFile::exists(P("sheet-t1.bak")));
        // A link stays a link and is not replaced by a plain file.
        if (QelTest::IsLinkTarget(c.kind)) {
            EXPECT_TRUE(QelTest::LinkKept(path));
        }
    }
}

TEST(FileStuff, SharedFolderBesideTheProgramFolder)
{
    const QString cwd = QDir::currentPath();
    const QString root = QelTest::ProgramDir();

    // A program folder inside "zul shared test" answers that parent folder. Inside "apps" it
    // answers nothing until a sibling "zul SHARED" exists, which is then found despite its case.
    MakeFolder(root + "zul shared test/prog");
    ProgramFolder = root + "zul shared test/prog/";
    EXPECT_EQ(GetSharedFolder(), root + "zul shared test/");

    MakeFolder(root + "apps/prog");
    ProgramFolder = root + "apps/prog/";
    EXPECT_EQ(GetSharedFolder(), QString());
    MakeFolder(root + "apps/zul SHARED");
    EXPECT_EQ(GetSharedFolder(), root + "apps/zul SHARED/");

    // The root and an empty program folder answer an empty string.
    ProgramFolder = "/";
    EXPECT_EQ(GetSharedFolder(), QString());
    ProgramFolder = "";
    EXPECT_EQ(GetSharedFolder(), QString());
    // The lookup leaves the working directory as it was.
    EXPECT_EQ(QDir::currentPath(), cwd);
    ProgramFolder = root;
}

TEST(FileStuff, RecursiveLookupFindsMovedFiles)
{
    const QString root = QelTest::ProgramDir();
    MakeFolder(root + "a/deep");
    MakeFolder(root + "b");
    MakeFolder(root + "data/Maps");
    ASSERT_TRUE(QelTest::WriteAll(root + "x.qm3", "1"));
    ASSERT_TRUE(QelTest::WriteAll(root + "a/deep/Y.QM3", "2"));
    ASSERT_TRUE(QelTest::WriteAll(root + "b/y.qm3", "3"));
    ASSERT_TRUE(QelTest::WriteAll(root + "b/notes", "4"));
    ASSERT_TRUE(QelTest::WriteAll(root + "data/Maps/only here.gme", "5"));
    ASSERT_TRUE(QelTest::WriteAll(root + "b/Map [v2].qm3x", "6"));

    // Matches are appended, so "kept" stays first. "*.qm3" matches without regard to case, finds
    // files in subfolders, and skips the ".qm3x" file.
    QStringList found{"kept"};
    FindFilesRecursive(root + "*.qm3", found);
    EXPECT_EQ(found, (QStringList{"kept", root + "x.qm3", root + "a/deep/Y.QM3", root + "b/y.qm3"}));
    found.clear();
    FindFilesRecursive(root + "b\\*.*", found);  // "*.*" also matches names without a dot
    EXPECT_EQ(found, (QStringList{root + "b/Map [v2].qm3x", root + "b/notes", root + "b/y.qm3"}));
    found.clear();
    // "?" stands for exactly one character, and the upper-case extension still matches.
    FindFilesRecursive(root + "b/?.QM3", found);
    EXPECT_EQ(found, QStringList{root + "b/y.qm3"});
    found.clear();
    FindFilesRecursive(root + "b/*e*", found);
    EXPECT_EQ(found, QStringList{root + "b/notes"});
    EXPECT_EQ(FindFileInFolders("map [V2].qm3x"), root + "b/Map [v2].qm3x");  // brackets are no wildcard

    DataFolder = root + "data/";
    // Only the file name of the stored Windows path is used. Of the two y.qm3 files, the one under
    // a/deep is answered.
    EXPECT_EQ(FindFileInFolders("C:\\Old\\Place\\y.qm3"), root + "a/deep/Y.QM3");
    EXPECT_EQ(FindFileInFolders("only here.gme"), root + "data/Maps/only here.gme");
    DataFolder = root + "b/";  // the program folder is searched first
    EXPECT_EQ(FindFileInFolders("notes"), root + "b/notes");
    // A name found in no folder answers an empty string.
    EXPECT_EQ(FindFileInFolders("missing.qm3"), QString());
    DataFolder.clear();
}

TEST(FileStuff, SafeFileExistsRefusesWildcards)
{
    ASSERT_TRUE(QelTest::WriteAll(P("a.qm3"), "1"));
    EXPECT_TRUE(SafeFileExists(P("a.qm3")));
    EXPECT_TRUE(SafeFileExists(P("A.QM3")));
    // A name with "*" or "?" answers false even though a matching file exists. A folder also
    // answers false.
    EXPECT_FALSE(SafeFileExists(P("*.qm3")));
    EXPECT_FALSE(SafeFileExists(P("a.qm?")));
    EXPECT_FALSE(SafeFileExists(P("b.qm3")));
    EXPECT_FALSE(SafeFileExists(QelTest::ProgramDir()));
    // A drive-letter path is reported ready.
    EXPECT_TRUE(IsDriveReady("C:\\Maps\\a.qm3"));
}

TEST(FileStuff, AutoPreserveMovesLegacyFiles)
{
    MakeFolder(P("Maps"));
    ASSERT_TRUE(QelTest::WriteAll(P("Maps/old.MAP"), "legacy"));
    const QString folder = GetAutoPreserveFolder(P("Maps/old.MAP"));
    // The preserve folder is created beside the file, and a second call finds the existing folder.
    EXPECT_EQ(folder, P("Maps/QEL3 Auto Preserve/"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(GetAutoPreserveFolder(P("Maps/old.MAP")), folder);  // already there

    // The legacy file is moved, not copied. A second call finds nothing to move and answers false.
    EXPECT_TRUE(AutoPreserveFile(P("Maps/old.MAP")));
    EXPECT_FALSE(QFile::exists(P("Maps/old.MAP")));
    EXPECT_EQ(QelTest::ReadAll(folder + "old.MAP"), QByteArray("legacy"));
    EXPECT_FALSE(AutoPreserveFile(P("Maps/old.MAP")));  // gone: nothing to move

    // A legacy set: the set file moves, the sheets are copied, the mask sheets move.
    ASSERT_TRUE(QelTest::WriteAll(P("Maps/terrain.set"), "set"));
    for (const char* s : {"terrain-t1.BMP", "terrain-u1.BMP", "terrain-m1.BMP", "terrain-t3.BMP", "terrain-m2.bmp"})
        ASSERT_TRUE(QelTest::WriteAll(P("Maps/") + s, s));
    // The set file and the "-m" mask sheets leave the Maps folder. The "-t" and "-u" sheets are
    // copied and stay.
    EXPECT_TRUE(AutoPreserveSymbolSet(P("Maps/terrain.set")));
    EXPECT_FALSE(QFile::exists(P("Maps/terrain.set")));
    for (const char* s : {"terrain.set", "terrain-t1.BMP", "terrain-u1.BMP", "terrain-m1.BMP", "terrain-t3.BMP",
                          "terrain-m2.bmp"})
        EXPECT_TRUE(QFile::exists(folder + s)) << s;
    EXPECT_TRUE(QFile::exists(P("Maps/terrain-t1.BMP")));
    EXPECT_TRUE(QFile::exists(P("Maps/terrain-u1.BMP")));
    EXPECT_TRUE(QFile::exists(P("Maps/terrain-t3.BMP")));
    EXPECT_FALSE(QFile::exists(P("Maps/terrain-m1.BMP")));
    EXPECT_FALSE(QFile::exists(P("Maps/terrain-m2.bmp")));

    // A folder that cannot be created: the warning, and nothing moves.
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    // One answer is queued per failing call below. Each call finds no folder it can use and shows
    // the same warning.
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    EXPECT_FALSE(AutoPreserveFile(P("gone/deeper/x.map")));
    EXPECT_FALSE(AutoPreserveSymbolSet(P("gone/deeper/x.set")));
    ASSERT_EQ(Dialogs::Asked().size(), 2u);
    for (const auto& r : Dialogs::Asked()) {
        EXPECT_EQ(r.kind, Dialogs::Kind::Message);
        EXPECT_EQ(r.text, "Warning. Could not find or create auto preserve directory.");
    }
}

TEST(FileStuff, DialogsByKind)
{
    // The guard restores Edition; the folder globals set here are cleared by hand at the end.
    EditionGuard guard;
    Edition = 1;
    MapsFolder = "/m/";
    SymbolSetsFolder = "/s/";
    DataFolder = "/d/";
    GamesFolder = "/g/";
    const QString maps1 = "QEL 3 Map Files (*.qm3)|*.qm3|QEL Map Files (*.map)|*.map|All Files|*.*";
    const QString maps2 = "QEL 3 Map Files (*.qm3)|*.qm3|All Files|*.*";
    // Each row gives the FileKind and the title, default extension, filter ("description|pattern"
    // pairs joined by "|") and start folder the dialog must be asked with.
    struct Form { FileKind kind; const char* title; const char* ext; QString filter; const char* folder; };
    // The last row, value 11, is past the listed kinds; it asks with empty fields but still
    // answers the queued choice.
    const Form opens[] = {
        {FileKind::Map, "Open Map", ".qm3", maps1, "/m/"},
        {FileKind::Tile, "Open Tile", ".qm3", maps2, "/d/Tilewright/Tiles/"},
        {FileKind::LegacySymbolSet, "Open Symbol Set", ".set", "QEL 2 Symbol Set Files (*.set)|*.set|All Files|*.*", "/s/"},
        {FileKind::Image, "Open Image", ".bmp", "BMP Files (*.bmp)|*.bmp|All Files|*.*", "/d/"},
        {FileKind::TileMapSource, "Open UvoMap Source File", ".qg3", "UvoMap Source Files (*.qg3)|*.qg3|All Files|*.*", "/m/"},
        {FileKind::TerrainSet, "Open Terrain Symbol Set", ".tst", "QEL 3 Terrain Symbol Sets (*.tst)|*.tst|All Files|*.*", "/s/"},
        {FileKind::UnitSet, "Open Unit Symbol Set", ".ust", "QEL 3 Unit Symbol Sets (*.ust)|*.ust|All Files|*.*", "/s/"},
        {FileKind::Game, "Open QEL3 Game", ".gme", "QEL 3 Games (*.gme)|*.gme|QEL 2 Games|*.ops|All Files|*.*", "/g/"},
        {FileKind::UnitOrLegacySet, "Open Unit Symbol Set", ".ust", "QEL 3 Unit Symbol Sets (*.ust)|*.ust|QEL2 Symbol Sets (*.set)|*.set",
         "/s/"},
        {FileKind::AnyImage, "Open Image", ".bmp", "Images (*.bmp)|*.bmp|PNG File (*.png)|*.png|JPG File (*.jpg)|*.jpg", "/s/"},
        {static_cast<FileKind>(11), "", "", "", ""},
    };
    for (const Form& f : opens) {
        SCOPED_TRACE(static_cast<int>(f.kind));
        Dialogs::ResetScript();
        Dialogs::QueueOpen("/chosen.x");
        EXPECT_EQ(OpenFileDialog(f.kind), "/chosen.x");
        ASSERT_EQ(Dialogs::Asked().size(), 1u);
        const Dialogs::Request& r = Dialogs::Asked()[0];
        EXPECT_EQ(r.kind, Dialogs::Kind::Open);
        EXPECT_EQ(r.title, f.title);
        EXPECT_EQ(r.defaultExt, f.ext);
        EXPECT_EQ(r.filter, f.filter);
        EXPECT_EQ(r.initialDir, f.folder);
    }
    const Form saves[] = {
        {FileKind::Map, "Save Map", ".qm3", maps1, "/m/"},
        {FileKind::Tile, "Save Tile", ".qm3", maps2, "/d/Tilewright/Tiles/"},
        {FileKind::LegacySymbolSet, "Save Symbol Set", ".set", "QEL 3 Symbol Set Files (*.set)|*.set|All Files|*.*", "/s/"},
        {FileKind::Image, "Export Image", ".bmp", "BMP Files (*.bmp)|*.bmp|All Files|*.*", "/d/"},
        {FileKind::TileMapSource, "Save UvoMap Source File", ".qg3", "UvoMap Map Source Files (*.qg3)|*.qg3|All Files|*.*", "/m/"},
        {FileKind::TerrainSet, "Save Terrain Symbol Set", ".tst", "QEL 3 Terrain Symbol Set Files (*.tst)|*.tst|All Files|*.*", "/s/"},
        {FileKind::UnitSet, "Save Unit Symbol Set", ".ust", "QEL 3 Symbol Set Files (*.ust)|*.ust|All Files|*.*", "/s/"},
        {FileKind::Game, "Save QEL 3 Game", ".gme", "QEL 3 Game Files (*.gme)|*.gme|All Files|*.*", "/g/"},
        {FileKind::UnitOrLegacySet, "", "", "", ""},   // offered by the open dialog only
    };
    for (const Form& f : saves) {
        SCOPED_TRACE(static_cast<int>(f.kind));
        Dialogs::ResetScript();
        Dialogs::QueueSave("/saved.x");
        // The second argument is the file name the save dialog starts with.
        EXPECT_EQ(SaveFileDialog(f.kind, "name.x"), "/saved.x");
        ASSERT_EQ(Dialogs::Asked().size(), 1u);
        const Dialogs::Request& r = Dialogs::Asked()[0];
        EXPECT_EQ(r.kind, Dialogs::Kind::Save);
        EXPECT_EQ(r.title, f.title);
        EXPECT_EQ(r.defaultExt, f.ext);
        EXPECT_EQ(r.filter, f.filter);
        EXPECT_EQ(r.initialDir, f.folder);
        EXPECT_EQ(r.initialName, "name.x");
    }

    // The save dialog given a folder starts there; a cancelled dialog answers "".
    Dialogs::ResetScript();
    Dialogs::QueueCancel(Dialogs::Kind::Save);
    EXPECT_EQ(SaveFileDialog(FileKind::Game, "", "/elsewhere/"), QString());
    EXPECT_EQ(Dialogs::Asked().at(0).initialDir, "/elsewhere/");

    // The map-building edition offers no legacy maps.
    Edition = 2;
    Dialogs::ResetScript();
    Dialogs::QueueOpen("/a.qm3");
    OpenFileDialog(FileKind::Map);
    // Under edition 2 the map filter loses its ".map" entry and equals the tile filter.
    EXPECT_EQ(Dialogs::Asked().at(0).filter, maps2);
    MapsFolder.clear();
    SymbolSetsFolder.clear();
    DataFolder.clear();
    GamesFolder.clear();
}

// ---- colours and integer lists ---------------------------------------------------------------

TEST(FileStuff, Colours)
{
    int r, g, b;
    // Red is the low byte, then green, then blue: 65535 = 0x00FFFF gives 255, 255, 0.
    ColorToRGB(65535, r, g, b);
    EXPECT_EQ(std::tie(r, g, b), std::make_tuple(255, 255, 0));
    ColorToRGB(-(1 + 2 * 256 + 3 * 65536), r, g, b);  // the absolute value
    EXPECT_EQ(std::tie(r, g, b), std::make_tuple(1, 2, 3));
    // 0x1FFFFFF has a bit above blue, which is dropped; each component still reads 255.
    ColorToRGB(0x1FFFFFF, r, g, b);
    EXPECT_EQ(std::tie(r, g, b), std::make_tuple(255, 255, 255));
    // RGBToColor packs the other way round: r + g*256 + b*65536.
    EXPECT_EQ(RGBToColor(1, 2, 3), 1u + 2u * 256u + 3u * 65536u);
}

TEST(FileStuff, ArrayAndIntegerListHelpers)
{
    std::vector<std::int32_t> ints;
    // AppendToArray answers the appended value and works the same for ints, strings, bytes and
    // pointers.
    EXPECT_EQ(AppendToArray(ints, 7), 7);
    std::vector<QString> strings;
    AppendToArray(strings, "a");
    std::vector<std::uint8_t> flags;
    AppendToArray(flags, std::uint8_t(1));
    int x = 0;
    std::vector<int*> ptrs;
    EXPECT_EQ(AppendToArray(ptrs, &x), &x);
    EXPECT_EQ(strings, std::vector<QString>{"a"});
    EXPECT_EQ(flags.size(), 1u);

    std::vector<std::int32_t> list{5, 3, 5, 1};
    EXPECT_EQ(IndexOfInt(5, list), 0);
    EXPECT_EQ(IndexOfInt(9, list), -1);
    RemoveIntFromList(5, list);
    EXPECT_EQ(list, (std::vector<std::int32_t>{3, 5, 1}));  // only the first
    // Removing a value that is absent leaves the list unchanged.
    RemoveIntFromList(9, list);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(IntListMax(list), 5);
    EXPECT_EQ(IntListMin(list), 1);
    // An empty list answers 0 for both maximum and minimum.
    EXPECT_EQ(IntListMax({}), 0);
    EXPECT_EQ(IntListMin({}), 0);

    // Includes both int32 extremes and a repeated 4. The extremes must land at the ends and the
    // two 4s side by side.
    std::vector<std::int32_t> sorted{4, INT32_MAX, -2, 4, INT32_MIN, 0};
    SortIntListAscending(sorted);
    EXPECT_EQ(sorted, (std::vector<std::int32_t>{INT32_MIN, -2, 0, 4, 4, INT32_MAX}));

    // Each swap of keys is repeated in the companion list. A flag of 1 sorts in descending order.
    struct { std::vector<std::int32_t> keys, comp; int flag; std::vector<std::int32_t> keysOut, compOut; } cases[] = {
        {{3, 1, 2}, {30, 10, 20}, 0, {1, 2, 3}, {10, 20, 30}},
        {{3, 1, 2}, {30, 10, 20}, 1, {3, 2, 1}, {30, 20, 10}},
        // a selection sort with swaps: equal keys need not keep their order
        {{2, 2, 1}, {1, 2, 3}, 0, {1, 2, 2}, {3, 2, 1}},
        // only the companion's length is sorted
        {{3, 2, 1}, {30, 20}, 0, {2, 3, 1}, {20, 30}},
        {{}, {}, 0, {}, {}},
    };
    for (auto& c : cases) {
        // The companion list comes first and the keys second.
        SortIntListWithCompanion(c.comp, c.keys, c.flag);
        EXPECT_EQ(c.keys, c.keysOut);
        EXPECT_EQ(c.comp, c.compOut);
    }
}

TEST(FileStuff, RandomPermutationUsesThePlayGenerator)
{
    std::vector<std::int32_t> p{9};
    // A count of 0 empties the list, dropping the stale 9; a count of 1 gives just 0.
    RandomPermutation(0, p);
    EXPECT_TRUE(p.empty());
    RandomPermutation(1, p);
    EXPECT_EQ(p, std::vector<std::int32_t>{0});

    SeedPlayRandom(11);
    // Sorting the 40 values must give 0..39, so each value appears exactly once.
    RandomPermutation(40, p);
    std::vector<std::int32_t> sorted = p;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 40; ++i) EXPECT_EQ(sorted[i], i);

    SeedPlayRandom(11);
    std::vector<std::int32_t> again;
    RandomPermutation(40, again);
    EXPECT_EQ(again, p);  // the same seed deals the same
    SeedPlayRandom(12);
    RandomPermutation(40, again);
    EXPECT_NE(again, p);  // another seed (another run) deals differently
}
