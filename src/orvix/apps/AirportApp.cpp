/*
 * Lets the user search for an airport and opens a tab for each airport or chart, whose state is a
 * TabPage record in pages. The handlers of a tab's widgets hold its page weakly and find the
 * record again through findPage, which throws once the tab is closed. Chart lists and charts are
 * fetched by calls to the chart service, whose completions pass the result to the GUI thread with
 * executeLater. There the record is looked up again, and the list or the map is built in its
 * window. onTimer then feeds the aircraft's position to the open maps.
 */
#include "orvix/apps/AirportApp.h"

#include "chartservices/ChartService.h"
#include "libxdata/world/World.h"
#include "orvix/apps/TabRecords.h"
#include "platform/Logger.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <optional>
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
constexpr int REFRESH_PERIOD_MS = 200;
constexpr int CHART_WINDOW_EXTRA_HEIGHT = 30;
constexpr int VIEW_MARGIN = 40;
constexpr int LIST_MARGIN = 5;
// About three lines of text.
constexpr int INFO_WHEEL_STEP = 60;

// Overview rows: their ids, and the category each opens.
constexpr int BACK_ROW = -6;
// Ids are negative because chart rows use their position in the list, from 0 up, as id. Each id
// must differ from the others and from BACK_ROW, since onChartRow finds the category by it.
const struct {
    const char* title;
    int id;
    apis::ChartCategory category;
} CATEGORY_ROWS[] = {
    {"Airport", -1, apis::ChartCategory::APT},   {"Arrival", -2, apis::ChartCategory::ARR},
    {"Departure", -3, apis::ChartCategory::DEP}, {"Approach", -4, apis::ChartCategory::APP},
    {"Reference", -5, apis::ChartCategory::REF},
};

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

// Courses are written from 1 to 360 whichever way the variation moved them: north is 360, never 0.
std::string toCourseText(double degrees) {
    // fmod keeps the sign of its argument, so a course moved below north comes out negative: -5
    // becomes 355, while 365 becomes 5.
    double course = std::fmod(degrees, 360.0);
    if (course < 0) {
        course += 360;
    }
    // Rounded as the stream would write it, so that a course just past north reads 360 as well.
    course = std::nearbyint(course);
    // Must follow the rounding: 0.3 rounds to 0 and is written as 360, as is 359.7, which rounds
    // to 360 by itself.
    if (course == 0) {
        course = 360;
    }
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(0);
    text << course;
    return text.str();
}

} // namespace

// updateTimer is declared after pages, so it is made after the list that its handler walks and
// destroyed before it.
AirportApp::AirportApp(AppFunctions* api) : App(api), updateTimer([this] { return onTimer(); }, REFRESH_PERIOD_MS) {
    resetLayout();
}

// The search tab gets no record in pages, so the timer and the mouse wheel pass it by.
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

// No match also removes the list of an earlier search, while a single match opens its tab at once
// and leaves the widgets of the search tab as they are.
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
    // A full result cannot be told from one that was cut off, so a search with exactly 10 matches
    // gets this message too.
    if (results.size() >= MANY_RESULTS) {
        searchLabel->setTextFormatted("Too many results, only showing first %zu", results.size());
    } else {
        searchLabel->setText("");
    }

    std::vector<std::string> options;
    for (const auto& airport : results) {
        options.push_back(airport->getID() + " - " + airport->getName());
    }
    // Made before the list, because the list's width is what the button leaves free: a content
    // width of 400 and a button of 60 give 400 - 5 - 60 = 335.
    nextButton = std::make_shared<Button>(searchPage, "Next");
    // Names are free text of any length: the list leaves room for Next in the window.
    resultList = std::make_shared<DropDownList>(
        searchPage, options, searchWindow->getContentWidth() - NEXT_BUTTON_GAP - nextButton->getWidth());
    resultList->alignBelow(searchLabel, 0);
    nextButton->alignRightOf(resultList, NEXT_BUTTON_GAP);
    // results is captured by value, so the selected position refers to the same airports as the
    // options, in the same order.
    nextButton->setCallback([this, results](const Button&) {
        const int selected = resultList->getSelectedIndex();
        if (selected >= 0 && static_cast<size_t>(selected) < results.size()) {
            onAirportSelected(results[selected]);
        }
    });
}

void AirportApp::onAirportSelected(const std::shared_ptr<xdata::Airport>& airport) {
    // Compared by pointer. Chart tabs have no airport and do not match, and the same airport
    // object gets one tab only.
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
    // The page is captured weakly, so that the window's own handler does not keep the page alive.
    // The removal is posted because it releases the window whose handler is still running.
    tab.window->setOnClose([this, page = std::weak_ptr<Page>(tab.page)] {
        api()->executeLater([this, page] { removeTab(page.lock()); });
    });
    tab.label = std::make_shared<Label>(tab.window, "");
    tab.label->setLongMode(true);
    tab.window->addSymbol(Symbol::REFRESH, [this, page = std::weak_ptr<Page>(tab.page)] { onMetarReload(page.lock()); });
    tab.window->addSymbol(Symbol::LIST, [this, page = std::weak_ptr<Page>(tab.page)] {
        api()->executeLater([this, page] { toggleCharts(page.lock()); });
    });

    // fillPage looks the record up by its page, so the record must be in the list first. From here
    // on tab is only a copy that shares the widgets.
    pages.push_back(tab);
    fillPage(tab.page, airport);
    tabs->showTab(tab.page);
}

void AirportApp::onMetarReload(const std::shared_ptr<Page>& page) {
    api()->reloadMetar();
    TabPage& tab = findPage(page);
    // fillPage would release the chart list. A tab that shows charts gets the new report when it
    // switches back, since the text is then built afresh.
    if (!tab.showsCharts) {
        fillPage(tab.page, tab.airport);
    }
}

void AirportApp::fillPage(const std::shared_ptr<Page>& page, const std::shared_ptr<xdata::Airport>& airport) {
    TabPage& tab = findPage(page);
    std::string text = airport->getName() + ", elevation " + std::to_string(airport->getElevation()) + " ft AMSL\n";
    text += toATCInfo(*airport) + "\n";
    text += toRunwayInfo(*airport) + "\n";
    text += toWeatherInfo(*airport);

    tab.chartSelect.reset();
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

// A kind without frequencies gives an empty string, so its section leaves no line at all.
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
    // The variation is fetched at the first runway that needs it and reused for the others, so the
    // host is asked at most once per text.
    bool haveVariation = false;
    double variation = 0;
    airport.forEachRunway([&](const std::shared_ptr<xdata::Runway>& runway) {
        text += "  " + runway->getID();
        const auto ilsFix = runway->getILSData();
        const auto localizer = ilsFix ? ilsFix->getILSLocalizer() : nullptr;
        if (localizer) {
            // The navaid file's own magnetic course, as the map labels it; only older files lack
            // it, and then the host's variation turns the true course.
            double course = localizer->getRunwayHeadingMagnetic();
            if (std::isnan(course)) {
                if (!haveVariation) {
                    const auto& location = runway->getLocation();
                    variation = api()->getMagneticVariation(location.latitude, location.longitude);
                    haveVariation = true;
                }
                course = localizer->getRunwayHeading() + variation;
            }
            const auto& frequency = localizer->getFrequency();
            text += " " + frequency.getDescription() + " (ID " + ilsFix->getID() + " on " +
                    frequency.getFrequencyString(true) + ")" + ", CRS " + toCourseText(course) + "\u00b0 mag";
        } else {
            text += " without ILS";
        }
        if (!std::isnan(runway->getLength())) {
            // Adding 0.5 before the cast rounds to the nearest foot: 3000 m is 9842.52 ft and is
            // shown as 9843 ft.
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

void AirportApp::toggleCharts(const std::shared_ptr<Page>& page) {
    TabPage& tab = findPage(page);
    if (tab.showsCharts) {
        // The charts and their error are dropped, so the next switch asks the service again.
        // chartCategory is kept, so the tab comes back in the category it was left in.
        tab.showsCharts = false;
        tab.charts.clear();
        tab.chartsError.clear();
        fillPage(tab.page, tab.airport);
    } else {
        fillChartsPage(tab.page, tab.airport);
    }
}

void AirportApp::fillChartsPage(const std::shared_ptr<Page>& page, const std::shared_ptr<xdata::Airport>& airport) {
    TabPage& tab = findPage(page);
    // showsCharts stays false until charts are in, so a failed request leaves the tab in its
    // information state, and the next press on the list symbol tries again.
    tab.label->setText("Loading...");

    auto call = api()->getChartService()->getChartsFor(airport->getID());
    // Weak, so that a widget is never released on the worker.
    call->setCompletion([this, weakPage = std::weak_ptr<Page>(page)](std::future<ChartList> result) {
        ChartList charts;
        std::optional<std::string> error;
        try {
            // get() rethrows what the call failed with. The ChartListError handler has to stay
            // ahead of the general one, which would lose the charts that did arrive.
            charts = result.get();
        } catch (const apis::ChartListError& e) {
            // The charts of a service that answered are shown with the other's failure.
            charts = e.getCharts();
            error = e.what();
        } catch (const std::exception& e) {
            error = e.what();
        }
        // Only data crosses over to the GUI thread: the widgets are touched in the posted job,
        // after the tab has been found again.
        api()->executeLater([this, weakPage, charts, error] {
            TabPage* tab = findResultPage(weakPage);
            if (!tab) {
                return;
            }
            if (error && charts.empty()) {
                showError(*tab, *error);
                return;
            }
            tab->chartsError = error.value_or("");
            onChartsLoaded(tab->page, charts);
        });
    });
    submitFor(tab, call);
}

// Builds the list from chartCategory and chartsError, so both must be set before the call.
// onChartRow also uses it to move between the overview and a category.
void AirportApp::onChartsLoaded(const std::shared_ptr<Page>& page, const ChartList& charts) {
    TabPage& tab = findPage(page);
    tab.charts = charts;
    tab.showsCharts = true;

    tab.chartSelect = std::make_shared<List>(tab.window);
    int listHeight = tab.window->getHeight() - VIEW_MARGIN;
    if (tab.chartsError.empty()) {
        tab.label->setVisible(false);
    } else {
        showError(tab, tab.chartsError);
        // With a window 400 high the list gets 400 - 40 = 360, and an error label 20 high takes it
        // down to 340.
        listHeight -= tab.label->getHeight();
    }
    tab.chartSelect->setDimensions(tab.window->getContentWidth() - LIST_MARGIN, listHeight);
    // 0 stands for the overview, so this relies on no category having that value.
    if (tab.chartCategory == 0) {
        for (const auto& row : CATEGORY_ROWS) {
            tab.chartSelect->add(platform::formatString("%s (%zu)", row.title, countCharts(charts, row.category)), row.id);
        }
    } else {
        tab.chartSelect->add("Back", Symbol::LEFT, BACK_ROW);
        for (size_t i = 0; i < charts.size(); ++i) {
            if (static_cast<int>(charts[i]->getCategory()) == tab.chartCategory) {
                // The id is the position in the whole list, not in the category: if only charts 2
                // and 5 match, their rows have the ids 2 and 5.
                tab.chartSelect->add(charts[i]->getIndex() + ": " + charts[i]->getName(), static_cast<int>(i));
            }
        }
    }
    if (tab.chartsError.empty()) {
        tab.chartSelect->centerInParent();
    } else {
        tab.chartSelect->alignBelow(tab.label, 0);
    }
    // The list keeps the charts it shows, so that a row opens its own chart whatever came since.
    tab.chartSelect->setCallback([this, weakPage = std::weak_ptr<Page>(page), charts](int id) {
        // Posted because a category row or Back replaces this very list, whose handler would still
        // be running.
        api()->executeLater([this, weakPage, charts, id] { onChartRow(weakPage.lock(), charts, id); });
    });
}

void AirportApp::onChartRow(const std::shared_ptr<Page>& page, const ChartList& listed, int id) {
    TabPage& tab = findPage(page);
    if (id >= 0) {
        if (static_cast<size_t>(id) < listed.size()) {
            // openChart adds to pages, which may move the records, so tab must not be used after
            // this.
            openChart(listed[id]);
        }
        return;
    }
    // The tab may have gone back to the airport information between the click and this job, and
    // building a list now would bring the charts back over it.
    if (!tab.showsCharts) {
        return;
    }
    // Back's id matches no category row, so the category stays 0 and the overview is shown.
    tab.chartCategory = 0;
    for (const auto& row : CATEGORY_ROWS) {
        if (row.id == id) {
            tab.chartCategory = static_cast<int>(row.category);
        }
    }
    onChartsLoaded(page, tab.charts);
}

size_t AirportApp::countCharts(const ChartList& charts, apis::ChartCategory category) {
    return static_cast<size_t>(std::count_if(charts.begin(), charts.end(),
                         [category](const std::shared_ptr<apis::Chart>& chart) { return chart->getCategory() == category; }));
}

void AirportApp::openChart(const std::shared_ptr<apis::Chart>& chart) {
    TabPage tab;
    tab.page = tabs->addTab(tabs, chart->getICAO() + " " + chart->getIndex());
    tab.page->setShowScrollbar(false);
    tab.window = std::make_shared<Window>(tab.page, chart->getIndex());
    tab.window->setDimensions(tab.page->getContentWidth(), tab.page->getHeight() + CHART_WINDOW_EXTRA_HEIGHT);
    tab.window->alignInTopLeft();
    const std::weak_ptr<Page> weakPage = tab.page;
    tab.window->setOnClose([this, weakPage] { api()->executeLater([this, weakPage] { removeTab(weakPage.lock()); }); });
    tab.label = std::make_shared<Label>(tab.window, "Loading...");
    pages.push_back(tab);
    tabs->showTab(tab.page);

    auto call = api()->getChartService()->loadChart(chart);
    call->setCompletion([this, weakPage](std::future<std::shared_ptr<apis::Chart>> result) {
        std::shared_ptr<apis::Chart> loaded;
        std::string error;
        try {
            loaded = result.get();
        } catch (const std::exception& e) {
            error = e.what();
        }
        api()->executeLater([this, weakPage, loaded, error] {
            TabPage* tab = findResultPage(weakPage);
            if (!tab) {
                return;
            }
            if (!loaded) {
                showError(*tab, error);
                return;
            }
            tab->chart = loaded;
            onChartLoaded(tab->page);
        });
    });
    // The record in pages is meant, not the local tab: a call noted in the copy would be lost, and
    // closing the tab could not cancel it.
    submitFor(pages.back(), call);
}

void AirportApp::submitFor(TabPage& tab, const std::shared_ptr<apis::BaseCall>& call) {
    // Those that ended are gone.
    tab.calls.erase(std::remove_if(tab.calls.begin(), tab.calls.end(), [](const auto& c) { return c.expired(); }),
                    tab.calls.end());
    // Held weakly, so that a finished call can go. Noting it here is what lets removeTab cancel
    // it.
    tab.calls.push_back(call);
    api()->getChartService()->submitCall(call);
}

void AirportApp::onChartLoaded(const std::shared_ptr<Page>& page) {
    TabPage& tab = findPage(page);
    try {
        tab.tileSource = tab.chart->createTileSource(nightMode);
    } catch (const std::exception& e) {
        showError(tab, e.what());
        return;
    }
    tab.label->setVisible(false);
    tab.overlayConfig = std::make_shared<maps::OverlayConfig>();

    const std::weak_ptr<Page> weakPage = page;
    // These handlers go through withMap, because the buttons are there before the map is made
    // further down.
    tab.window->addSymbol(Symbol::MINUS, [this, weakPage] { withMap(weakPage, [](TabPage& t) { t.map->zoomOut(); }); });
    tab.window->addSymbol(Symbol::PLUS, [this, weakPage] { withMap(weakPage, [](TabPage& t) { t.map->zoomIn(); }); });
    tab.window->addSymbol(Symbol::LOOP,
                          [this, weakPage] { withMap(weakPage, [](TabPage& t) { t.stitcher->rotateRight(); }); });
    tab.nightButton = tab.window->addSymbol(Symbol::IMAGE, [this, weakPage] { toggleNightMode(weakPage.lock()); });
    tab.nightButton->setToggleState(nightMode);
    tab.aircraftButton = tab.window->addSymbol(Symbol::GPS, [this, weakPage] { toggleAircraft(weakPage.lock()); });

    tab.image = std::make_shared<img::Image>(std::max(1, tab.window->getContentWidth()),
                                             std::max(1, tab.window->getHeight()), 0);
    tab.pixMap = std::make_shared<PixMap>(tab.window);
    tab.pixMap->draw(*tab.image);
    tab.pixMap->setClickable(true);
    tab.pixMap->setClickHandler([this, weakPage](int x, int y, bool pressed, bool released) {
        onMapPan(weakPage.lock(), x, y, pressed, released);
    });
    tab.pixMap->setDimensions(tab.window->getContentWidth(), tab.window->getHeight() - VIEW_MARGIN);
    tab.pixMap->centerInParent();

    // Chart tiles are kept in memory only.
    tab.stitcher = std::make_shared<img::Stitcher>(tab.image, tab.tileSource);
    tab.map = std::make_shared<maps::OverlayedMap>(tab.stitcher, tab.overlayConfig);
    tab.map->loadOverlayIcons(api()->getDataPath() + "icons/");
    tab.map->setRedrawCallback([this, weakPage] { redrawPage(weakPage.lock()); });
    tab.map->setNavWorld(api()->getNavWorld());
    tab.aircraftButton->setToggleState(tab.map->getOverlayConfig().my_aircraft);

    if (tab.tileSource->getPageCount() > 1) {
        tab.window->addSymbol(Symbol::RIGHT, [this, weakPage] { withMap(weakPage, [](TabPage& t) { t.stitcher->nextPage(); }); });
        tab.window->addSymbol(Symbol::LEFT, [this, weakPage] { withMap(weakPage, [](TabPage& t) { t.stitcher->prevPage(); }); });
    }
    // Sets the aircraft's position and does the first work on the map now, not up to 200 ms later.
    onTimer();
}

void AirportApp::toggleNightMode(const std::shared_ptr<Page>& page) {
    TabPage& tab = findPage(page);
    // The map is made after them, so its presence means that the chart, its tile source and the
    // stitcher are there too.
    if (!tab.map) {
        return;
    }
    nightMode = !nightMode;
    tab.nightButton->setToggleState(nightMode);
    tab.chart->changeNightMode(tab.tileSource, nightMode);
    // The tiles kept so far were made in the old mode, so they have to be dropped for the new one
    // to show.
    tab.stitcher->invalidateCache();
}

void AirportApp::toggleAircraft(const std::shared_ptr<Page>& page) {
    TabPage& tab = findPage(page);
    tab.overlayConfig->my_aircraft = !tab.overlayConfig->my_aircraft;
    tab.aircraftButton->setToggleState(tab.overlayConfig->my_aircraft);
    // An aircraft standing still would not redraw the view, and the button would disagree with it.
    if (tab.map) {
        tab.map->updateImage();
    }
}

void AirportApp::withMap(const std::weak_ptr<Page>& page, const std::function<void(TabPage&)>& action) {
    TabPage& tab = findPage(page.lock());
    if (tab.map) {
        action(tab);
    }
}

void AirportApp::onMapPan(const std::shared_ptr<Page>& page, int x, int y, bool pressed, bool released) {
    TabPage& tab = findPage(page);
    if (!pressed && !released && tab.map) {
        // The map moves by the way from the last point to this one: a drag from x 100 to x 90 pans
        // by 10. A press only sets the starting point, and a release does not pan.
        tab.map->pan(tab.panPosX - x, tab.panPosY - y, -1, -1);
    }
    tab.panPosX = x;
    tab.panPosY = y;
}

void AirportApp::redrawPage(const std::shared_ptr<Page>& page) {
    TabPage& tab = findPage(page);
    if (tab.pixMap) {
        tab.pixMap->invalidate();
    }
}

void AirportApp::showError(TabPage& tab, const std::string& message) {
    // The message goes in as an argument, so a percent sign in it is not taken for a format.
    tab.label->setTextFormatted("Error: %s", message.c_str());
    tab.label->setVisible(true);
}

// Serves the maps of hidden tabs too, not only the visible one.
bool AirportApp::onTimer() {
    for (auto& tab : pages) {
        if (tab.map) {
            tab.map->setPlaneLocations({api()->getAircraftLocation(0)});
            tab.map->doWork();
        }
    }
    return true;
}

void AirportApp::onMouseWheel(int direction, int x, int y) {
    const size_t active = tabs->getActiveTab();
    for (auto& tab : pages) {
        if (tabs->getTabIndex(tab.page) != active) {
            continue;
        }
        // A map takes the wheel first, then the chart list, and the airport information last. A
        // chart tab that is still loading has none of the three and ignores the wheel.
        if (tab.map) {
            direction > 0 ? tab.map->zoomIn() : tab.map->zoomOut();
        } else if (tab.showsCharts && tab.chartSelect) {
            direction > 0 ? tab.chartSelect->scrollUp() : tab.chartSelect->scrollDown();
        } else if (tab.airport && tab.window->isUnderPointer(x, y)) {
            // The information may be longer than its window.
            tab.window->scrollContent(direction > 0 ? INFO_WHEEL_STEP : -INFO_WHEEL_STEP);
        }
    }
    // Lets the maps work on the new zoom at once instead of at the next tick.
    onTimer();
}

AirportApp::TabPage& AirportApp::findPage(const std::shared_ptr<Page>& page) {
    // No record has a null page, so the null from an expired weak reference matches nothing and
    // leads to the exception. The reference returned is good only until pages grows or shrinks.
    const auto found = std::find_if(pages.begin(), pages.end(), [&](const TabPage& tab) { return tab.page == page; });
    if (found == pages.end()) {
        throw std::runtime_error("Unknown page");
    }
    return *found;
}

AirportApp::TabPage* AirportApp::findResultPage(const std::weak_ptr<Page>& page) {
    try {
        return &findPage(page.lock());
    } catch (const std::exception& e) {
        // Nobody waits for it any more.
        logger::info("Ignoring exception since the page was closed: %s", e.what());
        return nullptr;
    }
}

void AirportApp::removeTab(const std::shared_ptr<Page>& page) {
    // Its results would have nowhere to go; the jobs of other tabs, also the chart tabs opened from
    // an airport tab, go on.
    for (const TabPage& tab : pages) {
        // Must come before the record goes, since the record is where the tab's calls are noted.
        // One that ended meanwhile is passed as null.
        if (tab.page == page) {
            for (const auto& call : tab.calls) {
                api()->getChartService()->cancelCall(call.lock());
            }
        }
    }
    removeTabRecord(pages, *tabs, page);
}

} // namespace orvix
