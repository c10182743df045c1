// Fuzzes the symbol-set reader: each input is written to a temporary ".tst" and loaded as the
// map's terrain set (sheets, zoom tables, hex masks, companions), then read again as a unit set
// and through the header reader. The dialog seam answers every message box.
#include "core/Program_folders.h"
#include "platform/Dialogs.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<QTemporaryDir> g_dir;
QString g_path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept for the whole run and never destroyed: the fuzzer leaves through exit().
    new QGuiApplication(*argc, *argv);
    g_dir = std::make_unique<QTemporaryDir>();
    if (!g_dir->isValid()) std::abort();
    ProgramFolder = g_dir->path() + QLatin1Char('/');
    g_path = ProgramFolder + QStringLiteral("Fuzz.tst");
    Dialogs::SetScripted(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        QFile f(g_path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    Dialogs::ResetScript();
    ResetSymbolSetsGlobals();
    LoadSymbolSet(g_path, 1);

    symbol_data unitSet;
    ReadSymbolSetFile(g_path, 2, unitSet);

    int grid = 0, hex = 0, zoom = 0;
    std::vector<symbol_data_struct> symbols;
    symbol_header_struct header;
    std::vector<std::int32_t> order;
    QString text;
    ReadSymbolSetHeader(g_path, 1, grid, hex, zoom, symbols, header, order, text);

    ResetSymbolSetsGlobals();
    Dialogs::ResetScript();
    return 0;
}
