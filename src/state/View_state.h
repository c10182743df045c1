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
extern std::uint8_t ProgramMode;      // the program mode (ProgramModeCode below)
extern std::int32_t DesignMode;       // the tool mode (ToolModeCode below)
extern std::int32_t PrevDesignMode;   // saved while zoom-by-click is active
extern std::int32_t CurrentTerrainSymbol;
extern std::int32_t CurrentElevation;
extern std::int32_t CurrentLineType;
extern std::int32_t LineTypeChosen;

// The program modes (ProgramMode): the tool buttons, menus and map pop-up shown, the store the
// Undo command undoes. Only SetProgramMode writes it.
enum ProgramModeCode : std::uint8_t {
    NoProgramMode = 0,              // before a mode was first chosen, and while nothing is open
    MapCreationMode = 1,
    GameCreationMode = 2,
    GamePlayMode = 3,
};
// The two modes of an open game (the game pop-up menu).
constexpr bool IsGameProgramMode(int mode) { return mode == GameCreationMode || mode == GamePlayMode; }

// The tool modes: what a left press on the map does (DesignMode). SetDesignMode docks the panel of
// a mode; the ranges below are those the panels and the mouse handlers go by.
enum ToolModeCode : std::int32_t {
    ToolNone = -1,                  // a press does nothing ("Clear Design Mode")
    ToolPieces = 0,                 // game pieces are pressed and dragged (start-up, a panel closed)
    ToolPlaceSymbols = 1,
    ToolFillSymbols = 3,            // a symbol fills an area
    ToolText = 4,
    ToolViewContents = 6,           // the read-outs are the tool; also while the overlay symbol is picked
    ToolHexLines = 7,
    ToolHexSides = 8,
    ToolZoomByClick = 9,            // the mode it interrupts waits in PrevDesignMode
    ToolElevation = 10,             // painted while the button is held
    ToolFillElevation = 11,
    ToolRandomSymbols = 20,
    ToolPlaceUnits = 30,            // 30 .. 38: the game-play tools
    ToolPlaceCards = 31,
    ToolMoveUnits = 32,             // structured unit movement
    ToolPickAttackers = 35,
    ToolPickDefenders = 36,
    ToolMoveAttackers = 37,         // after a combat
    ToolMoveDefenders = 38,
    ToolLosSpotter = 40,            // point-to-point line of sight: the first location,
    ToolLosTarget = 41,             // then every further press opens a check from it
    ToolRemoveSymbols = 101,        // 101 .. 199: the remove-items panel
    ToolRemoveHexLines = 102,
    ToolRemoveHexSides = 103,
    ToolRemoveText = 105,
    ToolSketchLine = 200,           // 200 .. 999: the sketch panel; the drawing tools are 200 plus
    ToolSketchRectangle = 201,      // the kind of sketch object they draw
    ToolSketchEllipse = 202,
    ToolSketchText = 203,
    ToolSketchGrabColour = 204,
    ToolSketchPick = 205,
    ToolCrop = 300,
    ToolEditTerrainSymbols = 1001,  // the symbol editor: 1000 plus the kind of set it edits
    ToolEditUnitSymbols = 1002,
};
inline constexpr std::int32_t SymbolEditorToolBase = 1000;

constexpr bool IsGamePlayTool(int mode) { return mode >= ToolPlaceUnits && mode <= ToolMoveDefenders; }
constexpr bool IsCombatPickTool(int mode) { return mode == ToolPickAttackers || mode == ToolPickDefenders; }
constexpr bool IsRemoveItemsTool(int mode) { return mode >= ToolRemoveSymbols && mode <= 199; }
// Every mode the sketch panel is docked for.
constexpr bool IsSketchPanelTool(int mode) { return mode >= ToolSketchLine && mode <= 999; }
// The six tools of the sketch panel's buttons.
constexpr bool IsSketchTool(int mode) { return mode >= ToolSketchLine && mode <= ToolSketchPick; }
// The tools that draw a sketch object with a press, a drag and a release.
constexpr bool IsSketchDrawTool(int mode) { return mode >= ToolSketchLine && mode <= ToolSketchText; }
// The tools whose pointer moves the sketch handling follows (the drawing tools and colour grab).
constexpr bool IsSketchPointerTool(int mode) { return mode >= ToolSketchLine && mode <= ToolSketchGrabColour; }
// A sketch tool's place in the panel's row of tools: for a drawing tool the kind of object it draws
// (0 line, 1 rectangle, 2 ellipse, 3 text); and the tool at a place.
constexpr int SketchToolKind(int mode) { return mode - ToolSketchLine; }
constexpr int SketchToolOf(int kind) { return ToolSketchLine + kind; }
// The symbol editor's modes (the Undo command undoes the editor's drawing in them), and the mode
// of the editor on a kind of set (1 terrain, 2 unit) and back.
constexpr bool IsSymbolEditorTool(int mode) { return mode >= SymbolEditorToolBase; }
constexpr int SymbolEditorToolOf(int kind) { return SymbolEditorToolBase + kind; }
constexpr int SymbolEditorKind(int mode) { return mode - SymbolEditorToolBase; }
// The area fill tool shows the location group numbers, also while a zoom click interrupts it.
inline bool SymbolFillToolActive() { return DesignMode == ToolFillSymbols || PrevDesignMode == ToolFillSymbols; }

// ---- program: start-up state -------------------------------------------------------------------
extern std::int32_t RevealAllObjects; // 1: every piece is shown to everybody (--reveal-all)
extern std::int32_t DebugTrace;
extern std::int32_t StartupFatal;     // 1: the install check failed; the first paint closes
extern QString CommandLineFile;       // the file named on the command line
extern std::int32_t CommandLineFilePending;  // not 0: open CommandLineFile at the first paint
extern QStringList StartupArguments;  // the command line without the program and its switches
extern std::int32_t ProgramExitStatus; // the program's exit status (1 after a failed unattended build)

// ---- tile maps: the hand-off of the tile-map edition -------------------------------------------
// The command of the start-up hand-off file (its keyword), as read by ReadProcessFile.
enum HandOffCommand : std::int32_t {
    HandOffNone = 0,    // no file, an empty or unknown keyword
    HandOffEdit = 1,    // "EDIT"
    HandOffCreate = 2,  // "CREATE"
    HandOffBuild = 3,   // "BUILD": the unattended build
};
extern HandOffCommand BuilderHandOffCommand;
extern QString HandOffClientName;     // the calling program's name, for the save prompt
extern QString HandOffBuildFile;      // BUILD: the tile-map source file, then the built map
extern std::int32_t TileComposerOpen; // 1 while the tile composer shows

// ---- map document state of the file commands --------------------------------------------------
extern std::int32_t MapModified;      // the map has unsaved changes
extern std::int32_t MapNeedsName;     // built from tiles, no file of its own yet

// Start-up values of everything above; frees the bitmaps owned here and forgets the view buffers.
void ResetViewStateGlobals();
