#include "QelTest.h"
#include "platform/Picture_block.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstddef>

namespace {

// A picture of the size, every pixel of the colour.
QImage Filled(PictureBlock& block, int w, int h, QRgb colour, const QImage& replaced = QImage())
{
    QImage img = block.Picture(w, h, replaced);
    if (!img.isNull()) img.fill(colour);
    return img;
}

}  // namespace

// A second size is laid out in the first one's memory when that holds it (with the room asked
// for ahead, while the first size takes at least half of it), is at most twice what it needs
// and no other picture still shows it.
TEST(PictureBlock, ASizeIsLaidOutInTheMemoryOfAnEarlierOneWhenItFits)
{
    struct Case {
        int w1, h1;
        std::size_t ahead;   // bytes of room asked for with the first size
        int w2, h2;
        bool copyKept;   // a copy of the first picture is still held when the second is asked for
        bool same;
    };
    const Case cases[] = {
        {100, 80, 0, 100, 80, false, true},      {100, 80, 0, 90, 70, false, true},
        {100, 80, 0, 110, 80, false, false},     {100, 80, 0, 60, 60, false, false},
        {100, 80, 0, 71, 57, false, true},       {100, 80, 0, 100, 80, true, false},
        {100, 80, 120 * 90 * 4, 120, 90, false, true},   {100, 80, 120 * 90 * 4, 121, 90, false, false},
        {100, 80, 200 * 90 * 4, 120, 90, false, false},  // more than twice the first: no room ahead
        {1600, 1000, 1700 * 1100 * 4, 1700, 1100, false, true},   // a block in huge pages
    };
    for (const Case& c : cases) {
        PictureBlock block;
        QImage first = block.Picture(c.w1, c.h1, QImage(), c.ahead);
        ASSERT_FALSE(first.isNull());
        first.fill(0xFF102030u);
        const uchar* memory = first.constBits();
        const QImage copy = c.copyKept ? first : QImage();
        const QImage second = Filled(block, c.w2, c.h2, 0xFF405060u, first);
        first = QImage();
        ASSERT_EQ(second.size(), QSize(c.w2, c.h2)) << c.w1 << " " << c.w2;
        EXPECT_EQ(second.format(), QImage::Format_RGB32);
        EXPECT_EQ(second.bytesPerLine(), qsizetype(c.w2) * 4);
        EXPECT_EQ(second.constBits() == memory, c.same) << c.w1 << "x" << c.h1 << " then " << c.w2 << "x" << c.h2;
        EXPECT_EQ(second.pixel(c.w2 - 1, c.h2 - 1), 0xFF405060u);
        // The copy still shows its own pixels.
        if (c.copyKept) {
            EXPECT_EQ(copy.pixel(c.w1 - 1, c.h1 - 1), 0xFF102030u);
        }
    }
}

// A picture outlives the block it was laid out in, and a picture written on after being copied
// leaves the block to the next size.
TEST(PictureBlock, APictureKeepsItsMemoryWhenTheBlockGoes)
{
    PictureBlock block;
    QImage kept = Filled(block, 64, 48, 0xFF0000FFu);
    block.Free();
    EXPECT_EQ(block.Bytes(), 0u);
    const QImage other = Filled(block, 64, 48, 0xFF00FF00u, kept);
    EXPECT_NE(other.constBits(), kept.constBits());
    EXPECT_EQ(kept.pixel(63, 47), 0xFF0000FFu);

    QImage shown = Filled(block, 32, 32, 0xFF111111u, other);
    const QImage copy = shown;
    shown.setPixel(0, 0, 0xFF222222u);   // written on: it takes pixels of its own
    const QImage next = Filled(block, 32, 32, 0xFF333333u, shown);
    EXPECT_EQ(copy.pixel(0, 0), 0xFF111111u);
    EXPECT_EQ(next.pixel(0, 0), 0xFF333333u);
    EXPECT_EQ(shown.pixel(0, 0), 0xFF222222u);
}

TEST(PictureBlock, NoSizeGivesNoPicture)
{
    PictureBlock block;
    EXPECT_TRUE(block.Picture(0, 10, QImage()).isNull());
    EXPECT_TRUE(block.Picture(10, -1, QImage()).isNull());
    EXPECT_EQ(block.Bytes(), 0u);
}
