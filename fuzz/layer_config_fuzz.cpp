// Fuzzes the reader of the default layer configuration "System\Default Layer Config.dlc".
#include "fuzz_frame.inc"

#include "core/Layer_store.h"
#include "core/Side_files.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input becomes the default layer configuration file in the program's System folder; an
    // input that cannot be written is skipped.
    if (!WriteInput(ProgramFolder + QStringLiteral("System/Default Layer Config.dlc"), data, size)) return 0;
    Dialogs::ResetScript();
    // Reset here and again after the read, so no layer state passes between inputs.
    ResetLayerStoreGlobals();
    std::vector<std::uint8_t> kinds, on;
    std::vector<QString> names;
    // The result is not checked; the read itself is what is fuzzed.
    LoadDefaultLayerConfig(kinds, on, names);
    ResetLayerStoreGlobals();
    Dialogs::ResetScript();
    return 0;
}
