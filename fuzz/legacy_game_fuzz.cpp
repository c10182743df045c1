// Fuzzes the reader of older-edition game files: every input is read into its own model (no file
// is touched); an input that reads is installed as the game records and goes through the
// conversions (there is no map: no line types).
#include "fuzz_frame.inc"

#include "core/Reset_all.h"
#include "game/Game_records.h"
#include "game/Legacy_conversions.h"
#include "game/Legacy_game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    LegacyGame game;
    QString message;
    if (!ReadLegacyGame(bytes, game, message)) {
        if (message.isEmpty()) std::abort();
        return 0;
    }
    ClearGameData(false, false);
    InstallLegacyGame(game);
    ConvertLegacyGameData();
    ClearGameData(false, false);
    return 0;
}
