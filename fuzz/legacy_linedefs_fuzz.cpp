// Fuzzes the import of line types from a map of the older format: each input is offered as a
// ".MAP" to the line-definition import (the confirmation answered Yes).
#include "fuzz_frame.inc"

#include "core/Layer_store.h"
#include "core/Map_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = ProgramFolder + QStringLiteral("Fuzz.MAP");
    if (!WriteInput(path, data, size)) return 0;
    Dialogs::ResetScript();
    ResetLayerStoreGlobals();
    Dialogs::QueueButton(1);
    ImportLineDefinitions(path);
    ResetLayerStoreGlobals();
    Dialogs::ResetScript();
    return 0;
}
