/*
 * Defines the program-wide game stores and gives each its start value. It also holds the copy
 * rules of an info page, the reset that puts every store here back to that start, and the range
 * checks for player and card-group indices.
 */
#include "core/Game_records.h"
#include "core/Game_saved_state.h"

#include "platform/Bitmap_routines.h"
#include "platform/Graphics.h"

game_vals_struct GameData;
std::vector<units_struct> GameObjects;
std::vector<action_vals_struct> ActionValueDefs;
std::vector<players_struct> PlayerList;
std::vector<card_class> CardContainers;
std::vector<qel2_unit_class_struct> UnitClasses;
std::vector<force_stack_struct> LegacyStacks;
std::vector<los_ter_struct> TecSymbols;
std::vector<los_ter_struct> TecLineTypes;
legacy_settings_struct LegacySettings;
int LegacyNameCodes[8][16] = {};
// Starts with one default rule, and the reset restores exactly that one rule rather than an empty
// list.
std::vector<card_display_rule_struct> CardDisplayRules{card_display_rule_struct{}};
saved_game_content SavedGameContent;

// The unique_ptr cannot be copied, so the copy gets a bitmap of its own through PixelSharingCopy.
infoPage_struct::infoPage_struct(const infoPage_struct& other)
    : pageKind(other.pageKind), pageTitle(other.pageTitle), imageFileName(other.imageFileName),
      textLines(other.textLines), imageBitmap(PixelSharingCopy(other.imageBitmap.get()))
{
}

infoPage_struct& infoPage_struct::operator=(const infoPage_struct& other)
{
    // Builds a temporary through the copy constructor, then moves it in with the defaulted move
    // assignment.
    if (this != &other) *this = infoPage_struct(other);
    return *this;
}

void ResetGameRecordsGlobals()
{
    GameData = game_vals_struct{};
    GameObjects.clear();
    ActionValueDefs.clear();
    PlayerList.clear();
    CardContainers.clear();
    UnitClasses.clear();
    LegacyStacks.clear();
    TecSymbols.clear();
    TecLineTypes.clear();
    LegacySettings = legacy_settings_struct{};
    // A plain C array cannot be assigned whole, so each entry is zeroed in turn.
    for (auto& row : LegacyNameCodes)
        for (int& v : row) v = 0;
    CardDisplayRules.assign(1, card_display_rule_struct{});
}

// With three players, 0 to 2 answer true; -1 and 3 answer false.
bool IsValidPlayer(int player) { return player >= 0 && player < static_cast<int>(PlayerList.size()); }

bool IsValidGroup(int group) { return group >= 0 && group < static_cast<int>(CardContainers.size()); }
