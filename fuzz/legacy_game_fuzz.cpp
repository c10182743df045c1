// Fuzzes the reader of older-edition game files: every input is read into its own model (no file,
// no program state); an input that reads has its alliances made mutual and, installed as the game
// records, goes through the conversions that need no map.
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
    MakeAlliancesSymmetric(game.alliances);
    ClearGameData(false, false);
    UnitClasses = std::move(game.classes);
    GameObjects = std::move(game.objects);
    PlayerList = std::move(game.players);
    GameData.ForcePoolList = std::move(game.pools);
    LegacyStacks = std::move(game.stacks);
    GameData.FacingSets = std::move(game.facings);
    GameData.AutoFlipDefs = std::move(game.autoFlips);
    BuildTemplatesFromClasses();
    ImportLegacyStackSymbols();
    ConvertClassValues();
    AddOutOfPlayPool();
    EnsureDefaultFacingSet();
    ClearGameData(false, false);
    return 0;
}
