// Advancing the game to its next turn and naming turns.
#pragma once

// While TurnNames holds n or fewer names, appends "Turn " + the new name's index; existing names
// stay as they are.
void AddTurnNamesUpTo(int n);

// The game moves on one turn (CurrentTurn + 1, a name for it when it has none).
// clearReplay: the replay log is emptied, a new replay start point is written, and then the undo
//   list is emptied too (an undo would bring the old log back against the new start point).
//   Without it one undo step "Advance Turn" is pushed first, so Undo takes the turn back alone.
// clearMoves / clearCombat: every object's moved / fought flag becomes 0.
// Nothing is recorded for the replay. Answers the new turn.
int AdvanceTurn(bool clearReplay, bool clearMoves, bool clearCombat);
