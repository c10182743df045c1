/*
 * Defines the main window's program-wide view, mode, start-up and hand-off values with their start
 * values, and ResetViewStateGlobals writes them back. The raw bitmap pointers only refer to
 * buffers owned by the view. The unique_ptr bitmaps and the bitmap vectors are owned here. The
 * reset also calls the game-state reset, between the drawing switches and the fonts.
 */
#include "state/View_state.h"

#include "platform/Graphics.h"

std::int32_t ViewTopLeftHex = 0;
std::int32_t ZoomPercent = 100;
std::int32_t ZoomLevel = 0;
std::int32_t BaseZoomLevel = 0;
std::uint8_t ZoomLocked = 0;
std::uint8_t ZoomByLevel = 0;
std::int32_t ScrollCol = 0;
std::int32_t ScrollRow = 0;

std::int32_t MapWinWidth = 0;
std::int32_t MapWinHeight = 0;
std::int32_t ViewWidthPx = 0;
std::int32_t ViewHeightPx = 0;
std::int32_t VisibleCols = 0;
std::int32_t VisibleRows = 0;
std::int32_t BufferOffsetX = 0;
std::int32_t BufferOffsetY = 0;

// These are not owned here. They point at the view's buffers, or at a renderer pass's own bitmaps
// for that pass.
TBitmap* MapBuffer = nullptr;
TBitmap* OverlayBuffer = nullptr;
TBitmap* ObjectHitBitmap = nullptr;
// Owned here, so resetting them destroys the bitmaps.
std::unique_ptr<TBitmap> MapWinBitmap;
std::unique_ptr<TBitmap> MarkerSaveBitmap;
std::unique_ptr<TBitmap> PaletteBitmap;
std::vector<std::unique_ptr<TBitmap>> BrushPatternBitmaps;
std::vector<std::vector<std::unique_ptr<TBitmap>>> HexUnitImages;
// ResetViewStateGlobals does not assign this value, so a changed handle size keeps its value
// across a reset.
std::int32_t SketchHandleSize = 8;

std::int32_t KeepLayerOrder = 0;
std::int32_t TextDrawingOn = 1;
std::int32_t StackDisplayMode = 1;
QStringList MapFontNames;
std::int32_t HandCursor = 1;
std::int32_t ZoomCursor = 2;
std::uint8_t HoverBoxShown = 0;

// At start no program mode is chosen, and the tool mode is ToolPieces, so a press on the map drags
// pieces.
std::uint8_t ProgramMode = NoProgramMode;
std::int32_t DesignMode = ToolPieces;
std::int32_t PrevDesignMode = ToolPieces;
std::int32_t CurrentTerrainSymbol = 0;
std::int32_t CurrentElevation = 0;
std::int32_t CurrentLineType = 0;
std::int32_t LineTypeChosen = 0;

std::int32_t RevealAllObjects = 0;
std::int32_t DebugTrace = 0;
std::int32_t StartupFatal = 0;
QString CommandLineFile;
std::int32_t CommandLineFilePending = 0;
QStringList StartupArguments;
std::int32_t ProgramExitStatus = 0;

HandOffCommand BuilderHandOffCommand = HandOffNone;
QString HandOffClientName;
QString HandOffBuildFile;
std::int32_t TileComposerOpen = 0;

std::int32_t MapModified = 0;
std::int32_t MapNeedsName = 0;

void ResetViewStateGlobals()
{
    ViewTopLeftHex = 0;
    ZoomPercent = 100;
    ZoomLevel = 0;
    BaseZoomLevel = 0;
    ZoomLocked = 0;
    ZoomByLevel = 0;
    ScrollCol = 0;
    ScrollRow = 0;

    MapWinWidth = MapWinHeight = 0;
    ViewWidthPx = ViewHeightPx = 0;
    VisibleCols = VisibleRows = 0;
    BufferOffsetX = BufferOffsetY = 0;

    // These are set to null without deleting, because the view buffers own these bitmaps.
    MapBuffer = nullptr;
    OverlayBuffer = nullptr;
    ObjectHitBitmap = nullptr;
    // Destroys every owned bitmap, including each location's stack picture, mask and hit image in
    // HexUnitImages.
    MapWinBitmap.reset();
    MarkerSaveBitmap.reset();
    PaletteBitmap.reset();
    BrushPatternBitmaps.clear();
    HexUnitImages.clear();

    KeepLayerOrder = 0;
    TextDrawingOn = 1;
    StackDisplayMode = 1;
    // The game-state values are reset as part of this call.
    ResetGameStateGlobals();
    MapFontNames.clear();
    HandCursor = 1;
    ZoomCursor = 2;
    HoverBoxShown = 0;

    ProgramMode = NoProgramMode;
    DesignMode = ToolPieces;
    PrevDesignMode = ToolPieces;
    CurrentTerrainSymbol = 0;
    CurrentElevation = 0;
    CurrentLineType = 0;
    LineTypeChosen = 0;

    RevealAllObjects = 0;
    DebugTrace = 0;
    StartupFatal = 0;
    CommandLineFile.clear();
    CommandLineFilePending = 0;
    StartupArguments.clear();
    ProgramExitStatus = 0;

    // After a reset, no EDIT, CREATE or BUILD hand-off command is pending, and its client name and
    // build file are empty.
    BuilderHandOffCommand = HandOffNone;
    HandOffClientName.clear();
    HandOffBuildFile.clear();
    TileComposerOpen = 0;

    MapModified = 0;
    MapNeedsName = 0;
}
