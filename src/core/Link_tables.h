// The map's link tables that refer to terrain symbols by index: the rotation variants of every
// terrain symbol (stored beside the terrain set as its ".alt" list) and the line/side-to-symbol
// links (the ".qcx" link file).
#pragma once

#include <cstdint>
#include <vector>

// The rotation variants of one terrain symbol; -1 means none.
struct rotated_syms_struct {
    std::int32_t flip = -1;     // the symbol showing this one flipped top to bottom
    std::int32_t mirror = -1;   // ... mirrored left to right
    std::int32_t both = -1;     // ... flipped and mirrored
    bool operator==(const rotated_syms_struct&) const = default;
};

// One line or side type's links: per configuration a terrain symbol, or NoLinkSymbol.
struct line_to_sym_link_struct {
    std::vector<std::int32_t> Symbols;
};

constexpr std::int32_t NoLinkSymbol = 32000;

extern std::vector<rotated_syms_struct> RotatedSymbols;          // one per terrain symbol
extern std::vector<line_to_sym_link_struct> LineSymbolLinks;     // one per type of LineDefs

// Empties both tables.
void ResetLinkTablesGlobals();
