/*
 * Builds the challenge-limit popup for a player who has no higher limit to be offered: the current
 * limit, an explanation of deleting challenges, and a labelled picture of how that is done.
 * build() gets its clips from wrap() before any lookup, and both of its buttons end in the same
 * close of the animation.
 */
#include "ui/popups/TooManyChallengesVipPopUp.h"

#include "core/seams/ScreenDeclaration.h"
#include "core/translations/TranslationManager.h"
#include "logic/pvp/PvPStatus.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"

namespace brimble {

std::shared_ptr<TooManyChallengesVipPopUp> TooManyChallengesVipPopUp::create()
{
    // The constructor is private, so std::make_shared could not call it; the new expression inside
    // this member can.
    return std::shared_ptr<TooManyChallengesVipPopUp>(new TooManyChallengesVipPopUp());
}

const rt::ClassInfo& TooManyChallengesVipPopUp::classRecord()
{
    static const rt::ClassInfo& info
        = declareScreenClass("ui.popups::TooManyChallengesVipPopUp", &FeaturePopUp::classRecord());
    return info;
}

const rt::ClassInfo& TooManyChallengesVipPopUp::classInfo() const
{
    return classRecord();
}

void TooManyChallengesVipPopUp::build()
{
    animation = wrap("PopUpAnimation", "PopUpTooManyChallengesVIP", popUp);
    place(*animation);
    setText(requirePart<rt::TextField>(popUp, "headerText"), "CHALLENGE_LIMIT");
    // Only the first "{limit}" is replaced, so a translation that repeats the placeholder would
    // show the second one as it stands.
    setFormatted(requirePart<rt::TextField>(popUp, "limit"),
        replaceFirst(TranslationManager::getText("REACHED_CHALLENGE_LIMIT"), "{limit}",
            std::to_string(PvPStatus::getMaxDisplayedChallenges())));
    setText(requirePart<rt::TextField>(popUp, "deleteTextfield"), "DELETE_CHALLENGE_MOBILE_EXPLANATION");
    // A dotted name walks down through nested clips: deleteAnimation, then its deleteButton, then
    // that button's text field. Renaming a clip in the art breaks the path.
    setText(requirePart<rt::TextField>(popUp, "deleteAnimation.deleteButton.textfield"), "DELETE_BTN");
    setText(requirePart<rt::TextField>(popUp, "deleteAnimation.waiting"), "WAITING_LABEL");
    setText(requirePart<rt::TextField>(popUp, "deleteAnimation.me"), "ME");
    setText(requirePart<rt::TextField>(popUp, "okButton.buttonText"), "OK_BTN");
    onClick(requirePart(popUp, "okButton"), [this] { close(animation); });
    onClick(requirePart(popUp, "closeButton"), [this] { close(animation); });
}

} // namespace brimble
