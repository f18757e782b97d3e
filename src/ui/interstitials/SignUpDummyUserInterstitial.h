#pragma once

#include "ui/interstitials/InterstitialScreen.h"

namespace brimble {

// Invites a player on a temporary account to create a real one; the button leads into sign-up.
class SignUpDummyUserInterstitial final : public InterstitialScreen {
public:
    explicit SignUpDummyUserInterstitial(std::shared_ptr<Interstitial> interstitial);
    const rt::ClassInfo& classInfo() const override;
    static const rt::ClassInfo& classRecord();

    const std::shared_ptr<rt::MovieClip>& content() const { return _content; }
    void clickButton() { onButtonClick(); }

protected:
    void onAddedToStage() override;
    void removedFromStage() override;

private:
    void setup();
    void onBubbleCreated();
    void onButtonClick();

    std::shared_ptr<rt::MovieClip> _content;
};

} // namespace brimble
