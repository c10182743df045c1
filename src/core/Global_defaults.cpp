#include "core/Global_defaults.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "core/Game_records.h"
#include "state/Los_overlay.h"
#include "platform/Paths.h"
#include "platform/Sound.h"
#include "core/Symbol_set_records.h"
#include "core/Symbol_editor_state.h"
#include "state/Tool_state.h"
#include "state/View_state.h"
#include "core/Sketch_records.h"

#include <QListWidget>

#include <cmath>

void InitGlobalDefaults()
{
    // the open map and the open game
    TileComposerOpen = 0;
    GameData.GameActive = 0;
    GameData.GameFileName.clear();
    UseMapSheets = 1;
    PrefSaveMapPosition = 1;
    ElevLinkFileName.clear();
    TerrainSetFileName.clear();
    UnitSetFileName.clear();
    BuilderHandOffCommand = HandOffNone;
    CurUnitSet = 0;
    MapModified = 0;
    MapData.MapLoaded = 0;
    PendingHexLine.assign(1, HexLine_struct{});
    PendingHexSide.assign(1, HexSide_struct{});
    ClearMapLayers();   // frees the layers' pictures and sketch objects with them
    MapData.MapUndoList.clear();
    GameObjects.clear();
    GameData.GameUndoStack.clear();
    CardDisplayRules.assign(1, card_display_rule_struct{1, 5, 10});

    // the view and the tools
    CurrentElevation = 0;
    ElevationDisplayFlag = 0;
    DesignMode = ToolPieces;
    TextDrawingOn = 1;
    CurrentTerrainSymbol = 0;
    CurrentLineType = 0;
    LineTypeChosen = 0;
    MissingSheetFlag = 0;
    KeepLayerOrder = 0;
    RandomizeSymbolChoice = 0;
    AddSymbolsToLocation = 1;
    AllowDuplicateSymbols = 0;

    // the symbol editor; its secondary colour starts as the see-through colour
    SymTransparentColor = 65280;
    ResetSymbolEditorStateGlobals();

    // the sketch handles, option and colours
    SketchHandleSize = 8;
    MapVec.SketchOption = 0;
    SketchColours = {255, 16711680};

    // the line-of-sight overlay
    LosLineShown = 0;
}

bool PlayProgramSound(const QString& file, int mode)
{
    QString path = file;
    if (path.isEmpty() || !LocalFileExists(path)) {
        path = ProgramFolder + QStringLiteral("Sounds\\") + ExtractFileName(file);
        if (ExtractFileName(file).isEmpty() || !LocalFileExists(path)) return false;
    }
    if (mode < 1 || mode > 3) return false;
    // The platform player is asynchronous; a synchronous request starts the same playback. Mode 3
    // leaves a sound that is playing alone and starts nothing.
    return PlayWaveFile(ToLocalPath(path), mode == 3);
}

double RoundAtThreshold(double x, double t)
{
    const double whole = std::trunc(x);
    const double frac = x - whole;
    return frac >= t ? whole + 1.0 : whole;
}

int RoundHalfUp(double x) { return static_cast<int>(RoundAtThreshold(x, 0.5)); }

bool AnyItemChecked(const QListWidget* checkList)
{
    if (!checkList) return false;
    for (int i = 0; i < checkList->count(); ++i)
        if (checkList->item(i)->checkState() == Qt::Checked) return true;
    return false;
}
