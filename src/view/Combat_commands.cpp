/*
 * Starts combat unit selection and handles the map presses made in the combat tool modes. Each
 * selection switches the main window's tool mode, sets the status text and opens the selection
 * window for a location. A press in a move mode moves the combat's attackers or defenders and
 * redraws the map.
 */
#include "view/Combat_commands.h"

#include "core/Layer_store.h"
#include "play/Combat_bookkeeping.h"
#include "play/Unit_moving.h"
#include "play/forms/TDsnPnl_Combat.h"
#include "play/forms/TGMESelectCombatUnits.h"
#include "state/View_state.h"
#include "view/Game_commands.h"
#include "view/Map_clicks.h"
#include "view/mapmain.h"

#include <QPushButton>

// Side 1 means attackers; any other value means defenders. The reset applies only to attackers. A
// location of -1 changes the mode without opening the selection window.
void BeginCombatUnitSelection(int side, int location, bool reset, const std::vector<int>& units)
{
    if (GMESelectCombatUnits && GMESelectCombatUnits->isVisible()) GMESelectCombatUnits->hide();
    if (side != 1) {
        SetDesignMode(MainForm, ToolPickDefenders, location);
        SetStatusText(MainForm, QStringLiteral("Select Defending Units..."));
    } else {
        if (reset) ResetCombatPanel(DsnPnl_Combat, units);
        SetDesignMode(MainForm, ToolPickAttackers, location);
        SetStatusText(MainForm, QStringLiteral("Select Attacking Units..."));
    }
    if (location > -1 && GMESelectCombatUnits) {
        SetupCombatSelection(GMESelectCombatUnits, location, true);
        GMESelectCombatUnits->show();
    }
}

void gmePopStartCombatClick(TMainForm*)
{
    // A combat begins where the viewer has units of his own to attack with.
    if (MovableUnitsAt(MapData.SelectedHex).empty()) return;
    BeginCombatUnitSelection(1, MapData.SelectedHex, true, {});
}

// A location off the map is ignored. In the pick modes, a press is ignored once the combat panel's
// add-attacker button is disabled. The move modes pass side 1 or 2, and the map is redrawn only
// when units actually moved.
void CombatMapPress(TMainForm* form, int mode, int location)
{
    if (location < 0 || location >= MapData.MapHexCount) return;
    if (IsCombatPickTool(mode)) {
        // Once the combat is entered its sides are fixed until the next one starts.
        if (!GMESelectCombatUnits || (DsnPnl_Combat && !DsnPnl_Combat->btnAddAtk->isEnabled())) return;
        SetupCombatSelection(GMESelectCombatUnits, location, true);
        GMESelectCombatUnits->show();
        return;
    }
    if ((mode == ToolMoveAttackers || mode == ToolMoveDefenders) &&
        MoveCombatUnits(mode == ToolMoveAttackers ? 1 : 2, location))
        RefreshMap(form);
}
