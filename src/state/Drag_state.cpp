/*
 * One drag record, its fields also reachable by name through references bound to DragDropData's
 * members.
 */
#include "state/Drag_state.h"

#include "platform/Graphics.h"

DrgNDrp_struct DragDropData;

int& DragKind = DragDropData.DragKind;
std::uint8_t& DragActive = DragDropData.DragActive;
std::vector<int>& DraggedObjects = DragDropData.DraggedObjects;
int& DragSourceHex = DragDropData.DragSourceHex;
int& DragStartX = DragDropData.DragStartX;
int& DragStartY = DragDropData.DragStartY;
int& DragImageX = DragDropData.DragImageX;
int& DragImageY = DragDropData.DragImageY;
std::unique_ptr<TBitmap>& DragImage = DragDropData.DragImage;
std::unique_ptr<TBitmap>& DragMask = DragDropData.DragMask;

void ResetDragStateGlobals()
{
    // Assigning a fresh record in place keeps those references valid, and the empty pointers moved
    // in free both drag bitmaps.
    DragDropData = DrgNDrp_struct{};
}
