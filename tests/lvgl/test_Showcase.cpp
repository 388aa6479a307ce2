// Whole screens, built the way the tablet builds them. Each leaves a snapshot for a person to look at.
#include "lvgl/DisplayTest.h"

#include <cmath>

namespace test {
namespace {

constexpr int HEADER_HEIGHT = 30;

// Provides the frame that the screens share, a header bar with the app area below it, and helpers
// for the widgets that recur. The styles are members because widgets are given their addresses, so
// they have to stay in place while a test uses them.
class Showcase : public DisplayTest {
protected:
    Showcase() {
        symbolReleased.body.opa = symbolPressed.body.opa = LV_OPA_TRANSP;
        // Copied before the borders change below, so icon buttons keep the theme's border while
        // symbol buttons lose it, except for lines at the left and right when pressed.
        iconReleased = symbolReleased;
        iconPressed = symbolPressed;
        symbolReleased.body.border.part = LV_BORDER_NONE;
        symbolPressed.body.border.part = LV_BORDER_LEFT | LV_BORDER_RIGHT;
        // Without padding, a position of (0, 0) in a window is the very corner of its content.
        windowContent.body.padding = {};

        lv_obj_t* header = placed(lv_cont_create(lv_scr_act(), nullptr), 0, 0, WIDTH, HEADER_HEIGHT);
        settings = symbolButton(header, LV_SYMBOL_SETTINGS);
        // The header's items hang on each other: the frame rate is placed to the right of the
        // settings button, which sits 10 pixels from the left edge.
        keepAligned(settings, nullptr, LV_ALIGN_IN_LEFT_MID, 10);
        keepAligned(makeLabel(header, "60 FPS"), settings, LV_ALIGN_OUT_RIGHT_MID);
        keepAligned(symbolButton(header, LV_SYMBOL_HOME), nullptr, LV_ALIGN_CENTER);
        keepAligned(makeLabel(header, "09:41"), nullptr, LV_ALIGN_IN_RIGHT_MID, -10);
        // Takes the height that the header leaves over.
        app = placed(lv_cont_create(lv_scr_act(), nullptr), 0, HEADER_HEIGHT, WIDTH, HEIGHT - HEADER_HEIGHT);
    }

    void checkAndSave(const std::string& name) {
        // Saved before the check, so the picture is there to look at even when the comparison
        // fails.
        snapshot(name);
        EXPECT_TRUE(isFrameUpToDate()) << name;
    }

    lv_obj_t* symbolButton(lv_obj_t* parent, const char* symbol) {
        lv_obj_t* button = lv_btn_create(parent, nullptr);
        // The button wraps itself around its symbol, so no size is set.
        lv_cont_set_fit(button, LV_FIT_TIGHT);
        lv_btn_set_style(button, LV_BTN_STYLE_REL, &symbolReleased);
        lv_btn_set_style(button, LV_BTN_STYLE_PR, &symbolPressed);
        lv_img_set_src(lv_img_create(button, nullptr), symbol);
        return button;
    }

    lv_obj_t* iconButton(const char* caption) {
        lv_obj_t* button = lv_btn_create(app, nullptr);
        lv_btn_set_style(button, LV_BTN_STYLE_REL, &iconReleased);
        lv_btn_set_style(button, LV_BTN_STYLE_PR, &iconPressed);
        lv_img_set_src(lv_img_create(button, nullptr), &icon);
        makeLabel(button, caption);
        // The height follows the icon and the caption, while the width is left free to be fixed at
        // 100, enough for the icon's 80.
        lv_cont_set_fit2(button, LV_FIT_NONE, LV_FIT_TIGHT);
        lv_obj_set_width(button, 100);
        return button;
    }

    lv_obj_t* window(lv_obj_t* parent, const char* title, const std::vector<const char*>& symbols) {
        lv_obj_t* win = lv_win_create(parent, nullptr);
        lv_win_set_title(win, title);
        lv_win_set_style(win, LV_WIN_STYLE_CONTENT, &windowContent);
        // Being 10 narrower than the parent and centred, the window leaves 5 pixels on either
        // side.
        lv_obj_set_size(win, lv_obj_get_width(parent) - 10, lv_obj_get_height(parent));
        keepAligned(win, nullptr, LV_ALIGN_CENTER);
        for (const char* symbol : symbols) {
            lv_win_add_btn(win, symbol);
        }
        return win;
    }

    static lv_obj_t* checkbox(lv_obj_t* parent, const char* text, bool checked) {
        lv_obj_t* box = lv_cb_create(parent, nullptr);
        lv_cb_set_text(box, text);
        lv_cb_set_checked(box, checked);
        return box;
    }

    // A disc with a soft edge.
    static std::vector<uint32_t> makeIconPixels() {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < ICON_SIDE; ++y) {
            for (int x = 0; x < ICON_SIDE; ++x) {
                // The centre at 39.5 lies in the middle of columns 0 to 79. Up to a distance of 35
                // the disc is opaque, at 36 it is gone, and at 35.5 the value is 0.5, which
                // becomes an alpha of 127.
                const double inside = std::clamp(36 - std::hypot(x - 39.5, y - 39.5), 0.0, 1.0);
                // The hue runs diagonally from 0 to 158. The mask drops the colour's own alpha to
                // make room for the one computed above.
                const uint32_t rgb = lv_color_hsv_to_rgb(x + y, 70, 95).full & 0xFFFFFF;
                pixels.push_back(static_cast<uint32_t>(inside * 255) << 24 | rgb);
            }
        }
        return pixels;
    }

    static constexpr int ICON_SIDE = 80;
    // Declared ahead of icon, because members are initialized in this order and icon is made from
    // these pixels.
    const std::vector<uint32_t> iconPixels = makeIconPixels();
    const lv_img_dsc_t icon = describe(iconPixels, ICON_SIDE, ICON_SIDE);
    // Copies, so that the constructor's changes do not touch the styles that other widgets use.
    lv_style_t symbolReleased = styles().btn[LV_BTN_STATE_REL];
    lv_style_t symbolPressed = styles().btn[LV_BTN_STATE_PR];
    lv_style_t iconReleased{};
    lv_style_t iconPressed{};
    lv_style_t windowContent = styles().win.content;
    lv_obj_t* settings = nullptr;
    lv_obj_t* app = nullptr;
};

TEST_F(Showcase, LauncherUnderTheSettingsPopUp) {
    lv_cont_set_layout(app, LV_LAYOUT_GRID);
    for (const char* caption : {"Charts", "Airports", "Routes", "Maps", "Aircraft", "Notes", "Providers", "About"}) {
        EXPECT_TRUE(liesWithin(iconButton(caption), app)) << caption;
    }
    // The second child is Airports, which the snapshot shows pressed. It is released again before
    // the pop-up opens.
    pressAt(centerOf(coordsOf(childrenOf(app)[1])));
    checkAndSave("launcher");
    release();

    lv_obj_t* popUp = placed(lv_cont_create(lv_layer_top(), nullptr), 0, 0, WIDTH / 2, HEADER_HEIGHT / 2);
    // The alignment is kept, so the pop-up stays in the middle while it grows with the content
    // added below.
    keepAligned(popUp, nullptr, LV_ALIGN_CENTER);
    // From here on the children decide the size, and the one given at creation no longer counts.
    lv_cont_set_fit(popUp, LV_FIT_TIGHT);
    lv_obj_t* brightness = makeLabel(popUp, "Brightness");
    keepAligned(brightness, nullptr, LV_ALIGN_IN_LEFT_MID, 10);
    lv_obj_t* slider = lv_slider_create(popUp, nullptr);
    lv_slider_set_knob_in(slider, true);
    lv_slider_set_value(slider, 70, LV_ANIM_OFF);
    // The first row is a chain: the slider follows the label and the checkbox follows the slider.
    keepAligned(slider, brightness, LV_ALIGN_OUT_RIGHT_MID, 10);
    keepAligned(checkbox(popUp, "Show FPS", true), slider, LV_ALIGN_OUT_RIGHT_MID);
    lv_obj_t* media = makeLabel(popUp, "Ext. Media");
    // Hung below the first label, this starts the second row. The player buttons line up with the
    // slider instead, and the Close button hangs below this label.
    keepAligned(media, brightness, LV_ALIGN_OUT_BOTTOM_LEFT, 0, 10);
    lv_obj_t* previous = symbolButton(popUp, LV_SYMBOL_PREV);
    keepAligned(previous, slider, LV_ALIGN_OUT_BOTTOM_LEFT);
    lv_obj_t* pause = symbolButton(popUp, LV_SYMBOL_PAUSE);
    keepAligned(pause, previous, LV_ALIGN_OUT_RIGHT_MID);
    keepAligned(symbolButton(popUp, LV_SYMBOL_NEXT), pause, LV_ALIGN_OUT_RIGHT_MID);
    keepAligned(makeButton(popUp, "Close Orvix"), media, LV_ALIGN_OUT_BOTTOM_LEFT, 0, 10);
    // The settings button lies in the header, outside the pop-up, and is held down for the
    // snapshot.
    pressAt(centerOf(coordsOf(settings)));
    checkAndSave("settings");

    const lv_area_t popUpArea = coordsOf(popUp);
    // The pop-up belongs to the top layer, where it could cover the header, so it is checked
    // against the app area.
    EXPECT_TRUE(liesWithin(popUp, app));
    // Halving an odd size can shift the centre by one pixel.
    EXPECT_NEAR(centerOf(popUpArea).x, WIDTH / 2, 1);
    EXPECT_NEAR(centerOf(popUpArea).y, HEIGHT / 2, 1);
    // Proves that the tight fit has taken in all the rows.
    for (const lv_obj_t* child : childrenOf(popUp)) {
        EXPECT_TRUE(liesWithin(child, popUp));
    }
}

TEST_F(Showcase, FileListInATab) {
    lv_obj_t* tabs = lv_tabview_create(app, nullptr);
    // The window is sized from the tab's page, so it needs the page first. The other two tabs stay
    // empty.
    lv_obj_t* win = window(lv_tabview_add_tab(tabs, "Files"), "Files", {LV_SYMBOL_CLOSE, LV_SYMBOL_DOWN, LV_SYMBOL_UP});
    lv_tabview_add_tab(tabs, "approach-...");
    lv_tabview_add_tab(tabs, "EDDF.pdf");

    lv_obj_t* list = lv_list_create(win, nullptr);
    // Measured from the window's content rather than the window, whose height includes its title
    // bar.
    lv_obj_set_size(list, lv_win_get_width(win) - 5, lv_obj_get_height(lv_win_get_content(win)) - 6);
    keepAligned(list, nullptr, LV_ALIGN_CENTER);
    lv_list_add_btn(list, LV_SYMBOL_LEFT, "Up one directory");
    // Accented Latin, Greek, Cyrillic and Vietnamese letters in one entry need several ranges of
    // the font.
    lv_list_add_btn(list, LV_SYMBOL_DIRECTORY, "Zürich, Αθήνα, Москва, Hà Nội");
    // Pairs such as AV and Tw show the kerning. This entry is also the one held down in the
    // snapshot.
    lv_obj_t* entry = lv_list_add_btn(list, LV_SYMBOL_FILE, "AVATAR Two WAYPOINT Tower.pdf");
    // The temporary string lives until the call has returned, as the label needs it no longer than
    // that.
    lv_list_add_btn(list, LV_SYMBOL_FILE, (std::string(70, 'W') + ".pdf").c_str());
    for (int i = 0; i < 20; ++i) {
        lv_list_add_btn(list, nullptr, ("10-" + std::to_string(i) + ": ILS or LOC Rwy 25L").c_str());
    }
    pressAt(centerOf(coordsOf(entry)));
    checkAndSave("list");
}

TEST_F(Showcase, SearchWithKeyboard) {
    lv_obj_t* page = lv_tabview_add_tab(lv_tabview_create(app, nullptr), "Search");
    lv_obj_t* win = window(page, "Search", {LV_SYMBOL_CLOSE});
    lv_obj_t* field = lv_ta_create(win, nullptr);
    lv_obj_set_height(field, 30);
    lv_obj_t* hint = makeLabel(win, "Enter a keyword or ICAO code");
    // The field above is 30 high, which leaves a gap of 5.
    lv_obj_set_pos(hint, 0, 35);
    lv_obj_t* keyboard = lv_kb_create(win, nullptr);
    // Ties the keyboard to the field, so the keys clicked below type into it.
    lv_kb_set_ta(keyboard, field);
    for (const char* key : {"f", "r", "a", "g"}) {
        clickKey(keyboard, key);
    }

    // A child of the page, created after the window, and so drawn above it. It is aligned to the
    // hint although that has a different parent.
    lv_obj_t* results = lv_ddlist_create(page, nullptr);
    lv_ddlist_set_options(results, "EDDF - Frankfurt am Main\nEDFH - Frankfurt Hahn\nKSFO - San Francisco Intl");
    keepAligned(results, hint, LV_ALIGN_OUT_BOTTOM_LEFT);
    keepAligned(makeButton(page, "Next"), results, LV_ALIGN_OUT_RIGHT_MID, 5);
    checkAndSave("keyboard");
    // The first picture shows the list closed; this click opens it for the second.
    click(results);
    checkAndSave("drop-down");
}

TEST_F(Showcase, EveryOtherWidget) {
    lv_obj_t* win = window(app, "Widgets",
                           {LV_SYMBOL_CLOSE, LV_SYMBOL_LIST, LV_SYMBOL_MINUS, LV_SYMBOL_PLUS, LV_SYMBOL_LOOP,
                            LV_SYMBOL_REFRESH, LV_SYMBOL_IMAGE, LV_SYMBOL_KEYBOARD});
    lv_btn_set_state(lv_win_add_btn(win, LV_SYMBOL_GPS), LV_BTN_STATE_TGL_PR);

    int x = 0;
    // In the order of the button states, because the loop uses the state as the index.
    const char* const stateNames[] = {"Released", "Pressed", "Toggled", "Toggled, pressed", "Inactive"};
    for (int state = LV_BTN_STATE_REL; state <= LV_BTN_STATE_INA; ++state) {
        lv_obj_t* button = makeButton(win, stateNames[state]);
        lv_btn_set_state(button, static_cast<lv_btn_state_t>(state));
        lv_obj_set_pos(button, x, 10);
        // Buttons are as wide as their captions, so the next one starts 10 pixels after the end of
        // this one.
        x += lv_obj_get_width(button) + 10;
    }
    lv_obj_set_pos(checkbox(win, "VOR/DME", true), 0, 55);
    lv_obj_set_pos(checkbox(win, "NDB", false), 140, 55);
    lv_bar_set_value(placed(lv_bar_create(win, nullptr), 260, 68, 200, 10), 40, LV_ANIM_OFF);

    lv_obj_t* page = placed(lv_page_create(win, nullptr), 0, 100, 250, 170);
    lv_img_set_src(lv_img_create(page, nullptr), &icon);
    // A hash and six hex digits start a colour and the next hash ends it, which takes effect with
    // the recolouring switched on below.
    lv_obj_t* route = makeLabel(page, "#99CC00 EDDF# MARUN Y152 #FF9900 NORTA# T154 LUKOP to the far end\n1\n2\n3");
    lv_label_set_recolor(route, true);
    // The icon is 80 high, so the text starts 10 pixels beneath it.
    lv_obj_set_pos(route, 8, 90);
    // Moves 30 pixels up and 10 to the left, so the snapshot also covers a page after a drag.
    drag({100, 250}, {90, 220});

    lv_obj_t* notes = placed(lv_ta_create(win, nullptr), 0, 280, 380, 120);
    lv_ta_set_text(notes, "Cleared to Zürich via the ANEKI 9F departure, climb 5000 ft, squawk 1000.");

    // The line break makes two rows of three keys, and the empty string ends the list.
    const char* const keys[] = {"1", "2", "3", "\n", LV_SYMBOL_TRASH, LV_SYMBOL_EDIT, LV_SYMBOL_SD_CARD, ""};
    lv_btnm_set_map(placed(lv_btnm_create(win, nullptr), 400, 300, 380, 100), keys);

    // Created in the app area after the window, so it lies on top of it; the shift of 130 to the
    // right below leaves more of the window's left side in view.
    lv_obj_t* box = lv_mbox_create(app, nullptr);
    lv_mbox_set_text(box, "Put your aircraft's manuals into the 'manuals' folder inside your aircraft folder.");
    lv_obj_set_width(box, WIDTH / 2);
    const char* const answers[] = {"Ok", "Cancel", ""};
    lv_mbox_add_btns(box, answers);
    keepAligned(box, nullptr, LV_ALIGN_CENTER, 130);
    checkAndSave("widgets");
}

} // namespace
} // namespace test
