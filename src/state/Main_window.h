// The main window as the forms see it: the calls a form makes on the window and its command
// units (redraw, status text, tool mode, zoom, the layers window, opening and saving the map).
// The view defines them; a form names the window only through the opaque TMainForm pointer
// (MainForm while it exists, else null).
#pragma once

#include <QString>

#include <vector>

class QCursor;
class QLabel;
class QWidget;
class TMainForm;

extern TMainForm* MainForm;

// The window's parts a form touches: the status text label, the map window, and the window as
// a widget (a parent, a caption, a repaint); each null without a window.
QLabel* MainStatusBar(TMainForm* form);
QWidget* MainMapWindow(TMainForm* form);
QWidget* MainWindowWidget(TMainForm* form);
// The main window a widget is (null when it is another widget or null).
TMainForm* MainFormOf(QWidget* widget);

// ---- view/mapmain ------------------------------------------------------------------------
// The redraw request of the whole program: the start picture without a map, else the renderer.
void RefreshMap(TMainForm* form);
// The redraw after a change of a few locations only: what their drawing reaches is redrawn.
void RefreshMapLocations(TMainForm* form, const std::vector<int>& locations);
// The start picture of the edition centred on black in the map window, then the caption.
void DrawSplashScreen(TMainForm* form);
// The window caption: the edition's title, then the game's or the map's file name.
void UpdateMainCaption(TMainForm* form);
// While the tile composer is open (on 0) the map-edit tool buttons and the File, Maps, Tools and
// Symbol Editor menus are disabled; on 1 enables them again.
void EnableMainWindowControls(TMainForm* form, int on);
// The program's cursors: 1 "HAND", 2 "ZOOM" (loaded from the program folder by FormCreate); any
// other number answers the arrow.
QCursor ProgramCursor(int number);

// ---- view/Design_tools -------------------------------------------------------------------
// A valid slot becomes the current layer (switched on; a symbols layer renumbers the symbol
// patterns), anything else makes it -1; then the hot-layer label.
void SetCurrentLayer(TMainForm* form, int layer);
// Tool mode -1, no current layer, layers window hidden, side column hidden, redraw.
void ExitDesignMode(TMainForm* form);
// how: 1 show (or hide when showing), 2 refresh when showing, 3 hide.
void ShowLayersWindow(TMainForm* form, int how);
// The status prompt of the hex-line and hex-side tools.
void ShowLineSidePrompt(TMainForm* form);
// No highlighted location, redraw.
void ClearHexHighlight(TMainForm* form);
// Buffers, scroll bars, redraw, zoom controls.
void RefreshAll(TMainForm* form);
// The caption of the elevation display item after a load (a map without an elevation layer gains one).
void UpdateElevationMenuCaption(TMainForm* form);
// Clears the items of the kind (1 symbols, 2 hex lines, 3 hex sides, 4 text) at one location in
// the scope of the remove-items panel, without undo step and redraw (the map is marked modified).
void ClearHexItemsAt(int kind, int location);

// ---- view/Map_clicks ---------------------------------------------------------------------
// Hides the design panels, docks and prepares the panel of the mode in DockPanel and stores the
// mode (the symbol editor modes 1001 and 1002 float the editor and leave DesignMode alone).
void SetDesignMode(TMainForm* form, int mode, int location);
// Leaves the tool mode: side column hidden, no current layer, no highlight, tool mode 0, redraw,
// empty status text, zoom unlocked and by percent.
void ClearDesignMode(TMainForm* form);

// ---- view/Zoom ---------------------------------------------------------------------------
// Percent mode: percent (10 .. 200; other values change nothing). Level mode: the defined level
// (a level the terrain set does not have changes nothing). zoomingIn 0 keeps the view from
// reaching past the map's right and bottom edges. Nothing happens without an open map.
void SetZoom(TMainForm* form, int percent, int level, int zoomingIn);
// Enables the four zoom controls as the zoom allows (none while ZoomLocked) and sets the label.
void UpdateZoomControls(TMainForm* form);
// direction "left", "right", "up" or "down", by n columns or rows (an odd n is made even): moves
// and redraws the view, then updates the matching scroll bar. Any other direction does nothing.
void ScrollMap(TMainForm* form, const QString& direction, int n);

// ---- view/Game_commands ------------------------------------------------------------------
void SetStatusText(TMainForm* form, const QString& text);

// ---- view/Combat_commands ----------------------------------------------------------------
// Side 1 starts or continues choosing attackers (with reset, a new combat starts with the units
// as attackers), any other side the defenders; then, for a location of 0 or more, the selection
// window is filled for it, its units auto-selected when the side is still empty, and shown.
void BeginCombatUnitSelection(int side, int location, bool reset, const std::vector<int>& units);

// ---- view/Play_commands ------------------------------------------------------------------
// The "Unit Order" window prepared for the location and shown without blocking (the combat
// panel's "ReOrder").
void ShowUnitOrderForHex(int location);

// ---- view/Map_commands -------------------------------------------------------------------
// Offers to save the open game, then what the symbol editor holds unsaved (its open symbol and
// the set's changes kept only in memory), then the modified map ("Yes|No|Cancel"). -1 when the user
// cancelled or a save that was asked for failed (the command that asked then stops); else 0.
// MapModified is cleared only by a successful save.
int AskSaveChanges(TMainForm* form);
// Who opens a map file: what the open document gives up for it and what the opening adds once
// the map has replaced the open document.
enum class MapOpening {
    Command,       // Open Map, a Reopen entry, a file named on the command line: the map goes first
                   // in the recent files (a converted map by the older file it came from), its
                   // map-only commands are on, and it is redrawn
    TileCommand,   // Open Tile: first in the recent files by its own name, redrawn, the map-only
                   // commands off
    NewMap,        // Create New Map/Tile (reads no file): nothing more; its first save lists it
    Tool,          // the tile composer and a tile set's restore: nothing more
    GameCreation,  // the game creation window: the open game is kept (only the map layers are
                   // cleared); nothing more
};
// Opens a map or tile file; 1 on success, 0 on failure (the loader has said why; a missing file
// that is not found in the program and data folders gives no message and resets nothing). The map
// read replaces the open document (MapReplacesDocument) as the opening says.
int LoadMap(TMainForm* form, const QString& path, MapOpening opening);
// Saves to MapFileName; true when written.
bool SaveMap(TMainForm* form);

// ---- view/Menus --------------------------------------------------------------------------
// A command component by name: a menu item or menu (QAction) or a tool button; enabling and
// showing work on both.
bool SetCommandEnabled(TMainForm* form, const QString& name, bool on);
// open 1: the document-open state after a successful load (no current layer, map commands, 100 %
// zoom, buffers, menus, caption); open 0: the no-document state with the start picture.
void SetDocumentState(TMainForm* form, int open);

// ---- view/Tile_build ---------------------------------------------------------------------
// What the restoring of a set does with a tile that cannot be opened.
enum class TileSetFailure {
    EmptyList,  // the set is given up: the component list is emptied (the composer's Load)
    SkipTile,   // the tile is left out, the others are kept (the composer's image regeneration)
    Stop,       // the registering stops there (the unattended build)
};
// After ReadTessellarSource answered 1: TessellarMapsSaved takes the records read; the first tile
// is opened as the map (LoadMap) and the others are registered, each record keeping the saved
// offsets and flags with its own header's size and grid kind. Tiles are looked for by FindTileFile
// beside sourcePath. Answers the index of the first tile that could not be opened, -1 when all
// were. MapFileName is left naming the first tile.
int RestoreTessellarSet(TMainForm* form, const QString& sourcePath, TileSetFailure rule);

// ---- view/Document_life ------------------------------------------------------------------
// Nothing is open: all data reset, no file named, no undo, no tool, the start picture, and no
// window left showing a document that is gone.
void LeaveNothingOpen(TMainForm* form);

// ---- view/forms/TAboutQEL3 ---------------------------------------------------------------
// Help > About: the About window, shown modally and freed.
void ShowAboutWindow(TMainForm* form);
