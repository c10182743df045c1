// Game undo: snapshots pushed and read back in the test's own undo folder, the change detection
// that picks the locations to re-render, and what an undo puts back around the game.
#include "QelTest.h"

#include "core/Layer_store.h"
#include "mapedit/Map_undo.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_undo.h"
#include "platform/Dialogs.h"
#include "core/Play_records.h"
#include "state/View_state.h"
#include "view/mapmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

units_struct& O(int i) { return GameObjects[static_cast<std::size_t>(i)]; }

class GameUndo_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        form_ = std::make_unique<TMainForm>();
        QelTest::MakeSmallGame(3);
    }
    void TearDown() override { form_.reset(); }
    static bool Push(int kind, const QString& caption)
    {
        BeginGameUndoStep(kind, caption);
        return PushGameUndo();
    }
    static bool SnapshotExists(int n) { return QFileInfo::exists(GameUndoFile(n)); }
    QString Hint() const { return form_->UnDoIt->toolTip(); }
    std::unique_ptr<TMainForm> form_;
};

TEST_F(GameUndo_, TwoMovesAndTwoUndosReadTheSnapshotsLastFirst)
{
    EXPECT_TRUE(GameUndoFile(0).startsWith(UndoFolder()));
    ASSERT_TRUE(Push(100, QStringLiteral("Unit Movement")));
    PlaceObjectAtHex(0, 5, true);
    ASSERT_TRUE(Push(100, QStringLiteral("Unit Placement")));
    PlaceObjectAtHex(1, 6, true);
    EXPECT_TRUE(SnapshotExists(0) && SnapshotExists(1));
    EXPECT_EQ(Hint(), QStringLiteral("Unit Placement"));
    EXPECT_TRUE(form_->UnDoIt->isEnabled());

    ASSERT_TRUE(UndoGameStep(GameUndoRead::Whole));
    EXPECT_FALSE(SnapshotExists(1));
    EXPECT_TRUE(SnapshotExists(0));
    EXPECT_EQ(O(1).location, 2);
    EXPECT_EQ(O(0).location, 5);
    EXPECT_EQ(Hint(), QStringLiteral("Unit Movement"));
    EXPECT_EQ(PendingUndo.caption, QStringLiteral("Unit Placement"));
    EXPECT_EQ(GameData.GameActive, 1);
    EXPECT_EQ(HexObjects[2], std::vector<std::int32_t>{1});

    ASSERT_TRUE(UndoGameStep(GameUndoRead::Whole));
    EXPECT_FALSE(SnapshotExists(0));
    EXPECT_EQ(O(0).location, 1);
    EXPECT_TRUE(GameData.GameUndoStack.empty());
    EXPECT_TRUE(Hint().isEmpty());
    EXPECT_FALSE(form_->UnDoIt->isEnabled());
    EXPECT_FALSE(UndoGameStep(GameUndoRead::Whole));   // an empty stack: nothing
    EXPECT_FALSE(UndoGameStep(GameUndoRead::KeepReplay));
    EXPECT_EQ(O(0).location, 1);
    EXPECT_TRUE(Dialogs::Asked().empty());
}

TEST_F(GameUndo_, ChangeDetectionPicksTheLocationsToReRender)
{
    struct Case {
        const char* what;
        int kind;
        void (*change)(units_struct&);
        std::vector<int> expected;   // the object stands at 4 before the change
    };
    const Case cases[] = {
        {"unit moved", 1, [](units_struct& o) { o.location = 7; }, {4, 7}},
        {"unit taken off", 1, [](units_struct& o) { o.location = -1; }, {4}},
        {"unit symbol", 1, [](units_struct& o) { o.symbol = 3; }, {4}},
        {"unit set", 1, [](units_struct& o) { o.symbolSet = 2; }, {4}},
        {"unit facing", 1, [](units_struct& o) { o.facing = 60; }, {4}},
        {"unit fought", 1, [](units_struct& o) { o.fought = 1; }, {4}},
        {"unit moved flag", 1, [](units_struct& o) { o.moved = 1; }, {4}},
        {"unit face only", 1, [](units_struct& o) { o.faceUp = 1; }, {}},
        {"card face", 2, [](units_struct& o) { o.faceUp = 1; }, {4}},
        {"card facing only", 2, [](units_struct& o) { o.facing = 90; }, {}},
        {"nothing", 1, [](units_struct&) {}, {}},
    };
    for (const Case& c : cases) {
        GameObjects.assign(1, units_struct{});
        O(0).kind = c.kind;
        O(0).location = 4;
        OnMapObjects = {0};
        const units_struct& o = O(0);
        GameData.UndoDisplayStates = {{o.location, o.symbol, o.symbolSet, o.facing, o.faceUp, o.fought, o.moved}};
        c.change(O(0));
        EXPECT_EQ(RedrawChangedObjects(), c.expected) << c.what;
    }
    // Objects the restored game no longer has re-render where they stood; new ones where they stand.
    GameObjects.assign(1, units_struct{});
    O(0).kind = 1;
    O(0).location = 9;
    GameData.UndoDisplayStates.assign(3, unit_undo_display_struct{});
    GameData.UndoDisplayStates[0].location = 9;
    GameData.UndoDisplayStates[1].location = 8;
    GameData.UndoDisplayStates[2].location = 8;
    EXPECT_EQ(RedrawChangedObjects(), std::vector<int>{8});
    GameData.UndoDisplayStates.clear();
    EXPECT_EQ(RedrawChangedObjects(), std::vector<int>{9});
}

TEST_F(GameUndo_, UndoOfAMoveReRendersOnlyItsTwoLocations)
{
    ASSERT_TRUE(Push(100, QStringLiteral("Unit Movement")));
    PlaceObjectAtHex(2, 9, true);
    O(2).moved = 1;
    ASSERT_TRUE(UndoGameStep(GameUndoRead::Whole));
    // The states saved by the undo against the restored game: the moved unit only, where it
    // stood before the undo, then where it stands now.
    EXPECT_EQ(RedrawChangedObjects(), (std::vector<int>{9, 3}));
    EXPECT_EQ(O(2).location, 3);
    EXPECT_EQ(HexObjects[9], std::vector<std::int32_t>{});
    EXPECT_EQ(HexObjects[3], std::vector<std::int32_t>{2});
}

TEST_F(GameUndo_, NothingIsPushedDuringAReplay)
{
    GameData.ReplayRunning = 1;
    EXPECT_FALSE(Push(100, QStringLiteral("Unit Movement")));
    EXPECT_TRUE(GameData.GameUndoStack.empty());
    EXPECT_FALSE(SnapshotExists(0));
    EXPECT_FALSE(form_->UnDoIt->isEnabled());
}

TEST_F(GameUndo_, ASnapshotThatCannotBeWrittenPushesNothing)
{
    ASSERT_TRUE(QDir().mkpath(GameUndoFile(0)));   // a folder where the snapshot should go
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    EXPECT_FALSE(Push(100, QStringLiteral("Unit Movement")));
    EXPECT_TRUE(GameData.GameUndoStack.empty());
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked()[0].title, QStringLiteral("Error"));
    EXPECT_FALSE(form_->UnDoIt->isEnabled());
}

TEST_F(GameUndo_, ASnapshotThatCannotBeReadLeavesStepFileAndGame)
{
    ASSERT_TRUE(Push(100, QStringLiteral("Unit Movement")));
    PlaceObjectAtHex(0, 8, true);
    const QString file = GameUndoFile(0);
    const QByteArray good = QelTest::ReadAll(file);
    ASSERT_TRUE(QelTest::WriteAll(file, good.left(good.size() / 2)));
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    EXPECT_FALSE(UndoGameStep(GameUndoRead::Whole));
    ASSERT_EQ(Dialogs::Asked().size(), 1u);
    EXPECT_EQ(Dialogs::Asked()[0].title, QStringLiteral("File Error"));
    EXPECT_EQ(GameData.GameUndoStack.size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(O(0).location, 8);
    EXPECT_EQ(GameObjects.size(), 3u);

    QFile::remove(file);   // gone altogether
    Dialogs::QueueButton(1, Dialogs::Kind::Message);
    EXPECT_FALSE(UndoGameStep(GameUndoRead::Whole));
    EXPECT_EQ(Dialogs::Asked().size(), 2u);
    EXPECT_EQ(GameData.GameUndoStack.size(), 1u);
    EXPECT_EQ(O(0).location, 8);

    DiscardLastGameUndo();
    EXPECT_TRUE(GameData.GameUndoStack.empty());
    EXPECT_FALSE(form_->UnDoIt->isEnabled());
    DiscardLastGameUndo();   // an empty stack: nothing
}

TEST_F(GameUndo_, RestoreByKindAndTheStructuredMove)
{
    // Kind 1000 with the place-cards panel hidden: the common restore shortens the move's trail.
    StructuredMoveActive = 1;
    MovePath = {3, 5};
    StructuredMoveHex = 5;
    MapData.HighlightHexes = {5};
    MapData.HighlightColours = {0x00FF00};
    BeginGameUndoStep(1000, QStringLiteral("Place Cards"));
    PendingUndoListA = {1, 2};
    PendingUndoListB = {7};
    ASSERT_TRUE(PushGameUndo());
    ASSERT_TRUE(Push(200, QStringLiteral("Move to Force Pool")));
    MovePath = {3, 5, -1};   // then into pool 0
    DesignMode = 30;
    PlaceUnitsSelection = {1};

    ASSERT_TRUE(UndoGameStep(GameUndoRead::Whole));   // the pool step: back to 5
    EXPECT_EQ(MovePath, (std::vector<int>{3, 5}));
    EXPECT_EQ(StructuredMoveHex, 5);
    EXPECT_TRUE(PlaceUnitsSelection.empty());   // the place-units list was refreshed
    ASSERT_TRUE(UndoGameStep(GameUndoRead::Whole));   // the panel's step
    EXPECT_EQ(MovePath, std::vector<int>{3});
    EXPECT_EQ(StructuredMoveHex, 3);
    EXPECT_EQ(MapData.HighlightHexes[0], 3);
    EXPECT_EQ(PendingUndo.undoKind, 1000);
    EXPECT_EQ(PendingUndoListA, (std::vector<int>{1, 2}));
    EXPECT_EQ(PendingUndoListB, std::vector<int>{7});

    // The first location stays: an undo never empties the trail; a trail of pool entries after
    // it leaves the first location the current one.
    MovePath = {3, -2, -1};
    ASSERT_TRUE(Push(100, QStringLiteral("Unit Movement")));
    ASSERT_TRUE(Push(100, QStringLiteral("Unit Movement")));
    ASSERT_TRUE(UndoGameStep(GameUndoRead::Whole));
    EXPECT_EQ(MovePath, (std::vector<int>{3, -2}));
    EXPECT_EQ(StructuredMoveHex, 3);
    ASSERT_TRUE(UndoGameStep(GameUndoRead::Whole));
    ASSERT_TRUE(Push(100, QStringLiteral("Unit Movement")));
    ASSERT_TRUE(UndoGameStep(GameUndoRead::Whole));
    EXPECT_EQ(MovePath, std::vector<int>{3});

    // Kind -1 leaves the tool mode and touches no trail.
    DesignMode = 32;
    ASSERT_TRUE(Push(-1, QStringLiteral("Replay")));
    ASSERT_TRUE(UndoGameStep(GameUndoRead::Whole));
    EXPECT_EQ(DesignMode, 0);
    EXPECT_EQ(MovePath, std::vector<int>{3});
}

TEST_F(GameUndo_, UndoKeepingTheReplayLogPutsEveryPieceOnTheMapInTheDrawingOrder)
{
    ReplayEntries.resize(2);
    ReplayEntries[0].entryKind = 0x10001;
    ASSERT_TRUE(Push(-1, QStringLiteral("Replay")));
    // What a replay does: pieces go off the map and out of the drawing order, the log grows.
    TakeObjectOffHex(2, false);
    OnMapObjects = {1, 0};
    ReplayEntries.resize(3);
    ASSERT_TRUE(UndoGameStep(GameUndoRead::KeepReplay));
    EXPECT_EQ(ReplayEntries.size(), 3u);
    EXPECT_EQ(O(2).location, 3);
    EXPECT_EQ(OnMapObjects, (std::vector<std::int32_t>{1, 0, 2}));
    EXPECT_EQ(HexObjects[3], std::vector<std::int32_t>{2});

    // UndoGameStep(GameUndoRead::Whole) takes both the log and the drawing order from the snapshot.
    ASSERT_TRUE(Push(100, QStringLiteral("Unit Movement")));
    ReplayEntries.clear();
    OnMapObjects = {2};
    ASSERT_TRUE(UndoGameStep(GameUndoRead::Whole));
    EXPECT_EQ(ReplayEntries.size(), 3u);
    EXPECT_EQ(OnMapObjects, (std::vector<std::int32_t>{1, 0, 2}));
}

}  // namespace

namespace {

TEST_F(GameUndo_, TheUndoButtonUndoesGameStepsOutsideMapCreation)
{
    ProgramMode = 3;
    ASSERT_TRUE(Push(100, QStringLiteral("Unit Movement")));
    PlaceObjectAtHex(0, 5, true);
    EXPECT_TRUE(form_->UnDoIt->isEnabled());
    form_->UnDoIt->click();
    EXPECT_EQ(O(0).location, 1);
    EXPECT_FALSE(form_->UnDoIt->isEnabled());
}

}  // namespace
