// One navigation pass at 800 x 480 over the busiest part of a generated world, every kind of node
// switched on (target: under 10 ms for a 250 nm view). Each pass also composes the view, which the
// "tiles only" run times alone.
#include "libimg/support/FakeTileSource.h"
#include "libimg/support/Views.h"
#include "libxdata/XData.h"
#include "libxdata/world/UserFix.h"
#include "maps/OverlayedMap.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>

namespace {

constexpr int VIEW_WIDTH = 800;
constexpr int VIEW_HEIGHT = 480;
constexpr int PICTURE = 8 * 256; // pixels of the fake map's picture, both ways
constexpr int SEARCH_ROWS = 4;   // one-degree cells of the window searched for, about 250 nm
constexpr int SEARCH_COLUMNS = 6;

// The position is the centre of the window in degrees. All zeros mean that no node was found.
struct Region {
    double latitude = 0;
    double longitude = 0;
    int nodes = 0;
};

// The window of cells with the most airports and fixes.
Region findBusiestRegion(const xdata::World& world) {
    std::map<std::pair<int, int>, int> cells;
    world.visitNodes({90, -180}, {-90, 180}, [&](const xdata::NavNode& node) {
        const auto& [latitude, longitude] = node.getLocation();
        // Rounding down keeps cells one degree wide across zero: -0.5 belongs to cell -1, while a
        // bare cast would put it into cell 0 together with 0.5.
        cells[{static_cast<int>(std::floor(latitude)), static_cast<int>(std::floor(longitude))}]++;
    });
    Region best;
    // Each occupied cell is tried as the south-west corner of a window. Windows are not continued
    // across the 180th meridian.
    for (const auto& [corner, ignored] : cells) {
        int sum = 0;
        for (int row = 0; row < SEARCH_ROWS; row++) {
            for (int column = 0; column < SEARCH_COLUMNS; column++) {
                // Looks the cell up with find, since operator[] would insert the empty neighbours
                // into the map being walked, and the loop would then visit them as well.
                const auto cell = cells.find({corner.first + row, corner.second + column});
                sum += cell == cells.end() ? 0 : cell->second;
            }
        }
        // Only a larger sum replaces the best, so among equals the first in map order stays: the
        // southernmost, then the westernmost.
        if (sum > best.nodes) {
            // Moves from the corner to the centre: corner 48, 6 becomes 50, 9.
            best = {corner.first + SEARCH_ROWS / 2.0, corner.second + SEARCH_COLUMNS / 2.0, sum};
        }
    }
    return best;
}

// The pilot's own points, which the generated world lacks: a few dozen across the region.
void addUserFixes(xdata::World& world, const Region& region) {
    // The offsets form five columns of eight points, from 2 degrees south to 1.5 north and from 3
    // degrees west to 2 east of the centre. For i = 13 they are +0.5 in latitude and -3 + 1.2 +
    // 0.1 = -1.7 in longitude; i / 8 has to stay an integer division.
    const auto area = world.findOrCreateRegion("ZZ");
    for (int i = 0; i < 40; i++) {
        auto fix = std::make_shared<xdata::Fix>(area, "U" + std::to_string(i),
                                                xdata::Location(region.latitude - 2 + (i % 8) * 0.5,
                                                                region.longitude - 3 + (i / 8) * 1.2 + (i % 3) * 0.1));
        auto user = std::make_shared<xdata::UserFix>();
        // Cycles through the enumerator values 1 to 3 and leaves out 0.
        user->setType(static_cast<xdata::UserFix::Type>(1 + i % 3));
        user->setName("USER POINT " + std::to_string(i));
        fix->attachUserFix(std::move(user));
        world.addFix(std::move(fix));
    }
    // Called once, after the last fix has been added.
    world.registerNavNodes();
}

// A map with its own tiles, image and settings. Construction loads the tiles and makes a first
// pass, so that a benchmark can start with updateImage.
class View {
public:
    View(const Region& region, double widthNM, std::shared_ptr<xdata::World> world) {
        // The working image is VIEW_WIDTH square; a linear map about as wide as asked.
        const double latitudeSpan = widthNM / 60 * PICTURE / VIEW_WIDTH;
        // A degree of longitude shrinks with the cosine of the latitude, so the same distance
        // takes more degrees. For 250 nm the latitude span is 250 / 60 * 2048 / 800 = 10.7
        // degrees; at 50 degrees north the longitude span is then about 16.6.
        const double longitudeSpan = latitudeSpan / std::cos(region.latitude * M_PI / 180);
        test::FakeTileLayout layout;
        layout.tileSize = 256;
        layout.maxZoom = 0;
        layout.worldCoords = true;
        layout.west = region.longitude - longitudeSpan / 2;
        layout.east = region.longitude + longitudeSpan / 2;
        layout.north = region.latitude + latitudeSpan / 2;
        layout.south = region.latitude - latitudeSpan / 2;
        auto source = std::make_shared<test::FakeTileSource>(layout);
        source->paintAll(0xFFE0E8D8);
        stitcher = std::make_shared<img::Stitcher>(std::make_shared<img::Image>(VIEW_WIDTH, VIEW_HEIGHT, 0), source);
        config->airports = config->airstrips = config->heliports_seaports = true;
        config->VORs = config->NDBs = config->ILSs = config->waypoints = true;
        config->POIs = config->VRPs = config->markers = true;
        map = std::make_shared<maps::OverlayedMap>(stitcher, config);
        // The world may be null, as it is for the "tiles only" run.
        map->setNavWorld(std::move(world));
        // Waits for the tiles before the first pass, so that later passes compose a complete
        // picture and no loading is timed.
        test::finishLoading(*stitcher);
        map->updateImage();
    }

    const std::shared_ptr<maps::OverlayConfig> config = std::make_shared<maps::OverlayConfig>();
    std::shared_ptr<img::Stitcher> stitcher;
    std::shared_ptr<maps::OverlayedMap> map;
};

// Benchmarks are registered at run time because they need the loaded world. Each lambda holds its
// view by shared pointer, which keeps the view alive after this function returns; the cold and the
// warm run of a width share one view.
void registerPasses(const Region& region, const std::shared_ptr<xdata::World>& world) {
    for (const double widthNM : {40.0, 250.0}) {
        const auto view = std::make_shared<View>(region, widthNM, world);
        std::printf("%.0f nm view: %.1f nm wide, %d aerodromes\n", widthNM, view->map->getMapWidthNM(),
                    view->map->getNumAerodromesVisible());
        const std::string name = std::to_string(static_cast<int>(widthNM)) + "nm";
        benchmark::RegisterBenchmark(("pass/" + name + "/cold").c_str(), [view](benchmark::State& state) {
            for (auto _ : state) {
                state.PauseTiming();
                // Emptied with the clock stopped, so the cold figure holds the making of the
                // labels but not the clearing.
                view->map->getLabelCache().clear();
                state.ResumeTiming();
                view->map->updateImage();
            }
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("pass/" + name + "/warm").c_str(), [view](benchmark::State& state) {
            for (auto _ : state) {
                view->map->updateImage();
            }
        })->Unit(benchmark::kMillisecond);
    }
    // As wide as the larger view, so its time can be set against the 250 nm passes.
    const auto bare = std::make_shared<View>(region, 250, nullptr);
    benchmark::RegisterBenchmark("tiles only", [bare](benchmark::State& state) {
        for (auto _ : state) {
            bare->map->updateImage();
        }
    })->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    // Takes the benchmark options out of argv, so it has to come before the count is checked: what
    // remains is the program's name and the folder.
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::cerr << "Usage: bench_overlay [benchmark options] <simulator folder>\n"
                     "Make the folder with generate_world.\n";
        return EXIT_FAILURE;
    }
    try {
        xdata::XData data(std::string(argv[1]) + '/');
        data.discoverSceneries();
        data.load();
        const std::shared_ptr<xdata::World> world = data.getWorld();
        const Region region = findBusiestRegion(*world);
        std::printf("Busiest region around %.1f, %.1f: %d nodes in %d x %d cells\n", region.latitude,
                    region.longitude, region.nodes, SEARCH_ROWS, SEARCH_COLUMNS);
        // Added after the search, so these points do not count towards the busiest region, and
        // before the views make their first pass.
        addUserFixes(*world, region);
        registerPasses(region, world);
    } catch (const std::exception& e) {
        std::cerr << "bench_overlay: " << e.what() << '\n';
        return EXIT_FAILURE;
    }
    // The XData object is gone by now; the passes run on what the registered views hold.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
