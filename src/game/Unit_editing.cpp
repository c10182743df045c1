/*
 * Decides what the units and templates editor lists, and keeps units in step with their templates.
 * EditorObjectList runs EditorListsObject over every store slot. The filters apply in order: free
 * slot, kind for the mode, location, owner, visibility, then the own-objects rule.
 * LinkObjectToTemplate finds or makes a template, and UpdateUnitsFromTemplate copies a template
 * back over each unit linked to it.
 */
#include "game/Unit_editing.h"

#include "core/Hex_layout.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "core/Symbol_set_records.h"
#include "game/Game_visibility.h"
#include "game/Player_rights.h"
#include "game/Replay_recording.h"
#include "state/Stack_marks.h"

#include <limits>

namespace {

// True only when the player chosen in the filter is the current player himself and is a game
// master. A current player out of range gives false.
bool ViewerIsGameMaster(int player)
{
    const int viewer = GameData.CurrentPlayer;
    if (viewer < 0 || viewer >= static_cast<int>(PlayerList.size())) return false;
    return viewer == player && PlayerList[static_cast<std::size_t>(viewer)].gameMaster != 0;
}

}  // namespace

bool EditorListsObject(int object, int filter, int selectedPlayer, bool templates)
{
    if (!IsValidObject(object)) return false;
    const units_struct& o = Obj(object);
    if (IsFreeObjectSlot(o.kind)) return false;
    // Templates mode keeps only templates; Units mode drops cards and templates, so every other
    // kind passes.
    if (templates ? o.kind != ObjectTemplate : (o.kind == ObjectCard || o.kind == ObjectTemplate)) return false;
    if (filter >= 0 && o.location != filter) return false;
    // The owner test is waived only for a game master who has chosen his own name.
    if (selectedPlayer >= 0 && o.owner != selectedPlayer && !ViewerIsGameMaster(selectedPlayer)) return false;
    if (GetObjectVisibilityToViewer(object) == 0) return false;
    // No exception applies here: even a game master sees only his own objects while either rule is
    // on.
    if ((OwnObjectsOnly() || PlayRulesBindViewer()) && o.owner != GameData.CurrentPlayer) return false;
    return true;
}

std::vector<int> EditorObjectList(int filter, int selectedPlayer, bool templates)
{
    std::vector<int> shown;
    const int count = static_cast<int>(GameObjects.size());
    for (int i = 0; i < count; ++i)
        if (EditorListsObject(i, filter, selectedPlayer, templates)) shown.push_back(i);
    return shown;
}

QString EditorEntryText(int object, bool templates)
{
    if (!IsValidObject(object)) return QString();
    const units_struct& o = Obj(object);
    QString text = o.id + QLatin1Char(' ') + o.typeName;
    if (!templates && o.location >= 0) text += QStringLiteral("  (Loc: ") + QString::number(o.location) + QLatin1Char(')');
    return text;
}

int LinkObjectToTemplate(int object)
{
    if (!IsValidObject(object)) return -1;
    int found = FindTemplateOfObject(object);
    if (found < 0) {
        // With no matching template, the object is copied to a new slot and turned into an off-map
        // template with no link of its own. It is then recorded for replay.
        found = CopyObject(object, -1);
        if (found < 0) return -1;
        units_struct& t = Obj(found);
        t.kind = ObjectTemplate;
        t.location = -1;
        t.templateIndex = -1;
        RecordUnitAddedReplay(found, 2);
    }
    Obj(object).templateIndex = found;
    return found;
}

std::vector<int> UpdateUnitsFromTemplate(int templateObject)
{
    std::vector<int> updated;
    if (!IsValidObject(templateObject) || Obj(templateObject).kind != ObjectTemplate) return updated;
    const int count = static_cast<int>(GameObjects.size());
    const StackMarksCollected collected;
    for (int i = 0; i < count; ++i) {
        // Skips the template itself, free slots and units linked to another template or to none.
        if (i == templateObject || IsFreeObjectSlot(Obj(i).kind) || Obj(i).templateIndex != templateObject) continue;
        updated.push_back(i);
        CopyObjectKeepingIdentity(templateObject, i);
        Obj(i).templateIndex = templateObject;   // the link it had, which CopyObject overwrote
        // Only units on the map have a hex whose stacks need rebuilding.
        if (Obj(i).location >= 0) MarkHexStacksForRebuild(Obj(i).location);
    }
    return updated;
}

bool ParseNumericActionValue(const QString& text, int& value)
{
    if (text.isEmpty()) return false;
    long long number = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        number = number * 10 + (c.unicode() - '0');
        // Checked after each digit, so "99999999999" fails once it passes the int maximum. The
        // long long holds that maximum * 10 + 9 without overflowing.
        if (number > std::numeric_limits<int>::max()) return false;
    }
    value = static_cast<int>(number);
    return true;
}

int FacingStep() { return MapGridKind() == GridSquares ? 45 : 30; }

QString AutoFlipText(int object)
{
    if (!IsValidObject(object)) return QStringLiteral("Auto Flip: -");
    const int partner = Obj(object).flipPartner;
    // A negative or invalid partner index shows the dash as well.
    if (partner < 0 || !IsValidObject(partner)) return QStringLiteral("Auto Flip: -");
    return QStringLiteral("Auto Flip: ") + Obj(partner).id + QLatin1Char(' ') + Obj(partner).typeName;
}
