/*
 * Times the load of a simulator folder step by step and prints a table row for each step with the
 * memory peak and the element counts reached. An observer given to XData reads the stopwatch when
 * a step is announced, prints the row of the step that has ended and restarts the watch. The total
 * is therefore the sum of the steps without the counting and printing between them. The wait for
 * the route search graph gets a row of its own and is not part of the returned time.
 */
#include "LoadBenchmark.h"

#include "Stopwatch.h"
#include "libxdata/XData.h"

#include <sys/resource.h>

#include <cstdio>

namespace bench {
namespace {

using xdata::XData;

// The step that has just ended when XData announces the given one.
const char* stepBefore(XData::LoadStep step) {
    // Indexed by the announced step, so each name stands one place after its own step. The
    // assertion checks the number of names, not their order.
    static constexpr const char* NAMES[] = {"scenery",    "airports",   "fixes", "navaids",  "airways",
                                            "procedures", "user fixes", "METAR", "node grid"};
    static_assert(std::size(NAMES) == static_cast<size_t>(XData::LoadStep::FINISHED) + 1);
    return NAMES[static_cast<size_t>(step)];
}

long getPeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports this figure in kilobytes. It is a peak and never falls, so a row includes what
    // earlier steps needed.
    return usage.ru_maxrss / 1024;
}

void printHeading() {
    std::printf("%-10s %8s %8s %9s %9s %9s %9s %8s %8s %10s %11s %6s\n", "step", "ms", "peak MiB", "airports",
                "rwy ends", "fixes", "terminal", "navaids", "airways", "procedures", "connections", "METAR");
}

// The default argument is evaluated at each call, before the body, so a row's peak is read before
// its own counting.
void printStep(const char* name, double millis, const xdata::World& world, long peakMegabytes = getPeakMegabytes()) {
    const xdata::World::Counts counts = world.countElements();
    std::printf("%-10s %8.1f %8ld %9zu %9zu %9zu %9zu %8zu %8zu %10zu %11zu %6zu\n", name, millis, peakMegabytes,
                counts.airports, counts.runwayEnds, counts.globalFixes, counts.terminalFixes, counts.navaids,
                counts.airways, counts.procedures, counts.connections, counts.weatherReports);
}

} // namespace

LoadResult benchmarkLoad(const std::string& root, unsigned threads) {
    printHeading();
    XData data(root);
    // Zero leaves XData's own choice of thread count.
    if (threads > 0) {
        data.setThreadCount(threads);
    }
    double totalMillis = 0;
    Stopwatch stopwatch;
    data.setStepObserver([&](XData::LoadStep step) {
        // Read first, before the counting and printing can add to the step's time.
        const double millis = stopwatch.getMillis();
        totalMillis += millis;
        printStep(stepBefore(step), millis, *data.getWorld());
        // Counting walks the whole world and is no part of the load.
        stopwatch = Stopwatch();
    });
    data.discoverSceneries();
    data.load();
    // The route search graph is made after the load, on a thread of its own.
    const Stopwatch sinceLoad;
    // Read before the wait, so the total row leaves out memory the graph takes from here on.
    const long loadPeak = getPeakMegabytes();
    data.waitForSearchGraph();
    const double graphMillis = sinceLoad.getMillis();
    printStep("total", totalMillis, *data.getWorld(), loadPeak);
    printStep("graph", graphMillis, *data.getWorld());
    return {data.getWorld(), totalMillis};
}

} // namespace bench
