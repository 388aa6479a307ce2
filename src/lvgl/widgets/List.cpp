#include "lvgl/widgets/List.h"

#include "lvgl/core/Widget.h"
#include "lvgl/themes/Theme.h"
#include "lvgl/widgets/Image.h"
#include "lvgl/widgets/Label.h"

namespace lvgl {

namespace {

constexpr Size DEFAULT_SIZE{240, 200};

class Entry : public Button {
public:
    Entry(std::string_view symbol, std::string_view text, int width)
        : Button(theme().list.btn), icon(symbol.empty() ? nullptr : &addPart<Image>(symbol)),
          label(addPart<Label>(LV_LABEL_LONG_DOT)) {
        setLayout(LV_LAYOUT_OFF);
        label.setText(text);
        resize({width, padded({0, style().text.font->line_height}, padding()).height});
    }

    const std::string& text() const { return label.text(); }

protected:
    // Icons get a square cell whatever their width, so that the texts line up.
    void onResized() override {
        Rect room = inside(bounds(), padding());
        if (icon) {
            const Rect cell{room.x, room.y, room.height, room.height};
            icon->moveTo(cell.centered(icon->size()).origin());
            room = Rect::fromEdges(cell.right() + padding().inner, room.y, room.right(), room.bottom());
        }
        label.setRect(room);
    }

private:
    Image* icon;
    Label& label;
};

// Where the entry after this one starts.
int endOf(const Object* entry) {
    if (!entry) {
        return 0;
    }
    return entry->isHidden() ? entry->rect().y : entry->rect().bottom();
}

} // namespace

List::List(const lv_style_t* style)
    : Page(style, &theme().transp, DEFAULT_SIZE), scrolling([this](int y) {
          scrollTo({0, y});
      }) {}

Button* List::addEntry(std::string_view symbol, std::string_view text) {
    return create<Entry>(this, nullptr, symbol, text, viewport().width);
}

// Only the entries from the changed one on can move, which makes appending independent of the list's length.
Size List::arrangeContent(Object* changed) {
    Object* entry = changed ? changed : content().oldestChild();
    const int width = viewport().width;
    for (; entry; entry = entry->youngerSibling()) {
        entry->setRect({0, endOf(entry->olderSibling()), width, entry->size().height});
    }
    return {width, endOf(content().youngestChild())};
}

void List::revealNext() {
    scrolling.finish();
    const int viewBottom = scrollPosition().y + viewport().height;
    const std::vector<Object*> entries = content().visibleChildren();
    const auto next = std::find_if(entries.begin(), entries.end(),
                                   [viewBottom](const Object* entry) { return entry->rect().bottom() > viewBottom; });
    if (next != entries.end()) {
        reveal(**next);
    }
}

void List::revealPrevious() {
    scrolling.finish();
    const int viewTop = scrollPosition().y;
    const std::vector<Object*> entries = content().visibleChildren();
    const auto previous = std::find_if(entries.rbegin(), entries.rend(),
                                       [viewTop](const Object* entry) { return entry->rect().y < viewTop; });
    if (previous != entries.rend()) {
        reveal(**previous);
    }
}

void List::reveal(const Object& entry) {
    const int viewTop = scrollPosition().y;
    const int target =
        entry.rect().y < viewTop ? entry.rect().y : std::max(entry.rect().bottom() - viewport().height, viewTop);
    scrolling.start(viewTop, target, scrollTime);
}

} // namespace lvgl

using namespace lvgl;

lv_obj_t* lv_list_create(lv_obj_t* parent, const lv_obj_t* copy) {
    return create<List>(parent, copy, &theme().list.bg);
}

lv_obj_t* lv_list_add_btn(lv_obj_t* list, const char* symbol, const char* text) {
    auto* widget = as<List>(list);
    return widget ? widget->addEntry(orEmpty(symbol), orEmpty(text)) : nullptr;
}

const char* lv_list_get_btn_text(const lv_obj_t* btn) {
    const auto* entry = as<Entry>(btn);
    return entry ? entry->text().c_str() : "";
}

void lv_list_clean(lv_obj_t* list) {
    if (auto* widget = as<List>(list)) {
        widget->content().destroyChildren();
    }
}

void lv_list_up(lv_obj_t* list) {
    if (auto* widget = as<List>(list)) {
        widget->revealNext();
    }
}

void lv_list_down(lv_obj_t* list) {
    if (auto* widget = as<List>(list)) {
        widget->revealPrevious();
    }
}

void lv_list_set_anim_time(lv_obj_t* list, uint16_t milliseconds) {
    if (auto* widget = as<List>(list)) {
        widget->setScrollTime(milliseconds);
    }
}
