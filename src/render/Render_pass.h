// One drawing pass over the map's locations: the value every layer, stack and mark drawer takes,
// saying where the picture it draws lies on the map and what it draws into. The renderer makes
// one per pass (the whole view, a region of it, a scroll's strip, the hit pictures, a picture of
// the whole map); nothing of it lives in the program-wide view state while a pass runs.
#pragma once

#include <vector>

class TBitmap;
struct TRect;

struct RenderPass {
    // The location whose cell (without its grid shift) has its top-left corner at the target's
    // (0, 0): the positions of every location drawn are taken from it.
    int origin = 0;
    // The picture the layers, stacks and marks are drawn into.
    TBitmap* target = nullptr;
    // The picture the sketch objects' hit colours (1000 + index) go into; none: not drawn (the
    // renderer paints them when the hit picture is read).
    TBitmap* hits = nullptr;
    // The rectangles of the target the pass keeps (none: all of it): a drawer may leave out
    // what lies outside them.
    const std::vector<TRect>* clips = nullptr;
};

// The pass of the view as the window holds it: from ViewTopLeftHex into MapBuffer, the hit
// colours into OverlayBuffer. What a drawing made outside one of the renderer's passes draws.
RenderPass ViewPass();

// Top-left pixel (or the cell centre) of a location relative to the pass origin, any location.
void PassHexPos(const RenderPass& pass, int h, int& x, int& y, bool centre);
// Top-left pixel relative to the pass origin from the index difference (right only for
// locations at or right of the origin's column); -1 when x or y is negative, else 1.
int PassHexViewPos(const RenderPass& pass, int h, bool noShift, int& x, int& y);
// Map pixel of the pass origin's cell (no grid shift).
void PassOriginPx(const RenderPass& pass, int& x, int& y);
