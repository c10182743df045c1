/*
 * Storage for the map's piece lists and the game name, with a lookup of user-ordered stacks and a
 * reset that empties all four.
 */
#include "state/Game_state.h"

std::vector<std::int32_t> OnMapObjects;
std::vector<std::vector<std::int32_t>> HexObjects;
QString GameName;
std::vector<std::int32_t> CustomOrderHexes;

bool HasCustomStackOrder(int location)
{
    for (std::int32_t h : CustomOrderHexes)
        if (h == location) return true;
    return false;
}

void ResetGameStateGlobals()
{
    OnMapObjects.clear();
    HexObjects.clear();
    GameName.clear();
    CustomOrderHexes.clear();
}
