#include "orvix/apps/AirportApp.h"

#include "libxdata/world/World.h"
#include "orvix/apps/TabRecords.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace orvix {
namespace {

using Symbol = Widget::Symbol;
using ATCFrequency = xdata::Airport::ATCFrequency;

constexpr double FEET_PER_METRE = 3.28084;
constexpr int SEARCH_FIELD_HEIGHT = 30;
constexpr int SEARCH_LABEL_GAP = 5;
constexpr int NEXT_BUTTON_GAP = 5;
// The world search stops there.
constexpr size_t MANY_RESULTS = 10;

const std::pair<const char*, ATCFrequency> ATC_SECTIONS[] = {
    {"    Recorded Messages", ATCFrequency::RECORDED},
    {"    UniCom", ATCFrequency::UNICOM},
    {"    Delivery", ATCFrequency::CLD},
    {"    Ground", ATCFrequency::GND},
    {"    Tower", ATCFrequency::TWR},
    {"    Approach", ATCFrequency::APP},
    {"    Departure", ATCFrequency::DEP},
};

std::shared_ptr<Window> createTabWindow(const std::shared_ptr<Page>& page, const std::string& title) {
    page->setShowScrollbar(false);
    auto window = std::make_shared<Window>(page, title);
    window->setDimensions(page->getContentWidth(), page->getHeight());
    return window;
}

// Courses are shown from 0 to 359, whichever way the variation moved them.
std::string toMagneticCourse(double trueHeading, double variation) {
    double course = std::fmod(trueHeading + variation, 360.0);
    if (course < 0) {
        course += 360;
    }
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(0);
    text << course;
    return text.str();
}

} // namespace

AirportApp::AirportApp(AppFunctions* api) : App(api) {
    resetLayout();
}

void AirportApp::resetLayout() {
    tabs = std::make_shared<TabGroup>(getUIContainer());
    tabs->centerInParent();

    searchPage = tabs->addTab(tabs, "Search");
    searchWindow = createTabWindow(searchPage, "Search");
    searchWindow->centerInParent();
    searchWindow->setOnClose([this] { exit(); });

    searchField = std::make_shared<TextArea>(searchWindow, "");
    searchField->alignInTopLeft();
    searchField->setDimensions(searchField->getWidth(), SEARCH_FIELD_HEIGHT);

    searchLabel = std::make_shared<Label>(searchWindow, "Enter a keyword or ICAO code");
    searchLabel->setPosition(0, searchField->getY() + searchField->getHeight() + SEARCH_LABEL_GAP);

    keyboard = std::make_shared<Keyboard>(searchWindow, searchField);
    keyboard->hideEnterKey();
    keyboard->setDimensions(searchWindow->getContentWidth(), keyboard->getHeight());
    keyboard->setPosition(0, searchWindow->getContentHeight() - keyboard->getHeight());
    keyboard->setOnCancel([this] { searchField->setText(""); });
    keyboard->setOnOk([this] { api()->executeLater([this] { onSearchEntered(searchField->getText()); }); });
}

void AirportApp::onSearchEntered(const std::string& keyword) {
    const auto world = api()->getNavWorld();
    if (!world) {
        searchLabel->setText("No navigation data available, check Orvix.log");
        return;
    }

    const auto results = world->findAirport(keyword);
    if (results.empty()) {
        searchLabel->setText("No matching airports found");
        resultList.reset();
        nextButton.reset();
    } else if (results.size() == 1) {
        onAirportSelected(results.front());
    } else {
        showResults(results);
    }
}

void AirportApp::showResults(const std::vector<std::shared_ptr<xdata::Airport>>& results) {
    if (results.size() >= MANY_RESULTS) {
        searchLabel->setTextFormatted("Too many results, only showing first %zu", results.size());
    } else {
        searchLabel->setText("");
    }

    std::vector<std::string> options;
    for (const auto& airport : results) {
        options.push_back(airport->getID() + " - " + airport->getName());
    }
    nextButton.reset();
    resultList = std::make_shared<DropDownList>(searchPage, options);
    resultList->alignBelow(searchLabel, 0);
    nextButton = std::make_shared<Button>(searchPage, "Next");
    nextButton->alignRightOf(resultList, NEXT_BUTTON_GAP);
    nextButton->setCallback([this, results](const Button&) {
        const int selected = resultList->getSelectedIndex();
        if (selected >= 0 && static_cast<size_t>(selected) < results.size()) {
            onAirportSelected(results[selected]);
        }
    });
}

void AirportApp::onAirportSelected(const std::shared_ptr<xdata::Airport>& airport) {
    const auto open =
        std::find_if(pages.begin(), pages.end(), [&](const TabPage& tab) { return tab.airport == airport; });
    if (open != pages.end()) {
        tabs->showTab(open->page);
        return;
    }

    TabPage tab;
    tab.airport = airport;
    tab.page = tabs->addTab(tabs, airport->getID());
    tab.window = createTabWindow(tab.page, airport->getID());
    tab.window->alignInTopLeft();
    tab.window->setOnClose([this, page = std::weak_ptr<Page>(tab.page)] {
        api()->executeLater([this, page] { removeTab(page.lock()); });
    });
    tab.label = std::make_shared<Label>(tab.window, "");
    tab.label->setLongMode(true);
    tab.window->addSymbol(Symbol::REFRESH, [this, page = std::weak_ptr<Page>(tab.page)] { onMetarReload(page.lock()); });

    pages.push_back(tab);
    fillPage(tab.page, airport);
    tabs->showTab(tab.page);
}

void AirportApp::onMetarReload(const std::shared_ptr<Page>& page) {
    api()->reloadMetar();
    TabPage& tab = findPage(page);
    fillPage(tab.page, tab.airport);
}

void AirportApp::fillPage(const std::shared_ptr<Page>& page, const std::shared_ptr<xdata::Airport>& airport) {
    TabPage& tab = findPage(page);
    std::string text = airport->getName() + ", elevation " + std::to_string(airport->getElevation()) + " ft AMSL\n";
    text += toATCInfo(*airport) + "\n";
    text += toRunwayInfo(*airport) + "\n";
    text += toWeatherInfo(*airport);

    tab.label->setText(text);
    tab.label->setDimensions(tab.window->getContentWidth(), tab.window->getHeight());
    tab.label->setVisible(true);
}

std::string AirportApp::toATCInfo(const xdata::Airport& airport) const {
    std::string text = "ATC Frequencies\n";
    for (const auto& [label, kind] : ATC_SECTIONS) {
        text += toATCString(label, airport, kind);
    }
    return text;
}

std::string AirportApp::toATCString(const std::string& label, const xdata::Airport& airport, ATCFrequency kind) const {
    std::string text;
    for (const auto& frequency : airport.getATCFrequencies(kind)) {
        text += label + ": " + frequency.getDescription() + ", " + frequency.getFrequencyString(true) + "\n";
    }
    return text;
}

std::string AirportApp::toRunwayInfo(const xdata::Airport& airport) const {
    if (airport.hasOnlyHeliports()) {
        return "No runways\n";
    }

    std::string text = "Runways (Length in X-Plane might differ from real length):\n";
    bool haveVariation = false;
    double variation = 0;
    airport.forEachRunway([&](const std::shared_ptr<xdata::Runway>& runway) {
        text += "  " + runway->getID();
        const auto ilsFix = runway->getILSData();
        const auto localizer = ilsFix ? ilsFix->getILSLocalizer() : nullptr;
        if (localizer) {
            if (!haveVariation) {
                const auto& location = runway->getLocation();
                variation = api()->getMagneticVariation(location.latitude, location.longitude);
                haveVariation = true;
            }
            const auto& frequency = localizer->getFrequency();
            text += " " + frequency.getDescription() + " (ID " + ilsFix->getID() + " on " +
                    frequency.getFrequencyString(true) + ")" + ", CRS " +
                    toMagneticCourse(localizer->getRunwayHeading(), variation) + "\u00b0 mag";
        } else {
            text += " without ILS";
        }
        if (!std::isnan(runway->getLength())) {
            text += ", " + std::to_string(static_cast<int>(runway->getLength() * FEET_PER_METRE + 0.5)) + " ft";
        }
        text += ", " + runway->getSurfaceTypeDescription() + "\n";
    });
    return text;
}

std::string AirportApp::toWeatherInfo(const xdata::Airport& airport) const {
    if (airport.getMetarString().empty()) {
        return "No weather information available";
    }
    std::string text = "Weather";
    if (!airport.getMetarTimestamp().empty()) {
        text += ", updated " + airport.getMetarTimestamp();
    }
    return text + ":\n" + airport.getMetarString() + "\n";
}

AirportApp::TabPage& AirportApp::findPage(const std::shared_ptr<Page>& page) {
    const auto found = std::find_if(pages.begin(), pages.end(), [&](const TabPage& tab) { return tab.page == page; });
    if (found == pages.end()) {
        throw std::runtime_error("Unknown page");
    }
    return *found;
}

void AirportApp::removeTab(const std::shared_ptr<Page>& page) {
    removeTabRecord(pages, *tabs, page);
}

} // namespace orvix
