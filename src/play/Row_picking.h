// The press, move and click rules the piece and card lists share: a left press notes its row, a
// move to another row while pressed is a drag, and a click picks the row's item into a selection
// (Ctrl toggles it, Shift adds the range from the press before, else it alone is picked).
#pragma once

#include <Qt>

#include <vector>

struct row_press_struct {
    bool dragging = false;
    bool pressed = false;
    int currentRow = -1;    // the row of the last left press
    int previousRow = -1;   // the row of the press before
};

// A left press on the row (-1 below the rows).
void NoteRowPress(row_press_struct& press, int row);
// A move over the row while a button is down; true while it drags.
bool NoteRowMove(row_press_struct& press, int row);
// A click on the item of the row in the list of items (one per row).
void PickRowItem(std::vector<int>& selection, const std::vector<int>& items, int row, int previousRow,
                 Qt::KeyboardModifiers keys);
