// Root of the widget family: wraps one object of the GUI layer and keeps its parent widget alive.
// GUI thread only. A callback never destroys its own widget or an ancestor: it posts a job for that.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace lvgl {
class Object;
}
using lv_obj_t = lvgl::Object;
struct lv_img_dsc_t;

namespace orvix {

class Widget {
public:
    enum class Symbol {
        NONE,
        CLOSE,
        SETTINGS,
        LIST,
        LEFT,
        RIGHT,
        UP,
        DOWN,
        LOOP,
        REFRESH,
        PREV,
        NEXT,
        PAUSE,
        PLUS,
        MINUS,
        FILE,
        DIRECTORY,
        HOME,
        GPS,
        EDIT,
        KEYBOARD,
        IMAGE,
        COPY,
    };

    // The position is relative to the widget's top left corner. A drag is one call with pressed,
    // any number with neither flag, and one with released.
    using ClickHandler = std::function<void(int x, int y, bool pressed, bool released)>;

    virtual ~Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    lv_obj_t* obj() const { return lvObj; }
    lv_obj_t* parentObj() const;
    void setParent(std::shared_ptr<Widget> newParent);

    // Leaves the object to its parent, so that the wrapper can be dropped. Only for widgets
    // without callbacks, pictures or symbols, such as a caption.
    void setManaged();

    void setPosition(int x, int y);
    void setDimensions(int width, int height);
    int getX() const;
    int getY() const;
    int getWidth() const;
    int getHeight() const;

    void setVisible(bool visible);
    bool isVisible() const;
    // Whether the widget, or one of its children, is what the pointer at this point of the GUI
    // would reach: shown there and not covered.
    bool isUnderPointer(int x, int y) const;
    void invalidate();

    // An alignment is kept when sizes change.
    void centerInParent();
    void alignLeftInParent(int pad);
    void alignRightInParent(int pad);
    void alignTopRightInParent(int xPad, int yPad);
    void alignInBottomCenter();
    void alignInTopLeft();
    void alignRightOf(const std::shared_ptr<Widget>& other, int pad);
    void alignBelow(const std::shared_ptr<Widget>& other, int pad);

    void setClickable(bool clickable);

    // Replaces the object's own reaction to the pointer.
    void setClickHandler(ClickHandler handler);

    // Describes 0xAARRGGBB pixels without copying them.
    static lv_img_dsc_t toLVImage(const uint32_t* pixels, int width, int height);

    // Null for NONE and for unknown values.
    static const char* symbolToLVSymbol(Symbol symbol);

protected:
    explicit Widget(std::shared_ptr<Widget> parent);

    void setObj(lv_obj_t* object);
    void setManagedObj(lv_obj_t* object);

    // Lets the object's handlers find this wrapper.
    void setAsUserData();

    // For the destructor of a widget whose object refers to the widget's own members: the object
    // is still in use while it is being deleted, so it must go before they do.
    void deleteObj();

private:
    struct ClickAdaptor;

    bool managed = false;
    lv_obj_t* lvObj = nullptr;
    std::shared_ptr<Widget> parent;
    std::unique_ptr<ClickAdaptor> clickAdaptor;
};

} // namespace orvix
