/*
 * Asks for a star rating and sends the player on by the answer: four or five stars to the store,
 * three to a plain close, fewer to a feedback panel in the same art. A star click stores the rate
 * and brings up the button that acts on it. The feedback goes through a native input, found by its
 * id and not held here, and is sent to the server with the rate. That input is disposed of after
 * the feedback button, on leaving the stage and in destroy.
 */
#include "ui/interstitials/RateAppCustomInterstitial.h"

#include "core/seams/IGame.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/ServerCallManager.h"
#include "logic/interstitials/InterstitialManager.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "ui/NativeText.h"
#include "ui/interstitials/PromptInterstitials.h"
#include "ui/popups/FeaturePopUp.h"

namespace brimble {

const rt::ClassInfo& RateAppCustomInterstitial::classRecord()
{
    static const rt::ClassInfo& info = declareScreen("RateAppCustomInterstitial",
        [](const std::shared_ptr<Interstitial>& entry) { return make<RateAppCustomInterstitial>(entry); });
    return info;
}
const rt::ClassInfo& RateAppCustomInterstitial::classInfo() const
{
    return classRecord();
}

// As in RateAppInterstitial, the asking is counted at construction, before the screen is on stage.
RateAppCustomInterstitial::RateAppCustomInterstitial(std::shared_ptr<Interstitial> interstitial)
    : InterstitialScreen(std::move(interstitial))
{
    if (InterstitialManager* manager = InterstitialManager::instance())
        manager->onAskRateApp();
}

void RateAppCustomInterstitial::onAddedToStage()
{
    InterstitialScreen::onAddedToStage();
    _content = addCentred("InterstitialRateUsCustom");
    FeaturePopUp::setText(requirePart<rt::TextField>(_content, "title"), "RATE_APP_INTERSTITIAL_TITLE");
    FeaturePopUp::setText(
        requirePart<rt::TextField>(_content, "description"), "RATE_APP_CUSTOM_INTERSTITIAL_DESCRIPTION");
    // The disabled and the live button get the same label, so swapping them on a star click does
    // not change the wording.
    FeaturePopUp::setText(
        requirePart<rt::TextField>(_content, "buttonDisabled.textfield"), "RATE_APP_INTERSTITIAL_BUTTON");
    FeaturePopUp::setText(requirePart<rt::TextField>(_content, "button.textfield"), "RATE_APP_INTERSTITIAL_BUTTON");
    onClick(requirePart(_content, "button"), [this] { onRateApp(); });
    for (int i = 1; i <= 5; ++i) {
        auto star = requirePart(_content, "star" + std::to_string(i));
        // The star carries its own number, which onClickStar reads back, so one handler serves all
        // five.
        star->setMember("position", rt::Value(i));
        // A strong pointer in the star's own click handler would keep the star alive through
        // itself.
        std::weak_ptr<rt::DisplayObject> weakStar = star;
        onClick(star, [this, weakStar] {
            if (auto s = weakStar.lock())
                onClickStar(s);
        });
    }
}

// Takes the same path as a tap. The position must be 1 to 5, matching the part names star1 to
// star5.
void RateAppCustomInterstitial::clickStar(int position)
{
    onClickStar(requirePart(_content, "star" + std::to_string(position)));
}

// Serves both the first page and the feedback panel, which has its own five stars. A rate of 3
// puts star1 to star3 on "full" and the last two on "empty".
void RateAppCustomInterstitial::showStars(const std::shared_ptr<rt::DisplayObject>& from, int rate)
{
    for (int i = 1; i <= 5; ++i)
        requirePart<rt::MovieClip>(from, "star" + std::to_string(i))->gotoAndStop(i <= rate ? "full" : "empty");
}

void RateAppCustomInterstitial::onClickStar(const std::shared_ptr<rt::DisplayObject>& star)
{
    _rate = rt::toInt32(star->getMember("position").toNumber());
    // The comments are indexed from zero: a rate of 4 reads entry 3.
    if (_rate >= 1 && _rate <= 5)
        FeaturePopUp::setText(
            requirePart<rt::TextField>(_content, "description"), STAR_COMMENT[static_cast<std::size_t>(_rate - 1)]);
    showStars(_content, _rate);
    requirePart(_content, "buttonDisabled")->setVisible(false);
    auto button = requirePart(_content, "button");
    button->setVisible(true);
    button->setAlpha(1);
}

void RateAppCustomInterstitial::onRateApp()
{
    playClick();
    // A rate of 5 goes to the store, 3 just closes, and 2 opens the feedback panel. The manager
    // call and the tracking below follow in all three cases.
    if (_rate >= 4) {
        PromptInterstitial::redirectToRating();
        closeInterstitial(false);
    } else if (_rate == 3) {
        closeInterstitial(false);
    } else {
        // The playhead must move first, because setupFeedbackPanel looks for the panel at once.
        _content->gotoAndPlay("transition");
        setupFeedbackPanel();
    }
    if (InterstitialManager* manager = InterstitialManager::instance())
        manager->onRateApp();
    trackAction(rt::Value::object({{"rate", _rate}}));
}

void RateAppCustomInterstitial::setupFeedbackPanel()
{
    // The transition that has just started brings the feedback panel, which stays to its end.
    auto panel = requirePart(_content, "feedbackPanel");
    FeaturePopUp::setText(requirePart<rt::TextField>(panel, "title"), "RATE_APP_FEEDBACK_INTERSTITIAL_TITLE");
    FeaturePopUp::setText(
        requirePart<rt::TextField>(panel, "description"), "RATE_APP_FEEDBACK_INTERSTITIAL_DESCRIPTION");
    FeaturePopUp::setText(requirePart<rt::TextField>(panel, "button.textfield"), "OK_BTN");
    onClick(requirePart(panel, "button"), [this] { onSendFeedback(); });
    // Kept so that onSendFeedback can tell the untouched prompt text from a typed answer.
    _defaultFeedbackText = TranslationManager::getText("RATE_APP_FEEDBACK_INTERSTITIAL_TEXT");
    auto text = requirePart<rt::TextField>(panel, "feedback.text");
    FontManager::setFormatedText(text, _defaultFeedbackText);
    requirePart(panel, "feedback")->setMember("removeTextOnFocus", rt::Value(true));
    // Registered under the id by which onSendFeedback and the dispose calls find it.
    NativeText::replaceInstance(text, std::string(FEEBACK_INPUT_ID), nullptr,
        rt::Value::object({{"softKeyboardType", "default"}, {"returnKeyLabel", "done"}}), std::nullopt, 1, false);
    showStars(panel, _rate);
}

void RateAppCustomInterstitial::onSendFeedback()
{
    auto input = NativeText::getById(FEEBACK_INPUT_ID);
    // Copied out, since the input is disposed of at the end.
    const std::string text = input ? input->text() : std::string();
    // No input, no text or the unchanged prompt text means there is nothing to send, so the screen
    // just closes.
    if (!input || text.empty() || text == _defaultFeedbackText) {
        onClose();
    } else {
        if (IGame* game = IGame::instance())
            if (const auto& server = game->serverCallManager())
                server->sendRateFeedback(game->getUserId(), text, _rate);
        auto panel = part<rt::MovieClip>(
            _content, "feedbackPanel", "the panel stands on the frames of the feedback transition only");
        // The thanks field exists on this frame only, so the jump comes before the text is set.
        // The screen then stays open to show it.
        if (panel)
            panel->gotoAndStop("thanks");
        FeaturePopUp::setText(part<rt::TextField>(panel, "thanks", "the thanks are on the panel's thanks frame only"),
            "RATE_APP_FEEDBACK_INTERSTITIAL_THANKS");
        playClick();
    }
    NativeText::dispose(FEEBACK_INPUT_ID);
}

// The native input lies over the stage, outside this screen: left behind, the next screen would
// show it and take its typing.
void RateAppCustomInterstitial::removedFromStage()
{
    NativeText::dispose(FEEBACK_INPUT_ID);
}

// Disposes here too, for a screen destroyed while still on stage.
void RateAppCustomInterstitial::destroy()
{
    NativeText::dispose(FEEBACK_INPUT_ID);
    InterstitialScreen::destroy();
}

} // namespace brimble
