/*
 * Shows how many games are still to be played before chat opens, as a sentence, as a
 * "played/target" count and as a meter. The constructor keeps the three inputs, build() creates
 * the clips and then setupContent() turns the inputs into text and a meter position. Only the
 * remaining and target counts come in, so the played count is derived from them.
 */
#include "ui/popups/InfoChatMessageEnabledInPopup.h"

#include "core/seams/ScreenDeclaration.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"
#include "ui/UIUtils.h"

#include <algorithm>

namespace brimble {

std::shared_ptr<InfoChatMessageEnabledInPopup> InfoChatMessageEnabledInPopup::create(
    const std::string& opponentName, int remaining, int target)
{
    return std::shared_ptr<InfoChatMessageEnabledInPopup>(
        new InfoChatMessageEnabledInPopup(opponentName, remaining, target));
}

const rt::ClassInfo& InfoChatMessageEnabledInPopup::classRecord()
{
    static const rt::ClassInfo& info
        = declareScreenClass("ui.popups::InfoChatMessageEnabledInPopup", &FeaturePopUp::classRecord());
    return info;
}

const rt::ClassInfo& InfoChatMessageEnabledInPopup::classInfo() const
{
    return classRecord();
}

InfoChatMessageEnabledInPopup::InfoChatMessageEnabledInPopup(const std::string& name, int remaining, int target)
    : opponentName(name)
    , remainingMatches(remaining)
    , targetMatches(target)
{
}

int InfoChatMessageEnabledInPopup::meterFrame(int played, int required)
{
    // Nothing asked for leaves nothing to play: the meter is full rather than undefined.
    if (required <= 0)
        return 100;
    // The clamp keeps the frame valid even when the counts disagree: with 12 remaining of 10,
    // played is -2, and the result still cannot fall below 1.
    return std::clamp(UIUtils::getTargetFrame(played, required, 100), 1, 100);
}

void InfoChatMessageEnabledInPopup::build()
{
    animation = createSymbol("ChatMessageEnabledInAnimation");
    content = requirePart<rt::MovieClip>(animation, "content");
    place(*animation);
    addChild(animation);
    animation->gotoAndPlay(2);
    // The outer clip is the one handed to close(), not the content clip that holds the button.
    onClick(requirePart(content, "closeButton"), [this] { close(animation); });
    setupContent();
}

void InfoChatMessageEnabledInPopup::setupContent()
{
    setText(requirePart<rt::TextField>(content, "title"), "CHAT_INFO_POPUP_TITLE");
    std::string description = TranslationManager::getText("CHAT_INFO_POPUP_DESCRIPTION");
    description = replaceFirst(description, "{player}", opponentName);
    description = replaceFirst(description, "{nb}", std::to_string(remainingMatches));
    setFormatted(requirePart<rt::TextField>(content, "description"), description);
    // With 3 remaining of 10, played is 7, both state fields read "7/10" and the meter is asked
    // for the frame of 7 out of 10. A target of 0 with 0 remaining reads "0/0" and shows the full
    // meter.
    int played = targetMatches - remainingMatches;
    std::string state = std::to_string(played) + "/" + std::to_string(targetMatches);
    requirePart<rt::TextField>(content, "stateText")->setText(state);
    requirePart<rt::TextField>(content, "underStateText")->setText(state);
    // The content clip's own timeline is the meter, so it is stopped on the computed frame and
    // must not be left playing.
    if (content)
        content->gotoAndStop(meterFrame(played, targetMatches));
}

} // namespace brimble
