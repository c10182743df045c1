/*
 * The main window's map design commands. Most menu handlers find or create a layer of the needed
 * kind, make it current (which also makes it visible), set DesignMode, the cursor and the status
 * text, and redraw. They share the globals CurrentLayer, DesignMode, MapLayers and LayerDrawOrder.
 * ShowLayersWindow shows, toggles or hides the quick-layer window through its "how" codes.
 * Clearing a location follows the scope chosen on the remove panel. FormKeyDown gives Escape a
 * meaning in each tool, and the sketch tool sets its own zoom and locks it.
 */
#include "view/Design_tools.h"

#include "core/Layer_store.h"
#include "core/Location_items.h"
#include "mapedit/Map_undo.h"
#include "core/Program_folders.h"
#include "los/forms/TLOSForm.h"
#include "mapedit/forms/TDsnPnl_Elevation.h"
#include "mapedit/forms/TDsnPnl_Lines.h"
#include "mapedit/forms/TDsnPnl_PlaceSyms.h"
#include "mapedit/Sketch_objects.h"
#include "core/Sketch_records.h"
#include "mapedit/forms/TDsnPnl_Sketch.h"
#include "mapedit/forms/TDsnPnl_Text.h"
#include "mapedit/forms/TDsnPnl_XItems.h"
#include "mapedit/forms/TMAPEditLayers.h"
#include "mapedit/forms/TMAPQuickLayer.h"
#include "platform/Graphics.h"
#include "platform/Paths.h"
#include "symbols/Placed_symbols.h"
#include "symbols/Scaled_zoom.h"
#include "symbols/Symbol_sets.h"
#include "render/General_graphics.h"
#include "view/Map_clicks.h"
#include "state/Tool_state.h"
#include "state/View_state.h"
#include "view/Zoom.h"
#include "view/mapmain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractSpinBox>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>

namespace {

// Shown by the program (the window itself may not be on the screen yet).
bool Showing(const QWidget* w) { return w && !w->isHidden(); }

// Does nothing when the form has no map window.
void SetHandCursor(TMainForm* form)
{
    if (form->MapWin) form->MapWin->setCursor(ProgramCursor(HandCursor));
}

// Looks only in the first terrain set. An index of -1 or one out of range gives an empty name, so
// the status line ends at its prefix.
QString TerrainSymbolName(int symbol)
{
    if (TerrainSymbolSets.empty() || symbol < 0 ||
        static_cast<std::size_t>(symbol) >= TerrainSymbolSets[0].Symbols.size())
        return QString();
    return TerrainSymbolSets[0].Symbols[static_cast<std::size_t>(symbol)].Name;
}

// The remove commands: layer kind, tool mode, status text, captions of the panel's two scopes.
void RemoveCommand(TMainForm* form, int kind, int mode, const char* status, const char* visible, const char* all)
{
    // If the layer cannot be found or made, nothing changes. Otherwise, the remove panel's two
    // scope captions are set before the mode change.
    const int layer = GetOrCreateLayer(kind);
    if (layer < 0) return;
    HideDesignPanels(form);
    SetCurrentLayer(form, layer);
    DesignMode = mode;
    SetRemoveItemsCaptions(QLatin1String(visible), QLatin1String(all));
    SetDesignMode(form, mode, -1);
    SetHandCursor(form);
    form->StatusBar->setText(QLatin1String(status));
    ClearHexHighlight(form);
}

// A missing menu action is passed over.
void SetElevationCaption(TMainForm* form, const QString& caption)
{
    if (QAction* a = form->Item(QStringLiteral("MM_MapElvDisp"))) a->setText(caption);
}

}  // namespace

// ---- current layer ----------------------------------------------------------------------------

void SetCurrentLayer(TMainForm* form, int layer)
{
    // An invalid slot clears the current layer. A symbol layer also rebuilds the hex group
    // numbers. A valid current layer is always made visible, so choosing a hidden layer shows it.
    if (IsValidLayerSlot(layer)) {
        CurrentLayer = layer;
        if (MapLayers[static_cast<std::size_t>(layer)].LayerType == LayerSymbols) RebuildHexGroupNumbers();
    } else {
        CurrentLayer = -1;
    }
    if (CurrentLayer >= 0) MapLayers[static_cast<std::size_t>(CurrentLayer)].LayerVisible = 1;
    UpdateHotLayerLabel(form);
}

void UpdateHotLayerLabel(TMainForm*)
{
    // Only the first showing panel in this order gets the text. The loop stops at that panel even
    // when it has no lblHotLayer label.
    const QString text = IsValidLayerSlot(CurrentLayer)
                             ? QStringLiteral(" Layer: ") + MapLayers[static_cast<std::size_t>(CurrentLayer)].LayerName
                             : QStringLiteral(" Layer: -");
    QWidget* panels[] = {DsnPnl_PlaceSyms, DsnPnl_Lines, DsnPnl_Sketch, DsnPnl_Text, DsnPnl_Elevation, DsnPnl_XItems};
    for (QWidget* p : panels) {
        if (!Showing(p)) continue;
        if (auto* label = p->findChild<QLabel*>(QStringLiteral("lblHotLayer"))) label->setText(text);
        return;
    }
}

// ---- panels and the side column -------------------------------------------------------------------

void HideDesignPanels(TMainForm*)
{
    // Only these four panels are hidden; the sketch and removed-items panels stay as they are.
    QWidget* panels[] = {DsnPnl_Elevation, DsnPnl_Lines, DsnPnl_Text, DsnPnl_PlaceSyms};
    for (QWidget* p : panels)
        if (Showing(p)) p->hide();
}

void ShowSidePanel(TMainForm* form)
{
    if (!form) return;
    if (form->VPBtn) form->VPBtn->hide();
    if (form->VPanel) form->VPanel->show();
}

void HideSidePanel(TMainForm* form)
{
    if (!form) return;
    // The side column leaves the row of panels: the layout gives its width back to the map panel.
    if (form->VPBtn) form->VPBtn->hide();
    if (form->VPanel) form->VPanel->hide();
}

// Leaves every tool: no mode, no current layer, the quick-layer window hidden (how 3) and the side
// column hidden.
void ExitDesignMode(TMainForm* form)
{
    DesignMode = ToolNone;
    CurrentLayer = -1;
    ShowLayersWindow(form, 3);
    HideSidePanel(form);
    RefreshMap(form);
}

// How 1 toggles: it hides the window when it is showing, otherwise shows it. How 2 only refreshes
// a window that is already showing. How 3 hides it. How 0 always shows it. The title follows the
// current layer's type. Type 8, or a type of 10 and above, keeps the old title.
void ShowLayersWindow(TMainForm* form, int how)
{
    if (LayerDrawOrder.empty()) return;
    QWidget* window = MAPQuickLayer;
    const bool showing = Showing(window);
    if (how == 1 && showing) how = 3;
    if ((how == 2 || how == 3) && !showing) return;
    if (how == 3) {
        if (window) window->hide();
        return;
    }
    int kind = -1;
    if (IsValidLayerSlot(CurrentLayer)) kind = MapLayers[static_cast<std::size_t>(CurrentLayer)].LayerType;
    // The window shows only once it lists layers of its own.
    if (!ShowQuickLayerList(kind) || !window) return;
    static const char* const captions[] = {"Map Layers",        "Symbol Layers", "HexLine Layers", "HexSide Layers",
                                           "Elevations Layers", "Text Layers",   "Grid Layers",    "Image Layers",
                                           nullptr,             "Object Layers"};
    if (kind < 0) window->setWindowTitle(QStringLiteral("Map Layers"));
    else if (kind < 10 && captions[kind]) window->setWindowTitle(QLatin1String(captions[kind]));
    window->show();
    UpdateHotLayerLabel(form);
}

// As a side effect, an out-of-range CurrentLineType is reset to 0. With no line definitions, the
// prompt ends in "?".
QString LineSidePromptText()
{
    QString text;
    if (DesignMode == ToolHexSides) text = QStringLiteral(" Hex Sides: Select Hex to Add/Modify HexSides ");
    else if (LineTypeChosen == 1) text = QStringLiteral(" Hex Lines: Select Source Hex for ");
    else text = QStringLiteral(" Hex Lines: Select connecting Hex for ");
    if (!LineDefs.empty()) {
        if (CurrentLineType < 0 || CurrentLineType >= static_cast<int>(LineDefs.size())) CurrentLineType = 0;
        text += LineDefs[static_cast<std::size_t>(CurrentLineType)].LineName;
    } else {
        text += QLatin1Char('?');
    }
    return text;
}

void ShowLineSidePrompt(TMainForm* form) { form->StatusBar->setText(LineSidePromptText()); }

// Location -1 leaves no location highlighted.
void ClearHexHighlight(TMainForm* form)
{
    SetSingleHexHighlight(-1, 0x00FF00);
    RefreshMap(form);
}

void RefreshAll(TMainForm* form)
{
    AllocMapBuffers(form);
    UpdateScrollBars(form);
    RefreshMap(form);
    UpdateZoomControls(form);
}

// A negative result changes nothing. A result r of 1 or more selects slot r - 1 when that layer
// can be edited in this mode; for example, r = 3 selects slot 2. A result of 0 only redraws.
void EditLayersDialog(TMainForm* form)
{
    const int r = RunEditLayersWindow(form);
    if (r < 0 || MapLayers.empty()) return;
    if (r >= 1 && IsLayerEditableInMode(r - 1)) SetCurrentLayer(form, r - 1);
    RefreshMap(form);
    UpdateHotLayerLabel(form);
}

// The caption follows the elevation layer's visibility, or reads "n/a" when there is no such
// layer.
void UpdateElevationMenuCaption(TMainForm* form)
{
    const int layer = GetOrCreateLayer(LayerElevation);
    if (layer < 0) SetElevationCaption(form, QStringLiteral("Elevation Layer is: n/a"));
    else if (MapLayers[static_cast<std::size_t>(layer)].LayerVisible) SetElevationCaption(form, QStringLiteral("Elevation Layer is: On"));
    else SetElevationCaption(form, QStringLiteral("Elevation Layer is: Off"));
}

// Kinds are 1 symbols, 2 lines, 3 sides and 4 text; any other kind is ignored. With undo, the step
// is opened and pushed before the items are removed.
void ClearHexItems(TMainForm* form, int kind, int location, bool undo)
{
    if (kind < 1 || kind > 4) return;
    if (undo) {
        BeginUndoStep(UndoKindNone, QStringLiteral("Location Clear"));
        UndoOperation(MapUndoOp::Push);
    }
    ClearHexItemsAt(kind, location);
    MapModified = 1;
    RefreshMap(form);
}

void ClearHexItemsAt(int kind, int location)
{
    if (kind < 1 || kind > 4) return;
    const auto clear = [kind, location](int layer) {
        switch (kind) {
        case 1: ClearHexSymbols(location, layer); break;
        case 2: ClearHexLines(location, layer); break;
        case 3: ClearHexSides(location, layer); break;
        default: ClearHexText(location, layer); break;
        }
    };
    // Kinds 1 to 3 are compared with the layer types as they are; only kind 4 is translated, to
    // LayerText.
    const int layerKind = kind == 4 ? LayerText : kind;
    // Scope 1 clears only the current layer. Scope 2 clears visible layers of the kind, plus the
    // current layer even when hidden. Any other scope clears every layer of the kind in draw
    // order.
    const int scope = RemoveItemsScope();
    if (scope == 1) {
        // Only the current layer; without one nothing is cleared (a negative layer would mean all).
        if (IsValidLayerSlot(CurrentLayer) && MapLayers[static_cast<std::size_t>(CurrentLayer)].LayerType == layerKind)
            clear(CurrentLayer);
    } else {
        for (std::int32_t slot : LayerDrawOrder) {
            if (!IsValidLayerSlot(slot)) continue;
            const layer_struct& l = MapLayers[static_cast<std::size_t>(slot)];
            if (l.LayerType != layerKind) continue;
            if (scope == 2 && !l.LayerVisible && slot != CurrentLayer) continue;
            clear(slot);
        }
    }
    MapModified = 1;
}

// The list is emptied first, so a missing folder leaves no patterns and returns 0. Files are taken
// in name order; one that fails to load is skipped, and the count of loaded patterns is returned.
int LoadBrushPatterns(TMainForm*)
{
    BrushPatternBitmaps.clear();
    const QString folder = ToLocalPath(ProgramFolder + QStringLiteral("brushes\\"));
    QDir dir(folder);
    if (!dir.exists()) return 0;
    const QStringList files =
        dir.entryList({QStringLiteral("*.bmp"), QStringLiteral("*.BMP"), QStringLiteral("*.Bmp")}, QDir::Files, QDir::Name);
    for (const QString& f : files) {
        auto b = std::make_unique<TBitmap>();
        if (!b->LoadFromFile(dir.filePath(f))) continue;   // a damaged pattern file is left out
        BrushPatternBitmaps.push_back(std::move(b));
    }
    return static_cast<int>(BrushPatternBitmaps.size());
}

// ---- command handlers ----------------------------------------------------------------------------

void MM_PlaceSymsClick(TMainForm* form)
{
    // The status text names the current terrain symbol, so it reads CurrentTerrainSymbol before
    // any change. The quick-layer window is toggled by how 1.
    const int layer = GetOrCreateLayer(LayerSymbols);
    if (layer < 0) return;
    SetCurrentLayer(form, layer);
    DesignMode = ToolPlaceSymbols;
    SetHandCursor(form);
    form->StatusBar->setText(QStringLiteral("Place Symbols: Click Hex to Place Terrain ") + TerrainSymbolName(CurrentTerrainSymbol));
    ClearHexHighlight(form);
    SetDesignMode(form, ToolPlaceSymbols, -1);
    ShowLayersWindow(form, 1);
    RefreshMap(form);
}

void MM_PlaceTextClick(TMainForm* form)
{
    HideDesignPanels(form);
    const int layer = GetOrCreateLayer(LayerText);
    if (layer < 0) return;
    SetCurrentLayer(form, layer);
    DesignMode = ToolText;
    SetHandCursor(form);
    form->StatusBar->setText(QStringLiteral("Select Location to Add/Modify Map Text."));
    ClearHexHighlight(form);
    SetDesignMode(form, ToolText, -1);
}

// LineTypeChosen = 1 makes the next press choose a source location. The lines panel is set up for
// lines (1) here and for sides (2) in MM_PlaceHexSidesClick.
void MM_PlaceHexLinesClick(TMainForm* form)
{
    HideDesignPanels(form);
    const int layer = GetOrCreateLayer(LayerHexLines);
    if (layer < 0) return;
    SetCurrentLayer(form, layer);
    DesignMode = ToolHexLines;
    LineTypeChosen = 1;
    ClearHexHighlight(form);
    ShowLineSidePrompt(form);
    RefreshMap(form);
    SetDesignMode(form, ToolHexLines, -1);
    ShowLayersWindow(form, 1);
    SetupLinesPanel(1);
}

void MM_PlaceHexSidesClick(TMainForm* form)
{
    HideDesignPanels(form);
    const int layer = GetOrCreateLayer(LayerHexSides);
    if (layer < 0) return;
    SetCurrentLayer(form, layer);
    DesignMode = ToolHexSides;
    SetHandCursor(form);
    ShowLineSidePrompt(form);
    ClearHexHighlight(form);
    SetDesignMode(form, ToolHexSides, -1);
    ShowLayersWindow(form, 1);
    SetupLinesPanel(2);
}

// With no elevation layer, a new one is made; if that fails too, nothing changes. The held mouse
// button is cleared, and the elevation display is turned on.
void MM_SetHexElvClick(TMainForm* form)
{
    HideDesignPanels(form);
    int layer = GetOrCreateLayer(LayerElevation);
    if (layer < 0) layer = NewElevationLayer();
    if (layer < 0) return;
    form->ButtonHeld = 0;
    SetElevationPanelMode(form, 0);
    SetCurrentLayer(form, layer);
    DesignMode = ToolElevation;
    SetHandCursor(form);
    form->StatusBar->setText(QStringLiteral("Set Hex Elevation"));
    ClearHexHighlight(form);
    ElevationDisplayFlag = 1;
    SetElevationCaption(form, QStringLiteral("Map Elevation Display is:On"));
    RefreshMap(form);
    SetDesignMode(form, ToolElevation, -1);
}

void MM_RndMapSymsClick(TMainForm* form)
{
    const int layer = GetOrCreateLayer(LayerSymbols);
    if (layer < 0) return;
    SetCurrentLayer(form, layer);
    DesignMode = ToolRandomSymbols;
    SetHandCursor(form);
    form->StatusBar->setText(QStringLiteral("Randomize Symbols: Click Hex to Place Terrain "));
    // The symbol is cleared after the status text has been built, so random placement starts
    // without a chosen symbol.
    CurrentTerrainSymbol = -1;
    ClearHexHighlight(form);
    SetDesignMode(form, ToolRandomSymbols, -1);
    RefreshMap(form);
}

// The four remove commands differ only in layer kind, tool mode and texts; RemoveCommand does the
// rest.
void MM_XBoardSymsClick(TMainForm* form)
{
    RemoveCommand(form, LayerSymbols, ToolRemoveSymbols, "Click Hex to Remove Terrain Symbols", "Visible Symbol Layers", "All Symbol Layers");
}

void MM_XLinesClick(TMainForm* form)
{
    RemoveCommand(form, LayerHexLines, ToolRemoveHexLines, "Click Hex to Remove HexLines", "Visible HexLine Layers", "All HexLine Layers");
}

void MM_XSidesClick(TMainForm* form)
{
    RemoveCommand(form, LayerHexSides, ToolRemoveHexSides, "Click Hex to Remove HexSides", "Visible HexSide Layers", "All HexSide Layers");
}

void MM_XTextClick(TMainForm* form)
{
    RemoveCommand(form, LayerText, ToolRemoveText, "Click Hex to Remove Map Text", "Visible Map Text Layers", "All Map Text Layers");
}

// Toggles the visibility of the found elevation layer. The display flag is written into
// LayerVisible, so the menu caption, the flag and the layer always agree. Without such a layer,
// the flag is cleared.
void MM_MapElvDispClick(TMainForm* form)
{
    std::vector<int> layers;
    const int layer = FindLayersOfType(LayerElevation, layers);
    if (layer < 0 || !IsValidLayerSlot(layer)) {
        SetElevationCaption(form, QStringLiteral("Elevation Layer is: n/a"));
        ElevationDisplayFlag = 0;
        return;
    }
    layer_struct& l = MapLayers[static_cast<std::size_t>(layer)];
    if (l.LayerVisible) {
        SetElevationCaption(form, QStringLiteral("Elevation Layer is: Off"));
        ElevationDisplayFlag = 0;
    } else {
        SetElevationCaption(form, QStringLiteral("Elevation Layer is: On"));
        ElevationDisplayFlag = 1;
    }
    l.LayerVisible = static_cast<std::uint8_t>(ElevationDisplayFlag);
    RefreshMap(form);
}

// A showing quick-layer window is hidden while the layer editor runs, and shown again afterwards.
void MM_ViewEditLayersClick(TMainForm* form)
{
    if (LayerDrawOrder.empty()) return;
    const bool showing = Showing(MAPQuickLayer);
    if (showing) ShowLayersWindow(form, 3);
    EditLayersDialog(form);
    if (showing) ShowLayersWindow(form, 1);
}

void Quick_XModeClick(TMainForm* form) { ExitDesignMode(form); }

// Returns true when the key was used. Escape goes first to the line-of-sight tool, then the crop
// tool, then a line being drawn.
bool FormKeyDown(TMainForm* form, int key)
{
    if (key == Qt::Key_Escape && LosToolActive()) {
        LeaveLosTool();
        return true;
    }
    // Escape leaves the crop tool with its corners, as a confirmed crop does.
    if (key == Qt::Key_Escape && DesignMode == ToolCrop) {
        CropCorners.clear();
        DesignMode = ToolPieces;
        if (form) {
            form->StatusBar->setText(QString());
            RefreshMap(form);
        }
        return true;
    }
    // Escape ends the line being drawn: the end marker goes and the next press starts a new line.
    if (key == Qt::Key_Escape && DesignMode == ToolHexLines && LineTypeChosen == 2) {
        LineTypeChosen = 1;
        if (form) {
            ClearHexHighlight(form);
            ShowLineSidePrompt(form);
        }
        return true;
    }
    // In the elevation tool, 1 steps the elevation control down and 2 steps it up, unless an edit
    // box has focus.
    if (DesignMode != ToolElevation || (key != Qt::Key_1 && key != Qt::Key_2)) return false;
    // Typing digits into an edit box stays typing.
    QWidget* focus = QApplication::focusWidget();
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus) ||
        qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QTextEdit*>(focus))
        return false;
    StepElevationControl(key == Qt::Key_1 ? -1 : 1);
    return true;
}

// ---- the sketch tool ---------------------------------------------------------------------------

void EnterSketchMode(TMainForm* form, int layer)
{
    // The selected sketch object and the rubber band are cleared first. A scaled zoom slot is
    // added from the layer's zoom level, and zoom is then locked to levels.
    MapVec.SelectedSketchObject = -1;
    RubberBandRect[0] = -1;
    RubberBandRect[1] = -1;
    HideDesignPanels(form);
    SetCurrentLayer(form, layer);
    AddScaledZoomLevel(100, GetObjectLayerZoomLevel(layer));
    ZoomLocked = 1;
    ZoomByLevel = 1;
    // The zoom slot may have changed size: buffers, scroll bars, redraw and the zoom controls.
    RefreshAll(form);
    SetDesignMode(form, ToolSketchLine, -1);
    if (DsnPnl_Sketch) DsnPnl_Sketch->ShowSketchTool();
    FillSketchObjectList(CurrentLayer);
    ShowLayersWindow(form, 1);
    if (form) form->StatusBar->setText(QStringLiteral("Select Vector"));
}

// Enters the sketch tool on the objects layer, found or created; does nothing when there is none.
void Quick_SketchClick(TMainForm* form)
{
    const int layer = GetOrCreateObjectsLayer();
    if (layer >= 0) EnterSketchMode(form, layer);
}

void MM_NewSketchLayerClick(TMainForm* form)
{
    // The new layer goes to the end of the draw order before the tool is entered.
    const int layer = NewObjectsLayer(BaseZoomLevel);
    if (layer < 0) return;
    LayerDrawOrder.push_back(layer);
    EnterSketchMode(form, layer);
}
