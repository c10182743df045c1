// Fuzzes the symbol-set reader: each input is written to a temporary ".tst" and loaded as the
// map's terrain set (sheets, zoom tables, hex masks, companions), then read again as a unit set
// and through the header reader. The dialog seam answers every message box.
#include "fuzz_frame.inc"

#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = ProgramFolder + QStringLiteral("Fuzz.tst");
    if (!WriteInput(path, data, size)) return 0;
    Dialogs::ResetScript();
    ResetSymbolSetsGlobals();
    LoadSymbolSet(path, 1);
    symbol_data unitSet;
    ReadSymbolSetFile(path, 2, unitSet);
    int grid = 0, hex = 0, zoom = 0;
    std::vector<symbol_data_struct> symbols;
    symbol_header_struct header;
    std::vector<std::int32_t> order;
    QString text;
    ReadSymbolSetHeader(path, 1, grid, hex, zoom, symbols, header, order, text);
    ResetSymbolSetsGlobals();
    Dialogs::ResetScript();
    return 0;
}
