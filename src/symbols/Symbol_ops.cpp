/*
 * Edits single symbols of the terrain or unit set held in memory, where a symbol names one
 * rectangular cell per zoom level on that level's sheet bitmap. Mirroring, flipping and copying
 * lift a cell into a scratch bitmap, turn it, write it back onto the sheet, then rebuild the sheet
 * masks and save the set or its sheets. Deleting cross-hatches the old cells and renumbers the
 * order lists and the editor, game-object, player, rotation, line-link and map references. The
 * editing helpers fill SymEditBitmaps from a symbol's cells, recolour or hex-mask them, and write
 * them back through PutSymbolCells.
 */
#include "symbols/Symbol_ops.h"

#include "core/Layer_store.h"
#include "core/Game_records.h"
#include "core/Link_tables.h"
#include "symbols/Scaled_zoom.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"
#include "symbols/Hex_masks.h"
#include "core/Symbol_editor_state.h"
#include "platform/Bitmap_routines.h"
#include "state/View_state.h"

#include <QImage>

#include <algorithm>

namespace {

bool ValidSymbol(const symbol_data* set, int symbol)
{
    // Refuses a null set, a negative index, an index of 63000 or more, and one past the end of
    // Symbols.
    return set && symbol >= 0 && symbol < 63000 && symbol < static_cast<int>(set->Symbols.size());
}

bool CellAt(const symbol_data_struct& s, int z, int& left, int& top, int& w, int& h)
{
    // A level beyond any one of the four bound lists has no cell.
    if (z < 0 || z >= static_cast<int>(s.Left.size()) || z >= static_cast<int>(s.Top.size())
        || z >= static_cast<int>(s.Right.size()) || z >= static_cast<int>(s.Bottom.size()))
        return false;
    left = s.Left[z];
    top = s.Top[z];
    // Right and Bottom are inclusive, so Left 10 and Right 41 give a width of 32.
    w = s.Right[z] - s.Left[z] + 1;
    h = s.Bottom[z] - s.Top[z] + 1;
    // A cell whose right edge lies left of its left edge (or bottom above top) counts as missing.
    return w > 0 && h > 0;
}

TBitmap* SheetAt(symbol_data* set, int z)
{
    // The set is not checked here, so callers validate it first; null for a level past Sheets or
    // an entry holding no bitmap.
    return z >= 0 && z < static_cast<int>(set->Sheets.size()) ? set->Sheets[z].Sheet.get() : nullptr;
}

// The index after the deleted symbol d: d itself becomes `none`, later ones move down one place.
// Values of 63000 and above are not symbol indices and stay.
std::int32_t Renumbered(std::int32_t v, int d, std::int32_t none)
{
    // With d = 5: 5 becomes none, 7 becomes 6, 3 stays 3, and 63000 stays 63000.
    if (v == d) return none;
    if (v > d && v < 63000) return v - 1;
    return v;
}

// Removes every entry equal to d and renumbers the later ones.
void RenumberOrderList(std::vector<std::int32_t>& list, int d)
{
    // Unlike Renumbered, there is no upper limit here: with d = 5, [2, 5, 7, 5] becomes [2, 6].
    list.erase(std::remove(list.begin(), list.end(), d), list.end());
    for (std::int32_t& v : list)
        if (v > d) --v;
}

// Applies fn(QRgb&) to every pixel of the bitmap, keeping its pixel format.
template <class Fn>
void ForEachPixel(TBitmap* bitmap, Fn fn)
{
    if (!bitmap || bitmap->Empty()) return;
    const TPixelFormat format = bitmap->PixelFormat();
    // An RGB32 image is edited in place; any other format is worked on as an RGB32 copy and
    // written back.
    const bool direct = bitmap->Image().format() == QImage::Format_RGB32;
    QImage img = direct ? QImage() : bitmap->Image().convertToFormat(QImage::Format_RGB32);
    QImage& target = direct ? bitmap->Image() : img;
    for (int y = 0; y < target.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = 0; x < target.width(); ++x) fn(row[x]);
    }
    if (!direct) {
        bitmap->SetImage(img);
        // The pixel format read before the edit is set again after SetImage.
        bitmap->SetPixelFormat(format);
    }
}

// The bitmap's picture reversed in place.
void ReverseBitmap(TBitmap* bitmap, bool leftRight)
{
    if (!bitmap || bitmap->Empty()) return;
    const TPixelFormat format = bitmap->PixelFormat();
    QImage img = bitmap->Image().convertToFormat(QImage::Format_RGB32);
    // QImage::mirrored(horizontal, vertical): leftRight true turns only left-right, false only
    // top-bottom.
    img = img.mirrored(leftRight, !leftRight);
    bitmap->SetImage(img);
    if (bitmap->PixelFormat() != format) bitmap->SetPixelFormat(format);
}

int ReverseSymbolAllZooms(int kind, int symbol, bool leftRight)
{
    // Only the terrain and unit kinds have sheets; anything else answers -1.
    if (!IsSymbolSetKind(kind)) return -1;
    symbol_data* set = SetOfKind(kind);
    if (!ValidSymbol(set, symbol)) return -1;
    const int zc = GetZoomLevelCount(kind);
    for (int z = 0; z < zc; ++z) {
        TBitmap* sheet = SheetAt(set, z);
        int l, t, w, h;
        // A level with no sheet or no cell is skipped; the rest are still reversed.
        if (!sheet || !CellAt(set->Symbols[symbol], z, l, t, w, h)) continue;
        // The cell goes through its own bitmap because the sheet is both the source and the
        // destination of the write-back.
        TBitmap work(w, h, pf24bit);
        work.Canvas()->CopyRect(Rect(0, 0, w, h), sheet->Canvas(), Rect(l, t, l + w, t + h));
        ReverseBitmap(&work, leftRight);
        // The sheet canvas's copy mode is switched to plain copy for the write-back and then
        // restored, so later drawing on it is unaffected.
        const TCopyMode mode = sheet->Canvas()->CopyMode;
        sheet->Canvas()->CopyMode = cmSrcCopy;
        sheet->Canvas()->CopyRect(Rect(l, t, l + w, t + h), work.Canvas(), Rect(0, 0, w, h));
        sheet->Canvas()->CopyMode = mode;
    }
    // The masks are rebuilt after the cells change, before the sheets are written.
    BuildSheetMasks(kind, -1);
    // The sheets are written in place beside the set file; a failed write has been reported.
    return SaveSymbolSetBitmaps(kind, kind == TerrainSetKind ? 0 : CurUnitSet) ? 1 : 0;
}

}  // namespace

// ---- symbol operations ---------------------------------------------------------------------------

int CopySymbol(int kind, int symbol, const QString& newName) { return CopySymbols(kind, {SymbolCopy{symbol, newName}}); }

int CopySymbols(int kind, const std::vector<SymbolCopy>& copies)
{
    if (!IsSymbolSetKind(kind)) return -1;
    symbol_data* set = SetOfKind(kind);
    if (!set) return -1;
    // Every source symbol is checked before AddSymbols runs, so one bad entry aborts the batch
    // with nothing added.
    const int zc = GetZoomLevelCount(kind);
    std::vector<NewSymbol> add;
    for (const SymbolCopy& copy : copies) {
        if (!ValidSymbol(set, copy.symbol)) return -1;
        NewSymbol made{copy.name, {}, {}};
        // Only unit copies pass per-level cell sizes, taken from the source symbol; terrain copies
        // pass empty size lists.
        if (kind == UnitSetKind) {
            const symbol_data_struct& s = set->Symbols[copy.symbol];
            for (int z = 0; z < zc; ++z) {
                int l, t, w, h;
                if (!CellAt(s, z, l, t, w, h)) return -1;
                made.heights.push_back(h);
                made.widths.push_back(w);
            }
        }
        add.push_back(std::move(made));
    }
    // The set is saved once the new cells hold their pictures (sheets first, set file last).
    const int first = AddSymbols(kind, add, false);
    // An empty batch returns AddSymbols' answer without touching sheets, masks or the file.
    if (first < 0 || copies.empty()) return first;
    // Looked up again after AddSymbols, so the loop below works on the set SetOfKind now returns.
    set = SetOfKind(kind);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const SymbolCopy& copy = copies[i];
        // Copy i lands at first + i: with first 40, the third copy is symbol 42.
        const int n = first + static_cast<int>(i);
        for (int z = 0; z < zc; ++z) {
            TBitmap* sheet = SheetAt(set, z);
            int l, t, w, h, nl, nt, nw, nh;
            // Levels where the source or the new symbol lacks a cell or sheet are skipped and keep
            // whatever the new cell held.
            if (!sheet || !CellAt(set->Symbols[copy.symbol], z, l, t, w, h) || !CellAt(set->Symbols[n], z, nl, nt, nw, nh))
                continue;
            TBitmap cell(w, h, pf24bit);   // through a copy: the two cells lie on the same sheet
            cell.Canvas()->CopyRect(Rect(0, 0, w, h), sheet->Canvas(), Rect(l, t, l + w, t + h));
            // Flip runs before mirror; asking for both turns the picture half a turn.
            if (copy.flip) ReverseBitmap(&cell, false);
            if (copy.mirror) ReverseBitmap(&cell, true);
            sheet->Canvas()->CopyMode = cmSrcCopy;
            // The destination takes the source cell's width and height; the new cell's own nw and
            // nh are not used.
            sheet->Canvas()->CopyRect(Rect(nl, nt, nl + w, nt + h), cell.Canvas(), Rect(0, 0, w, h));
        }
    }
    // The sheets grew: masks of the old size would not cover the new cells.
    BuildSheetMasks(kind, -1);
    if (!SaveSymbolSet(set->FileName, kind, -1, 1)) {
        // Not saved (the writer has said why): the copies are taken back, the set file on disk
        // still matches the symbols held. The sheets keep their larger size.
        for (int n = static_cast<int>(set->Symbols.size()) - 1; n >= first; --n) {
            // Pops from the end down to first, so each popped symbol is the last one and the order
            // lists only lose its entry. With 45 symbols and first 42, symbols 44, 43 and 42 go.
            set->Symbols.pop_back();
            RenumberOrderList(set->WorkingOrder, n);
            RenumberOrderList(set->DisplayOrder, n);
        }
        return -1;
    }
    RebuildScaledZoomSlot();   // the copied pixels in the scaled slot too
    return first;
}

int MirrorSymbolAllZooms(int kind, int symbol) { return ReverseSymbolAllZooms(kind, symbol, true); }

int FlipSymbolAllZooms(int kind, int symbol) { return ReverseSymbolAllZooms(kind, symbol, false); }

bool DeleteSymbol(int kind, int d)
{
    if (!IsSymbolSetKind(kind)) return false;
    symbol_data* set = SetOfKind(kind);
    if (!ValidSymbol(set, d)) return false;

    // Both listing orders lose d; later symbols move down one place.
    RenumberOrderList(set->WorkingOrder, d);
    // Both lists are renumbered before Symbols is erased, while d still names the doomed symbol.
    RenumberOrderList(set->DisplayOrder, d);

    // The old cells stay on the sheets under a black cross hatch.
    const symbol_data_struct& gone = set->Symbols[d];
    // Runs over every sheet held, not only the zoom count.
    for (int z = 0; z < static_cast<int>(set->Sheets.size()); ++z) {
        TBitmap* sheet = SheetAt(set, z);
        int l, t, w, h;
        if (!sheet || !CellAt(gone, z, l, t, w, h)) continue;
        TCanvas* c = sheet->Canvas();
        // The brush is left solid after the hatch, so later fills on the sheet are plain again.
        c->Brush.Color = clBlack;
        c->Brush.Style = bsDiagCross;
        c->FillRect(Rect(l, t, l + w, t + h));
        c->Brush.Style = bsSolid;
    }
    // The erase comes after the hatching because gone refers into Symbols and would no longer be
    // valid afterwards.
    set->Symbols.erase(set->Symbols.begin() + d);
    const int count = static_cast<int>(set->Symbols.size());

    // The editor's open symbol is renumbered only when the editor holds a symbol of this kind.
    if (SymbolEditKind == kind) SymEditSymbol = Renumbered(SymEditSymbol, d, -1);

    // Alternate views of the other symbols: one that showed the deleted symbol shows none.
    for (symbol_data_struct& sym : set->Symbols)
        for (GameViewSyms_struct& v : sym.GameViews)
            if (v.AltSymbol >= 0) v.AltSymbol = Renumbered(v.AltSymbol, d, -1);

    // Only references whose set number equals CurUnitSet are touched; those to other unit sets
    // keep their numbers.
    if (kind == UnitSetKind) {
        const int cur = CurUnitSet;
        for (units_struct& o : GameObjects) {
            if (o.symbolSet == cur) {
                // An object that showed the deleted symbol loses both its symbol and its set
                // number.
                if (o.symbol == d) {
                    o.symbol = -1;
                    o.symbolSet = -1;
                } else if (o.symbol > d) {
                    --o.symbol;
                }
            }
            if (o.hiddenSymbolSet == cur) {
                if (o.hiddenSymbol == d) {
                    o.hiddenSymbol = -1;
                    o.hiddenSymbolSet = -1;
                } else if (o.hiddenSymbol > d) {
                    --o.hiddenSymbol;
                }
            }
        }
        for (players_struct& p : PlayerList) {
            if (p.hiddenPieceSymbolSet == cur && p.hiddenPieceSymbol >= 0)
                p.hiddenPieceSymbol = Renumbered(p.hiddenPieceSymbol, d, -1);
            // Walks only as far as the shorter of the two stack lists.
            for (std::size_t k = 0; k < p.stackSymbols.size() && k < p.stackSymbolSets.size(); ++k)
                if (p.stackSymbolSets[k] == cur && p.stackSymbols[k] >= 0)
                    p.stackSymbols[k] = Renumbered(p.stackSymbols[k], d, -1);
        }
        return true;
    }

    // Terrain set.
    if (d < static_cast<int>(RotatedSymbols.size())) RotatedSymbols.erase(RotatedSymbols.begin() + d);
    // The deleted symbol's own rotation entry is erased first; the remaining entries' variant
    // numbers are then renumbered.
    for (rotated_syms_struct& r : RotatedSymbols) {
        r.flip = Renumbered(r.flip, d, -1);
        r.mirror = Renumbered(r.mirror, d, -1);
        r.both = Renumbered(r.both, d, -1);
    }
    // Links hold NoLinkSymbol for none, so the deleted symbol turns into that rather than -1.
    for (line_to_sym_link_struct& link : LineSymbolLinks)
        for (std::int32_t& s : link.Symbols)
            if (s != NoLinkSymbol) s = Renumbered(s, d, NoLinkSymbol);
    // The terrain effects chart holds one entry per terrain symbol.
    if (d < static_cast<int>(TecSymbols.size())) TecSymbols.erase(TecSymbols.begin() + d);

    CurrentTerrainSymbol = Renumbered(CurrentTerrainSymbol, d, -1);
    // Clears a current symbol still out of range after renumbering: with 10 symbols left, 12
    // becomes 11 and then -1.
    if (CurrentTerrainSymbol >= count) CurrentTerrainSymbol = -1;

    // Placed symbols are renumbered only when a map is open; entries that become -1 stay in their
    // hex lists.
    if (MapData.MapLoaded) {
        // The placed symbols change with the numbering: the map then has unsaved changes.
        bool renumbered = false;
        auto renumber = [&](std::int32_t& s) {
            const std::int32_t now = Renumbered(s, d, -1);
            // Only a value that actually changed marks the map as modified.
            if (now != s) renumbered = true;
            s = now;
        };
        for (layer_struct& layer : MapLayers) {
            if (layer.LayerType == LayerSymbols) {
                for (map_ter_sym_struct& list : layer.HexSymbolLists)
                    for (std::int32_t& s : list) renumber(s);
            } else if (layer.LayerType == LayerGrid) {
                renumber(layer.GridSymbol);
            }
        }
        if (renumbered) MapModified = 1;
    }
    return true;
}

// ---- listing order and lookups -------------------------------------------------------------------

void BuildSymbolOrder(int mode, int kind)
{
    symbol_data* set = SetOfKind(kind);
    if (!set) return;
    const int s = static_cast<int>(set->Symbols.size());
    // The identity list is built first and WorkingOrder copies it, so WorkingOrder stays 0 .. S-1
    // even when the display order is sorted.
    set->DisplayOrder.resize(s);
    for (int i = 0; i < s; ++i) set->DisplayOrder[i] = i;
    set->WorkingOrder = set->DisplayOrder;
    // Any mode other than 1 leaves the display order unsorted.
    if (mode != 1) return;
    std::vector<std::int32_t>& order = set->DisplayOrder;
    // Selection sort by locale-aware name comparison, with S² comparisons: names ["b", "a", "c"]
    // give [1, 0, 2] after the first pass.
    for (int i = 0; i < s; ++i) {
        int best = i;
        for (int j = i + 1; j < s; ++j)
            if (QString::localeAwareCompare(set->Symbols[order[best]].Name, set->Symbols[order[j]].Name) > 0) best = j;
        std::swap(order[i], order[best]);
    }
}

void SwapSymbolOrder(int kind, int a, int b)
{
    symbol_data* set = SetOfKind(kind);
    if (!set) return;
    const int n = static_cast<int>(set->WorkingOrder.size());
    // An out-of-range position leaves both lists unchanged.
    if (a < 0 || b < 0 || a >= n || b >= n) return;
    std::swap(set->WorkingOrder[a], set->WorkingOrder[b]);
    // Copying WorkingOrder over DisplayOrder drops any name sorting.
    set->DisplayOrder = set->WorkingOrder;
}

void ListSymbolsInDisplayOrder(int kind, int filter, std::vector<std::int32_t>& out)
{
    out.clear();
    const symbol_data* set = SetOfKind(kind);
    if (!set) return;
    // In the terrain set, a filter of 0 or 2 and up lists nothing.
    if (kind == TerrainSetKind && filter >= 0 && filter != 1) return;
    for (std::int32_t s : set->DisplayOrder) {
        // Entries naming no symbol are skipped rather than aborting the listing.
        if (!ValidSymbol(set, s)) continue;
        if (kind == TerrainSetKind && filter == 1 && !IsListedTerrainSymbol(TerrainSetKind, s)) continue;
        out.push_back(s);
    }
}

bool IsListedTerrainSymbol(int kind, int symbol)
{
    // Unit symbols, and terrain indices that name no symbol, count as listed.
    if (kind != TerrainSetKind) return true;
    const symbol_data* set = SetOfKind(TerrainSetKind);
    if (!ValidSymbol(set, symbol)) return true;
    const QString& name = set->Symbols[symbol].Name;
    return !name.contains(QStringLiteral("<Sys")) && !name.contains(QStringLiteral("UnUsed"));
}

void GetSavedZoomOrder(int kind, int setIndex, std::vector<int>& out) { out = SavedZoomOrder(kind, setIndex); }

int BaseTerrainTypeOfName(const QString& name)
{
    static const char* const names[] = {"Open",         "Desert",           "Rough",          "Rocky",
                                        "Shallow Draft Water", "Deep Draft Water", "Frozen Water", "Bog",
                                        "Swamp",        "Marsh",            "Sand",           "Sand/Desert",
                                        "Sand Dunes/Loose", "Rocky Desert", "Glacier"};
    // Exact, case-sensitive match; the code is the 1-based position in the table, so "Rough" gives
    // 3.
    for (int i = 0; i < 15; ++i)
        if (name == QLatin1String(names[i])) return i + 1;
    return 0;
}

int GetBaseTerrainType(int symbol)
{
    const symbol_data* set = SetOfKind(TerrainSetKind);
    if (!ValidSymbol(set, symbol)) return 0;
    return BaseTerrainTypeOfName(set->Symbols[symbol].Name);
}

// ---- editing support -----------------------------------------------------------------------------

void LoadSymbolForEditing(int kind, int symbol, int& blackTransparent, bool raw)
{
    // Zeroed before validation, so a symbol that does not exist returns 0 with the working bitmaps
    // untouched.
    blackTransparent = 0;
    symbol_data* set = SetOfKind(kind);
    if (!ValidSymbol(set, symbol)) return;
    const bool hexTerrain = kind == TerrainSetKind && set->HexShaped != 0;
    blackTransparent = set->Symbols[symbol].BlackTransparent;
    // A hex-shaped terrain set turns only the value 1 into 0; other values pass through.
    if (hexTerrain && blackTransparent == 1) blackTransparent = 0;

    const int zc = GetZoomLevelCount(kind);
    // The working bitmaps are discarded and recreated only when the zoom count changed; otherwise
    // the existing ones are reused.
    if (static_cast<int>(SymEditBitmaps.size()) != zc) {
        SymEditBitmaps.clear();
        SymEditBitmaps.resize(zc);
    }
    for (int z = 0; z < zc; ++z) {
        int l = 0, t = 0, w = 0, h = 0;
        // The result is ignored: a missing cell leaves zero sizes, giving an empty bitmap and no
        // copy.
        CellAt(set->Symbols[symbol], z, l, t, w, h);
        RecreateBitmap(SymEditBitmaps[z], std::max(w, 0), std::max(h, 0), 24);
        TBitmap* sheet = SheetAt(set, z);
        if (sheet && w > 0 && h > 0)
            SymEditBitmaps[z]->Canvas()->CopyRect(Rect(0, 0, w, h), sheet->Canvas(), Rect(l, t, l + w, t + h));
    }
    if (!raw) MaskEditBitmaps(kind, symbol, blackTransparent);
}

void MaskEditBitmaps(int kind, int /*symbol*/, int blackTransparent)
{
    // Black is recoloured before the hex mask is applied, so the outside of the hexagon that the
    // mask blacks out afterwards stays black.
    if (blackTransparent > 0) RecolorEditBitmaps(RecolorMode::BlackToTransparent);
    const symbol_data* set = SetOfKind(kind);
    if (!set || kind != TerrainSetKind || set->HexShaped == 0) return;
    for (int z = 0; z < static_cast<int>(SymEditBitmaps.size()); ++z) {
        TBitmap* b = SymEditBitmaps[z].get();
        // Levels without a working bitmap or a hex mask keep their pixels unmasked.
        if (!b || !EnsureHexMask(z)) continue;
        const TRect r = Rect(0, 0, b->Width(), b->Height());
        // cmSrcAnd combines each pixel with the mask pixel at the same spot; the canvas is then
        // set back to plain copy.
        b->Canvas()->CopyMode = cmSrcAnd;
        b->Canvas()->CopyRect(r, HexMasks[z]->Canvas(), r);
        b->Canvas()->CopyMode = cmSrcCopy;
    }
}

void RecolorEditBitmaps(RecolorMode mode, TColor colour)
{
    QRgb from = 0, to = 0;
    // Alpha is stripped so colours match on RGB alone.
    const QRgb transparent = TColorToQRgb(SymTransparentColor) & 0x00FFFFFFu;
    switch (mode) {
    case RecolorMode::BlackToTransparent:
        from = 0;
        to = transparent;
        break;
    case RecolorMode::TransparentToBlack:
        from = transparent;
        to = 0;
        break;
    case RecolorMode::CornerToTransparent:
        if (SymEditBitmaps.empty() || !SymEditBitmaps[0] || SymEditBitmaps[0]->Empty()) return;
        // The corner of level 0 picks the colour removed from every level.
        from = TColorToQRgb(SymEditBitmaps[0]->Canvas()->Pixel(0, 0)) & 0x00FFFFFFu;
        to = transparent;
        break;
    case RecolorMode::ColourToTransparent:
        from = TColorToQRgb(colour) & 0x00FFFFFFu;
        to = transparent;
        break;
    // An unknown mode changes nothing.
    default:
        return;
    }
    for (const std::unique_ptr<TBitmap>& b : SymEditBitmaps)
        ForEachPixel(b.get(), [from, to](QRgb& p) {
            // Matching pixels are written fully opaque.
            if ((p & 0x00FFFFFFu) == from) p = 0xFF000000u | to;
        });
}

// Writes the working bitmaps exactly as they are; no recolouring happens here.
void StoreEditedSymbol(int kind, int symbol) { PutSymbolCells(kind, symbol, SymEditBitmaps); }

std::vector<std::unique_ptr<TBitmap>> CopySymbolCells(int kind, int symbol)
{
    symbol_data* set = SetOfKind(kind);
    if (!ValidSymbol(set, symbol)) return {};
    // One entry per zoom level; levels without a sheet or cell stay null.
    std::vector<std::unique_ptr<TBitmap>> cells(GetZoomLevelCount(kind));
    for (int z = 0; z < static_cast<int>(cells.size()); ++z) {
        TBitmap* sheet = SheetAt(set, z);
        int l, t, w, h;
        if (!sheet || !CellAt(set->Symbols[symbol], z, l, t, w, h) || w <= 0 || h <= 0) continue;
        cells[z] = std::make_unique<TBitmap>(w, h, pf24bit);
        cells[z]->Canvas()->CopyRect(Rect(0, 0, w, h), sheet->Canvas(), Rect(l, t, l + w, t + h));
    }
    return cells;
}

void PutSymbolCells(int kind, int symbol, const std::vector<std::unique_ptr<TBitmap>>& levels)
{
    symbol_data* set = SetOfKind(kind);
    if (!ValidSymbol(set, symbol)) return;
    for (int z = 0; z < static_cast<int>(levels.size()); ++z) {
        TBitmap* b = levels[z].get();
        TBitmap* sheet = SheetAt(set, z);
        int l, t, w, h;
        if (!b || !sheet || !CellAt(set->Symbols[symbol], z, l, t, w, h)) continue;
        // Clipped to the smaller of cell and bitmap: a 40 by 40 bitmap into a 32 by 32 cell loses
        // its right and bottom 8 pixels.
        w = std::min(w, b->Width());
        h = std::min(h, b->Height());
        sheet->Canvas()->CopyMode = cmSrcCopy;
        sheet->Canvas()->CopyRect(Rect(l, t, l + w, t + h), b->Canvas(), Rect(0, 0, w, h));
    }
    // The masks are rebuilt once, after all levels are written.
    BuildSheetMasks(kind, -1);
}

void FlipEditBitmap(TBitmap* bitmap) { ReverseBitmap(bitmap, false); }

void MirrorEditBitmap(TBitmap* bitmap) { ReverseBitmap(bitmap, true); }

bool IsBitmapBlackAndWhite(const TBitmap* bitmap)
{
    // A null bitmap, like an empty image, counts as black and white.
    if (!bitmap) return true;
    const QImage img = bitmap->Image().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = row[x] & 0x00FFFFFFu;
            // Alpha is ignored; any colour other than pure black or pure white fails.
            if (p != 0 && p != 0x00FFFFFFu) return false;
        }
    }
    return true;
}

void FillTransparentPixels(TBitmap* bitmap)
{
    // The substitute is made opaque; every pixel with RGB 0 is replaced, whatever its alpha.
    const QRgb sub = TColorToQRgb(SymEditBlackSubstitute) | 0xFF000000u;
    ForEachPixel(bitmap, [sub](QRgb& p) {
        if ((p & 0x00FFFFFFu) == 0) p = sub;
    });
}
