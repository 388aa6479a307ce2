// The page behind lv_page.h, and the base of everything else that scrolls.
#pragma once

#include "lvgl/core/Object.h"
#include "lvgl/widgets/lv_page.h"

namespace lvgl {

class Page : public Object {
public:
    // The page's own paddings frame the viewport; those of the content style lie inside the scrollable part.
    Page(const lv_style_t* style, const lv_style_t* contentStyle, Size size = {});

    const char* typeName() const override { return "lv_page"; }
    Object& childHost() override { return scrollable; }
    bool canScroll(Axis axis) const override;
    void dragBy(Point offset) override { scrollTo(scrollPosition() - offset); }

    Object& content() const { return scrollable; }
    int fitWidth() const { return scrollable.roomForChildren().width; }
    void setScrollbarMode(lv_sb_mode_t mode);
    lv_sb_mode_t scrollbarMode() const { return barMode; }

protected:
    // Places the content's children, if this kind of page does, and returns the size they need.
    // `changed` is the only child that needs a look, or null if all do.
    virtual Size arrangeContent(Object* changed);
    virtual bool placesContent() const { return false; }
    void refreshContent(Object* changed = nullptr);

    // The point of the content that lies in the viewport's top-left corner.
    Point scrollPosition() const { return viewport().origin() - scrollable.rect().origin(); }
    void scrollTo(Point position);

    bool isScrollbarHeld() const { return thumbGrip.has_value(); }

    void onResized() override { refreshContent(); }
    void onStyleChanged() override { refreshContent(); }
    void onPressed(Pointer& pointer) override;
    void onPressing(Pointer& pointer) override;
    void onPressLost() override { thumbGrip.reset(); }
    void onReleased(Pointer&) override { thumbGrip.reset(); }
    bool interceptsPress(Point point) const override;
    void drawAboveChildren(const Canvas& canvas, const Rect& area) const override;
    Rect viewport() const override { return inside(bounds(), padding()); }

private:
    class Scrollable;

    Point scrollRange() const;
    bool showsScrollbar(Axis axis) const { return barMode == LV_SB_MODE_AUTO && canScroll(axis); }
    Rect scrollbarTrack() const;
    Rect thumb(Axis axis) const;
    void moveThumbTo(int top);

    Object& scrollable;
    const lv_style_t& barStyle; // its inner padding is the thickness
    lv_sb_mode_t barMode = LV_SB_MODE_AUTO;
    std::optional<int> thumbGrip; // how far below its top the vertical thumb is held
    bool refreshing = false;
};

} // namespace lvgl
