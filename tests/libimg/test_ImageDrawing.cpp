/*
 * Draws shapes on small in-memory images and compares the pixels read back with hand-written
 * expectations. The shape tests go through expectDrawings, which runs a drawing on a transparent
 * canvas and reads it back, either as a picture of characters or as a grid of alpha values.
 * Character grids serve the shapes with hard edges, alpha grids those whose edge pixels are partly
 * covered. Mixing of colours, the disc cache and clipping are checked on the packed pixels
 * instead, with alpha in the top byte.
 */
#include "libimg/Image.h"

#include "libimg/support/Pictures.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <climits>
#include <cmath>

namespace {

using img::Image;
using test::AlphaGrid;
using test::alphasOf;
using test::Picture;
using test::pixelsOf;
using namespace testing;

constexpr uint32_t INK = test::ink('#');
// The anti-aliased shapes must ignore this colour's alpha.
constexpr uint32_t FAINT_RED = 0x01FF0000;

using Draw = std::function<void(Image&)>;

template <typename Grid>
struct Case {
    const char* name;
    Draw draw;
    Grid expected;
};

template <typename Grid>
void expectDrawings(Grid (*read)(const Image&), const std::vector<Case<Grid>>& cases) {
    for (const Case<Grid>& c : cases) {
        // The expected grid sets the canvas size, its row count giving the height and its first
        // row the width, so a grid needs at least one row.
        Image image(static_cast<int>(c.expected.front().size()), static_cast<int>(c.expected.size()), 0);
        c.draw(image);
        EXPECT_EQ(read(image), c.expected) << c.name;
    }
}

TEST(ImageDrawing, BlendsSourceOverAndTruncates) {
    const struct {
        uint32_t back, front, result;
    } cases[] = {
        {0x00ABCDEF, 0x00123456, 0x00000000}, {0xFF102030, 0x00FFFFFF, 0xFF102030},
        {0x40102030, 0xFF0A0B0C, 0xFF0A0B0C}, {0x00FFFFFF, 0x80FF0000, 0x80FF0000},
        {0xFF000000, 0x80FFFFFF, 0xFF808080}, {0xFF646464, 0x40C80A00, 0xFF7D4D4A}, // 125.1, 77.4, 74.9
        {0x800000FF, 0x80FF0000, 0xBFAA0054},                                       // 191.7, 170.2, 0, 84.8
    };
    for (const auto& c : cases) {
        // Pixel 0 is blended singly and pixel 1 through a one-pixel rectangle; pixel 2 must keep
        // the back colour, which shows that neither call spills over.
        Image image(3, 1, c.back);
        image.blendPixel(0, 0, c.front);
        image.fillRectangle(1, 0, 1, 0, c.front);
        EXPECT_THAT(pixelsOf(image), ElementsAre(c.result, c.result, c.back)) << std::hex << c.front;

        Image front(1, 1, c.front);
        // Here the image holds the front colour and the argument is the background laid beneath
        // it, the reverse of blendPixel.
        front.alphaBlend(c.back);
        EXPECT_THAT(pixelsOf(front), ElementsAre(c.result)) << std::hex << c.front;
    }
}

// End points and corners belong to the shape, and corners may come in either order: the fill from
// (2, 1) to (1, 0) covers columns 1 and 2 of rows 0 and 1. The endless line has a difference of
// 2^32 - 1 on both axes, more than an int holds, so it needs wider arithmetic.
TEST(ImageDrawing, LinesAndRectangles) {
    expectDrawings<Picture>(
        test::pictureOf,
        {
            {"point", [](Image& i) { i.drawLine(1, 1, 1, 1, INK); }, {"...", ".#.", "..."}},
            {"shallow", [](Image& i) { i.drawLine(0, 0, 5, 2, INK); }, {"##....", "..##..", "....##"}},
            {"steep, upwards", [](Image& i) { i.drawLine(0, 3, 1, 0, INK); }, {".#", ".#", "#.", "#."}},
            {"leftwards", [](Image& i) { i.drawLine(2, 0, 0, 2, INK); }, {"..#", ".#.", "#.."}},
            {"endless", [](Image& i) { i.drawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INK); }, {"#..", ".#.", "..#"}},
            {"frame", [](Image& i) { i.drawRectangle(3, 2, 0, 0, INK); }, {"####.", "#..#.", "####."}},
            {"fill", [](Image& i) { i.fillRectangle(2, 1, 1, 0, INK); }, {".##.", ".##.", "...."}},
            {"fill beyond", [](Image& i) { i.fillRectangle(1, 1, INT_MAX, 9, INK); }, {"...", ".##", ".##"}},
            {"fill outside", [](Image& i) { i.fillRectangle(2, 0, 5, 1, INK); }, {"..", ".."}},
        });
}

TEST(ImageDrawing, LinesOverwriteInsteadOfBlending) {
    Image image(2, 1, INK);
    image.drawLine(0, 0, 0, 0, FAINT_RED);
    EXPECT_THAT(pixelsOf(image), ElementsAre(FAINT_RED, INK));
}

// A pixel's alpha is the line's share of it, truncated. Halfway along the shallow line, at x = 2,
// y is 0.5, so rows 0 and 1 get 127 each; at x = 1 the shares are 0.75 and 0.25, giving 191 and
// 63. An end on a pixel centre covers half that pixel. With no length both ends blend onto the
// same pixel: 127 + 127 * 128 / 255 = 190. A coordinate that is not a number draws nothing.
TEST(ImageDrawing, AntiAliasedLines) {
    expectDrawings<AlphaGrid>(
        alphasOf,
        {
            {"shallow",
             [](Image& i) { i.drawLineAA(0, 0, 4, 1, FAINT_RED); },
             {{127, 191, 127, 63, 0}, {0, 63, 127, 191, 127}}},
            {"steep, backwards",
             [](Image& i) { i.drawLineAA(1, 2, 0, 0, FAINT_RED); },
             {{127, 0}, {127, 127}, {0, 127}}},
            {"ends between pixels",
             [](Image& i) { i.drawLineAA(0.25f, 0.5f, 2.75f, 0.5f, FAINT_RED); },
             {{31, 127, 127, 95}, {31, 127, 127, 95}}},
            {"above the top row", [](Image& i) { i.drawLineAA(-9, -0.25f, 9, -0.25f, FAINT_RED); }, {{191}, {0}}},
            {"no length: both ends", [](Image& i) { i.drawLineAA(0, 0, 0, 0, FAINT_RED); }, {{190, 0}}},
            {"endless", [](Image& i) { i.drawLineAA(-1e30f, 1, 1e30f, 1, FAINT_RED); }, {{0, 0}, {255, 255}}},
            {"not a number", [](Image& i) { i.drawLineAA(0, 0, NAN, INFINITY, FAINT_RED); }, {{0, 0}}},
        });
}

TEST(ImageDrawing, PlotUsesTheLastLineColour) {
    Image image(1, 1, 0);
    // This line lies wholly outside the 1 x 1 image, yet its colour must still be remembered for
    // plot. The colour's own alpha is replaced by the coverage: 0.5 * 255 gives 0x7F.
    image.drawLineAA(5, 5, 9, 9, FAINT_RED);
    image.plot(0, 0, 0.5f);
    EXPECT_THAT(pixelsOf(image), ElementsAre(0x7FFF0000));
}

TEST(ImageDrawing, RingsAndDiscs) {
    // Coverage is the radius plus a half, less the distance from the centre, limited to 0 to 1.
    // Pixel (1, 0) is 2.236 away from (2, 2), so 2.5 - 2.236 = 0.264 gives 67; pixel (2, 0) is 2
    // away and gets 127. The canvas is one row short, so the disc is also clipped at the bottom.
    const AlphaGrid disc = {
        {0, 67, 127, 67, 0}, {67, 255, 255, 255, 67}, {127, 255, 255, 255, 127}, {67, 255, 255, 255, 67}};
    expectDrawings<AlphaGrid>(alphasOf,
                              {
                                  {"ring",
                                   [](Image& i) { i.drawCircle(2, 2, 2, FAINT_RED); },
                                   {{63, 191, 255, 191, 63},
                                    {191, 63, 0, 63, 191},
                                    {255, 0, 0, 0, 255},
                                    {191, 63, 0, 63, 191},
                                    {63, 191, 255, 191, 63}}},
                                  {"ring with a hole to skip",
                                   [](Image& i) { i.drawCircle(4, 0, 4, FAINT_RED); },
                                   {{255, 0, 0, 0, 0, 0, 0, 0, 255, 0}}},
                                  {"cached disc", [](Image& i) { i.fillCircle(2, 2, 2, FAINT_RED); }, disc},
                                  {"direct disc", [](Image& i) { i.fillCircleCacheImage(2, 2, 2, FAINT_RED); }, disc},
                                  {"no radius", [](Image& i) { i.fillCircle(0, 0, 0, FAINT_RED); }, {{0}}},
                              });
}

TEST(ImageDrawing, CachedDiscsAreToldApartByRadiusAndColour) {
    // Were the key cut to 32 bits, or radius and colour to overlap in it, some of these would share a disc.
    Image image(9, 9, 0);
    // Radius 2 comes round again after 3, so its discs are also asked for once others have been
    // drawn in between.
    for (const int radius : {2, 3, 2}) {
        for (const uint32_t color : {0xFF0000FFu, 0xFF0000FEu}) {
            // Without clearing, the rim of a radius 3 disc would show around the following radius
            // 2 disc.
            image.clear(0);
            image.fillCircle(4, 4, radius, color);
            Image fresh(9, 9, 0);
            fresh.fillCircle(4, 4, radius, color);
            EXPECT_EQ(pixelsOf(image), pixelsOf(fresh));
            // Both images could agree on the same wrong disc, so the solid centre is also held
            // against the colour asked for.
            EXPECT_EQ(test::pixelAt(image, 4, 4), color);
        }
    }
}

// Edges running through pixel centres cover half of those pixels, hence 128 along the sides of the
// box and 64, half of a half, at its corners. The thin shape is one pixel wide, so its two columns
// get half each and none is full. Winding must not change the result.
TEST(ImageDrawing, Quadrilaterals) {
    const AlphaGrid box = {{0, 64, 128, 64, 0}, {0, 128, 255, 128, 0}, {0, 64, 128, 64, 0}, {0, 0, 0, 0, 0}};
    const AlphaGrid thin = {{64, 64, 0}, {128, 128, 0}, {64, 64, 0}};
    expectDrawings<AlphaGrid>(
        alphasOf,
        {
            {"clockwise", [](Image& i) { i.fillRectangle(1, 0, 3, 0, 3, 2, 1, 2, FAINT_RED); }, box},
            {"counter-clockwise", [](Image& i) { i.fillRectangle(1, 0, 1, 2, 3, 2, 3, 0, FAINT_RED); }, box},
            {"thin, clockwise", [](Image& i) { i.fillRectangle(0, 0, 1, 0, 1, 2, 0, 2, FAINT_RED); }, thin},
            {"thin, counter-clockwise", [](Image& i) { i.fillRectangle(0, 0, 0, 2, 1, 2, 1, 0, FAINT_RED); }, thin},
            // Below the edge y = x / 2, which passes the odd columns 0.45 pixels from their centres.
            {"slanted edge",
             [](Image& i) { i.fillRectangle(-10, -5, 10, 5, 10, 20, -10, 20, FAINT_RED); },
             {{128, 64, 0, 0}, {255, 192, 128, 64}, {255, 255, 255, 192}}},
            {"endless",
             [](Image& i) { i.fillRectangle(INT_MIN, 1, INT_MAX, 1, INT_MAX, INT_MAX, INT_MIN, INT_MAX, FAINT_RED); },
             {{0, 0}, {128, 128}, {255, 255}}},
        });
}

TEST(ImageDrawing, QuadrilateralWithEqualCornersOnlyWarns) {
    test::LogCapture log;
    Image image(5, 5, 0);
    // The first and third corners are equal but not neighbours, so comparing only adjacent corners
    // would miss them.
    image.fillRectangle(0, 0, 4, 0, 0, 0, 0, 4, INK);
    EXPECT_THAT(pixelsOf(image), Each(0));
    EXPECT_EQ(log.count("Requested with some identical points, skipping, fix calling code"), 1);
}

TEST(ImageDrawing, ClippingChangesNoVisiblePixel) {
    using Shape = std::function<void(Image&, int, int)>;
    const std::pair<const char*, Shape> shapes[] = {
        {"line", [](Image& i, int x, int y) { i.drawLine(x + 9, y - 4, x - 8, y + 7, INK); }},
        {"smooth line", [](Image& i, int x, int y) { i.drawLineAA(x - 3.f, y - 8.f, x + 3.f, y + 8.f, INK); }},
        {"ring", [](Image& i, int x, int y) { i.drawCircle(x, y, 7, INK); }},
        {"disc", [](Image& i, int x, int y) { i.fillCircle(x, y, 7, INK); }},
        {"quad", [](Image& i, int x, int y) { i.fillRectangle(x - 9, y, x, y - 6, x + 8, y + 1, x + 1, y + 9, INK); }},
        {"copy",
         [](Image& i, int x, int y) {
             i.drawImage(test::imageOf({"abc", "def"}), x, y);
         }},
        {"blend",
         [](Image& i, int x, int y) {
             i.blendImage270(test::imageOf({"abc", "def"}), x, y);
         }},
        {"turn",
         [](Image& i, int x, int y) {
             i.blendImage(test::imageOf({"abc", "def", "ghi"}), x, y, 30);
         }},
        {"text", [](Image& i, int x, int y) { i.drawText("Hi", 9, x, y, INK, 0x80FFFFFF, img::ALIGN_CENTER); }},
    };
    constexpr int WHOLE = 24;
    constexpr int PART = 5;
    for (const auto& [name, draw] : shapes) {
        Image whole(WHOLE, WHOLE, 0);
        draw(whole, WHOLE / 2, WHOLE / 2);
        for (int top = 0; top <= WHOLE - PART; top++) {
            for (int left = 0; left <= WHOLE - PART; left++) {
                Image part(PART, PART, 0);
                // Moving the shape by (-left, -top) puts the same part of it into the small image
                // as the window at (left, top) cuts from the whole one. The loops try all 20 x 20
                // window positions.
                draw(part, WHOLE / 2 - left, WHOLE / 2 - top);
                ASSERT_EQ(pixelsOf(part), pixelsOf(test::windowOf(whole, left, top, PART, PART)))
                    << name << " at " << left << ", " << top;
            }
        }

        // The shapes add or subtract at most 9, so stopping 9 short of the limits keeps the sums
        // in this test from overflowing. Beyond that, the drawing code has to cope with such
        // coordinates and touch nothing.
        for (const int far : {INT_MIN + 9, INT_MAX - 9}) {
            Image untouched(PART, PART, 0);
            draw(untouched, far, 2);
            draw(untouched, 2, far);
            EXPECT_THAT(pixelsOf(untouched), Each(0)) << name;
        }
    }
}

} // namespace
