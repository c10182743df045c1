#include "game/Game_placing.h"

#include "core/Map_undo.h"
#include "game/Game_objects.h"
#include "game/Game_records.h"
#include "game/Game_undo.h"
#include "platform/Graphics.h"
#include "play/Play_records.h"
#include "symbols/Symbol_sets.h"
#include "state/Drag_state.h"
#include "view/Unit_stacks.h"
#include "state/View_state.h"

#include <algorithm>

namespace {

units_struct& Obj(int object) { return GameObjects[static_cast<std::size_t>(object)]; }

constexpr int kWorkWidth = 500;
constexpr int kWorkHeight = 1500;

// The sheet and cell of a unit symbol at the zoom slot; false when any part of it is missing.
bool UnitSymbolCell(int set, int symbol, int zoom, const TBitmap*& sheet, TRect& cell)
{
    if (set < 0 || set >= static_cast<int>(UnitSymbolSets.size()) || zoom < 0) return false;
    const symbol_data& s = UnitSymbolSets[static_cast<std::size_t>(set)];
    if (symbol < 0 || symbol >= static_cast<int>(s.Symbols.size())) return false;
    if (zoom >= static_cast<int>(s.Sheets.size()) || !s.Sheets[static_cast<std::size_t>(zoom)].Sheet) return false;
    const symbol_data_struct& sym = s.Symbols[static_cast<std::size_t>(symbol)];
    const auto z = static_cast<std::size_t>(zoom);
    if (z >= sym.Left.size() || z >= sym.Right.size() || z >= sym.Top.size() || z >= sym.Bottom.size()) return false;
    cell = TRect{sym.Left[z], sym.Top[z], sym.Right[z] + 1, sym.Bottom[z] + 1};
    sheet = s.Sheets[z].Sheet;
    const TRect whole{0, 0, sheet->Width(), sheet->Height()};
    cell.Left = std::max(cell.Left, whole.Left);
    cell.Top = std::max(cell.Top, whole.Top);
    cell.Right = std::min(cell.Right, whole.Right);
    cell.Bottom = std::min(cell.Bottom, whole.Bottom);
    return cell.Width() > 0 && cell.Height() > 0;
}

}  // namespace

void PlaceOrMoveUnits(int location, const std::vector<int>& objects, int mode)
{
    if (!IsValidLocation(location)) return;
    const std::vector<int> list = objects;   // the caller's list may be one the placing changes
    if (mode == 1 || mode == 2) {
        BeginUndoStep(100, mode == 1 ? QStringLiteral("Unit Placement") : QStringLiteral("Unit Movement"));
        GameUndo(1);
    }
    for (int object : list) {
        if (!IsValidObject(object)) continue;
        PlaceObjectAtHex(object, location, true);
        if (mode == 2) Obj(object).moved = 1;
    }
    PreDrawHexUnits(location);
}

void MoveObjectsToLocation(int location, const std::vector<int>& objects, bool putLast)
{
    if (!IsValidLocation(location)) return;
    const std::vector<int> list = objects;
    for (int object : list) {
        if (!IsValidObject(object)) continue;
        PlaceObjectAtHex(object, location, putLast);
        if (!putLast && std::find(OnMapObjects.begin(), OnMapObjects.end(), object) == OnMapObjects.end())
            OnMapObjects.push_back(object);
    }
    if (!putLast) RebuildHexObjectList(location, false);
    PreDrawHexUnits(location);
}

int ObjectsAtPoint(int filter, int x, int y, std::vector<int>& objects, int& units, int& cards)
{
    objects.clear();
    units = 0;
    cards = 0;
    if (GameObjects.empty() || HexObjects.empty() || !ObjectHitBitmap) return 0;
    const int px = x + BufferOffsetX;
    const int py = y + BufferOffsetY;
    if (px < 0 || py < 0 || px >= ObjectHitBitmap->Width() || py >= ObjectHitBitmap->Height()) return 0;
    const int colour = static_cast<int>(ObjectHitBitmap->Canvas()->Pixel(px, py));
    if (colour == 0) return 0;
    for (int object : OnMapObjects) {
        if (!IsValidObject(object)) continue;
        const units_struct& o = Obj(object);
        if (!IsValidLocation(o.location) || o.hitId != colour) continue;   // left the map: a stale colour
        if (filter > 0 && o.kind != filter) continue;
        objects.push_back(object);
        if (o.kind == 1) ++units;
        else if (o.kind == 2) ++cards;
    }
    return static_cast<int>(objects.size());
}

std::vector<int> ObjectsAtPoint(int filter, int x, int y)
{
    std::vector<int> objects;
    int units = 0, cards = 0;
    ObjectsAtPoint(filter, x, y, objects, units, cards);
    return objects;
}

int GetCardLocationAtPoint(int x, int y)
{
    const std::vector<int> cards = ObjectsAtPoint(2, x, y);
    return cards.empty() ? -1 : Obj(cards.front()).location;
}

int CreateDragImage(const std::vector<int>& objects, int x, int y)
{
    if (objects.empty()) return -1;
    DraggedObjects.clear();
    DragStartX = DragImageX = x;
    DragStartY = DragImageY = y;
    std::vector<int> list = objects;
    if (!SelectedHexObjects.empty() && IsValidObject(SelectedHexObjects.front()) && IsValidObject(list.front()) &&
        Obj(SelectedHexObjects.front()).location == Obj(list.front()).location)
        list = SelectedHexObjects;

    TBitmap work(kWorkWidth, kWorkHeight, pf24bit);
    work.Canvas()->Brush.Color = clBlack;
    work.Canvas()->Brush.Style = bsSolid;
    work.Canvas()->FillRect(TRect{0, 0, kWorkWidth, kWorkHeight});
    work.Canvas()->CopyMode = cmSrcCopy;
    int widest = 0, lowest = 0;
    bool sawUnit = false, sawOther = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int object = list[i];
        if (!IsValidObject(object)) continue;
        const units_struct& o = Obj(object);
        const int symbol = (o.kind == 2 && o.faceUp == 0) ? 0 : o.symbol;   // a face-down card shows its back
        const int offset = 2 * static_cast<int>(std::min<std::size_t>(i, 100));
        const TBitmap* sheet = nullptr;
        TRect cell;
        if (UnitSymbolCell(o.symbolSet, symbol, ZoomLevel, sheet, cell)) {
            const int w = std::min(cell.Width(), kWorkWidth);
            const int h = std::min(cell.Height(), kWorkHeight - offset);
            if (h > 0) {
                work.Canvas()->CopyRect(TRect{0, offset, w, offset + h}, sheet->Canvas(),
                                        TRect{cell.Left, cell.Top, cell.Left + w, cell.Top + h});
                widest = std::max(widest, w);
                lowest = std::max(lowest, offset + h);
            }
        }
        if (DraggedObjects.empty()) {
            DragSourceHex = o.location;
            DragActive = 1;
        }
        DraggedObjects.push_back(object);
        (o.kind == 1 ? sawUnit : sawOther) = true;
        DragKind = sawUnit && sawOther ? 3 : sawUnit ? 1 : 2;
    }

    delete DragImage;
    delete DragMask;
    DragImage = nullptr;
    DragMask = nullptr;
    if (widest > 0 && lowest > 0) {
        DragImage = new TBitmap(widest, lowest, pf24bit);
        DragImage->Canvas()->CopyMode = cmSrcCopy;
        DragImage->Canvas()->CopyRect(TRect{0, 0, widest, lowest}, work.Canvas(), TRect{0, 0, widest, lowest});
        DragMask = new TBitmap(widest, lowest, pf24bit);
        for (int row = 0; row < lowest; ++row) {
            const auto* src = reinterpret_cast<const QRgb*>(DragImage->ScanLine(row));
            auto* dst = reinterpret_cast<QRgb*>(DragMask->ScanLine(row));
            for (int col = 0; col < widest; ++col)
                dst[col] = (src[col] & 0xFFFFFF) == 0 ? 0xFFFFFFFFu : 0xFF000000u;
        }
    }
    RemoveObjectsFromMap(DraggedObjects);
    return static_cast<int>(DraggedObjects.size());
}
