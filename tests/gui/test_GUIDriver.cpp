/*
 * Tests the part of the GUI driver that needs no window: the pixel buffer, its resizing and the
 * key queue. It goes through ScriptedDriver, which hands blit and resizeBuffer on to the base
 * class and returns the buffer as a frame.
 */
#include "gui/support/ScriptedDriver.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <numeric>

namespace {

using testing::ElementsAre;
using testing::Pair;
using Pixels = std::vector<uint32_t>;

// 1, 2, 3, ...: a copied pixel tells where it came from.
Pixels numberedPixels(size_t count) {
    Pixels pixels(count);
    std::iota(pixels.begin(), pixels.end(), 1);
    return pixels;
}

TEST(GUIDriver, BlitCopiesThePartInsideTheBuffer) {
    const Pixels untouched(6, 0);
    const struct {
        const char* name;
        int x1, y1, x2, y2;
        Pixels expected;
    } cases[] = {
        {"whole", 0, 0, 2, 1, {1, 2, 3, 4, 5, 6}},
        {"inside", 1, 1, 2, 1, {0, 0, 0, 0, 1, 2}},
        {"over the top left", -2, -1, 1, 0, {7, 8, 0, 0, 0, 0}},
        {"over the bottom right", 1, 0, 4, 3, {0, 1, 2, 0, 5, 6}},
        {"over every edge", -1, -1, 3, 2, {7, 8, 9, 12, 13, 14}},
        {"left of it", -3, 0, -1, 1, untouched},
        {"above it", 0, -2, 2, -1, untouched},
        {"right of it", 3, 0, 4, 1, untouched},
        {"below it", 0, 2, 2, 3, untouched},
        {"no columns", 2, 0, 1, 1, untouched},
        {"no rows", 0, 1, 2, 0, untouched},
    };
    // The buffer is 3 by 2. For "over every edge" the source is 5 wide and 4 high; its first row
    // and first column fall outside, so row 0 gets 7, 8, 9 and row 1 gets 12, 13, 14.
    for (const auto& c : cases) {
        test::ScriptedDriver driver;
        driver.init(3, 2);
        // Both corners belong to the rectangle, hence the + 1. "No columns" and "no rows" give a
        // count of 0 and so an empty source that must not be read.
        driver.blit(c.x1, c.y1, c.x2, c.y2, numberedPixels((c.x2 - c.x1 + 1) * (c.y2 - c.y1 + 1)).data());
        EXPECT_EQ(driver.frame().pixels, c.expected) << c.name;
    }
}

TEST(GUIDriver, ResizeKeepsPixelsByIndexAndIgnoresEmptySizes) {
    test::ScriptedDriver driver;
    std::vector<std::pair<int, int>> reported;
    driver.setResizeCallback([&](int width, int height) { reported.emplace_back(width, height); });
    driver.init(3, 2);
    driver.blit(0, 0, 2, 1, numberedPixels(6).data());

    // Pixels keep their index, not their place: 4 began the second row at width 3 and ends it at
    // width 2.
    driver.resize(2, 2);
    driver.resize(0, 5);
    driver.resize(5, -1);
    EXPECT_THAT(driver.frame().pixels, ElementsAre(1, 2, 3, 4));
    driver.resize(5, 1);
    // The buffer grew from four to five pixels, and the new one is 0.
    EXPECT_THAT(driver.frame().pixels, ElementsAre(1, 2, 3, 4, 0));
    EXPECT_THAT(reported, ElementsAre(Pair(2, 2), Pair(5, 1)));
}

TEST(GUIDriver, QueuesKeysOnlyWhileTheyAreWanted) {
    test::LogCapture log;
    test::ScriptedDriver driver;
    driver.pushKeyInput('x');
    driver.setWantKeyInput(true);
    driver.setWantKeyInput(true);
    driver.pushKeyInput('a');
    driver.pushKeyInput('b');
    // Switching off stops new keys but keeps those already queued; 0 then means that the queue is
    // empty.
    driver.setWantKeyInput(false);
    driver.pushKeyInput('y');

    EXPECT_EQ(driver.popKeyPress(), 'a');
    EXPECT_EQ(driver.popKeyPress(), 'b');
    EXPECT_EQ(driver.popKeyPress(), 0);
    // Setting the same value again is not logged.
    EXPECT_THAT(log.lines(), ElementsAre("v: Want key input: 1", "v: Want key input: 0"));
}

} // namespace
