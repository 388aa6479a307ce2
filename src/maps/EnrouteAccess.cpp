#include "maps/EnrouteAccess.h"

#include <cctype>

namespace maps {

bool EnrouteAccess::isValidKey(const std::string& key) {
    if (key.empty()) {
        return false;
    }
    for (unsigned char c : key) {
        if (!std::isalnum(c) && c != '.' && c != '_' && c != '-') {
            return false;
        }
    }
    // Letters, digits and dots alone could still climb out of the path.
    return key != "." && key != "..";
}

} // namespace maps
