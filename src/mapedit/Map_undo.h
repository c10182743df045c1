// Map undo snapshots. Before a map change the whole map is written to a numbered snapshot file;
// undo reads the last one back.
//
// The snapshots of a running program live in a folder of their own, ProgramFolder + "undo/" +
// the process id + "/", so that a second running copy never touches the first one's snapshots;
// step i of MapUndoList has the file "op_" + i + ".dat" there. The folder is emptied at start
// (PrepareUndoFolder), and the folders of copies that are no longer running are removed.
#pragma once

#include "core/Layer_store.h"

#include <QString>

class TMainForm;

// The undo step being prepared (caption, kind and its three lists).
extern undo_struct PendingUndo;
// Its lists by name: two lists a play panel parks its state in, and the layers to switch on again.
extern std::vector<std::int32_t>& PendingUndoListA;
extern std::vector<std::int32_t>& PendingUndoListB;
extern std::vector<std::int32_t>& PendingUndoLayers;

// The folder of this program's snapshots (local path, ending in "/"); made when missing.
QString UndoFolder();
// The snapshot file of map undo step i.
QString MapUndoFile(int step);

// Starts the pending step: kind and caption stored, its lists emptied, and the layers of the
// draw order that are switched on recorded (they are switched on again when the step is undone).
void BeginUndoStep(int kind, const QString& caption);

// What UndoOperation does: push a step, or undo the last one.
enum class MapUndoOp { Push = 1, Undo = 2 };

// Push: writes the snapshot of the whole map and pushes PendingUndo as the new last step; when the
// snapshot cannot be written nothing is pushed and one warning is shown. Undo: restores the map of
// the last step, deletes its file and pops the step, rebuilds the scaled zoom slot for the view's
// zoom, drops the sketch selection and has the main window redraw; when the snapshot cannot be
// read the step and the current map are kept. Either way the Undo button shows the new last step. Nothing with an empty list. Answers true when the step was pushed or
// undone.
bool UndoOperation(MapUndoOp op);

// Drops every map undo step with its snapshot file; the Undo button goes off.
void ClearMapUndoSteps();

// Empties MapUndoList and GameUndoStack and prepares this program's undo folder (emptied of
// "*.dat"); "Warning. Could not create Undo directory." when it cannot be made.
void PrepareUndoFolder(TMainForm* form = nullptr);
// Removes every snapshot file ("*.dat": the map's steps and the game's) of this copy's undo
// folder, also those of steps whose lists were already emptied.
void RemoveUndoSnapshots();
// Removes this copy's own undo folder with its snapshots; a clean exit leaves nothing behind.
void RemoveOwnUndoFolder();

// PendingUndo back to its start value (tests).
void ResetMapUndoGlobals();
