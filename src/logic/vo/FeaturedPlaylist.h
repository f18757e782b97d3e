#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brimble {

// The playlist the game server features at a challenge's start: free to try, sponsored or for sale.
// A reply that lacks what its type needs is logged and becomes type "nothing" (no featured playlist).
class FeaturedPlaylist {
public:
    static constexpr std::string_view FREE_TYPE = "free";
    static constexpr std::string_view SPONSORED_TYPE = "sponsored";
    static constexpr std::string_view PURCHASE_TYPE = "purchase";
    static constexpr std::string_view NOTHING_TYPE = "nothing";
    static constexpr std::string_view CHOSEN_EVENT = "chosen";

    explicit FeaturedPlaylist(const rt::Value& data);

    const std::string& getType() const { return _type; }
    const std::optional<std::string>& getId() const { return _id; }
    const std::optional<std::string>& getName() const { return _name; }
    std::int32_t getPrice() const { return _price; }
    const std::optional<std::string>& getSponsorImage() const { return _sponsorImage; }
    const std::optional<std::string>& getRef() const { return _ref; }

private:
    void fail(std::string_view message);

    std::string _type {NOTHING_TYPE};
    std::optional<std::string> _id;
    std::optional<std::string> _ref;
    std::optional<std::string> _name;
    std::int32_t _price {0};
    std::optional<std::string> _sponsorImage;
};

} // namespace brimble
