// Whether the open game is what its file holds: the fingerprint of what the game's file unit
// (game/Game_file.h) wrote at the last save or took at the last open. Clearing the game records
// for another document (ClearGameData, not for an undo or a replay) forgets it.
#pragma once

#include <cstdint>

struct saved_game_content {
    std::uint64_t fingerprint = 0;
    bool known = false;   // false: no file holds the game (made new, or cleared)
};

extern saved_game_content SavedGameContent;
