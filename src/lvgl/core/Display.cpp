/*
 * Collects the areas that need redrawing and, from a periodic task or on request, draws them in
 * strips that fit the driver's buffer, passing each strip to the flush callback. The runtime holds
 * a single display, and the lv_ functions at the end are the C interface to it. The driver is kept
 * by pointer, so it and its buffer must outlive their use here.
 */
#include "lvgl/core/Display.h"

#include "lvgl/core/Runtime.h"
#include "lvgl/misc/Log.h"
#include "lvgl/themes/Theme.h"

namespace lvgl {

Display::Display(lv_disp_drv_t& driver)
    : overlay(&theme().transp),
      refreshTask(startTask<&Display::onRefreshTask>(*this, LV_DISP_DEF_REFR_PERIOD, LV_TASK_PRIO_LOW)) {
    // A press that hits none of the layer's children then yields null in objectAt and goes on to
    // the screen.
    overlay.setClickable(false);
    screen = &addScreen(std::make_unique<Object>(&theme().bg));
    // Comes last because it sizes every root, and the screen was added before the bounds were
    // known.
    setDriver(driver);
}

void Display::setDriver(lv_disp_drv_t& newDriver) {
    driver = &newDriver;
    bounds = {0, 0, std::min(driver->hor_res, LV_HOR_RES_MAX), std::min(driver->ver_res, LV_VER_RES_MAX)};
    // Areas gathered under the former resolution may lie outside the new bounds; one area for the
    // whole display replaces them.
    invalidAreas.take();
    invalidate(bounds);
    for (Object* root : roots()) {
        root->setRect(bounds);
    }
}

Object& Display::addScreen(std::unique_ptr<Object> newScreen) {
    newScreen->setRect(bounds);
    return *screens.emplace_back(std::move(newScreen));
}

std::unique_ptr<Object> Display::releaseScreen(Object& oldScreen) {
    const auto entry = std::find_if(screens.begin(), screens.end(),
                                    [&oldScreen](const auto& candidate) { return candidate.get() == &oldScreen; });
    // Ownership is taken before the erase, which would otherwise destroy the screen with its
    // entry. The screen must be in the list.
    std::unique_ptr<Object> released = std::move(*entry);
    screens.erase(entry);
    return released;
}

void Display::loadScreen(Object& newScreen) {
    // The former screen stays in the list, so it can be loaded again.
    screen = &newScreen;
    invalidate(bounds);
}

std::vector<Object*> Display::roots() {
    std::vector<Object*> all{&overlay};
    for (const auto& entry : screens) {
        all.push_back(entry.get());
    }
    return all;
}

Object* Display::objectAt(Point point) {
    Object* hit = overlay.objectAt(point);
    return hit || !screen ? hit : screen->objectAt(point);
}

void Display::dispose(std::unique_ptr<Object> object) {
    disposed.push_back(std::move(object));
}

void Display::invalidate(const Rect& area) {
    // Clipping can leave nothing, and add drops empty areas, so refresh never divides by a width
    // of 0.
    invalidAreas.add(area.intersected(bounds));
}

void Display::onRefreshTask() {
    // Done here and not in refresh, because lv_refr_now can reach refresh from within a callback
    // that still uses a deleted object.
    disposed.clear();
    refresh();
}

void Display::refresh() {
    for (const Rect& area : invalidAreas.take()) {
        // The buffer size counts pixels. With 4800 of them, an area 320 wide and 250 high is drawn
        // in strips of 15 rows, and the intersection below cuts the last strip to 10.
        const int stripHeight = static_cast<int>(std::min<uint32_t>(driver->buffer->size / area.width, area.height));
        if (stripHeight == 0) {
            LV_LOG_ERROR("The draw buffer is smaller than one row of pixels");
            return;
        }
        for (int y = area.y; y < area.bottom(); y += stripHeight) {
            drawAndFlush(area.intersected({area.x, y, area.width, stripHeight}));
        }
    }
}

void Display::drawAndFlush(const Rect& area) {
    auto* pixels = static_cast<lv_color_t*>(driver->buffer->buf1);
    const Canvas canvas(pixels, area);
    // The strips share one buffer, so without this fill the pixels of an earlier strip would
    // remain wherever the screen doesn't paint.
    if (!screen || !screen->covers(area)) {
        canvas.fill(area, LV_COLOR_BLACK, LV_OPA_COVER);
    }
    if (screen) {
        screen->render(canvas, {});
    }
    overlay.render(canvas, {});

    const lv_area_t corners = area.toArea();
    // Set before the call, since the callback may report completion itself. Nothing waits for the
    // flag: the next strip overwrites the pixels once the callback has returned.
    driver->flushing = true;
    driver->flush_cb(driver, &corners, pixels);
    if (driver->flushing) {
        LV_LOG_WARN("The flush callback returned without lv_disp_flush_ready");
    }
}

} // namespace lvgl

using lvgl::runtime;

namespace {

bool isUsable(const lv_disp_drv_t* driver) {
    const bool usable =
        driver->buffer && driver->buffer->buf1 && driver->flush_cb && driver->hor_res > 0 && driver->ver_res > 0;
    if (!usable) {
        LV_LOG_ERROR("A display driver needs a buffer, a flush callback and a resolution");
    }
    return usable;
}

// A null display stands for the default one. The result is still null while none is registered, so
// callers test it.
lv_disp_t* orDefault(lv_disp_t* disp) {
    if (!disp && !lv_disp_get_default()) {
        LV_LOG_WARN("No display is registered");
    }
    return disp ? disp : lv_disp_get_default();
}

} // namespace

void lv_disp_buf_init(lv_disp_buf_t* buffer, void* buf1, void* buf2, uint32_t size_in_pixels) {
    if (buf2) {
        LV_LOG_WARN("The second draw buffer is not used");
    }
    *buffer = {buf1, size_in_pixels};
}

void lv_disp_drv_init(lv_disp_drv_t* driver) {
    *driver = {LV_HOR_RES_MAX, LV_VER_RES_MAX, nullptr, nullptr, nullptr, false};
}

lv_disp_t* lv_disp_drv_register(lv_disp_drv_t* driver) {
    if (lv_disp_get_default()) {
        LV_LOG_ERROR("A display is already registered");
        return nullptr;
    }
    if (isUsable(driver)) {
        runtime().display = std::make_unique<lvgl::Display>(*driver);
    }
    // Null if the driver was refused, as no display existed before.
    return lv_disp_get_default();
}

void lv_disp_drv_update(lv_disp_t* disp, lv_disp_drv_t* driver) {
    if (lv_disp_t* display = orDefault(disp); display && isUsable(driver)) {
        display->setDriver(*driver);
    }
}

void lv_disp_flush_ready(lv_disp_drv_t* driver) {
    driver->flushing = false;
}

lv_disp_t* lv_disp_get_default() {
    return runtime().display.get();
}

lv_obj_t* lv_scr_act() {
    const lv_disp_t* display = lv_disp_get_default();
    return display ? display->activeScreen() : nullptr;
}

void lv_scr_load(lv_obj_t* screen) {
    // The top layer has no parent either, so it needs its own test; loaded as a screen, it would
    // be drawn twice.
    if (screen->parent() || screen == lv_layer_top()) {
        LV_LOG_ERROR("Only a screen can be loaded");
        return;
    }
    lv_disp_get_default()->loadScreen(*screen);
}

lv_obj_t* lv_layer_top() {
    lv_disp_t* display = lv_disp_get_default();
    return display ? &display->topLayer() : nullptr;
}

lv_obj_t* lv_disp_get_obj_at(lv_disp_t* disp, const lv_point_t* point) {
    lv_disp_t* display = orDefault(disp);
    return display ? display->objectAt({point->x, point->y}) : nullptr;
}

void lv_refr_now(lv_disp_t* disp) {
    if (lv_disp_t* display = orDefault(disp)) {
        display->refresh();
    }
}
