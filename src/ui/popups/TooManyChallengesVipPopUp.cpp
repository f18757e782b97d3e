#include "ui/popups/TooManyChallengesVipPopUp.h"

#include "logic/pvp/PvPStatus.h"
#include "runtime/display/MovieClip.h"
#include "runtime/reflect/Reflection.h"
#include "core/translations/TranslationManager.h"

namespace brimble {

std::shared_ptr<TooManyChallengesVipPopUp> TooManyChallengesVipPopUp::create()
{
    return std::shared_ptr<TooManyChallengesVipPopUp>(new TooManyChallengesVipPopUp());
}

const rt::ClassInfo& TooManyChallengesVipPopUp::classRecord()
{
    static const rt::ClassInfo& info
        = rt::ClassInfo::declare("ui.popups::TooManyChallengesVipPopUp", false, &FeaturePopUp::classRecord());
    return info;
}

const rt::ClassInfo& TooManyChallengesVipPopUp::classInfo() const { return classRecord(); }

void TooManyChallengesVipPopUp::build()
{
    animation = wrap("PopUpAnimation", "PopUpTooManyChallengesVIP", popUp);
    place(*animation);
    setText(field(popUp, "headerText"), "CHALLENGE_LIMIT");
    setFormatted(field(popUp, "limit"), replaceFirst(TranslationManager::getText("REACHED_CHALLENGE_LIMIT"), "{limit}",
                                            std::to_string(PvPStatus::getMaxDisplayedChallenges())));
    setText(field(popUp, "deleteTextfield"), "DELETE_CHALLENGE_MOBILE_EXPLANATION");
    setText(field(popUp, "deleteAnimation.deleteButton.textfield"), "DELETE_BTN");
    setText(field(popUp, "deleteAnimation.waiting"), "WAITING_LABEL");
    setText(field(popUp, "deleteAnimation.me"), "ME");
    setText(field(popUp, "okButton.buttonText"), "OK_BTN");
    onClick(find(popUp, "okButton"), [this] { close(animation); });
    onClick(find(popUp, "closeButton"), [this] { close(animation); });
}

} // namespace brimble
