// Puts the renderer's picture on the screen: the window's part of MapBuffer goes into
// MapWinBitmap, the piece being dragged is drawn over it, and the map window repaints.
#pragma once

class QWidget;

// Copies the window's part of MapBuffer into MapWinBitmap, draws the drag image of a piece being
// dragged over it (DrawDragOverlay) and repaints mapWin when given.
void BlitMapBuffer(QWidget* mapWin = nullptr);
