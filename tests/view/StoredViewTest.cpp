#include "GameFormFixture.h"

#include "core/Game_views.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "game/Game_visibility.h"
#include "platform/Paths.h"
#include "state/View_state.h"
#include "view/Zoom.h"
#include "view/forms/TQEL_PrefsForm.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

namespace {

using Dialogs::Kind;

// What the user sees of the view: its origin, its zoom and the picture in the map window.
struct Seen {
    int col = -1, row = -1, zoom = 0;
    QImage picture;
};

class StoredView : public GameForm {
protected:
    void SetUp() override
    {
        GameForm::SetUp();
        QFile::remove(ToLocalPath(GameViewsFilePath()));
        map_ = MapsFolder + QString::fromLatin1(SampleMapName);
    }
    void TearDown() override
    {
        QFile::remove(ToLocalPath(GameViewsFilePath()));
        GameForm::TearDown();
    }
    static Seen Look(TMainForm* f)
    {
        QApplication::processEvents();
        Seen s;
        s.col = ViewTopLeftHex % MapData.MapCols;
        s.row = ViewTopLeftHex / MapData.MapCols;
        s.zoom = ZoomPercent;
        EXPECT_EQ(f->lblZmScale->text(), QString::number(ZoomPercent) + "%");
        if (f->ScrollVert->isEnabled()) {
            EXPECT_EQ(f->ScrollVert->value(), std::min(s.row, f->ScrollVert->maximum()));
        }
        if (f->ScrollHorz->isEnabled()) {
            EXPECT_EQ(f->ScrollHorz->value(), std::min(s.col, f->ScrollHorz->maximum()));
        }
        if (MapWinBitmap) s.picture = MapWinBitmap->Image().copy();
        return s;
    }
    static void ExpectSame(const Seen& a, const Seen& b)
    {
        EXPECT_EQ(a.col, b.col);
        EXPECT_EQ(a.row, b.row);
        EXPECT_EQ(a.zoom, b.zoom);
        EXPECT_TRUE(a.picture == b.picture) << "the picture differs";
    }
    // The user's zoom: "+" or "-" pressed until the percentage shows, then the scroll bars moved.
    static void ZoomAndScroll(TMainForm* f, int zoom, int cols, int rows)
    {
        while (ZoomPercent < zoom) f->Button("QZmP")->click();
        while (ZoomPercent > zoom) f->Button("QZmM")->click();
        f->ScrollHorz->setValue(f->ScrollHorz->value() + cols);
        f->ScrollVert->setValue(f->ScrollVert->value() + rows);
    }
    // Preferences > Set Preferences, "Save Map Position" set so, OK.
    static void SetSaveMapPosition(TMainForm* f, bool on)
    {
        Dialogs::QueueModal([on](QDialog* d) {
            auto* prefs = qobject_cast<TQEL_PrefsForm*>(d);
            EXPECT_NE(prefs, nullptr);
            if (!prefs) return 0;
            prefs->SaveMapPosCB->setChecked(on);
            prefs->OKBtn->click();
            return prefs->result();
        });
        f->Item("MM_SetPreferences")->trigger();
        EXPECT_EQ(PrefSaveMapPosition, on ? 1 : 0);
    }
    // File > Save Game, then the game reopened from File > Reopen (a game just saved is not
    // asked about), the game master logging on.
    void SaveAndReopenGame(TMainForm* f)
    {
        f->Item("MM_SaveGame")->trigger();
        ASSERT_EQ(f->StatusBar->text(), "Game saved: " + ToLocalPath(sample_));
        ASSERT_EQ(RecentFiles.front(), sample_);
        AnswerLogOn(0);
        ReopenFile(f, 0);
        ASSERT_EQ(GameData.GameActive, 1);
        ASSERT_EQ(Dialogs::UnansweredCount(), 0);
    }
    // Maps > Save Map/Tile, then the map reopened from File > Reopen.
    void SaveAndReopenMap(TMainForm* f)
    {
        f->Item("MM_SaveMap")->trigger();
        ASSERT_EQ(f->StatusBar->text(), "Map saved: " + ToLocalPath(map_));
        ReopenFile(f, 0);
        ASSERT_EQ(MapFileName, map_);
        ASSERT_EQ(Dialogs::UnansweredCount(), 0);
    }
    TMainForm* CreateWithMap(int height)
    {
        TMainForm* f = Create();
        f->resize(1000, height);
        QApplication::processEvents();
        Dialogs::QueueOpen(map_);
        f->Item("OpenMapFile1")->trigger();
        EXPECT_EQ(MapData.MapLoaded, 1);
        return f;
    }
    QString map_;
};

struct ViewCase {
    int height;   // of the main window: 713 leaves a map window that is no whole number of cells
    int zoom;
    int cols, rows;   // scrolled from the view the open gave
};
const ViewCase kViewCases[] = {{700, 100, 4, 6}, {713, 100, 2, 8}, {713, 150, 6, 4}, {713, 70, 0, 2}, {851, 40, 2, 0}};

TEST_F(StoredView, AGameComesBackAtTheViewItWasSavedWithEveryTime)
{
    for (const ViewCase& c : kViewCases) {
        SCOPED_TRACE(QStringLiteral("height %1, zoom %2").arg(c.height).arg(c.zoom).toStdString());
        TMainForm* f = CreateWithGame();
        f->resize(1000, c.height);
        QApplication::processEvents();
        ZoomAndScroll(f, c.zoom, c.cols, c.rows);
        const Seen saved = Look(f);
        ASSERT_EQ(saved.zoom, c.zoom);
        for (int cycle = 0; cycle < 3; ++cycle) {
            SCOPED_TRACE(cycle);
            SaveAndReopenGame(f);
            ExpectSame(Look(f), saved);
        }
        // Opened through Open Game as well, after another game's view was shown.
        ZoomAndScroll(f, 100, 0, -2);
        Dialogs::QueueOpen(sample_);
        AnswerLogOn(0);
        f->Item("MM_OpenGame")->trigger();
        ExpectSame(Look(f), saved);
        form_.reset();
        ResetAll();
        ASSERT_GE(InitProgramFolders(), 0);
        QFile::remove(ToLocalPath(GameViewsFilePath()));
    }
}

TEST_F(StoredView, AGameWithoutAKeptViewOpensOnThePiecesEveryPlayerSees)
{
    TMainForm* f = CreateWithGame();
    const int blueUnit = Find("1st");
    ASSERT_GE(blueUnit, 0);
    // Blue's pieces are hidden, and Red looks no further than his own pieces' neighbours.
    PlayerList[1].useHiddenPieces = 1;
    PlayerList[2].searchShort = PlayerList[2].searchLong = 1;
    ASSERT_EQ(GetVisibilityToAllPlayers(blueUnit), 0);
    ZoomAndScroll(f, 100, 6, 6);

    // Saved with "Save Map Position" off: nothing is kept, and the kept view of before goes.
    ASSERT_TRUE(RecordGameView({sample_, 0, 0, 100}));
    SetSaveMapPosition(f, false);
    SaveAndReopenGame(f);
    game_view_struct kept;
    EXPECT_FALSE(FindGameView(sample_, kept));
    const int opened = ViewTopLeftHex;
    // The middle of the red pieces and the card (20..30, 8..15), not of all (10..30, 8..15).
    CentreViewOnHex(Loc(25, 11));
    EXPECT_EQ(opened, ViewTopLeftHex);
    CentreViewOnHex(Loc(20, 11));
    EXPECT_NE(opened, ViewTopLeftHex);
    ViewTopLeftHex = opened;

    // With the red pieces hidden from Blue too, the open card alone is left.
    PlayerList[2].useHiddenPieces = 1;
    PlayerList[1].searchShort = PlayerList[1].searchLong = 1;
    SetSaveMapPosition(f, false);
    SaveAndReopenGame(f);
    const int cardOpened = ViewTopLeftHex;
    CentreViewOnHex(Loc(30, 8));
    EXPECT_EQ(cardOpened, ViewTopLeftHex);
}

TEST_F(StoredView, AMapComesBackAtTheViewItsFileKeepsEveryTime)
{
    for (const ViewCase& c : kViewCases) {
        SCOPED_TRACE(QStringLiteral("height %1, zoom %2").arg(c.height).arg(c.zoom).toStdString());
        TMainForm* f = CreateWithMap(c.height);
        ASSERT_EQ(PrefSaveMapPosition, 1);
        ZoomAndScroll(f, c.zoom, c.cols, c.rows);
        const Seen saved = Look(f);
        for (int cycle = 0; cycle < 3; ++cycle) {
            SCOPED_TRACE(cycle);
            SaveAndReopenMap(f);
            ExpectSame(Look(f), saved);
        }
        // Another view shown before Open Map does not change where the map opens.
        ZoomAndScroll(f, 100, 0, 2);
        Dialogs::QueueOpen(map_);
        f->Item("OpenMapFile1")->trigger();
        ExpectSame(Look(f), saved);
        form_.reset();
        ResetAll();
        ASSERT_GE(InitProgramFolders(), 0);
        ASSERT_TRUE(MakeSampleData(ProgramFolder));
    }
}

TEST_F(StoredView, AMapSavedWithoutItsPositionOpensAsBefore)
{
    TMainForm* f = CreateWithMap(700);
    ZoomAndScroll(f, 150, 4, 4);
    SetSaveMapPosition(f, false);
    f->Item("MM_SaveMap")->trigger();
    // The file keeps no view: the open leaves the view where it was, at the zoom every open
    // starts with.
    ZoomAndScroll(f, 100, 2, 2);
    const int before = ViewTopLeftHex;
    ReopenFile(f, 0);
    EXPECT_EQ(PrefSaveMapPosition, 0);
    EXPECT_EQ(ViewTopLeftHex, before);
    EXPECT_EQ(ZoomPercent, 100);
}

TEST_F(StoredView, AStoredViewOutsideWhatTheMapOffersIsBroughtIntoIt)
{
    TMainForm* f = CreateWithMap(700);
    const int cols = MapData.MapCols, rows = MapData.MapRows;
    struct Case {
        const char* what;
        int topLeft, zoom;
        int col, row, shownZoom;
    } cases[] = {
        {"an odd column and row", 3 * cols + 5, 120, 4, 2, 120},
        {"past the last row", (rows + 7) * cols + 2, 100, 2, (rows - 1) & ~1, 100},
        {"before the first location", -9, 100, 0, 0, 100},
        {"a zoom between the steps", 2 * cols + 2, 155, 2, 2, 100},
        {"a zoom above the largest", 2 * cols + 2, 210, 2, 2, 100},
        {"no zoom at all", 2 * cols + 2, 0, 2, 2, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The values a file written elsewhere may hold.
        ViewTopLeftHex = c.topLeft;
        ZoomPercent = c.zoom;
        ASSERT_EQ(WriteMapFile(map_), 1);
        Dialogs::QueueOpen(map_);
        f->Item("OpenMapFile1")->trigger();
        ASSERT_EQ(MapData.MapLoaded, 1);
        const Seen seen = Look(f);
        EXPECT_EQ(seen.col, c.col);
        EXPECT_EQ(seen.row, c.row);
        EXPECT_EQ(seen.zoom, c.shownZoom);
    }
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
}

}  // namespace
