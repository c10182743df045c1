// The tile folder's listing (ReadTileHeader, ListTileFiles) and the load-tile dialog, over tiles
// written with the program's own map writer.
#include "TileMapFixture.h"

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Preferences.h"
#include "mapstruct/forms/TUVOLoadTile.h"
#include "mapstruct/Tile_files.h"
#include "mapstruct/Tile_source.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Writes the value as four bytes, most significant first, which is the byte order these headers
// use for their 32-bit fields.
QByteArray Int32BE(std::uint32_t v)
{
    QByteArray b;
    for (int shift : {24, 16, 8, 0}) b.append(static_cast<char>((v >> shift) & 0xFF));
    return b;
}

// A bare header of the given version (no description before 304) and its end mark.
QByteArray Header(int version, int kind, int cols, int rows, const QByteArray& description = {})
{
    // The fields follow in order: two leading 32-bit values, two NUL-terminated names, a kind
    // byte, another byte, columns, rows and a third 32-bit value, then the description only from
    // version 304, and the end mark 254.
    QByteArray b = Int32BE(300) + Int32BE(std::uint32_t(version));
    b += QByteArray("C:\\Sets\\uvo.set") + '\0' + QByteArray("generic.ecx") + '\0';
    b += char(kind);
    b += char(2);
    b += Int32BE(std::uint32_t(cols)) + Int32BE(std::uint32_t(rows)) + Int32BE(1);
    if (version >= 304) b += description + '\0';
    b += char(254);
    return b;
}

}  // namespace

class LoadTileTest : public TileMapTest {
public:
    void SetUp() override
    {
        // The tile lists are global, so they are cleared before and after each test, and the tile
        // folder points at the test's own folder.
        TileMapTest::SetUp();
        ResetTileFileGlobals();
        TileFolder = dir_;
    }
    void TearDown() override
    {
        ResetTileFileGlobals();
        TileMapTest::TearDown();
    }

    // A tile (or, with kind 1, a map) of the size written into the tile folder.
    QString Tile(const QString& name, int cols, int rows, int kind = 3, const QString& set = "C:\\Sets\\uvo.set",
                 const QString& description = {})
    {
        Open(cols, rows);
        // Kind 3 is written as a tile and kind 1 as a whole map; the header reader reports the
        // latter as not a tile.
        MapKind = static_cast<std::uint8_t>(kind);
        TerrainSetFileName = set;
        MapDescription = description;
        return Save(name);
    }
    // A one-colour picture beside a tile.
    static void Picture(const QString& path, QRgb colour, int w = 40, int h = 30)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(colour);
        ASSERT_TRUE(img.save(path, "BMP"));
    }
    static QRgb Centre(const TUVOLoadTile& d)
    {
        const QImage shown = d.Image1->pixmap().toImage();
        // A dialog with no picture gives 0; otherwise the centre pixel is returned without its
        // alpha byte.
        return shown.isNull() ? 0 : shown.pixel(shown.width() / 2, shown.height() / 2) & 0xFFFFFF;
    }
    static QStringList Names()
    {
        QStringList n;
        // Only file names are compared, since the list holds full paths.
        for (const QString& f : TileFileList) n << ExtractFileName(f);
        return n;
    }
};

TEST_F(LoadTileTest, HeaderCodesOfTilesMapsAndDamagedFiles)
{
    const QString tile = Tile("Hills.qm3", 41, 31, 3, "C:\\Sets\\uvo.set", "Rolling hills");
    const QString map = Tile("Whole map.qm3", 20, 20, 1);
    const QByteArray good = QelTest::ReadAll(tile);
    int cols = 0, rows = 0;
    QString info;
    // A usable tile fills in its columns, rows and description.
    ASSERT_EQ(ReadTileHeader(tile, cols, rows, info), TileUsable);
    EXPECT_EQ(cols, 41);
    EXPECT_EQ(rows, 31);
    EXPECT_EQ(info, "Rolling hills");
    // A whole map and a file that does not exist both read as not a tile.
    EXPECT_EQ(ReadTileHeader(map, cols, rows, info), TileNotATile);
    EXPECT_EQ(ReadTileHeader(dir_ + "None such.qm3", cols, rows, info), TileNotATile);

    // Written before descriptions were stored: the tile has none.
    QelTest::WriteAll(dir_ + "old.qm3", Header(303, 3, 12, 8));
    // info is preset so the check shows that an old header clears it rather than leaving it.
    info = "x";
    EXPECT_EQ(ReadTileHeader(dir_ + "old.qm3", cols, rows, info), TileUsable);
    EXPECT_EQ(cols, 12);
    EXPECT_TRUE(info.isEmpty());

    struct Damage {
        const char* what;
        QByteArray bytes;
    };
    QByteArray wrongMark = Header(306, 3, 12, 8, "d");
    // Only the last byte, the end mark, is changed.
    wrongMark[wrongMark.size() - 1] = char(253);
    const std::vector<Damage> damaged = {
        {"empty", QByteArray()},
        {"cut in the identifier", good.left(3)},
        {"cut in the set name", good.left(12)},
        {"cut before the end mark", Header(306, 3, 12, 8, "d").chopped(1)},
        {"wrong end mark", wrongMark},
        {"impossible size", Header(306, 3, 0x7FFFFFFF, 0x7FFFFFFF)},
        {"negative size", Header(306, 3, -5, 8)},
        {"no end to the description", Header(306, 3, 12, 8).chopped(2) + QByteArray(40000, 'a')},
    };
    for (const Damage& d : damaged) {
        QelTest::WriteAll(dir_ + "bad.qm3", d.bytes);
        // The -7 marks show that a damaged file leaves the outputs as they were.
        cols = rows = -7;
        EXPECT_EQ(ReadTileHeader(dir_ + "bad.qm3", cols, rows, info), TileDamaged) << d.what;
        EXPECT_EQ(cols, -7) << d.what;
    }
    // Every failure is reported by return code only; no dialog is asked.
    EXPECT_EQ(Dialogs::Asked().size(), 0u) << "nothing is shown";
}

TEST_F(LoadTileTest, TilesOfAnotherSetAndTheMapBeingBuiltAreRefused)
{
    const QString tile = Tile("Hills.qm3", 41, 31, 3, "C:\\Sets\\uvo.set");
    const QString other = Tile("Desert.qm3", 41, 31, 3, "C:\\Sets\\sand.set");
    const QString sameSetElsewhere = Tile("Coast.qm3", 41, 31, 3, "D:\\Elsewhere\\uvo.set");
    int cols = 0, rows = 0;
    QString info;
    TessellarMaps.clear();
    // With no tile in use, a tile of any set is usable.
    EXPECT_EQ(ReadTileHeader(other, cols, rows, info), TileUsable) << "no tile in use yet";
    TessellarMaps.assign(1, Rec(tile, 0, 0, 41, 31));
    TessellarMaps[0].SymbolSetFile = "Symbol Set\\uvo.set";
    // Once a tile is in use, the set recorded on it decides, and sand.set differs from uvo.set.
    EXPECT_EQ(ReadTileHeader(other, cols, rows, info), TileOtherSet);
    EXPECT_EQ(ReadTileHeader(sameSetElsewhere, cols, rows, info), TileUsable) << "the set is compared by file name";
    TessellarMaps[0].SymbolSetFile = "Symbol Set\\UVO.set";
    EXPECT_EQ(ReadTileHeader(tile, cols, rows, info), TileOtherSet) << "the set's name is compared with its case";

    TessellarMaps.clear();
    // The map being built is named hills, so a tile with that base name is refused whatever its
    // case or extension.
    TessellarSourceFileName = "C:\\Sets\\hills.qg3";
    EXPECT_EQ(ReadTileHeader(tile, cols, rows, info), TileIsBuiltMap);
    EXPECT_EQ(ReadTileHeader(dir_ + "HILLS.QM3", cols, rows, info), TileIsBuiltMap) << "refused before the file is looked for";
    EXPECT_EQ(ReadTileHeader(other, cols, rows, info), TileUsable);
}

TEST_F(LoadTileTest, TheFolderListsItsTilesSortedIgnoringCase)
{
    Tile("b tile.QM3", 10, 12, 3, "C:\\Sets\\uvo.set", "second");
    Tile("A tile.qm3", 41, 31);
    Tile("c map.qm3", 20, 20, 1);
    Tile("D other.Qm3", 8, 8, 3, "C:\\Sets\\sand.set");
    // Three bytes are too short for a header, so this file is damaged and left out.
    QelTest::WriteAll(dir_ + "e broken.qm3", QByteArray("\0\0\1", 3));
    // A valid header under a .txt name is not listed; only .qm3 names, in any case, are read.
    QelTest::WriteAll(dir_ + "f notes.txt", Header(306, 3, 5, 5));
    QDir().mkpath(dir_ + "sub");
    // A tile in a subfolder is not listed.
    QFile::copy(dir_ + "A tile.qm3", dir_ + "sub/G inner.qm3");

    ListTileFiles();
    // Sorted ignoring case, A comes before b and D; the map, the damaged file, the text file and
    // the subfolder's tile are absent, while D of another set is present because no tile is in use
    // yet.
    EXPECT_EQ(Names(), QStringList({"A tile.qm3", "b tile.QM3", "D other.Qm3"}));
    // Sizes read as (columns,rows), in the same order as the names.
    EXPECT_EQ(TileSizeList, QStringList({"(41,31)", "(10,12)", "(8,8)"}));
    EXPECT_EQ(TileInfoList, QStringList({"", "second", ""}));
    EXPECT_EQ(TileFileList.front(), dir_ + "A tile.qm3");

    // Once tiles are in use, a tile of another set is left out at the next listing.
    TessellarMaps.assign(1, Rec(dir_ + "A tile.qm3", 0, 0, 41, 31));
    // This set path matches the one the tiles were written with, so D other's sand.set is now
    // refused.
    TessellarMaps[0].SymbolSetFile = "C:\\Sets\\uvo.set";
    ListTileFiles();
    EXPECT_EQ(Names(), QStringList({"A tile.qm3", "b tile.QM3"}));
    EXPECT_EQ(TileSizeList.size(), 2);
    EXPECT_EQ(TileInfoList.size(), 2);
}

TEST_F(LoadTileTest, TheDialogShowsTheTilesAndAddsTheSelectedOne)
{
    Tile("Hills.qm3", 41, 31, 3, "C:\\Sets\\uvo.set", "Rolling hills");
    Tile("Plain.qm3", 20, 10);
    Picture(dir_ + "Hills.bmp", qRgb(255, 0, 0));   // the composer writes lower-case pictures

    TUVOLoadTile d;
    // A fixed size gives the preview a known box to fit into.
    d.resize(700, 420);
    d.FormActivate();
    EXPECT_EQ(d.windowTitle(), "Add Tessellar Map Tile");
    EXPECT_EQ(d.Label1->text(), TileFolder);
    ASSERT_EQ(d.UvoGrid->rowCount(), 2);
    EXPECT_TRUE(d.UvoGrid->isEnabled());
    EXPECT_EQ(d.UvoGrid->horizontalHeaderItem(0)->text(), "Tile");
    EXPECT_EQ(d.UvoGrid->horizontalHeaderItem(1)->text(), "SIZE");
    EXPECT_EQ(d.UvoGrid->horizontalHeaderItem(2)->text(), "INFO");
    // The grid shows base names and descriptions in upper case; a tile without a description shows
    // an empty cell.
    EXPECT_EQ(d.UvoGrid->item(0, 0)->text(), "HILLS");
    EXPECT_EQ(d.UvoGrid->item(0, 1)->text(), "(41,31)");
    EXPECT_EQ(d.UvoGrid->item(0, 2)->text(), "ROLLING HILLS");
    EXPECT_EQ(d.UvoGrid->item(1, 2)->text(), "");
    // The first row is selected on showing, and the picture with the same base name is shown.
    EXPECT_EQ(d.SelectedRow, 0);
    EXPECT_EQ(Centre(d), 0xFF0000u) << "the picture beside the first tile";
    const QSize shown = d.Image1->pixmap().size();
    const QSize box = d.Image1->contentsRect().size();
    // Fitted means neither side exceeds the box and at least one side reaches it within a pixel,
    // as keeping the aspect ratio allows.
    EXPECT_TRUE(shown.width() <= box.width() && shown.height() <= box.height() &&
                (shown.width() >= box.width() - 1 || shown.height() >= box.height() - 1))
        << "fitted to the preview: " << shown.width() << "x" << shown.height();

    // No picture beside the second tile: the previous one stays.
    d.UvoGridClick(1);
    EXPECT_EQ(d.SelectedRow, 1);
    EXPECT_EQ(Centre(d), 0xFF0000u);

    // Add Selected accepts the dialog and puts the selected row's full path in ChosenTileFile.
    d.Button2Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(ChosenTileFile, dir_ + "Plain.qm3");
    ASSERT_GT(Prefs.PrefFormPositions.size(), 2u) << "the window's place kept in its slot";

    TUVOLoadTile again;
    again.FormActivate();
    // Cancel rejects the dialog and clears ChosenTileFile, which still held Plain.qm3.
    again.Button3Click();
    EXPECT_EQ(again.result(), QDialog::Rejected);
    EXPECT_TRUE(ChosenTileFile.isEmpty());

    TUVOLoadTile twice;
    twice.FormActivate();
    // A double click selects the row and accepts in one step.
    twice.UvoGridDblClick(0);
    EXPECT_EQ(twice.result(), QDialog::Accepted);
    EXPECT_EQ(ChosenTileFile, dir_ + "Hills.qm3");
}

TEST_F(LoadTileTest, TheListsSurviveASecondShowingAndBrowsingRebuildsThem)
{
    Tile("Hills.qm3", 41, 31);
    {
        TUVOLoadTile d;
        d.FormActivate();
        EXPECT_EQ(d.UvoGrid->rowCount(), 1);
    }
    // A tile added after the first showing is not seen by the next showing until the lists are
    // rebuilt.
    Tile("Later.qm3", 20, 10);
    TUVOLoadTile d;
    d.FormActivate();
    EXPECT_EQ(d.UvoGrid->rowCount(), 1) << "the lists of the first showing are kept";

    // A cancelled folder choice still rebuilds the lists of the same folder.
    Dialogs::QueueCancel(Dialogs::Kind::Folder);
    // Even with the folder choice cancelled, browsing lists the current folder again and now finds
    // Later.qm3.
    d.Button1Click();
    EXPECT_EQ(TileFolder, dir_);
    EXPECT_EQ(d.UvoGrid->rowCount(), 2);
    // The folder chooser opens at the current tile folder.
    EXPECT_EQ(Dialogs::Asked().back().initialDir, dir_);

    // Another folder, chosen without a trailing separator.
    const QString other = QelTest::ProgramDir() + "more tiles";
    QDir().mkpath(other);
    Tile("Coast.qm3", 30, 30);
    // Tile writes into dir_, so the new tile is moved to the other folder afterwards.
    ASSERT_TRUE(QFile::rename(dir_ + "Coast.qm3", other + "/Coast.qm3"));
    Dialogs::Answer folder;
    folder.kind = Dialogs::Kind::Folder;
    folder.path = other;
    Dialogs::Queue(folder);
    d.Button1Click();
    // A separator is appended to the chosen path, and the label shows it.
    EXPECT_EQ(TileFolder, other + "/");
    EXPECT_EQ(d.Label1->text(), other + "/");
    ASSERT_EQ(d.UvoGrid->rowCount(), 1);
    EXPECT_EQ(d.UvoGrid->item(0, 0)->text(), "COAST");
    // The first row of the new list is selected.
    EXPECT_EQ(d.SelectedRow, 0);
}

TEST_F(LoadTileTest, AnEmptyFolderGivesADisabledGridAndAddSelectedCancels)
{
    // A picture with no tile beside it adds no row.
    Picture(dir_ + "stray.bmp", qRgb(0, 0, 255));
    TUVOLoadTile d;
    d.FormActivate();
    EXPECT_EQ(d.UvoGrid->rowCount(), 0);
    EXPECT_FALSE(d.UvoGrid->isEnabled());
    EXPECT_EQ(d.SelectedRow, -1);
    // ChosenTileFile is preset to show that Add Selected clears it when nothing is selected.
    ChosenTileFile = "left over";
    d.Button2Click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(ChosenTileFile.isEmpty());

    // Browsing away from a folder with tiles to an empty one leaves no picture of the old tiles.
    Tile("Hills.qm3", 41, 31);
    Picture(dir_ + "Hills.BMP", qRgb(0, 255, 0));
    // The lists kept from the earlier showing still describe the empty folder, so they are rebuilt
    // here for the new tile to appear.
    ListTileFiles();
    TUVOLoadTile e;
    e.FormActivate();
    // The picture with an upper-case .BMP extension is still found for Hills.
    EXPECT_EQ(Centre(e), 0x00FF00u);
    const QString empty = QelTest::ProgramDir() + "empty/";
    QDir().mkpath(empty);
    Dialogs::Answer folder;
    folder.kind = Dialogs::Kind::Folder;
    folder.path = empty;
    Dialogs::Queue(folder);
    e.Button1Click();
    EXPECT_FALSE(e.UvoGrid->isEnabled());
    // Browsing to the empty folder clears the preview as well as disabling the grid.
    EXPECT_TRUE(e.Image1->pixmap().isNull());
    e.Button2Click();
    EXPECT_TRUE(ChosenTileFile.isEmpty());
}

TEST_F(LoadTileTest, ShowingTheDialogAnswersWhetherATileWasChosen)
{
    Tile("Hills.qm3", 41, 31);
    // The modal result is answered without any button being clicked, so the chosen file is set
    // beforehand.
    ChosenTileFile = dir_ + "Hills.qm3";
    Dialogs::QueueModal(QDialog::Accepted);
    // Accepted with a file chosen returns true and leaves the file in place.
    EXPECT_TRUE(ShowLoadTileDialog(nullptr));
    EXPECT_EQ(ChosenTileFile, dir_ + "Hills.qm3");
    EXPECT_EQ(Dialogs::Asked().back().title, "Add Tessellar Map Tile");

    Dialogs::QueueModal(QDialog::Rejected);
    // Rejected returns false and clears the chosen file.
    EXPECT_FALSE(ShowLoadTileDialog(nullptr));
    EXPECT_TRUE(ChosenTileFile.isEmpty());
    Dialogs::QueueModal(QDialog::Accepted);
    // This accept finds the file already cleared by the rejection above, so it still returns
    // false.
    EXPECT_FALSE(ShowLoadTileDialog(nullptr)) << "accepted without a tile";
}
