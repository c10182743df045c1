/*
 * Tests for the help window, the about window and the map-description dialog, driven through their
 * forms and the program-wide state they read and write. Each test starts from a reset program
 * state with the help folder created, and the fixture puts Edition and ProgramFolder back
 * afterwards because several tests change them. Help pages are asked for by their ".rtf" names,
 * but they are written and read as ".html" files in the help folder. Dialog answers are queued
 * beforehand and the messages are recorded, so a missing page is checked by what it asked.
 */
#include "QelTest.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "platform/Dialogs.h"
#include "state/Edition.h"
#include "render/General_graphics.h"
#include "view/forms/TAboutQEL3.h"
#include "mapstruct/forms/TGenericHelpForm.h"
#include "view/forms/TMAPAddDescription.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

#include <memory>

namespace {

class HelpAbout : public ::testing::Test {
protected:
    void SetUp() override
    {
        QelTest::ResetProgramState();
        // Saved after the reset so that TearDown can restore them before resetting again.
        edition_ = Edition;
        folder_ = ProgramFolder;
        // mkpath also creates any missing parent folders, so Page can write into the folder.
        QDir().mkpath(GetHelpFolder());
    }
    void TearDown() override
    {
        Edition = edition_;
        ProgramFolder = folder_;
        QelTest::ResetProgramState();
    }
    // Writes a page into the help folder as UTF-8, under the given file name.
    static void Page(const QString& name, const QString& html) { QelTest::WriteAll(GetHelpFolder() + name, html.toUtf8()); }

    std::int8_t edition_ = 1;
    QString folder_;
};

TEST_F(HelpAbout, PagesButtonsAndCaption)
{
    Page("a.html", "<p>first</p>");
    Page("b.html", "<p>second</p>");
    // The page list is comma-separated, and the first page is shown first.
    TGenericHelpForm help(nullptr, "a.rtf,b.rtf");
    EXPECT_EQ(help.PageList, (QStringList{"a.rtf", "b.rtf"}));
    EXPECT_FALSE(help.NextPage->isHidden());
    EXPECT_FALSE(help.PreviousPage->isHidden());
    EXPECT_TRUE(help.NextPage->isEnabled());
    EXPECT_FALSE(help.PreviousPage->isEnabled());
    // The title is "Info:  " plus the page name, upper-cased and without its extension: "a.rtf"
    // gives "A", and "map tools.rtf" gives "MAP TOOLS".
    EXPECT_EQ(help.windowTitle(), "Info:  A");
    EXPECT_TRUE(help.textbox->toPlainText().contains("first"));
    // This is the height with the page buttons shown. A single page hides them, and its box is 25
    // pixels taller.
    const int shortBox = help.textbox->height();
    help.NextPageClick();
    EXPECT_FALSE(help.NextPage->isEnabled());
    EXPECT_TRUE(help.PreviousPage->isEnabled());
    EXPECT_TRUE(help.textbox->toPlainText().contains("second"));
    help.PreviousPageClick();
    EXPECT_EQ(help.CurrentPage, 0);
    EXPECT_FALSE(help.PreviousPage->isEnabled());

    Page("map tools.html", "<p>tools</p>");
    TGenericHelpForm single(nullptr, "map tools.rtf");
    EXPECT_EQ(single.windowTitle(), "Info:  MAP TOOLS");
    EXPECT_TRUE(single.NextPage->isHidden());
    EXPECT_EQ(single.textbox->height(), shortBox + 25);
    bool canClose = true;
    // The close query refuses, so closing does not destroy the form.
    single.FormCloseQuery(canClose);
    EXPECT_FALSE(canClose);
}

TEST_F(HelpAbout, AMissingPageSaysSoAndStaysHidden)
{
    // This answers the "not found" message box that ShowHelpFile raises.
    Dialogs::QueueButton(1);
    std::unique_ptr<TGenericHelpForm> help(ShowHelpFile(nullptr, "nothing here.rtf"));
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked()[0].title, "Help File Not Found");
    // Although an ".rtf" name was asked for, the message names the ".html" file that was looked
    // for.
    EXPECT_EQ(Dialogs::Asked()[0].text, "Could not open the help file: \n\r\n\r" + GetHelpFolder() +
                                            "nothing here.html\n\r\n\rPlease click OK to continue.");
    // The form is kept but not shown, and it is flagged to close on its next paint.
    EXPECT_EQ(help->CloseOnPaint, 1);
    EXPECT_FALSE(help->isVisible());
    // Asked again once the page exists: it is shown.
    Page("nothing here.html", "<p>now</p>");
    help->ShowAgain();
    EXPECT_EQ(help->CloseOnPaint, 0);
    EXPECT_TRUE(help->isVisible());
}

TEST_F(HelpAbout, TheTextBoxReadsOnlyFromTheHelpFolder)
{
    QelTest::WriteAll(GetHelpFolder() + "pic.png", "PNGDATA");
    // This file lies in the program folder, one level above the help folder. It must not be
    // reachable by a relative path, a file URL or a web URL.
    QelTest::WriteAll(ProgramFolder + "secret.png", "SECRET");
    THelpTextBox box;
    EXPECT_EQ(box.loadResource(QTextDocument::ImageResource, QUrl("pic.png")).toByteArray(), QByteArray("PNGDATA"));
    for (const char* bad : {"../secret.png", "file:///etc/hostname", "http://example.com/x.png"})
        EXPECT_FALSE(box.loadResource(QTextDocument::ImageResource, QUrl(bad)).isValid()) << bad;
    EXPECT_TRUE(THelpTextBox::HelpFolderFile("../secret.png").isEmpty());
}

TEST_F(HelpAbout, TheShippedTileMapPageOpens)
{
    // The shipped help pages are read from the build's binary folder.
    ProgramFolder = QelTest::BinDir();
    std::unique_ptr<TGenericHelpForm> help(ShowHelpFile(nullptr, "tilewright help.rtf"));
    EXPECT_EQ(help->windowTitle(), "Info:  TILEWRIGHT HELP");
    EXPECT_TRUE(help->textbox->toPlainText().contains("tile composer"));
}

TEST_F(HelpAbout, AboutWithoutAMapAndWithFiles)
{
    // Edition 1 shows the QEL 3 name and image. Edition 2 shows Jex Plotsmith and its version.
    Edition = 1;
    TAboutQEL3 about;
    about.FormActivate();
    EXPECT_EQ(about.Label5->text(), "QEL 3");
    EXPECT_FALSE(about.imgQEL3->isHidden());
    EXPECT_TRUE(about.imgJEX->isHidden());
    EXPECT_FALSE(about.SoundStarted);   // no "qel3.mp3" in the program folder
    // Each of the six file lines shows "-" when no file name is set.
    EXPECT_EQ(about.Memo1->toPlainText(), "MAP File:  -\nSymbol Set:  -\nQCX File:  -\nALT File:  -\nLDF File:  -\n"
                                          "QEX File:  -");

    QelTest::WriteAll(ProgramFolder + "qel3.mp3", "ID3");
    MapFileName = ProgramFolder + "qel3.mp3";
    // A named file that does not exist gets "Unknown Date". An existing file gets a date instead.
    LinkFileName = "C:\\Maps\\gone.qcx";
    Edition = 2;
    about.FormActivate();
    EXPECT_TRUE(about.SoundStarted);
    EXPECT_EQ(about.Label5->text(), "Jex Plotsmith");
    EXPECT_EQ(about.Label14->text(), "Version 0.80");
    EXPECT_FALSE(about.imgJEX->isHidden());
    const QStringList lines = about.Memo1->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith("MAP File:  " + MapFileName + "   "));
    EXPECT_FALSE(lines[0].endsWith("Unknown Date"));
    EXPECT_EQ(lines[2], "QCX File:  C:\\Maps\\gone.qcx   Unknown Date");

    MemoryStatusInfo m;
    // Every used fraction is 75%: a load of 75, 9 of 12 GiB virtual in use, and 3 of 4 GiB of page
    // file in use. Also, 8 GiB is 8388608 K, 3 GiB is 3072 MB, and 4 GiB is 4096 MB.
    m.totalPhys = 8ull << 30;
    m.availPhys = 2ull << 30;
    m.totalVirtual = 12ull << 30;
    m.availVirtual = 3ull << 30;
    m.totalPageFile = 4ull << 30;
    m.availPageFile = 1ull << 30;
    m.memoryLoad = 75;
    about.ShowMemoryStatus(m);
    EXPECT_EQ(about.ProgressBar1->value(), 75);
    EXPECT_EQ(about.ProgressBar2->value(), 75);
    EXPECT_EQ(about.ProgressBar4->value(), 75);
    EXPECT_EQ(about.Label7->text(), "8388608 K Total");
    EXPECT_EQ(about.Label10->text(), "3072 MB Free");
    EXPECT_EQ(about.Label11->text(), "4096 MB Total");
    // With all totals at zero, the bars show 0.
    about.ShowMemoryStatus(MemoryStatusInfo{});   // a machine that tells nothing
    EXPECT_EQ(about.ProgressBar4->value(), 0);
}

TEST_F(HelpAbout, TheDescriptionMarksTheMapOnlyWhenChanged)
{
    MapDescription = "Old";
    {
        TMAPAddDescription d;
        d.FormActivate();
        EXPECT_EQ(d.Edit1->text(), "Old");
        d.Edit1->setText("New text");
        d.Button1->click();
        // Button1 returns 2 and keeps neither the typed text nor a modified mark.
        EXPECT_EQ(d.result(), 2);
        EXPECT_EQ(MapDescription, "Old");
        EXPECT_EQ(MapModified, 0);
    }
    {
        TMAPAddDescription d;
        d.FormActivate();
        // Button2 with the text unchanged returns 1 without marking the map.
        d.Button2->click();   // unchanged
        EXPECT_EQ(d.result(), 1);
        EXPECT_EQ(MapModified, 0);
        d.Edit1->setText(QString::fromUtf8("Caf\xc3\xa9 \xe2\x82\xac 5"));
        d.Button2Click();
        // The input is UTF-8. "é" is stored as its Latin-1 byte, and the euro sign is dropped,
        // which leaves two spaces.
        EXPECT_EQ(MapDescription, QString::fromLatin1("Caf\xe9  5"));   // the euro sign cannot be stored
        EXPECT_EQ(MapModified, 1);
    }
    // Characters that are NUL or above 0xFF are removed.
    EXPECT_EQ(StorableDescription(QString("a") + QChar(0) + QChar(0x100) + "b"), "ab");
}

}  // namespace
