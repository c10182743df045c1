// Location labels by map sheets: a map may carry any number of rectangular sheets (MapSheets,
// Layer_store.h), each numbering its locations in its own style ("B 0412": sheet B, column 04,
// row 12). The first sheet that holds a location labels it; a sheet whose flags are 0 ends the
// search with "Off-Board".
#pragma once

#include <QString>

// Bits of map_sheet_type_struct::SheetOptions.
constexpr int SheetValid = 1;
constexpr int SheetColsFirst = 2;
constexpr int SheetNumericCols = 4;
constexpr int SheetNumericRows = 8;
constexpr int SheetColsIncrease = 16;
constexpr int SheetRowsIncrease = 32;
constexpr int SheetFirstHexShift = 64;

// The label of a location: the plain index when sheets are off or there are none (also without
// a map or off the map), else the holding sheet's name, a blank and its column and row parts;
// "Off-Board" at an invalid sheet; "" when no sheet holds it.
QString GetHexLabel(int location);

// Whether the sheet holds the location at (column, row), and its column and row offsets within
// the sheet. On hex grids the columns (kind 1) or rows (kind 2) whose parity differs from the
// sheet's first one may be displaced by one location (flag 64 and the parities decide).
bool FindSheetPosition(int sheet, int column, int row, int& colOffset, int& rowOffset);

// The padded column and row parts of a label: numbers padded with "0", letters with blanks,
// to the sheet's character counts; a longer text is kept whole.
QString GetSheetColLabel(int sheet, int colOffset);
QString GetSheetRowLabel(int sheet, int rowOffset);

// A value of a sheet axis as text: the number, or its letters (0 is A; negative: empty).
QString SheetValueText(int value, bool numeric);
