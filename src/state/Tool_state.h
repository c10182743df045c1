// The working values of the map tools: the placement switches of the symbol tool, the side marker
// of the hex-side tool, the pointer position over the map window, the crop corners, the two
// locations of the point-to-point line-of-sight tool and the elevation display switch.
//
// Program-wide; the mouse handlers, the design panels and the tool commands read and write them
// directly. InitGlobalDefaults gives the switches their start values.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// ---- placement switches of the symbol tool ------------------------------------------------------
extern std::uint8_t RandomizeSymbolChoice;   // 1: a press puts a random symbol of the same name
extern std::uint8_t CycleSymbolMode;         // 1: a press turns the location's top symbol
extern std::uint8_t AddSymbolsToLocation;    // 1: added on top, 0: the top symbol is replaced
extern std::uint8_t AllowDuplicateSymbols;   // 1: a symbol may stand twice at one location
extern std::int32_t CycleLastSymbol;         // the symbol the last cycling press put, -1 none
extern std::int32_t CycleLastHex;            // ... and its location, -1 none

// ---- the side marker of the hex-side tool -------------------------------------------------------
extern std::int32_t HoverSideHex;            // location of the marked side, -1 none
extern std::uint8_t HoverSideBit;            // its side bit, 0 none

// ---- the pointer and the tools that collect locations ------------------------------------------
extern std::int32_t MouseX;                  // the last pointer position over the map window
extern std::int32_t MouseY;
extern std::vector<std::int32_t> CropCorners;   // corner locations of the crop tool (at most two)
extern QString CropMapName;                  // the proposed name of the cropped map
extern std::int32_t LosSpotterHex;           // the point-to-point line-of-sight tool
extern std::int32_t LosTargetHex;
extern std::int32_t HoverBoxKey;             // location the hover box was drawn for, -1 none

// ---- display ----------------------------------------------------------------------------------
// 1 after the elevation layer was switched on by the elevation command or the display toggle;
// switched on again after a map undo. Not stored in the map.
extern std::int32_t ElevationDisplayFlag;

// The start values of everything above (the InitGlobalDefaults values).
void ResetToolStateGlobals();
