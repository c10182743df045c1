/*
 * Keeps the pending stack-rebuild marks in file-local state: a list of marked locations (each
 * stored once) and a flag for every stack. Each marking call ends in TellWindow. TellWindow calls
 * StackMarksChanged at once, or only records a mark while any StackMarksCollected lives.
 * TakeStackMarks hands the marks over and clears them.
 */
#include "state/Stack_marks.h"

#include "state/Window_notify.h"

#include <algorithm>

namespace {

std::vector<int> MarkedLocations;
bool AllMarked = false;
int Collecting = 0;          // the StackMarksCollected alive
bool MarkedWhileCollecting = false;

// The window hears of a mark at once, or when the last collection ends.
void TellWindow()
{
    if (Collecting > 0) MarkedWhileCollecting = true;
    else StackMarksChanged();
}

}  // namespace

void MarkHexStacksForRebuild(int location)
{
    if (location < 0) {
        MarkAllStacksForRebuild();
        return;
    }
    // Once every stack is marked, single locations are not stored. Marking location 5 twice leaves
    // one entry.
    if (!AllMarked && std::find(MarkedLocations.begin(), MarkedLocations.end(), location) == MarkedLocations.end())
        MarkedLocations.push_back(location);
    TellWindow();
}

void MarkAllStacksForRebuild()
{
    AllMarked = true;
    MarkedLocations.clear();
    TellWindow();
}

bool StacksMarkedForRebuild() { return AllMarked || !MarkedLocations.empty(); }

void TakeStackMarks(std::vector<int>& locations, bool& all)
{
    // The swap hands the list over without copying. The clear then drops whatever the caller's
    // vector held before.
    locations.swap(MarkedLocations);
    MarkedLocations.clear();
    all = AllMarked;
    AllMarked = false;
}

void ResetStackMarks()
{
    MarkedLocations.clear();
    AllMarked = false;
}

StackMarksCollected::StackMarksCollected() { ++Collecting; }

StackMarksCollected::~StackMarksCollected()
{
    // Only the last collector to end notifies, and only if a mark came while collectors lived.
    // With two nested collectors, the inner one's end leaves Collecting at 1 and returns.
    if (--Collecting > 0 || !MarkedWhileCollecting) return;
    MarkedWhileCollecting = false;
    StackMarksChanged();
}
