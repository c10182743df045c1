/*
 * Sets up the program folders and the shown main window that the main-window tests work against.
 * Edition is set before the form is built, and the form stays in form_ until TearDown frees it.
 */
#include "MainFormFixture.h"

#include "view/Menus.h"

#include <QApplication>
#include <QDir>
#include <QFile>

void MainFormFixture::InstallSystemFiles(const QString& folder)
{
    QDir().mkpath(folder + "system");
    // QFile::copy leaves an existing destination untouched, so a picture already in the folder is
    // kept as it is.
    for (const char* f : {"mainscrn-1.bmp", "mainscrn-2.bmp", "xpal.bmp", "hand.png", "zoom.png", "jexPS.ico"})
        QFile::copy(QelTest::BinDir() + "system/" + f, folder + "system/" + f);
}

QString MainFormFixture::TilewrightFolder() const
{
    const QString p = root_ + "Zul Shared/Tilewright/";
    QDir().mkpath(p + "Symbol Set");
    QDir().mkpath(p + "Tiles");
    QelTest::WriteAll(p + "Symbol Set/uvomap horizontal hex.tst", "x");
    InstallSystemFiles(p);
    return p;
}

TMainForm* MainFormFixture::ShowMainForm(int edition)
{
    Edition = static_cast<std::int8_t>(edition);
    form_ = std::make_unique<TMainForm>();
    InstallMenuCommands(form_.get());
    form_->resize(900, 650);
    form_->show();
    QApplication::processEvents();
    return form_.get();
}
