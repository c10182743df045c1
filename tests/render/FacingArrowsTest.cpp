// Which way a piece's facing arrow points as drawn: on the map's stack image and in the piece's
// picture (the stack's window, the place and move panels), for every grid kind, every facing its
// step offers, a small and a large cell and a small and a middle arrow size. The arrowhead's tip is the
// mark pixel farthest from the mark's middle; it has to lie in the facing's direction, which it
// does not when the arrow is cut off at an image edge or starts from a point off its cell.
#include "StackFixture.h"

#include "render/General_graphics.h"

#include <cmath>
#include <memory>
#include <numbers>

using namespace sfx;

namespace {

class FacingArrows : public StackImages {
protected:
    // One player, the current one, and one facing set drawn in yellow with a red outline.
    static facing_set_struct& OnePlayersFacingSet()
    {
        PlayerList.resize(1);
        GameData.FacingSets.resize(1);
        GameData.CurrentPlayer = 0;
        facing_set_struct& fs = GameData.FacingSets[0];
        fs.mode = 1;
        fs.fillColour = int(clYellow);
        fs.penColour = int(clRed);
        return fs;
    }
    // The direction (degrees, counter-clockwise from east) from the middle of the yellow and red
    // mark pixels to the farthest of them; -1 without a mark.
    static double TipDirection(const TBitmap* picture, int& marked)
    {
        marked = 0;
        double sx = 0, sy = 0;
        auto isMark = [picture](int x, int y) {
            const TColor p = picture->Canvas()->Pixel(x, y);
            return p == clYellow || p == clRed;
        };
        for (int y = 0; y < picture->Height(); ++y)
            for (int x = 0; x < picture->Width(); ++x)
                if (isMark(x, y)) {
                    ++marked;
                    sx += x;
                    sy += y;
                }
        if (marked == 0) return -1;
        const double cx = sx / marked, cy = sy / marked;
        double far = -1, tx = 0, ty = 0;
        for (int y = 0; y < picture->Height(); ++y)
            for (int x = 0; x < picture->Width(); ++x) {
                const double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (isMark(x, y) && d > far) {
                    far = d;
                    tx = x;
                    ty = y;
                }
            }
        const double a = std::atan2(cy - ty, tx - cx) * 180 / std::numbers::pi;
        return a < 0 ? a + 360 : a;
    }
    static double AngleBetween(double a, double b)
    {
        const double d = std::fabs(a - b);
        return d > 180 ? 360 - d : d;
    }
};

TEST_F(FacingArrows, EveryArrowPointsWhereThePieceFaces)
{
    struct Grid {
        const char* name;
        int kind, step;
    };
    const Grid grids[] = {{"hexes in columns", GridHexColumns, 30}, {"hexes in rows", GridHexRows, 30}, {"squares", GridSquares, 45}};
    facing_set_struct& fs = OnePlayersFacingSet();
    struct Slot {
        int cell, piece;   // the view's cell and the unit symbols drawn at it
    };
    for (const Grid& g : grids) {
        for (const Slot z : {Slot{50, 40}, Slot{80, 64}}) {
            rfx::MakeTerrainSet(g.kind, g.kind == GridSquares ? 0 : 1, {z.cell}, 1);
            UnitSymbolSets.clear();
            MakeUnitSet(1, z.piece);
            const int o = Put(1, 0, 12);
            for (const int flags : {2, 4}) {          // "Overlay Arrow", "Offset Arrow"
                for (const int size : {1, 3}) {   // half and full arrow size
                    fs.flags = flags;
                    fs.sizes = {size};
                    for (int facing = 0; facing < 360; facing += g.step) {
                        SCOPED_TRACE(testing::Message() << g.name << ", flags " << flags << ", cell " << z.cell
                                                        << ", size " << size << ", facing " << facing);
                        GameObjects[std::size_t(o)].facing = facing;
                        PreDrawHexUnits(12);
                        std::unique_ptr<TBitmap> picture;
                        DrawUnitImage(o, true, picture);
                        for (const auto& [place, image] : {std::pair{"stack", Image(12, 0)}, std::pair{"picture", picture.get()}}) {
                            int marked = 0;
                            const double tip = TipDirection(image, marked);
                            EXPECT_GT(marked, 0) << place;
                            EXPECT_LE(AngleBetween(tip, facing), 20) << place << ": the tip points at " << tip;
                        }
                    }
                }
            }
            DeleteObject(o);
        }
    }
}

// A piece's picture is drawn apart from the map: its marks are the same whatever the map's zoom.
TEST_F(FacingArrows, APiecesPictureDoesNotFollowTheMapsZoom)
{
    facing_set_struct& fs = OnePlayersFacingSet();
    fs.sizes = {3, 3};
    rfx::MakeTerrainSet(GridHexColumns, 1, {50, 150}, 1);
    const int o = Put(1, 0, 12);
    for (const int flags : {2, 4, 16}) {   // the two arrows, the hex-edge mark
        for (const int facing : {0, 60, 120, 270}) {
            SCOPED_TRACE(testing::Message() << "flags " << flags << ", facing " << facing);
            fs.flags = flags;
            GameObjects[std::size_t(o)].facing = facing;
            std::unique_ptr<TBitmap> small, large;
            ZoomLevel = 0;
            DrawUnitImage(o, true, small);
            ZoomLevel = 1;
            DrawUnitImage(o, true, large);
            EXPECT_EQ(small->Image(), large->Image());
        }
    }
    ZoomLevel = 0;
}

}  // namespace
