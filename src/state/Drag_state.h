// The drag of game pieces on the map window: one program-wide record, filled when a drag starts
// (CreateDragImage) and cleared by the release. Readable from any layer.
#pragma once

#include "platform/Graphics.h"

#include <cstdint>
#include <memory>
#include <vector>

struct DrgNDrp_struct {
    int DragKind = 0;                   // 1 only units dragged, 2 no units, 3 both
    std::uint8_t DragActive = 0;        // a drag is under way
    std::vector<int> DraggedObjects;    // the dragged objects in the order they were taken
    int DragSourceHex = -1;             // where the first dragged object stood
    int DragStartX = 0;                 // window point where the drag began
    int DragStartY = 0;
    int DragImageX = 0;                 // top-left corner of the drag picture (the pointer)
    int DragImageY = 0;
    std::unique_ptr<TBitmap> DragImage;   // the dragged symbols stacked on black
    std::unique_ptr<TBitmap> DragMask;    // white where DragImage is black, black elsewhere
};

extern DrgNDrp_struct DragDropData;

// The record's fields by name.
extern int& DragKind;
extern std::uint8_t& DragActive;
extern std::vector<int>& DraggedObjects;
extern int& DragSourceHex;
extern int& DragStartX;
extern int& DragStartY;
extern int& DragImageX;
extern int& DragImageY;
extern std::unique_ptr<TBitmap>& DragImage;
extern std::unique_ptr<TBitmap>& DragMask;

// Frees the drag pictures and sets every field back to its start value.
void ResetDragStateGlobals();
