#include "state/Stack_marks.h"

#include "state/Window_notify.h"

#include <algorithm>

namespace {

std::vector<int> MarkedLocations;
bool AllMarked = false;

}  // namespace

void MarkHexStacksForRebuild(int location)
{
    if (location < 0) {
        MarkAllStacksForRebuild();
        return;
    }
    if (!AllMarked && std::find(MarkedLocations.begin(), MarkedLocations.end(), location) == MarkedLocations.end())
        MarkedLocations.push_back(location);
    StackMarksChanged();
}

void MarkAllStacksForRebuild()
{
    AllMarked = true;
    MarkedLocations.clear();
    StackMarksChanged();
}

bool StacksMarkedForRebuild() { return AllMarked || !MarkedLocations.empty(); }

void TakeStackMarks(std::vector<int>& locations, bool& all)
{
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
