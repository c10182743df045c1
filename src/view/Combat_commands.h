// The main window's side of combat: starting the choice of attackers or defenders, the map pop-up's
// "Begin Combat", and the map clicks of the combat tool modes (35 and 36 choose the units of a
// location, 37 and 38 move the attackers or defenders after the combat).
#pragma once

#include <vector>

class TMainForm;

// Side 1 starts or continues choosing attackers (with reset, a new combat starts with the units
// as attackers), any other side the defenders; then, for a location of 0 or more, the selection
// window is filled for it, its units auto-selected when the side is still empty, and shown.
void BeginCombatUnitSelection(int side, int location, bool reset, const std::vector<int>& units);

// "Begin Combat" of the map pop-up: a new combat, its attackers chosen at the selected location.
void gmePopStartCombatClick(TMainForm* form);

// A left click on the map in tool mode 35 to 38.
void CombatMapPress(TMainForm* form, int mode, int location);
