// Games of the older edition (".ops"): the whole file read into a model of its own, with the
// section checks of the older layout. Nothing of the open game changes while reading; a file that
// fails leaves it as it was.
//
// Layout: a header (mark 253, version hi and lo, the map name ended by a 0 byte, end byte 254),
// then sections, each closed by the end byte 254: turn, unit classes, class value names, units,
// game unit values, players, history, force pools, stacks, display settings, facing sets, sound,
// auto flips, status display, dice, turn names; then an optional part (options, terrain effects,
// card values, card set, pool controllers, two option flags, info-page file, info box, alliances,
// tail) that may stop at several places. Numbers are base-250 (u16: 2 digits, u32: 4 digits)
// except four big-endian option numbers.
#pragma once

#include "core/Game_records.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

// What one older-edition game file holds, in the program's records where they exist.
struct LegacyGame {
    int version = 0;                               // hi × 100 + lo
    QString mapName;                               // the legacy map file named by the header
    int currentTurn = 0;
    std::vector<qel2_unit_class_struct> classes;
    std::uint8_t classValueNames[8][16] = {};
    std::vector<units_struct> objects;
    int gameUnitValues[8][16] = {};
    std::vector<players_struct> players;
    std::vector<std::array<std::uint8_t, 20>> passwordBytes;  // per player, as stored
    std::vector<int> history;
    std::vector<force_pool_struct> pools;
    std::vector<force_stack_struct> stacks;
    std::vector<facing_set_struct> facings;
    int sound[3] = {0, 0, 0};
    std::vector<auto_flip_struct> autoFlips;
    std::vector<status_dots_struct> status;
    int dice[4] = {0, 0, 0, 0};
    std::vector<turn_names_struct> turnNames;
    // Optional part.
    legacy_settings_struct options;
    bool tecRead = false;                          // terrain effects present
    std::vector<los_ter_struct> tecSymbols;
    int cardValues[2] = {0, 0};
    QString cardSetName;                           // empty when the game has no card set
    int optionFlag = 0;
    int secondOptionFlag = 0;
    QString infoPageFile;
    int infoBox[2] = {0, 0};
    bool alliancesRead = false;
    std::vector<alliance_struct> alliances;
};

// Reads a whole older-edition game file. False with the message to show (captioned "Error") when
// the file is not one, or a section is damaged or cut.
bool ReadLegacyGame(const QByteArray& bytes, LegacyGame& game, QString& message);

// Every alliance made mutual: when j is in i's list and i is not in j's, i is appended to j's.
// Rows are visited in order, so appended entries are seen when their row comes.
void MakeAlliancesSymmetric(std::vector<alliance_struct>& alliances);

// Puts a game read by ReadLegacyGame into the game records (cleared by the caller); alliance
// entries naming no player or the player himself go, one list per player, made mutual.
void InstallLegacyGame(LegacyGame& game);

// An older-edition game read whole, with its legacy map found: what an import installs.
struct LegacyImport {
    QString path;       // the ".ops"
    QString mapPath;    // its legacy map
    LegacyGame game;
    // Filled by the install: the map written, and the ".bak" files made of earlier files of the
    // names written.
    QString mapWritten;
    QStringList backups;
};

// The first half of an import: the file read whole and its map found (beside the file, then in
// the program and data trees), the names read from the file reduced to plain file names, and the
// map and game files the import writes checked (one marked read-only, a link to one or a folder
// of that name refuses the import with its writer's message). Nothing of the open document
// changes. False after the message.
bool ReadLegacyImport(const QString& path, LegacyImport& import);
// The players whose stored password bytes are not all 0, in player order.
std::vector<int> LegacyPlayersWithPasswords(const LegacyGame& game);
// Each of those players takes the password typed for him (in the same order), kept as the player
// editor keeps it; an empty text leaves him without one.
void SetLegacyPasswords(LegacyGame& game, const std::vector<int>& players, const QStringList& typed);

// The second half, over game records and a map cleared by the caller: the outputs checked again,
// the game installed, its legacy map converted and its sets opened, the cards, info pages and the
// rest converted, the map written under its own name as ".qm3" beside the legacy map and the game
// as ".gme" beside the ".ops". Everything written (the converted sets, the map, the game, the
// copied pictures) is put in place together once all of it is written, files of those names then
// kept as ".bak". Only then are the ".ops", the legacy map, its set, the card sets, the info-page
// index and the page files moved into the auto-preserve folder. The open game is then the ".gme".
// False after any message, with every file as it was.
bool InstallLegacyImport(LegacyImport& import);
// The line that ends an import: the game and the map written, and the backups made.
QString LegacyImportSummary(const LegacyImport& import);
