/*
 * Defines the three holders, each bound at start-up to its global pointer, and a reset that frees
 * all three.
 */
#include "view/View_buffers.h"

#include "state/View_state.h"

ViewBufferHolder MapBufferHolder(MapBuffer);
ViewBufferHolder OverlayBufferHolder(OverlayBuffer);
ViewBufferHolder ObjectHitBitmapHolder(ObjectHitBitmap);

TBitmap* ViewBufferHolder::Hold(std::unique_ptr<TBitmap> bitmap)
{
    // The move-assignment frees the bitmap held before; the global is repointed right after.
    held_ = std::move(bitmap);
    shown_ = held_.get();
    return shown_;
}

void ResetViewBuffersGlobals()
{
    MapBufferHolder.Free();
    OverlayBufferHolder.Free();
    ObjectHitBitmapHolder.Free();
}
