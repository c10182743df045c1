// Fuzzes the older edition's info pages as the import reads them: the input is split into the
// page index (".IPX") and the text of page 1 (".T1"); pages 2 and 3 get a picture (".B2", a small
// BMP) and a text of their own, so that every kind of page is looked up. Whatever the index holds,
// the pages read are bounded by it and the files written stay in the game's folder.
#include "fuzz_frame.inc"

#include "core/Game_records.h"
#include "game/Legacy_conversions.h"
#include "platform/Graphics.h"

#include <QDirIterator>

namespace {

bool Put(const QString& path, const QByteArray& bytes)
{
    return WriteInput(path, reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The first byte says where the index ends (as a share of the rest).
    const qsizetype rest = bytes.size() > 0 ? bytes.size() - 1 : 0;
    const qsizetype cut = bytes.isEmpty() ? 0 : (rest * static_cast<std::uint8_t>(bytes[0])) / 255;
    const QByteArray index = bytes.mid(1, cut);
    const QByteArray text = bytes.mid(1 + cut);

    const QString folder = ProgramFolder + QStringLiteral("game/");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    static const QByteArray picture = [] {
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(0xFF336699u);
        return EncodeBmp(image, TPixelFormat::pf24bit);
    }();
    if (!Put(folder + QStringLiteral("PAGES.IPX"), index) || !Put(folder + QStringLiteral("PAGES.T1"), text) ||
        !Put(folder + QStringLiteral("PAGES.B2"), picture) || !Put(folder + QStringLiteral("PAGES.T3"), text.left(64)))
        std::abort();

    Dialogs::ResetScript();
    GameData.InfoPageFile = QStringLiteral("PAGES");
    QStringList preserve;
    ImportLegacyInfoPages(folder, preserve);
    // Every page comes from one ';' record of the index.
    if (qsizetype(GameData.GamePages.size()) > index.count(';')) std::abort();
    for (const infoPage_struct& page : GameData.GamePages) {
        if (page.pageKind == 1 && qsizetype(page.textLines.size()) > text.size() + 1) std::abort();
        if (page.pageKind == 2 && !page.imageBitmap) std::abort();
    }
    QDirIterator it(ProgramFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (!it.next().startsWith(folder)) std::abort();

    GameData.GamePages.clear();
    GameData.InfoPageFile.clear();
    return 0;
}
