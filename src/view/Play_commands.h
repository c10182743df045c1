// The main window's Game Play commands that open the play windows: rolling dice, advancing the
// turn, the unit order of a location and the chat.
#pragma once

class TMainForm;

// "Roll Dice": the dice window, shown without blocking (brought to the front when it is open).
void MM_RollDiceClick(TMainForm* form);
// "Advance Turn": the window is created, shown modally and freed.
void MM_AdvTrnClick(TMainForm* form);
// The "Unit Order" window prepared for the location and shown without blocking (the combat
// panel's "ReOrder").
void ShowUnitOrderForHex(int location);
// "Chat": the chat window, shown without blocking.
void MM_NetPlayClick(TMainForm* form);
