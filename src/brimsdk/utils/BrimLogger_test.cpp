/*
 * Each test captures the lines and compares the complete list, so a missing, extra or reordered
 * line fails as well as a wrong text.
 */
#include "brimsdk/utils/BrimLogger.h"
#include "testing/brimsdk/BrimLogCapture.h"

#include "runtime/values/Error.h"
#include "runtime/values/Value.h"

#include <gtest/gtest.h>

using namespace brim;

TEST(BrimLogger, LinesCarryTheLevelPrefixAndJoinTheirDetails)
{
    BrimLogCapture log;
    BrimLogger::info("Title");
    BrimLogger::warn("Title", "one");
    // One argument of each sort, to take every one through its own text overload: 3 stays "3" with
    // no decimals.
    BrimLogger::error("Title", "one", std::string("two"), 3, 1.5, rt::Value::null(), true);
    BrimLogger::info("Memory Usage", std::to_string(12) + " MB");
    BrimLogger::error("model failed", rt::TypeError("Error #1010"));
    // Empty details leave no trailing " - " behind.
    BrimLogger::info("Title", "");
    BrimLogger::info("Title", std::string_view("a view"));
    // A null pointer is written as the word "null", not read as a string.
    BrimLogger::warn("Title", static_cast<const char*>(nullptr));
    EXPECT_EQ(log.lines(),
        (std::vector<std::string> {
            "[Info][BrimSdk] - Title",
            "[Warn][BrimSdk] - Title - one",
            "[Error][BrimSdk] - Title - one - two - 3 - 1.5 - null - true",
            "[Info][BrimSdk] - Memory Usage - 12 MB",
            "[Error][BrimSdk] - model failed - TypeError: Error #1010",
            "[Info][BrimSdk] - Title",
            "[Info][BrimSdk] - Title - a view",
            "[Warn][BrimSdk] - Title - null",
        }));
}

TEST(BrimLogger, AnUnknownLevelWarnsWithTheTitleAsDetail)
{
    BrimLogCapture log;
    // 7 and -1 lie on either side of the valid levels 0 to 2; "detail" is dropped in both cases.
    BrimLogger::log("Title", "detail", 7);
    BrimLogger::log("Title", "detail", -1);
    EXPECT_EQ(log.lines(),
        (std::vector<std::string> {
            "[Warn][BrimSdk] - Wrong Log message - Title",
            "[Warn][BrimSdk] - Wrong Log message - Title",
        }));
}
