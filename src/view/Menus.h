// The main window's command structure: the menu bar, the three tool-button panels, the pop-up
// menus, which edition shows which item, which state enables it, and the program mode that picks
// the visible tool-button panel and the enabled Maps and Games menus.
//
// The structure is one table (MenuRuleTable): every item with its parent, component name,
// caption (or hint for a tool button), the editions that show it, its state at start, the
// enabling groups that change it and the command it runs; an item is added by its row alone. The
// groups are letters:
//   M  EnableMapCommands (the map-editing group)
//   K  the document-kind rule: off while a tile is open, on for a map (SetMapOnlyCommands)
//   G  the after-load rule: on exactly when a game is active
//   S  the after-load rule: on after any load, off in the no-document state
//   A  on after any load, off in the no-document state (Save Map/Tile As...)
//   D  SetDocumentState
//   P  SetProgramMode
//   L  the player log-on
// A component without a command of its own (the game panels' twins of the map buttons, which are
// never enabled) puts "not available yet" into the status panel should it be run.
#pragma once

#include "state/Main_window.h"

#include <QString>

#include <vector>

class QAction;
class QWidget;
class TMainForm;

// What a menu item or tool button runs.
using MenuCommand = void (*)(TMainForm*);

// One item of the command structure.
struct menu_rule_struct {
    const char* Parent;    // the menu or panel holding it ("" the menu bar)
    const char* Name;      // component name ("-" a separator)
    const char* Caption;   // caption of a menu item, hint of a tool button
    const char* Editions;  // the edition codes that show it at start, e.g. "124" ("": none)
    bool EnabledAtStart;
    const char* Groups;    // enabling groups (letters above); "" none
    MenuCommand Command;   // what it runs; null: "not available yet" (and for menus, separators)
};

// The whole structure in menu order: menu bar, the pop-ups "mapMainPop" and "gmeMainPop", then
// the tool-button panels "pnlMapEdtSpdBtns", "pnlGmeEdtSpdBtns", "pnlGmePlySpdBtns", "Panel1".
const std::vector<menu_rule_struct>& MenuRuleTable();
// The entry of a component name; null when the table has none.
const menu_rule_struct* FindMenuRule(const QString& name);
// Component names of the table that carry the group letter, in table order.
std::vector<QString> MenuItemsOfGroup(char group);
// True when the item is shown in the edition (the edition set-up hides the others).
bool MenuItemInEdition(const menu_rule_struct& rule, int edition);

// The text the status panel shows for a command whose part of the program is not built yet.
QString NotAvailableText();
// Shows NotAvailableText() in the status panel.
void ShowNotAvailable(TMainForm* form);

// Builds the menu bar and the two pop-up menus of the window from the table (component names as
// objectName, captions, start states, check marks) and sets the window's menu pointers.
void BuildMenuBar(TMainForm* form);

// Completes the command components of the window (the game pop-up's items, the never-enabled
// twin buttons of the game panels) and binds every menu item and tool button to its command.
// Safe to call more than once: it binds each component once.
void InstallMenuCommands(TMainForm* form);

bool IsCommandEnabled(TMainForm* form, const QString& name);

// ---- program mode --------------------------------------------------------------------------

// 1 Map Creation, 2 Game Creation, 3 Game Play: the visible tool-button panel, the Maps and Games
// menus, the Mode items and the game information panel. 0 puts back the start (nothing open: the
// map panel, no game information). Any other value only unchecks the three Mode items.
void SetProgramMode(TMainForm* form, int mode);
void MM_MapViewClick(TMainForm* form);
void MM_GameViewClick(TMainForm* form);
// Game Play; starts the game (turn 1) when it has not begun.
void MM_PlayViewClick(TMainForm* form);

// ---- enabling rules ------------------------------------------------------------------------

// The map-editing group on or off; the Symbol Editor item is enabled either way (and disabled
// again while the tile composer shows).
void EnableMapCommands(TMainForm* form, bool on);
// Buffers, scroll bars, redraw and zoom controls after a size or zoom change.
void RefreshView(TMainForm* form);

// Values of this unit back to their start (tests).
void ResetMenusGlobals();
