#pragma once

#include "async/IDestroyable.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/interstitials/InterstitialHandBack.h"

namespace rt {
class MovieClip;
}

namespace brimble {

class Interstitial;

// The full-screen promotion of the companion messaging app: its animation on a blue field, the
// loading wheel until the animation ends, then a close button to the home screen.
class NatterlyInterstitial2 final : public AbstractScreen, public IDestroyable {
public:
    static std::shared_ptr<NatterlyInterstitial2> create(const std::shared_ptr<Interstitial>& interstitial);
    const rt::ClassInfo& classInfo() const override;
    static const rt::ClassInfo& classRecord();

    const std::shared_ptr<rt::MovieClip>& screen() const { return _screen; }
    const std::shared_ptr<rt::MovieClip>& loadingWheel() const { return _loadingWheel; }
    const std::shared_ptr<rt::MovieClip>& closeButton() const { return _closeButton; }
    void destroy() override;

    void initialize() override;
    void localize() override;
    void setupClickHandlers() override;

private:
    explicit NatterlyInterstitial2(std::shared_ptr<Interstitial> interstitial);
    void onClickActionButton();
    void onCloseClicked();
    void onceOn(const char* type, std::function<void()> handler);

    std::shared_ptr<rt::MovieClip> _screen;
    std::shared_ptr<rt::MovieClip> _loadingWheel;
    std::shared_ptr<rt::MovieClip> _closeButton;
    std::shared_ptr<Interstitial> _interstitial;
    InterstitialHandBack _handBack;
};

} // namespace brimble
