#include "game/Legacy_conversions.h"

#include "core/File_stuff.h"
#include "core/Layer_store.h"
#include "core/Game_records.h"
#include "game/Game_utilities.h"
#include "game/Gme_card_stuff.h"
#include "game/Record_room.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Paths.h"
#include "symbols/Legacy_symbol_sets.h"
#include "symbols/Symbol_sets.h"

#include <QFile>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

std::size_t Z(int i) { return static_cast<std::size_t>(i); }
int ClassCount() { return static_cast<int>(UnitClasses.size()); }
bool IsClass(int c) { return c >= 0 && c < ClassCount(); }
int PoolCount() { return static_cast<int>(GameData.ForcePoolList.size()); }

// A row's value as a number: third byte × 250 + fourth byte.
int RowNumber(const std::uint8_t (&row)[4]) { return row[2] * 250 + row[3]; }
// A row's value as text: the four bytes as characters, up to the first 0 byte (a shorter text
// is filled up with 0 bytes).
QString RowText(const std::uint8_t (&row)[4])
{
    QString s;
    for (std::uint8_t v : row) {
        if (v == 0) break;
        s.append(QChar(static_cast<char16_t>(v)));
    }
    return s;
}

// A card group appended to CardContainers; its index.
int AppendCardGroup(int kind, const QString& name, int owner)
{
    card_class g;
    g.kind = kind;
    g.name = name;
    g.owner = owner;
    g.visibility = GroupOpenToAll;
    CardContainers.push_back(std::move(g));
    return static_cast<int>(CardContainers.size()) - 1;
}

// The name of a pool's group: the pool's own, else the default with the next number.
QString GroupName(const force_pool_struct& pool, const char* fallback, int kind)
{
    if (!pool.name.isEmpty()) return pool.name;
    return QLatin1String(fallback) + QString::number(CountGroupsOfKind(kind) + 1);
}

QString UpperStem(const QString& path) { return ChangeFileExt(ExtractFileName(path), QString()).toUpper(); }

}  // namespace

void ImportLegacyCards(const QString& cardSetName, const QString& folder, QStringList& preserve)
{
    if (cardSetName.isEmpty()) return;
    std::vector<force_pool_struct>& pools = GameData.ForcePoolList;
    std::vector<int> deckOf(pools.size(), -1), handOf(pools.size(), -1);
    for (std::size_t p = 0; p < pools.size(); ++p)
        if (pools[p].type == 3) deckOf[p] = AppendCardGroup(CardDeck, GroupName(pools[p], "Card Deck ", CardDeck), pools[p].controller);

    // Each card set number is loaded once.
    std::vector<bool> loaded(256, false);
    const QString setPath = folder + cardSetName;
    for (const qel2_unit_class_struct& c : UnitClasses) {
        if (c.valueTypes[0] != 10) continue;
        const int k = c.valueTypes[1];
        if (loaded[Z(k)]) continue;
        loaded[Z(k)] = true;
        LoadOldCardSet(setPath, folder, k + 1, &preserve);
    }

    // The unit set of each card set number (a byte), looked for once.
    std::vector<int> setOf(256, -2);
    auto cardSetOf = [&](int k) {
        if (setOf[Z(k)] == -2) setOf[Z(k)] = FindLegacyCardSet(cardSetName, k);
        return setOf[Z(k)];
    };
    for (int i = 0; i < static_cast<int>(GameObjects.size()); ++i) {
        units_struct& o = GameObjects[Z(i)];
        if (o.legacyFlags[0] != 10) {
            if (o.typeName.compare(QLatin1String("CARD FRONT"), Qt::CaseInsensitive) == 0) o.kind = ObjectCard;
            continue;
        }
        o.kind = ObjectCard;
        o.cardGroup = -1;
        o.faceUp = 0;
        if (IsClass(o.legacyClass) && UnitClasses[Z(o.legacyClass)].valueTypes[0] == 10)
            o.symbolSet = cardSetOf(UnitClasses[Z(o.legacyClass)].valueTypes[1]);
        if (o.legacyCode < 0 || (o.legacyCode & 8) == 0 || o.location < 0 || o.location >= PoolCount()) continue;
        const std::size_t p = Z(o.location);
        o.location = -1;
        o.legacyCode -= 8;
        int group = -1;
        if (pools[p].type == 3) {
            if (deckOf[p] < 0) deckOf[p] = AppendCardGroup(CardDeck, GroupName(pools[p], "Card Deck ", CardDeck), pools[p].controller);
            group = deckOf[p];
        } else if (pools[p].type == 2) {
            if (handOf[p] < 0) handOf[p] = AppendCardGroup(CardHand, GroupName(pools[p], "Card Hand", CardHand), pools[p].controller);
            group = handOf[p];
        }
        if (group < 0) continue;
        o.cardGroup = group;
        CardContainers[Z(group)].pile.push_back(i);   // at the bottom
    }
}

int FindLegacyCardSet(const QString& cardSetName, int k)
{
    const QString key = UpperStem(cardSetName) + QStringLiteral("-C") + QString::number(k + 1);
    for (std::size_t i = 0; i < UnitSymbolSets.size(); ++i)
        if (UpperStem(UnitSymbolSets[i].FileName) == key) return static_cast<int>(i);
    return -1;
}

void ImportLegacyInfoPages(const QString& folder, QStringList& preserve)
{
    GameData.GamePages.clear();
    const QString base = GameData.InfoPageFile;
    if (base.isEmpty()) return;
    const QString index = folder + base + QStringLiteral(".IPX");
    if (!LocalFileExists(index)) return;
    QFile file(ToLocalPath(index));
    if (!file.open(QIODevice::ReadOnly)) {
        Dialogs::MessageBox(QStringLiteral("Error"), QStringLiteral("Error: Could not open QEL2 IPX File."));
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    const QString textStem = folder + ChangeFileExt(base, QString());
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        if (bytes[pos++] != ';') continue;
        // Page number, name length, 8 bytes not used, the name; a record cut by the end of the
        // file ends the list.
        if (bytes.size() - pos < 10) break;
        const int number = static_cast<std::uint8_t>(bytes[pos]);
        const int length = static_cast<std::uint8_t>(bytes[pos + 1]);
        pos += 10;
        if (bytes.size() - pos < length) break;
        const QString title = QString::fromLatin1(bytes.mid(pos, length));
        pos += length;

        const QString n = QString::number(number);
        const QString picture = folder + base + QStringLiteral(".B") + n;
        const QString text = textStem + QStringLiteral(".T") + n;
        infoPage_struct page;
        page.pageTitle = title;
        if (LocalFileExists(picture)) {
            const QString copy = folder + base + QStringLiteral("I") + n + QStringLiteral(".bmp");
            if (CopyFileContents(ToLocalPath(picture), ToLocalPath(copy)) != 1) continue;
            page.pageKind = InfoPagePicture;
            page.imageFileName = ExtractFileName(copy);
            auto bmp = std::make_unique<TBitmap>();
            // Read from the page's own file: the copy is put in place with the rest of the import.
            if (bmp->LoadFromFile(picture)) page.imageBitmap = std::move(bmp);
            preserve.append(picture);
        } else if (LocalFileExists(text)) {
            QStringList lines;
            if (!ReadTextFileLines(text, lines)) continue;
            page.pageKind = InfoPageText;
            for (QString line : lines) {
                while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r'))) line.chop(1);
                if (!line.isEmpty()) page.textLines.push_back(line);
            }
            preserve.append(text);
        } else {
            continue;
        }
        GameData.GamePages.push_back(std::move(page));
    }
    preserve.append(index);
}

namespace {

// One template per class in use, with a step per object for the conversions that follow: `visit`
// sees every object of the game once its template field is set, and `visitCopy` each template
// made here, made as a copy of its first member right after that member was visited (so it takes
// what the visit gave the member, and the member is copied while it is still in the caches).
//
// One pass: the first object of a class (not a template) is copied as the class's template,
// numbered after the objects; the later members take its index at once. Templates already among
// the objects take it after the pass (their class's template may come later), and the members of
// classes with a flip definition are noted for their partners.
template <class Visit, class VisitCopy>
void BuildTemplates(Visit&& visit, VisitCopy&& visitCopy)
{
    const int count = static_cast<int>(GameObjects.size());
    std::vector<int> classTemplate(UnitClasses.size(), -1);
    std::vector<char> flips(UnitClasses.size(), 0);
    for (const auto_flip_struct& f : GameData.AutoFlipDefs)
        if (IsClass(f.firstClass) && IsClass(f.secondClass)) flips[Z(f.firstClass)] = 1;
    // Room for every template: the copies are appended while the objects are walked.
    GameObjects.reserve(Z(count) + std::min(Z(count), UnitClasses.size()));
    std::vector<int> lateTemplates, flipMembers;
    for (int i = 0; i < count; ++i) {
        units_struct& o = GameObjects[Z(i)];
        o.templateIndex = -1;
        o.flipPartner = -1;
        if (!IsClass(o.legacyClass)) {
            visit(o);
            continue;
        }
        int& t = classTemplate[Z(o.legacyClass)];
        if (o.kind == ObjectTemplate) {
            if (t < 0) {
                lateTemplates.push_back(i);
                continue;
            }
            o.templateIndex = t;
            visit(o);
            continue;
        }
        const bool first = t < 0;
        if (first) t = static_cast<int>(GameObjects.size());
        o.templateIndex = t;
        if (flips[Z(o.legacyClass)]) flipMembers.push_back(i);
        visit(o);
        if (!first) continue;
        FetchRoomAhead(GameObjects);
        GameObjects.push_back(o);
        units_struct& copy = GameObjects.back();
        copy.kind = ObjectTemplate;
        copy.templateIndex = t;
        copy.flipPartner = -1;
        // A template is a pattern, not a piece: it stands nowhere and lies in no pool, as every
        // template the units editor makes (else each class would show a second piece where its
        // first member stands).
        copy.location = -1;
        copy.forcePool = -1;
        visitCopy(copy);
    }
    for (int i : lateTemplates) {
        units_struct& o = GameObjects[Z(i)];
        o.templateIndex = classTemplate[Z(o.legacyClass)];
        visit(o);
    }

    // The partner of each class's template; its members take the same.
    std::vector<int> classFlip;
    for (const auto_flip_struct& f : GameData.AutoFlipDefs) {
        if (!IsClass(f.firstClass) || !IsClass(f.secondClass)) continue;
        const int a = classTemplate[Z(f.firstClass)];
        const int b = classTemplate[Z(f.secondClass)];
        if (a < 0 || b < 0) continue;
        GameObjects[Z(a)].flipPartner = b;
        if (classFlip.empty()) classFlip.assign(UnitClasses.size(), -1);
        classFlip[Z(f.firstClass)] = b;
    }
    if (classFlip.empty()) return;
    for (int i : flipMembers) GameObjects[Z(i)].flipPartner = classFlip[Z(GameObjects[Z(i)].legacyClass)];
}

}  // namespace

void BuildTemplatesFromClasses()
{
    BuildTemplates([](units_struct&) {}, [](units_struct&) {});
}

namespace {

// The three conversions that look at every object after the templates are made, each split into
// what comes before the objects, the step per object and what comes after; the import runs their
// steps in the pass that makes the templates (a large game's objects do not fit in the
// processor's caches).

// Stack symbols: only the classes the stacks name are gathered, their objects' templates in
// object order.
struct StackSymbolsPass {
    std::vector<int> slot;                  // per class, its list among `templates`, -1 none
    std::vector<std::vector<int>> templates;

    StackSymbolsPass() : slot(UnitClasses.size(), -1)
    {
        int named = 0;
        for (const force_stack_struct& s : LegacyStacks)
            if (IsValidPlayer(s.player) && IsClass(s.unitClass) && slot[Z(s.unitClass)] < 0) slot[Z(s.unitClass)] = named++;
        templates.resize(Z(named));
    }
    bool Needed() const { return !templates.empty(); }
    void Visit(const units_struct& o)
    {
        if (IsClass(o.legacyClass) && slot[Z(o.legacyClass)] >= 0 && o.templateIndex >= 0)
            templates[Z(slot[Z(o.legacyClass)])].push_back(o.templateIndex);
    }
    void Finish()
    {
        for (const force_stack_struct& s : LegacyStacks) {
            if (!IsValidPlayer(s.player) || !IsClass(s.unitClass)) continue;
            players_struct& p = PlayerList[Z(s.player)];
            const std::vector<int>& list = templates[Z(slot[Z(s.unitClass)])];
            p.stackTemplates.insert(p.stackTemplates.end(), list.begin(), list.end());
            p.stackSymbols.insert(p.stackSymbols.end(), list.size(), s.symbol);
            p.stackSymbolSets.insert(p.stackSymbolSets.end(), list.size(), 0);
        }
        LegacyStacks.clear();
    }
};

// Action values: eight definitions named by the class value names; per object its class's values
// in row order, then its own, each row one entry (an own value of a row the class gave takes its
// entry); then the unnamed definitions sorted out.
struct ClassValuesPass {
    std::unordered_map<std::uint32_t, QString> texts;   // texts of equal bytes are one string
    std::uint32_t lastKey = 0;
    const QString* last = nullptr;          // the last text found, tried first
    int used[8] = {};
    int walked = 0;                         // classes the definitions' value types have seen
    unsigned typed = 0;                     // rows whose definition has its value type

    ClassValuesPass()
    {
        ActionValueDefs.assign(8, action_vals_struct{});
        for (int r = 0; r < 8; ++r) {
            action_vals_struct& d = ActionValueDefs[Z(r)];
            const auto& name = GameData.ClassValueNames[r];
            d.name = QString::fromLatin1(reinterpret_cast<const char*>(name),
                                         static_cast<qsizetype>(std::find(name, name + 15, 0) - name));
            d.valueType = -1;
        }
    }
    // The rows of a class that give values (types 1 to 3); none for a card class.
    static unsigned RowsOf(const qel2_unit_class_struct& k)
    {
        unsigned rows = 0;
        if (k.valueTypes[0] != 10)
            for (int r = 0; r < 8; ++r)
                if (k.valueTypes[r] >= 1 && k.valueTypes[r] <= 3) rows |= 1u << r;
        return rows;
    }
    // Each row's definition takes the value type of the first class with one, the classes seen
    // in order up to `end`. The pass walks them as far as the objects' classes reach, so that a
    // class is seen while the visit of its objects has its record in the caches.
    void WalkClassesTo(int end)
    {
        for (; walked < end && typed != 0xffu; ++walked) {
            const qel2_unit_class_struct& k = UnitClasses[Z(walked)];
            if (k.valueTypes[0] == 10) continue;
            for (int r = 0; r < 8; ++r) {
                const int t = k.valueTypes[r];
                if (t <= 0 || (typed & (1u << r))) continue;
                ActionValueDefs[Z(r)].valueType = t;
                typed |= 1u << r;
            }
        }
        if (walked < end) walked = end;
    }
    const QString& TextOf(const std::uint8_t (&row)[4])
    {
        std::uint32_t key = 0;
        for (std::uint8_t v : row) key = (key << 8) | v;
        if (last && key == lastKey) return *last;
        auto it = texts.find(key);
        if (it == texts.end()) it = texts.emplace(key, RowText(row)).first;
        lastKey = key;
        last = &it->second;
        return *last;
    }
    void Visit(units_struct& o)
    {
        std::vector<unit_action_vals_struct>& values = o.actionValues;
        values.clear();
        const qel2_unit_class_struct* k = nullptr;
        if (IsClass(o.legacyClass)) {
            k = &UnitClasses[Z(o.legacyClass)];
            if (o.legacyClass >= walked) WalkClassesTo(o.legacyClass + 1);
        }
        const unsigned fromClass = k ? RowsOf(*k) : 0u;
        unsigned own = 0;
        if (o.legacyFlags[0] != 10)
            for (int r = 0; r < 8; ++r)
                if (o.legacyFlags[r] >= 1 && o.legacyFlags[r] <= 3) own |= 1u << r;
        if ((fromClass | own) == 0) return;
        values.reserve(static_cast<std::size_t>(std::popcount(fromClass | own)));
        int entry[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
        auto set = [&](int r, int type, const std::uint8_t (&row)[4]) {
            if (entry[r] < 0) {
                entry[r] = static_cast<int>(values.size());
                values.emplace_back();
                values.back().definition = r;
            }
            unit_action_vals_struct& v = values[Z(entry[r])];
            if (type == 1) v.value = RowNumber(row);
            else v.text = TextOf(row);
            used[r] = 1;
        };
        for (int r = 0; r < 8; ++r)
            if (fromClass & (1u << r)) set(r, k->valueTypes[r], k->classValues[r]);
        for (int r = 0; r < 8; ++r)
            if (own & (1u << r)) set(r, o.legacyFlags[r], o.legacyValues[r]);
    }
    // Unnamed definitions: unused ones go (later ones move down), used ones are "Unknown". The
    // action values are renumbered only when a used row moves.
    void Finish()
    {
        WalkClassesTo(ClassCount());
        std::vector<int> newIndex(ActionValueDefs.size(), -1);
        std::vector<action_vals_struct> kept;
        bool moved = false;
        for (std::size_t d = 0; d < ActionValueDefs.size(); ++d) {
            action_vals_struct& def = ActionValueDefs[d];
            if (def.name.isEmpty()) {
                if (!used[d]) continue;
                def.name = QStringLiteral("Unknown");
            }
            newIndex[d] = static_cast<int>(kept.size());
            if (used[d] && newIndex[d] != static_cast<int>(d)) moved = true;
            kept.push_back(std::move(def));
        }
        ActionValueDefs = std::move(kept);
        if (!moved) return;
        for (units_struct& o : GameObjects)
            for (unit_action_vals_struct& v : o.actionValues) v.definition = newIndex[Z(v.definition)];
    }
};

// Pools: an object flagged 8 whose location names a pool is in that pool, off the map; then the
// pools' hidden switches and the "Out of Play" pool.
struct PoolsPass {
    int pools = PoolCount();

    void Visit(units_struct& o) const
    {
        if (o.legacyCode >= 0 && (o.legacyCode & 8) != 0 && o.location >= 0 && o.location < pools) {
            o.forcePool = o.location;
            o.location = -1;
        } else if (o.forcePool != -1) {
            o.forcePool = -1;   // only written when it changes: most objects are left untouched
        }
    }
    static void Finish()
    {
        for (force_pool_struct& p : GameData.ForcePoolList)
            p.piecesAlwaysHidden = IsValidPlayer(p.controller) && PlayerList[Z(p.controller)].legacyValueC != 0 ? 1 : 0;
        auto it = std::find_if(GameData.ForcePoolList.begin(), GameData.ForcePoolList.end(),
                               [](const force_pool_struct& p) { return p.type < 1 || p.type > 3; });
        force_pool_struct* pool = nullptr;
        if (it != GameData.ForcePoolList.end()) {
            pool = &*it;
        } else {
            force_pool_struct fresh;
            fresh.valueA = 0;
            GameData.ForcePoolList.push_back(fresh);
            pool = &GameData.ForcePoolList.back();
        }
        pool->type = 4;
        pool->name = QStringLiteral("Out of Play");
        pool->controller = 200;
        pool->icon = QStringLiteral("out of play.bmp");
    }
};

}  // namespace

void ImportLegacyStackSymbols()
{
    StackSymbolsPass pass;
    if (pass.Needed())
        for (const units_struct& o : GameObjects) pass.Visit(o);
    pass.Finish();
}

void ConvertClassValues()
{
    ClassValuesPass pass;
    for (units_struct& o : GameObjects) pass.Visit(o);
    pass.Finish();
}

void AddOutOfPlayPool()
{
    const PoolsPass pass;
    for (units_struct& o : GameObjects) pass.Visit(o);
    pass.Finish();
}

void EnsureDefaultFacingSet()
{
    if (GameData.FacingSets.size() >= 2) return;
    facing_set_struct f;
    f.name = QStringLiteral("No Facing");
    f.mode = 1;
    f.flags = 1;
    f.fillColour = 65535;
    f.penColour = 255;
    f.sizes = {0, 0, 0};
    GameData.FacingSets = {f};
}

void ResetLineTypeTecEntries() { TecLineTypes.assign(LineDefs.size(), los_ter_struct{}); }

void ConvertLegacyGameData()
{
    // The templates, the stack symbols, the action values and the pools, in one pass over the
    // objects. A template made in the pass is a copy of a member already given its action values
    // and pool, which a visit of the copy would give it again; it only counts for the stacks.
    // The order in which the stacks see the objects does not matter here: every object of a class
    // points to the class's one template, so a class's list holds that template once per object.
    StackSymbolsPass stacks;
    ClassValuesPass values;
    const PoolsPass pools;
    const bool gather = stacks.Needed();
    BuildTemplates(
        [&](units_struct& o) {
            if (gather) stacks.Visit(o);
            values.Visit(o);
            pools.Visit(o);
        },
        [&](units_struct& copy) {
            if (gather) stacks.Visit(copy);
        });
    stacks.Finish();
    values.Finish();
    pools.Finish();
    EnsureDefaultFacingSet();
    ResetLineTypeTecEntries();
}
