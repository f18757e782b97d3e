#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brimble {

// One player's answer to one question of a round.
struct LiveEventAnswer {
    LiveEventAnswer() = default;
    LiveEventAnswer(bool right, double t, std::int32_t sc, std::optional<std::vector<std::string>> pups)
        : isRight(right)
        , time(t)
        , score(sc)
        , powerups(std::move(pups))
    {
    }

    bool isRight {false};
    // Milliseconds since the question started, frozen periods not counted.
    double time {NAN};
    double score {NAN};
    // The in-round power-ups used on the question; none when nothing was recorded.
    std::optional<std::vector<std::string>> powerups;
};

} // namespace brimble
