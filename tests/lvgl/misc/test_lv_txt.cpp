#include "lvgl/DisplayTest.h"

namespace test {
namespace {

TEST(Text, PacksCodePointsAsUtf8) {
    const std::pair<uint32_t, uint32_t> cases[] = {
        {'A', 'A'},         {0x7F, 0x7F},          {0x80, 0x80C2}, {0xE9, 0xA9C3}, {0x7FF, 0xBFDF},
        {0x20AC, 0xAC82E2}, {0x1F600, 0x80989FF0}, {0xD800, 0},    {0x110000, 0}};
    for (const auto& [codePoint, packed] : cases) {
        EXPECT_EQ(lv_txt_unicode_to_encoded(codePoint), packed) << std::hex << codePoint;
    }
}

TEST(Text, MeasuresWithKerningAndSpacing) {
    EXPECT_LT(textWidth("To"), textWidth("T") + textWidth("o"));
    EXPECT_EQ(textWidth("00"), 2 * textWidth("0"));

    lv_point_t size;
    lv_txt_get_size(&size, "#FF0000 000#\n0\n", &lv_font_roboto_20, 2, 3, 0, LV_TXT_FLAG_RECOLOR);
    EXPECT_EQ(size.x, textWidth("000") + 2 * 2);
    EXPECT_EQ(size.y, 3 * LINE_HEIGHT + 2 * 3);
}

TEST(Text, ShowsAPlaceholderForWhatItCannotDraw) {
    const std::pair<const char*, const char*> cases[] = {
        {"a\r", "a"}, // control characters take no room
        {"a\tb", "a b"},
        {"東京", "??"},          // not in the font
        {"Z\xC3...", "Z?..."},   // cut in the middle of a character
        {"\xF0\x9F\x98", "???"}, // cut at the end of the text
        {"\xC0\xAF", "??"},      // overlong
        {"\xED\xA0\x80", "???"}, // surrogate
        {"\xFF\x80\x80\x80", "????"},
    };
    for (const auto& [text, shownAs] : cases) {
        EXPECT_EQ(textWidth(text), textWidth(shownAs)) << shownAs;
    }
}

} // namespace
} // namespace test
