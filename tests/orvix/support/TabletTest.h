// The fixture of tests that need the whole tablet, on a fake host and without a window.
#pragma once

#include "environment/support/FakeEnvironment.h"
#include "gui/support/GuiHarness.h"
#include "orvix/Orvix.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

namespace test {

class TabletTest : public testing::Test {
protected:
    using Symbol = orvix::Widget::Symbol;

    TabletTest();
    ~TabletTest() override;

    void start(bool loadNavData = false);
    // Shuts down as the program does, which saves the settings; the tablet can then be started again.
    void stop();

    void installIcons() const;

    // Any other exception or misuse logged by the GUI fails the test.
    void expectGuiException(const std::string& text);

    // The visible texts from the given one on, without symbols.
    std::vector<std::string> textsFrom(const std::string& first);

    LogCapture log;
    TempDir dir; // the program folder
    // The online keys that start() writes into config.json beside the others.
    platform::OnlineConfig online;
    std::shared_ptr<FakeEnvironment> env = std::make_shared<FakeEnvironment>(dir);
    std::unique_ptr<orvix::Orvix> tablet;
    std::unique_ptr<GuiHarness> gui;

private:
    int expectedGuiErrors = 0;
};

} // namespace test
