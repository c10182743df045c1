/*
 * Keeps the game undo stack, one snapshot file per step. PushGameUndo saves the game under a name
 * numbered by the stack size and then copies PendingUndo into a new step; UndoGameStep records
 * each object's drawn state, loads the newest snapshot, deletes its file, completes the drawing
 * order, redraws through RedrawChangedObjects, hands the step back to PendingUndo and restores the
 * panel its kind names. DiscardLastGameUndo and ClearGameUndo drop steps and files without
 * loading. Step n always uses file n, so steps are pushed and removed only at the top.
 */
#include "game/Game_undo.h"

#include "core/Layer_store.h"
#include "mapedit/Map_undo.h"
#include "game/Game_file.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "core/Play_records.h"
#include "state/Stack_marks.h"
#include "state/View_state.h"
#include "state/Window_notify.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

std::vector<undo_struct>& Steps() { return GameData.GameUndoStack; }

// The button shows the caption of the step now on top, or an empty caption when none is left.
void ShowLastCaption() { UpdateUndoButton(Steps().empty() ? QString() : Steps().back().caption); }

// Every object standing on a location of the map is in the drawing order (a list kept from
// before the undo can lack pieces the restored game has on the map).
void CompleteDrawingOrder()
{
    const int n = static_cast<int>(GameObjects.size());
    // Flags objects already in the order; out-of-range entries are ignored, and missing on-map
    // objects are appended in store order after the existing ones.
    std::vector<char> listed(static_cast<std::size_t>(n), 0);
    for (int o : OnMapObjects)
        if (o >= 0 && o < n) listed[static_cast<std::size_t>(o)] = 1;
    for (int o = 0; o < n; ++o)
        if (!listed[static_cast<std::size_t>(o)] && IsValidLocation(GameObjects[static_cast<std::size_t>(o)].location))
            OnMapObjects.push_back(o);
}

// The structured move under way goes one location back; its first location always stays.
void StepBackStructuredMove()
{
    if (!StructuredMoveActive || MovePath.empty()) return;
    if (MovePath.size() > 1) MovePath.pop_back();
    // Walks back from the newest entry to the newest map location: path {12, -3} after its last
    // location was popped skips -3 and makes 12 the current hex.
    for (auto it = MovePath.rbegin(); it != MovePath.rend(); ++it) {
        if (*it < 0) continue;   // -(pool + 1): a move into a force pool
        StructuredMoveHex = *it;
        // Without any highlight one is added; otherwise the first highlight moves to the hex.
        if (MapData.HighlightHexes.empty()) {
            MapData.HighlightHexes.push_back(*it);
            MapData.HighlightColours.push_back(0x00FF00);
        } else {
            MapData.HighlightHexes[0] = *it;
        }
        return;
    }
}

}  // namespace

QString GameUndoFile(int step)
{
    // Step 3 gives UndoFolder() + "gm_3.dat".
    return UndoFolder() + QStringLiteral("gm_") + QString::number(step) + QStringLiteral(".dat");
}

void BeginGameUndoStep(int kind, const QString& caption) { BeginUndoStep(kind, caption); }

bool PushGameUndo()
{
    // A running replay takes no undo steps.
    if (GameData.ReplayRunning) return false;
    // The new step's index is the current size, so with two steps the snapshot gm_2.dat belongs to
    // step 2.
    const int n = static_cast<int>(Steps().size());
    // The snapshot is written before the step is pushed, so a failed write leaves the stack
    // unchanged.
    if (!SaveGameFile(GameUndoFile(n), true)) return false;   // the writer has said why
    undo_struct step;
    step.caption = PendingUndo.caption;
    step.undoKind = PendingUndo.undoKind;
    step.UndoListA = PendingUndo.UndoListA;
    step.UndoListB = PendingUndo.UndoListB;
    Steps().push_back(std::move(step));
    UpdateUndoButton(PendingUndo.caption);
    return true;
}

bool UndoGameStep(GameUndoRead read)
{
    if (Steps().empty()) return false;

    const int n = static_cast<int>(Steps().size()) - 1;
    const QString file = GameUndoFile(n);
    // A missing snapshot leaves the step on the stack and the game unchanged.
    if (!LocalFileExists(file)) {
        Dialogs::MessageBox(QStringLiteral("File Error"),
                            QStringLiteral("The undo snapshot %1 is missing; the game was not changed.").arg(file));
        return false;
    }
    std::vector<unit_undo_display_struct>& states = GameData.UndoDisplayStates;
    // The drawn state is captured before loading, since the load replaces GameObjects;
    // RedrawChangedObjects compares the restored objects against it.
    states.resize(GameObjects.size());
    for (std::size_t i = 0; i < GameObjects.size(); ++i) {
        const units_struct& o = GameObjects[i];
        states[i] = {o.location, o.symbol, o.symbolSet, o.facing, o.faceUp, o.fought, o.moved};
    }
    // On a failed read the step and its file remain for another try.
    if (!LoadGameFile(file, true, read == GameUndoRead::KeepReplay, true)) return false;   // the reader has said why
    GameData.GameActive = 1;
    // The snapshot is deleted only after it was read back.
    QFile::remove(ToLocalPath(file));
    // The drawing order is completed before the redraw so the rebuilt lists include every piece
    // the restored game has on the map.
    CompleteDrawingOrder();
    RedrawChangedObjects();

    // The undone step's kind, caption and lists go back into PendingUndo, where the restores below
    // read them.
    undo_struct step = std::move(Steps().back());
    Steps().pop_back();
    PendingUndo.undoKind = step.undoKind;
    PendingUndo.caption = step.caption;
    PendingUndo.UndoListA = step.UndoListA;
    PendingUndo.UndoListB = step.UndoListB;
    ShowLastCaption();

    // Kinds that leave the tool mode end here, with no panel restore and no step back of a
    // structured move.
    if (UndoLeavesToolMode(step.undoKind)) {
        DesignMode = ToolPieces;
        ClearDesignModeInWindow();
        return true;
    }
    // These kinds return only when their restore succeeded; otherwise the general handling below
    // still runs.
    if (step.undoKind == UndoKindPlaceCards && RestorePlaceCardsPanelFromUndo(PendingUndoListA, PendingUndoListB)) return true;
    if (step.undoKind == UndoKindSelectObjects && RestoreSelectObjectsFromUndo(PendingUndoListA, PendingUndoListB)) return true;
    // The combat lists are replaced only when the step parked something in one of them.
    if (step.undoKind == UndoKindPlaceOrMove && (!PendingUndoListA.empty() || !PendingUndoListB.empty())) {
        CombatAttackers = PendingUndoListA;
        CombatDefenders = PendingUndoListB;
        CombatListsRestoredInWindow();
    }
    if (DesignMode == ToolPlaceUnits) RefreshPlaceUnitsListInWindow();
    StepBackStructuredMove();
    return true;
}

void DiscardLastGameUndo()
{
    if (Steps().empty()) return;
    // The step is popped even when its snapshot file is already gone.
    const QString file = GameUndoFile(static_cast<int>(Steps().size()) - 1);
    if (LocalFileExists(file)) QFile::remove(ToLocalPath(file));
    Steps().pop_back();
    ShowLastCaption();
}

// Removing from the top keeps each remaining step paired with its file number.
void ClearGameUndo()
{
    while (!Steps().empty()) DiscardLastGameUndo();
}

std::vector<int> RedrawChangedObjects()
{
    std::vector<int> locations;
    // One flag per location so each location is collected once; a negative MapHexCount gives no
    // flags.
    std::vector<char> collected(static_cast<std::size_t>(std::max(MapData.MapHexCount, 0)), 0);
    auto collect = [&](int location) {
        if (!IsValidLocation(location) || collected[static_cast<std::size_t>(location)]) return;
        collected[static_cast<std::size_t>(location)] = 1;
        locations.push_back(location);
    };
    const std::vector<unit_undo_display_struct>& states = GameData.UndoDisplayStates;
    // The loop covers the longer of the two lists, so objects gone from or new in the restored
    // game are visited.
    const std::size_t n = std::max(GameObjects.size(), states.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (i >= GameObjects.size()) {        // gone from the restored game
            collect(states[i].location);
            continue;
        }
        const units_struct& o = GameObjects[i];
        if (i >= states.size()) {             // new in the restored game
            collect(o.location);
            continue;
        }
        const unit_undo_display_struct& s = states[i];
        // A unit moved from location 5 to 9 collects 5, then 9.
        bool changed = o.location != s.location || o.symbol != s.symbol || o.symbolSet != s.symbolSet;
        // Facing, fought and moved matter only for units, the face only for cards.
        if (o.kind == ObjectUnit) changed = changed || o.facing != s.facing || o.fought != s.fought || o.moved != s.moved;
        if (o.kind == ObjectCard) changed = changed || o.faceUp != s.faceUp;
        if (!changed) continue;
        collect(s.location);
        collect(o.location);
    }
    // The restored objects carry none of the values only the drawn stacks give them (their hit
    // colours), and what the viewer may see of a piece can change with it anywhere: every stack
    // is built again, not only those at the changed locations.
    RebuildHexObjectList(-1, false);
    MarkAllStacksForRebuild();
    RefreshMapWindow();
    // The locations are answered although every stack was rebuilt.
    return locations;
}
