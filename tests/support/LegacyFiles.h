// Writes files of the older formats in tests, field by field as their byte tables give them: the
// legacy map (".MAP"), its base-map list (".SML") and the legacy symbol set (".set").
#pragma once

#include "ByteBuilder.h"

#include "platform/Graphics.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace LegacyFiles {

struct Location {
    int primary = 63000;
    int secondary = 63000;
    int elevation = 0;
    int flag = 0;
};
struct Text {
    int location = 0;
    int reference = 0;
    QString text;
    int colour = 0;
    std::array<int, 3> sizes{8, 10, 12};
    std::array<int, 3> anchors{5, 5, 5};
    int style = 0;
};
struct Side {
    int location = 0, type = 0, bits = 0;
};
struct Line {
    int location = 0, type = 0, maskA = 0, maskB = 0;
};
struct LineType {
    int colourIndex = 0;
    std::array<int, 3> widths{1, 2, 3};
    QByteArray name;           // raw bytes (a 0 byte is added when shorter than 25)
    int style = 1;
};
struct Attribute {
    int location = 0, symbol = 0;
};
struct Sheet {
    int firstCol = 0, firstRow = 0, lastCol = 0, lastRow = 0;
    QByteArray name;           // up to 10 bytes
    int options = 0, spare1 = 0, spare2 = 0, rowLabel = 0, colLabel = 0;
    std::int32_t firstRowValue = 0, firstColValue = 0;
};

// A legacy map; the defaults describe a whole file of version 215.
struct Map {
    int version = 215;
    QString terrainSet = "old.set";
    int mapKind = 1;
    int cols = 2, rows = 2;
    std::vector<Location> locations;   // padded with defaults to cols x rows
    std::vector<Text> texts;
    std::vector<Side> sides;
    std::vector<LineType> lineTypes;
    std::vector<Attribute> attributes;
    std::vector<Sheet> sheets;
    std::vector<Line> lines;
    int mapFileFlag = 0;
    std::array<int, 10> linePriorities{255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    std::array<int, 10> sidePriorities{255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    int savePosition = 0;
    int viewTopLeft = 0;
    int defaultSymbol = 63000;         // written from version 207 on
    int stepTrim = 1;                  // from 208 on
    std::array<int, 8> drawSequence{0, 1, 2, 3, 4, 5, 6, 7};   // from 211 on
    std::array<int, 7> options{1, 0, 1, 0, 1, 0, 1};           // from 215 on
    // The end marks, so that a test can spoil one: 0 header, 1 locations, 2 texts, 3 sides,
    // 4 line types, 5 attributes, 6 sheets, 7 lines, 8 trailer 2, 9 trailer 3.
    std::array<int, 10> marks{254, 254, 254, 254, 254, 254, 254, 254, 254, 254};
    // Bytes put between a section and its end mark (the reader then skips them).
    std::array<QByteArray, 10> junk{};
    int formatMark = 253;

    QByteArray Build() const
    {
        Bytes b;
        b.B(formatMark).B(version / 256).B(version % 256).S(terrainSet).B(mapKind).N(cols).N(rows);
        Mark(b, 0);
        for (int i = 0; i < cols * rows; ++i) {
            const Location l = i < static_cast<int>(locations.size()) ? locations[static_cast<std::size_t>(i)] : Location{};
            b.N(l.primary).N(l.secondary).N(l.elevation).B(l.flag);
        }
        Mark(b, 1);
        b.N(static_cast<int>(texts.size()));
        for (const Text& t : texts) {
            b.N(t.location).N(t.reference);
            Name25(b, t.text.toLatin1());
            b.B(t.colour);
            for (int v : t.sizes) b.B(v);
            for (int v : t.anchors) b.B(v);
            b.B(t.style);
        }
        Mark(b, 2);
        b.N(static_cast<int>(sides.size()));
        for (const Side& s : sides) b.N(s.location).B(s.type).B(s.bits);
        Mark(b, 3);
        b.B(static_cast<int>(lineTypes.size()));
        for (const LineType& t : lineTypes) {
            b.B(t.colourIndex);
            for (int w : t.widths) b.B(w);
            Name25(b, t.name);
            b.B(t.style);
        }
        Mark(b, 4);
        b.N(static_cast<int>(attributes.size()));
        for (const Attribute& a : attributes) b.N(a.location).N(a.symbol);
        Mark(b, 5);
        b.N(static_cast<int>(sheets.size()));
        for (const Sheet& s : sheets) {
            b.N(s.firstCol).N(s.firstRow).N(s.lastCol).N(s.lastRow);
            QByteArray name = s.name.left(10);
            name.append(QByteArray(10 - name.size(), '\0'));
            b.b.append(name);
            b.B(s.options).B(s.spare1).B(s.spare2).B(s.rowLabel).B(s.colLabel);
        }
        Mark(b, 6);
        b.N(static_cast<int>(lines.size()));
        for (const Line& l : lines) b.N(l.location).B(l.type).B(l.maskA).B(l.maskB);
        Mark(b, 7);
        b.B(mapFileFlag);
        for (int v : linePriorities) b.B(v);
        for (int v : sidePriorities) b.B(v);
        b.B(0).B(savePosition).N(viewTopLeft).N(0).B(0);
        b.B(marks[8]).B(0);
        b.B(0).B(marks[9]);
        if (marks[9] == 254)
            for (const Sheet& s : sheets) b.I(s.firstRowValue).I(s.firstColValue);
        if (version >= 207) b.B(0).N(defaultSymbol);
        if (version >= 208) b.B(0).B(stepTrim);
        if (version >= 211) {
            b.B(0);
            for (int v : drawSequence) b.B(v);
            b.N(0).B(0);
        }
        if (version >= 215)
            for (int v : options) b.B(v);
        return b.b;
    }

private:
    void Mark(Bytes& b, int i) const
    {
        b.b.append(junk[static_cast<std::size_t>(i)]);
        b.B(marks[static_cast<std::size_t>(i)]);
    }
    static void Name25(Bytes& b, const QByteArray& name)
    {
        b.b.append(name.left(25));
        if (name.size() < 25) b.B(0);
    }
};

// A base-map list entry.
struct BaseMap {
    QString name;
    std::array<std::uint32_t, 3> x{0, 0, 0};
    std::array<std::uint32_t, 3> y{0, 0, 0};
};

// The ".SML": u16 n, then the entries given (n or n + 1 of them).
inline QByteArray BaseMapList(int n, const std::vector<BaseMap>& entries)
{
    Bytes b;
    b.N(n);
    auto b4 = [&](std::uint32_t v) {
        b.B(int(v / 15625000u)).B(int(v / 62500u % 250u)).B(int(v / 250u % 250u)).B(int(v % 250u));
    };
    for (const BaseMap& e : entries) {
        b.S(e.name);
        for (int i = 0; i < 3; ++i) {
            b4(e.x[static_cast<std::size_t>(i)]);
            b4(e.y[static_cast<std::size_t>(i)]);
        }
    }
    return b.b;
}

struct SetSymbol {
    QByteArray name;                           // at most 25 bytes on file
    int flag = 1;
    // Per level: Left, Top, Right, Bottom.
    std::array<std::array<std::int32_t, 4>, 3> cells{};
    int spare = 0;
    std::vector<std::pair<int, int>> views;    // from version 254 on
};

// A legacy symbol set.
struct Set {
    int firstByte = 253;        // V as the first byte
    int version254 = 301;       // the b250 that replaces V when the first byte is 254 or more
    int gridKind = 1, hexShaped = 1, option = 0;
    std::vector<QString> terrainViews, unitViews;
    std::vector<SetSymbol> terrain, unit;
    int thirdCount = 0;
    std::vector<std::int32_t> terrainOrder, unitOrder;   // written from 301 on
    std::int32_t terrainMark = 64000, unitMark = 64000;

    int Version() const { return firstByte >= 254 ? version254 : firstByte; }

    QByteArray Build() const
    {
        Bytes b;
        b.B(firstByte);
        if (firstByte < 250) return b.b;
        b.B(gridKind).B(hexShaped).B(option);
        if (firstByte >= 254) b.B(3).N(version254);
        const int v = Version();
        Section(b, static_cast<int>(terrain.size()), v >= 254, terrainViews);
        Section(b, static_cast<int>(unit.size()), v >= 254, unitViews);
        Section(b, thirdCount, false, {});
        for (const SetSymbol& s : terrain) Symbol(b, s, v);
        for (const SetSymbol& s : unit) Symbol(b, s, v);
        if (v >= 301) {
            Order(b, terrainOrder, terrainMark);
            Order(b, unitOrder, unitMark);
        }
        return b.b;
    }

private:
    static void Section(Bytes& b, int count, bool names, const std::vector<QString>& views)
    {
        b.N(count);
        for (int i = 0; i < 6; ++i) b.I(0);
        if (names) {
            b.N(static_cast<int>(views.size()));
            for (const QString& n : views) b.S(n);
        }
    }
    static void Symbol(Bytes& b, const SetSymbol& s, int v)
    {
        b.b.append(s.name.left(25));
        if (s.name.size() < 25) b.B(0);
        if (v == 250 || v == 251 || v == 253) b.B(s.flag);
        else b.N(s.flag);
        for (const auto& c : s.cells)
            for (std::int32_t x : c) b.I(x);
        if (v >= 254) {
            b.N(s.spare).N(static_cast<int>(s.views.size()));
            for (const auto& [first, second] : s.views) {
                b.N(first);
                if (v >= 302) b.N(second);
            }
        }
    }
    static void Order(Bytes& b, const std::vector<std::int32_t>& order, std::int32_t mark)
    {
        b.I(static_cast<std::int32_t>(order.size()));
        for (std::int32_t x : order) b.I(x);
        b.I(mark);
    }
};

// A small set: terrain symbols "Open" and "Desert" in cells of 20, 40 and 80 pixels, one unit
// symbol "Tank" of 10, 20 and 30, version 254 with b250 302 (view names and views).
inline Set SmallSet()
{
    Set set;
    set.firstByte = 254;
    set.version254 = 302;
    set.terrainViews = {"Summer"};
    const int cells[] = {20, 40, 80};
    const char* names[] = {"Open", "Desert"};
    for (int i = 0; i < 2; ++i) {
        SetSymbol s;
        s.name = names[i];
        for (int z = 0; z < 3; ++z) s.cells[static_cast<std::size_t>(z)] = {i * cells[z], 0, i * cells[z] + cells[z] - 1, cells[z] - 1};
        set.terrain.push_back(s);
    }
    SetSymbol tank;
    tank.name = "Tank";
    const int units[] = {10, 20, 30};
    for (int z = 0; z < 3; ++z) tank.cells[static_cast<std::size_t>(z)] = {0, 0, units[z] - 1, units[z] - 1};
    tank.views = {{0, 3}};
    set.unit.push_back(tank);
    set.terrainOrder = {1, 0};
    set.unitOrder = {0};
    return set;
}

// The set file and its six sheets ("-t" and "-u" 1..3 ".BMP") beside it; the cells are painted in
// plain colours (a black corner in each terrain cell).
inline bool WriteSmallSet(const QString& setPath)
{
    const Set set = SmallSet();
    QByteArray bytes = set.Build();
    {
        QFile f(setPath);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) return false;
    }
    const QString stem = setPath.left(setPath.lastIndexOf('.'));
    const int cells[] = {20, 40, 80};
    const int units[] = {10, 20, 30};
    for (int z = 0; z < 3; ++z) {
        TBitmap t(2 * cells[z], cells[z]);
        t.Canvas()->Brush.Color = 0x00A0C0;
        t.Canvas()->FillRect(Rect(0, 0, cells[z], cells[z]));
        t.Canvas()->Brush.Color = 0x40C0E0;
        t.Canvas()->FillRect(Rect(cells[z], 0, 2 * cells[z], cells[z]));
        t.Canvas()->SetPixel(0, 0, 0);
        if (!t.SaveToFile(stem + QString("-t%1.BMP").arg(z + 1))) return false;
        TBitmap u(units[z], units[z]);
        u.Canvas()->Brush.Color = 0x2020C0;
        u.Canvas()->FillRect(Rect(0, 0, units[z], units[z]));
        if (!u.SaveToFile(stem + QString("-u%1.BMP").arg(z + 1))) return false;
    }
    return true;
}

}  // namespace LegacyFiles
