/*
 * Shows a bonus pop-up whose text and picture follow the bonus type. build() wraps the reward art
 * in the pop-up animation, places it and wires the close button; setupContent() then fills in the
 * texts and hides the picture that does not apply.
 */
#include "ui/popups/BonusPopUp.h"

#include "core/seams/ScreenDeclaration.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"
#include "ui/UIUtils.h"

namespace brimble {

std::shared_ptr<BonusPopUp> BonusPopUp::create(const std::string& type, int amount)
{
    return std::shared_ptr<BonusPopUp>(new BonusPopUp(type, amount));
}

const rt::ClassInfo& BonusPopUp::classRecord()
{
    static const rt::ClassInfo& info = declareScreenClass("ui.popups::BonusPopUp", &FeaturePopUp::classRecord());
    return info;
}

const rt::ClassInfo& BonusPopUp::classInfo() const
{
    return classRecord();
}

BonusPopUp::BonusPopUp(const std::string& type, int amount)
    : bonusAmount(amount)
    , bonusType(type)
{
}

void BonusPopUp::build()
{
    // This call fills bonusPopUp, which every later step uses, so it has to stay first.
    bonusPopUpAnimation = wrap("PopUpAnimation", "PopUpReward", bonusPopUp);
    bonusPopUpAnimation->gotoAndPlay(2);
    placeOnBottomEdge(*bonusPopUpAnimation, *bonusPopUp);
    onClick(requirePart(bonusPopUp, "closeButton"), [this] { close(bonusPopUpAnimation); });
    setupContent();
}

void BonusPopUp::setupContent()
{
    setText(requirePart<rt::TextField>(bonusPopUp, "title"), "BONUS_POPUP_TITLE");
    auto message = requirePart<rt::TextField>(bonusPopUp, "message");
    auto hide = [this](std::string_view name) { requirePart(bonusPopUp, name)->setVisible(false); };
    // Each known type hides the other type's picture. An unknown type keeps both pictures and the
    // message text that came with the art.
    if (bonusType == "coin") {
        setText(message, "BONUS_POPUP_DESCRIPTION_COIN");
        hide("powerUpImage");
    } else if (bonusType == "powerup") {
        setText(message, "BONUS_POPUP_DESCRIPTION_POWERUP");
        hide("coinsImage");
    }
    // The translated text is read back from the field, so one replacement serves both types: an
    // amount of 50 turns "{amount}" into "50".
    if (message)
        setFormatted(message, replaceFirst(message->text(), "{amount}", std::to_string(bonusAmount)));
    setText(requirePart<rt::TextField>(bonusPopUp, "buttonText"), "BONUS_POPUP_BUTTON");
}

} // namespace brimble
