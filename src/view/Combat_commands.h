// The main window's combat commands that other windows start.
#pragma once

#include <vector>

// Starts choosing the units of a combat side (1 attackers, 2 defenders) at the location; with
// reset a new combat begins with the units as its attackers.
void BeginCombatUnitSelection(int side, int location, bool reset, const std::vector<int>& units);
