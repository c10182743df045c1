/*
 * Builds small RIFF/WAVE byte buffers in memory and checks that IsPlayableWave accepts only
 * complete PCM waves, and that PlayWaveFile refuses cut, junk, missing and unnamed files. TinyWave
 * assembles the fmt chunk, the optional extra chunk and the samples, then wraps them in a RIFF
 * header. WithLe16At patches one 16-bit field of a good wave to make each broken variant.
 */
#include "QelTest.h"
#include "platform/Sound.h"

#include <gtest/gtest.h>

#include <QtEndian>

namespace {

void PutLe32(QByteArray& b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

void PutLe16(QByteArray& b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

// A mono 8 kHz 16-bit PCM wave of `frames` samples; an optional extra chunk before "data".
QByteArray TinyWave(int frames = 80, bool extraChunk = false)
{
    QByteArray fmt;
    PutLe16(fmt, 1);      // PCM
    PutLe16(fmt, 1);      // channels
    PutLe32(fmt, 8000);   // sample rate
    PutLe32(fmt, 16000);  // bytes per second
    PutLe16(fmt, 2);      // block align
    PutLe16(fmt, 16);     // bits
    QByteArray body = "WAVE";
    body += "fmt ";
    PutLe32(body, quint32(fmt.size()));
    body += fmt;
    if (extraChunk) {
        body += "LIST";
        PutLe32(body, 3);
        // The chunk's size field says 3, but 4 bytes follow, so a reader must skip the pad byte to
        // find "data".
        body += QByteArray("abc\0", 4);  // odd size, padded
    }
    body += "data";
    PutLe32(body, quint32(frames * 2));
    // Samples run (i % 20) * 1000, so 0 to 19000, within the signed 16-bit range.
    for (int i = 0; i < frames; ++i) PutLe16(body, quint16((i % 20) * 1000));
    QByteArray out = "RIFF";
    // The RIFF size counts everything after its own field. For 80 frames: 4 ("WAVE") + 8 + 16
    // (fmt) + 8 + 160 (data) = 196, so the whole file is 204 bytes.
    PutLe32(out, quint32(body.size()));
    return out + body;
}

// Takes the buffer by value, so the caller's good wave stays unchanged for the next case.
QByteArray WithLe16At(QByteArray b, int at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
    return b;
}

}  // namespace

TEST(Sound, OnlyCompletePcmWavesValidate)
{
    const QByteArray good = TinyWave();
    EXPECT_TRUE(IsPlayableWave(good));
    EXPECT_TRUE(IsPlayableWave(TinyWave(80, true)));
    EXPECT_TRUE(IsPlayableWave(good + QByteArray(7, '\0')));  // trailing bytes after the RIFF chunk

    struct Case { const char* what; QByteArray bytes; };
    // Offsets in TinyWave's layout: "WAVE" at 8, format tag at 20, channels at 22, sample rate at
    // 24, bits at 34. left(24) ends just before the sample rate, and left(12) keeps only the RIFF
    // header and "WAVE".
    const Case bad[] = {
        {"empty", QByteArray()},
        {"garbage", QByteArray("this is not a wave file at all, just text", 40)},
        {"truncated samples", good.left(good.size() - 10)},
        {"header only", good.left(12)},
        {"cut inside fmt", good.left(24)},
        {"not WAVE", QByteArray(good).replace(8, 4, "AVI ")},
        {"compressed format", WithLe16At(good, 20, 2)},
        {"no channels", WithLe16At(good, 22, 0)},
        {"odd bits", WithLe16At(good, 34, 12)},
        {"no samples", TinyWave(0)},
    };
    for (const Case& c : bad) EXPECT_FALSE(IsPlayableWave(c.bytes)) << c.what;

    // data before fmt
    QByteArray swapped = "WAVE";
    swapped += "data";
    PutLe32(swapped, 2);
    swapped += QByteArray(2, '\0');
    QByteArray riff = "RIFF";
    PutLe32(riff, quint32(swapped.size()));
    // A data chunk with no fmt chunk before it is refused, even though the sizes agree.
    EXPECT_FALSE(IsPlayableWave(riff + swapped));
}

TEST(Sound, PlayWaveFileValidatesTheFile)
{
    // The file checks below depend on the test environment having this variable set to 1.
    ASSERT_EQ(qEnvironmentVariable("QEL3_TEST"), QStringLiteral("1")) << "tests run with QEL3_TEST=1";
    const QString dir = QelTest::ProgramDir();
    ASSERT_TRUE(QelTest::WriteAll(dir + "ding.wav", TinyWave()));
    const QByteArray good = TinyWave();
    ASSERT_TRUE(QelTest::WriteAll(dir + "cut.wav", good.left(good.size() / 2)));
    ASSERT_TRUE(QelTest::WriteAll(dir + "junk.wav", QByteArray(200, 'z')));
#ifdef QEL3_HAVE_MULTIMEDIA
    EXPECT_TRUE(PlayWaveFile(dir + "ding.wav"));
    EXPECT_TRUE(PlayWaveFile(dir + "DING.WAV"));  // stored names resolve case-insensitively
#else
    EXPECT_FALSE(PlayWaveFile(dir + "ding.wav"));
#endif
    // Half of a wave and 200 bytes of 'z' must both fail validation before any playback is tried.
    EXPECT_FALSE(PlayWaveFile(dir + "cut.wav"));
    EXPECT_FALSE(PlayWaveFile(dir + "junk.wav"));
    EXPECT_FALSE(PlayWaveFile(dir + "missing.wav"));
    EXPECT_FALSE(PlayWaveFile(""));
}
