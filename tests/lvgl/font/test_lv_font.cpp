/*
 * Checks the built-in font's data directly, without a display: its metrics, which characters it
 * has, and whether its symbols fit the line.
 */
#include "lvgl/DisplayTest.h"

namespace test {
namespace {

const lv_font_t& font = lv_font_roboto_20;

TEST(Font, HasItsMetricsAndRepertoire) {
    EXPECT_EQ(font.line_height, 27);
    EXPECT_EQ(font.base_line, 5);
    EXPECT_EQ(font.glyph_count, 865U);

    // These lie mostly at the edges of the covered ranges and the absent ones just beyond, such as
    // 0x17F and 0x180, or 0x3A1 and 0x3A3 around the gap at 0x3A2.
    for (const uint32_t present : {0x20, 0x7E, 0xA0, 0x17F, 0x18F, 0x323, 0x38C, 0x3A1, 0x3A3, 0x3D6, 0x400, 0x486,
                                   0x488, 0x513, 0x1E85, 0x1EA0, 0x1EF9, 0xF001, 0xF8A2}) {
        EXPECT_NE(lv_font_get_glyph(&font, present), nullptr) << std::hex << present;
    }
    for (const uint32_t absent : {0x01, 0x7F, 0x9F, 0x180, 0x38B, 0x3A2, 0x487, 0x514, 0x1EFA, 0xF002, 0xFFFF}) {
        EXPECT_EQ(lv_font_get_glyph(&font, absent), nullptr) << std::hex << absent;
    }
    for (const uint32_t empty : {0x00, 0x02, 0x0D}) {
        const lv_font_glyph_t* glyph = lv_font_get_glyph(&font, empty);
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->adv_w + glyph->box_w, 0);
    }
}

TEST(Font, EverySymbolHasAPictureWithinTheLine) {
    int symbols = 0;
    for (uint32_t index = 0; index < font.glyph_count; ++index) {
        const lv_font_glyph_t& glyph = font.glyphs[index];
        if (glyph.code_point >= 0xF000) {
            ++symbols;
            EXPECT_GT(glyph.box_w * glyph.box_h, 40) << std::hex << glyph.code_point;
            // A line of 27 with the base line at 5 leaves 22 rows above it, so a picture may rise
            // by 22 and reach down by 5.
            EXPECT_LE(glyph.ofs_y, font.line_height - font.base_line) << std::hex << glyph.code_point;
            EXPECT_LE(glyph.box_h - glyph.ofs_y, font.base_line) << std::hex << glyph.code_point;
        }
    }
    // Also keeps the loop from passing without having seen a symbol.
    EXPECT_EQ(symbols, 57);
}

} // namespace
} // namespace test
