#include "mapstruct/Image_trim.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "mapstruct/Image_layers.h"
#include "platform/Graphics.h"
#include "platform/Paths.h"
#include "symbols/Symbol_sets.h"
#include "state/View_state.h"

#include <QFileInfo>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <vector>

namespace {

int StepOf(const std::vector<std::int32_t>& steps, int level)
{
    return level >= 0 && static_cast<std::size_t>(level) < steps.size() ? steps[static_cast<std::size_t>(level)] : 0;
}

// An image of an image layer that the trim looks at: on the map and with a picture of at least
// 2 x 2 pixels.
struct Candidate {
    int layer = 0;
    int image = 0;
    int level = 0;
    int x = 0, y = 0, w = 0, h = 0;
};

// What the trim does to one candidate.
struct Outcome {
    Candidate c;
    enum { Unchanged, Moved, Cut, Gone } kind = Unchanged;
    QRect keep;        // the part of the picture kept (Cut)
    int x = 0, y = 0;  // the new position (Moved, Cut)
};

std::vector<Candidate> CandidatesOf(const std::vector<int>& layers)
{
    std::vector<Candidate> out;
    for (int slot : layers) {
        const auto& images = MapLayers[static_cast<std::size_t>(slot)].LayerImages;
        for (std::size_t i = 0; i < images.size(); ++i) {
            const map_image_struct& img = images[i];
            if (img.ImageBitmaps.empty() || !img.ImageBitmaps[0] || img.ImagePositions.empty()) continue;
            const TBitmap* bmp = img.ImageBitmaps[0].get();
            const QPoint p = img.ImagePositions[0];
            if (bmp->Width() < 2 || bmp->Height() < 2 || p == QPoint(-1, -1)) continue;
            out.push_back({slot, static_cast<int>(i), img.ImageLevel, p.x(), p.y(), bmp->Width(), bmp->Height()});
        }
    }
    return out;
}

// The far edge (right or bottom) side: the cut line lies the strip inside the far edge of the
// level's images themselves.
void TrimFarEdge(std::vector<Outcome>& group, int strip, bool columns)
{
    int far = 0;
    for (const Outcome& o : group) far = std::max(far, columns ? o.c.x + o.c.w : o.c.y + o.c.h);
    const int cut = far - strip;
    for (Outcome& o : group) {
        const int start = columns ? o.c.x : o.c.y;
        const int size = columns ? o.c.w : o.c.h;
        if (start + size <= cut) continue;
        if (start >= cut) {
            o.kind = Outcome::Gone;
            continue;
        }
        o.kind = Outcome::Cut;
        o.x = o.c.x;
        o.y = o.c.y;
        o.keep = columns ? QRect(0, 0, cut - start, o.c.h) : QRect(0, 0, o.c.w, cut - start);
    }
}

// The near edge (left or top): images beyond the strip move toward the origin by its width.
void TrimNearEdge(std::vector<Outcome>& group, int strip, bool columns)
{
    for (Outcome& o : group) {
        const int start = columns ? o.c.x : o.c.y;
        const int size = columns ? o.c.w : o.c.h;
        const int s = start - strip;
        o.x = o.c.x;
        o.y = o.c.y;
        if (s >= 0) {
            (columns ? o.x : o.y) = s;
            // An empty strip (a crop at the first column or row) still writes the images standing
            // at the edge under the new map's name.
            if (strip == 0 && start == 0) {
                o.kind = Outcome::Cut;
                o.keep = QRect(0, 0, o.c.w, o.c.h);
            } else if (strip > 0) {
                o.kind = Outcome::Moved;
            }
            continue;
        }
        const int d = -s;
        if (d >= size) {
            o.kind = Outcome::Gone;
            continue;
        }
        o.kind = Outcome::Cut;
        (columns ? o.x : o.y) = 0;
        o.keep = columns ? QRect(d, 0, o.c.w - d, o.c.h) : QRect(0, d, o.c.w, o.c.h - d);
    }
}

// The picture's own pixels: the mask blackens the see-through ones of bitmap [0].
QImage UnmaskedPicture(const map_image_struct& img)
{
    const TBitmap* bmp = img.ImageBitmaps[0].get();
    if (!img.ImagePicture.isNull() && img.ImagePicture.size() == bmp->Image().size()) return img.ImagePicture;
    return bmp->Image();
}

}  // namespace

bool SaveTrimmedImage(int layer, int image, const QImage& picture, int x, int y, const QString& folder,
                      const QString& newName, ImageTrimRun& run)
{
    if (!IsValidLayerSlot(layer)) return false;
    auto& images = MapLayers[static_cast<std::size_t>(layer)].LayerImages;
    if (image < 0 || static_cast<std::size_t>(image) >= images.size()) return false;
    map_image_struct& img = images[static_cast<std::size_t>(image)];

    const QString namePart = ExtractFileName(img.ImageFile);
    QString stem = QFileInfo(namePart).completeBaseName();
    if (stem.isEmpty()) stem = QStringLiteral("image");
    if (!namePart.startsWith(newName, Qt::CaseInsensitive)) stem = newName + QLatin1Char('_') + stem;
    // A file that was there before this operation may belong to the map as it was: never written over.
    QString target;
    for (int n = 0; n < 10000 && target.isEmpty(); ++n) {
        const QString candidate = NumberedBmpName(folder, stem, n);
        if (!LocalFileExists(candidate) || run.written.contains(ToLocalPath(candidate))) target = candidate;
    }
    if (target.isEmpty()) return false;

    TBitmap cut;
    cut.SetImage(picture);
    const TPixelFormat format = img.ImageBitmaps.empty() || !img.ImageBitmaps[0] ? pf24bit : img.ImageBitmaps[0]->PixelFormat();
    if (cut.PixelFormat() != format) cut.SetPixelFormat(format);
    if (SaveBitmapAsBmp(cut, target).isEmpty()) return false;
    run.written.push_back(ToLocalPath(target));

    if (img.ImageBitmaps.empty()) img.ImageBitmaps.resize(1);
    if (img.ImageMasks.empty()) img.ImageMasks.resize(1);
    img.ImageBitmaps[0].reset();
    img.ImageBitmaps[0] = std::make_unique<TBitmap>(cut);
    img.ImageMasks[0].reset();
    img.ImagePicture = img.ImageBitmaps[0]->Image();
    img.ImageFile = target;
    if (img.ImagePositions.empty()) img.ImagePositions.resize(1);
    img.ImagePositions[0] = QPoint(x, y);
    if (img.ImageTransparent) RebuildImageMask(layer, image, true);
    MapModified = 1;
    return true;
}

bool TrimImageLayers(MapEdge edge, int k, const QString& folder, const QString& newName, ImageTrimRun& run)
{
    std::vector<int> layers;
    if (ListImageLayers(layers) == 0 || k < 0) return true;
    const bool columns = edge == MapEdge::Left || edge == MapEdge::Right;
    const bool far = edge == MapEdge::Right || edge == MapEdge::Bottom;

    // Each image is trimmed once, at the level it is pinned to; the far edge is that of the
    // level's own images.
    std::vector<Candidate> all = CandidatesOf(layers);
    std::vector<int> levels;
    for (const Candidate& c : all) levels.push_back(c.level);
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());

    std::vector<Outcome> outcomes;
    for (int level : levels) {
        const int step = StepOf(columns ? HexStepX : HexStepY, level);
        if (k > 0 && step <= 0) continue;   // a level the terrain set does not have
        std::vector<Outcome> group;
        for (const Candidate& c : all)
            if (c.level == level) group.push_back({c, Outcome::Unchanged, QRect(), c.x, c.y});
        if (far) TrimFarEdge(group, step * k, columns);
        else TrimNearEdge(group, step * k, columns);
        outcomes.insert(outcomes.end(), group.begin(), group.end());
    }

    bool ok = true;
    std::vector<Candidate> gone;
    for (const Outcome& o : outcomes) {
        map_image_struct& img = MapLayers[static_cast<std::size_t>(o.c.layer)].LayerImages[static_cast<std::size_t>(o.c.image)];
        switch (o.kind) {
        case Outcome::Unchanged: break;
        case Outcome::Moved:
            img.ImagePositions[0] = QPoint(o.x, o.y);
            MapModified = 1;
            break;
        case Outcome::Cut:
            if (!SaveTrimmedImage(o.c.layer, o.c.image, UnmaskedPicture(img).copy(o.keep), o.x, o.y, folder, newName, run))
                ok = false;
            break;
        case Outcome::Gone: gone.push_back(o.c); break;
        }
    }
    // Images that lay wholly in the strip leave their layers (later entries first, so that the
    // indices of the earlier ones hold). Their files stay untouched.
    std::sort(gone.begin(), gone.end(), [](const Candidate& a, const Candidate& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.image > b.image;
    });
    for (const Candidate& c : gone) {
        auto& images = MapLayers[static_cast<std::size_t>(c.layer)].LayerImages;
        images.erase(images.begin() + c.image);
        MapModified = 1;
    }
    return ok;
}
