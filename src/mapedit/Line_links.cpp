/*
 * Names the ways a line or side can cross a cell on each grid kind, fits the link table to those
 * names, turns its rows into window text and file bytes, and draws configuration pictures. The
 * three name tables and ShapeOf must agree index by index. LineConfigName reads the name at
 * position i. DrawConfigurationPreview maps the same i through ShapeOf to side and centre-line
 * numbers, which CellSides and CentreLineEnd turn into points. LineConfigCount sets the width of
 * every LineSymbolLinks row, so resetting and fitting depend on the map's grid kind when they run.
 */
#include "mapedit/Line_links.h"

#include "core/File_stuff.h"
#include "core/Hex_layout.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Message_dialog.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "symbols/Symbol_sets.h"

#include <array>

namespace {

// A name's index is the column it labels in every LineSymbolLinks row, so moving a name relabels
// stored links. ShapeOf follows this order: 0 to 2 are sides, 3 to 8 single centre lines, 9 to 23
// pairs.
constexpr std::array<const char*, 24> kHexColumnConfigs = {
    "Side: SW",           "Side: NW",           "Side: N",            "Line: Center -> N",
    "Line: Center -> NE", "Line: Center -> SE", "Line: Center -> S",  "Line: Center -> SW",
    "Line: Center -> NW", "MultiLine: N -> NE", "MultiLine: N -> SE", "MultiLine: N -> S",
    "MultiLine: N -> SW", "MultiLine: N -> NW", "MultiLine: NE -> SE", "MultiLine: NE -> S",
    "MultiLine: NE -> SW", "MultiLine: NE -> NW", "MultiLine: SE -> S", "MultiLine: SE -> SW",
    "MultiLine: SE -> NW", "MultiLine: S -> SW", "MultiLine: S -> NW", "MultiLine: SW -> NW"};

// On hex rows the centre lines start in the north-west: number 3 is NW and 8 is W.
constexpr std::array<const char*, 24> kHexRowConfigs = {
    "Side: SW",           "Side: W",            "Side: NW",           "Line: Center -> NW",
    "Line: Center -> NE", "Line: Center -> E",  "Line: Center -> SE", "Line: Center -> SW",
    "Line: Center -> W",  "MultiLine: NW -> NE", "MultiLine: NW -> E", "MultiLine: NW -> SE",
    "MultiLine: NW -> SW", "MultiLine: NW -> W", "MultiLine: NE -> E", "MultiLine: NE -> SE",
    "MultiLine: NE -> SW", "MultiLine: NE -> W", "MultiLine: E -> SE", "MultiLine: E -> SW",
    "MultiLine: E -> W",  "MultiLine: SE -> SW", "MultiLine: SE -> W", "MultiLine: SW -> W"};

// Two blanks in the first name.
constexpr std::array<const char*, 38> kSquareConfigs = {
    "Side:  W",           "Side: N",            "Line: Center -> N",  "Line: Center -> NE",
    "Line: Center -> E",  "Line: Center -> SE", "Line: Center -> S",  "Line: Center -> SW",
    "Line: Center -> W",  "Line: Center -> NW", "MultiLine: N -> NE", "MultiLine: N -> E",
    "MultiLine: N -> SE", "MultiLine: N -> S",  "MultiLine: N -> SW", "MultiLine: N -> W",
    "MultiLine: N -> NW", "MultiLine: NE -> E", "MultiLine: NE -> SE", "MultiLine: NE -> S",
    "MultiLine: NE -> SW", "MultiLine: NE -> W", "MultiLine: NE -> NW", "MultiLine: E -> SE",
    "MultiLine: E -> S",  "MultiLine: E -> SW", "MultiLine: E -> W",  "MultiLine: E -> NW",
    "MultiLine: SE -> S", "MultiLine: SE -> SW", "MultiLine: SE -> W", "MultiLine: SE -> NW",
    "MultiLine: S -> SW", "MultiLine: S -> W",  "MultiLine: S -> NW", "MultiLine: SW -> W",
    "MultiLine: SW -> NW", "MultiLine: W -> NW"};

// Appends the two digits B250Digits gives, high digit first, so every number in the link file
// takes exactly two bytes.
void PutNumber(QByteArray& out, int value)
{
    unsigned char hi = 0, lo = 0;
    B250Digits(value, hi, lo);
    out.append(static_cast<char>(hi));
    out.append(static_cast<char>(lo));
}

struct Segment {
    QPoint a, b;
};

// The cell outline of the grid kind, side 1 first, for a picture of height s.
std::vector<Segment> CellSides(int gridKind, int s)
{
    // For s = 91: t = 18, e = 90, m = 45, f = 72. Sides run N, NE, SE, S, SW, NW on hex columns;
    // NW, NE, E, SE, SW, W on hex rows; and N, E, S, W on squares, each square side ending on its
    // clockwise corner.
    const int t = s / 5, e = s - 1, m = s / 2, f = s - (t + 1);
    switch (gridKind) {
    case GridHexColumns:
        return {{{t, 0}, {f, 0}}, {{f, 0}, {e, m}}, {{f, e}, {e, m}},
                {{t, e}, {f, e}}, {{t, e}, {0, m}}, {{t, 0}, {0, m}}};
    case GridHexRows:
        return {{{m, 0}, {0, t}}, {{m, 0}, {e, t}}, {{e, t}, {e, f}},
                {{m, e}, {e, f}}, {{m, e}, {0, f}}, {{0, t}, {0, f}}};
    case GridSquares:
        return {{{0, 0}, {e, 0}}, {{e, 0}, {e, e}}, {{e, e}, {0, e}}, {{0, e}, {0, 0}}};
    default:
        return {};
    }
}

QPoint Midpoint(const Segment& side)
{
    return {side.a.x() + (side.b.x() - side.a.x()) / 2, side.a.y() + (side.b.y() - side.a.y()) / 2};
}

// The far end of centre line k (1-based): on hexes the middle of side k; on squares, in the
// order N, NE, E, SE, S, SW, W, NW, the middles of the sides and their second corners in turn.
QPoint CentreLineEnd(int gridKind, const std::vector<Segment>& sides, int k)
{
    // Odd k takes the middle of side (k-1)/2 + 1 and even k that side's end corner. So k = 1 is
    // the top middle (N), k = 2 the top-right corner (NE) and k = 8 the corner (0,0) (NW). Hex
    // grids take side k's middle, so k runs 1 to 6.
    if (gridKind == GridSquares) {
        const Segment& side = sides[static_cast<std::size_t>((k - 1) / 2)];
        return k % 2 == 1 ? Midpoint(side) : side.b;
    }
    return Midpoint(sides[static_cast<std::size_t>(k - 1)]);
}

// What the configuration draws: a side (side > 0) or one or two centre lines.
struct ConfigShape {
    // side is a 1-based CellSides index, and 0 draws no side. line1 and line2 are 1-based
    // CentreLineEnd numbers, and 0 marks an unused line.
    int side = 0;
    int line1 = 0, line2 = 0;
};

ConfigShape ShapeOf(int gridKind, int c)
{
    if (gridKind == GridHexColumns || gridKind == GridHexRows) {
        if (c == 0) return {5};
        if (c == 1) return {6};
        if (c == 2) return {1};
        if (c <= 8) return {0, c - 2};
        if (c <= 13) return {0, 1, c - 7};
        if (c <= 17) return {0, 2, c - 11};
        if (c <= 20) return {0, 3, c - 14};
        if (c <= 22) return {0, 4, c - 16};
        if (c == 23) return {0, 5, 6};
        return {};
    }
    if (gridKind == GridSquares) {
        if (c == 0) return {4};
        if (c == 1) return {1};
        if (c <= 9) return {0, c - 1};
        if (c <= 16) return {0, 1, c - 8};
        if (c <= 22) return {0, 2, c - 14};
        if (c <= 27) return {0, 3, c - 19};
        if (c <= 31) return {0, 4, c - 23};
        if (c <= 34) return {0, 5, c - 26};
        if (c <= 36) return {0, 6, c - 28};
        if (c == 37) return {0, 7, 8};
    }
    return {};
}

}  // namespace

QString LineConfigName(int gridKind, int i)
{
    if (i < 0) return QString();
    const std::size_t n = static_cast<std::size_t>(i);
    switch (gridKind) {
    case GridHexColumns: return n < kHexColumnConfigs.size() ? QLatin1String(kHexColumnConfigs[n]) : QString();
    case GridHexRows: return n < kHexRowConfigs.size() ? QLatin1String(kHexRowConfigs[n]) : QString();
    case GridSquares: return n < kSquareConfigs.size() ? QLatin1String(kSquareConfigs[n]) : QString();
    default: return QString();
    }
}

// Uses the map's current grid kind, so the names follow a grid change without any table being
// rewritten.
QString LineConfigName(int i) { return LineConfigName(MapGridKind(), i); }

int LineConfigCount(int gridKind)
{
    switch (gridKind) {
    case GridHexColumns: return static_cast<int>(kHexColumnConfigs.size());
    case GridHexRows: return static_cast<int>(kHexRowConfigs.size());
    case GridSquares: return static_cast<int>(kSquareConfigs.size());
    default: return 0;
    }
}

void ResetLineSymbolLinks()
{
    // Every row gets the width for the map's grid kind; an unknown grid kind leaves every row
    // empty.
    const std::size_t configs = static_cast<std::size_t>(LineConfigCount(MapGridKind()));
    LineSymbolLinks.assign(LineDefs.size(), line_to_sym_link_struct{});
    for (line_to_sym_link_struct& row : LineSymbolLinks) row.Symbols.assign(configs, NoLinkSymbol);
}

void FitLineSymbolLinks()
{
    const std::size_t configs = static_cast<std::size_t>(LineConfigCount(MapGridKind()));
    // Only grows: rows past LineDefs and entries past the configuration count are kept, so links
    // made under another grid kind are not lost.
    if (LineSymbolLinks.size() < LineDefs.size()) LineSymbolLinks.resize(LineDefs.size());
    for (std::size_t type = 0; type < LineDefs.size(); ++type) {
        std::vector<std::int32_t>& row = LineSymbolLinks[type].Symbols;
        if (row.size() < configs) row.resize(configs, NoLinkSymbol);
    }
}

QString LineConfigRowText(int type, int configuration)
{
    const QString name = LineConfigName(configuration);
    std::int32_t symbol = NoLinkSymbol;
    // A type or configuration outside the table counts as unlinked, so rows can be listed before
    // the table is fitted.
    if (type >= 0 && static_cast<std::size_t>(type) < LineSymbolLinks.size()) {
        const std::vector<std::int32_t>& row = LineSymbolLinks[static_cast<std::size_t>(type)].Symbols;
        if (configuration >= 0 && static_cast<std::size_t>(configuration) < row.size())
            symbol = row[static_cast<std::size_t>(configuration)];
    }
    if (symbol == NoLinkSymbol) return QStringLiteral("    ") + name;
    // Names come from terrain set 0 only; a negative value or one past TerrainSymbolCount is shown
    // as its number.
    const QString symbolName = symbol >= 0 && symbol < TerrainSymbolCount()
                                   ? TerrainSymbolSets[0].Symbols[static_cast<std::size_t>(symbol)].Name
                                   : QString::number(symbol);
    return QStringLiteral("*** ") + name + QStringLiteral("  (Symbol = ") + symbolName + QStringLiteral(")  ***");
}

QByteArray LineSymbolLinkFileBytes(const std::vector<line_to_sym_link_struct>& links)
{
    QByteArray out;
    // Rows may differ in length, because fitting pads only short rows, so each row carries its own
    // length.
    PutNumber(out, static_cast<int>(links.size()));
    for (const line_to_sym_link_struct& row : links) {
        PutNumber(out, static_cast<int>(row.Symbols.size()));
        for (std::int32_t v : row.Symbols) PutNumber(out, v);
    }
    return out;
}

bool WriteLineSymbolLinkFile(const QString& path)
{
    return WriteFileSafely(ToLocalPath(path), LineSymbolLinkFileBytes(LineSymbolLinks));
}

bool SaveLineSymbolLinks()
{
    // Without an existing link file, the map's name with ".QCX" is proposed in the maps folder.
    // LinkFileName keeps that proposal even when the dialog is cancelled.
    if (!LocalFileExists(LinkFileName)) {
        LinkFileName = ChangeFileExt(MapFileName, QStringLiteral(".QCX"));
        const QString chosen = Dialogs::SaveFile(
            QStringLiteral("Save Links As"),
            QStringLiteral("QEL Line/Sym Link Files (*.QCX)|*.QCX|All Files (*.*)|*.*"), ToLocalPath(MapsFolder),
            ExtractFileName(LinkFileName), QStringLiteral("QCX"));
        if (chosen.isEmpty()) return false;
        LinkFileName = chosen;
    }
    if (!WriteLineSymbolLinkFile(LinkFileName)) {
        Dialogs::MessageBox(QStringLiteral("File Error"), QStringLiteral("Could not save the link file: ") + LinkFileName);
        return false;
    }
    MessageDlgEx(QStringLiteral("Line Overlays"),
                 QStringLiteral("Line overlay definitions saved to file:\n\r") + LinkFileName,
                 QStringLiteral("mtInformation"), QStringLiteral("OK"));
    return true;
}

void DrawConfigurationPreview(TBitmap* bitmap, int gridKind, int configuration)
{
    if (!bitmap || bitmap->Empty()) return;
    // The height alone sets the scale; the width only bounds the background fill, so on a wider
    // bitmap the cell is drawn at its left.
    const int s = bitmap->Height();
    const int m = s / 2;
    TCanvas* c = bitmap->Canvas();
    c->Brush.Style = bsSolid;
    c->Brush.Color = 32896;   // olive
    c->FillRect(Rect(0, 0, bitmap->Width(), s));
    c->Pen.Style = psSolid;
    c->Pen.Mode = pmCopy;
    c->Pen.Color = 128;   // maroon
    c->Pen.Width = 2;
    const std::vector<Segment> sides = CellSides(gridKind, s);
    for (const Segment& side : sides) {
        c->MoveTo(side.a.x(), side.a.y());
        c->LineTo(side.b.x(), side.b.y());
    }
    if (sides.empty()) return;
    const ConfigShape shape = ShapeOf(gridKind, configuration);
    c->Pen.Color = 65535;   // yellow
    c->Pen.Width = 4;
    if (shape.side > 0) {
        const Segment& side = sides[static_cast<std::size_t>(shape.side - 1)];
        c->MoveTo(side.a.x(), side.a.y());
        c->LineTo(side.b.x(), side.b.y());
    }
    // Each centre line runs from the cell centre (m, m) to its end. Zero entries are skipped, and
    // so is a negative number from a negative configuration.
    for (int k : {shape.line1, shape.line2}) {
        if (k <= 0) continue;
        const QPoint end = CentreLineEnd(gridKind, sides, k);
        c->MoveTo(m, m);
        c->LineTo(end.x(), end.y());
    }
}

int FindRowByPrefix(const QStringList& rows, const QString& text)
{
    // An empty text matches the first row, and gives -1 only when there are no rows.
    if (text.isEmpty()) return rows.isEmpty() ? -1 : 0;
    const int length = static_cast<int>(text.size());
    const QString wanted = text.toLower();
    for (int r = 0; r < rows.size(); ++r) {
        // The row's first `length` characters are lower-cased and compared, locale-aware, with the
        // lower-cased text; the first equal row wins.
        if (rows[r].size() < length) continue;
        if (QString::localeAwareCompare(rows[r].left(length).toLower(), wanted) == 0) return r;
    }
    return -1;
}
