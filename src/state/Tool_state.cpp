/*
 * Defines the program-wide tool values with their start values, and ResetToolStateGlobals writes
 * each back. A value of -1 means no location or symbol; AddSymbolsToLocation is the one switch
 * that starts at 1.
 */
#include "state/Tool_state.h"

std::uint8_t RandomizeSymbolChoice = 0;
std::uint8_t CycleSymbolMode = 0;
std::uint8_t AddSymbolsToLocation = 1;
std::uint8_t AllowDuplicateSymbols = 0;
std::int32_t CycleLastSymbol = -1;
std::int32_t CycleLastHex = -1;
std::int32_t HoverSideHex = -1;
std::uint8_t HoverSideBit = 0;
std::int32_t MouseX = 0;
std::int32_t MouseY = 0;
std::vector<std::int32_t> CropCorners;
QString CropMapName;
std::int32_t LosSpotterHex = -1;
std::int32_t LosTargetHex = -1;
std::int32_t HoverBoxKey = -1;
std::int32_t ElevationDisplayFlag = 0;

// These assignments must match the initializers above, so that a reset gives the same state as a
// fresh start.
void ResetToolStateGlobals()
{
    RandomizeSymbolChoice = 0;
    CycleSymbolMode = 0;
    AddSymbolsToLocation = 1;
    AllowDuplicateSymbols = 0;
    CycleLastSymbol = -1;
    CycleLastHex = -1;
    HoverSideHex = -1;
    HoverSideBit = 0;
    MouseX = 0;
    MouseY = 0;
    // A crop begun before a reset starts again with no corner and no name.
    CropCorners.clear();
    CropMapName.clear();
    LosSpotterHex = -1;
    LosTargetHex = -1;
    HoverBoxKey = -1;
    ElevationDisplayFlag = 0;
}
