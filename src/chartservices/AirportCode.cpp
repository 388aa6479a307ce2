/*
 * Checks the length first and then each character against plain ASCII ranges, so that the result
 * does not depend on the locale.
 */
#include "chartservices/AirportCode.h"

namespace apis {

bool isAirportCode(const std::string& icao) {
    if (icao.size() < 2 || icao.size() > 8) {
        return false;
    }
    for (char c : icao) {
        const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) {
            return false;
        }
    }
    return true;
}

} // namespace apis
