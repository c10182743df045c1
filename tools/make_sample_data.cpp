// Writes the sample data of the program folder: the sample terrain and unit sets into
// "Symbol Sets/", the sample map into "Maps/" and the sample game on it into "Games/" of the
// program folder given as the argument, the default layer configuration of new maps into
// "system/", and the tile-map edition's set and tile into "Zul Shared/Tilewright/"
// (the build passes its bin/ folder). Every file is drawn and written by the program's own code.
//
//   make_sample_data <program folder>
#include "game/Sample_game.h"
#include "platform/Dialogs.h"
#include "symbols/Sample_data.h"

#include <QGuiApplication>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_data <program folder>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Nothing may wait for an answer during a build: every dialog is answered at once and reported.
    Dialogs::SetScripted(true);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool ok = MakeSampleData(folder) && MakeSampleGame(folder) && MakeTilewrightData(folder);
    for (const Dialogs::Request& r : Dialogs::Asked())
        std::fprintf(stderr, "make_sample_data: %s: %s\n", qPrintable(r.title), qPrintable(r.text));
    if (!ok) std::fprintf(stderr, "make_sample_data: the sample data could not be written\n");
    return ok && Dialogs::Asked().empty() ? 0 : 1;
}
