/*
 * Builds a small editable map in the main window for view tests. SetUp copies the system images
 * into the program folder, creates the main form and the two design panels, fixes the random seed
 * and sets the program mode. MakeMap then fills one terrain symbol set from a generated sheet,
 * sets the map size, creates five layers and sizes the window and its bitmap. The pointer helpers
 * turn a location into a window pixel and feed it to the form's mouse handlers, so MakeMap must
 * run first. MapBytes writes the current map to a file and reads it back.
 */
#include "MapEditingFixture.h"

#include "QelTest.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "mapedit/forms/TDsnPnl_PlaceSyms.h"
#include "mapedit/forms/TDsnPnl_RndTer.h"
#include "platform/Graphics.h"
#include "platform/Random.h"
#include "symbols/Scaled_zoom.h"
#include "symbols/Symbol_sets.h"
#include "state/Edition.h"
#include "render/Renderer.h"
#include "state/View_state.h"
#include "view/Zoom.h"
#include "view/mapmain.h"

#include <QDir>
#include <QFile>

void MapEditing::SetUp()
{
    MainFormFixture::SetUp();
    Edition = 1;
    // QFile::copy does not create missing directories, so the "system" folder is made first.
    QDir().mkpath(ProgramFolder + "system");
    for (const char* f : {"xpal.bmp", "hand.png", "zoom.png"})
        QFile::copy(QelTest::BinDir() + "system/" + f, ProgramFolder + "system/" + f);
    form_ = std::make_unique<TMainForm>();
    form_->PopupMenus = false;
    DsnPnl_PlaceSyms = new TDsnPnl_PlaceSyms(form_.get());
    DsnPnl_RndTer = new TDsnPnl_RndTer(form_.get());
    // A fixed seed makes every random draw repeat from run to run.
    SeedPlayRandom(7);
    ProgramMode = 1;
}

const std::vector<const char*>& MapEditing::SymbolNames()
{
    static const std::vector<const char*> names = {"Open",          "Forest Light", "Forest Heavy", "Forests Mixed",
                                                   "Hill",          "Hill",         "Woods",        "Hill",
                                                   "<Sys> Marker"};
    return names;
}

void MapEditing::MakeMap(int gridKind, int cols, int rows)
{
    // Side in pixels of each symbol square on the sheet and of the margin added to the window
    // size.
    const int c = 50;
    TerrainSymbolSets.resize(1);
    symbol_data& set = TerrainSymbolSets[0];
    set.Kind = 1;
    set.GridKind = gridKind;
    set.HexShaped = gridKind != 3 ? 1 : 0;
    set.ZoomCount = 1;
    const auto& names = SymbolNames();
    set.Symbols.resize(names.size());
    // One row of 50x50 squares, one per name: nine names give a 450x50 sheet.
    auto sheet = std::make_unique<TBitmap>(c * static_cast<int>(names.size()), c, pf24bit);
    for (std::size_t s = 0; s < names.size(); ++s) {
        // Each symbol gets its own grey: symbol 0 is 0x101010 and symbol 8 is 0x909090, so the
        // symbols can be told apart by pixel colour.
        sheet->Canvas()->Brush.Color = 0x101010 * TColor(s + 1);
        sheet->Canvas()->FillRect(Rect(int(s) * c, 0, int(s) * c + c, c));
        set.Symbols[s].Name = QLatin1String(names[s]);
        // The bounds are inclusive: symbol 2 covers x 100 to 149 and y 0 to 49.
        set.Symbols[s].Left = {int(s) * c};
        set.Symbols[s].Top = {0};
        set.Symbols[s].Right = {int(s) * c + c - 1};
        set.Symbols[s].Bottom = {c - 1};
    }
    set.Sheets.emplace_back();
    set.Sheets.back().Sheet = std::move(sheet);
    for (std::size_t s = 0; s < names.size(); ++s) set.DisplayOrder.push_back(int(s));
    SetZoomLevelCount(1);
    BuildHexMasks(1);
    BuildSheetMasks(1, -1);
    BuildZoomSideLayout(1);
    // Sets the number of columns and rows before the layers are created.
    QelTest::SetMapSize(cols, rows);
    MapData.MapLoaded = 1;
    LineDefs.assign(1, linedefs_struct{});
    LineDefs[0].LineName = QStringLiteral("Road");
    LineDefs[0].LineWidths = {2, 2};
    symbols_ = NewSymbolsLayer();
    elevation_ = NewElevationLayer();
    lines_ = NewHexLinesLayer();
    sides_ = NewHexSidesLayer();
    text_ = NewTextLayer();
    LayerDrawOrder = {symbols_, elevation_, lines_, sides_, text_};
    MapLayers[symbols_].LayerName = QStringLiteral("Terrain");
    for (int slot : LayerDrawOrder) MapLayers[slot].LayerVisible = 1;
    // Every location of the symbols layer holds only symbol 0, "Open".
    for (auto& list : MapLayers[symbols_].HexSymbolLists) list = {0};
    // The text layer gets one list per location, for example 30 lists on a 6x5 map.
    MapLayers[text_].HexTextLists.resize(std::size_t(cols * rows));
    MapWinWidth = cols * HexStepX[0] + c;
    MapWinHeight = rows * HexStepY[0] + c;
    form_->MapWin->resize(MapWinWidth, MapWinHeight);
    // These are set again after the resize, so the bitmap is sized from these values whatever the
    // resize handling stored.
    MapWinWidth = cols * HexStepX[0] + c;
    MapWinHeight = rows * HexStepY[0] + c;
    // A bitmap kept from an earlier call is reused and only resized.
    if (!MapWinBitmap) MapWinBitmap = std::make_unique<TBitmap>();
    MapWinBitmap->SetSize(MapWinWidth, MapWinHeight);
    AddScaledZoomLevel(100, -1);
    // Draws the map into MapWinBitmap, which the tests later compare pixel by pixel.
    RefreshZoomedView(form_.get());
}

void MapEditing::CellOrigin(int location, int& x, int& y) const { GetHexViewPos(location, false, x, y); }

void MapEditing::MoveTo(int location, int dx, int dy)
{
    int x = 0, y = 0;
    CellOrigin(location, x, y);
    // Only moves the pointer, with no button held.
    form_->MapWinMouseMove(Qt::NoModifier, x + dx, y + dy);
}

void MapEditing::Press(int location, Qt::MouseButton button, int dx, int dy)
{
    int x = 0, y = 0;
    CellOrigin(location, x, y);
    // The move comes before the press, so the handlers see the pointer at the spot. The default
    // offset of 25 is the middle of a 50-pixel cell.
    form_->MapWinMouseMove(Qt::NoModifier, x + dx, y + dy);
    form_->MapWinMouseDown(button, Qt::NoModifier, x + dx, y + dy);
    form_->MapWinMouseUp(button, Qt::NoModifier, x + dx, y + dy);
}

QByteArray MapEditing::MapBytes()
{
    const QString path = ProgramFolder + QStringLiteral("bytes.qm3");
    // Each call overwrites the same "bytes.qm3" in the program folder.
    WriteMapFile(path, true);
    return QelTest::ReadAll(path);
}

std::vector<std::int32_t>& MapEditing::Syms(int layer, int location)
{
    // The index is not checked, so layer and location must already exist.
    return MapLayers[std::size_t(layer)].HexSymbolLists[std::size_t(location)];
}
