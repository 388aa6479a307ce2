/*
 * Shows the chosen option in a closed box and, when pressed, opens a list of all options on the
 * display's top layer. The list is a child of a full-size backdrop, so destroying the backdrop is
 * the one way in which it closes, whether by a choice, a press outside, new options or the box
 * being withdrawn. Choosing an entry closes the list, updates the label and then sends the change
 * event. The list exists only while it is open and is built anew from the stored options each
 * time.
 */
#include "lvgl/widgets/lv_ddlist.h"

#include "lvgl/core/Widget.h"
#include "lvgl/core/lv_disp.h"
#include "lvgl/font/lv_symbol.h"
#include "lvgl/themes/Theme.h"
#include "lvgl/widgets/Image.h"
#include "lvgl/widgets/Label.h"
#include "lvgl/widgets/List.h"

namespace lvgl {

namespace {

// Lies under an open list and over everything else, and takes the list with it when it is pressed.
class Backdrop : public Object {
public:
    Backdrop() : Object(&theme().transp) {}

protected:
    void onInstalled() override { setRect(parent()->bounds()); }
    // The list was placed for the old display size, so it is closed rather than moved.
    void onParentResized() override { destroy(); }
    void onPressed(Pointer&) override { destroy(); }
};

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    // A text that ends in a line break yields a last empty option: "a\n" gives "a" and "". Only an
    // empty text gives no options at all, which is why it is tested apart.
    for (size_t begin = 0; !text.empty() && begin <= text.size();) {
        const size_t end = std::min(text.find('\n', begin), text.size());
        lines.emplace_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

class DropDownList : public Button {
public:
    DropDownList()
        : Button(theme().ddlist), label(addPart<Label>(LV_LABEL_LONG_DOT)), arrow(addPart<Image>(LV_SYMBOL_DOWN)) {
        // The label and arrow are placed by onResized(), so the button's own layout must not move
        // them.
        setLayout(LV_LAYOUT_OFF);
        action = [this] { open(); };
        setOptions({});
    }

    const char* typeName() const override { return "lv_ddlist"; }
    const std::string& optionText() const { return joinedOptions; }
    uint16_t selectedIndex() const { return selected; }
    List* openList() const { return list.get(); }

    void setOptions(std::string_view text) {
        // The entries of an open list carry indexes into the old options, so the list has to go
        // before these are replaced.
        close();
        joinedOptions = text;
        options = splitLines(joinedOptions);
        selected = 0;
        label.setText(options.empty() ? "" : options.front());
        fitWidth();
    }

    void setFixedWidth(int width) {
        fixedWidth = std::max(width, 0);
        fitWidth();
    }

    // An index past the end changes nothing, which keeps `selected` valid for open() whenever
    // there are options. No event is sent from here.
    void select(uint16_t index) {
        if (index < options.size()) {
            selected = index;
            label.setText(options[index]);
        }
    }

protected:
    void onWithdrawn() override { close(); }

    void onResized() override {
        const Rect room = inside(bounds(), padding());
        arrow.moveTo({room.right() - arrow.size().width, room.y});
        label.setRect(Rect::fromEdges(room.x, room.y, arrow.rect().x - padding().inner, room.bottom()));
    }

private:
    void open() {
        // Without options there would be no current entry to mark and no last entry to measure,
        // and a second list must not open over the first.
        if (options.empty() || list) {
            return;
        }
        list = create<List>(create<Backdrop>(lv_layer_top(), nullptr), nullptr, &theme().list.popup);
        list->setScrollTime(0);
        for (size_t index = 0; index < options.size(); ++index) {
            // Each entry captures its index by value, as the loop variable is gone by the time it
            // is pressed.
            list->addEntry({}, options[index])->action = [this, index] { choose(static_cast<uint16_t>(index)); };
        }
        // The list needs its final size before the current entry can be brought into view below.
        placeList();

        // Entries are added in the order of the options, so an option's index is also its position
        // among the children.
        auto* current = static_cast<Button*>(list->content().children()[selected]);
        current->setState(LV_BTN_STATE_TGL_REL);
        list->reveal(*current);
    }

    // Over the closed box and downwards from there, moved up or left as far as it takes to stay on the display.
    void placeList() {
        const Rect display = lv_layer_top()->bounds();
        const int contentHeight = list->content().youngestChild()->rect().bottom();
        const int width = std::min(size().width, display.width);
        const int height = std::min(padded({0, contentHeight}, list->padding()).height, display.height);
        // On a display 320 high, a list 200 high for a box at y 250 is moved up to 120. Width and
        // height were cut to the display above, so the upper limits cannot fall below 0, as
        // std::clamp requires.
        list->setRect({std::clamp(coords().x, 0, display.width - width),
                       std::clamp(coords().y, 0, display.height - height), width, height});
    }

    // As wide as the widest option unless the width is fixed; the box and the open list cut wider ones with dots.
    void fitWidth() {
        Size fitted = padded({0, arrow.size().height}, padding());
        if (fixedWidth > 0) {
            // A fixed width is that of the whole box, padding and arrow included.
            fitted.width = fixedWidth;
        } else {
            // Measuring the joined text in one go gives the width of its longest line, which is
            // the widest option.
            const int widest = TextLayout(joinedOptions, style().text).size().width;
            fitted.width = padded({widest + padding().inner + arrow.size().width, 0}, padding()).width;
        }
        resize(fitted);
    }

    void close() {
        if (list) {
            list->parent()->destroy();
        }
    }

    // The index is passed by value because closing destroys the list together with the entry whose
    // action is running. The new selection is in place before the event is sent, so a callback can
    // query it.
    void choose(uint16_t index) {
        close();
        select(index);
        sendEvent(LV_EVENT_VALUE_CHANGED, &index);
    }

    Label& label;
    Image& arrow;
    std::string joinedOptions;
    std::vector<std::string> options;
    uint16_t selected = 0;
    int fixedWidth = 0; // 0: none
    // The backdrop can destroy the list without telling the drop-down, so open() and close() rely
    // on this reference turning empty by itself.
    Ref<List> list;
};

} // namespace

} // namespace lvgl

using namespace lvgl;

lv_obj_t* lv_ddlist_create(lv_obj_t* parent, const lv_obj_t* copy) {
    return create<DropDownList>(parent, copy);
}

void lv_ddlist_set_options(lv_obj_t* ddlist, const char* options) {
    if (auto* dropDown = as<DropDownList>(ddlist)) {
        dropDown->setOptions(orEmpty(options));
    }
}

// A width of 0 or less goes back to fitting the widest option.
void lv_ddlist_set_fix_width(lv_obj_t* ddlist, lv_coord_t width) {
    if (auto* dropDown = as<DropDownList>(ddlist)) {
        dropDown->setFixedWidth(width);
    }
}

const char* lv_ddlist_get_options(const lv_obj_t* ddlist) {
    const auto* dropDown = as<DropDownList>(ddlist);
    return dropDown ? dropDown->optionText().c_str() : "";
}

void lv_ddlist_set_selected(lv_obj_t* ddlist, uint16_t index) {
    if (auto* dropDown = as<DropDownList>(ddlist)) {
        dropDown->select(index);
    }
}

// The result 0 can mean the first option, no options or an object of another type.
uint16_t lv_ddlist_get_selected(const lv_obj_t* ddlist) {
    const auto* dropDown = as<DropDownList>(ddlist);
    return dropDown ? dropDown->selectedIndex() : 0;
}

lv_obj_t* lv_ddlist_get_list(const lv_obj_t* ddlist) {
    const auto* dropDown = as<DropDownList>(ddlist);
    return dropDown ? dropDown->openList() : nullptr;
}
