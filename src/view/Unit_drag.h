// Pressing, dragging and dropping game pieces on the map window (tool mode 0).
//
// A press starts the 250 ms dragDropTimer and highlights the location in white. When the timer
// fires with the button still down, the pieces under the press point leave the map (one game undo
// step "Unit Movement" is pushed first) and their picture follows the pointer; the release puts
// them down at the location under the pointer. A drop on the start location or off the map, Escape,
// a lost mouse grab or lost focus puts them back exactly as they stood and drops the undo step.
// With the button already released the press was a click, which only highlights.
#pragma once

#include <vector>

class TMainForm;

// Starts a drag of the objects from window point (x, y): fills the drag record (Drag_state.h),
// builds DragImage (the symbols at the current zoom stacked 2 pixels apart for the first 101,
// on black) and DragMask, and takes the objects off the map. When the select-objects selection
// starts at the location of the first listed object, the selection is dragged instead. Only the
// objects the viewer commands go (ViewerCommandsObject: his own units, the cards on the board,
// everything with game-master rights). A face-down card shows symbol 0 of its set; symbols that
// are not valid draw nothing. A list with nothing the viewer commands answers -1 and changes
// nothing; otherwise the number of objects dragged.
int CreateDragImage(const std::vector<int>& objects, int x, int y);

// The press of tool mode 0.
void GamePiecePress(TMainForm* form, int location, int x, int y);
// True while pieces are dragged.
bool GamePiecesDragActive();
// Pointer move while the button is held: the picture follows the pointer.
void GamePiecesDragMove(TMainForm* form, int x, int y);
// The release of a drag at the location under (x, y).
void GamePiecesDrop(TMainForm* form, int location, int x, int y);
// Ends a drag under way without a move: the pieces go back and the undo step is dropped.
void CancelPieceDrag(TMainForm* form);
// The drag picture onto the map window's bitmap (black parts see-through); called after the
// buffer is copied to the window.
void DrawDragOverlay();

// Values of this unit back to their start (tests).
void ResetPieceDragGlobals();
