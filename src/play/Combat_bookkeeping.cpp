/*
 * Keeps the two global combat lists, derives map highlights from them and applies after-combat
 * actions to the map. Toggling and removal edit a side in place through CombatSide; EnterCombat
 * marks and records both sides. Remove and Flip first open a game undo step holding both sides as
 * they were, then change the map and record a replay entry.
 */
#include "play/Combat_bookkeeping.h"

#include "core/Layer_store.h"
#include "mapedit/Map_undo.h"
#include "game/Game_objects.h"
#include "game/Game_placing.h"
#include "core/Game_records.h"
#include "game/Game_undo.h"
#include "game/Game_visibility.h"
#include "core/Play_records.h"
#include "game/Replay_recording.h"
#include "state/Stack_marks.h"

#include <algorithm>

namespace {

constexpr std::int32_t AttackerColour = 0x00FF00;
constexpr std::int32_t DefenderColour = 0x0000FF;

bool Contains(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

// The location of each listed object not yet highlighted is appended in the colour.
void HighlightLocationsOf(const std::vector<int>& objects, std::int32_t colour)
{
    for (int object : objects) {
        if (!IsValidObject(object)) continue;
        const int location = GameObjects[static_cast<std::size_t>(object)].location;
        // Off-map objects are skipped, and a location already listed keeps its first colour, so a
        // hex shared by both sides takes the attacker colour.
        if (location < 0 || Contains(MapData.HighlightHexes, location)) continue;
        MapData.HighlightHexes.push_back(location);
        MapData.HighlightColours.push_back(colour);
    }
}

// The undo step about to be pushed keeps both sides as they are before the change.
void ParkCombatSides()
{
    PendingUndoListA = CombatAttackers;
    PendingUndoListB = CombatDefenders;
}

}  // namespace

// Returns the global list itself, so callers change it in place; any side other than 1 means the
// defenders.
std::vector<int>& CombatSide(int side) { return side == 1 ? CombatAttackers : CombatDefenders; }

std::vector<int> CombatObjectsAt(int location)
{
    std::vector<int> objects;
    if (location < 0) return objects;
    VisibilityListing listing;
    for (std::size_t i = 0; i < GameObjects.size(); ++i) {
        const units_struct& o = GameObjects[i];
        // Empty store slots (kind at or below NoObjectKind) and objects the viewer cannot see are
        // left out.
        if (o.kind <= NoObjectKind || o.location != location) continue;
        if (GetObjectVisibilityToViewer(static_cast<int>(i)) == 0) continue;
        objects.push_back(static_cast<int>(i));
    }
    return objects;
}

void RebuildCombatHighlights()
{
    MapData.HighlightHexes.clear();
    MapData.HighlightColours.clear();
    HighlightLocationsOf(CombatAttackers, AttackerColour);
    HighlightLocationsOf(CombatDefenders, DefenderColour);
}

bool ToggleCombatant(int side, int object)
{
    std::vector<int>& list = CombatSide(side);
    const auto it = std::find(list.begin(), list.end(), object);
    if (it != list.end()) {
        list.erase(it);
        // Removes only the first match; a list filled only by toggling holds no duplicates.
        return false;
    }
    list.push_back(object);
    return true;
}

void RemoveFromCombatSide(int side, const std::vector<int>& units)
{
    std::vector<int>& list = CombatSide(side);
    list.erase(std::remove_if(list.begin(), list.end(), [&](int u) { return Contains(units, u); }), list.end());
}

bool EnterCombat()
{
    if (CombatAttackers.empty() || CombatDefenders.empty()) return false;
    for (const std::vector<int>* side : {&CombatAttackers, &CombatDefenders})
        for (int unit : *side)
            if (IsValidObject(unit)) GameObjects[static_cast<std::size_t>(unit)].fought = 1;
    RecordCombatStartReplay(CombatAttackers, CombatDefenders);
    return true;
}

void RemoveCombatUnits(int side, const std::vector<int>& units)
{
    BeginGameUndoStep(UndoKindPlaceOrMove, QStringLiteral("Remove Units"));
    // Both sides are parked before PushGameUndo and before anything changes, so the step holds
    // them as they were.
    ParkCombatSides();
    PushGameUndo();
    RemoveObjectsFromMap(units);
    RecordCombatResultReplay(side, units);
    RemoveFromCombatSide(side, units);
}

void FlipCombatUnits(int side, const std::vector<int>& units)
{
    BeginGameUndoStep(UndoKindPlaceOrMove, QStringLiteral("Flip Units"));
    ParkCombatSides();
    PushGameUndo();
    const StackMarksCollected collected;
    for (int unit : units) {
        // Only a flip that answers 1 marks its hex for a stack rebuild; the location is read after
        // the flip.
        if (FlipObject(unit) != 1) continue;
        const int location = GameObjects[static_cast<std::size_t>(unit)].location;
        if (location >= 0) MarkHexStacksForRebuild(location);
    }
    RecordFlipReplay(side, units);
}

bool MoveCombatUnits(int side, int location)
{
    if (SelectedUnits.empty() || !IsValidLocation(location)) return false;
    // The same copy is moved and recorded, so the move and the record use one list.
    const std::vector<int> units = SelectedUnits;
    PlaceOrMoveUnits(location, units, PlaceMode::Moving);
    if (MapData.HighlightHexes.empty()) {
        MapData.HighlightHexes.push_back(location);
        MapData.HighlightColours.push_back(side == 1 ? AttackerColour : DefenderColour);
    } else {
        // A highlight list that already has entries keeps its first colour; only the location is
        // replaced.
        MapData.HighlightHexes[0] = location;
    }
    RecordCombatMoveReplay(side, units, location);
    return true;
}
