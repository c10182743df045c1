// Where this user last looked at each game. A game file keeps no view (its layout is shared with
// the other players and with older files), so a game saved with "Save Map Position" on has its
// view origin and zoom kept here instead, beside the preferences, for the most recent
// kGameViewsKept games, keyed by the game file's full path.
//
// The file "qel3GameViews.dat" in the program folder (big-endian ints):
//   int 1 | int N | N x (int byte count, the full path in UTF-8, int column, int row, int zoom)
// most recent first. A file that does not read whole counts as an empty list, without a message:
// the next record writes it anew (through the safe writer).
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

struct game_view_struct {
    QString GameFile;             // the game file's full local path
    std::int32_t Col = 0;         // the view origin's column and row
    std::int32_t Row = 0;
    std::int32_t ZoomPercent = 100;
};

inline constexpr int kGameViewsKept = 50;

QString GameViewsFilePath();

// The file's bytes for a list (its first kGameViewsKept entries), and the list from bytes: false
// for bytes that do not read whole (out is then empty).
QByteArray EncodeGameViews(const std::vector<game_view_struct>& views);
bool DecodeGameViews(const QByteArray& bytes, std::vector<game_view_struct>& out);

// The stored list (empty when there is no file or it is damaged).
std::vector<game_view_struct> LoadGameViews();

// The view kept for the game file; false when none is.
bool FindGameView(const QString& gameFile, game_view_struct& out);

// Keeps the view for its game, first in the list, which is cut to kGameViewsKept entries. False
// when the file could not be written (it then stays as it was).
bool RecordGameView(const game_view_struct& view);

// Drops the view kept for the game file (nothing is written when there is none).
bool ForgetGameView(const QString& gameFile);
