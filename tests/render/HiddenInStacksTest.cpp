// Pieces the viewer may not see, over the stack picture, the hit image and the hit test of a
// redrawn map: who looks (the owner, another player, the game master, the visitor), what stands in
// for a hidden piece (its owner's hidden-piece symbol, its own hidden symbol, nothing) and whether
// every piece is revealed.
#include "StackFixture.h"

#include "game/Game_placing.h"
#include "render/Renderer.h"

using sfx::PieceColour;

namespace {

constexpr int kGameMaster = 0, kOwner = 1, kOther = 2, kVisitor = -1;
constexpr int kOwnSymbol = 1, kOwnerStandIn = 3, kPieceStandIn = 4;
constexpr int kAt = 9;   // column 1, row 1 of the 8 x 6 map

class HiddenStackPieces : public sfx::StackImages {
protected:
    void SetUp() override
    {
        sfx::StackImages::SetUp();
        PlayerList.resize(3);
        PlayerList[kGameMaster].gameMaster = 1;
        PlayerList[kOwner].useHiddenPieces = 1;
        PlayerList[kOther].searchShort = 1;
        PlayerList[kOther].searchLong = 2;
        GameData.AllianceLists.resize(3);
        // Everybody sees facing arrows (mode 1, "Overlay Arrow", size code 3).
        GameData.FacingSets.resize(3);
        for (facing_set_struct& fs : GameData.FacingSets) {
            fs.mode = 1;
            fs.flags = 2;
            fs.sizes = {3};
            fs.fillColour = int(clYellow);
            fs.penColour = int(clRed);
        }
        BaseZoomLevel = 0;
        // The other player's only unit stands six cells away: beyond his search ranges.
        Put(1, 0, 47, kOther);
    }

    static int MarkPixels(const TBitmap* b)
    {
        int n = 0;
        for (int y = 0; y < b->Height(); ++y)
            for (int x = 0; x < b->Width(); ++x) {
                const TColor p = At(b, x, y);
                if (p == clYellow || p == clRed) ++n;
            }
        return n;
    }
    static int LitPixels(const TBitmap* b)
    {
        int n = 0;
        for (int y = 0; y < b->Height(); ++y)
            for (int x = 0; x < b->Width(); ++x)
                if (At(b, x, y) != clBlack) ++n;
        return n;
    }
    // The objects a click at (dx, dy) from the location's cell corner finds on the redrawn map.
    static std::vector<int> FoundAt(int location, int dx, int dy)
    {
        EXPECT_TRUE(RedrawMap());
        int x = 0, y = 0;
        GetHexScreenPos(location, x, y, false);
        return ObjectsAtPoint(-1, x + dx, y + dy);
    }
};

TEST_F(HiddenStackPieces, ViewerByStandInByRevealAll)
{
    enum Source { OwnerOverride, PieceOwn, Neither };
    struct Viewer {
        int player;
        bool seesHidden;   // sees the owner's pieces without reveal-all
        const char* name;
    };
    const Viewer viewers[] = {
        {kOwner, true, "owner"}, {kOther, false, "other player"}, {kGameMaster, true, "game master"}, {kVisitor, false, "visitor"}};
    rfx::MakeView(300, 250);

    for (const Viewer& v : viewers)
        for (Source source : {OwnerOverride, PieceOwn, Neither})
            for (int reveal : {0, 1}) {
                SCOPED_TRACE(testing::Message() << v.name << ", source " << source << ", reveal " << reveal);
                players_struct& owner = PlayerList[kOwner];
                // The owner's symbol counts only with "Override Hidden Symbols"; the piece's own
                // symbol is there too in the first row, so the owner's must win over it.
                owner.overrideHiddenSymbols = source == PieceOwn ? 0 : 1;
                owner.hiddenPieceSymbol = source == Neither ? -1 : kOwnerStandIn;
                const int o = Put(1, kOwnSymbol, kAt, kOwner);
                units_struct& piece = GameObjects[std::size_t(o)];
                piece.facing = 90;
                piece.hiddenSymbol = source == Neither ? -1 : kPieceStandIn;
                GameData.CurrentPlayer = v.player;
                RevealAllObjects = reveal;
                PreDrawAllUnits();

                const bool visible = reveal == 1 || v.seesHidden;
                const TColor expected = visible                 ? PieceColour(kOwnSymbol)
                                        : source == OwnerOverride ? PieceColour(kOwnerStandIn)
                                        : source == PieceOwn      ? PieceColour(kPieceStandIn)
                                                                  : clBlack;
                const std::vector<std::unique_ptr<TBitmap>>& images = HexUnitImages[std::size_t(kAt)];
                if (expected == clBlack) {
                    EXPECT_TRUE(images.empty()) << "a hidden piece without a stand-in is drawn";
                } else {
                    ASSERT_EQ(images.size(), 3u);
                    EXPECT_EQ(At(images[0].get(), 12, 38), expected);
                    // The facing arrow only on a piece the viewer sees (the visitor has no arrows).
                    if (visible && v.player >= 0) {
                        EXPECT_GT(MarkPixels(images[0].get()), 0);
                    } else {
                        EXPECT_EQ(MarkPixels(images[0].get()), 0);
                    }
                    if (visible) {
                        EXPECT_NE(piece.hitId, 0);
                        EXPECT_EQ(At(images[2].get(), 12, 38), TColor(piece.hitId));
                    } else {
                        EXPECT_EQ(LitPixels(images[2].get()), 0) << "a hidden piece can be hit";
                    }
                }
                if (!visible) {
                    EXPECT_EQ(piece.hitId, 0);
                }
                // Click, drag and pop-up find pieces through the hit test.
                const std::vector<int> found = FoundAt(kAt, 12, 38);
                EXPECT_EQ(found, visible ? std::vector<int>{o} : std::vector<int>{});
                TakeObjectOffHex(o, true);
            }
}

TEST_F(HiddenStackPieces, HiddenPiecesInAStackHideWhatTheyCoverAndLeaveNoTrace)
{
    PlayerList[kOwner].overrideHiddenSymbols = 1;
    PlayerList[kOwner].hiddenPieceSymbol = kOwnerStandIn;
    GameData.CurrentPlayer = kOther;
    // Bottom to top: a unit of a player who hides nothing, a hidden unit with a stand-in, a hidden
    // unit of a player who has none: the third is not drawn and takes no place in the stack.
    const int open = Put(1, 2, kAt, kGameMaster);
    const int covered = Put(1, kOwnSymbol, kAt, kOwner);
    PlayerList.resize(4);
    PlayerList[3].useHiddenPieces = 1;
    const int unseen = Put(1, 5, kAt, 3);
    GameObjects[std::size_t(unseen)].hiddenSymbol = -1;
    PreDrawAllUnits();

    const std::vector<std::unique_ptr<TBitmap>>& images = HexUnitImages[std::size_t(kAt)];
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0]->Width(), 48);   // two pieces: 5 + 3 + 40
    EXPECT_EQ(At(images[0].get(), 6, 20), PieceColour(2));
    EXPECT_EQ(At(images[0].get(), 30, 30), PieceColour(kOwnerStandIn));
    EXPECT_EQ(GameObjects[std::size_t(covered)].hitId, 0);
    EXPECT_EQ(GameObjects[std::size_t(unseen)].hitId, 0);
    EXPECT_EQ(At(images[2].get(), 6, 20), TColor(GameObjects[std::size_t(open)].hitId));
    EXPECT_EQ(At(images[2].get(), 30, 30), clBlack);

    rfx::MakeView(300, 250);
    EXPECT_EQ(FoundAt(kAt, 6, 20), std::vector<int>{open});
    EXPECT_TRUE(FoundAt(kAt, 30, 30).empty()) << "the hidden piece on top is found";
}

}  // namespace
