// Terrain symbols generated from hex lines and hex sides through the link table LineSymbolLinks:
// each line entry gives at most one centre-line configuration from each of its two masks, each
// side entry one side configuration per side it carries, and each configuration's linked symbol
// (a symbol of the map's terrain set; NoLinkSymbol and other indices place nothing) is put into a
// symbols layer.
//
// Two ways in: the generation window converts chosen types of one source layer into one
// destination layer, never putting a symbol twice at a location; GenerateOverlaySymbols (the
// tile assembly's seam joining) converts every entry at given locations and appends each symbol
// to the overlay layer chosen for it, duplicates and all. Both mark the map modified when they
// place something; neither records an undo step.
#pragma once

#include "core/Layer_store.h"

#include <cstdint>
#include <vector>

// The centre-line configurations of a line entry on the grid kind: from mask A and from mask B,
// 0 for none. The bits are tested in a fixed order and a later set bit wins.
void LineEntryConfigurations(int gridKind, const hxline_struct& entry, int& fromA, int& fromB);

// The side configurations set in a side mask, ascending (0..2 on hexes, 0..1 on squares); empty
// on any other grid kind. Without a grid kind: the map's.
void SideMaskToSides(int gridKind, int mask, std::vector<int>& sides);
void SideMaskToSides(int mask, std::vector<int>& sides);

// The terrain symbol linked to the configuration of the type; -1 when the type has no row, the
// configuration lies past it, or the entry is no symbol of the terrain set.
int LinkedConfigSymbol(int type, int configuration);

// The generation window's work: every entry of the source layer (mode 1 hex lines, else hex
// sides) whose type is among the types gives its linked symbols to the destination symbols layer,
// each symbol at most once per location. Answers the number of symbols placed; -1 (nothing done)
// when a layer is of the wrong kind.
int GenerateLineSideSymbols(int mode, int source, int destination, const std::vector<int>& types);

// The overlay layer of each symbol within one run of the overlay generation: the first symbols
// layer of the display order (bottom first) that holds the symbol anywhere, else the first whose
// name contains "UvoSys Overlay", else a new symbols layer of that name put on top; -1 when the
// map has no symbols layer (or the new one cannot be had). Which layer holds which symbol is
// found once and kept up to date as symbols are placed.
class OverlayLayerChoice {
public:
    int Choose(int symbol)
    {
        if (built_ && symbol >= 0 && static_cast<std::size_t>(symbol) < firstHolder_.size() &&
            firstHolder_[static_cast<std::size_t>(symbol)] >= 0)
            return firstHolder_[static_cast<std::size_t>(symbol)];
        return ChooseSlowly(symbol);
    }
    // Tells that the symbol was put into the layer.
    void Placed(int symbol, int layer)
    {
        if (symbol >= 0 && static_cast<std::size_t>(symbol) < firstHolder_.size() &&
            firstHolder_[static_cast<std::size_t>(symbol)] < 0)
            firstHolder_[static_cast<std::size_t>(symbol)] = layer;
    }

private:
    int ChooseSlowly(int symbol);
    void Build();
    void LookFor(int symbol);
    bool built_ = false;
    bool overlayFailed_ = false;
    int overlay_ = -1;                    // the "UvoSys Overlay" layer, -1 not known yet
    std::vector<int> candidates_;         // the symbols layers, bottom first
    std::vector<int> firstHolder_;        // per symbol: the first candidate holding it, -1 none
    std::vector<std::uint8_t> looked_;    // per symbol: its holder has been looked for
};

// The layer that one symbol goes to, worked out from the map as it is now.
int ChooseOverlayLayer(int symbol);
// The symbols of every line entry of the type at the location (every hex-lines layer, bottom
// first), appended to their overlay layers.
void ApplyLineSymbolLinks(int location, int type);
void ApplyLineSymbolLinks(int location, int type, OverlayLayerChoice& choice);
// The symbols of every side entry at the side locations and of every line entry at the line
// locations, appended to their overlay layers. Nothing without a link table.
void GenerateOverlaySymbols(const std::vector<int>& lineLocations, const std::vector<int>& sideLocations);
