/*
 * Reads and edits the sketch objects held in each objects layer's LayerObjects in MapLayers. Every
 * access goes through ObjectsLayer and then SketchObjectExists or ObjectAt, so an invalid slot,
 * another layer type or an out-of-range index does nothing or gives -1. List rows map back to
 * object indexes through SketchObjectRows; moving a row swaps two objects through that map and
 * then rebuilds it.
 */
#include "mapedit/Sketch_objects.h"

#include "core/Layer_store.h"
#include "core/Sketch_records.h"
#include "platform/Graphics.h"
#include "symbols/Symbol_sets.h"

#include <memory>
#include <utility>

namespace {

// Null unless the slot is valid and holds an objects layer; every function here starts from it.
const layer_struct* ObjectsLayer(int layer)
{
    if (!IsValidLayerSlot(layer)) return nullptr;
    const layer_struct& l = MapLayers[static_cast<std::size_t>(layer)];
    return l.LayerType == LayerObjects ? &l : nullptr;
}

}  // namespace

int GetObjectLayerZoomLevel(int layer)
{
    const layer_struct* l = ObjectsLayer(layer);
    if (!l || l->LayerObjects.empty()) return -1;
    return l->LayerObjects.front().VecZoomLevel;
}

int GetSketchObjectKind(int layer, int object)
{
    const layer_struct* l = ObjectsLayer(layer);
    if (!l || object < 0 || static_cast<std::size_t>(object) >= l->LayerObjects.size()) return -1;
    return l->LayerObjects[static_cast<std::size_t>(object)].VecKind;
}

QStringList SketchObjectListRows(int layer, std::vector<std::int32_t>& objects)
{
    objects.clear();
    QStringList rows;
    const layer_struct* l = ObjectsLayer(layer);
    if (!l) return rows;
    // Walks backwards so the newest object comes first, and pushes i into objects so each row maps
    // back to its index.
    for (int i = static_cast<int>(l->LayerObjects.size()) - 1; i >= 0; --i) {
        const vectortype_struct& o = l->LayerObjects[static_cast<std::size_t>(i)];
        // Header objects (negative kind) get no row, so row numbers and object indexes can differ.
        if (o.VecKind < 0) continue;
        QString row;
        // Other kinds give no prefix. A line from (10,20) to (30,40) reads "Line  (10,20) -
        // (30,40)", with two spaces because the prefix and the separator each add one.
        switch (o.VecKind) {
        case SketchLine: row = QStringLiteral("Line "); break;
        case SketchRectangle: row = QStringLiteral("Rectangle "); break;
        case SketchEllipse: row = QStringLiteral("Ellipse "); break;
        case SketchText: row = o.Text; break;
        default: break;
        }
        if (!o.VecLeft.empty() && !o.VecTop.empty())
            row += QStringLiteral(" (") + QString::number(o.VecLeft[0]) + QLatin1Char(',') +
                   QString::number(o.VecTop[0]) + QLatin1Char(')');
        if (o.VecKind == SketchLine && !o.VecRight.empty() && !o.VecBottom.empty())
            row += QStringLiteral(" - (") + QString::number(o.VecRight[0]) + QLatin1Char(',') +
                   QString::number(o.VecBottom[0]) + QLatin1Char(')');
        rows.push_back(row);
        objects.push_back(i);
    }
    return rows;
}

// ---- boxes and order ---------------------------------------------------------------------------

bool SketchObjectExists(int layer, int object)
{
    const layer_struct* l = ObjectsLayer(layer);
    return l && object >= 0 && static_cast<std::size_t>(object) < l->LayerObjects.size();
}

namespace {

vectortype_struct* ObjectAt(int layer, int object)
{
    if (!SketchObjectExists(layer, object)) return nullptr;
    return &MapLayers[static_cast<std::size_t>(layer)].LayerObjects[static_cast<std::size_t>(object)];
}

int StepAt(const std::vector<std::int32_t>& steps, int level)
{
    if (level < 0 || static_cast<std::size_t>(level) >= steps.size()) return 0;
    return steps[static_cast<std::size_t>(level)];
}

// Keeps [a, b] (or [b, a]) inside 0 .. limit, keeping b - a.
void ShiftInside(int& a, int& b, int limit)
{
    // With a limit of 100, [-5, 20] becomes [0, 25] and [90, 110] becomes [80, 100].
    if (a < 0) {
        b += -a;
        a = 0;
    }
    if (b < 0) {
        a += -b;
        b = 0;
    }
    if (b > limit) {
        a += limit - b;
        b = limit;
    }
    if (a > limit) {
        b += limit - a;
        a = limit;
    }
}

}  // namespace

void SetSketchObjectRect(int layer, int object, int zoomLevel, int x1, int y1, int x2, int y2)
{
    vectortype_struct* o = ObjectAt(layer, object);
    if (!o) return;
    if (o->VecKind == SketchText) {
        // A text object gets a square box the size of its font: the second entry when there are
        // two or more, else the first, else 0, raised to at least 10.
        int s = o->FontSizes.size() > 1 ? o->FontSizes[1] : (o->FontSizes.empty() ? 0 : o->FontSizes[0]);
        if (s < 10) s = 10;
        x2 = x1 + s;
        y2 = y1 + s;
    }
    // Corners are swapped only when both axes are reversed; a box reversed in one axis keeps its
    // order.
    if (x2 < x1 && y2 < y1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // These are the map's width and height at that zoom level; a level outside the step tables
    // gives a step of 0.
    const int W = StepAt(HexStepX, zoomLevel) * MapData.MapCols;
    const int H = StepAt(HexStepY, zoomLevel) * MapData.MapRows;
    ShiftInside(x1, x2, W);
    ShiftInside(y1, y2, H);
    // Each edge is stored as two equal entries; the list rows read entry 0.
    o->VecLeft = {x1, x1};
    o->VecTop = {y1, y1};
    o->VecRight = {x2, x2};
    o->VecBottom = {y2, y2};
}

void CopySketchObject(int from, int to, int layer)
{
    vectortype_struct* src = ObjectAt(layer, from);
    vectortype_struct* dst = ObjectAt(layer, to);
    if (!src || !dst || src == dst) return;
    // A new 24-bit bitmap of the same size, with the source drawn onto it when that is not empty,
    // so the two objects do not share one bitmap.
    std::shared_ptr<TBitmap> bitmap;
    if (src->ObjectBitmap) {
        bitmap = std::make_shared<TBitmap>(src->ObjectBitmap->Width(), src->ObjectBitmap->Height(), pf24bit);
        if (!src->ObjectBitmap->Empty()) {
            bitmap->Canvas()->CopyMode = cmSrcCopy;
            bitmap->Canvas()->Draw(0, 0, src->ObjectBitmap.get());
        }
    }
    *dst = *src;
    // The whole-record copy also took the source's bitmap pointer, so it is replaced by the new
    // copy; with no source bitmap the target gets none.
    dst->ObjectBitmap = std::move(bitmap);
}

void SwapSketchObjects(int a, int b, int layer)
{
    vectortype_struct* x = ObjectAt(layer, a);
    vectortype_struct* y = ObjectAt(layer, b);
    if (!x || !y || x == y) return;
    std::swap(*x, *y);
}

void DeleteSketchObject(int object, int layer)
{
    if (!SketchObjectExists(layer, object)) return;
    auto& objects = MapLayers[static_cast<std::size_t>(layer)].LayerObjects;
    // The last object is turned into a header instead of being erased, so the layer keeps one
    // entry; a header has no list row.
    if (objects.size() == 1) {
        objects.front().VecKind = SketchHeaderObject;
        return;
    }
    // Once the entry is erased, every later index shifts down by one, so rows taken before the
    // delete no longer match.
    ReleaseSketchObject(objects[static_cast<std::size_t>(object)]);
    objects.erase(objects.begin() + object);
}

namespace {

int MoveSketchRow(int row, int to, int layer)
{
    // Rows are list positions, and SketchObjectRows turns them into object indexes; both must be
    // valid rows naming existing objects, otherwise -1.
    const int rows = static_cast<int>(SketchObjectRows.size());
    if (row < 0 || row >= rows || to < 0 || to >= rows) return -1;
    const int a = SketchObjectRows[static_cast<std::size_t>(row)];
    const int b = SketchObjectRows[static_cast<std::size_t>(to)];
    if (!SketchObjectExists(layer, a) || !SketchObjectExists(layer, b)) return -1;
    SwapSketchObjects(a, b, layer);
    // The list is rebuilt after the swap so the rows and texts follow the new order; the returned
    // row is where the moved object now sits.
    SketchObjectRowTexts = SketchObjectListRows(layer, SketchObjectRows);
    return to;
}

}  // namespace

// Up means toward the newest: with objects 0..2 and no header, the rows are 2, 1, 0, and moving
// row 1 up swaps objects 1 and 2 and returns 0.
int MoveSketchObjectUp(int row, int layer) { return MoveSketchRow(row, row - 1, layer); }

// Swaps with the next older object; from the last row it gives -1.
int MoveSketchObjectDown(int row, int layer) { return MoveSketchRow(row, row + 1, layer); }
