// The view, mode, start-up and tile-map hand-off values of the main window, program-wide.
//
// They live for the whole run. The renderer, the zoom, the mouse handlers and the tile composer
// read and write them directly; ResetViewStateGlobals() puts them back to their start-up values
// (for tests).
#pragma once

#include "platform/Graphics.h"
#include "state/Game_state.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

// ---- view: origin and zoom ------------------------------------------------------------------
extern std::int32_t ViewTopLeftHex;   // location at the top-left of the map window
extern std::int32_t ZoomPercent;      // 100 at start
extern std::int32_t ZoomLevel;        // the zoom slot the view draws with
extern std::int32_t BaseZoomLevel;    // the defined level in zoom-by-level mode
extern std::uint8_t ZoomLocked;       // 1: every zoom control is disabled
extern std::uint8_t ZoomByLevel;      // 1: the zoom steps through the defined levels
extern std::int32_t ScrollCol;        // column and row of ViewTopLeftHex
extern std::int32_t ScrollRow;

// ---- view: window and buffer sizes in pixels ----------------------------------------------------
extern std::int32_t MapWinWidth;
extern std::int32_t MapWinHeight;
extern std::int32_t ViewWidthPx;      // off-screen bitmaps: the window plus one cell step
extern std::int32_t ViewHeightPx;
extern std::int32_t VisibleCols;      // whole cells that fit in the map window
extern std::int32_t VisibleRows;
extern std::int32_t BufferOffsetX;    // where the window's top-left lies inside MapBuffer
extern std::int32_t BufferOffsetY;

// ---- view: bitmaps (null when not made) ---------------------------------------------------------
// The three view buffers are owned by the main window's view (view/View_buffers.h); these point at
// them, and a pass of the renderer may point them at bitmaps of its own for its length.
extern TBitmap* MapBuffer;            // the renderer draws the view here
extern TBitmap* OverlayBuffer;        // sketch objects in their hit colours
extern TBitmap* ObjectHitBitmap;      // object stacks in their hit colours
extern std::unique_ptr<TBitmap> MapWinBitmap;       // the picture of the map window
extern std::unique_ptr<TBitmap> MarkerSaveBitmap;   // pixels under the hover side marker (320 x 320)
extern std::unique_ptr<TBitmap> PaletteBitmap;      // colour palette picture of the design panels
extern std::vector<std::unique_ptr<TBitmap>> BrushPatternBitmaps;
// Per location: none, or the stack's picture, mask and hit image.
extern std::vector<std::vector<std::unique_ptr<TBitmap>>> HexUnitImages;

// ---- view: drawing switches, objects on the map, fonts, cursors ---------------------------------
extern std::int32_t KeepLayerOrder;   // 1: the current layer is not drawn again on top
extern std::int32_t TextDrawingOn;    // 1: text entries are drawn
extern std::int32_t StackDisplayMode; // 1 stacks
extern QStringList MapFontNames;      // the screen fonts offered by the text panel
extern std::int32_t HandCursor;       // cursor numbers of the program's cursors "HAND" and "ZOOM"
extern std::int32_t ZoomCursor;
extern std::uint8_t HoverBoxShown;    // 1 while the hover box is on the map window
extern std::int32_t SketchHandleSize; // half the size of a sketch selection handle in pixels

// ---- modes ----------------------------------------------------------------------------------------
extern std::uint8_t ProgramMode;      // 0 none yet, 1 Map Creation, 2 Game Creation, 3 Game Play
extern std::int32_t DesignMode;       // the tool mode: -1 none, 0 pieces can be dragged, ...
extern std::int32_t PrevDesignMode;   // saved while zoom-by-click is active
extern std::int32_t CurrentTerrainSymbol;
extern std::int32_t CurrentElevation;
extern std::int32_t CurrentLineType;
extern std::int32_t LineTypeChosen;

// ---- program: start-up state -------------------------------------------------------------------
extern std::int32_t RevealAllObjects; // 1: every piece is shown to everybody (--reveal-all)
extern std::int32_t DebugTrace;
extern std::int32_t StartupFatal;     // 1: the install check failed; the first paint closes
extern QString CommandLineFile;       // the file named on the command line
extern std::int32_t CommandLineFilePending;  // not 0: open CommandLineFile at the first paint
extern QStringList StartupArguments;  // the command line without the program and its switches
extern std::int32_t ProgramExitStatus; // the program's exit status (1 after a failed unattended build)

// ---- tile maps: the hand-off of the tile-map edition -------------------------------------------
extern std::int32_t BuilderHandOffCommand;  // 0 none, 1 EDIT, 2 CREATE, 3 BUILD
extern QString HandOffClientName;     // the calling program's name, for the save prompt
extern QString HandOffBuildFile;      // BUILD: the tile-map source file, then the built map
extern std::int32_t TileComposerOpen; // 1 while the tile composer shows

// ---- map document state of the file commands --------------------------------------------------
extern std::int32_t MapModified;      // the map has unsaved changes
extern std::int32_t MapNeedsName;     // built from tiles, no file of its own yet

// Start-up values of everything above; frees the bitmaps owned here and forgets the view buffers.
void ResetViewStateGlobals();
