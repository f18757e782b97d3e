/*
 * Turns the answer time and the streak into points. points() picks the rule by version: 0 and 1
 * shape the time into a number for powerRule(), while every other version interpolates in the
 * table of the parameters. Results are cut by integerPart(), which also turns the not-a-number
 * values table() can produce into 0.
 */
#include "GameScoring.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace devserver {

namespace {

// The client's integer part: truncation toward zero, not-a-number and infinities giving 0,
// other values wrapped to 32 bits.
int64_t integerPart(double value)
{
    if (!std::isfinite(value))
        return 0;
    double truncated = std::trunc(value);
    double wrapped = std::fmod(truncated, 4294967296.0);
    // fmod keeps the sign, and a negative double must be moved into range before the unsigned
    // cast: -1 becomes 4294967295, which reads back as -1.
    if (wrapped < 0)
        wrapped += 4294967296.0;
    auto bits = static_cast<uint32_t>(wrapped);
    return static_cast<int32_t>(bits);
}

int64_t powerRule(double d, int64_t streak)
{
    // Cut after the scaling: a streak's fractional growth counts (2003 points, not 2000).
    return integerPart(std::pow((d + 1000.0) / 1000.0, 1.0 + 0.25 * static_cast<double>(streak)) * 100.0);
}

} // namespace

GameScoring::GameScoring(int64_t version, nlohmann::json params)
    : _version(version)
    , _params(std::move(params))
{
}

int64_t GameScoring::points(int64_t answerTimeMs, int64_t streak) const
{
    double t = static_cast<double>(answerTimeMs);
    if (_version == 0)
        return powerRule(std::max(10000.0 - t, 0.0), streak);
    if (_version == 1) {
        double d = 0;
        // The slope is cut before the power: 4001 ms gives 5999.625, then 5999, hence 699 points.
        if (t <= 4000)
            d = 10000.0 - t;
        else if (t <= 20000)
            d = static_cast<double>(integerPart(7500.0 + t * -3.0 * 0.125));
        return powerRule(d, streak);
    }
    return table(t / 1000.0, streak);
}

int64_t GameScoring::table(double s, int64_t streak) const
{
    // A table that is not there or not of the expected shape scores nothing, but still an integer.
    if (!_params.is_object() || !_params.contains("points") || !_params["points"].is_array()
        || _params["points"].empty() || !_params.contains("combo") || !_params["combo"].is_array())
        return 0;
    const auto& pairs = _params["points"];
    for (const auto& pair : pairs) {
        if (!pair.is_array() || pair.size() < 2 || !pair[0].is_number() || !pair[1].is_number())
            return 0;
    }
    auto time = [](const nlohmann::json& pair) { return pair[0].get<double>(); };
    auto value = [](const nlohmann::json& pair) { return pair[1].get<double>(); };
    const nlohmann::json* lower = &pairs.front();
    const nlohmann::json* upper = &pairs.back();
    for (const auto& pair : pairs) {
        if (s <= time(pair)) {
            // A time at or before the first pair must still take the next pair as its upper end,
            // or the division below would be by zero.
            if (time(pair) == time(*lower))
                continue;
            upper = &pair;
            break;
        }
        lower = &pair;
    }
    // Past the last pair both ends are that pair, so 0/0 makes the base 0, whatever value the pair
    // holds.
    double base = static_cast<double>(integerPart(
        value(*lower) + (value(*upper) - value(*lower)) * (s - time(*lower)) / (time(*upper) - time(*lower))));
    // With a multiplier of 1.5 and a bonus of 7, a base of 666 becomes 999, then 1006.
    if (streak == 4) {
        double multiplier = _params.contains("lastComboMultiplier") && _params["lastComboMultiplier"].is_number()
            ? _params["lastComboMultiplier"].get<double>()
            : std::numeric_limits<double>::quiet_NaN();
        base = static_cast<double>(integerPart(base * multiplier));
    }
    const auto& combo = _params["combo"];
    // A missing bonus voids the whole score, base included.
    double bonus
        = streak >= 0 && static_cast<size_t>(streak) < combo.size() && combo[static_cast<size_t>(streak)].is_number()
        ? combo[static_cast<size_t>(streak)].get<double>()
        : std::numeric_limits<double>::quiet_NaN();
    return integerPart(base + bonus);
}

} // namespace devserver
