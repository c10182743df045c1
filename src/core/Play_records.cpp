/*
 * Defines the program-wide play records declared in the header and the helpers that delete the
 * replay start file and reset them. StructuredMoveActive, StructuredMoveHex, MoveAdjacentOnly and
 * MovePath are references bound to fields of MoveUnitData, so anything done to MoveUnitData shows
 * through those names.
 */
#include "core/Play_records.h"

#include "core/Program_folders.h"
#include "platform/Paths.h"
#include "state/View_state.h"

#include <QFile>

std::vector<replay_struct> ReplayEntries;
std::vector<int> SelectedUnits;
std::vector<int> SelectedHexObjects;
std::vector<int> PlaceUnitsSelection;
int PanelPreviewUnit = -1;
std::vector<int> CombatAttackers;
std::vector<int> CombatDefenders;

move_unit_struct MoveUnitData;
// These references stay bound for the whole run, and reassigning MoveUnitData changes what they
// read but not what they refer to.
uint8_t& StructuredMoveActive = MoveUnitData.StructuredMoveActive;
int& StructuredMoveHex = MoveUnitData.StructuredMoveHex;
int& MoveAdjacentOnly = MoveUnitData.MoveAdjacentOnly;
std::vector<int>& MovePath = MoveUnitData.MovePath;

void DeleteReplayStartPoint()
{
    // For a GameName of "Demo", this is ProgramFolder + "sys_temp\Demo activeGame.rsp".
    const QString path = ToLocalPath(ProgramFolder + "sys_temp\\" + GameName + " activeGame.rsp");
    if (QFile::exists(path)) QFile::remove(path);
}

void ResetPlayRecordsGlobals()
{
    ReplayEntries.clear();
    SelectedUnits.clear();
    SelectedHexObjects.clear();
    PlaceUnitsSelection.clear();
    PanelPreviewUnit = -1;
    CombatAttackers.clear();
    CombatDefenders.clear();
    // Assigning a default-built record resets every move field, with StructuredMoveHex back to -1
    // and MovePath emptied, while the references above keep pointing at MoveUnitData.
    MoveUnitData = move_unit_struct{};
}
