#include "lvgl/DisplayTest.h"

#include "support/Snapshot.h"

#include <algorithm>
#include <cstring>

namespace test {

const std::vector<WidgetType>& widgetTypes() {
    static const std::vector<WidgetType> types{
        {"lv_obj", lv_obj_create},         {"lv_bar", lv_bar_create},       {"lv_btn", lv_btn_create},
        {"lv_btnm", lv_btnm_create},       {"lv_cb", lv_cb_create},         {"lv_cont", lv_cont_create},
        {"lv_ddlist", lv_ddlist_create},   {"lv_img", lv_img_create},       {"lv_kb", lv_kb_create},
        {"lv_label", lv_label_create},     {"lv_list", lv_list_create},     {"lv_mbox", lv_mbox_create},
        {"lv_page", lv_page_create},       {"lv_slider", lv_slider_create}, {"lv_ta", lv_ta_create},
        {"lv_tabview", lv_tabview_create}, {"lv_win", lv_win_create}};
    return types;
}

int textWidth(const char* text) {
    lv_point_t size;
    lv_txt_get_size(&size, text, &lv_font_roboto_20, 0, 0, 0, LV_TXT_FLAG_NONE);
    return size.x;
}

lv_area_t area(int x, int y, int width, int height) {
    return {x, y, x + width - 1, y + height - 1};
}

lv_area_t coordsOf(const lv_obj_t* obj) {
    lv_area_t coords;
    lv_obj_get_coords(obj, &coords);
    return coords;
}

lv_point_t centerOf(const lv_area_t& area) {
    return {(area.x1 + area.x2) / 2, (area.y1 + area.y2) / 2};
}

bool liesWithin(const lv_obj_t* inner, const lv_obj_t* holder) {
    const lv_area_t innerArea = coordsOf(inner);
    const lv_area_t holderArea = coordsOf(holder);
    return lv_area_is_in(&innerArea, &holderArea);
}

std::vector<lv_obj_t*> childrenOf(const lv_obj_t* obj) {
    std::vector<lv_obj_t*> children;
    for (lv_obj_t* child = lv_obj_get_child(obj, nullptr); child; child = lv_obj_get_child(obj, child)) {
        children.push_back(child);
    }
    std::reverse(children.begin(), children.end());
    return children;
}

lv_obj_t* placed(lv_obj_t* obj, int x, int y, int width, int height) {
    lv_obj_set_pos(obj, x, y);
    lv_obj_set_size(obj, width, height);
    return obj;
}

lv_obj_t* makeBox(lv_obj_t* parent, int x, int y, int width, int height) {
    return placed(lv_obj_create(parent, nullptr), x, y, width, height);
}

lv_obj_t* makeLabel(lv_obj_t* parent, const char* text) {
    lv_obj_t* label = lv_label_create(parent, nullptr);
    lv_label_set_text(label, text);
    return label;
}

lv_obj_t* makeButton(lv_obj_t* parent, const char* text) {
    lv_obj_t* button = lv_btn_create(parent, nullptr);
    lv_cont_set_fit(button, LV_FIT_TIGHT);
    makeLabel(button, text);
    return button;
}

void keepAligned(lv_obj_t* obj, const lv_obj_t* base, lv_align_t align, int x, int y) {
    lv_obj_align(obj, base, align, x, y);
    lv_obj_set_auto_realign(obj, true);
}

lv_style_t flatStyle(uint32_t rgb) {
    lv_style_t style;
    lv_style_copy(&style, &lv_theme_get_current()->style.bg);
    style.body.main_color = style.body.grad_color = lv_color_hex(rgb);
    return style;
}

lv_img_dsc_t describe(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height) {
    return {{LV_IMG_CF_TRUE_COLOR_ALPHA, width, height},
            static_cast<uint32_t>(pixels.size() * sizeof(uint32_t)),
            reinterpret_cast<const uint8_t*>(pixels.data())};
}

DisplayTest::DisplayTest() : drawPixels(WIDTH * HEIGHT) {
    running = this;
    lv_log_register_print_cb(
        [](lv_log_level_t, const char*, uint32_t, const char* text) { running->complaints.emplace_back(text); });
    startLayer();
}

DisplayTest::~DisplayTest() {
    lv_deinit();
    lv_log_register_print_cb(nullptr);
    EXPECT_THAT(complaints, ::testing::IsEmpty());
}

void DisplayTest::startLayer() {
    lv_init();
    lv_theme_set_current(lv_theme_night_init(210, &lv_font_roboto_20));

    frame.assign(WIDTH * HEIGHT, 0);
    lv_disp_buf_init(&drawBuffer, drawPixels.data(), nullptr, WIDTH * HEIGHT);
    lv_disp_drv_init(&displayDriver);
    displayDriver.hor_res = WIDTH;
    displayDriver.ver_res = HEIGHT;
    displayDriver.buffer = &drawBuffer;
    displayDriver.flush_cb = flush;
    displayDriver.user_data = this;
    lv_disp_drv_register(&displayDriver);

    lv_indev_drv_init(&pointerDriver);
    pointerDriver.type = LV_INDEV_TYPE_POINTER;
    pointerDriver.user_data = &pointer;
    pointerDriver.read_cb = [](lv_indev_drv_t* driver, lv_indev_data_t* data) {
        *data = *static_cast<lv_indev_data_t*>(driver->user_data);
        return false;
    };
    lv_indev_drv_register(&pointerDriver);
}

void DisplayTest::flush(lv_disp_drv_t* driver, const lv_area_t* region, lv_color_t* pixels) {
    auto& self = *static_cast<DisplayTest*>(driver->user_data);
    const lv_area_t whole = area(0, 0, driver->hor_res, driver->ver_res);
    ASSERT_TRUE(lv_area_is_in(region, &whole));

    const int width = lv_area_get_width(region);
    for (int row = 0; row < lv_area_get_height(region); ++row) {
        std::memcpy(&self.frame[(region->y1 + row) * driver->hor_res + region->x1], pixels + row * width,
                    width * sizeof(uint32_t));
    }
    self.flushed.push_back(*region);
    lv_disp_flush_ready(driver);
}

void DisplayTest::resizeDisplay(int width, int height) {
    frame.assign(static_cast<size_t>(width) * height, 0);
    displayDriver.hor_res = width;
    displayDriver.ver_res = height;
    lv_disp_drv_update(lv_disp_get_default(), &displayDriver);
}

void DisplayTest::pass() {
    lv_tick_inc(std::max(LV_INDEV_DEF_READ_PERIOD, LV_DISP_DEF_REFR_PERIOD));
    lv_task_handler();
}

void DisplayTest::finishAnimations() {
    lv_tick_inc(1000);
    lv_task_handler();
}

void DisplayTest::pressAt(lv_point_t point) {
    pointer.state = LV_INDEV_STATE_PR;
    moveTo(point);
}

void DisplayTest::moveTo(lv_point_t point) {
    pointer.point = point;
    pass();
}

void DisplayTest::release() {
    pointer.state = LV_INDEV_STATE_REL;
    pass();
}

void DisplayTest::click(lv_point_t point) {
    pressAt(point);
    release();
}

void DisplayTest::click(const lv_obj_t* obj) {
    click(centerOf(coordsOf(obj)));
}

void DisplayTest::clickKey(const lv_obj_t* btnm, const std::string& text) {
    for (uint16_t index = 0; const char* keyText = lv_btnm_get_btn_text(btnm, index); ++index) {
        if (keyText == text) {
            lv_area_t coords;
            lv_btnm_get_btn_coords(btnm, index, &coords);
            click(centerOf(coords));
            return;
        }
    }
    FAIL() << "no key " << text;
}

void DisplayTest::drag(lv_point_t from, lv_point_t to) {
    pressAt(from);
    moveTo({(from.x + to.x) / 2, (from.y + to.y) / 2});
    moveTo(to);
    release();
}

lv_obj_t* DisplayTest::record(lv_obj_t* obj) {
    lv_obj_set_event_cb(obj, [](lv_obj_t* source, lv_event_t event) { running->events[source].push_back(event); });
    return obj;
}

int DisplayTest::countEvents(const lv_obj_t* obj, lv_event_t event) {
    return static_cast<int>(std::count(events[obj].begin(), events[obj].end(), event));
}

uint32_t DisplayTest::pixel(int x, int y) {
    lv_refr_now(nullptr);
    return frame.at(y * displayDriver.hor_res + x);
}

int DisplayTest::countPixels(const lv_area_t& region, uint32_t argb) {
    int count = 0;
    for (int y = region.y1; y <= region.y2; ++y) {
        for (int x = region.x1; x <= region.x2; ++x) {
            count += pixel(x, y) == argb;
        }
    }
    return count;
}

bool DisplayTest::isFrameUpToDate() {
    lv_refr_now(nullptr);
    const std::vector<uint32_t> incremental = frame;
    lv_obj_invalidate(lv_scr_act());
    lv_refr_now(nullptr);
    return frame == incremental;
}

void DisplayTest::snapshot(const std::string& name) {
    lv_refr_now(nullptr);
    saveSnapshot("lvgl-" + name, frame.data(), displayDriver.hor_res, displayDriver.ver_res);
}

} // namespace test
