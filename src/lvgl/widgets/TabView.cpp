#include "lvgl/widgets/lv_tabview.h"

#include "lvgl/core/Animation.h"
#include "lvgl/core/Widget.h"
#include "lvgl/themes/Theme.h"
#include "lvgl/widgets/ButtonMatrix.h"
#include "lvgl/widgets/Page.h"

namespace lvgl {

namespace {

constexpr int BUTTON_HEIGHT = 36;
constexpr int INDICATOR_HEIGHT = 3;

class TabView : public Object {
public:
    TabView()
        : Object(&theme().bg), pages(addPart<Object>(&theme().transp)),
          buttons(addPart<ButtonMatrix>(&theme().tabview.btn_bg, theme().tabview.btn)),
          indicator(buttons.addPart<Object>(&theme().tabview.indic)), state{{}, 0, &buttons, &indicator, &pages},
          sliding([this](int x) {
              indicator.moveTo({x, indicator.rect().y});
          }) {
        indicator.setClickable(false);
        buttons.action = [this](uint16_t index) { onTabButton(index); };
    }

    const char* typeName() const override { return "lv_tabview"; }
    const lv_tabview_ext_t& ext() const { return state; }
    uint16_t tabCount() const { return static_cast<uint16_t>(state.tab_names.size()); }

    Object* tab(uint16_t index) const {
        const std::vector<Object*> all = pages.children();
        return index < all.size() ? all[index] : nullptr;
    }

    Object* addTab(std::string_view name) {
        Object* page = create<Page>(&pages, nullptr, &theme().tabview.page, &theme().transp, pages.size());
        if (page) {
            state.tab_names.emplace_back(name);
            refreshTabs();
        }
        return page;
    }

    void removeTab(uint16_t index) {
        Object* page = tab(index);
        if (!page) {
            return;
        }
        page->destroy();
        state.tab_names.erase(state.tab_names.begin() + index);
        if (index < state.tab_cur) {
            --state.tab_cur;
        }
        refreshTabs();
    }

    void activate(uint16_t index, lv_anim_enable_t anim) {
        state.tab_cur = static_cast<uint16_t>(std::min<int>(index, std::max(tabCount() - 1, 0)));
        const Object* active = tab(state.tab_cur);
        for (Object* page : pages.children()) {
            page->setHidden(page != active);
        }

        std::vector<lv_btnm_ctrl_t> controls(tabCount());
        if (!controls.empty()) {
            controls[state.tab_cur] = LV_BTNM_CTRL_TGL_STATE;
        }
        buttons.setControls(controls.data());
        placeIndicator(anim);
    }

    void setButtonsHidden(bool hidden) {
        buttons.setHidden(hidden);
        onResized();
    }

protected:
    void onInstalled() override { setRect(parent()->roomForChildren()); }

    void onResized() override {
        buttons.resize({size().width, BUTTON_HEIGHT});
        pages.setRect(Rect::fromEdges(0, buttons.isHidden() ? 0 : BUTTON_HEIGHT, size().width, size().height));
        for (Object* page : pages.children()) {
            page->resize(pages.size());
        }
        placeIndicator(LV_ANIM_OFF);
    }

private:
    void onTabButton(uint16_t index) {
        if (index != state.tab_cur) {
            activate(index, LV_ANIM_ON);
            sendEvent(LV_EVENT_VALUE_CHANGED, &index);
        }
    }

    void refreshTabs() {
        std::vector<const char*> map;
        for (const std::string& name : state.tab_names) {
            // In a map, these two names would end the row.
            map.push_back(name.empty() || name == "\n" ? " " : name.c_str());
        }
        map.push_back("");
        buttons.setMap(map.data());
        activate(state.tab_cur, LV_ANIM_OFF);
    }

    void placeIndicator(lv_anim_enable_t anim) {
        const ButtonMatrix::Key* key = buttons.key(state.tab_cur);
        const Rect button = key ? key->rect : Rect{};
        indicator.setRect({indicator.rect().x, BUTTON_HEIGHT - INDICATOR_HEIGHT, button.width, INDICATOR_HEIGHT});
        sliding.start(indicator.rect().x, button.x, Animation::durationFor(anim));
    }

    Object& pages;
    ButtonMatrix& buttons;
    Object& indicator;
    lv_tabview_ext_t state;
    Animation sliding;
};

} // namespace

} // namespace lvgl

using namespace lvgl;

lv_obj_t* lv_tabview_create(lv_obj_t* parent, const lv_obj_t* copy) {
    return create<TabView>(parent, copy);
}

lv_obj_t* lv_tabview_add_tab(lv_obj_t* tabview, const char* name) {
    auto* view = as<TabView>(tabview);
    return view ? view->addTab(orEmpty(name)) : nullptr;
}

void lv_tabview_remove_tab(lv_obj_t* tabview, uint16_t index) {
    if (auto* view = as<TabView>(tabview)) {
        view->removeTab(index);
    }
}

lv_obj_t* lv_tabview_get_tab(const lv_obj_t* tabview, uint16_t index) {
    const auto* view = as<TabView>(tabview);
    return view ? view->tab(index) : nullptr;
}

uint16_t lv_tabview_get_tab_count(const lv_obj_t* tabview) {
    const auto* view = as<TabView>(tabview);
    return view ? view->tabCount() : 0;
}

void lv_tabview_set_tab_act(lv_obj_t* tabview, uint16_t index, lv_anim_enable_t anim) {
    if (auto* view = as<TabView>(tabview)) {
        view->activate(index, anim);
    }
}

uint16_t lv_tabview_get_tab_act(const lv_obj_t* tabview) {
    const auto* view = as<TabView>(tabview);
    return view ? view->ext().tab_cur : 0;
}

void lv_tabview_set_btns_hidden(lv_obj_t* tabview, bool hidden) {
    if (auto* view = as<TabView>(tabview)) {
        view->setButtonsHidden(hidden);
    }
}

const lv_style_t* lv_tabview_get_style(const lv_obj_t* tabview, lv_tabview_style_t type) {
    const lv_tabview_ext_t* ext = lv_tabview_get_ext(tabview);
    return ext ? &(type == LV_TABVIEW_STYLE_BTN_BG ? ext->btns : ext->indic)->style() : nullptr;
}

const lv_tabview_ext_t* lv_tabview_get_ext(const lv_obj_t* tabview) {
    const auto* view = as<TabView>(tabview);
    return view ? &view->ext() : nullptr;
}
