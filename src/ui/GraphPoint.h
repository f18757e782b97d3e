#pragma once

#include "runtime/geom/Point.h"
#include "ui/generic/Part.h"

#include <memory>

namespace brimble {

// One weekly score on the head-to-head graph: a disc in its player's colour, or a ring for the
// week still running (whose inside takes taps too). It draws itself on its first arrival on stage.
class GraphPoint : public Part {
public:
    static constexpr std::uint32_t USER_COLOR = 0x1A8ECB;
    static constexpr std::uint32_t OPPONENT_COLOR = 0x92C709;
    static constexpr double RADIUS = 11;

    static std::shared_ptr<GraphPoint> create(int score, const rt::Point& centerPoint, bool isUser, bool isFull = true);
    const rt::ClassInfo& classInfo() const override;

    int getScore() const { return _score; }
    bool getIsUser() const { return _isUser; }
    bool getIsFull() const { return _isFull; }
    int getOtherScore() const { return _otherScore; }
    void setOtherScore(int value) { _otherScore = value; }
    // The centre on the stage.
    rt::Point getCenter() const;
    const rt::Point& center() const { return _center; }

private:
    GraphPoint(int score, const rt::Point& centerPoint, bool isUser, bool isFull);
    void onFirstArrival() override;

    int _score {0};
    bool _isFull {true};
    bool _isUser {false};
    int _otherScore {0};
    rt::Point _center;
};

} // namespace brimble
