/*
 * Copies the window-sized rectangle of MapBuffer at BufferOffsetX/BufferOffsetY into MapWinBitmap
 * with a plain source copy, then draws the drag overlay and repaints.
 */
#include "view/Map_blit.h"

#include "platform/Graphics.h"
#include "state/View_state.h"
#include "view/Unit_drag.h"

#include <QWidget>

void BlitMapBuffer(QWidget* mapWin)
{
    if (MapBuffer && MapWinBitmap) {
        TCanvas* dc = MapWinBitmap->Canvas();
        const TCopyMode old = dc->CopyMode;
        dc->CopyMode = cmSrcCopy;
        dc->CopyRect(Rect(0, 0, MapWinWidth, MapWinHeight), MapBuffer->Canvas(),
                     Rect(BufferOffsetX, BufferOffsetY, BufferOffsetX + MapWinWidth, BufferOffsetY + MapWinHeight));
        dc->CopyMode = old;
    }
    // The overlay and the repaint happen even when either bitmap is missing and nothing was
    // copied.
    DrawDragOverlay();
    if (mapWin) mapWin->update();
}
