/*
 * Checks drawText against an expected image put together by hand from a text stamp and a plain
 * grey box.
 */
#include "libimg/Image.h"

#include "libimg/TTFStamper.h"
#include "libimg/support/Pictures.h"

#include <gmock/gmock.h>

namespace {

using img::Image;

TEST(ImageText, AlignsTheStampOverAnOptionalBox) {
    constexpr int SIZE = 16;
    constexpr int WIDTH = 21; // odd, so that centring has to round
    ASSERT_EQ(Image().getTextWidth("Abc", SIZE), WIDTH);

    img::TTFStamper stamper(img::MAP_FONT);
    stamper.setSize(SIZE);
    stamper.setColor(0x107090);
    stamper.setText("Abc");

    const struct {
        img::Align align;
        uint32_t background;
        // Column where the text must start for an anchor at x = 30: right alignment gives 30 - 21
        // = 9, centring 30 - 10.5 = 19.5, which becomes 19.
        int left;
    } cases[] = {
        {img::ALIGN_LEFT, 0, 30},
        {img::ALIGN_LEFT, 0x80FFFFFF, 30},
        {img::ALIGN_CENTER, 0x80FFFFFF, 19},
        {img::ALIGN_RIGHT, 0x00FFFFFF, 9},
    };
    for (const auto& c : cases) {
        Image expected(60, 24, 0xFF000000);
        if (c.background == 0x80FFFFFF) {
            // Half-transparent white over black is this grey. The box reaches one pixel past the
            // text on either side.
            expected.drawImage(Image(WIDTH + 2, SIZE + 1, 0xFF808080), c.left - 1, 3);
        }
        stamper.applyStamp(expected, c.left, 3);

        Image image(60, 24, 0xFF000000);
        image.drawText("Abc", SIZE, 30, 3, 0xFF107090, c.background, c.align);
        EXPECT_EQ(test::pixelsOf(image), test::pixelsOf(expected)) << c.left;
    }
}

} // namespace
