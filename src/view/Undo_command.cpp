#include "view/Undo_command.h"

#include "core/Layer_store.h"
#include "mapedit/Map_undo.h"
#include "game/Game_undo.h"
#include "mapedit/Line_type_ops.h"
#include "mapedit/Sketch_objects.h"
#include "mapedit/forms/TDsnPnl_Lines.h"
#include "mapedit/forms/TDsnPnl_Sketch.h"
#include "symbols/Placed_symbols.h"
#include "core/Symbol_editor_state.h"
#include "symedit/forms/TDsnPnl_Symbols.h"
#include "view/Design_tools.h"
#include "state/Tool_state.h"
#include "state/View_state.h"
#include "state/Window_notify.h"
#include "view/Unit_drag.h"
#include "view/mapmain.h"

#include <QToolButton>

void UpdateUndoButton(const QString& text)
{
    if (!MainForm || !MainForm->UnDoIt) return;
    MainForm->UnDoIt->setToolTip(text);
    MainForm->UnDoIt->setEnabled(!text.isEmpty());
}

void MapRestoredInWindow()
{
    // The sketch panel lists the objects of the layer as it is now, and the layer list the layers.
    if (DsnPnl_Sketch && !DsnPnl_Sketch->isHidden()) FillSketchObjectList(CurrentLayer);
    if (MainForm) {
        ShowLayersWindow(MainForm, 2);
        RefreshMap(MainForm);
    }
}

void UnDoItClick(TMainForm* form)
{
    // Undo while pieces are being dragged takes back the drag itself: the pieces go back, the
    // step the drag pushed goes, and the pointer is the plain one again.
    if (GamePiecesDragActive()) {
        CancelPieceDrag(form);
        if (form) form->ShowReadOutsUnderPointer();
        return;
    }
    if (!IsSymbolEditorTool(DesignMode)) {
        if (ProgramMode == MapCreationMode) {
            if (UndoOperation(MapUndoOp::Undo)) {
                LineTypesAfterUndo();
                if (DsnPnl_Lines && !DsnPnl_Lines->isHidden()) DsnPnl_Lines->MapRestored();
                MapModified = 1;
                if (MapData.MapUndoList.empty() && form) form->UnDoIt->setEnabled(false);
                if (ElevationDisplayFlag == 1) {
                    int layer = GetOrCreateLayer(LayerElevation);
                    if (layer < 0) layer = NewElevationLayer();
                    if (IsValidLayerSlot(layer)) MapLayers[static_cast<std::size_t>(layer)].LayerVisible = 1;
                }
                RebuildHexGroupNumbers();
            }
        } else {
            UndoGameStep(GameUndoRead::Whole);
        }
        RefreshMap(form);
        if (form) form->ShowReadOutsUnderPointer();   // what the location holds now
        return;
    }
    if (DsnPnl_Symbols) DsnPnl_Symbols->UndoEditStep();
    if (SymEditUndoBitmaps.empty() && form) form->UnDoIt->setEnabled(false);
    SymEditChanged = SymEditTextOrUndo;
}

void TMainForm::UnDoItClick() { ::UnDoItClick(this); }
