// The text layer: each location's text entries written at their anchors from their kept stamps,
// and what a whole pass of a layer wrote kept for the next pass over the same view.

#include "render/Text_stamps.h"

#include "render/Draw_layers.h"
#include "core/Layer_store.h"
#include "symbols/Symbol_sets.h"
#include "render/Draw_raster.h"
#include "render/Renderer.h"
#include "render/Text_picture.h"
#include "state/View_state.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

using namespace text_units;

namespace text_units {
// The rows of the target a text layer writes into, found once for the layer.
struct TextTarget {
    uchar* bits = nullptr;
    qsizetype bpl = 0;
    const uchar* end = nullptr;   // one past the rows' last byte
    TRect out;
    bool rows = false;
};

TextTarget TargetOf(TBitmap* dst)
{
    TextTarget t;
    int W = 0, H = 0;
    t.rows = draw_raster::TargetRows(dst, t.bits, W, H, t.bpl);
    if (t.rows) t.end = t.bits + qsizetype(H) * t.bpl;
    t.out = draw_raster::WritableRect(dst);
    return t;
}

// A text written in `as` instead of its colour (null: its own colour), the box it writes
// (clipped to what may be written) added to `box` when given.
struct WriteAs {
    const QRgb* as = nullptr;
    TRect* box = nullptr;
};

bool DrawEntry(const RenderPass& pass, int slot, int h, int i, int x, int y, TextReach* reach, const TextTarget& target,
               std::optional<TRect>* outside = nullptr, WriteAs writeAs = {});

// The box (clipped to `out`) added to `to` (an empty `to` taken as none).
void AddBox(TRect& to, const TRect& box, const TRect& out)
{
    const TRect b = Rect(std::max(box.Left, out.Left), std::max(box.Top, out.Top), std::min(box.Right, out.Right),
                         std::min(box.Bottom, out.Bottom));
    if (b.Right <= b.Left || b.Bottom <= b.Top) return;
    if (to.Right <= to.Left || to.Bottom <= to.Top) {
        to = b;
        return;
    }
    to = Rect(std::min(to.Left, b.Left), std::min(to.Top, b.Top), std::max(to.Right, b.Right), std::max(to.Bottom, b.Bottom));
}

// The colour a text entry is written in.
QRgb EntryColour(const text_struct& e) { return TColorToQRgb(TColor(e.TextColour)) | 0xFF000000u; }
}

namespace text_units {
// Whether any of a layer's entries reaches text size 6 at a zoom slot (a layer none of whose
// texts does writes nothing there, and is passed without reading an entry), learnt for each slot
// when first asked, by reading the entries up to the first that does, and kept while its text
// lists keep their revision (they take a new one whenever they may change, as a zoom's written
// sizes do) and the slot the sizes a zoom left pending (TextSlotSizes::Key).
struct LayerSizes {
    const TextLists* lists = nullptr;
    std::uint64_t revision = 0;
    std::vector<std::int8_t> draws;      // per zoom slot: -1 not learnt yet, 0 no text reaches 6, 1 one does
    std::vector<std::uint64_t> pending;  // per zoom slot: the key of its sizes when learnt
};

// A text a pass wrote with a kept stamp: the stamp, where and in which colour, and the right
// edge of its pixels. A text that lies wholly outside what is written may have no stamp (its
// write then notes its box).
struct PlacedText {
    const TextStamp* stamp;
    int x, y;
    QRgb colour;
    int right;
};

// A kept text moved by (dx, dy): where it goes, and the box of its pixels as its write notes it
// (its stamp's box where it was not written from row bits).
inline PlacedText Shifted(const PlacedText& p, int dx, int dy) { return {p.stamp, p.x + dx, p.y + dy, p.colour, p.right + dx}; }
inline TRect ShiftedBox(const PlacedText& q, const draw_raster::RowBitsWrite& w, int dx, int dy)
{
    if (w.rows >= 0) return Rect(w.x + dx, w.y + dy, q.right, w.y + dy + w.rows);
    return Rect(q.x + q.stamp->left, q.y + q.stamp->top, q.right, q.y + q.stamp->bottom);
}

// The last whole pass of a text layer over the view, when every text was written with a kept
// stamp: the locations with their pixels, what the pass depended on, and the texts it wrote in
// their order. A whole pass of the same locations at the same pixels, while nothing it depended
// on has changed, writes those again without finding each text; one over a view moved by whole
// locations writes those of the locations the two share, shifted, and finds only the others
// (the view's texts only: the list is as large as the view's texts).
struct KeptPlacement {
    int slot = -1;
    std::uint64_t revision = 0, sizes = 0, entryEpoch = 0;
    int zoom = 0, cell = 0, largest = 0;
    qsizetype bpl = 0;
    TRect out{};
    PassLocations locations;
    TextReach reach;
    std::vector<PlacedText> placed;
    // Beside each text placed, its row bits' write when it has them and lies wholly inside what
    // may be written (else no columns: written as any stamp; kOutside columns: it writes nothing,
    // lying wholly outside).
    std::vector<draw_raster::RowBitsWrite> writes;
    static constexpr std::int16_t kOutside = -1;
    // Those writes' row bits, copied one after another in the order they are written (the
    // stamps' own lie apart in memory: read in turn, a redraw waits on each).
    std::vector<std::uint32_t> bits;
};
constexpr std::size_t kKeptPlacements = 4;
// A kept pass's copies of row bits are made with room for a 1 / kBitsRoomShare share more: a pass
// over a view moved by a few columns or rows adds the bits of the texts it brings in there.
constexpr std::size_t kBitsRoomShare = 4;

// What the text layer unit keeps, with its reset (ForgetPlacements, from ClearTextStampCache: the
// kept passes; the sizes are learnt again by their lists' revision): whether each layer's texts
// are drawn at each zoom slot (a byte a slot), and the kept passes of the kKeptPlacements layers passed last (each at
// most kEntryBytesPerViewPixel bytes per pixel of the view).
struct TextLayerCaches {
    std::vector<LayerSizes> layerSizes;
    std::vector<KeptPlacement> placements;   // the layers passed last at the back
    std::int64_t placementsWritten = 0;
    std::int64_t placementsMoved = 0;   // tests: whole passes that wrote kept texts shifted
    // The pass under way: its runs against the kept pass.
    std::vector<PassRun> runs;
    std::vector<std::uint32_t> toFind;   // the locations a pass over a moved view finds, in order
    // The room of the kept pass last replaced (or of a pass not kept), for the next pass to list
    // into: a pass over a moved view fills as much as the one it replaces, and fresh room would
    // be faulted in page by page (at most one pass's, within the kept passes' bound).
    KeptPlacement spare;
};
TextLayerCaches g_textLayer;

bool LayerDrawsAt(int slot, int z)
{
    if (g_textLayer.layerSizes.size() < MapLayers.size()) g_textLayer.layerSizes.resize(MapLayers.size());
    LayerSizes& k = g_textLayer.layerSizes[std::size_t(slot)];
    const TextLists& lists = std::as_const(MapLayers[std::size_t(slot)]).HexTextLists;
    if (k.lists != &lists || k.revision != lists.Revision()) {
        k.lists = &lists;
        k.revision = lists.Revision();
        k.draws.clear();
        k.pending.clear();
    }
    if (k.draws.size() <= std::size_t(z)) {
        k.draws.resize(std::size_t(z) + 1, -1);
        k.pending.resize(std::size_t(z) + 1, 0);
    }
    const TextSlotSizes sizes = PendingTextSizesOf(lists, z);
    std::int8_t& d = k.draws[std::size_t(z)];
    if (d >= 0 && k.pending[std::size_t(z)] != sizes.Key()) d = -1;
    if (d < 0) {
        d = 0;
        k.pending[std::size_t(z)] = sizes.Key();
        for (const map_text_type_struct& list : lists.AsStored()) {
            for (const text_struct& e : list) {
                if (e.Text.isEmpty()) continue;
                int size = 0, anchor = 0;
                if (sizes.from >= 0) sizes.Of(e, size, anchor);
                else if (std::size_t(z) < e.FontSizes.size()) size = e.FontSizes[std::size_t(z)];
                if (size >= 6) {
                    d = 1;
                    break;
                }
            }
            if (d) break;
        }
    }
    return d != 0;
}
}  // namespace text_units

bool TextLayerDrawsAtZoom(int slot)
{
    if (slot < 0 || slot >= int(MapLayers.size()) || ZoomLevel < 0) return false;
    return LayerDrawsAt(slot, ZoomLevel);
}

namespace text_units {

// The top-left pixel of a text of w x ht pixels at the anchor, for the location at (x, y) with
// cells of c pixels; false for an anchor that writes nothing.
bool AnchorPlace(int anchor, int x, int y, int c, int w, int ht, int& tx, int& ty)
{
    const int cx = x + c / 2, cy = y + c / 2;
    switch (anchor) {
    case 0: tx = cx - w / 2; ty = y + c; return true;        // Lower Center
    case 1: tx = cx - w / 2; ty = y - ht; return true;       // Upper Center
    case 2: tx = cx; ty = y + c; return true;                // Lower Right
    case 3: tx = cx; ty = y - ht; return true;               // Upper Right
    case 4: tx = cx - w; ty = y - ht; return true;           // Upper Left
    case 5: tx = cx - w; ty = y + c; return true;            // Lower Left
    case 6: tx = x - w; ty = cy - ht / 2; return true;       // Center Left
    case 7: tx = x + c; ty = cy - ht / 2; return true;       // Center Right
    case 8: tx = cx - w / 2; ty = cy - ht / 2; return true;  // Hex Center
    default: return false;
    }
}

// The size a text is drawn at: no taller than the target's larger side (a larger text shows no
// more of itself in the window, and its glyphs would cost memory and time by their size; the
// entry keeps its size).
int LargestDrawnSize(const TBitmap* target)
{
    const int maxPx = std::max(target->Width(), target->Height());
    return int(std::max<std::int64_t>(6, std::int64_t(maxPx) * 72 / 96));
}

int StyleOf(const text_struct& e)
{
    return ((e.FontStyle & TextBold) ? fsBold : 0) | ((e.FontStyle & TextItalic) ? fsItalic : 0) |
           ((e.FontStyle & TextUnderline) ? fsUnderline : 0);
}

// The height of a box as a kept text's write notes it; -1 when it does not fit.
std::int16_t NotedHeight(const TRect& box)
{
    const int h = box.Bottom - box.Top;
    return h <= std::numeric_limits<std::int16_t>::max() ? std::int16_t(h) : std::int16_t(-1);
}

draw_raster::RowBitsWrite PlannedWrite(const PlacedText& p, const TRect& out);

// A whole text layer's pass: the texts with kept stamps are placed first and written a few
// texts later, so that their stamps' bits and the target's rows are fetched meanwhile; a text
// that needs more (a stamp to make, the canvas) is written by DrawEntry after those waiting.

class TextLayerPass {
public:
    // With `placed`, the texts written with kept stamps are listed there in the order written,
    // their row bits' writes (PlannedWrite) in `writes`, and every text's box is added to `reach`
    // (which must then be given). With `mayGiveUp`, the pass gives up at the first text whose
    // stamp the budget could not keep (it writes no more: the whole pass is then drawn into a
    // picture).
    TextLayerPass(const RenderPass& pass, int slot, const TextTarget& target, TextReach* reach,
                  std::vector<PlacedText>* placed = nullptr, std::vector<draw_raster::RowBitsWrite>* writes = nullptr,
                  bool mayGiveUp = false)
        : pass_(pass), slot_(slot), target_(target), reach_(reach), clips_(pass.clips), placed_(placed), writes_(writes),
          mayGiveUp_(mayGiveUp), cell_(CellSizeNow()), largest_(LargestDrawnSize(pass.target)),
          sizes_(PendingTextSizesOf(MapLayers[std::size_t(slot)].HexTextLists, ZoomLevel))
    {
    }
    ~TextLayerPass() { Flush(); }

    // The next entries written in `as` (their boxes added to `box`, which must then be given)
    // instead of their colours, until told otherwise.
    void WriteIn(QRgb as, TRect* box)
    {
        asOn_ = true;
        as_ = as;
        box_ = box;
    }

    void Entry(const text_struct& e, int h, int i, int x, int y)
    {
        if (gaveUp_) return;
        if (!Place(e, h, i, x, y)) {
            Flush();
            const std::uint64_t epoch = g_stamps.entryEpoch;
            const std::int64_t loose = g_stamps.looseMade;
            // Written without a kept stamp: the pass is not kept. Left out, lying wholly outside
            // what is written: listed with its box and no stamp while the box can be noted (a
            // moved pass that brings it in finds its location anew); else its location is found
            // anew by a moved pass.
            std::optional<TRect> outside;
            if (DrawEntry(pass_, slot_, h, i, x, y, reach_, target_, placed_ ? &outside : nullptr,
                          asOn_ ? WriteAs{&as_, box_} : WriteAs{}))
                allPlaced_ = false;
            else if (outside && NotedHeight(*outside) >= 0) {
                placed_->push_back(PlacedText{nullptr, 0, 0, 0, outside->Right});
                writes_->push_back({nullptr, outside->Left, outside->Top, NotedHeight(*outside), KeptPlacement::kOutside, 0});
            } else {
                ++leftOut_;
            }
            if (mayGiveUp_ && g_stamps.looseMade != loose) gaveUp_ = true;
            // A stamp made: the pass is not kept, so it lists nothing more.
            if (g_stamps.entryEpoch != epoch && placed_) {
                allPlaced_ = false;
                placed_->clear();
                placed_ = nullptr;
                writes_->clear();
            }
        }
    }

    // Whether every text of the pass that wrote pixels was written with a kept stamp.
    bool AllPlaced() const { return allPlaced_; }
    // How many texts that write pixels were left out for lying outside what is written, not
    // listed.
    std::size_t LeftOut() const { return leftOut_; }
    // Whether the pass still lists what it writes.
    bool Listing() const { return placed_ != nullptr; }
    // Whether it gave up (see mayGiveUp).
    bool GaveUp() const { return gaveUp_; }
    int Cell() const { return cell_; }
    int Largest() const { return largest_; }

    void Flush()
    {
        while (count_ > 0) WriteOldest();
    }

private:
    struct Waiting {
        const TextStamp* stamp;
        int x, y;
        QRgb colour;
    };
    static constexpr std::size_t kWaiting = 8;

    // True when the entry is written by the pass (placed, or known to write nothing); false when
    // DrawEntry has to write it.
    bool Place(const text_struct& e, int h, int i, int x, int y)
    {
        if (e.Text.isEmpty()) return true;
        int size = 0, anchor = 0;
        if (!sizes_.Of(e, size, anchor)) return true;
        if (size < 6) return true;
        size = std::min(size, largest_);
        if (anchor < 0 || anchor > 8) return true;
        if (!target_.rows) return false;
        const TextStamp* st = KeptEntryStamp(EntryKey(slot_, h, i), e.Text, e.FontName, size, StyleOf(e));
        if (!st || st->direct) return false;
        if (!WritesPixels(*st)) return true;   // writes no pixel
        int tx = 0, ty = 0;
        AnchorPlace(anchor, x, y, cell_, st->w, st->h, tx, ty);
        const TRect box = Rect(tx + st->left, ty + st->top, tx + st->right, ty + st->bottom);
        if (clips_) {
            bool meets = false;
            for (const TRect& c : *clips_)
                meets = meets || (box.Left < c.Right && box.Right > c.Left && box.Top < c.Bottom && box.Bottom > c.Top);
            if (!meets) {
                ++leftOut_;
                return true;
            }
        }
        if (reach_) {
            TextReach& r = *reach_;
            r.left = r.any ? std::max(r.left, x - box.Left) : x - box.Left;
            r.up = r.any ? std::max(r.up, y - box.Top) : y - box.Top;
            r.right = r.any ? std::max(r.right, box.Right - x) : box.Right - x;
            r.down = r.any ? std::max(r.down, box.Bottom - y) : box.Bottom - y;
            r.any = true;
        }
        const TRect& out = target_.out;
        if (asOn_) AddBox(*box_, box, out);
        if (box.Right <= out.Left || box.Left >= out.Right || box.Bottom <= out.Top || box.Top >= out.Bottom) {
            // Nothing of it written; listed all the same (a pass over a moved view may bring it in).
            const QRgb colour = asOn_ ? as_ : EntryColour(e);
            if (placed_) List(PlacedText{st, tx, ty, colour, box.Right});
            else ++leftOut_;
            return true;
        }
        if (count_ == kWaiting) WriteOldest();
        waiting_[(first_ + count_) % kWaiting] = Waiting{st, tx, ty, asOn_ ? as_ : EntryColour(e)};
        if (placed_) List(PlacedText{st, tx, ty, waiting_[(first_ + count_) % kWaiting].colour, box.Right});
        ++count_;
        // What the write will read and write, fetched now; a clipped pass writes rows its other
        // layers have just written (they are at hand already).
        if (!st->rowBits.empty()) {
            __builtin_prefetch(st->rowBits.data());
            if (st->rowBits.size() > 16) __builtin_prefetch(st->rowBits.data() + 16);
        }
        if (clips_) return true;
        const int r0 = std::max(box.Top, out.Top), r1 = std::min(box.Bottom, out.Bottom);
        const int c0 = std::max(box.Left, out.Left), c1 = std::min(box.Right, out.Right) - 1;
        for (int r = r0; r < r1; ++r) {
            const uchar* row = target_.bits + qsizetype(r) * target_.bpl;
            __builtin_prefetch(row + qsizetype(c0) * 4, 1);
            if ((c0 >> 4) != (c1 >> 4)) __builtin_prefetch(row + qsizetype(c1) * 4, 1);
        }
        return true;
    }

    void List(const PlacedText& p)
    {
        placed_->push_back(p);
        writes_->push_back(PlannedWrite(p, target_.out));
    }

    void WriteOldest()
    {
        const Waiting& w = waiting_[first_];
        WriteStamp(target_.bits, target_.out, target_.bpl, target_.end, w.x, w.y, *w.stamp, w.colour);
        first_ = (first_ + 1) % kWaiting;
        --count_;
    }

    const RenderPass& pass_;
    int slot_;
    const TextTarget& target_;
    TextReach* reach_;
    const std::vector<TRect>* clips_;
    std::vector<PlacedText>* placed_;
    std::vector<draw_raster::RowBitsWrite>* writes_;
    bool mayGiveUp_, gaveUp_ = false;
    bool asOn_ = false;
    QRgb as_ = 0;
    TRect* box_ = nullptr;
    bool allPlaced_ = true;
    std::size_t leftOut_ = 0;
    int cell_, largest_;
    TextSlotSizes sizes_;   // how the layer's texts are read at the view's zoom
    Waiting waiting_[kWaiting];
    std::size_t first_ = 0, count_ = 0;
};

// Fetches the kept stamp's record of the entry (by the first slot its key hashes to).
void PrefetchEntry(std::uint64_t key)
{
    if (g_stamps.entryIndex.empty()) return;
    const std::uint32_t v = g_stamps.entryIndex[KeyHash(key) & (g_stamps.entryIndex.size() - 1)].entry;
    if (v == 0) return;
    const char* at = reinterpret_cast<const char*>(&g_stamps.entries[v - 1]);
    __builtin_prefetch(at);
    __builtin_prefetch(at + 64);
    __builtin_prefetch(at + 128);
    __builtin_prefetch(at + 192);
}


KeptPlacement* FindPlacement(int slot, std::uint64_t revision, std::uint64_t sizes, const TextTarget& target, int cell,
                             int largest, const std::vector<std::int32_t>& hexes)
{
    for (KeptPlacement& k : g_textLayer.placements)
        if (k.slot == slot && k.revision == revision && k.sizes == sizes && k.entryEpoch == g_stamps.entryEpoch && k.zoom == ZoomLevel &&
            k.cell == cell && k.largest == largest && k.bpl == target.bpl && k.out == target.out &&
            k.locations.Same(hexes))
            return &k;
    return nullptr;
}

// The layer's kept pass over another view that a pass over this one may write shifted: made
// while nothing its texts depend on but their pixels was as now.
KeptPlacement* FindMovedPlacement(int slot, std::uint64_t revision, std::uint64_t sizes, int cell, int largest)
{
    for (KeptPlacement& k : g_textLayer.placements)
        if (k.slot == slot && k.revision == revision && k.sizes == sizes && k.entryEpoch == g_stamps.entryEpoch && k.zoom == ZoomLevel &&
            k.cell == cell && k.largest == largest)
            return &k;
    return nullptr;
}

// Writes the texts [i, n) of the list again, each a few texts after its stamp's bits and, with
// `fetchAhead`, the target's rows are fetched.
void WritePlacedTexts(const KeptPlacement& k, std::size_t i, std::size_t n, const TextTarget& target, bool fetchAhead)
{
    while (i < n) {
        // A run of texts written from their row bits in one go, else a text written as any stamp.
        std::size_t end = i;
        while (end < n && k.writes[end].columns > 0) ++end;
        if (end > i && draw_raster::FillRowBitsList(target.bits, target.bpl, target.end, &k.writes[i], end - i, fetchAhead)) {
            i = end;
            continue;
        }
        end = std::max(end, i + 1);
        for (; i < end; ++i) {
            if (k.writes[i].columns == KeptPlacement::kOutside) continue;
            const PlacedText& p = k.placed[i];
            WriteStamp(target.bits, target.out, target.bpl, target.end, p.x, p.y, *p.stamp, p.colour);
        }
    }
}

// Writes the kept pass's texts again (their rows were just written by the layers below).
void WritePlacement(const KeptPlacement& k, const TextTarget& target) { WritePlacedTexts(k, 0, k.placed.size(), target, false); }

// The row bits' write of a text placed: from its stamp's row bits when it has them and lies
// wholly inside `out`; else no columns (written as any stamp), or kOutside columns when it lies
// wholly outside `out`. A text not written from row bits notes its box's top-left and height
// (-1: not noted, read from its stamp), for a pass over a moved view.
draw_raster::RowBitsWrite PlannedWrite(const PlacedText& p, const TRect& out)
{
    const TextStamp& st = *p.stamp;
    const TRect box = Rect(p.x + st.left, p.y + st.top, p.right, p.y + st.bottom);
    if (box.Right <= out.Left || box.Left >= out.Right || box.Bottom <= out.Top || box.Top >= out.Bottom)
        return {nullptr, box.Left, box.Top, NotedHeight(box), KeptPlacement::kOutside, 0};
    const bool inside = WritesPixels(st) && box.Left >= out.Left && box.Top >= out.Top && box.Right <= out.Right &&
                        box.Bottom <= out.Bottom;
    if (inside && !st.rowBits.empty())
        return {st.rowBits.data(), box.Left, box.Top, std::int16_t(st.bottom - st.top), std::int16_t(st.rowWords), p.colour};
    return {nullptr, box.Left, box.Top, NotedHeight(box), 0, 0};
}

// The words of row bits of the record's writes, and in `fresh` those of the writes whose bits
// are not `moved`'s copies.
std::size_t CountWords(const KeptPlacement& k, const KeptPlacement* moved, std::size_t& fresh)
{
    std::uintptr_t from = 0, past = 0;
    if (moved) {
        from = reinterpret_cast<std::uintptr_t>(moved->bits.data());
        past = reinterpret_cast<std::uintptr_t>(moved->bits.data() + moved->bits.size());
    }
    std::size_t words = 0;
    fresh = 0;
    for (const draw_raster::RowBitsWrite& w : k.writes) {
        if (w.columns <= 0) continue;
        const std::size_t n = std::size_t(w.rows) * std::size_t(w.columns);
        words += n;
        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(w.rowBits);
        if (at < from || at >= past) fresh += n;
    }
    return words;
}

// The writes' row bits kept with the record, each write pointed at its copy. With `moved`, the
// record takes over the list of copies that kept pass made (its writes from it keep their
// place; the others' bits are added at its end, in writing order): `moved` is then left with
// writes into bits it no longer holds, to be dropped. Else the bits are copied one after another
// in writing order into room for `room` words (at least `words`, the writes' bits).
void KeepBits(KeptPlacement& k, KeptPlacement* moved, std::size_t words, std::size_t room)
{
    std::uintptr_t from = 0, past = 0;   // moved's copies: kept where they are
    if (moved) {
        from = reinterpret_cast<std::uintptr_t>(moved->bits.data());
        past = reinterpret_cast<std::uintptr_t>(moved->bits.data() + moved->bits.size());
        std::swap(k.bits, moved->bits);
    } else {
        k.bits.clear();
        k.bits.reserve(std::max(words, room));
    }
    for (draw_raster::RowBitsWrite& w : k.writes) {
        if (w.columns <= 0) continue;
        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(w.rowBits);
        if (at >= from && at < past) continue;
        const std::size_t n = std::size_t(w.rows) * std::size_t(w.columns);
        const std::size_t to = k.bits.size();
        k.bits.insert(k.bits.end(), w.rowBits, w.rowBits + n);
        w.rowBits = k.bits.data() + to;
    }
}

void AddReach(TextReach& to, const TextReach& r)
{
    if (!r.any) return;
    to.left = to.any ? std::max(to.left, r.left) : r.left;
    to.up = to.any ? std::max(to.up, r.up) : r.up;
    to.right = to.any ? std::max(to.right, r.right) : r.right;
    to.down = to.any ? std::max(to.down, r.down) : r.down;
    to.any = true;
}

// The bytes the record's lists take.
std::int64_t RoomBytes(const KeptPlacement& k)
{
    return std::int64_t(sizeof(KeptPlacement) +
                        (k.locations.xs.capacity() + k.locations.ys.capacity() + k.locations.first.capacity()) *
                            sizeof(std::int32_t) +
                        k.placed.capacity() * sizeof(PlacedText) + k.writes.capacity() * sizeof(draw_raster::RowBitsWrite) +
                        k.bits.capacity() * sizeof(std::uint32_t));
}

// The record's room kept for the next pass while it takes no more than the stamps may per pixel
// of the view.
void KeepRoom(KeptPlacement&& k)
{
    if (RoomBytes(k) > kEntryBytesPerViewPixel * ViewPixels()) {
        g_textLayer.spare = KeptPlacement{};
        return;
    }
    g_textLayer.spare = std::move(k);
}

// Room for a pass to list into, empty.
KeptPlacement TakeRoom()
{
    KeptPlacement k = std::move(g_textLayer.spare);
    g_textLayer.spare = KeptPlacement{};
    k.placed.clear();
    k.writes.clear();
    k.bits.clear();
    k.reach = TextReach{};
    return k;
}

void KeepPlacement(KeptPlacement&& k)
{
    for (std::size_t i = 0; i < g_textLayer.placements.size(); ++i)
        if (g_textLayer.placements[i].slot == k.slot) {
            KeepRoom(std::move(g_textLayer.placements[i]));
            g_textLayer.placements.erase(g_textLayer.placements.begin() + std::ptrdiff_t(i));
            break;
        }
    if (g_textLayer.placements.size() >= kKeptPlacements) {
        KeepRoom(std::move(g_textLayer.placements.front()));
        g_textLayer.placements.erase(g_textLayer.placements.begin());
    }
    g_textLayer.placements.push_back(std::move(k));
}

void ForgetPlacements()
{
    g_textLayer.placements.clear();
    g_textLayer.spare = KeptPlacement{};
}

}  // namespace text_units

std::int64_t TextLayerPassesRepeated() { return g_textLayer.placementsWritten; }
std::int64_t TextLayerPassesMoved() { return g_textLayer.placementsMoved; }

namespace text_units {

// Every text of the layer at the locations written into the pass's target, their boxes added to
// `reach`. With `writes`, text n of the pass is written in PictureWriteColour(n) and told there,
// and each location's box (clipped to what may be written) is listed in `boxes`.
void DrawEveryText(const RenderPass& pass, int slot, const std::vector<std::int32_t>& hexes, const TextTarget& target,
                   TextReach* reach, std::vector<PictureWrite>* writes = nullptr, std::vector<TRect>* boxes = nullptr)
{
    const std::vector<map_text_type_struct>& lists = MapLayers[std::size_t(slot)].HexTextLists.AsStored();
    const int n = int(lists.size());
    TextLayerPass layerPass(pass, slot, target, reach);
    BeginPassAhead(slot, &hexes, layerPass.Largest());
    if (boxes) boxes->assign(hexes.size(), TRect{});
    for (std::size_t k = 0; k < hexes.size(); ++k) {
        PassAheadAt(k);
        const int h = hexes[k];
        if (h >= n) continue;
        const map_text_type_struct& list = lists[std::size_t(h)];
        for (int e = 0; e < int(list.size()); ++e) {
            if (writes) {
                layerPass.WriteIn(PictureWriteColour(writes->size()), &(*boxes)[k]);
                writes->push_back(PictureWrite{std::uint32_t(k), EntryColour(list[std::size_t(e)])});
            }
            layerPass.Entry(list[std::size_t(e)], h, e, HexViewX[h], HexViewY[h]);
        }
    }
    EndPassAhead();
    layerPass.Flush();
}

// The texts at the locations: fewer than a picture's pass tells apart by their colours.
bool FewEnoughWrites(int slot, const std::vector<std::int32_t>& hexes)
{
    const std::vector<map_text_type_struct>& lists = MapLayers[std::size_t(slot)].HexTextLists.AsStored();
    std::size_t count = 0;
    for (const int h : hexes)
        if (h >= 0 && h < int(lists.size())) count += lists[std::size_t(h)].size();
    return count <= kMostPictureWrites;
}

// A whole pass of a layer whose texts in view need more stamps than their budget keeps: drawn
// into a bitmap of its own (the texts beyond the budget from stamps not kept), written over the
// target and kept as the layer's picture of the view (`key`), so that a redraw of the view
// writes the picture instead of making those stamps again.
void DrawTextLayerPicture(const RenderPass& pass, int slot, const std::vector<std::int32_t>& hexes, const TextPassKey& key,
                          TextReach* reach)
{
    const TextTarget target = TargetOf(pass.target);
    std::unique_ptr<TBitmap> layer = TextLayerScratch(key.width, key.height, key.bpl);
    const TextTarget into = layer ? TargetOf(layer.get()) : TextTarget{};
    TextReach drawn;
    if (!into.rows || into.bpl != key.bpl || !(into.out == target.out) || !FewEnoughWrites(slot, hexes)) {
        DrawEveryText(pass, slot, hexes, target, &drawn);   // no memory for it: written as they come
    } else {
        RenderPass own = pass;
        own.target = layer.get();
        std::vector<PictureWrite> writes;
        std::vector<TRect> boxes;
        DrawEveryText(own, slot, hexes, into, &drawn, &writes, &boxes);
        KeepTextPicture(key, hexes, drawn, *layer, target.bits, writes, boxes);
    }
    if (reach) AddReach(*reach, drawn);
}

void DrawLocationWrites(const RenderPass& pass, int slot, int h, int x, int y, std::vector<QRgb>& colours, TRect& box)
{
    colours.clear();
    box = TRect{};
    if (slot < 0 || slot >= int(MapLayers.size()) || !pass.target) return;
    const std::vector<map_text_type_struct>& lists = MapLayers[std::size_t(slot)].HexTextLists.AsStored();
    if (h < 0 || h >= int(lists.size())) return;
    const map_text_type_struct& list = lists[std::size_t(h)];
    const TextTarget target = TargetOf(pass.target);
    TextLayerPass layerPass(pass, slot, target, nullptr);
    for (std::size_t i = 0; i < list.size(); ++i) {
        layerPass.WriteIn(PictureWriteColour(i), &box);
        colours.push_back(EntryColour(list[i]));
        layerPass.Entry(list[i], h, int(i), x, y);
    }
    layerPass.Flush();
}

}  // namespace text_units

void DrawTextLayer(const RenderPass& pass, int slot, const std::vector<std::int32_t>& hexes, TextReach* reach,
                   const std::vector<std::int32_t>* view)
{
    if (slot < 0 || slot >= int(MapLayers.size()) || !pass.target || !TextLayerDrawsAtZoom(slot)) return;
    ++g_stamps.useTick;
    DropLooseStamp();   // the last pass's text written without a kept stamp
    const TextTarget target = TargetOf(pass.target);
    const int largest = LargestDrawnSize(pass.target);
    const TextLists& revised = MapLayers[std::size_t(slot)].HexTextLists;
    const std::vector<map_text_type_struct>& lists = revised.AsStored();
    const std::uint64_t sizes = PendingTextSizesOf(revised, ZoomLevel).Key();
    const int n = int(lists.size());
    const std::size_t count = hexes.size();
    // A whole pass: the same as the layer's last one when nothing it depended on has changed.
    const bool whole = !pass.clips && target.rows;
    const std::uint64_t epoch = g_stamps.entryEpoch;
    // What the pass depends on for a picture of it: all of the target written.
    const TextPassKey key{slot, revised.Revision(), sizes, ZoomLevel, CellSizeNow(), largest,
                          pass.target->Width(), pass.target->Height(), target.bpl};
    const bool pictured = whole && target.out == Rect(0, 0, key.width, key.height);
    if (whole) {
        if (const KeptPlacement* k = FindPlacement(slot, revised.Revision(), sizes, target, CellSizeNow(), largest, hexes)) {
            WritePlacement(*k, target);
            ++g_textLayer.placementsWritten;
            if (reach) AddReach(*reach, k->reach);
            return;
        }
        if (pictured && WriteKeptTextPicture(pass, key, hexes, target.bits, reach)) return;
    } else if (view && target.rows && target.out == Rect(0, 0, key.width, key.height)) {
        // A part of the view whose layer's picture is kept: written from it.
        if (WriteKeptTextPicture(pass, key, *view, target.bits, nullptr, pass.clips)) return;
    }
    // The pass lists into the room of a kept pass replaced before, and gives it back when it is
    // not kept.
    KeptPlacement made = whole ? TakeRoom() : KeptPlacement{};
    struct GiveBack {
        KeptPlacement& room;
        bool kept = false;
        ~GiveBack()
        {
            if (!kept) KeepRoom(std::move(room));
        }
    } giveBack{made, !whole};
    const bool listing = whole && made.locations.Take(hexes);
    if (listing) {
        made.placed.reserve(count);
        made.writes.reserve(count);
        made.locations.first.resize(count + 1);
    }
    TextLayerPass layerPass(pass, slot, target, whole ? &made.reach : reach, listing ? &made.placed : nullptr,
                            listing ? &made.writes : nullptr, pictured && TextPictureMayBeMade(key, count));
    // What the entries of later locations need, fetched in steps: a location's list first, then
    // its first entry's sizes and anchors and the slot of its stamp's key, then the stamp's record.
    constexpr std::size_t kListAhead = 24, kFieldsAhead = 12, kStampAhead = 6;
    BeginPassAhead(slot, &hexes, largest);
    // The locations found follow one another in the list, or (a pass over a moved view) are the
    // toFind-th and after of `order`.
    const std::vector<std::uint32_t>* order = nullptr;
    std::size_t toFind = 0;
    auto ahead = [&](std::size_t k, std::size_t by) {
        if (!order) return k + by;
        return toFind + by < order->size() ? std::size_t((*order)[toFind + by]) : count;
    };
    auto find = [&](std::size_t k) {
        PassAheadAt(k);
        if (const std::size_t a = ahead(k, kListAhead); a < count && hexes[a] < n) {
            const char* at = reinterpret_cast<const char*>(lists[std::size_t(hexes[a])].data());
            __builtin_prefetch(at);
            __builtin_prefetch(at + 64);
        }
        if (const std::size_t a = ahead(k, kFieldsAhead); a < count && hexes[a] < n) {
            const int later = hexes[a];
            const map_text_type_struct& list = lists[std::size_t(later)];
            if (!list.empty()) {
                __builtin_prefetch(list[0].FontSizes.data());
                __builtin_prefetch(list[0].TextAnchors.data());
                if (!g_stamps.entryIndex.empty())
                    __builtin_prefetch(&g_stamps.entryIndex[KeyHash(EntryKey(slot, later, 0)) & (g_stamps.entryIndex.size() - 1)]);
            }
        }
        if (const std::size_t a = ahead(k, kStampAhead); a < count && hexes[a] < n && !lists[std::size_t(hexes[a])].empty())
            PrefetchEntry(EntryKey(slot, hexes[a], 0));
        const int h = hexes[k];
        if (h >= n) return;
        const map_text_type_struct& list = lists[std::size_t(h)];
        const int entries = int(list.size());
        for (int e = 0; e < entries; ++e) layerPass.Entry(list[std::size_t(e)], h, e, HexViewX[h], HexViewY[h]);
    };
    std::uint32_t* const first = listing ? made.locations.first.data() : nullptr;
    // Location k found, where its texts begin noted.
    auto findNoted = [&](std::size_t k) {
        const std::uint32_t at = std::uint32_t(made.placed.size());
        const std::size_t leftOut = layerPass.LeftOut();
        find(k);
        ++toFind;
        if (layerPass.Listing())
            first[k] = layerPass.LeftOut() != leftOut ? at | PassLocations::kLocationRedone : at;
    };
    KeptPlacement* moved = nullptr;
    int dx = 0, dy = 0;
    if (listing) moved = FindMovedPlacement(slot, revised.Revision(), sizes, CellSizeNow(), largest);
    if (moved && MovedPassRuns(moved->locations, made.locations, g_textLayer.runs, dx, dy)) {
        // A view moved by whole locations: the texts of the locations the kept pass shares
        // written again shifted, in the pass's order, from the row bits it copied while they
        // stay wholly inside what may be written (else from their stamps, cut); the others found.
        ++g_textLayer.placementsMoved;
        const TRect out = target.out;
        constexpr std::size_t kListed = 64;
        draw_raster::RowBitsWrite listed[kListed];
        std::size_t waiting = 0;
        auto flush = [&] {
            if (waiting > 0) draw_raster::FillRowBitsList(target.bits, target.bpl, target.end, listed, waiting);
            waiting = 0;
        };
        const bool byRowBits = draw_raster::FillRowBitsList(target.bits, target.bpl, target.end, listed, 0);
        TextReach& r = made.reach;
        // The locations to be found, in order, for the look-ahead of `find`.
        std::vector<std::uint32_t>& found = g_textLayer.toFind;
        found.clear();
        for (const PassRun& run : g_textLayer.runs)
            for (int i = run.begin; i < run.end; ++i)
                if (run.from < 0 || moved->locations.Redone(std::size_t(run.from + i - run.begin))) found.push_back(std::uint32_t(i));
        order = &found;
        // A run of locations the kept pass shares, none of them to be found again and none of
        // their texts listed without a stamp (while the pass lists what it writes and has made
        // no stamp): their texts listed shifted in one go, then written as a kept pass is.
        auto sharedRun = [&](const PassRun& run) {
            if (run.from < 0 || !byRowBits || !layerPass.Listing() || g_stamps.entryEpoch != epoch) return false;
            const std::size_t from = std::size_t(run.from), len = std::size_t(run.end - run.begin);
            for (std::size_t i = 0; i < len; ++i)
                if (moved->locations.Redone(from + i)) return false;
            const std::uint32_t a = moved->locations.FirstItem(from), z = moved->locations.FirstItem(from + len);
            for (std::uint32_t t = a; t < z; ++t)
                if (!moved->placed[t].stamp) return false;
            flush();
            layerPass.Flush();
            const std::size_t base = made.placed.size();
            for (std::size_t i = 0; i < len; ++i)
                first[std::size_t(run.begin) + i] = std::uint32_t(base + moved->locations.FirstItem(from + i) - a);
            made.placed.resize(base + (z - a));
            made.writes.resize(base + (z - a));
            PlacedText* const placedTo = made.placed.data() + base;
            draw_raster::RowBitsWrite* const writesTo = made.writes.data() + base;
            constexpr int kNone = std::numeric_limits<int>::min();
            int left = kNone, up = kNone, right = kNone, down = kNone;
            // Each text's reach from its location is the kept one's (both moved by the same): found
            // from the kept pixels, location by location; each text's record written field by field.
            const std::int32_t* const xs = moved->locations.xs.data();
            const std::int32_t* const ys = moved->locations.ys.data();
            const PlacedText* const placedFrom = moved->placed.data();
            const draw_raster::RowBitsWrite* const writesFrom = moved->writes.data();
            std::uint32_t t = a;
            for (std::size_t i = from; i < from + len; ++i) {
                const int x = xs[i], y = ys[i];
                for (const std::uint32_t te = moved->locations.FirstItem(i + 1); t < te; ++t) {
                    const PlacedText& p = placedFrom[t];
                    const draw_raster::RowBitsWrite& w = writesFrom[t];
                    // The text's box at its kept pixels.
                    int bl, bt, bb;
                    if (w.rows >= 0) {
                        bl = w.x;
                        bt = w.y;
                        bb = w.y + w.rows;
                    } else {
                        bl = p.x + p.stamp->left;
                        bt = p.y + p.stamp->top;
                        bb = p.y + p.stamp->bottom;
                    }
                    left = std::max(left, x - bl);
                    up = std::max(up, y - bt);
                    right = std::max(right, p.right - x);
                    down = std::max(down, bb - y);
                    const TRect box = Rect(bl + dx, bt + dy, p.right + dx, bb + dy);
                    PlacedText& q = placedTo[t - a];
                    q.stamp = p.stamp;
                    q.x = p.x + dx;
                    q.y = p.y + dy;
                    q.colour = p.colour;
                    q.right = box.Right;
                    draw_raster::RowBitsWrite& to = writesTo[t - a];
                    if (box.Right <= out.Left || box.Left >= out.Right || box.Bottom <= out.Top || box.Top >= out.Bottom)
                        to = {nullptr, box.Left, box.Top, NotedHeight(box), KeptPlacement::kOutside, 0};
                    else if (w.columns > 0 && box.Left >= out.Left && box.Top >= out.Top && box.Right <= out.Right &&
                             box.Bottom <= out.Bottom)
                        to = {w.rowBits, box.Left, box.Top, w.rows, w.columns, p.colour};
                    else
                        to = PlannedWrite(q, out);
                }
            }
            if (z > a) {
                r.left = r.any ? std::max(r.left, left) : left;
                r.up = r.any ? std::max(r.up, up) : up;
                r.right = r.any ? std::max(r.right, right) : right;
                r.down = r.any ? std::max(r.down, down) : down;
                r.any = true;
            }
            WritePlacedTexts(made, base, made.placed.size(), target, true);
            return true;
        };
        for (const PassRun& run : g_textLayer.runs) {
            if (sharedRun(run)) continue;
            for (int i = run.begin; i < run.end; ++i) {
                const std::size_t k = std::size_t(i), from = std::size_t(run.from + i - run.begin);
                if (run.from < 0 || moved->locations.Redone(from)) {
                    flush();
                    findNoted(k);
                    continue;
                }
                const std::uint32_t b = moved->locations.FirstItem(from), e = moved->locations.FirstItem(from + 1);
                // Once a stamp was made the kept texts' stamps may have moved (the pass is then
                // not kept): only texts written wholly from the row bits the kept pass copied
                // are written from it, the other locations are found.
                bool stampless = byRowBits && g_stamps.entryEpoch != epoch;
                for (std::uint32_t t = b; t < e && stampless; ++t) {
                    const draw_raster::RowBitsWrite& w = moved->writes[t];
                    stampless = w.columns > 0 && w.x + dx >= out.Left && w.y + dy >= out.Top &&
                                moved->placed[t].right + dx <= out.Right && w.y + dy + w.rows <= out.Bottom;
                }
                if (g_stamps.entryEpoch != epoch && !stampless) {
                    flush();
                    findNoted(k);
                    continue;
                }
                // A text listed without a stamp that the move brings in: the location found anew.
                bool unstamped = false;
                for (std::uint32_t t = b; t < e && !unstamped; ++t) {
                    if (moved->placed[t].stamp) continue;
                    const draw_raster::RowBitsWrite& w = moved->writes[t];
                    unstamped = !(moved->placed[t].right + dx <= out.Left || w.x + dx >= out.Right ||
                                  w.y + dy + w.rows <= out.Top || w.y + dy >= out.Bottom);
                }
                if (unstamped) {
                    flush();
                    findNoted(k);
                    continue;
                }
                layerPass.Flush();
                const bool noting = layerPass.Listing();
                if (noting) first[k] = std::uint32_t(made.placed.size());
                const int x = made.locations.xs[k], y = made.locations.ys[k];
                for (std::uint32_t t = b; t < e; ++t) {
                    const PlacedText& p = moved->placed[t];
                    const draw_raster::RowBitsWrite& w = moved->writes[t];
                    const PlacedText q = Shifted(p, dx, dy);
                    const TRect box = ShiftedBox(q, w, dx, dy);
                    r.left = r.any ? std::max(r.left, x - box.Left) : x - box.Left;
                    r.up = r.any ? std::max(r.up, y - box.Top) : y - box.Top;
                    r.right = r.any ? std::max(r.right, box.Right - x) : box.Right - x;
                    r.down = r.any ? std::max(r.down, box.Bottom - y) : box.Bottom - y;
                    r.any = true;
                    const bool outside =
                        box.Right <= out.Left || box.Left >= out.Right || box.Bottom <= out.Top || box.Top >= out.Bottom;
                    if (outside) {
                        // Nothing of it written; listed as the pass lists such a text.
                    } else if (byRowBits && w.columns > 0 && box.Left >= out.Left && box.Top >= out.Top && box.Right <= out.Right &&
                        box.Bottom <= out.Bottom) {
                        listed[waiting++] = {w.rowBits, box.Left, box.Top, w.rows, w.columns, p.colour};
                        if (waiting == kListed) flush();
                    } else {
                        flush();
                        WriteStamp(target.bits, out, target.bpl, target.end, q.x, q.y, *p.stamp, p.colour);
                    }
                    if (!noting) continue;
                    made.placed.push_back(q);
                    // Its row bits' write: the kept one shifted while it lies wholly inside.
                    if (w.columns > 0 && box.Left >= out.Left && box.Top >= out.Top && box.Right <= out.Right &&
                        box.Bottom <= out.Bottom)
                        made.writes.push_back({w.rowBits, box.Left, box.Top, w.rows, w.columns, p.colour});
                    else if (outside)
                        made.writes.push_back({nullptr, box.Left, box.Top, NotedHeight(box), KeptPlacement::kOutside, 0});
                    else
                        made.writes.push_back(PlannedWrite(q, out));
                }
            }
        }
        flush();
    } else {
        for (std::size_t k = 0; k < count; ++k) {
            if (listing) findNoted(k);
            else find(k);
        }
    }
    EndPassAhead();
    layerPass.Flush();
    if (layerPass.GaveUp()) {
        // More stamps than the budget keeps: the layer's picture of the view drawn and kept.
        DrawTextLayerPicture(pass, slot, hexes, key, reach);
        return;
    }
    if (!whole) return;
    if (reach) AddReach(*reach, made.reach);
    // Kept only when no stamp was made, moved or freed meanwhile (the list points at them), and
    // while it takes no more than the stamps may per pixel of the view.
    if (!listing || !layerPass.AllPlaced() || !layerPass.Listing() || g_stamps.entryEpoch != epoch) return;
    made.locations.first[count] = std::uint32_t(made.placed.size());
    made.out = target.out;
    std::size_t fresh = 0;
    const std::size_t words = CountWords(made, moved, fresh);
    // The kept pass's copies of row bits taken over while the new ones fit in their room; else
    // all of them copied anew (the copies of the texts the views do not share are then dropped).
    const bool takeOver = moved && moved->bits.size() + fresh <= moved->bits.capacity();
    const std::size_t held = takeOver ? moved->bits.size() + fresh : words;
    const std::int64_t bytes = std::int64_t(made.placed.size() * (sizeof(PlacedText) + sizeof(draw_raster::RowBitsWrite)) +
                                            held * sizeof(std::uint32_t) + 3 * count * sizeof(std::int32_t));
    const std::int64_t budget = kEntryBytesPerViewPixel * ViewPixels();
    if (bytes > budget) return;
    // Copied anew, the bits get room for a share more (the texts the next moved view brings in),
    // within the bound.
    const std::size_t room = words + std::min(words / kBitsRoomShare, std::size_t(budget - bytes) / sizeof(std::uint32_t));
    KeepBits(made, takeOver ? moved : nullptr, words, room);
    made.slot = slot;
    made.revision = revised.Revision();
    made.sizes = sizes;
    made.entryEpoch = g_stamps.entryEpoch;
    made.zoom = ZoomLevel;
    made.cell = layerPass.Cell();
    made.largest = layerPass.Largest();
    made.bpl = target.bpl;
    giveBack.kept = true;
    KeepPlacement(std::move(made));
}

void DrawTextEntries(const RenderPass& pass, int slot, int h, int x, int y)
{
    if (slot < 0 || slot >= int(MapLayers.size())) return;
    const std::vector<map_text_type_struct>& lists = MapLayers[slot].HexTextLists.AsStored();
    if (h < 0 || h >= int(lists.size())) return;
    const int n = int(lists[std::size_t(h)].size());
    for (int i = 0; i < n; ++i) DrawTextEntry(pass, slot, h, i, x, y);
}

namespace text_units {

// Where and in which colour the entry writes its text; false when it writes nothing. `m` is its
// measure, `stamp` its kept stamp (null: not made yet; `fromAtlas` then tells that its glyphs
// are placed for AtlasStamp). `f` is its font, its name set only when `named`. With `keep` the
// stamp of a text measured from its glyphs is made and kept at once (it is about to be drawn).
bool TextEntryLayout(const RenderPass& pass, int slot, int h, int i, int x, int y, TFont& f, bool& named, TColor& colour,
                     int& tx, int& ty, TextMeasure& m, const TextStamp*& stamp, bool& fromAtlas, bool keep)
{
    if (slot < 0 || slot >= int(MapLayers.size()) || !pass.target) return false;
    const TextLists& revised = MapLayers[slot].HexTextLists;
    const std::vector<map_text_type_struct>& lists = revised.AsStored();
    if (h < 0 || h >= int(lists.size())) return false;
    const map_text_type_struct& list = lists[std::size_t(h)];
    if (i < 0 || i >= int(list.size())) return false;
    const text_struct& e = list[std::size_t(i)];
    if (e.Text.isEmpty()) return false;
    int size = 0, anchor = 0;
    if (!PendingTextSizesOf(revised, ZoomLevel).Of(e, size, anchor)) return false;
    if (size < 6) return false;
    size = std::min(size, LargestDrawnSize(pass.target));
    if (anchor < 0 || anchor > 8) return false;

    const int style = StyleOf(e);
    const std::uint64_t key = EntryKey(slot, h, i);
    colour = TColor(e.TextColour);
    f.Size = size;
    f.Style = style;
    f.Color = colour;
    // The font's name is set only when the text has no kept stamp.
    if (const TextStamp* kept = KeptEntryStamp(key, e.Text, e.FontName, size, style)) {
        stamp = kept;
        fromAtlas = false;
        named = false;
        m = MeasureOfStamp(*kept);
    } else {
        f.Name = e.FontName;
        named = true;
        m = EntryMeasure(pass.origin, key, e.Text, f, stamp, fromAtlas, keep);
    }
    tx = 0;
    ty = 0;
    AnchorPlace(anchor, x, y, CellSizeNow(), m.w, m.h, tx, ty);
    return true;
}

// The pixels a text written at (tx, ty) touches: its pixels' bounds; a text written with the
// canvas may touch anything up to the stamps' margin for overhangs round its box. False when
// the text writes nothing.
bool MeasureBox(const TextMeasure& m, int tx, int ty, TRect& box)
{
    if (m.direct) {
        const int margin = std::max(m.h, 0) + 4;
        box = Rect(tx - margin, ty - margin, tx + std::max(m.w, 0) + margin, ty + std::max(m.h, 0) + margin);
        return true;
    }
    if (m.left == m.right) return false;
    box = Rect(tx + m.left, ty + m.top, tx + m.right, ty + m.bottom);
    return true;
}

bool StampBox(const TextStamp& st, int tx, int ty, TRect& box) { return MeasureBox(MeasureOfStamp(st), tx, ty, box); }

// DrawTextEntry, adding the box of what it writes to `reach` when given; with the pass's clips,
// an entry whose box meets none of them is left out (its stamp is not made). True when it wrote
// pixels.
bool DrawEntry(const RenderPass& pass, int slot, int h, int i, int x, int y, TextReach* reach, const TextTarget& target,
               std::optional<TRect>* outside, WriteAs writeAs)
{
    const std::vector<TRect>* clips = pass.clips;
    TFont f;
    bool named = false;
    TColor colour;
    int tx, ty;
    TextMeasure m;
    const TextStamp* st = nullptr;
    bool fromAtlas = false;
    if (!TextEntryLayout(pass, slot, h, i, x, y, f, named, colour, tx, ty, m, st, fromAtlas, false)) return false;
    TRect box;
    if (!MeasureBox(m, tx, ty, box)) return false;
    if (clips) {
        bool meets = false;
        for (const TRect& c : *clips)
            meets = meets || (box.Left < c.Right && box.Right > c.Left && box.Top < c.Bottom && box.Bottom > c.Top);
        if (!meets) return false;
    }
    if (reach) {
        reach->left = reach->any ? std::max(reach->left, x - box.Left) : x - box.Left;
        reach->up = reach->any ? std::max(reach->up, y - box.Top) : y - box.Top;
        reach->right = reach->any ? std::max(reach->right, box.Right - x) : box.Right - x;
        reach->down = reach->any ? std::max(reach->down, box.Bottom - y) : box.Bottom - y;
        reach->any = true;
    }
    if (writeAs.box) AddBox(*writeAs.box, box, target.out);
    // Wholly outside what may be written: nothing to write (and no stamp to make).
    if (box.Right <= target.out.Left || box.Left >= target.out.Right || box.Bottom <= target.out.Top ||
        box.Top >= target.out.Bottom) {
        if (outside) *outside = box;
        return false;
    }
    const QRgb written = writeAs.as ? *writeAs.as : TColorToQRgb(colour) | 0xFF000000u;
    if (st && !st->direct && target.rows && WriteSmallStamp(target.bits, target.out, target.bpl, target.end, tx, ty, *st, written))
        return true;
    const text_struct& e = MapLayers[std::size_t(slot)].HexTextLists.AsStored()[std::size_t(h)][std::size_t(i)];
    if (!named) f.Name = e.FontName;
    if (writeAs.as) f.Color = QRgbToTColor(*writeAs.as);
    if (!st) st = &StoreEntryStamp(pass.origin, EntryKey(slot, h, i), e.Text, f, fromAtlas ? &m : nullptr);
    StampTextWith(pass.target, tx, ty, e.Text, f, st);
    return true;
}

}  // namespace text_units

void DrawTextEntry(const RenderPass& pass, int slot, int h, int i, int x, int y)
{
    if (pass.target) DrawEntry(pass, slot, h, i, x, y, nullptr, TargetOf(pass.target));
}

bool TextEntryBox(const RenderPass& pass, int slot, int h, int i, int x, int y, TRect& box)
{
    TFont f;
    bool named = false;
    TColor colour;
    int tx, ty;
    TextMeasure m;
    const TextStamp* st = nullptr;
    bool fromAtlas = false;
    // A text is measured before it is drawn (the reach of a pass): its stamp is made now, so
    // that the drawing finds it.
    if (!TextEntryLayout(pass, slot, h, i, x, y, f, named, colour, tx, ty, m, st, fromAtlas, true)) return false;
    return MeasureBox(m, tx, ty, box);
}

namespace text_units {

std::int64_t TextLayerCacheBytes()
{
    std::int64_t bytes = std::int64_t(g_textLayer.layerSizes.capacity() * sizeof(LayerSizes));
    for (const LayerSizes& k : g_textLayer.layerSizes) bytes += std::int64_t(k.draws.capacity());
    for (const KeptPlacement& k : g_textLayer.placements) bytes += RoomBytes(k);
    bytes += RoomBytes(g_textLayer.spare);
    bytes += std::int64_t(g_textLayer.runs.capacity() * sizeof(PassRun) +
                          g_textLayer.toFind.capacity() * sizeof(std::uint32_t));
    return bytes;
}

}  // namespace text_units
