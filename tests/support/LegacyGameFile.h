// Writes older-edition game files (".ops") in tests, field by field as their byte tables give
// them. Each section is kept apart, so a test can damage one end byte or cut the file anywhere.
#pragma once

#include "ByteBuilder.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

namespace LegacyGameFile {

// One class record: symbol as a base-250 number, the name in 25 bytes, then 8 rows of 4
// single-byte values and 8 type bytes, then owner and last as single bytes around second as a
// base-250 number.
struct Class {
    int symbol = 1;
    QString name = QStringLiteral("Infantry");
    std::array<std::array<int, 4>, 8> values{};
    std::array<int, 8> types{};
    int owner = 0;
    int second = 0;
    int last = 0;
};
// One unit record, written with the name first and the class index as a base-250 number; hidden,
// flags and facing go out as single bytes.
struct Unit {
    QString name = QStringLiteral("Unit");
    int unitClass = 0;
    std::array<std::array<int, 4>, 8> values{};
    std::array<int, 8> types{};
    int hidden = 0;
    int number = 0;
    int location = 0;
    int flags = 0;
    int facing = 0;
};
// One player record; the 20 password values are single bytes and the picture name takes up to 50
// bytes.
struct Player {
    QString name = QStringLiteral("Red");
    std::array<int, 20> password{};
    int value = 0;
    int number = 0;
    int hidden = 0;
    QString picture;
    int range = 4;
    int flags = 0;
    int delay = 0;
};
// The controller is not part of the pool record in section 8; it is written alone in section 21.
struct Pool {
    QString name = QStringLiteral("Reserve");
    int type = 1;
    int valueA = 0;
    int controller = 0;   // section 21
};
struct Stack {
    int symbol = 5;
    int unitClass = 0;
    int player = 0;
};
struct Facing {
    QString name = QStringLiteral("Arrows");
    int display = 1;
    int mask = 2;
    std::array<int, 3> sizes{1, 2, 3};
};

// Bytes up to a 0 byte, at most n; a name of exactly n bytes has no 0 byte.
inline void Name(Bytes& b, const QString& s, int n)
{
    const QByteArray t = s.toLatin1().left(n);
    b.b.append(t);
    if (t.size() < n) b.B(0);
}
// A four-digit base-250 number, highest digit first (15625000 is 250 cubed). For example, 300
// gives 0, 0, 1, 50.
inline void U32(Bytes& b, qint64 v) { b.B(int(v / 15625000)).B(int(v / 62500 % 250)).B(int(v / 250 % 250)).B(int(v % 250)); }

// Section indices for `badEnd` and `sectionStart`: 0 the header, 1 to 26 the sections.
struct Game {
    int mark = 253;
    int versionHi = 2, versionLo = 9;
    QString mapName = QStringLiteral("old.map");
    int turn = 0;
    std::vector<Class> classes{Class{}};
    std::array<QString, 8> valueNames{QStringLiteral("Attack"), QStringLiteral("Defence")};
    std::vector<Unit> units{Unit{}};
    std::vector<Player> players{Player{}};
    std::vector<int> history{1, 2, 3};
    std::vector<Pool> pools;
    std::vector<Stack> stacks;
    std::vector<Facing> facings{Facing{}};
    std::vector<std::array<int, 2>> flips;
    std::array<int, 4> dice{1, 6, 2, 0};
    std::vector<QString> turnNames{QStringLiteral("Set up")};
    bool optional = true;          // write section 17 onward
    int sign = 1, magnitude = 3;
    QString optionText = QStringLiteral("opt");
    std::vector<std::array<int, 5>> tec{{1, 0, 2, 40, 50}};
    QString cardSet;
    int optionFlag = 1, secondFlag = 0;
    QString infoPages;
    std::vector<std::vector<int>> alliances;   // per row: switch, then n values
    int badEnd = -1;               // this section's end byte is written as 0

    // For example, 2 and 9 give 209, which selects the wider history count and the extra bytes of
    // sections 17 and 27.
    int Version() const { return versionHi * 100 + versionLo; }
    // With the default badEnd of -1 no section matches, so every end byte is 254.
    int End(int section) const { return section == badEnd ? 0 : 254; }

    // The whole file; `starts` receives the offset where each section begins.
    QByteArray Build(std::vector<int>* starts = nullptr) const
    {
        Bytes b;
        // The offset is taken before the section's bytes, so with starts, index 0 is the header
        // and index i is section i.
        auto start = [&] { if (starts) starts->push_back(int(b.b.size())); };
        start();
        b.B(mark).B(versionHi).B(versionLo).S(mapName).B(End(0));
        start();
        b.N(turn).B(End(1));
        start();
        b.N(int(classes.size()));
        for (const Class& c : classes) {
            b.N(c.symbol);
            Name(b, c.name, 25);
            for (const auto& row : c.values)
                for (int v : row) b.B(v);
            for (int v : c.types) b.B(v);
            b.B(c.owner).N(c.second).B(c.last);
        }
        b.B(End(2));
        start();
        for (const QString& n : valueNames) Name(b, n, 15);
        b.B(End(3));
        start();
        b.N(int(units.size()));
        for (const Unit& u : units) {
            Name(b, u.name, 25);
            b.N(u.unitClass);
            for (const auto& row : u.values)
                for (int v : row) b.B(v);
            for (int v : u.types) b.B(v);
            b.B(u.hidden).N(u.number).N(u.location).B(u.flags).B(u.facing);
        }
        b.B(End(4));
        start();
        for (int r = 0; r < 8; ++r) b.B(r + 1).B(0);
        b.B(End(5));
        start();
        b.N(int(players.size()));
        for (const Player& p : players) {
            Name(b, p.name, 25);
            for (int v : p.password) b.B(v);
            b.B(p.value).N(p.number).N(p.hidden);
            Name(b, p.picture, 50);
            b.B(p.range).B(p.flags).B(p.delay);
        }
        b.B(End(6));
        start();
        // Before 2.04 the count is two base-250 digits; from 2.04 on it is four digits.
        if (Version() < 204) b.N(int(history.size()));
        else U32(b, qint64(history.size()));
        for (int v : history) b.B(v);
        b.B(End(7));
        start();
        b.N(int(pools.size()));
        for (const Pool& p : pools) {
            Name(b, p.name, 25);
            b.B(p.type).N(p.valueA).N(0);
        }
        b.B(End(8));
        start();
        b.N(int(stacks.size()));
        for (const Stack& s : stacks) b.N(s.symbol).N(s.unitClass).B(0).B(0).B(0).N(s.player);
        b.B(End(9));
        start();
        b.B(0).B(0).B(0).B(0).B(End(10));
        start();
        b.B(int(facings.size()));
        for (const Facing& f : facings) {
            Name(b, f.name, 25);
            b.B(f.display).B(f.mask).B(7).B(7).B(f.sizes[0]).B(f.sizes[1]).B(f.sizes[2]);
        }
        b.B(End(11));
        start();
        // Each base-250 number here (300) is two bytes, so the section is 8 bytes before its end
        // byte.
        b.B(0).B(0).B(0).B(1).N(300).B(2).B(End(12));
        start();
        b.B(0).N(int(flips.size()));
        for (const auto& f : flips) b.N(f[0]).N(f[1]);
        b.B(End(13));
        start();
        // Six fixed records of one index byte, a base-250 multiple of ten and five bytes.
        for (int i = 0; i < 6; ++i) b.B(i).N(i * 10).B(1).B(2).B(3).B(4).B(5);
        b.B(End(14));
        start();
        b.B(dice[0]).B(dice[1]).B(dice[2]).B(dice[3]).B(End(15));
        start();
        b.N(int(turnNames.size()));
        for (const QString& t : turnNames) Name(b, t, 50);
        b.B(End(16));
        // Without the optional part the file stops after section 16, and starts holds 17 offsets.
        if (!optional) return b.b;

        // Section 17 has no end byte; section 18 follows it directly.
        start();   // 17
        b.B(sign).B(magnitude).N(7).I(8).I(70000).I(10).I(11).B(12).N(13);
        Name(b, optionText, 20);
        b.B(14).N(15);
        if (Version() >= 208) {
            b.N(16);
            for (int i = 0; i < 10; ++i) b.B(i);
        }
        start();   // 18
        b.N(int(tec.size()));
        for (const auto& t : tec) b.N(t[0]).N(t[1]).N(t[2]).N(t[3]).N(t[4]).B(9).B(8).B(7);
        b.B(End(18));
        start();
        b.B(4).B(5).B(End(19));
        start();
        b.b.append(cardSet.toLatin1());
        // The card-set section always ends with 254, whatever badEnd is.
        b.B(254);
        start();
        // With no pools, section 21 writes nothing, not even its end byte, so its start equals
        // that of section 22.
        for (const Pool& p : pools) b.B(p.controller);
        if (!pools.empty()) b.B(End(21));
        start();
        b.B(optionFlag).B(End(22));
        start();
        b.B(secondFlag).B(End(23));
        start();
        b.b.append(infoPages.toLatin1());
        b.B(End(24));
        start();
        b.N(1).N(2).B(End(25));
        start();
        b.N(int(alliances.size()));
        // Each row is written as given, one base-250 number per value, so the row lengths must
        // match what the reader expects.
        for (const auto& row : alliances)
            for (int v : row) b.N(v);
        b.B(End(26));
        // Section 27 has no end byte. From 2.08 on it gains one more zero byte, and from 2.09 on
        // another zero and six 7-byte records.
        start();   // 27
        for (int i = 0; i < 7; ++i) b.B(0);
        if (Version() >= 208) b.B(0);
        if (Version() >= 209) {
            b.B(0);
            for (int i = 0; i < 6; ++i) b.B(9).N(99).B(9).B(9).B(9).B(9).B(9);
        }
        return b.b;
    }
};

}  // namespace LegacyGameFile
