// Zoom and scrolling of the map view.
//
// The zoom is either a percentage (10 to 200, in steps of 10) of the terrain set's cell sizes or,
// in zoom-by-level mode (ZoomByLevel 1), one of the set's defined zoom levels. SetZoom builds the
// scaled zoom slot for it (AddScaledZoomLevel), keeps the view's centre (or the selected
// location) in the middle and puts the view origin on an even column and row. The two scroll
// bars of the map panel move the view by whole columns or rows (always an even number, so the
// origin stays even).
//
// The zoom controls of the main window: the tool buttons ZoomIn (zoom by click) and ZoomOut,
// the buttons QZmP "+" and QZmM "-" and the label lblZmScale ("100%", or the level number).
#pragma once

#include "state/Main_window.h"

#include <QString>

class TMainForm;

// ---- handlers of the zoom controls and the scroll bars ----
// Zoom by click: the next left press on the map zooms in one step centred on the location
// pressed (ZoomByClickPress) and restores the tool mode that was active before.
void ZoomInClick(TMainForm* form);
void ZoomOutClick(TMainForm* form);
void QZmPClick(TMainForm* form);
void QZmMClick(TMainForm* form);
void ScrollHorzChange(TMainForm* form);
void ScrollVertChange(TMainForm* form);

// Binds ZoomIn, ZoomOut, QZmP, QZmM (clicked) and ScrollHorz, ScrollVert (value changed) to the
// handlers above. Each component is bound once however often this is called.
void ConnectZoomControls(TMainForm* form);

// The press of tool mode 9 (zoom by click) at a location (dispatched by the map window's press): it becomes the selected location, the
// view zooms in one step centred there, the map window gets the hand cursor back and the tool
// mode returns to the one saved by ZoomInClick.
void ZoomByClickPress(TMainForm* form, int location);

// ---- zoom ----
// One step in or out: percent mode +/- 10 %, level mode the next or previous defined level.
void ZoomStepIn(TMainForm* form);
void ZoomStepOut(TMainForm* form);
// The text of lblZmScale for the current zoom: level mode BaseZoomLevel + 1, else "<percent>%".
QString ZoomScaleText();

// ---- scrolling ----
// Ranges, positions and enabling of the two scroll bars for the view.
void UpdateScrollBars(TMainForm* form);

// The rebuild after a zoom change: buffers, scroll bars, redraw, zoom controls.
void RefreshZoomedView(TMainForm* form);

// ---- a view kept with the document ----
// The zoom percentage a stored one stands for: one the zoom offers (10 to 200 in steps of 10),
// else 100.
int OfferedZoomPercent(int percent);
// The view origin for a stored column and row: kept in the map and on an even column and row.
int StoredViewOrigin(int col, int row);
// Shows the open map at the stored view: the origin at (col, row) and the zoom at the percentage
// (both as above), whatever the size of the window; then the rebuild after a zoom change. Nothing
// without a map.
void ShowStoredView(TMainForm* form, int col, int row, int percent);

// Nothing to reset any more; kept for the resets of every owner.
void ResetZoomGlobals();
