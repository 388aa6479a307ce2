// What the GUI thread spends on an idle pass, a frame of a dragged map and a long list.
#include "lvgl/lvgl.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 480;

// A display that throws its frames away, showing a window in a tab.
class Tablet {
public:
    Tablet() {
        lv_init();
        // The size counts pixels, not bytes, and covers the whole screen, so a full frame fits
        // into the one buffer.
        lv_disp_buf_init(&buffer, drawPixels.data(), nullptr, WIDTH * HEIGHT);
        // LVGL waits for this report before it uses the buffer again; without it the next frame
        // would never be drawn.
        const auto flush = [](lv_disp_drv_t* self, const lv_area_t*, lv_color_t*) { lv_disp_flush_ready(self); };
        display = {WIDTH, HEIGHT, &buffer, flush, nullptr, false};
        lv_disp_drv_register(&display);
        pointer = {LV_INDEV_TYPE_POINTER, [](lv_indev_drv_t*, lv_indev_data_t*) { return false; }, nullptr};
        lv_indev_drv_register(&pointer);

        window = lv_win_create(lv_tabview_add_tab(lv_tabview_create(lv_scr_act(), nullptr), "Files"), nullptr);
        // Draws the first full frame here, so that it does not fall into a benchmark's timing.
        lv_refr_now(nullptr);
    }

    ~Tablet() { lv_deinit(); }

    lv_obj_t* makeList() const {
        lv_obj_t* list = lv_list_create(window, nullptr);
        lv_obj_set_size(list, 770, 380);
        // With no animation a scroll step takes effect at once, and a single pass shows the
        // complete move.
        lv_list_set_anim_time(list, 0);
        return list;
    }

    lv_obj_t* window = nullptr;

private:
    // LVGL holds pointers to these members. They are destroyed after the destructor's body, so
    // they outlive lv_deinit.
    std::vector<uint32_t> drawPixels = std::vector<uint32_t>(WIDTH * HEIGHT);
    lv_disp_buf_t buffer{};
    lv_disp_drv_t display{};
    lv_indev_drv_t pointer{};
};

// Advances LVGL's clock by one refresh period first, so that the refresh task is due when the
// handler runs. Otherwise passes in quick succession would mostly find nothing to do.
void pass() {
    lv_tick_inc(LV_DISP_DEF_REFR_PERIOD);
    lv_task_handler();
}

void fill(lv_obj_t* list, int64_t rows) {
    for (int64_t row = 0; row < rows; ++row) {
        lv_list_add_btn(list, LV_SYMBOL_FILE, ("EDDF approach chart " + std::to_string(row) + ".pdf").c_str());
    }
}

void idlePass(benchmark::State& state) {
    const Tablet tablet;
    fill(tablet.makeList(), 2000);
    // Draws the new rows before the timing starts, so the loop sees only passes without changes.
    pass();
    for (auto _ : state) {
        pass();
    }
}
BENCHMARK(idlePass);

void fullScreenPictureFrame(benchmark::State& state) {
    const Tablet tablet;
    // The alpha goes into the top byte: 255 gives the opaque 0xFF336699, 128 gives 0x80336699,
    // which has to be blended with what lies below.
    const std::vector<uint32_t> pixels(WIDTH * HEIGHT, static_cast<uint32_t>(state.range(0)) << 24 | 0x336699);
    const lv_img_dsc_t picture{{LV_IMG_CF_TRUE_COLOR_ALPHA, WIDTH, HEIGHT},
                               WIDTH * HEIGHT * sizeof(uint32_t),
                               reinterpret_cast<const uint8_t*>(pixels.data())};
    lv_obj_t* image = lv_img_create(lv_scr_act(), nullptr);
    lv_img_set_src(image, &picture);
    for (auto _ : state) {
        // An unchanged picture would not be redrawn, and the pass would be an idle one.
        lv_obj_invalidate(image);
        pass();
    }
}
BENCHMARK(fullScreenPictureFrame)->ArgName("alpha")->Arg(255)->Arg(128)->Unit(benchmark::kMicrosecond);

void refillList(benchmark::State& state) {
    const Tablet tablet;
    lv_obj_t* list = tablet.makeList();
    for (auto _ : state) {
        // Emptying the list is timed too, and keeps it at the asked number of rows instead of
        // growing with each iteration.
        lv_list_clean(list);
        fill(list, state.range(0));
        pass();
    }
}
BENCHMARK(refillList)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void scrolledListFrame(benchmark::State& state) {
    const Tablet tablet;
    lv_obj_t* list = tablet.makeList();
    fill(list, 2000);
    bool up = false;
    for (auto _ : state) {
        // Alternating keeps the list within a step of where it began, however many iterations run.
        up = !up;
        (up ? lv_list_up : lv_list_down)(list);
        pass();
    }
}
BENCHMARK(scrolledListFrame)->Unit(benchmark::kMicrosecond);

} // namespace
