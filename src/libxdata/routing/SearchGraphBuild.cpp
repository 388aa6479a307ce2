#include "libxdata/routing/SearchGraphBuild.h"

#include "platform/CrashHandler.h"
#include "platform/Logger.h"

namespace xdata {

SearchGraphBuild::SearchGraphBuild(std::vector<const NavNode*> roots, SearchGraph::StopTest shouldStop)
    : shouldStop(std::move(shouldStop)) {
    // Before the thread starts, so that no search that comes first makes a graph of its own.
    SearchGraph::announce();
    try {
        thread = std::thread([this, roots = std::move(roots)] { run(roots); });
    } catch (...) {
        SearchGraph::publish(nullptr);
        throw;
    }
}

SearchGraphBuild::~SearchGraphBuild() {
    stop();
    wait();
}

std::shared_ptr<const SearchGraph> SearchGraphBuild::wait() {
    if (thread.joinable()) {
        thread.join();
    }
    return graph;
}

void SearchGraphBuild::run(const std::vector<const NavNode*>& roots) {
    const crash::ThreadRegistration registration;
    std::shared_ptr<const SearchGraph> made;
    try {
        made = SearchGraph::make(roots, [this] { return stopRequested || (shouldStop && shouldStop()); });
        if (made) {
            // A workspace as large as the graph is the rest that a first search would wait for.
            made->giveBack(made->takeWorkspace());
        }
    } catch (const std::exception& e) {
        // The searches then make their graphs themselves.
        logger::warn("Could not prepare the route search: %s", e.what());
    }
    graph = made;
    SearchGraph::publish(std::move(made));
    done = true;
}

} // namespace xdata
