#include "RequestLog.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <fstream>
#include <unistd.h>

namespace devserver {
namespace {

using json = nlohmann::ordered_json;

class RequestLogFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        _dir = std::filesystem::temp_directory_path() / ("brimble-requestlog-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    std::filesystem::path file() const { return _dir / "requests.jsonl"; }

    // What a reader of the file sees now.
    std::vector<std::string> lines() const
    {
        std::ifstream in(file(), std::ios::binary);
        std::vector<std::string> result;
        for (std::string line; std::getline(in, line);)
            result.push_back(line);
        return result;
    }

private:
    std::filesystem::path _dir;
};

TEST_F(RequestLogFile, EveryEntryIsInTheFileWhenAppendReturns)
{
    RequestLog log(file());
    for (int i = 1; i <= 50; ++i) {
        EXPECT_EQ(log.append(json {{"service", i % 2 ? "game" : "sdk"}, {"path", "/p" + std::to_string(i)}}), i);
        auto seen = lines();
        ASSERT_EQ(seen.size(), static_cast<size_t>(i));
        EXPECT_EQ(json::parse(seen.back()), log.entries(i - 1).at(0));
    }
    EXPECT_EQ(lines()[2], R"({"seq":3,"service":"game","path":"/p3"})");
    EXPECT_EQ(log.entries(0, "sdk").size(), 25U);
    EXPECT_EQ(log.entries(40, "", "/p41").size(), 1U);
}

TEST_F(RequestLogFile, KeepsTheLinesFormForOddEntries)
{
    RequestLog log(file());
    log.append(json {{"path", "/a\xFFz"}});
    // An entry's own "seq" takes the number's place, as it always did.
    log.append(json {{"seq", "mine"}, {"status", 200}});
    log.append(json::object());
    auto seen = lines();
    ASSERT_EQ(seen.size(), 3U);
    EXPECT_EQ(seen[0], "{\"seq\":1,\"path\":\"/a\xEF\xBF\xBDz\"}");
    EXPECT_EQ(seen[1], R"({"seq":"mine","status":200})");
    EXPECT_EQ(seen[2], R"({"seq":3})");
}

TEST_F(RequestLogFile, ClearEmptiesTheFileAndNumberingGoesOn)
{
    RequestLog log(file());
    log.append(json {{"path", "/a"}});
    log.append(json {{"path", "/b"}});
    EXPECT_EQ(log.clear(), 2U);
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(log.append(json {{"path", "/c"}}), 3);
    EXPECT_EQ(lines(), std::vector<std::string> {R"({"seq":3,"path":"/c"})"});
    log.close();
    log.append(json {{"path", "/d"}});
    EXPECT_EQ(lines().size(), 1U);
    EXPECT_EQ(log.lastSeq(), 4);
}

TEST(IsoTime, IsUtcToTheMillisecond)
{
    std::string text = isoTimeNow();
    const std::string form = "dddd-dd-ddTdd:dd:dd.dddZ";
    ASSERT_EQ(text.size(), form.size()) << text;
    for (size_t i = 0; i < form.size(); ++i)
        EXPECT_TRUE(form[i] == 'd' ? std::isdigit(static_cast<unsigned char>(text[i])) != 0 : text[i] == form[i])
            << text;
    std::tm utc {};
    EXPECT_NE(strptime(text.c_str(), "%Y-%m-%dT%H:%M:%S", &utc), nullptr) << text;
}

} // namespace
} // namespace devserver
