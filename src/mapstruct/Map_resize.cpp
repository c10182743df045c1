#include "mapstruct/Map_resize.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Sketch_records.h"
#include "mapedit/Map_undo.h"
#include "core/Program_folders.h"
#include "platform/Dialogs.h"
#include "platform/Message_dialog.h"
#include "platform/Paths.h"
#include "platform/Wait_cursor.h"
#include "state/Stack_marks.h"
#include "state/Tool_state.h"
#include "state/View_state.h"
#include "symbols/Placed_symbols.h"
#include "symbols/Scaled_zoom.h"
#include "symbols/Symbol_sets.h"

#include <algorithm>
#include <utility>

namespace {

// Where the locations of the map go: old (row, column) -> (row + dr, column + dc) on a map of
// newCols x newRows; locations that fall outside are dropped.
struct Reindex {
    int oldCols = 0, oldRows = 0;
    int newCols = 0, newRows = 0;
    int dc = 0, dr = 0;
};

// One per-location array moved to its new indices. An array shorter than the map counts as
// holding empty entries (elevation 0) for the locations it lacks.
template <class T>
void ReindexArray(std::vector<T>& values, const Reindex& m)
{
    const std::size_t count = static_cast<std::size_t>(m.newCols) * static_cast<std::size_t>(m.newRows);
    if (m.dc == 0 && m.dr == 0 && m.newCols == m.oldCols) {
        // Rows added or trimmed at the bottom: every kept index stays.
        values.resize(count);
        return;
    }
    std::vector<T> moved(count);
    for (int r = 0; r < m.oldRows; ++r) {
        const int nr = r + m.dr;
        if (nr < 0 || nr >= m.newRows) continue;
        const std::size_t rowStart = static_cast<std::size_t>(r) * static_cast<std::size_t>(m.oldCols);
        if (rowStart >= values.size()) break;
        const int c0 = std::max(0, -m.dc);
        const int c1 = std::min(m.oldCols, m.newCols - m.dc);
        T* target = moved.data() + static_cast<std::size_t>(nr) * static_cast<std::size_t>(m.newCols);
        for (int c = c0; c < c1; ++c) {
            const std::size_t from = rowStart + static_cast<std::size_t>(c);
            if (from >= values.size()) break;
            target[c + m.dc] = std::move(values[from]);
        }
    }
    values.swap(moved);
}

void ReindexLayers(const Reindex& m)
{
    for (layer_struct& l : MapLayers) {
        switch (l.LayerType) {
        case LayerSymbols: ReindexArray(l.HexSymbolLists.Edit(), m); break;
        case LayerHexLines: ReindexArray(l.HexLineLists.Edit(), m); break;
        case LayerHexSides: ReindexArray(l.HexSideLists.Edit(), m); break;
        case LayerText: ReindexArray(l.HexTextLists.Edit(), m); break;
        case LayerElevation: ReindexArray(l.HexElevations.Edit(), m); break;
        // No entries per location.
        case LayerFree:
        case LayerGrid:
        case LayerImage:
        case LayerStoredImage:
        case LayerObjects: break;
        }
    }
    MapData.MapCols = m.newCols;
    MapData.MapRows = m.newRows;
    MapData.MapHexCount = m.newCols * m.newRows;
}

Reindex Change(int dCols, int dRows, int dc, int dr)
{
    Reindex m;
    m.oldCols = MapData.MapCols;
    m.oldRows = MapData.MapRows;
    m.newCols = m.oldCols + dCols;
    m.newRows = m.oldRows + dRows;
    m.dc = dc;
    m.dr = dr;
    return m;
}

// A trim leaves at least nothing: a count beyond the map's size trims it all.
int TrimCount(int k, int size) { return std::clamp(k, 0, size); }

// The sketch objects follow the locations they were drawn over: their corners are in pixels of
// their layer's zoom level, so a trim at the left or top moves them by the trimmed columns' or
// rows' pixels at that level; an object that then lies wholly outside the map's pixels goes. The
// first object of a layer carries the layer's zoom level: when it goes, an empty header object
// keeps the level.
void TrimSketchObjects(MapEdge edge, int k)
{
    if (k <= 0) return;
    const bool columns = edge == MapEdge::Left || edge == MapEdge::Right;
    const std::vector<std::int32_t>& steps = columns ? HexStepX : HexStepY;
    for (layer_struct& l : MapLayers) {
        if (l.LayerType != LayerObjects || l.LayerObjects.empty()) continue;
        const int level = std::clamp(l.LayerObjects.front().VecZoomLevel, 0, std::max(int(steps.size()) - 1, 0));
        const int step = level < int(steps.size()) ? steps[std::size_t(level)] : 0;
        if (step <= 0) continue;
        const int shift = edge == MapEdge::Left || edge == MapEdge::Top ? k * step : 0;
        const int extent = step * (columns ? MapData.MapCols : MapData.MapRows);
        auto& objects = l.LayerObjects;
        for (std::size_t i = objects.size(); i-- > 0;) {
            vectortype_struct& o = objects[i];
            if (o.VecKind == SketchHeaderObject) continue;
            std::vector<std::int32_t>& a = columns ? o.VecLeft : o.VecTop;
            std::vector<std::int32_t>& b = columns ? o.VecRight : o.VecBottom;
            for (std::vector<std::int32_t>* list : {&a, &b})
                for (std::int32_t& v : *list) v -= shift;
            const int lo = std::min(a.empty() ? 0 : a[0], b.empty() ? 0 : b[0]);
            const int hi = std::max(a.empty() ? 0 : a[0], b.empty() ? 0 : b[0]);
            if (hi >= 0 && lo < extent) continue;
            if (i == 0) {
                const std::int32_t kept = o.VecZoomLevel;
                ReleaseSketchObject(o);
                o = MakeSketchHeaderObject(kept);
            } else {
                objects.erase(objects.begin() + std::ptrdiff_t(i));
            }
        }
    }
}

bool TrimImages(MapEdge edge, int k, bool trimGraphics, const QString& folder, const QString& newName, ImageTrimRun& run)
{
    return !trimGraphics || TrimImageLayers(edge, k, folder, newName, run);
}

void SizeMessage(const char* what)
{
    const QString lfcr = QStringLiteral("\n\r");
    Dialogs::MessageBox(QStringLiteral("Error"), QStringLiteral("Size Error! ") + lfcr + QLatin1String(what) +
                                                     QStringLiteral("  Please  ") + lfcr +
                                                     QStringLiteral("adjust the sizes and try again, or Cancel."));
}

// The changed map takes its new file name; its undo steps go (an older snapshot would bring back
// the old size under the new name); the view starts at the first location again.
void TakeChangedMapName(const QString& path)
{
    MapFileName = path;
    MapNeedsName = 0;
    MapModified = 1;
    ClearMapUndoSteps();
    ViewTopLeftHex = 0;
    ScrollCol = 0;
    ScrollRow = 0;
    MapData.SelectedHex = -1;
    // Sketch objects may have gone: no selection points at one.
    MapVec.SelectedSketchObject = -1;
    MapVec.SelectedSketchLayer = -1;
    MapVec.SketchDragHandle = 0;
    MapData.HighlightHexes.assign(1, -1);
    MapData.HighlightColours.assign(1, 65280);
    if (TessellarMaps.size() == 1) {
        TessellarMaps[0].TileFile = path;
        TessellarMaps[0].Cols = MapData.MapCols;
        TessellarMaps[0].Rows = MapData.MapRows;
    }
    RebuildHexGroupNumbers();
    // The view's copies of cut or moved images, and the stacks of the map's new size.
    RebuildScaledZoomSlot();
    MarkAllStacksForRebuild();
}

}  // namespace

// ---- edge operations ---------------------------------------------------------------------------

void AddMapColumnsRight(int n)
{
    if (n <= 0) return;
    ReindexLayers(Change(n, 0, 0, 0));
}

void AddMapColumnsLeft(int n)
{
    if (n <= 0) return;
    ReindexLayers(Change(n, 0, n, 0));
    for (map_sheet_type_struct& s : MapSheets) {
        s.FirstCol += n;
        s.LastCol += n;
    }
}

void AddMapRowsTop(int n)
{
    if (n <= 0) return;
    ReindexLayers(Change(0, n, 0, n));
    for (map_sheet_type_struct& s : MapSheets) {
        s.FirstRow += n;
        s.LastRow += n;
    }
}

void AddMapRowsBottom(int n)
{
    if (n <= 0) return;
    ReindexLayers(Change(0, n, 0, 0));
}

bool TrimMapColumnsRight(int k, bool trimGraphics, const QString& folder, const QString& newName, ImageTrimRun& run)
{
    k = TrimCount(k, MapData.MapCols);
    if (k > 0) ReindexLayers(Change(-k, 0, 0, 0));
    const int c = MapData.MapCols;
    for (map_sheet_type_struct& s : MapSheets) {
        if (s.FirstCol >= c - 2) s.FirstCol = c - 2;
        if (s.LastCol >= c - 1) s.LastCol = c - 1;
    }
    TrimSketchObjects(MapEdge::Right, k);
    return TrimImages(MapEdge::Right, k, trimGraphics, folder, newName, run);
}

bool TrimMapColumnsLeft(int k, bool trimGraphics, const QString& folder, const QString& newName, ImageTrimRun& run)
{
    k = TrimCount(k, MapData.MapCols);
    if (k > 0) ReindexLayers(Change(-k, 0, -k, 0));
    for (map_sheet_type_struct& s : MapSheets) {
        s.FirstCol = std::max(s.FirstCol - k, 0);
        s.LastCol = std::max(s.LastCol - k, 1);
    }
    TrimSketchObjects(MapEdge::Left, k);
    return TrimImages(MapEdge::Left, k, trimGraphics, folder, newName, run);
}

bool TrimMapRowsTop(int k, bool trimGraphics, const QString& folder, const QString& newName, ImageTrimRun& run)
{
    k = TrimCount(k, MapData.MapRows);
    if (k > 0) ReindexLayers(Change(0, -k, 0, -k));
    for (map_sheet_type_struct& s : MapSheets) {
        s.FirstRow = s.FirstRow <= k ? 0 : s.FirstRow - k;
        s.LastRow = s.LastRow <= k ? 0 : s.LastRow - k;
    }
    TrimSketchObjects(MapEdge::Top, k);
    return TrimImages(MapEdge::Top, k, trimGraphics, folder, newName, run);
}

bool TrimMapRowsBottom(int k, bool trimGraphics, const QString& folder, const QString& newName, ImageTrimRun& run)
{
    k = TrimCount(k, MapData.MapRows);
    if (k > 0) ReindexLayers(Change(0, -k, 0, 0));
    const int rows = MapData.MapRows;
    for (map_sheet_type_struct& s : MapSheets) {
        if (s.FirstRow >= rows - 1) s.FirstRow = rows - 2;
        if (s.LastRow >= rows) s.LastRow = rows - 1;
    }
    TrimSketchObjects(MapEdge::Bottom, k);
    return TrimImages(MapEdge::Bottom, k, trimGraphics, folder, newName, run);
}

// ---- the checks --------------------------------------------------------------------------------

int GridEdgeCount(int count)
{
    const int grid = TerrainSymbolSets.empty() ? NoGridKind : TerrainSymbolSets[0].GridKind;
    if ((grid == GridHexColumns || grid == GridHexRows) && count % 2 != 0) return count - (count > 0 ? 1 : -1);
    return count;
}

bool CheckResizedMapSize(std::int64_t cols, std::int64_t rows)
{
    if (cols * rows > MaxMapHexCount) {
        SizeMessage("The new map size would exceed the 63,000 hex limit.");
        return false;
    }
    if (cols < 5) {
        SizeMessage("The new map size would be less than 5 hexes wide.");
        return false;
    }
    if (rows < 5) {
        SizeMessage("The new map size would be less than 5 hexes high.");
        return false;
    }
    return true;
}

QString ChangedMapFilePath(const QString& name)
{
    QString folder = ExtractFilePath(MapFileName);
    if (folder.isEmpty()) {
        folder = MapsFolder;
        if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
            folder += QLatin1Char('/');
    }
    return folder + name + QStringLiteral(".qm3");
}

bool IsPlainMapName(const QString& name)
{
    if (name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char(':')) ||
        name.contains(QLatin1String("..")))
        return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 32 || c.unicode() == 127; });
}

QString ConfirmChangedMapName(const QString& name, const QString& title)
{
    if (!IsPlainMapName(name)) {
        Dialogs::MessageBox(QStringLiteral("Information"), QStringLiteral("The map name may not name a folder."));
        return QString();
    }
    const QString path = ChangedMapFilePath(name);
    if (LocalFileExists(path) &&
        MessageDlgEx(title, QStringLiteral("Selected File already exists. Overwrite?"), QStringLiteral("mtConfirmation"),
                     QStringLiteral("Yes|No")) != 1)
        return QString();
    return path;
}

// ---- resize and crop ---------------------------------------------------------------------------

bool ResizeMapEdges(int top, int bottom, int left, int right, bool trimGraphics, const QString& name)
{
    if (name.isEmpty() || !MapData.MapLoaded) return false;
    const std::int64_t cols = std::int64_t(MapData.MapCols) + left + right;
    const std::int64_t rows = std::int64_t(MapData.MapRows) + top + bottom;
    if (!CheckResizedMapSize(cols, rows)) return false;
    const QString path = ConfirmChangedMapName(name, QStringLiteral("Adjust Map Area Size"));
    if (path.isEmpty()) return false;

    const WaitCursor wait;
    const QString folder = ExtractFilePath(path);
    ImageTrimRun run;
    if (top < 0) TrimMapRowsTop(-top, trimGraphics, folder, name, run);
    if (bottom < 0) TrimMapRowsBottom(-bottom, trimGraphics, folder, name, run);
    if (left < 0) TrimMapColumnsLeft(-left, trimGraphics, folder, name, run);
    if (right < 0) TrimMapColumnsRight(-right, trimGraphics, folder, name, run);
    AddMapRowsTop(top);
    AddMapRowsBottom(bottom);
    AddMapColumnsLeft(left);
    AddMapColumnsRight(right);
    TakeChangedMapName(path);
    return true;
}

int AlignCropCornerHex(int location)
{
    if (TerrainSymbolSets.empty() || MapData.MapCols <= 0) return location;
    if (location < 0 || location >= MapData.MapHexCount) return location;
    // A hex grid keeps its stagger only when an even number of staggered rows (hex rows) or
    // columns (hex columns) is cut away before the box; lines and sides then keep their
    // neighbours.
    switch (TerrainSymbolSets[0].GridKind) {
    case GridHexColumns: return (location % MapData.MapCols) % 2 != 0 ? location - 1 : location;
    case GridHexRows: return (location / MapData.MapCols) % 2 != 0 ? location - MapData.MapCols : location;
    default: return location;
    }
}

bool CropMapToSelection(const std::vector<std::int32_t>& locations, const QString& name)
{
    if (locations.size() < 2 || locations[0] == locations[1] || !MapData.MapLoaded || MapData.MapCols <= 0) return false;
    if (name.isEmpty()) return false;
    const int cols = MapData.MapCols, rows = MapData.MapRows;
    int start = locations[0], end = locations[1];
    if (end < start) {
        start = AlignCropCornerHex(locations[1]);
        end = locations[0];
    }
    if (!IsValidHex(start) || !IsValidHex(end)) return false;
    int c1 = std::min(start % cols, end % cols), r1 = std::min(start / cols, end / cols);
    const int c2 = std::max(start % cols, end % cols), r2 = std::max(start / cols, end / cols);
    // The box's upper-left corner is aligned as the first corner is: the left column may come
    // from the other corner (a box clicked from its upper-right corner).
    const int corner = AlignCropCornerHex(r1 * cols + c1);
    c1 = corner % cols;
    r1 = corner / cols;
    // The end corner's row and column go as well.
    if (!CheckResizedMapSize(c2 - c1, r2 - r1)) return false;
    const QString path = ConfirmChangedMapName(name, QStringLiteral("Confirm Map Crop"));
    if (path.isEmpty()) return false;

    const WaitCursor wait;
    const QString folder = ExtractFilePath(path);
    ImageTrimRun run;
    TrimMapRowsTop(r1, true, folder, name, run);
    TrimMapRowsBottom(rows - r2, true, folder, name, run);
    TrimMapColumnsRight(cols - c2, true, folder, name, run);
    TrimMapColumnsLeft(c1, true, folder, name, run);
    TakeChangedMapName(path);
    return true;
}
