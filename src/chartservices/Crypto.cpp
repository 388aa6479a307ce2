/*
 * Puts mbedTLS, and libcurl's escaping, behind functions on strings and byte vectors that report
 * failure as std::runtime_error. aesEncrypt() and aesDecrypt() take their key from sha256() and
 * their text form from the base64url pair, and RSASHA256() builds on the same helpers. One AES
 * context and one random generator are shared by the calls of an object, so a call has to finish
 * with them before the next begins. Small scope classes release library state and clear key bytes
 * on each way out, exceptions included.
 */
#include "chartservices/Crypto.h"

#include <curl/curl.h>
#include <mbedtls/base64.h>
#include <mbedtls/md.h>
#include <mbedtls/platform_util.h>
#include <mbedtls/rsa.h>

// This header of the library lacks the C++ guard its others have.
extern "C" {
#include <mbedtls/constant_time.h>
}

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>

namespace apis {

namespace {

constexpr size_t AES_BLOCK = 16;
// Equals the 32 bytes of a SHA-256 digest, which serves as the key.
constexpr unsigned int AES_KEY_BITS = 256;

// The one place where a failing library call becomes our exception. The message is ours alone:
// nothing of the data, the key or the library's state goes into it.
void check(int result, const char* message) {
    if (result != 0) {
        throw std::runtime_error(message);
    }
}

// Clears a buffer that held key material or a secret when it goes out of scope, also on a throw.
class Wipe {
public:
    // Keeps a reference, so the vector must be declared before its Wipe to be still alive when the
    // destructor clears it.
    explicit Wipe(std::vector<uint8_t>& bytes) : bytes(bytes) {}
    // A plain memset on memory about to be freed may be optimised away; this library function is
    // made not to be.
    ~Wipe() { mbedtls_platform_zeroize(bytes.data(), bytes.size()); }
    Wipe(const Wipe&) = delete;
    Wipe& operator=(const Wipe&) = delete;

private:
    std::vector<uint8_t>& bytes;
};

// Drops the AES round keys once a call is done, so that they do not outlive it in memory.
class AesKeyScope {
public:
    explicit AesKeyScope(mbedtls_aes_context& aes) : aes(aes) {}
    ~AesKeyScope() {
        mbedtls_aes_free(&aes);
        // Initialised again after the free, so that the next call, or the free in ~Crypto, finds a
        // valid context.
        mbedtls_aes_init(&aes);
    }
    AesKeyScope(const AesKeyScope&) = delete;
    AesKeyScope& operator=(const AesKeyScope&) = delete;

private:
    mbedtls_aes_context& aes;
};

// Frees the key's big numbers on each way out, also when the key turns out to be invalid. The
// padding mode is fixed here; the hash id of 0 goes unused with PKCS#1 v1.5.
class RsaKey {
public:
    RsaKey() { mbedtls_rsa_init(&context, MBEDTLS_RSA_PKCS_V15, 0); }
    ~RsaKey() { mbedtls_rsa_free(&context); }
    RsaKey(const RsaKey&) = delete;
    RsaKey& operator=(const RsaKey&) = delete;

    mbedtls_rsa_context context;
};

// No copy is made: the pointer is good only while the string lives unchanged.
const unsigned char* bytesOf(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// The RSA import takes a null pointer as "not given", so an empty modulus or exponent is left out
// and the key is then refused as incomplete.
const unsigned char* orNull(const std::vector<uint8_t>& bytes) {
    return bytes.empty() ? nullptr : bytes.data();
}

std::string encodeBase64(const unsigned char* data, size_t size) {
    if (size == 0) {
        return {};
    }
    // Asked with no room, the library reports the room it needs, terminating NUL included.
    size_t needed = 0;
    mbedtls_base64_encode(nullptr, 0, &needed, data, size);
    // The result code of the sizing call is ignored, since "buffer too small" is the expected
    // answer; the size alone tells. SIZE_MAX is the library's sign for an overflow.
    if (needed == 0 || needed == SIZE_MAX) {
        throw std::runtime_error("Text too long for Base64");
    }
    std::string text(needed, '\0');
    size_t written = 0;
    check(mbedtls_base64_encode(reinterpret_cast<unsigned char*>(text.data()), text.size(), &written, data, size),
          "Text too long for Base64");
    // Cuts off the terminating NUL: 3 bytes ask for 5 characters of room, but 4 are written.
    text.resize(written);
    return text;
}

// Takes "=" at any position; whether the padding stands where it may is left to the decoder.
bool isBase64Character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
           c == '=';
}

} // namespace

Crypto::Crypto() {
    mbedtls_aes_init(&aes);
    mbedtls_entropy_init(&entropy);
    mbedtls_ctr_drbg_init(&randomGenerator);
    if (mbedtls_ctr_drbg_seed(&randomGenerator, mbedtls_entropy_func, &entropy, nullptr, 0) != 0) {
        // A constructor that throws gets no destructor call, so all three contexts are freed here
        // by hand. They were all initialised before seeding, which makes each of these frees
        // valid.
        mbedtls_ctr_drbg_free(&randomGenerator);
        mbedtls_entropy_free(&entropy);
        mbedtls_aes_free(&aes);
        throw std::runtime_error("Couldn't initialize random generator");
    }
}

Crypto::~Crypto() {
    // The generator goes first, because it points to the entropy source.
    mbedtls_ctr_drbg_free(&randomGenerator);
    mbedtls_entropy_free(&entropy);
    mbedtls_aes_free(&aes);
}

std::vector<uint8_t> Crypto::generateRandom(uint64_t count) {
    // Refused before any allocation, so that a wild count cannot exhaust memory.
    if (count > MBEDTLS_CTR_DRBG_MAX_REQUEST) {
        throw std::runtime_error("Couldn't generated random data");
    }
    std::vector<uint8_t> bytes(count);
    // A count of 0 gives an empty vector without touching the generator.
    if (count > 0) {
        check(mbedtls_ctr_drbg_random(&randomGenerator, bytes.data(), bytes.size()), "Couldn't generated random data");
    }
    return bytes;
}

std::vector<uint8_t> Crypto::sha256(const std::string& text) const {
    const mbedtls_md_info_t* info = mbedtls_md_info_from_type(MBEDTLS_MD_SHA256);
    if (info == nullptr) {
        throw std::runtime_error("Couldn't find SHA256");
    }
    std::vector<uint8_t> digest(mbedtls_md_get_size(info));
    check(mbedtls_md(info, bytesOf(text), text.size(), digest.data()), "Couldn't find SHA256");
    return digest;
}

std::string Crypto::urlEncode(const std::string& text) const {
    if (text.empty()) {
        // A length of 0 would make the library measure the text itself.
        return {};
    }
    // libcurl takes the length as an int; a longer text would not fit the cast below.
    if (text.size() > static_cast<size_t>(INT_MAX)) {
        throw std::runtime_error("Text too long to encode");
    }
    std::unique_ptr<char, decltype(&curl_free)> escaped(
        curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), &curl_free);
    if (!escaped) {
        throw std::runtime_error("Text too long to encode");
    }
    // A NUL in the text has become "%00" by now, so reading the result as a C string loses
    // nothing. It is copied before curl_free runs.
    return escaped.get();
}

std::string Crypto::base64BasicAuthEncode(const std::string& user, const std::string& password) const {
    std::vector<uint8_t> credentials(user.begin(), user.end());
    Wipe wipe(credentials);
    // The receiver splits at the first colon, so a password may contain one. "user" and "pass"
    // become "user:pass" and then "dXNlcjpwYXNz".
    credentials.push_back(':');
    credentials.insert(credentials.end(), password.begin(), password.end());
    return encodeBase64(credentials.data(), credentials.size());
}

std::string Crypto::base64URLEncode(const std::vector<uint8_t>& bytes) const {
    std::string text = encodeBase64(bytes.data(), bytes.size());
    std::replace(text.begin(), text.end(), '+', '-');
    std::replace(text.begin(), text.end(), '/', '_');
    // Padding stands only at the end, so cutting at the first "=" removes all of it. The bytes FB
    // FF go from "+/8=" to "-_8".
    text.erase(std::find(text.begin(), text.end(), '='), text.end());
    return text;
}

std::vector<uint8_t> Crypto::base64URLDecode(const std::string& text) const {
    std::string standard = text;
    std::replace(standard.begin(), standard.end(), '-', '+');
    std::replace(standard.begin(), standard.end(), '_', '/');
    // The library would skip white space and line ends; a token holds neither.
    if (!std::all_of(standard.begin(), standard.end(), isBase64Character)) {
        throw std::runtime_error("Invalid Base64 format");
    }
    // Fills up to a multiple of four: 22 characters, the form of 16 bytes, get two "=", and 24 get
    // none. A remainder of one gets three, which the decoder rejects.
    standard.append((4 - standard.size() % 4) % 4, '=');

    size_t needed = 0;
    const int sizing = mbedtls_base64_decode(nullptr, 0, &needed, bytesOf(standard), standard.size());
    // With no room given, "buffer too small" is the normal answer for a text that holds data;
    // other errors mean a malformed text.
    if (sizing != 0 && sizing != MBEDTLS_ERR_BASE64_BUFFER_TOO_SMALL) {
        throw std::runtime_error("Invalid Base64 format");
    }
    std::vector<uint8_t> bytes(needed);
    size_t written = 0;
    // An empty text needs no room and decodes to an empty vector.
    if (needed > 0) {
        check(mbedtls_base64_decode(bytes.data(), bytes.size(), &written, bytesOf(standard), standard.size()),
              "Invalid Base64 format");
    }
    bytes.resize(written);
    return bytes;
}

bool Crypto::RSASHA256(const std::string& data, const std::string& signature, const std::string& modulus,
                       const std::string& exponent) const {
    const std::vector<uint8_t> n = base64URLDecode(modulus);
    const std::vector<uint8_t> e = base64URLDecode(exponent);

    RsaKey key;
    // Only the public half is imported; the nulls stand for the two primes and the private
    // exponent.
    if (mbedtls_rsa_import_raw(&key.context, orNull(n), n.size(), nullptr, 0, nullptr, 0, nullptr, 0, orNull(e),
                               e.size()) != 0 ||
        mbedtls_rsa_complete(&key.context) != 0 || mbedtls_rsa_check_pubkey(&key.context) != 0) {
        throw std::runtime_error("Invalid RSA key");
    }

    const std::vector<uint8_t> digest = sha256(data);

    // The library reads exactly the key's length of signature bytes.
    const std::vector<uint8_t> signatureBytes = base64URLDecode(signature);
    // A 2048-bit key, for example, needs 256 bytes.
    if (signatureBytes.size() != mbedtls_rsa_get_len(&key.context)) {
        throw std::runtime_error("Invalid signature size");
    }

    // Any verification failure comes back as false, while a malformed key, undecodable text or a
    // wrong signature length has thrown before.
    return mbedtls_rsa_pkcs1_verify(&key.context, nullptr, nullptr, MBEDTLS_RSA_PUBLIC, MBEDTLS_MD_SHA256,
                                    static_cast<unsigned int>(digest.size()), digest.data(),
                                    signatureBytes.data()) == 0;
}

std::string Crypto::aesEncrypt(const std::string& plainText, const std::string& passPhrase) {
    std::vector<uint8_t> key = sha256(passPhrase);
    Wipe wipeKey(key);
    AesKeyScope keyScope(aes);
    check(mbedtls_aes_setkey_enc(&aes, key.data(), AES_KEY_BITS), "Couldn't encrypt");

    // NUL padding: the reader cuts at the first NUL.
    std::vector<uint8_t> padded(plainText.begin(), plainText.end());
    Wipe wipePlain(padded);
    // Rounds up to whole blocks: 5 bytes become 16, 16 stay 16 and 0 stay 0, so a text that fits
    // exactly gains no extra block.
    padded.resize((padded.size() + AES_BLOCK - 1) / AES_BLOCK * AES_BLOCK, 0);

    std::vector<uint8_t> vector = generateRandom(AES_BLOCK);
    // The vector must be encoded before the encryption, which overwrites it.
    std::string result = base64URLEncode(vector) + ".";

    // The library advances the vector in place as it chains the blocks.
    std::vector<uint8_t> cipher(padded.size());
    // An empty text yields just the vector and the dot, which aesDecrypt() turns back into an
    // empty text.
    if (!padded.empty()) {
        check(mbedtls_aes_crypt_cbc(&aes, MBEDTLS_AES_ENCRYPT, padded.size(), vector.data(), padded.data(),
                                    cipher.data()),
              "Couldn't encrypt");
    }
    return result + base64URLEncode(cipher);
}

std::string Crypto::aesDecrypt(const std::string& encrypted, const std::string& passPhrase) {
    // The dot is not in the Base64 alphabet, so the first one is the separator.
    const size_t dot = encrypted.find('.');
    const std::string vectorText = dot == std::string::npos ? encrypted : encrypted.substr(0, dot);
    const std::string cipherText = dot == std::string::npos ? encrypted : encrypted.substr(dot + 1);
    std::vector<uint8_t> vector = base64URLDecode(vectorText);
    const std::vector<uint8_t> cipher = base64URLDecode(cipherText);
    if (vector.size() != AES_BLOCK) {
        throw std::runtime_error("Invalid initialization vector");
    }

    std::vector<uint8_t> key = sha256(passPhrase);
    Wipe wipeKey(key);
    AesKeyScope keyScope(aes);
    check(mbedtls_aes_setkey_dec(&aes, key.data(), AES_KEY_BITS), "Couldn't decrypt");

    // A cipher text that is empty or not made of whole blocks gives an empty string, whereas a
    // vector of the wrong length throws.
    if (cipher.empty() || cipher.size() % AES_BLOCK != 0) {
        return {};
    }
    std::vector<uint8_t> plain(cipher.size());
    Wipe wipePlain(plain);
    check(mbedtls_aes_crypt_cbc(&aes, MBEDTLS_AES_DECRYPT, cipher.size(), vector.data(), cipher.data(), plain.data()),
          "Couldn't decrypt");
    // Removes the padding: "hello" comes back as 5 characters and 11 NULs, and the cut leaves the
    // 5.
    return std::string(plain.begin(), std::find(plain.begin(), plain.end(), 0));
}

bool Crypto::secretsEqual(const std::string& a, const std::string& b) {
    // The library reads a.size() bytes from both, so unequal lengths have to be ruled out first.
    // Two empty strings count as equal.
    return a.size() == b.size() && mbedtls_ct_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace apis
