// The check every redraw test ends with: what the view shows equals a whole pass of the same view.
#pragma once

#include "platform/Graphics.h"
#include "render/Renderer.h"
#include "state/View_state.h"
#include "state/Window_notify.h"

namespace QelTest {

// The view buffer and both hit pictures (stacks, sketch objects) as a whole pass of the same
// view leaves them.
inline bool SameAsWholePass()
{
    TBitmap map(ViewWidthPx, ViewHeightPx, pf24bit), hits(ViewWidthPx, ViewHeightPx, pf24bit),
        sketch(ViewWidthPx, ViewHeightPx, pf24bit);
    FreshPassForTests(&map, &hits, &sketch);
    return MapBuffer->Image() == map.Image() && StackHitPicture()->Image() == hits.Image() &&
           SketchHitPicture()->Image() == sketch.Image();
}

}  // namespace QelTest
