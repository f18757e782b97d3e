#pragma once

#include "ui/generic/Part.h"

#include <cstdint>
#include <memory>

namespace rt {
class MovieClip;
class Shape;
} // namespace rt

namespace brimble {

// The full-screen notice of a new best score over a half-dark veil: the player's picture, the old
// and the new score. It leaves its parent when its clip ends or when tapped.
class NewHighScoreNotification : public Part {
public:
    static constexpr std::string_view NOTIFICATION_END = "NOTIFICATION_END";

    static std::shared_ptr<NewHighScoreNotification> create(std::uint32_t oldScore, std::uint32_t newScore);
    ~NewHighScoreNotification() override;

    void removeFromStage();

    std::uint32_t oldScore {0};
    std::uint32_t newScore {0};
    std::shared_ptr<rt::Shape> overlay;
    std::shared_ptr<rt::MovieClip> newHighScore;

private:
    NewHighScoreNotification(std::uint32_t oldScore, std::uint32_t newScore);
    void onFirstArrival() override;

    std::uint64_t _endListener {0};
    std::uint64_t _clickListener {0};
};

} // namespace brimble
