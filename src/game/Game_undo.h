// Game undo: before every undoable change to the game the whole game is written as a numbered
// snapshot; undo reads the last one back and rebuilds every stack.
//
// A step (GameData.GameUndoStack, oldest first) carries the kind and caption of PendingUndo and
// copies of its lists A and B, in which a play panel parks its own state. Step n has the snapshot
// "gm_" + n + ".dat" in this program's undo folder (UndoFolder()).
//
// The kinds (UndoKind, beside undo_struct) say what an undo puts back besides the game: a step
// of no kind leaves the tool mode; the place-cards panel and the select-objects window put
// themselves back when shown; a placing or moving step puts back the combat lists.
//
// The usual sequence: BeginGameUndoStep(kind, caption); optionally fill PendingUndoListA/B; if
// PushGameUndo() answered true and the change does not happen after all, DiscardLastGameUndo().
#pragma once

#include "core/Layer_store.h"

#include <QString>

#include <vector>

// The snapshot file of game undo step n.
QString GameUndoFile(int step);

// Starts the pending step of a game change with its kind (UndoKind) and caption. The pending step
// is the one the map's steps are prepared in (PendingUndo), and is prepared the same way: its
// lists emptied and the layers that are switched on recorded.
void BeginGameUndoStep(int kind, const QString& caption);

// Pushes PendingUndo with a snapshot of the game; false (nothing pushed) while a replay runs or
// when the snapshot cannot be written (the writer says why once; the change may still go ahead).
bool PushGameUndo();
// What an undo reads back from its snapshot: the whole game, or all of it but the replay log and
// the drawing order, which stay as they are in memory (the end of a replay).
enum class GameUndoRead { Whole = 2, KeepReplay = 3 };
// Undoes the last step. False with an empty stack, and when the snapshot cannot be read (step,
// file and game stay as they were).
bool UndoGameStep(GameUndoRead read);
// Drops the last step and its snapshot without restoring it; nothing with an empty stack.
void DiscardLastGameUndo();
// Drops every step and its snapshot (the Undo button goes off).
void ClearGameUndo();
// After an undo: the objects whose drawn state differs from UndoDisplayStates (location, symbol,
// set; for units also facing, fought, moved; for cards the face) and objects the restored game no
// longer has or newly has are collected by their old and new locations; the per-location lists
// and every stack are rebuilt and the map is redrawn. Answers the locations collected, in order.
std::vector<int> RedrawChangedObjects();
