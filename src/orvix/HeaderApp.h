// The bar across the top: settings pop-up, frame rate, home button, and a clock that doubles as a stopwatch.
#pragma once

#include "environment/Settings.h"
#include "gui/Timer.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Checkbox.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/Slider.h"
#include "orvix/App.h"
#include "platform/Platform.h"

#include <array>
#include <cstdint>

namespace orvix {

class HeaderApp : public App {
public:
    static constexpr int HEIGHT = 30;

    explicit HeaderApp(AppFunctions* api);

    // The work of the 100 ms timer; always true, as it never stops.
    bool onTick();
    // A press switches between the time of day and the stopwatch.
    void onClockClick(int x, int y, bool pressed, bool released);

private:
    void createBar();
    void createSettingsContainer();
    std::shared_ptr<Button> createMediaButton(Widget::Symbol symbol, platform::MediaControl command);
    void toggleSettings();
    void onBrightnessChange(int value);
    void onShowFPSChange(bool checked);

    void updateClock();

    void updateFPS();
    void pushFPSValue(float fps);
    float getAverageFPS() const;

    std::shared_ptr<Label> clockLabel;
    std::shared_ptr<Label> fpsLabel;
    std::shared_ptr<Button> homeButton;
    std::shared_ptr<Button> settingsButton;
    std::shared_ptr<Container> settingsContainer;
    std::shared_ptr<Slider> brightnessSlider;
    std::shared_ptr<Checkbox> fpsCheckbox;
    std::shared_ptr<Button> pauseButton;
    std::shared_ptr<Button> nextButton;
    std::shared_ptr<Button> prevButton;
    std::shared_ptr<Label> brightnessLabel;
    std::shared_ptr<Label> mediaLabel;
    std::shared_ptr<Button> closeButton;
    std::shared_ptr<Settings> settings;
    Timer tickTimer;
    uint32_t tickCount = 0;
    bool stopwatchRunning = false;
    bool showFPS = true;
    std::array<float, 30> fpsValues{};
    size_t fpsIndex = 0;
};

} // namespace orvix
