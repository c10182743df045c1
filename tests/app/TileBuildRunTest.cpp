// The tile-map edition's unattended build, run as the shipped program runs: the real "tilewright"
// executable started in a program folder of its own with a BUILD hand-off file.
#include "QelTest.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "mapstruct/Tile_source.h"
#include "mapstruct/forms/TUVOPlotsmith.h"
#include "platform/Dialogs.h"
#include "state/Edition.h"
#include "state/View_state.h"
#include "view/Map_commands.h"
#include "view/mapmain.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QAction>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>

#include <unistd.h>

namespace {

class TileBuildRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        QelTest::ResetProgramState();
        // Beside the build's program folder, so that the executable can be hard-linked there.
        folder_ = std::make_unique<QTemporaryDir>(QelTest::BinDir() + "../tilebuild-XXXXXX");
        ASSERT_TRUE(folder_->isValid());
        root_ = folder_->path() + "/";
        for (const char* sub : {"system", "Zul Shared"}) {
            const QString from = QelTest::BinDir() + sub + "/";
            QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                const QString target = root_ + sub + "/" + QDir(from).relativeFilePath(file);
                QDir().mkpath(QFileInfo(target).path());
                ASSERT_TRUE(QFile::copy(file, target)) << target.toStdString();
            }
        }
        exe_ = root_ + "tilewright";
        const QByteArray from = (QelTest::BinDir() + "tilewright").toLocal8Bit();
        if (::link(from.constData(), exe_.toLocal8Bit().constData()) != 0) {
            ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(from), exe_));
        }
        QDir().mkpath(root_ + "out");
    }
    void TearDown() override { QelTest::ResetProgramState(); }

    // A source file of tiles 12 x 10 (the shipped sample tile's size) side by side.
    QString Source(const QString& name, const std::vector<QString>& tiles)
    {
        std::vector<uvo_maps_struct> maps;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            uvo_maps_struct m;
            m.TileFile = tiles[i];
            m.ColOffset = static_cast<int>(i) * 12;
            m.RowOffset = 0;
            m.Cols = 12;
            m.Rows = 10;
            m.GridKind = 2;
            maps.push_back(m);
        }
        const QString path = root_ + "out/" + name;
        EXPECT_TRUE(QelTest::WriteAll(path, TessellarSourceBytes(maps, QStringLiteral("generic.ecx"))));
        return path;
    }
    // Runs the program on a BUILD hand-off of the source; its exit code (-1 when it did not end).
    int Run(const QString& source)
    {
        QByteArray handOff("Caller\0Second\0BUILD\0", 20);
        handOff += source.toLocal8Bit() + QByteArray(1, '\0');
        EXPECT_TRUE(QelTest::WriteAll(root_ + "system/UM_Process.txt", handOff));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(exe_, {});
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        stderr_ = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    std::unique_ptr<QTemporaryDir> folder_;
    QString root_, exe_, stderr_;
};

TEST_F(TileBuildRun, ABuildHandOffWritesTheMapBesideTheSourceAndExitsZero)
{
    const QString source = Source("city.qg3", {"Sample Tile.qm3", "C:\\Elsewhere\\Sample Tile.qm3"});
    ASSERT_EQ(Run(source), 0) << stderr_.toStdString();
    const QString built = root_ + "out/city.QM3";
    ASSERT_TRUE(QFile::exists(built));
    EXPECT_FALSE(QFile::exists(root_ + "system/UM_Process.txt"));  // the edition deletes it at close
    ASSERT_EQ(ReadMapFile(0, built), 1);
    EXPECT_EQ(MapData.MapCols, 24);
    EXPECT_EQ(MapData.MapRows, 10);
    EXPECT_FALSE(LayerDrawOrder.empty());
}

// The unattended build writes the map the composer's "Save Map Set" writes of the same set, byte
// for byte: a map (not a tile), which opens as a map and may be cropped.
TEST_F(TileBuildRun, ABuildWritesTheMapTheComposerSavesAndItOpensAsAMap)
{
    const QString source = Source("city.qg3", {"Sample Tile.qm3", "Sample Tile.qm3"});
    ASSERT_EQ(Run(source), 0) << stderr_.toStdString();
    const QByteArray built = QelTest::ReadAll(root_ + "out/city.QM3");
    ASSERT_FALSE(built.isEmpty());

    const std::int8_t edition = Edition;
    const QString folder = ProgramFolder;
    // The composer of the tile-map edition in the same program folder: "Load Map Set", the view
    // scrolled to the far corner, then "Save Map Set" under another name.
    QelTest::ResetProgramState();
    Edition = EditionTileMap;
    ProgramFolder = root_;
    ASSERT_EQ(InitProgramFolders(), 1);
    {
        TMainForm form;
        form.resize(320, 240);
        form.show();
        auto* composer = new TUVOPlotsmith(&form);
        UVOPlotsmith = composer;
        composer->FirstPaintPending = 0;
        Dialogs::QueueOpen(source);
        composer->Button3->click();
        form.ScrollHorz->setValue(form.ScrollHorz->maximum());
        form.ScrollVert->setValue(form.ScrollVert->maximum());
        ASSERT_GT(ViewTopLeftHex, 0);
        Dialogs::QueueSave(root_ + "out/composed.qg3");
        composer->Button2->click();
        UVOPlotsmith = nullptr;
    }
    const QByteArray composed = QelTest::ReadAll(root_ + "out/composed.QM3");
    ASSERT_FALSE(composed.isEmpty());
    EXPECT_EQ(built.size(), composed.size());
    QStringList differ;
    for (qsizetype i = 0; i < std::min(built.size(), composed.size()); ++i)
        if (built[i] != composed[i]) differ.append(QString::number(i));
    EXPECT_TRUE(differ.isEmpty()) << "bytes differ at " << differ.join(", ").toStdString() << " of " << built.size();

    // Opened in the main edition: a map, and Crop Map starts the crop tool.
    QelTest::ResetProgramState();
    Edition = EditionMain;
    ProgramFolder = root_;
    InitProgramFolders();
    {
        TMainForm form;
        form.resize(900, 650);
        form.show();
        ASSERT_EQ(LoadMap(&form, root_ + "out/city.QM3", MapOpening::Command), 1);
        EXPECT_EQ(MapKind, 1);
        EXPECT_TRUE(form.windowTitle().endsWith("(Map)")) << form.windowTitle().toStdString();
        Dialogs::ResetScript();
        form.Item("MM_CropMap")->setEnabled(true);
        form.Item("MM_CropMap")->trigger();
        EXPECT_TRUE(Dialogs::Asked().empty());
        EXPECT_EQ(DesignMode, ToolCrop);
        EXPECT_EQ(form.StatusBar->text(), "Select upper left corner of map to crop");
    }
    QelTest::ResetProgramState();
    Edition = edition;
    ProgramFolder = folder;
}

TEST_F(TileBuildRun, AMissingTileWritesNothingReportsOnStandardErrorAndExitsOne)
{
    const QString source = Source("town.qg3", {"Sample Tile.qm3", "Missing Tile.qm3"});
    const QString older = root_ + "out/town.QM3";
    ASSERT_TRUE(QelTest::WriteAll(older, "older map"));
    EXPECT_EQ(Run(source), 1);
    EXPECT_EQ(QelTest::ReadAll(older), QByteArray("older map"));
    EXPECT_TRUE(stderr_.contains(QStringLiteral("Missing Tile.qm3"))) << stderr_.toStdString();

    // A source that is not a ".qg3" file is not read.
    const QString other = root_ + "out/town.txt";
    ASSERT_TRUE(QFile::copy(Source("x.qg3", {"Sample Tile.qm3"}), other));
    EXPECT_EQ(Run(other), 1);
    EXPECT_EQ(QelTest::ReadAll(older), QByteArray("older map"));
    EXPECT_FALSE(QFile::exists(root_ + "out/x.QM3"));
}

}  // namespace
