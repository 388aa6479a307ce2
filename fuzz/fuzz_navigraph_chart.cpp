// Entries of a Navigraph chart list: the list fields and the plan view's geo-reference.
#include "chartservices/navigraph/NavigraphChart.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // With exceptions turned off, malformed text gives a discarded value instead of a throw.
    const nlohmann::json list = nlohmann::json::parse(data, data + size, nullptr, false);
    // The order matters: operator[] on a const object needs the key to exist. An object passes as
    // well as an array, and the loop then visits its values.
    if (list.is_discarded() || !list.is_object() || !list.contains("charts") || !list["charts"].is_structured()) {
        return 0;
    }
    for (const nlohmann::json& entry : list["charts"]) {
        // Inside the loop, so that one rejected entry does not keep the later ones from being
        // tried.
        try {
            const navigraph::NavigraphChart chart(entry);
            chart.getCategory();
            chart.isGeoReferenced();
            navigraph::NavigraphChart::isSafeFileName(chart.getFileDay());
        } catch (const std::exception&) {
        }
    }
    return 0;
}
