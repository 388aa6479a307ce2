/*
 * Draws short texts with a stamper onto blank images and checks the pixels, the text width and the
 * log. The font directory is a static setting shared by all stampers, so the fixture sets it
 * before each test and overwrites it afterwards. A stamper takes its font by file name and renders
 * its stamp when the text is set; applyStamp then blends that finished stamp into an image. Exact
 * pictures use the built-in font, while tests with font files check widths, colours and blank
 * areas.
 */
#include "libimg/TTFStamper.h"

#include "libimg/support/Pictures.h"
#include "support/LogCapture.h"
#include "support/Snapshot.h"

#include <gmock/gmock.h>

namespace {

using img::Image;
using img::TTFStamper;
using test::pixelsOf;
using namespace testing;

constexpr const char* FALLBACK_LINE = "v: Couldn't load desired font, using fallback font";
constexpr const char* DEJAVU_DIR = "/usr/share/fonts/truetype/dejavu/";

// The image starts fully transparent, so any nonzero pixel found later comes from the stamp.
Image stampOf(const TTFStamper& stamper, int width = 120, int height = 40) {
    Image image(width, height, 0);
    stamper.applyStamp(image, 0, 0);
    return image;
}

class Stamper : public Test {
protected:
    Stamper() { TTFStamper::setFontDirectory(DEJAVU_DIR); }
    ~Stamper() override { TTFStamper::setFontDirectory(""); }

    // At 16 pixels the built-in font falls exactly on the pixel grid.
    static TTFStamper crisp(const std::string& text) {
        // No file of this name exists in the font directory, which forces the built-in font.
        TTFStamper stamper("missing.ttf");
        // Size and colour must come before the text, since they take effect with the next setText.
        stamper.setSize(16);
        stamper.setColor('#');
        stamper.setText(text);
        return stamper;
    }

    test::LogCapture log;
};

TEST_F(Stamper, FallsBackToTheBuiltInFont) {
    const TTFStamper stamper = crisp("Ag");
    // ElementsAre also proves that the fallback is reported once, not again by setSize or setText.
    EXPECT_THAT(log.lines(), ElementsAre(FALLBACK_LINE));
    // The argument plays no part: the width is that of the text already set, two advances of 7
    // pixels.
    EXPECT_EQ(stamper.getTextWidth(""), 14u);
    const test::Picture fromRow4 = {
        "..............", //
        "...##.........", //
        "...##.........", //
        "..#..#...####.", //
        "..#..#..#...#.", //
        "..####..#...#.", //
        ".#....#.#...#.", //
        ".#....#.#...#.", //
        ".#....#..####.", //
        "............#.", //
        "............#.", //
        ".........###..", //
        "..............", //
    };
    // The window shows rows 4 to 16. The A stands on row 12 and the g reaches down to row 15, the
    // last row of a 16 pixel stamp.
    EXPECT_EQ(test::pictureOf(test::windowOf(stampOf(stamper), 0, 4, 14, 13)), fromRow4);
}

TEST_F(Stamper, FallsBackFromFilesThatCannotBeScaled) {
    const test::TempDir fonts;
    TTFStamper::setFontDirectory(fonts.path());
    fonts.write("damaged.ttf", "not a font");
    // A well-formed bitmap font with a single glyph, an A that advances 2 pixels. A width of 7
    // below therefore proves that the built-in font was used.
    fonts.write("bitmap.bdf", "STARTFONT 2.1\nFONT dot\nSIZE 16 75 75\nFONTBOUNDINGBOX 1 1 0 0\nCHARS 1\n"
                              "STARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 2 0\nBBX 1 1 0 0\nBITMAP\n80\n"
                              "ENDCHAR\nENDFONT\n");
    for (const char* name : {"damaged.ttf", "bitmap.bdf"}) {
        TTFStamper stamper(name);
        stamper.setSize(16);
        stamper.setText("A");
        EXPECT_EQ(stamper.getTextWidth(""), 7u) << name;
    }
    EXPECT_EQ(log.count(FALLBACK_LINE), 2);
}

TEST_F(Stamper, RendersAFontFileInGreyAt28PixelsByDefault) {
    TTFStamper stamper("DejaVuSansMono.ttf");
    stamper.setText("HH");
    EXPECT_THAT(log.lines(), IsEmpty());
    // 28 * 1233 / 2048 is 16.86, which becomes a whole advance of 17 pixels per H.
    EXPECT_EQ(stamper.getTextWidth("ignored"), 34u); // 1233 / 2048 em each

    // The descender of 483 / 2048 em puts the baseline below row 21.
    const Image image = stampOf(stamper);
    EXPECT_THAT(pixelsOf(test::windowOf(image, 0, 21, 34, 1)), Contains(0xFF808080));
    EXPECT_THAT(pixelsOf(test::windowOf(image, 0, 22, 120, 18)), Each(0));
    // Because the advance is a whole number of pixels, the second H must repeat the first one
    // exactly.
    EXPECT_EQ(pixelsOf(test::windowOf(image, 0, 0, 17, 28)), pixelsOf(test::windowOf(image, 17, 0, 17, 28)));
}

TEST_F(Stamper, SizeAndColourApplyWithTheNextText) {
    TTFStamper stamper = crisp("Ag");
    const auto small = pixelsOf(stampOf(stamper));

    stamper.setSize(32.9f);
    // The stamp was rendered by the last setText, so a new size alone changes no pixel.
    EXPECT_EQ(pixelsOf(stampOf(stamper)), small);
    // calculateTextWidth measures with the new size at once, while getTextWidth still reports the
    // rendered stamp.
    EXPECT_EQ(stamper.calculateTextWidth(), 28u);
    EXPECT_EQ(stamper.getTextWidth(""), 14u);
    stamper.setText("Ag");
    EXPECT_EQ(stamper.getTextWidth(""), 28u);

    stamper.setSize(16);
    stamper.setText("Ag");
    EXPECT_EQ(pixelsOf(stampOf(stamper)), small);

    stamper.setColor(0xFF0000);
    stamper.setText("Ag");
    // The colour is given without alpha and drawn opaque. No pixel of the old colour may remain.
    EXPECT_THAT(pixelsOf(stampOf(stamper)), AllOf(Contains(0xFFFF0000), Not(Contains(test::ink('#')))));

    stamper.setText("");
    EXPECT_EQ(stamper.getTextWidth(""), 0u);
    EXPECT_THAT(pixelsOf(stampOf(stamper)), Each(0));
}

TEST_F(Stamper, BytesAbove127ShowTheMissingGlyph) {
    TTFStamper stamper("DejaVuSans.ttf");
    // The font has no glyph for this control character, so its stamp serves as the reference for a
    // missing glyph.
    stamper.setText("\x01");
    const auto missing = pixelsOf(stampOf(stamper));
    // Without this check, blank stamps would make the comparisons below pass.
    EXPECT_THAT(missing, Contains(Ne(0u)));
    for (const char* text : {"\x80", "\xE9", "\xFF"}) {
        stamper.setText(text);
        EXPECT_EQ(pixelsOf(stampOf(stamper)), missing);
    }
}

TEST_F(Stamper, OverhangingGlyphsAreCutAtTheStampInsteadOfWrappingAround) {
    // The j starts left of the pen, the f ends beyond its advance, the bar reaches below the descent.
    TTFStamper stamper("DejaVuSerif.ttf");
    stamper.setText("j  ");
    const int width = static_cast<int>(stamper.getTextWidth(""));
    // The last 8 columns belong to the spaces. Ink there would be the left overhang of the j,
    // wrapped to the far end of a row.
    EXPECT_THAT(pixelsOf(test::windowOf(stampOf(stamper), width - 8, 0, 20, 40)), Each(0));
    stamper.setText("  f");
    // The mirror case: the overhang of the f must not appear in the first columns of the next row.
    EXPECT_THAT(pixelsOf(test::windowOf(stampOf(stamper), 0, 0, 8, 40)), Each(0));

    stamper.setText("j|`[Wolf");
    const Image image = stampOf(stamper);
    // The stamp is 28 rows high, so the bar has to end with row 27.
    EXPECT_THAT(pixelsOf(test::windowOf(image, 0, 28, 120, 12)), Each(0));
    test::saveSnapshot("stamper_overhang", image.getPixels(), image.getWidth(), image.getHeight());
}

TEST_F(Stamper, StampsTheCornerOrTheRightEdge) {
    const TTFStamper stamper = crisp("Ag");
    const Image stamp = stampOf(stamper, 14, 16);
    // The stamp is 14 x 16 in an image of 60 x 50. Unrotated, it keeps 5 pixels from the right and
    // bottom: 60 - 14 - 5 = 41 and 50 - 16 - 5 = 29. At 270 degrees its sides swap: 60 - 16 - 5 =
    // 39, centred at (50 - 14) / 2 = 18. An angle of 90 draws nothing.
    const std::pair<int, std::function<void(Image&)>> cases[] = {
        {0, [&](Image& image) { image.blendImage0(stamp, 41, 29); }},
        {270, [&](Image& image) { image.blendImage270(stamp, 39, 18); }},
        {90, [](Image&) {}},
    };
    for (const auto& [angle, drawExpected] : cases) {
        Image expected(60, 50, 0);
        drawExpected(expected);
        Image image(60, 50, 0);
        stamper.applyStamp(image, angle);
        EXPECT_EQ(pixelsOf(image), pixelsOf(expected)) << angle;
    }
}

} // namespace
