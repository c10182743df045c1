// The tile composer of the tile-map edition at work, for a look under Xvfb:
//   show_tile_composer <program folder> light|dark <picture folder>
// The program folder is the build's bin/ (its "Zul Shared/Tilewright" holds the sample tiles).
// The program starts as the tile-map edition; the composer opens by itself and "Create Map" is
// answered; the two sample tiles are added through "Add Tile" (the load-tile dialog answered with
// each in turn), the second is dragged below the first and flipped, and the screen is saved as
// <picture folder>/<n>-composer.png; then the composer's help page is shown and saved as
// <picture folder>/<n>-help.png before "Done" ends the run.
#include "Demo_shots.h"

#include "mapstruct/forms/TUVOPlotsmith.h"
#include "mapstruct/Tile_files.h"
#include "mapstruct/Tile_layout.h"
#include "mapstruct/forms/TGenericHelpForm.h"
#include "symbols/Sample_data.h"

#include <QApplication>
#include <QPushButton>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: show_tile_composer <program folder> light|dark <picture folder>\n");
        return 2;
    }
    QApplication app(argc, argv);
    ProgramFolder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    ApplyVisualStyle(VisualStyleForScheme(QLatin1String(argv[2]) == QLatin1String("light") ? 1 : 0));
    const QString pictures = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(pictures);
    Edition = 3;
    CreateProgramWindows();
    MainForm->resize(1200, 760);
    MainForm->move(0, 0);
    Dialogs::SetScripted(true);
    Dialogs::QueueButton(2);  // "How would you like to begin?": "Create Map"
    Dialogs::QueueModal(0);   // its "Add Tile": the load-tile dialog cancelled
    MainForm->show();
    demo::Settle(2000);       // the start-up timer opens the composer
    TUVOPlotsmith* c = UVOPlotsmith;
    if (!c || !c->isVisible()) {
        std::fprintf(stderr, "the tile composer did not open\n");
        return 1;
    }
    c->move(540, 330);
    // "Add Tile" twice, the load-tile dialog answered with each sample tile.
    for (const char* tile : {SampleTileName, SecondSampleTileName}) {
        ChosenTileFile = TileFolder + QLatin1String(tile);
        Dialogs::QueueModal(1);
        c->Button1->click();
    }
    demo::Settle(300);
    // The second tile dragged below the first, then flipped.
    const QRect r = TileSketchRect(TessellarMaps[1], c->SketchScale, 2);
    c->JMapMouseDown(r.center().x(), r.center().y());
    c->JMapMouseMove(static_cast<int>(14 / c->SketchScale), static_cast<int>(12 / c->SketchScale));
    c->JMapMouseUp(static_cast<int>(14 / c->SketchScale), static_cast<int>(12 / c->SketchScale));
    c->FlipBtn->click();
    demo::Shot(pictures, "composer");
    // Its help page, from the composer's Help menu.
    c->HelpItem->trigger();
    if (c->HelpWindow) {
        c->HelpWindow->resize(640, 700);
        c->HelpWindow->move(20, 20);
    }
    demo::Settle(500);
    demo::Shot(pictures, "help");
    if (c->HelpWindow) c->HelpWindow->hide();
    c->OK->click();
    demo::Settle(500);
    return 0;
}
