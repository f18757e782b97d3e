/*
 * Fills the popup's art with the challenge-limit texts and wires its close button. build() needs
 * wrap() to come first, since each later lookup goes through the popUp clip it supplies. Two
 * different numbers appear: the limit in force now, from PvPStatus, and the VIP limit, from
 * GameConstants.
 */
#include "ui/popups/TooManyChallengesPopUp.h"

#include "core/seams/ScreenDeclaration.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/pvp/PvPStatus.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"
#include "ui/UIUtils.h"

namespace brimble {

std::shared_ptr<TooManyChallengesPopUp> TooManyChallengesPopUp::create()
{
    return std::shared_ptr<TooManyChallengesPopUp>(new TooManyChallengesPopUp());
}

const rt::ClassInfo& TooManyChallengesPopUp::classRecord()
{
    // The static makes the declaration run once, on the first call; the base's record is an
    // argument, so it is obtained first.
    static const rt::ClassInfo& info
        = declareScreenClass("ui.popups::TooManyChallengesPopUp", &FeaturePopUp::classRecord());
    return info;
}

const rt::ClassInfo& TooManyChallengesPopUp::classInfo() const
{
    return classRecord();
}

void TooManyChallengesPopUp::build()
{
    animation = wrap("PopUpAnimation", "PopUpTooManyChallenges", popUp);
    place(*animation);
    setText(requirePart<rt::TextField>(popUp, "headerText"), "CHALLENGE_LIMIT");
    if (auto limit = requirePart<rt::TextField>(popUp, "limit")) {
        // setText takes a translation key, but this text needs its number first: with a limit of
        // 20, "{limit}" becomes "20" and setFormatted gets the finished sentence.
        setFormatted(limit,
            replaceFirst(TranslationManager::getText("REACHED_CHALLENGE_LIMIT"), "{limit}",
                std::to_string(PvPStatus::getMaxDisplayedChallenges())));
        // Comes after the text is set, because the size to fit depends on the number already
        // filled in.
        UIUtils::autosizeAndCenter(limit);
    }
    setText(requirePart<rt::TextField>(popUp, "deleteTextfield"), "DELETE_CHALLENGE_MOBILE_EXPLANATION");
    setText(requirePart<rt::TextField>(popUp, "orTextfield"), "OR");
    setText(requirePart<rt::TextField>(popUp, "title"), "EXTEND_YOUR_CHALLENGE_LIMIT");
    if (auto description = requirePart<rt::TextField>(popUp, "description")) {
        setFormatted(description,
            replaceFirst(TranslationManager::getText("UPGRADE_VIP_CHALLENGE_LIMIT"), "{count}",
                std::to_string(GameConstants::maxDisplayedChallengesVip)));
        UIUtils::autosizeAndCenter(description);
    }
    onClick(requirePart(popUp, "closeButton"), [this] { close(animation); });
}

} // namespace brimble
