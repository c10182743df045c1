// Pressing, dragging and dropping game pieces on the map window (tool mode 0).
//
// A press starts the 250 ms dragDropTimer and highlights the location in white. When the timer
// fires with the button still down, the pieces under the press point leave the map (one game undo
// step "Unit Movement" is pushed first) and their picture follows the pointer; the release puts
// them down at the location under the pointer. A drop on the start location or off the map, Escape,
// a lost mouse grab or lost focus puts them back exactly as they stood and drops the undo step.
// With the button already released the press was a click, which only highlights.
#pragma once

class TMainForm;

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
