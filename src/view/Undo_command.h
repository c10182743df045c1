// The Undo button: which undo store one press undoes (the map steps in Map Creation, the game
// steps in the other program modes, the symbol editor's own pictures in its tool modes) and what
// is restored around it.
#pragma once

class TMainForm;

void UnDoItClick(TMainForm* form);
