// The launcher's "Airports" app: finds airports by code or name and shows one tab per opened airport
// with its elevation, ATC frequencies, runways with their ILS and the current weather report.
#pragma once

#include "gui/widgets/DropDownList.h"
#include "gui/widgets/Keyboard.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/Page.h"
#include "gui/widgets/TabGroup.h"
#include "gui/widgets/TextArea.h"
#include "libxdata/world/Airport.h"
#include "orvix/App.h"

#include <string>
#include <vector>

namespace orvix {

class AirportApp : public App {
public:
    explicit AirportApp(AppFunctions* api);

private:
    // One airport tab. The page identifies the record.
    struct TabPage {
        std::shared_ptr<Page> page;
        std::shared_ptr<Window> window;
        std::shared_ptr<Label> label;
        std::shared_ptr<xdata::Airport> airport;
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

    // Throws "Unknown page" for a tab that has been closed.
    TabPage& findPage(const std::shared_ptr<Page>& page);
    void removeTab(const std::shared_ptr<Page>& page);

    std::vector<TabPage> pages;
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
