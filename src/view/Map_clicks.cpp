/*
 * Handles the map window's mouse events and switches the design tools. A press turns the pointer
 * position into a location and dispatches on DesignMode. The left button goes through two passes,
 * the second reading the mode as the first left it. The right button prepares the map or game
 * pop-up according to ProgramMode. A pointer move draws the hover box, moves a piece drag, paints
 * elevation while the left button is held, and fills the location, elevation, symbol, line, text
 * and unit read-outs. SetDesignMode hides open tool panels and docks and prepares the new tool's
 * panel; ClearDesignMode returns to the pieces tool. The handlers share globals such as PressHex,
 * ButtonHeld, MouseX/MouseY, CropCorners and DesignMode.
 */
#include "view/Map_clicks.h"

#include "core/Layer_store.h"
#include "core/Location_items.h"
#include "mapedit/Map_undo.h"
#include "game/Game_placing.h"
#include "mapedit/forms/TDsnPnl_Elevation.h"
#include "mapedit/forms/TDsnPnl_Lines.h"
#include "mapedit/forms/TDsnPnl_PlaceSyms.h"
#include "mapedit/forms/TDsnPnl_RndTer.h"
#include "mapedit/forms/TDsnPnl_Sketch.h"
#include "mapedit/forms/TDsnPnl_Text.h"
#include "mapedit/forms/TDsnPnl_XItems.h"
#include "mapstruct/Map_resize.h"
#include "mapedit/forms/TMAPQuickLayer.h"
#include "los/forms/TLOSForm.h"
#include "mapstruct/Map_sheets.h"
#include "mapstruct/forms/TMAPGetCroppedName.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "play/forms/TDsnPnl_Combat.h"
#include "play/forms/TDsnPnl_MoveUnits.h"
#include "play/forms/TDsnPnl_PlaceCards.h"
#include "view/Play_commands.h"
#include "game/forms/TDsnPnl_PlaceUnits.h"
#include "play/forms/TGMELocSelUnits.h"
#include "play/forms/TGMESelectCombatUnits.h"
#include "play/forms/TGMESelectObjects.h"
#include "play/Unit_moving.h"
#include "play/Unit_placing.h"
#include "core/Play_records.h"
#include "symbols/Placed_symbols.h"
#include "symbols/Symbol_sets.h"
#include "core/Symbol_editor_state.h"
#include "core/Game_records.h"
#include "symedit/forms/TDsnPnl_Symbols.h"
#include "controls/TSymImageBox.h"
#include "view/Combat_commands.h"
#include "view/Design_tools.h"
#include "view/Game_commands.h"
#include "view/Unit_drag.h"
#include "render/General_graphics.h"
#include "view/Map_commands.h"
#include "view/Map_design_clicks.h"
#include "view/Map_feedback.h"
#include "render/Renderer.h"
#include "view/Sketch_mouse.h"
#include "state/Tool_state.h"
#include "state/View_state.h"
#include "state/Window_notify.h"
#include "view/Zoom.h"
#include "view/mapmain.h"

#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

// Valid locations run from 0 to MapHexCount - 1; the handlers check this before writing to any
// per-location array.
bool OnMap(int location) { return location >= 0 && location < MapData.MapHexCount; }

// The kind of items a remove tool clears (1 symbols, 2 hex lines, 3 hex sides, 4 text).
int RemovedItemKind(int mode) { return mode == ToolRemoveText ? 4 : mode - ToolRemoveSymbols + 1; }

// Names come from the first terrain symbol set only. An empty set list or an index outside that
// set gives an empty string.
QString TerrainName(int symbol)
{
    if (TerrainSymbolSets.empty() || symbol < 0 || static_cast<std::size_t>(symbol) >= TerrainSymbolSets[0].Symbols.size())
        return QString();
    return TerrainSymbolSets[0].Symbols[static_cast<std::size_t>(symbol)].Name;
}

// Answers the current layer only when its slot is valid and it is an elevation layer, otherwise
// null. The elevation tools do nothing without it.
layer_struct* CurrentElevationLayer()
{
    if (!IsValidLayerSlot(CurrentLayer)) return nullptr;
    layer_struct& l = MapLayers[static_cast<std::size_t>(CurrentLayer)];
    return l.LayerType == LayerElevation ? &l : nullptr;
}

// The current layer's elevation at the location := CurrentElevation (an elevation layer only).
bool SetCurrentElevationAt(int location)
{
    // Nothing is written when there is no elevation layer, the location is off the map, or the
    // layer's elevation array does not reach the location. A write sets MapModified.
    layer_struct* l = CurrentElevationLayer();
    if (!l || !OnMap(location) || static_cast<std::size_t>(location) >= l->HexElevations.size()) return false;
    l->HexElevations[static_cast<std::size_t>(location)] = CurrentElevation;
    MapModified = 1;
    return true;
}

// The crop tool takes two clicks. The first location becomes the upper-left corner, and the status
// bar asks for the second while naming the first corner's row and column parity. Example: location
// 25 on a 10-column map is row 2, column 5, giving "ER - OC". The second click snaps the first
// corner, draws a hatched box between the corners, asks for a name and crops.
void CropPress(TMainForm* form, int location)
{
    if (!OnMap(location)) return;
    CropCorners.push_back(location);
    RefreshMap(form);
    if (CropCorners.size() == 1) {
        const int row = location / MapData.MapCols, col = location % MapData.MapCols;
        form->StatusBar->setText(QStringLiteral("Select lower right corner of map to crop ") +
                                 (row % 2 != 0 ? QStringLiteral("OR -") : QStringLiteral("ER -")) +
                                 (col % 2 != 0 ? QStringLiteral(" OC") : QStringLiteral(" EC")));
        return;
    }
    // The first corner is snapped by AlignCropCornerHex before the box is drawn, so both the box
    // and the crop use the adjusted corner.
    CropCorners[0] = AlignCropCornerHex(CropCorners[0]);
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GetHexScreenPos(CropCorners[0], x1, y1, true);
    GetHexScreenPos(CropCorners[1], x2, y2, true);
    if (MapWinBitmap) {
        // The box is drawn straight onto MapWinBitmap, not MapBuffer, so the next BlitMapBuffer
        // copy overwrites it.
        TCanvas* c = MapWinBitmap->Canvas();
        c->Pen.Color = clBlack;
        c->Pen.Width = 2;
        c->Pen.Style = psSolid;
        c->Pen.Mode = pmCopy;
        c->Brush.Color = clBlack;
        c->Brush.Style = bsBDiagonal;
        c->Rectangle(x1, y1, x2, y2);
        // The brush style and pen width are put back so later drawing on this canvas is not
        // hatched or thick.
        c->Brush.Style = bsSolid;
        c->Pen.Width = 1;
        form->MapWin->update();
    }
    // A box the crop refuses (too small, a name that names a folder, an existing file kept)
    // keeps the tool for the next two clicks.
    bool cropped = false;
    {
        TMAPGetCroppedName dialog(form);
        // The dialog lives in this block and is destroyed here. Only a result of 1 attempts the
        // crop, with CropMapName.
        if (Dialogs::ShowModal(&dialog) == 1) cropped = CropMapToSelection(CropCorners, CropMapName);
    }
    DesignMode = cropped ? ToolPieces : ToolCrop;
    // The corners are cleared either way, so after a refused crop the next click is again a first
    // corner.
    CropCorners.clear();
    if (cropped) {
        // A successful crop saves the map and refreshes everything, not just the map window.
        SaveMap(form);
        RefreshAll(form);
    } else {
        RefreshMap(form);
    }
}

// The memo line of the sketch object under the pointer in the pick tool.
void VectorReadOut(TMainForm* form, int x, int y)
{
    // A pixel in the sketch hit picture, read at buffer coordinates, is taken as 1000 plus a layer
    // object index. 0xFFFFFFFF and values below 1000 are skipped. Example: a pixel of 1003 reports
    // "Vector: 3". The kind comes from VecKind 0 to 3; any other kind, a layer that is not an
    // object layer, or an index out of range prints " ?".
    TBitmap* const hits = SketchHitPicture();
    if (!hits) return;
    const TColor v = hits->Canvas()->Pixel(x + BufferOffsetX, y + BufferOffsetY);
    if (v == 0xFFFFFFFFu || v < 1000) return;
    const int i = static_cast<int>(v - 1000);
    QString kind = QStringLiteral(" ?");
    if (IsValidLayerSlot(CurrentLayer)) {
        const auto& objects = MapLayers[static_cast<std::size_t>(CurrentLayer)].LayerObjects;
        if (MapLayers[static_cast<std::size_t>(CurrentLayer)].LayerType == LayerObjects && i >= 0 &&
            static_cast<std::size_t>(i) < objects.size()) {
            static const char* const names[] = {" Line", " Rectangle", " Ellipse", " Text"};
            const int k = objects[static_cast<std::size_t>(i)].VecKind;
            if (k >= 0 && k <= 3) kind = QLatin1String(names[k]);
        }
    }
    form->TerMemo->appendPlainText(QStringLiteral("Vector: ") + QString::number(i) + kind);
}

}  // namespace

// Moves a tool panel into the main window's dock panel the first time it is needed; a panel
// already parented there is left alone. A QDockWidget is first removed from the main window's dock
// area, set not floating and given only a close box.
void DockIntoSidePanel(TMainForm* form, QWidget* panel)
{
    if (!form || !panel || !form->DockPanel) return;
    if (panel->parentWidget() != form->DockPanel) {
        if (auto* dock = qobject_cast<QDockWidget*>(panel)) {
            if (dock->parentWidget() == form) form->removeDockWidget(dock);
            dock->setFloating(false);
            dock->setFeatures(QDockWidget::DockWidgetClosable);
            // The dock's title bar names the panel (with its close box): the panel's own title
            // label would say it a second time.
            if (auto* title = dock->findChild<QLabel*>(QStringLiteral("DsnLbl"))) title->hide();
        }
        panel->setParent(form->DockPanel);
        form->DockPanel->layout()->addWidget(panel);
    }
}

// Hides every open design panel, asking the symbol editor to save its active symbol first, then
// shows the new mode's panel. The two symbol-editing modes are handled separately: the editor
// window shows on its own, the layers window opens with 3, the side panel hides and DesignMode is
// not set here.
void SetDesignMode(TMainForm* form, int mode, int location)
{
    if (!form) return;
    QWidget* hidden[] = {DsnPnl_Elevation, DsnPnl_Lines, DsnPnl_Text,  DsnPnl_PlaceSyms, DsnPnl_Sketch,
                         DsnPnl_RndTer,    DsnPnl_XItems, DsnPnl_Symbols, DsnPnl_PlaceUnits};
    for (QWidget* p : hidden) {
        if (!p || p->isHidden()) continue;
        if (p == DsnPnl_Symbols) DsnPnl_Symbols->ConfirmSaveActiveSymbol();
        p->hide();
    }

    if (mode == ToolEditTerrainSymbols || mode == ToolEditUnitSymbols) {
        if (DsnPnl_Symbols) DsnPnl_Symbols->imgXClr->Fill(SymTransparentColor);
        SymbolEditKind = SymbolEditorKind(mode);
        if (DsnPnl_Symbols) {
            DsnPnl_Symbols->show();
            DsnPnl_Symbols->raise();
            DsnPnl_Symbols->activateWindow();
        }
        ShowLayersWindow(form, 3);
        HideSidePanel(form);
        return;
    }

    // Each remaining tool maps to at most one panel. refreshLayers marks the tools whose layer
    // list is shown, with 2, once the panel is up.
    QWidget* panel = nullptr;
    bool refreshLayers = false;
    if (mode == ToolPlaceSymbols) {
        panel = DsnPnl_PlaceSyms;
        refreshLayers = true;
    } else if (mode == ToolText) {
        panel = DsnPnl_Text;
        refreshLayers = true;
    } else if (mode == ToolHexLines || mode == ToolHexSides) {
        panel = DsnPnl_Lines;
        refreshLayers = true;
    } else if (mode == ToolElevation) {
        panel = DsnPnl_Elevation;
        refreshLayers = true;
    } else if (mode == ToolRandomSymbols) {
        panel = DsnPnl_RndTer;
    } else if (mode == ToolPlaceUnits) {
        panel = DsnPnl_PlaceUnits;
    } else if (mode == ToolPlaceCards) {
        panel = DsnPnl_PlaceCards;
    } else if (mode == ToolMoveUnits) {
        panel = DsnPnl_MoveUnits;
    } else if (mode == ToolPickAttackers) {
        panel = DsnPnl_Combat;
    } else if (IsRemoveItemsTool(mode)) {
        panel = DsnPnl_XItems;
        refreshLayers = true;
    } else if (IsSketchPanelTool(mode)) {
        panel = DsnPnl_Sketch;
        refreshLayers = true;
    }
    if (panel) {
        DockIntoSidePanel(form, panel);
        // The place-symbols, text and sketch panels and the structured move are prepared before
        // the panel shows. The place-units, place-cards and move-units panels are initialised
        // after it shows.
        if (mode == ToolPlaceSymbols && DsnPnl_PlaceSyms) DsnPnl_PlaceSyms->ActivatePlaceSymsPanel();
        else if (mode == ToolText) SetupTextPanel();
        else if (IsSketchPanelTool(mode) && DsnPnl_Sketch) DsnPnl_Sketch->SetupSketchPanel();
        else if (mode == ToolMoveUnits) BeginStructuredMove(location);   // every unit offered there starts selected
        panel->show();
        if (mode == ToolPlaceUnits) InitPlaceUnitsPanel(DsnPnl_PlaceUnits);
        if (mode == ToolPlaceCards) InitPlaceCardsPanel(DsnPnl_PlaceCards);
        if (mode == ToolMoveUnits) InitMoveUnitsPanel(DsnPnl_MoveUnits, location);
        // The location's units window opens for the place-units tool only when a location was
        // given, and for the move tool every time.
        if ((mode == ToolPlaceUnits && location > -1) || mode == ToolMoveUnits) {
            ShowUnitsAtLocation(GMELocSelUnits, location);
            if (GMELocSelUnits) GMELocSelUnits->show();
        }
        UpdateHotLayerLabel(form);   // the panel names the layer it edits from the start
    }
    if (refreshLayers) ShowLayersWindow(form, 2);
    // DesignMode is set and the side panel shown even for modes with no panel, such as zoom by
    // click.
    DesignMode = mode;
    if (mode == ToolElevation) ElevationPanelShown(form);   // the panel's "Fill Mode" box picks 10 or 11
    ShowSidePanel(form);
}

// Returns to the pieces tool. It closes the combat-units picker and the layer list, hides the side
// panel, clears the current layer and the single highlight, empties the status text, and releases
// the zoom lock and zoom-by-level.
void ClearDesignMode(TMainForm* form)
{
    if (GMESelectCombatUnits && GMESelectCombatUnits->isVisible()) GMESelectCombatUnits->hide();
    // The layer list follows the tool: it lists the layers the tool edits, and goes with it.
    if (MAPQuickLayer && MAPQuickLayer->isVisible()) MAPQuickLayer->hide();
    HideSidePanel(form);
    CurrentLayer = -1;
    SetSingleHexHighlight(-1, 0x00FF00);
    DesignMode = ToolPieces;
    RefreshMap(form);
    if (form) form->StatusBar->setText(QString());
    ZoomLocked = 0;
    ZoomByLevel = 0;
    UpdateZoomControls(form);
}

void RedrawAfterHexChange(TMainForm* form, int location, int second)
{
    // Redraws one location, or two when second is not negative.
    std::vector<int> locations{location};
    if (second >= 0) locations.push_back(second);
    RefreshMapLocations(form, locations);
}

void StructuredMovePress(TMainForm* form, int location)
{
    // Carries out one structured-move step at the clicked location. ReopenSelection shows the
    // location's units window again with its checks refreshed. Moved hides that window and points
    // the move panel at StructuredMoveHex. The map is redrawn in every case.
    switch (StructuredMoveStep(location)) {
    case MoveStepResult::ReopenSelection:
        if (GMELocSelUnits) GMELocSelUnits->show();
        RefreshMoveChecks(DsnPnl_MoveUnits);
        break;
    case MoveStepResult::Moved:
        if (GMELocSelUnits) GMELocSelUnits->hide();
        // The panel names the location the units now stand at and lists what may move on from it.
        if (DsnPnl_MoveUnits) {
            DsnPnl_MoveUnits->Location = StructuredMoveHex;
            RefreshMovableUnits(DsnPnl_MoveUnits);
        }
        break;
    case MoveStepResult::Nothing: break;
    }
    RefreshMap(form);
}

// ---- the map window's mouse events ---------------------------------------------------------------

void TMainForm::MapWinMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int X, int Y)
{
    // Nothing reacts before a map is loaded.
    if (!MapData.MapLoaded) return;
    // The location comes from MouseX/MouseY, the position stored by the last move event, not from
    // the press point X, Y; the press point is stored separately.
    const int location = PixelToHex(MouseX, MouseY);
    PressHex = location;
    // The move handler paints elevation only while ButtonHeld is 1, so a right or middle press
    // never paints.
    if (button == Qt::LeftButton) ButtonHeld = 1;   // only the left button paints while held
    PressX = X;
    PressY = Y;
    const std::vector<std::int32_t> objects = ObjectsAtPoint(AnyObjectKind, X, Y);
    (void)objects;   // the game pop-up counts them when it is prepared

    // A button other than left or right only records the press location and point.
    if (button == Qt::LeftButton) {
        MapWinLeftPress(location, X, Y);
        return;
    }
    if (button == Qt::RightButton) MapWinRightPress(location, X, Y);
}

void TMainForm::MapWinLeftPress(int location, int X, int Y)
{
    // First pass: the modes up to 41.
    switch (DesignMode) {
    // The pieces tool returns at once, so the second pass never sees it.
    case ToolPieces: GamePiecePress(this, location, X, Y); return;
    case ToolPlaceSymbols: {
        // The erase box is read before the press, and with erase checked the handler returns here.
        // The line and side tools below do the same.
        const bool erase = DsnPnl_PlaceSyms && DsnPnl_PlaceSyms->EraseCB->isChecked();
        SymbolToolPress(this, location);
        if (erase) return;
        break;
    }
    case ToolFillSymbols: FillSymbolArea(this, location); break;
    case ToolText:
        // The clicked location goes to the text panel, and the mode is set again with no location,
        // which runs the panel set-up once more.
        if (OnMap(location)) {
            SetTextPanelLocation(location);
            SetDesignMode(this, ToolText, -1);
        }
        break;
    case ToolHexLines: {
        const bool erase = LinesPanelEraseChecked();
        HexLineToolPress(this, location);
        if (erase) return;
        break;
    }
    case ToolHexSides: {
        const bool erase = LinesPanelEraseChecked();
        HexSideToolPress(this);
        if (erase) return;
        break;
    }
    case ToolZoomByClick: ZoomByClickPress(this, location); break;
    // Each click opens and pushes its own undo step before writing one location. A click off the
    // map or with no elevation layer records nothing. Later locations of a drag are written by the
    // move handler without a new step.
    case ToolElevation:
        if (OnMap(location) && CurrentElevationLayer()) {
            BeginUndoStep(UndoKindNone, QStringLiteral("Map elevation change"));
            UndoOperation(MapUndoOp::Push);
            SetCurrentElevationAt(location);
            RedrawAfterHexChange(this, location, -1);
        }
        break;
    case ToolFillElevation: FillElevationArea(this, location); break;
    case ToolRandomSymbols:
        // The cycled symbol is stored even when negative; only a non-negative one renames the
        // panel's button.
        CurrentTerrainSymbol = CycleHexSymbol(location, CurrentTerrainSymbol);
        if (CurrentTerrainSymbol >= 0 && DsnPnl_RndTer) DsnPnl_RndTer->RndSymRB->setText(TerrainName(CurrentTerrainSymbol));
        break;
    case ToolPlaceUnits:
        // The unit list and the map are redrawn only when units were actually placed.
        if (PlaceSelectedUnits(location)) {
            RefreshPlaceUnitsList(DsnPnl_PlaceUnits);
            RefreshMap(this);
        }
        break;
    case ToolMoveUnits: StructuredMovePress(this, location); break;
    case ToolPlaceCards: PlaceCardsMapPress(this, location, X, Y); break;
    case ToolPickAttackers: case ToolPickDefenders: case ToolMoveAttackers: case ToolMoveDefenders:
        CombatMapPress(this, DesignMode, location);
        break;
    // Point-to-point line of sight takes two clicks. The first stores the spotter and switches to
    // the target tool; the second stores the target and opens the check.
    case ToolLosSpotter:
        LosSpotterHex = location;
        StatusBar->setText(QStringLiteral("Point to Point LOS: Select second point map location"));
        DesignMode = ToolLosTarget;
        break;
    case ToolLosTarget:
        LosTargetHex = location;
        OpenLosCheck(this, LosSpotterHex, LosTargetHex);
        break;
    default: break;
    }

    // Second pass: by the mode as it is now (zoom by click may have restored one of these).
    switch (DesignMode) {
    // The remove tools clear their kind of item at the clicked map location and redraw the map.
    case ToolRemoveSymbols: case ToolRemoveHexLines: case ToolRemoveHexSides: case ToolRemoveText:
        if (OnMap(location)) {
            ClearHexItems(this, RemovedItemKind(DesignMode), location, true);
            RefreshMap(this);
        }
        break;
    case ToolSketchLine: case ToolSketchRectangle: case ToolSketchEllipse: case ToolSketchText: case ToolSketchPick:
        SketchPress(this, DesignMode, X, Y);
        break;
    // Like the location, the grabbed colour uses the position from the last move event.
    case ToolSketchGrabColour: SketchPickColour(this, Qt::LeftButton, MouseX, MouseY); break;
    case ToolCrop: CropPress(this, location); break;
    case ToolEditTerrainSymbols: {
        // Cycling starts from the symbol being edited; a negative answer leaves the editor alone.
        const int sym = CycleHexSymbol(location, SymEditSymbol);
        // The symbol being edited stays open as it is: reopening it would drop the drawing.
        if (sym > -1 && sym != SymEditSymbol && DsnPnl_Symbols) {
            // The drawing under way is offered for saving before another symbol replaces it.
            DsnPnl_Symbols->ConfirmSaveActiveSymbol();
            DsnPnl_Symbols->SelectSymbolInList(sym);
            DsnPnl_Symbols->OpenSymbolInEditor(sym);
        }
        break;
    }
    default: break;
    }
}

void TMainForm::MapWinRightPress(int location, int X, int Y)
{
    // A right press ends held-button painting and closes the select-objects window before anything
    // else.
    ButtonHeld = 0;
    if (GMESelectObjects && GMESelectObjects->isVisible()) GMESelectObjects->close();
    if (DesignMode == ToolSketchGrabColour) {
        SketchPickColour(this, Qt::RightButton, MouseX, MouseY);
        return;
    }
    const bool symbolTool = DesignMode == ToolPlaceSymbols;
    // The two symbol-tool items are shown only while the place-symbols tool is active.
    if (QAction* a = Item(QStringLiteral("ClearLastEntered"))) a->setVisible(symbolTool);
    if (QAction* a = Item(QStringLiteral("Symbols1"))) a->setVisible(symbolTool);
    if (QAction* a = Item(QStringLiteral("ClearCurrentLayer1"))) {
        // ClearCurrentLayer1 is disabled when there is no valid current layer and enabled for the
        // four per-location layer kinds. For any other kind its enabled state stays as it was.
        if (!IsValidLayerSlot(CurrentLayer)) {
            a->setEnabled(false);
        } else {
            // The kinds that hold items per location, which the item clears.
            const LayerKind kind = MapLayers[static_cast<std::size_t>(CurrentLayer)].LayerType;
            if (kind == LayerSymbols || kind == LayerHexLines || kind == LayerHexSides || kind == LayerText)
                a->setEnabled(true);
        }
    }
    // SelectedHex is set before the pop-up, so its items act on the right-clicked location; Move
    // Units To uses it.
    MapData.SelectedHex = location;
    LastPopupPoint = MapWin->mapToGlobal(QPoint(X, Y));
    LastPopup = nullptr;
    // Map Creation shows the map pop-up. Game modes first prepare the game pop-up at the press
    // point. Any other mode shows none. With PopupMenus off, the game pop-up is still prepared but
    // not shown.
    if (ProgramMode == MapCreationMode) {
        LastPopup = mapMainPop;
    } else if (IsGameProgramMode(ProgramMode)) {
        PrepareGamePopup(this, X, Y);
        LastPopup = gmeMainPop;
    }
    if (LastPopup && PopupMenus) LastPopup->popup(LastPopupPoint);
}

void TMainForm::MapWinMouseMove(Qt::KeyboardModifiers, int X, int Y)
{
    if (!MapData.MapLoaded) return;
    // Every move stores the pointer, which the press handler later reads as its location, then
    // moves any piece drag and draws the hover box. A sketch tool that takes the move ends the
    // handler.
    MouseX = X;
    MouseY = Y;
    const int location = PixelToHex(X, Y);
    GamePiecesDragMove(this, X, Y);
    DrawHoverBox(this, X, Y, location, 1);
    if (IsSketchPointerTool(DesignMode) && SketchPointerMove(this, X, Y)) return;

    // Painting elevation by dragging works as follows. While the left button is held, each new map
    // location under the pointer takes CurrentElevation once. PressHex tracks the last painted
    // location, so moving within one location writes nothing more.
    if (location != PressHex && OnMap(location) && ButtonHeld == 1 && DesignMode == ToolElevation) {
        PressHex = location;
        if (SetCurrentElevationAt(location)) RedrawAfterHexChange(this, location, -1);
    }
    if (!OnMap(location)) return;   // outside the map the read-outs keep their last text
    ShowReadOuts(location);
    // The pick tool adds the sketch object read-out after the location read-outs, and the
    // hex-sides tool updates its hovered side.
    if (DesignMode == ToolSketchPick) VectorReadOut(this, X, Y);
    if (DesignMode == ToolHexSides) UpdateHoverSide(this, X, Y);
}

void TMainForm::ShowReadOutsUnderPointer()
{
    // Read-outs for the location under the last stored pointer position; off the map nothing
    // changes.
    if (!MapData.MapLoaded) return;
    const int location = PixelToHex(MouseX, MouseY);
    if (OnMap(location)) ShowReadOuts(location);
}

void TMainForm::ShowReadOuts(int location)
{
    TerMemo->clear();
    // The location line shows number, label and column,row. Example: location 23 on a 10-column
    // map shows "(3,2)".
    const int col = location % MapData.MapCols, row = location / MapData.MapCols;
    QString t = QStringLiteral("LOC: (") + QString::number(location) + QStringLiteral(") ") + GetHexLabel(location) +
                QStringLiteral("  (") + QString::number(col) + QLatin1Char(',') + QString::number(row) + QLatin1Char(')');
    if (DesignMode == ToolFillSymbols) {
        // The fill-symbols tool adds the location's pattern number, which is 0 when the array does
        // not reach the location.
        const int n = static_cast<std::size_t>(location) < HexGroupNumbers.size()
                          ? HexGroupNumbers[static_cast<std::size_t>(location)] : 0;
        t += QStringLiteral(" Sym Pattern: ") + QString::number(n);
    }
    MHI_Hex->setText(t);
    const int e = GetHexElevation(location);
    // An elevation of 63000 or more is shown as "-".
    MapElv->setText(e >= 63000 ? QStringLiteral("ELEV: -") : QStringLiteral("ELEV: ") + QString::number(e));
    std::vector<int> symbols;
    std::vector<QString> names;
    TerMemo->appendPlainText(QStringLiteral("SYMS: ") + DescribeHexSymbols(-1, location, symbols, names));
    QString s = DescribeHexLines(-1, -1, location);
    // Lines and text are added only when there are any; the unit grid is filled last.
    if (!s.isEmpty()) TerMemo->appendPlainText(QStringLiteral("LINES: ") + s);
    s = DescribeHexText(-1, location);
    if (!s.isEmpty()) TerMemo->appendPlainText(QStringLiteral("TEXT: ") + s);
    ShowLocationUnits(this, location);
}

void TMainForm::MapWinMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int X, int Y)
{
    if (!MapData.MapLoaded) return;
    // Releasing any button ends held-button painting.
    ButtonHeld = 0;
    const int location = PixelToHex(X, Y);
    // A piece drag drops at the release point, and the read-outs are redone for the pointer.
    // Sketch tools do not see this release.
    if (GamePiecesDragActive()) {
        GamePiecesDrop(this, location, X, Y);
        ShowReadOutsUnderPointer();   // the dropped pieces, not what stood there before
        return;
    }
    // The drawing sketch tools finish their shape on release with the button that was let go.
    if (IsSketchDrawTool(DesignMode)) SketchRelease(this, button, X, Y);
}
