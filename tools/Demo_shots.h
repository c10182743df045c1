// What the screen-picture demos share: the main edition started on a program folder in one of
// the two visual styles, waiting for the window to settle, a picture of the whole screen with
// ImageMagick's `import -window root`, and a press on a map location.
#pragma once

#include "app/Visual_styles.h"
#include "app/WinMain.h"
#include "core/Program_folders.h"
#include "state/Edition.h"
#include "view/Renderer.h"
#include "view/mapmain.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace demo {

inline QString& OutFolder()
{
    static QString folder;
    return folder;
}

inline void Settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

inline void Shot(const char* name, int settle = 600)
{
    static int shot = 0;
    Settle(settle);
    const QString file = OutFolder() + QStringLiteral("/%1-%2.png").arg(++shot).arg(QLatin1String(name));
    if (QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file}) != 0)
        std::fprintf(stderr, "could not take %s\n", qPrintable(file));
}

// A press and release on the location; with click the drag timer's verdict follows at once.
inline void Press(int location, Qt::MouseButton button, bool click = false)
{
    int x = 0, y = 0;
    GetHexScreenPos(location, x, y, true);
    MainForm->MapWinMouseMove(Qt::NoModifier, x, y);
    MainForm->MapWinMouseDown(button, Qt::NoModifier, x, y);
    MainForm->MapWinMouseUp(button, Qt::NoModifier, x, y);
    if (click) MainForm->dragDropTimerTimer();
    Settle(150);
}

// Arguments "<program folder> light|dark <picture folder>": the style applied, the program's
// windows created and the main window shown. Empty (after the usage line) when arguments lack.
inline std::vector<QWidget*> Start(int argc, char** argv, const char* program)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <program folder> light|dark <picture folder>\n", program);
        return {};
    }
    ProgramFolder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    ApplyVisualStyle(VisualStyleForScheme(QLatin1String(argv[2]) == QLatin1String("light") ? 1 : 0));
    OutFolder() = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(OutFolder());
    Edition = 1;
    std::vector<QWidget*> windows = CreateProgramWindows();
    MainForm->resize(1200, 760);
    MainForm->move(0, 0);
    MainForm->show();
    Settle(500);
    return windows;
}

}  // namespace demo
