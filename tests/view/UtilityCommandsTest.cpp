#include "MainFormFixture.h"
#include "QelTest.h"

#include "core/Layer_store.h"
#include "core/Map_bundles.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "platform/Dialogs.h"
#include "render/Print_map.h"
#include "symbols/Sample_data.h"
#include "view/Map_commands.h"
#include "view/Menus.h"
#include "view/forms/TPrintMap.h"
#include "view/forms/TQELCreateWad.h"
#include "view/forms/TUtilities.h"
#include "state/View_state.h"
#include "view/mapmain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

class UtilityCommands : public MainFormFixture {
protected:
    TMainForm* OpenSample()
    {
        EXPECT_TRUE(MakeSampleData(ProgramFolder));
        ResetAll();
        ShowMainForm();
        EXPECT_EQ(LoadMap(form_.get(), MapsFolder + SampleMapName, MapOpening::Command), 1);
        return form_.get();
    }
};

TEST_F(UtilityCommands, MenuItemsOpenTheirWindows)
{
    TMainForm* f = OpenSample();
    const std::vector<std::pair<const char*, const char*>> items = {{"MM_CreateMapWAD", "QELCreateWad"},
                                                                    {"MM_OpenMapWAD", "Utilities"},
                                                                    {"MM_PrintMap", "PrintMap"},
                                                                    {"MM_AddMapDescr", "MAPAddDescription"},
                                                                    {"AboutPlotsmith", "AboutQEL3"}};
    for (const auto& [item, form] : items) {
        Dialogs::ResetScript();
        Dialogs::QueueModal(2);
        ASSERT_TRUE(f->Item(QLatin1String(item))) << item;
        f->Item(QLatin1String(item))->setEnabled(true);
        f->Item(QLatin1String(item))->trigger();
        ASSERT_EQ(Dialogs::Asked().size(), 1u) << item;
        EXPECT_EQ(Dialogs::Asked()[0].formName, QLatin1String(form));
    }
    Dialogs::ResetScript();
    MapData.SelectedHex = 4;
    Dialogs::QueueModal(1);
    f->Item("LocationInformation1")->trigger();
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked()[0].formName, "MAPHexInfo");
}

TEST_F(UtilityCommands, ThePopUpOpensTheLocationOfTheRightPress)
{
    TMainForm* f = OpenSample();
    f->PopupMenus = false;
    f->MapWinMouseMove(Qt::NoModifier, 60, 60);
    f->MapWinMouseDown(Qt::RightButton, Qt::NoModifier, 60, 60);
    ASSERT_EQ(f->LastPopup, f->mapMainPop);
    const int pressed = MapData.SelectedHex;
    ASSERT_GE(pressed, 0);
    ASSERT_LT(pressed, MapData.MapHexCount);
    Dialogs::ResetScript();
    Dialogs::QueueModal(1);
    f->Item("LocationInformation1")->trigger();
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked()[0].formName, "MAPHexInfo");
    EXPECT_EQ(MapData.SelectedHex, pressed);
}

TEST_F(UtilityCommands, BundleOfTheSampleMapIsListedAndExtracted)
{
    TMainForm* f = OpenSample();
    TQELCreateWad create(f);
    create.FormActivate();
    EXPECT_EQ(create.Label1->text(), QString("Map: ") + SampleMapName);
    create.CheckBox1->setChecked(true);
    Dialogs::QueueButton(1, Dialogs::Kind::Message);   // "created"
    create.Button1Click();
    EXPECT_EQ(create.LastResult, 1);

    TUtilities extract(f);
    extract.FormActivate();
    ASSERT_EQ(extract.QMDList->count(), 1);
    extract.QMDList->setCurrentRow(0);
    extract.QMDListClick();
    EXPECT_GE(extract.EntryNames.size(), 3u);   // the map, the set file and its sheets
    EXPECT_TRUE(extract.Edit2->text().endsWith("Maps/Sample/Sample.QMD"));
    EXPECT_EQ(extract.CellText(0, 0), "File");
    // Every entry selected: all are extracted without the "Selected|All" question.
    for (int r = 1; r <= int(extract.EntryNames.size()); ++r) extract.GridClick(r);
    extract.ExtractMQDClick();
    EXPECT_EQ(extract.lblStatus->text(), "Extraction complete.");
    EXPECT_TRUE(QFileInfo::exists(DataFolder + "Maps/Sample/" + SampleMapName));
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);

    // Some selected: asked; "Selected" writes just those (the others exist and are asked about
    // only when written).
    for (int r = 1; r <= int(extract.EntryNames.size()); ++r) extract.GridClick(r);
    extract.GridClick(1);
    Dialogs::QueueButton(1);                    // Selected
    Dialogs::QueueButton(1);                    // overwrite the one selected file
    extract.ExtractMQDClick();
    EXPECT_EQ(Dialogs::Asked()[Dialogs::Asked().size() - 2].buttons, (QStringList{"Selected", "All"}));
    EXPECT_EQ(extract.lblStatus->text(), "Extraction complete.");

    // "Size" twice: largest first, then smallest first.
    extract.GridMouseDown(200 + 150 + 10, 5);
    EXPECT_GE(extract.EntrySizes.front(), extract.EntrySizes.back());
    extract.GridMouseDown(200 + 150 + 10, 5);
    EXPECT_LE(extract.EntrySizes.front(), extract.EntrySizes.back());
}

namespace {

QByteArray BundleInt(std::int32_t v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (24 - 8 * i)) & 0xFF);
    return b;
}

// A bundle of the entries (stored name, bytes) as the writer lays one out.
QByteArray BundleOf(const std::vector<std::pair<QByteArray, QByteArray>>& entries)
{
    const QByteArray separator = BundleInt(kBundleSeparator);
    QByteArray b = BundleInt(static_cast<std::int32_t>(entries.size()));
    for (const auto& [name, bytes] : entries)
        b += name + QByteArray(1, '\0') + BundleInt(static_cast<std::int32_t>(bytes.size())) + BundleInt(PackFileDate(QDateTime::currentDateTime()));
    b += separator;
    for (const auto& e : entries) b += e.second + separator;
    return b;
}

}  // namespace

// "Dest Directory:" names the folder the files go into: a folder typed (existing, or ending in a
// separator) is that folder, and the proposed text (the bundle's name in a folder named after it)
// still means that folder. The per-file question and the plain file names stay.
TEST_F(UtilityCommands, ExtractMapBundleWritesIntoTheFolderTyped)
{
    TMainForm* f = OpenSample();
    QDir().mkpath(BundleFolder());
    ASSERT_TRUE(QelTest::WriteAll(BundleFolder() + "Trip.QMD",
                                  BundleOf({{"Trip.qm3", "the map"}, {"..\\..\\Outside.txt", "an escape"}})));
    const QString maps = DataFolder + "Maps/";
    QDir().mkpath(maps + "Chosen");
    QDir().mkpath(maps + "Kept");
    TUtilities extract(f);
    extract.FormActivate();
    const QList<QListWidgetItem*> listed = extract.QMDList->findItems("Trip.QMD", Qt::MatchExactly);
    ASSERT_EQ(listed.size(), 1);
    extract.QMDList->setCurrentItem(listed[0]);
    extract.QMDListClick();
    const QString proposed = extract.Edit2->text();
    EXPECT_EQ(proposed, maps + "Trip/Trip.QMD");

    const struct Case {
        const char* what;
        QString typed, folder;
    } cases[] = {
        {"the proposed text", proposed, maps + "Trip/"},
        {"an existing empty folder", maps + "Chosen", maps + "Chosen/"},
        {"a new folder ending in a separator", maps + "Fresh/", maps + "Fresh/"},
        {"an existing folder written with Windows separators", QString(maps + "Kept\\").replace('/', '\\'), maps + "Kept/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dialogs::ResetScript();
        extract.Edit2->setText(c.typed);
        extract.ExtractMQDClick();
        EXPECT_EQ(extract.lblStatus->text(), "Extraction complete.");
        EXPECT_EQ(QelTest::ReadAll(c.folder + "Trip.qm3"), QByteArray("the map"));
        EXPECT_EQ(QelTest::ReadAll(c.folder + "Outside.txt"), QByteArray("an escape"));
        EXPECT_TRUE(Dialogs::Asked().empty());
        for (const char* stray : {"Trip.qm3", "Outside.txt"}) {
            EXPECT_FALSE(QFileInfo::exists(maps + stray)) << stray;
            EXPECT_FALSE(QFileInfo::exists(DataFolder + stray)) << stray;
        }
    }

    // Again into a folder that holds them: each file is asked about; "No" keeps it.
    ASSERT_TRUE(QelTest::WriteAll(maps + "Chosen/Trip.qm3", "edited since"));
    Dialogs::ResetScript();
    Dialogs::QueueButton(2);
    Dialogs::QueueButton(1);
    extract.Edit2->setText(maps + "Chosen");
    extract.ExtractMQDClick();
    ASSERT_EQ(Dialogs::Asked().size(), 2u);
    EXPECT_EQ(Dialogs::Asked()[0].title, "Overwrite file?");
    EXPECT_TRUE(Dialogs::Asked()[0].text.contains(maps + "Chosen/Trip.qm3"));
    EXPECT_EQ(QelTest::ReadAll(maps + "Chosen/Trip.qm3"), QByteArray("edited since"));
    EXPECT_EQ(QelTest::ReadAll(maps + "Chosen/Outside.txt"), QByteArray("an escape"));
}

TEST_F(UtilityCommands, PrintingTheSampleMapLeavesTheViewAlone)
{
    TMainForm* f = OpenSample();
    const int top = ViewTopLeftHex, level = ZoomLevel, percent = ZoomPercent;
    const QImage window = MapWinBitmap->Image().copy();
    TPrintMap print(f);
    Dialogs::Answer a;
    a.kind = Dialogs::Kind::Print;
    a.path = QelTest::ProgramDir() + "sample.pdf";
    Dialogs::Queue(a);
    print.FormActivate();
    ASSERT_TRUE(print.WholeMap);
    EXPECT_GT(print.MapWidth(), MapWinWidth / 2);
    print.printBtnClick();
    EXPECT_GT(QFileInfo(a.path).size(), 1000);
    EXPECT_EQ(ViewTopLeftHex, top);
    EXPECT_EQ(ZoomLevel, level);
    EXPECT_EQ(ZoomPercent, percent);
    RefreshMap(f);
    EXPECT_EQ(MapWinBitmap->Image(), window);
}

// Print Map from the menu, the print dialog at opening answered with a PDF file: the sheet is the
// printer's page from that first dialog on. The scale chosen is the largest that fits one such
// page; a print at it is one page, where the program's default sheet would have needed several.
TEST_F(UtilityCommands, TheFirstPrintDialogGivesThePageTheLayoutUses)
{
    TMainForm* f = OpenSample();
    const QString pdf = QelTest::ProgramDir() + "first.pdf";
    QFile::remove(pdf);
    int pageW = 0, pageH = 0, scale = 0, defaultPages = 0;
    Dialogs::ResetScript();
    Dialogs::QueueModal([&](QDialog* d) {
        auto* p = qobject_cast<TPrintMap*>(d);
        if (!p || !p->WholeMap) return 0;
        pageW = p->PageWidth;
        pageH = p->PageHeight;
        EXPECT_EQ(pageW, p->Printer->width());
        EXPECT_EQ(pageH, p->Printer->height());
        EXPECT_EQ(p->Label4->text(), QStringLiteral("Page Size: %1 x %2").arg(pageW).arg(pageH));
        EXPECT_EQ(p->PrintScale, FitScaleToSheet(p->MapWidth(), p->MapHeight(), pageW, pageH));
        // The largest scale that fits the printer's page, typed in by hand.
        p->CBScaleToSheet->click();
        scale = FitScaleToSheet(p->MapWidth(), p->MapHeight(), pageW, pageH);
        p->UDScale->setValue(scale);
        EXPECT_EQ(p->lblPages->text(), "Print Pages: 1");
        int columns = 0, rows = 0;
        CountPrintPages(p->MapWidth(), p->MapHeight(), 5100, 6600, scale, defaultPages, columns, rows);
        p->printBtn->click();
        p->okBtn->click();
        return p->result();
    });
    Dialogs::Answer printer;
    printer.kind = Dialogs::Kind::Print;
    printer.path = pdf;
    Dialogs::Queue(printer);
    f->Item("MM_PrintMap")->setEnabled(true);
    f->Item("MM_PrintMap")->trigger();
    EXPECT_EQ(Dialogs::PendingAnswers(), 0);
    EXPECT_GT(pageW, 5100);   // the PDF printer's page in device pixels
    EXPECT_GT(pageH, 6600);
    EXPECT_GT(defaultPages, 1);   // the case is one the default sheet lays out otherwise
    const QByteArray bytes = QelTest::ReadAll(pdf);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 1);
}

// A print shows the layers in their order whatever layer is being edited: with the base terrain
// the current layer (Set/Edit Map Symbols), the grid, lines, sides and text still lie above it.
TEST_F(UtilityCommands, APrintDrawsTheCurrentLayerOnlyInItsPlace)
{
    TMainForm* f = OpenSample();
    const auto printed = [&] {
        QImage picture;
        Dialogs::ResetScript();
        Dialogs::QueueModal([&](QDialog* d) {
            auto* p = qobject_cast<TPrintMap*>(d);
            if (p && p->WholeMap) picture = p->WholeMap->Image().copy();
            return 1;
        });
        Dialogs::QueueCancel(Dialogs::Kind::Print);
        f->Item("MM_PrintMap")->setEnabled(true);
        f->Item("MM_PrintMap")->trigger();
        return picture;
    };
    ASSERT_EQ(CurrentLayer, -1);
    const QImage plain = printed();
    ASSERT_FALSE(plain.isNull());
    ASSERT_TRUE(f->Item("MM_PlaceSyms")->isEnabled());
    f->Item("MM_PlaceSyms")->trigger();
    ASSERT_GE(CurrentLayer, 0);
    ASSERT_EQ(CurrentLayer, LayerDrawOrder.front());   // the base terrain, below everything
    const QImage editing = printed();
    EXPECT_EQ(editing, plain);
}

}  // namespace
