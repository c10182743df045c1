#include "game/Legacy_game.h"

#include "core/File_stuff.h"
#include "core/Layer_store.h"
#include "core/Legacy_map.h"
#include "core/Map_file.h"
#include "core/Reset_all.h"
#include "game/Game_file.h"
#include "game/Game_utilities.h"
#include "game/Legacy_conversions.h"
#include "game/Player_passwords.h"
#include "game/Record_room.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kEnd = 254;
constexpr int kFileMark = 253;
constexpr int kNameField = 2047;   // the map name and the card set name
constexpr int kOptionTextLimit = 19;

// Reads the older layout from memory. A read past the end gives 0 and marks the end as met, so
// the next end byte check fails.
struct OpsReader {
    const QByteArray& b;
    qsizetype pos = 0;
    bool eof = false;

    qsizetype Left() const { return b.size() - pos; }
    int Byte()
    {
        if (pos >= b.size()) {
            eof = true;
            return 0;
        }
        return static_cast<std::uint8_t>(b[pos++]);
    }
    void Skip(int n)
    {
        for (int i = 0; i < n; ++i) Byte();
    }
    int U16()
    {
        const int hi = Byte();
        return hi * 250 + Byte();
    }
    std::int64_t U32()
    {
        std::int64_t v = 0;
        for (int i = 0; i < 4; ++i) v = v * 250 + Byte();
        return v;
    }
    std::int64_t Be32()
    {
        std::int64_t v = 0;
        for (int i = 0; i < 4; ++i) v = v * 256 + Byte();
        return v;
    }
    // Bytes up to a 0 byte, at most n; a name of exactly n bytes has no 0 byte. A name cut by the
    // end of the file is what is left.
    QLatin1StringView NameBytes(int n)
    {
        const qsizetype avail = std::min<qsizetype>(n, Left());
        const char* p = b.constData() + pos;
        const char* zero = static_cast<const char*>(std::memchr(p, 0, static_cast<std::size_t>(avail)));
        if (zero) {
            pos += zero - p + 1;
            return QLatin1StringView(p, zero - p);
        }
        pos += avail;
        if (avail < n) eof = true;
        return QLatin1StringView(p, avail);
    }
    QString Name(int n) { return NameBytes(n).toString(); }
    bool End() { return Byte() == kEnd && !eof; }
    // True when `count` records of at least `size` bytes each can still be in the file.
    bool Fits(std::int64_t count, std::int64_t size) const { return count * size <= Left(); }
    // The check of the optional part: the last byte reached or the end met.
    bool AtEnd() const { return eof || pos >= b.size() - 1; }
};

bool Fail(QString& message, const char* text)
{
    message = QString::fromLatin1(text);
    return false;
}

void ReadStatus(OpsReader& r, std::vector<status_dots_struct>& status)
{
    status.assign(6, status_dots_struct{});
    for (status_dots_struct& d : status) {
        d.value = r.Byte();
        d.number = r.U16();
        d.valueA = r.Byte();
        d.valueB = r.Byte();
        for (int& v : d.further) v = r.Byte();
    }
}

int Capped(std::int64_t v) { return v >= 60000 ? -1 : static_cast<int>(v); }

// The class values (8 rows of 4 bytes) and the value types (8 bytes), as they lie in the file.
void ReadClassValues(OpsReader& r, std::uint8_t (&values)[8][4], std::uint8_t (&types)[8])
{
    if (r.Left() >= qsizetype(sizeof values + sizeof types)) {
        const char* p = r.b.constData() + r.pos;
        std::memcpy(values, p, sizeof values);
        std::memcpy(types, p + sizeof values, sizeof types);
        r.pos += qsizetype(sizeof values + sizeof types);
        return;
    }
    for (auto& row : values)
        for (std::uint8_t& v : row) v = static_cast<std::uint8_t>(r.Byte());
    for (std::uint8_t& v : types) v = static_cast<std::uint8_t>(r.Byte());
}

// Names read from the file, those of equal bytes made one shared string: a game's classes often
// share a name, and every unit of a class takes its name. A small table of the names seen last,
// by a hash of their bytes, each slot naming the record field that holds its name (the records
// lie in room reserved for them, so the field stays where it is while the table is used); a name
// not in it takes its slot. A name new to the table is the field's own string, so that no share
// is taken or given up for it.
class NameCache {
public:
    void Set(QString& field, QLatin1StringView bytes)
    {
        std::uint32_t h = 2166136261u;
        for (char c : bytes) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
        const QString*& slot = slots_[h % kSlots];
        if (slot && *slot == bytes) {
            field = *slot;
            return;
        }
        field = bytes.toString();
        slot = &field;
    }

private:
    static constexpr std::size_t kSlots = 64;
    const QString* slots_[kSlots] = {};
};

bool ReadMandatory(OpsReader& r, LegacyGame& g, QString& message)
{
    if (r.Byte() != kFileMark || r.eof) return Fail(message, "Error: QEL1 game files are not compatible with QEL3.");
    const int hi = r.Byte();
    g.version = hi * 100 + r.Byte();
    {
        QByteArray name;
        bool closed = false;
        while (!r.eof && name.size() <= kNameField) {
            const int c = r.Byte();
            if (r.eof) break;
            if (c == 0) {
                closed = true;
                break;
            }
            name.append(char(c));
        }
        if (!closed || name.size() > kNameField || !r.End()) return Fail(message, "Error: Qel2 Map Name incorrect.");
        g.mapName = QString::fromLatin1(name);
    }

    g.currentTurn = r.U16();
    if (!r.End()) return Fail(message, "Error: Game Turn.");

    const int classCount = r.U16();
    if (!r.Fits(classCount, 47)) return Fail(message, "Error: Reading Unit Classes.");
    // Each record is made and filled in one pass (the objects of a large game do not fit in the
    // processor's caches twice).
    g.classes.reserve(static_cast<std::size_t>(classCount));
    NameCache names;
    for (int i = 0; i < classCount; ++i) {
        FetchRoomAhead(g.classes);
        qel2_unit_class_struct& c = g.classes.emplace_back();
        c.symbol = std::min(r.U16(), 30001);
        names.Set(c.name, r.NameBytes(25));
        ReadClassValues(r, c.classValues, c.valueTypes);
        c.owner = static_cast<std::uint8_t>(r.Byte());
        c.secondNumber = r.U16();
        c.lastValue = static_cast<std::uint8_t>(r.Byte());
    }
    if (!r.End()) return Fail(message, "Error: Reading Unit Classes.");

    for (auto& row : g.classValueNames) {
        const QByteArray name = r.Name(15).toLatin1();
        std::fill(std::begin(row), std::end(row), std::uint8_t{0});
        std::copy(name.begin(), name.end(), std::begin(row));
    }
    if (!r.End()) return Fail(message, "Error: Class Vals.");

    const int unitCount = r.U16();
    if (!r.Fits(unitCount, 50)) return Fail(message, "Error: Units.");
    // Room for the template the conversion makes per class, so that the objects are not moved
    // again when those are appended.
    g.objects.reserve(static_cast<std::size_t>(unitCount) + g.classes.size());
    for (int i = 0; i < unitCount; ++i) {
        FetchRoomAhead(g.objects);
        units_struct& o = g.objects.emplace_back();
        // The name is the class's when the unit has one.
        const QLatin1StringView name = r.NameBytes(25);
        o.legacyClass = r.U16();
        ReadClassValues(r, o.legacyValues, o.legacyFlags);
        o.hiddenSymbol = r.Byte();
        o.hiddenSymbolSet = 0;
        o.legacyNumber = r.U16();
        o.location = r.U16();
        o.legacyCode = r.Byte();
        o.facing = r.Byte();
        o.kind = o.legacyFlags[0] == 10 ? ObjectCard : ObjectUnit;
        o.templateIndex = -1;
        if (o.legacyClass >= 0 && o.legacyClass < classCount) {
            const qel2_unit_class_struct& c = g.classes[static_cast<std::size_t>(o.legacyClass)];
            o.typeName = c.name;
            o.symbol = c.symbol;
            o.symbolSet = 0;
            o.owner = c.owner;
        } else {
            names.Set(o.typeName, name);
        }
    }
    if (!r.End()) return Fail(message, "Error: Units.");

    for (auto& row : g.gameUnitValues) {
        std::fill(std::begin(row), std::end(row), 0);
        for (int i = 0; i < 15; ++i) {
            row[i] = r.Byte();
            if (row[i] == 0) break;
        }
    }
    if (!r.End()) return Fail(message, "Error: Game Unit Values.");

    const int playerCount = r.U16();
    if (!r.Fits(playerCount, 30)) return Fail(message, "Error: Player Defs.");
    g.players.resize(static_cast<std::size_t>(playerCount));
    g.passwordBytes.resize(static_cast<std::size_t>(playerCount));
    for (int i = 0; i < playerCount; ++i) {
        players_struct& p = g.players[static_cast<std::size_t>(i)];
        p.name = r.Name(25);
        for (std::uint8_t& c : g.passwordBytes[static_cast<std::size_t>(i)]) c = static_cast<std::uint8_t>(r.Byte());
        p.legacyValueA = r.Byte();
        p.legacyValueB = r.U16();
        p.hiddenPieceSymbol = r.U16();
        p.hiddenPieceSymbolSet = 0;
        p.picture = r.Name(50);
        p.searchShort = p.searchLong = r.Byte();
        const int flags = r.Byte();
        p.useHiddenPieces = (flags & 1) ? 1 : 0;
        p.legacyValueC = (flags & 2) ? 1 : 0;   // hide pools
        p.overrideHiddenSymbols = (flags & 4) ? 1 : 0;
        p.gameMaster = (flags & 8) ? 1 : 0;
        p.replayDelay = r.Byte();
        p.stackDisplayMode.assign(3, 1);
        p.stackMaxCount.assign(3, 3);
    }
    if (!r.End()) return Fail(message, "Error: Player Defs.");

    const std::int64_t historyCount = g.version < 204 ? r.U16() : r.U32();
    if (!r.Fits(historyCount, 1)) return Fail(message, "Error: History.");
    g.history.resize(static_cast<std::size_t>(historyCount));
    for (int& v : g.history) v = r.Byte();
    if (!r.End()) return Fail(message, "Error: History.");

    const int poolCount = r.U16();
    if (!r.Fits(poolCount, 6)) return Fail(message, "Error: Force Pools.");
    g.pools.resize(static_cast<std::size_t>(poolCount));
    for (force_pool_struct& p : g.pools) {
        p.name = r.Name(25);
        p.type = r.Byte();
        p.valueA = r.U16();
        r.U16();
        p.icon = QStringLiteral("forcepool.bmp");
    }
    if (!r.End()) return Fail(message, "Error: Force Pools.");

    const int stackCount = r.U16();
    if (!r.Fits(stackCount, 9)) return Fail(message, "QEL2 Conversion Error: Stacks.");
    g.stacks.resize(static_cast<std::size_t>(stackCount));
    for (force_stack_struct& s : g.stacks) {
        s.symbol = r.U16();
        if (s.symbol >= 30000) s.symbol = -1;
        s.unitClass = r.U16();
        s.values = {r.Byte(), r.Byte(), r.Byte()};
        s.player = r.U16();
    }
    if (!r.End()) return Fail(message, "QEL2 Conversion Error: Stacks.");

    r.Skip(4);
    if (!r.End()) return Fail(message, "Display Settings");

    const int facingCount = r.Byte();
    if (!r.Fits(facingCount, 8)) return Fail(message, "Facing Sets");
    g.facings.resize(static_cast<std::size_t>(facingCount));
    for (facing_set_struct& f : g.facings) {
        f.name = r.Name(25);
        f.mode = r.Byte();
        f.flags = r.Byte();
        r.Skip(2);
        f.fillColour = 65535;
        f.penColour = 255;
        f.sizes = {r.Byte(), r.Byte(), r.Byte()};
    }
    if (!r.End()) return Fail(message, "Facing Sets");

    r.Skip(3);
    g.sound[0] = r.Byte();
    g.sound[1] = r.U16();
    g.sound[2] = r.Byte();
    if (!r.End()) return Fail(message, "Sound Setting");

    r.Skip(1);
    const int flipCount = r.U16();
    if (!r.Fits(flipCount, 4)) return Fail(message, "Auto Flip Definitions");
    g.autoFlips.resize(static_cast<std::size_t>(flipCount));
    for (auto_flip_struct& a : g.autoFlips) {
        a.firstClass = r.U16();
        a.secondClass = r.U16();
    }
    if (!r.End()) return Fail(message, "Auto Flip Definitions");

    ReadStatus(r, g.status);
    if (!r.End()) return Fail(message, "Error: Status Display");

    for (int& v : g.dice) v = r.Byte();
    if (!r.End()) return Fail(message, "Error: Dice Definition");

    const int turnCount = r.U16();
    if (!r.Fits(turnCount, 1)) return Fail(message, "Error: Turn Names");
    g.turnNames.resize(static_cast<std::size_t>(turnCount));
    for (turn_names_struct& t : g.turnNames) t.name = r.Name(50);
    if (!r.End()) return Fail(message, "Error: Turn Names");
    return true;
}

// The optional part; true when it stopped in order (at one of its checks or after the tail).
bool ReadOptional(OpsReader& r, LegacyGame& g, QString& message)
{
    const int sign = r.Byte();
    if (r.AtEnd()) return true;

    legacy_settings_struct& o = g.options;
    const int magnitude = r.Byte();
    o.flag = sign != 0 ? magnitude : -magnitude;
    o.values[0] = r.U16();
    o.values[1] = Capped(r.Be32());
    o.values[2] = Capped(r.Be32());
    o.values[3] = static_cast<int>(std::min<std::int64_t>(r.Be32(), INT32_MAX));
    o.values[4] = Capped(r.Be32());
    o.byteValueA = r.Byte();
    o.valueB = r.U16();
    o.text = r.Name(20).left(kOptionTextLimit);
    o.byteValueC = r.Byte();
    o.valuesD[0] = r.U16();
    if (g.version >= 208) {
        o.valuesD[1] = r.U16();
        for (std::uint8_t& v : o.bytes) v = static_cast<std::uint8_t>(r.Byte());
    }

    const int tecCount = r.U16();
    if (!r.Fits(tecCount, 13)) return Fail(message, "Error: Terrain LOS Values");
    g.tecSymbols.assign(static_cast<std::size_t>(tecCount), los_ter_struct{});
    for (los_ter_struct& t : g.tecSymbols) {
        t.blockPoints = r.U16();
        t.carriedValue = r.U16();
        t.heightAgl = r.U16();
        t.spotPercent = r.U16();
        t.targetPercent = r.U16();
        t.red = static_cast<std::uint8_t>(r.Byte());
        t.green = static_cast<std::uint8_t>(r.Byte());
        t.blue = static_cast<std::uint8_t>(r.Byte());
    }
    if (!r.End()) return Fail(message, "Error: Terrain LOS Values");
    g.tecRead = true;

    g.cardValues[0] = r.Byte();
    g.cardValues[1] = r.Byte();
    if (!r.End()) return Fail(message, "Error: Card Vals");
    if (r.eof) {
        g.cardValues[0] = g.cardValues[1] = 0;
        return true;
    }

    {
        QByteArray name;
        bool closed = false;
        while (name.size() <= kNameField) {
            const int c = r.Byte();
            if (r.eof) break;
            if (c == kEnd) {
                closed = true;
                break;
            }
            name.append(char(c));
        }
        if (!closed) return true;   // cut: the game has no card set
        g.cardSetName = QString::fromLatin1(name);
    }
    if (r.AtEnd()) return true;

    if (!g.pools.empty()) {
        bool stopped = false;
        for (force_pool_struct& p : g.pools) {
            const int v = r.Byte();
            if (v == kEnd && !r.eof) {
                stopped = true;
                break;
            }
            p.controller = v > 201 ? 200 : v;
        }
        if (!stopped) {
            if (r.AtEnd()) return true;
            if (!r.End()) return Fail(message, "Error: LOS When Moving Flag");
        }
    }

    g.optionFlag = r.Byte();
    if (r.AtEnd()) return true;
    if (!r.End()) return Fail(message, "Error: LOS Movement Reveal");

    g.secondOptionFlag = r.Byte();
    if (r.AtEnd()) return true;
    if (!r.End()) return Fail(message, "Error: Combat Movement Reveal");

    {
        QByteArray name;
        int c = 0;
        while (name.size() <= kNameField) {
            c = r.Byte();
            if (r.eof || c == kEnd || c == 0) break;
            name.append(char(c));
        }
        if (r.eof || name.size() > kNameField) return Fail(message, "Error: InfoPage File");
        if (!name.isEmpty()) g.infoPageFile = QString::fromLatin1(name);
        if (c == 0) {
            if (r.AtEnd()) return true;
            if (!r.End()) return Fail(message, "Error: InfoPage File");
        } else if (r.AtEnd()) {
            return true;
        }
    }

    g.infoBox[0] = r.U16();
    g.infoBox[1] = r.U16();
    if (!r.End()) return Fail(message, "Error: Info Box Settings");
    if (r.AtEnd()) return true;

    const int n = r.U16();
    if (!r.Fits(n, 2 + 2 * static_cast<std::int64_t>(n))) return Fail(message, "Error: Alliances");
    g.alliances.assign(static_cast<std::size_t>(n), alliance_struct{});
    for (alliance_struct& row : g.alliances) {
        int on = r.U16();
        if (on >= n) on = 0;
        for (int j = 0; j < n; ++j)
            if (r.U16() != 0 && on != 0) row.allies.push_back(j);
    }
    if (!r.End()) return Fail(message, "Error: Alliances");
    g.alliancesRead = true;

    r.Skip(7);
    if (g.version >= 208) r.Skip(1);
    if (g.version >= 209) {
        r.Skip(1);
        ReadStatus(r, g.status);
    }
    return true;
}

}  // namespace

bool ReadLegacyGame(const QByteArray& bytes, LegacyGame& game, QString& message)
{
    OpsReader r{bytes};
    game = LegacyGame{};
    message.clear();
    if (!ReadMandatory(r, game, message) || !ReadOptional(r, game, message)) return false;
    // A last player without a name is a left-over slot of the older edition.
    if (!game.players.empty() && game.players.back().name.isEmpty()) {
        game.players.pop_back();
        game.passwordBytes.pop_back();
    }
    return true;
}

void MakeAlliancesSymmetric(std::vector<alliance_struct>& alliances)
{
    for (std::size_t i = 0; i < alliances.size(); ++i) {
        for (std::size_t k = 0; k < alliances[i].allies.size(); ++k) {
            const int j = alliances[i].allies[k];
            if (j < 0 || static_cast<std::size_t>(j) >= alliances.size()) continue;
            std::vector<int>& other = alliances[static_cast<std::size_t>(j)].allies;
            if (std::find(other.begin(), other.end(), static_cast<int>(i)) == other.end())
                other.push_back(static_cast<int>(i));
        }
    }
}

// ---- the import ----------------------------------------------------------------------------------

namespace {

void ErrorBox(const QString& text) { Dialogs::MessageBox(QStringLiteral("Error"), text); }
void PlainBox(const QString& text) { Dialogs::MessageBox(QString(), text); }

// What an import writes besides the sets: the map under its own name beside the legacy map, the
// game under the ".ops"'s name.
QString ImportedMapPath(const LegacyImport& import) { return ChangeFileExt(import.mapPath, QStringLiteral(".qm3")); }
QString ImportedGamePath(const LegacyImport& import) { return ChangeFileExt(import.path, QStringLiteral(".gme")); }

// Both outputs checked before anything is converted or written: a map or game file that cannot be
// replaced (marked read-only, a link to one, a folder of that name) refuses the import with its
// writer's message.
bool ImportOutputsMayBeWritten(const LegacyImport& import)
{
    if (!MayWriteFile(ToLocalPath(ImportedGamePath(import)))) {
        ErrorBox(QStringLiteral("Error: Could not open the game file for write."));
        return false;
    }
    const QString map = ImportedMapPath(import);
    if (!MayWriteFile(ToLocalPath(map))) {
        ErrorBox(QStringLiteral("Could not save map file: ") + map);
        return false;
    }
    return true;
}

}  // namespace

void InstallLegacyGame(LegacyGame& g)
{
    GameData.CurrentTurn = g.currentTurn;
    std::copy(&g.classValueNames[0][0], &g.classValueNames[0][0] + 8 * 16, &GameData.ClassValueNames[0][0]);
    UnitClasses = std::move(g.classes);
    GameObjects = std::move(g.objects);
    PlayerList = std::move(g.players);
    GameData.GameHistory = std::move(g.history);
    GameData.ForcePoolList = std::move(g.pools);
    LegacyStacks = std::move(g.stacks);
    GameData.FacingSets = std::move(g.facings);
    GameData.AutoFlipDefs = std::move(g.autoFlips);
    GameData.StatusDisplay = std::move(g.status);
    GameData.TurnNames = std::move(g.turnNames);
    LegacySettings = std::move(g.options);
    if (g.tecRead) TecSymbols = std::move(g.tecSymbols);
    GameData.InfoPageFile = PlainFileName(g.infoPageFile);
    GameData.LegacyHeader[0] = g.version;
    GameData.LegacyOptionA = g.dice[0];
    GameData.LegacyOptionC = g.dice[1];
    GameData.LegacyOptionD = g.dice[2];
    GameData.LegacyOptionE = g.dice[3];
    GameData.LegacyOptionB = g.optionFlag;

    // Alliances: entries naming no player or the player himself go; one list per player.
    std::vector<alliance_struct>& a = GameData.AllianceLists;
    a = std::move(g.alliances);
    a.resize(PlayerList.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::vector<int>& allies = a[i].allies;
        allies.erase(std::remove_if(allies.begin(), allies.end(),
                                    [i](int j) { return !IsValidPlayer(j) || j == static_cast<int>(i); }),
                     allies.end());
    }
    MakeAlliancesSymmetric(a);
}

bool ReadLegacyImport(const QString& path, LegacyImport& import)
{
    QFile file(ToLocalPath(path));
    if (!file.open(QIODevice::ReadOnly)) {
        ErrorBox(QStringLiteral("Error: Could not open QEL2 game file for reading."));
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QString message;
    if (!ReadLegacyGame(bytes, import.game, message)) {
        ErrorBox(message);
        return false;
    }
    LegacyGame& game = import.game;
    game.cardSetName = PlainFileName(game.cardSetName);
    game.infoPageFile = PlainFileName(game.infoPageFile);

    const QString folder = ExtractFilePath(path);
    const QString mapName = ChangeFileExt(PlainFileName(game.mapName), QStringLiteral(".map"));
    QString mapPath = folder + mapName;
    if (mapName.isEmpty() || !LocalFileExists(mapPath)) {
        const QString found = mapName.isEmpty() ? QString() : FindFileInFolders(mapName);
        if (found.isEmpty()) {
            PlainBox(QStringLiteral("Could not locate map ") + mapName);
            return false;
        }
        mapPath = found;
    }
    import.path = path;
    import.mapPath = mapPath;
    return ImportOutputsMayBeWritten(import);
}

std::vector<int> LegacyPlayersWithPasswords(const LegacyGame& game)
{
    std::vector<int> players;
    for (std::size_t i = 0; i < game.passwordBytes.size() && i < game.players.size(); ++i) {
        const auto& bytes = game.passwordBytes[i];
        if (std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; }))
            players.push_back(static_cast<int>(i));
    }
    return players;
}

void SetLegacyPasswords(LegacyGame& game, const std::vector<int>& players, const QStringList& typed)
{
    for (std::size_t k = 0; k < players.size(); ++k) {
        const int i = players[k];
        if (i < 0 || static_cast<std::size_t>(i) >= game.players.size()) continue;
        const QString text = static_cast<qsizetype>(k) < typed.size() ? typed[static_cast<qsizetype>(k)] : QString();
        game.players[static_cast<std::size_t>(i)].password = StoredPasswordOf(text);
    }
}

bool InstallLegacyImport(LegacyImport& import)
{
    const QString path = import.path;
    const QString folder = ExtractFilePath(path);
    const QString cardSet = import.game.cardSetName;
    if (!ImportOutputsMayBeWritten(import)) return false;
    // Everything the import writes (the converted sets, the map, the game, the backups of earlier
    // files of those names) is put in place together once all of it is written: a refused import,
    // or a disk that fills on the way, leaves every file as it was.
    SafeFileGroup outputs;
    InstallLegacyGame(import.game);
    MapFileName = import.mapPath;
    if (LoadLegacyMap() != 1) return false;
    ConvertLegacyMapToLayers();
    const QString setName = TerrainSetFileName;
    QString legacySet;
    // The conversion is told of once the converted set is written with the rest.
    const int sets = OpenMapSymbolSets(setName, 1, 0, &legacySet);
    if (sets != 1) {
        // A set that was found but could not be read or written has said so already.
        if (sets < 0) PlainBox(QStringLiteral("Could not locate symbol set ") + setName);
        return false;
    }
    // The map keeps the line types it brought; one that brought none takes its set's.
    SeedLineDefinitions();

    // What moves into the auto-preserve folder once the new files are written.
    QStringList preserve{path, import.mapPath};
    ImportLegacyCards(cardSet, folder, preserve);
    ImportLegacyInfoPages(folder, preserve);
    ConvertLegacyGameData();
    // One facing set per player, each with a size per zoom level of the map.
    EnsureFacingSets();
    const std::size_t levels = static_cast<std::size_t>(std::max(GetZoomLevelCount(TerrainSetKind), 0));
    for (facing_set_struct& f : GameData.FacingSets)
        if (levels > 0) f.sizes.resize(levels, f.sizes.empty() ? 0 : f.sizes.back());
    for (units_struct& o : GameObjects)
        if (o.location >= 0 && o.location >= MapData.MapCols * MapData.MapRows) o.location = -1;

    // The map keeps its own name, beside the map file read; the game takes the ".ops"'s.
    const QString mapOut = ImportedMapPath(import);
    const QString gameOut = ImportedGamePath(import);
    import.mapWritten = mapOut;
    import.backups.clear();
    // A file of either name (an earlier conversion, maybe edited since) is kept as ".bak" (the
    // whole name kept before it, so that the map's and the game's backups do not take each other's
    // place) when the new one is put in place. Through a symbolic link the file it names is kept
    // beside itself and the link stays.
    QStringList earlier;
    for (const QString& file : {mapOut, gameOut}) {
        const QString target = ResolveWriteTarget(ToLocalPath(file));
        outputs.KeepOldFile(target, QStringLiteral(".bak"), false);
        if (!target.isEmpty() && LocalFileExists(target)) earlier.append(target + QStringLiteral(".bak"));
    }
    MapFileName = mapOut;
    if (WriteMapFile(mapOut) < 1) return false;
    MapData.MapLoaded = 1;
    MapData.MapHexCount = MapData.MapCols * MapData.MapRows;
    GameData.GameFileName = gameOut;
    if (GameData.CurrentTurn > 0) ResetReplay();
    if (!SaveGameFile(gameOut, false)) return false;
    if (!outputs.Commit()) {
        ErrorBox(outputs.Restored()
                     ? QStringLiteral("Error: The imported game could not be put in place; every file was kept as it was.")
                     : QStringLiteral("Error: The imported game could not be put in place, and not every earlier file could be put back."));
        return false;
    }
    import.backups = earlier;
    if (!legacySet.isEmpty()) SymbolSetConvertedMessage();

    if (!legacySet.isEmpty()) AutoPreserveSymbolSet(legacySet);
    for (const QString& file : preserve)
        if (LocalFileExists(file)) AutoPreserveFile(file);
    return true;
}

QString LegacyImportSummary(const LegacyImport& import)
{
    QString text = QStringLiteral("Imported: ") + ToLocalPath(GameData.GameFileName) + QStringLiteral("; map written: ") +
                   ToLocalPath(import.mapWritten);
    // The backups lie beside the files just named: their names say enough.
    if (!import.backups.isEmpty()) {
        QStringList kept;
        for (const QString& file : import.backups) kept.append(ExtractFileName(ToLocalPath(file)));
        text += QStringLiteral("; earlier files kept as ") + kept.join(QStringLiteral(", "));
    }
    return text;
}
