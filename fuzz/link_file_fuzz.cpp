// Fuzzes the reader of the line/side link file (".qcx").
#include "fuzz_frame.inc"

#include "core/Side_files.h"
#include "mapedit/Link_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString path = ProgramFolder + QStringLiteral("Fuzz.qcx");
    if (!WriteInput(path, data, size)) return 0;
    Dialogs::ResetScript();
    LoadLineSymLinkFile(path, 0);
    ResetLinkTablesGlobals();
    Dialogs::ResetScript();
    return 0;
}
