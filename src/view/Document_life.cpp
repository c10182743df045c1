#include "view/Document_life.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "symbols/Reset_all_data.h"
#include "core/Game_records.h"
#include "los/forms/TLOSForm.h"
#include "mapedit/Line_type_ops.h"
#include "mapedit/Map_undo.h"
#include "core/Sketch_records.h"
#include "mapedit/forms/TDsnPnl_Elevation.h"
#include "mapedit/forms/TDsnPnl_Lines.h"
#include "mapedit/forms/TDsnPnl_PlaceSyms.h"
#include "mapedit/forms/TDsnPnl_RndTer.h"
#include "mapedit/forms/TDsnPnl_Sketch.h"
#include "mapedit/forms/TDsnPnl_Text.h"
#include "mapedit/forms/TDsnPnl_XItems.h"
#include "mapedit/forms/TMAPQuickLayer.h"
#include "mapedit/forms/TMAPVerifyElevations.h"
#include "play/forms/TDsnPnl_Combat.h"
#include "play/forms/TDsnPnl_MoveUnits.h"
#include "play/forms/TDsnPnl_PlaceCards.h"
#include "game/forms/TDsnPnl_PlaceUnits.h"
#include "play/forms/TGMELocSelUnits.h"
#include "play/forms/TGMEMoveCards.h"
#include "play/forms/TGMESelectCombatUnits.h"
#include "play/forms/TGMESelectObjects.h"
#include "symedit/forms/TDsnPnl_Symbols.h"
#include "state/Edition.h"
#include "state/Tool_state.h"
#include "state/View_state.h"
#include "state/Window_notify.h"
#include "view/Design_tools.h"
#include "view/Game_commands.h"
#include "render/General_graphics.h"
#include "view/Map_commands.h"
#include "view/Menus.h"
#include "view/mapmain.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>

namespace {

// The tool windows that show a part of the open document (its layers, its pieces, a panel's
// choices from it). None of them outlives the document.
void HideDocumentWindows(TMainForm* form)
{
    QWidget* windows[] = {DsnPnl_PlaceSyms,  DsnPnl_Lines,      DsnPnl_Text,          DsnPnl_Elevation,
                          DsnPnl_Sketch,     DsnPnl_RndTer,     DsnPnl_XItems,        MAPQuickLayer,
                          MAPVerifyElevations, DsnPnl_PlaceUnits, DsnPnl_MoveUnits,   DsnPnl_PlaceCards,
                          DsnPnl_Combat,     GMELocSelUnits,    GMESelectObjects,     GMESelectCombatUnits,
                          GMEMoveCards,      LOSForm};
    for (QWidget* w : windows)
        if (w && !w->isHidden()) w->hide();
    HideSidePanel(form);
}

// What every change of the open document starts afresh: the undo stores with their snapshot
// files, the tool mode with its pending entries and picks, the zoom mode, the read-outs and the
// windows showing the document.
void ResetDocumentTools(TMainForm* form)
{
    RemoveUndoSnapshots();
    MapData.MapUndoList.clear();
    GameData.GameUndoStack.clear();
    GameData.UndoDisplayStates.clear();
    ResetLineTypeUndoGlobals();
    UpdateUndoButton(QString());

    DesignMode = ToolPieces;
    PrevDesignMode = ToolPieces;
    CurrentLayer = -1;
    CurrentLineType = 0;
    LineTypeChosen = 0;
    PendingHexLine.assign(1, HexLine_struct{});
    PendingHexSide.assign(1, HexSide_struct{});
    CycleLastSymbol = -1;
    CycleLastHex = -1;
    HoverSideHex = -1;
    HoverSideBit = 0;
    HoverBoxKey = -1;
    CropCorners.clear();
    CropMapName.clear();
    LosSpotterHex = -1;
    LosTargetHex = -1;
    MapVec.SketchDragHandle = 0;
    MapVec.SelectedSketchObject = -1;
    ZoomLocked = 0;
    ZoomByLevel = 0;
    // A combat of the document before is over: its lists name objects of that document.
    ResetCombatPanel(DsnPnl_Combat, {});
    SetSingleHexHighlight(-1, 0x00FF00);

    if (!form) return;
    HideDocumentWindows(form);
    ClearLocationUnits(form);
    if (form->MHI_Hex) form->MHI_Hex->setText(QStringLiteral("LOC:-"));
    if (form->MapElv) form->MapElv->setText(QString());
    // What the location under the pointer held belongs to the document before.
    if (form->TerMemo) form->TerMemo->clear();
}

// The open map's name and saved state.
void NameMapDocument(const MapDocumentName& name)
{
    MapFileName = name.file;
    MapModified = name.modified;
    MapNeedsName = 0;
    LegacyMapSourceFile = name.convertedFrom;
    LegacyConversionPending = name.convertedFrom.isEmpty() ? 0 : 1;
}

}  // namespace

void MapReplacesDocument(TMainForm* form, const MapDocumentName& name, MapOpening opening)
{
    NameMapDocument(name);
    // An unattended tile build (the composer's BUILD hand-off) shows nothing of the maps it opens.
    if (!(Edition == EditionTileMap && BuilderHandOffCommand == HandOffBuild)) {
        ResetDocumentTools(form);
        SetDocumentState(form, 1);
        SetProgramMode(form, MapCreationMode);
    }
    switch (opening) {
    case MapOpening::Command:
        AddRecentFile(form, name.convertedFrom.isEmpty() ? name.file : name.convertedFrom);
        if (form) SetMapOnlyCommands(form, 1);
        RefreshMap(form);
        break;
    case MapOpening::TileCommand:
        AddRecentFile(form, name.file);
        RefreshMap(form);
        if (form) SetMapOnlyCommands(form, 2);
        break;
    case MapOpening::NewMap:
    case MapOpening::Tool:
    case MapOpening::GameCreation:
        break;
    }
}

void GameReplacesDocument(TMainForm* form)
{
    // The game's map was just read from its file under its own name: nothing of it is unsaved,
    // whatever the map open before had.
    NameMapDocument({MapFileName, 0, QString()});
    ResetDocumentTools(form);
    GameData.GameActive = 1;
    GameData.ReplayRunning = 0;
    SetDocumentState(form, 1);
    SetProgramMode(form, GameData.CurrentTurn > 0 ? GamePlayMode : GameCreationMode);
    ShowCurrentTurn(form);
}

void LeaveNothingOpen(TMainForm* form)
{
    ResetAllData();
    NameMapDocument({});
    ResetDocumentTools(form);
    // The symbol editor showed a set of the document.
    if (DsnPnl_Symbols) DsnPnl_Symbols->ShowNoDocument();
    if (!form) return;
    SetDocumentState(form, 0);
    SetProgramMode(form, NoProgramMode);
    for (const char* zoom : {"QZmP", "QZmM"}) SetCommandEnabled(form, QLatin1String(zoom), false);
    // Nothing is left to save.
    for (char group : {'S', 'A'})
        for (const QString& name : MenuItemsOfGroup(group)) SetCommandEnabled(form, name, false);
    form->StatusBar->setText(QString());
    UpdateMainCaption(form);
}
