// Elevation values: a layer's numbers written in the elevation font from their kept stamps.

#include "render/Text_stamps.h"

#include "render/Draw_layers.h"
#include "core/Layer_store.h"
#include "symbols/Symbol_sets.h"
#include "render/Draw_raster.h"
#include "render/Renderer.h"
#include "state/View_state.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace text_units;

namespace text_units {

int CellSizeNow()
{
    if (TerrainSymbolSets.empty()) return 0;
    const symbol_data& set = TerrainSymbolSets[0];
    if (ZoomLevel < 0 || ZoomLevel >= int(set.CellSizes.size())) return 0;
    return set.CellSizes[ZoomLevel];
}

// The stamps of elevation values in the elevation font: found once per value and kept while no
// stamp moves, so that a redraw looks up no text per location.
struct KnownElevation {
    const TextStamp* stamp = nullptr;
    std::uint64_t epoch = 0;
    // What a layer writes of it, read here rather than from the stamp: its row bits (null when it
    // is not written from them), its ink's top-left from the cell's centre, its ink's size in
    // pixels and its columns of 32.
    const std::uint32_t* rowBits = nullptr;
    int inkX = 0, inkY = 0, inkW = 0, inkH = 0, words = 0;
};
constexpr int kLowestKnownValue = -512, kPastKnownValues = 4096;

// The last whole pass of an elevation layer over the view, when every value was written from its
// known stamp, by its row bits or cut at the edge of what may be written: the writes, with what
// they depended on. A whole pass of the same locations at the same pixels, while the values keep
// their revision and no stamp has moved, writes them again without looking each value up (the
// view's values only, and at most a byte per pixel of it). Every value writes the one colour, so
// the order of the writes does not change a pixel.
struct KeptElevations {
    int slot = -1;
    std::uint64_t revision = 0, epoch = 0;
    int cell = 0;
    qsizetype bpl = 0;
    TRect out{};
    PassLocations locations;
    std::vector<draw_raster::RowBitsWrite> writes;
    // The values written otherwise: small stamps pixel by pixel, the others cut at the edge;
    // `at` is the index of the value's location in the pass's list.
    struct Cut {
        const TextStamp* stamp;
        int x, y, at;
        bool small;
    };
    std::vector<Cut> cut;
};

// What the elevation unit keeps, with its reset (ResetElevationCaches): the texts and stamps of
// the kPastKnownValues - kLowestKnownValue values a map's elevations usually take, the layer's
// last whole pass (at most a byte per pixel of the view), the writes of the pass under way and
// the reach of the values last measured.
struct ElevationCaches {
    std::vector<QString> texts;   // the decimal texts of the usual values
    std::vector<KnownElevation> stamps;
    KeptElevations kept;
    std::int64_t passesRepeated = 0;
    std::int64_t passesMoved = 0;   // tests: whole passes that wrote kept values shifted
    // The pass under way: its locations and runs against the kept pass.
    PassLocations now;
    std::vector<PassRun> runs;
    // The pass under way: the writes listed to be kept (their room kept from pass to pass).
    std::vector<draw_raster::RowBitsWrite> made;
    std::vector<KeptElevations::Cut> madeCut;
    // The reach last measured, given again for the same values at the same locations and cell.
    struct LastReach {
        int slot = -1, cell = 0, reach = 0;
        std::uint64_t revision = 0;
        std::vector<std::int32_t> hexes;
    } lastReach;
    // The reach of each usual value met at the cell (-1: not known yet).
    std::vector<std::int16_t> known;
    int knownCell = 0;
};
ElevationCaches g_elevation;

// The decimal text of a value: the values a map's elevations usually take are made once and
// kept, so that a redraw makes no string per location; others are made into scratch.
const QString& NumberText(int v, QString& scratch)
{
    constexpr int kLowest = -512, kPastHighest = 4096;
    std::vector<QString>& texts = g_elevation.texts;
    if (v < kLowest || v >= kPastHighest) {
        scratch = QString::number(v);
        return scratch;
    }
    if (texts.empty()) texts.resize(std::size_t(kPastHighest - kLowest));
    QString& t = texts[std::size_t(v - kLowest)];
    if (t.isNull()) t = QString::number(v);
    return t;
}


const TextStamp& ElevationStampOf(int v, const QString& text, const TFont& font)
{
    if (v < kLowestKnownValue || v >= kPastKnownValues) return StampOf(text, font, true);
    if (g_elevation.stamps.empty()) g_elevation.stamps.resize(std::size_t(kPastKnownValues - kLowestKnownValue));
    KnownElevation& k = g_elevation.stamps[std::size_t(v - kLowestKnownValue)];
    if (k.stamp && k.epoch == g_stamps.stampEpoch) return *k.stamp;
    const TextStamp& st = StampOf(text, font, true);
    k = KnownElevation{&st, g_stamps.stampEpoch};
    if (!st.rowBits.empty() && WritesPixels(st)) {
        k.rowBits = st.rowBits.data();
        k.inkX = st.left - st.w / 2;
        k.inkY = st.top - st.h / 2;
        k.inkW = st.right - st.left;
        k.inkH = st.bottom - st.top;
        k.words = st.rowWords;
    }
    return st;
}

TFont ElevationFont()
{
    TFont f;
    f.Name = QStringLiteral("Arial");
    f.Size = 8;
    f.Style = fsBold;
    f.Color = clWhite;
    return f;
}

}  // namespace text_units

int CentredNumberReach(const TFont& font, int chars, int cell)
{
    if (chars <= 0) return 0;
    int widest = 0, height = 0;
    for (const char* glyph : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "-", "X"}) {
        int w, h;
        MeasureText(QString::fromLatin1(glyph), font, w, h);
        widest = std::max(widest, w);
        height = std::max(height, h);
    }
    // Each character at most as wide as the widest one, with a pixel to spare for spacing; the
    // stamps keep pixels up to a text height plus 4 outside the text's box.
    const int w = chars * (widest + 1), margin = height + 4;
    return std::max(0, std::max(w, height) / 2 + margin - cell / 2 + 1);
}

void DrawElevationValue(const RenderPass& pass, int slot, int h, int x, int y)
{
    if (slot < 0 || slot >= int(MapLayers.size()) || !pass.target) return;
    const layer_struct& L = MapLayers[slot];
    if (h < 0 || h >= int(L.HexElevations.size())) return;
    const int c = CellSizeNow();
    if (c < 20) return;
    const TFont f = ElevationFont();
    const int v = L.HexElevations[h];
    QString scratch;
    const QString& text = NumberText(v, scratch);
    const TextStamp& st = ElevationStampOf(v, text, f);
    StampTextWith(pass.target, x + c / 2 - st.w / 2, y + c / 2 - st.h / 2, text, f, &st);
}

namespace text_units {


}  // namespace text_units

std::int64_t ElevationPassesRepeated() { return g_elevation.passesRepeated; }
std::int64_t ElevationPassesMoved() { return g_elevation.passesMoved; }

void DrawElevationLayer(const RenderPass& pass, int slot, const std::vector<std::int32_t>& hexes)
{
    if (slot < 0 || slot >= int(MapLayers.size()) || !pass.target) return;
    const int c = CellSizeNow();
    if (c < 20) return;
    // DrawElevationValue for each location, with the font and the cell found once.
    const TFont f = ElevationFont();
    const ElevationValues& values = std::as_const(MapLayers[std::size_t(slot)]).HexElevations;
    const int n = int(values.size());
    QString scratch;
    // The buffer's rows and the colour found once for the values written pixel by pixel.
    uchar* bits = nullptr;
    int W = 0, H = 0;
    qsizetype bpl = 0;
    const bool rows = draw_raster::TargetRows(pass.target, bits, W, H, bpl);
    const uchar* const end = rows ? bits + qsizetype(H) * bpl : nullptr;   // one past the rows' last byte
    const TRect out = draw_raster::WritableRect(pass.target);
    const QRgb colour = TColorToQRgb(f.Color) | 0xFF000000u;
    // The values of known stamps wholly inside what may be written go from their row bits in a
    // list (the pass's `made`), written in one go before a stamp is found or made (which may move
    // those listed) and at the end; every value writes the one colour, so the others may be
    // written meanwhile.
    const bool lists = rows && draw_raster::FillRowBitsList(bits, bpl, end, nullptr, 0);
    // A whole pass: the same as the layer's last one when nothing it depended on has changed;
    // else its writes are listed, to be kept when every value went from its row bits.
    const bool whole = lists && draw_raster::KeepsAll();
    const std::uint64_t revision = values.Revision();
    KeptElevations& kept = g_elevation.kept;
    const bool sameValues = whole && kept.slot == slot && kept.revision == revision && kept.epoch == g_stamps.stampEpoch &&
                            kept.cell == c;
    if (sameValues && kept.bpl == bpl && kept.out == out && kept.locations.Same(hexes)) {
        draw_raster::FillRowBitsList(bits, bpl, end, kept.writes.data(), kept.writes.size());
        for (const KeptElevations::Cut& k : kept.cut) {
            if (k.small) WriteSmallStamp(bits, out, bpl, end, k.x, k.y, *k.stamp, colour);
            else WriteStamp(bits, out, bpl, end, k.x, k.y, *k.stamp, colour);
        }
        ++g_elevation.passesRepeated;
        return;
    }
    std::vector<draw_raster::RowBitsWrite>& made = g_elevation.made;
    std::vector<KeptElevations::Cut>& madeCut = g_elevation.madeCut;
    made.clear();
    madeCut.clear();
    PassLocations& now = g_elevation.now;
    bool keepable = whole && now.Take(hexes);
    if (keepable) now.first.resize(hexes.size() + 1);
    std::size_t pending = 0;   // made's first write not yet written
    auto flush = [&] {
        if (made.size() > pending) draw_raster::FillRowBitsList(bits, bpl, end, made.data() + pending, made.size() - pending);
        pending = made.size();
    };
    // The values, places and known stamps read through pointers found once (and again after a
    // stamp is made).
    const std::int32_t* const valueOf = values.data();
    const int *const viewX = HexViewX.data(), *const viewY = HexViewY.data();
    const KnownElevation* table = g_elevation.stamps.empty() ? nullptr : g_elevation.stamps.data();
    std::uint64_t epoch = g_stamps.stampEpoch;
    const std::uint64_t startEpoch = epoch;
    const int half = c / 2;
    // A stamp at (x, y) whose ink lies wholly inside what may be written goes into the list of
    // row-bit writes; false when it does not.
    auto listWhole = [&](const TextStamp* st, int x, int y) {
        if (st->rowBits.empty() || !WritesPixels(*st) || x + st->left < out.Left || y + st->top < out.Top ||
            x + st->right > out.Right || y + st->bottom > out.Bottom)
            return false;
        made.push_back({st->rowBits.data(), x + st->left, y + st->top, std::int16_t(st->bottom - st->top),
                        std::int16_t(st->rowWords), colour});
        return true;
    };
    // The value of the list's location i; false when it was not written from its row bits.
    auto find = [&](std::size_t i) {
        const int h = hexes[i];
        if (h >= n) return true;
        const int v = valueOf[h];
        const KnownElevation* known = nullptr;
        if (table && v >= kLowestKnownValue && v < kPastKnownValues) {
            const KnownElevation& k = table[v - kLowestKnownValue];
            if (k.stamp && k.epoch == epoch) known = &k;
        }
        if (known && known->rowBits && lists) {
            // The usual case: a known stamp, its ink wholly inside what may be written.
            const int x = viewX[h] + half + known->inkX, y = viewY[h] + half + known->inkY;
            if (x >= out.Left && y >= out.Top && x + known->inkW <= out.Right && y + known->inkH <= out.Bottom) {
                made.push_back({known->rowBits, x, y, std::int16_t(known->inkH), std::int16_t(known->words), colour});
                return true;
            }
        }
        const TextStamp* st = known ? known->stamp : nullptr;
        const QString* text = nullptr;
        if (!st) {
            flush();
            keepable = false;
            text = &NumberText(v, scratch);
            st = &ElevationStampOf(v, *text, f);
            table = g_elevation.stamps.empty() ? nullptr : g_elevation.stamps.data();
            epoch = g_stamps.stampEpoch;
        }
        const int x = viewX[h] + half - st->w / 2, y = viewY[h] + half - st->h / 2;
        if (lists && listWhole(st, x, y)) return true;
        if (rows && WriteSmallStamp(bits, out, bpl, end, x, y, *st, colour)) {
            if (keepable) madeCut.push_back({st, x, y, int(i), true});
            return false;
        }
        // Written from its stamp cut to what may be written (as StampTextWith writes it), or
        // else through the canvas: the pass is then not kept.
        if (keepable && rows && !st->direct && f.Orientation == 0) madeCut.push_back({st, x, y, int(i), false});
        else keepable = false;
        if (!text) text = &NumberText(v, scratch);
        flush();   // the canvas's writing may make a stamp
        StampTextWith(pass.target, x, y, *text, f, st);
        epoch = g_stamps.stampEpoch;
        return false;
    };
    // A kept pass's value written otherwise, written again at (x, y) as `find` writes it (a kept
    // pass wrote none through the canvas); false when it is not written from its row bits.
    auto again = [&](std::size_t i, const TextStamp* st, int x, int y) {
        if (listWhole(st, x, y)) return true;
        const bool small = WriteSmallStamp(bits, out, bpl, end, x, y, *st, colour);
        if (!small) WriteStamp(bits, out, bpl, end, x, y, *st, colour);
        madeCut.push_back({st, x, y, int(i), small});
        return false;
    };
    // Location i found, its first write noted.
    auto findNoted = [&](std::size_t i) {
        const std::uint32_t at = std::uint32_t(made.size());
        const bool byRowBits = find(i);
        if (keepable) now.first[i] = byRowBits ? at : at | PassLocations::kLocationRedone;
    };
    int dx = 0, dy = 0;
    std::vector<PassRun>& runs = g_elevation.runs;
    if (keepable && sameValues && MovedPassRuns(kept.locations, now, runs, dx, dy)) {
        // A view moved by whole locations: the values of the locations the kept pass shares
        // written by its writes shifted, while they stay wholly inside what may be written.
        ++g_elevation.passesMoved;
        const draw_raster::RowBitsWrite* const from = kept.writes.data();
        std::size_t cut = 0;   // the kept pass's values written otherwise, in its order
        for (const PassRun& run : runs)
            for (int i = run.begin; i < run.end; ++i) {
                const std::size_t k = std::size_t(run.from + i - run.begin);
                if (run.from < 0 || !keepable) {
                    findNoted(std::size_t(i));
                    continue;
                }
                const std::uint32_t a = kept.locations.FirstItem(k), e = kept.locations.FirstItem(k + 1);
                if (kept.locations.Redone(k)) {
                    // Its one value written otherwise, at the edge of what may be written.
                    while (cut < kept.cut.size() && kept.cut[cut].at < int(k)) ++cut;
                    const bool one = a == e && cut < kept.cut.size() && kept.cut[cut].at == int(k) &&
                                     (cut + 1 == kept.cut.size() || kept.cut[cut + 1].at != int(k));
                    if (!one) {
                        findNoted(std::size_t(i));
                        continue;
                    }
                    const KeptElevations::Cut& c = kept.cut[cut];
                    const std::uint32_t at = std::uint32_t(made.size());
                    const bool byRowBits = again(std::size_t(i), c.stamp, c.x + dx, c.y + dy);
                    now.first[std::size_t(i)] = byRowBits ? at : at | PassLocations::kLocationRedone;
                    continue;
                }
                if (a == e) {   // no value there
                    now.first[std::size_t(i)] = std::uint32_t(made.size());
                    continue;
                }
                const draw_raster::RowBitsWrite& w = from[a];
                const int x = w.x + dx, y = w.y + dy;
                if (e != a + 1 || x < out.Left || y < out.Top || x + 32 * w.columns > out.Right || y + w.rows > out.Bottom) {
                    findNoted(std::size_t(i));
                    continue;
                }
                now.first[std::size_t(i)] = std::uint32_t(made.size());
                made.push_back({w.rowBits, x, y, w.rows, w.columns, colour});
            }
    } else {
        for (std::size_t i = 0; i < hexes.size(); ++i) {
            if (keepable) findNoted(i);
            else find(i);
        }
    }
    flush();
    if (!keepable || g_stamps.stampEpoch != startEpoch) return;
    now.first[hexes.size()] = std::uint32_t(made.size());
    // Kept while it takes no more than a byte per pixel of the view.
    const std::int64_t bytes = std::int64_t(made.size() * sizeof(draw_raster::RowBitsWrite) +
                                            madeCut.size() * sizeof(KeptElevations::Cut) +
                                            3 * hexes.size() * sizeof(std::int32_t));
    if (bytes > ViewPixels()) return;
    kept.slot = slot;
    kept.revision = revision;
    kept.epoch = g_stamps.stampEpoch;
    kept.cell = c;
    kept.bpl = bpl;
    kept.out = out;
    std::swap(kept.locations, now);
    // The lists made take the kept ones' place, their room left for the next pass to list into.
    std::swap(kept.writes, made);
    std::swap(kept.cut, madeCut);
}

int ElevationReachOver(int slot, const std::vector<std::int32_t>& hexes)
{
    const int c = CellSizeNow();
    if (slot < 0 || slot >= int(MapLayers.size()) || c < 20) return 0;
    const ElevationValues& revised = std::as_const(MapLayers[std::size_t(slot)]).HexElevations;
    // The answer for the same values at the same locations and cell, given again.
    ElevationCaches::LastReach& last = g_elevation.lastReach;
    if (last.slot == slot && last.cell == c && last.revision == revised.Revision() && last.hexes == hexes) return last.reach;
    const std::vector<std::int32_t>& values = revised.Items();
    const int n = int(values.size());
    const TFont f = ElevationFont();
    // The reach of each value met, kept for the values a map's elevations usually take while the
    // cell stays (a value's pixels are those of its text in the one elevation font).
    constexpr int kLowest = -512, kPastHighest = 4096;
    std::vector<std::int16_t>& known = g_elevation.known;   // -1: not known yet
    int& knownCell = g_elevation.knownCell;
    if (known.empty() || knownCell != c) {
        known.assign(std::size_t(kPastHighest - kLowest), -1);
        knownCell = c;
    }
    auto reachOf = [&](int v) {
        QString scratch;
        const QString& text = NumberText(v, scratch);
        const TextStamp& st = ElevationStampOf(v, text, f);
        TRect box;
        if (!StampBox(st, c / 2 - st.w / 2, c / 2 - st.h / 2, box)) return 0;
        return std::max({0, -box.Left, -box.Top, box.Right - c, box.Bottom - c});
    };
    int reach = 0;
    for (const int h : hexes) {
        if (h < 0 || h >= n) continue;
        const int v = values[std::size_t(h)];
        if (v < kLowest || v >= kPastHighest) {
            reach = std::max(reach, reachOf(v));
            continue;
        }
        std::int16_t& k = known[std::size_t(v - kLowest)];
        if (k < 0) k = std::int16_t(std::min(reachOf(v), 0x7FFF));
        reach = std::max<int>(reach, k);
    }
    last.slot = slot;
    last.cell = c;
    last.revision = revised.Revision();
    last.hexes = hexes;
    last.reach = reach;
    return reach;
}

namespace text_units {

void ForgetKeptElevations() { g_elevation.kept = KeptElevations{}; }

std::int64_t ElevationCacheBytes()
{
    const ElevationCaches& e = g_elevation;
    return std::int64_t(e.texts.capacity() * sizeof(QString) + e.stamps.capacity() * sizeof(KnownElevation) +
                        (e.kept.locations.xs.capacity() + e.kept.locations.ys.capacity() +
                         e.kept.locations.first.capacity() + e.now.xs.capacity() + e.now.ys.capacity() +
                         e.now.first.capacity()) * sizeof(std::int32_t) +
                        (e.kept.writes.capacity() + e.made.capacity()) * sizeof(draw_raster::RowBitsWrite) +
                        (e.kept.cut.capacity() + e.madeCut.capacity()) * sizeof(KeptElevations::Cut) +
                        e.lastReach.hexes.capacity() * sizeof(std::int32_t) + e.known.capacity() * sizeof(std::int16_t) +
                        e.runs.capacity() * sizeof(PassRun));
}

}  // namespace text_units
