// The launcher's "Airports" app: finds airports by code or name and shows one tab per opened airport
// with its elevation, ATC frequencies, runways with their ILS and the current weather report. The
// airport's tab switches to its online charts by category; each chart opens in a tab of its own.
#pragma once

#include "chartservices/BaseCall.h"
#include "chartservices/Chart.h"
#include "gui/Timer.h"
#include "gui/widgets/DropDownList.h"
#include "gui/widgets/Keyboard.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/List.h"
#include "gui/widgets/Page.h"
#include "gui/widgets/PixMap.h"
#include "gui/widgets/TabGroup.h"
#include "gui/widgets/TextArea.h"
#include "libxdata/world/Airport.h"
#include "maps/OverlayedMap.h"
#include "orvix/App.h"

#include <string>
#include <vector>

namespace orvix {

class AirportApp : public App {
public:
    explicit AirportApp(AppFunctions* api);

    void onMouseWheel(int direction, int x, int y) override;

private:
    using ChartList = apis::ChartList;

    // One airport tab or chart tab. The page identifies the record.
    struct TabPage {
        std::shared_ptr<Page> page;
        std::shared_ptr<Window> window;
        std::shared_ptr<Label> label;
        std::shared_ptr<Button> aircraftButton;
        std::shared_ptr<Button> nightButton;
        // The chart-service jobs that the tab started, its chart lists or its chart: closing the
        // tab cancels those that have not ended.
        std::vector<std::weak_ptr<apis::BaseCall>> calls;

        // Airport tab.
        std::shared_ptr<xdata::Airport> airport;
        // 0 for the overview, else an apis::ChartCategory.
        int chartCategory = 0;
        // Which view the tab shows; an airport without charts shows its empty list.
        bool showsCharts = false;
        ChartList charts;
        // Why some of the airport's charts did not come; shown above those that did.
        std::string chartsError;
        std::shared_ptr<List> chartSelect;

        // Chart tab; released in reverse: the pixmap before its picture, the map before the
        // stitcher, whose tile loader is joined before the source goes.
        std::shared_ptr<apis::Chart> chart;
        std::shared_ptr<img::TileSource> tileSource;
        std::shared_ptr<img::Image> image;
        std::shared_ptr<img::Stitcher> stitcher;
        std::shared_ptr<maps::OverlayedMap> map;
        std::shared_ptr<PixMap> pixMap;
        std::shared_ptr<maps::OverlayConfig> overlayConfig;
        int panPosX = 0;
        int panPosY = 0;
    };

    void resetLayout();
    void onSearchEntered(const std::string& keyword);
    void showResults(const std::vector<std::shared_ptr<xdata::Airport>>& results);
    void onAirportSelected(const std::shared_ptr<xdata::Airport>& airport);
    void onMetarReload(const std::shared_ptr<Page>& page);
    void fillPage(const std::shared_ptr<Page>& page, const std::shared_ptr<xdata::Airport>& airport);

    std::string toATCInfo(const xdata::Airport& airport) const;
    std::string toATCString(const std::string& label, const xdata::Airport& airport,
                            xdata::Airport::ATCFrequency kind) const;
    std::string toRunwayInfo(const xdata::Airport& airport) const;
    std::string toWeatherInfo(const xdata::Airport& airport) const;

    void toggleCharts(const std::shared_ptr<Page>& page);
    void fillChartsPage(const std::shared_ptr<Page>& page, const std::shared_ptr<xdata::Airport>& airport);
    void onChartsLoaded(const std::shared_ptr<Page>& page, const ChartList& charts);
    void onChartRow(const std::shared_ptr<Page>& page, const ChartList& listed, int id);
    static size_t countCharts(const ChartList& charts, apis::ChartCategory category);

    void submitFor(TabPage& tab, const std::shared_ptr<apis::BaseCall>& call);
    void openChart(const std::shared_ptr<apis::Chart>& chart);
    void onChartLoaded(const std::shared_ptr<Page>& page);
    void toggleNightMode(const std::shared_ptr<Page>& page);
    void toggleAircraft(const std::shared_ptr<Page>& page);
    void onMapPan(const std::shared_ptr<Page>& page, int x, int y, bool pressed, bool released);
    void redrawPage(const std::shared_ptr<Page>& page);
    // Runs the action on the tab's map when the tab is still open and shows one.
    void withMap(const std::weak_ptr<Page>& page, const std::function<void(TabPage&)>& action);
    void showError(TabPage& tab, const std::string& message);

    // Throws "Unknown page" for a tab that has been closed.
    TabPage& findPage(const std::shared_ptr<Page>& page);
    // The tab that a chart-service result was meant for; none, noted in the log, once it is closed.
    TabPage* findResultPage(const std::weak_ptr<Page>& page);
    void removeTab(const std::shared_ptr<Page>& page);

    bool onTimer();

    std::vector<TabPage> pages;
    // The mode a chart opens in; shared by the chart tabs.
    bool nightMode = false;
    Timer updateTimer;
    std::shared_ptr<Page> searchPage;
    std::shared_ptr<Window> searchWindow;
    std::shared_ptr<Label> searchLabel;
    std::shared_ptr<TabGroup> tabs;
    std::shared_ptr<TextArea> searchField;
    std::shared_ptr<DropDownList> resultList;
    std::shared_ptr<Button> nextButton;
    std::shared_ptr<Keyboard> keyboard;
};

} // namespace orvix
