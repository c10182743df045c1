/*
 * Walks the units of one location across the map one step at a time. BeginStructuredMove fills
 * SelectedUnits and fixes the start. Each StructuredMoveStep moves them one allowed hex and
 * appends that hex to MovePath, or MoveSelectedUnitsToPool sends them into a force pool instead,
 * and FinishStructuredMove ends the move. StructuredMoveHex, MovePath and the first entry of
 * MapData.HighlightHexes together hold the current position.
 */
#include "play/Unit_moving.h"

#include "core/Hex_layout.h"
#include "core/Layer_store.h"
#include "game/Game_objects.h"
#include "game/Game_placing.h"
#include "core/Game_records.h"
#include "game/Game_undo.h"
#include "game/Game_visibility.h"
#include "game/Player_rights.h"
#include "core/Play_records.h"
#include "game/Replay_recording.h"
#include "state/View_state.h"

std::vector<int> MovableUnitsAt(int location)
{
    std::vector<int> units;
    for (int object : OnMapObjects) {
        if (!IsValidObject(object)) continue;
        const units_struct& o = GameObjects[static_cast<std::size_t>(object)];
        // With location 3, only units standing on hex 3 pass; with a negative location, the next
        // line keeps any unit whose own location is not negative.
        if (o.kind != ObjectUnit || (location >= 0 && o.location != location)) continue;
        if (location < 0 && o.location < 0) continue;
        if (GetObjectVisibilityToViewer(object) == 0) continue;
        // A side moves its own units only, whoever sees them (every unit with game-master rights).
        if (!ViewerCommandsObject(object)) continue;
        units.push_back(object);
    }
    return units;
}

void BeginStructuredMove(int location)
{
    SelectedUnits = MovableUnitsAt(location);
    StructuredMoveActive = 1;
    StructuredMoveHex = location;
    MovePath = {location};
    // Only slot 0 of the highlights follows the move; any other highlights stay as they are.
    if (MapData.HighlightHexes.empty()) MapData.HighlightHexes.push_back(location);
    else MapData.HighlightHexes[0] = location;
}

bool StructuredStepAllowed(int location)
{
    if (!IsValidLocation(location)) return false;
    if (MoveAdjacentOnly == 0) return true;
    int position = -1;
    return FindNeighbourIndex(StructuredMoveHex, location, position);
}

MoveStepResult StructuredMoveStep(int location)
{
    // This is checked before the selection, so pressing the current hex reopens the choice even
    // when nothing is selected.
    if (location == StructuredMoveHex) return MoveStepResult::ReopenSelection;
    if (SelectedUnits.empty() || !StructuredStepAllowed(location)) return MoveStepResult::Nothing;
    const std::vector<int> units = SelectedUnits;
    PlaceOrMoveUnits(location, units, PlaceMode::Moving);
    // Updated after the move so the next adjacency test measures from the hex just reached.
    StructuredMoveHex = location;
    MovePath.push_back(location);
    if (MapData.HighlightHexes.empty()) MapData.HighlightHexes.push_back(location);
    else MapData.HighlightHexes[0] = location;
    if (ProgramMode == GamePlayMode) RecordMoveUnitsReplay(units, location);
    return MoveStepResult::Moved;
}

bool MoveSelectedUnitsToPool(int pool)
{
    if (SelectedUnits.empty() || pool < 0 || pool >= static_cast<int>(GameData.ForcePoolList.size())) return false;
    const std::vector<int> units = SelectedUnits;
    BeginGameUndoStep(UndoKindToForcePool, QStringLiteral("UnitMovement"));
    // The undo step is opened and pushed before any unit leaves the map, so it is taken from the
    // state before the change.
    PushGameUndo();
    RemoveObjectsFromMap(units);
    for (int object : units)
        if (IsValidObject(object)) GameObjects[static_cast<std::size_t>(object)].forcePool = pool;
    // Pool 0 is stored as -1 and pool 2 as -3, so pool entries stay negative and apart from hex
    // numbers.
    MovePath.push_back(-(pool + 1));
    if (ProgramMode == GamePlayMode) RecordMoveToPoolReplay(pool, units);
    return true;
}

void FinishStructuredMove()
{
    // MovePath and StructuredMoveHex are left as they are.
    StructuredMoveActive = 0;
    SelectedUnits.clear();
}
