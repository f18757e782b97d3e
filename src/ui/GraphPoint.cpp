/*
 * Draws one point of a graph around a given centre, as a filled disc or as an open ring, in one
 * colour for the user and another for the opponent.
 */
#include "ui/GraphPoint.h"

#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/Shape.h"

namespace brimble {

RT_DISPLAY_CLASS_INFO(GraphPoint, "ui::GraphPoint")

std::shared_ptr<GraphPoint> GraphPoint::create(int score, const rt::Point& centerPoint, bool isUser, bool isFull)
{
    return std::shared_ptr<GraphPoint>(new GraphPoint(score, centerPoint, isUser, isFull));
}

GraphPoint::GraphPoint(int score, const rt::Point& centerPoint, bool isUser, bool isFull)
    : _score(score)
    , _isFull(isFull)
    , _isUser(isUser)
    , _center(centerPoint)
{
}

rt::Point GraphPoint::getCenter() const
{
    // _center is in the point's own coordinates, so the result includes the position of the point
    // and its parents.
    return localToGlobal(_center);
}

void GraphPoint::onFirstArrival()
{
    const std::uint32_t color = _isUser ? USER_COLOR : OPPONENT_COLOR;
    if (_isFull) {
        graphics().beginFill(color, 1);
        graphics().drawCircle(_center.x, _center.y, RADIUS);
        graphics().endFill();
        return;
    }
    graphics().lineStyle(3, color, 1, false, "normal", "", "", 3);
    graphics().drawCircle(_center.x, _center.y, RADIUS);
    auto inside = rt::Shape::create();
    // Alpha 0 leaves the middle of the ring see-through, though the shape still covers the full
    // circle.
    inside->graphics().beginFill(0xFFFFFF, 0);
    inside->graphics().drawCircle(_center.x, _center.y, RADIUS);
    inside->graphics().endFill();
    addChild(inside);
}

} // namespace brimble
