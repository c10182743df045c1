// The game's records: game objects (units, cards and templates), players, card groups, action
// values, force pools, alliances, facing sets, turn names, info pages, terrain effects, the
// open-game record and the carried values of older-edition games.
//
// Objects are referred to everywhere by their index in `GameObjects`; a freed object keeps its
// slot with a negative kind, so indices stay valid while a game is open.
#pragma once

#include "core/Layer_store.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TBitmap;

// ---- game objects ----------------------------------------------------------------------------

// One action value of an object.
struct unit_action_vals_struct {
    int definition = 0;   // index into ActionValueDefs
    int value = 0;        // used when the definition's value type is 1
    QString text;         // used for the other value types
};

// The kind of a game object (units_struct::kind, kept in the game file). A freed object keeps its
// slot with a negative kind; a kind of 0 is read as a unit.
enum ObjectKind : std::int32_t {
    FreeObjectSlot = -1,
    NoObjectKind = 0,
    ObjectUnit = 1,
    ObjectCard = 2,
    ObjectTemplate = 4,
};
constexpr bool IsFreeObjectSlot(int kind) { return kind < 0; }
// The look-ups by location or by window point take an object kind as their filter, or this for
// every kind.
constexpr int AnyObjectKind = -1;

// A game object: a unit (kind 1), a card (kind 2) or a unit template (kind 4); a negative kind
// marks a free slot.
struct units_struct {
    QString id;                       // the piece's ID
    QString typeName;                 // type name
    int symbol = -1;                  // symbol in its unit set, -1 none
    int symbolSet = 0;                // index into UnitSymbolSets
    int owner = 0;                    // owning player (index into PlayerList)
    int kind = 0;                     // 1 unit, 2 card, 4 template, negative free slot
    int legacyCode = -1;              // carried from older-edition games
    int height = 0;                   // height for line of sight; memory only
    int location = -1;                // location index, -1 off the map
    int pointA[2] = {0, 0};           // a coordinate pair (x, y); memory only
    int pointB[2] = {0, 0};           // a second coordinate pair; memory only
    int forcePool = -1;               // index into GameData.ForcePoolList, -1 none
    std::vector<unit_action_vals_struct> actionValues;
    int cardGroup = -1;               // index into CardContainers, -1 none
    int faceUp = 0;                   // card face: 0 face down, 1 face up
    int spare = 0;                    // not used, not stored
    int templateIndex = -1;           // the template this object was made from, -1 none
    int flipPartner = -1;             // the object this one turns into when flipped, -1 none
    int facing = 0;                   // degrees, 0 to 360
    int hiddenSymbol = -1;            // symbol shown while hidden, -1 none
    int hiddenSymbolSet = 0;          // unit set of the hidden symbol
    std::vector<int> auxList;         // memory only
    int fought = 0;                   // 1 = marked in the current combat
    int moved = 0;                    // 1 = moved this turn
    int hitId = 0;                    // colour of its stack in the hit bitmap
    int legacyNumber = 0;             // carried
    int legacyClass = 0;              // older-edition unit class (index into UnitClasses)
    std::uint8_t legacyValues[8][4] = {};  // older-edition class values (bytes, as on file)
    std::uint8_t legacyFlags[8] = {};      // older-edition value types (bytes, as on file)
};

// An action value definition.
struct action_vals_struct {
    QString name;
    int valueType = 1;    // 1 numeric, other values text-valued
    int option = 0;       // carried
    QString note;         // carried
};

// ---- players ---------------------------------------------------------------------------------

struct players_struct {
    QString name;
    QString picture;                  // picture file name
    QString password;                 // scrambled; empty = none
    int legacyValueA = -1;
    int legacyValueB = -1;
    int hiddenPieceSymbol = -1;       // symbol standing for this player's hidden pieces, -1 none
    int hiddenPieceSymbolSet = 0;     // unit set of that symbol
    int searchShort = 5;              // short search range in cells
    int searchLong = 10;              // long search range in cells
    int useHiddenPieces = 0;          // "Use Hidden Pieces"
    int overrideHiddenSymbols = 0;    // "Override Hidden Symbols"
    int legacyValueC = 0;
    int replayDelay = -1;             // "Replay Delay"
    int gameMaster = 0;               // "Game Master Rights"
    std::vector<int> drawPriority;    // templates in this player's drawing-priority order
    std::vector<int> stackTemplates;  // templates with a stack symbol for this player
    std::vector<int> stackSymbols;    // parallel to stackTemplates
    std::vector<int> stackSymbolSets; // parallel to stackTemplates
    std::vector<int> legacyList;      // carried
    std::vector<int> stackDisplayMode;// per zoom level: 1 one piece, 2 several pieces
    std::vector<int> stackMaxCount;   // per zoom level: most pieces drawn at one location
};

// ---- cards, pools, alliances, facings, turns, pages ------------------------------------------

// The kinds of a card group and who sees its cards' faces, as the game file stores them.
enum CardGroupKind : int { CardDeck = 1, CardHand = 2 };
enum CardGroupVisibility : int { GroupOpenToAll = 0, GroupHiddenToAll = 1 };

// A card group: a deck or a hand.
struct card_class {
    int kind = CardDeck;              // a CardGroupKind
    int owner = 0;                    // player index
    QString name;
    int visibility = GroupOpenToAll;  // a CardGroupVisibility: "Open to all", "Hidden to all"
    std::vector<int> pile;            // object indices; element 0 is the top
};

struct force_pool_struct {
    QString name;
    int type = 1;                     // one byte on file; 3 old card pools, 4 "Out of Play"
    int valueA = -1;                  // carried
    int valueB = 0;                   // carried
    int controller = 200;             // controlling player; 200 = every player
    int piecesAlwaysHidden = 0;       // kept in the game file as bit 0 of value B
    QString icon;                     // picture file of the pool
};

// Per player the players whose pieces he may see as his own (one-way).
struct alliance_struct {
    std::vector<int> allies;
};

// How facings are shown for one player (index = player index).
struct facing_set_struct {
    QString name;
    int mode = 0;                     // 0 facings not shown, non-zero shown (one byte on file)
    int flags = 2;                    // 1 rotate symbol, 2 overlay arrow, 4 offset arrow,
                                      // 8 piece edge, 16 hex edge (one byte on file)
    int fillColour = 65535;
    int penColour = 255;
    std::vector<int> sizes;           // size code (1 to 5) per zoom level
};

// Name of a turn (index = turn number, 0 the set-up turn).
struct turn_names_struct {
    QString name;
};

// The kinds of a game information page, as the game file stores them.
enum InfoPageKind : int { InfoPageText = 1, InfoPagePicture = 2 };

// One page of game information.
struct infoPage_struct {
    int pageKind = InfoPageText;      // an InfoPageKind
    QString pageTitle;
    QString imageFileName;            // picture file of a picture page
    std::vector<QString> textLines;   // lines of a text page
    std::unique_ptr<TBitmap> imageBitmap;   // the picture of a picture page, once loaded

    // A copy of a page holds a picture of its own, which shares the pixels of the original's
    // until either is drawn on (a new field goes into the copy too).
    infoPage_struct() = default;
    infoPage_struct(const infoPage_struct& other);
    infoPage_struct& operator=(const infoPage_struct& other);
    infoPage_struct(infoPage_struct&&) noexcept = default;
    infoPage_struct& operator=(infoPage_struct&&) noexcept = default;
    ~infoPage_struct() = default;
};

// One terrain effects entry (terrain symbol or line type).
struct los_ter_struct {
    int blockPoints = 0;
    int carriedValue = 0;
    int heightAgl = 0;
    int spotPercent = 30;
    int targetPercent = 60;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// ---- carried older-edition records ----------------------------------------------------------

struct auto_flip_struct {
    int firstClass = 0;
    int secondClass = 0;
};

// Stored as 1 byte, int, 1 byte, 1 byte, 3 bytes.
struct status_dots_struct {
    int value = 0;
    int number = 0;
    int valueA = 0;
    int valueB = 0;
    int further[3] = {0, 0, 0};
};

// Older-edition unit class.
struct qel2_unit_class_struct {
    int symbol = 0;
    QString name;                     // at most 27 characters on file
    std::uint8_t classValues[8][4] = {};  // bytes, as on file
    std::uint8_t valueTypes[8] = {};      // bytes, as on file
    std::uint8_t owner = 0;               // one byte on file
    int secondNumber = 0;
    std::uint8_t lastValue = 0;           // one byte on file
};

// Older-edition stack.
struct force_stack_struct {
    int symbol = 0;
    int unitClass = 0;
    int player = 0;
    std::vector<int> values;          // three values no conversion uses
};

// The carried settings block of older-edition games: 1 byte, 5 ints, 1 int in an 8-bit field,
// 1 int, 1 int in an 8-bit field, 2 ints, 10 bytes, a text of at most 19 characters.
struct legacy_settings_struct {
    int flag = 0;
    int values[5] = {0, 0, 0, 0, 0};
    int byteValueA = 0;
    int valueB = 0;
    int byteValueC = 0;
    int valuesD[2] = {0, 0};
    uint8_t bytes[10] = {};
    QString text;
};

// ---- game undo display state -----------------------------------------------------------------

// Per object, the drawn state kept with a game undo step.
struct unit_undo_display_struct {
    int location = -1;
    int symbol = -1;
    int symbolSet = 0;
    int facing = 0;
    int faceUp = 0;
    int fought = 0;
    int moved = 0;
};

// ---- the open game ---------------------------------------------------------------------------

struct game_vals_struct {
    uint8_t GameActive = 0;                          // a game is open
    std::vector<undo_struct> GameUndoStack;          // the game undo steps
    std::vector<unit_undo_display_struct> UndoDisplayStates;
    QString GameFileName;                            // path of the open game file (8-bit)
    int LegacyHeader[4] = {0, 0, 0, 0};              // older-edition import only
    int CurrentTurn = 0;                             // 0 set-up, play from 1
    uint8_t ClassValueNames[8][16] = {};             // older-edition class value names (15 used)
    int CurrentPlayer = -1;                          // the logged-on player, -1 nobody/visitor
    uint8_t ReplayRunning = 0;                       // a replay is being played back
    QString InfoPageFile;                            // older-edition info-page file
    int LegacyOptionA = 0;
    int LegacyOptionB = 0;
    int LegacyImportValueA = 0;
    int LegacyOptionC = 0;
    int LegacyOptionD = 0;
    int LegacyOptionE = 0;
    int LegacyImportValueB = 0;
    int LegacyImportValueC = 0;
    std::vector<alliance_struct> AllianceLists;      // per player the allied players
    std::vector<int> GameHistory;
    std::vector<force_pool_struct> ForcePoolList;
    std::vector<facing_set_struct> FacingSets;       // one per player
    std::vector<auto_flip_struct> AutoFlipDefs;
    std::vector<status_dots_struct> StatusDisplay;
    std::vector<turn_names_struct> TurnNames;
    std::vector<infoPage_struct> GamePages;
};

// ---- program-wide game stores ----------------------------------------------------------------

extern game_vals_struct GameData;                       // the open game
extern std::vector<units_struct> GameObjects;           // every unit, card and template
extern std::vector<action_vals_struct> ActionValueDefs;
extern std::vector<players_struct> PlayerList;
extern std::vector<card_class> CardContainers;          // card groups (decks and hands)
extern std::vector<qel2_unit_class_struct> UnitClasses; // older-edition unit classes, carried
extern std::vector<force_stack_struct> LegacyStacks;    // older-edition stacks, carried
extern std::vector<los_ter_struct> TecSymbols;          // terrain effects per terrain symbol
extern std::vector<los_ter_struct> TecLineTypes;        // terrain effects per line type
extern legacy_settings_struct LegacySettings;           // carried block of older-edition games
extern int LegacyNameCodes[8][16];                      // older-edition name codes (15 used)

// The object of an index into GameObjects (the index is not checked), and its read-only form.
inline units_struct& Obj(int object) { return GameObjects[static_cast<std::size_t>(object)]; }
inline const units_struct& ConstObj(int object) { return GameObjects[static_cast<std::size_t>(object)]; }

// A card display rule of the play panels.
struct card_display_rule_struct {
    int mode = 1;
    int count = 5;
    int size = 10;
};
extern std::vector<card_display_rule_struct> CardDisplayRules;

// True for an index into PlayerList (a player of the game).
bool IsValidPlayer(int player);
// True for an index into CardContainers (a card group).
bool IsValidGroup(int group);

// Clears every store of this unit to its start value (tests; the program uses ClearGameData).
void ResetGameRecordsGlobals();
