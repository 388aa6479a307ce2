// Random bytes, digests, Base64 forms, the encrypted text form of the login file and the RS256
// check of ID tokens, over mbedTLS. One object per user; its calls are not thread-safe.
#pragma once

#include <mbedtls/aes.h>
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>

#include <cstdint>
#include <string>
#include <vector>

namespace apis {

class Crypto {
public:
    // Seeds the random generator; throws when the platform gives no entropy.
    Crypto();
    virtual ~Crypto();
    // The generator keeps a pointer to the entropy source, so the object stays where it is.
    Crypto(const Crypto&) = delete;
    Crypto& operator=(const Crypto&) = delete;

    std::vector<uint8_t> generateRandom(uint64_t count);
    std::vector<uint8_t> sha256(const std::string& text) const;

    // Every byte but ASCII letters, digits, "-", ".", "_" and "~" as "%" and two upper-case hex digits.
    std::string urlEncode(const std::string& text) const;

    // The value of an HTTP Basic Authorization header, without its "Basic " prefix.
    std::string base64BasicAuthEncode(const std::string& user, const std::string& password) const;

    // Base64 with "-" and "_" and without padding; decoding also takes the standard alphabet and padding.
    std::string base64URLEncode(const std::vector<uint8_t>& bytes) const;
    std::vector<uint8_t> base64URLDecode(const std::string& text) const;

    // True when signature is a PKCS#1 v1.5 SHA-256 signature of data under the public key
    // (modulus, exponent). The last three are base64url; a wrong signature is no error.
    bool RSASHA256(const std::string& data, const std::string& signature, const std::string& modulus,
                   const std::string& exponent) const;

    // AES-256-CBC under the SHA-256 of the phrase, as base64url(vector) "." base64url(cipher text).
    // There is no integrity check: a wrong phrase or a damaged text decrypts to unreadable bytes.
    std::string aesEncrypt(const std::string& plainText, const std::string& passPhrase);
    std::string aesDecrypt(const std::string& encrypted, const std::string& passPhrase);

    // Compares secrets (state values, tokens) in a time that does not depend on where they differ.
    static bool secretsEqual(const std::string& a, const std::string& b);

private:
    mbedtls_aes_context aes;
    mbedtls_entropy_context entropy;
    mbedtls_ctr_drbg_context randomGenerator;
};

} // namespace apis
