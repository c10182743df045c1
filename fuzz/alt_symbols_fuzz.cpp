// Fuzzes the reader of the alternate-symbol list (".alt" beside the terrain set).
#include "fuzz_frame.inc"

#include "core/Map_file.h"
#include "core/Side_files.h"
#include "core/Link_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!WriteInput(ProgramFolder + QStringLiteral("Fuzz.alt"), data, size)) return 0;
    Dialogs::ResetScript();
    TerrainSetFileName = ProgramFolder + QStringLiteral("Fuzz.tst");
    LoadAltSymbols();
    ResetLinkTablesGlobals();
    ResetMapFileGlobals();
    Dialogs::ResetScript();
    return 0;
}
