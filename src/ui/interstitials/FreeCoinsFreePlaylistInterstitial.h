#pragma once

#include "ui/interstitials/InterstitialScreen.h"

namespace brimble {

// Asks a player linked neither to the social network nor to a validated e-mail address to link the
// account: free coins for validating the address, a free playlist for signing in.
class FreeCoinsFreePlaylistInterstitial final : public InterstitialScreen {
public:
    explicit FreeCoinsFreePlaylistInterstitial(std::shared_ptr<Interstitial> interstitial);
    const rt::ClassInfo& classInfo() const override;
    static const rt::ClassInfo& classRecord();

    const std::shared_ptr<rt::MovieClip>& content() const { return _content; }
    void clickValidate() { onActionValidate(); }
    void clickFacebook() { onActionFacebook(); }

protected:
    void onAddedToStage() override;

private:
    void setupContent();
    void onActionValidate();
    void onActionFacebook();
    void facebookCallback();
    void onFreePlaylistAnswer(bool given);

    std::shared_ptr<rt::MovieClip> _content;
};

} // namespace brimble
