// Recording play actions into the replay log (ReplayEntries, Play_records.h).
//
// Each recorder appends one entry of its kind for the logged-on player (-1 for a visitor) and
// fills the entry's payload with copies of the values it is given; it never changes the game,
// redraws or pushes an undo step. At turn 0 (set-up) nothing is recorded and the answer is -1;
// otherwise the answer is the new entry's index. Value numbers below count from 1 (`EntryValue`).
// Indices read from the game model (objects, groups, pools, players) are checked: one that is
// not valid leaves its part of the payload at the defaults.
#pragma once

#include <QString>

#include <vector>

struct units_struct;

// Entry kinds.
constexpr int ReplayMoveUnits = 0x10001;
constexpr int ReplayDice = 0x10002;
constexpr int ReplayMessage = 0x10003;
constexpr int ReplayCombatStart = 0x10004;
constexpr int ReplayCombatResult = 0x10005;
constexpr int ReplayFlip = 0x10006;
constexpr int ReplayCombatMove = 0x10007;
constexpr int ReplayAddUnits = 0x10027;
constexpr int ReplayUnitAdjusted = 0x10028;
constexpr int ReplayUnitAdded = 0x10029;
constexpr int ReplayUnitsFromTemplate = 0x1002a;
constexpr int ReplayUnitDeleted = 0x1002b;
constexpr int ReplayFlipSettings = 0x1002c;
constexpr int ReplayMoveCards = 0x10040;
constexpr int ReplayPickUpCards = 0x10041;
constexpr int ReplayShuffle = 0x10042;
constexpr int ReplayCardsToGroup = 0x10043;
constexpr int ReplayCardFlip = 0x10044;
constexpr int ReplayPlaceCards = 0x10045;
constexpr int ReplayCardReorder = 0x10046;
constexpr int ReplayDeal = 0x10047;
constexpr int ReplayCardEdit = 0x10048;
constexpr int ReplayForcePool = 0x10072;
constexpr int ReplayAlliances = 0x10077;
constexpr int ReplayPlayerSettings = 0x1007c;

// Appends an entry of the kind for the player with every other field at its default (locations,
// side and object -1, values 0, empty lists and texts, the empty object copy with owner -3); -1
// without appending while the current turn is below 1 or a replay is being played back.
int AddReplayEntry(int kind, int player);
// The object copy of an entry that carries none: owner -3, every other field 0 or empty.
units_struct EmptyReplayObjectCopy();

// Units moved by a structured move (location = destination).
int RecordMoveUnitsReplay(const std::vector<int>& units, int location);
// A dice roll: 1 the number of dice, 2 the sides; the rolled values.
int RecordDiceReplay(int count, int sides, const std::vector<int>& values);
int RecordMessageReplay(const QString& text);
// Two lists: the attackers, the defenders.
int RecordCombatStartReplay(const std::vector<int>& attackers, const std::vector<int>& defenders);
// Side 1 attackers, 2 defenders (-1 the select-objects window for flips).
int RecordCombatResultReplay(int side, const std::vector<int>& units);
int RecordFlipReplay(int side, const std::vector<int>& units);
int RecordCombatMoveReplay(int side, const std::vector<int>& units, int location);
int RecordAddUnitsReplay(const std::vector<int>& units, int location);
// The object with a deep copy of its record after the edit.
int RecordUnitAdjustedReplay(int object);
// unitOrTemplate 1 unit, 2 template; with a deep copy of the new object.
int RecordUnitAddedReplay(int object, int unitOrTemplate);
int RecordUnitsFromTemplateReplay(int templateObject, const std::vector<int>& units);
int RecordUnitDeletedReplay(int object, int unitOrTemplate);
int RecordFlipSettingsReplay();
// Cards moved to a location (a drag or double click): location and cards.
int RecordMoveCardsReplay(const std::vector<int>& cards, int location);
// Cards picked up from the board: 1 group, 2 position code, 3 face code.
int RecordPickUpCardsReplay(const std::vector<int>& cards, int group, int position, int face);
// 1 the group; the pile after the shuffle.
int RecordShuffleReplay(int group, const std::vector<int>& pile);
// 1 the group the first card is in after the move, 2 the target group, 3 position, 4 face.
int RecordCardsToGroupReplay(int sourceGroup, int group, int position, int face, const std::vector<int>& cards);
// 1 the group, -1 for cards lying on the table.
int RecordCardFlipReplay(int group, const std::vector<int>& cards);
int RecordPlaceCardsReplay(const std::vector<int>& cards, int location);
int RecordCardReorderReplay(int group, const std::vector<int>& pile);
// 1 the deck; the hands offered; per offered hand the cards dealt to it.
int RecordDealReplay(int deck, const std::vector<int>& hands, const std::vector<std::vector<int>>& dealt);
// The caller's flags; 1 group, 2 its kind, 3 owner, 4 visibility, 5 the card set; the group's
// name; the wanted count per symbol.
int RecordCardEditReplay(int group, const std::vector<int>& flags, int cardSet, const std::vector<int>& counts);
// Ten change flags (1 created, 2 deleted, 3 units moved in, 4 units taken out, 5 moved to the
// other pool, 6 renamed, 7 controller changed, 8 icon changed); 1 the pool, 2 the other pool;
// for a pool of the list also 3 its controller, its name and one line with its icon file.
int RecordForcePoolReplay(int pool, int otherPool, const std::vector<int>& flags, const std::vector<int>& units);
// Units put into a pool: flag 3 alone, no other pool.
void RecordMoveToPoolReplay(int pool, const std::vector<int>& units);
// 1 the player; his list of allies.
int RecordAlliancesReplay(int player);
// 1 the player, 2 to 12 his integer settings in record order; lines: name, an empty line where
// the password stands (no entry holds a password), picture; six lists: drawing priority, stack
// templates, stack symbols, stack symbol sets, stack display modes, stack maximum counts. The
// list argument is not stored.
int RecordPlayerSettingsReplay(int player, const std::vector<int>& list);

// The record of pieces moved on the map by a drag or a double click, made only in the Game Play
// mode: the units as a structured move, the cards as cards moved to a location.
void RecordPiecesMovedReplay(const std::vector<int>& objects, int location);

// One line per difference between the two records, in a fixed order (ID, type name, symbol,
// owner, height, action values, flip partner, facing, hidden symbol); answers the line count.
int DescribeUnitChanges(const units_struct& newRecord, const units_struct& oldRecord, std::vector<QString>& lines);
