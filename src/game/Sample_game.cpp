/*
 * Builds the sample game in the program's global game state and writes it to the games folder.
 * MakeSampleGame sets the program folder and the main edition, resets all data and calls
 * BuildGame. BuildGame loads the sample map and the terrain and unit sets, then adds players, a
 * template, units, a force pool, cards and terrain chart entries. On success the map and unit set
 * names are rewritten in the folder layout before SaveGameFile. Whether or not building succeeded,
 * the edition is put back and all data are reset again, so no game stays loaded afterwards.
 */
#include "game/Sample_game.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "symbols/Reset_all_data.h"
#include "game/Game_file.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_utilities.h"
#include "game/Gme_card_stuff.h"
#include "game/Gme_forcepool_stuff.h"
#include "game/Tec_table.h"
#include "symbols/Sample_data.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"
#include "state/Edition.h"

#include <vector>

namespace {

// Hex index in row-major order: column 10, row 12 gives 12 * SampleMapColumns + 10.
int Loc(int col, int row) { return row * SampleMapColumns + col; }

// Makes a unit in unit set 0 with the given owner, symbol and ID, and answers its index. A
// negative location leaves it off the map, as for the reserve that goes into the force pool.
int MakeUnit(int owner, int symbol, const QString& id, int location)
{
    const int u = NewObject(ObjectUnit);
    units_struct& o = GameObjects[static_cast<std::size_t>(u)];
    o.owner = owner;
    o.symbol = symbol;
    o.symbolSet = 0;
    o.id = id;
    if (location >= 0) PlaceObjectAtHex(u, location, true);
    return u;
}

// Index of the first symbol in terrain set 0 with exactly this name, or -1 when there is none.
// SetTecEntry ignores -1, so a missing name changes nothing.
int SymbolNamed(const char* name)
{
    const std::vector<symbol_data_struct>& symbols = TerrainSymbolSets[0].Symbols;
    for (std::size_t i = 0; i < symbols.size(); ++i)
        if (symbols[i].Name == QLatin1String(name)) return static_cast<int>(i);
    return -1;
}

// Index of the first line type with exactly this name, or -1 when there is none.
int LineTypeNamed(const char* name)
{
    for (std::size_t i = 0; i < LineDefs.size(); ++i)
        if (LineDefs[i].LineName == QLatin1String(name)) return static_cast<int>(i);
    return -1;
}

// Sets blocking points, height and colour of one chart entry; the other fields keep the defaults
// GrowTecTable gave them. An index outside the table, such as -1 from a name that was not found,
// is skipped.
void SetTecEntry(std::vector<los_ter_struct>& table, int entry, int blockPoints, int heightAgl, int r, int g, int b)
{
    if (entry < 0 || entry >= static_cast<int>(table.size())) return;
    los_ter_struct& e = table[static_cast<std::size_t>(entry)];
    e.blockPoints = blockPoints;
    e.heightAgl = heightAgl;
    e.red = static_cast<std::uint8_t>(r);
    e.green = static_cast<std::uint8_t>(g);
    e.blue = static_cast<std::uint8_t>(b);
}

// Fills the freshly reset global state. Answers false when the map or either symbol set fails to
// load, and then builds nothing further. The terrain set must be loaded before GrowTecTable, which
// sizes the symbol chart from it.
bool BuildGame()
{
    const QString map = MapsFolder + QString::fromLatin1(SampleMapName);
    // Only a result of 1 counts as success.
    if (ReadMapFile(0, map) != 1) return false;
    MapData.MapLoaded = 1;
    // For example, 40 columns by 30 rows gives 1200 hexes.
    MapData.MapHexCount = MapData.MapCols * MapData.MapRows;
    if (!LoadSymbolSet(SymbolSetsFolder + QString::fromLatin1(SampleTerrainSetName), TerrainSetKind)) return false;
    if (!LoadSymbolSet(SymbolSetsFolder + QString::fromLatin1(SampleUnitSetName), UnitSetKind)) return false;
    RebuildOnMapObjects();

    const int master = AddGameMasterPlayer();
    GameData.FacingSets[static_cast<std::size_t>(master)].mode = 1;
    GameData.FacingSets[static_cast<std::size_t>(master)].flags = 2;  // "Overlay Arrow"
    // Arrows of the middle size at every zoom level (a new player's set holds 5, 10, 15, ...,
    // which are no size codes past the first level, so its arrows would show at that level only).
    for (int& size : GameData.FacingSets[static_cast<std::size_t>(master)].sizes) size = 3;
    const int blue = AddPlayer();
    const int red = AddPlayer();
    PlayerList[static_cast<std::size_t>(blue)].name = QStringLiteral("Blue");
    PlayerList[static_cast<std::size_t>(red)].name = QStringLiteral("Red");
    CreateDefaultActionValues();

    // A template of the blue infantry, and units made from it.
    const int tmpl = NewObject(ObjectTemplate);
    GameObjects[static_cast<std::size_t>(tmpl)].owner = blue;
    GameObjects[static_cast<std::size_t>(tmpl)].symbol = 0;
    GameObjects[static_cast<std::size_t>(tmpl)].typeName = QStringLiteral("Infantry");
    SetObjectActionValue(tmpl, 0, 1, 4, QString());
    SetObjectActionValue(tmpl, 2, 1, 3, QString());
    PlayerList[static_cast<std::size_t>(blue)].drawPriority = {tmpl};

    // The lone unit is linked to the template and faces 60.
    const int alone = MakeUnit(blue, 0, QStringLiteral("1st"), Loc(10, 12));
    GameObjects[static_cast<std::size_t>(alone)].templateIndex = tmpl;
    GameObjects[static_cast<std::size_t>(alone)].facing = 60;
    MakeUnit(red, 1, QStringLiteral("7th"), Loc(20, 14));
    int last = -1;
    // All three red units go to hex (22, 15), which forms the stack; last ends as the index of the
    // "4th".
    for (const char* id : {"2nd", "3rd", "4th"}) last = MakeUnit(red, 2, QLatin1String(id), Loc(22, 15));
    // Only the last unit of the stack gets the template as its flip partner.
    GameObjects[static_cast<std::size_t>(last)].flipPartner = tmpl;

    // A pool of blue reinforcements.
    NewForcePool();
    GameData.ForcePoolList.back().name = QStringLiteral("Blue Reinforcements");
    GameData.ForcePoolList.back().controller = blue;
    // Made off the map (-1), so it exists only in the pool.
    const int reserve = MakeUnit(blue, 3, QStringLiteral("5th"), -1);
    AssignObjectsToForcePool(0, {reserve});

    // A deck of two cards each of symbols 1 to 3; one card lies face up on the map.
    card_class deck;
    deck.kind = CardDeck;
    deck.name = QStringLiteral("Events");
    CardContainers.push_back(deck);
    // Counts are indexed by symbol: none of symbol 0 and two each of symbols 1, 2 and 3.
    SetDeckComposition(0, 0, {0, 2, 2, 2});
    // The card at the front of the deck's pile is turned face up and laid on the map at (30, 8).
    const int card = CardContainers[0].pile.front();
    GameObjects[static_cast<std::size_t>(card)].faceUp = 1;
    PlaceObjectAtHex(card, Loc(30, 8), true);
    card_class hand;
    hand.kind = CardHand;
    hand.owner = red;
    hand.name = QStringLiteral("Red Hand");
    CardContainers.push_back(hand);

    // A terrain effects chart: what stands on the ground and how much it blocks.
    GrowTecTable(false);
    GrowTecTable(true);
    SetTecEntry(TecSymbols, SymbolNamed("Woods"), 30, 8, 20, 110, 40);
    SetTecEntry(TecSymbols, SymbolNamed("Hills"), 10, 12, 170, 130, 60);
    SetTecEntry(TecSymbols, SymbolNamed("Mountain"), 100, 30, 120, 120, 120);
    SetTecEntry(TecSymbols, SymbolNamed("Town"), 20, 6, 200, 60, 40);
    SetTecEntry(TecSymbols, SymbolNamed("City"), 40, 12, 220, 40, 40);
    SetTecEntry(TecLineTypes, LineTypeNamed("Cliff"), 60, 15, 120, 80, 40);
    SetTecEntry(TecLineTypes, LineTypeNamed("Wall"), 20, 4, 90, 90, 90);

    GameData.CurrentTurn = 0;
    ExtendTurnNames();
    EnsureFacingSets();
    // One alliance list per player, the game master included.
    GameData.AllianceLists.resize(PlayerList.size());
    return true;
}

}  // namespace

bool MakeSampleGame(const QString& programFolder)
{
    // Appends '/' when it is missing, so "C:/prog" becomes "C:/prog/" and plain concatenation with
    // folder names works.
    ProgramFolder = programFolder.endsWith(QLatin1Char('/')) ? programFolder : programFolder + QLatin1Char('/');
    // The caller's edition is kept here and restored below, even on failure.
    const std::int8_t edition = Edition;
    Edition = EditionMain;
    const int folders = InitProgramFolders();
    ResetAllData();
    ResetMapFileGlobals();
    // A negative result from InitProgramFolders skips BuildGame entirely.
    bool ok = folders >= 0 && BuildGame();
    if (ok) {
        // The names as the program folder's layout has them: found again by name wherever it lies.
        MapFileName = QStringLiteral("Maps\\") + QString::fromLatin1(SampleMapName);
        UnitSymbolSets[0].FileName = QStringLiteral("Symbol Sets\\") + QString::fromLatin1(SampleUnitSetName);
        ok = SaveGameFile(GamesFolder + QString::fromLatin1(SampleGameName), false);
    }
    Edition = edition;
    // Resets again so the sample leaves no data behind for the caller.
    ResetAllData();
    ResetMapFileGlobals();
    return ok;
}
