#pragma once

// The one-time reward screens after the fourth or fifth mastery star of a playlist. Both share one
// behaviour (StarRewardInterstitial) and differ in the values of their Details.

#include "ui/interstitials/InterstitialScreen.h"

#include <string>

namespace brimble {

class StarRewardInterstitial : public InterstitialScreen {
public:
    struct Details {
        int stars;
        const char* symbol;
        const char* titleKey;
        const char* vipClip;
        const char* offerType;
    };

    const std::shared_ptr<rt::MovieClip>& content() const { return _content; }
    const std::shared_ptr<rt::MovieClip>& background() const { return _background; }
    const rt::Value& playlist() const { return _playlist; }
    void clickRedeem() { onRedeem(); }

    // The duration text without its first number and the blank after it ("1 week" gives "week").
    static std::string withoutLeadingCount(const std::string& text);
    // The address of the played playlist's cover: a path below the covers' folder, or the whole
    // address the quiz record carries, as it stands.
    static std::string playlistImageAddress(const std::string& picUrl);

protected:
    StarRewardInterstitial(std::shared_ptr<Interstitial> interstitial, Details details);
    void onAddedToStage() override;
    void removedFromStage() override;

    virtual std::string vipText() const = 0;
    // What the timeline's "secondButtonCreated" fills on this screen.
    virtual void onSecondButtonCreated() = 0;
    virtual void onRedeemed() { }

    void armCloseButton();

private:
    void showPlaylistImage();
    void onTitleCreated();
    void onButtonCreated();
    void onProfilePictureCreated();
    void onRedeem();

    Details _details;
    std::shared_ptr<rt::MovieClip> _content;
    std::shared_ptr<rt::MovieClip> _background;
    rt::Value _playlist {rt::Value::null()};
};

class FourStarRewardInterstitial final : public StarRewardInterstitial {
public:
    explicit FourStarRewardInterstitial(std::shared_ptr<Interstitial> interstitial);
    const rt::ClassInfo& classInfo() const override;
    static const rt::ClassInfo& classRecord();

protected:
    std::string vipText() const override;
    void onSecondButtonCreated() override;
    void onRedeemed() override { trackAction(); }
};

class FiveStarRewardInterstitial final : public StarRewardInterstitial {
public:
    explicit FiveStarRewardInterstitial(std::shared_ptr<Interstitial> interstitial);
    const rt::ClassInfo& classInfo() const override;
    static const rt::ClassInfo& classRecord();
    void clickSecondButton() { onSecondButtonClick(); }

protected:
    void onAddedToStage() override;
    std::string vipText() const override;
    void onSecondButtonCreated() override;

private:
    void onSecondButtonClick();
};

} // namespace brimble
