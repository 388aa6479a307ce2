/*
 * Compares screen pixels with the image a pixmap was given, for later changes and for new sizes.
 */
#include "gui/GuiTest.h"
#include "gui/widgets/PixMap.h"
#include "libimg/Image.h"

namespace {

using namespace orvix;
using testing::FieldsAre;

constexpr uint32_t RED = 0xFFC00000;
constexpr uint32_t BLUE = 0xFF0000C0;

class PixMapTest : public test::GuiTest {
protected:
    // Declared before pixMap and so released after it, since the pixmap goes on reading the
    // image's pixels after draw.
    std::shared_ptr<img::Image> image = gui.make<img::Image>(40, 30, RED);
    std::shared_ptr<PixMap> pixMap = gui.make<PixMap>(gui.screen());
};

TEST_F(PixMapTest, ShowsTheImagesPixelsInPlace) {
    const uint32_t background = gui.pixel({100, 100});
    EXPECT_EQ(gui.pixel({0, 0}), background);
    gui.run([&] { pixMap->draw(*image); });
    EXPECT_EQ(gui.pixel({39, 29}), RED);

    gui.run([&] {
        // Drawn into the image after it was handed over: invalidate alone must bring the change to
        // the screen. The second pixel has zero alpha, so the background shows there.
        image->drawPixel(39, 29, BLUE);
        image->drawPixel(0, 0, 0x00FFFFFF);
        pixMap->invalidate();
    });
    EXPECT_EQ(gui.pixel({39, 29}), BLUE);
    EXPECT_EQ(gui.pixel({0, 0}), background);
}

TEST_F(PixMapTest, TakesEachNewSizeUpToTheWidestWindow) {
    gui.resize(3840, 40);
    // Grows to the full window width, then shrinks to one column. The blue pixel in the last
    // corner would move or vanish if the old row length were kept.
    for (const int width : {2047, 3840, 1}) {
        gui.run([&] {
            image->resize(width, 20, RED);
            image->drawPixel(width - 1, 19, BLUE);
            pixMap->draw(*image);
        });
        EXPECT_THAT(gui.areaOf(*pixMap), FieldsAre(0, 0, width, 20));
        EXPECT_EQ(gui.pixel({width - 1, 18}), RED);
        EXPECT_EQ(gui.pixel({width - 1, 19}), BLUE);
    }
}

} // namespace
