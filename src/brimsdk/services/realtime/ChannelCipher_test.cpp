/*
 * Checks the cipher path of ChannelClient against ciphertexts made outside it, then takes the two
 * stages that reject malformed input, the padding and the Base64 decoding, on their own. The
 * whole-path tests call the static ChannelClient::decrypt, so they need no client, loop or
 * network, and they rely on the default initialisation vector in serviceSettings(). Unpadding
 * errors are compared by their full text, so rewording one in PKCS5 breaks a test.
 */
#include "brimsdk/services/realtime/Base64.h"
#include "brimsdk/services/realtime/ChannelClient.h"
#include "brimsdk/services/realtime/PKCS5.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

namespace {

using brim::ChannelClient;

// Payloads made by the openssl command line, not by this code:
//   K=$(printf '%s' "$KEY" | openssl dgst -sha256 -r | cut -c1-32 | tr -d '\n' | xxd -p)
//   printf '%s' "$PLAIN" | openssl enc -aes-256-cbc -K $K -iv $(printf brimblechannelv1 | xxd -p) -base64 -A
struct Payload {
    const char* name;
    const char* key;
    const char* cipherText;
    const char* plain;
};

TEST(ChannelCipher, PayloadsOfTheCommandLineDecipher)
{
    // The payload table keeps c_str() pointers into this string, so it must outlive the table. Its
    // "é" takes two bytes, which makes 65 bytes of text and, with 15 of padding, five cipher
    // blocks.
    const std::string record = R"({"contact":{"contactId":"k1","state":"blocking"},"text":"héllo"})";
    const Payload payloads[] = {
        {"ascii key, object", "brimble-key",
            "pWBgg2nsSjLvGA2ozvIz8xMqJRKDL+xcQEqx5aEBiuhsrLF/IPFS+jO88sXGxS/9m/jD7/v7bYm8IWbN8RcwcE/"
            "0AM1u7Z3aJiUiYO2PN4Y=",
            record.c_str()},
        {"ascii key, one block", "brimble-key", "PtuiIdfdvBAZzFU7YzZD9g==", "\"just text\""},
        {"non-ascii key, object", "clé secrète ☃",
            "41teqYINaaf4SbP3jMnTYuzzO9XMddqAtsiXosdacfbAux7M1srfbecergk3z68ciMdAFqFXd8w8v1rd2x7tZR9diznFoKB84rMH5MuVY6"
            "A=",
            record.c_str()},
        {"non-ascii key, one block", "clé secrète ☃", "02tNBIBE3f0WwPnSsFpyqQ==", "\"just text\""},
    };
    for (const auto& p : payloads) {
        EXPECT_EQ(ChannelClient::decrypt(p.key, std::string(p.cipherText)), p.plain) << p.name;
        // A second run on the same input must give the same text, so no state may carry over from
        // one call to the next.
        EXPECT_EQ(ChannelClient::decrypt(p.key, std::string(p.cipherText)), p.plain) << p.name << ", again";
    }
    // The derived key is the text of the digest's first half.
    auto key = ChannelClient::hashKey("brimble-key");
    EXPECT_EQ(std::string(key->bytes().begin(), key->bytes().end()), "501615c0c967caa308a456e6f4991254");
}

TEST(ChannelCipher, BadPayloadsFail)
{
    struct Case {
        const char* name;
        // No value stands for a message that was not a string, which is how deliver() passes one
        // on.
        std::optional<std::string> cipherText;
    };
    // The cases fail at different stages: Base64 rejects the second to the fourth, while "not
    // whole blocks" decodes well, 20 characters to 15 bytes, and fails only at the block length.
    // Empty text decodes to zero bytes, a multiple of 16, so it is left to the unpadding to refuse
    // it.
    const Case cases[] = {
        {"missing", std::nullopt},
        {"outside the alphabet", std::string("PtuiIdfdvBAZzFU7YzZD9g=*")},
        {"not groups of four", std::string("PtuiIdfdvBAZzFU7YzZD9g=")},
        {"pad inside", std::string("Pt=iIdfdvBAZzFU7YzZD9g==")},
        {"not whole blocks", std::string("PtuiIdfdvBAZzFU7YzZD")},
        {"other key's payload", std::string("02tNBIBE3f0WwPnSsFpyqQ==")},
        {"empty", std::string("")},
    };
    for (const auto& c : cases)
        EXPECT_THROW(ChannelClient::decrypt("brimble-key", c.cipherText), rt::Error) << c.name;
}

TEST(ChannelCipher, UnpadRemovesOnlyValidPadding)
{
    auto bytes = [](std::vector<std::uint8_t> prefix, std::vector<std::uint8_t> tail) {
        prefix.insert(prefix.end(), tail.begin(), tail.end());
        return rt::ByteArray(prefix);
    };
    std::vector<std::uint8_t> twelve(12, 'a');
    struct Case {
        const char* name;
        rt::ByteArray buffer;
        std::size_t left; // bytes after unpadding, when it succeeds
        const char* error; // the error text, when it fails
    };
    const Case cases[] = {
        {"four of 4", bytes(twelve, {4, 4, 4, 4}), 12, nullptr},
        {"a block of 16s", bytes(std::vector<std::uint8_t>(16, 'z'), std::vector<std::uint8_t>(16, 16)), 16, nullptr},
        {"last byte 0", bytes(twelve, {4, 4, 4, 0}), 0, "PKCS#5:unpad: Invalid padding value. expected [0], found [0]"},
        {"last byte 17", bytes(twelve, {4, 4, 4, 17}), 0,
            "PKCS#5:unpad: Invalid padding value. expected [17], found [17]"},
        {"a wrong byte", bytes(twelve, {4, 9, 4, 4}), 0,
            "PKCS#5:unpad: Invalid padding value. expected [4], found [9]"},
        {"a bad length", bytes({1, 2, 3}, {1}), 0, "PKCS#5::unpad: ByteArray.length isn't a multiple of the blockSize"},
    };
    // Each case is taken by value because the table is const and unpad shortens the buffer it is
    // given.
    for (auto c : cases) {
        brim::PKCS5 pad;
        pad.setBlockSize(16);
        if (!c.error) {
            pad.unpad(c.buffer);
            EXPECT_EQ(c.buffer.length(), c.left) << c.name;
            continue;
        }
        try {
            pad.unpad(c.buffer);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const rt::Error& e) {
            EXPECT_EQ(std::string(e.message()), c.error) << c.name;
        }
    }
}

TEST(ChannelCipher, Base64DecodesEveryPadding)
{
    // The three lengths of a last group. For "TQ==" the places are 19 and 16, and (19 << 2) | (16
    // >> 4) is 77, the letter M.
    EXPECT_EQ(brim::Base64::decodeToByteArray("TWFu")->toString(), "Man");
    EXPECT_EQ(brim::Base64::decodeToByteArray("TWE=")->toString(), "Ma");
    EXPECT_EQ(brim::Base64::decodeToByteArray("TQ==")->toString(), "M");
    EXPECT_EQ(brim::Base64::decodeToByteArray("")->length(), 0u);
}

} // namespace
