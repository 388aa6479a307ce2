// The fixture of the toolkit and widget tests: a running GUI and its log.
#pragma once

#include "gui/support/GuiHarness.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

namespace test {

class GuiTest : public testing::Test {
protected:
    using Symbol = orvix::Widget::Symbol;

    // The GUI layer reports misuse through the log.
    void TearDown() override { EXPECT_EQ(log.count(" GUI: ") - log.count("Exception in GUI: "), 0); }

    // A widget on the screen, at the given place.
    template <typename T, typename... Args>
    std::shared_ptr<T> place(Area area, Args&&... args) {
        auto widget = gui.make<T>(gui.screen(), std::forward<Args>(args)...);
        gui.run([&] {
            widget->setDimensions(area.width, area.height);
            widget->setPosition(area.x, area.y);
        });
        return widget;
    }

    // A callback that notes its name in `calls`.
    auto note(const std::string& name) {
        return [this, name](const auto&...) { calls.push_back(name); };
    }

    LogCapture log;
    std::vector<std::string> calls;
    GuiHarness gui;
};

inline auto throwsRuntimeError(const std::string& message) {
    return testing::ThrowsMessage<std::runtime_error>(testing::StrEq(message));
}

} // namespace test
