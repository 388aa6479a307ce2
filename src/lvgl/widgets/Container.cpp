/*
 * Fits a container to its parent and its children and lays the children out. Each change of
 * layout, fit, style, size, parent size or child ends in refresh(), which runs three steps in a
 * fixed order: flooding edges go out to the parent, the layout places the visible children, and
 * tight or filling edges then close around them. Those steps can set off the same hooks again, so
 * a flag shared by all calls makes nested ones return at once.
 */
#include "lvgl/widgets/Container.h"

#include "lvgl/core/Widget.h"
#include "lvgl/core/lv_disp.h"
#include "lvgl/misc/ScopedValue.h"
#include "lvgl/themes/Theme.h"

#include <optional>

namespace lvgl {

namespace {

constexpr Size DEFAULT_SIZE{200, 120};

using Objects = std::vector<Object*>;

Size largestOf(const Objects& objects) {
    Size largest;
    for (const Object* object : objects) {
        largest = {std::max(largest.width, object->size().width), std::max(largest.height, object->size().height)};
    }
    return largest;
}

int columnHeight(const Objects& objects, int gap) {
    // Starting at minus one gap cancels the gap added after the last child: heights 30 and 30 with
    // gap 10 give 70. An empty list gives -10, which does no harm as there is nothing to place.
    int height = -gap;
    for (const Object* object : objects) {
        height += object->size().height + gap;
    }
    return height;
}

void arrangeColumn(const Objects& objects, const Rect& room, int gap) {
    // In a room 100 high, a column of 70 starts 15 below the top. The difference is negative for a
    // column that is too tall, which then sticks out at both ends.
    int y = room.y + (room.height - columnHeight(objects, gap)) / 2;
    for (Object* object : objects) {
        object->moveTo({room.centered(object->size()).x, y});
        y += object->size().height + gap;
    }
}

void arrangeRow(const Objects& objects, const Rect& room, int gap) {
    int x = room.x;
    for (Object* object : objects) {
        object->moveTo({x, room.centered(object->size()).y});
        x += object->size().width + gap;
    }
}

void arrangeGrid(const Objects& objects, const Rect& room, int gap) {
    const int cellWidth = largestOf(objects).width;
    // The added gap makes up for the last column, which needs none after it: a room of 200 with
    // cells of 60 and gap 10 gives 210 / 70 = 3 columns. The inner maximum prevents a division by
    // zero, and the outer one keeps a column when even one cell is too wide.
    const int columns = std::max((room.width + gap) / std::max(cellWidth + gap, 1), 1);
    int column = 0;
    int rowTop = room.y;
    int rowBottom = room.y;
    for (Object* object : objects) {
        if (column == columns) {
            column = 0;
            rowTop = rowBottom + gap;
        }
        // Spare width is spread between the columns, so the last cell ends at the right edge: 3
        // cells of 60 in 200 start at 0, 70 and 140. Multiplying before dividing keeps the
        // rounding error from growing with each column.
        object->moveTo({room.x + column++ * (room.width - cellWidth) / std::max(columns - 1, 1), rowTop});
        rowBottom = std::max(rowBottom, object->rect().bottom());
    }
}

bool floods(lv_fit_t fit) {
    return fit == LV_FIT_FLOOD || fit == LV_FIT_FILL;
}

// `outwards` is -1 for the left and top edges and 1 for the others.
int wrappedEdge(lv_fit_t fit, int current, int tight, int outwards) {
    // Multiplying by the direction makes a positive result mean "further out" for every edge. A
    // filling left edge at 50 moves to 40, since (40 - 50) * -1 = 10, but stays at 50 when the
    // children only reach 60.
    const bool needsRoom = (tight - current) * outwards > 0;
    return fit == LV_FIT_TIGHT || (fit == LV_FIT_FILL && needsRoom) ? tight : current;
}

} // namespace

Rect Container::roomForChildren() const {
    // Starting inside the padding, a new child does not push a tight container's edges out.
    return childrenFollowSize() ? bounds() : inside(bounds(), padding());
}

void Container::setLayout(lv_layout_t newLayout) {
    layout = newLayout;
    refresh();
}

void Container::setFit(const Fit& newFit) {
    fit = newFit;
    refresh();
}

void Container::onParentResized() {
    refresh();
    Object::onParentResized();
}

bool Container::isTight(Axis axis) const {
    return axis == Axis::HORIZONTAL ? fit.left == LV_FIT_TIGHT || fit.right == LV_FIT_TIGHT
                                    : fit.top == LV_FIT_TIGHT || fit.bottom == LV_FIT_TIGHT;
}

// Flooding comes first because the layout needs the final room, and wrapping last because it
// measures where the layout put the children.
void Container::refresh() {
    if (refreshing) {
        return;
    }
    const ScopedValue guard(refreshing, true);
    floodParent();
    arrangeChildren();
    wrapChildren();
}

void Container::floodParent() {
    if (!parent() || !(floods(fit.left) || floods(fit.right) || floods(fit.top) || floods(fit.bottom))) {
        return;
    }
    const Rect room = inside(parent()->bounds(), parent()->padding());
    const Rect own = rect();
    // Edges that do not flood keep their place, so flooding on one side only stretches the
    // container instead of moving it.
    setRect(Rect::fromEdges(floods(fit.left) ? room.x : own.x, floods(fit.top) ? room.y : own.y,
                            floods(fit.right) ? room.right() : own.right(),
                            floods(fit.bottom) ? room.bottom() : own.bottom()));
}

void Container::arrangeChildren() {
    if (layout == LV_LAYOUT_OFF) {
        return;
    }
    const Objects objects = visibleChildren();
    const int gap = padding().inner;

    // Not clamped, so that a child larger than the room is still centred on it.
    const Size frame = padded({}, padding());
    Rect room{padding().left, padding().top, size().width - frame.width, size().height - frame.height};

    // Along a tight axis the room is what the children need, whatever the present size.
    if (isTight(Axis::HORIZONTAL) && layout == LV_LAYOUT_CENTER) {
        // With the room as wide as the widest child, that child starts right at the left padding.
        // Using the present width would let the result depend on the size that wrapping is about
        // to change.
        room.width = largestOf(objects).width;
    }
    if (isTight(Axis::VERTICAL)) {
        room.height = layout == LV_LAYOUT_CENTER ? columnHeight(objects, gap) : largestOf(objects).height;
    }

    if (layout == LV_LAYOUT_CENTER) {
        arrangeColumn(objects, room, gap);
    } else if (layout == LV_LAYOUT_ROW_M) {
        arrangeRow(objects, room, gap);
    } else {
        arrangeGrid(objects, room, gap);
    }
}

// The edges move to the children, which keep their place on the display.
void Container::wrapChildren() {
    // Stays empty when no child is visible, and the container then keeps its size instead of
    // shrinking to its padding. This step also runs with the layout off.
    std::optional<Rect> content;
    forEachChild([&content](const Object* object) {
        if (!object->isHidden()) {
            content = content ? content->united(object->rect()) : object->rect();
        }
    });
    if (!content) {
        return;
    }
    const Rect own = rect();
    // Children are placed relative to the container, so its own origin is added to get the
    // parent's coordinates, in which the edges are compared.
    const Rect tight = Rect::at(own.origin() + content->origin() - Point{padding().left, padding().top},
                                padded(content->size(), padding()));
    const Rect wrapped =
        Rect::fromEdges(wrappedEdge(fit.left, own.x, tight.x, -1), wrappedEdge(fit.top, own.y, tight.y, -1),
                        wrappedEdge(fit.right, own.right(), tight.right(), 1),
                        wrappedEdge(fit.bottom, own.bottom(), tight.bottom(), 1));
    if (wrapped != own) {
        // A container at x 10 with a child at 15 and padding 5 gets its tight left edge at 20. The
        // child shifts by 10 - 20 = -10 to 5, and 20 + 5 is the same place as 10 + 15 before.
        shiftChildren(own.origin() - wrapped.origin());
        setRect(wrapped);
        keepAligned();
    }
}

} // namespace lvgl

using namespace lvgl;

lv_obj_t* lv_cont_create(lv_obj_t* parent, const lv_obj_t* copy) {
    // Containers put straight on the top layer get the popup style, all others the plain one.
    return create<Container>(parent, copy, parent == lv_layer_top() ? &theme().popup : &theme().cont, DEFAULT_SIZE);
}

void lv_cont_set_layout(lv_obj_t* cont, lv_layout_t layout) {
    if (auto* container = as<Container>(cont)) {
        container->setLayout(layout);
    }
}

void lv_cont_set_fit4(lv_obj_t* cont, lv_fit_t left, lv_fit_t right, lv_fit_t top, lv_fit_t bottom) {
    if (auto* container = as<Container>(cont)) {
        container->setFit({left, right, top, bottom});
    }
}

void lv_cont_set_fit2(lv_obj_t* cont, lv_fit_t horizontal, lv_fit_t vertical) {
    lv_cont_set_fit4(cont, horizontal, horizontal, vertical, vertical);
}

void lv_cont_set_fit(lv_obj_t* cont, lv_fit_t fit) {
    lv_cont_set_fit2(cont, fit, fit);
}
