// What the demo programs share: the program started from their arguments, waiting for the windows
// to settle, a picture of the whole screen with ImageMagick's `import -window root`, and a click
// on the map at a location; and the start and end of the tools that show one window for a look.
#pragma once

#include "app/Visual_styles.h"
#include "app/WinMain.h"
#include "core/Game_records.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "state/Edition.h"
#include "view/Game_commands.h"
#include "render/Renderer.h"
#include "view/mapmain.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace demo {

inline void Settle(int ms);

// From the arguments <program folder> light|dark <picture folder>: the program folder, the visual
// style and the picture folder (made when missing); the program's windows created and the main
// window shown at the top left. Answers the windows (the first is the main window).
inline std::vector<QWidget*> StartProgram(char** argv, QString& pictures)
{
    ProgramFolder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    ApplyVisualStyle(VisualStyleForScheme(QLatin1String(argv[2]) == QLatin1String("light") ? 1 : 0));
    pictures = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(pictures);
    Edition = 1;
    std::vector<QWidget*> windows = CreateProgramWindows();
    MainForm->resize(1200, 760);
    MainForm->move(0, 0);
    MainForm->show();
    Settle(500);
    return windows;
}

inline void Settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// From here on the program's own questions are answered by the script (the windows shown for the
// pictures are shown without blocking); the sample game is opened and its game master logged on.
inline void OpenSampleGame()
{
    Dialogs::SetScripted(true);
    Dialogs::QueueOpen(ProgramFolder + QStringLiteral("Games/Sample.gme"));
    OpenGame(MainForm);
    GameData.CurrentPlayer = 0;
    ApplyLoggedOnPlayer(MainForm);
}

// The screen into folder/<n>-<name>.png, n counting the pictures taken.
inline void Shot(const QString& folder, const char* name)
{
    static int taken = 0;
    Settle(600);
    const QString file = folder + QStringLiteral("/%1-%2.png").arg(++taken).arg(QLatin1String(name));
    if (QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file}) != 0)
        std::fprintf(stderr, "could not take %s\n", qPrintable(file));
}

// The button pressed and released over the centre of the location.
inline void Press(int location, Qt::MouseButton button)
{
    int x = 0, y = 0;
    GetHexScreenPos(location, x, y, true);
    MainForm->MapWinMouseMove(Qt::NoModifier, x, y);
    MainForm->MapWinMouseDown(button, Qt::NoModifier, x, y);
    MainForm->MapWinMouseUp(button, Qt::NoModifier, x, y);
    Settle(150);
}

// For the tools that show one window, from the arguments <folder> <style> and, when `arguments`
// is 3, <what> (the style "Aqua Light Slate" or "Charcoal Dark Slate"): the usage on stderr and
// exit code 2 when they are fewer; otherwise the program folder is the folder (with its closing "/", also answered), the
// program's own questions are answered by the script from here on, the program's windows are
// created when asked, and the style is applied.
inline QString StartWindowTool(int argc, char** argv, const char* usage, bool programWindows, int arguments = 3)
{
    if (argc < arguments + 1) {
        std::fprintf(stderr, "usage: %s\n", usage);
        std::exit(2);
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    ProgramFolder = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    Dialogs::SetScripted(true);   // nothing else pops up
    if (programWindows) CreateProgramWindows();
    ApplyVisualStyle(QString::fromLocal8Bit(argv[2]));
    return ProgramFolder;
}

// The window shown at (x, y) for 20 seconds; the tool's exit code.
inline int ShowForAWhile(QWidget* shown, int x = 20, int y = 20)
{
    shown->move(x, y);
    shown->show();
    QTimer::singleShot(20000, qApp, &QApplication::quit);
    return QApplication::exec();
}

}  // namespace demo
