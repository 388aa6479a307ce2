// ChartFox chart lists, as the service answers them, through the client over a local server.
#include "chartservices/chartfox/ChartFoxAPI.h"

#include "platform/Network.h"
#include "support/TestServer.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>

namespace {

struct Service {
    Service() {
        platform::initNetworkLibrary();
        server.on("POST", "/charts/grouped/EDDM", [this](const test::HttpRequest&) {
            std::lock_guard<std::mutex> lock(mutex);
            return test::HttpReply::ok(reply, {{"Content-Type", "application/json"}});
        });
        platform::OnlineConfig online = test::onlineConfig(true);
        online.chartFoxUrl = server.url("");
        online.chartFoxToken = "dummy-token";
        client = std::make_unique<chartfox::ChartFoxAPI>(online);
    }

    test::TestServer server{test::TestServer::Scheme::Http};
    std::mutex mutex;
    std::string reply;
    std::unique_ptr<chartfox::ChartFoxAPI> client;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Service service;
    {
        std::lock_guard<std::mutex> lock(service.mutex);
        service.reply.assign(reinterpret_cast<const char*>(data), size);
    }
    // A reply that cannot be read fails the list; that is the client's answer, not a fault.
    try {
        for (const auto& chart : service.client->getChartsFor("EDDM")) {
            chart->getIndex();
            chart->getName();
            chart->getCategory();
        }
    } catch (const std::exception&) {
    }
    return 0;
}
