/*
 * Checks RIFF/WAVE bytes by hand before anything is played, and keeps one effect and one media
 * player alive for the whole run. PlayWaveFile reads the file, checks it with IsPlayableWave, then
 * either marks a pretend sound as playing (when QEL3_TEST is "1") or plays it through the shared
 * effect. WavePlaying and StopWavePlayback read and clear that same state. Without multimedia
 * support the play calls answer false.
 */
#include "platform/Sound.h"

#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>

#ifdef QEL3_HAVE_MULTIMEDIA
#include <QCoreApplication>
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>
#endif

namespace {

// Reads four bytes as little-endian, so 01 02 00 00 gives 513. Nothing here checks bounds:
// IsPlayableWave checks them before each read.
quint32 Le32(const QByteArray& b, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

quint16 Le16(const QByteArray& b, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
    return quint16(p[0] | (p[1] << 8));
}

// Test runs: the sound that "plays" (nothing is heard) until StopWavePlayback.
bool g_testPlaying = false;
// Local path of the last wave file accepted by PlayWaveFile. Stopping leaves it set.
QString g_current;

bool TestRun() { return qEnvironmentVariable("QEL3_TEST") == QLatin1String("1"); }

#ifdef QEL3_HAVE_MULTIMEDIA
// One effect for the whole run: destroying effects while they load can hang the sound system.
QSoundEffect* Effect()
{
    // Made once and parented to the application. If no application exists at the first call, the
    // null stays for the whole run.
    static QSoundEffect* effect = QCoreApplication::instance() ? new QSoundEffect(QCoreApplication::instance()) : nullptr;
    return effect;
}
#endif

}  // namespace

bool WavePlaying()
{
    if (TestRun()) return g_testPlaying;
#ifdef QEL3_HAVE_MULTIMEDIA
    QSoundEffect* effect = QCoreApplication::instance() ? Effect() : nullptr;
    return effect && effect->isPlaying();
#else
    return false;
#endif
}

QString CurrentWaveFile() { return g_current; }

void StopWavePlayback()
{
    g_testPlaying = false;
#ifdef QEL3_HAVE_MULTIMEDIA
    if (!TestRun() && QCoreApplication::instance())
        if (QSoundEffect* effect = Effect()) effect->stop();
#endif
}

bool IsPlayableWave(const QByteArray& b)
{
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE") return false;
    // The RIFF size counts the bytes after its eight-byte header, so a size of 36 ends the data at
    // byte 44.
    const qint64 riffEnd = qint64(Le32(b, 4)) + 8;
    if (riffEnd > b.size()) return false;  // truncated

    bool haveFmt = false;
    quint16 blockAlign = 0;
    qint64 at = 12;
    // Walks the chunks in order. A data chunk met before any fmt chunk fails the check.
    while (at + 8 <= riffEnd) {
        const QByteArray id = b.mid(at, 4);
        const qint64 size = Le32(b, at + 4);
        const qint64 body = at + 8;
        if (body + size > riffEnd) return false;  // chunk runs past the end
        if (id == "fmt ") {
            if (size < 16) return false;
            const quint16 format = Le16(b, body);
            const quint16 channels = Le16(b, body + 2);
            const quint32 rate = Le32(b, body + 4);
            blockAlign = Le16(b, body + 12);
            const quint16 bits = Le16(b, body + 14);
            bool pcm = format == 1;
            if (format == 0xFFFE && size >= 40) pcm = Le16(b, body + 24) == 1;  // extensible, PCM sub-format
            if (!pcm || channels == 0 || channels > 8 || rate == 0 || rate > 384000) return false;
            if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
            // The frame size must match, e.g. 2 channels of 16 bits give 4. blockAlign is kept for
            // the data-size check.
            if (blockAlign != channels * (bits / 8)) return false;
            haveFmt = true;
        } else if (id == "data") {
            return haveFmt && size >= blockAlign;  // the samples follow the format, at least one frame
        }
        // An odd size skips one pad byte: a 7-byte chunk at 12 puts the next chunk at 12+8+7+1 =
        // 28.
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    return false;
}

bool PlayWaveFile(const QString& path, bool unlessPlaying)
{
#ifdef QEL3_HAVE_MULTIMEDIA
    constexpr qint64 kMaxWaveBytes = 64 * 1024 * 1024;
    if (path.isEmpty()) return false;
    const QString local = ToLocalPath(path);
    QFile f(local);
    // The whole file is read into memory for the check, hence the size cap.
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxWaveBytes) return false;
    if (!IsPlayableWave(f.readAll())) return false;
    if (unlessPlaying && WavePlaying()) return false;
    g_current = local;
    if (TestRun()) {
        g_testPlaying = true;
        return true;
    }
    QSoundEffect* effect = QCoreApplication::instance() ? Effect() : nullptr;
    if (!effect) return false;
    const QUrl url = QUrl::fromLocalFile(QFileInfo(local).absoluteFilePath());
    // Stopping first restarts the sound. The source is set only when the URL changes, so replaying
    // the same file reuses it.
    effect->stop();
    if (effect->source() != url) effect->setSource(url);
    effect->play();
    return effect->status() != QSoundEffect::Error;
#else
    Q_UNUSED(path);
    Q_UNUSED(unlessPlaying);
    return false;
#endif
}

bool PlaySoundFile(const QString& path)
{
    if (path.isEmpty()) return false;
    const QString local = ToLocalPath(path);
    if (!QFileInfo(local).isFile()) return false;
#ifdef QEL3_HAVE_MULTIMEDIA
    // Test runs accept any existing file without checking its format.
    if (qEnvironmentVariable("QEL3_TEST") == QLatin1String("1")) return true;
    if (!QCoreApplication::instance()) return false;
    // One player for the whole run.
    static QMediaPlayer* player = nullptr;
    if (!player) {
        player = new QMediaPlayer(QCoreApplication::instance());
        player->setAudioOutput(new QAudioOutput(player));
    }
    player->stop();
    player->setSource(QUrl::fromLocalFile(QFileInfo(local).absoluteFilePath()));
    player->play();
    return player->error() == QMediaPlayer::NoError;
#else
    return false;
#endif
}
