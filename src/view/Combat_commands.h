// The main window's side of combat: starting the choice of attackers or defenders, the map pop-up's
// "Begin Combat", and the map clicks of the combat tool modes (35 and 36 choose the units of a
// location, 37 and 38 move the attackers or defenders after the combat).
#pragma once

#include "state/Main_window.h"

#include <vector>

class TMainForm;

// "Begin Combat" of the map pop-up: a new combat, its attackers chosen at the selected location.
void gmePopStartCombatClick(TMainForm* form);

// A left click on the map in tool mode 35 to 38.
void CombatMapPress(TMainForm* form, int mode, int location);
