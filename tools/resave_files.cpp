// Opens document files with the program's own readers and saves each again with its own writers,
// so that two builds can be shown to read and write the same bytes (scripts/compare-resaves.sh
// runs it for two builds and compares what they wrote).
//
//   resave_files make <folder>            writes the files to open: a program folder "program/"
//                                         with the sample data as the build makes it (maps, game,
//                                         symbol sets, tiles) and a map holding a layer of every
//                                         kind, and "fixtures/": files of the older format (a map
//                                         with its set; a game with its map and set)
//   resave_files resave <folder> <out>    opens every map and tile (.qm3), older-format map
//                                         (.map), game (.gme) and older-format game (.ops) below
//                                         <folder> with the main window's open command and saves
//                                         it with its save-as command, and every symbol set (.tst,
//                                         .ust) with the set reader and writer, each under the same
//                                         relative name below <out> (an older-format file with
//                                         ".qm3" or ".gme" appended); <folder>/program/ is the
//                                         program folder. <out>/resave.log tells what was done with
//                                         each file and every message shown meanwhile.
//
// Opening may write beside the files opened (older-format conversions, kept sources): resave a
// copy of the folder made by `make`, and into the same <out>, at the same places for both builds,
// since documents store the paths they were read from and written to.
#include "LegacyFiles.h"
#include "LegacyGameFile.h"

#include "core/File_stuff.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "core/Side_files.h"
#include "game/Sample_game.h"
#include "platform/Dialogs.h"
#include "symbols/Reset_all_data.h"
#include "symbols/Sample_data.h"
#include "symbols/Symbol_set_files.h"
#include "view/Menus.h"
#include "view/mapmain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <utility>

namespace {

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Runs a menu command of the window as its item would; false when the item is not enabled.
bool RunItem(TMainForm* form, const char* item)
{
    QAction* a = form->Item(QLatin1String(item));
    if (!a || !a->isEnabled()) return false;
    a->trigger();
    return true;
}

// The sample map with a stored-only image layer on top, which names the sample map's picture: a
// layer of every kind. The image layer gives its picture up, since a picture loaded is saved again
// under its full path (the sample map, resaved, has it).
bool MakeEveryKindMap(const QString& programFolder)
{
    ProgramFolder = programFolder;
    InitProgramFolders();
    TMainForm form;
    InstallMenuCommands(&form);
    Dialogs::QueueOpen(MapsFolder + QString::fromLatin1(SampleMapName));
    if (!RunItem(&form, "OpenMapFile1") || !MapData.MapLoaded) return false;
    // The open lists the map among the recent files; only documents are made.
    QFile::remove(RecentFilesPath());
    for (layer_struct& l : MapLayers)
        if (l.LayerType == LayerImage) l.LayerImages.clear();
    const int slot = AllocLayerSlot();
    if (slot < 0) return false;
    layer_struct& stored = MapLayers[static_cast<std::size_t>(slot)];
    stored.LayerType = LayerStoredImage;
    stored.LayerVisible = 1;
    stored.ZoomLevelVisible.assign(3, 1);
    stored.LayerName = QStringLiteral("Stored");
    map_image_struct picture;
    picture.ImageLevel = 1;
    picture.ImageFile = QString::fromLatin1(SampleImageName);
    picture.ImagePositions = {QPoint(40, 30), QPoint(40, 30), QPoint(40, 30)};
    stored.LayerImages.push_back(std::move(picture));
    LayerDrawOrder.push_back(slot);
    // The set named as the sample map names it, so that the file is the same wherever it lies.
    TerrainSetFileName = QStringLiteral("Symbol Sets\\") + QString::fromLatin1(SampleTerrainSetName);
    return WriteMapFile(MapsFolder + QStringLiteral("Every kind.qm3")) == 1;
}

// An older-format map of 4 x 3 locations with texts, sides, lines and line types, naming the set
// beside it; with `set`, the set too.
bool MakeOlderMap(const QString& folder)
{
    LegacyFiles::Map m;
    m.cols = 4;
    m.rows = 3;
    m.terrainSet = "C:\\QEL2\\Sets\\old.set";
    m.texts = {{5, 0, QStringLiteral("Ford"), 1, {8, 10, 12}, {5, 5, 5}, 0}};
    m.sides = {{5, 1, 0x3F}};
    m.lineTypes = {{1, {1, 3, 5}, "Road", 1}, {2, {2, 4, 6}, "River", 3}};
    m.lines = {{5, 0, 0x11, 0}, {6, 1, 0x22, 0}};
    return LegacyFiles::WriteSmallSet(folder + QStringLiteral("old.set")) &&
           WriteBytes(folder + QStringLiteral("old.map"), m.Build());
}

bool Make(const QString& folder)
{
    const QString program = folder + QStringLiteral("program/");
    const QString fixtures = folder + QStringLiteral("fixtures/");
    for (const QString& sub : {program, fixtures + QStringLiteral("older map/"), fixtures + QStringLiteral("older game/")})
        if (!QDir().mkpath(sub)) return false;
    if (!MakeSampleData(program) || !MakeSampleGame(program) || !MakeTilewrightData(program)) return false;
    ResetAllData();
    if (!MakeEveryKindMap(program)) return false;
    ResetAllData();
    if (!MakeOlderMap(fixtures + QStringLiteral("older map/"))) return false;
    const QString oldGame = fixtures + QStringLiteral("older game/");
    if (!MakeOlderMap(oldGame)) return false;
    LegacyGameFile::Game game;
    game.mapName = QStringLiteral("C:\\QEL2\\Maps\\..\\old.map");
    game.units.push_back(game.units[0]);
    game.units[0].location = 5;
    game.units[1].location = 7;
    game.turnNames = {QStringLiteral("Set up"), QStringLiteral("First")};
    return WriteBytes(oldGame + QStringLiteral("battle.ops"), game.Build());
}

// ---- resaving ---------------------------------------------------------------------------------

struct Resaver {
    QString in;    // ends in '/'
    QString out;   // ends in '/'
    QStringList log;

    // The text with the two folders named so that it reads the same for any output folder.
    QString Plain(QString text) const
    {
        text.replace(out, QStringLiteral("<out>/"));
        text.replace(in, QStringLiteral("<in>/"));
        return text;
    }

    // Opens and saves one file, a document through the window's open and save-as commands (the
    // file dialogs answered with the file), a symbol set with the set reader and writer. The
    // answer is the line of the log; empty for a file of no such kind.
    QString ResaveOne(const QString& path, const QString& rel)
    {
        const QString suffix = QFileInfo(path).suffix().toLower();
        const bool map = suffix == QLatin1String("qm3") || suffix == QLatin1String("map");
        const bool game = suffix == QLatin1String("gme") || suffix == QLatin1String("ops");
        const bool set = suffix == QLatin1String("tst") || suffix == QLatin1String("ust");
        if (!map && !game && !set) return QString();
        if (!QFile::exists(path)) return QStringLiteral("moved away by a file opened before");
        QString target = out + rel;
        if (suffix == QLatin1String("map")) target += QStringLiteral(".qm3");
        if (suffix == QLatin1String("ops")) target += QStringLiteral(".gme");
        if (!QDir().mkpath(QFileInfo(target).absolutePath())) return QStringLiteral("no output folder");
        ResetAllData();
        ProgramFolder = in + QStringLiteral("program/");
        InitProgramFolders();
        if (set) {
            const int kind = suffix == QLatin1String("tst") ? 1 : 2;
            int index = 0;
            if (!LoadSymbolSet(path, kind, 0, &index)) return QStringLiteral("set not opened");
            return SaveSymbolSet(target, kind, index, 1) ? QStringLiteral("set saved") : QStringLiteral("set not saved");
        }
        TMainForm form;
        InstallMenuCommands(&form);
        Dialogs::QueueOpen(path);
        if (!RunItem(&form, game ? "MM_OpenGame" : IsTile(path) ? "OpenTile" : "OpenMapFile1"))
            return QStringLiteral("open command not enabled");
        const char* saveAs = game ? "MM_SaveGameAs" : "MM_SaveMapAs";
        Dialogs::QueueSave(target);
        if (!RunItem(&form, saveAs)) return QStringLiteral("not opened");
        if (!QFile::exists(target)) return QStringLiteral("not saved");
        return game ? QStringLiteral("game saved") : QStringLiteral("map saved");
    }

    // A map file whose header says it is a tile.
    static bool IsTile(const QString& path)
    {
        CStream* s = OpenCStream(path, "rb");
        if (!s) return false;
        MapHeader h;
        const bool tile = ReadMapHeader(s, h) == MapHeaderResult::Ok && h.mapKind == 3;
        CloseCStream(s);
        return tile;
    }

    void Run()
    {
        // The files are listed before the first is opened: what opening writes is not opened.
        QStringList files;
        QDirIterator it(in, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) files.append(QDir(in).relativeFilePath(it.next()));
        files.sort();
        for (const QString& rel : files) {
            Dialogs::ResetScript();
            Dialogs::SetScripted(true);
            const QString done = ResaveOne(in + rel, rel);
            if (done.isEmpty()) continue;
            log.append(rel + QStringLiteral(": ") + done);
            for (const Dialogs::Request& r : Dialogs::Asked())
                log.append(QStringLiteral("  ") + Plain(r.title) + QStringLiteral(": ") + Plain(r.text));
        }
        ResetAllData();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const QString usage = QStringLiteral("usage: resave_files make <folder> | resave_files resave <folder> <out>\n");
    if (argc < 3) {
        std::fputs(qPrintable(usage), stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Dialogs::SetScripted(true);   // the main product's edition, as Edition starts
    const QString command = QString::fromLocal8Bit(argv[1]);
    const auto folder = [](const char* arg) { return QDir(QString::fromLocal8Bit(arg)).absolutePath() + QLatin1Char('/'); };
    if (command == QLatin1String("make") && argc == 3) {
        const bool ok = Make(folder(argv[2]));
        if (ok) return 0;
        for (const Dialogs::Request& r : Dialogs::Asked())
            std::fprintf(stderr, "resave_files: %s: %s\n", qPrintable(r.title), qPrintable(r.text));
        std::fprintf(stderr, "resave_files: the files could not be written\n");
        return 1;
    }
    if (command == QLatin1String("resave") && argc == 4) {
        Resaver r{folder(argv[2]), folder(argv[3]), {}};
        if (!QDir().mkpath(r.out)) return 1;
        r.Run();
        QFile f(r.out + QStringLiteral("resave.log"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return 1;
        QTextStream(&f) << r.log.join(QLatin1Char('\n')) << '\n';
        return 0;
    }
    std::fputs(qPrintable(usage), stderr);
    return 2;
}
