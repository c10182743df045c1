/*
 * Manages the entries of image layers. Each entry holds per-zoom lists of positions, bitmaps and
 * masks (at least two slots each), plus the file name, the loaded picture, a level and a
 * transparency flag. ImagesOf and Entry refuse non-image layers and out-of-range indices, so the
 * public operations return false, 0 or -1 instead. Edits set MapModified. The scaling operations
 * stretch bitmap 0, ask for a .bmp name, save the file and reload the entry from it; files they
 * newly create are removed again when a later step is cancelled or fails.
 */
#include "mapstruct/Image_layers.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Message_dialog.h"
#include "platform/Paths.h"
#include "platform/Wait_cursor.h"
#include "symbols/Symbol_sets.h"
#include "platform/Bitmap_routines.h"
#include "state/View_state.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Description and pattern pairs separated by bars, as passed to Dialogs::SaveFile.
const char* const kBitmapFilter = "Windows Bitmap Files (*.BMP)|*.bmp|All Files|*.*";

// Null for an invalid slot or a layer that is not an image layer.
std::vector<map_image_struct>* ImagesOf(int layer)
{
    if (!IsValidLayerSlot(layer)) return nullptr;
    layer_struct& l = MapLayers[static_cast<std::size_t>(layer)];
    return l.LayerType == LayerImage ? &l.LayerImages : nullptr;
}

map_image_struct* Entry(int layer, int image)
{
    auto* images = ImagesOf(layer);
    if (!images || image < 0 || static_cast<std::size_t>(image) >= images->size()) return nullptr;
    return &(*images)[static_cast<std::size_t>(image)];
}

// Every per-zoom list of the entry holds at least the two slots.
void EnsureSlots(map_image_struct& img)
{
    // Padded positions are (-1, -1); padded bitmap and mask slots are empty.
    if (img.ImagePositions.size() < 2) img.ImagePositions.resize(2, QPoint(-1, -1));
    if (img.ImageBitmaps.size() < 2) img.ImageBitmaps.resize(2);
    if (img.ImageMasks.size() < 2) img.ImageMasks.resize(2);
}

void FreeEntry(map_image_struct& img)
{
    img.ImageBitmaps.clear();
    img.ImageMasks.clear();
}

// An out-of-range zoom slot gives step 0, which makes the computed map size 0, so callers stop.
int StepAt(const std::vector<std::int32_t>& steps, int slot)
{
    return slot >= 0 && static_cast<std::size_t>(slot) < steps.size() ? steps[static_cast<std::size_t>(slot)] : 0;
}

// Replaces bitmap [0] by the picture of the file (and drops mask [0]); false when it cannot be read
// or holds no picture (a stretch beyond the largest picture saves an empty one).
bool ReloadFromFile(map_image_struct& img, const QString& path)
{
    auto bmp = std::make_unique<TBitmap>();
    // The new picture is loaded first, so on failure the entry keeps its old bitmap.
    if (!LoadImageFile(bmp.get(), path) || bmp->Empty()) return false;
    EnsureSlots(img);
    img.ImageBitmaps[0] = std::move(bmp);
    // The old mask belonged to the old picture; callers rebuild it when the entry is transparent.
    img.ImageMasks[0].reset();
    img.ImagePicture = img.ImageBitmaps[0]->Image();
    return true;
}

// Saves the picture under the chosen name; a file that was not there before joins `made`, so that
// an operation cancelled or failed later takes away what it wrote (a file it replaced stays).
QString SaveNewBitmap(const TBitmap& bitmap, const QString& name, std::vector<QString>& made)
{
    // Checked before saving: a file the user already had is never put into made, so a rollback
    // cannot delete it.
    const bool existed = LocalFileExists(name);
    const QString saved = SaveBitmapAsBmp(bitmap, name);
    if (!saved.isEmpty() && !existed) made.push_back(saved);
    return saved;
}

void RemoveMadeFiles(const std::vector<QString>& made)
{
    for (const QString& file : made) QFile::remove(ToLocalPath(file));
}

}  // namespace

int AppendImageEntry(int layer)
{
    auto* images = ImagesOf(layer);
    if (!images) return -1;
    map_image_struct img;
    img.ImageLevel = 0;
    img.ImageTransparent = 0;
    EnsureSlots(img);
    images->push_back(img);
    MapModified = 1;
    // Returns the new entry's index: a list of three entries after the push gives 2.
    return static_cast<int>(images->size()) - 1;
}

QString ResolvedImagePath(const QString& stored)
{
    if (stored.isEmpty() || LocalFileExists(stored)) return stored;
    // A stored path that is missing is tried in the folder of the map file under the same file
    // name; if that file is missing too, the stored path comes back unchanged.
    const QString beside = ExtractFilePath(MapFileName) + ExtractFileName(stored);
    return LocalFileExists(beside) ? beside : stored;
}

bool LoadLayerImage(int layer, int image, const QString& path, bool newEntry, int level)
{
    map_image_struct* img = Entry(layer, image);
    // Fails only on a bad entry or a missing file; once the file exists the result is true even
    // when the load gives no picture.
    if (!img || path.isEmpty() || !LocalFileExists(path)) return false;
    EnsureSlots(*img);
    // The old bitmap and mask are freed first, and the picture is cleared, so a failed load leaves
    // an empty entry instead of the old image.
    img->ImageBitmaps[0].reset();
    img->ImageMasks[0].reset();
    img->ImageFile = path;
    img->ImageBitmaps[0] = std::make_unique<TBitmap>();
    TBitmap* bmp = img->ImageBitmaps[0].get();
    img->ImagePicture = QImage();
    if (LoadImageFile(bmp, path)) img->ImagePicture = bmp->Image();
    if (img->ImageTransparent) RebuildImageMask(layer, image, true);
    // Only a new entry gets the level and origin; a reloaded entry keeps its position.
    if (newEntry) {
        img->ImageLevel = level;
        img->ImagePositions[0] = QPoint(0, 0);
    }
    MapModified = 1;
    return true;
}

void SetImageTransparency(int layer, int image, bool on)
{
    map_image_struct* img = Entry(layer, image);
    if (!img) return;
    // MapModified is set only when the flag really changes, but the mask is rebuilt in every case.
    if ((img->ImageTransparent != 0) != on) MapModified = 1;
    RebuildImageMask(layer, image, on);
}

bool RemoveImageEntry(int layer, int image)
{
    auto* images = ImagesOf(layer);
    if (!Entry(layer, image)) return false;
    // The entry's bitmaps and masks are released before it is erased.
    FreeEntry((*images)[static_cast<std::size_t>(image)]);
    images->erase(images->begin() + image);
    MapModified = 1;
    return true;
}

bool MoveImage(int layer, int from, int to)
{
    auto* images = ImagesOf(layer);
    if (from == to || !Entry(layer, from) || !Entry(layer, to)) return false;
    auto first = images->begin();
    // Moves one entry and shifts the rest: in [A,B,C,D], from 1 to 3 gives [A,C,D,B] and from 3 to
    // 1 gives [A,D,B,C].
    if (from < to) std::rotate(first + from, first + from + 1, first + to + 1);
    else std::rotate(first + to, first + from, first + from + 1);
    MapModified = 1;
    return true;
}

QString SaveBitmapAsBmp(const TBitmap& bitmap, const QString& path)
{
    QString target = path;
    // Adds .bmp when it is missing ("map" becomes "map.bmp"); an existing ".BMP" is kept because
    // the check ignores case.
    if (!target.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) target += QStringLiteral(".bmp");
    if (!bitmap.SaveToFile(target)) {
        Dialogs::MessageBox(QStringLiteral("File Error"), QStringLiteral("Could not save the picture file: ") + target);
        return QString();
    }
    return target;
}

QString AskBitmapSaveName(const QString& title)
{
    QString path = Dialogs::SaveFile(title, QLatin1String(kBitmapFilter), ImageFilePath(), QString(), QStringLiteral(".bmp"));
    if (path.isEmpty()) return QString();
    QString target = path;
    if (!target.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) target += QStringLiteral(".bmp");
    // For an existing file, any answer but the first button (1) cancels with an empty result.
    if (LocalFileExists(target) &&
        MessageDlgEx(title.trimmed(), QStringLiteral("Selected File already exists. Overwrite?"), QStringLiteral("mtConfirmation"),
                     QStringLiteral("Yes|No")) != 1)
        return QString();
    return target;
}

int ScaleImageToMap(int layer, int image, int zoomSlot)
{
    map_image_struct* img = Entry(layer, image);
    if (!img || img->ImageBitmaps.empty() || !img->ImageBitmaps[0] || img->ImageBitmaps[0]->Empty()) return 0;
    // The target size is the map in pixels at that zoom: 20 columns with step 32 give width 640.
    const int w = MapData.MapCols * StepAt(HexStepX, zoomSlot);
    const int h = MapData.MapRows * StepAt(HexStepY, zoomSlot);
    if (w <= 0 || h <= 0) return 0;
    const TBitmap* bmp = img->ImageBitmaps[0].get();
    // A picture that already has the map size needs nothing: 0 is returned and no file is saved.
    if (bmp->Width() == w && bmp->Height() == h) return 0;
    TBitmap stretched;
    {
        WaitCursor wait;
        // The picture's own pixels, not those a mask has blackened.
        TBitmap source;
        if (!img->ImagePicture.isNull() && img->ImagePicture.size() == bmp->Image().size()) source.SetImage(img->ImagePicture);
        else source.Assign(bmp);
        StretchBitmap(&source, &stretched, w, h, false);
    }
    const QString name = AskBitmapSaveName(QStringLiteral("Save Scaled Image "));
    // -1 marks a cancel or failure; the entry is left as it was.
    if (name.isEmpty()) return -1;
    std::vector<QString> made_files;
    const QString saved = SaveNewBitmap(stretched, name, made_files);
    // If the save or the reload fails, the file just written is removed if it was new.
    if (saved.isEmpty() || !ReloadFromFile(*img, saved)) {
        RemoveMadeFiles(made_files);
        return -1;
    }
    img->ImageFile = saved;
    img->ImagePositions[0] = QPoint(0, 0);
    if (img->ImageTransparent) RebuildImageMask(layer, image, true);
    MapModified = 1;
    return 1;
}

int NewScaledImageLayer(int number)
{
    // The new layer is switched off and appended at the end of the draw order.
    const int slot = AllocLayerSlot();
    if (slot < 0) return -1;
    layer_struct& l = MapLayers[static_cast<std::size_t>(slot)];
    l.LayerType = LayerImage;
    l.LayerVisible = 0;
    l.FromDefaultConfig = 0;
    l.LayerName = QStringLiteral("Image Layer ") + QString::number(number);
    l.LayerImages.clear();
    LayerDrawOrder.push_back(slot);
    MapModified = 1;
    return slot;
}

int ScaleLayerToLevel(int layer, int from, int to, int number)
{
    if (!ImagesOf(layer)) return -1;
    const float fromW = float(MapData.MapCols) * float(StepAt(HexStepX, from));
    const float fromH = float(MapData.MapRows) * float(StepAt(HexStepY, from));
    if (fromW <= 0.0f || fromH <= 0.0f) return -1;
    // Map columns and rows cancel out, so rx is the ratio of the X steps: step 32 at the source
    // zoom and 64 at the target give rx 2, so a 100-pixel-wide picture becomes 200 pixels wide and
    // x position 15 becomes 30.
    const float rx = float(MapData.MapCols) * float(StepAt(HexStepX, to)) / fromW;
    const float ry = float(MapData.MapRows) * float(StepAt(HexStepY, to)) / fromH;
    // The new layer is made before the loop, and any later failure removes it again.
    const int target = NewScaledImageLayer(number);
    if (target < 0) return -1;
    // The picture files this operation made: a cancelled or failed one takes them away again.
    std::vector<QString> made_files;
    const std::size_t count = ImagesOf(layer)->size();
    for (std::size_t i = 0; i < count; ++i) {
        // The source list is read again each time: appending to the new layer may move MapLayers.
        const map_image_struct src = (*ImagesOf(layer))[i];
        const TBitmap* bmp = src.ImageBitmaps.empty() ? nullptr : src.ImageBitmaps[0].get();
        const int entry = AppendImageEntry(target);
        // A missing or empty source bitmap, or a failed append, counts as a failure for the whole
        // operation.
        bool ok = bmp && !bmp->Empty() && entry >= 0;
        TBitmap stretched;
        if (ok) {
            WaitCursor wait;
            TBitmap source;
            if (!src.ImagePicture.isNull() && src.ImagePicture.size() == bmp->Image().size()) source.SetImage(src.ImagePicture);
            else source.Assign(bmp);
            const int w = static_cast<int>(std::ceil(float(bmp->Width()) * rx));
            const int h = static_cast<int>(std::ceil(float(bmp->Height()) * ry));
            // Each side is rounded up and at least 1 pixel.
            StretchBitmap(&source, &stretched, std::max(1, w), std::max(1, h), false);
        }
        QString saved;
        if (ok) {
            const QString name = AskBitmapSaveName(QStringLiteral("Save New Zoom Level Image (") + ExtractFileName(src.ImageFile) +
                                                   QStringLiteral(")"));
            if (!name.isEmpty()) saved = SaveNewBitmap(stretched, name, made_files);
        }
        map_image_struct* made = ok ? Entry(target, entry) : nullptr;
        // A cancelled name, a failed save or a failed reload discards the new layer and every file
        // this run created, including those of earlier entries.
        if (saved.isEmpty() || !made || !ReloadFromFile(*made, saved)) {
            RemoveMadeFiles(made_files);
            // Only the new slot leaves the order: the designer's order of the rest stays.
            FreeLayer(target);
            LayerDrawOrder.erase(std::remove(LayerDrawOrder.begin(), LayerDrawOrder.end(), target), LayerDrawOrder.end());
            return -1;
        }
        const QPoint p = src.ImagePositions.empty() ? QPoint(0, 0) : src.ImagePositions[0];
        made->ImageFile = saved;
        // Positions scale by the same ratios and round up, like the sizes.
        made->ImagePositions[0] = QPoint(static_cast<int>(std::ceil(float(p.x()) * rx)), static_cast<int>(std::ceil(float(p.y()) * ry)));
        // Each new entry is tagged with the target zoom slot.
        made->ImageLevel = to;
        if (src.ImageTransparent) RebuildImageMask(target, entry, true);
    }
    // The new layer's slot; a source layer with no entries gives a new, empty layer.
    return target;
}
