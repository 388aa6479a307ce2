/*
 * Checks how images are copied, blended and turned into one another, comparing whole results
 * instead of single calls. Small cases are drawn as text, one character per pixel, so a failure
 * shows the shape that came out; the larger turns are checked pixel by pixel against index
 * arithmetic.
 */
#include "libimg/Image.h"

#include "libimg/support/Pictures.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numeric>

namespace {

using img::Image;
using test::imageOf;
using test::Picture;
using test::pictureOf;

TEST(ImageComposition, PlacesOneImageOnAnother) {
    const Image src = imageOf({"abc", "d.f"});
    const Image arrow = imageOf({".n.", ".o.", "..."});
    // The draw calls place a source on the target at the given position, whereas copyTo takes a
    // window of src: from (1, 1) it yields ".f", and from (-2, -1) src lands at column 2, row 1.
    // Copies write '.' over the background, blends leave '-' there.
    const struct {
        const char* name;
        std::function<void(Image&)> draw;
        Picture expected;
    } cases[] = {
        {"copy overwrites", [&](Image& i) { i.drawImage(src, 1, 1); }, {"----", "-abc", "-d.f"}},
        {"blend keeps", [&](Image& i) { i.blendImage0(src, 1, 1); }, {"----", "-abc", "-d-f"}},
        {"blend 270", [&](Image& i) { i.blendImage270(src, 1, 0); }, {"-cf-", "-b--", "-ad-"}},
        {"turned by 0", [&](Image& i) { i.blendImage(arrow, 1, 0, 0); }, {"--n-", "--o-", "----"}},
        {"turned by 90", [&](Image& i) { i.blendImage(arrow, 1, 0, 90); }, {"----", "--on", "----"}},
        {"turned by no number", [&](Image& i) { i.blendImage(arrow, 1, 0, NAN); }, {"----", "----", "----"}},
        {"empty source", [&](Image& i) { i.drawImage(Image(), 1, 1); }, {"----", "----", "----"}},
        {"window inside", [&](Image& i) { src.copyTo(i, 1, 1); }, {".f--", "----", "----"}},
        {"window around", [&](Image& i) { src.copyTo(i, -2, -1); }, {"----", "--ab", "--d."}},
        {"window outside", [&](Image& i) { src.copyTo(i, 3, 0); }, {"----", "----", "----"}},
    };
    for (const auto& c : cases) {
        // A fresh 4x3 background for each case keeps earlier drawing out of the result.
        Image image(4, 3, test::ink('-'));
        c.draw(image);
        EXPECT_EQ(pictureOf(image), c.expected) << c.name;
    }
}

TEST(ImageComposition, BlendingComposesTranslucentPixelsAndSkipsTransparentOnes) {
    Image src(2, 1, 0x80FFFFFF);
    // This relies on drawPixel storing the value as it is, even with zero alpha.
    src.drawPixel(1, 0, 0x00FFFFFF);
    Image image(2, 1, 0xFF000000);
    image.drawPixel(1, 0, 0x00123456);
    image.blendImage0(src, 0, 0);
    // White at alpha 0x80 over opaque black gives 255 * 128 / 255 = 128, or 0x80, per channel. The
    // second pixel must keep even the colour bits under its zero alpha.
    EXPECT_THAT(test::pixelsOf(image), testing::ElementsAre(0xFF808080, 0x00123456));
}

TEST(ImageComposition, RotatesTheCentreIntoTheTarget) {
    const Image src = imageOf({"abcd", "efgh", "ijkl", "mnop"});
    const std::pair<int, Picture> cases[] = {
        {0, {"efgh", "ijkl"}},
        {90, {"njfb", "okgc"}},
        {180, {"lkji", "hgfe"}},
        {270, {"cgko", "bfjn"}},
        {0, {"bc", "fg", "jk", "no"}},
        {180, {"on", "kj", "gf", "cb"}},
        {45, {"..", ".."}},
        {0, {"......", "......"}}, // wider than the source
        {0, {"efgh.", "ijkl."}},
        {0, {"..", "bc", "fg", "jk", "no", ".."}},
        {90, {".njfb.", ".okgc."}},
        {180, {".lkji.", ".hgfe."}},
        {270, {"..", "hl", "gk", "fj", "ei", ".."}},
    };
    for (const auto& [angle, expected] : cases) {
        // The expected picture only supplies the target's size here. Clearing to '-' then proves
        // that rotate writes every pixel, since margins and the 45 degree case must come out as
        // '.'.
        Image target = imageOf(expected);
        target.clear(test::ink('-'));
        src.rotate(target, angle);
        EXPECT_EQ(pictureOf(target), expected) << angle;
    }
}

TEST(ImageComposition, QuarterTurnsHoldAcrossStripsAndOddSizes) {
    for (const int side : {150, 151}) {
        Image src(side, side, 0);
        // Numbering from 1 makes each source pixel unique and distinct from the zero fill of the
        // targets.
        std::iota(src.getPixels(), src.getPixels() + side * side, 1);
        for (const auto& [w, h] : {std::pair(side, 71), std::pair(129, side)}) {
            Image clockwise(w, h, 0);
            Image counterClockwise(w, h, 0);
            src.rotate(clockwise, 90);
            src.rotate(counterClockwise, 270);
            for (int y = 0; y < h; y++) {
                for (int x = 0; x < w; x++) {
                    // Each half is rounded down separately: side 150 and h 71 start at 75 - 35 =
                    // 40, while (150 - 71) / 2 would give 39.
                    const int a = side / 2 - h / 2 + y;
                    const int b = side / 2 - w / 2 + x;
                    ASSERT_EQ(test::pixelAt(clockwise, x, y), test::pixelAt(src, a, side - 1 - b));
                    ASSERT_EQ(test::pixelAt(counterClockwise, x, y), test::pixelAt(src, side - 1 - a, b));
                }
            }
        }
    }
}

} // namespace
