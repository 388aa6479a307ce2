// ID tokens that carry the provider's valid signature, so that their header and claims are
// what the login client checks. The input is two JSON objects on two lines, merged as patches
// into a header and the claims of a token issued now (a null member removes one).
#include "LoginFixture.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::LoginFixture fixture;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t newline = text.find('\n');
    if (newline == std::string::npos) {
        return 0;
    }
    const auto headerPatch = nlohmann::json::parse(text.substr(0, newline), nullptr, false);
    const auto claimsPatch = nlohmann::json::parse(text.substr(newline + 1), nullptr, false);
    if (headerPatch.is_discarded() || claimsPatch.is_discarded()) {
        return 0;
    }
    nlohmann::json header = {{"alg", "RS256"}, {"typ", "JWT"}};
    nlohmann::json claims = fixture.provider.standardClaims();
    header.merge_patch(headerPatch);
    claims.merge_patch(claimsPatch);
    const nlohmann::json reply = {{"id_token", fixture.provider.signToken(header, claims)},
                                  {"access_token", "dummy-access-token"},
                                  {"refresh_token", "dummy-refresh-token"}};
    fixture.refreshWith(reply.dump());
    return 0;
}
