// The crypto helpers' inputs from outside: Base64url texts, the encrypted login text and RS256
// signatures. The first byte picks the operation.
#include "CryptoTarget.h"

#include "chartservices/Crypto.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace {

// The parts of text between newlines, padded with empty ones to count.
std::vector<std::string> split(const std::string& text, size_t count) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (parts.size() + 1 < count) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            break;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    parts.push_back(text.substr(start));
    parts.resize(count);
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static apis::Crypto crypto;
    if (size == 0) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        switch (data[0] % 3) {
        case fuzz::BASE64URL_DECODE:
            crypto.base64URLDecode(text);
            break;
        case fuzz::AES_DECRYPT:
            crypto.aesDecrypt(text, fuzz::CRYPTO_PHRASE);
            break;
        default: {
            const auto parts = split(text, 4);
            crypto.RSASHA256(parts[0], parts[1], parts[2], parts[3]);
            break;
        }
        }
    } catch (const std::exception&) {
    }
    return 0;
}
