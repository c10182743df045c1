// Fuzzes the map bundles: the input is a bundle file; its header is read and every entry is
// extracted into a folder of its own. Nothing may be written outside that folder, whatever names
// the bundle holds, and a refused bundle is reported.
#include "fuzz_frame.inc"

#include "core/Map_bundles.h"

#include <QDirIterator>

#include <vector>

namespace {

// Every file below the program folder that is neither the input nor inside the extraction folder.
bool WroteOutside(const QString& input, const QString& out)
{
    QDirIterator it(ProgramFolder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path != input && !path.startsWith(out)) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString input = ProgramFolder + QStringLiteral("input.qmd");
    const QString out = ProgramFolder + QStringLiteral("out/");
    if (!WriteInput(input, data, size)) std::abort();
    Dialogs::ResetScript();

    std::vector<QString> names;
    std::vector<std::int32_t> dates, sizes;
    const int header = ReadBundleHeader(input, names, dates, sizes);
    if (header != 1 && Dialogs::Asked().empty()) std::abort();
    if (names.size() != dates.size() || names.size() != sizes.size()) std::abort();

    Dialogs::ResetScript();
    const int result = ExtractMapBundle(input, out + QStringLiteral("x"), true);
    if (result < 0 && Dialogs::Asked().empty()) std::abort();
    if (WroteOutside(input, out)) std::abort();
    QDir(out).removeRecursively();
    QFile::remove(input);
    return 0;
}
