#pragma once

#include "ui/generic/Part.h"

#include <memory>

namespace rt {
class Shape;
}

namespace brimble {

// The score bubble over a tapped graph point; with a second amount it shows both players' scores
// of that week. Its origin is the point's centre; it draws itself on its first arrival on stage.
class StatsTooltip : public Part {
public:
    static constexpr std::uint32_t USER_COLOR = 0x188FCD;
    static constexpr std::uint32_t OPPONENT_COLOR = 0x92C709;

    static std::shared_ptr<StatsTooltip> create(int amount, bool isPointingToUser, int secondAmount = -1);
    const rt::ClassInfo& classInfo() const override;

    static std::shared_ptr<rt::Shape> createBackground(bool isUser);
    static std::shared_ptr<rt::Shape> createTriangle(bool isUser);
    static std::shared_ptr<rt::Sprite> createTwoPieceBackground(bool isUserOnTop);

    int playerAmount() const { return _playerAmount; }
    int secondPlayerAmount() const { return _secondPlayerAmount; }
    bool isPointingToUser() const { return _isPointingToUser; }

private:
    StatsTooltip(int amount, bool isPointingToUser, int secondAmount);
    void onFirstArrival() override;

    int _playerAmount {0};
    int _secondPlayerAmount {-1};
    bool _isPointingToUser {false};
};

} // namespace brimble
