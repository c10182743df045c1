// Fuzzes the reader of symbol sets of the older format: each input is read as a ".set" and
// converted (as the map's terrain set, and in the convert-only mode), then as card set 1 of a game.
#include "fuzz_frame.inc"

#include "symbols/Symbol_set_life.h"
#include "symbols/Legacy_symbol_sets.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = ProgramFolder + QStringLiteral("Fuzz.set");
    const QString cards = ProgramFolder + QStringLiteral("Game-C1.set");
    if (!WriteInput(path, data, size) || !WriteInput(cards, data, size)) return 0;
    Dialogs::ResetScript();
    ReleaseAllSymbolSets();
    LoadLegacySymbolSet(path, 0, 0);
    LoadLegacySymbolSet(path, 1, 0);
    LoadOldCardSet(ProgramFolder + QStringLiteral("Game.gme"), ProgramFolder, 1);
    ReleaseAllSymbolSets();
    ResetSymbolSetsGlobals();
    Dialogs::ResetScript();
    return 0;
}
