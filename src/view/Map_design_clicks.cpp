/*
 * Carries out the presses of the map design tools on the layers in MapLayers: symbols placed,
 * randomised, cycled or erased in a location's list, connected areas filled with a symbol or an
 * elevation, hex lines joined between neighbouring locations, and hex sides toggled under a marker
 * that follows the pointer. The fills paint an overview bitmap with one block per location, flood
 * it from the pressed location and read back which blocks took the flood colour. Each change sets
 * MapModified and, where it can, repaints only the locations it touched. State is kept between
 * calls: the cycle tool keeps CycleLastHex and CycleLastSymbol, the line tool keeps its chain end
 * in PendingHexLine[0], and the side tool keeps the marked side in HoverSideHex and HoverSideBit.
 * The marker drawn on the window must be inverted back before those two change.
 */
#include "view/Map_design_clicks.h"

#include "core/Hex_layout.h"
#include "core/Layer_store.h"
#include "core/Location_items.h"
#include "mapedit/Map_undo.h"
#include "mapedit/forms/TDsnPnl_Lines.h"
#include "mapedit/forms/TDsnPnl_PlaceSyms.h"
#include "platform/Graphics.h"
#include "platform/Random.h"
#include "platform/Wait_cursor.h"
#include "symbols/Placed_symbols.h"
#include "symbols/Symbol_sets.h"
#include "view/Design_tools.h"
#include "render/General_graphics.h"
#include "render/Renderer.h"
#include "state/Tool_state.h"
#include "state/View_state.h"
#include "view/mapmain.h"

#include <QCheckBox>

#include <algorithm>

namespace {

// Null when no valid layer is current or the current layer is of another kind, so the callers do
// nothing rather than write into a layer of the wrong kind.
layer_struct* CurrentLayerOfKind(int kind)
{
    if (!IsValidLayerSlot(CurrentLayer)) return nullptr;
    layer_struct& l = MapLayers[static_cast<std::size_t>(CurrentLayer)];
    return l.LayerType == kind ? &l : nullptr;
}

// The random and cycling placements search only the first terrain set; null when no set is loaded.
const std::vector<symbol_data_struct>* TerrainSymbols()
{
    return TerrainSymbolSets.empty() ? nullptr : &TerrainSymbolSets[0].Symbols;
}

bool OnMap(int location) { return location >= 0 && location < MapData.MapHexCount; }

// 0 for a zoom level outside the table; UpdateHoverSide then takes the step as too small and shows
// no marker.
int StepAt(const std::vector<std::int32_t>& steps)
{
    return ZoomLevel >= 0 && ZoomLevel < static_cast<int>(steps.size()) ? steps[static_cast<std::size_t>(ZoomLevel)] : 0;
}

// The overview picture of the fills: a 5 x 5 block per location, black.
TBitmap MakeOverview()
{
    TBitmap overview((MapData.MapCols + 1) * 5, (MapData.MapRows + 1) * 5, pf24bit);
    TCanvas* c = overview.Canvas();
    c->Brush.Style = bsSolid;
    c->Brush.Color = clBlack;
    c->FillRect(Rect(0, 0, overview.Width(), overview.Height()));
    return overview;
}

// The brush colour is set before the start block is drawn; it is the 0xFF0000 that the fills
// afterwards look for with GetOverviewHexPixel to tell which locations the area reached.
void FloodFromHex(int location, TBitmap& overview)
{
    overview.Canvas()->Brush.Style = bsSolid;
    overview.Canvas()->Brush.Color = 0xFF0000;
    SetOverviewHexPixel(location, clWhite, &overview);
}

// The locations whose sides are not in draw-priority order: sorting the layer reorders them.
std::vector<int> SidesOutOfOrder(int layer)
{
    std::vector<int> out;
    if (!IsValidLayerSlot(layer)) return out;
    const auto& lists = MapLayers[static_cast<std::size_t>(layer)].HexSideLists;
    // A list is in order when draw priorities never rise from one entry to the next: priorities 5,
    // 3, 3 pass, while 3, 5 puts the location in the result, once, at its first rise.
    for (std::size_t h = 0; h < lists.size(); ++h) {
        const auto& list = lists[h];
        for (std::size_t i = 1; i < list.size(); ++i)
            if (LookupDrawPriority(list[i].SideType, 2) > LookupDrawPriority(list[i - 1].SideType, 2)) {
                out.push_back(static_cast<int>(h));
                break;
            }
    }
    return out;
}

}  // namespace

// Also false when the current layer is not a symbols layer or has no list for the location.
bool CurrentLayerHasSymbol(TMainForm*, int symbol, int location)
{
    const layer_struct* l = CurrentLayerOfKind(LayerSymbols);
    if (!l || location < 0 || static_cast<std::size_t>(location) >= l->HexSymbolLists.size()) return false;
    const auto& list = l->HexSymbolLists[static_cast<std::size_t>(location)];
    return std::find(list.begin(), list.end(), symbol) != list.end();
}

// A symbol outside the first terrain set comes back unchanged. Otherwise every index whose name
// equals this one's is gathered, including the symbol itself, so the list is never empty, and
// PlayRandom picks the position. With the name at indexes 3, 7 and 9, the result is one of those
// three.
int RandomSymbolOfName(TMainForm*, int symbol)
{
    const auto* symbols = TerrainSymbols();
    if (!symbols || symbol < 0 || static_cast<std::size_t>(symbol) >= symbols->size()) return symbol;
    const QString& name = (*symbols)[static_cast<std::size_t>(symbol)].Name;
    std::vector<int> same;
    for (std::size_t i = 0; i < symbols->size(); ++i)
        if ((*symbols)[i].Name == name) same.push_back(static_cast<int>(i));
    return same[static_cast<std::size_t>(PlayRandom(static_cast<int>(same.size())))];
}

int CycleSymbolAtHex(TMainForm*, int location, int symbol)
{
    layer_struct* l = CurrentLayerOfKind(LayerSymbols);
    if (!l || location < 0 || static_cast<std::size_t>(location) >= l->HexSymbolLists.size()) return -1;
    const auto* symbols = TerrainSymbols();
    if (!symbols || symbol < 0 || static_cast<std::size_t>(symbol) >= symbols->size()) return -2;
    // Candidates are the symbols whose name contains these first four characters anywhere, kept in
    // set order; for a name shorter than four, the whole name is the prefix.
    const QString prefix = (*symbols)[static_cast<std::size_t>(symbol)].Name.left(4);
    std::vector<int> candidates;
    for (std::size_t i = 0; i < symbols->size(); ++i)
        if ((*symbols)[i].Name.contains(prefix)) candidates.push_back(static_cast<int>(i));
    if (candidates.empty()) return -2;

    // Pressing a different location forgets the cycle, so the first press there appends a new
    // symbol instead of replacing the top one.
    if (location != CycleLastHex) CycleLastSymbol = -1;
    CycleLastHex = location;
    auto& list = l->HexSymbolLists[static_cast<std::size_t>(location)];
    if (list.empty() || CycleLastSymbol < 0) {
        CycleLastSymbol = candidates[0];
        list.push_back(CycleLastSymbol);
    } else {
        // Later presses replace the top symbol with the candidate after it, wrapping to the first:
        // with candidates 4, 5, 6, a top of 5 becomes 6 and a top of 6 becomes 4; a top that is no
        // candidate becomes 4.
        const auto it = std::find(candidates.begin(), candidates.end(), list.back());
        std::size_t p = it == candidates.end() ? 0 : static_cast<std::size_t>(it - candidates.begin()) + 1;
        if (p >= candidates.size()) p = 0;
        CycleLastSymbol = candidates[p];
        list.back() = CycleLastSymbol;
    }
    return CycleLastSymbol;
}

int PlaceSymbolAtHex(TMainForm* form, int location)
{
    layer_struct* l = CurrentLayerOfKind(LayerSymbols);
    if (!l) return 0;   // the symbol tools write only into a symbols layer
    // MapModified is set before the duplicate check, so a refused placement still marks the map as
    // changed.
    MapModified = 1;
    // Cycling skips the duplicate and add switches and returns CycleSymbolAtHex's result, which
    // may be negative.
    if (CycleSymbolMode) return CycleSymbolAtHex(form, location, CurrentTerrainSymbol);
    const int s = RandomizeSymbolChoice ? RandomSymbolOfName(form, CurrentTerrainSymbol) : CurrentTerrainSymbol;
    // The panel's checkboxes are copied into the switches on every placement, so the globals
    // follow the panel while it exists.
    if (DsnPnl_PlaceSyms) {
        AddSymbolsToLocation = DsnPnl_PlaceSyms->AddSyms->isChecked() ? 1 : 0;
        AllowDuplicateSymbols = DsnPnl_PlaceSyms->AllowDupes->isChecked() ? 1 : 0;
    }
    // The duplicate test looks for CurrentTerrainSymbol itself, not the randomised choice s.
    if (!AllowDuplicateSymbols && CurrentLayerHasSymbol(form, CurrentTerrainSymbol, location)) return 0;
    // With the add switch off, the top symbol of a non-empty list is replaced; a location beyond
    // the layer's lists changes nothing, yet s is still returned.
    if (location >= 0 && static_cast<std::size_t>(location) < l->HexSymbolLists.size()) {
        auto& list = l->HexSymbolLists[static_cast<std::size_t>(location)];
        if (AddSymbolsToLocation || list.empty()) list.push_back(s);
        else list.back() = s;
    }
    return s;
}

bool EraseTopSymbolAtHex(TMainForm*, int location)
{
    if (location < 0) return false;
    // LayerDrawOrder is walked from its end, taken as the top-most layer. Invalid slots, layers of
    // other kinds, switched-off layers and layers with nothing at the location are skipped, and
    // only one symbol from one layer goes.
    for (auto it = LayerDrawOrder.rbegin(); it != LayerDrawOrder.rend(); ++it) {
        if (!IsValidLayerSlot(*it)) continue;
        layer_struct& l = MapLayers[static_cast<std::size_t>(*it)];
        if (l.LayerType != LayerSymbols || !l.LayerVisible) continue;
        if (static_cast<std::size_t>(location) >= l.HexSymbolLists.size()) continue;
        auto& list = l.HexSymbolLists[static_cast<std::size_t>(location)];
        if (list.empty()) continue;
        list.pop_back();
        MapModified = 1;
        return true;
    }
    return false;
}

void SymbolToolPress(TMainForm* form, int location)
{
    if (!OnMap(location)) return;   // nothing outside the map, and no undo step
    // Erasing looks through every visible symbols layer, so it does not need one to be current;
    // placing does. Only the pressed location is repainted.
    const bool erase = DsnPnl_PlaceSyms && DsnPnl_PlaceSyms->EraseCB->isChecked();
    if (!erase && !CurrentLayerOfKind(LayerSymbols)) return;
    BeginUndoStep(UndoKindNone, QStringLiteral("Terrain Change"));
    UndoOperation(MapUndoOp::Push);
    if (erase) EraseTopSymbolAtHex(form, location);
    else PlaceSymbolAtHex(form, location);
    RefreshMapLocations(form, {location});
}

void FillSymbolArea(TMainForm* form, int location)
{
    // -1 and -2 end the fill at once; any other location outside the map fills from the last
    // location, MapHexCount - 1.
    if (MapData.MapHexCount <= 0 || location == -1 || location == -2) return;
    const int h = location >= 0 && location < MapData.MapHexCount ? location : MapData.MapHexCount - 1;
    // With no symbols layer current, one is found or made and then made current, so the fill
    // always writes into a symbols layer.
    if (!CurrentLayerOfKind(LayerSymbols)) {
        const int layer = GetOrCreateLayer(LayerSymbols);
        if (layer < 0) return;
        SetCurrentLayer(form, layer);
    }
    // HexGroupNumbers must hold one entry per location before it is indexed; the area is made of
    // touching locations that share the pressed location's group number.
    if (static_cast<int>(HexGroupNumbers.size()) != MapData.MapHexCount) RebuildHexGroupNumbers();
    const std::int32_t g = HexGroupNumbers[static_cast<std::size_t>(h)];
    WaitCursor wait;
    MapModified = 1;
    TBitmap overview = MakeOverview();
    BeginUndoStep(UndoKindNone, QStringLiteral("Map Fill"));
    UndoOperation(MapUndoOp::Push);
    // Blocks of the pressed group are white and all others black, so only white blocks joined to
    // h's block can take the flood colour.
    for (int i = 0; i < MapData.MapHexCount; ++i)
        FillOverviewHex(i, HexGroupNumbers[static_cast<std::size_t>(i)] == g ? clWhite : clBlack, &overview);
    FloodFromHex(h, overview);
    std::vector<int> filled;
    // Each reached location gets its symbol through PlaceSymbolAtHex, so the placement switches
    // and the random choice apply location by location; its group number is then set to 0.
    for (int i = 0; i < MapData.MapHexCount; ++i)
        if (GetOverviewHexPixel(i, &overview) == 0xFF0000) {
            PlaceSymbolAtHex(form, i);
            HexGroupNumbers[static_cast<std::size_t>(i)] = 0;
            filled.push_back(i);
        }
    if (form && form->MapWin) form->MapWin->setCursor(ProgramCursor(HandCursor));
    // The numbers shown while filling change wherever the renumbering gives another one.
    const std::vector<std::int32_t> before = HexGroupNumbers;
    RebuildHexGroupNumbers();
    for (std::size_t i = 0; i < before.size() && i < HexGroupNumbers.size(); ++i)
        if (before[i] != HexGroupNumbers[i]) filled.push_back(static_cast<int>(i));
    // A renumbering that changes the count of entries repaints the whole map; otherwise only the
    // filled locations and those whose number changed are repainted, and a location may be listed
    // twice.
    if (before.size() != HexGroupNumbers.size()) RefreshMap(form);
    else RefreshMapLocations(form, filled);
}

void FillElevationArea(TMainForm* form, int location)
{
    layer_struct* l = CurrentLayerOfKind(LayerElevation);
    // Nothing happens for a press off the map, or without a current elevation layer that holds a
    // value for every location.
    if (!l || !OnMap(location) || static_cast<std::size_t>(MapData.MapHexCount) > l->HexElevations.size()) return;
    WaitCursor wait;
    MapModified = 1;
    TBitmap overview = MakeOverview();
    BeginUndoStep(UndoKindNone, QStringLiteral("Elevation Fill"));
    UndoOperation(MapUndoOp::Push);
    // The current layer is looked up again after the undo push, and the fill stops if it is no
    // longer an elevation layer.
    l = CurrentLayerOfKind(LayerElevation);
    if (!l) return;
    auto& elevations = l->HexElevations;
    const std::int32_t e = elevations[static_cast<std::size_t>(location)];
    const int n = MapData.MapHexCount;
    // When every location has the pressed location's elevation, the flood is skipped: all
    // locations get CurrentElevation and the whole map is repainted.
    bool allSame = true;
    for (int i = 0; i < n && allSame; ++i) allSame = elevations[static_cast<std::size_t>(i)] == e;
    std::vector<int> filled;
    if (allSame) {
        for (int i = 0; i < n; ++i) elevations[static_cast<std::size_t>(i)] = CurrentElevation;
    } else {
        // Otherwise blocks of elevation e are white, so the flood spreads only through touching
        // locations of that elevation; pressing a 2 inside a patch of 2s enclosed by 3s changes
        // only that patch.
        for (int i = 0; i < n; ++i)
            FillOverviewHex(i, elevations[static_cast<std::size_t>(i)] == e ? clWhite : clBlack, &overview);
        FloodFromHex(location, overview);
        for (int i = 0; i < n; ++i)
            if (GetOverviewHexPixel(i, &overview) == 0xFF0000) {
                elevations[static_cast<std::size_t>(i)] = CurrentElevation;
                filled.push_back(i);
            }
    }
    if (form && form->MapWin) form->MapWin->setCursor(ProgramCursor(HandCursor));
    if (allSame) RefreshMap(form);
    else RefreshMapLocations(form, filled);
}

void ExtendHexLineChain(TMainForm* form, int location)
{
    // PendingHexLine[0] is the chain end: its Location is where the last segment ended, and its
    // LineType must index LineDefs or nothing happens.
    if (PendingHexLine.empty()) PendingHexLine.assign(1, HexLine_struct{});
    HexLine_struct& end = PendingHexLine[0];
    if (LineDefs.empty() || end.LineType >= LineDefs.size()) return;
    const int s = end.Location;
    int p = -1;
    // A location that is not a neighbour of the end only moves the end there and highlights it; no
    // segment is added.
    if (!FindNeighbourIndex(s, location, p)) {
        end.Location = location;
        SetSingleHexHighlight(location, MapData.HighlightColours.empty() ? 0x00FF00 : MapData.HighlightColours[0]);
        RefreshMapLocations(form, {location});
        return;
    }
    std::uint8_t a1 = 0, b1 = 0, a2 = 0, b2 = 0;
    // p is the neighbour's direction from s. The shared side comes back as two mask pairs, a1/b1
    // written with the end at s and a2/b2 with the end at the new location; all zero leaves the
    // chain unchanged.
    GetSharedSideBits(MapGridKind(), MapHexShaped(), p, a1, b1, a2, b2);
    if (!a1 && !b1 && !a2 && !b2) return;
    // The segment goes into a hex-lines layer, found or made and then made current.
    const int layer = GetOrCreateLayer(LayerHexLines);
    if (layer < 0) return;
    SetCurrentLayer(form, layer);
    end.MaskA = a1;
    end.MaskB = b1;
    // AddHexLineSegment works from the chain end, so the end is set before each call: first at s,
    // then at the new location, which stays the chain end.
    AddHexLineSegment(CurrentLayer);
    end.Location = location;
    end.MaskA = a2;
    end.MaskB = b2;
    AddHexLineSegment(CurrentLayer);
    end.Location = location;
    SetSingleHexHighlight(location, MapData.HighlightColours.empty() ? 0x00FF00 : MapData.HighlightColours[0]);
    // Both locations are repainted, since each got a segment.
    RefreshMapLocations(form, {s, location});
}

void HexLineToolPress(TMainForm* form, int location)
{
    if (!OnMap(location)) return;
    // Erasing clears the lines at the location in the current layer, and only when that layer
    // holds hex lines.
    if (LinesPanelEraseChecked()) {
        if (!CurrentLayerOfKind(LayerHexLines)) return;
        BeginUndoStep(UndoKindNone, QStringLiteral("Map lines change"));
        UndoOperation(MapUndoOp::Push);
        ClearHexLines(location, CurrentLayer);
        MapModified = 1;
        RefreshMapLocations(form, {location});
        return;
    }
    if (PendingHexLine.empty()) PendingHexLine.assign(1, HexLine_struct{});
    // LineTypeChosen 1 means a line type was just chosen. This press only starts the chain at the
    // location with the low byte of CurrentLineType, moves to state 2 and takes no undo step;
    // later presses extend the chain.
    if (LineTypeChosen == 1) {
        PendingHexLine[0].Location = location;
        PendingHexLine[0].LineType = static_cast<std::uint8_t>(CurrentLineType & 0xFF);
        LineTypeChosen = 2;
        ShowLineSidePrompt(form);
        SetSingleHexHighlight(location, 0x00FF00);
        RefreshMapLocations(form, {location});
        return;
    }
    BeginUndoStep(UndoKindNone, QStringLiteral("Map lines change"));
    UndoOperation(MapUndoOp::Push);
    ExtendHexLineChain(form, location);
    MapModified = 1;
}

void HexSideToolPress(TMainForm* form)
{
    // Only the side under the marker counts; with none marked nothing happens.
    if (!OnMap(HoverSideHex) || HoverSideBit == 0 || !CurrentLayerOfKind(LayerHexSides)) return;
    // The undo step and MapModified come before it is known whether anything changes, so an erase
    // that removes nothing still leaves a step.
    BeginUndoStep(UndoKindNone, QStringLiteral("Map side lines change"));
    UndoOperation(MapUndoOp::Push);
    MapModified = 1;
    // A side is drawn by the location that holds it; adding one sorts every location's sides.
    std::vector<int> changed{HoverSideHex};
    if (LinesPanelEraseChecked()) {
        if (RemoveHexSideEntries(CurrentLayer, HoverSideHex, HoverSideBit, -1) > 0) RefreshMapLocations(form, changed);
        return;
    }
    // Locations with out-of-order sides are gathered before the toggle changes their order, so
    // they are repainted along with the marked one.
    const std::vector<int> unsorted = SidesOutOfOrder(CurrentLayer);
    changed.insert(changed.end(), unsorted.begin(), unsorted.end());
    if (ToggleHexSide(CurrentLayer, HoverSideHex, HoverSideBit, CurrentLineType)) RefreshMapLocations(form, changed);
}

// Bits 64 and 128 are the square grid's sides, 1, 2 and 4 a hex-column grid's, and 8, 16 and 32 a
// hex-row grid's, as UpdateHoverSide assigns them. With w = 40 and h = 30, bit 128 gives a strip
// from cx, cy - 7 that is 40 wide and 14 high, centred on the row cy.
bool HoverSideRect(int bit, int cx, int cy, int w, int h, int& left, int& top, int& width, int& height)
{
    switch (bit) {
    case 1: left = cx - 2; top = cy + h / 2; width = w / 5 + 4; height = h / 2; break;
    case 2: left = cx - 2; top = cy; width = w / 5 + 4; height = h / 2; break;
    case 4: left = cx + w / 5; top = cy - h / 4; width = 4 * h / 5; height = h / 2; break;
    case 8: left = cx; top = cy + h - h / 4; width = w / 2; height = h / 2; break;
    case 16: left = cx - w / 4; top = cy + h / 5; width = w / 2; height = 4 * h / 5; break;
    case 32: left = cx; top = cy - 2; width = w / 2; height = h / 5 + 4; break;
    case 64: left = cx - w / 6 - 2; top = cy; width = w / 3 + 4; height = h; break;
    case 128: left = cx; top = cy - h / 6 - 2; width = w; height = h / 3 + 4; break;
    default: return false;
    }
    return true;
}

void ToggleHoverSideMarker(TMainForm* form)
{
    // Nothing is drawn without a window bitmap, a location on the map and a view position for it.
    if (!MapWinBitmap || MapWinBitmap->Empty() || !OnMap(HoverSideHex)) return;
    int cx = 0, cy = 0;
    if (GetHexViewPos(HoverSideHex, false, cx, cy) < 0) return;
    int left = 0, top = 0, width = 0, height = 0;
    if (!HoverSideRect(HoverSideBit, cx, cy, StepAt(HexStepX), StepAt(HexStepY), left, top, width, height)) return;
    // The save bitmap is made once at 320 x 320, and a larger marker is cut to that size, so an
    // inversion and the one that undoes it cover the same pixels.
    if (!MarkerSaveBitmap) MarkerSaveBitmap = std::make_unique<TBitmap>(320, 320);
    width = std::min(width, MarkerSaveBitmap->Width());
    height = std::min(height, MarkerSaveBitmap->Height());
    if (width <= 0 || height <= 0) return;
    // The pixels under the marker are kept in MarkerSaveBitmap and written back inverted.
    TCanvas* save = MarkerSaveBitmap->Canvas();
    save->CopyMode = cmSrcCopy;
    save->CopyRect(Rect(0, 0, width, height), MapWinBitmap->Canvas(), Bounds(left, top, width, height));
    TCanvas* win = MapWinBitmap->Canvas();
    win->CopyMode = cmNotSrcCopy;
    win->CopyRect(Bounds(left, top, width, height), save, Rect(0, 0, width, height));
    win->CopyMode = cmSrcCopy;
    if (form && form->MapWin) form->MapWin->update();
}

int UpdateHoverSide(TMainForm* form, int x, int y)
{
    const int w = StepAt(HexStepX), h = StepAt(HexStepY);
    const bool shown = OnMap(HoverSideHex) && HoverSideBit > 0;
    // A zoom with both steps under 10 pixels shows nothing new and leaves the marker state as it
    // is.
    if (w < 10 && h < 10) return -1;
    int L = PixelToHex(x, y);
    int cx = 0, cy = 0;
    // Off the map, a drawn marker is inverted back and the state is cleared.
    if (!OnMap(L) || GetHexViewPos(L, false, cx, cy) < 0) {
        if (shown) ToggleHoverSideMarker(form);
        HoverSideHex = -1;
        HoverSideBit = 0;
        return -1;
    }
    // dx and dy are the point's offsets from the location's cell origin; a point above or left of
    // that origin is ignored.
    if (x < cx || y < cy) return -1;
    const int dx = x - cx, dy = y - cy;
    const int cols = MapData.MapCols;
    const int col = L % cols, row = L / cols;
    const bool lastCol = col == cols - 1, lastRow = row == MapData.MapRows - 1;
    int bit = 0;
    const int kind = MapGridKind();
    // On squares, the upper or lower third away from the side sixths is a horizontal side (128),
    // and the left or right sixth is a vertical one (64). A lower or right band belongs to the
    // location below or to the right, and there is none on the last row or column. With w = h =
    // 30, dx = 15 and dy = 25 give bit 128 of L + cols.
    if (kind == GridSquares) {
        if ((dy <= h / 3 || dy >= 2 * h / 3) && dx >= w / 6 && dx < 5 * w / 6) {
            bit = 128;
            if (dy > h / 3) L = lastRow ? -1 : L + cols;
        } else if (dy >= 0 && dy < h && (dx <= w / 6 || dx >= 5 * w / 6)) {
            bit = 64;
            if (dx > w / 6) L = lastCol ? -1 : L + 1;
        } else {
            L = -1;
        }
    } else if (kind == GridHexColumns) {
        if ((dy <= h / 3 || dy >= 2 * h / 3) && dx > w / 5 + 1) {
            bit = 4;
            if (dy > h / 3) L = lastRow ? -1 : L + cols;
        } else if (dx <= w / 5 + 1) {
            bit = dy < h / 2 ? 2 : 1;
        } else {
            L = -1;
        }
    } else {
        if ((dx <= w / 3 || dx >= 2 * w / 3) && dy > h / 5 + 1) {
            bit = 16;
            if (dx > w / 3) L = lastCol ? -1 : L + 1;
        } else if (dy <= h / 5 + 1) {
            if (dx < w / 2) {
                bit = 32;
            } else {
                // With 10 columns, L = 23 (row 2) gives 13 and L = 33 (row 3) gives 24.
                bit = 8;
                // The location above and to the right; none above row 0 or past the row's end.
                if (row == 0 || (row % 2 != 0 && lastCol)) L = -1;
                else L = row % 2 != 0 ? L - cols + 1 : L - cols;
            }
        } else {
            L = -1;
        }
    }
    // A side that no location owns counts as none, so the marker goes away.
    if (L < 0) bit = 0;
    // An unchanged side returns -1 without redrawing. Otherwise the old marker is inverted back
    // before the state changes and the new one is drawn, so the window's pixels stay paired with
    // HoverSideHex and HoverSideBit.
    if (L == HoverSideHex && bit == HoverSideBit) return -1;
    if (shown) ToggleHoverSideMarker(form);
    HoverSideHex = L;
    HoverSideBit = static_cast<std::uint8_t>(bit);
    if (OnMap(L) && bit > 0) ToggleHoverSideMarker(form);
    return L;
}
