/*
 * Checks the text of a line at each level, and which receivers get a line for a given tracking
 * threshold. The logger's state is static, so the fixture resets it after each test.
 */
#include "app/log/Logger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimble {
namespace {

struct LoggerTest : ::testing::Test {
    // The receivers set in a test capture its local vectors by reference. Dropping them here keeps
    // a later test from calling into vectors that no longer exist.
    ~LoggerTest() override { Logger::resetForTesting(); }
};

TEST_F(LoggerTest, LineFormats)
{
    struct Row {
        int level;
        const char* info;
        const char* line;
    };
    // The title itself contains " - ", which shows that it passes through unchanged. The rows with
    // empty info expect no trailing separator.
    const std::vector<Row> rows {
        { Logger::LEVEL_INFO, "isRightVersion = true", "[Info] - checkVersion - SUCCESS - isRightVersion = true" },
        { Logger::LEVEL_SERVER, "", "[Server] - checkVersion - SUCCESS" },
        { Logger::LEVEL_DEBUG, "x", "[DEBUG] - checkVersion - SUCCESS - x" },
        { Logger::LEVEL_WARN, "", "[Warn] - checkVersion - SUCCESS" },
        { Logger::LEVEL_ERROR, "e", "[Error] - checkVersion - SUCCESS - e" },
        { Logger::LEVEL_MILESTONE, "", "[Milestone] - checkVersion - SUCCESS" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(Logger::formatLine("checkVersion - SUCCESS", row.info, row.level), row.line);
}

TEST_F(LoggerTest, ThresholdsDecideWhatIsSent)
{
    std::vector<std::string> sent;
    std::vector<std::string> seen;
    std::vector<std::string> forwarded;
    Logger::init(Logger::LEVEL_INFO, Logger::LEVEL_ERROR,
        [&](const std::string& title, const std::string&, int level) { sent.push_back(title + std::to_string(level)); });
    Logger::logCallback = [&](const std::string& title, const std::string&, int) { seen.push_back(title); };
    Logger::setErrorForwarder([&](const std::string& title, const std::string& info) {
        forwarded.push_back(title + "/" + info);
    });
    Logger::info("i");
    Logger::server("s");
    Logger::debug("d");
    Logger::warn("w");
    Logger::error("e", "why");
    Logger::milestone("m");
    // With the tracking threshold at 4, levels 0 to 3 are held back and 4 and 5 pass. The callback
    // sees all six lines, the forwarder just the error.
    EXPECT_EQ(sent, (std::vector<std::string> { "e4", "m5" }));
    EXPECT_EQ(seen, (std::vector<std::string> { "i", "s", "d", "w", "e", "m" }));
    EXPECT_EQ(forwarded, (std::vector<std::string> { "e/why" }));
}

} // namespace
} // namespace brimble
