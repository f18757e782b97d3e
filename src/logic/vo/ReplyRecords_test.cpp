#include "logic/vo/PowerUpPack.h"

#include "core/log/Logger.h"
#include "runtime/json/JSON.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace brimble {
namespace {

// Collects the logged lines as "level title: info" while it lives.
class LoggedLines {
public:
    LoggedLines()
    {
        Logger::logCallback = [this](const std::string& title, const std::string& info, int level) {
            lines.push_back(std::to_string(level) + " " + title + ": " + info);
        };
    }
    ~LoggedLines() { Logger::logCallback = nullptr; }
    LoggedLines(const LoggedLines&) = delete;
    LoggedLines& operator=(const LoggedLines&) = delete;

    std::vector<std::string> lines;
};

rt::Value json(const std::string& text)
{
    return rt::JSON::parse(text);
}

TEST(PowerUpPackTest, AnEntryIsReadOnlyWithTextIdAndNumericPriceAndAmount)
{
    struct Case {
        const char* name;
        const char* entry;
        std::optional<PowerUpPack> expected;
    } cases[] {
        {"good", R"({"productId":"powerup_3","price":50,"amount":3})", PowerUpPack {"powerup_3", 50, 3, false}},
        {"extra members are ignored", R"({"id":"x","productId":"powerup_3","count":99,"price":50,"amount":3})",
            PowerUpPack {"powerup_3", 50, 3, false}},
        {"the mark counts whatever its value", R"({"productId":"p","price":1,"amount":2,"hideInPopUp":false})",
            PowerUpPack {"p", 1, 2, true}},
        {"marked", R"({"productId":"p","price":1,"amount":2,"hideInPopUp":true})", PowerUpPack {"p", 1, 2, true}},
        {"fractions stay", R"({"productId":"p","price":0.5,"amount":-1})", PowerUpPack {"p", 0.5, -1, false}},
        {"no productId", R"({"price":50,"amount":3})", std::nullopt},
        {"no price", R"({"productId":"p","amount":3})", std::nullopt},
        {"no amount, only the count", R"({"productId":"p","price":50,"count":3})", std::nullopt},
        {"numeric productId", R"({"productId":7,"price":50,"amount":3})", std::nullopt},
        {"price as text", R"({"productId":"p","price":"50","amount":3})", std::nullopt},
        {"amount as text", R"({"productId":"p","price":50,"amount":"3"})", std::nullopt},
        {"null amount", R"({"productId":"p","price":50,"amount":null})", std::nullopt},
        {"a list", R"(["p",50,3])", std::nullopt},
        {"a text", R"("powerup_3")", std::nullopt},
        {"null", "null", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pack = PowerUpPack::fromJson(json(c.entry));
        ASSERT_EQ(pack.has_value(), c.expected.has_value());
        if (!pack)
            continue;
        EXPECT_EQ(pack->productId, c.expected->productId);
        EXPECT_EQ(pack->price, c.expected->price);
        EXPECT_EQ(pack->amount, c.expected->amount);
        EXPECT_EQ(pack->hideInPopUp, c.expected->hideInPopUp);
    }
}

TEST(PowerUpPackTest, AListKeepsItsReadableEntriesInOrderAndWarnsOncePerDroppedOne)
{
    LoggedLines log;
    auto packs = PowerUpPack::listFromJson(json(R"({"powerupList":[{"productId":"a","price":5,"amount":1},
        {"productId":"b","price":"5","amount":1}, 3, {"productId":"c","price":6,"amount":2}]})"),
        "Powerup error");
    ASSERT_TRUE(packs);
    ASSERT_EQ(packs->size(), 2u);
    EXPECT_EQ((*packs)[0].productId, "a");
    EXPECT_EQ((*packs)[1].productId, "c");
    const std::string warning = std::to_string(Logger::LEVEL_WARN) + " Powerup error: " + std::string(PowerUpPack::DROPPED);
    EXPECT_EQ(log.lines, (std::vector<std::string> {warning, warning}));

    log.lines.clear();
    auto empty = PowerUpPack::listFromJson(json(R"({"powerupList":[]})"), "Powerup error");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty()) << "an empty list is a list: the shop shows no pack";
    EXPECT_TRUE(log.lines.empty());
}

TEST(PowerUpPackTest, AReplyWithoutAListLeavesThePacksHeld)
{
    LoggedLines log;
    EXPECT_FALSE(PowerUpPack::listFromJson(json(R"({"other":[]})"), "Powerup error"));
    EXPECT_FALSE(PowerUpPack::listFromJson(json("[]"), "Powerup error"));
    EXPECT_TRUE(log.lines.empty()) << "a reply without the member is not an error";
    for (const char* notAList : {R"({"powerupList":{"0":{}}})", R"({"powerupList":"none"})", R"({"powerupList":null})"}) {
        SCOPED_TRACE(notAList);
        log.lines.clear();
        EXPECT_FALSE(PowerUpPack::listFromJson(json(notAList), "Powerup error"));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].rfind(std::to_string(Logger::LEVEL_ERROR) + " Powerup error: ", 0), 0u) << log.lines[0];
    }
}

TEST(PowerUpPackTest, APackTravelsInAValueAndNothingElseReadsAsOne)
{
    const PowerUpPack pack {"powerup_25", 300, 25, true};
    auto back = PowerUpPack::heldIn(pack.asValue());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->productId, "powerup_25");
    EXPECT_EQ(back->price, 300);
    EXPECT_EQ(back->amount, 25);
    EXPECT_TRUE(back->hideInPopUp);
    // A record with the members is a playlist's purchase or a server's entry, not a held pack.
    EXPECT_FALSE(PowerUpPack::heldIn(json(R"({"productId":"powerup_25","price":300,"amount":25})")));
    EXPECT_FALSE(PowerUpPack::heldIn(rt::Value::null()));
}

} // namespace
} // namespace brimble
