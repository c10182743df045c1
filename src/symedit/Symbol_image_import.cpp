/*
 * Turns pictures into new symbols of the current unit set. CanImportUnitSymbols and
 * ImportCountAllowed are checked before an import. ReadImportImage loads each picture, resolving
 * PNG transparency against SymTransparentColor. A SymbolImageBatch scales each picture into the
 * cell of every level as it is added and keeps per-level pixel totals. Import then appends all
 * names with one AddSymbols call and copies each cell onto its sheet, and FinishSymbolImport
 * afterwards rebuilds the masks and saves.
 */
#include "symedit/Symbol_image_import.h"

#include "core/Map_file.h"
#include "platform/Bitmap_routines.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "symbols/Scaled_zoom.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"
#include "core/Symbol_editor_state.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>

bool CanImportUnitSymbols()
{
    // Only unit-set editing can import.
    if (SymbolEditKind != UnitSetKind) return false;
    std::vector<std::int32_t> widths, heights;
    if (CurUnitSet < 0 || GetLastSymbolSizes(CurUnitSet, widths, heights) <= 0) return false;
    for (std::size_t z = 0; z < widths.size(); ++z)
        if (widths[z] < 1 || heights[z] < 1) return false;
    // An empty size list passes the loop above, so it is refused here.
    return !widths.empty();
}

bool ReadImportImage(const QString& path, TBitmap& image)
{
    const QString ext = ExtractFileExt(path).toUpper();
    // Other extensions go to LoadImageFile and get no alpha handling.
    if (ext != QStringLiteral(".PNG")) return LoadImageFile(&image, path);
    QFile f(ToLocalPath(path));
    if (!f.open(QIODevice::ReadOnly)) return false;
    QImageReader reader(&f, "png");
    const QSize size = reader.size();
    // The size comes from the header, so an oversized PNG is refused before its pixels are
    // decoded. The 64-bit product keeps for example 50000 x 50000 from overflowing int.
    if (!size.isValid() || std::int64_t(size.width()) * size.height() > MaxBitmapPixels) return false;
    QImage img = reader.read();
    if (img.isNull()) return false;
    img = img.convertToFormat(QImage::Format_ARGB32);
    // More than half see-through: see-through in the symbol.
    const QRgb clear = TColorToQRgb(SymTransparentColor);
    for (int y = 0; y < img.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        // Alpha 127 becomes the transparent colour; alpha 128 or more is kept with full alpha, so
        // 0x80FF0000 becomes 0xFFFF0000.
        for (int x = 0; x < img.width(); ++x) row[x] = qAlpha(row[x]) < 128 ? clear : (row[x] | 0xFF000000u);
    }
    image.SetImage(img.convertToFormat(QImage::Format_RGB32));
    return true;
}

void ScaleImportImage(const TBitmap& image, int width, int height, bool stretch, TBitmap& out)
{
    StretchBitmap(&image, &out, width, height, !stretch);
}

// Each level's pixel total starts at zero, one entry per width.
SymbolImageBatch::SymbolImageBatch(std::vector<std::int32_t> widths, std::vector<std::int32_t> heights, bool stretch)
    : widths_(std::move(widths)), heights_(std::move(heights)), stretch_(stretch), pixels_(widths_.size(), 0)
{
}

bool SymbolImageBatch::Add(const TBitmap& image, const QString& name)
{
    const symbol_data* set = SetOfKind(UnitSetKind);
    // Only levels that the set and both size lists have are filled; without a unit set there are
    // none, and the name is still recorded.
    const int levels = set ? std::min<int>(set->ZoomCount, static_cast<int>(std::min(widths_.size(), heights_.size()))) : 0;
    // Alpha is cleared so it compares with the masked pixel below.
    const QRgb clear = TColorToQRgb(SymTransparentColor) & 0x00FFFFFFu;
    const QRgb substitute = TColorToQRgb(SymEditReplaceColor);
    std::vector<QImage> cells(static_cast<std::size_t>(std::max(levels, 0)));
    bool fits = true;
    for (int z = 0; z < levels; ++z) {
        const int W = widths_[z], H = heights_[z];
        // A level with an empty cell keeps a null image, which Import skips.
        if (W < 1 || H < 1) continue;
        TBitmap scaled;
        ScaleImportImage(image, W, H, stretch_, scaled);
        QImage cell(W, H, QImage::Format_RGB32);
        cell.fill(0xFF000000u);   // see-through
        const QImage src = scaled.Image().convertToFormat(QImage::Format_RGB32);
        // Centring: a 32 x 32 cell and a 32 x 20 scaled picture give ox 0 and oy 6.
        const int ox = (W - src.width()) / 2;
        const int oy = (H - src.height()) / 2;
        for (int y = 0; y < src.height(); ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            QRgb* out = reinterpret_cast<QRgb*>(cell.scanLine(y + oy));
            for (int x = 0; x < src.width(); ++x) {
                const QRgb rgb = in[x] & 0x00FFFFFFu;
                // Black stays visible; the transparent colour becomes see-through.
                out[x + ox] = rgb == 0 ? substitute : rgb == clear ? 0xFF000000u : (in[x] | 0xFF000000u);
            }
        }
        cells[z] = std::move(cell);
        // Totals grow across every Add, so once a level passes the limit each later Add also
        // returns false.
        pixels_[z] += std::int64_t(W) * H;
        // The cells lie side by side on the sheet: past this no sheet can hold them.
        if (pixels_[z] > MaxBitmapPixels) fits = false;
    }
    // The picture is recorded even when it does not fit; the caller decides whether to import.
    names_.push_back(name);
    symbols_.push_back(std::move(cells));
    return fits;
}

int SymbolImageBatch::Import() const
{
    std::vector<NewSymbol> add;
    add.reserve(names_.size());
    // Every new symbol takes the batch's sizes, heights before widths.
    for (const QString& name : names_) add.push_back(NewSymbol{name, heights_, widths_});
    const int first = AddSymbols(UnitSetKind, add, false);
    // When AddSymbols refuses, no cell is copied.
    if (first < 0) return -1;
    symbol_data* set = SetOfKind(UnitSetKind);
    for (int i = 0; i < Count(); ++i) {
        for (int z = 0; z < static_cast<int>(symbols_[i].size()); ++z) {
            TBitmap* sheet = z < static_cast<int>(set->Sheets.size()) ? set->Sheets[z].Sheet.get() : nullptr;
            const QImage& cell = symbols_[i][z];
            if (!sheet || cell.isNull()) continue;
            int l, r, t, b;
            // Symbol i of the batch is index first + i; its cell is copied to the top-left of that
            // rectangle.
            GetSymbolRect(UnitSetKind, z, first + i, l, r, t, b);
            TBitmap cellBitmap;
            cellBitmap.SetImage(cell);
            sheet->Canvas()->CopyMode = cmSrcCopy;
            sheet->Canvas()->CopyRect(Bounds(l, t, cell.width(), cell.height()), cellBitmap.Canvas(),
                                      Rect(0, 0, cell.width(), cell.height()));
        }
    }
    return first;
}

bool ImportCountAllowed(int count)
{
    const symbol_data* set = SetOfKind(UnitSetKind);
    // Summed in 64 bits; a missing set counts as no symbols.
    const std::int64_t total = (set ? std::int64_t(set->Symbols.size()) : 0) + count;
    if (total <= MaxSymbolSetSymbols) return true;
    Dialogs::MessageBox(QStringLiteral("Error"),
                        QStringLiteral("A symbol set holds at most %1 symbols; %2 more do not fit.").arg(MaxSymbolSetSymbols).arg(count));
    return false;
}

bool FinishSymbolImport()
{
    symbol_data* set = SetOfKind(UnitSetKind);
    if (!set) return false;
    BuildSheetMasks(UnitSetKind, CurUnitSet);
    // More sheets than zoom levels means the extra scaled slot exists, and it is rebuilt from the
    // new sheets.
    if (static_cast<int>(set->Sheets.size()) > set->ZoomCount) RebuildScaledZoomSlot();
    const bool saved = SaveSymbolSet(UnitSetFileName, UnitSetKind, -1, 1);
    // The changed flag is cleared only when the save succeeds.
    SymEditSetChanged = saved ? 0 : 1;
    return saved;
}
