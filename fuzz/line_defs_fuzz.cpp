// Fuzzes the line-definition section reader on its own (as the line-definition file uses it).
#include "fuzz_frame.inc"

#include "core/File_stuff.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = ProgramFolder + QStringLiteral("Fuzz.ldf");
    if (!WriteInput(path, data, size)) return 0;
    Dialogs::ResetScript();
    CStream* s = OpenCStream(path, "rb");
    if (!s) return 0;
    std::vector<linedefs_struct> defs;
    ReadLineDefinitions(s, defs);
    CloseCStream(s);
    Dialogs::ResetScript();
    return 0;
}
