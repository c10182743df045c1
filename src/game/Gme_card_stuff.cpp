#include "game/Gme_card_stuff.h"

#include "game/Game_objects.h"
#include "game/Game_placing.h"
#include "game/Game_records.h"
#include "platform/Random.h"
#include "play/Replay_recording.h"
#include "symbols/Symbol_sets.h"
#include "state/View_state.h"

#include <algorithm>

namespace {

bool IsCard(int object) { return IsValidObject(object) && GameObjects[static_cast<std::size_t>(object)].kind == 2; }

}  // namespace

void GetCardInfo(int object, int& group, int& set, int& symbol)
{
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
    const units_struct& c = GameObjects[static_cast<std::size_t>(object)];
    if (c.faceUp == 0) return QStringLiteral("Card (?)");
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
                       [](const units_struct& o) { return o.kind == 2 && o.location > -1; });
}

void MoveCardToGroup(int card, int group, int position, int face)
{
    if (!IsValidObject(card) || !IsValidGroup(group)) return;
    units_struct& c = GameObjects[static_cast<std::size_t>(card)];
    if (IsValidGroup(c.cardGroup)) {
        std::vector<int>& old = CardContainers[static_cast<std::size_t>(c.cardGroup)].pile;
        const auto it = std::find(old.begin(), old.end(), card);
        if (it != old.end()) old.erase(it);
    }
    std::vector<int>& pile = CardContainers[static_cast<std::size_t>(group)].pile;
    const int n = static_cast<int>(pile.size());
    if (n == 0) position = 0;
    if (position == 0) pile.push_back(card);
    else if (position == 1) pile.insert(pile.begin(), card);
    else pile.insert(pile.begin() + PlayRandom(n), card);
    c.cardGroup = group;
    if (face == 0) c.faceUp = 0;
    else if (face == 1) c.faceUp = 1;
}

void ShuffleCards(std::vector<int>& cards)
{
    if (cards.size() < 2) return;
    std::vector<int> work = cards;
    std::vector<int> result;
    result.reserve(cards.size());
    while (work.size() > 1) {
        const int r = PlayRandom(static_cast<int>(work.size()));
        result.push_back(work[static_cast<std::size_t>(r)]);
        work.erase(work.begin() + r);
    }
    result.push_back(work.front());
    cards = std::move(result);
}

int NewCard(int group, int set, int symbol)
{
    int slot = -1;
    for (int i = 0; i < static_cast<int>(GameObjects.size()); ++i)
        if (GameObjects[static_cast<std::size_t>(i)].kind < 0) {
            slot = i;
            break;
        }
    if (slot < 0) {
        slot = NewObject(2);
    } else {
        // A reused slot starts from the values of a new card, not from what the freed object held.
        units_struct fresh;
        fresh.typeName = QStringLiteral("Card");
        GameObjects[static_cast<std::size_t>(slot)] = std::move(fresh);
    }
    units_struct& c = GameObjects[static_cast<std::size_t>(slot)];
    c.kind = 2;
    c.cardGroup = group;
    c.symbolSet = set;
    c.symbol = symbol;
    c.faceUp = 0;
    return slot;
}

int CardsOfGroup(int group, std::vector<int>& cards)
{
    cards.clear();
    if (!IsValidGroup(group)) return 0;
    for (int i = 0; i < static_cast<int>(GameObjects.size()); ++i) {
        const units_struct& o = GameObjects[static_cast<std::size_t>(i)];
        if (o.kind == 2 && o.cardGroup == group) cards.push_back(i);
    }
    return static_cast<int>(cards.size());
}

int CardsOfSymbol(int group, int set, int symbol, std::vector<int>& cards)
{
    cards.clear();
    if (!IsValidGroup(group)) return 0;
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
    if (set < 0) return -2;
    const int symbols = set < static_cast<int>(UnitSymbolSets.size())
                            ? static_cast<int>(UnitSymbolSets[static_cast<std::size_t>(set)].Symbols.size())
                            : 0;
    counts.assign(static_cast<std::size_t>(symbols), 0);
    int counted = 0;
    for (const units_struct& o : GameObjects)
        if (o.kind == 2 && o.cardGroup == group && o.symbolSet == set && o.symbol >= 0 && o.symbol < symbols) {
            ++counts[static_cast<std::size_t>(o.symbol)];
            ++counted;
        }
    return counted;
}

int SetDeckComposition(int group, int set, const std::vector<int>& wanted)
{
    if (!IsValidGroup(group)) return -1;
    if (set < 0) return -2;
    for (int s = 1; s < static_cast<int>(wanted.size()); ++s) {
        std::vector<int> have;
        const int count = CardsOfSymbol(group, set, s, have);
        const int want = wanted[static_cast<std::size_t>(s)];
        for (int k = count; k < want; ++k) NewCard(group, set, s);
        for (int k = 0; k < count - std::max(want, 0); ++k) DeleteObject(have[static_cast<std::size_t>(k)]);
    }
    std::vector<int> pile;
    CardsOfGroup(group, pile);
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
    MoveObjectsToLocation(location, cards, true);
    RecordPlaceCardsReplay(cards, location);
    cards.clear();
}

void ShuffleGroup(int group)
{
    if (!IsValidGroup(group)) return;
    std::vector<int>& pile = CardContainers[static_cast<std::size_t>(group)].pile;
    ShuffleCards(pile);
    RecordShuffleReplay(group, pile);
}
