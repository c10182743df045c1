// The object store and the on-map index: creating, copying, flipping and freeing objects, their
// descriptions and look-ups, and placing, taking and reordering them on a small map.
#include "QelTest.h"

#include "core/Layer_store.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Gme_card_stuff.h"
#include "platform/Random.h"
#include "symbols/Symbol_sets.h"
#include "state/Edition.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// The fixture's 4 by 3 map has 12 locations, 0 to 11, so the tests use 12, 99 and negative values
// as locations off the map.
class GameObjects_ : public ::testing::Test {
protected:
    void SetUp() override { QelTest::SetMapSize(4, 3); }
    // This returns a reference into GameObjects, so the tests write object fields through it
    // directly and later reads see those writes.
    static units_struct& O(int i) { return GameObjects[static_cast<std::size_t>(i)]; }

    // The on-map invariants: an object is listed at a location exactly while it stands there,
    // lists follow the drawing order, the drawing order holds each object once.
    static void ExpectIndexConsistent(bool storedLocationsValid = true)
    {
        // A second insert of the same index fails, which is how a doubly drawn object is caught.
        std::set<int> seen;
        for (int o : OnMapObjects) EXPECT_TRUE(seen.insert(o).second) << "object " << o << " drawn twice";
        // This is an ASSERT rather than an EXPECT, so the per-location loop below never indexes
        // past HexObjects.
        ASSERT_EQ(static_cast<int>(HexObjects.size()), MapData.MapHexCount);
        for (int h = 0; h < MapData.MapHexCount; ++h) {
            std::vector<int> expected;
            // Each expected list is rebuilt by walking OnMapObjects in order and keeping the
            // objects whose stored location matches. This checks both membership and order, and it
            // drops entries that were taken off with the drawing order kept.
            for (int o : OnMapObjects)
                if (O(o).location == h) expected.push_back(o);
            EXPECT_EQ(HexObjects[static_cast<std::size_t>(h)], expected) << "location " << h;
        }
        // Callers pass false when a test has stored a location off the map on purpose, as with the
        // 99 in the rebuild test.
        for (int i = 0; storedLocationsValid && i < static_cast<int>(GameObjects.size()); ++i) {
            const int at = O(i).location;
            EXPECT_TRUE(at == -1 || (at >= 0 && at < MapData.MapHexCount));
        }
    }
};

TEST_F(GameObjects_, NewObjectsTakeTheirDefaultsAndNames)
{
    NewObject(1);
    NewObject(1);
    const int third = NewObject(1);
    const int card = NewObject(2);
    const int tmpl = NewObject(4);
    // The default name numbers kind-1 objects: the third kind-1 object becomes "Game Piece 3".
    // Kinds 2 and 4 are both named "Card".
    EXPECT_EQ(O(third).typeName, QStringLiteral("Game Piece 3"));
    EXPECT_TRUE(O(third).id.isEmpty());
    EXPECT_EQ(O(card).typeName, QStringLiteral("Card"));
    EXPECT_TRUE(O(card).id.isEmpty());
    EXPECT_EQ(O(tmpl).typeName, QStringLiteral("Card"));
    const units_struct& u = O(third);
    EXPECT_EQ(u.symbol, -1);
    EXPECT_EQ(u.symbolSet, 0);
    EXPECT_EQ(u.hiddenSymbol, -1);
    EXPECT_EQ(u.legacyCode, -1);
    EXPECT_EQ(u.location, -1);
    EXPECT_EQ(u.cardGroup, -1);
    EXPECT_EQ(u.templateIndex, -1);
    EXPECT_EQ(u.forcePool, -1);
    EXPECT_EQ(u.flipPartner, -1);
    EXPECT_EQ(u.kind, 1);
    // Only the three kind-1 objects are counted, out of five objects.
    EXPECT_EQ(CountObjectsOfKind(1), 3);
}

TEST_F(GameObjects_, CopyTakesTheListedValuesOnly)
{
    const int src = NewObject(2);
    units_struct& s = O(src);
    s.id = "A";
    s.symbol = 5;
    s.location = 3;
    s.forcePool = 2;
    s.height = 7;
    s.moved = 1;
    s.auxList = {1, 2};
    s.legacyValues[7][3] = 9;
    s.actionValues.push_back({1, 2, "x"});

    // The store holds only the source at index 0, so the copy is appended at index 1.
    const int copy = CopyObject(src, -1);
    EXPECT_EQ(copy, 1);
    EXPECT_EQ(O(copy).kind, 2);  // appended as a unit, then given the source's kind
    EXPECT_EQ(O(copy).id, QStringLiteral("A"));
    EXPECT_EQ(O(copy).symbol, 5);
    EXPECT_EQ(O(copy).location, 3);
    EXPECT_EQ(O(copy).legacyValues[7][3], 9);
    ASSERT_EQ(O(copy).actionValues.size(), 1u);
    // The pool, height, moved flag and aux list are not copied; they keep a new object's defaults.
    EXPECT_EQ(O(copy).forcePool, -1);
    EXPECT_EQ(O(copy).height, 0);
    EXPECT_EQ(O(copy).moved, 0);
    EXPECT_TRUE(O(copy).auxList.empty());

    const std::size_t count = GameObjects.size();
    // Index 99 is past the two stored objects. A second argument of 99 is refused the same way.
    EXPECT_EQ(CopyObject(99, -1), -1);  // an invalid source appends nothing
    EXPECT_EQ(CopyObject(src, 99), -1);
    EXPECT_EQ(GameObjects.size(), count);
}

TEST_F(GameObjects_, FlipKeepsTheObjectsOwnKindAndRefusesBadPartners)
{
    const int unit = NewObject(1);
    const int tmpl = NewObject(4);
    O(tmpl).symbol = 8;
    O(tmpl).owner = 2;
    O(tmpl).flipPartner = unit;
    O(unit).owner = 1;
    O(unit).id = "U";
    O(unit).location = 5;
    O(unit).flipPartner = tmpl;

    // Flipping takes the partner's symbol but keeps the object's own kind, owner, id and location.
    // The flipPartner becomes the partner's partner, which here is the unit itself.
    EXPECT_EQ(FlipObject(unit), 1);
    EXPECT_EQ(O(unit).kind, 1);
    EXPECT_EQ(O(unit).symbol, 8);
    EXPECT_EQ(O(unit).owner, 1);
    EXPECT_EQ(O(unit).id, QStringLiteral("U"));
    EXPECT_EQ(O(unit).location, 5);
    EXPECT_EQ(O(unit).flipPartner, unit);  // now the partner's partner

    // A partner index equal to the store size is one past the end. It gives -2 and leaves the
    // object unchanged.
    O(unit).flipPartner = static_cast<int>(GameObjects.size());
    const units_struct before = O(unit);
    EXPECT_EQ(FlipObject(unit), -2);
    EXPECT_EQ(O(unit).symbol, before.symbol);
    // A deleted slot has kind -1, and naming it as a partner is refused with -2 too.
    const int freed = NewObject(1);
    DeleteObject(freed);
    O(unit).flipPartner = freed;
    EXPECT_EQ(FlipObject(unit), -2);
    // A negative object gives -1, not -2.
    EXPECT_EQ(FlipObject(-1), -1);
}

TEST_F(GameObjects_, DeleteFreesTheSlotAndClearsLinksToIt)
{
    const int tmpl = NewObject(4);
    const int a = NewObject(1);
    const int b = NewObject(1);
    O(a).templateIndex = tmpl;
    O(b).flipPartner = tmpl;
    O(tmpl).actionValues.push_back({});
    PlaceObjectAtHex(tmpl, 2, true);
    // Deleting keeps the slot, so the size stays 3. It resets the slot's kind, location and set to
    // -1, clears links to it from other objects, and removes it from its location list.
    DeleteObject(tmpl);
    EXPECT_EQ(GameObjects.size(), 3u);
    EXPECT_EQ(O(tmpl).kind, -1);
    EXPECT_EQ(O(tmpl).location, -1);
    EXPECT_EQ(O(tmpl).symbolSet, -1);
    EXPECT_TRUE(O(tmpl).actionValues.empty());
    EXPECT_EQ(O(a).templateIndex, -1);
    EXPECT_EQ(O(b).flipPartner, -1);
    EXPECT_TRUE(HexObjects[2].empty());
}

TEST_F(GameObjects_, DescriptionsAndLookUps)
{
    const int u = NewObject(1);
    O(u).id = "3rd";
    // With no location the tag reads "[Loc: -]"; after placing at 7 it reads "[Loc:7]".
    EXPECT_EQ(GetObjectDescription(u, true, true), QStringLiteral("3rd Game Piece 1 [Loc: -]"));
    GameData.ForcePoolList.push_back({});
    GameData.ForcePoolList[0].name = "Reserve";
    O(u).forcePool = 0;
    PlaceObjectAtHex(u, 7, true);
    EXPECT_EQ(GetObjectDescription(u, true, true), QStringLiteral("3rd Game Piece 1 [Reserve] [Loc:7]"));
    O(u).forcePool = 5;  // a stored index that names no pool is not followed
    // A false second argument drops the location tag, and the pool index 5, which names no pool,
    // adds nothing.
    EXPECT_EQ(GetObjectDescription(u, false, true), QStringLiteral("3rd Game Piece 1"));
    EXPECT_EQ(GetObjectDescription(-1, true, true), QStringLiteral("-"));
    const int card = NewObject(2);
    EXPECT_EQ(GetObjectDescription(card, true, true), QStringLiteral("Card (?)"));

    const int t1 = NewObject(4);
    const int t2 = NewObject(4);
    O(t2).id = "3rd";
    O(t2).typeName = O(u).typeName;
    // The templates are listed in index order with a parallel partner list, -1 where there is
    // none.
    O(t1).flipPartner = t2;
    std::vector<int> templates, partners;
    ListTemplates(templates, partners);
    EXPECT_EQ(templates, (std::vector<int>{t1, t2}));
    EXPECT_EQ(partners, (std::vector<int>{t2, -1}));
    // Only t2 shares u's id and type name. Setting t2's owner to 1 breaks the match, so owner also
    // takes part.
    EXPECT_EQ(FindTemplateOfObject(u), t2);
    O(t2).owner = 1;
    EXPECT_EQ(FindTemplateOfObject(u), -1);

    std::vector<int> units, cards;
    // Only kind-1 entries are kept, duplicates included. The 99 and the card and template entries
    // are dropped, and the count returned is 2.
    EXPECT_EQ(FilterUnits({card, u, 99, t1, u}, units), 2);
    EXPECT_EQ(units, (std::vector<int>{u, u}));
    EXPECT_EQ(FilterCards({card, u}, cards), 1);

    int set = 0, symbol = 0;
    GetObjectSymbol(42, set, symbol);
    EXPECT_EQ(set, -1);
    EXPECT_EQ(symbol, -1);
}

TEST_F(GameObjects_, DrawPriorityAndStackSymbolsComeFromTheOwner)
{
    PlayerList.resize(2);
    const int tmpl = NewObject(4);
    const int u = NewObject(1);
    O(u).templateIndex = tmpl;
    // With no draw priority list for the owner the result is 99999. Once the template sits at
    // position 1 of owner 0's list, 1 is returned.
    EXPECT_EQ(GetDrawPriority(u), 99999);
    PlayerList[0].drawPriority = {7, tmpl};
    EXPECT_EQ(GetDrawPriority(u), 1);
    // Owner 5 is past the two players, so the default 99999 comes back.
    O(u).owner = 5;
    EXPECT_EQ(GetDrawPriority(u), 99999);

    PlayerList[1].stackTemplates = {tmpl};
    PlayerList[1].stackSymbols = {4};
    PlayerList[1].stackSymbolSets = {2};
    int set = 0, symbol = 0;
    // The template is found at index 0 of player 1's stack templates, so symbol 4 and set 2 are
    // taken from index 0 of the parallel lists.
    GetStackSymbol(1, u, set, symbol);
    EXPECT_EQ(set, 2);
    EXPECT_EQ(symbol, 4);
    // Player 0 has empty lists and player 3 does not exist; both give -1.
    GetStackSymbol(0, u, set, symbol);
    EXPECT_EQ(set, -1);
    GetStackSymbol(3, u, set, symbol);
    EXPECT_EQ(symbol, -1);
    PlayerList[1].stackSymbols.clear();  // parallel lists out of step: no symbol, no crash
    GetStackSymbol(1, u, set, symbol);
    EXPECT_EQ(symbol, -1);
}

TEST_F(GameObjects_, LocationEdgeCases)
{
    const int u = NewObject(1);
    // The codes seen here are -3 when the object stands nowhere and -2 for a location off the
    // 12-location map. They are -1 for an index that is no object, and later -1 for an object
    // listed elsewhere.
    EXPECT_EQ(IndexInHexList(u, 3), -3);
    EXPECT_EQ(IndexInHexList(u, 12), -2);
    EXPECT_EQ(IndexInHexList(9, 3), -1);
    // Taking off an object that is not on the map returns false and changes nothing.
    EXPECT_FALSE(TakeObjectOffHex(u, true));
    EXPECT_EQ(O(u).location, -1);
    PlaceObjectAtHex(u, 12, true);  // off the map: nothing
    EXPECT_EQ(O(u).location, -1);
    EXPECT_TRUE(NoObjectsOnMap());

    PlaceObjectAtHex(u, 3, true);
    EXPECT_EQ(IndexInHexList(u, 3), 0);
    EXPECT_EQ(IndexInHexList(u, 4), -1);
    EXPECT_FALSE(NoObjectsOnMap());
    EXPECT_TRUE(TakeObjectOffHex(u, false));
    EXPECT_TRUE(HexObjects[3].empty());
    EXPECT_EQ(OnMapObjects, (std::vector<int>{u}));  // the drawing order keeps it; readers filter

    std::vector<int> at;
    // Location -1 yields an empty list.
    GetObjectsAtLocation(-1, 0, at);
    EXPECT_TRUE(at.empty());
}

TEST_F(GameObjects_, ObjectsAtALocationByKindAndDrawOrder)
{
    const int a = NewObject(1), card = NewObject(2), b = NewObject(1);
    for (int o : {a, card, b}) PlaceObjectAtHex(o, 5, true);
    std::vector<int> at;
    // Filter 1 keeps units and filter 2 keeps cards; filter 0 keeps both, in drawing order.
    GetObjectsAtLocation(5, 1, at);
    EXPECT_EQ(at, (std::vector<int>{a, b}));
    GetObjectsAtLocation(5, 2, at);
    EXPECT_EQ(at, (std::vector<int>{card}));
    // With false the object moves to the front, so b is drawn first.
    MoveObjectInDrawOrder(b, false, true);
    GetObjectsAtLocation(5, 0, at);
    EXPECT_EQ(at, (std::vector<int>{b, a, card}));
    EXPECT_EQ(HexObjects[5], at);
    // With true the listed objects move to the end in their listed order, giving card, a, b.
    MoveObjectsInDrawOrder({a, b}, true);
    EXPECT_EQ(HexObjects[5], (std::vector<int>{card, a, b}));
    PlaceObjectAtHex(card, 5, true);  // placed where it stands: drawn last
    EXPECT_EQ(HexObjects[5], (std::vector<int>{a, b, card}));
    // Index 42 is no object and is ignored.
    RemoveObjectsFromMap({a, card, 42});
    EXPECT_EQ(HexObjects[5], (std::vector<int>{b}));
    ExpectIndexConsistent();
}

TEST_F(GameObjects_, RebuildFromLocationsAndEditionsWithoutGames)
{
    const int a = NewObject(1), b = NewObject(2);
    O(a).location = 4;
    O(b).location = 99;  // a stored location off this map is not drawn
    Edition = 3;
    // With Edition 3 the rebuild leaves both lists empty; with Edition 1 it builds them.
    RebuildOnMapObjects();
    EXPECT_TRUE(OnMapObjects.empty());
    EXPECT_TRUE(HexObjects.empty());
    Edition = 1;
    RebuildOnMapObjects();
    EXPECT_EQ(OnMapObjects, (std::vector<int>{a}));
    // One image slot per location: 4 times 3 gives 12.
    EXPECT_EQ(HexUnitImages.size(), 12u);
    ExpectIndexConsistent(false);
    OnMapObjects.push_back(77);  // a stale entry (a damaged snapshot) is skipped
    RebuildHexObjectList(-1, true);
    EXPECT_EQ(HexObjects[4], (std::vector<int>{a}));

    // Not ready while no unit symbol set exists; adding one empty set is enough.
    EXPECT_FALSE(MapAndUnitSetsReady());
    EXPECT_TRUE(MapOrUnitSetsLoaded());
    UnitSymbolSets.emplace_back();
    EXPECT_TRUE(MapAndUnitSetsReady());
    // Even a 0 by 0 map still counts as loaded here.
    QelTest::SetMapSize(0, 0);
    EXPECT_TRUE(NoObjectsOnMap());
    EXPECT_TRUE(MapOrUnitSetsLoaded());
}

// Random runs of place, take, move-in-order and free keep the on-map invariants.
TEST_F(GameObjects_, RandomRunsKeepTheOnMapInvariants)
{
    // A fixed seed makes every run replay the same 3000 steps.
    SeedPlayRandom(7);
    // Indices 0, 3, and so on up to 18 become cards: 7 cards and 13 units.
    for (int i = 0; i < 20; ++i) NewObject(i % 3 == 0 ? 2 : 1);
    RebuildOnMapObjects();
    for (int step = 0; step < 3000; ++step) {
        const int o = PlayRandom(22) - 1;  // -1 and 20 are not valid
        const int op = PlayRandom(6);
        const bool last = PlayRandom(2) == 0;
        switch (op) {
        case 0:
        // Locations run from -1 to 12, so two of the fourteen values lie off the map.
        case 1: PlaceObjectAtHex(o, PlayRandom(14) - 1, last); break;
        case 2: TakeObjectOffHex(o, true); break;
        case 3: MoveObjectInDrawOrder(o, PlayRandom(2) == 0, true); break;
        // The extra indices are always valid objects but may repeat or equal o.
        case 4: MoveObjectsInDrawOrder({o, PlayRandom(20), PlayRandom(20)}, PlayRandom(2) == 0); break;
        default: RemoveObjectsFromMap({o, PlayRandom(20)}); break;
        }
        // Placing without putLast leaves the rebuild to the caller: do what callers do.
        if (op <= 1 && !last) RebuildOnMapObjects();
        // The full check runs every 100 steps, keeping the run short. Returning at the first
        // failure stops thousands of repeated reports.
        if (step % 100 == 0) ExpectIndexConsistent();
        if (HasFailure()) return;
    }
    // A last check covers the steps since the final sampled one.
    ExpectIndexConsistent();
}

}  // namespace
