// Compiled into each test program that uses the HTTP library (not into the support library,
// whose unreferenced objects the linker would leave out).
#include "platform/Network.h"

#include <gtest/gtest.h>

namespace {

// The HTTP library is set up once, before any test starts a thread.
class NetworkSetUp : public testing::Environment {
public:
    void SetUp() override { platform::initNetworkLibrary(); }
};

const testing::Environment* const networkSetUp = testing::AddGlobalTestEnvironment(new NetworkSetUp);

} // namespace
