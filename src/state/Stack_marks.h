// The stacks of game pieces whose pictures are out of date.
//
// The game records and the symbol sets never draw: when they change what a stack looks like
// they mark its location (or every stack), and the view rebuilds what is marked before it next
// draws or hit-tests. Marking tells the window's module at once (StackMarksChanged), so the
// pictures are up to date by the time the marking call returns, as a user sees them; while a
// StackMarksCollected lives, the marks are collected and the window is told once, at its end.
#pragma once

#include <vector>

// The stack at the location must be rebuilt (a location below 0 marks every stack).
void MarkHexStacksForRebuild(int location);
// Every stack must be rebuilt, with the hit ids handed out anew.
void MarkAllStacksForRebuild();
// True while something is marked.
bool StacksMarkedForRebuild();
// Hands the marks to the view and clears them: the locations in the order they were marked
// (each once), and whether every stack was marked.
void TakeStackMarks(std::vector<int>& locations, bool& all);
// Nothing marked (tests, a new document).
void ResetStackMarks();

// While one lives, marking does not tell the window: the marks are collected, and when the last
// one ends the window is told once about all of them (where pieces hide, every stack is then
// rebuilt once, not once a piece). Every action that moves, places, removes or flips several
// pieces holds one from its first change to just before it redraws.
class StackMarksCollected {
public:
    StackMarksCollected();
    ~StackMarksCollected();
    StackMarksCollected(const StackMarksCollected&) = delete;
    StackMarksCollected& operator=(const StackMarksCollected&) = delete;
};
