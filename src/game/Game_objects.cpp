/*
 * Keeps the game's objects as indexed slots in GameObjects and tracks which map location each one
 * is on. An object's location field says where it is. OnMapObjects holds the drawing order.
 * HexObjects holds one list per location, refilled from OnMapObjects in that order. Deleting an
 * object frees its slot in place, so other objects keep their indices, and clears every pile,
 * template and flip partner link that pointed at it. After a location or the drawing order
 * changes, the affected hex list has to be rebuilt (RebuildHexObjectList) so the stack is marked
 * for redrawing.
 */
#include "game/Game_objects.h"

#include "core/Layer_store.h"
#include "core/Game_records.h"
#include "game/Gme_card_stuff.h"
#include "platform/Graphics.h"
#include "symbols/Symbol_sets.h"
#include "state/Edition.h"
#include "state/Game_state.h"
#include "state/Stack_marks.h"
#include "state/View_state.h"

#include <algorithm>

namespace {

int ObjectCount() { return static_cast<int>(GameObjects.size()); }


// Frees the cached stack images of the locations that a smaller map no longer has, then sizes the
// list to the map.
void SizeHexUnitImages(int count)
{
    // A negative count gives an empty list.
    HexUnitImages.resize(static_cast<std::size_t>(std::max(count, 0)));
}

// RebuildHexObjectList passes -1 here after it rebuilds every location.
void Redraw(int location) { MarkHexStacksForRebuild(location); }

}  // namespace

// Freed slots still count as valid objects, because they keep their index.
bool IsValidObject(int object) { return object >= 0 && object < ObjectCount(); }

// With no map loaded (0 locations), no location is valid.
bool IsValidLocation(int location) { return location >= 0 && location < MapData.MapHexCount; }

// ---- objects ---------------------------------------------------------------------------------

int NewObject(int kind)
{
    // The new object is appended at the end, and its index is the last one. Its id ends up empty
    // and its name is chosen below.
    units_struct o;
    o.id = QStringLiteral("New");
    o.typeName = QStringLiteral("Game Piece");
    o.kind = kind;
    GameObjects.push_back(std::move(o));
    // n stays valid because nothing else is pushed before the function returns.
    units_struct& n = GameObjects.back();
    n.id.clear();
    if (kind == ObjectUnit) {
        // A name no other unit or template has (a template made new was a unit when it was named).
        const auto taken = [](const QString& name) {
            // The scan stops before the last slot, which is the object being named, so it never
            // matches itself.
            for (int i = 0; i + 1 < ObjectCount(); ++i)
                if ((Obj(i).kind == ObjectUnit || Obj(i).kind == ObjectTemplate) && Obj(i).typeName == name) return true;
            return false;
        };
        // The new unit is already counted. With three units before the call, the first try is
        // "Game Piece 4", then 5 and upwards until a name is free.
        int number = CountObjectsOfKind(ObjectUnit);
        while (taken(QStringLiteral("Game Piece ") + QString::number(number))) ++number;
        n.typeName = QStringLiteral("Game Piece ") + QString::number(number);
    } else {
        n.typeName = QStringLiteral("Card");
    }
    return ObjectCount() - 1;
}

// Returns the target index, or -1 when the source or target is invalid. A source equal to the
// target changes nothing. Fields not listed here, such as forcePool and auxList, keep the target's
// values.
int CopyObject(int source, int target)
{
    if (!IsValidObject(source)) return -1;
    // This append may move the vector, so the references s and t are only taken after it.
    if (target < 0) target = NewObject(ObjectUnit);
    if (!IsValidObject(target)) return -1;
    if (source == target) return target;
    const units_struct& s = Obj(source);
    units_struct& t = Obj(target);
    t.id = s.id;
    t.typeName = s.typeName;
    t.symbol = s.symbol;
    t.symbolSet = s.symbolSet;
    t.owner = s.owner;
    t.kind = s.kind;
    t.legacyCode = s.legacyCode;
    t.location = s.location;
    t.pointA[0] = s.pointA[0];
    t.pointA[1] = s.pointA[1];
    t.pointB[0] = s.pointB[0];
    t.pointB[1] = s.pointB[1];
    t.actionValues = s.actionValues;
    t.cardGroup = s.cardGroup;
    t.faceUp = s.faceUp;
    t.templateIndex = s.templateIndex;
    t.facing = s.facing;
    t.hiddenSymbol = s.hiddenSymbol;
    t.hiddenSymbolSet = s.hiddenSymbolSet;
    t.flipPartner = s.flipPartner;
    t.legacyClass = s.legacyClass;
    std::copy(std::begin(s.legacyFlags), std::end(s.legacyFlags), std::begin(t.legacyFlags));
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 4; ++c) t.legacyValues[r][c] = s.legacyValues[r][c];
    t.legacyNumber = s.legacyNumber;
    return target;
}

// Returns -1 for an invalid object, -2 when its partner is invalid or a free slot, and 1 after the
// partner's look and values are copied onto it. The object's flipPartner becomes the partner's own
// flipPartner.
int FlipObject(int object)
{
    if (!IsValidObject(object)) return -1;
    const int partner = Obj(object).flipPartner;
    if (!IsValidObject(partner) || IsFreeObjectSlot(Obj(partner).kind)) return -2;
    CopyObjectKeepingIdentity(partner, object);
    return 1;
}

void CopyObjectKeepingIdentity(int source, int target)
{
    if (!IsValidObject(source) || !IsValidObject(target)) return;
    // The target is kept by value, because the copy below overwrites it.
    const units_struct keep = Obj(target);
    CopyObject(source, target);
    units_struct& o = Obj(target);
    o.kind = keep.kind;
    o.owner = keep.owner;
    o.id = keep.id;
    o.typeName = keep.typeName;
    // The location is restored without touching HexObjects or OnMapObjects, so the object stays in
    // its stack and drawing place.
    o.location = keep.location;
    o.pointA[0] = keep.pointA[0];
    o.pointA[1] = keep.pointA[1];
    o.pointB[0] = keep.pointB[0];
    o.pointB[1] = keep.pointB[1];
}

void DeleteObject(int object)
{
    if (!IsValidObject(object)) return;
    // The object is taken off its hex first, because that step reads the location that is cleared
    // below.
    TakeObjectOffHex(object, true);
    units_struct& o = Obj(object);
    o.kind = FreeObjectSlot;
    o.symbol = -1;
    o.symbolSet = -1;
    o.cardGroup = -1;
    o.location = -1;
    o.forcePool = -1;
    o.actionValues.clear();
    o.auxList.clear();
    // A freed slot is reused by the next new object: no pile may keep pointing at it.
    for (card_class& g : CardContainers) g.pile.erase(std::remove(g.pile.begin(), g.pile.end(), object), g.pile.end());
    // The loop also covers the freed slot itself, so a self-reference is cleared too.
    for (units_struct& other : GameObjects) {
        if (other.templateIndex == object) other.templateIndex = -1;
        if (other.flipPartner == object) other.flipPartner = -1;
    }
}

// Example: id "A", name "Tank", pool 0 named "Red", location 12 gives "A Tank [Red] [Loc:12]". Off
// the map it ends "[Loc: -]". A pool index out of range is left out.
QString GetObjectDescription(int object, bool withLocation, bool withForcePool)
{
    if (!IsValidObject(object)) return QStringLiteral("-");
    const units_struct& o = Obj(object);
    if (o.kind == ObjectCard) return GetCardName(object);
    QString text = o.id + QLatin1Char(' ') + o.typeName;
    const auto& pools = GameData.ForcePoolList;
    if (withForcePool && o.forcePool >= 0 && o.forcePool < static_cast<int>(pools.size()))
        text += QStringLiteral(" [") + pools[static_cast<std::size_t>(o.forcePool)].name + QLatin1Char(']');
    if (withLocation) {
        text += QStringLiteral(" [Loc:");
        text += o.location > -1 ? QString::number(o.location) : QStringLiteral(" -");
        text += QLatin1Char(']');
    }
    return text;
}

int CountObjectsOfKind(int kind)
{
    return static_cast<int>(std::count_if(GameObjects.begin(), GameObjects.end(),
                                           [kind](const units_struct& o) { return o.kind == kind; }));
}

// The two lists run in parallel: partners[i] is the flipPartner of templates[i] and may be -1.
void ListTemplates(std::vector<int>& templates, std::vector<int>& partners)
{
    templates.clear();
    partners.clear();
    for (int i = 0; i < ObjectCount(); ++i)
        if (Obj(i).kind == ObjectTemplate) {
            templates.push_back(i);
            partners.push_back(Obj(i).flipPartner);
        }
}

// A template matches only on the same owner, the same symbol and set, and the same joined "id
// name" text. The lowest matching index wins, and -1 means there is no match.
int FindTemplateOfObject(int object)
{
    if (!IsValidObject(object)) return -1;
    const units_struct& o = Obj(object);
    const QString text = o.id + QLatin1Char(' ') + o.typeName;
    for (int i = 0; i < ObjectCount(); ++i) {
        const units_struct& t = Obj(i);
        if (t.kind == ObjectTemplate && t.owner == o.owner && t.symbol == o.symbol && t.symbolSet == o.symbolSet &&
            t.id + QLatin1Char(' ') + t.typeName == text)
            return i;
    }
    return -1;
}

void GetObjectSymbol(int object, int& set, int& symbol)
{
    if (!IsValidObject(object)) {
        set = -1;
        symbol = -1;
        return;
    }
    set = Obj(object).symbolSet;
    symbol = Obj(object).symbol;
}

namespace {

// Keeps the input order and any repeats, and skips invalid indices.
int FilterKind(const std::vector<int>& objects, std::vector<int>& out, int kind)
{
    out.clear();
    for (int o : objects)
        if (IsValidObject(o) && Obj(o).kind == kind) out.push_back(o);
    return static_cast<int>(out.size());
}

}  // namespace

// Returns how many of the given objects have kind 1, written into units.
int FilterUnits(const std::vector<int>& objects, std::vector<int>& units) { return FilterKind(objects, units, 1); }

// Returns how many of the given objects have kind 2, written into cards.
int FilterCards(const std::vector<int>& objects, std::vector<int>& cards) { return FilterKind(objects, cards, 2); }

// Returns the position of the object's template in its owner's drawPriority list. Example: a list
// {5, 2, 9} with template 2 gives 1. It returns 99999 when the object, owner or template is
// missing or the template is not listed.
int GetDrawPriority(int object)
{
    constexpr int kAbsent = 99999;
    if (!IsValidObject(object)) return kAbsent;
    const units_struct& o = Obj(object);
    if (o.owner < 0 || o.owner >= static_cast<int>(PlayerList.size()) || o.templateIndex < 0) return kAbsent;
    const std::vector<int>& order = PlayerList[static_cast<std::size_t>(o.owner)].drawPriority;
    const auto it = std::find(order.begin(), order.end(), o.templateIndex);
    return it == order.end() ? kAbsent : static_cast<int>(it - order.begin());
}

void GetStackSymbol(int player, int object, int& set, int& symbol)
{
    set = -1;
    symbol = -1;
    if (!IsValidObject(object) || player < 0 || player >= static_cast<int>(PlayerList.size())) return;
    const int tmpl = Obj(object).templateIndex;
    if (tmpl < 0) return;
    const players_struct& p = PlayerList[static_cast<std::size_t>(player)];
    // Only the length shared by the three parallel lists is searched. The first entry for the
    // template wins, and otherwise both outputs stay -1.
    const std::size_t n = std::min({p.stackTemplates.size(), p.stackSymbols.size(), p.stackSymbolSets.size()});
    for (std::size_t i = 0; i < n; ++i)
        if (p.stackTemplates[i] == tmpl) {
            set = p.stackSymbolSets[i];
            symbol = p.stackSymbols[i];
            return;
        }
}

// ---- locations -------------------------------------------------------------------------------

void PlaceObjectAtHex(int object, int location, bool putLast)
{
    // Without putLast, neither OnMapObjects nor the hex list is updated here; a later rebuild such
    // as RebuildOnMapObjects lists the object.
    if (!IsValidObject(object) || !IsValidLocation(location)) return;
    if (Obj(object).location > -1) TakeObjectOffHex(object, true);
    Obj(object).location = location;
    if (putLast) MoveObjectInDrawOrder(object, true, true);
}

bool TakeObjectOffHex(int object, bool redraw)
{
    if (!IsValidObject(object)) return false;
    units_struct& o = Obj(object);
    const int from = o.location;
    // The location is cleared even when it was not valid. False then tells the caller that nothing
    // was taken off.
    o.location = -1;
    if (!IsValidLocation(from)) return false;
    // HexObjects can be shorter than the map, or empty before it is built.
    if (from < static_cast<int>(HexObjects.size())) {
        std::vector<std::int32_t>& list = HexObjects[static_cast<std::size_t>(from)];
        list.erase(std::remove(list.begin(), list.end(), object), list.end());
    }
    if (redraw) MarkHexStacksForRebuild(from);
    return true;
}

void RemoveObjectsFromMap(const std::vector<int>& objects)
{
    std::vector<int> left;
    const StackMarksCollected collected;   // the stacks are rebuilt once, for every location left
    for (int object : objects) {
        if (!IsValidObject(object)) continue;
        // The location is read before TakeObjectOffHex clears it. Objects 3 and 7 both on hex 12
        // mark hex 12 only once.
        const int from = Obj(object).location;
        if (TakeObjectOffHex(object, false) && std::find(left.begin(), left.end(), from) == left.end())
            left.push_back(from);
    }
    for (int location : left) MarkHexStacksForRebuild(location);
}

// Returns -1 for an invalid object, an object not in the list or a location past the lists.
// Returns -2 for an invalid location and -3 when no hex lists exist.
int IndexInHexList(int object, int location)
{
    if (!IsValidObject(object)) return -1;
    if (!IsValidLocation(location)) return -2;
    if (HexObjects.empty()) return -3;
    if (location >= static_cast<int>(HexObjects.size())) return -1;
    const std::vector<std::int32_t>& list = HexObjects[static_cast<std::size_t>(location)];
    const auto it = std::find(list.begin(), list.end(), object);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void GetObjectsAtLocation(int location, int filter, std::vector<int>& objects)
{
    objects.clear();
    if (location < 0) return;
    // Results come in drawing order. A filter other than ObjectUnit or ObjectCard keeps every
    // kind, and an object listed twice in OnMapObjects appears once.
    for (int object : OnMapObjects) {
        if (!IsValidObject(object)) continue;
        const units_struct& o = Obj(object);
        if (o.location != location) continue;
        if ((filter == ObjectUnit && o.kind != ObjectUnit) || (filter == ObjectCard && o.kind != ObjectCard)) continue;
        if (std::find(objects.begin(), objects.end(), object) == objects.end()) objects.push_back(object);
    }
}

void RebuildHexObjectList(int location, bool redraw)
{
    // Without any lists, every location is rebuilt, whatever location was asked for.
    if (HexObjects.empty()) location = -1;
    if (location >= 0) {
        // A location past the lists is ignored, with no redraw.
        if (location >= static_cast<int>(HexObjects.size())) return;
        std::vector<std::int32_t>& list = HexObjects[static_cast<std::size_t>(location)];
        list.clear();
        for (int object : OnMapObjects)
            if (IsValidObject(object) && Obj(object).location == location) list.push_back(object);
        if (redraw) Redraw(location);
        return;
    }
    HexObjects.resize(static_cast<std::size_t>(std::max(MapData.MapHexCount, 0)));
    for (std::vector<std::int32_t>& list : HexObjects) list.clear();
    const int n = static_cast<int>(HexObjects.size());
    for (int object : OnMapObjects) {
        if (!IsValidObject(object)) continue;
        const int at = Obj(object).location;
        // Objects whose location lies outside the map are left out of every list.
        if (at > -1 && at < n) HexObjects[static_cast<std::size_t>(at)].push_back(object);
    }
    if (redraw) Redraw(-1);
}

namespace {

void ListOnMap(bool redraw)
{
    OnMapObjects.clear();
    // The drawing order is rebuilt in index order, so any earlier order is lost.
    for (int i = 0; i < ObjectCount(); ++i)
        if (IsValidLocation(Obj(i).location)) OnMapObjects.push_back(i);
    RebuildHexObjectList(-1, redraw);
}

}  // namespace

void RebuildOnMapObjects()
{
    if (IsMapOnlyEdition(Edition)) return;
    // Cached stack images of locations that remain are kept, and every stack is redrawn.
    SizeHexUnitImages(MapData.MapHexCount);
    ListOnMap(true);
}

void ListOnMapObjects()
{
    if (IsMapOnlyEdition(Edition)) return;
    // Sizing to 0 first drops every cached stack image. The lists are rebuilt without a redraw.
    SizeHexUnitImages(0);
    SizeHexUnitImages(MapData.MapHexCount);
    ListOnMap(false);
}

void MoveObjectInDrawOrder(int object, bool toEnd, bool rebuild)
{
    if (!IsValidObject(object)) return;
    // Every entry of the object is removed, and one is put back. An object not listed before, even
    // one off the map, is added.
    OnMapObjects.erase(std::remove(OnMapObjects.begin(), OnMapObjects.end(), object), OnMapObjects.end());
    if (toEnd) OnMapObjects.push_back(object);
    else OnMapObjects.insert(OnMapObjects.begin(), object);
    // For an object off the map, location -1 rebuilds every location.
    if (rebuild) RebuildHexObjectList(Obj(object).location, true);
}

// Each object moves in the given order. Moving {4, 9} to the front leaves 9 before 4, while moving
// them to the end leaves 4 before 9. Every location touched is rebuilt once, and -1 for off-map
// objects rebuilds them all.
void MoveObjectsInDrawOrder(const std::vector<int>& objects, bool toEnd)
{
    std::vector<int> locations;
    for (int object : objects) {
        if (!IsValidObject(object)) continue;
        MoveObjectInDrawOrder(object, toEnd, false);
        const int at = Obj(object).location > -1 ? Obj(object).location : -1;
        if (std::find(locations.begin(), locations.end(), at) == locations.end()) locations.push_back(at);
    }
    for (int at : locations) RebuildHexObjectList(at, true);
}

void SetStackUnitOrder(int location, const std::vector<int>& units, bool custom)
{
    if (!IsValidLocation(location)) return;
    std::vector<int> order;
    for (int u : units)
        if (IsValidObject(u) && Obj(u).location == location && std::find(order.begin(), order.end(), u) == order.end())
            order.push_back(u);
    // The places in the drawing order that these units hold are refilled with the units in the new
    // order. Should a unit not be listed exactly once, they all go in at the first place.
    auto listed = [&](std::int32_t entry) { return std::find(order.begin(), order.end(), entry) != order.end(); };
    // Example: OnMapObjects {3, 8, 6, 5} with units {5, 8} gives places {1, 3} and {3, 5, 6, 8}.
    // With {3, 5, 8, 5}, three places hold two units, so the result is {3, 5, 8}.
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < OnMapObjects.size(); ++i)
        if (listed(OnMapObjects[i])) places.push_back(i);
    if (places.size() == order.size()) {
        for (std::size_t k = 0; k < places.size(); ++k) OnMapObjects[places[k]] = order[k];
    } else if (!order.empty()) {
        // With no listed unit in the drawing order, the units go at its end.
        const std::size_t first = places.empty() ? OnMapObjects.size() : places.front();
        std::vector<std::int32_t> rebuilt(OnMapObjects.begin(), OnMapObjects.begin() + static_cast<std::ptrdiff_t>(first));
        rebuilt.erase(std::remove_if(rebuilt.begin(), rebuilt.end(), listed), rebuilt.end());
        rebuilt.insert(rebuilt.end(), order.begin(), order.end());
        for (std::size_t i = first; i < OnMapObjects.size(); ++i)
            if (!listed(OnMapObjects[i])) rebuilt.push_back(OnMapObjects[i]);
        OnMapObjects = std::move(rebuilt);
    }
    // A location appears at most once in CustomOrderHexes. It stays there only when custom is set.
    CustomOrderHexes.erase(std::remove(CustomOrderHexes.begin(), CustomOrderHexes.end(), location), CustomOrderHexes.end());
    if (custom) CustomOrderHexes.push_back(location);
    RebuildHexObjectList(location, true);
}

bool NoObjectsOnMap()
{
    // With a map, any object whose location is 0 or above counts as on the map.
    if (MapData.MapHexCount <= 0) return true;
    return std::none_of(GameObjects.begin(), GameObjects.end(), [](const units_struct& o) { return o.location >= 0; });
}

// Both a map with at least one location and at least one unit set are needed.
bool MapAndUnitSetsReady() { return MapData.MapHexCount >= 1 && !UnitSymbolSets.empty(); }

// Either a map or at least one unit set is enough.
bool MapOrUnitSetsLoaded() { return MapData.MapHexCount >= 1 || !UnitSymbolSets.empty(); }
