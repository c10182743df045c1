/*
 * Keeps and checks player passwords in two stored forms. New passwords become PBKDF2-HMAC-SHA256
 * hashes, written as the marker, then the iteration count, salt and hash joined by '$'. Older
 * values are a byte-wise shift whose offsets come from QelRand seeded by PasswordSeed of the key.
 * PasswordMatches picks the form by the marker prefix: a hash is recomputed with its stored salt
 * and count and compared byte by byte, and a scrambled value is unscrambled with the current
 * PasswordScrambleKey. Scrambling and unscrambling both reseed the shared QelRand generator.
 */
#include "game/Player_passwords.h"

#include "platform/Random.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace {

// The scrambler's constants: they decide the stored form of every scrambled password, so they
// never change (files scrambled with other values cannot be read).
constexpr std::int32_t kEmptyKeySeed = 0x2F6B1D35;
constexpr std::int32_t kFirstWeight = 0x01000193;
constexpr std::uint32_t kReseedValue = 0x5EEDu;
// Offsets drawn are QelRand() % 23, so each character moves by 0 to 22.
constexpr int kOffsetRange = 23;
// Only the first eight characters of a key reach the seed, so keys that agree there scramble
// alike.
constexpr int kKeyCharacters = 8;

// The hash: iterations of new hashes, salt and result sizes.
constexpr int kHashIterations = 20000;
constexpr int kSaltBytes = 16;
// Equal to the SHA-256 output size, so Pbkdf2Sha256 computes exactly one block for a stored hash.
constexpr int kHashBytes = 32;
// A stored count above this is refused, so that a damaged file cannot stall a log-on.
constexpr int kMostIterations = 1000000;

// PBKDF2 with HMAC-SHA256 keyed by the password. Each block starts with a MAC over the salt
// followed by the block number as four big-endian bytes (1, 2, ...), chains iterations MACs, each
// over the one before, and XORs them all together. Blocks are joined until length bytes exist and
// the result is cut to length.
QByteArray Pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    QByteArray out;
    for (std::uint32_t block = 1; out.size() < length; ++block) {
        QByteArray first = salt;
        first.append(char(block >> 24)).append(char(block >> 16)).append(char(block >> 8)).append(char(block));
        // reset clears the data added but keeps the password key, so one object serves every MAC
        // of every block.
        mac.reset();
        mac.addData(first);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (int k = 0; k < t.size(); ++k) t[k] = char(t[k] ^ u[k]);
        }
        out.append(t);
    }
    return out.left(length);
}

// Every byte is visited even after a difference, so the time taken depends on the length alone,
// not on where the bytes first differ.
bool SameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QString HashText(int iterations, const QByteArray& salt, const QByteArray& hash)
{
    // With the 16-byte salt and 32-byte hash, the unpadded Base64 fields are 22 and 43 characters
    // long. Base64 never yields '$', so PasswordMatches can split the text on it.
    return QLatin1String(PasswordHashMarker) + QString::number(iterations) + QLatin1Char('$') +
           QString::fromLatin1(salt.toBase64(QByteArray::OmitTrailingEquals)) + QLatin1Char('$') +
           QString::fromLatin1(hash.toBase64(QByteArray::OmitTrailingEquals));
}

// Hashes are taken over the UTF-8 bytes, so characters beyond Latin-1 reach the hash whole.
QByteArray TypedBytes(const QString& typed) { return typed.toUtf8(); }

// Each character code moved by direction times an offset drawn from QelRand seeded from the key,
// modulo 256.
QString ShiftCodes(const QString& text, const QString& key, int direction)
{
    // The same key always gives the same seed and so the same run of offsets, which is what lets
    // direction -1 undo direction 1.
    QelSrand(static_cast<unsigned>(PasswordSeed(key)));
    QString out = text;
    for (int i = 0; i < out.size(); ++i) {
        const int offset = QelRand() % kOffsetRange;
        // Only the low byte of each code is kept. Example: code 250 with offset 10 scrambles to
        // (250+10+256)&255 = 4 and unscrambles to (4-10+256)&255 = 250.
        out[i] = QChar(((out[i].unicode() & 0xFF) + direction * offset + 256) & 0xFF);
    }
    return out;
}

}  // namespace

QString DefaultPasswordScrambleKey() { return QStringLiteral("Wyvrnhx"); }

QString PasswordScrambleKey = DefaultPasswordScrambleKey();

const char* const PasswordHashMarker = "$q3pbkdf2-sha256$";

// ---- the scrambled form ----------------------------------------------------------------------

std::int32_t PasswordSeed(const QString& key)
{
    // An empty key gives the fixed seed instead of a sum.
    if (key.isEmpty()) return kEmptyKeySeed;
    std::uint32_t sum = 0;
    std::int32_t weight = kFirstWeight;
    const int n = std::min<int>(int(key.size()), kKeyCharacters);
    for (int i = 0; i < n; ++i) {
        // The low byte read as a signed byte, so codes 128 to 255 count as negative.
        const std::int8_t code = static_cast<std::int8_t>(key[i].unicode() & 0xFF);
        // The product is taken in 64 bits and then wrapped to 32 bits, so the sum wraps around
        // rather than overflowing.
        sum += static_cast<std::uint32_t>(std::int64_t(code) * weight);
        // Integer halving: each character weighs half the one before, rounded down.
        weight /= 2;
    }
    return static_cast<std::int32_t>(sum);
}

QString ScramblePassword(const QString& plain, const QString& key)
{
    if (plain.isEmpty()) return plain;
    const QString out = ShiftCodes(plain, key, 1);
    // UnscramblePassword does not reseed, so after an unscramble QelRand stays where the key's
    // seed left it.
    QelSrand(kReseedValue);
    return out;
}

QString UnscramblePassword(const QString& scrambled, const QString& key)
{
    if (scrambled.isEmpty()) return scrambled;
    return ShiftCodes(scrambled, key, -1);
}

// ---- the hashed form -------------------------------------------------------------------------

bool IsHashedPassword(const QString& stored) { return stored.startsWith(QLatin1String(PasswordHashMarker)); }

QString StoredPasswordOf(const QString& typed)
{
    if (typed.isEmpty()) return QString();
    // A new 16-byte salt from the system generator for each call, so the same text stored twice
    // gives two different values.
    QByteArray salt(kSaltBytes, '\0');
    QRandomGenerator* random = QRandomGenerator::system();
    for (int i = 0; i < kSaltBytes; ++i) salt[i] = char(random->bounded(256));
    return HashText(kHashIterations, salt, Pbkdf2Sha256(TypedBytes(typed), salt, kHashIterations, kHashBytes));
}

bool PasswordMatches(const QString& stored, const QString& typed)
{
    // An empty stored value means no password: any typed text, the empty one included, is
    // accepted.
    if (stored.isEmpty()) return true;
    // A value without the marker is the older scrambled form. It matches only when the typed text
    // equals the unscrambled text exactly.
    if (!IsHashedPassword(stored)) return typed == UnscramblePassword(stored, PasswordScrambleKey);
    // The marker ends in '$', so the rest reads "count$salt$hash" and splits into three parts.
    const QStringList parts = stored.mid(int(qstrlen(PasswordHashMarker))).split(QLatin1Char('$'));
    if (parts.size() != 3) return false;
    bool ok = false;
    const int iterations = parts[0].toInt(&ok);
    // A count that is not a number or lies outside 1 to kMostIterations accepts nothing.
    if (!ok || iterations < 1 || iterations > kMostIterations) return false;
    const QByteArray salt = QByteArray::fromBase64(parts[1].toLatin1());
    const QByteArray hash = QByteArray::fromBase64(parts[2].toLatin1());
    // A salt under 8 bytes or a hash of any size but 32 accepts nothing. The recomputed hash is
    // asked for at the stored hash's length.
    if (salt.size() < 8 || hash.size() != kHashBytes) return false;
    return SameBytes(Pbkdf2Sha256(TypedBytes(typed), salt, iterations, int(hash.size())), hash);
}
