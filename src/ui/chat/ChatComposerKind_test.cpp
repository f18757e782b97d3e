/*
 * Runs chatComposerKind over one table of named cases, each with its facts, the kind shown before
 * and the kind expected. Several rows set more than one fact, so they check the order of the rules
 * as well as their results.
 */
#include "ui/chat/ChatComposerKind.h"

#include <gtest/gtest.h>

#include <vector>

namespace brimble {
namespace {

struct Case {
    const char* name;
    ChatComposerFacts facts;
    // nullopt stands for a composer that has no kind yet.
    std::optional<std::string> current;
    std::optional<std::string> expected;
};

// The flags are positional and follow the field order of ChatComposerFacts. All four are bools, so
// the compiler would not notice if that order changed.
ChatComposerFacts facts(std::optional<std::string_view> state, bool vip = false, bool deleted = false,
    bool locked = false, bool used = false)
{
    return ChatComposerFacts {state, vip, deleted, locked, used};
}

TEST(ChatComposerKind, FollowsTheChatStatusVipAndLimits)
{
    // In "limited, locked before VIP" both facts hold and "needMoreMatches" is expected; testing
    // VIP first would give "unlimitedMessage".
    const std::vector<Case> cases = {
        {"no chat status", facts(std::nullopt, true), "unlimitedMessage", "unavailableOpponent"},
        {"open, neither VIP", facts("OK"), std::nullopt, "dailyFreeMessage"},
        {"open, a VIP", facts("OK", true), std::nullopt, "unlimitedMessage"},
        {"open, limits named but ignored", facts("OK", false, false, true, true), std::nullopt, "dailyFreeMessage"},
        {"open, game deleted", facts("OK", true, true), "unlimitedMessage", "GameOver"},
        {"limited, game deleted before all", facts("ServiceUnavailable", true, true, true, true), std::nullopt,
            "GameOver"},
        {"limited, locked before VIP", facts("ServiceUnavailable", true, false, true, true), std::nullopt,
            "needMoreMatches"},
        {"limited, VIP before used-up", facts("ServiceUnavailable", true, false, false, true), std::nullopt,
            "unlimitedMessage"},
        {"limited, free messages used", facts("ServiceUnavailable", false, false, false, true), "dailyFreeMessage",
            "powerupMessage"},
        {"limited, nothing named, nothing shown", facts("ServiceUnavailable"), std::nullopt, "chatUnavailable"},
        {"limited, nothing named, keeps the box shown", facts("ServiceUnavailable"), "dailyFreeMessage",
            "dailyFreeMessage"},
        {"blocked, whatever else", facts("UserBlocked", true, true, true, true), "unlimitedMessage", "userBlocked"},
        {"unknown state", facts("Maintenance", true), "unlimitedMessage", "unavailableOpponent"},
        {"empty state", facts(""), std::nullopt, "unavailableOpponent"},
        {"state in other case", facts("ok", true), std::nullopt, "unavailableOpponent"},
    };
    // EXPECT_EQ lets the remaining rows run after a failure, and the name tells which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(chatComposerKind(c.facts, c.current), c.expected) << c.name;
}

} // namespace
} // namespace brimble
