#include "render/Unit_stacks.h"

#include "core/Layer_store.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_visibility.h"
#include "state/Los_overlay.h"
#include "platform/Graphics.h"
#include "symbols/Symbol_sets.h"
#include "render/Draw_shapes.h"
#include "render/General_graphics.h"
#include "state/Game_state.h"
#include "state/Stack_marks.h"
#include "state/View_state.h"

#include <QImage>
#include <QRgb>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <utility>

namespace {

constexpr int kScratchSize = 500;
constexpr int kOffsetStep = 3;
constexpr int kMaxOffsetSteps = 3;

// What a redraw needs of a location's stack beyond its three images, kept beside them: the box of
// its opaque pixels and, when no hidden piece is drawn in it, its hit colour, so that the hit image
// follows from the picture and is not read. Valid while the picture is the one it was made for.
// The opaque pixels come as runs along the rows, so that a redraw copies them whole and does not
// test and blend the see-through ones.
struct opaque_run {
    std::int16_t row, from, to;   // to exclusive
};
// The hit image over the opaque runs the same way: runs of one value, the hit colour or black.
struct hit_run {
    std::int16_t row, from, to;
    bool picked;
};
struct stack_draw_info {
    const TBitmap* picture = nullptr;
    QRgb hitColour = 0;
    bool hitFromPicture = false;
    int left = 0, top = 0, right = 0, bottom = 0;   // right and bottom exclusive
    std::vector<opaque_run> runs;                   // by row, then from left to right
    std::vector<hit_run> hitRuns;                   // likewise
};
// What the stack drawer keeps, with its reset (ResetUnitStacksGlobals): per location, how its
// stack's picture is written (its opaque runs and hit runs: at most a stack picture's pixels per
// location that holds objects), the stacks rebuilt since the view was last drawn (at most one
// entry per location), a spare row of the view's width, and the counts of stack builds.
struct UnitStacksCaches {
    std::vector<stack_draw_info> drawInfo;
    RebuiltStacks rebuilt;
    long long stackBuilds = 0;   // tests: how many stacks were built
    long long rebuildRuns = 0;   // tests: how many times stacks were rebuilt (all, or the marked ones)
    int buildsHeld = 0;          // the StackBuildsHeld alive
    std::vector<QRgb> spareRow;  // the row a stack's left-out target is written to (one view row)
    int hitId = 0;               // the last hit id handed out; 99 before a full rebuild
    // The kScratchSize x kScratchSize bitmaps a stack is built in, made on first use.
    std::unique_ptr<TBitmap> scratchImage, scratchSpare;

    std::int64_t HeldBytes() const
    {
        std::int64_t bytes = std::int64_t(drawInfo.capacity() * sizeof(stack_draw_info) +
                                          rebuilt.locations.capacity() * sizeof(int) +
                                          spareRow.capacity() * sizeof(QRgb));
        if (scratchImage) bytes += 2 * std::int64_t(kScratchSize) * kScratchSize * std::int64_t(sizeof(QRgb));
        for (const stack_draw_info& d : drawInfo)
            bytes += std::int64_t(d.runs.capacity() * sizeof(opaque_run) + d.hitRuns.capacity() * sizeof(hit_run));
        return bytes;
    }
};
UnitStacksCaches g_stacks;

void ForgetDrawInfo(int location)
{
    if (location >= 0 && location < static_cast<int>(g_stacks.drawInfo.size()))
        g_stacks.drawInfo[static_cast<std::size_t>(location)] = stack_draw_info{};
}

void FreeImages(std::vector<std::unique_ptr<TBitmap>>& images) { images.clear(); }

bool HasImages(int location)
{
    return location >= 0 && location < static_cast<int>(HexUnitImages.size()) &&
           HexUnitImages[static_cast<std::size_t>(location)].size() == 3;
}

void FillBlackWhole(TBitmap* b)
{
    TCanvas* c = b->Canvas();
    c->Brush.Style = bsSolid;
    c->Brush.Color = clBlack;
    c->FillRect(Rect(0, 0, b->Width(), b->Height()));
}

// The sheet, mask and cell of a unit symbol on the set's last sheet (the one the view shows);
// false when the set, the symbol, the sheet or the cell is not there.
bool SymbolCell(int set, int symbol, const TBitmap*& sheet, const TBitmap*& mask, TRect& cell)
{
    if (set < 0 || set >= static_cast<int>(UnitSymbolSets.size())) return false;
    const symbol_data& s = UnitSymbolSets[static_cast<std::size_t>(set)];
    if (symbol < 0 || symbol >= static_cast<int>(s.Symbols.size()) || s.Sheets.empty()) return false;
    const std::size_t z = s.Sheets.size() - 1;
    sheet = s.Sheets[z].Sheet.get();
    mask = s.Sheets[z].Mask.get();
    if (!sheet || !mask) return false;
    const symbol_data_struct& sym = s.Symbols[static_cast<std::size_t>(symbol)];
    if (z >= sym.Left.size() || z >= sym.Right.size() || z >= sym.Top.size() || z >= sym.Bottom.size()) return false;
    const int l = sym.Left[z], t = sym.Top[z], r = sym.Right[z], b = sym.Bottom[z];
    if (l < 0 || t < 0 || r < l || b < t) return false;
    cell = Rect(l, t, r + 1, b + 1);
    return true;
}

int TerrainCellSize()
{
    if (TerrainSymbolSets.empty()) return 0;
    const std::vector<std::int32_t>& cells = TerrainSymbolSets[0].CellSizes;
    if (ZoomLevel < 0 || ZoomLevel >= static_cast<int>(cells.size())) return 0;
    return cells[static_cast<std::size_t>(ZoomLevel)];
}

const facing_set_struct* ViewerFacingSet()
{
    const int p = GameData.CurrentPlayer;
    if (p < 0 || p >= static_cast<int>(GameData.FacingSets.size())) return nullptr;
    return &GameData.FacingSets[static_cast<std::size_t>(p)];
}

// The symbol a piece the viewer may not see is drawn with; false: it is not drawn.
bool HiddenStandIn(const units_struct& o, int& symbol, int& set)
{
    if (o.owner >= 0 && o.owner < static_cast<int>(PlayerList.size())) {
        const players_struct& p = PlayerList[static_cast<std::size_t>(o.owner)];
        if (p.overrideHiddenSymbols != 0 && p.hiddenPieceSymbol >= 0) {
            symbol = p.hiddenPieceSymbol;
            set = p.hiddenPieceSymbolSet;
            return true;
        }
    }
    if (o.hiddenSymbol >= 0) {
        symbol = o.hiddenSymbol;
        set = o.hiddenSymbolSet;
        return true;
    }
    return false;
}

}  // namespace

// ---- building the images ---------------------------------------------------------------------

RebuiltStacks& StacksRebuiltSinceDrawn() { return g_stacks.rebuilt; }

void PreDrawHexUnits(int location)
{
    if (location < 0 || location >= static_cast<int>(HexObjects.size())) return;
    RebuiltStacks& rebuilt = StacksRebuiltSinceDrawn();
    if (!rebuilt.all) {
        if (rebuilt.locations.size() >= HexObjects.size()) {
            rebuilt.all = true;
            rebuilt.locations.clear();
        } else {
            rebuilt.locations.push_back(location);
        }
    }
    const std::vector<std::int32_t>& list = HexObjects[static_cast<std::size_t>(location)];
    if (!list.empty()) {
        std::vector<int> objects(list.begin(), list.end());
        std::vector<int> symbols, sets;
        // The viewer's stacking order, unless the user gave this stack one of its own.
        if (!HasCustomStackOrder(location)) OrderHexUnitsBySide(objects, symbols, sets);
        symbols.clear();
        sets.clear();
        int units = 0, cards = 0;
        for (int object : objects) {
            if (!IsValidObject(object)) {
                symbols.push_back(-1);
                sets.push_back(-1);
                continue;
            }
            const units_struct& o = GameObjects[static_cast<std::size_t>(object)];
            const bool faceDownCard = o.kind == ObjectCard && o.faceUp == 0;
            symbols.push_back(faceDownCard ? 0 : o.symbol);
            sets.push_back(o.symbolSet);
            if (o.kind == ObjectCard) ++cards;
            else ++units;
        }
        RenderHexUnitStack(location, units, cards, objects, symbols, sets);
        return;
    }
    if (HasImages(location)) FreeImages(HexUnitImages[static_cast<std::size_t>(location)]);
    ForgetDrawInfo(location);
}

void PreDrawAllUnits()
{
    ++g_stacks.rebuildRuns;
    ResetStackMarks();   // every stack is rebuilt: what was marked is answered
    StacksRebuiltSinceDrawn() = RebuiltStacks{{}, true};
    g_stacks.hitId = 99;
    const VisibilityListing listing;   // the viewer's pieces indexed once for every stack
    const int n = std::min(MapData.MapHexCount, static_cast<int>(HexObjects.size()));
    for (int h = 0; h < n; ++h) PreDrawHexUnits(h);
}

void RenderHexUnitStack(int location, int units, int cards, const std::vector<int>& objects,
                        const std::vector<int>& symbols, const std::vector<int>& sets)
{
    if (location < 0) return;
    if (location >= static_cast<int>(HexUnitImages.size())) {
        if (location >= MapData.MapHexCount) return;
        HexUnitImages.resize(static_cast<std::size_t>(MapData.MapHexCount));
    }
    // Hit ids stay within the colours a pixel holds: past the last one every stack starts again.
    if (g_stacks.hitId >= MaxStackHitId) {
        PreDrawAllUnits();
        return;
    }
    if (!g_stacks.scratchImage) {
        RecreateBitmap(g_stacks.scratchImage, kScratchSize, kScratchSize, 24);
        RecreateBitmap(g_stacks.scratchSpare, kScratchSize, kScratchSize, 24);
        FillBlackWhole(g_stacks.scratchImage.get());
        FillBlackWhole(g_stacks.scratchSpare.get());
    }
    std::vector<std::unique_ptr<TBitmap>>& images = HexUnitImages[static_cast<std::size_t>(location)];
    FreeImages(images);
    ForgetDrawInfo(location);
    ++g_stacks.stackBuilds;

    const facing_set_struct* fs = ViewerFacingSet();
    const bool facingMarks = fs && fs->mode != 0 && (fs->flags & 1) == 0;
    const int c = TerrainCellSize();

    // Which pieces are drawn, and as what: the viewer's own view of the stack.
    struct piece {
        int object, symbol, set;
        bool hidden;
    };
    std::vector<piece> drawn;
    bool anyHidden = false;
    int drawnUnits = 0, drawnCards = 0;
    for (std::size_t k = 0; k < objects.size(); ++k) {
        const int object = objects[k];
        int symbol = k < symbols.size() ? symbols[k] : -1;
        int set = k < sets.size() ? sets[k] : -1;
        bool hidden = false;
        if (IsValidObject(object)) {
            units_struct& o = GameObjects[static_cast<std::size_t>(object)];
            o.hitId = 0;
            if (GetObjectVisibilityToViewer(object) == 0) {
                hidden = true;
                if (!HiddenStandIn(o, symbol, set)) continue;
            }
            if (o.kind == ObjectCard) ++drawnCards;
            else ++drawnUnits;
        }
        anyHidden = anyHidden || hidden;
        drawn.push_back({object, symbol, set, hidden});
    }
    // Pieces that are not drawn do not count: a hidden piece leaves no trace in the stack.
    const bool allDrawn = drawn.size() == objects.size();
    const bool cardsOnly = allDrawn ? cards > 0 && units == 0 : drawnCards > 0 && drawnUnits == 0;

    g_stacks.hitId += 1;
    // Where each piece goes, first: only the part of the working bitmaps that the stack's images
    // are cut from needs clearing, not the whole 500 x 500 for every stack.
    struct placement {
        const piece* p;
        const TBitmap* sheet;
        const TBitmap* mask;
        TRect cell;
        int x, y;
    };
    std::vector<placement> layout;
    layout.reserve(drawn.size());
    int right = -1, bottom = -1;
    for (const piece& p : drawn) {
        if (IsValidObject(p.object) && !p.hidden) GameObjects[static_cast<std::size_t>(p.object)].hitId = g_stacks.hitId;
        placement at{&p, nullptr, nullptr, TRect{}, 0, 0};
        if (!SymbolCell(p.set, p.symbol, at.sheet, at.mask, at.cell)) continue;
        int w = 0, h = 0;
        GetSymbolPixelSize(UnitSetKind, ZoomLevel, p.symbol, p.set, w, h);
        w += 1;
        h += 1;
        at.x = std::max(0, (c - w) / 2);
        at.y = std::max(0, (c - h) / 2);
        const int d = kOffsetStep * std::min(static_cast<int>(layout.size()), kMaxOffsetSteps);
        at.x += d;
        if (!cardsOnly) at.y += d;
        right = std::max(right, at.x + at.cell.Width());
        bottom = std::max(bottom, at.y + at.cell.Height());
        layout.push_back(at);
    }
    // Facing marks lie anywhere in the cell, beyond the pieces too: the images then cover the cell,
    // so that no mark is cut off at the pieces' right or bottom edge.
    if (facingMarks && !layout.empty()) {
        bool marked = false;
        for (const placement& at : layout)
            marked = marked || (!at.p->hidden && IsValidObject(at.p->object) &&
                                GameObjects[static_cast<std::size_t>(at.p->object)].facing >= 0);
        if (marked) {
            right = std::max(right, c);
            bottom = std::max(bottom, c);
        }
    }
    const TRect used = Rect(0, 0, std::min(std::max(right, 0), kScratchSize), std::min(std::max(bottom, 0), kScratchSize));
    for (TBitmap* b : {g_stacks.scratchImage.get(), g_stacks.scratchSpare.get()}) {
        if (b == g_stacks.scratchSpare.get() && !anyHidden) continue;
        TCanvas* bc = b->Canvas();
        bc->Brush.Style = bsSolid;
        bc->Brush.Color = clBlack;
        bc->FillRect(used);
    }

    TCanvas* sc = g_stacks.scratchImage->Canvas();
    TCanvas* hc = g_stacks.scratchSpare->Canvas();
    for (const placement& at : layout) {
        const piece& p = *at.p;
        const int x = at.x, y = at.y;
        const int W = at.cell.Width(), H = at.cell.Height();
        const TRect dest = Rect(x, y, x + W, y + H);
        sc->CopyMode = cmSrcAnd;
        sc->CopyRect(dest, at.mask->Canvas(), at.cell);
        sc->CopyMode = cmSrcPaint;
        sc->CopyRect(dest, at.sheet->Canvas(), at.cell);
        if (anyHidden) {
            // The pickable silhouette: a hidden piece covers what lies below it and adds nothing.
            hc->CopyMode = cmSrcAnd;
            hc->CopyRect(dest, at.mask->Canvas(), at.cell);
            if (!p.hidden) {
                hc->CopyMode = cmSrcPaint;
                hc->CopyRect(dest, at.sheet->Canvas(), at.cell);
            }
        }
        sc->CopyMode = cmSrcCopy;
        hc->CopyMode = cmSrcCopy;
        if (facingMarks && !p.hidden && IsValidObject(p.object)) {
            const int facing = GameObjects[static_cast<std::size_t>(p.object)].facing;
            DrawUnitSymbol(sc, 0, 0, W, H, x, y, facing);
            if (anyHidden) DrawUnitSymbol(hc, 0, 0, W, H, x, y, facing);
        }
    }
    right = std::min(right, kScratchSize);
    bottom = std::min(bottom, kScratchSize);
    if (right <= 0 || bottom <= 0) return;   // nothing of the stack is drawn

    auto picture = std::make_unique<TBitmap>(right, bottom, pf24bit);
    picture->Canvas()->CopyMode = cmSrcCopy;
    picture->Canvas()->CopyRect(Rect(0, 0, right, bottom), sc, Rect(0, 0, right, bottom));
    auto maskImage = std::make_unique<TBitmap>(right, bottom, pf24bit);
    auto hit = std::make_unique<TBitmap>(right, bottom, pf24bit);
    const QRgb white = TColorToQRgb(clWhite), black = TColorToQRgb(clBlack);
    const QRgb hitColour = TColorToQRgb(static_cast<TColor>(g_stacks.hitId));
    stack_draw_info info;
    info.left = right;
    info.top = bottom;
    for (int yy = 0; yy < bottom; ++yy) {
        const auto* src = reinterpret_cast<const QRgb*>(picture->ScanLine(yy));
        const auto* pick = anyHidden ? reinterpret_cast<const QRgb*>(g_stacks.scratchSpare->ScanLine(yy)) : src;
        auto* m = reinterpret_cast<QRgb*>(maskImage->ScanLine(yy));
        auto* t = reinterpret_cast<QRgb*>(hit->ScanLine(yy));
        auto* opaque = reinterpret_cast<QRgb*>(picture->ScanLine(yy));
        int runFrom = -1, hitFrom = -1;
        bool hitPicked = false;
        const auto i16 = [](int v) { return static_cast<std::int16_t>(v); };
        for (int xx = 0; xx <= right; ++xx) {
            const bool empty = xx == right || (src[xx] & 0xFFFFFFu) == 0;
            const bool picked = !empty && (pick[xx] & 0xFFFFFFu) != 0;
            if (hitFrom >= 0 && (empty || picked != hitPicked)) {
                info.hitRuns.push_back({i16(yy), i16(hitFrom), i16(xx), hitPicked});
                hitFrom = -1;
            }
            if (empty && runFrom >= 0) {
                info.runs.push_back({i16(yy), i16(runFrom), i16(xx)});
                runFrom = -1;
            }
            if (xx == right) break;
            m[xx] = empty ? white : black;
            t[xx] = (pick[xx] & 0xFFFFFFu) == 0 ? black : hitColour;
            if (!empty) {
                opaque[xx] |= 0xFF000000u;   // so that a redraw copies the pixels as they stand
                if (hitFrom < 0) {
                    hitFrom = xx;
                    hitPicked = picked;
                }
                if (runFrom < 0) runFrom = xx;
                info.left = std::min(info.left, xx);
                info.right = std::max(info.right, xx + 1);
                info.top = std::min(info.top, yy);
                info.bottom = yy + 1;
            }
        }
    }
    info.picture = picture.get();
    images.reserve(3);
    images.push_back(std::move(picture));
    images.push_back(std::move(maskImage));
    images.push_back(std::move(hit));
    if (location >= static_cast<int>(g_stacks.drawInfo.size())) g_stacks.drawInfo.resize(HexUnitImages.size());
    info.hitColour = hitColour;
    info.hitFromPicture = !anyHidden;
    g_stacks.drawInfo[static_cast<std::size_t>(location)] = std::move(info);
}

// ---- drawing -----------------------------------------------------------------------------------

namespace {

bool IsRgb32(const TBitmap* b) { return b && b->Image().format() == QImage::Format_RGB32; }

// One row of a stack onto both targets: where the picture is black (see-through) they keep their
// pixel, elsewhere they take the picture and the hit image (or, with no hit row, the hit colour).
// The rows never overlap. Kept out of line so that the compiler may take the rows as apart.
[[gnu::noinline]] void BlendStackRow(const QRgb* __restrict picture, const QRgb* __restrict hit, QRgb hitColour,
                                     QRgb* __restrict map, QRgb* __restrict hits, int n)
{
    if (hit) {
        for (int i = 0; i < n; ++i) {
            const QRgb keep = (picture[i] & 0xFFFFFFu) == 0 ? 0xFFFFFFFFu : 0u;
            map[i] = (map[i] & keep) | picture[i] | 0xFF000000u;
            hits[i] = (hits[i] & keep) | hit[i] | 0xFF000000u;
        }
    } else {
        for (int i = 0; i < n; ++i) {
            const QRgb keep = (picture[i] & 0xFFFFFFu) == 0 ? 0xFFFFFFFFu : 0u;
            map[i] = (map[i] & keep) | picture[i] | 0xFF000000u;
            hits[i] = (hits[i] & keep) | (hitColour & ~keep) | 0xFF000000u;
        }
    }
}

// Both targets in one pass: where the stack is opaque (its mask black) MapBuffer takes the picture
// and ObjectHitBitmap the hit image; elsewhere both keep what they hold. The same as the mask with
// AND and then the picture (hit image) with OR on each, at a fraction of the cost, which matters
// with a thousand stacks in view. False when the bitmaps are not all plain 32-bit ones.
// Either target may be left out (null): the other one is drawn alone.
bool DrawImagesInOnePass(int location, const std::vector<std::unique_ptr<TBitmap>>& images, int x, int y,
                         TBitmap* map, TBitmap* hits)
{
    if (!map && !hits) return true;
    if ((map && !IsRgb32(map)) || (hits && !IsRgb32(hits))) return false;
    if (map && hits && (map->Width() != hits->Width() || map->Height() != hits->Height())) return false;
    TBitmap* target = map ? map : hits;
    for (const std::unique_ptr<TBitmap>& b : images)
        if (!IsRgb32(b.get())) return false;
    int left = 0, top = 0, right = images[0]->Width(), bottom = images[0]->Height();
    const stack_draw_info* info = nullptr;
    if (location < static_cast<int>(g_stacks.drawInfo.size()) &&
        g_stacks.drawInfo[static_cast<std::size_t>(location)].picture == images[0].get()) {
        info = &g_stacks.drawInfo[static_cast<std::size_t>(location)];
        left = info->left;
        top = info->top;
        right = info->right;
        bottom = info->bottom;
    }
    const int x0 = std::max(left, -x), y0 = std::max(top, -y);
    const int x1 = std::min(right, target->Width() - x), y1 = std::min(bottom, target->Height() - y);
    if (x0 >= x1 || y0 >= y1) return true;
    // Row pointers from the bits and the row length: one call a picture, not one a row.
    const QImage& picture = images[0]->Image();
    const QImage& hitOf = images[2]->Image();
    uchar* mapBits = map ? map->Image().bits() : nullptr;
    uchar* hitBits = hits ? hits->Image().bits() : nullptr;
    const qsizetype targetRow = target->Image().bytesPerLine();
    const uchar* pictureBits = picture.constBits();
    const uchar* hitOfBits = info && info->hitFromPicture ? nullptr : hitOf.constBits();
    const QRgb hitColour = info ? info->hitColour : 0;
    const qsizetype sourceRow = picture.bytesPerLine();
    if ((hits && hits->Image().bytesPerLine() != targetRow) || hitOf.bytesPerLine() != sourceRow) return false;
    if (info) {
        // Only the opaque runs: the picture (hit image) copied over both targets, nothing tested.
        // Row by row, both targets together.
        const QRgb picked = hitColour | 0xFF000000u, unpicked = 0xFF000000u;
        const std::vector<opaque_run>& runs = info->runs;
        const std::vector<hit_run>& hitRuns = info->hitRuns;
        std::size_t r = 0, h = 0;
        while (r < runs.size() && runs[r].row < y0) ++r;
        while (h < hitRuns.size() && hitRuns[h].row < y0) ++h;
        for (int row = y0; row < y1; ++row) {
            if (mapBits) {
                uchar* mapRow = mapBits + (y + row) * targetRow;
                for (; r < runs.size() && runs[r].row == row; ++r) {
                    const int from = std::max<int>(runs[r].from, x0), to = std::min<int>(runs[r].to, x1);
                    if (from < to)
                        std::memcpy(mapRow + (x + from) * 4, pictureBits + row * sourceRow + from * 4,
                                    std::size_t(to - from) * 4);
                }
            }
            if (hitBits) {
                auto* hitRow = reinterpret_cast<QRgb*>(hitBits + (y + row) * targetRow) + x;
                for (; h < hitRuns.size() && hitRuns[h].row == row; ++h) {
                    const int from = std::max<int>(hitRuns[h].from, x0), to = std::min<int>(hitRuns[h].to, x1);
                    if (from < to) std::fill_n(hitRow + from, to - from, hitRuns[h].picked ? picked : unpicked);
                }
            }
        }
        return true;
    }
    // A target left out takes its rows in a scratch row that is thrown away.
    std::vector<QRgb>& spare = g_stacks.spareRow;
    if (!mapBits || !hitBits) spare.assign(std::size_t(x1 - x0), 0u);
    for (int row = y0; row < y1; ++row)
        BlendStackRow(reinterpret_cast<const QRgb*>(pictureBits + row * sourceRow) + x0,
                      hitOfBits ? reinterpret_cast<const QRgb*>(hitOfBits + row * sourceRow) + x0 : nullptr, hitColour,
                      mapBits ? reinterpret_cast<QRgb*>(mapBits + (y + row) * targetRow) + x + x0 : spare.data(),
                      hitBits ? reinterpret_cast<QRgb*>(hitBits + (y + row) * targetRow) + x + x0 : spare.data(),
                      x1 - x0);
    return true;
}

}  // namespace

void DrawHexUnitImages(int location, int x, int y) { DrawHexUnitImagesOn(location, x, y, MapBuffer, ObjectHitBitmap); }

void DrawHexUnitImagesOn(int location, int x, int y, TBitmap* picture, TBitmap* hits)
{
    if (!HasImages(location)) return;
    const std::vector<std::unique_ptr<TBitmap>>& images = HexUnitImages[static_cast<std::size_t>(location)];
    if (!images[0] || !images[1] || !images[2]) return;
    const int w = images[0]->Width(), h = images[0]->Height();
    if (images[1]->Width() != w || images[1]->Height() != h || images[2]->Width() != w || images[2]->Height() != h)
        return;
    if (DrawImagesInOnePass(location, images, x, y, picture, hits)) return;
    const TRect src = Rect(0, 0, w, h), dest = Rect(x, y, x + w, y + h);
    for (TBitmap* target : {picture, hits}) {
        if (!target) continue;
        TCanvas* c = target->Canvas();
        const TCopyMode old = c->CopyMode;
        c->CopyMode = cmSrcAnd;
        c->CopyRect(dest, images[1]->Canvas(), src);
        c->CopyMode = cmSrcPaint;
        c->CopyRect(dest, (target == picture ? images[0] : images[2])->Canvas(), src);
        c->CopyMode = old;
    }
}

void HexUnitImageSize(int location, int& w, int& h)
{
    w = h = 0;
    if (!HasImages(location)) return;
    const TBitmap* picture = HexUnitImages[static_cast<std::size_t>(location)][0].get();
    if (!picture) return;
    w = picture->Width();
    h = picture->Height();
}

namespace {

// The point where the line from the middle of the square cell (x, y, c) at the angle meets the
// cell's edge, moved inset pixels back towards the middle (not past it).
void SquareRimAnchor(int inset, int x, int y, int c, int angle, int& px, int& py)
{
    const double a = angle * std::numbers::pi / 180.0;
    const double dx = std::cos(a), dy = -std::sin(a);
    const double reach = std::max(0.0, (c / 2.0) / std::max(std::fabs(dx), std::fabs(dy)) - inset);
    px = static_cast<int>(x + c / 2.0 + dx * reach);
    py = static_cast<int>(y + c / 2.0 + dy * reach);
}

}  // namespace

void DrawUnitSymbol(TCanvas* canvas, int cellX, int cellY, int W, int H, int x, int y, int facing, int cellSize)
{
    if (!canvas || facing < 0) return;
    const facing_set_struct* fs = ViewerFacingSet();
    if (!fs) return;
    const int zl = BaseZoomLevel;
    if (zl < 0 || zl >= static_cast<int>(fs->sizes.size())) return;   // no size code: no mark
    const int z = fs->sizes[static_cast<std::size_t>(zl)];
    static const double factors[] = {0.5, 0.75, 1.0, 1.25, 1.5};
    if (z < 1 || z > 5) return;
    const double f = factors[z - 1];
    int r = static_cast<int>(std::max(W, H) * f) / 2;
    const int a = static_cast<int>(W * f);
    const int m = static_cast<int>(6 * f);
    if (r < m) return;
    if (r > a) r = a;
    const TColor pen = static_cast<TColor>(fs->penColour), fill = static_cast<TColor>(fs->fillColour);

    const int c = cellSize >= 0 ? cellSize : TerrainCellSize();
    // Without a cell size there is no rim: the edge markers are left out.
    const int gridKind = TerrainSymbolSets.empty() || c <= 0 ? NoGridKind : TerrainSymbolSets[0].GridKind;
    if (fs->flags & (2 | 4)) {
        const int d = static_cast<int>((c / 3) * f);
        int ax = 0, ay = 0;
        if (fs->flags & 2) {
            ax = x + W / 2;
            ay = y + H / 2;
        } else if (gridKind == GridHexColumns && facing % 30 == 0 && facing <= 360) {
            FacingAnchorFor(gridKind, c, r, cellX, cellY, facing, ax, ay);
        } else {
            SquareRimAnchor(r, cellX, cellY, c, facing, ax, ay);
        }
        float px = 0, py = 0;
        PolarPoint(float(ax), float(ay), float(facing), float(d), true, px, py);
        DrawArrowHead(canvas, static_cast<int>(px), static_cast<int>(py), facing, r, r * 8 / 10, 1, pen, fill);
    }
    if (fs->flags & (8 | 16)) {
        const TPen oldPen = canvas->Pen;
        const TBrush oldBrush = canvas->Brush;
        std::vector<QPoint> pts;
        if (fs->flags & 8) {
            canvas->Brush.Color = fill;
            canvas->Brush.Style = bsSolid;
            canvas->Pen.Color = pen;
            canvas->Pen.Width = 1;
            canvas->Pen.Mode = pmCopy;
            canvas->Pen.Style = psSolid;
            FacingBarPolygon(x, y, W, H, facing, z, pts);
            if (!pts.empty()) canvas->Polygon(pts);
        } else {
            FacingMarkerPolygonFor(gridKind, c, cellX, cellY, facing, pts);
            canvas->Brush.Style = bsClear;
            canvas->Pen.Mode = pmCopy;
            canvas->Pen.Style = psSolid;
            auto joinPoints = [&](TColor colour, int width) {
                canvas->Pen.Color = colour;
                canvas->Pen.Width = width;
                for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
                    canvas->MoveTo(pts[i].x(), pts[i].y());
                    canvas->LineTo(pts[i + 1].x(), pts[i + 1].y());
                }
            };
            joinPoints(pen, z);
            if (z > 2) joinPoints(fill, z - 2);
        }
        canvas->Pen = oldPen;
        canvas->Brush = oldBrush;
    }
}

void OrderHexUnitsBySide(std::vector<int>& objects, std::vector<int>& symbols, std::vector<int>& sets)
{
    const int players = static_cast<int>(PlayerList.size());
    const int viewer = GameData.CurrentPlayer >= 0 && GameData.CurrentPlayer < players ? GameData.CurrentPlayer : 0;
    std::vector<int> order;
    if (players > 0) order.push_back(viewer);
    for (int p = 0; p < players; ++p)
        if (p != viewer) order.push_back(p);

    std::vector<int> rest = objects;
    std::vector<int> outObjects, outSymbols, outSets;
    auto append = [&](int object) {
        outObjects.push_back(object);
        int set = -1, symbol = -1;
        GetObjectSymbol(object, set, symbol);
        outSymbols.push_back(symbol);
        outSets.push_back(set);
    };
    for (int player : order) {
        std::vector<int> own;
        std::vector<int> keep;
        for (int object : rest) {
            if (IsValidObject(object) && GameObjects[static_cast<std::size_t>(object)].owner == player) own.push_back(object);
            else keep.push_back(object);
        }
        rest = std::move(keep);
        // By draw priority, highest first; pieces of one priority keep their drawing order.
        std::stable_sort(own.begin(), own.end(), [](int x, int y) { return GetDrawPriority(x) > GetDrawPriority(y); });
        for (int object : own) append(object);
    }
    for (int object : rest) append(object);
    objects = std::move(outObjects);
    symbols = std::move(outSymbols);
    sets = std::move(outSets);
}

// ---- hidden pieces -----------------------------------------------------------------------------

bool HiddenPiecesInForce()
{
    if (RevealAllObjects != 0) return false;
    for (const players_struct& p : PlayerList)
        if (p.useHiddenPieces != 0) return true;
    return false;
}

void RebuildStacksAfterMove()
{
    if (HiddenPiecesInForce()) MarkAllStacksForRebuild();
}

void RebuildMarkedStacks()
{
    if (g_stacks.buildsHeld > 0 || !StacksMarkedForRebuild()) return;
    std::vector<int> locations;
    bool all = false;
    TakeStackMarks(locations, all);
    // Where pieces hide, a change at one location can change what the viewer sees of any stack
    // (a piece placed brings others into his range, one taken away leaves them): all are rebuilt.
    if (all || HiddenPiecesInForce()) {
        PreDrawAllUnits();
        return;
    }
    ++g_stacks.rebuildRuns;
    for (int location : locations) PreDrawHexUnits(location);
}

long long StackBuildCount() { return g_stacks.stackBuilds; }

int LastStackHitId() { return g_stacks.hitId; }

void SetLastStackHitIdForTests(int id) { g_stacks.hitId = id; }

long long StackRebuildCount() { return g_stacks.rebuildRuns; }

StackBuildsHeld::StackBuildsHeld() { ++g_stacks.buildsHeld; }

StackBuildsHeld::~StackBuildsHeld() { --g_stacks.buildsHeld; }

void ResetUnitStacksGlobals()
{
    g_stacks.drawInfo.clear();
    g_stacks.stackBuilds = 0;
    g_stacks.rebuildRuns = 0;
    std::vector<QRgb>().swap(g_stacks.spareRow);
    g_stacks.hitId = 0;
    ResetStackMarks();
    StacksRebuiltSinceDrawn() = {};
    g_stacks.scratchImage.reset();
    g_stacks.scratchSpare.reset();
}
