// What the crypto target and the seeds made for it agree on: the first byte of an input picks
// the operation (its value modulo 3), and encrypted texts are decrypted under this phrase.
#pragma once

namespace fuzz {

enum CryptoOperation : char { BASE64URL_DECODE = 0, AES_DECRYPT = 1, RSA_SHA256 = 2 };

constexpr const char* CRYPTO_PHRASE = "dummy-phrase";

} // namespace fuzz
