// Draws the program folder's own pictures: into data/system/ the two start pictures, the colour
// palette picture of the design panels, the two cursors, the program icon and the two logos of the
// About window; into data/icons/ the message dialog's picture for messages of no known type
// ("wyv2s.bmp"); into data/brushes/ the custom brush patterns of the sketch tool; into
// data/sys images/ the default card back, the default force pool picture, the blank player picture,
// the hidden-piece picture, the empty preview of the play panels and the "no stack symbol" cell of
// the unit display settings.
//
// Run by hand when a picture changes; the results are committed and the build only copies them:
//   g++ -std=c++20 -fPIC tools/make_program_pictures.cpp $(pkg-config --cflags --libs Qt6Gui)
//       -o /tmp/make_program_pictures
//   QT_QPA_PLATFORM=offscreen /tmp/make_program_pictures data
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QString>

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Corners of a flat-topped hexagon of circumradius r around centre, starting straight to the right
// (angle 0) and stepping 60 degrees; because image y grows downward, they run clockwise on screen.
// For r = 26 the first corner is centre + (26, 0) and the second is centre + (13, about 22.5).
QPolygonF Hexagon(QPointF centre, double r)
{
    QPolygonF p;
    for (int i = 0; i < 6; ++i) {
        const double a = M_PI / 3.0 * i;
        p << QPointF(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
    }
    return p;
}

// A field of flat-topped hexes in shades of the terrain colours.
void DrawHexField(QPainter& p, int width, int height, double r)
{
    const QColor terrain[] = {QColor(86, 130, 70), QColor(104, 148, 78), QColor(150, 160, 96),
                              QColor(70, 110, 150), QColor(120, 110, 90), QColor(96, 140, 74)};
    // Flat-topped hexes interlock when columns are 1.5 r apart and rows sqrt(3) r apart; for r =
    // 26 that is 39 by about 45.0 pixels.
    const double stepX = r * 1.5;
    const double stepY = r * std::sqrt(3.0);
    // Starting both loops at -1 and running until the centre passes the size plus r puts partial
    // hexes along every edge, so no black strip of the filled image shows through.
    for (int c = -1; c * stepX < width + r; ++c)
        for (int row = -1; row * stepY < height + r; ++row) {
            // Odd columns drop half a row, giving the offset layout in which each hex meets its
            // neighbours along whole edges.
            const QPointF centre(c * stepX, row * stepY + ((c & 1) ? stepY / 2 : 0));
            // A fixed mix of column and row, so the colours look scattered but come out the same
            // on every run. For c = 1, row = 1: 7 + 13 + 1 + 12 = 33, and 33 % 6 = 3, the fourth
            // colour.
            const int k = (c * 7 + row * 13 + (c * row) % 5 + 12) % 6;
            p.setBrush(terrain[k]);
            p.setPen(QPen(QColor(30, 40, 30), 1));
            p.drawPolygon(Hexagon(centre, r));
        }
}

// The steps paint over one another in order: hex field, darkened band, river and road, title
// shadow, title, subtitle, accent rule. Reordering them would hide a layer under the next.
QImage StartPicture(const QString& title, const QString& subtitle, QColor accent)
{
    // The picture has no alpha channel; filling it black first gives every pixel a defined value
    // before painting.
    QImage img(640, 400, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    DrawHexField(p, img.width(), img.height(), 26);

    // A darkened band for the title.
    QLinearGradient shade(0, 120, 0, 290);
    // The gradient runs from y 120 to 290, so the band is fully dark between 25% and 75% of that
    // span (y 162.5 to 247.5) and fades to clear at both ends.
    shade.setColorAt(0.0, QColor(0, 0, 0, 0));
    shade.setColorAt(0.25, QColor(10, 16, 24, 210));
    shade.setColorAt(0.75, QColor(10, 16, 24, 210));
    shade.setColorAt(1.0, QColor(0, 0, 0, 0));
    // The rectangle covers the same y 120 to 290 span as the gradient, so the fades fall on its
    // top and bottom edges.
    p.fillRect(QRect(0, 120, img.width(), 170), shade);

    // A road and a river across the field, as a map would show them.
    p.setPen(QPen(QColor(60, 110, 200), 6, Qt::SolidLine, Qt::RoundCap));
    // Both curves start and end outside the 640 x 400 picture (x -10 and 650, y -10), so they run
    // off the edges with no visible ends.
    QPainterPath river(QPointF(-10, 360));
    river.cubicTo(QPointF(160, 300), QPointF(300, 380), QPointF(650, 320));
    // Without NoBrush the open cubic path would also be filled as a closed shape.
    p.setBrush(Qt::NoBrush);
    p.drawPath(river);
    p.setPen(QPen(QColor(170, 120, 60), 4, Qt::DashLine, Qt::RoundCap));
    QPainterPath road(QPointF(40, -10));
    road.cubicTo(QPointF(120, 60), QPointF(200, 40), QPointF(260, 110));
    p.drawPath(road);

    QFont big(QStringLiteral("DejaVu Sans"), 54, QFont::Bold);
    p.setFont(big);
    // The shadow is the same title in translucent black, offset 4 pixels right and down from the
    // accent copy drawn next.
    p.setPen(QColor(0, 0, 0, 160));
    p.drawText(QRect(4, 134, img.width(), 90), Qt::AlignCenter, title);
    p.setPen(accent);
    p.drawText(QRect(0, 130, img.width(), 90), Qt::AlignCenter, title);
    QFont small(QStringLiteral("DejaVu Sans"), 16);
    p.setFont(small);
    p.setPen(QColor(230, 236, 240));
    p.drawText(QRect(0, 222, img.width(), 40), Qt::AlignCenter, subtitle);
    p.setPen(QPen(accent, 2));
    // The rule is 300 pixels long, centred on x 320, and sits at the top edge of the subtitle's
    // box.
    p.drawLine(170, 222, 470, 222);
    return img;
}

// 16 x 16 colour cells of 16 pixels: hue across, lightness down; the last two rows grey.
QImage PalettePicture()
{
    // Sixteen 16-pixel cells in each direction exactly fill 256 x 256, so every pixel is painted.
    QImage img(256, 256, QImage::Format_RGB32);
    QPainter p(&img);
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < 16; ++col) {
            QColor c;
            if (row >= 14) {
                // The last two rows give 32 greys from black to white: index (row - 14) * 16 + col
                // runs 0 to 31 and is scaled by 255 / 31, so index 16 becomes 4080 / 31 = 131.
                const int g = ((row - 14) * 16 + col) * 255 / 31;
                c = QColor(g, g, g);
            } else {
                // The hue steps by 22.5 degrees, truncated (col 3 gives 67); saturation alternates
                // 200 and 255 by row; lightness rises 15 per row, from 30 in row 0 to 225 in row
                // 13.
                c = QColor::fromHsl(col * 360 / 16, 200 + (row % 2) * 55, 30 + row * 15);
            }
            p.fillRect(col * 16, row * 16, 16, 16, c);
        }
    return img;
}

QImage HandCursor()
{
    // A transparent 32 x 32 ground, so only the hand shows when the picture is used as a cursor.
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(7, 2, 5, 16), 2.5, 2.5);     // pointing finger
    hand.addRoundedRect(QRectF(12, 8, 4.5, 10), 2, 2);
    hand.addRoundedRect(QRectF(16.5, 9, 4.5, 9), 2, 2);
    hand.addRoundedRect(QRectF(21, 10, 4, 8), 2, 2);
    hand.addRoundedRect(QRectF(7, 14, 18, 13), 4, 4);        // palm
    hand.addRoundedRect(QRectF(2, 13, 7, 4), 2, 2);          // thumb
    // Winding fill with simplified() merges the overlapping rounded rectangles into one outline,
    // so the pen draws only the outer edge and no seams between fingers and palm.
    hand.setFillRule(Qt::WindingFill);
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(hand.simplified());
    return img;
}

QImage ZoomCursor()
{
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The handle is drawn first so the lens, which reaches from 1 to 15, covers its inner end at
    // (13, 13).
    p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13, 13), QPointF(27, 27));
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(230, 240, 255));
    p.drawEllipse(QPointF(8, 8), 7, 7);
    p.setPen(QPen(Qt::black, 1.5));
    // The two short lines make a plus inside the lens.
    p.drawLine(QPointF(5, 8), QPointF(11, 8));
    p.drawLine(QPointF(8, 5), QPointF(8, 11));
    return img;
}

// Adding 30 degrees to each corner angle makes this hex point-topped, unlike Hexagon. For size 48:
// r = 22.08, the pen is 48 / 24 = 2 pixels wide and the text is 48 * 5 / 12 = 20 pixels high.
QImage ProgramIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = size * 0.46;
    // A gradient centred up and to the left of the middle lightens the top-left of the hex.
    QRadialGradient g(QPointF(size * 0.4, size * 0.35), r * 1.4);
    g.setColorAt(0, QColor(120, 190, 110));
    g.setColorAt(1, QColor(40, 100, 60));
    p.setBrush(g);
    p.setPen(QPen(QColor(20, 40, 30), size / 24.0));
    QPolygonF hex;
    for (int i = 0; i < 6; ++i) {
        const double a = M_PI / 3.0 * i + M_PI / 6.0;
        hex << QPointF(size / 2.0 + r * std::cos(a), size / 2.0 + r * std::sin(a));
    }
    p.drawPolygon(hex);
    QFont f(QStringLiteral("DejaVu Sans"), 10, QFont::Bold);
    // The pixel size replaces the point size of 10 given to the constructor.
    f.setPixelSize(size * 5 / 12);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("Q3"));
    return img;
}

// A logo of the About window: a hex field in a rounded frame with the edition's initials.
QImage Logo(const QString& initials, QColor accent)
{
    const int size = 96;
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(QColor(20, 24, 30));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(4, 4, size - 8, size - 8), 14, 14);
    // The clip keeps the hex field and the dark band inside the rounded frame.
    p.setClipPath(frame);
    DrawHexField(p, size, size, 12);
    // For size 96 the band runs from y 28 to 68, behind the initials centred in the picture.
    p.fillRect(QRect(0, size / 2 - 20, size, 40), QColor(0, 0, 0, 150));
    // Clipping is switched off before the frame is stroked, so its whole 3-pixel pen shows instead
    // of only the inner half.
    p.setClipping(false);
    p.setPen(QPen(accent, 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(frame);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(30);
    p.setFont(f);
    p.setPen(accent);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, initials);
    return img;
}

// The message picture: a small hex cluster on a light ground, with a speech mark, 60 x 60.
QImage MessagePicture()
{
    QImage img(60, 60, QImage::Format_RGB32);
    img.fill(QColor(236, 232, 220));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor shades[] = {QColor(86, 130, 70), QColor(150, 160, 96), QColor(70, 110, 150)};
    const QPointF centres[] = {QPointF(20, 22), QPointF(38, 22), QPointF(29, 38)};
    // Three point-topped hexes of radius 10 drawn in turn; the lower one overlaps the upper two.
    for (int i = 0; i < 3; ++i) {
        p.setBrush(shades[i]);
        p.setPen(QPen(QColor(30, 40, 30), 1.5));
        QPolygonF hex;
        for (int k = 0; k < 6; ++k) {
            const double a = M_PI / 3.0 * k + M_PI / 6.0;
            hex << QPointF(centres[i].x() + 10 * std::cos(a), centres[i].y() + 10 * std::sin(a));
        }
        p.drawPolygon(hex);
    }
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(QColor(250, 250, 250));
    // The speech mark sits at the lower right and is drawn after the hexes, so it lies over them;
    // the "!" is centred in the same rectangle.
    p.drawEllipse(QRectF(38, 38, 18, 16));
    QFont f(QStringLiteral("DejaVu Sans"), 10, QFont::Bold);
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(QColor(40, 40, 40));
    p.drawText(QRectF(38, 38, 18, 16), Qt::AlignCenter, QStringLiteral("!"));
    return img;
}

// The play panels' preview with no unit, 45 x 45: a dashed frame on grey.
QImage EmptyPicture()
{
    // A 24-bit picture with no alpha channel; the grey fill covers every pixel before the dashed
    // square from 6 to 38 is drawn.
    QImage img(45, 45, QImage::Format_RGB888);
    img.fill(QColor(192, 192, 192));
    QPainter p(&img);
    p.setPen(QPen(QColor(128, 128, 128), 1, Qt::DashLine));
    p.drawRect(6, 6, 32, 32);
    return img;
}

// The player picture shown when a player has none: a head and shoulders on a pale ground.
QImage BlankUserPicture()
{
    QImage img(96, 96, QImage::Format_RGB32);
    img.fill(QColor(214, 220, 228));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(132, 144, 160));
    p.drawEllipse(QPointF(48, 36), 18, 20);
    QPainterPath body;
    // The body runs from the bottom edge up to the shoulder point (48, 60) and back down;
    // closeSubpath closes it along the bottom edge at y 96.
    body.moveTo(14, 96);
    body.cubicTo(14, 66, 30, 60, 48, 60);
    body.cubicTo(66, 60, 82, 66, 82, 96);
    body.closeSubpath();
    p.drawPath(body);
    p.setPen(QPen(QColor(150, 160, 176), 2));
    p.setBrush(Qt::NoBrush);
    // A 2-pixel frame just inside the 96 x 96 picture.
    p.drawRect(1, 1, 94, 94);
    return img;
}

// What a hidden piece shows: a dark counter with a question mark.
QImage HiddenPicture()
{
    QImage img(60, 60, QImage::Format_RGB32);
    img.fill(QColor(70, 76, 86));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 32, 36), 3));
    p.setBrush(QColor(96, 104, 118));
    p.drawRoundedRect(QRectF(4, 4, 52, 52), 6, 6);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(38);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(236, 226, 170));
    // The text rectangle starts 2 pixels higher than the counter, which lifts the question mark
    // slightly above the counter's centre.
    p.drawText(QRectF(4, 2, 52, 54), Qt::AlignCenter, QStringLiteral("?"));
    return img;
}

// A template without a stack symbol: a pale cell crossed out in grey.
QImage UnselectedPicture()
{
    QImage img(120, 120, QImage::Format_RGB32);
    img.fill(QColor(224, 226, 230));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 154, 162), 6));
    p.drawRect(QRectF(6, 6, 108, 108));
    // Red strokes with round caps cross from (30, 30) to (90, 90) and back, inside the grey frame.
    p.setPen(QPen(QColor(170, 60, 60), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(30, 30), QPointF(90, 90));
    p.drawLine(QPointF(90, 30), QPointF(30, 90));
    return img;
}

// Answers whether the picture was written; on failure it names the path on stderr and lets the
// caller go on to the other pictures. The format is given explicitly, not taken from the file
// name.
bool Save(const QImage& img, const QString& path, const char* format)
{
    if (img.save(path, format)) return true;
    std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    return false;
}

}  // namespace

// The sketch tool's custom brush patterns: small two-colour tiles, each a file of "brushes/". The
// black-and-white ones (dots, checks) take an object's pen and brush colours when it is drawn.
std::vector<std::pair<QString, QImage>> BrushPatterns()
{
    // Each row string needs at least 16 characters: '#' becomes the ink colour and any other
    // character the paper, and every pixel of the tile is set.
    const auto tile = [](const char* rows[16], QColor ink, QColor paper) {
        QImage img(16, 16, QImage::Format_RGB888);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) img.setPixelColor(x, y, rows[y][x] == '#' ? ink : paper);
        return img;
    };
    static const char* bricks[16] = {"################", "#.......#.......", "#.......#.......", "#.......#.......",
                                     "#.......#.......", "#.......#.......", "#.......#.......", "#.......#.......",
                                     "################", "....#.......#...", "....#.......#...", "....#.......#...",
                                     "....#.......#...", "....#.......#...", "....#.......#...", "....#.......#..."};
    static const char* dots[16] = {"#.......#.......", "................", "................", "................",
                                   "....#.......#...", "................", "................", "................",
                                   "#.......#.......", "................", "................", "................",
                                   "....#.......#...", "................", "................", "................"};
    static const char* waves[16] = {"................", "##......##......", "..#....#..#....#", "...####....####.",
                                    "................", "................", "................", "................",
                                    "................", "##......##......", "..#....#..#....#", "...####....####.",
                                    "................", "................", "................", "................"};
    static const char* marsh[16] = {"................", "..#.......#.....", "..#..#....#..#..", "#####.#.#####.#.",
                                    "................", "................", "......#.......#.", "...#..#....#..#.",
                                    "..#.#####..#.###", "................", "................", "................",
                                    "................", "................", "................", "................"};
    static const char* checks[16] = {"########........", "########........", "########........", "########........",
                                     "########........", "########........", "########........", "########........",
                                     "........########", "........########", "........########", "........########",
                                     "........########", "........########", "........########", "........########"};
    static const char* scree[16] = {"#...............", "......#.........", "...........#....", "..#.............",
                                    "........#.......", "..............#.", ".....#..........", "#.........#.....",
                                    "...#............", ".........#......", "..............#.", "......#.........",
                                    ".#..........#...", "........#.......", "...#............", "...........#...."};
    // Each name is saved as its own file in the brushes folder; dots and checks use pure black on
    // white.
    return {{QStringLiteral("bricks.bmp"), tile(bricks, QColor(120, 40, 30), QColor(200, 150, 120))},
            {QStringLiteral("dots.bmp"), tile(dots, QColor(0, 0, 0), QColor(255, 255, 255))},
            {QStringLiteral("waves.bmp"), tile(waves, QColor(30, 70, 160), QColor(170, 200, 240))},
            {QStringLiteral("marsh.bmp"), tile(marsh, QColor(40, 100, 50), QColor(160, 190, 140))},
            {QStringLiteral("checks.bmp"), tile(checks, QColor(0, 0, 0), QColor(255, 255, 255))},
            {QStringLiteral("scree.bmp"), tile(scree, QColor(90, 80, 70), QColor(210, 200, 180))}};
}

// The back of a card that has no card set of its own: a framed lattice in deep red.
QImage CardBackPicture()
{
    QImage img(90, 120, QImage::Format_RGB32);
    img.fill(QColor(245, 240, 228));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Two 6-pixel margins (12 in all) show the cream ground around the red card face.
    const QRectF inner(6, 6, 78, 108);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(128, 24, 32));
    p.drawRoundedRect(inner, 5, 5);
    // The lattice is clipped to the face inset by 3, so it stops inside the gold frame drawn
    // later.
    p.setClipRect(inner.adjusted(3, 3, -3, -3));
    p.setPen(QPen(QColor(214, 170, 90), 1.2));
    // Opposite diagonals 10 pixels apart, each crossing 120 pixels in x and y (45 degrees);
    // starting k at -120 lets lines from the left of the card still cross it, so the whole face is
    // covered.
    for (int k = -120; k < 200; k += 10) {
        p.drawLine(QPointF(k, 0), QPointF(k + 120, 120));
        p.drawLine(QPointF(k + 120, 0), QPointF(k, 120));
    }
    // Clipping is switched off so the frame and the diamond, centred at (45, 60), are drawn whole.
    p.setClipping(false);
    p.setPen(QPen(QColor(214, 170, 90), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(inner.adjusted(3, 3, -3, -3), 4, 4);
    p.setBrush(QColor(128, 24, 32));
    p.drawPolygon(QPolygonF({QPointF(45, 42), QPointF(62, 60), QPointF(45, 78), QPointF(28, 60)}));
    return img;
}

// A force pool without a picture of its own: three stacked counters under a pennant.
QImage ForcePoolPicture()
{
    QImage img(60, 60, QImage::Format_RGB32);
    img.fill(QColor(58, 74, 92));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor counter(200, 176, 120), edge(40, 34, 24);
    // The counters are drawn back to front: i = 2 at (20, 16), darkened by a factor of 1.24, then
    // i = 0 at (12, 26), unchanged by darker(100). The front one covers the others.
    for (int i = 2; i >= 0; --i) {
        const QRectF r(12 + i * 4, 26 - i * 5, 28, 22);
        p.setPen(QPen(edge, 1.5));
        p.setBrush(counter.darker(100 + i * 12));
        p.drawRect(r);
    }
    // A unit mark on the top counter.
    p.setPen(QPen(edge, 1.5));
    // The mark spans x 16 to 36 and y 30 to 44, inside the front counter's rectangle from (12, 26)
    // to (40, 48).
    p.drawLine(QPointF(16, 30), QPointF(36, 44));
    p.drawLine(QPointF(36, 30), QPointF(16, 44));
    p.setPen(QPen(QColor(230, 230, 230), 2));
    // The pennant's pole is drawn before the red triangle, which is attached to it at x 48.
    p.drawLine(QPointF(48, 8), QPointF(48, 54));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 50, 40));
    p.drawPolygon(QPolygonF({QPointF(48, 8), QPointF(58, 13), QPointF(48, 18)}));
    return img;
}

// The application object is created before any painting with fonts. The data folder is the first
// argument, or "data" when none is given.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString data = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("data");
    const QString out = data + QStringLiteral("/system");
    // Each output folder is made before its first save.
    QDir().mkpath(out);
    QDir().mkpath(data + QStringLiteral("/icons"));
    // With &= every save still runs after a failure, and the exit code is 1 if any picture could
    // not be written.
    bool ok = true;
    ok &= Save(StartPicture(QStringLiteral("QEL 3"), QStringLiteral("Map and Board Game Editor"), QColor(240, 200, 90)),
               out + QStringLiteral("/mainscrn-1.bmp"), "BMP");
    ok &= Save(StartPicture(QStringLiteral("Jex Plotsmith"), QStringLiteral("Hex Map Builder"), QColor(140, 210, 240)),
               out + QStringLiteral("/mainscrn-2.bmp"), "BMP");
    ok &= Save(PalettePicture(), out + QStringLiteral("/xpal.bmp"), "BMP");
    ok &= Save(HandCursor(), out + QStringLiteral("/hand.png"), "PNG");
    ok &= Save(ZoomCursor(), out + QStringLiteral("/zoom.png"), "PNG");
    ok &= Save(ProgramIcon(48), out + QStringLiteral("/jexPS.ico"), "ICO");
    ok &= Save(Logo(QStringLiteral("Q3"), QColor(240, 200, 90)), out + QStringLiteral("/qel3logo.png"), "PNG");
    ok &= Save(Logo(QStringLiteral("JP"), QColor(140, 210, 240)), out + QStringLiteral("/jexlogo.png"), "PNG");
    ok &= Save(MessagePicture(), data + QStringLiteral("/icons/wyv2s.bmp"), "BMP");
    QDir().mkpath(data + QStringLiteral("/sys images"));
    ok &= Save(BlankUserPicture(), data + QStringLiteral("/sys images/blank user.bmp"), "BMP");
    ok &= Save(HiddenPicture(), data + QStringLiteral("/sys images/hidden.bmp"), "BMP");
    ok &= Save(EmptyPicture(), data + QStringLiteral("/sys images/empty.bmp"), "BMP");
    ok &= Save(UnselectedPicture(), data + QStringLiteral("/sys images/unselected.bmp"), "BMP");
    QDir().mkpath(data + QStringLiteral("/brushes"));
    for (const auto& [name, image] : BrushPatterns()) ok &= Save(image, data + QStringLiteral("/brushes/") + name, "BMP");
    ok &= Save(CardBackPicture(), data + QStringLiteral("/sys images/card back.bmp"), "BMP");
    ok &= Save(ForcePoolPicture(), data + QStringLiteral("/sys images/forcepool.bmp"), "BMP");
    return ok ? 0 : 1;
}
