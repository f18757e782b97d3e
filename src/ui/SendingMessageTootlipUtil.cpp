/*
 * Builds a banner from a drawn rounded rectangle with a translated, centred text field on top; the
 * three named variants differ in their colours and default text key and share one builder.
 */
#include "ui/SendingMessageTootlipUtil.h"

#include "core/translations/TranslationManager.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "ui/UIUtils.h"

namespace brimble {

std::shared_ptr<rt::Sprite> SendingMessageTootlipUtil::createTooltipMessage(
    std::string_view keyText, std::uint32_t lineColor, std::uint32_t fillColor, std::uint32_t fontColor)
{
    auto shape = rt::Shape::create();
    shape->graphics().lineStyle(3, lineColor, 1, false, "normal", {}, {}, 3);
    shape->graphics().beginFill(fillColor, 1);
    shape->graphics().drawRoundRect(0, 0, 605, 160, 20, 20);
    shape->graphics().endFill();

    auto field = rt::TextField::create();
    // A default format applies to text set afterwards, so it has to come before setText.
    field->setDefaultTextFormat(
        rt::TextFormat(std::string("Futura Medium"), 25, fontColor, {}, {}, {}, {}, {}, std::string("center")));
    field->setTextColor(fontColor);
    field->setEmbedFonts(true);
    TranslationManager::setText(field, keyText, rt::Value::null(), false, false);
    // The text box is centred in the 605 by 160 banner: 10 + 585 + 10 across and 39 + 82 + 39
    // down.
    field->setWidth(585);
    field->setHeight(82);
    field->setX(10);
    field->setY(39);
    // Runs once text, format and box are all set, because it adjusts the field as it then stands.
    UIUtils::verticalCenterTextfield(field);

    auto banner = rt::Sprite::create();
    // The shape is added first so that it lies beneath the text.
    banner->addChild(shape);
    banner->addChild(field);
    return banner;
}

std::shared_ptr<rt::Sprite> SendingMessageTootlipUtil::createSendingMessage(std::string_view keyText)
{
    return createTooltipMessage(keyText, 0xFDC03D, 0xF9FA98, 0x4E2C1D);
}

std::shared_ptr<rt::Sprite> SendingMessageTootlipUtil::createSuccessMessage(std::string_view keyText)
{
    return createTooltipMessage(keyText, 0xAAE03F, 0x75C207, 0xFFFFFF);
}

std::shared_ptr<rt::Sprite> SendingMessageTootlipUtil::createErrorMessage(std::string_view keyText)
{
    return createTooltipMessage(keyText, 0x961E2C, 0xFD3C52, 0x4E2C1D);
}

} // namespace brimble
