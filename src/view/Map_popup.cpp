/*
 * Carries out the map pop-up's edits on the location last pressed (MapData.SelectedHex), the
 * layer-kind toggles and the map utility commands. Edits reach a location's symbols through
 * CurrentSymbolList, which checks the current layer and the location before handing out the list.
 * Each change first records an undo step with TakeUndoStep, then sets MapModified and redraws with
 * RefreshMap. The overlay-symbol command swaps the tool mode, layer, symbol kind and symbol for
 * the length of a modal picker and puts them back afterwards. Crop and resize refuse when MapKind
 * is 3, the tile case, and saving as a tile holds MapKind at 3 only for that save.
 */
#include "view/Map_popup.h"

#include "core/Layer_store.h"
#include "core/Location_items.h"
#include "symbols/Map_checks.h"
#include "core/Map_file.h"
#include "mapedit/Map_undo.h"
#include "core/File_stuff.h"
#include "mapedit/forms/TDsnPnl_PlaceSyms.h"
#include "platform/Dialogs.h"
#include "platform/Message_dialog.h"
#include "platform/Paths.h"
#include "symbols/Placed_symbols.h"
#include "symbols/Symbol_ops.h"
#include "symbols/Symbol_sets.h"
#include "mapstruct/forms/TMAPReSize.h"
#include "mapstruct/forms/TSetUvoSymRotations.h"
#include "mapstruct/forms/TUVOPlotsmith.h"
#include "state/Tool_state.h"
#include "game/forms/TSelectSym.h"
#include "core/Symbol_editor_state.h"
#include "view/Design_tools.h"
#include "view/Map_commands.h"
#include "state/View_state.h"
#include "view/mapmain.h"

#include <QAction>
#include <QLabel>

#include <memory>

namespace {

// The current layer's symbol list at the location; null when there is none.
std::vector<std::int32_t>* CurrentSymbolList(int location)
{
    // An invalid CurrentLayer or a negative location gives null, so callers never index with
    // either.
    if (!IsValidLayerSlot(CurrentLayer) || location < 0) return nullptr;
    layer_struct& l = MapLayers[static_cast<std::size_t>(CurrentLayer)];
    // A location past the layer's lists also gives null: with 40 lists, location 40 or more
    // returns null.
    if (static_cast<std::size_t>(location) >= l.HexSymbolLists.size()) return nullptr;
    return &l.HexSymbolLists[static_cast<std::size_t>(location)];
}

// The step is opened with its caption and pushed before the caller edits. Callers therefore call
// this first and fetch any list pointer again afterwards.
void TakeUndoStep(const char* caption)
{
    BeginUndoStep(UndoKindNone, QLatin1String(caption));
    UndoOperation(MapUndoOp::Push);
}

// Inverts the kind's visibility, then sets the named menu item's check to the new state so the
// menu matches. With no form, only the visibility changes, and the map is still refreshed.
void ToggleLayerKind(TMainForm* form, int kind, const char* item)
{
    const bool on = !IsLayerTypeVisible(kind);
    SetLayerTypeVisible(kind, on);
    if (form)
        if (QAction* a = form->Item(QLatin1String(item))) a->setChecked(on);
    RefreshMap(form);
}

// The symbol that fills locations without base terrain: 96 when it is a base-terrain symbol of
// the terrain set, else the set's "Open"; -1 with neither.
int BaseTerrainFillSymbol()
{
    // With no terrain set there is nothing to fill with, so the result is -1.
    if (TerrainSymbolSets.empty()) return -1;
    const int count = static_cast<int>(TerrainSymbolSets[0].Symbols.size());
    // Symbol 96 is taken only when the first set holds more than 96 symbols and its base-terrain
    // type is nonzero. Otherwise the lowest symbol whose type is 1 wins; types {0, 2, 1, 1} give
    // 2.
    if (96 < count && GetBaseTerrainType(96) != 0) return 96;
    for (int s = 0; s < count; ++s)
        if (GetBaseTerrainType(s) == 1) return s;
    return -1;
}

}  // namespace

// ---- the map pop-up -------------------------------------------------------------------------------

int RemoveLastSymbol(int location)
{
    // Returns 0 only when the location lies outside the lists. An empty list still marks the map
    // modified and returns 1, but takes no undo step.
    std::vector<std::int32_t>* list = CurrentSymbolList(location);
    if (!list) return 0;
    MapModified = 1;
    if (list->empty()) return 1;
    TakeUndoStep("Terrain Change");
    list = CurrentSymbolList(location);   // the snapshot leaves the store as it was
    if (list && !list->empty()) list->pop_back();
    return 1;
}

void ClearLastEnteredClick(TMainForm* form)
{
    // The result is not used: the map is redrawn whether or not a symbol came off.
    RemoveLastSymbol(MapData.SelectedHex);
    RefreshMap(form);
}

void ClearCurrentLayer1Click(TMainForm* form)
{
    if (!IsValidLayerSlot(CurrentLayer)) return;
    // MapModified is set before the layer kind is looked at, so a free, grid or image layer also
    // marks the map modified even though nothing is cleared.
    MapModified = 1;
    const LayerKind kind = MapLayers[static_cast<std::size_t>(CurrentLayer)].LayerType;
    const int h = MapData.SelectedHex;
    // Only the four kinds that hold items per location take the undo step and a clear, and only
    // for a valid location.
    if ((kind == LayerSymbols || kind == LayerHexLines || kind == LayerHexSides || kind == LayerText) && IsValidHex(h)) {
        TakeUndoStep("Location Clear");
        switch (kind) {
        case LayerSymbols: ClearHexSymbols(h, CurrentLayer); break;
        case LayerHexLines: ClearHexLines(h, CurrentLayer); break;
        case LayerHexSides: ClearHexSides(h, CurrentLayer); break;
        case LayerText: ClearHexText(h, CurrentLayer); break;
        // Left out above: no items of a location to clear.
        case LayerFree:
        case LayerElevation:
        case LayerGrid:
        case LayerImage:
        case LayerStoredImage:
        case LayerObjects: break;
        }
    }
    RefreshMap(form);
}

void ClearLocation1Click(TMainForm* form)
{
    const int answer = MessageDlgEx(QStringLiteral("Clear Hex"),
                                    QStringLiteral("Are you sure you want to clear this hex in ALL layers?"),
                                    QStringLiteral("mtConfirmation"), QStringLiteral("Yes|No"));
    // A result of 2 ends the command without change or redraw; any other result goes on to clear.
    if (answer == 2) return;
    // With no valid location selected the map is only redrawn: no undo step and no change.
    if (IsValidHex(MapData.SelectedHex)) {
        TakeUndoStep("Location Clear");
        ClearHex(MapData.SelectedHex, -1);
        MapModified = 1;
    }
    RefreshMap(form);
}

void CopySymbolFromMap1Click(TMainForm*)
{
    // Takes the first symbol in the location's list that differs from the current one: list {5, 7,
    // 5} with current 5 makes 7 current. A list holding only the current symbol leaves it as it
    // is, though the panel's selection is still refreshed.
    const std::vector<std::int32_t>* list = CurrentSymbolList(MapData.SelectedHex);
    if (!list) return;
    for (std::int32_t s : *list)
        if (s != CurrentTerrainSymbol) {
            CurrentTerrainSymbol = s;
            break;
        }
    if (DsnPnl_PlaceSyms) DsnPnl_PlaceSyms->SelectCurrentSymbolInPanel();
}

void PushSymbolDown1Click(TMainForm* form)
{
    const std::vector<std::int32_t>* list = CurrentSymbolList(MapData.SelectedHex);
    // With fewer than two symbols there is nothing to reorder, and no undo step is taken.
    if (!list || list->size() < 2) return;
    TakeUndoStep("Terrain Change");
    std::vector<std::int32_t>* now = CurrentSymbolList(MapData.SelectedHex);
    // The list is looked up again after the undo step and its size checked again.
    if (!now || now->size() < 2) return;
    // Moves the top (last) symbol to the bottom: {3, 8, 12} becomes {12, 3, 8}.
    const std::int32_t top = now->back();
    now->pop_back();
    now->insert(now->begin(), top);
    MapModified = 1;
    RefreshMap(form);
}

// ---- "Toggle Map Items Drawn" ---------------------------------------------------------------------

void PrimaryTerrain1Click(TMainForm* form) { ToggleLayerKind(form, LayerSymbols, "PrimaryTerrain1"); }

void Hexlines2Click(TMainForm* form) { ToggleLayerKind(form, LayerHexLines, "Hexlines2"); }

void Hexsides2Click(TMainForm* form) { ToggleLayerKind(form, LayerHexSides, "Hexsides2"); }

void PlacenameCityText1Click(TMainForm* form) { ToggleLayerKind(form, LayerText, "PlacenameCityText1"); }

// ---- map utilities --------------------------------------------------------------------------------

void MM_SetOverlaySymClick(TMainForm* form)
{
    // The four values are saved before anything changes. If no grid layer can be had, the command
    // ends here with none of them touched.
    const int savedMode = DesignMode;
    const int savedLayer = CurrentLayer;
    const int savedKind = SymbolEditKind;
    const int savedSymbol = CurrentTerrainSymbol;
    const int layer = GetOrCreateLayer(LayerGrid);
    if (layer < 0) return;
    DesignMode = ToolViewContents;
    SymbolEditKind = TerrainSetKind;
    SetCurrentLayer(form, layer);
    if (form) form->StatusBar->setText(QStringLiteral("Select the overlay grid symbol and click [OK]."));
    {
        const std::unique_ptr<TSelectSym> picker(new TSelectSym(form));
        picker->SetMode(1, TerrainSetKind, 0, 0);
        // Only result 1 stores the picked symbol as the grid layer's GridSymbol and marks the map
        // modified; any other result changes nothing.
        if (Dialogs::ShowModal(picker.get()) == 1) {
            MapModified = 1;
            MapLayers[static_cast<std::size_t>(layer)].GridSymbol = picker->PickSymbol;
            RefreshMap(form);
        }
    }
    // Restored whether or not the picker was accepted; the layer goes back through SetCurrentLayer
    // so the form follows it.
    DesignMode = savedMode;
    SymbolEditKind = savedKind;
    SetCurrentLayer(form, savedLayer);
    CurrentTerrainSymbol = savedSymbol;
}

void MM_FilterTerClick(TMainForm* form)
{
    const int fill = BaseTerrainFillSymbol();
    // Without a fill symbol no undo step is taken.
    if (fill < 0) {
        Dialogs::MessageBox(QStringLiteral("Information"), QStringLiteral("No base terrain symbol to fill with."));
        return;
    }
    // The undo step is taken before the fill and stays even when no location is filled.
    TakeUndoStep("Fill blank locations");
    std::vector<std::int32_t> filled;
    ResolveBaseTerrainBySurface(fill, filled);
    if (filled.empty())
        Dialogs::MessageBox(QStringLiteral("Information"), QStringLiteral("No blank base terrain locations found."));
    RefreshMap(form);
}

void MM_FilterDupesClick(TMainForm* form)
{
    // The undo step is taken even when ResolveMultipleBaseTerrain finds nothing to change.
    TakeUndoStep("Filter duplicate terrain symbols");
    ResolveMultipleBaseTerrain();
    RefreshMap(form);
}

void MM_CropMapClick(TMainForm* form)
{
    // MapKind 3 (tiles) refuses cropping; maps go straight to the crop tool.
    if (MapKind == 3) {
        MessageDlgEx(QStringLiteral("Crop Map"), QStringLiteral("Tiles are of a fixed size and may not be cropped."),
                     QStringLiteral("mtInformation"), QStringLiteral("OK"));
        return;
    }
    BeginCropTool(form);
}

void BeginCropTool(TMainForm* form)
{
    if (!MapData.MapLoaded) return;
    DesignMode = ToolCrop;
    // Corners from an earlier crop are dropped so the tool starts again from the first corner.
    CropCorners.clear();
    CropMapName = QStringLiteral("New Map");
    if (form) form->StatusBar->setText(QStringLiteral("Select upper left corner of map to crop"));
}

void ShowMapResizeWindow(TMainForm* form)
{
    if (!MapData.MapLoaded) return;
    // The window lives on the stack and is freed when the function returns.
    TMAPReSize dialog(form);
    Dialogs::ShowModal(&dialog);
}

void MM_ViewEditUvoRotationSymsClick(TMainForm* form)
{
    if (TerrainSymbolSets.empty() || TerrainSymbolSets[0].Symbols.empty()) return;
    TSetUvoSymRotations window(form);
    Dialogs::ShowModal(&window);
}

void MM_ResizeMapClick(TMainForm* form)
{
    if (MapKind == 3) {
        MessageDlgEx(QStringLiteral("ReSize Map"), QStringLiteral("Tiles are of a fixed size and may not be resized."),
                     QStringLiteral("mtInformation"), QStringLiteral("OK"));
        return;
    }
    ShowMapResizeWindow(form);
}

void SaveMapAsTileClick(TMainForm* form)
{
    if (MapFileName.isEmpty()) return;
    // Kind and name are saved first so that a cancelled or failed save can put both back.
    const std::uint8_t oldKind = MapKind;
    const QString oldName = MapFileName;
    MapKind = 3;
    // One save dialog (of the tile kind), then the map is written under the chosen name.
    const QString path = AskMapSaveName();
    if (!path.isEmpty()) {
        if (SaveMapUnder(form, path)) {
            UpdateMainCaption(form);
            // Commands are set as for a tile (2), the same value SetDocumentState uses when
            // MapKind is 3.
            if (form) SetMapOnlyCommands(form, 2);
            return;
        }
    }
    // Not saved: the map stays a map under its own name.
    MapKind = oldKind;
    MapFileName = oldName;
}

void MN_TilewrightClick(TMainForm* form)
{
    // The map the composer starts from is offered for saving whatever its flag said.
    if (MapData.MapLoaded) MapModified = 1;
    // A negative answer stops the command before the composer is touched.
    if (AskSaveChanges(form) < 0) return;
    // Without the composer window nothing more happens, after the save question has already been
    // asked.
    if (!UVOPlotsmith) return;
    PrepareTileBuilder(UVOPlotsmith);
    UVOPlotsmith->show();
    UVOPlotsmith->raise();
    if (form) RefreshMap(form);
}
