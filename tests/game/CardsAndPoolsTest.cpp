// The card model and the force pools.
#include "CardSetFixture.h"
#include "QelTest.h"

#include "core/Layer_store.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_utilities.h"
#include "game/Gme_card_stuff.h"
#include "game/Gme_forcepool_stuff.h"
#include "platform/Random.h"
#include "symbols/Symbol_sets.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Ints = std::vector<int>;

// Groups 0 and 1 keep the default kind, which GroupsByKind shows to be 1, the deck kind; group 2
// is a hand.
class Cards : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeCardSetGame();
        CardContainers.resize(3);
        CardContainers[2].kind = CardHand;
    }
    // Makes a card (object kind 2) of set 0 with the given symbol. With a group given, it moves
    // the card there with position argument 0, which puts it at the bottom, and face argument -1,
    // which leaves its face as it is. Card(x, 0) calls therefore fill a pile top to bottom in call
    // order.
    static int Card(int symbol, int group = -1)
    {
        const int c = NewObject(2);
        GameObjects[c].symbol = symbol;
        GameObjects[c].symbolSet = 0;
        if (group >= 0) MoveCardToGroup(c, group, 0, -1);
        return c;
    }
    static Ints& Pile(int g) { return CardContainers[g].pile; }
};

TEST_F(Cards, NamesAndInfo)
{
    const int c = Card(2, 1);
    const int u = NewObject(1);
    // A face-down card hides its symbol. A face-up card shows its symbol's name, and a non-card or
    // an index past GameObjects gives "-".
    EXPECT_EQ(GetCardName(c), QStringLiteral("Card (?)"));
    GameObjects[c].faceUp = 1;
    EXPECT_EQ(GetCardName(c), QStringLiteral("Two"));
    EXPECT_EQ(GetCardName(u), QStringLiteral("-"));
    EXPECT_EQ(GetCardName(77), QStringLiteral("-"));
    GameObjects[c].symbolSet = 4;  // a set that is not loaded
    EXPECT_EQ(GetCardName(c), QStringLiteral("Card"));
    int g, s, y;
    GetCardInfo(c, g, s, y);
    EXPECT_EQ(g, 1);
    EXPECT_EQ(y, 2);
    GetCardInfo(u, g, s, y);
    // For an object that is not a card all three outputs are -1.
    EXPECT_EQ(g, -1);
    EXPECT_EQ(s, -1);
    EXPECT_EQ(y, -1);
}

TEST_F(Cards, MovesIntoPiles)
{
    const int a = Card(1), b = Card(2), c = Card(3);
    MoveCardToGroup(a, 0, 1, 1);  // empty pile: taken at the bottom whatever the position
    EXPECT_EQ(Pile(0), (Ints{a}));
    EXPECT_EQ(GameObjects[a].faceUp, 1);
    // Here the third argument is the place (1 top, 0 bottom, -1 random) and the fourth is the face
    // (1 up, 0 down, -1 unchanged). b goes on top of a and c below it, giving b a c.
    MoveCardToGroup(b, 0, 1, -1);
    MoveCardToGroup(c, 0, 0, 0);
    EXPECT_EQ(Pile(0), (Ints{b, a, c}));
    MoveCardToGroup(c, 0, 1, -1);  // to the top of its own pile: out first, on top once
    EXPECT_EQ(Pile(0), (Ints{c, b, a}));
    MoveCardToGroup(b, 1, 1, -1);
    EXPECT_EQ(Pile(0), (Ints{c, a}));
    EXPECT_EQ(Pile(1), (Ints{b}));
    EXPECT_EQ(GameObjects[b].cardGroup, 1);

    SeedPlayRandom(3);
    for (int i = 0; i < 20; ++i) {
        // The first pass moves b back from hand 1; later passes move it within pile 0. The size
        // staying 3 shows that b is taken out before it is put back in.
        MoveCardToGroup(b, 0, -1, -1);  // random place: never below the old bottom card
        ASSERT_EQ(Pile(0).size(), 3u);
        EXPECT_NE(Pile(0).back(), b);
        EXPECT_TRUE(Pile(1).empty());
    }
    GameObjects[a].cardGroup = 9;  // a stored group that does not exist is not followed
    MoveCardToGroup(a, 2, 0, -1);
    EXPECT_EQ(Pile(2), (Ints{a}));
    // The move followed the invalid stored group 9, not the pile that lists a, so a stays listed
    // once in pile 0 as well as being in hand 2.
    EXPECT_EQ(std::count(Pile(0).begin(), Pile(0).end(), a), 1);  // left where it was listed
    // A card index past GameObjects is only required not to fail.
    MoveCardToGroup(99, 0, 0, 0);
}

TEST_F(Cards, ShuffleDrawsOneNumberLessThanTheCards)
{
    Ints none, one = {4};
    ShuffleCards(none);
    ShuffleCards(one);
    EXPECT_EQ(one, (Ints{4}));
    SeedPlayRandom(11);
    Ints two = {1, 2};
    ShuffleCards(two);
    // With two cards the shuffle makes one draw: reseeding and calling PlayRandom(2) once reaches
    // the same next raw number.
    const int next = PlayRandomRaw();
    SeedPlayRandom(11);
    PlayRandom(2);
    EXPECT_EQ(PlayRandomRaw(), next);
    Ints many = {1, 2, 3, 4, 5, 6};
    ShuffleCards(many);
    std::sort(many.begin(), many.end());
    EXPECT_EQ(many, (Ints{1, 2, 3, 4, 5, 6}));
}

TEST_F(Cards, CardsOnTheBoard)
{
    const int a = Card(1, 0), b = Card(2, 0);
    const int u = NewObject(1);
    EXPECT_FALSE(AnyCardOnBoard());
    PlaceObjectAtHex(a, 4, true);
    PlaceObjectAtHex(u, 4, true);
    PlaceObjectAtHex(b, 4, true);
    EXPECT_TRUE(AnyCardOnBoard());
    Ints cards;
    GetCardsAtHex(4, cards);
    EXPECT_EQ(cards, (Ints{a, b}));
    // Hex 40 is outside the 9-hex map; the output comes back empty, not holding the earlier a and
    // b.
    GetCardsAtHex(40, cards);
    EXPECT_TRUE(cards.empty());
    EXPECT_EQ(Pile(0), (Ints{a, b}));  // a card on the board keeps its place in the pile
}

TEST_F(Cards, NewCardsReuseFreeSlotsAsNewCards)
{
    const int u = NewObject(1);
    GameObjects[u].owner = 3;
    GameObjects[u].location = 2;
    GameObjects[u].actionValues.push_back({});
    GameObjects[u].id = "old";
    DeleteObject(u);
    GameObjects[u].owner = 3;
    // NewCard(group, set, symbol) takes the freed slot of u and resets owner, id, typeName and
    // legacyCode, but leaves the card out of any pile.
    const int c = NewCard(1, 0, 2);
    EXPECT_EQ(c, u);
    const units_struct& card = GameObjects[c];
    EXPECT_EQ(card.kind, 2);
    EXPECT_EQ(card.cardGroup, 1);
    EXPECT_EQ(card.symbol, 2);
    EXPECT_EQ(card.faceUp, 0);
    EXPECT_EQ(card.owner, 0);
    EXPECT_TRUE(card.id.isEmpty());
    EXPECT_EQ(card.typeName, QStringLiteral("Card"));
    EXPECT_EQ(card.legacyCode, -1);
    EXPECT_TRUE(Pile(1).empty());
    // Slot 0 is taken again, so the next card is appended at index 1.
    EXPECT_EQ(NewCard(1, 0, 3), 1);  // no free slot left: appended
}

TEST_F(Cards, AFreedCardLeavesEveryPile)
{
    // A card owned by a player who is deleted frees its slot; the next new card of another deck
    // takes that slot and must be in that deck only.
    AddPlayer();
    AddPlayer();
    const int a = Card(1, 0), b = Card(2, 0);
    GameObjects[a].owner = 1;
    Pile(2).push_back(a);   // also listed in a hand, as a damaged file may have it
    // Deleting player 1 frees a and takes it out of every pile that lists it, including the hand
    // it was wrongly listed in.
    DeletePlayer(1);
    EXPECT_EQ(Pile(0), (Ints{b}));
    EXPECT_TRUE(Pile(2).empty());
    const int c = NewCard(1, 0, 3);
    EXPECT_EQ(c, a);
    MoveCardToGroup(c, 1, 0, -1);
    EXPECT_EQ(Pile(0), (Ints{b}));
    EXPECT_EQ(Pile(1), (Ints{c}));
}

TEST_F(Cards, DeckCompositionAndCounts)
{
    // Error codes: -1 for a group that does not exist, -2 for a set that does not exist. Otherwise
    // the return value is the pile size afterwards: the empty list keeps the one existing card, so
    // it returns 1.
    EXPECT_EQ(SetDeckComposition(5, 0, {}), -1);
    EXPECT_EQ(SetDeckComposition(0, -1, {}), -2);
    const int first = Card(1, 0);
    EXPECT_EQ(SetDeckComposition(0, 0, {}), 1);  // no symbol processed; pile rebuilt
    // The back count of 9 is ignored: 2 Aces and 1 Two make 3 cards, as the counts below show.
    EXPECT_EQ(SetDeckComposition(0, 0, {9, 2, 1}), 3);
    Ints counts;
    EXPECT_EQ(CountCardsPerSymbol(0, 0, counts), 3);
    EXPECT_EQ(counts, (Ints{0, 2, 1, 0}));
    EXPECT_EQ(CountCardsPerSymbol(7, 0, counts), -1);
    EXPECT_EQ(CountCardsPerSymbol(0, -3, counts), -2);

    // Lowering deletes the cards nearest the top; raising reuses the lowest free slots.
    MoveCardToGroup(first, 0, 0, -1);  // the first card to the bottom
    // Of the two Aces the one nearer the top is freed, so first, now at the bottom, is kept.
    EXPECT_EQ(SetDeckComposition(0, 0, {0, 1, 1}), 2);
    EXPECT_EQ(GameObjects[first].kind, 2);
    Ints ones;
    EXPECT_EQ(CardsOfSymbol(0, 0, 1, ones), 1);
    EXPECT_EQ(ones, (Ints{first}));
    // The first slot with a negative kind is the freed Ace; raising Three to 1 reuses that slot.
    const int freed = std::find_if(GameObjects.begin(), GameObjects.end(), [](const units_struct& o) { return o.kind < 0; }) -
                      GameObjects.begin();
    EXPECT_EQ(SetDeckComposition(0, 0, {0, 1, 1, 1}), 3);
    EXPECT_EQ(GameObjects[freed].kind, 2);
    EXPECT_EQ(GameObjects[freed].symbol, 3);
    Ints all;
    EXPECT_EQ(CardsOfGroup(0, all), 3);
    EXPECT_EQ(Pile(0), all);
    EXPECT_EQ(CardsOfGroup(-1, all), 0);
}

TEST_F(Cards, GroupsByKind)
{
    Ints groups;
    GroupsOfKind(1, groups);
    EXPECT_EQ(groups, (Ints{0, 1}));
    GroupsOfKind(-1, groups);
    EXPECT_EQ(groups, (Ints{0, 1, 2}));
    EXPECT_EQ(CountGroupsOfKind(CardHand), 1);
    // Unlike GroupsOfKind, CountGroupsOfKind does not treat -1 as meaning every kind, and returns
    // 0.
    EXPECT_EQ(CountGroupsOfKind(-1), 0);
}

TEST(ForcePools, CreateAssignRemoveDelete)
{
    MapData.MapCols = MapData.MapRows = 2;
    MapData.MapHexCount = 4;
    for (int i = 0; i < 3; ++i) NewForcePool();
    GameData.CurrentPlayer = -1;
    // NewForcePool returns the new number of pools, which is also the number in the default name.
    EXPECT_EQ(NewForcePool(), 4);
    const force_pool_struct& p = GameData.ForcePoolList[3];
    EXPECT_EQ(p.name, QStringLiteral("Force Pool 4"));
    EXPECT_EQ(p.controller, -1);
    EXPECT_EQ(p.valueA, -1);
    EXPECT_EQ(p.icon, QStringLiteral("forcepool.bmp"));

    const int card = NewObject(2), u0 = NewObject(1), u1 = NewObject(1), u2 = NewObject(1);
    EXPECT_EQ(AssignObjectsToForcePool(9, {u0}), -1);
    // Cards are refused: the count assigned is 0 and the card's pool stays -1.
    EXPECT_EQ(AssignObjectsToForcePool(0, {card}), 0);
    EXPECT_EQ(GameObjects[card].forcePool, -1);
    PlaceObjectAtHex(u0, 3, true);
    // Only u0 is counted, and assigning it lifts it off the map, emptying hex 3.
    EXPECT_EQ(AssignObjectsToForcePool(0, {u0, card}), 1);
    EXPECT_EQ(GameObjects[u0].location, -1);
    EXPECT_TRUE(HexObjects[3].empty());
    AssignObjectsToForcePool(1, {u1});
    AssignObjectsToForcePool(2, {u2});
    Ints in;
    GetForcePoolObjects(1, in);
    EXPECT_EQ(in, (Ints{u1}));
    GetForcePoolObjects(-1, in);
    EXPECT_TRUE(in.empty());

    // Objects in the deleted pool lose their pool, and pools after it move down one, so u2 goes
    // from 2 to 1.
    DeleteForcePool(1);
    EXPECT_EQ(GameData.ForcePoolList.size(), 3u);
    EXPECT_EQ(GameObjects[u0].forcePool, 0);
    EXPECT_EQ(GameObjects[u1].forcePool, -1);
    EXPECT_EQ(GameObjects[u2].forcePool, 1);
    // Index 55 is past GameObjects and is passed over, while u0 is still taken out of its pool.
    RemoveObjectsFromForcePools({u0, 55});
    EXPECT_EQ(GameObjects[u0].forcePool, -1);
}

}  // namespace
