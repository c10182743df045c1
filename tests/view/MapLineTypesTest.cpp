// A map's own line and side types, through File > Open Map: a map file keeps the types it holds
// whatever ".ldf" lies beside its terrain set (a current set, or an older-edition set converted on
// the way); the set's ".ldf" only gives types to a converted older map that brings none; every
// line and side names a type that exists; and the save after a reopen writes the same bytes.
#include "QelTest.h"
#include "LegacyFiles.h"
#include "MainFormFixture.h"

#include "core/Hex_layout.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "state/View_state.h"
#include "symbols/Sample_data.h"
#include "view/Map_commands.h"
#include "view/mapmain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QToolButton>

#include <functional>

namespace {

using Dialogs::Kind;

QByteArray Int32BE(std::int32_t v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (24 - 8 * i)) & 0xFF);
    return b;
}

// A ".ldf" of one type, as the export writes it: 100, then the line-definition section.
QByteArray OneTypeLdf(const char* name)
{
    QByteArray b = Int32BE(100) + Int32BE(10300) + Int32BE(4) + Int32BE(1);
    b += QByteArray(name) + QByteArray(1, '\0');
    b += Int32BE(1) + Int32BE(0x0000FF);
    for (int w : {1, 2, 3, 3}) b += Int32BE(w);
    return b + QByteArray(1, '\xFE');
}

class MapLineTypes : public MainFormFixture {
public:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        ASSERT_TRUE(MakeSampleData(ProgramFolder));
        ResetAll();
        dir_ = ProgramFolder + "old maps/";
        QDir().mkpath(dir_);
    }

    // An older-edition map "old.MAP" on its set "old.set" beside it: lines of the types given
    // (none: the lines still name type 0) and one side.
    void WriteOlderMap(const std::vector<LegacyFiles::LineType>& types)
    {
        ASSERT_TRUE(LegacyFiles::WriteSmallSet(dir_ + "old.set"));
        LegacyFiles::Map m;
        m.cols = 4;
        m.rows = 3;
        m.terrainSet = "C:\\QEL2\\Sets\\old.set";
        m.locations = {{0, 1, 2, 0}, {1, 63000, 3, 0}};
        m.lineTypes = types;
        const int last = types.empty() ? 0 : static_cast<int>(types.size()) - 1;
        m.lines = {{0, 0, 0x10, 0}, {1, 0, 0, 0x08}, {5, last, 0x04, 0}};
        m.sides = {{6, last, 0x08}};
        ASSERT_TRUE(QelTest::WriteAll(dir_ + "old.MAP", m.Build()));
    }
    static std::vector<LegacyFiles::LineType> DottedAndDashed()
    {
        return {{1, {1, 2, 3}, "Road", 1}, {2, {1, 1, 2}, "Track", 2}, {3, {2, 2, 3}, "Trail", 4}};
    }

    void OpenThroughMenu(TMainForm* f, const QString& path, int notices)
    {
        Dialogs::QueueOpen(path);
        for (int i = 0; i < notices; ++i) Dialogs::QueueButton(1, Kind::Message);
        f->Item("OpenMapFile1")->trigger();
        ASSERT_EQ(MapData.MapLoaded, 1);
        ASSERT_EQ(Dialogs::PendingAnswers(), 0);
    }
    static QByteArray SaveThroughButton(TMainForm* f)
    {
        f->Button("SB_SaveMap")->click();
        EXPECT_EQ(MapModified, 0);
        return QelTest::ReadAll(ToLocalPath(MapFileName));
    }
    static std::vector<QString> TypeNames()
    {
        std::vector<QString> names;
        for (const linedefs_struct& d : LineDefs) names.push_back(d.LineName);
        return names;
    }
    // The hex lines and sides of every layer and the type numbers they name.
    static std::vector<int> NamedTypes()
    {
        std::vector<int> types;
        for (const layer_struct& l : MapLayers) {
            if (l.LayerType == LayerHexLines)
                for (const auto& list : l.HexLineLists)
                    for (const hxline_struct& e : list) types.push_back(e.LineType);
            if (l.LayerType == LayerHexSides)
                for (const auto& list : l.HexSideLists)
                    for (const hxside_struct& e : list) types.push_back(e.SideType);
        }
        return types;
    }

    QString dir_;
};

}  // namespace

TEST_F(MapLineTypes, AMapKeepsItsOwnTypesAndTheSetsLdfGivesTypesOnlyToAMapWithoutAny)
{
    TMainForm* f = ShowMainForm(1);
    struct Case {
        const char* what;
        std::function<void(MapLineTypes&)> prepare;   // the files on disk before the first open
        std::function<QString(MapLineTypes&)> first;   // the file opened first
        int notices;                                   // conversion notices of the first open
        std::function<void(TMainForm*)> edit;          // done to the open map before its first save
        std::vector<QString> types;                    // the map's types from then on
    };
    const auto olderMap = [](MapLineTypes& t) { return t.dir_ + "old.MAP"; };
    const auto withDecoy = [](MapLineTypes& t) { ASSERT_TRUE(QelTest::WriteAll(t.dir_ + "old.ldf", OneTypeLdf("Decoy"))); };
    const Case cases[] = {
        {"a map on a current set whose .ldf was exported before a type was added",
         [](MapLineTypes&) {},
         [](MapLineTypes&) { return MapsFolder + SampleMapName; }, 0,
         [](TMainForm* form) {
             // Maps > Utilities > "Export Line/Side Definitions To Symbol Set", then a canal.
             Dialogs::QueueButton(1, Kind::MessageDlg);
             form->Item("MM_ExportLineDefsToSymSet")->trigger();
             ASSERT_TRUE(QFile::exists(ToLocalPath(ChangeFileExt(TerrainSetFileName, ".ldf"))));
             linedefs_struct canal = LineDefs.back();
             canal.LineName = "Canal";
             LineDefs.push_back(canal);
             std::vector<int> found;
             const int lines = FindLayersOfType(LayerHexLines, found);
             ASSERT_GE(lines, 0);
             AddHexLineBetween(0, 1, static_cast<int>(LineDefs.size()) - 1, lines);
             MapModified = 1;
         },
         {"Road", "River", "Railway", "Cliff", "Wall", "Canal"}},
        {"an older-edition map with dotted and dashed types, its set's .ldf one other type",
         [withDecoy](MapLineTypes& t) {
             t.WriteOlderMap(DottedAndDashed());
             withDecoy(t);
         },
         olderMap, 2, nullptr, {"Road", "Track", "Trail"}},
        {"a map whose set is found as an older-edition set and converted on opening",
         [withDecoy](MapLineTypes& t) {
             t.WriteOlderMap(DottedAndDashed());
             Dialogs::QueueButton(1, Kind::Message);
             Dialogs::QueueButton(1, Kind::Message);
             ASSERT_EQ(LoadMap(nullptr, t.dir_ + "old.MAP", MapOpening::Command), 1);
             ASSERT_TRUE(SaveMap(nullptr));
             // The set is back in its older form beside the map, with an .ldf of another type.
             QFile::remove(t.dir_ + "old.tst");
             QFile::remove(t.dir_ + "old.ust");
             ASSERT_TRUE(QFile::copy(t.dir_ + "QEL3 Auto Preserve/old.set", t.dir_ + "old.set"));
             withDecoy(t);
             QelTest::ResetProgramState();
         },
         [](MapLineTypes& t) { return t.dir_ + "old.qm3"; }, 1, nullptr, {"Road", "Track", "Trail"}},
        {"an older-edition map without types takes its set's .ldf",
         [withDecoy](MapLineTypes& t) {
             t.WriteOlderMap({});
             withDecoy(t);
         },
         olderMap, 2, nullptr, {"Decoy"}},
        {"an older-edition map without types and no .ldf: its lines name a type that exists",
         [](MapLineTypes& t) { t.WriteOlderMap({}); }, olderMap, 2, nullptr, {"Line 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QelTest::ResetProgramState();
        Dialogs::ResetScript();
        QDir(dir_).removeRecursively();
        QDir().mkpath(dir_);
        c.prepare(*this);
        OpenThroughMenu(f, c.first(*this), c.notices);
        if (c.edit) c.edit(f);
        const QByteArray saved = SaveThroughButton(f);
        ASSERT_EQ(TypeNames(), c.types);

        // Closed and opened again: the types the file holds, every line and side drawn with one.
        const QString path = MapFileName;
        Dialogs::QueueButton(2);   // "Do you want to save the current map?": No
        f->Item("MM_CloseMap")->trigger();
        ASSERT_EQ(MapData.MapLoaded, 0);
        OpenThroughMenu(f, path, 0);
        EXPECT_EQ(TypeNames(), c.types);
        const std::vector<int> named = NamedTypes();
        ASSERT_FALSE(named.empty());
        for (int t : named) EXPECT_LT(t, static_cast<int>(LineDefs.size()));
        EXPECT_EQ(SaveThroughButton(f), saved);
    }
}
