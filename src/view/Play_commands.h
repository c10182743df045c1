// The main window's Game Play commands that open the play windows: rolling dice and advancing
// the turn.
#pragma once

class TMainForm;

// "Roll Dice": the dice window, shown without blocking (brought to the front when it is open).
void MM_RollDiceClick(TMainForm* form);
// "Advance Turn": the window is created, shown modally and freed.
void MM_AdvTrnClick(TMainForm* form);
