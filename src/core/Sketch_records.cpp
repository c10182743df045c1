/*
 * Builds and releases sketch object records and holds the sketch tools' shared editing state. The
 * initialisers here and ResetSketchEditingGlobals set the same start values, so a change to one
 * must be made in the other too.
 */
#include "core/Sketch_records.h"

#include <algorithm>

vectortype_struct MakeSketchHeaderObject(std::int32_t zoomLevel)
{
    vectortype_struct obj;
    obj.VecKind = SketchHeaderObject;
    obj.VecZoomLevel = zoomLevel;
    obj.VecLeft.assign(2, 0);
    obj.VecTop.assign(2, 0);
    obj.VecRight.assign(2, 0);
    obj.VecBottom.assign(2, 0);
    obj.PenWidths.assign(2, 0);
    // The max stops a low zoom level from giving a negative size: level 3 gives 16 entries, level
    // -5 gives 0, and level -6 also gives 0 instead of -2.
    obj.FontSizes.assign(static_cast<std::size_t>(std::max(0, 2 * zoomLevel + 10)), 0);
    return obj;
}

void ReleaseSketchObject(vectortype_struct& obj)
{
    obj.VecLeft.clear();
    obj.VecTop.clear();
    obj.VecRight.clear();
    obj.VecBottom.clear();
    obj.PenWidths.clear();
    obj.FontSizes.clear();
    obj.FontName.clear();
    obj.Text.clear();
    // Resetting the shared pointer frees the bitmap only when no other copy of the record still
    // holds it.
    obj.ObjectBitmap.reset();
}

MapVec_struct MapVec;
std::array<std::int32_t, 4> RubberBandRect = {-1, -1, -1, -1};
std::vector<std::int32_t> SketchColours = {255, 16711680};
QString SketchFontName;
std::vector<std::int32_t> SketchFontSizes = {8, 8};
std::uint8_t SketchFontStyle = 0;
std::vector<std::int32_t> SketchPenWidths = {2, 2};
std::vector<std::int32_t> SketchObjectRows;
QStringList SketchObjectRowTexts;
std::unique_ptr<TBitmap> SketchBrushBitmap;

void ResetSketchEditingGlobals()
{
    MapVec = MapVec_struct{};
    RubberBandRect = {-1, -1, -1, -1};
    SketchColours = {255, 16711680};
    SketchFontName.clear();
    SketchFontSizes = {8, 8};
    SketchFontStyle = 0;
    SketchPenWidths = {2, 2};
    SketchObjectRows.clear();
    SketchObjectRowTexts.clear();
    SketchBrushBitmap.reset();
}
