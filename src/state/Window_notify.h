// What the units below the main window tell it: the one door up. The view implements these; the
// calls that speak to the main window do nothing while no main window exists.
#pragma once

#include <QString>

#include <vector>

class TBitmap;

// The Undo button: its hint becomes the caption of the step the next press undoes; enabled
// exactly when the text is not empty. Called after every change of an undo store.
void UpdateUndoButton(const QString& text);
// A map undo snapshot was read back: the window redraws the restored map.
void MapRestoredInWindow();
// A map check has filled MemoLines: the "Map Information" window shows them modally.
void ShowMapInformation();
// Stacks of pieces were marked for rebuilding (Stack_marks.h): the view rebuilds them now.
void StackMarksChanged();
// The view's hit pictures, painted first when a redraw has left them out of date: the stacks'
// (ObjectHitBitmap, in their hit ids) and the sketch objects' (OverlayBuffer, 1000 + index).
// Every reader reads them through these; null while there is none.
TBitmap* StackHitPicture();
TBitmap* SketchHitPicture();

// ---- the game undo's calls into the window ---------------------------------------------------

// The map window is redrawn (RefreshMap of the main window).
void RefreshMapWindow();
// The tool mode is left (ClearDesignMode of the main window); without a window DesignMode := 0.
void ClearDesignModeInWindow();
// An undone step of the place-cards panel (kind 1000) or of the select-objects window (1001):
// the panel or window puts itself back from the step's two lists when it is shown. False when it
// is not shown (the caller then does the common restore).
bool RestorePlaceCardsPanelFromUndo(const std::vector<int>& listA, const std::vector<int>& listB);
bool RestoreSelectObjectsFromUndo(const std::vector<int>& listA, const std::vector<int>& listB);
// The game's current turn changed (advanced, started, or read back by an open, an undo or a
// replay): the window's turn label shows it.
void TurnChangedInWindow();
// The card groups editor closed: the place-cards panel, when shown, lists the groups and cards
// anew, and the stack's window lets go of cards freed by a deck composed anew.
void CardGroupsChangedInWindow();
// The place-units panel rebuilds its list of units (after an undo while placing units).
void RefreshPlaceUnitsListInWindow();
// The sides of the combat came back with an undone combat result: the combat panel shows them.
void CombatListsRestoredInWindow();
// The logged-on player changed (SetCurrentPlayer, the one way the viewer changes: log-on window,
// visitor, cancel, opening, replay): every stack of an open game is composed again for the new
// viewer and the map redrawn before anything else is shown; the location panel shows its location
// again as the new viewer sees it; the windows and panels that hold another viewer's choices of
// objects (the select-objects window, the unit tools, the place-cards panel, the combat) empty and
// close, and the replay window's account of the last run is emptied.
void CurrentPlayerChangedInWindow();
