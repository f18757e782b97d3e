#pragma once

#include "ui/interstitials/InterstitialScreen.h"

#include <array>
#include <string>
#include <string_view>

namespace brimble {

// Asks for a rating of one to five stars: a high one opens the store's rating page, a middle one
// closes, a low one turns the screen into a feedback form whose text goes to the game server.
class RateAppCustomInterstitial final : public InterstitialScreen {
public:
    static constexpr std::string_view FEEBACK_INPUT_ID = "RateAppCustomInterstitial.content.feedbackPanel.feedback";
    static constexpr std::array<std::string_view, 5> STAR_COMMENT {
        "1_START_COMMENT", "2_START_COMMENT", "3_START_COMMENT", "4_START_COMMENT", "5_START_COMMENT"};

    explicit RateAppCustomInterstitial(std::shared_ptr<Interstitial> interstitial);
    const rt::ClassInfo& classInfo() const override;
    static const rt::ClassInfo& classRecord();

    int rate() const { return _rate; }
    const std::shared_ptr<rt::MovieClip>& content() const { return _content; }
    // Test access to the handlers the art's buttons call.
    void clickStar(int position);
    void clickRateApp() { onRateApp(); }
    void clickSendFeedback() { onSendFeedback(); }

protected:
    void onAddedToStage() override;
    void removedFromStage() override;
    void destroy() override;

private:
    void onClickStar(const std::shared_ptr<rt::DisplayObject>& star);
    void onRateApp();
    void setupFeedbackPanel();
    void onSendFeedback();
    static void showStars(const std::shared_ptr<rt::DisplayObject>& from, int rate);

    int _rate {0};
    std::shared_ptr<rt::MovieClip> _content;
    std::string _defaultFeedbackText;
};

} // namespace brimble
