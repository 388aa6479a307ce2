// Every test of this program may use the HTTP library: set it up once, before the first test.
#include "platform/Network.h"

#include <gtest/gtest.h>

namespace {

class NetworkSetUp : public testing::Environment {
public:
    void SetUp() override { platform::initNetworkLibrary(); }
};
const testing::Environment* const networkSetUp = testing::AddGlobalTestEnvironment(new NetworkSetUp);

} // namespace
