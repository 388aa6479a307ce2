/*
 * Compares labels drawn through the cache with those of Image::drawText, then uses the render
 * count to show when a label is reused, rendered again or dropped.
 */
#include "libimg/LabelCache.h"

#include "libimg/support/Pictures.h"

#include <gmock/gmock.h>

namespace {

using img::Image;
using test::pixelsOf;

TEST(LabelCache, WritesAsDrawTextDoes) {
    img::LabelCache labels;
    const struct {
        const char* text;
        int size;
        uint32_t color, background;
        img::Align align;
    } cases[] = {
        {"EDDH", 14, 0xFF107090, 0x80FFFFFF, img::ALIGN_CENTER},
        {"EDDH", 12, 0xFF107090, 0, img::ALIGN_LEFT},
        {"113.10", 10, 0xFF3030FF, 0xFFFFFFFF, img::ALIGN_RIGHT},
        {"", 10, 0xFF3030FF, 0xFFFFFFFF, img::ALIGN_CENTER},
    };
    for (const auto& c : cases) {
        // On the 80 pixel wide image these positions put the label inside, across or beyond the
        // left edge, and near the right edge, so clipping must match too.
        for (const int x : {30, -20, 75}) {
            Image expected(80, 24, 0xFFC0D0B0);
            expected.drawText(c.text, c.size, x, 4, c.color, c.background, c.align);
            Image image(80, 24, 0xFFC0D0B0);
            labels.drawText(image, c.text, c.size, x, 4, c.color, c.background, c.align);
            // Comparing inside EXPECT_TRUE keeps a failure from printing both lists of 1920
            // pixels.
            EXPECT_TRUE(pixelsOf(image) == pixelsOf(expected)) << c.text << " " << c.size << " at " << x;
            EXPECT_EQ(labels.getTextWidth(c.text, c.size, c.color), Image().getTextWidth(c.text, c.size));
        }
    }
}

TEST(LabelCache, RendersEachTextSizeAndColourOnce) {
    img::LabelCache labels;
    Image image(60, 20, 0);
    const auto draw = [&](const char* text, int size, uint32_t color) {
        labels.drawText(image, text, size, 0, 0, color, 0, img::ALIGN_LEFT);
    };
    draw("ABC", 10, 0xFF000000);
    // Measuring shares the rendered label with drawing, which is why the width request takes a
    // colour as well.
    labels.getTextWidth("ABC", 10, 0xFF000000);
    // The alpha byte does not shape the text.
    draw("ABC", 10, 0x00000000);
    EXPECT_EQ(labels.getRenderCount(), 1u);

    // Each of these three differs from the first label in one part only, size, colour or text, so
    // the count rises from 1 to 4.
    draw("ABC", 12, 0xFF000000);
    draw("ABC", 10, 0xFF000001);
    draw("ABD", 10, 0xFF000000);
    EXPECT_EQ(labels.getRenderCount(), 4u);
    draw("ABC", 12, 0xFF000000);
    EXPECT_EQ(labels.getRenderCount(), 4u);
}

TEST(LabelCache, KeepsTheLabelsInUseAndDropsTheRest) {
    img::LabelCache labels(2);
    Image image(60, 20, 0);
    const auto draw = [&](const std::string& text) {
        labels.drawText(image, text, 10, 0, 0, 0xFF000000, 0, img::ALIGN_LEFT);
        return labels.getRenderCount();
    };
    draw("A");
    draw("B");
    // The turnover: A and B become older, C starts the new ones; A moves up again.
    EXPECT_EQ(draw("C"), 3u);
    EXPECT_EQ(draw("A"), 3u);
    // At the next turnover C and A are kept, B is gone.
    EXPECT_EQ(draw("D"), 4u);
    EXPECT_EQ(draw("C"), 4u);
    EXPECT_EQ(draw("B"), 5u);

    // Clearing drops the labels but does not reset the count, which goes on from 5 to 6.
    labels.clear();
    EXPECT_EQ(draw("B"), 6u);
}

} // namespace
