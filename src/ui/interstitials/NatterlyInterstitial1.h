#pragma once

#include "ui/interstitials/InterstitialScreen.h"

#include <string>

namespace brimble {

// Promotes the companion messaging app with one button, yellow or green by the parity of the
// player's id; also opened on its own from the profile's promotions.
class NatterlyInterstitial1 final : public InterstitialScreen {
public:
    explicit NatterlyInterstitial1(std::shared_ptr<Interstitial> interstitial);
    const rt::ClassInfo& classInfo() const override;
    static const rt::ClassInfo& classRecord();

    const std::shared_ptr<rt::MovieClip>& content() const { return _content; }
    const std::string& buttonColor() const { return _buttonColor; }
    void clickButton() { onButtonClick(); }

protected:
    void onAddedToStage() override;

private:
    void setUpButton();
    void onButtonClick();

    std::shared_ptr<rt::MovieClip> _content;
    std::string _buttonColor;
};

} // namespace brimble
