// The scaled zoom slot: the map view can be shown at any zoom percentage, so every loaded set
// carries one extra zoom slot after its defined levels (at index ZoomCount), stretched from a
// suitable defined level and rebuilt for each percentage. The same rebuild gives the scaled slot
// its cell sizes, hex steps, hex masks, side layout, sheet masks, line widths, text sizes and the
// current-zoom copies of image and sketch layers; the view then draws with ZoomLevel pointing at
// the terrain set's scaled slot.
//
// A set has its scaled slot when it holds more Sheets than ZoomCount. Image entries and sketch
// objects keep their defined picture in element 0 of their per-zoom lists and the picture for the
// current zoom in element 1.
#pragma once

#include "platform/Graphics.h"

// Whether the texts' sizes and anchors at the scaled slot are written by the rebuild (Written)
// or left pending until anything but the renderer reads a text list (Pending: the view's zoom
// command, which need not rewrite every text of the map; core/Layer_store.h,
// DeferScaledTextSizes).
enum class TextSizing { Written, Pending };

// Builds or rebuilds the scaled slot of the terrain set and of every unit set for the percent
// (base level -1) or, with 0 <= baseLevel < ZoomCount, as a copy of that defined level; sets
// ZoomPercent, BaseZoomLevel and ZoomLevel. Does nothing without a terrain set with symbols.
void AddScaledZoomLevel(int percent, int baseLevel, TextSizing texts = TextSizing::Written);
// When the scaled slot exists: rebuilds it for the view's zoom (the chosen level when zooming by
// level, else ZoomPercent), so that a symbol added or copied since gets its cell there. The view
// keeps its zoom slot.
void RebuildScaledZoomSlot();

// Takes the scaled slot off the terrain set and every unit set (sheets, cells, terrain tables),
// so that only the defined levels are left; AddScaledZoomLevel builds it again.
void DropScaledZoomSlots();

// The defined level to scale from. Kind 1 (terrain set; the set index is ignored): may change the
// cell size (a multiple of 5 once the scaled slot exists and the factor is not 1.0); kind 2 (unit
// set): may change the factor to fit the chosen level.
int PickBaseZoomLevel(int kind, int setIndex, float& factor, int& size);

// Adds one empty zoom slot to the set (the terrain set also gets the cell size, hex step and hex
// mask entries, and text entries and line definitions one more size); ZoomCount grows unless
// keepCount is set. Returns the new slot's index, -1 when the set is not loaded.
int AppendZoomLevel(int kind, int setIndex, int cellSize, int keepCount);

// Frees the slot's sheet (terrain set: also its hex mask) and clears the pointers.
void ReleaseZoomSlotBitmaps(int kind, int setIndex, int slot);

// Redraws the symbol of the first grid-overlay layer on the slot's sheet as outline lines of
// width 1, in the colour of the right-most column of the old picture that is not all black.
void RedrawGridOverlaySymbol(int slot);
// The terrain symbol of the first grid-overlay layer of the draw order that names one of the
// terrain set's symbols; -1 when none does.
int FirstGridOverlaySymbol();
// The cell (left, top, w x h) of the sheet becomes black with the cell shape of the grid kind
// drawn on it as a one-pixel outline in the colour.
void RedrawCellAsOutline(TBitmap* sheet, int left, int top, int w, int h, int gridKind, TColor colour);

// Line widths of every line definition and text sizes of every text layer of the draw order at
// slot `to`, from slot `from` times the factor (the lists grow to hold `to`).
void ScaleLineAndTextSizes(float factor, int from, int to);
// The line widths of ScaleLineAndTextSizes alone.
void ScaleLineWidths(float factor, int from, int to);

// Current-zoom pictures (element 1) and positions of the image entries of every image layer of
// the draw order (layer -1) or of the one given.
void ScaleImageLayersToZoom(float factor, int layer);

// Current-zoom corners, pen widths and (text objects) font sizes of the sketch objects of every
// objects layer of the draw order (layer -1) or of the one given.
void ScaleSketchLayersToZoom(float factor, int layer);

// This unit keeps no state of its own; kept for the reset of all data.
void ResetScaledZoomGlobals();
