// Fuzzes the game file reader: each input is read keeping the map (a small one), as a plain read
// and as an undo read. An input that reads is described object by object, indexed on the map,
// written and read again: the second writing must equal the first.
#include "fuzz_frame.inc"

#include "core/Layer_store.h"
#include "core/Reset_all.h"
#include "game/Game_file.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_utilities.h"
#include "game/Gme_card_stuff.h"
#include "core/Play_records.h"
#include "state/Edition.h"
#include "state/View_state.h"

namespace {

QByteArray ReadBack(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Describe()
{
    std::vector<int> list;
    for (int i = 0; i < static_cast<int>(GameObjects.size()); ++i) {
        GetObjectDescription(i, true, true);
        GetDrawPriority(i);
        int set = 0, symbol = 0;
        GetStackSymbol(GameObjects[static_cast<std::size_t>(i)].owner, i, set, symbol);
        FindTemplateOfObject(i);
    }
    for (int g = 0; g < static_cast<int>(CardContainers.size()); ++g) {
        CardsOfGroup(g, list);
        CardsOfSymbol(g, 0, 1, list);
        CountCardsPerSymbol(g, 0, list);
    }
    for (int p = 0; p < static_cast<int>(PlayerList.size()); ++p) GetPlayerForcePools(p, list);
    AnyCardOnBoard();
}

void ResetGame()
{
    ClearGameData(false, false);
    ResetPlayRecordsGlobals();
    GameData.CurrentTurn = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = ProgramFolder + QStringLiteral("Fuzz.gme");
    const QString first = ProgramFolder + QStringLiteral("First.gme");
    const QString second = ProgramFolder + QStringLiteral("Second.gme");
    if (!WriteInput(path, data, size)) return 0;
    Edition = 1;
    MapData.MapCols = MapData.MapRows = 2;
    MapData.MapHexCount = 4;
    for (bool undo : {false, true}) {
        Dialogs::ResetScript();
        ResetGame();
        if (!LoadGameFile(path, true, false, undo)) continue;
        if (undo) RebuildHexObjectList(-1, true);
        Describe();
        RebuildOnMapObjects();
        for (int h = 0; h < MapData.MapHexCount; ++h) {
            std::vector<int> at;
            GetObjectsAtLocation(h, 0, at);
            GetCardsAtHex(h, at);
        }
        if (!SaveGameFile(first, undo)) std::abort();
        ResetGame();
        if (!LoadGameFile(first, true, false, undo)) std::abort();
        if (!SaveGameFile(second, undo)) std::abort();
        if (ReadBack(first) != ReadBack(second)) std::abort();
    }
    ResetGame();
    Dialogs::ResetScript();
    return 0;
}
