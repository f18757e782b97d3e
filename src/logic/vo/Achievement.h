#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// A badge of a player's, as the achievements list draws its row and the banner announces it. The
// texts are translation keys; the description writes `value` in place of "{value}".
struct Achievement {
    std::string id;
    std::string name;
    // The tier, from 0 ("I").
    double level {0};
    std::string description;
    std::string value;
    bool completed {false};
    double rank {0};
    // The badge's picture file; none when the server sent no text.
    std::optional<std::string> image;
    bool started {false};
    // A badge counted as a best so far rather than as progress towards a goal.
    bool maxType {false};
    double progress {0};
    double goal {0};

    static constexpr std::string_view DROPPED = "dropped an achievement that is no record with a text name";

    // None for an entry that is no record or has no text name.
    static std::optional<Achievement> fromJson(const rt::Value& entry);
    // The badges of an "achievement/progress/" reply (a profile's "achievements" too), the
    // unreadable ones dropped; none, logged under `logTitle`, for a reply without the list.
    static std::optional<std::vector<Achievement>> listFromJson(const rt::Value& reply, std::string_view logTitle);
    // The badges of the list the screens are handed (the reply's entries as the controller kept
    // them); an empty list for any other value.
    static std::vector<Achievement> listFromValue(const rt::Value& list, std::string_view logTitle);
    // The badges written back as the reply's entries, for the platform's achievement reports,
    // which read those; an image that is none is left out.
    static rt::Value listToValue(const std::vector<Achievement>& badges);
};

} // namespace brimble
