// The pieces of the open game as the map holds them, and the name of its replay start point.
//
// Beside the game records: the game's operations fill them, the view draws from them, and every
// floor may read them. ResetViewStateGlobals() clears them with the view's values.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

extern std::vector<std::int32_t> OnMapObjects;               // objects on the map, drawing order
extern std::vector<std::vector<std::int32_t>> HexObjects;    // per location, its objects
extern QString GameName;              // names the replay start-point file of the open game
// The locations whose units stand in an order the user gave them: their stacks are drawn in
// list order. Every other stack is drawn by side and draw priority. Memory only.
extern std::vector<std::int32_t> CustomOrderHexes;

// True when the location's units keep the order the user gave them.
bool HasCustomStackOrder(int location);

// Empty lists and no name.
void ResetGameStateGlobals();
