/*
 * Keeps the tree of objects behind every screen: links, places, styles, drawing, hit tests and
 * messages. An object enters through install and leaves through discard, which marks its whole
 * branch deleted before handing the memory to the display. Placements are relative to the parent,
 * so invalidate climbs to the root while render and objectAt descend from it. Children are listed
 * from oldest to youngest; younger ones are drawn later and hit first. Many changes end in
 * notifyParent, which lets a parent adapt to its child.
 */
#include "lvgl/core/Object.h"

#include "lvgl/core/Alignment.h"
#include "lvgl/core/Runtime.h"
#include "lvgl/draw/Box.h"
#include "lvgl/misc/Log.h"
#include "lvgl/misc/ScopedValue.h"
#include "lvgl/themes/Theme.h"

namespace lvgl {

namespace {

// Set by sendEvent for the length of one callback, so currentEventData has meaning only inside it.
const void* eventData = nullptr;

} // namespace

Object::Object(const lv_style_t* style, Size size) : placement(Rect::at({}, size)), ownStyle(style) {}

Object::~Object() {
    while (Object* child = oldest) {
        oldest = child->younger;
        delete child;
    }
}

// Takes ownership. On failure the object is destroyed and null returned. The parent may name
// another object as host for its children, so the new object's parent need not be the one passed
// in.
Object* Object::install(std::unique_ptr<Object> object, Object* parent, const Object* copy) {
    if (!runtime().display || (parent && parent->deleted)) {
        LV_LOG_ERROR("A new object needs a display and a parent that still exists");
        return nullptr;
    }
    Object& installed = *object;
    if (parent) {
        Object& host = parent->childHost();
        installed.placement = Rect::at(host.roomForChildren().origin(), installed.size());
        host.link(std::move(object));
        installed.onInstalled();
    } else {
        runtime().display->addScreen(std::move(object));
    }
    if (copy) {
        installed.copyAttributes(*copy);
    }
    // Has to follow the linking and copying, since a missing own style is looked up through the
    // parent and copyAttributes sets the style without restyling.
    installed.restyle();
    installed.invalidate();
    installed.notifyParent();
    return &installed;
}

void Object::copyAttributes(const Object& source) {
    clickable = source.clickable;
    eventCallback = source.eventCallback;
    userData = source.userData;
    ownStyle = source.ownStyle;
    setHidden(source.hidden);
    setRect(source.placement);
}

// The older links form a ring, the younger links end in null. For A, B, C, A.older is C, which
// gives the youngest without a walk. Adding D sets D.older to C, A.older to D and C.younger to D;
// a single child is its own older.
Object& Object::link(std::unique_ptr<Object> child) {
    Object& linked = *child.release();
    linked.parentObject = this;
    if (oldest) {
        linked.older = std::exchange(oldest->older, &linked);
        linked.older->younger = &linked;
    } else {
        oldest = &linked;
        linked.older = &linked;
    }
    return linked;
}

// Hands ownership back to the caller; a screen has no parent and comes from the display's list.
std::unique_ptr<Object> Object::unlink() {
    if (!parentObject) {
        return runtime().display->releaseScreen(*this);
    }
    Object& formerParent = *std::exchange(parentObject, nullptr);
    if (this == formerParent.oldest) {
        formerParent.oldest = younger;
    } else {
        older->younger = younger;
    }
    // Keeps the oldest child's link to the youngest. Taking A from A, B, C passes its link to C on
    // to B; taking C makes A.older point to B; taking an only child leaves nothing to mend.
    if (younger) {
        younger->older = older;
    } else if (formerParent.oldest) {
        formerParent.oldest->older = older;
    }
    older = nullptr;
    younger = nullptr;
    return std::unique_ptr<Object>(this);
}

void Object::destroy() {
    // Remembered now, because unlinking clears it. The parent is checked afterwards, as it may
    // have been deleted in the meantime.
    Object* formerParent = parentObject;
    discard();
    if (formerParent && !formerParent->deleted) {
        formerParent->onChildChanged(nullptr);
    }
}

void Object::destroyChildren() {
    // Walks a copy, since discard changes the links. The parent hears of the change once, after
    // the last child.
    for (Object* child : children()) {
        if (!child->fixedPart) {
            child->discard();
        }
    }
    onChildChanged(nullptr);
}

void Object::discard() {
    if (deleted) {
        return;
    }
    // The order matters: the area can be passed up only while the object is linked, and the branch
    // is marked and detached before withdraw runs hooks. The object stays usable in withdraw
    // because the display holds its memory.
    invalidate();
    markDeleted();
    runtime().display->dispose(unlink());
    withdraw();
}

void Object::markDeleted() {
    // Takes the object off its base's list of followers, which would otherwise keep a pointer to
    // freed memory.
    clearAlignment();
    deleted = true;
    life.reset();
    for (Object* child = oldest; child; child = child->younger) {
        child->markDeleted();
    }
}

void Object::withdraw() {
    onWithdrawn();
    forEachChild([](Object* child) { child->withdraw(); });
}

std::shared_ptr<const void> Object::lifeToken() {
    // Made on first demand. A deleted object gives null, never a fresh token.
    if (!life && !deleted) {
        life = std::make_shared<char>();
    }
    return life;
}

void Object::moveUnder(Object& newParent) {
    // Needs an object that has a parent, so a screen can't be moved. The reference is taken before
    // unlink clears the pointer.
    Object& formerParent = *parentObject;
    invalidate();
    newParent.link(unlink());
    formerParent.onChildChanged(nullptr);
    restyle();
    invalidate();
    notifyParent();
    if (newParent.childrenFollowSize()) {
        onParentResized();
    }
}

Object* Object::youngestChild() const {
    return oldest ? oldest->older : nullptr;
}

Object* Object::olderSibling() const {
    // The oldest must be excluded, as its older link leads round to the youngest.
    return parentObject && this != parentObject->oldest ? older : nullptr;
}

Object* Object::youngerSibling() const {
    return younger;
}

std::vector<Object*> Object::children() const {
    std::vector<Object*> all;
    for (Object* child = oldest; child; child = child->younger) {
        all.push_back(child);
    }
    return all;
}

Object* Object::oldestChild() const {
    return oldest;
}

std::vector<Object*> Object::visibleChildren() const {
    std::vector<Object*> visible = children();
    visible.erase(std::remove_if(visible.begin(), visible.end(), [](const Object* child) { return child->hidden; }),
                  visible.end());
    return visible;
}

// Adds up the placements to the root: an object at (5, 5) in a parent at (10, 20) on a screen at
// (0, 0) is at (15, 25).
Rect Object::coords() const {
    return parentObject ? placement.movedBy(parentObject->coords().origin()) : placement;
}

void Object::setRect(const Rect& newRect) {
    const Rect target{newRect.x, newRect.y, std::max(newRect.width, 0), std::max(newRect.height, 0)};
    // Stopping when nothing changes also ends chains in which parent and child answer each other's
    // moves.
    if (deleted || target == placement) {
        return;
    }
    const bool resized = target.size() != size();
    // Called on both sides of the change, so that the old place and the new one are redrawn.
    invalidate();
    placement = target;
    invalidate();

    if (resized) {
        sendSignal(LV_SIGNAL_CORD_CHG, nullptr);
        if (childrenFollowSize()) {
            forEachChild([](Object* child) { child->onParentResized(); });
        }
        keepAligned();
    }
    // Works on a copy, as realigning a follower may change the list.
    for (Object* follower : std::vector(followers)) {
        follower->keepAligned();
    }
    notifyParent();
}

// Writes the placements without the redrawing, realignment and notices of setRect; the caller has
// to see to what is needed.
void Object::shiftChildren(Point offset) {
    for (Object* child = oldest; child; child = child->younger) {
        child->placement = child->placement.movedBy(offset);
    }
}

void Object::notifyParent() {
    if (parentObject && !deleted) {
        parentObject->onChildChanged(this);
    }
}

void Object::onParentResized() {
    if (keepsAlignedToParent()) {
        realign();
    }
}

void Object::alignTo(Object* base, lv_align_t align, Point offset) {
    if (deleted) {
        return;
    }
    clearAlignment();
    // No base means the parent. That differs from a base that has been deleted, whose Ref is
    // present but null: realign then leaves the object where it is.
    alignment = std::make_unique<Alignment>(Alignment{std::nullopt, align, offset});
    if (base && base != parentObject) {
        alignment->base = Ref(base);
        base->followers.push_back(this);
    }
    realign();
}

void Object::clearAlignment() {
    if (alignment && alignment->base && *alignment->base) {
        std::vector<Object*>& fellows = (*alignment->base)->followers;
        // alignTo enters the object here whenever it sets a base, so find has an entry to return.
        fellows.erase(std::find(fellows.begin(), fellows.end(), this));
    }
    alignment.reset();
}

void Object::setAutoRealign(bool enabled) {
    if (std::exchange(autoRealign, enabled) != enabled) {
        notifyParent(); // the extent depends on it
    }
}

void Object::keepAligned() {
    if (autoRealign) {
        realign();
    }
}

void Object::realign() {
    // The guard ends the chain when objects are aligned to each other. Alignment to the parent is exempt,
    // because a parent may answer the move by changing its size.
    if (!alignment || !parentObject || (realigning && alignment->base)) {
        return;
    }
    const Object* base = alignment->base ? alignment->base->get() : parentObject;
    if (base) {
        const ScopedValue guard(realigning, true);
        // Worked out in display coordinates, as the base may have another parent. Below the centre
        // of a 40 by 20 base at (100, 50), a 20 by 10 object without offset goes to (110, 70),
        // which is (100, 60) in a parent at (10, 10).
        const Point origin = alignedOrigin(alignment->align, base->coords(), size()) + alignment->offset;
        moveTo(origin - parentObject->coords().origin());
    }
}

Size Object::extentInParent() const {
    // The present place of a centred object says how large the parent is, not how large it needs to be.
    const Point origin = keepsAlignedToParent() ? alignment->offset : placement.origin();
    // A 50 by 20 object at (10, 5) needs 60 by 25; kept centred without an offset, it needs 50 by
    // 20.
    return {origin.x + placement.width, origin.y + placement.height};
}

void Object::setHidden(bool isNowHidden) {
    if (hidden == isNowHidden) {
        return;
    }
    // A hidden object invalidates nothing, so only one of the two calls takes effect: this one
    // when hiding, the other when showing.
    invalidate();
    hidden = isNowHidden;
    invalidate();
    if (hidden) {
        withdraw();
    }
    notifyParent();
}

void Object::setStyle(const lv_style_t* newStyle) {
    // Kept by pointer, so the style must outlive its use. Null makes the object take its parent's
    // style.
    ownStyle = newStyle;
    invalidate();
    restyle();
}

const lv_style_t& Object::style() const {
    if (ownStyle) {
        return *ownStyle;
    }
    return parentObject ? parentObject->style() : theme().bg;
}

void Object::restyle() {
    // Children with their own style don't depend on this one, so their branches are left out. The
    // others adapt before this object's own hook runs.
    forEachChild([](Object* child) {
        if (!child->ownStyle) {
            child->restyle();
        }
    });
    onStyleChanged();
}

void Object::invalidate(Rect part) const {
    // Clips the part to the object and moves it into the parent's coordinates: (0, 0, 50, 50) of a
    // 30 by 30 object at (10, 20) becomes (10, 20, 30, 30). Each ancestor clips again, and a
    // hidden one ends the climb.
    part = part.intersected(bounds()).movedBy(placement.origin());
    if (hidden || part.isEmpty()) {
        return;
    }
    if (parentObject) {
        parentObject->invalidate(part);
    } else if (Display* display = runtime().display.get(); display && display->shows(*this)) {
        display->invalidate(part);
    }
}

void Object::render(const Canvas& canvas, Point parentOrigin) const {
    const Rect area = placement.movedBy(parentOrigin);
    if (hidden || !area.overlaps(canvas.clip())) {
        return;
    }
    const Canvas own = canvas.clippedTo(area);
    // Children are held to the viewport, while the object's own drawing may use its whole area.
    const Canvas inner = own.clippedTo(viewport().movedBy(area.origin()));

    // Whatever lies beneath a child that covers everything to be drawn is skipped.
    const Object* cover = topmostChildCovering(own.clip().movedBy(Point{} - area.origin()));
    if (!cover) {
        draw(own, area);
    }
    for (const Object* child = cover ? cover : oldest; child; child = child->younger) {
        child->render(inner, area.origin());
    }
    drawAboveChildren(own, area);
}

const Object* Object::topmostChildCovering(const Rect& part) const {
    // Outside the viewport a child isn't drawn, so it can't cover a part that reaches beyond it.
    if (!oldest || !viewport().contains(part)) {
        return nullptr;
    }
    for (const Object* child = oldest->older;; child = child->older) {
        if (child->covers(part)) {
            return child;
        }
        if (child == oldest) {
            // The older links run in a ring, so the search ends at the oldest child and not at
            // null.
            return nullptr;
        }
    }
}

void Object::draw(const Canvas& canvas, const Rect& area) const {
    drawBox(canvas, area, style().body);
}

bool Object::isOpaque() const {
    // Rounded corners let what lies beneath show through, even at full opacity.
    return style().body.opa == LV_OPA_COVER && style().body.radius == 0;
}

// The point is in the parent's coordinates. A child that isn't clickable and has no hit inside
// gives null, so the press passes to older siblings and then to this object.
Object* Object::objectAt(Point point) {
    if (hidden || !placement.contains(point)) {
        return nullptr;
    }
    const Point local = point - placement.origin();
    if (viewport().contains(local) && !interceptsPress(local)) {
        for (Object* child = youngestChild(); child; child = child->olderSibling()) {
            if (Object* hit = child->objectAt(local)) {
                return hit;
            }
        }
    }
    return clickable ? this : nullptr;
}

Point Object::localPoint(const Pointer& pointer) const {
    return pointer.point() - coords().origin();
}

void Object::onPressing(Pointer& pointer) {
    pointer.offerDrag(*this);
}

void Object::sendSignal(lv_signal_t signal, void* param) {
    if (signalCallback && !deleted) {
        signalCallback(this, signal, param);
    }
}

lv_res_t Object::handleSignal(Object* object, lv_signal_t signal, void* param) {
    if (object->deleted) {
        return LV_RES_INV;
    }
    switch (signal) {
    case LV_SIGNAL_CORD_CHG:
        object->onResized();
        break;
    case LV_SIGNAL_PRESSED:
        object->onPressed(*static_cast<Pointer*>(param));
        break;
    case LV_SIGNAL_PRESSING:
        object->onPressing(*static_cast<Pointer*>(param));
        break;
    case LV_SIGNAL_PRESS_LOST:
        object->onPressLost();
        break;
    case LV_SIGNAL_RELEASED:
        object->onReleased(*static_cast<Pointer*>(param));
        break;
    }
    // Checked again because a handler may delete the object, whose memory lasts until the display
    // clears its disposed objects.
    return object->deleted ? LV_RES_INV : LV_RES_OK;
}

void Object::sendEvent(lv_event_t event, const void* data) {
    if (eventCallback && !deleted) {
        const ScopedValue scope(eventData, data);
        eventCallback(this, event);
    }
}

const void* Object::currentEventData() {
    return eventData;
}

} // namespace lvgl
