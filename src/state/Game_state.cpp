#include "state/Game_state.h"

std::vector<std::int32_t> OnMapObjects;
std::vector<std::vector<std::int32_t>> HexObjects;
QString GameName;

void ResetGameStateGlobals()
{
    OnMapObjects.clear();
    HexObjects.clear();
    GameName.clear();
}
