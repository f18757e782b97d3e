#pragma once

#include "ui/interstitials/InterstitialScreen.h"

namespace rt {
class Timer;
}

namespace brimble {

// The send of a thank-you message: the sending tooltip while the chat controller works, then the
// outcome's tooltip, and the close a second later. A send whose outcome never comes counts as
// failed after SEND_TIME_OUT ms, so that the screen, deaf to touches meanwhile, is never stuck.
class ThankYouInterstitialScreen : public InterstitialScreen {
public:
    static constexpr double TOOLTIP_MESSAGE_POSITION_Y = 500;
    static constexpr double TOOLTIP_MESSAGE_DELAY = 1000;
    static constexpr double SEND_TIME_OUT = 35000;

    ~ThankYouInterstitialScreen() override;
    const rt::ClassInfo& classInfo() const override;
    static const rt::ClassInfo& classRecord();

    void showSendingMessage();
    // The outcome of the send; only the first of them, and only while sending, counts.
    void showSendMessageSuccess();
    void showSendMessageError();
    bool isSending() const { return _sending; }

protected:
    explicit ThankYouInterstitialScreen(std::shared_ptr<Interstitial> interstitial);
    void removedFromStage() override;

private:
    void showOutcome(const std::shared_ptr<rt::Sprite>& tooltip);
    void addTooltip(const std::shared_ptr<rt::Sprite>& tooltip);
    void onMessageConfirmation();
    void stopTimers();

    std::shared_ptr<rt::Timer> _timer;
    std::shared_ptr<rt::Timer> _sendTimeOut;
    bool _sending {false};
    bool _outcomeShown {false};
};

} // namespace brimble
