// Writes the seeds that need a key into the folder given: an RS256 signature and its public key
// under a key that the openssl command makes now, so that no key is ever kept with the sources.
#include "support/FakeOpenIDProvider.h"

#include "platform/Platform.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    try {
        const std::string folder = std::string(argv[1]) + "/";
        const test::FakeOpenIDProvider provider;
        const std::string token = provider.signToken({{"alg", "RS256"}}, nlohmann::json::object());
        const size_t dot = token.rfind('.');
        // The first byte picks the signature check in the crypto target; then data, signature,
        // modulus and exponent, a line each.
        const std::string seed = std::string(1, '\x02') + token.substr(0, dot) + "\n" + token.substr(dot + 1) +
                                 "\n" + provider.onlineConfig().navigraphKeyModulus + "\nAQAB";
        platform::mkpath(folder);
        platform::writeFileAtomically(folder + "signature", seed);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
