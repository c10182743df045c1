/*
 * Puts lists of objects onto one map location and finds the objects under a map-window point.
 * PlaceOrMoveUnits and MoveObjectsToLocation work the same way: they copy the list, hold one
 * StackMarksCollected for the whole loop, call PlaceObjectAtHex for each valid object, then mark
 * the location's stacks for rebuild. Only PlaceOrMoveUnits takes an undo step first, through
 * PushPlaceOrMoveUndo. ObjectsAtPoint reads one pixel of the stack hit picture and collects the
 * on-map objects whose hitId equals that colour; the two smaller lookups build on it.
 */
#include "game/Game_placing.h"

#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_undo.h"
#include "platform/Graphics.h"
#include "core/Play_records.h"
#include "state/Stack_marks.h"
#include "state/View_state.h"
#include "state/Window_notify.h"

#include <algorithm>

void PlaceOrMoveUnits(int location, const std::vector<int>& objects, PlaceMode mode)
{
    if (!IsValidLocation(location)) return;
    const std::vector<int> list = objects;   // the caller's list may be one the placing changes
    // The step is pushed before any object moves, so its snapshot holds the positions from before
    // the change; WithoutUndo skips it.
    if (mode == PlaceMode::Placing || mode == PlaceMode::Moving) PushPlaceOrMoveUndo(mode);
    const StackMarksCollected collected;   // the stacks are rebuilt once, for every piece
    for (int object : list) {
        if (!IsValidObject(object)) continue;
        PlaceObjectAtHex(object, location, true);
        // Only Moving sets the flag; Placing and WithoutUndo leave each object's moved value as it
        // was.
        if (mode == PlaceMode::Moving) Obj(object).moved = 1;
    }
    MarkHexStacksForRebuild(location);
}

bool PushPlaceOrMoveUndo(PlaceMode mode)
{
    BeginGameUndoStep(UndoKindPlaceOrMove,
                      mode == PlaceMode::Placing ? QStringLiteral("Unit Placement") : QStringLiteral("Unit Movement"));
    return PushGameUndo();
}

void MoveObjectsToLocation(int location, const std::vector<int>& objects, bool putLast)
{
    if (!IsValidLocation(location)) return;
    const std::vector<int> list = objects;
    const StackMarksCollected collected;
    for (int object : list) {
        if (!IsValidObject(object)) continue;
        PlaceObjectAtHex(object, location, putLast);
        // Without putLast the location list is not rebuilt per object, so an object missing from
        // OnMapObjects is appended here; the rebuild below reads OnMapObjects and would otherwise
        // leave it out. An object already listed keeps its drawing place.
        if (!putLast && std::find(OnMapObjects.begin(), OnMapObjects.end(), object) == OnMapObjects.end())
            OnMapObjects.push_back(object);
    }
    // One rebuild after the loop covers every object placed without putLast.
    if (!putLast) RebuildHexObjectList(location, false);
    MarkHexStacksForRebuild(location);
}

int ObjectsAtPoint(int filter, int x, int y, std::vector<int>& objects, int& units, int& cards)
{
    objects.clear();
    units = 0;
    cards = 0;
    // Outputs are already cleared, so every early return answers an empty result with zero counts.
    if (GameObjects.empty() || HexObjects.empty() || !ObjectHitBitmap) return 0;
    TBitmap* const hits = StackHitPicture();
    if (!hits) return 0;
    // Window point to hit-bitmap point: x 10 with BufferOffsetX 200 reads column 210.
    const int px = x + BufferOffsetX;
    const int py = y + BufferOffsetY;
    if (px < 0 || py < 0 || px >= hits->Width() || py >= hits->Height()) return 0;
    const int colour = static_cast<int>(hits->Canvas()->Pixel(px, py));
    if (colour == 0) return 0;
    // Walking OnMapObjects gives the result in drawing order, first drawn first.
    for (int object : OnMapObjects) {
        if (!IsValidObject(object)) continue;
        const units_struct& o = Obj(object);
        if (!IsValidLocation(o.location) || o.hitId != colour) continue;   // left the map: a stale colour
        // A filter not above NoObjectKind keeps every kind.
        if (filter > NoObjectKind && o.kind != filter) continue;
        objects.push_back(object);
        if (o.kind == ObjectUnit) ++units;
        else if (o.kind == ObjectCard) ++cards;
    }
    return static_cast<int>(objects.size());
}

std::vector<int> ObjectsAtPoint(int filter, int x, int y)
{
    std::vector<int> objects;
    int units = 0, cards = 0;
    ObjectsAtPoint(filter, x, y, objects, units, cards);
    return objects;
}

int GetCardLocationAtPoint(int x, int y)
{
    const std::vector<int> cards = ObjectsAtPoint(ObjectCard, x, y);
    // The first card in drawing order decides the location.
    return cards.empty() ? -1 : Obj(cards.front()).location;
}

