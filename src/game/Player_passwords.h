// Player passwords: how a log-on password is kept in the player record and in the game file, and
// how a typed password is checked against it.
//
// A password set in this program is kept as a salted one-way hash (PBKDF2-HMAC-SHA256, a fresh
// random salt each time, the iteration count in the text) behind the marker PasswordHashMarker:
// printable Latin-1, no byte 0, so the game file's strings hold it unchanged. Games written before
// hold the reversible scrambled form (ScramblePassword); such a value is still accepted by
// unscramble-and-compare and becomes a hash the next time the password is changed. An empty
// value means no password.
//
// The scrambler draws from QelRand (the classic runtime generator), never from the play
// generator; its key is the setting PasswordScrambleKey and its constants live in the .cpp.
#pragma once

#include <QString>

#include <cstdint>

// The scrambling key: a setting of the program (seven letters) that every scramble and unscramble
// uses; files can only be unscrambled with the key they were scrambled with.
extern QString PasswordScrambleKey;
// The value PasswordScrambleKey starts with.
QString DefaultPasswordScrambleKey();

// The prefix of a hashed password.
extern const char* const PasswordHashMarker;

// ---- the scrambled form of stored games ----
// The generator seed of a key: the sum over its first eight (or fewer) characters of the
// character's code as a signed byte times a weight that halves from character to character;
// a fixed seed for an empty key.
std::int32_t PasswordSeed(const QString& key);
// Each character code moved up by an offset drawn from QelRand seeded from the key (modulo 256);
// afterwards QelRand is seeded again with a fixed value. An empty text stays empty and leaves
// the generator alone.
QString ScramblePassword(const QString& plain, const QString& key);
// The inverse of ScramblePassword with the same key; the generator is not seeded again.
QString UnscramblePassword(const QString& scrambled, const QString& key);

// ---- the hashed form ----
// True when the stored value is a hash of this program.
bool IsHashedPassword(const QString& stored);
// The stored form of a typed password: empty for an empty text, else a new salted hash.
QString StoredPasswordOf(const QString& typed);
// True when the typed text opens a log-on protected by the stored value: any text for an empty
// value; for a hash the same hash; for an older scrambled value the unscrambled text, letter case
// included. A damaged hash accepts nothing.
bool PasswordMatches(const QString& stored, const QString& typed);
