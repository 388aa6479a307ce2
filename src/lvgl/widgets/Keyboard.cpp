/*
 * Turns a button matrix into an on-screen keyboard that types into an attached text area. A
 * value-changed event reaches the default callback, which has the active key looked up in a table
 * of functions; a key found there switches the layout, sends an event or edits the text, and any
 * other key inserts its own text. The OK and close keys send further events through the same
 * callback, where the keyboard lets go of the text area and, for close, destroys itself. Keys are
 * told apart by their text alone, so the maps and the table must use the same strings.
 */
#include "lvgl/widgets/lv_kb.h"

#include "lvgl/core/Widget.h"
#include "lvgl/font/lv_symbol.h"
#include "lvgl/themes/Theme.h"
#include "lvgl/widgets/ButtonMatrix.h"
#include "lvgl/widgets/TextArea.h"
#include "lvgl/widgets/lv_btn.h"

namespace lvgl {

namespace {

// clang-format off
constexpr const char* LOWER_CASE_MAP[] = {
    "1#", "q", "w", "e", "r", "t", "y", "u", "i", "o", "p", LV_SYMBOL_BACKSPACE, "\n",
    "ABC", "a", "s", "d", "f", "g", "h", "j", "k", "l", LV_SYMBOL_NEW_LINE, "\n",
    "_", "-", "z", "x", "c", "v", "b", "n", "m", ".", ",", ":", "\n",
    LV_SYMBOL_CLOSE, LV_SYMBOL_LEFT, " ", LV_SYMBOL_RIGHT, LV_SYMBOL_OK, ""};

constexpr const char* UPPER_CASE_MAP[] = {
    "1#", "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", LV_SYMBOL_BACKSPACE, "\n",
    "abc", "A", "S", "D", "F", "G", "H", "J", "K", "L", LV_SYMBOL_NEW_LINE, "\n",
    "_", "-", "Z", "X", "C", "V", "B", "N", "M", ".", ",", ":", "\n",
    LV_SYMBOL_CLOSE, LV_SYMBOL_LEFT, " ", LV_SYMBOL_RIGHT, LV_SYMBOL_OK, ""};

// One relative width for each key of both letter maps, which must therefore keep the same number
// of keys per row. The "\n" entries are not keys and have no width. In the last row the space key
// gets 6 of 2 + 2 + 6 + 2 + 2 = 14 parts.
constexpr lv_btnm_ctrl_t LETTER_WIDTHS[] = {
    5, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 6,
    7, 4, 4, 4, 4, 4, 4, 4, 4, 4, 7,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    2, 2, 6, 2, 2};

constexpr const char* SPECIAL_MAP[] = {
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", LV_SYMBOL_BACKSPACE, "\n",
    "abc", "+", "-", "/", "*", "=", "%", "!", "?", "#", "<", ">", "\n",
    "\\", "@", "$", "(", ")", "{", "}", "[", "]", ";", "\"", "'", "\n",
    LV_SYMBOL_CLOSE, LV_SYMBOL_LEFT, " ", LV_SYMBOL_RIGHT, LV_SYMBOL_OK, ""};

// Matches the special map key by key: 11 keys in the first row, 12 in the next two and 5 in the
// last.
constexpr lv_btnm_ctrl_t SPECIAL_WIDTHS[] = {
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3,
    3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    2, 2, 6, 2, 2};
// clang-format on

class Keyboard : public ButtonMatrix {
public:
    Keyboard() : ButtonMatrix(&theme().kb.bg, theme().btnm.btn), functionKeyStyle(theme().kb.function_key) {
        // All typing goes through this callback. A program that installs its own has to pass
        // events on to lv_kb_def_event_cb, or the keys do nothing to the text.
        eventCallback = lv_kb_def_event_cb;
        showLayout(LOWER_CASE_MAP, LETTER_WIDTHS);
    }

    const char* typeName() const override { return "lv_kb"; }
    TextArea* textArea() const { return target.get(); }

    // The old text area is told to let go before the new one is taken, while `target` still refers
    // to it. Null just detaches.
    void attach(TextArea* area) {
        updateTarget(false);
        target = area;
        updateTarget(true);
    }

    // Turning this on shows the cursor at once if a text area is attached. Turning it off leaves
    // the cursor as it is.
    void setCursorManaged(bool enabled) {
        managesCursor = enabled;
        updateTarget(true);
    }

    void actOnKey() {
        // A copy, because switching the layout or inserting text may replace the keys while the
        // text is still in use.
        const std::string text(orEmpty(activeText()));
        if (const Function* function = findFunction(text)) {
            // With the default callback the close key destroys the keyboard inside this call, so
            // nothing of the keyboard may be used after it.
            function->run(*this);
        } else if (target) {
            target->insert(text);
        }
    }

protected:
    void onInstalled() override {
        const Rect room = parent()->roomForChildren();
        // Takes the full width and the lower half of the parent's room: with a height of 240, the
        // top edge lies 120 above the bottom.
        setRect(Rect::fromEdges(room.x, room.bottom() - room.height / 2, room.right(), room.bottom()));
    }

    const lv_style_t& keyStyle(const Key& key, bool pressed) const override {
        // A pressed key looks the same whether or not it has a function, so this is tested before
        // the special styles.
        if (pressed || !findFunction(key.text)) {
            return ButtonMatrix::keyStyle(key, pressed);
        }
        return key.text == LV_SYMBOL_OK ? keyStyles[LV_BTN_STATE_TGL_REL] : functionKeyStyle;
    }

private:
    // A key that does something other than type its text.
    struct Function {
        std::string_view text;
        // A plain function pointer is enough, as the lambdas in the table capture nothing and get
        // the keyboard as an argument.
        void (*run)(Keyboard&);
    };

    // Compares the whole text, so "a" is typed while "abc" switches the layout. Keys of a
    // program's own map work the same way if they use these texts. The result points into a static
    // table and stays valid.
    static const Function* findFunction(std::string_view text) {
        static const Function functions[] = {
            {"abc", [](Keyboard& self) { self.showLayout(LOWER_CASE_MAP, LETTER_WIDTHS); }},
            {"ABC", [](Keyboard& self) { self.showLayout(UPPER_CASE_MAP, LETTER_WIDTHS); }},
            {"1#", [](Keyboard& self) { self.showLayout(SPECIAL_MAP, SPECIAL_WIDTHS); }},
            {LV_SYMBOL_OK, [](Keyboard& self) { self.sendEvent(LV_EVENT_APPLY); }},
            {LV_SYMBOL_CLOSE, [](Keyboard& self) { self.sendEvent(LV_EVENT_CANCEL); }},
            {LV_SYMBOL_BACKSPACE, [](Keyboard& self) { self.edit(&TextArea::deleteBeforeCursor); }},
            {LV_SYMBOL_LEFT, [](Keyboard& self) { self.edit(&TextArea::cursorLeft); }},
            {LV_SYMBOL_RIGHT, [](Keyboard& self) { self.edit(&TextArea::cursorRight); }},
            {LV_SYMBOL_NEW_LINE, [](Keyboard& self) { self.edit(&TextArea::insert, "\n"); }},
        };
        const auto* found = std::find_if(std::begin(functions), std::end(functions),
                                         [text](const Function& function) { return function.text == text; });
        return found == std::end(functions) ? nullptr : found;
    }

    template <class Operation, class... Args>
    void edit(Operation operation, Args... args) {
        // Without a text area the key has no effect. This also covers one that has been destroyed
        // since it was attached.
        if (target) {
            std::invoke(operation, target.get(), args...);
        }
    }

    void showLayout(const char* const map[], const lv_btnm_ctrl_t widths[]) {
        // The map goes first, as the widths belong to the keys that it defines.
        setMap(map);
        setControls(widths);
    }

    void updateTarget(bool attached) {
        edit(&TextArea::setKeyboard, attached ? this : nullptr);
        if (managesCursor) {
            edit(&TextArea::showCursor, attached);
        }
    }

    const lv_style_t& functionKeyStyle;
    Ref<TextArea> target;
    bool managesCursor = false;
};

} // namespace

} // namespace lvgl

using namespace lvgl;

lv_obj_t* lv_kb_create(lv_obj_t* parent, const lv_obj_t* copy) {
    return create<Keyboard>(parent, copy);
}

// Passing null or an object that is not a text area detaches the present one.
void lv_kb_set_ta(lv_obj_t* kb, lv_obj_t* ta) {
    if (auto* keyboard = as<Keyboard>(kb)) {
        keyboard->attach(ta ? as<TextArea>(ta) : nullptr);
    }
}

lv_obj_t* lv_kb_get_ta(const lv_obj_t* kb) {
    const auto* keyboard = as<Keyboard>(kb);
    return keyboard ? keyboard->textArea() : nullptr;
}

void lv_kb_set_cursor_manage(lv_obj_t* kb, bool enabled) {
    if (auto* keyboard = as<Keyboard>(kb)) {
        keyboard->setCursorManaged(enabled);
    }
}

// The map lasts until a key switches the layout, which puts one of the built-in maps in its place.
void lv_kb_set_map(lv_obj_t* kb, const char* const map[]) {
    lv_btnm_set_map(kb, map);
}

void lv_kb_def_event_cb(lv_obj_t* kb, lv_event_t event) {
    auto* keyboard = as<Keyboard>(kb);
    if (!keyboard) {
        return;
    }
    if (event == LV_EVENT_VALUE_CHANGED) {
        keyboard->actOnKey();
    } else if (event == LV_EVENT_APPLY) {
        // OK only detaches the text area; the keyboard stays and can be attached again.
        keyboard->attach(nullptr);
    } else if (event == LV_EVENT_CANCEL) {
        // Detaching comes first, so that the text area does not keep a pointer to a destroyed
        // keyboard.
        keyboard->attach(nullptr);
        keyboard->destroy();
    }
}
