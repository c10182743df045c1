// Image layers: the visible parts of a layer's pictures copied into the pass's target.

#include "render/Draw_layers.h"

#include "core/Layer_store.h"
#include "render/Draw_raster.h"
#include "render/Renderer.h"

#include <algorithm>

// The whole target as the clip; a negative width or height gives an empty clip, so nothing is
// copied.
void DrawImageLayer(const RenderPass& pass, int slot, int W, int H)
{
    DrawImageLayerClipped(pass, slot, W, H, Rect(0, 0, std::max(W, 0), std::max(H, 0)));
}

void DrawImageLayerClipped(const RenderPass& pass, int slot, int W, int H, const TRect& clip)
{
    if (slot < 0 || slot >= int(MapLayers.size()) || !pass.target) return;
    const layer_struct& layer = MapLayers[slot];
    if (layer.LayerImages.empty() || MapData.MapCols <= 0) return;
    const ViewGeometry g = CurrentViewGeometry();
    const int top = pass.origin;
    // The view's top-left in map pixels, from the location index at its top: for example, with
    // MapCols 10, origin 23, sX 40 and sY 30, it is column 3 and row 2, so (120, 60).
    const int vx0 = (top % MapData.MapCols) * g.sX, vy0 = (top / MapData.MapCols) * g.sY;
    const int vx1 = vx0 + W, vy1 = vy0 + H;
    for (const map_image_struct& im : layer.LayerImages) {
        // Only the second position, bitmap and mask of each picture are used.
        if (im.ImagePositions.size() < 2 || im.ImageBitmaps.size() < 2) continue;
        const TBitmap* bmp = im.ImageBitmaps[1].get();
        if (!bmp) continue;
        const int px = im.ImagePositions[1].x(), py = im.ImagePositions[1].y();
        const int bw = bmp->Width(), bh = bmp->Height();
        // Edges that only touch pass this test, but they give a zero width or height and are
        // skipped below.
        if (!(px <= vx1 && px + bw >= vx0 && py <= vy1 && py + bh >= vy0)) continue;
        int sx, dx, cw, sy, dy, chh;
        // With px 100, vx0 120, bw 50 and W 200: the copy starts 20 pixels into the bitmap at
        // target column 0, and is min(30, 200) = 30 wide.
        if (px <= vx0) {
            sx = vx0 - px;
            dx = 0;
            cw = std::min(bw - (vx0 - px), W);
        } else {
            sx = 0;
            dx = px - vx0;
            cw = std::min(W - (px - vx0), bw);
        }
        if (py <= vy0) {
            sy = vy0 - py;
            dy = 0;
            chh = std::min(bh - (vy0 - py), H);
        } else {
            sy = 0;
            dy = py - vy0;
            chh = std::min(H - (py - vy0), bh);
        }
        if (cw <= 0 || chh <= 0) continue;
        // Only the part inside the clip (the same pixels as the whole copy there).
        const int l = std::max(dx, clip.Left), t = std::max(dy, clip.Top);
        const int r = std::min(dx + cw, clip.Right), b = std::min(dy + chh, clip.Bottom);
        if (l >= r || t >= b) continue;
        // The source start moves by as much as the clip cut from the destination's left and top,
        // so the two stay aligned.
        sx += l - dx;
        sy += t - dy;
        const TRect d = Rect(l, t, r, b), s = Bounds(sx, sy, r - l, b - t);
        const TBitmap* mask = im.ImageMasks.size() >= 2 ? im.ImageMasks[1].get() : nullptr;
        // The mask is ANDed first, then the bitmap ORed over it, so the transparent pixels keep
        // the target's colour.
        if (im.ImageTransparent != 0 && mask) {
            draw_raster::CanvasCopy(pass.target, d, mask, s, cmSrcAnd);
            draw_raster::CanvasCopy(pass.target, d, bmp, s, cmSrcPaint);
        } else if (im.ImageTransparent != 0) {
            // No mask was built: the bitmap is black where it is transparent.
            draw_raster::CanvasCopy(pass.target, d, bmp, s, cmSrcPaint);
        } else {
            draw_raster::CanvasCopy(pass.target, d, bmp, s, cmSrcCopy);
        }
    }
}
