// Makes the search graph of a whole navigation graph on a thread of its own, so that the first route search finds it
// made instead of making it on its caller's thread; a search that needs it sooner waits for it.
#pragma once

#include "libxdata/routing/SearchGraph.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace xdata {

class SearchGraphBuild {
public:
    // Nothing may change the roots or any node they lead to until the build has ended (wait or destruction).
    // The build gives up soon after shouldStop, asked on the build's thread, returns true.
    SearchGraphBuild(std::vector<const NavNode*> roots, SearchGraph::StopTest shouldStop);
    SearchGraphBuild(const SearchGraphBuild&) = delete;
    SearchGraphBuild& operator=(const SearchGraphBuild&) = delete;

    // Gives up and joins.
    ~SearchGraphBuild();

    // Any thread.
    void stop() { stopRequested = true; }
    bool isDone() const { return done; }

    // Returns once the build has ended: the graph, or null when it gave up.
    std::shared_ptr<const SearchGraph> wait();

private:
    void run(const std::vector<const NavNode*>& roots);

    std::atomic<bool> stopRequested{false};
    std::atomic<bool> done{false};
    SearchGraph::StopTest shouldStop;
    std::shared_ptr<const SearchGraph> graph;
    std::thread thread;
};

} // namespace xdata
