// The symbol editor's working values: which set and symbol are being edited, the working and undo
// bitmaps, and the drawing colours and tool preferences. The map view, the undo command and the
// symbol operations read and write them; the editor panel gives them their meaning.
#pragma once

#include "platform/Graphics.h"

#include <cstdint>
#include <memory>
#include <vector>

// SymEditChanged: the last kind of change to the symbol being edited. Only whether the symbol is
// unchanged is ever asked.
enum SymEditChange : std::int32_t {
    SymEditUnchanged = 0,
    SymEditTextOrUndo = 1,    // the text tool entered, or a step undone
    SymEditCleared = 2,
    SymEditHexSides = 3,      // the hex sides drawn
    SymEditScaledDown = 4,
    SymEditFlipped = 5,
    SymEditMirrored = 6,
    SymEditDrawn = 8,         // drawn in the grid
    SymEditRenamed = 99,
};

extern std::int32_t SymbolEditKind;              // 1 terrain set, 2 current unit set, 0 not yet opened
// The kind of set the editor works on: the unit set when SymbolEditKind says so, else the terrain set.
int EditedSetKind();
extern std::int32_t SymEditZoom;                 // zoom level being edited
extern std::int32_t SymEditSymbol;               // symbol being edited, -1 none
extern std::int32_t SymEditChanged;              // non-zero: unsaved changes (last kind of change)
extern std::int32_t SymEditSetChanged;           // non-zero: the edited set differs from its file
extern std::vector<std::unique_ptr<TBitmap>> SymEditBitmaps;     // working bitmaps, one per zoom slot
extern std::vector<std::unique_ptr<TBitmap>> SymEditUndoBitmaps; // undo snapshots of the canvas
extern TColor SymEditBlackSubstitute;            // near-black used wherever the user asks for black (5)
extern TColor& SymEditReplaceColor;              // the same value under the editor's name
extern TColor SymEditPrimaryColor;               // 5
extern TColor SymEditSecondaryColor;             // SymTransparentColor
extern std::int32_t SymEditDrawMode;
extern std::int32_t SymEditPrevDrawMode;
extern TColor SymEditCurrentColor;
extern std::int32_t SymEditMagnification;
extern std::int32_t SymEditPenWidth;             // 1
extern std::int32_t SymEditPenStyle;             // 0
extern std::int32_t SymEditBrushStyle;           // 0
extern std::int32_t SymEditAirBrushSize;         // 5
extern std::int32_t SymEditAirBrushFlow;         // 5
extern std::int32_t SymEditGridOverlay;          // 0
extern std::int32_t SymEditToolsLayout;          // 1
extern std::uint8_t SymEditMouseDown;            // 1 while a button is held in the drawing grid
extern std::int32_t SymEditStartX;               // the cell where the press started
extern std::int32_t SymEditStartY;
extern std::int32_t SymEditTextX;                // top-left of the text tool's text on the canvas
extern std::int32_t SymEditTextY;
extern TFont SymEditTextFont;                    // "Arial", 10, white
extern std::unique_ptr<TBitmap> SymEditViewBitmap;   // copy of the current level's working bitmap
extern std::unique_ptr<TBitmap> SymEditGrabBitmap;   // the grabbed image, none at start

// Frees the working, undo, view and grab bitmaps.
void FreeSymEditBitmaps();
// Frees the bitmaps and sets every value above to its start value (the program's start-up
// defaults run it after setting SymTransparentColor, which the secondary colour starts as).
void ResetSymbolEditorStateGlobals();
