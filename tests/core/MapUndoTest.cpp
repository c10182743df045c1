/*
 * Tests the map undo steps. A step is begun with BeginUndoStep, then UndoOperation Push writes a
 * numbered op_N.dat snapshot into this process's undo folder and adds an entry. Undo restores the
 * newest snapshot, deletes its file and updates the Undo button's hint and enabled state. Failed
 * writes or restores, and an undo folder that cannot be made, each ask one queued message dialog.
 * The tests also cover PrepareUndoFolder's cleanup, which layers are switched on again after a
 * restore, reuse of already decoded pictures, and removal of the folder on a clean exit. Every
 * test shares the global program state that the fixture resets.
 */
#include "QelTest.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "mapedit/Map_undo.h"
#include "core/Program_folders.h"
#include "core/Game_records.h"
#include "platform/Dialogs.h"
#include "symbols/Symbol_sets.h"
#include "state/View_state.h"
#include "view/mapmain.h"

#include <QToolButton>
#include <memory>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QImage>
#include <QDir>
#include <QFileInfo>

namespace {

// The Undo button's hint: UndoOperation reports to the main window's module.
QString UndoHint() { return MainForm ? MainForm->UnDoIt->toolTip() : QStringLiteral("<no window>"); }

// Each test starts from a reset program with a main window, a 2×2 map and two layers: symbols in
// slot 0 and elevation in slot 1.
class MapUndo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears globals and queued dialogs left by an earlier test before anything is built.
        ResetAll();
        // The window exists before any push, because UndoHint and the enabled checks read its Undo
        // button.
        form_ = std::make_unique<TMainForm>();
        TerrainSymbolSets.emplace_back();
        TerrainSymbolSets[0].ZoomCount = 2;
        TerrainSymbolSets[0].GridKind = 1;
        // Two columns by two rows gives four hexes, so Symbols takes hex indexes 0 to 3.
        MapData.MapCols = 2;
        MapData.MapRows = 2;
        MapData.MapHexCount = 4;
        MapData.MapLoaded = 1;
        // Tests index MapLayers[0] as the symbols layer and MapLayers[1] as the elevation layer,
        // following this creation order.
        LayerDrawOrder = {NewSymbolsLayer(), NewElevationLayer()};
    }
    void TearDown() override
    {
        form_.reset();
        ResetAll();
    }
    std::unique_ptr<TMainForm> form_;
    static void ResetAll()
    {
        QelTest::ResetProgramState();
    }
    // Returns a reference into the live symbols list of layer 0, so assigning to it changes the
    // map that the next push saves.
    static std::vector<std::int32_t>& Symbols(int hex) { return MapLayers[0].HexSymbolLists[static_cast<std::size_t>(hex)]; }
    static void Push(const QString& caption)
    {
        // Passes kind -1 because the kind is not carried into the pushed entry, as the test at
        // BeginUndoStepRecordsTheLayersThatAreOn shows.
        BeginUndoStep(-1, caption);
        ASSERT_TRUE(UndoOperation(MapUndoOp::Push));
    }
};

// Each push saves the map as it is at that moment, so undo order walks back through {1,2,3}, then
// {1,2}, then {1}.
TEST_F(MapUndo, PushThreeUndoOne)
{
    const QString folder = UndoFolder();
    EXPECT_TRUE(folder.endsWith(QString::number(QCoreApplication::applicationPid()) + QLatin1Char('/')));
    Symbols(0) = {1};
    Push(QStringLiteral("Place Symbols"));
    Symbols(0) = {1, 2};
    Push(QStringLiteral("Add Text"));
    Symbols(0) = {1, 2, 3};
    MapLayers[1].LayerVisible = 0;
    Push(QStringLiteral("Hex Lines"));
    Symbols(0) = {9};
    // Snapshot files are numbered from 0 in push order.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("op_%1.dat").arg(i)));
    EXPECT_EQ(MapData.MapUndoList.size(), 3u);
    // The hint is the caption of the newest step.
    EXPECT_EQ(UndoHint(), QStringLiteral("Hex Lines"));
    EXPECT_TRUE(form_->UnDoIt->isEnabled());
    // A sketch selection and drag handle are set so the test can see the restore clear them.
    MapVec.SelectedSketchObject = 2;
    MapVec.SketchDragHandle = 11;

    // Cleared so the check below shows that the restore sets MapLoaded back to 1.
    MapData.MapLoaded = 0;
    // Restores op_2, taken after the third change, and discards the {9} edit.
    ASSERT_TRUE(UndoOperation(MapUndoOp::Undo));
    EXPECT_EQ(Symbols(0), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("op_2.dat")));
    EXPECT_EQ(MapData.MapUndoList.size(), 2u);
    EXPECT_EQ(UndoHint(), QStringLiteral("Add Text"));
    EXPECT_EQ(MapData.MapLoaded, 1);
    // The restore drops the sketch selection.
    EXPECT_EQ(MapVec.SelectedSketchObject, -1);
    EXPECT_EQ(MapVec.SketchDragHandle, 0);
    // The layers on when the step began are on again (elevation layers load switched off).
    EXPECT_EQ(MapLayers[1].LayerVisible, 0);

    ASSERT_TRUE(UndoOperation(MapUndoOp::Undo));
    EXPECT_EQ(Symbols(0), (std::vector<std::int32_t>{1, 2}));
    // In op_1 the elevation layer was still on, since it was switched off only before the third
    // push. It comes back on even though elevation layers load switched off.
    EXPECT_EQ(MapLayers[1].LayerVisible, 1);
    // The last step is undone, so the list is empty, the hint is empty and the button is disabled.
    ASSERT_TRUE(UndoOperation(MapUndoOp::Undo));
    EXPECT_EQ(UndoHint(), QString());
    EXPECT_FALSE(form_->UnDoIt->isEnabled());
    EXPECT_FALSE(UndoOperation(MapUndoOp::Undo));   // empty list: nothing
    EXPECT_EQ(Symbols(0), (std::vector<std::int32_t>{1}));
    // Successful pushes and undos ask no dialog.
    EXPECT_TRUE(Dialogs::Asked().empty());
}

TEST_F(MapUndo, SnapshotThatCannotBeWrittenPushesNothing)
{
    // A file where this program's undo folder should be (the window made the folder: it goes).
    QDir(QelTest::ProgramDir() + QStringLiteral("undo/") + QString::number(QCoreApplication::applicationPid()))
        .removeRecursively();
    // A plain file with the folder's name makes writing the snapshot fail.
    QDir(QelTest::ProgramDir()).mkpath(QStringLiteral("undo"));
    ASSERT_TRUE(QelTest::WriteAll(QelTest::ProgramDir() + QStringLiteral("undo/") +
                                      QString::number(QCoreApplication::applicationPid()),
                                  "in the way"));
    BeginUndoStep(-1, QStringLiteral("Place Symbols"));
    // Queues the answer for the one warning the failed push is expected to show.
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    // The failed push adds no entry and leaves the Undo button disabled.
    EXPECT_FALSE(UndoOperation(MapUndoOp::Push));
    EXPECT_TRUE(MapData.MapUndoList.empty());
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked()[0].title, QStringLiteral("Warning"));
    EXPECT_TRUE(UndoHint().isEmpty());
    EXPECT_FALSE(form_->UnDoIt->isEnabled());
}

TEST_F(MapUndo, RestoreThatFailsKeepsStepAndMap)
{
    Symbols(1) = {4};
    Push(QStringLiteral("One"));
    Symbols(1) = {5};
    MapVec.SelectedSketchObject = 3;
    const QString file = MapUndoFile(0);
    const QByteArray good = QelTest::ReadAll(file);
    // Cuts the snapshot to a third of its bytes so that reading it back fails.
    ASSERT_TRUE(QelTest::WriteAll(file, good.left(good.size() / 3)));
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    // The failed restore keeps the step, its file and the edited map ({5}), and shows one warning.
    EXPECT_FALSE(UndoOperation(MapUndoOp::Undo));
    EXPECT_EQ(MapData.MapUndoList.size(), 1u);
    EXPECT_EQ(Symbols(1), (std::vector<std::int32_t>{5}));
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(Dialogs::Asked().size(), 1u);

    // A snapshot that has gone: one warning, nothing changed.
    QFile::remove(file);
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    EXPECT_FALSE(UndoOperation(MapUndoOp::Undo));
    EXPECT_EQ(MapData.MapUndoList.size(), 1u);
    EXPECT_EQ(Dialogs::Asked().size(), 2u);
    // Still 3, because the failed read never reached the restore that clears the selection.
    EXPECT_EQ(MapVec.SelectedSketchObject, 3);   // nothing was restored
}

TEST_F(MapUndo, PrepareEmptiesOwnFolderAndAbandonedOnes)
{
    Push(QStringLiteral("One"));
    // Two game undo entries show that preparing clears the game stack as well as the map list.
    GameData.GameUndoStack.resize(2);
    const QString root = QelTest::ProgramDir() + QStringLiteral("undo/");
    QDir().mkpath(root + QStringLiteral("2147483000"));   // a copy that is no longer running
    QDir().mkpath(root + QStringLiteral("1"));            // a running one
    // A file in a running process's folder must survive.
    ASSERT_TRUE(QelTest::WriteAll(root + QStringLiteral("1/op_0.dat"), "theirs"));
    // gm_ and op_ snapshot files in the own folder are removed. Other files such as keep.txt stay.
    ASSERT_TRUE(QelTest::WriteAll(UndoFolder() + QStringLiteral("gm_3.dat"), "old"));
    ASSERT_TRUE(QelTest::WriteAll(UndoFolder() + QStringLiteral("keep.txt"), "x"));

    PrepareUndoFolder();
    EXPECT_TRUE(MapData.MapUndoList.empty());
    EXPECT_TRUE(GameData.GameUndoStack.empty());
    EXPECT_FALSE(QFileInfo::exists(MapUndoFile(0)));
    EXPECT_FALSE(QFileInfo::exists(UndoFolder() + QStringLiteral("gm_3.dat")));
    EXPECT_TRUE(QFileInfo::exists(UndoFolder() + QStringLiteral("keep.txt")));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("1/op_0.dat")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("2147483000")));
    EXPECT_TRUE(Dialogs::Asked().empty());

    // An undo folder that cannot be made: one warning, the program goes on.
    QDir(root).removeRecursively();
    // A file named undo stops the undo root from being made as a folder.
    ASSERT_TRUE(QelTest::WriteAll(QelTest::ProgramDir() + QStringLiteral("undo"), "a file"));
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    PrepareUndoFolder();
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    // Preparing goes on after the warning rather than stopping.
    EXPECT_EQ(Dialogs::Asked()[0].text, QStringLiteral("Warning. Could not create Undo directory."));
}

TEST_F(MapUndo, BeginUndoStepRecordsTheLayersThatAreOn)
{
    // With layer 0 off, only slot 1 is recorded as on, giving {1}.
    MapLayers[0].LayerVisible = 0;
    // A stale list from an earlier step is emptied by BeginUndoStep.
    PendingUndo.UndoListA = {7};
    BeginUndoStep(100, QStringLiteral("Caption"));
    EXPECT_EQ(PendingUndo.undoKind, 100);
    EXPECT_EQ(PendingUndo.caption, QStringLiteral("Caption"));
    EXPECT_TRUE(PendingUndo.UndoListA.empty());
    EXPECT_EQ(PendingUndo.UndoLayers, (std::vector<std::int32_t>{1}));
    // Lists filled between begin and push go into the pushed entry.
    PendingUndo.UndoListB = {3};
    ASSERT_TRUE(UndoOperation(MapUndoOp::Push));
    EXPECT_EQ(MapData.MapUndoList[0].UndoListB, (std::vector<std::int32_t>{3}));
    EXPECT_EQ(MapData.MapUndoList[0].undoKind, 0);   // the kind is not copied
}

// The restored layers sit in new slots in their draw order: the layers switched on again and the
// current layer are the same layers as before, also for an older step undone after a newer one.
TEST_F(MapUndo, UndoAfterTheLayerOrderChangedFindsTheLayersThemselves)
{
    // Adds two more layers, so the four slots hold ground, heights, names and roads.
    const int text = NewTextLayer(), lines = NewHexLinesLayer();
    MapLayers[0].LayerName = QStringLiteral("ground");
    MapLayers[1].LayerName = QStringLiteral("heights");
    MapLayers[std::size_t(text)].LayerName = QStringLiteral("names");
    MapLayers[std::size_t(lines)].LayerName = QStringLiteral("roads");
    // The draw order no longer follows slot order, so restored layers can land in other slots.
    LayerDrawOrder = {lines, text, 0, 1};
    MapLayers[std::size_t(lines)].LayerVisible = 0;
    // Heights is on here and must come back on after each undo.
    MapLayers[1].LayerVisible = 1;   // an elevation layer on: it loads switched off
    CurrentLayer = text;
    Push(QStringLiteral("first"));
    Push(QStringLiteral("second"));
    // Finds a layer by name, because its slot can change after a restore. An unknown name gets a
    // default layer.
    auto named = [](const char* name) -> const layer_struct& {
        for (const layer_struct& l : MapLayers)
            if (l.LayerName == QLatin1String(name)) return l;
        static layer_struct none;
        return none;
    };
    // The newer step is undone first, then the older one, and both must give the same visibility
    // and current layer.
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(UndoOperation(MapUndoOp::Undo));
        ASSERT_EQ(MapLayers.size(), 4u);
        EXPECT_EQ(named("roads").LayerVisible, 0);
        EXPECT_EQ(named("names").LayerVisible, 1);
        EXPECT_EQ(named("ground").LayerVisible, 1);
        EXPECT_EQ(named("heights").LayerVisible, 1);
        ASSERT_TRUE(IsValidLayerSlot(CurrentLayer));
        EXPECT_EQ(MapLayers[std::size_t(CurrentLayer)].LayerName, QStringLiteral("names"));
    }
}

// An undo restore takes the pictures decoded when the map was opened instead of decoding their
// files again, as long as the files are unchanged; a file changed on disk since is decoded again.
TEST_F(MapUndo, UndoTakesTheDecodedPicturesWhileTheirFilesAreUnchanged)
{
    const QString dir = QelTest::ProgramDir() + QStringLiteral("maps/");
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString file = dir + QStringLiteral("Picture.png");
    // A 60×40 white picture with one red pixel at (7, 5).
    QImage pic(60, 40, QImage::Format_RGB32);
    pic.fill(qRgb(255, 255, 255));
    pic.setPixel(7, 5, qRgb(200, 0, 0));
    ASSERT_TRUE(pic.save(file));
    MapFileName = dir + QStringLiteral("Map.qm3");
    const int slot = NewImageLayer();
    LayerDrawOrder.push_back(slot);
    map_image_struct entry;
    entry.ImageFile = file;
    entry.ImageTransparent = 1;
    entry.ImagePositions = {QPoint(3, 4), QPoint()};
    // Empty bitmap and mask slots are filled by LoadImageLayerBitmaps.
    entry.ImageBitmaps = QelTest::OwnedBitmaps({nullptr, nullptr});
    entry.ImageMasks = QelTest::OwnedBitmaps({nullptr, nullptr});
    MapLayers[std::size_t(slot)].LayerImages.push_back(entry);
    ASSERT_EQ(LoadImageLayerBitmaps(MapFileName), 0);
    // Finds the first image layer that has pictures, since a restore may put it in another slot.
    auto image = []() -> const map_image_struct& {
        for (const layer_struct& l : MapLayers)
            if (l.LayerType == LayerImage && !l.LayerImages.empty()) return l.LayerImages[0];
        static const map_image_struct none;
        return none;
    };
    ASSERT_NE(image().ImageBitmaps[0], nullptr);
    const QImage masked = image().ImageBitmaps[0]->Image();
    // Decode count after opening, used to show whether the undo decoded the file again.
    const std::int64_t decodes = DecodedPictureCount();

    Symbols(0) = {1};
    Push(QStringLiteral("Place Symbols"));
    Symbols(0) = {2};
    ASSERT_TRUE(UndoOperation(MapUndoOp::Undo));
    EXPECT_EQ(Symbols(0), (std::vector<std::int32_t>{1}));
    // An unchanged count shows that the restore reused the decoded picture.
    EXPECT_EQ(DecodedPictureCount(), decodes);
    ASSERT_NE(image().ImageBitmaps[0], nullptr);
    ASSERT_NE(image().ImageMasks[0], nullptr);
    EXPECT_EQ(image().ImageBitmaps[0]->Image(), masked);
    EXPECT_EQ(image().ImagePicture, pic);
    // The mask is white over the white background and black at the red pixel.
    EXPECT_EQ(image().ImageMasks[0]->Canvas()->Pixel(0, 0), clWhite);
    EXPECT_EQ(image().ImageMasks[0]->Canvas()->Pixel(7, 5), clBlack);
    EXPECT_EQ(image().ImagePositions[0], QPoint(3, 4));

    // The picture is replaced on disk between the step and its undo.
    Push(QStringLiteral("Place Symbols"));
    pic.fill(qRgb(0, 0, 255));
    pic.setPixel(7, 5, qRgb(0, 200, 0));
    ASSERT_TRUE(pic.save(file, "PNG", 0));
    // Moves the modification time a minute ahead so the change is seen even if the save kept the
    // same time.
    QFile(file).setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    ASSERT_TRUE(UndoOperation(MapUndoOp::Undo));
    // The changed file is decoded exactly once more.
    EXPECT_EQ(DecodedPictureCount(), decodes + 1);
    EXPECT_EQ(image().ImagePicture, pic);
    EXPECT_EQ(image().ImageBitmaps[0]->Canvas()->Pixel(0, 0), clBlack);
    // Green 200 is 0xC8 in the middle byte, so the value reads the same in either channel order.
    EXPECT_EQ(image().ImageBitmaps[0]->Canvas()->Pixel(7, 5), TColor(0x00C800));
    EXPECT_TRUE(Dialogs::Asked().empty());
}

}  // namespace

TEST_F(MapUndo, ACleanExitRemovesItsOwnUndoFolder)
{
    const QString folder = UndoFolder();
    Symbols(0) = {1};
    Push(QStringLiteral("Place Symbols"));
    ASSERT_TRUE(QFileInfo::exists(folder + QStringLiteral("op_0.dat")));
    form_->close();                                   // the main window's clean exit
    // Lets the window's close handling run before the folder is checked.
    QCoreApplication::processEvents();
    // The clean exit deletes this process's whole undo folder and empties the map undo list.
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(MapData.MapUndoList.empty());
}
