/*
 * Works out the label of a map location from the map sheets. GetHexLabel splits the location into
 * a column and a row and walks MapSheets in order. FindSheetPosition decides whether a sheet holds
 * that cell and at which offsets, and GetSheetColLabel and GetSheetRowLabel turn the offsets into
 * padded text through AxisLabel, SheetValueText and Padded. It reads shared state only: MapSheets,
 * MapData, UseMapSheets and the map's grid kind.
 */
#include "mapstruct/Map_sheets.h"

#include "core/Hex_layout.h"
#include "core/Layer_store.h"
#include "symbols/Symbol_sets.h"

namespace {

const map_sheet_type_struct* Sheet(int sheet)
{
    // An index outside MapSheets gives null, so each caller returns false or an empty label.
    if (sheet < 0 || static_cast<std::size_t>(sheet) >= MapSheets.size()) return nullptr;
    return &MapSheets[static_cast<std::size_t>(sheet)];
}


bool Odd(int v) { return v % 2 != 0; }

QString Padded(const QString& text, int width, bool numeric)
{
    // A text as long as the width or longer is kept whole. For example "4" at width 2, numeric,
    // becomes "04".
    if (text.size() >= width) return text;
    return QString(width - text.size(), numeric ? QLatin1Char('0') : QLatin1Char(' ')) + text;
}

QString AxisLabel(int first, int offset, bool increase, bool numeric, int width)
{
    // On a decreasing axis the offset counts down from the first value: first 10, offset 3 gives
    // 7.
    const int value = increase ? first + offset : first - offset;
    return Padded(SheetValueText(value, numeric), width, numeric);
}

}  // namespace

QString SheetValueText(int value, bool numeric)
{
    if (numeric) return QString::asprintf("%i", value);
    QString letters;
    HexColumnToLetters(value, letters);
    return letters;
}

bool FindSheetPosition(int sheet, int c, int r, int& colOffset, int& rowOffset)
{
    const map_sheet_type_struct* s = Sheet(sheet);
    if (!s) return false;
    const int L = s->FirstCol, T = s->FirstRow, Rt = s->LastCol, B = s->LastRow;
    // This is a coarse reject one location wider than the sheet on every side, since hex sheets
    // may reach one row or column past their bounds. Each grid case below then applies its exact
    // range.
    if (c < L - 1 || c > Rt + 1 || r < T - 1 || r > B + 1) return false;
    const bool shift = (s->SheetOptions & SheetFirstHexShift) != 0;
    switch (MapGridKind()) {
    case GridSquares:
        if (c < L || c > Rt || r < T || r > B) return false;
        colOffset = c - L;
        rowOffset = r - T;
        return true;
    case GridHexColumns: {
        if (c < L || c > Rt) return false;
        int delta = 0;   // rows T + delta .. B + delta
        // With the shift flag, an odd first column and an even column c, that column's rows run
        // T+1 .. B+1. For example L=1, T=2, B=5, c=2 covers rows 3..6, and r=3 gets rowOffset 0.
        if (shift && Odd(L) && !Odd(c)) delta = 1;
        else if (!shift && !Odd(L) && Odd(c)) delta = -1;
        if (r < T + delta || r > B + delta) return false;
        colOffset = c - L;
        rowOffset = r - T - delta;
        return true;
    }
    case GridHexRows: {
        if (r < T || r > B) return false;
        int delta = 0;   // columns L + delta .. Rt + delta
        // This mirrors the hex-column case with rows and columns swapped. Without the shift flag,
        // an odd first row and an even row r use columns L+1 .. Rt+1.
        if (!shift && Odd(T) && !Odd(r)) delta = 1;
        else if (shift && !Odd(T) && Odd(r)) delta = -1;
        if (c < L + delta || c > Rt + delta) return false;
        rowOffset = r - T;
        colOffset = c - L - delta;
        return true;
    }
    // Any other grid kind holds no location on a sheet.
    default:
        return false;
    }
}

QString GetSheetColLabel(int sheet, int colOffset)
{
    const map_sheet_type_struct* s = Sheet(sheet);
    if (!s) return QString();
    return AxisLabel(s->FirstColValue, colOffset, (s->SheetOptions & SheetColsIncrease) != 0,
                     (s->SheetOptions & SheetNumericCols) != 0, s->ColLabelSetting);
}

QString GetSheetRowLabel(int sheet, int rowOffset)
{
    const map_sheet_type_struct* s = Sheet(sheet);
    if (!s) return QString();
    return AxisLabel(s->FirstRowValue, rowOffset, (s->SheetOptions & SheetRowsIncrease) != 0,
                     (s->SheetOptions & SheetNumericRows) != 0, s->RowLabelSetting);
}

QString GetHexLabel(int location)
{
    const QString plain = QString::number(location);
    if (!UseMapSheets || MapSheets.empty()) return plain;
    // Without a map, or off it, there is no column and row to look up.
    if (MapData.MapCols <= 0 || MapData.MapRows <= 0 || location < 0
        || static_cast<std::int64_t>(location) >= std::int64_t(MapData.MapCols) * MapData.MapRows)
        return plain;
    // With 20 columns, location 45 is column 5, row 2.
    const int column = location % MapData.MapCols;
    const int row = location / MapData.MapCols;
    for (int i = 0; i < static_cast<int>(MapSheets.size()); ++i) {
        const map_sheet_type_struct& s = MapSheets[static_cast<std::size_t>(i)];
        if (s.SheetOptions == 0) return QStringLiteral("Off-Board");
        int co = 0, ro = 0;
        if (!FindSheetPosition(i, column, row, co, ro)) continue;
        const QString cols = GetSheetColLabel(i, co);
        const QString rows = GetSheetRowLabel(i, ro);
        // SheetColsFirst puts the column part before the row part, else the row part comes first.
        return s.SheetName + QLatin1Char(' ') + ((s.SheetOptions & SheetColsFirst) ? cols + rows : rows + cols);
    }
    // No sheet holds the location, so the label is empty rather than the plain index.
    return QString();
}
