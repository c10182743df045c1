/*
 * Builds the image layer for one image queued in the map creation dialog, and names the BMP files
 * it writes. BuildImageLayerFromSource loads the picture, takes a layer slot and sets up its
 * record. It then makes either one whole picture (stretched to the map's size at the last zoom
 * level when asked) or up to nine tiles. Each picture goes through AddSavedEntry, which saves the
 * file and appends an entry only when the save succeeds. If no entry remains, the layer slot is
 * freed again.
 */
#include "mapstruct/Image_sources.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "mapstruct/Image_layers.h"
#include "platform/Graphics.h"
#include "platform/Paths.h"
#include "platform/Wait_cursor.h"
#include "symbols/Symbol_sets.h"
#include "platform/Bitmap_routines.h"

#include <cmath>

QString PixelFormatName(const TBitmap& bitmap)
{
    switch (bitmap.PixelFormat()) {
    case pf1bit: return QStringLiteral("1Bit");
    case pf4bit: return QStringLiteral("4Bit");
    case pf8bit: return QStringLiteral("8Bit");
    case pf24bit: return QStringLiteral("24Bit");
    case pf32bit: return QStringLiteral("32Bit");
    }
    // Any format other than the five listed falls through to this name.
    return QStringLiteral("Custom");
}

QString ImageLayerFilePath(const QString& mapFileName, int n, int zoomCount, const QString& part)
{
    // Example: map file "Big.qm3" in some folder, n 2, zoomCount 4, part "01" gives
    // "Big_L2_ZM4_01.BMP" in that same folder.
    return ChangeFileExt(mapFileName, QString()) + QStringLiteral("_L") + QString::number(n) + QStringLiteral("_ZM") +
           QString::number(zoomCount) + QLatin1Char('_') + part + QStringLiteral(".BMP");
}

namespace {

// An image entry holding the picture, saved to the path; false (nothing added) when the save fails.
bool AddSavedEntry(int slot, const TBitmap& picture, const QString& path, QPoint position, int level,
                   std::vector<QString>* saved)
{
    const QString written = SaveBitmapAsBmp(picture, path);
    // SaveBitmapAsBmp has already shown the error, so the entry is simply skipped and the caller
    // sees the layer without it.
    if (written.isEmpty()) return false;
    map_image_struct img;
    img.ImageLevel = level;
    img.ImageTransparent = 0;
    img.ImageFile = written;
    // Slot [1] follows the two-slot layout of image entries: an unset position, and below, a null
    // bitmap and masks for the copy the view draws.
    img.ImagePositions = {position, QPoint(-1, -1)};
    img.ImageBitmaps.push_back(std::make_unique<TBitmap>(picture));
    img.ImageBitmaps.emplace_back();
    img.ImageMasks.resize(2);
    // The picture is read from the entry's own bitmap [0], not from the argument.
    img.ImagePicture = img.ImageBitmaps[0]->Image();
    MapLayers[static_cast<std::size_t>(slot)].LayerImages.push_back(std::move(img));
    // The returned path is recorded, so `saved` lists only files that were actually written.
    if (saved) saved->push_back(written);
    return true;
}

float StepAt(const std::vector<float>& steps, int level)
{
    // An out-of-range level gives step 0, so the target size becomes 1 after the std::max below.
    return level >= 0 && static_cast<std::size_t>(level) < steps.size() ? steps[static_cast<std::size_t>(level)] : 0.0f;
}

}  // namespace

int BuildImageLayerFromSource(const ScanMap_struct& source, int n, const std::vector<float>& colSteps,
                              const std::vector<float>& rowSteps, std::vector<QString>* saved)
{
    const int zooms = GetZoomLevelCount(TerrainSetKind);
    // Entries are pinned to the set's last level; a set reporting no zoom levels uses level 0.
    const int last = std::max(0, zooms - 1);
    TBitmap picture;
    // A picture that fails to load stops the build before any slot is taken, so there is nothing
    // to free.
    if (!LoadImageFile(&picture, source.FilePath) || picture.Empty()) return -1;
    const int slot = AllocLayerSlot();
    if (slot < 0) return -1;
    WaitCursor wait;
    {
        layer_struct& l = MapLayers[static_cast<std::size_t>(slot)];
        l.LayerType = LayerImage;
        l.LayerVisible = 1;
        l.FromDefaultConfig = 0;
        l.LayerName = QStringLiteral("Image Layer ") + QString::number(n);
        l.ZoomFromPercent = 10;
        l.ZoomToPercent = 200;
    }
    const int w = picture.Width(), h = picture.Height();
    if (source.Chop != 1) {
        TBitmap whole;
        if (source.ScaleToMap == 1) {
            // Example: last-level column step 40.0 with 25 map columns gives a target width of
            // 1000.
            const int tw = static_cast<int>(std::ceil(StepAt(colSteps, last) * float(MapData.MapCols)));
            const int th = static_cast<int>(std::ceil(StepAt(rowSteps, last) * float(MapData.MapRows)));
            // A stretch happens only when both sides differ. For example, tw 1000 = w 1000 with th
            // 800 ≠ h 600 skips it.
            if (tw != w && th != h) {
                StretchBitmap(&picture, &whole, std::max(1, tw), std::max(1, th), false);
            } else {
                // One side already matches: the map-sized bitmap takes the picture unscaled.
                whole.SetSize(std::max(1, tw), std::max(1, th));
                whole.Canvas()->CopyRect(Rect(0, 0, w, h), picture.Canvas(), Rect(0, 0, w, h));
            }
        } else {
            // Without chopping or scaling, the picture is used at its loaded size and format.
            whole.Assign(&picture);
        }
        // The result is not checked here; a failed save leaves the layer empty, and the check at
        // the end catches that.
        AddSavedEntry(slot, whole, ImageLayerFilePath(MapFileName, n, zooms, QStringLiteral("01")), QPoint(source.X, source.Y),
                      last, saved);
    } else {
        // Tile (row, column) is cut from (column x bw, row x bh) of the picture and lies at
        // (X + column x bw, Y + row x bh) on the map; the last column and row take the rest.
        const int bw = w / 3, bh = h / 3;
        // Example: w 100 and h 50 give bw 33 and bh 16. The last column is 34 wide and the last
        // row is 18 high.
        for (int t = 0; t < 9; ++t) {
            const int row = t / 3, column = t % 3;
            const int tw = column == 2 ? w - 2 * bw : bw;
            const int th = row == 2 ? h - 2 * bh : bh;
            // A picture under 3 pixels wide has bw 0. The first two columns are then skipped, and
            // column 2 takes the whole width.
            if (tw <= 0 || th <= 0) continue;
            // Tiles are always 24-bit, whatever the loaded picture's format.
            TBitmap tile(tw, th, pf24bit);
            tile.Canvas()->CopyRect(Rect(0, 0, tw, th), picture.Canvas(), Rect(column * bw, row * bh, column * bw + tw, row * bh + th));
            // Tile numbers become two-digit parts "00" to "08".
            const QString part = QStringLiteral("%1").arg(t, 2, 10, QLatin1Char('0'));
            AddSavedEntry(slot, tile, ImageLayerFilePath(MapFileName, n, zooms, part),
                          QPoint(source.X + column * bw, source.Y + row * bh), last, saved);
        }
    }
    // This is reached when every save failed; the slot is released so no empty image layer
    // remains.
    if (MapLayers[static_cast<std::size_t>(slot)].LayerImages.empty()) {
        FreeLayer(slot);
        return -1;
    }
    return slot;
}
