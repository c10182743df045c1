// Shows a text layer on the sample map at a zoom level and at a scaled zoom percentage, and takes
// a picture of the screen of each with ImageMagick's `import -window root`: place names in the
// fonts, sizes and styles a map uses (kerning pairs, accents, bold and italic, a ligature, a
// character outside Latin, an underline) and elevation values. Meant for an X server of its own:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/debug/tools/text_layer_demo build/debug/bin light /tmp/shots
// The second argument is "light" or "dark" (the two visual styles).
#include "Demo_shots.h"
#include "core/Layer_store.h"
#include "state/View_state.h"
#include "symbols/Symbol_sets.h"
#include "view/Map_commands.h"
#include "view/Zoom.h"

#include <QApplication>

#include <cstdio>

namespace {

// A text at every third location of the map, cycling through the names and looks.
void AddTexts()
{
    struct Look {
        const char* font;
        int size;
        std::uint8_t style;
        const char16_t* text;
    };
    static const Look kLooks[] = {
        {"DejaVu Sans", 8, 0, u"AVALON Wy"},          {"DejaVu Sans", 7, TextBold, u"Tavro 12"},
        {"DejaVu Serif", 9, TextItalic, u"Wavy fjord"}, {"DejaVu Sans", 8, TextBold | TextItalic, u"\u00c9lan"},
        {"DejaVu Sans", 8, 0, u"office"},             {"DejaVu Sans", 8, 0, u"\u03a9mega"},
        {"DejaVu Sans", 8, TextUnderline, u"Ford"},   {"Arial", 10, TextBold, u"Hill 203"},
    };
    const int slot = NewTextLayer();
    LayerDrawOrder.push_back(slot);
    layer_struct& L = MapLayers[std::size_t(slot)];
    L.LayerVisible = 1;
    const int elev = NewElevationLayer();
    LayerDrawOrder.insert(LayerDrawOrder.end() - 1, elev);
    MapLayers[std::size_t(elev)].LayerVisible = 1;
    for (int h = 0; h < MapData.MapHexCount; ++h) {
        MapLayers[std::size_t(elev)].HexElevations[std::size_t(h)] = (h * 7) % 120;
        if (h % 3) continue;
        const Look& k = kLooks[(h / 3) % 8];
        text_struct t;
        t.FontName = QString::fromLatin1(k.font);
        t.Text = QString::fromUtf16(k.text);
        t.FontStyle = k.style;
        t.TextColour = (h / 3) % 2 ? 0x0000C0 : 0x102010;
        t.FontSizes.assign(std::size_t(std::max<std::size_t>(HexStepX.size(), 8)), k.size);
        t.TextAnchors.assign(t.FontSizes.size(), std::int8_t((h / 3) % 9));
        MapLayers[std::size_t(slot)].HexTextLists[std::size_t(h)] = {t};
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: text_layer_demo <program folder> light|dark <picture folder>\n");
        return 2;
    }
    QApplication app(argc, argv);
    QString out;
    const std::vector<QWidget*> windows = demo::StartProgram(argv, out);
    Dialogs::SetScripted(true);
    if (LoadMap(MainForm, ProgramFolder + QStringLiteral("Maps/Sample.qm3"), MapOpening::Tool) != 1) return 1;
    AddTexts();
    ZoomByLevel = 1;
    SetZoom(MainForm, -1, 1, 1);
    RefreshZoomedView(MainForm);
    demo::Shot(out, "texts-level");
    ZoomByLevel = 0;
    SetZoom(MainForm, 70, -1, 1);
    RefreshZoomedView(MainForm);
    demo::Shot(out, "texts-scaled");
    MapModified = 0;
    (void)windows;
    return 0;
}
