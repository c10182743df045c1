// The main window's Game Play commands that open the play windows: rolling dice, advancing the
// turn, the unit order of a location, the chat, placing cards and the replay window.
#pragma once

#include "state/Main_window.h"

class TMainForm;

// "Roll Dice": the dice window, shown without blocking (brought to the front when it is open).
void MM_RollDiceClick(TMainForm* form);
// "Advance Turn": the window is created, shown modally and freed.
void MM_AdvTrnClick(TMainForm* form);
// "Chat": the chat window, shown without blocking.
void MM_NetPlayClick(TMainForm* form);
// "Place Cards": with card groups, tool mode 31 with the place-cards panel; without any the
// question whether to create cards, "Create" opening the card group editor.
void MM_PlaceCardsClick(TMainForm* form);
// A press on the map in tool mode 31: the panel's selected cards are placed there; a redraw.
void PlaceCardsMapPress(TMainForm* form, int location, int x, int y);
// "Rpl": the replay window, shown without blocking.
void sbGmeReplayClick(TMainForm* form);
