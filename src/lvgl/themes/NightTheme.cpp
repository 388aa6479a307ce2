/*
 * Builds a complete theme from one hue and a font. The constructor derives a palette from the hue
 * and a bare base style; build then runs one step per group of widgets, each filling its own part
 * of the result. Styles are composed by chaining copies of a Look, where a later call overrides
 * what an earlier one set. The finished theme holds its styles by value but refers to the font by
 * pointer, so the font must outlive it.
 */
#include "lvgl/themes/NightTheme.h"

#include "lvgl/widgets/lv_btn.h"

namespace lvgl {

namespace {

constexpr int RADIUS = 6;
constexpr int SMALL_RADIUS = 4;

// Letters sit this far below the middle of their line, so boxes around text are padded less above than below.
constexpr int TEXT_SAG = 1;

// A style under construction; every step returns a changed copy.
struct Look {
    lv_style_t style;

    // Implicit, so that a finished chain can be assigned straight to a theme's field or listed in
    // a button's styles.
    operator lv_style_t() const { return style; }

    Look fill(lv_color_t color) const { return gradient(color, color); }

    // Also makes the body opaque, so an opacity of its own has to be set after the filling.
    Look gradient(lv_color_t top, lv_color_t bottom) const {
        Look look = *this;
        look.style.body.main_color = top;
        look.style.body.grad_color = bottom;
        look.style.body.opa = LV_OPA_COVER;
        return look;
    }

    Look border(lv_color_t color, int width = 1, lv_border_part_t part = LV_BORDER_FULL) const {
        Look look = *this;
        look.style.body.border = {color, width, part, LV_OPA_COVER};
        return look;
    }

    Look rounded(int radius) const {
        Look look = *this;
        look.style.body.radius = radius;
        return look;
    }

    Look pad(int horizontal, int vertical, int inner = 0) const {
        Look look = *this;
        look.style.body.padding = {vertical, vertical, horizontal, horizontal, inner};
        return look;
    }

    // Moves the sag from top to bottom without changing the total: a vertical padding of 6 becomes
    // 5 above and 7 below.
    Look padText(int horizontal, int vertical, int inner = 0) const {
        Look look = *this;
        look.style.body.padding = {vertical - TEXT_SAG, vertical + TEXT_SAG, horizontal, horizontal, inner};
        return look;
    }

    // Colours icons along with the text, so a separate icon colour must be chained after this
    // call, or it is lost.
    Look ink(lv_color_t color) const {
        Look look = *this;
        look.style.text.color = color;
        return look.icons(color);
    }

    Look icons(lv_color_t color) const {
        Look look = *this;
        look.style.image.color = color;
        return look;
    }
};

class NightTheme {
public:
    // The body runs after all member initialisers, so the palette is ready when the base style
    // takes its text colour. The styling steps start from this base and inherit its font.
    NightTheme(uint16_t hue, const lv_font_t& font) : hue(hue) {
        clear.style.text.font = &font;
        clear.style.image.opa = LV_OPA_COVER;
        clear = clear.ink(text);
    }

    lv_theme_t build() const {
        lv_theme_t theme{};
        styleSurfaces(theme.style);
        styleButtons(theme.style);
        styleLists(theme.style);
        styleTextInput(theme.style);
        styleNavigation(theme.style);
        styleValueInput(theme.style);
        return theme;
    }

private:
    using Styles = lv_theme_t::Styles;

    // With hue 210, a saturation of 80 and a value of 78 give 0x2877C7.
    lv_color_t shade(uint8_t saturation, uint8_t value) const { return lv_color_hsv_to_rgb(hue, saturation, value); }

    // The five states of something that lights up in the accent colour.
    lv_btn_styles_t states(const Look& released) const {
        // The array is indexed by lv_btn_state_t, so the order is fixed: released, pressed,
        // toggled, toggled and pressed, inactive. The two toggled looks are the same here, and an
        // inactive button differs from a released one only in its ink.
        const Look lit = released.ink(LV_COLOR_WHITE);
        return {released, lit.fill(accentDark), lit.fill(accent), lit.fill(accent), released.ink(disabled)};
    }

    void styleSurfaces(Styles& styles) const {
        styles.bg = clear.fill(background);
        styles.transp = clear;
        styles.cont = clear.fill(background).border(hairline, 1, LV_BORDER_BOTTOM).pad(16, 16, 16);
        styles.popup = clear.fill(surface).border(outline).rounded(10).pad(16, 14, 12);
        styles.page.bg = well().pad(3, 3);
        styles.page.scrl = clear.pad(8, 8, 8);
        styles.page.sb = clear.fill(muted).rounded(LV_RADIUS_CIRCLE).pad(2, 3, 6);
        // Must follow the assignment above, because filling resets the opacity to full cover.
        styles.page.sb.body.opa = 150;
    }

    // The pressed border must stand out by itself: icon buttons keep it and drop the filling.
    void styleButtons(Styles& styles) const {
        const Look button = raisedBox().padText(16, 6, 2);
        const Look lit = button.ink(LV_COLOR_WHITE);
        // Both pressed looks get the light border, two pixels wide. The inactive one replaces the
        // gradient with a flat filling.
        styles.btn = {button, lit.fill(accentDark).border(accentLight, 2), lit.fill(accent).border(accent),
                      lit.fill(accent).border(accentLight, 2), button.fill(surface).border(hairline).ink(disabled)};
    }

    void styleLists(Styles& styles) const {
        styles.list.bg = well().pad(3, 3);
        styles.list.popup = well().fill(surface).border(accent).pad(3, 3);
        // The light icons survive only in the released look, since states() inks text and icons
        // together for the others.
        styles.list.btn = states(
            clear.border(hairline, 1, LV_BORDER_BOTTOM).rounded(SMALL_RADIUS).padText(10, 5, 8).icons(accentLight));
    }

    void styleTextInput(Styles& styles) const {
        styles.ta.bg = well().border(outline).pad(1, 1);
        styles.ta.scrl = clear.padText(8, 5);
        styles.ta.cursor = clear.fill(accentLight);

        // Function keys are derived from the same key, so they share its corners and padding and
        // differ only in their filling.
        const Look key = clear.fill(raised).rounded(RADIUS).padText(2, 1);
        // The inner padding becomes the gap between the keys of a matrix.
        styles.btnm.bg = clear.pad(0, 0, 8);
        styles.btnm.btn = states(key);
        styles.kb.bg = clear.fill(sunken).border(hairline, 1, LV_BORDER_TOP).pad(8, 5, 5);
        styles.kb.function_key = key.fill(surface);
    }

    void styleNavigation(Styles& styles) const {
        const Look tab = clear.padText(6, 1);
        const Look activeTab = tab.ink(LV_COLOR_WHITE);
        styles.tabview.btn_bg = clear.fill(sunken).pad(5, 0, 2);
        // The selected tab is filled with the screen's background colour, which sets it off from
        // the darker strip behind the tabs.
        styles.tabview.btn = {tab.ink(muted), activeTab.fill(raised), activeTab.fill(background),
                              activeTab.fill(raised), tab.ink(disabled)};
        styles.tabview.indic = clear.fill(accentLight);
        styles.tabview.page = clear.pad(5, 0);

        styles.win.header = clear.fill(surface).rounded(RADIUS).pad(2, 2, 2);
        styles.win.content = clear.pad(8, 8, 8);
        styles.win.btn = states(clear.rounded(SMALL_RADIUS).padText(0, 1));
    }

    void styleValueInput(Styles& styles) const {
        const Look box = clear.fill(sunken).border(muted, 2).rounded(SMALL_RADIUS).ink(LV_COLOR_WHITE);
        styles.cb.bg = clear.padText(8, 4, 8);
        // Every box has a border two pixels wide except the toggled one, whose border has the
        // colour of its filling and is one pixel wide.
        styles.cb.box = {box, box.fill(accentDark).border(accentLight, 2), box.fill(accent).border(accent),
                         box.fill(accentDark).border(accentLight, 2), box.border(disabled, 2).ink(disabled)};

        styles.ddlist = states(raisedBox().padText(13, 6, 12));

        const Look pill = clear.rounded(LV_RADIUS_CIRCLE);
        styles.bar.bg = pill.fill(outline);
        styles.bar.indic = pill.fill(accentLight);
        styles.bar.knob = pill.fill(text);
        styles.bar.knob_pr = pill.fill(LV_COLOR_WHITE).border(accentLight, 3);
    }

    // Callers chain further steps to replace single properties: a new border keeps the filling and
    // the corners.
    Look well() const { return clear.fill(sunken).border(hairline).rounded(RADIUS); }
    Look raisedBox() const { return clear.gradient(shade(28, 31), raised).border(outline).rounded(RADIUS); }

    // Has to stay the first member: members are initialised in the order of declaration, and every
    // shade below reads the hue.
    const uint16_t hue;
    const lv_color_t sunken = shade(36, 9);
    const lv_color_t background = shade(32, 13);
    const lv_color_t surface = shade(30, 20);
    const lv_color_t hairline = shade(28, 24);
    const lv_color_t raised = shade(28, 28);
    const lv_color_t outline = shade(26, 39);
    const lv_color_t disabled = shade(14, 48);
    const lv_color_t muted = shade(14, 72);
    const lv_color_t text = shade(4, 94);
    const lv_color_t accentDark = shade(80, 58);
    const lv_color_t accent = shade(80, 78);
    const lv_color_t accentLight = shade(60, 100);
    Look clear{}; // no filling, border or padding
};

} // namespace

lv_theme_t makeNightTheme(uint16_t hue, const lv_font_t& font) {
    return NightTheme(hue, font).build();
}

} // namespace lvgl
