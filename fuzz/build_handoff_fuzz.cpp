// Fuzzes the reader of the start-up hand-off file of the tile-map edition ("system\UM_Process.txt")
// and the checks the unattended build makes of the source file it names.
#include "fuzz_frame.inc"

#include "core/Hand_off.h"
#include "platform/Paths.h"
#include "state/View_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QDir(ProgramFolder).mkpath(QStringLiteral("system"));
    if (!WriteInput(ToLocalPath(ProcessFilePath()), data, size)) return 0;
    Dialogs::ResetScript();
    const int command = ReadProcessFile();
    if (command < 0 || command > 3) std::abort();
    if (command != 3 && !HandOffBuildFile.isEmpty()) std::abort();
    if (command == 3) (void)(HasExtension(HandOffBuildFile, ".qg3") && LocalFileExists(HandOffBuildFile));
    HandOffBuildFile.clear();
    HandOffClientName.clear();
    Dialogs::ResetScript();
    return 0;
}
