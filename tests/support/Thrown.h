// The message of an expected exception, for tests that compare it with the system's text.
#pragma once

#include <string>

namespace test {

// The exception's message, "" when none was thrown.
template <typename Exception, typename Call>
std::string thrown(Call call) {
    try {
        call();
    } catch (const Exception& e) {
        return e.what();
    }
    return "";
}

} // namespace test
