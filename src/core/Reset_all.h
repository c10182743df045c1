// The resets of the records of this floor: the game records, the legacy per-location map model,
// the base maps and the line-of-sight flag, the legacy unit classes (ResetAllData, which empties
// every record of the open document, symbol sets too, calls them).
//
// This unit also holds the legacy per-location map model (HexRecords and its companion arrays),
// which the legacy map reader fills while it converts a map and the line-of-sight table build
// fills from the layers.
#pragma once

#include "core/Layer_store.h"

#include <QString>

#include <cstdint>
#include <vector>

// ---- the legacy per-location map model --------------------------------------------------------

// One item of a per-location item list.
struct hex_item_info_struct {
    std::int32_t item_ref = 0;
    std::int32_t item_type = 0;
    std::uint8_t item_flag = 0;
    std::uint8_t item_mark = 0;
    std::int32_t item_link = 0;
};

// The per-location record of the legacy map model (also the line-of-sight location table).
struct HexType_struct {
    std::int32_t terrain1 = 0;                      // first terrain symbol, 63000 none
    std::int32_t terrain1Ref = 0;
    std::uint8_t terrain1Flag = 0;
    std::int32_t terrain2 = 0;                      // second terrain symbol, 63000 none
    std::int32_t terrain2Ref = 0;
    std::uint8_t terrain2Flag = 0;
    std::int32_t hexValueA = 0;
    std::uint8_t item_kinds = 0;                    // 1 hex lines, 4 hex sides
    std::vector<hex_item_info_struct> more_terrain; // third and further terrain symbols
    std::vector<hex_item_info_struct> line_items;
    std::vector<hex_item_info_struct> side_items;
    std::vector<hex_item_info_struct> other_items;
    std::vector<std::int32_t> intListA;
    std::vector<std::int32_t> intListB;
    std::int32_t hexValueB = 0;
    std::vector<std::int32_t> drawSymbols;          // symbols to draw
    std::vector<QString> texts;
    std::vector<std::int32_t> colours;
    std::int32_t elevation = 0;
    std::int32_t layer_elevation = 0;
    std::int32_t hexValueC = -1;
    std::uint8_t hexFlag = 0;                       // flag byte of a legacy location record
};

// A text of a legacy map.
struct mapText_struct {
    std::int32_t location = 0;
    std::int32_t reference = 0;
    QString text;                                   // at most 24 characters on file
    std::uint8_t colour = 0;
    std::uint8_t sizes[3] = {0, 0, 0};
    std::uint8_t anchors[3] = {0, 0, 0};
    std::uint8_t style = 0;
};

// A line type of a legacy map.
struct lineDef_struct {
    std::uint8_t colourIndex = 0;                   // palette entry
    std::uint8_t widths[3] = {0, 0, 0};             // one per legacy zoom level
    QString name;                                   // at most 24 characters on file
    std::uint8_t style = 0;                         // 0: not drawn
};

// A location attribute of a legacy map.
struct hexAtr_struct {
    std::int32_t location = 0;
    std::int32_t symbol = 0;
};

extern std::vector<HexType_struct> HexRecords;
extern std::vector<mapText_struct> LegacyMapTexts;
extern std::vector<HexLine_struct> LegacyHexLines;
extern std::vector<HexSide_struct> LegacyHexSides;
extern std::vector<hexAtr_struct> LegacyHexAttributes;
extern std::vector<lineDef_struct> LegacyLineTypes;
// The default terrain symbol of a legacy map (its grid overlay), -1 none.
extern std::int32_t LegacyDefaultSymbol;

// ---- the resets ------------------------------------------------------------------------------------

// Empties the game records. keepReplay keeps ReplayEntries; isUndo keeps the objects on the map
// (OnMapObjects, HexObjects) and the cached stack images. GameUndoStack and UndoDisplayStates are
// never touched. A drag of pieces under way ends (its record is reset, its pictures freed). The
// game-active byte becomes 0.
void ClearGameData(bool keepReplay, bool isUndo);

// ClearHexRecords, the legacy map arrays and the base maps emptied, LosTableBuilt := 0.
void ClearMapLinkData();

// Empties every record's lists, then HexRecords.
void ClearHexRecords();

// Empties UnitClasses.
void ClearLegacyUnitClasses();

// Empties the legacy map model of this unit (tests).
void ResetResetAllGlobals();
