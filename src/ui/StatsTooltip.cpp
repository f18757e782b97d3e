/*
 * Draws a rounded bubble with a small triangle under it and one or two centred amounts. Creation
 * only stores the amounts and the side pointed to; the shapes and fields are made in
 * onFirstArrival and hang above the origin at negative y. The side decides the colour, and the
 * triangle matches the part of the bubble it touches.
 */
#include "ui/StatsTooltip.h"

#include "core/display/FuturaBold.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/text/TextFormat.h"

namespace brimble {

RT_DISPLAY_CLASS_INFO(StatsTooltip, "ui::StatsTooltip")

namespace {

std::uint32_t colorOf(bool isUser)
{
    return isUser ? StatsTooltip::USER_COLOR : StatsTooltip::OPPONENT_COLOR;
}

std::shared_ptr<rt::TextField> amountField(int amount, double y)
{
    auto field = rt::TextField::create();
    rt::TextFormat format;
    format.font = std::string(FuturaBold::fontName);
    format.size = 22;
    format.align = "center";
    format.color = 0xFFFFFF;
    field->setDefaultTextFormat(format);
    field->setEmbedFonts(true);
    field->setSelectable(false);
    field->setWidth(60);
    field->setHeight(25);
    // Half the width to the left, so the field spans -30 to 30 and its centred text sits over the
    // origin.
    field->setX(-30);
    field->setY(y);
    field->setText(std::to_string(amount));
    return field;
}

} // namespace

std::shared_ptr<StatsTooltip> StatsTooltip::create(int amount, bool isPointingToUser, int secondAmount)
{
    return std::shared_ptr<StatsTooltip>(new StatsTooltip(amount, isPointingToUser, secondAmount));
}

StatsTooltip::StatsTooltip(int amount, bool isPointingToUser, int secondAmount)
    : _playerAmount(amount)
    , _secondPlayerAmount(secondAmount)
    , _isPointingToUser(isPointingToUser)
{
}

std::shared_ptr<rt::Shape> StatsTooltip::createBackground(bool isUser)
{
    auto shape = rt::Shape::create();
    shape->graphics().beginFill(colorOf(isUser), 1);
    shape->graphics().drawRoundRectComplex(-38, 0, 75, 30, 5, 5, 5, 5);
    shape->graphics().endFill();
    return shape;
}

std::shared_ptr<rt::Shape> StatsTooltip::createTriangle(bool isUser)
{
    auto shape = rt::Shape::create();
    shape->graphics().beginFill(colorOf(isUser), 1);
    shape->graphics().moveTo(-5, 0);
    shape->graphics().lineTo(0, 6);
    shape->graphics().lineTo(5, 0);
    shape->graphics().lineTo(-5, 0);
    shape->graphics().endFill();
    return shape;
}

// The upper half spans y 0 to 30 and the lower 30 to 60. Only the outer corners are rounded, so
// the halves meet in a straight edge.
std::shared_ptr<rt::Sprite> StatsTooltip::createTwoPieceBackground(bool isUserOnTop)
{
    auto sprite = rt::Sprite::create();
    auto upper = rt::Shape::create();
    upper->graphics().beginFill(colorOf(isUserOnTop), 1);
    upper->graphics().drawRoundRectComplex(0, 0, 75, 30, 5, 5, 0, 0);
    upper->graphics().endFill();
    auto lower = rt::Shape::create();
    lower->graphics().beginFill(colorOf(!isUserOnTop), 1);
    lower->graphics().drawRoundRectComplex(0, 30, 75, 30, 0, 0, 5, 5);
    lower->graphics().endFill();
    sprite->addChild(upper);
    sprite->addChild(lower);
    return sprite;
}

void StatsTooltip::onFirstArrival()
{
    auto pointer = createTriangle(_isPointingToUser);
    pointer->setY(-17);
    // A negative second amount means there is none; 0 is a real score and gets the two-part
    // bubble. The single bubble covers y -47 to -17, where the triangle begins, and the triangle's
    // tip ends at -11.
    if (_secondPlayerAmount < 0) {
        auto background = createBackground(_isPointingToUser);
        background->setY(-47);
        addChild(background);
        addChild(pointer);
        addChild(amountField(_playerAmount, -44));
        return;
    }
    // The negation puts the pointed-to side's colour in the lower half, next to the triangle. The
    // bubble is 60 high and starts at -77, so it also ends at -17.
    auto background = createTwoPieceBackground(!_isPointingToUser);
    background->setX(-38);
    background->setY(-77);
    addChild(background);
    addChild(pointer);
    addChild(amountField(_playerAmount, -71));
    addChild(amountField(_secondPlayerAmount, -41));
}

} // namespace brimble
