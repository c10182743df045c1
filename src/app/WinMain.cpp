#include "app/WinMain.h"

#include <QApplication>
#include <QMainWindow>

int WinMain(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("QEL 3"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
