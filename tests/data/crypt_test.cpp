#include "data/crypt.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/keys.hpp"
#include "support/crypt_helpers.hpp"

namespace vanto::data::crypt_test {
namespace {

Bytes from_hex(std::string_view hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return out;
}

Bytes bytes_of(std::string_view s) { return Bytes(s.begin(), s.end()); }

std::string text_of(const Bytes& b) { return std::string(b.begin(), b.end()); }

struct KnownAnswer {
    const char* name;
    const char* key;
    const char* plain;
    const char* cipher;
};

// FIPS-197 Appendix B and Appendix C.1-C.3.
const KnownAnswer kFips197[] = {
    {"B AES-128", "2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
     "3925841d02dc09fbdc118597196a0b32"},
    {"C.1 AES-128", "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"C.2 AES-192", "000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
     "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"C.3 AES-256", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
};

TEST(AesEcbDecrypt, Fips197KnownAnswers) {
    for (const auto& v : kFips197) {
        SCOPED_TRACE(v.name);
        Bytes buffer = from_hex(v.cipher);
        EXPECT_TRUE(aes_ecb_decrypt(from_hex(v.key), buffer));
        EXPECT_EQ(buffer, from_hex(v.plain));
    }
}

TEST(AesEcbDecrypt, EachBlockAloneAndTailUntouched) {
    // ECB: the same ciphertext block twice gives the same plaintext twice; the
    // 3-byte tail after the last whole block stays as it is.
    const auto& v = kFips197[3];
    Bytes block = from_hex(v.cipher);
    Bytes buffer = block;
    buffer.insert(buffer.end(), block.begin(), block.end());
    buffer.insert(buffer.end(), {0xAA, 0x00, 0x55});
    ASSERT_TRUE(aes_ecb_decrypt(from_hex(v.key), buffer));
    Bytes plain = from_hex(v.plain);
    Bytes want = plain;
    want.insert(want.end(), plain.begin(), plain.end());
    want.insert(want.end(), {0xAA, 0x00, 0x55});
    EXPECT_EQ(buffer, want);
}

TEST(AesEcbDecrypt, OtherKeyLengthsChangeNothing) {
    for (std::size_t len : {0u, 1u, 15u, 17u, 23u, 31u, 33u, 64u}) {
        SCOPED_TRACE(len);
        Bytes key(len, 0x42);
        Bytes buffer = from_hex(kFips197[0].cipher);
        Bytes before = buffer;
        EXPECT_FALSE(aes_ecb_decrypt(key, buffer));
        EXPECT_EQ(buffer, before);
    }
}

TEST(DecryptDataFile, InputWithoutHeaderComesBackUnchanged) {
    const DataKeys keys = test::test_data_keys();
    const std::vector<Bytes> inputs = {
        {},
        {0x01},
        {0x01, 0x00},
        {0x01, 0x00, 0x00},
        {0x00, 0x00, 0x00, 0x01},  // 16777216: no key
        {0x00, 0x00, 0x00, 0x00},
        {0x09, 0x00, 0x00, 0x00},
        {0x09, 0x00, 0x00, 0x00, 0x12, 0x34, 0x00},
        bytes_of("[GAME]\r\nWidth = 800\r\n"),
        Bytes(32, 0x00),
    };
    for (const auto& in : inputs) {
        SCOPED_TRACE(text_of(in));
        EXPECT_EQ(decrypt_data_file(in, keys), in);
        EXPECT_EQ(decrypt_data_file(in, keys, TrailingZeros::keep), in);
        auto named = decrypt_named_data_file("plain.ini", in, keys);
        ASSERT_TRUE(named) << named.error().message;
        EXPECT_EQ(*named, in);
    }
}

TEST(DecryptDataFile, HeaderAloneGivesEmpty) {
    const DataKeys keys = test::test_data_keys();
    EXPECT_TRUE(decrypt_data_file(Bytes{0x01, 0x00, 0x00, 0x00}, keys).empty());
    EXPECT_TRUE(decrypt_data_file(Bytes{0x08, 0x00, 0x00, 0x00}, keys).empty());
}

TEST(DecryptDataFile, EveryKeyRoundTrips) {
    const DataKeys keys = test::test_data_keys();
    const std::string plain = "[SERVER]\r\nAddress = 127.0.0.1\r\nPort = 5001\r\nName = \"Vastrelon One\"\r\n";
    for (std::uint32_t k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        Bytes file = test::encipher_data_file(k, plain);
        ASSERT_EQ(file.size(), 4 + 80u);  // 75 bytes padded to 5 blocks
        EXPECT_EQ(text_of(file).find("Address"), std::string::npos);
        EXPECT_EQ(text_of(decrypt_data_file(file, keys)), plain);
        auto named = decrypt_named_data_file("server.ini", file, keys);
        ASSERT_TRUE(named) << named.error().message;
        EXPECT_EQ(text_of(*named), plain);
    }
}

TEST(DecryptDataFile, TransformedKeysMatchAnIndependentTransform) {
    // Keys 5..8: each byte xor the mask, plus the addend, modulo 256.
    const DataKeys keys = test::test_data_keys();
    for (std::uint32_t k = 5; k <= 8; ++k) {
        SCOPED_TRACE(k);
        Bytes key;
        for (char c : *keys.aes_keys[k - 1])
            key.push_back(static_cast<std::uint8_t>((static_cast<std::uint8_t>(c) ^ 0x5A) + 0x91));
        Bytes body = bytes_of("Transformed key check, 32 bytes.");
        ASSERT_EQ(body.size(), 32u);
        Bytes plain = body;
        test::aes_ecb_encrypt(key, body);
        Bytes file = {static_cast<std::uint8_t>(k), 0, 0, 0};
        file.insert(file.end(), body.begin(), body.end());
        EXPECT_EQ(decrypt_data_file(file, keys), plain);
    }
}

TEST(DecryptDataFile, SameInputTwiceGivesSameOutput) {
    const DataKeys keys = test::test_data_keys();
    const std::string stored = *keys.aes_keys[5];
    Bytes file = test::encipher_data_file(6, "same text every time");
    EXPECT_EQ(decrypt_data_file(file, keys), decrypt_data_file(file, keys));
    EXPECT_EQ(text_of(decrypt_data_file(file, keys)), "same text every time");
    EXPECT_EQ(*keys.aes_keys[5], stored);
}

TEST(DecryptDataFile, PartialLastBlockPassesAsStored) {
    const DataKeys keys = test::test_data_keys();
    // 16 enciphered bytes, then 4 bytes stored as they are: the last two are
    // zeros and go with the trim.
    Bytes file = test::encipher_data_file(1, std::string_view("sixteen bytes!!!ab\0\0", 20), test::Padding::none);
    ASSERT_EQ(file.size(), 24u);
    EXPECT_EQ(file[20], 'a');
    EXPECT_EQ(text_of(decrypt_data_file(file, keys)), "sixteen bytes!!!ab");
    EXPECT_EQ(decrypt_data_file(file, keys, TrailingZeros::keep).size(), 20u);
}

TEST(DecryptDataFile, TrailingZerosTrimmedForTextKeptForBinary) {
    const DataKeys keys = test::test_data_keys();
    // A binary table whose last record really ends in zeros.
    const Bytes record = {0x10, 0x27, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00, 0x00, 0x00};
    Bytes file = test::encipher_data_file(3, record, keys);
    EXPECT_EQ(decrypt_data_file(file, keys), (Bytes{0x10, 0x27, 0x00, 0x00, 0xE8, 0x03}));

    Bytes kept = decrypt_data_file(file, keys, TrailingZeros::keep);
    ASSERT_EQ(kept.size(), 16u);  // the record, then its zero padding
    EXPECT_TRUE(std::equal(record.begin(), record.end(), kept.begin()));
    EXPECT_TRUE(std::all_of(kept.begin() + record.size(), kept.end(), [](std::uint8_t b) { return b == 0; }));

    auto named = decrypt_named_data_file("exptable_max.bin", file, keys, TrailingZeros::keep);
    ASSERT_TRUE(named);
    EXPECT_EQ(*named, kept);
}

TEST(DecryptDataFile, AllZeroPlaintextGivesEmpty) {
    const DataKeys keys = test::test_data_keys();
    EXPECT_TRUE(decrypt_data_file(test::encipher_data_file(2, std::string(48, '\0')), keys).empty());
}

TEST(DecryptDataFile, MissingKeyLeavesInputAndNamedFormSaysWhatIsMissing) {
    DataKeys partial = test::test_data_keys();
    Bytes with_key3 = test::encipher_data_file(3, "[A]\nb=c\n", partial);
    Bytes with_key7 = test::encipher_data_file(7, "[A]\nb=c\n", partial);
    partial.aes_keys[2].reset();
    partial.transform_addend.reset();

    struct Case {
        const char* name;
        DataKeys keys;
        const Bytes* file;
        const char* message;
    };
    const Case cases[] = {
        {"nothing configured", DataKeys{}, &with_key3, "param.ini: data key 3 is not configured (vanto_keys.ini)"},
        {"key 3 missing", partial, &with_key3, "param.ini: data key 3 is not configured (vanto_keys.ini)"},
        {"addend missing", partial, &with_key7, "param.ini: data key transform addend is not configured (vanto_keys.ini)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DataKeys& keys = c.keys;
        EXPECT_EQ(decrypt_data_file(*c.file, keys), *c.file);
        auto named = decrypt_named_data_file("param.ini", *c.file, keys);
        ASSERT_FALSE(named);
        EXPECT_EQ(named.error().message, c.message);
    }

    partial.transform_mask.reset();
    const DataKeys& keys = partial;
    auto named = decrypt_named_data_file("param.ini", with_key7, keys);
    ASSERT_FALSE(named);
    EXPECT_EQ(named.error().message, "param.ini: data key transform mask is not configured (vanto_keys.ini)");
}

TEST(DecryptDataFile, KeyOfUnusableLengthLeavesInput) {
    DataKeys keys = test::test_data_keys();
    Bytes file = test::encipher_data_file(1, "text", keys);
    keys.aes_keys[0] = "fifteen chars!!";
    EXPECT_EQ(decrypt_data_file(file, keys), file);
    auto named = decrypt_named_data_file("x.ini", file, keys);
    ASSERT_FALSE(named);
    EXPECT_EQ(named.error().message, "x.ini: data key 1 has an unusable length of 15 bytes (vanto_keys.ini)");
}

}  // namespace
}  // namespace vanto::data::crypt_test
