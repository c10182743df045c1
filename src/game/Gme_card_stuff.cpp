/*
 * Keeps playing cards, which are game objects of kind ObjectCard belonging to a card group in
 * CardContainers. A card's group is held twice: in its cardGroup field and as an entry in the
 * group's pile, whose order is the deck order. MoveCardToGroup and DealCards change both together,
 * while SetDeckComposition rebuilds the pile from the fields. Moves made by players can record
 * replay entries, and random choices go through PlayRandom. Whether a viewer reads a card's face
 * follows the table, hidden hands, game-master rights and RevealAllObjects.
 */
#include "game/Gme_card_stuff.h"

#include "game/Game_objects.h"
#include "game/Game_placing.h"
#include "game/Player_rights.h"
#include "core/Game_records.h"
#include "platform/Random.h"
#include "game/Replay_recording.h"
#include "symbols/Symbol_sets.h"
#include "state/Stack_marks.h"
#include "state/View_state.h"

#include <algorithm>

namespace {

bool IsCard(int object) { return IsValidObject(object) && GameObjects[static_cast<std::size_t>(object)].kind == ObjectCard; }

}  // namespace

void GetCardInfo(int object, int& group, int& set, int& symbol)
{
    // A non-card answers -1 for all three.
    group = set = symbol = -1;
    if (!IsCard(object)) return;
    const units_struct& c = GameObjects[static_cast<std::size_t>(object)];
    group = c.cardGroup;
    set = c.symbolSet;
    symbol = c.symbol;
}

QString GetCardName(int object)
{
    if (!IsCard(object)) return QStringLiteral("-");
    // The owner of a hidden hand reads his own face-down cards; no other player reads them.
    if (!CardFaceShownToViewer(object)) return QStringLiteral("Card (?)");
    const units_struct& c = GameObjects[static_cast<std::size_t>(object)];
    // An out-of-range set or symbol falls back to the plain name "Card".
    if (c.symbolSet >= 0 && c.symbolSet < static_cast<int>(UnitSymbolSets.size())) {
        const symbol_data& set = UnitSymbolSets[static_cast<std::size_t>(c.symbolSet)];
        if (c.symbol >= 0 && c.symbol < static_cast<int>(set.Symbols.size()))
            return set.Symbols[static_cast<std::size_t>(c.symbol)].Name;
    }
    return QStringLiteral("Card");
}

void GetCardsAtHex(int location, std::vector<int>& cards)
{
    cards.clear();
    if (location < 0 || location >= static_cast<int>(HexObjects.size())) return;
    for (int object : HexObjects[static_cast<std::size_t>(location)])
        if (IsCard(object)) cards.push_back(object);
}

bool AnyCardOnBoard()
{
    return std::any_of(GameObjects.begin(), GameObjects.end(),
                       [](const units_struct& o) { return o.kind == ObjectCard && o.location > -1; });
}

void MoveCardToGroup(int card, int group, int position, int face)
{
    if (!IsValidObject(card) || !IsValidGroup(group)) return;
    units_struct& c = GameObjects[static_cast<std::size_t>(card)];
    // Only the first pile entry of the card is removed. Moving a card within its own group
    // therefore takes it out and reinserts it.
    if (IsValidGroup(c.cardGroup)) {
        std::vector<int>& old = CardContainers[static_cast<std::size_t>(c.cardGroup)].pile;
        const auto it = std::find(old.begin(), old.end(), card);
        if (it != old.end()) old.erase(it);
    }
    std::vector<int>& pile = CardContainers[static_cast<std::size_t>(group)].pile;
    // Counted after the removal, so a move within one pile counts the pile without the card.
    const int n = static_cast<int>(pile.size());
    if (n == 0) position = 0;
    // Position 0 appends, 1 puts the card in front, and any other value inserts at index
    // PlayRandom(n). An empty pile always appends.
    if (position == 0) pile.push_back(card);
    else if (position == 1) pile.insert(pile.begin(), card);
    else pile.insert(pile.begin() + PlayRandom(n), card);
    c.cardGroup = group;
    // A face value other than 0 or 1 keeps the card's current face.
    if (face == 0) c.faceUp = 0;
    else if (face == 1) c.faceUp = 1;
}

void ShuffleCards(std::vector<int>& cards)
{
    if (cards.size() < 2) return;
    std::vector<int> work = cards;
    std::vector<int> result;
    result.reserve(cards.size());
    // Drawing without replacement: for [a, b, c] a draw from 3 and then from 2 is made, and the
    // last card follows without a draw, so n−1 calls in all.
    while (work.size() > 1) {
        const int r = PlayRandom(static_cast<int>(work.size()));
        result.push_back(work[static_cast<std::size_t>(r)]);
        work.erase(work.begin() + r);
    }
    result.push_back(work.front());
    cards = std::move(result);
}

namespace {

// NewCard searching for a free slot from `from` on (no free slot lies below it); `from` moves past
// the slot used, so that making many cards looks at each slot once.
int NewCardFrom(int group, int set, int symbol, std::size_t& from)
{
    int slot = -1;
    for (; from < GameObjects.size(); ++from)
        if (IsFreeObjectSlot(GameObjects[from].kind)) {
            slot = static_cast<int>(from);
            break;
        }
    if (slot < 0) {
        slot = NewObject(ObjectCard);
    } else {
        // A reused slot starts from the values of a new card, not from what the freed object held.
        units_struct fresh;
        fresh.typeName = QStringLiteral("Card");
        GameObjects[static_cast<std::size_t>(slot)] = std::move(fresh);
    }
    // Moves the search start past the slot used, whether it was reused or newly made.
    from = static_cast<std::size_t>(slot) + 1;
    units_struct& c = GameObjects[static_cast<std::size_t>(slot)];
    c.kind = ObjectCard;
    c.cardGroup = group;
    c.symbolSet = set;
    c.symbol = symbol;
    // New cards are face down. The card gets cardGroup but is not added to the group's pile here.
    c.faceUp = 0;
    return slot;
}

}  // namespace

int NewCard(int group, int set, int symbol)
{
    // Each call searches from slot 0. Like NewCardFrom, it does not add the card to the pile, so
    // the caller must.
    std::size_t from = 0;
    return NewCardFrom(group, set, symbol, from);
}

int CardsOfGroup(int group, std::vector<int>& cards)
{
    cards.clear();
    if (!IsValidGroup(group)) return 0;
    for (int i = 0; i < static_cast<int>(GameObjects.size()); ++i) {
        const units_struct& o = GameObjects[static_cast<std::size_t>(i)];
        // Goes by the cardGroup field in slot order, not pile order, and includes cards on the
        // map.
        if (o.kind == ObjectCard && o.cardGroup == group) cards.push_back(i);
    }
    return static_cast<int>(cards.size());
}

int CardsOfSymbol(int group, int set, int symbol, std::vector<int>& cards)
{
    cards.clear();
    if (!IsValidGroup(group)) return 0;
    // Goes by the pile in pile order, unlike CardsOfGroup.
    for (int object : CardContainers[static_cast<std::size_t>(group)].pile) {
        if (!IsCard(object)) continue;
        const units_struct& c = GameObjects[static_cast<std::size_t>(object)];
        if (c.symbolSet == set && c.symbol == symbol) cards.push_back(object);
    }
    return static_cast<int>(cards.size());
}

int CountCardsPerSymbol(int group, int set, std::vector<int>& counts)
{
    counts.clear();
    if (!IsValidGroup(group)) return -1;
    // -1 for an invalid group, -2 for a negative set; a set beyond the list gives no counts and 0.
    if (set < 0) return -2;
    const int symbols = set < static_cast<int>(UnitSymbolSets.size())
                            ? static_cast<int>(UnitSymbolSets[static_cast<std::size_t>(set)].Symbols.size())
                            : 0;
    counts.assign(static_cast<std::size_t>(symbols), 0);
    int counted = 0;
    for (const units_struct& o : GameObjects)
        if (o.kind == ObjectCard && o.cardGroup == group && o.symbolSet == set && o.symbol >= 0 && o.symbol < symbols) {
            ++counts[static_cast<std::size_t>(o.symbol)];
            ++counted;
        }
    return counted;
}

int SetDeckComposition(int group, int set, const std::vector<int>& wanted)
{
    if (!IsValidGroup(group)) return -1;
    if (set < 0) return -2;
    // Slots freed by this call lie below the search start only when freed after it passed them;
    // it restarts from the lowest one freed, so the lowest free slots are always reused first.
    std::size_t from = 0;
    const StackMarksCollected collected;   // the cards freed from the table leave it with one rebuild
    // wanted is indexed by symbol, and entry 0 is skipped. For example, wanted {–, 2, 0} with one
    // card of symbol 1 and three of symbol 2 in the pile makes one card and deletes three.
    for (int s = 1; s < static_cast<int>(wanted.size()); ++s) {
        std::vector<int> have;
        const int count = CardsOfSymbol(group, set, s, have);
        const int want = wanted[static_cast<std::size_t>(s)];
        for (int k = count; k < want; ++k) NewCardFrom(group, set, s, from);
        // A negative want counts as 0. The surplus is taken from the front of the pile order.
        for (int k = 0; k < count - std::max(want, 0); ++k) {
            const int freed = have[static_cast<std::size_t>(k)];
            DeleteObject(freed);
            from = std::min(from, static_cast<std::size_t>(freed));
        }
    }
    std::vector<int> pile;
    CardsOfGroup(group, pile);
    // The pile is rebuilt in slot order, which drops any earlier deck order and takes in every
    // card whose field names the group.
    CardContainers[static_cast<std::size_t>(group)].pile = pile;
    return static_cast<int>(pile.size());
}

void GroupsOfKind(int kind, std::vector<int>& groups)
{
    groups.clear();
    for (int i = 0; i < static_cast<int>(CardContainers.size()); ++i)
        if (kind < 0 || CardContainers[static_cast<std::size_t>(i)].kind == kind) groups.push_back(i);
}

int CountGroupsOfKind(int kind)
{
    if (kind < 0) return 0;
    return static_cast<int>(std::count_if(CardContainers.begin(), CardContainers.end(),
                                          [kind](const card_class& g) { return g.kind == kind; }));
}

// ---- moving cards, with their replay entries ---------------------------------------------------

void MoveCardsToGroup(const std::vector<int>& cards, int group, int position, int face, bool record)
{
    if (cards.empty()) return;
    const std::vector<int> list = cards;   // the list may be a pile the moves change
    for (int card : list) MoveCardToGroup(card, group, position, face);
    if (!record) return;
    const int first = IsValidObject(list.front()) ? GameObjects[static_cast<std::size_t>(list.front())].cardGroup : -1;
    RecordCardsToGroupReplay(first, group, position, face, list);
}

void PickUpCards(const std::vector<int>& cards, int group, int position, int face, bool record)
{
    std::vector<int> taken;
    for (int object : cards)
        if (IsCard(object) && GameObjects[static_cast<std::size_t>(object)].location > -1) taken.push_back(object);
    RemoveObjectsFromMap(taken);
    for (int card : taken) MoveCardToGroup(card, group, position, face);
    if (record) RecordPickUpCardsReplay(taken, group, position, face);
}

void MoveCardsOnBoardToGroup(int group, int position, int face, bool record)
{
    std::vector<int> onBoard;
    for (int i = 0; i < static_cast<int>(GameObjects.size()); ++i)
        if (IsCard(i) && GameObjects[static_cast<std::size_t>(i)].location > -1) onBoard.push_back(i);
    PickUpCards(onBoard, group, position, face, record);
}

void PlaceCardsOnMap(int location, std::vector<int>& cards)
{
    if (!IsValidLocation(location)) return;
    // Only cards: a list kept from before may name a slot freed since, or a unit.
    std::vector<int> placed;
    for (int object : cards)
        if (IsCard(object)) placed.push_back(object);
    // The caller's list is emptied even when nothing is placed.
    cards.clear();
    if (placed.empty()) return;
    MoveObjectsToLocation(location, placed, true);
    RecordPlaceCardsReplay(placed, location);
}

void ShuffleGroup(int group)
{
    if (!IsValidGroup(group)) return;
    std::vector<int>& pile = CardContainers[static_cast<std::size_t>(group)].pile;
    ShuffleCards(pile);
    // Records the pile's new order.
    RecordShuffleReplay(group, pile);
}

// ---- card groups, dealing and the cards a viewer may see ---------------------------------------

int NewCardGroup(int kind)
{
    card_class g;
    g.kind = kind;
    g.owner = 0;
    g.visibility = GroupOpenToAll;
    // Counted before the push: with two decks, a new deck is "Card Deck 3". Any kind other than
    // CardDeck is named as a hand.
    g.name = (kind == CardDeck ? QStringLiteral("Card Deck ") : QStringLiteral("Card Hand ")) +
             QString::number(CountGroupsOfKind(kind) + 1);
    CardContainers.push_back(std::move(g));
    return static_cast<int>(CardContainers.size()) - 1;
}

int OffMapPile(int group, std::vector<int>& cards)
{
    cards.clear();
    if (!IsValidGroup(group)) return 0;
    for (int object : CardContainers[static_cast<std::size_t>(group)].pile)
        if (IsCard(object) && GameObjects[static_cast<std::size_t>(object)].location < 0) cards.push_back(object);
    return static_cast<int>(cards.size());
}

int DealCards(int deck, const std::vector<int>& hands, const std::vector<int>& ticked, int total,
              std::vector<std::vector<int>>& dealt)
{
    dealt.assign(hands.size(), {});
    std::vector<int> source;
    if (total <= 0 || OffMapPile(deck, source) == 0) return 0;
    std::vector<std::size_t> receivers;
    for (std::size_t i = 0; i < hands.size(); ++i)
        if (i < ticked.size() && ticked[i] != 0 && IsValidGroup(hands[i]) && hands[i] != deck) receivers.push_back(i);
    if (receivers.empty()) return 0;

    // Which cards go where, pass by pass; the piles change once afterwards, which gives the piles
    // one MoveCardToGroup(card, hand, 0, 0) per card in dealing order would.
    std::size_t next = 0;
    int count = 0;
    while (next < source.size()) {
        for (std::size_t i : receivers) {
            if (next >= source.size()) break;
            dealt[i].push_back(source[next++]);
            ++count;
        }
        // total is checked only after a whole pass. With 3 receivers and total 4, two passes deal
        // 6 cards if the deck holds them.
        if (count >= total) break;
    }
    std::vector<char> taken(GameObjects.size(), 0);
    // The first next source cards are exactly the ones dealt; the flags let remove_if keep the
    // rest of the pile in order.
    for (std::size_t k = 0; k < next; ++k) taken[static_cast<std::size_t>(source[k])] = 1;
    std::vector<int>& pile = CardContainers[static_cast<std::size_t>(deck)].pile;
    pile.erase(std::remove_if(pile.begin(), pile.end(),
                              [&taken](int c) { return c >= 0 && c < static_cast<int>(taken.size()) && taken[static_cast<std::size_t>(c)]; }),
               pile.end());
    for (std::size_t i : receivers) {
        std::vector<int>& hand = CardContainers[static_cast<std::size_t>(hands[i])].pile;
        for (int card : dealt[i]) {
            hand.push_back(card);
            units_struct& c = GameObjects[static_cast<std::size_t>(card)];
            c.cardGroup = hands[i];
            // Dealt cards are appended in deal order and turned face down.
            c.faceUp = 0;
        }
    }
    return count;
}

bool IsHiddenHand(int group)
{
    if (!IsValidGroup(group)) return false;
    const card_class& g = CardContainers[static_cast<std::size_t>(group)];
    return g.kind == CardHand && g.visibility == GroupHiddenToAll;
}

bool CardGroupOpenToViewer(int group)
{
    if (!IsValidGroup(group)) return false;
    // Groups other than hidden hands, and every group for a game master, are open. A hidden hand
    // is open only to its owner.
    if (!IsHiddenHand(group) || ViewerHasGameMasterRights()) return true;
    const int viewer = GameData.CurrentPlayer;
    return IsValidPlayer(viewer) && CardContainers[static_cast<std::size_t>(group)].owner == viewer;
}

void CardGroupsOpenToViewer(std::vector<int>& groups)
{
    groups.clear();
    for (int g = 0; g < static_cast<int>(CardContainers.size()); ++g)
        if (CardGroupOpenToViewer(g)) groups.push_back(g);
}

bool CardFaceShownToViewer(int card)
{
    if (!IsCard(card)) return false;
    const units_struct& c = GameObjects[static_cast<std::size_t>(card)];
    // The table shows what lies face up, to everybody alike, as the map draws it.
    if (c.location >= 0) return c.faceUp != 0;
    if (RevealAllObjects || ViewerHasGameMasterRights()) return true;
    // The owner of a hidden hand reads even its face-down cards.
    if (IsHiddenHand(c.cardGroup)) return CardGroupOpenToViewer(c.cardGroup);
    if (c.faceUp == 0) return false;
    // A face-up card still stays hidden inside a group hidden to all. A card without a valid group
    // shows once it is face up.
    return !IsValidGroup(c.cardGroup) || CardContainers[static_cast<std::size_t>(c.cardGroup)].visibility != GroupHiddenToAll;
}

