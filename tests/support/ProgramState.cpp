/*
 * Puts every owner's program-wide globals back to their start values, and builds the small map and
 * game states that tests start from. ResetProgramState calls each owner's reset in turn.
 * SetMapSize and MakeSmallGame write straight into MapData, GameData, PlayerList and the object
 * list, and MakeSmallGame rebuilds the on-map objects last.
 */
#include "QelTest.h"

#include "core/Hand_off.h"
#include "core/Layer_store.h"
#include "symbols/Map_checks.h"
#include "core/Map_file.h"
#include "mapedit/Map_undo.h"
#include "core/Preferences.h"
#include "core/Program_folders.h"
#include "core/Reset_all.h"
#include "symbols/Reset_all_data.h"
#include "core/Side_files.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "los/Jex_losroutines.h"
#include "state/Los_overlay.h"
#include "mapedit/Line_type_ops.h"
#include "core/Link_tables.h"
#include "mapstruct/Tile_files.h"
#include "mapstruct/Tile_source.h"
#include "platform/Random.h"
#include "core/Play_records.h"
#include "symbols/Legacy_symbol_sets.h"
#include "symbols/Scaled_zoom.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"
#include "core/Symbol_editor_state.h"
#include "render/Draw_layers.h"
#include "state/Drag_state.h"
#include "view/Map_commands.h"
#include "view/Menus.h"
#include "render/Renderer.h"
#include "state/View_state.h"
#include "state/Tool_state.h"
#include "render/Unit_stacks.h"
#include "view/Game_commands.h"
#include "view/Unit_drag.h"
#include "view/View_buffers.h"
#include "view/Zoom.h"
#include "symbols/Placed_symbols.h"

namespace QelTest {

// Every owner's globals back to their start values; the program folder is kept.
void ResetProgramState()
{
    ResetAllData();
    ResetDragStateGlobals();
    ResetDrawLayersGlobals();
    ResetGameRecordsGlobals();
    ResetLayerStoreGlobals();
    ResetLegacySymbolSetsGlobals();
    ResetLinkTablesGlobals();
    ResetLineTypeUndoGlobals();
    ResetMapChecksGlobals();
    ResetTileFileGlobals();
    ResetTileSourceGlobals();
    ResetHandOffGlobals();
    ResetLosOverlayGlobals();
    ResetLosRoutinesGlobals();
    ResetMapCommandsGlobals();
    ResetMapFileGlobals();
    ResetMapUndoGlobals();
    ResetMenusGlobals();
    ResetPlayRecordsGlobals();
    ResetPreferencesGlobals();
    ResetProgramFoldersGlobals();
    ResetRandomGlobals();
    ResetRendererGlobals();
    ResetResetAllGlobals();
    ResetScaledZoomGlobals();
    ResetSideFilesGlobals();
    ResetSymbolEditorStateGlobals();
    ResetSymbolSetFilesGlobals();
    ResetSymbolSetsGlobals();
    ResetViewStateGlobals();
    ResetViewBuffersGlobals();
    ResetZoomGlobals();
    ResetToolStateGlobals();
    ResetUnitStacksGlobals();
    ResetGameCommandsGlobals();
    ResetPieceDragGlobals();
    ResetSketchEditingGlobals();
    ResetPlacedSymbolsGlobals();
}

void SetMapSize(int cols, int rows)
{
    MapData.MapCols = cols;
    MapData.MapRows = rows;
    // The location count is the product of the two, e.g. 10 x 10 gives 100; nothing else of the
    // map is touched.
    MapData.MapHexCount = cols * rows;
}

void MakeSmallGame(int units)
{
    SetMapSize(10, 10);
    MapData.MapLoaded = 1;
    GameData.GameActive = 1;
    GameData.CurrentTurn = 1;
    // The game gets exactly one player, since the resize cuts a longer list left from before.
    PlayerList.resize(1);
    for (int i = 0; i < units; ++i) {
        // The answer of NewObject is used as the index into GameObjects; unit i stands at location
        // i + 1, so three units stand at 1, 2 and 3.
        const int o = NewObject(1);
        GameObjects[static_cast<std::size_t>(o)].location = i + 1;
    }
    // The rebuild runs after all the units are placed, so the on-map objects follow the locations
    // just set.
    RebuildOnMapObjects();
}

}  // namespace QelTest
