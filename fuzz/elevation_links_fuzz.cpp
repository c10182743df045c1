// Fuzzes the reader of the symbol/elevation link file (".qex"); a list it reads is written back
// and must read back the same.
#include "fuzz_frame.inc"

#include "mapedit/Elevation_shading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = ProgramFolder + QStringLiteral("Fuzz.qex");
    if (!WriteInput(path, data, size)) return 0;
    std::vector<std::int32_t> linked = {1, 2};
    if (ReadElevationLinkFile(path, linked) != ElevationLinkRead::Read) {
        if (linked != std::vector<std::int32_t>{1, 2}) std::abort();   // a refused file changes nothing
        return 0;
    }
    if (!WriteElevationLinkFile(path, linked)) std::abort();
    // A file of only negative entries reads as an empty list; an empty list is written with a
    // count of 0, which the reader ignores (the list stays as it was: empty).
    std::vector<std::int32_t> again;
    const ElevationLinkRead back = ReadElevationLinkFile(path, again);
    if (again != linked) std::abort();
    if (back != ElevationLinkRead::Read && !(linked.empty() && back == ElevationLinkRead::Ignored)) std::abort();
    return 0;
}
