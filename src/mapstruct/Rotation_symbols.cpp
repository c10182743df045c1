/*
 * Keeps RotatedSymbols, which links each terrain symbol to its flipped, mirrored and
 * flipped-and-mirrored variant symbols, with -1 for none. New variants are made as copies of the
 * symbol through CopySymbols, and their indices are stored in the table. CleanRotatedSymbols drops
 * links that no longer fit the terrain set.
 */
#include "mapstruct/Rotation_symbols.h"

#include "core/Link_tables.h"
#include "symbols/Symbol_ops.h"
#include "symbols/Symbol_sets.h"

#include <algorithm>

QString MakeRotationSymbolName(int symbol, int kind)
{
    // Any kind other than flip or mirror takes "-FM". Symbol 12 with flip is named "<SysURS
    // 12-F>".
    const char* suffix = kind == RotationFlip ? "-F" : kind == RotationMirror ? "-M" : "-FM";
    return QStringLiteral("<SysURS ") + QString::number(symbol) + QLatin1String(suffix) + QLatin1Char('>');
}

void CleanRotatedSymbols()
{
    const int count = TerrainSymbolCount();
    // The table always matches the terrain symbol count after this.
    RotatedSymbols.resize(static_cast<std::size_t>(count));
    for (int s = 0; s < count; ++s) {
        rotated_syms_struct& r = RotatedSymbols[static_cast<std::size_t>(s)];
        for (std::int32_t* field : {&r.flip, &r.mirror, &r.both}) {
            const int v = *field;
            if (v < 0) continue;
            // A link past the last symbol, to the symbol itself, or to a symbol named "UnUsed" is
            // cleared.
            if (v >= count || v == s || TerrainSymbolSets[0].Symbols[static_cast<std::size_t>(v)].Name == QLatin1String("UnUsed"))
                *field = -1;
        }
    }
}

int* RotationField(int symbol, int kind)
{
    if (symbol < 0 || static_cast<std::size_t>(symbol) >= RotatedSymbols.size()) return nullptr;
    rotated_syms_struct& r = RotatedSymbols[static_cast<std::size_t>(symbol)];
    switch (kind) {
    case RotationFlip: return &r.flip;
    case RotationMirror: return &r.mirror;
    case RotationBoth: return &r.both;
    default: return nullptr;
    }
}

int CreateRotationVariants(int symbol, const std::vector<int>& kinds)
{
    if (symbol < 0 || symbol >= TerrainSymbolCount()) return -1;
    std::vector<SymbolCopy> copies;
    for (int kind : kinds) {
        // One invalid kind rejects the whole request before anything is copied.
        if (kind < RotationFlip || kind > RotationBoth) return -1;
        // The two flags are true/false for flip, false/true for mirror and true/true for both.
        copies.push_back({symbol, MakeRotationSymbolName(symbol, kind), kind != RotationMirror, kind != RotationFlip});
    }
    const int first = CopySymbols(TerrainSetKind, copies);
    if (first < 0) return -1;
    // The copies add symbols, so the table grows to cover them.
    if (RotatedSymbols.size() < static_cast<std::size_t>(TerrainSymbolCount()))
        RotatedSymbols.resize(static_cast<std::size_t>(TerrainSymbolCount()));
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (int* field = RotationField(symbol, kinds[i])) *field = first + static_cast<int>(i);
    return first;
}

int CreateRotationVariant(int symbol, int kind) { return CreateRotationVariants(symbol, {kind}); }

int FindNextSymbolWithoutVariants(int after)
{
    const int count = std::min(TerrainSymbolCount(), static_cast<int>(RotatedSymbols.size()));
    // An `after` outside the table starts the search at symbol 0.
    const int from = after >= 0 && after < count ? after + 1 : 0;
    for (int s = from; s < count; ++s) {
        const rotated_syms_struct& r = RotatedSymbols[static_cast<std::size_t>(s)];
        if (r.flip < 0 && r.mirror < 0 && r.both < 0) return s;
    }
    // 0 is returned both when nothing is found and when symbol 0 is the match.
    return 0;
}
