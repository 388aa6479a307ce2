// Writes the crypto target's seeds that need a key into the folder given: an RS256 signature and
// its public key under a key that the openssl command makes now, and a text encrypted as a stored
// login is, so that neither a key nor what one made is kept with the sources.
#include "CryptoTarget.h"

#include "chartservices/Crypto.h"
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
        // Data, signature, modulus and exponent, a line each.
        const std::string signature = std::string(1, fuzz::RSA_SHA256) + token.substr(0, dot) + "\n" +
                                      token.substr(dot + 1) + "\n" + provider.onlineConfig().navigraphKeyModulus +
                                      "\nAQAB";
        const std::string encrypted =
            std::string(1, fuzz::AES_DECRYPT) +
            apis::Crypto().aesEncrypt(R"({"id_token":"a.b.c","refresh_token":"dummy"})", fuzz::CRYPTO_PHRASE);
        platform::mkpath(folder);
        platform::writeFileAtomically(folder + "signature", signature);
        platform::writeFileAtomically(folder + "encrypted", encrypted);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
