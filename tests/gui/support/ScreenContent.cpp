/*
 * Finds the texts a user can see by walking LVGL's object tree from front to back, on the GUI
 * thread. Each object is clipped to what its parent shows, and opaque ones are remembered as
 * covers for whatever is visited later. The order of the walk is therefore what makes the result
 * right. Sorting by position comes last and plays no part in visibility.
 */
#include "gui/support/ScreenContent.h"

#include "lvgl/lvgl.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace test {

namespace {

Area toArea(const lv_area_t& corners) {
    return {corners.x1, corners.y1, lv_area_get_width(&corners), lv_area_get_height(&corners)};
}

std::optional<Area> intersect(const Area& a, const Area& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    // Areas that only touch don't overlap: one from 0 with width 10 and one from 10 give left =
    // right = 10.
    if (right <= left || bottom <= top) {
        return std::nullopt;
    }
    return Area{left, top, right - left, bottom - top};
}

std::string typeOf(const lv_obj_t* object) {
    lv_obj_type_t type;
    lv_obj_get_type(object, &type);
    // LVGL lists the object's own type first and its base types after it.
    return type.type[0];
}

// What the object draws itself, as opposed to its children.
std::vector<VisibleText> ownTexts(const lv_obj_t* object) {
    const std::string type = typeOf(object);
    const Area area = screenAreaOf(object);
    if (type == "lv_label") {
        return {{lv_label_get_text(object), area}};
    }
    if (type == "lv_img") {
        return {{lv_img_get_symbol(object), area}};
    }

    std::vector<VisibleText> keys;
    if (type == "lv_btnm" || type == "lv_kb") {
        // The index after the last button yields a null text, which ends the loop.
        for (uint16_t index = 0; const char* text = lv_btnm_get_btn_text(object, index); index++) {
            lv_area_t corners;
            lv_btnm_get_btn_coords(object, index, &corners);
            keys.push_back({text, toArea(corners)});
        }
    }
    return keys;
}

bool hidesWhatIsBeneath(const lv_obj_t* object) {
    const std::string type = typeOf(object);
    // Labels and images don't count as covers, whatever their style says, and neither does a body
    // that is even slightly transparent.
    return type != "lv_label" && type != "lv_img" && lv_obj_get_style(object)->body.opa == LV_OPA_COVER;
}

// Walks the objects from front to back, remembering the opaque ones it has passed.
class TextCollector {
public:
    void visit(const lv_obj_t* object, const Area& clip) {
        const auto area = intersect(screenAreaOf(object), clip);
        if (!area || lv_obj_get_hidden(object)) {
            return;
        }
        // LVGL returns the newest child first, which is the one drawn on top. Children lie above
        // their parent, so they come before its own texts.
        for (auto* child = lv_obj_get_child(object, nullptr); child; child = lv_obj_get_child(object, child)) {
            visit(child, *area);
        }
        for (const auto& [text, textArea] : ownTexts(object)) {
            const auto shownArea = intersect(textArea, *area);
            // The centre of the part left after clipping decides: a text with a covered edge still
            // counts as visible, one with a covered centre doesn't.
            if (!text.empty() && shownArea && !isCovered(shownArea->center())) {
                texts.push_back({text, *shownArea});
            }
        }
        // Added last, so that an object doesn't hide its own texts or children, only what lies
        // behind it.
        if (hidesWhatIsBeneath(object)) {
            covers.push_back(*area);
        }
    }

    std::vector<VisibleText> texts;

private:
    bool isCovered(Point point) const {
        return std::any_of(covers.begin(), covers.end(), [&](const Area& cover) {
            // The point becomes an area of one pixel, so the rule for touching edges applies here
            // too.
            return intersect(cover, {point.x, point.y, 1, 1}).has_value();
        });
    }

    std::vector<Area> covers;
};

} // namespace

Area screenAreaOf(const lv_obj_t* object) {
    lv_area_t corners;
    lv_obj_get_coords(object, &corners);
    return toArea(corners);
}

std::vector<VisibleText> readVisibleTexts() {
    TextCollector collector;
    const Area screen = screenAreaOf(lv_scr_act());
    // The top layer lies over the active screen and must be visited first; its covers then apply
    // to the screen as well.
    collector.visit(lv_layer_top(), screen);
    collector.visit(lv_scr_act(), screen);

    std::stable_sort(collector.texts.begin(), collector.texts.end(), [](const auto& a, const auto& b) {
        return std::tie(a.area.y, a.area.x) < std::tie(b.area.y, b.area.x);
    });
    // A member of a local object isn't moved on return by itself, so without std::move the list
    // would be copied.
    return std::move(collector.texts);
}

} // namespace test
