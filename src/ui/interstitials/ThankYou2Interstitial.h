#pragma once

#include "ui/interstitials/ThankYouInterstitialScreen.h"

namespace brimble {

class PvPStatus;

// After a challenge: the two players' pictures, a text naming the opponent and two VIP features,
// and a message box whose text goes to the opponent as a chat message.
class ThankYou2Interstitial final : public ThankYouInterstitialScreen {
public:
    static constexpr int MAX_CHARS = 100;

    explicit ThankYou2Interstitial(std::shared_ptr<Interstitial> interstitial);
    const rt::ClassInfo& classInfo() const override;
    static const rt::ClassInfo& classRecord();

    const std::shared_ptr<rt::MovieClip>& content() const { return _content; }
    // Test access to the handlers the art calls.
    void textChanged() { onTextInput(); }
    void clickSend() { onSend(); }

protected:
    void onAddedToStage() override;

private:
    void onTextInput();
    void onSend();
    void setSendEnabled(bool enabled);

    std::shared_ptr<PvPStatus> _pvp;
    std::shared_ptr<rt::MovieClip> _content;
};

} // namespace brimble
