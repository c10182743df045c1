// The sketch objects of an objects layer (layer type 9).
//
// Each object keeps its corners, pen widths and font sizes as two-entry lists: entry 0 is the
// value as defined, entry 1 the value at the current zoom, which is the one displayed. The
// first object of every objects layer is its header object (kind -1), which carries the
// layer's zoom level.
#pragma once

#include "platform/Graphics.h"

#include <QString>
#include <QStringList>

#include <array>

#include <cstdint>
#include <memory>
#include <vector>

// Kinds of sketch object.
constexpr std::int32_t SketchHeaderObject = -1;
constexpr std::int32_t SketchLine = 0;
constexpr std::int32_t SketchRectangle = 1;
constexpr std::int32_t SketchEllipse = 2;
constexpr std::int32_t SketchText = 3;

// Font style bits of a sketch text (the same bits as TFontStyleBits).
constexpr std::uint8_t SketchBold = 1;
constexpr std::uint8_t SketchItalic = 2;
constexpr std::uint8_t SketchUnderline = 4;
constexpr std::uint8_t SketchStrikeOut = 8;

// One sketch object, fields in record order.
struct vectortype_struct {
    std::int32_t VecKind = SketchLine;          // -1 header, 0 line, 1 rectangle, 2 ellipse, 3 text
    std::int32_t VecZoomLevel = 0;              // zoom level at which it was drawn
    std::vector<std::int32_t> VecLeft;          // corner lists, map pixels: [0] defined, [1] displayed
    std::vector<std::int32_t> VecTop;
    std::vector<std::int32_t> VecRight;
    std::vector<std::int32_t> VecBottom;
    std::int32_t BrushColour = 0;
    std::int32_t BrushStyle = 0;                // 0 Solid, 1 Clear, 2 Diagonal A, 3 Diagonal B, 4 Cross,
                                                // 5 Diag Cross, 6 Horizontal, 7 Vertical, 8 Custom
    std::int32_t CustomPattern = -1;            // index into BrushPatternBitmaps, -1 none
    std::int32_t PenColour = 0;                 // also the text colour
    std::int32_t VecSpare1 = 0;                 // carried with the object, set by no tool
    std::vector<std::int32_t> PenWidths;        // [0] defined, [1] displayed
    std::int32_t PenStyle = 0;                  // 0 Solid, 1 Dash, 2 Dot, 3 Dash Dot, 4 Clear
    std::vector<std::int32_t> FontSizes;        // text height in pixels: [0] defined, [1] displayed
    std::int32_t VecSpare2 = 0;                 // not read by the renderer
    std::int32_t TextAngle = 0;                 // degrees, counter-clockwise
    QString FontName;
    QString Text;
    std::uint8_t FontStyle = 0;                 // SketchBold | SketchItalic | ...
    // The object's own bitmap. Copies of a record share it until CopySketchObjectBitmap gives
    // the copy a bitmap of its own; the last holder frees it.
    std::shared_ptr<TBitmap> ObjectBitmap;
};

// The header object a new objects layer starts with: kind -1 at the given zoom level, two
// entries in each corner list and in the pen-width list, 2 * level + 10 entries in the
// font-size list.
vectortype_struct MakeSketchHeaderObject(std::int32_t zoomLevel);

// Releases every list of the object and its bitmap.
void ReleaseSketchObject(vectortype_struct& obj);

// ---- sketch editing state ---------------------------------------------------------------------

// What the sketch tools on the map are working on.
struct MapVec_struct {
    std::int32_t SketchDragHandle = 0;        // handle being dragged: 0 none, 1..8 corners and edges, 10 move, 11 selected
    std::int32_t SelectedSketchObject = -1;   // object index in SelectedSketchLayer, -1 none
    std::int32_t SelectedSketchLayer = -1;    // layer slot, -1 none
    std::int32_t SketchDragStartX = 0;        // window pixels where a new object was started
    std::int32_t SketchDragStartY = 0;
    std::int32_t SketchOption = 0;            // the sketch panel's drawing option (0 at start)
    std::int32_t SketchPressMode = -1;        // the tool of the left press a release may store for, -1 none
};

extern MapVec_struct MapVec;
// The sketch outline drawn last on the map window (window pixels x1, y1, x2, y2); -1 none.
extern std::array<std::int32_t, 4> RubberBandRect;
// The sketch panel's two colours (first red, second blue at start) and its text font.
extern std::vector<std::int32_t> SketchColours;
extern QString SketchFontName;
// The font size (entry 0 is used), style bits and pen widths that new objects get.
extern std::vector<std::int32_t> SketchFontSizes;
extern std::uint8_t SketchFontStyle;
extern std::vector<std::int32_t> SketchPenWidths;
// The object index shown in each row of the sketch panel's object list, and the rows' texts.
extern std::vector<std::int32_t> SketchObjectRows;
extern QStringList SketchObjectRowTexts;
// The working, recoloured copy of the chosen custom brush pattern (null until one is shown).
extern std::unique_ptr<TBitmap> SketchBrushBitmap;

// The start values of the sketch editing state (InitGlobalDefaults and the resets).
void ResetSketchEditingGlobals();
