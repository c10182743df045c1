/*
 * Keeps the press state of a row list and turns a click into a selection change. NoteRowPress
 * moves the last press into previousRow, which is the anchor for PickRowItem's Shift range.
 */
#include "play/Row_picking.h"

#include "game/Game_utilities.h"

#include <algorithm>

void NoteRowPress(row_press_struct& press, int row)
{
    press.previousRow = press.currentRow;
    press.currentRow = row;
    press.pressed = true;
    press.dragging = false;
}

bool NoteRowMove(row_press_struct& press, int row)
{
    // A move over the pressed row itself is not a drag, and nothing drags without a press.
    press.dragging = press.pressed && row != press.currentRow;
    return press.dragging;
}

void PickRowItem(std::vector<int>& selection, const std::vector<int>& items, int row, int previousRow,
                 Qt::KeyboardModifiers keys)
{
    const int count = static_cast<int>(items.size());
    if (row < 0 || row >= count) return;
    const int item = items[static_cast<std::size_t>(row)];
    if (keys & Qt::ControlModifier) {
        SetIntListMember(item, IndexInList(item, selection) < 0, selection);
    } else if ((keys & Qt::ShiftModifier) && previousRow >= 0 && previousRow != row) {
        // The upper end is clamped to the last row. Example: with 4 rows, previous 6 and row 1,
        // rows 1 to 3 are added.
        for (int r = std::min(previousRow, row); r <= std::min(std::max(previousRow, row), count - 1); ++r)
            SetIntListMember(items[static_cast<std::size_t>(r)], true, selection);
    } else {
        selection = {item};
    }
}
