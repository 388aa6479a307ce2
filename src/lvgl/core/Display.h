// Owns the screens and the top layer, and redraws their invalid areas through the driver.
#pragma once

#include "lvgl/core/InvalidAreas.h"
#include "lvgl/core/Object.h"
#include "lvgl/core/Scheduler.h"
#include "lvgl/core/lv_disp.h"

namespace lvgl {

class Display {
public:
    explicit Display(lv_disp_drv_t& driver);

    void setDriver(lv_disp_drv_t& newDriver);

    Object* activeScreen() const { return screen.get(); }
    Object& topLayer() { return overlay; }
    Object& addScreen(std::unique_ptr<Object> newScreen);
    std::unique_ptr<Object> releaseScreen(Object& oldScreen);
    void loadScreen(Object& newScreen);

    // Whether the object is the root of a tree that is being shown.
    bool shows(const Object& root) const { return &root == &overlay || &root == screen.get(); }

    // The screens and the top layer.
    std::vector<Object*> roots();

    // The clickable object that a press at the point would reach, or null.
    Object* objectAt(Point point);

    // Keeps a deleted object's memory until the refresh task runs, which is outside every callback. Code that
    // calls out to the program can therefore go on using its objects, whatever the program deletes meanwhile.
    void dispose(std::unique_ptr<Object> object);

    void invalidate(const Rect& area);
    void refresh();

private:
    void onRefreshTask();
    void drawAndFlush(const Rect& area);

    lv_disp_drv_t* driver = nullptr;
    Rect bounds;
    InvalidAreas invalidAreas;
    std::vector<std::unique_ptr<Object>> screens;
    Ref<Object> screen;
    Object overlay;
    std::vector<std::unique_ptr<Object>> disposed;
    OwnedTask refreshTask;
};

} // namespace lvgl
