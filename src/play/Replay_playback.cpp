/*
 * Plays the recorded log back onto the game and writes a text account of each entry to a sink the
 * caller gives. RunReplayPlayback saves the game as an undo step, loads the replay start point,
 * and calls PlayReplayEntry for each entry of a copy of the log, then undoes back to the saved
 * game. PlayReplayEntry builds one EntryAccount per entry and dispatches on the entry kind to a
 * Play helper, which both changes the game and adds lines. Finish then decides what the viewer may
 * read. The helpers share the global stores (GameObjects, CardContainers, ForcePoolList) and check
 * each index before they use it.
 */
#include "play/Replay_playback.h"

#include "core/Layer_store.h"
#include "game/Game_file.h"
#include "game/Game_objects.h"
#include "game/Game_utilities.h"
#include "game/Game_placing.h"
#include "core/Game_records.h"
#include "game/Game_undo.h"
#include "game/Game_visibility.h"
#include "game/Gme_card_stuff.h"
#include "game/Gme_forcepool_stuff.h"
#include "core/Play_records.h"
#include "game/Replay_recording.h"
#include "state/Game_state.h"
#include "state/Stack_marks.h"
#include "state/Window_notify.h"

#include <algorithm>

namespace {

bool IsValidPool(int pool) { return pool >= 0 && pool < static_cast<int>(GameData.ForcePoolList.size()); }

// -1 is the visitor seat. Any other index outside PlayerList reads "(none)", so an account line
// never indexes past the list.
QString PlayerName(int player)
{
    if (player == -1) return QStringLiteral("Visitor");
    return IsValidPlayer(player) ? PlayerList[static_cast<std::size_t>(player)].name : QStringLiteral("(none)");
}

QString GroupName(int group)
{
    return IsValidGroup(group) ? CardContainers[static_cast<std::size_t>(group)].name : QStringLiteral("(none)");
}

QString PoolName(int pool)
{
    return IsValidPool(pool) ? GameData.ForcePoolList[static_cast<std::size_t>(pool)].name : QStringLiteral("(none)");
}

// " deck " for a deck kind, " hand " for any other.
QString DeckOrHand(int kind) { return kind == CardDeck ? QStringLiteral(" deck ") : QStringLiteral(" hand "); }

// An invalid group falls back to the hand kind and reads " hand ".
QString GroupWord(int group)
{
    return DeckOrHand(IsValidGroup(group) ? CardContainers[static_cast<std::size_t>(group)].kind : CardHand);
}

// The objects of the list that exist, in list order.
std::vector<int> ValidObjects(const std::vector<int>& list)
{
    std::vector<int> objects;
    for (int o : list)
        if (IsValidObject(o)) objects.push_back(o);
    return objects;
}

// Flag k (counted from 1) of an entry's flag list.
bool Flag(const replay_struct& e, int k)
{
    // Example: flags {0, 1} make Flag(e, 2) true and Flag(e, 1) false. A k of 0 or past the end is
    // false rather than an error.
    return k >= 1 && k <= static_cast<int>(e.entryFlags.size()) && e.entryFlags[static_cast<std::size_t>(k - 1)] != 0;
}

// The account of one entry: its lines are gathered while the entry is played and written once
// its effect is done, so that a line can tell what the viewer saw of the entry's pieces before it
// and after it.
class EntryAccount {
public:
    // The sink is held by reference and must outlive the account. Nothing reaches it before
    // Finish.
    explicit EntryAccount(ReplayLogSink& sink) : sink_(sink) {}

    void Text(const QString& text)
    {
        Line l;
        l.text = text;
        lines_.push_back(l);
    }
    void Empty() { Text(QString()); }
    // before + the location + after, where the location is the place the entry's pieces went: named
    // only when the viewer sees one of them standing there after the entry, else "(out of sight)".
    void Destination(const QString& before, int location, const QString& after)
    {
        // The location is filled in only by Finish, after the entry's effect, because SeenAt
        // checks where the touched pieces stand then.
        Line l;
        l.text = before;
        l.suffix = after;
        l.destination = location;
        lines_.push_back(l);
    }
    // The object line of the piece (its description without pool and location) after the prefix; a
    // card is named only where its face is shown to the viewer (GetCardName: the owner of a hidden
    // hand reads his own cards, face down too; nobody else reads them).
    void Piece(int object, const QString& prefix = QString())
    {
        AddPiece(object, prefix + GetObjectDescription(object, false, false), prefix);
    }
    // The card's name as a line, where its face is shown to the viewer.
    void CardName(int card) { AddPiece(card, GetCardName(card), QString()); }

    // The pieces the lines name, and the locations they stood on before the effect.
    void Touch(int object)
    {
        // The location recorded is the one before the effect, and invalid objects are skipped. A
        // piece touched twice only has its stacks marked twice.
        if (IsValidObject(object)) touched_.push_back({object, Obj(object).location});
    }
    void Touch(const std::vector<int>& objects)
    {
        for (int o : objects) Touch(o);
    }

    // Writes the lines: a piece the viewer saw neither before nor after reads "(hidden piece)", a
    // destination he does not see reads "(out of sight)", and when every piece named is hidden the
    // entry writes nothing. The stacks of the touched pieces' old and new locations are marked for
    // rebuilding.
    void Finish()
    {
        const StackMarksCollected collected;   // the stacks are rebuilt once for the entry
        for (const Touched& t : touched_) {
            // The old location is always marked, and the new one only when the piece moved, so
            // both the hex it left and the hex it entered are rebuilt.
            MarkHexStacksForRebuild(t.location);
            if (IsValidObject(t.object) && Obj(t.object).location != t.location)
                MarkHexStacksForRebuild(Obj(t.object).location);
        }
        // A piece counts as hidden only when it was unseen both when its line was added
        // (seenBefore) and now, after the effect.
        int pieces = 0, hidden = 0;
        for (Line& l : lines_) {
            if (l.destination != NoDestination) {
                // Example: a move to location 12 where a touched piece now stands in view reads
                // "...loc 12..."; otherwise the place is not told.
                l.text += (SeenAt(l.destination) ? QString::number(l.destination) : QStringLiteral("(out of sight)")) + l.suffix;
                continue;
            }
            if (!l.isPiece) continue;
            ++pieces;
            const bool seen = l.seenBefore || (IsValidObject(l.piece) && GetObjectVisibilityToViewer(l.piece) != 0);
            if (!seen) {
                ++hidden;
                // The prefix is kept, so a line still reads "Player X adjusted unit (hidden
                // piece)".
                l.text = l.prefix + QStringLiteral("(hidden piece)");
            }
        }
        // Example: two piece lines, both hidden, drop the whole entry, headings included. An entry
        // with no piece lines, such as a message or dice, is always written.
        if (pieces > 0 && hidden == pieces) return;
        for (const Line& l : lines_) sink_.AddReplayLogLine(l.text);
    }

private:
    // Marks a line that is not a destination line. -1 is used as a location in this file
    // (InstallObjectCopy), so -2 keeps the two apart.
    static constexpr int NoDestination = -2;
    struct Line {
        QString text;
        QString prefix;
        int piece = -1;
        bool seenBefore = false;
        bool isPiece = false;
        int destination = NoDestination;
        QString suffix;
    };
    struct Touched {
        int object;
        int location;
    };
    // seenBefore is taken now, before the entry's effect runs, because Finish only sees the game
    // afterwards. Touching the piece lets Finish mark its stacks and lets SeenAt find it.
    void AddPiece(int object, const QString& text, const QString& prefix)
    {
        Line l;
        l.text = text;
        l.prefix = prefix;
        l.piece = object;
        l.seenBefore = IsValidObject(object) && GetObjectVisibilityToViewer(object) != 0;
        l.isPiece = true;
        lines_.push_back(l);
        Touch(object);
    }
    // True when one of the entry's pieces stands at the location now and the viewer sees it.
    bool SeenAt(int location) const
    {
        for (const Touched& t : touched_)
            if (IsValidObject(t.object) && Obj(t.object).location == location && GetObjectVisibilityToViewer(t.object) != 0)
                return true;
        return false;
    }

    ReplayLogSink& sink_;
    std::vector<Line> lines_;
    std::vector<Touched> touched_;
};

void Redraw() { RefreshMapWindow(); }

// ---- the playback of each kind --------------------------------------------------------------

// The heading names the entry's location between before and after; a heading without one (after
// empty and no location wanted) is written as it is.
void PlayMoves(const replay_struct& e, EntryAccount& a, const QString& before, const QString& after, bool named = true)
{
    // The lines are added before PlaceOrMoveUnits, so each piece's seenBefore and touched location
    // are from before the move.
    const std::vector<int> units = ValidObjects(e.entryObjects);
    a.Empty();
    if (named) a.Destination(before, e.entryLocation, after);
    else a.Text(before);
    for (int u : units) a.Piece(u);
    // WithoutUndo keeps the placement out of the undo list, which the run reads back at its end.
    PlaceOrMoveUnits(e.entryLocation, units, PlaceMode::WithoutUndo);
    Redraw();
    a.Empty();
}

void PlayPlaceCards(const replay_struct& e, EntryAccount& a, const QString& name)
{
    const std::vector<int> cards = ValidObjects(e.entryObjects);
    a.Empty();
    a.Destination(QStringLiteral("Player ") + name + QStringLiteral(" places cards at loc "), e.entryLocation,
                  QStringLiteral("..."));
    // Each card gets its own line, so Finish can hide it alone when the viewer sees it neither
    // before nor after the placement.
    for (int c : cards) a.CardName(c);
    MoveObjectsToLocation(e.entryLocation, cards, true);
    Redraw();
    a.Empty();
}

void PlayCombatStart(const replay_struct& e, EntryAccount& a, const QString& name)
{
    a.Empty();
    a.Text(QStringLiteral("Player ") + name + QStringLiteral(" starting combat."));
    a.Empty();
    a.Text(QStringLiteral("Attackers:"));
    // List 0 holds the attackers and list 1 the defenders. A missing list leaves its heading with
    // no pieces. The game itself is not changed, only redrawn.
    if (!e.entryObjectLists.empty())
        for (int u : ValidObjects(e.entryObjectLists[0])) a.Piece(u);
    a.Empty();
    a.Text(QStringLiteral("Defenders:"));
    if (e.entryObjectLists.size() > 1)
        for (int u : ValidObjects(e.entryObjectLists[1])) a.Piece(u);
    Redraw();
    a.Empty();
}

void PlayFlips(const replay_struct& e, EntryAccount& a)
{
    a.Empty();
    // Any positive side adds the after-combat heading, but only 1 and 2 name a side; any other
    // value reads "Units flipped:".
    if (e.entrySide > 0) {
        a.Text(QStringLiteral("After Combat Action"));
        a.Empty();
    }
    a.Text(e.entrySide == 1   ? QStringLiteral("Attackers flipped:")
           : e.entrySide == 2 ? QStringLiteral("Defenders flipped:")
                              : QStringLiteral("Units flipped:"));
    for (int u : ValidObjects(e.entryObjects)) {
        // The line is taken before FlipObject, so the piece is described as it was before the
        // flip.
        a.Piece(u);
        FlipObject(u);
    }
    Redraw();
}

void PlayDice(const replay_struct& e, EntryAccount& a, const QString& name)
{
    a.Empty();
    // Entry values 1 and 2 are the dice count and sides. entryObjects holds the rolled values, not
    // objects, so they are printed as numbers and none is touched.
    a.Text(QStringLiteral("Player ") + name + QStringLiteral(" has rolled ") + QString::number(EntryValue(e, 1)) +
           QLatin1Char(' ') + QString::number(EntryValue(e, 2)) + QStringLiteral(" sided dice."));
    a.Empty();
    a.Text(QStringLiteral("Results were: "));
    for (int v : e.entryObjects) a.Text(QString::number(v));
}

// The object becomes a copy of the record; its place on the map follows the copy's location.
void InstallObjectCopy(int object, const units_struct& copy)
{
    // The object is taken off its hex and its location set to -1 before PlaceObjectAtHex, so it is
    // placed as a fresh arrival. A copy whose location is not valid keeps that value and is not
    // placed.
    TakeObjectOffHex(object, false);
    Obj(object) = copy;
    const int location = Obj(object).location;
    Obj(object).location = -1;
    if (IsValidLocation(location)) PlaceObjectAtHex(object, location, true);
    else Obj(object).location = location;
}

void PlayUnitAdjusted(const replay_struct& e, EntryAccount& a, const QString& name)
{
    if (!IsValidObject(e.entryObject)) return;
    a.Empty();
    a.Piece(e.entryObject, QStringLiteral("Player ") + name + QStringLiteral(" adjusted unit "));
    a.Empty();
    std::vector<QString> changes;
    // The recorded copy is compared with the current object before the copy is installed, while
    // both states are still at hand.
    DescribeUnitChanges(e.entryObjectCopy, Obj(e.entryObject), changes);
    for (const QString& line : changes) a.Text(line);
    InstallObjectCopy(e.entryObject, e.entryObjectCopy);
    Redraw();
    a.Empty();
}

void PlayUnitAdded(int index, const replay_struct& e, EntryAccount& a, const QString& name)
{
    const int object = e.entryObject;
    // grow is how many slots the store must gain. Example: with 5 objects, object 7 gives a grow
    // of 3, so slots 5 and 6 become free slots and slot 7 takes the copy. A negative object, or a
    // grow above ReplayMostNewSlots, skips the entry with a line.
    const int grow = object + 1 - static_cast<int>(GameObjects.size());
    if (object < 0 || grow > ReplayMostNewSlots) {
        a.Text(QStringLiteral("Replay entry ") + QString::number(index) + QStringLiteral(" skipped."));
        return;
    }
    a.Empty();
    a.Piece(object, QStringLiteral("Player ") + name +
                        (e.entrySide == 1 ? QStringLiteral(" added unit ") : QStringLiteral(" added template unit ")));
    a.Empty();
    if (grow > 0) {
        units_struct freeSlot;
        freeSlot.kind = FreeObjectSlot;
        GameObjects.resize(static_cast<std::size_t>(object) + 1, freeSlot);
    }
    InstallObjectCopy(object, e.entryObjectCopy);
    // The object is touched again after the install, so Finish also marks the stacks at its new
    // location and SeenAt can find it there.
    a.Touch(object);
    Redraw();
    a.Empty();
}

void PlayUnitDeleted(const replay_struct& e, EntryAccount& a, const QString& name)
{
    if (!IsValidObject(e.entryObject)) return;
    a.Empty();
    a.Piece(e.entryObject, QStringLiteral("Player ") + name +
                               (e.entrySide == 1 ? QStringLiteral(" deleted unit ") : QStringLiteral(" deleted template ")));
    a.Empty();
    // The line is taken before DeleteObject, so the unit is still described by its own data.
    DeleteObject(e.entryObject);
    Redraw();
    a.Empty();
}

void PlayUnitsFromTemplate(const replay_struct& e, EntryAccount& a, const QString& name)
{
    a.Empty();
    a.Piece(e.entryObject, QStringLiteral("Player ") + name +
                               QStringLiteral(" updated the following unit(s) from template unit "));
    for (int u : ValidObjects(e.entryObjects)) a.Piece(u);
    Redraw();
    a.Empty();
}

void PlayPickUpCards(const replay_struct& e, EntryAccount& a, const QString& name)
{
    const std::vector<int> cards = ValidObjects(e.entryObjects);
    a.Empty();
    a.Text(QStringLiteral("Player ") + name + QStringLiteral(" picks up all cards on the board"));
    // The cards are touched before they are removed, so their board locations are marked in
    // Finish. They get no piece lines, so the entry is always written.
    a.Touch(cards);
    const int group = EntryValue(e, 1);
    // An invalid group leaves the cards on the board, but the heading is written either way.
    // Values 2 and 3 go to MoveCardToGroup unchanged for each card.
    if (IsValidGroup(group)) {
        RemoveObjectsFromMap(cards);
        for (int c : cards) MoveCardToGroup(c, group, EntryValue(e, 2), EntryValue(e, 3));
    }
    Redraw();
    a.Empty();
}

// The group's pile becomes the entry's list (shuffle, reorder).
void PlayPile(const replay_struct& e, EntryAccount& a, const QString& line)
{
    const int group = EntryValue(e, 1);
    a.Empty();
    a.Text(line + GroupWord(group) + GroupName(group));
    // The pile is replaced, not merged, and objects that are no longer valid drop out of the
    // recorded order.
    if (IsValidGroup(group)) CardContainers[static_cast<std::size_t>(group)].pile = ValidObjects(e.entryObjects);
    Redraw();
    a.Empty();
}

void PlayCardFlip(const replay_struct& e, EntryAccount& a, const QString& name)
{
    const int group = EntryValue(e, 1);
    a.Empty();
    // A negative group marks cards lying on the table rather than in a group.
    if (group < 0)
        a.Text(QStringLiteral("Player ") + name + QStringLiteral(" has flipped card(s) on the table."));
    else
        a.Text(QStringLiteral("Player ") + name + QStringLiteral(" has flipped card(s) in ") + GroupWord(group) +
               GroupName(group));
    for (int c : ValidObjects(e.entryObjects)) {
        a.Touch(c);
        // faceUp toggles between 0 and 1; any nonzero value becomes 0.
        Obj(c).faceUp = Obj(c).faceUp == 0 ? 1 : 0;
    }
    Redraw();
    a.Empty();
}

void PlayDeal(const replay_struct& e, EntryAccount& a, const QString& name)
{
    a.Empty();
    a.Text(QStringLiteral("Player ") + name + QStringLiteral(" has dealt: "));
    // entryObjects holds hand indices and entryObjectLists[i] the cards dealt to hand i. A hand
    // without a list gets an empty one and reads "0 card(s)".
    for (std::size_t i = 0; i < e.entryObjects.size(); ++i) {
        const int hand = e.entryObjects[i];
        const std::vector<int> cards = i < e.entryObjectLists.size() ? ValidObjects(e.entryObjectLists[i]) : std::vector<int>();
        if (IsValidGroup(hand))
            for (int c : cards) MoveCardToGroup(c, hand, 0, 0);
        a.Empty();
        a.Text(QString::number(cards.size()) + QStringLiteral(" card(s) to ") + GroupName(hand));
    }
    Redraw();
    a.Empty();
}

void PlayCardEdit(const replay_struct& e, EntryAccount& a, const QString& name)
{
    const int group = EntryValue(e, 1);
    const QString word = DeckOrHand(EntryValue(e, 2));
    QString line;
    // Flag 1 creates a group, flag 4 sets a deck's contents, and otherwise the properties are
    // edited. The flags are tested in that order, so flag 1 wins over flag 4.
    if (Flag(e, 1)) {
        CardContainers.emplace_back();
        CardContainers.back().name.clear();
        line = QStringLiteral("Player ") + name + QStringLiteral(" created card ") + word + GroupName(group);
        if (IsValidGroup(group)) {
            card_class& g = CardContainers[static_cast<std::size_t>(group)];
            g.kind = EntryValue(e, 2);
            g.pile.clear();
            g.owner = EntryValue(e, 3);
            g.visibility = EntryValue(e, 4);
        }
    } else if (Flag(e, 4)) {
        line = QStringLiteral("Player ") + name + QStringLiteral(" adjusted the contents of deck ") + GroupName(group);
        if (IsValidGroup(group)) {
            std::vector<int> before;
            CardsOfGroup(group, before);
            // The old cards are touched before SetDeckComposition, so their stacks are marked even
            // when the new contents leave them out.
            a.Touch(before);
            SetDeckComposition(group, EntryValue(e, 5), e.entryObjects);
        }
    } else {
        if (IsValidGroup(group)) {
            card_class& g = CardContainers[static_cast<std::size_t>(group)];
            g.owner = EntryValue(e, 3);
            g.visibility = EntryValue(e, 4);
            g.name = e.entryText;
        }
        line = QStringLiteral("Player ") + name + QStringLiteral(" edited card ") + word + GroupName(group) +
               QStringLiteral(" properties.");
    }
    a.Text(line);
    Redraw();
    a.Empty();
}

void PlayForcePool(const replay_struct& e, EntryAccount& a)
{
    const int p = EntryValue(e, 1), q = EntryValue(e, 2);
    const std::vector<int> units = ValidObjects(e.entryObjects);
    const QString n = QString::number(units.size());
    // branch records which of flags 1 to 5 was taken, and the first set flag wins; only branches
    // 3, 4 and 5 carry units. Flags 6 to 8 are tested on their own afterwards, so one entry can
    // move units, rename a pool and change its control.
    int branch = 0;
    if (Flag(e, 1)) {
        branch = 1;
        NewForcePool();
        GameData.ForcePoolList.back().name = e.entryText;
        a.Text(QStringLiteral("Created a new force pool ") + e.entryText);
    } else if (Flag(e, 2)) {
        branch = 2;
        // The line is built before DeleteForcePool, so the pool's name is still there to read.
        a.Text(QStringLiteral("Deleted the ") + PoolName(p) + QStringLiteral(" force pool."));
        if (IsValidPool(p)) DeleteForcePool(p);
    } else if (Flag(e, 3)) {
        branch = 3;
        a.Text(QStringLiteral("Moved ") + n + QStringLiteral(" units(s) to the ") + PoolName(p) + QStringLiteral(" force pool."));
    } else if (Flag(e, 4)) {
        branch = 4;
        a.Text(QStringLiteral("Removed ") + n + QStringLiteral(" units(s) from the ") + PoolName(p) + QStringLiteral(" force pool."));
    } else if (Flag(e, 5)) {
        branch = 5;
        a.Text(QStringLiteral("Moved ") + n + QStringLiteral(" units(s) from the ") + PoolName(p) +
               QStringLiteral(" force pool to the ") + PoolName(q) + QStringLiteral(" force pool."));
    }
    if (branch >= 3) {
        a.Empty();
        for (int u : units) a.Piece(u);
        if (branch == 3 && IsValidPool(p)) AssignObjectsToForcePool(p, units);
        else if (branch == 4) RemoveObjectsFromForcePools(units);
        else if (branch == 5 && IsValidPool(q)) AssignObjectsToForcePool(q, units);
    }
    if (Flag(e, 6)) {
        a.Empty();
        a.Text(QStringLiteral("Renamed force pool ") + QStringLiteral("from ") + PoolName(p) + QStringLiteral("to ") + e.entryText);
        if (IsValidPool(p)) GameData.ForcePoolList[static_cast<std::size_t>(p)].name = e.entryText;
    }
    if (Flag(e, 7)) {
        a.Empty();
        a.Text(QStringLiteral("Changed force pool player control ") + QStringLiteral("from ") + PoolName(p) +
               QStringLiteral("to ") + PlayerName(EntryValue(e, 3)));
        if (IsValidPool(p)) GameData.ForcePoolList[static_cast<std::size_t>(p)].controller = EntryValue(e, 3);
    }
    if (Flag(e, 8)) {
        a.Empty();
        a.Text(QStringLiteral("Changed the icon for force pool ") + PoolName(p));
        // The icon is the first of entryLines; an entry with no lines changes nothing.
        if (IsValidPool(p) && !e.entryLines.empty()) GameData.ForcePoolList[static_cast<std::size_t>(p)].icon = e.entryLines.front();
    }
    Redraw();
    a.Empty();
}

void PlayAlliances(const replay_struct& e, EntryAccount& a, const QString& name)
{
    const int player = EntryValue(e, 1);
    if (IsValidPlayer(player)) {
        // AllianceLists grows to one list per player before the index is used, so an index that is
        // valid for PlayerList is valid here too.
        if (GameData.AllianceLists.size() < PlayerList.size()) GameData.AllianceLists.resize(PlayerList.size());
        GameData.AllianceLists[static_cast<std::size_t>(player)].allies = e.entryObjects;
    }
    a.Empty();
    a.Text(QStringLiteral("Player ") + name + QStringLiteral(" adjusted the alliances for ") + PlayerName(player) +
           QLatin1Char('.'));
    if (e.entryObjects.empty()) a.Text(QStringLiteral("All alliances were removed."));
    for (int ally : e.entryObjects) a.Text(PlayerName(ally));
    Redraw();
    a.Empty();
}

}  // namespace

QString UnknownReplayEntryLine(int kind, int index)
{
    return QStringLiteral("Unknown replay type: ") + QString::number(kind) + QStringLiteral(" Replay Entry: ") +
           QString::number(index);
}

void PlayReplayEntry(int index, const replay_struct& e, ReplayLogSink& sink)
{
    // One account per entry. No case writes to the sink directly; Finish at the end writes
    // everything, or nothing when all named pieces are hidden.
    EntryAccount a(sink);
    const QString name = PlayerName(e.entryPlayer);
    const QString dots = QStringLiteral("...");
    switch (e.entryKind) {
    case ReplayMoveUnits: PlayMoves(e, a, QStringLiteral("Player ") + name + QStringLiteral(" moving units to loc "), dots); break;
    case ReplayAddUnits: PlayMoves(e, a, QStringLiteral("Player ") + name + QStringLiteral(" adding units to loc "), dots); break;
    case ReplayMoveCards:
        PlayMoves(e, a, QStringLiteral("Player ") + name + QStringLiteral(" moving cards..."), QString(), false);
        break;
    case ReplayPlaceCards: PlayPlaceCards(e, a, name); break;
    // This case writes its own heading and then shares PlayMoves. Side 1 is attackers and any
    // other value is defenders.
    case ReplayCombatMove:
        a.Empty();
        a.Text(QStringLiteral("After Combat Action"));
        PlayMoves(e, a, e.entrySide == 1 ? QStringLiteral("Moving attackers to loc ") : QStringLiteral("Moving defenders to loc "),
                  dots);
        break;
    case ReplayCombatStart: PlayCombatStart(e, a, name); break;
    case ReplayCombatResult: {
        // The units are listed before RemoveObjectsFromMap, so they are described and touched
        // while still on the map.
        const std::vector<int> units = ValidObjects(e.entryObjects);
        a.Empty();
        a.Text(QStringLiteral("After Combat Action"));
        a.Empty();
        a.Text(e.entrySide == 1 ? QStringLiteral("Attackers removed from game:") : QStringLiteral("Defenders removed from game:"));
        for (int u : units) a.Piece(u);
        RemoveObjectsFromMap(units);
        Redraw();
        break;
    }
    case ReplayFlip: PlayFlips(e, a); break;
    case ReplayDice: PlayDice(e, a, name); break;
    case ReplayMessage:
        a.Empty();
        a.Text(QStringLiteral("Player ") + name + QStringLiteral(" adds: "));
        a.Text(e.entryText);
        break;
    case ReplayUnitAdjusted: PlayUnitAdjusted(e, a, name); break;
    case ReplayUnitAdded: PlayUnitAdded(index, e, a, name); break;
    case ReplayUnitDeleted: PlayUnitDeleted(e, a, name); break;
    case ReplayUnitsFromTemplate: PlayUnitsFromTemplate(e, a, name); break;
    case ReplayFlipSettings:
        a.Empty();
        a.Text(QStringLiteral("Player ") + name + QStringLiteral(" has adjusted unit flip to settings."));
        a.Empty();
        break;
    case ReplayPickUpCards: PlayPickUpCards(e, a, name); break;
    case ReplayShuffle: PlayPile(e, a, QStringLiteral("Player ") + name + QStringLiteral(" has shuffled card ")); break;
    case ReplayCardFlip: PlayCardFlip(e, a, name); break;
    case ReplayCardReorder: PlayPile(e, a, QStringLiteral("Player ") + name + QStringLiteral(" has reordered ")); break;
    case ReplayDeal: PlayDeal(e, a, name); break;
    case ReplayCardEdit: PlayCardEdit(e, a, name); break;
    case ReplayForcePool: PlayForcePool(e, a); break;
    case ReplayAlliances: PlayAlliances(e, a, name); break;
    // An unknown kind writes only its line and changes nothing. It has no piece lines, so Finish
    // always writes it.
    default: a.Text(UnknownReplayEntryLine(e.entryKind, index)); break;
    }
    a.Finish();
}

bool RunReplayPlayback(ReplayLogSink& sink)
{
    if (GameData.ReplayRunning) return false;   // a run never nests
    // An empty log writes its three lines and counts as a run: it returns true without touching
    // the game or the undo list.
    if (ReplayEntries.empty()) {
        sink.AddReplayLogLine(QString());
        sink.AddReplayLogLine(QString::fromLatin1(ReplayEmptyLogText));
        sink.AddReplayLogLine(QString());
        return true;
    }
    // The run walks the entries there at its start; the drawing order comes back with the game.
    const std::vector<replay_struct> entries = ReplayEntries;
    const std::vector<int> drawOrder = OnMapObjects;
    // The viewer is kept so the current player can be set back both after the start point loads
    // and after the undo.
    const int viewer = GameData.CurrentPlayer;

    BeginGameUndoStep(UndoKindNone, QStringLiteral("Replay"));
    // Without the saved step nothing could bring the game back, so the run stops before any load.
    if (!PushGameUndo()) {
        sink.AddReplayLogLine(QStringLiteral("The game could not be saved before the replay: it was not played."));
        return false;
    }
    const bool read = LoadGameFile(ReplayStartPointPath(), true, true, false);
    if (read) {
        SetCurrentPlayer(viewer);
        RebuildOnMapObjects();
        MarkAllStacksForRebuild();
        Redraw();
        sink.AddReplayLogLine(QStringLiteral("$$ Game Start Point Restored"));
        // ReplayRunning is set only for the entry loop after a good load, and it is cleared again
        // further down on both paths.
        GameData.ReplayRunning = 1;
        for (std::size_t i = 0; i < entries.size(); ++i) PlayReplayEntry(static_cast<int>(i), entries[i], sink);
    } else {
        sink.AddReplayLogLine(QString::fromLatin1(ReplayNoStartPointText));
    }
    // The undo runs whether or not the start point was read, so the game saved before the load
    // always comes back.
    UndoGameStep(GameUndoRead::KeepReplay);
    SetCurrentPlayer(viewer);
    // The drawing order saved at the start replaces what the entries left; then the hex lists and
    // every stack are rebuilt from it.
    OnMapObjects = drawOrder;
    RebuildHexObjectList(-1, false);
    MarkAllStacksForRebuild();
    Redraw();
    GameData.ReplayRunning = 0;
    // A start point that did not read still returns false, but only after the game has been
    // restored.
    if (!read) return false;
    sink.AddReplayLogLine(QString());
    sink.AddReplayLogLine(QStringLiteral("End of game replay."));
    sink.AddReplayLogLine(QString());
    return true;
}
