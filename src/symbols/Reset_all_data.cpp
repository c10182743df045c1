#include "symbols/Reset_all_data.h"

#include "core/Game_records.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Reset_all.h"
#include "symbols/Symbol_set_life.h"

void ResetAllData()
{
    ClearGameData(false, false);
    ClearMapLayers();
    // No map is open any more: nothing may still count the closed map's locations (the new-game
    // command would ask to clear a map that is gone, and a unit set alone would pass for a map).
    MapData.MapCols = 0;
    MapData.MapRows = 0;
    MapData.MapHexCount = 0;
    // The steps of both undo stores describe the document that is being given up; their snapshot
    // files stay and are overwritten by the next pushes. The file names named that document too.
    MapData.MapUndoList.clear();
    GameData.GameUndoStack.clear();
    GameData.UndoDisplayStates.clear();
    MapFileName.clear();
    GameData.GameFileName.clear();
    ReleaseAllSymbolSets();
    ClearMapLinkData();
    ClearLegacyUnitClasses();
}
