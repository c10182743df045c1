// Fuzzes the reader of the recent-file list "qel3RecentFiles.lst".
#include "fuzz_frame.inc"

#include "core/Side_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!WriteInput(RecentFilesPath(), data, size)) return 0;
    Dialogs::ResetScript();
    LoadRecentFiles();
    ResetSideFilesGlobals();
    Dialogs::ResetScript();
    return 0;
}
