/*
 * Holds the two symbol link tables; the reset empties both.
 */
#include "core/Link_tables.h"

std::vector<rotated_syms_struct> RotatedSymbols;
std::vector<line_to_sym_link_struct> LineSymbolLinks;

void ResetLinkTablesGlobals()
{
    RotatedSymbols.clear();
    LineSymbolLinks.clear();
}
