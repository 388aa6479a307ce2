#include "orvix/HeaderApp.h"

#include <cmath>

using platform::MediaControl;

namespace orvix {
namespace {

constexpr int TICKS_PER_SECOND = 10;
constexpr int PADDING = 10;
constexpr int MIN_BRIGHTNESS_PERCENT = 10;
constexpr int FULL_BRIGHTNESS_PERCENT = 100;

// Frame times come in whole milliseconds, so the shortest ones say nothing about the rate.
constexpr float IMPLAUSIBLE_FPS = 1000;

} // namespace

HeaderApp::HeaderApp(AppFunctions* api)
    : App(api), settings(api->getSettings()), tickTimer([this] { return onTick(); }, 1000 / TICKS_PER_SECOND),
      showFPS(settings->getGeneralSetting<bool>("show_fps")) {
    createBar();
    createSettingsContainer();
    onTick();
}

void HeaderApp::createBar() {
    auto bar = getUIContainer();
    bar->setPosition(0, 0);
    bar->setDimensions(bar->getWidth(), HEIGHT);

    clockLabel = std::make_shared<Label>(bar, "");
    clockLabel->setClickable(true);
    clockLabel->setClickHandler(
        [this](int x, int y, bool pressed, bool released) { onClockClick(x, y, pressed, released); });

    settingsButton = std::make_shared<Button>(bar, Widget::Symbol::SETTINGS);
    settingsButton->setCallback([this](const Button&) { toggleSettings(); });
    settingsButton->alignLeftInParent(PADDING);

    fpsLabel = std::make_shared<Label>(bar, "-- FPS");
    fpsLabel->alignRightOf(settingsButton, 0);
    fpsLabel->setVisible(showFPS);

    homeButton = std::make_shared<Button>(bar, Widget::Symbol::HOME);
    homeButton->setCallback([this](const Button&) { api()->onHomeButton(); });
    homeButton->centerInParent();
}

void HeaderApp::createSettingsContainer() {
    settingsContainer = std::make_shared<Container>();
    settingsContainer->setDimensions(getUIContainer()->getWidth() / 2, getUIContainer()->getHeight() / 2);
    settingsContainer->centerInParent();
    settingsContainer->setFit(Container::Fit::TIGHT, Container::Fit::TIGHT);
    settingsContainer->setVisible(false);

    brightnessLabel = std::make_shared<Label>(settingsContainer, "Brightness");
    brightnessLabel->alignLeftInParent(PADDING);

    brightnessSlider = std::make_shared<Slider>(settingsContainer, MIN_BRIGHTNESS_PERCENT, FULL_BRIGHTNESS_PERCENT);
    brightnessSlider->setValue(static_cast<int>(api()->getBrightness() * FULL_BRIGHTNESS_PERCENT));
    brightnessSlider->setCallback([this](int value) { onBrightnessChange(value); });
    brightnessSlider->alignRightOf(brightnessLabel, PADDING);

    fpsCheckbox = std::make_shared<Checkbox>(settingsContainer, "Show FPS");
    fpsCheckbox->setChecked(showFPS);
    fpsCheckbox->setCallback([this](bool checked) { onShowFPSChange(checked); });
    fpsCheckbox->alignRightOf(brightnessSlider, 0);

    mediaLabel = std::make_shared<Label>(settingsContainer, "Ext. Media");
    mediaLabel->alignBelow(brightnessLabel, PADDING);

    prevButton = createMediaButton(Widget::Symbol::PREV, MediaControl::PREVIOUS);
    prevButton->alignBelow(brightnessSlider, 0);
    pauseButton = createMediaButton(Widget::Symbol::PAUSE, MediaControl::PLAY_PAUSE);
    pauseButton->alignRightOf(prevButton, 0);
    nextButton = createMediaButton(Widget::Symbol::NEXT, MediaControl::NEXT_TRACK);
    nextButton->alignRightOf(pauseButton, 0);

    closeButton = std::make_shared<Button>(settingsContainer, "Close Orvix");
    closeButton->setCallback([this](const Button&) {
        toggleSettings();
        api()->close();
    });
    closeButton->alignBelow(mediaLabel, PADDING);
}

std::shared_ptr<Button> HeaderApp::createMediaButton(Widget::Symbol symbol, MediaControl command) {
    auto button = std::make_shared<Button>(settingsContainer, symbol);
    button->setCallback([command](const Button&) { platform::controlMediaPlayer(command); });
    return button;
}

void HeaderApp::toggleSettings() {
    settingsContainer->setVisible(!settingsContainer->isVisible());
}

void HeaderApp::onBrightnessChange(int value) {
    api()->setBrightness(static_cast<float>(value) / FULL_BRIGHTNESS_PERCENT);
}

void HeaderApp::onShowFPSChange(bool checked) {
    showFPS = checked;
    settings->setGeneralSetting<bool>("show_fps", showFPS);
    fpsLabel->setVisible(showFPS);
}

bool HeaderApp::onTick() {
    updateClock();
    updateFPS();
    return true;
}

void HeaderApp::onClockClick(int, int, bool pressed, bool) {
    if (pressed) {
        stopwatchRunning = !stopwatchRunning;
        tickCount = 0;
        updateClock();
    }
}

void HeaderApp::updateClock() {
    if (tickCount % TICKS_PER_SECOND == 0) {
        const uint32_t seconds = tickCount / TICKS_PER_SECOND;
        clockLabel->setText(stopwatchRunning ? platform::formatString("%02u:%02u", seconds / 60, seconds % 60)
                                             : platform::getLocalTime("%H:%M"));
        clockLabel->alignRightInParent(PADDING);
    }
    ++tickCount;
}

void HeaderApp::updateFPS() {
    const float frameTime = api()->getLastFrameTime();
    if (frameTime > 0) {
        pushFPSValue(1 / frameTime);
    }
    if (fpsIndex % TICKS_PER_SECOND != 0) {
        return;
    }
    const float average = getAverageFPS();
    if (average > 0) {
        fpsLabel->setTextFormatted("%.0f FPS", average);
        fpsLabel->alignRightOf(settingsButton, 0);
    }
}

void HeaderApp::pushFPSValue(float fps) {
    fpsValues[fpsIndex] = fps;
    fpsIndex = (fpsIndex + 1) % fpsValues.size();
}

float HeaderApp::getAverageFPS() const {
    float sum = 0;
    int count = 0;
    for (float fps : fpsValues) {
        // Rounded, because 1 / 0.001f falls just short of 1000.
        if (fps > 0 && std::round(fps) < IMPLAUSIBLE_FPS) {
            sum += fps;
            ++count;
        }
    }
    return count > 0 ? sum / static_cast<float>(count) : 0;
}

} // namespace orvix
