// The owners of the map view's off-screen bitmaps.
//
// MapBuffer, OverlayBuffer and ObjectHitBitmap (state/View_state.h) point at the bitmaps held
// here. The renderer reads those pointers and, for the length of a pass, may point them at
// bitmaps of its own (a region, the whole map for printing) and back; it never frees them.
#pragma once

#include "platform/Graphics.h"

#include <memory>

// One view buffer: its owner and the program-wide pointer that shows it.
class ViewBufferHolder {
public:
    explicit ViewBufferHolder(TBitmap*& shown) : shown_(shown) {}
    ViewBufferHolder(const ViewBufferHolder&) = delete;
    ViewBufferHolder& operator=(const ViewBufferHolder&) = delete;

    // Takes the bitmap (null: none) and points the global at it; the bitmap held before is freed.
    TBitmap* Hold(std::unique_ptr<TBitmap> bitmap);
    // Frees the bitmap held and clears the global.
    void Free() { Hold(nullptr); }
    TBitmap* Held() const { return held_.get(); }

private:
    std::unique_ptr<TBitmap> held_;
    TBitmap*& shown_;
};

extern ViewBufferHolder MapBufferHolder;         // MapBuffer
extern ViewBufferHolder OverlayBufferHolder;     // OverlayBuffer
extern ViewBufferHolder ObjectHitBitmapHolder;   // ObjectHitBitmap

// Frees the three buffers (for tests).
void ResetViewBuffersGlobals();
