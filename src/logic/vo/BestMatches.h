#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

class OpponentDetails;

// The player's best matches, the players the game suggests challenging, until the list renews.
struct BestMatches {
    std::vector<std::shared_ptr<OpponentDetails>> details;
    // When the list is made anew, in seconds.
    std::int64_t reset {0};

    // None, logged under `logTitle`, for a reply without its "details" list or a numeric "reset";
    // an entry that is no record is left out.
    static std::optional<BestMatches> fromJson(const rt::Value& reply, std::string_view logTitle);
};

} // namespace brimble
