/*
 * Defines the symbol editor's working values with their start values, and the two routines that
 * free its bitmaps and restore those values. ResetSymbolEditorStateGlobals frees the bitmaps first
 * and then resets each value. It takes the secondary colour from SymTransparentColor at the moment
 * it runs, so that colour must already be set.
 */
#include "core/Symbol_editor_state.h"

#include "core/Symbol_set_records.h"
#include "platform/Bitmap_routines.h"

std::int32_t SymbolEditKind = 0;
std::int32_t SymEditZoom = 0;
std::int32_t SymEditSymbol = -1;
std::int32_t SymEditChanged = 0;
std::int32_t SymEditSetChanged = 0;
std::vector<std::unique_ptr<TBitmap>> SymEditBitmaps;
std::vector<std::unique_ptr<TBitmap>> SymEditUndoBitmaps;
TColor SymEditBlackSubstitute = 5;
// A reference, not a copy: writing through either name changes the one value.
TColor& SymEditReplaceColor = SymEditBlackSubstitute;
TColor SymEditPrimaryColor = 5;
TColor SymEditSecondaryColor = 0x00FF00;
std::int32_t SymEditDrawMode = 0;
std::int32_t SymEditPrevDrawMode = 0;
TColor SymEditCurrentColor = 0;
std::int32_t SymEditMagnification = 0;
std::int32_t SymEditPenWidth = 1;
std::int32_t SymEditPenStyle = 0;
std::int32_t SymEditBrushStyle = 0;
std::int32_t SymEditAirBrushSize = 5;
std::int32_t SymEditAirBrushFlow = 5;
std::int32_t SymEditGridOverlay = 0;
std::int32_t SymEditToolsLayout = 1;
std::uint8_t SymEditMouseDown = 0;
std::int32_t SymEditStartX = 0;
std::int32_t SymEditStartY = 0;
std::int32_t SymEditTextX = 0;
std::int32_t SymEditTextY = 0;
TFont SymEditTextFont{QStringLiteral("Arial"), 10, clWhite};
std::unique_ptr<TBitmap> SymEditViewBitmap;
std::unique_ptr<TBitmap> SymEditGrabBitmap;

void FreeSymEditBitmaps()
{
    // The lists own their bitmaps through unique_ptr, so clearing them frees every working and
    // undo bitmap.
    SymEditBitmaps.clear();
    SymEditUndoBitmaps.clear();
    SymEditViewBitmap.reset();
    SymEditGrabBitmap.reset();
}

void ResetSymbolEditorStateGlobals()
{
    FreeSymEditBitmaps();
    SymbolEditKind = 0;
    SymEditZoom = 0;
    SymEditSymbol = -1;
    SymEditChanged = 0;
    SymEditSetChanged = 0;
    SymEditBlackSubstitute = 5;
    // Taken from the black substitute just reset, so both start as 5.
    SymEditPrimaryColor = SymEditBlackSubstitute;
    SymEditSecondaryColor = SymTransparentColor;
    SymEditDrawMode = 0;
    SymEditPrevDrawMode = 0;
    SymEditCurrentColor = 0;
    SymEditMagnification = 0;
    SymEditPenWidth = 1;
    SymEditPenStyle = 0;
    SymEditBrushStyle = 0;
    SymEditAirBrushSize = 5;
    SymEditAirBrushFlow = 5;
    SymEditGridOverlay = 0;
    SymEditToolsLayout = 1;
    SymEditMouseDown = 0;
    SymEditStartX = SymEditStartY = 0;
    SymEditTextX = SymEditTextY = 0;
    SymEditTextFont = TFont{QStringLiteral("Arial"), 10, clWhite};
}

// Any value other than the unit kind, including 0 before the editor is opened, gives the terrain
// set.
int EditedSetKind() { return SymbolEditKind == UnitSetKind ? UnitSetKind : TerrainSetKind; }
