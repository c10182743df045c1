// The records of game play held program-wide: the replay log, the play selections and the
// structured move under way.
#pragma once

#include "core/Game_records.h"

#include <QString>

#include <cstdint>
#include <vector>

// One recorded play action of the replay log.
struct replay_struct {
    int entryKind = 0;                              // entry kind code (0x10001 ...)
    int entryReserved = -1;                         // always -1
    int entryPlayer = -1;                           // the logged-on player when recorded
    int entryLocation = -1;                         // destination of a move or placement
    int entrySide = -1;                             // combat side or object kind flag
    int entryObject = -1;                           // an object index
    int entryValues[20] = {};                       // general values by kind
    units_struct entryObjectCopy;                   // copy of one object (owner -3: none)
    std::vector<int> entryFlags;                    // change flags by kind
    std::vector<int> entryObjects;                  // the main list of the entry
    std::vector<std::vector<int>> entryObjectLists; // lists of lists by kind
    QString entryText;                              // 8-bit text by kind
    std::vector<QString> entryLines;                // 8-bit texts by kind
};

// Value number k (1 to 20) of an entry: the entry kinds number their values from 1, so value k
// is stored at entryValues[k - 1].
inline int& EntryValue(replay_struct& e, int k) { return e.entryValues[k - 1]; }
inline int EntryValue(const replay_struct& e, int k) { return e.entryValues[k - 1]; }

// The structured move under way.
struct move_unit_struct {
    uint8_t StructuredMoveActive = 0;   // 1 while a structured move is under way
    int StructuredMoveHex = -1;         // the location the moving units stand at
    int MoveAdjacentOnly = 0;           // 1 = "Limit move to adjacent locations"
    std::vector<int> MovePath;          // locations of the move in order; -(p + 1) = into pool p
};

extern std::vector<replay_struct> ReplayEntries;    // the replay log
extern std::vector<int> SelectedUnits;              // units selected for movement or combat
extern std::vector<int> SelectedHexObjects;         // objects chosen in the select-objects window
extern std::vector<int> PlaceUnitsSelection;        // units the next place-units click places
extern int PanelPreviewUnit;                        // the unit shown by the place- or move-units panel, -1
extern std::vector<int> CombatAttackers;            // attackers of the current combat
extern std::vector<int> CombatDefenders;            // defenders of the current combat

// The structured-move record and its fields by name.
extern move_unit_struct MoveUnitData;
extern uint8_t& StructuredMoveActive;
extern int& StructuredMoveHex;
extern int& MoveAdjacentOnly;
extern std::vector<int>& MovePath;

// Deletes ProgramFolder + "sys_temp\" + GameName + " activeGame.rsp" when it exists; no message.
void DeleteReplayStartPoint();

// Clears every value of this unit (tests). MoveAdjacentOnly keeps its value between games in the
// program, but a test reset sets it back to 0 too.
void ResetPlayRecordsGlobals();
