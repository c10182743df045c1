// Writes a small seed corpus for every fuzz program: one folder per program below the folder given,
// each holding a few good files of the format that program reads, written by the program's own
// writers (and, for the formats of the older version, field by field as the tests write them).
//
//   make_fuzz_seeds <folder>     e.g. build/fuzz/fuzz/make_fuzz_seeds /tmp/qel3-seeds
//
// then for instance: build/fuzz/fuzz/map_file_fuzz -runs=100000 -rss_limit_mb=256 /tmp/qel3-seeds/map_file_fuzz
#include "LegacyFiles.h"
#include "LegacyGameFile.h"

#include "core/File_stuff.h"
#include "core/Layer_store.h"
#include "core/Map_bundles.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "core/Side_files.h"
#include "game/Sample_game.h"
#include "mapedit/Elevation_shading.h"
#include "core/Link_tables.h"
#include "core/Sketch_records.h"
#include "mapstruct/Tile_source.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Paths.h"
#include "symbols/Sample_data.h"
#include "symbols/Symbol_sets.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

QString g_out;
bool g_ok = true;

QString Target(const char* name)
{
    const QString dir = g_out + QString::fromLatin1(name) + QLatin1Char('/');
    QDir().mkpath(dir);
    return dir;
}

void Put(const char* target, const QString& name, const QByteArray& bytes)
{
    QFile f(Target(target) + name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) g_ok = false;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        g_ok = false;
        return {};
    }
    return f.readAll();
}

void Copy(const char* target, const QString& name, const QString& from) { Put(target, name, ReadAll(from)); }

layer_struct& L(int slot) { return MapLayers[static_cast<std::size_t>(slot)]; }

void Reset()
{
    ResetLayerStoreGlobals();
    ResetMapFileGlobals();
    ResetLinkTablesGlobals();
    ResetSideFilesGlobals();
    ResetSymbolSetsGlobals();
    TerrainSymbolSets.emplace_back();
    TerrainSymbolSets[0].Kind = 1;
    TerrainSymbolSets[0].GridKind = 1;
    TerrainSymbolSets[0].ZoomCount = 3;
}

// Three line types of the widths and styles the renderer draws.
std::vector<linedefs_struct> LineTypes()
{
    linedefs_struct road;
    road.LineName = QStringLiteral("Road");
    road.LineColour = 0x0000FF;
    road.PenStyle = 1;
    road.LineWidths = {1, 3, 5};
    linedefs_struct river = road;
    river.LineName = QStringLiteral("River");
    river.LineColour = 0xFF0000;
    river.PenStyle = 4;
    river.LineWidths = {2, 6, 9};
    linedefs_struct wall = road;
    wall.LineName = QStringLiteral("Wall");
    wall.PenStyle = 2;
    return {road, river, wall};
}

// An n x n map holding a layer of every kind with entries in the middle location, a sheet, three
// line types and a sketch of a header, a text, a rectangle and a line.
void BuildSmallMap(int n = 3)
{
    Reset();
    MapData.MapCols = MapData.MapRows = n;
    MapData.MapHexCount = n * n;
    const std::size_t mid = std::size_t(n * n / 2);
    TerrainSetFileName = QStringLiteral("terrain.tst");
    MapKind = 1;
    MapDescription = QStringLiteral("Seed");

    int s = NewSymbolsLayer();
    for (int h = 0; h < n * n; ++h) L(s).HexSymbolLists[std::size_t(h)] = {h % 4};
    LayerDrawOrder.push_back(s);
    s = NewHexLinesLayer();
    L(s).HexLineLists[mid] = {{0, 0x11, 0}, {1, 0x22, 0x80}};
    LayerDrawOrder.push_back(s);
    s = NewHexSidesLayer();
    L(s).HexSideLists[mid] = {{2, 0x3F}};
    LayerDrawOrder.push_back(s);
    s = NewElevationLayer();
    for (int h = 0; h < n * n; ++h) L(s).HexElevations[std::size_t(h)] = 10 * h;
    LayerDrawOrder.push_back(s);
    s = NewTextLayer();
    text_struct t;
    t.FontName = QStringLiteral("DejaVu Sans");
    t.Text = QStringLiteral("Ford");
    t.TextColour = 0x123456;
    t.FontSizes = {8, 10, 12};
    t.TextAnchors = {1, 5, 9};
    t.FontStyle = TextBold | TextUnderline;
    L(s).HexTextLists[mid] = {t};
    LayerDrawOrder.push_back(s);
    s = NewGridLayer();
    L(s).GridSymbol = 1;
    LayerDrawOrder.push_back(s);
    s = NewObjectsLayer(1);
    vectortype_struct head;
    head.VecKind = SketchHeaderObject;
    head.VecZoomLevel = 1;
    L(s).LayerObjects.push_back(head);
    vectortype_struct text;
    text.VecKind = SketchText;
    text.VecZoomLevel = 1;
    text.VecLeft = {10, 20};
    text.VecTop = {10, 20};
    text.VecRight = {60, 120};
    text.VecBottom = {30, 60};
    text.PenColour = 255;
    text.PenStyle = 1;
    text.PenWidths = {2, 4};
    text.BrushStyle = 1;
    text.BrushColour = 0xFF00;
    text.FontSizes = {12, 24};
    text.TextAngle = 30;
    text.Text = QStringLiteral("Hill 112");
    text.FontName = QStringLiteral("DejaVu Sans");
    L(s).LayerObjects.push_back(text);
    vectortype_struct rect = text;
    rect.VecKind = SketchRectangle;
    L(s).LayerObjects.push_back(rect);
    vectortype_struct line = text;
    line.VecKind = SketchLine;
    L(s).LayerObjects.push_back(line);
    LayerDrawOrder.push_back(s);

    map_sheet_type_struct sheet;
    sheet.LastCol = n - 1;
    sheet.LastRow = n - 1;
    sheet.SheetName = QStringLiteral("A");
    MapSheets = {sheet};
    LineDefs = LineTypes();
}

// An image layer naming a small picture beside the map (put in the same folder as the seed).
void AddImageLayer(const QString& folder)
{
    TBitmap pic(16, 12);
    pic.Canvas()->Brush.Color = 0x00C0C0;
    pic.Canvas()->FillRect(Rect(0, 0, 16, 12));
    if (!pic.SaveToFile(folder + QStringLiteral("pic.bmp"))) g_ok = false;
    const int s = NewImageLayer();
    map_image_struct img;
    img.ImageLevel = 1;
    img.ImageTransparent = 1;
    img.ImageFile = QStringLiteral("pic.bmp");
    img.ImagePositions = {QPoint(5, -3)};
    L(s).LayerImages.push_back(img);
    LayerDrawOrder.push_back(s);
}

void WriteMaps(const QString& work)
{
    BuildSmallMap();
    if (WriteMapFile(work + QStringLiteral("small.qm3")) != 1) g_ok = false;
    AddImageLayer(work);
    if (WriteMapFile(work + QStringLiteral("image.qm3")) != 1) g_ok = false;
    if (WriteMapFile(work + QStringLiteral("undo.qm3"), true) != 1) g_ok = false;
    BuildSmallMap(1);
    if (WriteMapFile(work + QStringLiteral("tiny.qm3")) != 1) g_ok = false;
    MapKind = 3;
    MapDescription = QStringLiteral("a tile");
    if (WriteMapFile(work + QStringLiteral("tile.qm3")) != 1) g_ok = false;
    MapKind = 1;
    for (const char* target : {"map_file_fuzz", "map_draw_fuzz", "map_tile_fuzz", "tile_header_fuzz"})
        for (const char* name : {"small.qm3", "image.qm3", "undo.qm3", "tiny.qm3", "tile.qm3"})
            Copy(target, QString::fromLatin1(name), work + QString::fromLatin1(name));

    // The line types alone, as the line-definition file holds them after its int 100.
    const QString ldf = work + QStringLiteral("types.ldf");
    CStream* s = OpenCStream(ldf, "wb");
    if (!s) {
        g_ok = false;
        return;
    }
    WriteLineDefinitionsFrom(s, LineTypes());
    CloseCStream(s);
    Copy("line_defs_fuzz", QStringLiteral("types"), ldf);
}

void WriteSideFiles(const QString& work)
{
    // The default layer configuration, from the small map's layers.
    BuildSmallMap();
    ProgramFolder = work;
    QDir(work).mkpath(QStringLiteral("System"));
    if (SaveDefaultLayerConfig() != 1) g_ok = false;
    Copy("layer_config_fuzz", QStringLiteral("config.dlc"), ToLocalPath(DefaultLayerConfigPath()));

    // The alternate-symbol list of four symbols.
    TerrainSetFileName = work + QStringLiteral("alt.tst");
    RotatedSymbols = {{1, 2, 3}, {0, -1, -1}, {-1, 0, -1}, {-1, -1, 0}};
    if (SaveAltSymbols() != 1) g_ok = false;
    Copy("alt_symbols_fuzz", QStringLiteral("four.alt"), work + QStringLiteral("alt.alt"));

    // The recent-file list. Its names are relative, read against the fuzz program's own small
    // working folder: a name below a large folder costs a listing of that folder per lookup.
    QFile(work + QStringLiteral("alt.tst")).open(QIODevice::WriteOnly);
    RecentFiles = {work + QStringLiteral("alt.tst"), work + QStringLiteral("alt.alt")};
    SaveRecentFiles();
    QByteArray list = ReadAll(RecentFilesPath());
    list.replace(work.toLatin1(), QByteArray("Maps\\"));
    Put("recent_files_fuzz", QStringLiteral("two.lst"), list);

    // The link file: base-250 numbers, T types of n symbols each.
    Bytes link;
    link.N(2).N(3).N(1).N(2).N(NoLinkSymbol).N(1).N(0);
    Put("link_file_fuzz", QStringLiteral("two.qcx"), link.b);

    // The symbol/elevation link file, as the shading window writes it.
    Put("elevation_links_fuzz", QStringLiteral("three.qex"), ElevationLinkFileBytes({4, 0, 17}));
}

void WriteLegacyFiles()
{
    LegacyFiles::Map map;
    map.cols = map.rows = 3;
    map.texts = {{4, 0, QStringLiteral("Ford"), 1, {8, 10, 12}, {5, 5, 5}, 0}};
    map.sides = {{4, 1, 0x3F}};
    map.lineTypes = {{1, {1, 3, 5}, "Road", 1}, {2, {2, 4, 6}, "River", 3}};
    map.attributes = {{4, 2}};
    map.sheets = {{0, 0, 2, 2, "A", 0, 0, 0, 1, 1, 1, 1}};
    map.lines = {{4, 0, 0x11, 0}, {4, 1, 0x22, 0}};
    const QByteArray bytes = map.Build();
    const QByteArray list = LegacyFiles::BaseMapList(1, {{QStringLiteral("base.bmp"), {0, 10, 20}, {0, 10, 20}}});
    Put("legacy_linedefs_fuzz", QStringLiteral("map"), bytes);
    Put("legacy_basemap_fuzz", QStringLiteral("one"), list);
    Put("legacy_basemap_fuzz", QStringLiteral("none"), LegacyFiles::BaseMapList(0, {}));
    // The map fuzz program reads its input split in two when the first byte is odd: a 1, the
    // map's length in two bytes, the map, then the base-map list.
    QByteArray split;
    split.append(char(1)).append(char(bytes.size() >> 8)).append(char(bytes.size() & 0xFF));
    Put("legacy_map_fuzz", QStringLiteral("map_and_list"), split + bytes + list);
    LegacyFiles::Map old;
    old.version = 206;
    Put("legacy_map_fuzz", QStringLiteral("v206"), QByteArray(1, char(1)) + char(0) + char(0) + old.Build());

    LegacyFiles::Set set = LegacyFiles::SmallSet();
    Put("legacy_set_fuzz", QStringLiteral("v302"), set.Build());
    set.firstByte = 253;
    set.terrainViews.clear();
    set.unit[0].views.clear();
    Put("legacy_set_fuzz", QStringLiteral("v253"), set.Build());

    LegacyGameFile::Game game;
    game.pools = {{QStringLiteral("Hand"), 2, 0, 0}, {QStringLiteral(""), 3, 0, 1}};
    game.stacks = {{5, 0, 0}};
    game.flips = {{0, 0}};
    game.cardSet = QStringLiteral("cards.cds");
    game.alliances = {{1, 0, 1}, {1, 1, 0}};
    Put("legacy_game_fuzz", QStringLiteral("v209"), game.Build());
    game.versionLo = 3;
    game.optional = false;
    Put("legacy_game_fuzz", QStringLiteral("v203"), game.Build());
}

// A tile-map source file of three tiles (one not placed) and the hand-off files of each command.
void WriteTileSeeds()
{
    std::vector<uvo_maps_struct> maps(3);
    for (std::size_t i = 0; i < maps.size(); ++i) {
        maps[i].TileFile = QStringLiteral("tile %1.qm3").arg(i);
        maps[i].ColOffset = i == 2 ? 63000 : int(i) * 12;
        maps[i].RowOffset = i == 2 ? 63000 : 0;
        maps[i].Cols = 12;
        maps[i].Rows = 10;
        maps[i].GridKind = 2;
        maps[i].Flip = int(i % 2);
    }
    maps[0].SymbolSetFile = QStringLiteral("uvomap horizontal hex.tst");
    Put("tile_source_fuzz", QStringLiteral("three.qg3"), TessellarSourceBytes(maps, QStringLiteral("generic.ecx")));
    Put("build_handoff_fuzz", QStringLiteral("build.txt"), QByteArray("Caller\0Second\0BUILD\0C:\\T\\city.qg3\0", 34));
    Put("build_handoff_fuzz", QStringLiteral("edit.txt"), QByteArray("Caller\0Second\0EDIT\0", 19));
}

// Pictures of each stored depth for the BMP decoder, a bundle of two files, and the info pages of
// an older-edition game (the split byte, the index, the text of page 1).
void WritePictureBundleAndPageSeeds(const QString& work)
{
    QImage image(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(40 * x, 80 * y, 200));
    const struct { const char* name; TPixelFormat format; } depths[] = {
        {"1bit.bmp", pf1bit}, {"4bit.bmp", pf4bit}, {"8bit.bmp", pf8bit}, {"24bit.bmp", pf24bit}};
    for (const auto& d : depths) Put("bmp_decode_fuzz", QString::fromLatin1(d.name), EncodeBmp(image, d.format));

    const QString a = work + QStringLiteral("bundled map.qm3"), b = work + QStringLiteral("notes.txt");
    for (const QString& p : {a, b}) {
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray("contents of ") + p.toUtf8()) <= 0) g_ok = false;
    }
    const QString bundle = work + QStringLiteral("two.qmd");
    if (WriteMapBundle({a, b}, bundle) != 1) g_ok = false;
    Copy("map_bundle_fuzz", QStringLiteral("two.qmd"), bundle);

    QByteArray index;
    for (const auto& [number, title] : {std::pair{1, QByteArrayLiteral("Orders")}, std::pair{2, QByteArrayLiteral("Map")},
                                        std::pair{3, QByteArrayLiteral("Notes")}}) {
        index.append(';').append(char(number)).append(char(title.size())).append(QByteArray(8, '\0')).append(title);
    }
    const QByteArray text("First line\r\nSecond line\r\n\r\nLast\r\n");
    const qsizetype rest = index.size() + text.size();
    for (int share = 0; share < 256; ++share) {
        if (rest * share / 255 != index.size()) continue;
        Put("legacy_info_pages_fuzz", QStringLiteral("three_pages"), QByteArray(1, char(share)) + index + text);
        return;
    }
    g_ok = false;
}

void WriteSampleData(const QString& work)
{
    const QString folder = work + QStringLiteral("program/");
    QDir().mkpath(folder);
    if (!MakeSampleData(folder) || !MakeSampleGame(folder) || !MakeTilewrightData(folder)) {
        g_ok = false;
        return;
    }
    Copy("symbol_set_fuzz", QStringLiteral("terrain.tst"), SymbolSetsFolder + QString::fromLatin1(SampleTerrainSetName));
    Copy("symbol_set_fuzz", QStringLiteral("units.ust"), SymbolSetsFolder + QString::fromLatin1(SampleUnitSetName));
    Copy("game_file_fuzz", QStringLiteral("sample.gme"), GamesFolder + QString::fromLatin1(SampleGameName));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <folder>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Dialogs::SetScripted(true);
    g_out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    QTemporaryDir work;
    if (!work.isValid()) return 1;
    const QString w = work.path() + QLatin1Char('/');

    WriteSampleData(w);
    WriteMaps(w);
    WriteSideFiles(w);
    WriteLegacyFiles();
    WriteTileSeeds();
    WritePictureBundleAndPageSeeds(w);
    for (const Dialogs::Request& r : Dialogs::Asked())
        std::fprintf(stderr, "make_fuzz_seeds: %s: %s\n", qPrintable(r.title), qPrintable(r.text));
    if (!g_ok) std::fprintf(stderr, "make_fuzz_seeds: some seeds could not be written\n");
    return g_ok && Dialogs::Asked().empty() ? 0 : 1;
}
