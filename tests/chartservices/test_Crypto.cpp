/*
 * Checks apis::Crypto against published test vectors, against its own output and against
 * signatures made by the openssl command. Most tests walk a table of cases, with small helpers
 * that turn text and hex into bytes and back. Keys, signatures and AES vectors travel as base64url
 * text, so many tests decode such text, change a byte and encode it again. The RSA tests share a
 * fixture that makes a new key and a signed token text before each of them. Malformed input is
 * expected to throw std::runtime_error with an exact message, while a signature that merely does
 * not match gives false.
 */
#include "chartservices/Crypto.h"

#include "support/Files.h"
#include "support/Process.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testing::SizeIs;
using testing::StrEq;
using testing::ThrowsMessage;

// Copies by length, so zero bytes inside the text survive, and a char such as '\xfb' becomes 251
// whatever the sign of char.
std::vector<uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

std::string textOf(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

std::string hexOf(const std::vector<uint8_t>& bytes) {
    std::string hex;
    // Two digits and the terminator that snprintf writes. The %02x keeps the leading zero: 10
    // becomes "0a", not "a".
    char digits[3];
    for (uint8_t byte : bytes) {
        std::snprintf(digits, sizeof(digits), "%02x", byte);
        hex += digits;
    }
    return hex;
}

std::vector<uint8_t> bytesOfHex(const std::string& hex) {
    std::vector<uint8_t> bytes;
    // Written as i + 1 < size so that empty text does not wrap around. A single digit left at the
    // end is ignored: "0aff1" gives 0a and ff. std::stoi takes both upper and lower case.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// Compares the whole message, not a part of it, so a change of wording in Crypto breaks these
// tests.
auto failsWith(const std::string& message) {
    return ThrowsMessage<std::runtime_error>(StrEq(message));
}

TEST(Crypto, Sha256GivesTheStandardDigests) {
    struct Case {
        std::string text;
        std::string digest;
    };
    // The lengths exercise the padding, which needs at least 9 bytes in blocks of 64. 56 bytes no
    // longer fit one block (56 + 9 = 65), and 1000000 bytes fill exactly 15625 blocks, so the
    // padding gets a block to itself.
    const std::vector<Case> cases = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopq"
         "rstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    apis::Crypto crypto;
    for (const Case& c : cases) {
        // Prints the length, since one of the texts has a million characters.
        EXPECT_EQ(hexOf(crypto.sha256(c.text)), c.digest) << "text of " << c.text.size() << " bytes";
    }
}

TEST(Crypto, Base64UrlFollowsTheStandardVectors) {
    // RFC 4648, section 10, without the padding; then the two characters where the alphabets differ.
    struct Case {
        std::string bytes;
        std::string padded;
        std::string url;
    };
    // The last case splits into the 6-bit groups 62, 63, 62, 63, the two values that are written
    // "+" and "/" in one alphabet and "-" and "_" in the other.
    const std::vector<Case> cases = {
        {"", "", ""},
        {"f", "Zg==", "Zg"},
        {"fo", "Zm8=", "Zm8"},
        {"foo", "Zm9v", "Zm9v"},
        {"foob", "Zm9vYg==", "Zm9vYg"},
        {"fooba", "Zm9vYmE=", "Zm9vYmE"},
        {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
        {"\xfb\xff\xbf", "+/+/", "-_-_"},
    };
    apis::Crypto crypto;
    for (const Case& c : cases) {
        EXPECT_EQ(crypto.base64URLEncode(bytesOf(c.bytes)), c.url);
        EXPECT_EQ(textOf(crypto.base64URLDecode(c.url)), c.bytes) << c.url;
        // The decoder is more lenient than the encoder: it takes padding and the "+/" alphabet
        // too, neither of which base64URLEncode produces.
        EXPECT_EQ(textOf(crypto.base64URLDecode(c.padded)), c.bytes) << c.padded;
    }
}

TEST(Crypto, Base64UrlLengthsOfTheLoginValues) {
    apis::Crypto crypto;
    // Each character carries 6 bits: 128 bits need 22 characters and 256 bits need 43.
    EXPECT_THAT(crypto.base64URLEncode(std::vector<uint8_t>(16, 0xff)), SizeIs(22));
    EXPECT_THAT(crypto.base64URLEncode(std::vector<uint8_t>(32, 0xff)), SizeIs(43));
    // 22 characters hold 132 bits, 4 more than 16 bytes. Here these spare bits are not zero, as
    // "-" stands for 62, and the decoder drops them without complaint.
    EXPECT_THAT(crypto.base64URLDecode("ABCDEFGHIJKLMNOPQRSTU-"), SizeIs(16));
}

TEST(Crypto, Base64UrlDecodeRefusesMalformedText) {
    apis::Crypto crypto;
    // Five characters, or one, leave a rest of 6 bits, too few for a byte. White space and line
    // breaks are not skipped, and "=" is refused inside the text, alone or in excess. The explicit
    // length of 4 keeps the zero byte in its string.
    const std::vector<std::string> texts = {
        "AAAAA", "A",     "AA*A", "AA A",    "AAAA\nAAA", "AAAA\r\nAA", std::string("AA\0A", 4),
        "A=AA",  "Zg===", "=",    "Zm9v\x80"};
    for (const std::string& text : texts) {
        EXPECT_THAT([&] { crypto.base64URLDecode(text); }, failsWith("Invalid Base64 format")) << text;
    }
}

TEST(Crypto, CodeChallengeOfTheStandardVerifier) {
    // RFC 7636, appendix B: the S256 challenge is the base64url of the verifier's SHA-256.
    apis::Crypto crypto;
    // The hash covers the verifier's characters as they stand, not the bytes they would decode to.
    EXPECT_EQ(crypto.base64URLEncode(crypto.sha256("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(Crypto, BasicCredentialsAreTheBase64OfUserColonPassword) {
    struct Case {
        std::string user;
        std::string password;
        std::string value;
    };
    // Unlike base64URLEncode this gives the padded standard alphabet, without the "Basic " word of
    // the header. "Og==" is the colon alone. A colon in the password is passed on as it is, since
    // the first one ends the user name.
    const std::vector<Case> cases = {
        {"", "", "Og=="},
        {"Aladdin", "open sesame", "QWxhZGRpbjpvcGVuIHNlc2FtZQ=="},
        {"my-client", "s3cr:et/+", "bXktY2xpZW50OnMzY3I6ZXQvKw=="},
    };
    apis::Crypto crypto;
    for (const Case& c : cases) {
        EXPECT_EQ(crypto.base64BasicAuthEncode(c.user, c.password), c.value);
    }
}

TEST(Crypto, UrlEncodeKeepsOnlyTheUnreservedCharacters) {
    struct Case {
        std::string text;
        std::string encoded;
    };
    // Works byte by byte with upper case hex: a space becomes %20 and not "+", and the two UTF-8
    // bytes of the u umlaut become %C3%BC. As "%" itself becomes %25, encoding a text twice
    // changes it again.
    const std::vector<Case> cases = {
        {"", ""},
        {"openid userinfo charts offline_access", "openid%20userinfo%20charts%20offline_access"},
        {"code id_token", "code%20id_token"},
        {"http://127.0.0.1:49152", "http%3A%2F%2F127.0.0.1%3A49152"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a+b&c=d?e#f%", "a%2Bb%26c%3Dd%3Fe%23f%25"},
        {"Z\xc3\xbcrich", "Z%C3%BCrich"},
        {std::string("a\0b", 3), "a%00b"},
    };
    apis::Crypto crypto;
    for (const Case& c : cases) {
        EXPECT_EQ(crypto.urlEncode(c.text), c.encoded);
    }
}

TEST(Crypto, RandomBytesAreFreshOnEveryCall) {
    apis::Crypto crypto;
    apis::Crypto other;
    // A count of 0 is valid and gives an empty vector.
    for (uint64_t count : {0, 8, 16, 32}) {
        EXPECT_THAT(crypto.generateRandom(count), SizeIs(count));
    }
    const auto first = crypto.generateRandom(32);
    EXPECT_NE(first, crypto.generateRandom(32));
    // Two objects must not start from the same generator state, or they would hand out the same
    // values.
    EXPECT_NE(first, other.generateRandom(32));
}

TEST(Crypto, RandomRequestsTheGeneratorRefusesFail) {
    apis::Crypto crypto;
    // The huge counts must be refused before a buffer of that size is requested: a vector of
    // UINT64_MAX bytes throws std::length_error, which is no std::runtime_error and would fail the
    // matcher.
    for (uint64_t count : {uint64_t{1025}, uint64_t{1} << 40, UINT64_MAX}) {
        EXPECT_THAT([&] { crypto.generateRandom(count); }, failsWith("Couldn't generated random data"));
    }
    // A refused request leaves the generator usable.
    EXPECT_THAT(crypto.generateRandom(16), SizeIs(16));
}

TEST(Crypto, SecretsCompareByContent) {
    EXPECT_TRUE(apis::Crypto::secretsEqual("", ""));
    EXPECT_TRUE(apis::Crypto::secretsEqual("abcdefghijk", "abcdefghijk"));
    EXPECT_FALSE(apis::Crypto::secretsEqual("abcdefghijk", "abcdefghijK"));
    EXPECT_FALSE(apis::Crypto::secretsEqual("abcdefghijk", "abcdefghij"));
    EXPECT_FALSE(apis::Crypto::secretsEqual("", "a"));
    // The strings differ after a zero byte, where a comparison of C strings would already have
    // stopped and called them equal.
    EXPECT_FALSE(apis::Crypto::secretsEqual(std::string("a\0b", 3), std::string("a\0c", 3)));
}

// The vector's text, the ".", the cipher text decoded to its bytes.
struct TextForm {
    std::string vector;
    char dot;
    std::vector<uint8_t> cipher;
};

TextForm split(apis::Crypto& crypto, const std::string& encrypted) {
    // The 16 bytes of the vector take 22 characters, which puts the dot at index 22 and the cipher
    // text at 23. at() throws if the text is too short to have a dot; with nothing behind the dot
    // the cipher is empty.
    return {encrypted.substr(0, 22), encrypted.at(22), crypto.base64URLDecode(encrypted.substr(23))};
}

TEST(Crypto, AesTextFormRoundTrips) {
    struct Case {
        std::string plain;
        // The plain length rounded up to whole blocks of 16: 17 characters need 32 bytes. Exactly
        // 16 stay at 16 and empty text gives 0, so no extra padding block is added.
        size_t cipherBytes;
    };
    const std::vector<Case> cases = {
        {"", 0},
        {"a", 16},
        {"0123456789abcdef", 16},
        {"0123456789abcdefg", 32},
        {"{\"id_token\":\"eyJhbGciOiJSUzI1NiJ9.eyJzdWIiOiIxIn0.c2ln\",\"refresh_token\":\"r3fr3sh\"}", 96},
        {"Z\xc3\xbcrich \xe2\x9c\x88 \x01\x7f\xff", 16},
    };
    apis::Crypto crypto;
    const std::string phrase = "client-secret0123456789abcdef0123456789abcdef";
    for (const Case& c : cases) {
        const std::string encrypted = crypto.aesEncrypt(c.plain, phrase);
        const TextForm form = split(crypto, encrypted);
        EXPECT_THAT(crypto.base64URLDecode(form.vector), SizeIs(16));
        EXPECT_EQ(form.dot, '.');
        EXPECT_THAT(form.cipher, SizeIs(c.cipherBytes));
        // Nothing in the text form goes beyond the base64url characters and the dot.
        EXPECT_EQ(encrypted.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_."),
                  std::string::npos);
        EXPECT_EQ(crypto.aesDecrypt(encrypted, phrase), c.plain);
    }
}

TEST(Crypto, AesUsesAFreshVectorEveryTime) {
    apis::Crypto crypto;
    const std::string first = crypto.aesEncrypt("the same text", "phrase");
    const std::string second = crypto.aesEncrypt("the same text", "phrase");
    EXPECT_NE(first.substr(0, 22), second.substr(0, 22));
    // The same text under the same phrase gives another cipher text because the vector differs.
    // Both still decrypt, as the vector is part of the text form.
    EXPECT_NE(first.substr(23), second.substr(23));
    EXPECT_EQ(crypto.aesDecrypt(first, "phrase"), "the same text");
    EXPECT_EQ(crypto.aesDecrypt(second, "phrase"), "the same text");
}

TEST(Crypto, AesNeedsTheSamePhrase) {
    apis::Crypto crypto;
    // A second object, to show that decrypting needs nothing but the text form and the phrase.
    apis::Crypto reader;
    const std::string plain = "{\"id_token\":\"a\",\"refresh_token\":\"b\"}";
    const std::string encrypted = crypto.aesEncrypt(plain, "secretmachine-1");
    EXPECT_EQ(reader.aesDecrypt(encrypted, "secretmachine-1"), plain);
    // A wrong phrase is not reported: aesDecrypt returns some other text without throwing, so a
    // caller has to check the result itself.
    EXPECT_NE(reader.aesDecrypt(encrypted, "secretmachine-2"), plain);
    EXPECT_NE(reader.aesDecrypt(encrypted, ""), plain);
}

TEST(Crypto, AesRefusesADamagedTextForm) {
    apis::Crypto crypto;
    const std::string vector = crypto.base64URLEncode(std::vector<uint8_t>(16, 7));
    // Valid base64, but 12 bytes instead of the 16 a vector must have.
    const std::string twelveBytes = crypto.base64URLEncode(std::vector<uint8_t>(12, 7));
    const std::string block = crypto.base64URLEncode(std::vector<uint8_t>(16, 9));
    struct Case {
        std::string encrypted;
        std::string message;
    };
    // Text that does not decode gives the Base64 message; a vector that decodes to the wrong
    // length gives the other one, and so does an empty vector. block.substr(1) has 21 characters,
    // which leaves one over after five groups of four.
    const std::vector<Case> cases = {
        {twelveBytes + "." + block, "Invalid initialization vector"},
        {"." + block, "Invalid initialization vector"},
        {"", "Invalid initialization vector"},
        {vector + "." + block + "*", "Invalid Base64 format"},
        {vector + "." + block.substr(1), "Invalid Base64 format"},
        {vector.substr(0, 21) + "!." + block, "Invalid Base64 format"},
        {"AAAAA." + block, "Invalid Base64 format"},
        {"not the text form at all", "Invalid Base64 format"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT([&] { crypto.aesDecrypt(c.encrypted, "phrase"); }, failsWith(c.message)) << c.encrypted;
    }
    // A cipher text that is not a whole number of blocks is not decrypted at all.
    EXPECT_EQ(crypto.aesDecrypt(vector + "." + crypto.base64URLEncode(std::vector<uint8_t>(20, 9)), "phrase"), "");
}

TEST(Crypto, AesDamagedCipherTextNeverGivesThePlainTextBack) {
    apis::Crypto crypto;
    const std::string plain = "{\"id_token\":\"abc\",\"refresh_token\":\"def\"}";
    const std::string encrypted = crypto.aesEncrypt(plain, "phrase");
    // The plain text has 40 bytes and so fills three cipher blocks; the bytes changed are 5, 21
    // and 37.
    for (size_t block = 0; block < 3; ++block) {
        std::vector<uint8_t> cipher = crypto.base64URLDecode(encrypted.substr(23));
        cipher.at(block * 16 + 5) ^= 0x01;
        const std::string damaged = encrypted.substr(0, 23) + crypto.base64URLEncode(cipher);
        // As with a wrong phrase, the damage shows in the returned text and not as an exception.
        EXPECT_NE(crypto.aesDecrypt(damaged, "phrase"), plain) << "block " << block;
    }
    std::vector<uint8_t> vector = crypto.base64URLDecode(encrypted.substr(0, 22));
    vector.at(0) ^= 0x01;
    // substr(22) keeps the dot, so just the vector in front of it is exchanged.
    EXPECT_NE(crypto.aesDecrypt(crypto.base64URLEncode(vector) + encrypted.substr(22), "phrase"), plain);
}

// RSA keys and RS256 signatures made by the openssl command for each test.
class CryptoRsa : public testing::Test {
protected:
    // The key's modulus as base64url text.
    std::string makeKey(const std::string& name) {
        const std::string key = dir.path() + name + ".pem";
        const std::string modulus = dir.path() + name + ".modulus";
        // The exponent 65537 is the bytes 01 00 01, which is the "AQAB" the tests pass along with
        // the modulus.
        test::openssl(dir.path(), {"genpkey", "-quiet", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048",
                                   "-pkeyopt", "rsa_keygen_pubexp:65537", "-out", key});
        test::openssl(dir.path(), {"rsa", "-in", key, "-noout", "-modulus", "-out", modulus});
        std::string text = test::readFile(modulus);
        const std::string prefix = "Modulus=";
        // An EXPECT, because the ASSERT macros cannot be used in a function that returns a value.
        EXPECT_EQ(text.rfind(prefix, 0), 0u);
        text = text.substr(prefix.size());
        // Cuts off the line end that openssl writes after the hex digits.
        return crypto.base64URLEncode(bytesOfHex(text.substr(0, text.find_first_of("\r\n"))));
    }

    // The base64url RS256 signature of data under the named key.
    std::string sign(const std::string& name, const std::string& data) {
        // Every call writes to the same two file names. That works because the signature is read
        // back before the function returns.
        const std::string input = dir.write("signed-data", data);
        const std::string output = dir.path() + "signature";
        test::openssl(dir.path(), {"dgst", "-sha256", "-sign", dir.path() + name + ".pem", "-out", output, input});
        return crypto.base64URLEncode(bytesOf(test::readFile(output)));
    }

    void SetUp() override {
        // The key file has to exist before sign() can use it. The modulus has 256 bytes, or 2048
        // bits, which take 342 characters.
        modulus = makeKey("provider");
        ASSERT_THAT(modulus, SizeIs(342));
        data = crypto.base64URLEncode(bytesOf("{\"alg\":\"RS256\",\"typ\":\"JWT\"}")) + "." +
               crypto.base64URLEncode(bytesOf("{\"iss\":\"https://identity.test\",\"nonce\":\"n0nc3\","
                                              "\"preferred_username\":\"pilot\"}"));
        signature = sign("provider", data);
    }

    // Bit 0 is the lowest: byte 0 with bit 7 changes the first byte by 0x80. The length stays the
    // same, so a check of the size cannot be what rejects the result.
    std::string flipBit(const std::string& base64url, size_t byte, int bit) {
        std::vector<uint8_t> bytes = crypto.base64URLDecode(base64url);
        bytes.at(byte) ^= static_cast<uint8_t>(1 << bit);
        return crypto.base64URLEncode(bytes);
    }

    test::TempDir dir;
    apis::Crypto crypto;
    std::string modulus;
    std::string data;
    std::string signature;
};

TEST_F(CryptoRsa, AcceptsTheSignatureOfTheKey) {
    EXPECT_TRUE(crypto.RSASHA256(data, signature, modulus, "AQAB"));
    const std::string empty = sign("provider", "");
    EXPECT_TRUE(crypto.RSASHA256("", empty, modulus, "AQAB"));
}

TEST_F(CryptoRsa, RejectsAFlippedBit) {
    // First, second, middle and last byte of the 256. Flipping the top bit of byte 0 can make the
    // number larger than the modulus, and that has to give false as well, not an exception.
    for (size_t byte : {0, 1, 128, 255}) {
        for (int bit : {0, 7}) {
            EXPECT_FALSE(crypto.RSASHA256(data, flipBit(signature, byte, bit), modulus, "AQAB"))
                << "byte " << byte << " bit " << bit;
        }
    }
    std::string changed = data;
    changed.back() ^= 0x01;
    EXPECT_FALSE(crypto.RSASHA256(changed, signature, modulus, "AQAB"));
    EXPECT_FALSE(crypto.RSASHA256(data + ".", signature, modulus, "AQAB"));
    // The changed modulus keeps its length and stays odd, so it still passes as a key and the
    // signature just does not match.
    EXPECT_FALSE(crypto.RSASHA256(data, signature, flipBit(modulus, 100, 3), "AQAB"));
}

TEST_F(CryptoRsa, RejectsTheSignatureOfAnotherKey) {
    // The returned modulus is not needed; the call is there for the key file that sign() reads.
    makeKey("other");
    EXPECT_FALSE(crypto.RSASHA256(data, sign("other", data), modulus, "AQAB"));
    // 3 is a valid exponent too, but not this key's.
    EXPECT_FALSE(crypto.RSASHA256(data, signature, modulus, "Aw"));
}

TEST_F(CryptoRsa, SignatureMustHaveTheLengthOfTheModulus) {
    std::vector<uint8_t> bytes = crypto.base64URLDecode(signature);
    const std::vector<uint8_t> shorter(bytes.begin() + 1, bytes.end());
    // A zero in front leaves the number unchanged, yet 257 bytes are refused: the length itself
    // has to match. Unlike wrong content, a wrong length throws.
    std::vector<uint8_t> longer = bytes;
    longer.insert(longer.begin(), 0);
    for (const auto& wrong : {shorter, longer, std::vector<uint8_t>{}}) {
        EXPECT_THAT([&] { crypto.RSASHA256(data, crypto.base64URLEncode(wrong), modulus, "AQAB"); },
                    failsWith("Invalid signature size"))
            << wrong.size() << " bytes";
    }
}

TEST_F(CryptoRsa, RefusesKeysTheLibraryRejects) {
    std::vector<uint8_t> even = crypto.base64URLDecode(modulus);
    // Clears the lowest bit. The product of two odd primes is odd, so an even modulus cannot
    // belong to an RSA key.
    even.back() &= 0xfe;
    struct Case {
        std::string modulus;
        std::string exponent;
    };
    // "AQAB" as a modulus is just 65537, and "Ag" and "AQ" are the exponents 2 and 1. The
    // signature does not fit the short moduli either, so the expected message shows that the key
    // is checked before the signature's size.
    const std::vector<Case> cases = {
        {"", "AQAB"},    {modulus, ""},   {"AQAB", "AQAB"}, {crypto.base64URLEncode(even), "AQAB"},
        {modulus, "Ag"}, {modulus, "AQ"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT([&] { crypto.RSASHA256(data, signature, c.modulus, c.exponent); }, failsWith("Invalid RSA key"))
            << c.modulus.size() << " " << c.exponent;
    }
}

TEST_F(CryptoRsa, MalformedBase64Fails) {
    // Each of the three base64url arguments is damaged in turn while the other two stay valid.
    EXPECT_THAT([&] { crypto.RSASHA256(data, signature + "*", modulus, "AQAB"); }, failsWith("Invalid Base64 format"));
    EXPECT_THAT([&] { crypto.RSASHA256(data, signature, modulus + "*", "AQAB"); }, failsWith("Invalid Base64 format"));
    EXPECT_THAT([&] { crypto.RSASHA256(data, signature, modulus, "AQ AB"); }, failsWith("Invalid Base64 format"));
}

} // namespace
