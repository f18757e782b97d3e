/*
 * A plain value pairing a mod's id with its cost and the resource it is paid in; the constants are
 * not enforced by the constructor.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brimble {

// A pre-game power-up (a quiz mod) of the tournament shop.
class LiveQuizMod {
public:
    static constexpr std::string_view RESOURCE_POWERUPS = "powerUps";
    static constexpr std::string_view RESOURCE_COINS = "coins";
    // LiveQuizPlaythrough::create passes these same two texts to hasQuizMod as literals, so they
    // must change together.
    static constexpr std::string_view ID_DOUBLE_DOWN = "doubleDown";
    static constexpr std::string_view ID_XP_BOOST = "xpBoost";

    LiveQuizMod(std::string id, std::int32_t cost, std::string resource)
        : _id(std::move(id))
        , _cost(cost)
        , _resource(std::move(resource))
    {
    }

    const std::string& id() const { return _id; }
    std::int32_t cost() const { return _cost; }
    const std::string& resource() const { return _resource; }

private:
    std::string _id;
    std::int32_t _cost;
    std::string _resource;
};

} // namespace brimble
