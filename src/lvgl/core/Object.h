// The base of every widget: a node of the object tree with a place, a style and reactions to the pointer.
#pragma once

#include "lvgl/core/BlockPool.h"
#include "lvgl/core/Padding.h"
#include "lvgl/core/Ref.h"
#include "lvgl/core/lv_obj.h"
#include "lvgl/draw/Canvas.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace lvgl {

class Pointer;

enum class Axis { HORIZONTAL, VERTICAL };

class Object {
public:
    explicit Object(const lv_style_t* style = nullptr, Size size = {});
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    static void* operator new(size_t size) { return BlockPool::allocate(size); }
    static void operator delete(void* object, size_t size) { BlockPool::release(object, size); }

    virtual const char* typeName() const { return "lv_obj"; }

    // Hands a new object to the parent or, without one, to the display as a screen. Null if that is impossible.
    static Object* install(std::unique_ptr<Object> object, Object* parent, const Object* copy);

    // Builds a part of a composite widget, which lives exactly as long as the widget.
    // Nobody is notified, so a constructor may use this to initialise members.
    template <class T, class... Args>
    T& addPart(Args&&... args) {
        Object& added = link(std::make_unique<T>(std::forward<Args>(args)...));
        added.fixedPart = true;
        return static_cast<T&>(added);
    }
    bool isPart() const { return fixedPart; }

    // Deletion takes the object out of the tree at once; Display::dispose says when its memory goes.
    void destroy();
    void destroyChildren();
    bool isDeleted() const { return deleted; }
    std::shared_ptr<const void> lifeToken();

    Object* parent() const { return parentObject; }
    void moveUnder(Object& newParent);
    Object* youngestChild() const;
    Object* olderSibling() const;
    Object* youngerSibling() const;

    // Oldest first. A copy, so that a loop over it survives callbacks that change the tree.
    std::vector<Object*> children() const;
    std::vector<Object*> visibleChildren() const;
    Object* oldestChild() const;

    // Visits a copy of the children, oldest first, without a heap copy for the few children most objects have.
    template <class Visit>
    void forEachChild(Visit&& visit) const {
        constexpr size_t FEW = 8;
        std::array<Object*, FEW> few{};
        size_t count = 0;
        Object* child = oldest;
        for (; child && count < FEW; child = child->younger) {
            few[count++] = child;
        }
        if (child) {
            for (Object* each : children()) {
                visit(each);
            }
            return;
        }
        for (size_t index = 0; index < count; ++index) {
            visit(few[index]);
        }
    }

    // The object that receives the children created on this one.
    virtual Object& childHost() { return *this; }

    // Where a new child starts out, and what it fills if it starts as large as its parent.
    virtual Rect roomForChildren() const { return bounds(); }

    const Rect& rect() const { return placement; }       // relative to the parent
    Rect bounds() const { return Rect::at({}, size()); } // relative to the object
    Rect coords() const;                                 // relative to the display
    Size size() const { return placement.size(); }
    void setRect(const Rect& newRect);
    void moveTo(Point origin) { setRect(Rect::at(origin, size())); }
    void resize(Size newSize) { setRect(Rect::at(placement.origin(), newSize)); }

    void alignTo(Object* base, lv_align_t align, Point offset);
    void clearAlignment();
    void setAutoRealign(bool enabled);

    // How large the parent must be to show the object.
    Size extentInParent() const;

    void setHidden(bool isNowHidden);
    bool isHidden() const { return hidden; }
    void setClickable(bool enabled) { clickable = enabled; }
    bool isClickable() const { return clickable; }

    void setStyle(const lv_style_t* newStyle);
    const lv_style_t& style() const;
    const Padding& padding() const { return style().body.padding; }

    void invalidate() const { invalidate(bounds()); }
    void invalidate(Rect part) const;

    // Draws the object and its descendants; the parent's top-left corner is at `parentOrigin` on the display.
    void render(const Canvas& canvas, Point parentOrigin) const;

    // Whether nothing shows through in an area that is given relative to the parent.
    bool covers(const Rect& area) const { return !hidden && placement.contains(area) && isOpaque(); }

    // The clickable object at a point that is given relative to the parent.
    Object* objectAt(Point point);

    virtual bool isEnabled() const { return true; }
    virtual bool passesDrags() const { return true; }
    virtual bool canScroll(Axis) const { return false; }
    virtual void dragBy(Point) {}

    void sendSignal(lv_signal_t signal, void* param);
    void sendEvent(lv_event_t event, const void* data = nullptr);
    static const void* currentEventData();

protected:
    // The new object has its parent.
    virtual void onInstalled() {}
    // The object or an ancestor was hidden or deleted.
    virtual void onWithdrawn() {}
    virtual void onResized() {}
    virtual void onParentResized();
    virtual void onStyleChanged() {}
    // A child was added, moved, resized, hidden or shown; null if children were removed.
    virtual void onChildChanged(Object*) {}
    // False for an object that derives its own size from its children's places.
    virtual bool childrenFollowSize() const { return true; }

    virtual void onPressed(Pointer&) {}
    virtual void onPressing(Pointer& pointer);
    virtual void onPressLost() {}
    virtual void onReleased(Pointer&) {}
    // Whether a press at the point, relative to the object, is kept from the children.
    virtual bool interceptsPress(Point) const { return false; }

    // `area` is the object's place on the display.
    virtual void draw(const Canvas& canvas, const Rect& area) const;
    virtual void drawAboveChildren(const Canvas&, const Rect&) const {}
    virtual bool isOpaque() const;
    // The part of the object in which its children show.
    virtual Rect viewport() const { return bounds(); }

    // The pointer's position relative to the object.
    Point localPoint(const Pointer& pointer) const;

    // Repeats the alignment if that was asked for.
    void keepAligned();

    // Moves all children alike without notifying anyone; the caller redraws.
    void shiftChildren(Point offset);

private:
    struct Alignment {
        std::optional<Ref<Object>> base; // none for the parent
        lv_align_t align;
        Point offset;
    };

    static lv_res_t handleSignal(Object* object, lv_signal_t signal, void* param);

    Object& link(std::unique_ptr<Object> child);
    std::unique_ptr<Object> unlink();
    void copyAttributes(const Object& source);
    void discard();
    void markDeleted();
    void withdraw();
    void restyle();
    void notifyParent();
    void realign();
    const Object* topmostChildCovering(const Rect& part) const;
    bool keepsAlignedToParent() const { return autoRealign && alignment && !alignment->base; }

    // What a walk over thousands of siblings reads lies in the first cache line.
    Object* parentObject = nullptr;
    Object* oldest = nullptr;  // the first child, which owns the others through `younger`
    Object* older = nullptr;   // the oldest child's is the youngest, so that appending needs no search
    Object* younger = nullptr; // owned
    Rect placement;
    bool autoRealign = false;
    bool realigning = false;
    bool hidden = false;
    bool clickable = true;
    bool fixedPart = false;
    bool deleted = false;

    const lv_style_t* ownStyle;
    std::unique_ptr<Alignment> alignment; // few objects have one
    std::vector<Object*> followers; // the objects that are aligned to this one, other than as their parent
    std::shared_ptr<const void> life;

public:
    lv_signal_cb_t signalCallback = handleSignal;
    lv_event_cb_t eventCallback = nullptr;
    lv_obj_user_data_t userData = nullptr;
};

} // namespace lvgl
