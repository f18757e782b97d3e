#include "brimsdk/constants/BrimSdkConstants.h"
#include "brimsdk/utils/BrimPasswordUtil.h"
#include "brimsdk/utils/IntUtil.h"
#include "brimsdk/utils/SHA256.h"

#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

using namespace brim;

// Expected digests were made with sha256sum over the exact bytes (printf with \x escapes for the
// Latin-1 and low-byte forms).
TEST(SHA256, KnownAnswers)
{
    struct Row {
        const char* name;
        std::string text;
        const char* digest;
    };
    const Row rows[] = {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"two blocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SHA256::hash(row.text), row.digest);
        std::vector<std::uint8_t> bytes(row.text.begin(), row.text.end());
        EXPECT_EQ(SHA256::hashBytes(bytes.data(), bytes.size()), row.digest);
        auto blocks = SHA256::createBlocksFromString(row.text);
        EXPECT_EQ(blocks.size() % 16, 0u);
        auto digest = SHA256::hashBlocks(blocks);
        EXPECT_EQ(std::vector<std::uint8_t>(digest.begin(), digest.end()), SHA256::digest()->bytes());
        rt::ByteArray data(bytes);
        data.setPosition(2);
        EXPECT_EQ(SHA256::hashBytes(data), row.digest) << "from the start, whatever the position";
        EXPECT_EQ(data.position(), 2u);
        EXPECT_EQ(SHA256::createBlocksFromByteArray(data), blocks);
        EXPECT_EQ(
            SHA256::hashBytes(digest.data(), 0), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    }
}

TEST(SHA256, TextsAreHashedOverTheLowByteOfEachUtf16Unit)
{
    // "café" is hashed over 63 61 66 E9, not over its UTF-8 form.
    EXPECT_EQ(SHA256::textBytes("caf\u00e9"), (std::vector<std::uint8_t> {0x63, 0x61, 0x66, 0xE9}));
    // U+012C keeps only 0x2C (","); a character outside the basic plane gives its two surrogates' low bytes.
    EXPECT_EQ(SHA256::hash("\u012c"), SHA256::hash(","));
    EXPECT_EQ(SHA256::textBytes("a\U0001F600b"), (std::vector<std::uint8_t> {'a', 0x3D, 0x00, 'b'}));
}

TEST(SHA256, BlocksThatAreNotAPaddedMessageAreRefused)
{
    auto blocks = SHA256::createBlocksFromString("abc");
    EXPECT_THROW(SHA256::hashBlocks({}), rt::ArgumentError);
    EXPECT_THROW(SHA256::hashBlocks(std::vector<std::uint32_t>(15, 0)), rt::ArgumentError);
    auto longer = blocks;
    longer.back() = 8 * 200; // a length the blocks cannot hold
    EXPECT_THROW(SHA256::hashBlocks(longer), rt::ArgumentError);
    auto unmarked = blocks;
    unmarked[0] &= 0xFFFFFF00; // the end-of-message bit is gone
    EXPECT_THROW(SHA256::hashBlocks(unmarked), rt::ArgumentError);
}

TEST(IntUtil, HexAndRotations)
{
    EXPECT_EQ(IntUtil::toHex(0x01020304, true), "01020304");
    EXPECT_EQ(IntUtil::toHex(0x01020304), "04030201");
    EXPECT_EQ(IntUtil::toHex(0xFFFFFFFFu, true), "ffffffff");
    EXPECT_EQ(IntUtil::rol(0x80000001u, 1), 3);
    EXPECT_EQ(IntUtil::rol(0x40000000u, 1), INT32_MIN);
    EXPECT_EQ(IntUtil::rol(0x12345678u, 32), 0x12345678);
    EXPECT_EQ(IntUtil::ror(1u, 1), 0x80000000u);
    EXPECT_EQ(IntUtil::ror(0x12345678u, 36), 0x81234567u);
}

class BrimPasswordUtilTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        BrimSdkConstants::setPasswordSalt(std::string(BrimSdkConstants::DEFAULT_PASSWORD_SALT));
    }
    BrimPasswordUtil util;
};

TEST_F(BrimPasswordUtilTest, HashesThePasswordFollowedByTheSaltPhrase)
{
    struct Row {
        const char* name;
        std::string password;
        const char* digest;
    };
    const Row rows[] = {
        // printf 'Tune Quiz rocks big!' | sha256sum
        {"empty password", "", "d96b59760f2d76ad514bf9fbb905400b3c6d7a4be7a730ee66e41c6cb3af00dd"},
        // printf 'secret1Tune Quiz rocks big!' | sha256sum
        {"ascii", "secret1", "b943a69e5ec3a317d82b58bb549a33d64f84d137c264fafa69458105e8137c72"},
        // printf 'caf\xe9Tune Quiz rocks big!' | sha256sum
        {"latin-1", "caf\u00e9", "82e8ed0fd72e9b46acc925d6db72459be8a2d1e52b69f8a27d894ca0f4a0c3f6"},
        // printf '\xacTune Quiz rocks big!' | sha256sum  (the euro sign is U+20AC)
        {"above U+00FF", "\u20ac", "c6ead78f0def59ccf3d235b8b98940e93d0c3f26982756a9141df7bf490affcb"},
        // printf 'a\x3d\x00bTune Quiz rocks big!' | sha256sum
        {"surrogate pair", "a\U0001F600b", "e01904f59dbbf17660a982a1190f323c460faadeb2872231083fbf7c2a5fcb2f"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(util.hash(row.password), row.digest);
    }
    // Two passwords that differ only above the low byte collide, as the server expects.
    EXPECT_EQ(util.hash("\u012c"), util.hash(","));
}

TEST_F(BrimPasswordUtilTest, TheSaltPhraseIsADeploymentSetting)
{
    EXPECT_EQ(BrimSdkConstants::passwordSalt(), "Tune Quiz rocks big!");
    BrimSdkConstants::setPasswordSalt("x");
    EXPECT_EQ(util.hash(""), "2d711642b726b04401627ca9fbac32f5c8530fb1903cc4db02258717921a4881");
}
