// Fuzzes the reader of the line/side link file (".qcx"); a table it reads is written back by the
// link window's writer and must read back the same.
#include "fuzz_frame.inc"

#include "core/Side_files.h"
#include "mapedit/Line_links.h"
#include "core/Link_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString path = ProgramFolder + QStringLiteral("Fuzz.qcx");
    if (!WriteInput(path, data, size)) return 0;
    Dialogs::ResetScript();
    if (LoadLineSymLinkFile(path, 0)) {
        const std::vector<line_to_sym_link_struct> read = LineSymbolLinks;
        if (!WriteLineSymbolLinkFile(path)) std::abort();
        LineSymbolLinks.clear();
        if (!LoadLineSymLinkFile(path, 0) || LineSymbolLinks.size() != read.size()) std::abort();
        for (std::size_t i = 0; i < read.size(); ++i)
            if (LineSymbolLinks[i].Symbols != read[i].Symbols) std::abort();
    }
    ResetLinkTablesGlobals();
    Dialogs::ResetScript();
    return 0;
}
