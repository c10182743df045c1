#include "core/Reset_all.h"

#include "core/Map_file.h"
#include "core/Game_records.h"
#include "core/Game_saved_state.h"
#include "core/Play_records.h"
#include "platform/Graphics.h"
#include "state/Drag_state.h"
#include "state/View_state.h"

std::vector<HexType_struct> HexRecords;
std::vector<mapText_struct> LegacyMapTexts;
std::vector<HexLine_struct> LegacyHexLines;
std::vector<HexSide_struct> LegacyHexSides;
std::vector<hexAtr_struct> LegacyHexAttributes;
std::vector<lineDef_struct> LegacyLineTypes;
std::int32_t LegacyDefaultSymbol = -1;

void ClearGameData(bool keepReplay, bool isUndo)
{
    for (auto& row : GameData.ClassValueNames)
        for (std::uint8_t& c : row) c = 0;
    for (auto& row : LegacyNameCodes)
        for (int& v : row) v = 0;

    for (alliance_struct& a : GameData.AllianceLists) a.allies.clear();
    GameData.AllianceLists.clear();
    GameData.GameHistory.clear();
    GameData.ForcePoolList.clear();

    for (facing_set_struct& f : GameData.FacingSets) f.sizes.clear();
    GameData.FacingSets.clear();
    GameData.AutoFlipDefs.clear();
    GameData.StatusDisplay.clear();
    GameData.TurnNames.clear();

    for (infoPage_struct& page : GameData.GamePages) {
        page.textLines.clear();
        // Only picture pages own a bitmap; any page that holds one gives it back.
        page.imageBitmap.reset();
    }
    GameData.GamePages.clear();

    for (units_struct& o : GameObjects) o.actionValues.clear();
    // The objects' room goes too: every reader that follows installs arrays of its own, and the
    // room of a large game (tens of megabytes) is better given back to the allocator at once than
    // kept beside the next game's until that is installed.
    std::vector<units_struct>().swap(GameObjects);
    for (card_class& c : CardContainers) c.pile.clear();
    CardContainers.clear();

    if (!isUndo) {
        OnMapObjects.clear();
        CustomOrderHexes.clear();
        for (auto& list : HexObjects) list.clear();
        HexObjects.clear();
        for (auto& images : HexUnitImages) images.clear();
    }

    ActionValueDefs.clear();
    PlayerList.clear();

    // The terrain effects tables and the older-edition stacks belong to the game just as much: a
    // game read or created afterwards must not inherit them (the game reader fills them anew).
    TecSymbols.clear();
    TecLineTypes.clear();
    LegacyStacks.clear();

    if (!keepReplay) {
        for (replay_struct& e : ReplayEntries) {
            e.entryFlags.clear();
            e.entryObjects.clear();
            e.entryObjectLists.clear();
            e.entryLines.clear();
            e.entryObjectCopy.actionValues.clear();
        }
        ReplayEntries.clear();
    }

    // A drag of pieces belongs to the game it began in: it ends with it, so that no release drops
    // objects of that game onto the next one.
    ResetDragStateGlobals();

    // A game read for an undo or a replay is the same document; any other clearing leaves none
    // that a file holds.
    if (!keepReplay && !isUndo) SavedGameContent = {};

    GameData.GameActive = 0;
}

void ClearHexRecords()
{
    for (HexType_struct& h : HexRecords) {
        h.more_terrain.clear();
        h.line_items.clear();
        h.side_items.clear();
        h.other_items.clear();
        h.intListA.clear();
        h.intListB.clear();
        h.drawSymbols.clear();
        h.texts.clear();
        h.colours.clear();
    }
    HexRecords.clear();
}

void ClearMapLinkData()
{
    ClearHexRecords();
    LegacyMapTexts.clear();
    LegacyHexLines.clear();
    LegacyHexSides.clear();
    LegacyHexAttributes.clear();
    LegacyLineTypes.clear();
    for (base_maps_struct& b : BaseMaps) {
        b.XPositions.clear();
        b.YPositions.clear();
    }
    BaseMaps.clear();
    MapData.LosTableBuilt = 0;
}

void ClearLegacyUnitClasses()
{
    // With its room, as the objects' (ClearGameData).
    std::vector<qel2_unit_class_struct>().swap(UnitClasses);
}

void ResetResetAllGlobals()
{
    LegacyDefaultSymbol = -1;
    HexRecords.clear();
    LegacyMapTexts.clear();
    LegacyHexLines.clear();
    LegacyHexSides.clear();
    LegacyHexAttributes.clear();
    LegacyLineTypes.clear();
}
