// Fuzzes the reader of older-edition game files: every input is read into its own model (no file
// is touched); an input that reads is installed as the game records and goes through the
// conversions (there is no map: no line types; the card set and info pages are looked for in a
// folder that does not exist, so the card groups are made and no file is read).
#include "fuzz_frame.inc"

#include "core/Reset_all.h"
#include "core/Game_records.h"
#include "game/Legacy_conversions.h"
#include "game/Legacy_game.h"
#include "platform/Paths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    LegacyGame game;
    QString message;
    if (!ReadLegacyGame(bytes, game, message)) {
        if (message.isEmpty()) std::abort();
        return 0;
    }
    const QString cardSet = game.cardSetName;
    ClearGameData(false, false);
    InstallLegacyGame(game);
    QStringList preserve;
    ImportLegacyCards(PlainFileName(cardSet), QStringLiteral("/nonexistent-folder/"), preserve);
    ImportLegacyInfoPages(QStringLiteral("/nonexistent-folder/"), preserve);
    ConvertLegacyGameData();
    ClearGameData(false, false);
    return 0;
}
