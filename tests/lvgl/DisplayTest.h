// A display that flushes into an array, a scripted pointer and a clock that only the test advances.
#pragma once

#include "lvgl/lvgl.h"

#include <gmock/gmock.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

inline bool operator==(const lv_area_t& a, const lv_area_t& b) {
    return std::tie(a.x1, a.y1, a.x2, a.y2) == std::tie(b.x1, b.y1, b.x2, b.y2);
}

inline void PrintTo(const lv_area_t& area, std::ostream* out) {
    *out << '(' << area.x1 << ", " << area.y1 << ")-(" << area.x2 << ", " << area.y2 << ')';
}

namespace test {

using Events = std::vector<lv_event_t>;

constexpr int LINE_HEIGHT = 27;

struct WidgetType {
    const char* name;
    lv_obj_t* (*create)(lv_obj_t* parent, const lv_obj_t* copy);
};
const std::vector<WidgetType>& widgetTypes();

int textWidth(const char* text);

// The area with that top-left corner and size.
lv_area_t area(int x, int y, int width, int height);
lv_area_t coordsOf(const lv_obj_t* obj);
lv_point_t centerOf(const lv_area_t& area);
bool liesWithin(const lv_obj_t* inner, const lv_obj_t* holder);

// Oldest first.
std::vector<lv_obj_t*> childrenOf(const lv_obj_t* obj);

lv_obj_t* placed(lv_obj_t* obj, int x, int y, int width, int height);
lv_obj_t* makeBox(lv_obj_t* parent, int x, int y, int width, int height);
lv_obj_t* makeLabel(lv_obj_t* parent, const char* text);
lv_obj_t* makeButton(lv_obj_t* parent, const char* text);
void keepAligned(lv_obj_t* obj, const lv_obj_t* base, lv_align_t align, int x = 0, int y = 0);

// A square-cornered, borderless style of one colour.
lv_style_t flatStyle(uint32_t rgb);

lv_img_dsc_t describe(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height);

class DisplayTest : public ::testing::Test {
protected:
    static constexpr int WIDTH = 800;
    static constexpr int HEIGHT = 480;

    DisplayTest();
    ~DisplayTest() override;

    void startLayer();
    void resizeDisplay(int width, int height);

    // Reads the pointer once and redraws.
    void pass();
    void finishAnimations();

    // Each takes one pass.
    void pressAt(lv_point_t point);
    void moveTo(lv_point_t point);
    void release();

    void click(lv_point_t point);
    void click(const lv_obj_t* obj);
    void clickKey(const lv_obj_t* btnm, const std::string& text);
    void drag(lv_point_t from, lv_point_t to);

    // Collects the object's events in `events`.
    lv_obj_t* record(lv_obj_t* obj);
    int countEvents(const lv_obj_t* obj, lv_event_t event);

    // These redraw first.
    uint32_t pixel(int x, int y);
    int countPixels(const lv_area_t& region, uint32_t argb);
    void snapshot(const std::string& name);

    // Whether what was drawn piece by piece equals a redraw from scratch.
    bool isFrameUpToDate();

    static const lv_theme_t::Styles& styles() { return lv_theme_get_current()->style; }

    std::vector<uint32_t> frame;
    std::vector<lv_area_t> flushed;
    std::map<const lv_obj_t*, Events> events;
    std::vector<std::string> complaints; // a test that leaves any here fails
    lv_disp_buf_t drawBuffer{};
    lv_disp_drv_t displayDriver{};
    lv_indev_drv_t pointerDriver{};

private:
    static void flush(lv_disp_drv_t* driver, const lv_area_t* region, lv_color_t* pixels);

    static inline DisplayTest* running = nullptr;
    std::vector<uint32_t> drawPixels;
    lv_indev_data_t pointer{};
};

} // namespace test
