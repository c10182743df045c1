// The game file (".gme"): one whole game, written as version 301 and read back from every version
// 1 to 9,999: later ones as 301, the older versions 300 and below with their player record (no
// game-master value and a one-byte first carried value). The same layout serves game undo snapshots (with the objects on
// the map appended) and the replay start point (a game file carried inside every game saved while
// play is under way).
//
// Layout, in order (big-endian 32-bit ints; bytes; 0-ended 8-bit texts; a count precedes every
// list):
//   1 version | 2 map file | 3 unit-set files | 4 objects (object records), marker 64000 |
//   5 action value definitions | 6 current turn | 7 older-edition unit classes, 8 x 15 bytes of
//   class value names | 8 players | 9 info pages | 10 history bytes | 11 force pools |
//   12 facing sets, marker 32768 | 13 auto flips | 14 status display, marker 33000, 4 option bytes |
//   15 turn names, marker 33001 | 16 alliances, marker 32769, the carried option block, marker
//   32770 | 17 terrain effects per terrain symbol and per line type, marker 32771 | 18 card groups |
//   19 replay entries | 20 undo snapshots only: the objects on the map in drawing order |
//   21 saves made while the current turn is above 0 only: the bytes of the replay start point.
// Markers are written and read but not compared.
//
// A pool's "Pieces Always Hidden" travels in bit 0 of its value B. Templates keep kind 4 when read;
// only a stored kind 0 becomes a unit.
#pragma once

#include "core/File_stuff.h"

#include <QString>

#include <cstdint>

struct CStream;
struct units_struct;

constexpr int GameFileVersion = 301;
// The highest version a game file may hold: a later one reads as the current one; above this bound
// (and below 1) the file is not a game file.
constexpr int kMaxGameFileVersion = 9999;
// The characters of one stored text that the game file keeps; edit boxes feeding one take no more.
constexpr int GameFileTextLimit = kFileStringLimit;

// ProgramFolder + "sys_temp\" + GameName + " activeGame.rsp".
QString ReplayStartPointPath();

// One object record (reserved values written as 0; carried class values and flags as bytes).
void WriteObjectRecord(const units_struct& object, CStream* stream);
// Reads one record into the object (fields that are not stored are left as they are). False when
// the file ends inside it or its action value count cannot fit the rest of the file.
bool ReadObjectRecord(units_struct& object, CStream* stream);

// Sections 1 to 19 from the program-wide game records. False when a write failed.
bool WriteGameData(CStream* stream);
// Writes the game to path through the safe writer: sections 1 to 19, then section 20 for an undo
// snapshot, or the replay start point while the current turn is above 0. False (with its message)
// when the file cannot be created or written; an existing file then stays as it was.
bool SaveGameFile(const QString& path, bool undoSave);
// Writes the game (sections 1 to 19) as the replay start point. False, with a message, on failure.
bool CreateReplayStartPoint();

// A fingerprint of what a save of the open game writes now (sections 1 to 19, the pictures named
// as a save beside its file names them): it changes with anything a save keeps, and with nothing
// else (the logged-on player, the view, the stacks' pictures).
std::uint64_t GameContentFingerprint();
// The open game is what its file holds: after it was opened (a real save notes it itself).
void NoteGameMatchesItsFile();
// True while the open game holds what its file lacks: no file holds it, or it was changed since it
// was last opened or saved.
bool GameChangedSinceSaved();
// Appends the bytes of the replay start point; a start point that is not there appends nothing.
// False only when writing failed.
bool AppendReplayStartPoint(CStream* stream);
// Copies the rest of the stream into the replay start point file. False when it cannot be written.
bool ExtractReplayStartPoint(CStream* stream);
// The bytes of a replay start point become this run's start point (the safe writer).
bool WriteReplayStartPoint(const QByteArray& bytes);

// Reads a game file. The file is parsed into a model of its own first: a missing file answers
// false silently, one that cannot be opened shows "Error: Could not open game file.", a damaged
// one names the file and the section in a "File Error" message; in all three cases the open game
// and map stay as they were.
// keepMap (game undo, replay): the game records are replaced, the map and sets stay; keepReplay
// stops before the replay log and leaves ReplayEntries as it is; undoRead also reads the objects
// on the map (section 20) and keeps the per-location lists.
// Without keepMap (opening a game) the whole document is replaced: everything is reset, the game
// installed, its map found (stored path, beside the game file, then by name) and read, the map's
// terrain set opened as opening the map alone opens it, the game's unit sets found like the map
// and loaded; a failure there shows its
// message and resets everything again. CurrentPlayer is then -1 (nobody logged on).
bool LoadGameFile(const QString& path, bool keepMap, bool keepReplay, bool undoRead);
