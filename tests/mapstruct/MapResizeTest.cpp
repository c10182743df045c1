// The edge operations, the resize of the "Adjust Map Area Size" window and the crop: where every
// location's contents go, the map sheets, the checks and their messages, and the saved result.
#include "MapsFolderFixture.h"
#include "QelTest.h"

#include "core/Hex_layout.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "core/Sketch_records.h"
#include "symbols/Reset_all_data.h"
#include "mapstruct/Map_resize.h"
#include "mapstruct/forms/TMAPReSize.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TUpDown.h"
#include "symbols/Symbol_set_life.h"
#include "symbols/Symbol_sets.h"
#include "view/Map_commands.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <array>
#include <functional>
#include <set>
#include <memory>

namespace {

using Ints = std::vector<std::int32_t>;

// Line breaks in the order "\n\r", as the size error messages contain them.
const QString kLfCr = QStringLiteral("\n\r");
// Rebuilds the whole text of a size error around its one sentence, for comparison with the text
// the message showed.
QString SizeText(const char* what)
{
    return "Size Error! " + kLfCr + what + "  Please  " + kLfCr + "adjust the sizes and try again, or Cancel.";
}

// A map whose every location holds its own index in every kind of layer: symbols {i}, a hex
// line of type 1, a side of type 2, the text "i", and two elevation layers (i + 1 and -(i + 1));
// besides a grid, an image and an objects layer, and two map sheets.
class MapResize : public MapsFolderFixture {
protected:
    // `everyLayer` false makes only the symbols layer and no map sheets, so the other layer slots
    // keep their last values.
    void MakeMap(int grid, int cols, int rows, bool everyLayer = true)
    {
        ASSERT_TRUE(CreateNewTerrainSet(dir_ + "set.tst", grid, {20, 40, 80}));
        QelTest::SetMapSize(cols, rows);
        MapData.MapLoaded = 1;
        MapFileName = dir_ + "old.qm3";
        // Three line definitions give entries for the line type 1 and the side type 2 stored
        // below.
        LineDefs.resize(3);
        // Appends a new layer's slot to the draw order and hands the slot back.
        const auto put = [](int slot) { LayerDrawOrder.push_back(slot); return slot; };
        symbols_ = put(NewSymbolsLayer());
        for (int i = 0; i < cols * rows; ++i) Layer(symbols_).HexSymbolLists[i] = {i};
        if (!everyLayer) return;
        lines_ = put(NewHexLinesLayer());
        sides_ = put(NewHexSidesLayer());
        text_ = put(NewTextLayer());
        elev1_ = put(NewElevationLayer());
        elev2_ = put(NewElevationLayer());
        put(NewGridLayer());
        put(NewImageLayer());
        put(NewObjectsLayer(0));
        for (int i = 0; i < cols * rows; ++i) {
            // The masks carry the low and high bytes of the location index, so a line's old
            // location can be recognised after it moves.
            Layer(lines_).HexLineLists[i] = {{1, std::uint8_t(i & 255), std::uint8_t(i >> 8)}};
            Layer(sides_).HexSideLists[i] = {{2, std::uint8_t(i & 255)}};
            text_struct t;
            t.Text = QString::number(i);
            t.FontSizes = {8, 8, 8};
            t.TextAnchors = {0, 0, 0};
            Layer(text_).HexTextLists[i] = {t};
            Layer(elev1_).HexElevations[i] = i + 1;
            Layer(elev2_).HexElevations[i] = -(i + 1);
        }
        // On the 8 × 6 map, sheet A covers columns 1–6 and rows 1–4, and sheet B covers the whole
        // map.
        MapSheets.resize(2);
        Sheet(0, 1, 1, 6, 4);
        Sheet(1, 0, 0, 7, 5);
        MapSheets[0].SheetName = "A";
        MapSheets[1].SheetName = "B";
    }
    static layer_struct& Layer(int slot) { return MapLayers[std::size_t(slot)]; }
    static void Sheet(int i, int l, int t, int r, int b)
    {
        MapSheets[i].FirstCol = l;
        MapSheets[i].FirstRow = t;
        MapSheets[i].LastCol = r;
        MapSheets[i].LastRow = b;
    }
    // {first column, first row, last column, last row}.
    static Ints SheetRect(int i)
    {
        const auto& s = MapSheets[std::size_t(i)];
        return {s.FirstCol, s.FirstRow, s.LastCol, s.LastRow};
    }

    // Every location of the map holds what old location oldOf(row, column) held (-1: nothing).
    void ExpectLayout(const std::function<int(int, int)>& oldOf, bool everyLayer = true)
    {
        const int cols = MapData.MapCols, rows = MapData.MapRows;
        ASSERT_EQ(MapData.MapHexCount, cols * rows);
        for (int slot : {symbols_, lines_, sides_, text_, elev1_, elev2_}) {
            // A slot of -1 means that layer was not made.
            if (slot < 0) continue;
            const layer_struct& l = Layer(slot);
            const std::size_t n = std::size_t(cols * rows);
            ASSERT_EQ(l.LayerType == LayerSymbols ? l.HexSymbolLists.size()
                      : l.LayerType == LayerHexLines ? l.HexLineLists.size()
                      : l.LayerType == LayerHexSides ? l.HexSideLists.size()
                      : l.LayerType == LayerText ? l.HexTextLists.size()
                                                 : l.HexElevations.size(),
                      n);
        }
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const int i = r * cols + c, old = oldOf(r, c);
                SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
                ASSERT_EQ(Layer(symbols_).HexSymbolLists[i], old < 0 ? Ints{} : Ints{old});
                if (!everyLayer) continue;
                if (old < 0) {
                    ASSERT_TRUE(Layer(lines_).HexLineLists[i].empty());
                    ASSERT_TRUE(Layer(sides_).HexSideLists[i].empty());
                    ASSERT_TRUE(Layer(text_).HexTextLists[i].empty());
                    ASSERT_EQ(Layer(elev1_).HexElevations[i], 0);
                    ASSERT_EQ(Layer(elev2_).HexElevations[i], 0);
                    continue;
                }
                ASSERT_EQ(Layer(lines_).HexLineLists[i].size(), 1u);
                ASSERT_EQ(Layer(lines_).HexLineLists[i][0].MaskA, old & 255);
                ASSERT_EQ(Layer(sides_).HexSideLists[i][0].SideBits, old & 255);
                ASSERT_EQ(Layer(text_).HexTextLists[i][0].Text, QString::number(old));
                ASSERT_EQ(Layer(elev1_).HexElevations[i], old + 1);
                ASSERT_EQ(Layer(elev2_).HexElevations[i], -(old + 1));
            }
    }

    // Saves the changed map as the windows do and reads it back as the open map.
    void SaveAndReopen()
    {
        // The path is kept because `ResetAllData` clears `MapFileName`.
        const QString path = MapFileName;
        ASSERT_TRUE(SaveMap(nullptr));
        ResetAllData();
        ASSERT_EQ(LoadMap(nullptr, path, MapOpening::Tool), 1);
        std::vector<int> found;
        // `FindLayersOfType` fills `found` and also returns a slot, which is used directly for the
        // single-instance layers.
        FindLayersOfType(LayerSymbols, found);
        ASSERT_EQ(found.size(), 1u);
        symbols_ = found[0];
        lines_ = FindLayersOfType(LayerHexLines, found);
        sides_ = FindLayersOfType(LayerHexSides, found);
        text_ = FindLayersOfType(LayerText, found);
        FindLayersOfType(LayerElevation, found);
        elev1_ = elev2_ = -1;
        if (found.size() == 2) {
            elev1_ = found[1];   // top-most first: the first made lies below
            elev2_ = found[0];
        }
    }

    int symbols_ = -1, lines_ = -1, sides_ = -1, text_ = -1, elev1_ = -1, elev2_ = -1;
};

TEST_F(MapResize, EdgeOperationsMoveEveryLayerAndTheSheets)
{
    struct Case {
        const char* name;
        std::function<void()> op;
        int cols, rows;
        std::function<int(int, int)> oldOf;
        Ints sheetA, sheetB;
    };
    // One trim run is shared by all the trim cases.
    ImageTrimRun run;
    const Case cases[] = {
        {"add right", [] { AddMapColumnsRight(2); }, 10, 6, [](int r, int c) { return c < 8 ? r * 8 + c : -1; },
         {1, 1, 6, 4}, {0, 0, 7, 5}},
        {"add left", [] { AddMapColumnsLeft(2); }, 10, 6, [](int r, int c) { return c >= 2 ? r * 8 + c - 2 : -1; },
         {3, 1, 8, 4}, {2, 0, 9, 5}},
        {"add top", [] { AddMapRowsTop(2); }, 8, 8, [](int r, int c) { return r >= 2 ? (r - 2) * 8 + c : -1; },
         {1, 3, 6, 6}, {0, 2, 7, 7}},
        {"add bottom", [] { AddMapRowsBottom(2); }, 8, 8, [](int r, int c) { return r < 6 ? r * 8 + c : -1; },
         {1, 1, 6, 4}, {0, 0, 7, 5}},
        {"trim right", [&] { TrimMapColumnsRight(2, false, "", "n", run); }, 6, 6, [](int r, int c) { return r * 8 + c; },
         {1, 1, 5, 4}, {0, 0, 5, 5}},
        {"trim left", [&] { TrimMapColumnsLeft(2, false, "", "n", run); }, 6, 6, [](int r, int c) { return r * 8 + c + 2; },
         {0, 1, 4, 4}, {0, 0, 5, 5}},
        {"trim top", [&] { TrimMapRowsTop(2, false, "", "n", run); }, 8, 4, [](int r, int c) { return (r + 2) * 8 + c; },
         {1, 0, 6, 2}, {0, 0, 7, 3}},
        {"trim bottom", [&] { TrimMapRowsBottom(2, false, "", "n", run); }, 8, 4, [](int r, int c) { return r * 8 + c; },
         {1, 1, 6, 3}, {0, 0, 7, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the map and the layers made by the previous case.
        ResetAll();
        MakeMap(3, 8, 6);
        c.op();
        EXPECT_EQ(MapData.MapCols, c.cols);
        EXPECT_EQ(MapData.MapRows, c.rows);
        ExpectLayout(c.oldOf);
        EXPECT_EQ(SheetRect(0), c.sheetA);
        EXPECT_EQ(SheetRect(1), c.sheetB);
    }
}

TEST_F(MapResize, ListsShorterThanTheMapCountAsEmpty)
{
    // The text layer loses all its lists and the second elevation layer keeps only 10 values,
    // locations 0–9.
    MakeMap(3, 8, 6);
    Layer(text_).HexTextLists.clear();           // a text layer without lists yet
    Layer(elev2_).HexElevations.resize(10);
    AddMapColumnsLeft(2);
    ASSERT_EQ(Layer(text_).HexTextLists.size(), 60u);
    for (const auto& list : Layer(text_).HexTextLists) EXPECT_TRUE(list.empty());
    ASSERT_EQ(Layer(elev2_).HexElevations.size(), 60u);
    // After two columns are added at the left, new (row 1, column 3) is old (1, 1) = 9, within the
    // kept values, so it holds −10; new (2, 3) is old 17, past the end, so it reads 0.
    EXPECT_EQ(Layer(elev2_).HexElevations[1 * 10 + 3], -(1 * 8 + 1 + 1));
    EXPECT_EQ(Layer(elev2_).HexElevations[2 * 10 + 3], 0);
}

TEST_F(MapResize, ResizeOfEveryGridKindIsSavedUnderTheNewNameAndReopens)
{
    for (int grid : {1, 2, 3}) {
        SCOPED_TRACE(grid);
        ResetAll();
        // A 40 × 20 map; the old file gets known bytes to show that the resize never writes to it.
        MakeMap(grid, 40, 20);
        const QByteArray before = "old map";
        ASSERT_TRUE(QelTest::WriteAll(MapFileName, before));
        MapData.MapUndoList.resize(2);
        // 10 columns at each side: old (row 2, column 0) ends at 2 x 60 + 10.
        const QString name = QString("wide%1").arg(grid);
        // The arguments run top, bottom, left, right: 10 columns at each side make 60.
        ASSERT_TRUE(ResizeMapEdges(0, 0, 10, 10, false, name));
        EXPECT_EQ(MapFileName, dir_ + name + ".qm3");
        EXPECT_EQ(MapModified, 1);
        // The resize empties the undo list and marks the map modified.
        EXPECT_TRUE(MapData.MapUndoList.empty());
        SaveAndReopen();
        EXPECT_EQ(MapData.MapCols, 60);
        EXPECT_EQ(MapData.MapRows, 20);
        EXPECT_EQ(Layer(symbols_).HexSymbolLists[2 * 60 + 10], Ints{80});
        ExpectLayout([](int r, int c) { return c >= 10 && c < 50 ? r * 40 + c - 10 : -1; });
        // Sheet A's columns 1–6 move 10 to the right.
        EXPECT_EQ(SheetRect(0), Ints({11, 1, 16, 4}));
        EXPECT_EQ(QelTest::ReadAll(dir_ + "old.qm3"), before);
    }
}

TEST_F(MapResize, SizeChecksRefuseWithTheirMessagesAndChangeNothing)
{
    struct Case {
        int cols, rows, top, bottom, left, right;
        const char* message;   // null: accepted
    };
    const Case cases[] = {
        {73, 853, 0, 10, 0, 0, nullptr},   // 62,999 locations
        {250, 250, 0, 2, 0, 0, "The new map size would exceed the 63,000 hex limit."},
        {8, 6, 0, 0, 0, -4, "The new map size would be less than 5 hexes wide."},
        {8, 6, -2, 0, 0, 0, "The new map size would be less than 5 hexes high."},
        {8, 6, -2, 0, -4, 0, "The new map size would be less than 5 hexes wide."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cols << " x " << c.rows);
        ResetAll();
        MakeMap(3, c.cols, c.rows, false);
        Dialogs::ResetScript();
        const bool resized = ResizeMapEdges(c.top, c.bottom, c.left, c.right, false, "next");
        EXPECT_EQ(resized, c.message == nullptr);
        if (c.message) {
            ASSERT_EQ(Dialogs::Asked().size(), 1u);
            EXPECT_EQ(Dialogs::Asked()[0].title, "Error");
            EXPECT_EQ(Dialogs::Asked()[0].text, SizeText(c.message));
            EXPECT_EQ(MapData.MapCols, c.cols);
            EXPECT_EQ(MapFileName, dir_ + "old.qm3");
            EXPECT_EQ(MapModified, 0);
        } else {
            EXPECT_EQ(MapData.MapHexCount, 62999);
        }
    }
    // The error messages were shown without scripted answers.
    QelTest::AllowUnansweredDialogs();
}

TEST_F(MapResize, NameChecksKeepTheMapAsItWas)
{
    MakeMap(3, 8, 6);
    ASSERT_TRUE(QelTest::WriteAll(dir_ + "Taken.qm3", "kept"));
    // An empty name is refused.
    EXPECT_FALSE(ResizeMapEdges(0, 0, 0, 2, false, ""));
    // Path separators of both kinds, a drive colon, ".." and a control character are all refused
    // with the same message.
    for (const char* bad : {"a/b", "a\\b", "c:x", "..", "x\ty"}) {
        SCOPED_TRACE(bad);
        Dialogs::ResetScript();
        Dialogs::QueueButton(1, Dialogs::Kind::Message);
        EXPECT_FALSE(ResizeMapEdges(0, 0, 0, 2, false, bad));
        ASSERT_EQ(Dialogs::Asked().size(), 1u);
        EXPECT_EQ(Dialogs::Asked()[0].title, "Information");
        EXPECT_EQ(Dialogs::Asked()[0].text, "The map name may not name a folder.");
    }
    // An existing file (another letter case) answered No.
    Dialogs::ResetScript();
    // No to overwriting "Taken.qm3", found from the name "taken" in another case.
    Dialogs::QueueButton(2);
    EXPECT_FALSE(ResizeMapEdges(0, 0, 0, 2, false, "taken"));
    EXPECT_EQ(Dialogs::Asked().back().text, "Selected File already exists. Overwrite?");
    EXPECT_EQ(MapData.MapCols, 8);
    EXPECT_EQ(MapFileName, dir_ + "old.qm3");
    EXPECT_EQ(QelTest::ReadAll(dir_ + "Taken.qm3"), "kept");
    // A map without a folder goes to the maps folder.
    MapFileName.clear();
    EXPECT_EQ(ChangedMapFilePath("n"), MapsFolder + "n.qm3");
}

TEST_F(MapResize, WindowStepsItsCountsAndAddUnticksTheGraphicsBox)
{
    for (int grid : {1, 2, 3}) {
        SCOPED_TRACE(grid);
        ResetAll();
        MakeMap(grid, 8, 6, false);
        // Removed so the default name "newMap" never meets an overwrite question from an earlier
        // grid.
        QFile::remove(dir_ + "newMap.qm3");
        TMAPReSize w;
        EXPECT_EQ(w.Label9->text(), "Current Playing Area Measurements (W x H): 8  x  6");
        EXPECT_TRUE(w.RadioButton6->isChecked() && w.RadioButton4->isChecked() && w.RadioButton2->isChecked() &&
                    w.RadioButton8->isChecked());
        EXPECT_EQ(w.Edit1->text(), "newMap");
        // Counts step by 1 on squares and by 2 on hex grids; at 250 an upward press changes
        // nothing.
        const int step = grid == 3 ? 1 : 2;
        EXPECT_EQ(w.UpDownLeft->Increment(), step);
        w.UpDownLeft->Press(true);
        w.UpDownLeft->Press(true);
        EXPECT_EQ(w.EditLeft->text(), QString::number(2 * step));
        w.EditLeft->setText("250");
        w.UpDownLeft->Press(true);
        EXPECT_EQ(w.EditLeft->text(), "250");
        w.XBaseBmps->setChecked(true);
        // RadioButton1 unticks the graphics box but leaves it enabled.
        w.RadioButton1->click();
        EXPECT_FALSE(w.XBaseBmps->isChecked());
        EXPECT_TRUE(w.XBaseBmps->isEnabled());
        // 3 acts as 2 on hex grids.
        w.EditLeft->setText("3");
        w.OKClick();
        EXPECT_TRUE(w.Resized);
        // 8 + 3 = 11 columns on squares; on hex grids 3 counts as 2, giving 10.
        EXPECT_EQ(MapData.MapCols, grid == 3 ? 11 : 10);
        EXPECT_EQ(MapFileName, dir_ + "newMap.qm3");
        EXPECT_TRUE(QFile::exists(dir_ + "newMap.qm3"));
        // The window saved the map as "newMap.qm3", so nothing is left unsaved.
        EXPECT_EQ(MapModified, 0);
    }
}

TEST_F(MapResize, WindowTrimMovesSketchObjectsByTheirLevelsStepsAndDropsThoseCut)
{
    // Objects drawn at the middle zoom level: a trim of two columns at the left and two rows at
    // the top moves them by two steps of that level; one in the two columns trimmed at the right
    // goes; an addition at the bottom leaves them be.
    for (int grid : {1, 2, 3}) {
        SCOPED_TRACE(grid);
        ResetAll();
        MakeMap(grid, 12, 10, false);
        QFile::remove(dir_ + "newMap.qm3");
        // The pixel steps of zoom level 1, the level the objects are drawn at.
        const int sx = HexStepX[1], sy = HexStepY[1];
        const int slot = NewObjectsLayer(1);
        LayerDrawOrder.push_back(slot);
        auto box = [](int kind, int l, int t, int r, int b) {
            vectortype_struct o;
            o.VecKind = kind;
            o.VecZoomLevel = 1;
            o.VecLeft = {l, l};
            o.VecTop = {t, t};
            o.VecRight = {r, r};
            o.VecBottom = {b, b};
            o.PenWidths = {1, 1};
            return o;
        };
        // The rectangle spans columns 4–6 and rows 5–7 in steps; the line lies in columns 10–12,
        // in the part that the right-hand trim of a 12-column map removes.
        Layer(slot).LayerObjects.push_back(box(SketchRectangle, 4 * sx, 5 * sy, 6 * sx, 7 * sy));
        Layer(slot).LayerObjects.push_back(box(SketchLine, 10 * sx + 1, sy, 12 * sx - 1, 9 * sy));
        TMAPReSize w;
        w.EditLeft->setText("2");
        w.EditTop->setText("2");
        w.EditRight->setText("2");
        // The bottom edge adds two rows, so the top trim and the bottom addition keep 10 rows,
        // while the columns go from 12 to 8.
        w.RadioButton3->click();   // add at the bottom
        w.EditBottom->setText("2");
        w.OKClick();
        ASSERT_TRUE(w.Resized);
        ASSERT_EQ(MapData.MapCols, 8);
        ASSERT_EQ(MapData.MapRows, 10);
        SaveAndReopen();
        std::vector<int> found;
        FindLayersOfType(LayerObjects, found);
        ASSERT_EQ(found.size(), 1u);
        const auto& objects = Layer(found[0]).LayerObjects;
        ASSERT_EQ(objects.size(), 2u);
        // After reopening, a header object at level 1 comes first; the line is gone.
        EXPECT_EQ(objects[0].VecKind, SketchHeaderObject);
        EXPECT_EQ(objects[0].VecZoomLevel, 1);
        const vectortype_struct& o = objects[1];
        EXPECT_EQ(o.VecKind, SketchRectangle);
        // Two steps left and two steps up: columns 2–4 and rows 3–5.
        EXPECT_EQ((Ints{o.VecLeft[0], o.VecTop[0], o.VecRight[0], o.VecBottom[0]}),
                  (Ints{2 * sx, 3 * sy, 4 * sx, 5 * sy}));
    }
}

// ---- crop ----------------------------------------------------------------------------------------

TEST_F(MapResize, CropKeepsTheBoxUpToTheEndCornerFromEitherClickOrder)
{
    struct Case {
        int grid, first, second;   // the clicked locations
        int left;                  // the first column kept
    };
    // On 40 columns, `a` is (row 2, column 3) and `b` is (row 10, column 12); the crop keeps rows
    // 2–9, which is 8, and columns `left`–11.
    const int a = 2 * 40 + 3, b = 10 * 40 + 12;
    // On hex rows a click in row 3 stands for row 2, in either order; on hex columns a click in
    // column 3 stands for column 2.
    const Case cases[] = {{3, a, b, 3}, {3, b, a, 3}, {1, a, b, 2}, {1, a + 1, b, 4}, {2, a + 40, b, 3}, {2, b, a + 40, 3}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        ResetAll();
        MakeMap(c.grid, 40, 20);
        // The first corner is aligned once the second is clicked.
        const std::vector<std::int32_t> corners = {AlignCropCornerHex(c.first), c.second};
        const QString name = QString("crop%1").arg(n++);
        ASSERT_TRUE(CropMapToSelection(corners, name));
        EXPECT_EQ(MapData.MapCols, 12 - c.left);
        EXPECT_EQ(MapData.MapRows, 8);
        // New (r, col) holds old ((r + 2) × 40 + col + left).
        ExpectLayout([&c](int r, int col) { return (r + 2) * 40 + col + c.left; });
        EXPECT_EQ(MapFileName, dir_ + name + ".qm3");
        SaveAndReopen();
        EXPECT_EQ(MapData.MapHexCount, (12 - c.left) * 8);
    }
}

TEST_F(MapResize, AlignCropCornerMovesOddRowsUpOnHexRowsAndOddColumnsLeftOnHexColumns)
{
    for (int grid : {1, 2, 3}) {
        ResetAll();
        MakeMap(grid, 8, 6, false);
        // Location 8 is (row 1, column 0): grid 2 moves it to row 0. (3, 5) becomes (2, 5) on grid
        // 2 and (3, 4) on grid 1; (2, 5) becomes (2, 4) only on grid 1; (2, 4) stays on every
        // grid.
        EXPECT_EQ(AlignCropCornerHex(8), grid == 2 ? 0 : 8);
        EXPECT_EQ(AlignCropCornerHex(3 * 8 + 5), grid == 2 ? 2 * 8 + 5 : grid == 1 ? 3 * 8 + 4 : 3 * 8 + 5);
        EXPECT_EQ(AlignCropCornerHex(2 * 8 + 5), grid == 1 ? 2 * 8 + 4 : 2 * 8 + 5);
        EXPECT_EQ(AlignCropCornerHex(2 * 8 + 4), 2 * 8 + 4);
    }
}

// Lines drawn between many pairs of neighbours and sides set on many locations: whichever
// corners the crop is given, every line still joins the locations it joined and every side
// still lies between the same two locations (the symbols layer tells each location's old index).
TEST_F(MapResize, CropOfEveryGridKindKeepsEveryLineAndSideBetweenItsLocations)
{
    using Edge = std::pair<int, int>;   // old indices, the smaller first
    // Orders each pair, so an edge is the same whichever end it is found from.
    const auto edgeOf = [](int a, int b) { return a < b ? Edge{a, b} : Edge{b, a}; };
    // The symbols layer holds each location's old index, so edges are compared in old indices
    // across the crop.
    const auto oldIndex = [this](int location) { return Layer(symbols_).HexSymbolLists[std::size_t(location)][0]; };
    // The joins of the lines as drawn (each one stored on both its locations: both halves are
    // required) and the sides, in old indices; the fixture draws them only inside the box
    // (r0, c0)-(r1, c1) given, so that all of them must survive.
    const auto lineEdges = [&](std::set<Edge>& lines, std::set<Edge>& halves) {
        lines.clear();
        halves.clear();
        std::set<std::pair<int, int>> half;   // (location, neighbour)
        const int n = MapData.MapHexCount;
        for (int loc = 0; loc < n; ++loc) {
            std::vector<int> nb;
            GetHexNeighbours(loc, nb);
            for (int p = 0; p < static_cast<int>(nb.size()); ++p) {
                if (nb[std::size_t(p)] < 0) continue;
                std::uint8_t aA, aB, bA, bB;
                GetSharedSideBits(MapGridKind(), MapHexShaped(), p, aA, aB, bA, bB);
                for (const hxline_struct& e : Layer(lines_).HexLineLists[std::size_t(loc)])
                    if ((e.MaskA & aA) || (e.MaskB & aB)) half.insert({loc, nb[std::size_t(p)]});
            }
        }
        for (const auto& [a, b] : half) {
            halves.insert(edgeOf(oldIndex(a), oldIndex(b)));
            if (half.count({b, a})) lines.insert(edgeOf(oldIndex(a), oldIndex(b)));
        }
    };
    // Squares have 4 side records and hexes 6; a side belongs to its owner's list and is set if
    // the owner's record holds its bit. On squares the neighbour across is every second entry of
    // the neighbour list.
    const auto sideEdges = [&](std::set<Edge>& sides) {
        sides.clear();
        const int n = MapData.MapHexCount;
        const int records = MapGridKind() == 3 ? 4 : 6;
        for (int loc = 0; loc < n; ++loc) {
            std::vector<int> nb;
            GetHexNeighbours(loc, nb);
            std::array<SideOwner_struct, 7> owners;
            GetHexSideOwners(loc, owners);
            for (int j = 1; j <= records; ++j) {
                const int owner = owners[std::size_t(j)].Owner;
                const int across = nb[std::size_t(MapGridKind() == 3 ? 2 * (j - 1) : j - 1)];
                if (owner < 0 || owner >= n || across < 0) continue;
                for (const hxside_struct& e : Layer(sides_).HexSideLists[std::size_t(owner)])
                    if (e.SideBits & owners[std::size_t(j)].Bit) sides.insert(edgeOf(oldIndex(loc), oldIndex(across)));
            }
        }
    };

    struct Case {
        int grid;
        int firstRow, firstCol, secondRow, secondCol;   // the clicked corners, in click order
    };
    const Case cases[] = {
        {1, 2, 2, 12, 14}, {1, 3, 3, 12, 14}, {1, 2, 3, 13, 15}, {1, 3, 2, 12, 15}, {1, 2, 14, 12, 3},
        {2, 2, 2, 12, 14}, {2, 3, 3, 12, 14}, {2, 2, 3, 13, 15}, {2, 3, 2, 12, 15}, {2, 2, 14, 13, 3},
        {3, 2, 2, 12, 14}, {3, 3, 3, 12, 14}, {3, 2, 3, 13, 15}, {3, 3, 2, 12, 15}, {3, 2, 14, 12, 3},
    };
    const int cols = 20, rows = 16;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "grid " << c.grid << " corners (" << c.firstRow << ", " << c.firstCol
                                        << ") (" << c.secondRow << ", " << c.secondCol << ")");
        ResetAll();
        MakeMap(c.grid, cols, rows, false);
        lines_ = NewHexLinesLayer();
        sides_ = NewHexSidesLayer();
        LayerDrawOrder.push_back(lines_);
        LayerDrawOrder.push_back(sides_);
        // Inside the rows and columns every box of the table keeps (4..11, 4..11): a line to
        // about half of the neighbours and a side on about a third of the records.
        const auto inside = [](int loc) { const int r = loc / cols, col = loc % cols; return r >= 4 && r < 12 && col >= 4 && col < 12; };
        for (int loc = 0; loc < cols * rows; ++loc) {
            if (!inside(loc)) continue;
            std::vector<int> nb;
            GetHexNeighbours(loc, nb);
            for (std::size_t p = 0; p < nb.size(); ++p)
                if (nb[p] > loc && inside(nb[p]) && (loc * 7 + int(p) * 3) % 2 == 0) AddHexLineBetween(loc, nb[p], 1, lines_);
            std::array<SideOwner_struct, 7> owners;
            GetHexSideOwners(loc, owners);
            for (int j = 1; j <= (c.grid == 3 ? 4 : 6); ++j) {
                const SideOwner_struct& o = owners[std::size_t(j)];
                const int across = nb[std::size_t(c.grid == 3 ? 2 * (j - 1) : j - 1)];
                if (!inside(o.Owner) || !inside(across) || (loc * 5 + j) % 3 != 0) continue;
                auto& list = Layer(sides_).HexSideLists[std::size_t(o.Owner)];
                // All sides of an owner share one record of type 2, with their bits OR'ed in.
                if (list.empty()) list.push_back({2, 0});
                list[0].SideBits |= o.Bit;
            }
        }
        std::set<Edge> lines, halves, sides;
        lineEdges(lines, halves);
        sideEdges(sides);
        // The lower bounds make sure the sample is large enough to test; every half must already
        // have its partner before cropping.
        ASSERT_GT(lines.size(), 40u);
        ASSERT_EQ(halves, lines);
        ASSERT_GT(sides.size(), 30u);

        // The corners as the crop tool takes them: the first one aligned once the second is clicked.
        const std::vector<std::int32_t> corners = {AlignCropCornerHex(c.firstRow * cols + c.firstCol),
                                                   c.secondRow * cols + c.secondCol};
        ASSERT_TRUE(CropMapToSelection(corners, QString("crop%1").arg(n++)));
        std::set<Edge> linesAfter, halvesAfter, sidesAfter;
        lineEdges(linesAfter, halvesAfter);
        sideEdges(sidesAfter);
        EXPECT_EQ(halvesAfter, linesAfter);   // no half of a line points at a location without the other half
        EXPECT_EQ(linesAfter, lines);
        EXPECT_EQ(sidesAfter, sides);
    }
}

TEST_F(MapResize, CropRefusalsChangeAndSaveNothing)
{
    MakeMap(3, 40, 20);
    // `a` is (row 2, column 3) on 40 columns.
    const int a = 2 * 40 + 3;
    ASSERT_TRUE(QelTest::WriteAll(dir_ + "kept.qm3", "kept"));
    struct Case {
        std::vector<std::int32_t> corners;
        const char* name;
        int answer;             // the answer queued (0 none)
        const char* message;    // the text shown (null none)
    };
    // A single corner or the same corner twice is refused without any dialog; (2, 11) gives one
    // row; (6, 6) is both too narrow and too low, and the width is reported; (12, 12) gives a
    // valid size, so it is the name that is refused.
    const Case cases[] = {
        {{a}, "one", 0, nullptr},
        {{a, a}, "same", 0, nullptr},
        {{a, a + 8}, "row", 0, "Size Error! \n\rThe new map size would be less than 5 hexes high.  Please  \n\radjust the sizes and try again, or Cancel."},
        {{a, a + 4 * 40 + 3}, "narrow", 0, "Size Error! \n\rThe new map size would be less than 5 hexes wide.  Please  \n\radjust the sizes and try again, or Cancel."},
        {{a, a + 10 * 40 + 9}, "a/b", 1, "The map name may not name a folder."},
        {{a, a + 10 * 40 + 9}, "Kept", 2, "Selected File already exists. Overwrite?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialogs::ResetScript();
        // Button 1 answers the folder-name message; button 2 answers No in the overwrite dialog,
        // which is met for "Kept" against "kept.qm3".
        if (c.answer) Dialogs::QueueButton(c.answer, c.answer == 1 ? Dialogs::Kind::Message : Dialogs::Kind::MessageDlg);
        EXPECT_FALSE(CropMapToSelection(c.corners, c.name));
        if (c.message) {
            ASSERT_FALSE(Dialogs::Asked().empty());
            EXPECT_EQ(Dialogs::Asked().back().text, c.message);
        } else {
            EXPECT_TRUE(Dialogs::Asked().empty());
        }
        EXPECT_EQ(MapData.MapCols, 40);
        EXPECT_EQ(MapData.MapRows, 20);
        EXPECT_EQ(MapFileName, dir_ + "old.qm3");
        EXPECT_EQ(MapModified, 0);
    }
    // No crop file was written, and no other ".qm3" appeared.
    EXPECT_EQ(QDir(dir_).entryList({"*.qm3"}), QStringList{"kept.qm3"});
    QelTest::AllowUnansweredDialogs();
}

}  // namespace
