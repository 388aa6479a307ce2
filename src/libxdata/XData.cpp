#include "libxdata/XData.h"

#include "libxdata/Ascii.h"
#include "libxdata/InOrder.h"
#include "libxdata/parsers/CustomSceneryParser.h"
#include "libxdata/routing/SearchGraphBuild.h"
#include "libxdata/world/loaders/AirportLoader.h"
#include "libxdata/world/loaders/AirwayLoader.h"
#include "libxdata/world/loaders/CIFPLoader.h"
#include "libxdata/world/loaders/FixLoader.h"
#include "libxdata/world/loaders/MetarLoader.h"
#include "libxdata/world/loaders/NavaidLoader.h"
#include "libxdata/world/loaders/RecordAcceptor.h"
#include "libxdata/world/loaders/UserFixLoader.h"
#include "platform/Logger.h"
#include "platform/Platform.h"

#include <algorithm>
#include <future>
#include <optional>
#include <thread>

namespace xdata {
namespace {

constexpr const char* AIRPORT_FILE_IN_PACK = "/Earth nav data/apt.dat";
constexpr const char* DEFAULT_AIRPORT_PACK = "Resources/default scenery/default apt dat";

bool isAbsolute(const std::string& path) {
    return path.find(':') != std::string::npos || (!path.empty() && path.front() == '/');
}

// Third-party scenery can hold any identifier, including one that would lead out of the folder.
bool isSafeFileName(const std::string& airportId) {
    return std::all_of(airportId.begin(), airportId.end(), ascii::isLetterOrDigit);
}

} // namespace

XData::XData(const std::string& xplaneRoot)
    : xplaneRoot(xplaneRoot), navDataPath(determineNavDataPath()), world(std::make_shared<World>()),
      threadCount(std::max(1u, std::thread::hardware_concurrency())) {}

XData::~XData() = default;

std::string XData::determineNavDataPath() const {
    const std::string customData = xplaneRoot + "Custom Data/";
    return platform::fileExists(customData + "earth_nav.dat") ? customData : xplaneRoot + "Resources/default data/";
}

void XData::discoverSceneries() {
    logger::verbose("Discovering user sceneries...");
    try {
        CustomSceneryParser parser(xplaneRoot + "Custom Scenery/scenery_packs.ini");
        parser.setAcceptor([this](const std::string& pack) {
            const std::string file = (isAbsolute(pack) ? pack : xplaneRoot + pack) + AIRPORT_FILE_IN_PACK;
            if (platform::fileExists(file)) {
                customSceneryPaths.push_back(file);
            }
        });
        parser.loadCustomScenery();
    } catch (const std::exception& e) {
        logger::warn("Could not load scenery_packs.ini: %s", e.what());
    }
}

void XData::setUserFixesFilename(std::string file) {
    userFixesFile = std::move(file);
}

void XData::setStepObserver(StepObserver observer) {
    stepObserver = std::move(observer);
}

void XData::setThreadCount(unsigned count) {
    threadCount = std::max(1u, count);
}

void XData::load() {
    waitForSearchGraph();
    const auto start = platform::measureTime();

    // The navigation files need no world to be read, so they are read beside the airports; on one thread, each
    // when its step begins.
    const auto policy = threadCount > 1 ? std::launch::async : std::launch::deferred;
    auto fixes = std::async(policy, FixLoader::read, navDataPath + "earth_fix.dat");
    auto navaids = std::async(policy, NavaidLoader::read, navDataPath + "earth_nav.dat");
    auto airways = std::async(policy, AirwayLoader::read, navDataPath + "earth_awy.dat");

    // Each step links to what the steps before it have loaded.
    beginStep(LoadStep::AIRPORTS, "Loading airports...");
    loadAirports();
    beginStep(LoadStep::FIXES, "Loading fixes...");
    FixLoader(world).apply(fixes.get());
    beginStep(LoadStep::NAVAIDS, "Loading navaids...");
    NavaidLoader(world).apply(navaids.get());
    beginStep(LoadStep::AIRWAYS, "Loading airways...");
    AirwayLoader(world).apply(airways.get(), threadCount);
    beginStep(LoadStep::PROCEDURES, "Loading CIFP...");
    loadProcedures();
    beginStep(LoadStep::USER_FIXES, "Attempting to load user fixes...");
    loadUserFixes();
    const auto millis = platform::getElapsedMillis(start);

    notifyObserver(LoadStep::METAR);
    loadMetar();
    beginStep(LoadStep::NODE_GRID, "Build node network...");
    world->registerNavNodes();

    logger::info("Loaded nav data in %.2f seconds", static_cast<float>(millis) / 1000);
    notifyObserver(LoadStep::FINISHED);
    // Past the load's peak, and the world is complete.
    startSearchGraph();
}

void XData::cancelLoading() {
    // The build asks the world's flag.
    world->cancelLoading();
}

void XData::startSearchGraph() {
    // Routes begin at airports: what they lead to is all that a search can meet. The list is taken here, as the
    // world's lists may be read on another thread once the load has returned.
    std::vector<const NavNode*> roots;
    world->forEachAirport([&roots](const std::shared_ptr<Airport>& airport) { roots.push_back(airport.get()); });
    searchGraphBuild = std::make_unique<SearchGraphBuild>(
        std::move(roots), [world = world] { return world->shouldCancelLoading(); });
}

void XData::waitForSearchGraph() {
    if (searchGraphBuild) {
        searchGraphBuild->wait();
    }
}

void XData::beginStep(LoadStep step, const char* message) const {
    notifyObserver(step);
    logger::verbose("%s", message);
}

void XData::notifyObserver(LoadStep step) const {
    if (stepObserver) {
        stepObserver(step);
    }
}

void XData::loadAirports() {
    const AirportLoader loader(world);
    loadCustomScenery(loader);
    logger::verbose("Loading default apt.dat");
    loader.load(xplaneRoot + DEFAULT_AIRPORT_PACK + AIRPORT_FILE_IN_PACK, threadCount);
}

void XData::loadCustomScenery(const AirportLoader& loader) {
    for (const auto& path : customSceneryPaths) {
        try {
            logger::info("Loading custom scenery airport for %s", path.c_str());
            loader.load(path, threadCount);
        } catch (const std::exception& e) {
            logger::warn("Unable to parse custom scenery: %s", e.what());
        }
    }
}

void XData::loadProcedures() {
    std::vector<std::shared_ptr<Airport>> airports;
    world->forEachAirport([&airports](std::shared_ptr<Airport> airport) { airports.push_back(std::move(airport)); });

    // The files are read and their procedures built on many threads, but applied one by one in the airports' order,
    // as linking changes fixes that many airports share.
    using Records = std::optional<CIFPLoader::Prepared>;
    CIFPLoader loader(world);
    const auto read = [&](size_t i) -> Records {
        const std::string& id = airports[i]->getID();
        try {
            // Most airports have no file, and asking is far cheaper than failing to open it.
            const std::string file = navDataPath + "CIFP/" + id + ".dat";
            if (isSafeFileName(id) && platform::fileExists(file)) {
                return loader.prepare(airports[i], file);
            }
        } catch (const std::exception&) {
            // An airport is still of use without its procedures.
        }
        return std::nullopt;
    };
    const auto apply = [&](size_t i, Records records) {
        try {
            if (records) {
                loader.apply(airports[i], *records);
            }
        } catch (const std::exception&) {
            // Only a cancel comes here; it is thrown again below.
        }
        throwIfCancelled(*world);
    };
    produceInOrder(airports.size(), threadCount, read, apply);
}

void XData::loadUserFixes() {
    if (userFixesFile.empty()) {
        logger::info("No user fixes file specified");
    } else {
        // The node grid is built at the end of the load.
        addUserFixes(userFixesFile);
    }
}

void XData::loadUserFixes(const std::string& file) {
    // The new fixes change the graph, which is then made again on the next search.
    waitForSearchGraph();
    if (addUserFixes(file)) {
        world->registerNavNodes();
    }
}

bool XData::addUserFixes(const std::string& file) {
    try {
        UserFixLoader(world).load(file);
        logger::info("Loaded %s", file.c_str());
        return true;
    } catch (const std::exception& e) {
        logger::warn("Unable to load/parse user fixes file '%s' %s", file.c_str(), e.what());
        return false;
    }
}

void XData::reloadMetar() {
    waitForSearchGraph();
    loadMetar();
}

void XData::loadMetar() {
    logger::verbose("Loading METAR...");
    try {
        MetarLoader(world).load(xplaneRoot + "METAR.rwx");
    } catch (const std::exception& e) {
        logger::warn("Error parsing METAR: %s", e.what());
    }
}

} // namespace xdata
