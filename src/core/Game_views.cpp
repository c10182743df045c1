/*
 * Keeps a small per-user list of game view positions in one binary file. Each change reads the
 * whole file through LoadGameViews, edits the list in memory and writes it all back through
 * WriteGameViews. Entries are matched by the exact string of the game file's absolute local path,
 * so every public routine runs its path through AbsoluteLocalPath before comparing. Encoding and
 * decoding work on bytes alone, and the decoder rejects any malformed input so the loader can fall
 * back to an empty list.
 */
#include "core/Game_views.h"

#include "platform/Paths.h"
#include "platform/SafeFile.h"

#include <QFile>

#include <algorithm>

namespace {

// Written as the first int of the file; DecodeGameViews rejects a file with any other value.
constexpr std::int32_t kFormatNumber = 1;
// A full path longer than this is taken for damage.
constexpr std::int32_t kMaxPathBytes = 4096;

// Writes big-endian through the unsigned value, so negatives keep their bits: -2 is written as FF
// FF FF FE.
void PutInt(QByteArray& out, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 24; shift >= 0; shift -= 8) out.append(static_cast<char>((u >> shift) & 0xFF));
}

// Reads ints and byte runs in order from a buffer it only refers to, so it must not outlive those
// bytes. Once a read fails the flag stays set, so callers can check it once after a group of
// reads.
class Reader {
public:
    explicit Reader(const QByteArray& b) : b_(b) {}
    bool Failed() const { return failed_; }
    bool AtEnd() const { return pos_ == b_.size(); }
    std::int32_t Int()
    {
        if (b_.size() - pos_ < 4) {
            failed_ = true;
            return 0;
        }
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(b_[pos_++]);
        return static_cast<std::int32_t>(v);
    }
    QByteArray Bytes(std::int32_t n)
    {
        // When the length read before this failed, n arrives as 0, but failed_ is already set, so
        // the entry is still rejected.
        if (n < 0 || n > kMaxPathBytes || b_.size() - pos_ < n) {
            failed_ = true;
            return {};
        }
        const QByteArray out = b_.mid(pos_, n);
        pos_ += n;
        return out;
    }

private:
    const QByteArray& b_;
    qsizetype pos_ = 0;
    bool failed_ = false;
};

// Exact string comparison, so both sides must already be absolute local paths.
bool SameGame(const game_view_struct& v, const QString& key) { return v.GameFile == key; }

bool WriteGameViews(const std::vector<game_view_struct>& views)
{
    return WriteFileSafely(ToLocalPath(GameViewsFilePath()), EncodeGameViews(views));
}

}  // namespace

QString GameViewsFilePath() { return ProgramFolder + QStringLiteral("qel3GameViews.dat"); }

QByteArray EncodeGameViews(const std::vector<game_view_struct>& views)
{
    QByteArray out;
    const int n = std::min(static_cast<int>(views.size()), kGameViewsKept);
    PutInt(out, kFormatNumber);
    PutInt(out, n);
    for (int i = 0; i < n; ++i) {
        const game_view_struct& v = views[static_cast<std::size_t>(i)];
        const QByteArray path = v.GameFile.toUtf8();
        PutInt(out, static_cast<std::int32_t>(path.size()));
        out.append(path);
        PutInt(out, v.Col);
        PutInt(out, v.Row);
        PutInt(out, v.ZoomPercent);
    }
    return out;
}

bool DecodeGameViews(const QByteArray& bytes, std::vector<game_view_struct>& out)
{
    out.clear();
    Reader r(bytes);
    const std::int32_t format = r.Int();
    const std::int32_t n = r.Int();
    // The count is checked against kGameViewsKept before the vector is sized, so a damaged count
    // cannot make a huge allocation.
    if (r.Failed() || format != kFormatNumber || n < 0 || n > kGameViewsKept) return false;
    std::vector<game_view_struct> views(static_cast<std::size_t>(n));
    for (game_view_struct& v : views) {
        const QByteArray path = r.Bytes(r.Int());
        v.GameFile = QString::fromUtf8(path);
        v.Col = r.Int();
        v.Row = r.Int();
        v.ZoomPercent = r.Int();
        if (r.Failed() || v.GameFile.isEmpty()) return false;
    }
    // Trailing bytes after the last entry also count as damage, and out is filled only after every
    // check passed.
    if (!r.AtEnd()) return false;
    out = std::move(views);
    return true;
}

std::vector<game_view_struct> LoadGameViews()
{
    std::vector<game_view_struct> views;
    QFile f(ToLocalPath(GameViewsFilePath()));
    if (!f.open(QIODevice::ReadOnly)) return views;
    // Damage (a cut or foreign file) leaves the list empty; the next record replaces the file.
    constexpr qint64 kMaxFileBytes = 8 + kGameViewsKept * (16 + kMaxPathBytes);
    // A file larger than the biggest valid list is not read at all: the 8-byte header plus 50
    // entries, each of four ints and at most 4096 path bytes.
    if (f.size() <= kMaxFileBytes) DecodeGameViews(f.readAll(), views);
    return views;
}

bool FindGameView(const QString& gameFile, game_view_struct& out)
{
    const QString key = AbsoluteLocalPath(gameFile);
    if (key.isEmpty()) return false;
    for (const game_view_struct& v : LoadGameViews())
        if (SameGame(v, key)) {
            out = v;
            return true;
        }
    return false;
}

// The new view goes first and any older entry for the same game is skipped while copying, so each
// game appears once. With 50 games stored and a new one, the list reaches 51 and the oldest entry
// is cut.
bool RecordGameView(const game_view_struct& view)
{
    game_view_struct first = view;
    first.GameFile = AbsoluteLocalPath(view.GameFile);
    if (first.GameFile.isEmpty()) return false;
    std::vector<game_view_struct> views{first};
    for (game_view_struct& v : LoadGameViews())
        if (!SameGame(v, first.GameFile)) views.push_back(std::move(v));
    if (views.size() > static_cast<std::size_t>(kGameViewsKept)) views.resize(static_cast<std::size_t>(kGameViewsKept));
    return WriteGameViews(views);
}

bool ForgetGameView(const QString& gameFile)
{
    const QString key = AbsoluteLocalPath(gameFile);
    std::vector<game_view_struct> views = LoadGameViews();
    const auto gone = std::remove_if(views.begin(), views.end(), [&](const game_view_struct& v) { return SameGame(v, key); });
    // When nothing matched, the file is left untouched and this counts as success.
    if (gone == views.end()) return true;
    views.erase(gone, views.end());
    return WriteGameViews(views);
}
