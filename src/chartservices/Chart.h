// What the apps know of a chart from an online service: list fields, a loaded flag and the
// tile source through which it is shown.
#pragma once

#include "libimg/TileSource.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace apis {

// The values are used as numbers, in chart indices and by the airport app's tabs (0 is its overview).
enum class ChartCategory {
    REF = 1, // reference and general charts, and everything that fits no other group
    APT = 2,
    DEP = 3,
    ARR = 4,
    APP = 5,
};

// Created and loaded on the chart service's worker; read on the GUI thread only after the job's
// future delivered it, and never written after loading.
class Chart {
public:
    virtual std::string getICAO() const = 0;
    // Short identifier within the airport's list.
    virtual std::string getIndex() const = 0;
    virtual ChartCategory getCategory() const = 0;
    virtual std::string getName() const = 0;
    virtual bool isLoaded() const = 0;
    // A new source over the chart's content each time.
    virtual std::shared_ptr<img::TileSource> createTileSource(bool nightMode) = 0;
    // Switches a source made by this chart in place; a source of another kind is left alone.
    virtual void changeNightMode(std::shared_ptr<img::TileSource> source, bool nightMode) = 0;
    virtual ~Chart() = default;
};

using ChartList = std::vector<std::shared_ptr<Chart>>;

// A chart list that could not be read in full: why, and the charts that did come.
class ChartListError : public std::runtime_error {
public:
    ChartListError(const std::string& message, ChartList charts)
        : std::runtime_error(message), charts(std::move(charts)) {}

    const ChartList& getCharts() const { return charts; }

private:
    ChartList charts;
};

} // namespace apis
