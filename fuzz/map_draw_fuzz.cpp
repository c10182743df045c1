// Fuzzes what a map file's sizes do to the redraw: each input that loads as a map is drawn into a
// small window (64 x 48 pixels: the renderer's cost grows with the window, not the file, and a
// larger one only slows the run) at every zoom slot of a three-level terrain set, so that the text sizes, line
// widths, sketch sizes and image positions the file holds all reach the renderer. Also feeds the
// input's first bytes as sizes straight to the drawing of one text entry and one line type.
#include "fuzz_frame.inc"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "symbols/Symbol_sets.h"
#include "render/Draw_layers.h"
#include "render/Render_pass.h"
#include "render/Renderer.h"
#include "state/View_state.h"
#include "view/View_buffers.h"

namespace {

constexpr int kWinW = 64, kWinH = 48;

void BuildTerrainSet()
{
    TerrainSymbolSets.clear();
    TerrainSymbolSets.emplace_back();
    symbol_data& set = TerrainSymbolSets[0];
    set.Kind = 1;
    set.GridKind = 1;
    set.HexShaped = 1;
    set.CellSizes = {20, 40, 60};
    set.ZoomCount = 3;
    set.Symbols.resize(4);
    HexStepX.clear();
    HexStepY.clear();
    for (int c : set.CellSizes) {
        auto sheet = std::make_unique<TBitmap>(c * 4, c, pf24bit);
        for (int s = 0; s < 4; ++s) {
            set.Symbols[std::size_t(s)].Left.push_back(s * c);
            set.Symbols[std::size_t(s)].Top.push_back(0);
            set.Symbols[std::size_t(s)].Right.push_back(s * c + c - 1);
            set.Symbols[std::size_t(s)].Bottom.push_back(c - 1);
        }
        set.Sheets.emplace_back();
        set.Sheets.back().Sheet = std::move(sheet);
        HexStepX.push_back(c * 4 / 5);
        HexStepY.push_back(c - 1);
    }
    BuildSheetMasks(1);
    BuildZoomSideLayout(3);
}

void UseZoomLevel(int z)
{
    ZoomLevel = z;
    MapWinWidth = kWinW;
    MapWinHeight = kWinH;
    ViewWidthPx = HexStepX[std::size_t(z)] + kWinW;
    ViewHeightPx = HexStepY[std::size_t(z)] + kWinH;
    for (ViewBufferHolder* b : {&MapBufferHolder, &OverlayBufferHolder, &ObjectHitBitmapHolder}) {
        b->Free();
        b->Hold(std::make_unique<TBitmap>(ViewWidthPx, ViewHeightPx, pf24bit));
    }
}

std::int32_t IntAt(const std::uint8_t* data, std::size_t size, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | (at + i < size ? data[at + i] : 0);
    return static_cast<std::int32_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = ProgramFolder + QStringLiteral("Draw.qm3");
    if (!WriteInput(path, data, size)) return 0;
    Dialogs::ResetScript();
    ResetLayerStoreGlobals();
    ResetMapFileGlobals();
    BuildTerrainSet();
    MapFileName = path;
    ZoomByLevel = 1;
    if (ReadMapFile(0, path) == 1) {
        MapData.MapLoaded = 1;
        for (int z = 0; z < 3; ++z) {
            UseZoomLevel(z);
            ViewTopLeftHex = 0;
            RedrawMap();
        }
    }

    // The sizes themselves: a text entry and a line type of the input's first values.
    ResetLayerStoreGlobals();
    MapData.MapLoaded = 1;
    MapData.MapCols = MapData.MapRows = 3;
    MapData.MapHexCount = 9;
    UseZoomLevel(0);
    const int text = NewTextLayer();
    text_struct t;
    t.Text = QStringLiteral("Fuzz text");
    t.FontName = QStringLiteral("DejaVu Sans");
    t.FontSizes = {IntAt(data, size, 0), IntAt(data, size, 0), IntAt(data, size, 0)};
    t.TextAnchors = {IntAt(data, size, 4) & 15, 8, 8};   // slot 0 is the one drawn
    MapLayers[std::size_t(text)].HexTextLists[4] = {t};
    linedefs_struct line;
    line.PenStyle = 1 + (IntAt(data, size, 8) & 3);
    line.LineWidths = {IntAt(data, size, 12), IntAt(data, size, 12), IntAt(data, size, 12)};
    LineDefs = {line};
    const RenderPass pass = ViewPass();
    DrawTextEntries(pass, text, 4, 40, 40);
    DrawHexLine(pass, 40, 40, 0, 0xFF, 0xFF);
    DrawHexSides(pass, 40, 40, 0, 0xFF);

    // The text stamps are left cached from input to input, as the program keeps them from
    // redraw to redraw: they are pixels of (font, size, text) only, and the cache bounds itself.
    ResetLayerStoreGlobals();
    ResetMapFileGlobals();
    Dialogs::ResetScript();
    return 0;
}
