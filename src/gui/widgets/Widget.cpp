#include "gui/widgets/Widget.h"

#include "gui/Callbacks.h"

#include <array>
#include <stdexcept>

namespace orvix {

namespace {

// In the order of Widget::Symbol.
constexpr std::array<const char*, 23> SYMBOL_STRINGS = {
    nullptr,         LV_SYMBOL_CLOSE, LV_SYMBOL_SETTINGS, LV_SYMBOL_LIST,    LV_SYMBOL_LEFT,      LV_SYMBOL_RIGHT,
    LV_SYMBOL_UP,    LV_SYMBOL_DOWN,  LV_SYMBOL_LOOP,     LV_SYMBOL_REFRESH, LV_SYMBOL_PREV,      LV_SYMBOL_NEXT,
    LV_SYMBOL_PAUSE, LV_SYMBOL_PLUS,  LV_SYMBOL_MINUS,    LV_SYMBOL_FILE,    LV_SYMBOL_DIRECTORY, LV_SYMBOL_HOME,
    LV_SYMBOL_GPS,   LV_SYMBOL_EDIT,  LV_SYMBOL_KEYBOARD, LV_SYMBOL_IMAGE,   LV_SYMBOL_COPY,
};
static_assert(SYMBOL_STRINGS.size() == static_cast<size_t>(Widget::Symbol::COPY) + 1);

// A null base means the parent.
void keepAligned(lv_obj_t* object, const lv_obj_t* base, lv_align_t align, int xOffset, int yOffset) {
    lv_obj_align(object, base, align, xOffset, yOffset);
    lv_obj_set_auto_realign(object, true);
}

} // namespace

struct Widget::ClickAdaptor {
    ClickHandler handler;
    lv_signal_cb_t previousSignal = nullptr;

    static lv_res_t onSignal(lv_obj_t* object, lv_signal_t signal, void* param) {
        const ClickAdaptor& self = *wrapperOf<Widget>(object)->clickAdaptor;
        const bool pressed = signal == LV_SIGNAL_PRESSED;
        const bool released = signal == LV_SIGNAL_RELEASED || signal == LV_SIGNAL_PRESS_LOST;
        if (!pressed && !released && signal != LV_SIGNAL_PRESSING) {
            return self.previousSignal(object, signal, param);
        }

        lv_point_t point;
        lv_indev_get_point(static_cast<const lv_indev_t*>(param), &point);
        lv_area_t area;
        lv_obj_get_coords(object, &area);
        invokeCallback(self.handler, point.x - area.x1, point.y - area.y1, pressed, released);
        return LV_RES_OK;
    }
};

Widget::Widget(std::shared_ptr<Widget> parent) : parent(std::move(parent)) {}

Widget::~Widget() {
    deleteObj();
}

void Widget::deleteObj() {
    if (lvObj && !managed) {
        lv_obj_del(lvObj);
    }
    lvObj = nullptr;
}

void Widget::setObj(lv_obj_t* object) {
    if (!object) {
        throw std::runtime_error("NULL object passed to setObj");
    }
    lvObj = object;
}

void Widget::setManagedObj(lv_obj_t* object) {
    lvObj = object;
    managed = true;
}

void Widget::setManaged() {
    managed = true;
}

void Widget::setAsUserData() {
    lv_obj_set_user_data(lvObj, this);
}

lv_obj_t* Widget::parentObj() const {
    return parent ? parent->obj() : nullptr;
}

void Widget::setParent(std::shared_ptr<Widget> newParent) {
    // The object moves first: releasing the old parent may delete everything still inside it.
    lv_obj_set_parent(lvObj, newParent->obj());
    parent = std::move(newParent);
}

void Widget::setPosition(int x, int y) {
    lv_obj_set_pos(lvObj, x, y);
}

void Widget::setDimensions(int width, int height) {
    lv_obj_set_size(lvObj, width, height);
}

int Widget::getX() const {
    return lv_obj_get_x(lvObj);
}

int Widget::getY() const {
    return lv_obj_get_y(lvObj);
}

int Widget::getWidth() const {
    return lv_obj_get_width(lvObj);
}

int Widget::getHeight() const {
    return lv_obj_get_height(lvObj);
}

void Widget::setVisible(bool visible) {
    lv_obj_set_hidden(lvObj, !visible);
}

bool Widget::isVisible() const {
    return !lv_obj_get_hidden(lvObj);
}

bool Widget::isUnderPointer(int x, int y) const {
    const lv_point_t point{static_cast<lv_coord_t>(x), static_cast<lv_coord_t>(y)};
    for (const lv_obj_t* hit = lv_disp_get_obj_at(nullptr, &point); hit; hit = lv_obj_get_parent(hit)) {
        if (hit == lvObj) {
            return true;
        }
    }
    return false;
}

void Widget::invalidate() {
    lv_obj_invalidate(lvObj);
}

void Widget::centerInParent() {
    keepAligned(lvObj, nullptr, LV_ALIGN_CENTER, 0, 0);
}

void Widget::alignLeftInParent(int pad) {
    keepAligned(lvObj, nullptr, LV_ALIGN_IN_LEFT_MID, pad, 0);
}

void Widget::alignRightInParent(int pad) {
    keepAligned(lvObj, nullptr, LV_ALIGN_IN_RIGHT_MID, -pad, 0);
}

void Widget::alignTopRightInParent(int xPad, int yPad) {
    keepAligned(lvObj, nullptr, LV_ALIGN_IN_TOP_RIGHT, -xPad, yPad);
}

void Widget::alignInBottomCenter() {
    keepAligned(lvObj, nullptr, LV_ALIGN_IN_BOTTOM_MID, 0, 0);
}

void Widget::alignInTopLeft() {
    keepAligned(lvObj, nullptr, LV_ALIGN_IN_TOP_LEFT, 0, 0);
}

void Widget::alignRightOf(const std::shared_ptr<Widget>& other, int pad) {
    keepAligned(lvObj, other->obj(), LV_ALIGN_OUT_RIGHT_MID, pad, 0);
}

void Widget::alignBelow(const std::shared_ptr<Widget>& other, int pad) {
    keepAligned(lvObj, other->obj(), LV_ALIGN_OUT_BOTTOM_LEFT, 0, pad);
}

void Widget::setClickable(bool clickable) {
    lv_obj_set_click(lvObj, clickable);
}

void Widget::setClickHandler(ClickHandler handler) {
    if (!clickAdaptor) {
        clickAdaptor = std::make_unique<ClickAdaptor>();
        clickAdaptor->previousSignal = lv_obj_get_signal_cb(lvObj);
        setAsUserData();
        lv_obj_set_signal_cb(lvObj, ClickAdaptor::onSignal);
    }
    clickAdaptor->handler = std::move(handler);
}

lv_img_dsc_t Widget::toLVImage(const uint32_t* pixels, int width, int height) {
    lv_img_dsc_t descriptor{};
    descriptor.header.cf = LV_IMG_CF_TRUE_COLOR_ALPHA;
    descriptor.header.w = width;
    descriptor.header.h = height;
    descriptor.data_size = descriptor.header.w * descriptor.header.h * sizeof(uint32_t);
    descriptor.data = reinterpret_cast<const uint8_t*>(pixels);
    return descriptor;
}

const char* Widget::symbolToLVSymbol(Symbol symbol) {
    const auto index = static_cast<size_t>(symbol);
    return index < SYMBOL_STRINGS.size() ? SYMBOL_STRINGS[index] : nullptr;
}

} // namespace orvix
