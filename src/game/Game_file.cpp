#include "game/Game_file.h"

#include "symbols/Document_files.h"
#include "core/File_stuff.h"
#include "core/Game_saved_state.h"
#include "core/Memory_stream.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "core/Reset_all.h"
#include "symbols/Reset_all_data.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_utilities.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Wait_cursor.h"
#include "core/Play_records.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"
#include "state/View_state.h"
#include "state/Window_notify.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// While a real save writes the game: per page, true when its picture lies beside the game file,
// whose pages then store the plain file name.
const std::vector<bool>* g_pagesBeside = nullptr;

constexpr int kTextLimit = kFileStringLimit;   // bytes of one text
constexpr int kClassNameLimit = 27;       // older-edition class names
constexpr int kSettingsTextLimit = 19;    // the text of the carried option block

// Smallest number of bytes an entry of each list can take in the file: a count is refused when
// that many entries could not fit the bytes left.
constexpr std::int64_t kMinObject = 2 + 12 * 4 + 4 + 4 + 2 * 4 + 5 * 4 + 32 + 8;
constexpr std::int64_t kMinActionValue = 4 + 1 + 4;
constexpr std::int64_t kMinReplayEntry = 26 * 4 + kMinObject + 3 * 4 + 1 + 4;

// ---- writing ---------------------------------------------------------------------------------

void Int(CStream* s, int v) { WriteUInt32BE(s, v); }
void Byte(CStream* s, int v) { WriteByte(s, v); }
void Text(CStream* s, const QString& t, int limit = kTextLimit) { WriteStringBytes(s, t, limit); }

void IntList(CStream* s, const std::vector<int>& list)
{
    Int(s, static_cast<int>(list.size()));
    for (int v : list) Int(s, v);
}

// An int field kept in 8 bits: written as the byte sign-extended.
int SignedByte(int v) { return static_cast<std::int8_t>(static_cast<std::uint8_t>(v & 0xFF)); }

void WritePlayer(CStream* s, const players_struct& p)
{
    Text(s, p.name);
    Text(s, p.password);
    Int(s, p.gameMaster);
    Int(s, p.legacyValueA);
    Int(s, p.legacyValueB);
    Int(s, p.hiddenPieceSymbol);
    Int(s, p.hiddenPieceSymbolSet);
    Text(s, p.picture);
    Int(s, p.searchShort);
    Int(s, p.searchLong);
    Int(s, p.useHiddenPieces);
    Int(s, p.legacyValueC);
    Int(s, p.overrideHiddenSymbols);
    Int(s, p.replayDelay);
    IntList(s, p.drawPriority);
    const std::size_t n = std::min({p.stackTemplates.size(), p.stackSymbols.size(), p.stackSymbolSets.size()});
    Int(s, static_cast<int>(n));
    for (std::size_t i = 0; i < n; ++i) {
        Int(s, p.stackTemplates[i]);
        Int(s, p.stackSymbols[i]);
        Int(s, p.stackSymbolSets[i]);
    }
    IntList(s, p.legacyList);
    const std::size_t z = std::min(p.stackDisplayMode.size(), p.stackMaxCount.size());
    Int(s, static_cast<int>(z));
    for (std::size_t i = 0; i < z; ++i) {
        Int(s, p.stackDisplayMode[i]);
        Int(s, p.stackMaxCount[i]);
    }
}

void WriteTec(CStream* s, const std::vector<los_ter_struct>& list)
{
    Int(s, static_cast<int>(list.size()));
    for (const los_ter_struct& t : list) {
        Int(s, t.blockPoints);
        Int(s, t.carriedValue);
        Int(s, t.heightAgl);
        Int(s, t.spotPercent);
        Int(s, t.targetPercent);
        Int(s, t.red);
        Int(s, t.green);
        Int(s, t.blue);
    }
}

void WriteReplayEntry(CStream* s, const replay_struct& e)
{
    Int(s, e.entryKind);
    Int(s, e.entryReserved);
    Int(s, e.entryPlayer);
    Int(s, e.entryLocation);
    Int(s, e.entrySide);
    Int(s, e.entryObject);
    for (int v : e.entryValues) Int(s, v);
    WriteObjectRecord(e.entryObjectCopy, s);
    IntList(s, e.entryFlags);
    IntList(s, e.entryObjects);
    Int(s, static_cast<int>(e.entryObjectLists.size()));
    for (const std::vector<int>& l : e.entryObjectLists) IntList(s, l);
    Text(s, e.entryText);
    Int(s, static_cast<int>(e.entryLines.size()));
    for (const QString& line : e.entryLines) Text(s, line);
}

// ---- reading ---------------------------------------------------------------------------------

// The reads of one game file, each checked: past the end of the file, or a count that cannot fit
// the bytes left, marks the reader as failed; the section being read names the failure.
class GameReader {
public:
    explicit GameReader(CStream* s) : s_(s) {}

    int Int() { return static_cast<std::int32_t>(ReadUInt32BE(s_)); }
    int Byte() { return ReadByte(s_); }
    QString Text(int limit = kTextLimit) { return ReadCString(s_, limit); }
    // A count of entries of at least minBytes bytes each.
    int Count(std::int64_t minBytes)
    {
        const int n = Int();
        if (StreamFailed(s_)) return 0;
        if (n < 0 || static_cast<std::int64_t>(n) * minBytes > StreamBytesLeft(s_)) {
            badCount_ = true;
            return 0;
        }
        return n;
    }
    bool IntList(std::vector<int>& list)
    {
        const int n = Count(4);
        list.resize(static_cast<std::size_t>(n));
        for (int& v : list) v = Int();
        return Ok();
    }
    bool Ok() const { return !badCount_ && !StreamFailed(s_); }
    bool BadCount() const { return badCount_; }
    CStream* Stream() const { return s_; }

    QString section;

private:
    CStream* s_;
    bool badCount_ = false;
};

// A game as read from a file, before it replaces the open one.
struct GameModel {
    int version = 0;
    QString mapFile;
    std::vector<QString> unitSets;
    std::vector<units_struct> objects;
    std::vector<action_vals_struct> actionDefs;
    int currentTurn = 0;
    std::vector<qel2_unit_class_struct> unitClasses;
    std::uint8_t classValueNames[8][16] = {};
    std::vector<players_struct> players;
    std::vector<infoPage_struct> pages;       // no bitmaps yet
    std::vector<int> history;
    std::vector<force_pool_struct> pools;
    std::vector<facing_set_struct> facings;
    std::vector<auto_flip_struct> autoFlips;
    std::vector<status_dots_struct> status;
    int optionA = 0, optionB = 0, optionC = 0, optionD = 0, optionE = 0;
    std::vector<turn_names_struct> turnNames;
    std::vector<alliance_struct> alliances;
    legacy_settings_struct settings;
    std::vector<los_ter_struct> tecSymbols;
    std::vector<los_ter_struct> tecLineTypes;
    std::vector<card_class> groups;
    std::vector<replay_struct> replay;
    bool replayRead = false;
    std::vector<int> onMap;
    bool onMapRead = false;
    std::int64_t pagesBegin = -1, pagesEnd = -1;   // where the info pages lie in the file
};

bool ReadObject(GameReader& r, units_struct& o)
{
    o.id = r.Text();
    o.typeName = r.Text();
    o.symbol = r.Int();
    o.symbolSet = r.Int();
    o.hiddenSymbol = r.Int();
    o.hiddenSymbolSet = r.Int();
    o.owner = r.Int();
    o.kind = r.Int();
    if (o.kind == NoObjectKind) o.kind = ObjectUnit;
    o.legacyCode = r.Int();
    o.facing = r.Int();
    o.location = r.Int();
    o.forcePool = r.Int();
    o.moved = r.Int();
    o.fought = r.Int();
    const int values = r.Count(kMinActionValue);
    o.actionValues.resize(static_cast<std::size_t>(values));
    for (unit_action_vals_struct& v : o.actionValues) {
        v.definition = r.Int();
        v.text = r.Text();
        v.value = r.Int();
        if (!r.Ok()) return false;
    }
    o.cardGroup = r.Int();
    r.Int();
    r.Int();
    o.faceUp = r.Int();
    o.templateIndex = r.Int();
    o.flipPartner = r.Int();
    o.legacyNumber = r.Int();
    o.legacyClass = r.Int();
    for (auto& row : o.legacyValues)
        for (std::uint8_t& v : row) v = static_cast<std::uint8_t>(r.Byte());
    for (std::uint8_t& v : o.legacyFlags) v = static_cast<std::uint8_t>(r.Byte());
    return r.Ok();
}

bool ReadPlayer(GameReader& r, players_struct& p, int version, int index)
{
    p.name = r.Text();
    p.password = r.Text();
    if (version > 300) {
        p.gameMaster = r.Int();
        p.legacyValueA = r.Int();
    } else {
        p.gameMaster = index == 0 ? 1 : 0;
        p.legacyValueA = r.Byte();
    }
    p.legacyValueB = r.Int();
    p.hiddenPieceSymbol = r.Int();
    p.hiddenPieceSymbolSet = r.Int();
    p.picture = r.Text();
    p.searchShort = r.Int();
    p.searchLong = r.Int();
    p.useHiddenPieces = r.Int();
    p.legacyValueC = r.Int();
    p.overrideHiddenSymbols = r.Int();
    p.replayDelay = r.Int();
    if (!r.IntList(p.drawPriority)) return false;
    const int stacks = r.Count(12);
    p.stackTemplates.resize(static_cast<std::size_t>(stacks));
    p.stackSymbols.resize(static_cast<std::size_t>(stacks));
    p.stackSymbolSets.resize(static_cast<std::size_t>(stacks));
    for (int i = 0; i < stacks; ++i) {
        p.stackTemplates[static_cast<std::size_t>(i)] = r.Int();
        p.stackSymbols[static_cast<std::size_t>(i)] = r.Int();
        p.stackSymbolSets[static_cast<std::size_t>(i)] = r.Int();
    }
    if (!r.IntList(p.legacyList)) return false;
    const int levels = r.Count(8);
    p.stackDisplayMode.resize(static_cast<std::size_t>(levels));
    p.stackMaxCount.resize(static_cast<std::size_t>(levels));
    for (int i = 0; i < levels; ++i) {
        p.stackDisplayMode[static_cast<std::size_t>(i)] = r.Int();
        p.stackMaxCount[static_cast<std::size_t>(i)] = r.Int();
    }
    return r.Ok();
}

bool ReadTec(GameReader& r, std::vector<los_ter_struct>& list)
{
    list.resize(static_cast<std::size_t>(r.Count(32)));
    for (los_ter_struct& t : list) {
        t.blockPoints = r.Int();
        t.carriedValue = r.Int();
        t.heightAgl = r.Int();
        t.spotPercent = r.Int();
        t.targetPercent = r.Int();
        t.red = static_cast<std::uint8_t>(r.Int());
        t.green = static_cast<std::uint8_t>(r.Int());
        t.blue = static_cast<std::uint8_t>(r.Int());
    }
    return r.Ok();
}

bool ReadReplayEntry(GameReader& r, replay_struct& e)
{
    e.entryKind = r.Int();
    e.entryReserved = r.Int();
    e.entryPlayer = r.Int();
    e.entryLocation = r.Int();
    e.entrySide = r.Int();
    e.entryObject = r.Int();
    for (int& v : e.entryValues) v = r.Int();
    if (!ReadObject(r, e.entryObjectCopy)) return false;
    if (!r.IntList(e.entryFlags) || !r.IntList(e.entryObjects)) return false;
    e.entryObjectLists.resize(static_cast<std::size_t>(r.Count(4)));
    for (std::vector<int>& l : e.entryObjectLists)
        if (!r.IntList(l)) return false;
    e.entryText = r.Text();
    e.entryLines.resize(static_cast<std::size_t>(r.Count(1)));
    for (QString& line : e.entryLines) line = r.Text();
    return r.Ok();
}

// Sections 1 to 18, then (unless keepReplay) 19, then (undoRead) 20. False at the first failure;
// the reader's section names it.
bool ParseGame(GameReader& r, GameModel& m, bool keepReplay, bool undoRead)
{
    r.section = QStringLiteral("version");
    m.version = r.Int();
    // Every version from 1 on reads (the later ones as the current one), up to a bound no writer
    // comes near: beyond it (a text file named .gme, say) the file is not a game file at all.
    if (!r.Ok() || m.version < 1 || m.version > kMaxGameFileVersion) return false;

    r.section = QStringLiteral("map file");
    m.mapFile = r.Text();
    if (!r.Ok()) return false;

    r.section = QStringLiteral("unit sets");
    m.unitSets.resize(static_cast<std::size_t>(r.Count(1)));
    for (QString& name : m.unitSets) name = r.Text();
    if (!r.Ok()) return false;

    r.section = QStringLiteral("objects");
    m.objects.resize(static_cast<std::size_t>(r.Count(kMinObject)));
    for (units_struct& o : m.objects)
        if (!ReadObject(r, o)) return false;
    r.Int();  // marker
    if (!r.Ok()) return false;

    r.section = QStringLiteral("action values");
    m.actionDefs.resize(static_cast<std::size_t>(r.Count(10)));
    for (action_vals_struct& d : m.actionDefs) {
        d.name = r.Text();
        d.valueType = r.Int();
        d.option = r.Int();
        d.note = r.Text();
    }
    if (!r.Ok()) return false;

    r.section = QStringLiteral("current turn");
    m.currentTurn = r.Int();
    if (!r.Ok()) return false;

    r.section = QStringLiteral("unit classes");
    m.unitClasses.resize(static_cast<std::size_t>(r.Count(51)));
    for (qel2_unit_class_struct& c : m.unitClasses) {
        c.symbol = r.Int();
        c.name = r.Text().left(kClassNameLimit);
        for (auto& row : c.classValues)
            for (std::uint8_t& v : row) v = static_cast<std::uint8_t>(r.Byte());
        for (std::uint8_t& v : c.valueTypes) v = static_cast<std::uint8_t>(r.Byte());
        c.owner = static_cast<std::uint8_t>(r.Byte());
        c.secondNumber = r.Int();
        c.lastValue = static_cast<std::uint8_t>(r.Byte());
        if (!r.Ok()) return false;
    }
    for (auto& row : m.classValueNames) {
        for (int i = 0; i < 15; ++i) row[i] = static_cast<std::uint8_t>(r.Byte());
        row[15] = 0;
    }
    if (!r.Ok()) return false;

    r.section = QStringLiteral("players");
    m.players.resize(static_cast<std::size_t>(r.Count(m.version > 300 ? 63 : 56)));
    for (std::size_t i = 0; i < m.players.size(); ++i)
        if (!ReadPlayer(r, m.players[i], m.version, static_cast<int>(i))) return false;
    if (!r.Ok()) return false;

    r.section = QStringLiteral("info pages");
    m.pagesBegin = StreamPosition(r.Stream());
    m.pages.resize(static_cast<std::size_t>(r.Count(6)));
    for (infoPage_struct& p : m.pages) {
        p.pageKind = r.Int();
        p.pageTitle = r.Text();
        if (p.pageKind == InfoPageText) {
            p.textLines.resize(static_cast<std::size_t>(r.Count(1)));
            for (QString& line : p.textLines) line = r.Text();
            p.imageFileName.clear();
        } else {
            p.imageFileName = r.Text();
            p.textLines.clear();
        }
        if (!r.Ok()) return false;
    }
    if (!r.Ok()) return false;
    m.pagesEnd = StreamPosition(r.Stream());

    r.section = QStringLiteral("history");
    m.history.resize(static_cast<std::size_t>(r.Count(1)));
    for (int& v : m.history) v = r.Byte();
    if (!r.Ok()) return false;

    r.section = QStringLiteral("force pools");
    m.pools.resize(static_cast<std::size_t>(r.Count(15)));
    for (force_pool_struct& p : m.pools) {
        p.name = r.Text();
        p.type = r.Byte();
        p.valueA = r.Int();
        const int valueB = r.Int();
        p.piecesAlwaysHidden = valueB & 1;
        p.valueB = valueB & ~1;
        p.controller = r.Int();
        p.icon = r.Text();
    }
    if (!r.Ok()) return false;

    r.section = QStringLiteral("facing sets");
    m.facings.resize(static_cast<std::size_t>(r.Count(15)));
    for (facing_set_struct& f : m.facings) {
        f.name = r.Text();
        f.mode = r.Byte();
        f.flags = r.Byte();
        f.fillColour = r.Int();
        f.penColour = r.Int();
        if (!r.IntList(f.sizes)) return false;
    }
    r.Int();  // marker
    if (!r.Ok()) return false;

    r.section = QStringLiteral("auto flips");
    m.autoFlips.resize(static_cast<std::size_t>(r.Count(8)));
    for (auto_flip_struct& a : m.autoFlips) {
        a.firstClass = r.Int();
        a.secondClass = r.Int();
    }
    if (!r.Ok()) return false;

    r.section = QStringLiteral("status display");
    m.status.resize(static_cast<std::size_t>(r.Count(10)));
    for (status_dots_struct& d : m.status) {
        d.value = r.Byte();
        d.number = r.Int();
        d.valueA = r.Byte();
        d.valueB = r.Byte();
        for (int& v : d.further) v = r.Byte();
    }
    r.Int();  // marker
    m.optionA = r.Byte();
    m.optionC = r.Byte();
    m.optionD = r.Byte();
    m.optionE = r.Byte();
    if (!r.Ok()) return false;

    r.section = QStringLiteral("turn names");
    m.turnNames.resize(static_cast<std::size_t>(r.Count(1)));
    for (turn_names_struct& t : m.turnNames) t.name = r.Text();
    r.Int();  // marker
    if (!r.Ok()) return false;

    r.section = QStringLiteral("alliances");
    m.alliances.resize(static_cast<std::size_t>(r.Count(4)));
    for (alliance_struct& a : m.alliances)
        if (!r.IntList(a.allies)) return false;
    r.Int();  // marker
    m.optionB = r.Byte();
    legacy_settings_struct& ls = m.settings;
    ls.flag = r.Byte();
    for (int& v : ls.values) v = r.Int();
    ls.byteValueA = SignedByte(r.Int());
    ls.valueB = r.Int();
    ls.byteValueC = SignedByte(r.Int());
    for (int& v : ls.valuesD) v = r.Int();
    for (std::uint8_t& b : ls.bytes) b = static_cast<std::uint8_t>(r.Byte());
    ls.text = r.Text().left(kSettingsTextLimit);
    r.Int();  // marker
    if (!r.Ok()) return false;

    r.section = QStringLiteral("terrain effects");
    if (!ReadTec(r, m.tecSymbols) || !ReadTec(r, m.tecLineTypes)) return false;
    r.Int();  // marker
    if (!r.Ok()) return false;

    r.section = QStringLiteral("card groups");
    m.groups.resize(static_cast<std::size_t>(r.Count(21)));
    for (card_class& g : m.groups) {
        g.kind = r.Int();
        g.owner = r.Int();
        g.visibility = r.Int();
        r.Int();
        g.name = r.Text();
        if (!r.IntList(g.pile)) return false;
    }
    if (!r.Ok()) return false;
    if (keepReplay) return true;

    r.section = QStringLiteral("replay entries");
    m.replay.resize(static_cast<std::size_t>(r.Count(kMinReplayEntry)));
    for (replay_struct& e : m.replay)
        if (!ReadReplayEntry(r, e)) return false;
    if (!r.Ok()) return false;
    m.replayRead = true;
    if (!undoRead) return true;

    r.section = QStringLiteral("objects on the map");
    if (!r.IntList(m.onMap)) return false;
    m.onMapRead = true;
    return true;
}

// The pages still without a picture take theirs from the folder by plain name; with naming, a page
// whose picture is found there names it by that path.
void LoadPagePicturesFrom(const QString& folder, bool naming)
{
    for (infoPage_struct& p : GameData.GamePages) {
        if (p.pageKind == InfoPageText || p.imageBitmap) continue;
        const QString name = PlainFileName(p.imageFileName);
        if (name.isEmpty() || !LocalFileExists(folder + name)) continue;
        auto bmp = std::make_unique<TBitmap>();
        if (!bmp->LoadFromFile(folder + name)) continue;
        p.imageBitmap = std::move(bmp);
        if (naming) p.imageFileName = AbsoluteLocalPath(folder + name);
    }
}

// The pictures of the pages of a game being opened are looked for beside its file, where a real
// save put them.
void LoadPageBitmaps(const QString& readPath) { LoadPagePicturesFrom(ExtractFilePath(readPath), true); }

// The pictures of the open game's pages by their plain file names, taken from the pages (a read
// that keeps the map hands them to the pages read by name).
std::vector<std::pair<QString, std::unique_ptr<TBitmap>>> TakePageBitmaps()
{
    std::vector<std::pair<QString, std::unique_ptr<TBitmap>>> kept;
    for (infoPage_struct& p : GameData.GamePages) {
        if (!p.imageBitmap) continue;
        kept.emplace_back(PlainFileName(p.imageFileName).toLower(), std::move(p.imageBitmap));
    }
    return kept;
}

// The pages read by a read that keeps the map take their pictures from the game that was in
// memory, by plain name, else from beside the file read (not for an undo snapshot), else from
// beside the open game's file. What is not taken is freed.
void RestorePageBitmaps(std::vector<std::pair<QString, std::unique_ptr<TBitmap>>>& kept, const QString& readPath)
{
    for (infoPage_struct& p : GameData.GamePages) {
        if (p.pageKind == InfoPageText || p.imageBitmap) continue;
        const QString name = PlainFileName(p.imageFileName).toLower();
        if (name.isEmpty()) continue;
        for (auto& [keptName, bmp] : kept)
            if (bmp && keptName == name) {
                p.imageBitmap = std::move(bmp);
                break;
            }
        if (p.imageBitmap) continue;
        // A second page of the same picture gets a copy of the first one's.
        for (const infoPage_struct& q : GameData.GamePages)
            if (&q != &p && q.imageBitmap && PlainFileName(q.imageFileName).toLower() == name) {
                p.imageBitmap = std::make_unique<TBitmap>();
                p.imageBitmap->Assign(q.imageBitmap.get());
                break;
            }
    }
    kept.clear();
    for (const QString& file : {readPath, GameData.GameFileName})
        if (!file.isEmpty()) LoadPagePicturesFrom(ExtractFilePath(file), false);
}

// A file name beside the game that holds the picture: its own name when that is free or holds the
// same bytes, else the first free "name_N.ext".
QString PictureNameBeside(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString base = ChangeFileExt(name, QString());
    const QString ext = ExtractFileExt(name);
    for (int n = 0; n < 100000; ++n) {
        const QString candidate = n == 0 ? name : base + QLatin1Char('_') + QString::number(n) + ext;
        const QString path = folder + candidate;
        if (!LocalFileExists(path)) return candidate;
        QFile f(ToLocalPath(path));
        if (f.size() == bytes.size() && f.open(QIODevice::ReadOnly) && f.readAll() == bytes) return candidate;
    }
    return QString();
}

// Where a page's picture lies: a plain name (a page read from a game file) beside the open game.
QString PagePictureSource(const infoPage_struct& p)
{
    QString source = p.imageFileName;
    const QString openFolder = ExtractFilePath(GameData.GameFileName);
    if (ExtractFilePath(source).isEmpty() && !openFolder.isEmpty()) source = openFolder + source;
    return AbsoluteLocalPath(source);
}

// Per page, whether its picture already lies beside the open game's file (no copy is made).
std::vector<bool> PagePicturesBesideTheGame()
{
    std::vector<bool> beside(GameData.GamePages.size(), false);
    if (GameData.GameFileName.isEmpty()) return beside;
    const QString folder = ExtractFilePath(AbsoluteLocalPath(GameData.GameFileName));
    for (std::size_t i = 0; i < GameData.GamePages.size(); ++i) {
        const infoPage_struct& p = GameData.GamePages[i];
        if (p.pageKind == InfoPageText || p.imageFileName.isEmpty()) continue;
        const QString source = PagePictureSource(p);
        beside[i] = ExtractFilePath(source) == folder && LocalFileExists(source);
    }
    return beside;
}

// Before a real save: the picture of each picture page that lies elsewhere is copied beside the
// game file (never over a different file), and the page names the copy. Answers per page whether
// its picture now lies beside the game: the file then stores the plain name, which the reader
// looks up there. A page whose picture is not found keeps the name it had.
std::vector<bool> CopyPagePicturesBeside(std::vector<infoPage_struct>& pages, const QString& gamePath)
{
    const QString folder = ExtractFilePath(AbsoluteLocalPath(gamePath));
    std::vector<bool> beside(pages.size(), false);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        infoPage_struct& p = pages[i];
        if (p.pageKind == InfoPageText || p.imageFileName.isEmpty()) continue;
        const QString source = PagePictureSource(p);
        if (!LocalFileExists(source)) continue;
        if (ExtractFilePath(source) == folder) {
            beside[i] = true;
            continue;
        }
        QFile in(ToLocalPath(source));
        if (!in.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = in.readAll();
        const QString name = PictureNameBeside(folder, ExtractFileName(source), bytes);
        if (name.isEmpty()) continue;
        const QString target = folder + name;
        if (!LocalFileExists(target)) {
            SafeFile out(ToLocalPath(target));
            if (!out.Open() || !out.Write(bytes) || !out.Commit()) continue;
        }
        p.imageFileName = target;
        beside[i] = true;
    }
    return beside;
}

// Puts the model in place of the game records (cleared by the caller).
void InstallModel(GameModel& m)
{
    GameData.CurrentTurn = m.currentTurn;
    TurnChangedInWindow();
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 16; ++c) GameData.ClassValueNames[r][c] = m.classValueNames[r][c];
    GameData.LegacyOptionA = m.optionA;
    GameData.LegacyOptionB = m.optionB;
    GameData.LegacyOptionC = m.optionC;
    GameData.LegacyOptionD = m.optionD;
    GameData.LegacyOptionE = m.optionE;
    GameData.AllianceLists = std::move(m.alliances);
    GameData.GameHistory = std::move(m.history);
    GameData.ForcePoolList = std::move(m.pools);
    GameData.FacingSets = std::move(m.facings);
    GameData.AutoFlipDefs = std::move(m.autoFlips);
    GameData.StatusDisplay = std::move(m.status);
    GameData.TurnNames = std::move(m.turnNames);
    GameData.GamePages = std::move(m.pages);
    GameObjects = std::move(m.objects);
    ActionValueDefs = std::move(m.actionDefs);
    UnitClasses = std::move(m.unitClasses);
    PlayerList = std::move(m.players);
    LegacySettings = std::move(m.settings);
    TecSymbols = std::move(m.tecSymbols);
    TecLineTypes = std::move(m.tecLineTypes);
    CardContainers = std::move(m.groups);
    if (m.replayRead) ReplayEntries = std::move(m.replay);
    if (m.onMapRead) OnMapObjects = std::move(m.onMap);
    // Every player has his alliance list, even when the file holds fewer.
    if (GameData.AllianceLists.size() < PlayerList.size()) GameData.AllianceLists.resize(PlayerList.size());
}

void InformationMessage(const QString& text) { Dialogs::MessageBox(QStringLiteral("Information"), text); }

// The map of a game just installed, the map's terrain set and the game's unit sets, each found by
// its stored path, beside its document, then by name (the terrain set as LoadMap finds it). False (with its message) at the first that
// cannot be found or read.
bool OpenGameDocuments(const QString& gamePath, const QString& mapFile, const std::vector<QString>& unitSets)
{
    const QString map = FindDocumentFile(mapFile, gamePath);
    if (map.isEmpty()) {
        Dialogs::MessageBox(QStringLiteral("File Error"), QStringLiteral("Could not find the game's map file: ") + mapFile);
        return false;
    }
    MapFileName = AbsoluteLocalPath(map);
    if (ReadMapFile(0, MapFileName) < 1) return false;
    MapData.MapLoaded = 1;
    MapData.MapHexCount = MapData.MapCols * MapData.MapRows;

    // The map's terrain set as opening the map alone finds it (an older-format set is converted).
    const QString terrainName = TerrainSetFileName;
    if (OpenMapSymbolSets(terrainName, 0, 1) != 1) {
        InformationMessage(QStringLiteral("QEL3 Could not load terrain set: ") + terrainName);
        return false;
    }
    for (const QString& name : unitSets) {
        const QString found = FindDocumentFile(name, gamePath, UnitSetKind);
        UnitSetFileName = found.isEmpty() ? name : found;
        if (found.isEmpty() || !LoadSymbolSet(found, UnitSetKind)) {
            InformationMessage(QStringLiteral("QEL3 Could not load unit set: ") + name);
            return false;
        }
    }
    if (!UnitSymbolSets.empty()) UnitSetFileName = UnitSymbolSets.front().FileName;
    return true;
}

// The values of the open-game record that the file does not hold, as a new document has them.
void ClearUnstoredGameValues()
{
    for (int& v : GameData.LegacyHeader) v = 0;
    GameData.InfoPageFile.clear();
    GameData.LegacyImportValueA = 0;
    GameData.LegacyImportValueB = 0;
    GameData.LegacyImportValueC = 0;
    SetCurrentPlayer(-1);
}

void WriteFailedMessage() { Dialogs::MessageBox(QStringLiteral("Error"), QStringLiteral("Error: Could not write the game file.")); }

}  // namespace

QString ReplayStartPointPath() { return ProgramFolder + QStringLiteral("sys_temp\\") + GameName + QStringLiteral(" activeGame.rsp"); }

// ---- object records --------------------------------------------------------------------------

void WriteObjectRecord(const units_struct& o, CStream* s)
{
    Text(s, o.id);
    Text(s, o.typeName);
    Int(s, o.symbol);
    Int(s, o.symbolSet);
    Int(s, o.hiddenSymbol);
    Int(s, o.hiddenSymbolSet);
    Int(s, o.owner);
    Int(s, o.kind);
    Int(s, o.legacyCode);
    Int(s, o.facing);
    Int(s, o.location);
    Int(s, o.forcePool);
    Int(s, o.moved);
    Int(s, o.fought);
    Int(s, static_cast<int>(o.actionValues.size()));
    for (const unit_action_vals_struct& v : o.actionValues) {
        Int(s, v.definition);
        Text(s, v.text);
        Int(s, v.value);
    }
    Int(s, o.cardGroup);
    Int(s, 0);
    Int(s, 0);
    Int(s, o.faceUp);
    Int(s, o.templateIndex);
    Int(s, o.flipPartner);
    Int(s, o.legacyNumber);
    Int(s, o.legacyClass);
    for (const auto& row : o.legacyValues)
        for (std::uint8_t v : row) Byte(s, v);
    for (std::uint8_t v : o.legacyFlags) Byte(s, v);
}

bool ReadObjectRecord(units_struct& object, CStream* stream)
{
    if (!stream) return false;
    GameReader r(stream);
    return ReadObject(r, object);
}

// ---- the whole game --------------------------------------------------------------------------

namespace {

// The info pages; a picture page flagged in `beside` stores the plain name of its picture.
void WritePages(CStream* s, const std::vector<infoPage_struct>& pages, const std::vector<bool>* beside)
{
    Int(s, static_cast<int>(pages.size()));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const infoPage_struct& p = pages[i];
        Int(s, p.pageKind);
        Text(s, p.pageTitle);
        if (p.pageKind == InfoPageText) {
            Int(s, static_cast<int>(p.textLines.size()));
            for (const QString& line : p.textLines) Text(s, line);
        } else {
            const bool plain = beside && i < beside->size() && (*beside)[i];
            Text(s, plain ? ExtractFileName(p.imageFileName) : p.imageFileName);
        }
    }
}

// The replay start point appended to a game saved at gamePath, its picture pages named as the
// save names the game's own: their pictures copied beside the game, the plain names stored, so
// that the game replays with its pages wherever it goes. A start point that does not read is
// appended as it is.
bool AppendStartPointForGame(CStream* out, const QString& gamePath)
{
    const QString path = ReplayStartPointPath();
    if (!LocalFileExists(path) || !QFileInfo(ToLocalPath(path)).isReadable()) return !StreamFailed(out);
    GameModel m;
    bool parsed = false;
    if (CStream* in = OpenCStream(path, "rb")) {
        GameReader r(in);
        parsed = ParseGame(r, m, true, false) && m.pagesBegin >= 0 && m.pagesEnd >= m.pagesBegin;
        CloseCStream(in);
    }
    const bool pictures = std::any_of(m.pages.begin(), m.pages.end(),
                                      [](const infoPage_struct& p) { return p.pageKind != InfoPageText && !p.imageFileName.isEmpty(); });
    if (!parsed || !pictures) return AppendReplayStartPoint(out);
    QFile file(ToLocalPath(path));
    if (!file.open(QIODevice::ReadOnly)) return AppendReplayStartPoint(out);
    const QByteArray bytes = file.readAll();
    if (bytes.size() < m.pagesEnd) return AppendReplayStartPoint(out);
    const std::vector<bool> beside = CopyPagePicturesBeside(m.pages, gamePath);
    WriteBytes(out, bytes.constData(), m.pagesBegin);
    WritePages(out, m.pages, &beside);
    WriteBytes(out, bytes.constData() + m.pagesEnd, bytes.size() - m.pagesEnd);
    return !StreamFailed(out);
}

}  // namespace

bool WriteGameData(CStream* s)
{
    if (!s) return false;
    Int(s, GameFileVersion);
    Text(s, MapFileName);
    Int(s, static_cast<int>(UnitSymbolSets.size()));
    for (const symbol_data& set : UnitSymbolSets) Text(s, set.FileName);

    Int(s, static_cast<int>(GameObjects.size()));
    for (const units_struct& o : GameObjects) WriteObjectRecord(o, s);
    Int(s, 64000);

    Int(s, static_cast<int>(ActionValueDefs.size()));
    for (const action_vals_struct& d : ActionValueDefs) {
        Text(s, d.name);
        Int(s, d.valueType);
        Int(s, d.option);
        Text(s, d.note);
    }
    Int(s, GameData.CurrentTurn);

    Int(s, static_cast<int>(UnitClasses.size()));
    for (const qel2_unit_class_struct& c : UnitClasses) {
        Int(s, c.symbol);
        Text(s, c.name, kClassNameLimit);
        for (const auto& row : c.classValues)
            for (std::uint8_t v : row) Byte(s, v);
        for (std::uint8_t v : c.valueTypes) Byte(s, v);
        Byte(s, c.owner);
        Int(s, c.secondNumber);
        Byte(s, c.lastValue);
    }
    for (const auto& row : GameData.ClassValueNames)
        for (int i = 0; i < 15; ++i) Byte(s, row[i]);

    Int(s, static_cast<int>(PlayerList.size()));
    for (const players_struct& p : PlayerList) WritePlayer(s, p);

    WritePages(s, GameData.GamePages, g_pagesBeside);

    Int(s, static_cast<int>(GameData.GameHistory.size()));
    for (int v : GameData.GameHistory) Byte(s, v);

    Int(s, static_cast<int>(GameData.ForcePoolList.size()));
    for (const force_pool_struct& p : GameData.ForcePoolList) {
        Text(s, p.name);
        Byte(s, p.type);
        Int(s, p.valueA);
        // Bit 0 (value 1) of value B carries the pool's "pieces always hidden" flag, so that the
        // pool's pieces stay hidden after the game is opened again; the other bits are value B's.
        Int(s, (p.valueB & ~1) | (p.piecesAlwaysHidden ? 1 : 0));
        Int(s, p.controller);
        Text(s, p.icon);
    }

    Int(s, static_cast<int>(GameData.FacingSets.size()));
    for (const facing_set_struct& f : GameData.FacingSets) {
        Text(s, f.name);
        Byte(s, f.mode);
        Byte(s, f.flags);
        Int(s, f.fillColour);
        Int(s, f.penColour);
        IntList(s, f.sizes);
    }
    Int(s, 32768);

    Int(s, static_cast<int>(GameData.AutoFlipDefs.size()));
    for (const auto_flip_struct& a : GameData.AutoFlipDefs) {
        Int(s, a.firstClass);
        Int(s, a.secondClass);
    }

    Int(s, static_cast<int>(GameData.StatusDisplay.size()));
    for (const status_dots_struct& d : GameData.StatusDisplay) {
        Byte(s, d.value);
        Int(s, d.number);
        Byte(s, d.valueA);
        Byte(s, d.valueB);
        for (int v : d.further) Byte(s, v);
    }
    Int(s, 33000);
    Byte(s, GameData.LegacyOptionA);
    Byte(s, GameData.LegacyOptionC);
    Byte(s, GameData.LegacyOptionD);
    Byte(s, GameData.LegacyOptionE);

    Int(s, static_cast<int>(GameData.TurnNames.size()));
    for (const turn_names_struct& t : GameData.TurnNames) Text(s, t.name);
    Int(s, 33001);

    Int(s, static_cast<int>(GameData.AllianceLists.size()));
    for (const alliance_struct& a : GameData.AllianceLists) IntList(s, a.allies);
    Int(s, 32769);
    Byte(s, GameData.LegacyOptionB);
    const legacy_settings_struct& ls = LegacySettings;
    Byte(s, ls.flag);
    for (int v : ls.values) Int(s, v);
    Int(s, SignedByte(ls.byteValueA));
    Int(s, ls.valueB);
    Int(s, SignedByte(ls.byteValueC));
    for (int v : ls.valuesD) Int(s, v);
    for (std::uint8_t b : ls.bytes) Byte(s, b);
    Text(s, ls.text, kSettingsTextLimit);
    Int(s, 32770);

    WriteTec(s, TecSymbols);
    WriteTec(s, TecLineTypes);
    Int(s, 32771);

    Int(s, static_cast<int>(CardContainers.size()));
    for (const card_class& g : CardContainers) {
        Int(s, g.kind);
        Int(s, g.owner);
        Int(s, g.visibility);
        Int(s, 0);
        Text(s, g.name);
        IntList(s, g.pile);
    }

    Int(s, static_cast<int>(ReplayEntries.size()));
    for (const replay_struct& e : ReplayEntries) WriteReplayEntry(s, e);
    return !StreamFailed(s);
}

namespace {

// The fingerprint of sections 1 to 19 written with the pictures named as `beside` tells (FNV-1a
// over the bytes, with their count).
std::uint64_t FingerprintWith(const std::vector<bool>& beside)
{
    CStream* s = OpenMemoryCStream();
    g_pagesBeside = &beside;
    const bool written = WriteGameData(s);
    g_pagesBeside = nullptr;
    std::vector<std::uint8_t> bytes;
    if (!CloseMemoryCStream(s, bytes) || !written) return 0;
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return (h ^ bytes.size()) * 1099511628211ull;
}

}  // namespace

std::uint64_t GameContentFingerprint() { return FingerprintWith(PagePicturesBesideTheGame()); }

void NoteGameMatchesItsFile()
{
    SavedGameContent.fingerprint = GameContentFingerprint();
    SavedGameContent.known = true;
}

bool GameChangedSinceSaved()
{
    return !SavedGameContent.known || GameData.GameFileName.isEmpty() ||
           GameContentFingerprint() != SavedGameContent.fingerprint;
}

bool SaveGameFile(const QString& path, bool undoSave)
{
    CStream* s = OpenCStream(path, undoSave ? "wbs" : "wb");
    if (!s) {
        Dialogs::MessageBox(QStringLiteral("Error"), QStringLiteral("Error: Could not open the game file for write."));
        return false;
    }
    bool ok = false;
    std::uint64_t fingerprint = 0;
    {
        WaitCursor wait;
        // An undo snapshot copies nothing: it names the pictures already beside the game as the
        // save does.
        const std::vector<bool> beside =
            undoSave ? PagePicturesBesideTheGame() : CopyPagePicturesBeside(GameData.GamePages, path);
        g_pagesBeside = &beside;
        ok = WriteGameData(s);
        g_pagesBeside = nullptr;
        if (ok && undoSave) IntList(s, OnMapObjects);
        else if (ok && GameData.CurrentTurn > 0) ok = AppendStartPointForGame(s, path);
        ok = ok && !StreamFailed(s);
        // What the file now holds, for the question whether the game holds changes it lacks.
        if (ok && !undoSave) fingerprint = FingerprintWith(beside);
    }
    if (!ok) AbandonCStream(s);
    else ok = CloseCStream(s);
    if (!ok) WriteFailedMessage();
    if (ok && !undoSave) {
        SavedGameContent.fingerprint = fingerprint;
        SavedGameContent.known = true;
    }
    return ok;
}

bool CreateReplayStartPoint()
{
    const QString path = ReplayStartPointPath();
    QDir().mkpath(ToLocalPath(ExtractFilePath(path)));
    CStream* s = OpenCStream(path, "wbs");
    if (!s) {
        Dialogs::MessageBox(QStringLiteral("Error"), QStringLiteral("Error: Could not create active replay file."));
        return false;
    }
    // The pictures already beside the game are named as a save names them.
    const std::vector<bool> beside = PagePicturesBesideTheGame();
    g_pagesBeside = &beside;
    const bool written = WriteGameData(s);
    g_pagesBeside = nullptr;
    if (!written) {
        AbandonCStream(s);
        WriteFailedMessage();
        return false;
    }
    if (!CloseCStream(s)) {
        WriteFailedMessage();
        return false;
    }
    return true;
}

bool AppendReplayStartPoint(CStream* stream)
{
    const QString path = ReplayStartPointPath();
    // No start point (or none that can be read): the save goes on without one.
    if (!LocalFileExists(path) || !QFileInfo(ToLocalPath(path)).isReadable()) return !StreamFailed(stream);
    return AppendFileToStream(path, stream);
}

bool WriteReplayStartPoint(const QByteArray& bytes)
{
    const QString path = ReplayStartPointPath();
    QDir().mkpath(ToLocalPath(ExtractFilePath(path)));
    return WriteFileSafely(ToLocalPath(path), bytes);
}

bool ExtractReplayStartPoint(CStream* stream)
{
    const QString path = ReplayStartPointPath();
    QDir().mkpath(ToLocalPath(ExtractFilePath(path)));
    return StreamToFile(stream, path);
}

namespace {

// Pieces whose stored location is no location of the opened map (a map made smaller, a damaged
// file) are kept off it, with one warning for the file.
void KeepStrayPiecesOffTheMap(const QString& path)
{
    int stray = 0;
    for (units_struct& o : GameObjects)
        if (!IsFreeObjectSlot(o.kind) && o.location >= 0 && !IsValidLocation(o.location)) {
            o.location = -1;
            ++stray;
        }
    if (stray == 0) return;
    OnMapObjects.erase(std::remove_if(OnMapObjects.begin(), OnMapObjects.end(),
                                      [](int i) { return !IsValidObject(i) || !IsValidLocation(GameObjects[static_cast<std::size_t>(i)].location); }),
                       OnMapObjects.end());
    Dialogs::MessageBox(QStringLiteral("Warning"),
                        QStringLiteral("%1 piece(s) of the game file %2 stand at no location of its map: they are kept off the map.")
                            .arg(stray)
                            .arg(ToLocalPath(path)));
}

}  // namespace

bool LoadGameFile(const QString& path, bool keepMap, bool keepReplay, bool undoRead)
{
    if (!LocalFileExists(path)) return false;
    CStream* s = OpenCStream(path, "rb");
    if (!s) {
        Dialogs::MessageBox(QStringLiteral("Error"), QStringLiteral("Error: Could not open game file."));
        return false;
    }
    GameModel m;
    QByteArray startPoint;
    bool hasStartPoint = false;
    {
        WaitCursor wait;
        GameReader r(s);
        if (!ParseGame(r, m, keepReplay, undoRead)) {
            if (r.section == QLatin1String("version")) {
                CloseCStream(s);
                Dialogs::MessageBox(QStringLiteral("File Error"), QStringLiteral("The file %1 is not a game file.").arg(ToLocalPath(path)));
                return false;
            }
            const QString detail = r.BadCount() ? QStringLiteral("a count does not fit the file.")
                                                : QStringLiteral("the file ends too early.");
            CloseCStream(s);
            Dialogs::MessageBox(QStringLiteral("File Error"),
                                QStringLiteral("The game file %1 is damaged (%2): %3").arg(path, r.section, detail));
            return false;
        }
        // A game in play carries its replay start point: it becomes this run's once the game
        // has opened, so that a refused open leaves the start point of the open game as it was.
        if (!keepReplay && !undoRead && m.currentTurn > 0) {
            const std::int64_t left = StreamBytesLeft(s);
            if (left > 0) {
                startPoint.resize(static_cast<qsizetype>(left));
                startPoint.resize(static_cast<qsizetype>(ReadBytes(s, startPoint.data(), left)));
            }
            hasStartPoint = true;
        }
    }
    CloseCStream(s);

    if (keepMap) {
        const std::uint8_t active = GameData.GameActive;
        std::vector<std::pair<QString, std::unique_ptr<TBitmap>>> pictures = TakePageBitmaps();
        ClearGameData(keepReplay, undoRead);
        InstallModel(m);
        GameData.GameActive = active;
        RestorePageBitmaps(pictures, undoRead ? QString() : path);
        if (hasStartPoint) WriteReplayStartPoint(startPoint);
        return true;
    }

    const QString mapFile = m.mapFile;
    const std::vector<QString> unitSets = m.unitSets;
    ResetAllData();
    ClearUnstoredGameValues();
    InstallModel(m);
    LoadPageBitmaps(path);
    if (!OpenGameDocuments(path, mapFile, unitSets)) {
        ResetAllData();
        ClearUnstoredGameValues();
        GameData.CurrentTurn = 0;
        TurnChangedInWindow();
        return false;
    }
    KeepStrayPiecesOffTheMap(path);
    EnsureFacingSets();
    if (hasStartPoint) WriteReplayStartPoint(startPoint);
    return true;
}
