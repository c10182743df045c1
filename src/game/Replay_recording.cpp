/*
 * Appends replay entries for play actions. Every recorder goes through AddReplayEntry, which
 * refuses at turn 0 and during playback; the recorder then fills the new entry's payload by index.
 * Small helpers cover the common shapes: a location and a list, a side and a list, a group and a
 * list, and an object with a copy of its record. Values read from the game are copied in only for
 * a valid index: an object's record, a group's kind, owner and name, a pool's controller and name,
 * a player's settings and lists. Otherwise the entry keeps its defaults.
 */
#include "game/Replay_recording.h"

#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "core/Play_records.h"
#include "state/View_state.h"

namespace {

// Entries are looked up by index each time rather than held across New, since push_back may move
// the vector's storage.
replay_struct& Entry(int index) { return ReplayEntries[static_cast<std::size_t>(index)]; }

// Each entry is stamped with GameData.CurrentPlayer as it stands at recording time.
int New(int kind) { return AddReplayEntry(kind, GameData.CurrentPlayer); }

// Kinds whose whole payload is a location and a list.
int LocationAndList(int kind, const std::vector<int>& list, int location)
{
    const int i = New(kind);
    // A refused entry is passed on as -1, and nothing else is written.
    if (i < 0) return -1;
    Entry(i).entryLocation = location;
    Entry(i).entryObjects = list;
    return i;
}

int SideAndList(int kind, int side, const std::vector<int>& list)
{
    const int i = New(kind);
    if (i < 0) return -1;
    Entry(i).entrySide = side;
    Entry(i).entryObjects = list;
    return i;
}

int GroupAndList(int kind, int group, const std::vector<int>& list)
{
    const int i = New(kind);
    if (i < 0) return -1;
    // The group takes value 1; callers put their further values at 2 and up.
    EntryValue(Entry(i), 1) = group;
    Entry(i).entryObjects = list;
    return i;
}

int ObjectWithCopy(int kind, int object, int side)
{
    const int i = New(kind);
    if (i < 0) return -1;
    Entry(i).entryObject = object;
    Entry(i).entrySide = side;
    // A copy of the object's record as it stands now. An invalid object leaves the empty copy.
    if (IsValidObject(object)) Entry(i).entryObjectCopy = GameObjects[static_cast<std::size_t>(object)];
    return i;
}

}  // namespace

units_struct EmptyReplayObjectCopy()
{
    units_struct o;
    o.symbol = 0;
    o.symbolSet = 0;
    // Owner -3 marks the copy as holding no object; every other field starts at zero.
    o.owner = -3;
    o.kind = NoObjectKind;
    o.legacyCode = 0;
    o.location = 0;
    o.forcePool = 0;
    o.cardGroup = 0;
    o.templateIndex = 0;
    o.flipPartner = 0;
    o.hiddenSymbol = 0;
    return o;
}

int AddReplayEntry(int kind, int player)
{
    // A replay being played back never records what it plays.
    if (GameData.CurrentTurn < 1 || GameData.ReplayRunning) return -1;
    replay_struct e;
    e.entryKind = kind;
    // entryReserved starts at -1.
    e.entryReserved = -1;
    e.entryPlayer = player;
    e.entryObjectCopy = EmptyReplayObjectCopy();
    ReplayEntries.push_back(std::move(e));
    // The index of the new last entry, e.g. 5 when five entries existed before.
    return static_cast<int>(ReplayEntries.size()) - 1;
}

int RecordMoveUnitsReplay(const std::vector<int>& units, int location) { return LocationAndList(ReplayMoveUnits, units, location); }

int RecordDiceReplay(int count, int sides, const std::vector<int>& values)
{
    const int i = New(ReplayDice);
    if (i < 0) return -1;
    EntryValue(Entry(i), 1) = count;
    EntryValue(Entry(i), 2) = sides;
    Entry(i).entryObjects = values;
    return i;
}

int RecordMessageReplay(const QString& text)
{
    const int i = New(ReplayMessage);
    if (i < 0) return -1;
    Entry(i).entryText = text;
    return i;
}

int RecordCombatStartReplay(const std::vector<int>& attackers, const std::vector<int>& defenders)
{
    const int i = New(ReplayCombatStart);
    if (i < 0) return -1;
    // Attackers are list 0 and defenders list 1.
    Entry(i).entryObjectLists = {attackers, defenders};
    return i;
}

int RecordCombatResultReplay(int side, const std::vector<int>& units) { return SideAndList(ReplayCombatResult, side, units); }

int RecordFlipReplay(int side, const std::vector<int>& units) { return SideAndList(ReplayFlip, side, units); }

int RecordCombatMoveReplay(int side, const std::vector<int>& units, int location)
{
    const int i = LocationAndList(ReplayCombatMove, units, location);
    // The side is written only when the entry was made; a refusal passes -1 through.
    if (i >= 0) Entry(i).entrySide = side;
    return i;
}

int RecordAddUnitsReplay(const std::vector<int>& units, int location) { return LocationAndList(ReplayAddUnits, units, location); }

int RecordUnitAdjustedReplay(int object)
{
    // Side -1 and a copy of the record as edited.
    const int i = ObjectWithCopy(ReplayUnitAdjusted, object, -1);
    return i;
}

int RecordUnitAddedReplay(int object, int unitOrTemplate) { return ObjectWithCopy(ReplayUnitAdded, object, unitOrTemplate); }

int RecordUnitsFromTemplateReplay(int templateObject, const std::vector<int>& units)
{
    const int i = New(ReplayUnitsFromTemplate);
    if (i < 0) return -1;
    Entry(i).entryObject = templateObject;
    Entry(i).entryObjects = units;
    return i;
}

int RecordUnitDeletedReplay(int object, int unitOrTemplate)
{
    // Only the index and the unit-or-template code are kept. Unlike RecordUnitAddedReplay, no
    // record is copied, so the copy stays empty.
    const int i = New(ReplayUnitDeleted);
    if (i < 0) return -1;
    Entry(i).entryObject = object;
    Entry(i).entrySide = unitOrTemplate;
    return i;
}

int RecordFlipSettingsReplay() { return New(ReplayFlipSettings); }

int RecordMoveCardsReplay(const std::vector<int>& cards, int location) { return LocationAndList(ReplayMoveCards, cards, location); }

int RecordPickUpCardsReplay(const std::vector<int>& cards, int group, int position, int face)
{
    const int i = GroupAndList(ReplayPickUpCards, group, cards);
    if (i < 0) return -1;
    // Value 1 is the group from GroupAndList, 2 the position code and 3 the face code.
    EntryValue(Entry(i), 2) = position;
    EntryValue(Entry(i), 3) = face;
    return i;
}

int RecordShuffleReplay(int group, const std::vector<int>& pile) { return GroupAndList(ReplayShuffle, group, pile); }

int RecordCardsToGroupReplay(int sourceGroup, int group, int position, int face, const std::vector<int>& cards)
{
    // Value 1 holds the sourceGroup argument; the target group, position and face follow at 2, 3
    // and 4.
    const int i = GroupAndList(ReplayCardsToGroup, sourceGroup, cards);
    if (i < 0) return -1;
    EntryValue(Entry(i), 2) = group;
    EntryValue(Entry(i), 3) = position;
    EntryValue(Entry(i), 4) = face;
    return i;
}

int RecordCardFlipReplay(int group, const std::vector<int>& cards) { return GroupAndList(ReplayCardFlip, group, cards); }

int RecordPlaceCardsReplay(const std::vector<int>& cards, int location) { return LocationAndList(ReplayPlaceCards, cards, location); }

int RecordCardReorderReplay(int group, const std::vector<int>& pile) { return GroupAndList(ReplayCardReorder, group, pile); }

int RecordDealReplay(int deck, const std::vector<int>& hands, const std::vector<std::vector<int>>& dealt)
{
    // The offered hands become the object list, and the dealt lists pair with them by position.
    const int i = GroupAndList(ReplayDeal, deck, hands);
    if (i < 0) return -1;
    Entry(i).entryObjectLists = dealt;
    return i;
}

int RecordCardEditReplay(int group, const std::vector<int>& flags, int cardSet, const std::vector<int>& counts)
{
    // The wanted counts per symbol are stored as the object list.
    const int i = GroupAndList(ReplayCardEdit, group, counts);
    if (i < 0) return -1;
    replay_struct& e = Entry(i);
    e.entryFlags = flags;
    EntryValue(e, 5) = cardSet;
    // The group's kind, owner, visibility and name are copied only for a valid group; an invalid
    // one leaves values 2 to 4 at 0 and the text empty.
    if (IsValidGroup(group)) {
        const card_class& g = CardContainers[static_cast<std::size_t>(group)];
        EntryValue(e, 2) = g.kind;
        EntryValue(e, 3) = g.owner;
        EntryValue(e, 4) = g.visibility;
        e.entryText = g.name;
    }
    return i;
}

int RecordForcePoolReplay(int pool, int otherPool, const std::vector<int>& flags, const std::vector<int>& units)
{
    const int i = New(ReplayForcePool);
    if (i < 0) return -1;
    replay_struct& e = Entry(i);
    e.entryFlags = flags;
    e.entryObjects = units;
    EntryValue(e, 1) = pool;
    EntryValue(e, 2) = otherPool;
    // The controller, name and icon line are added only for a pool inside ForcePoolList; pool and
    // otherPool themselves are stored either way.
    if (pool >= 0 && pool < static_cast<int>(GameData.ForcePoolList.size())) {
        const force_pool_struct& p = GameData.ForcePoolList[static_cast<std::size_t>(pool)];
        EntryValue(e, 3) = p.controller;
        e.entryText = p.name;
        e.entryLines = {p.icon};
    }
    return i;
}

void RecordMoveToPoolReplay(int pool, const std::vector<int>& units)
{
    // Ten flags, all zero but index 2, which is flag 3 counted from 1.
    std::vector<int> flags(10, 0);
    flags[2] = 1;   // flag 3: units moved into the pool
    RecordForcePoolReplay(pool, -1, flags, units);
}

int RecordAlliancesReplay(int player)
{
    const int i = New(ReplayAlliances);
    if (i < 0) return -1;
    EntryValue(Entry(i), 1) = player;
    // The allies are copied only when the player has a row in AllianceLists; otherwise the list
    // stays empty.
    if (player >= 0 && player < static_cast<int>(GameData.AllianceLists.size()))
        Entry(i).entryObjects = GameData.AllianceLists[static_cast<std::size_t>(player)].allies;
    return i;
}

int RecordPlayerSettingsReplay(int player, const std::vector<int>&)
{
    const int i = New(ReplayPlayerSettings);
    if (i < 0) return -1;
    replay_struct& e = Entry(i);
    EntryValue(e, 1) = player;
    // An invalid player leaves only value 1 set.
    if (!IsValidPlayer(player)) return i;
    const players_struct& p = PlayerList[static_cast<std::size_t>(player)];
    const int values[] = {p.legacyValueA,    p.legacyValueB,    p.hiddenPieceSymbol, p.hiddenPieceSymbolSet,
                          p.searchShort,     p.searchLong,      p.useHiddenPieces,   p.overrideHiddenSymbols,
                          p.legacyValueC,    p.replayDelay,     p.gameMaster};
    // The eleven settings land in values 2 to 12, in the order of the array above.
    for (int k = 0; k < 11; ++k) EntryValue(e, 2 + k) = values[k];
    e.entryLines = {p.name, QString(), p.picture};   // the password is never recorded
    // Six lists copied from the player record, in the fixed order drawing priority, stack
    // templates, symbols, symbol sets, display modes and maximum counts.
    e.entryObjectLists = {p.drawPriority, p.stackTemplates, p.stackSymbols,
                          p.stackSymbolSets, p.stackDisplayMode, p.stackMaxCount};
    return i;
}

void RecordPiecesMovedReplay(const std::vector<int>& objects, int location)
{
    // Outside GamePlayMode nothing is recorded, whatever the turn.
    if (ProgramMode != GamePlayMode) return;
    std::vector<int> units, cards;
    FilterUnits(objects, units);
    FilterCards(objects, cards);
    // Up to two entries: one for the units and one for the cards, each made only when its part is
    // not empty.
    if (!units.empty()) RecordMoveUnitsReplay(units, location);
    if (!cards.empty()) RecordMoveCardsReplay(cards, location);
}

int DescribeUnitChanges(const units_struct& n, const units_struct& o, std::vector<QString>& lines)
{
    // Cleared first, so the count answered covers this comparison alone.
    lines.clear();
    if (n.id != o.id) lines.push_back(QStringLiteral("ID changed to ") + n.id);
    if (n.typeName != o.typeName) lines.push_back(QStringLiteral("Type Name changed to ") + n.typeName);
    if (n.symbol != o.symbol || n.symbolSet != o.symbolSet) lines.push_back(QStringLiteral("Symbol changed."));
    if (n.owner != o.owner) {
        const QString name = IsValidPlayer(n.owner) ? PlayerList[static_cast<std::size_t>(n.owner)].name
                                                    : QStringLiteral("(none)");
        lines.push_back(QStringLiteral("Player changed to ") + name);
    }
    if (n.height != o.height) lines.push_back(QStringLiteral("Unit Elevation changed to ") + QString::number(n.height));
    // Lists of different lengths count as modified without further comparison. Otherwise pairs are
    // compared by definition, value and text, stopping at the first difference, and one line
    // stands for any number of changed values.
    bool values = n.actionValues.size() != o.actionValues.size();
    for (std::size_t k = 0; !values && k < n.actionValues.size(); ++k) {
        const unit_action_vals_struct& a = n.actionValues[k];
        const unit_action_vals_struct& b = o.actionValues[k];
        values = a.definition != b.definition || a.value != b.value || a.text != b.text;
    }
    if (values) lines.push_back(QStringLiteral("Action Values were modified."));
    if (n.flipPartner != o.flipPartner) lines.push_back(QStringLiteral("Flip designation changed."));
    // Example: facing 0 changed to 90 adds "Facing changed to 90 degrees".
    if (n.facing != o.facing)
        lines.push_back(QStringLiteral("Facing changed to ") + QString::number(n.facing) + QStringLiteral(" degrees"));
    if (n.hiddenSymbol != o.hiddenSymbol || n.hiddenSymbolSet != o.hiddenSymbolSet)
        lines.push_back(QStringLiteral("Hidden symbol changed."));
    // The number of lines written, 0 when the records agree on every field checked.
    return static_cast<int>(lines.size());
}
