#pragma once

// The small prompt screens between games: each shows one layout symbol with a title, a text and a
// button whose action the class gives. They share one set-up, told once in PromptInterstitial.

#include "ui/interstitials/InterstitialScreen.h"

#include <string>
#include <vector>

namespace rt {
class Timer;
}

namespace brimble {

class PromptInterstitial : public InterstitialScreen {
public:
    // How a text is fitted: the translation's resizing and centring, or neither, then cut to a
    // number of lines; or resized but not centred.
    enum class Fit { Default, Lines1, Lines2, ResizeOnly };
    struct Text {
        const char* path;
        const char* key;
        Fit fit {Fit::Default};
    };
    struct Layout {
        const char* symbol;
        std::vector<Text> texts;
        const char* button;
        bool reportDisplay {false};
    };

    const std::shared_ptr<rt::MovieClip>& content() const { return _content; }
    void clickAction() { onAction(); }

    // Settings of the deployment: the game's store entries. Its social accounts have one
    // definition each: InterstitialManager::twitterAccount and GameConstants::FB_PAGE_ID.
    static inline std::string appStoreId {"1000000010"};
    static inline std::string androidAppId {"air.com.corvane.games.Brimble"};
    static inline std::string premiumAppStoreId {"1000000011"};
    static inline std::string premiumAndroidAppId {"air.com.corvane.games.BrimblePremium"};
    // Opens the store's rating page of this edition.
    static void redirectToRating();

protected:
    PromptInterstitial(std::shared_ptr<Interstitial> interstitial, Layout layout);
    void onAddedToStage() override;
    // The button's action: the class's steps, then the tracking of the action.
    virtual void action() = 0;

private:
    void onAction();

    Layout _layout;
    std::shared_ptr<rt::MovieClip> _content;
};

#define BRIMBLE_PROMPT_INTERSTITIAL(Name)                                                                              \
    class Name final : public PromptInterstitial {                                                                     \
    public:                                                                                                            \
        explicit Name(std::shared_ptr<Interstitial> interstitial);                                                     \
        const rt::ClassInfo& classInfo() const override;                                                               \
        static const rt::ClassInfo& classRecord();                                                                     \
                                                                                                                       \
    protected:                                                                                                         \
        void action() override;                                                                                        \
    };

BRIMBLE_PROMPT_INTERSTITIAL(FollowUsInterstitial)
BRIMBLE_PROMPT_INTERSTITIAL(RateAppInterstitial)
BRIMBLE_PROMPT_INTERSTITIAL(BuyPowerUpInterstitial)
BRIMBLE_PROMPT_INTERSTITIAL(TipRemoveTwoInterstitial)
BRIMBLE_PROMPT_INTERSTITIAL(LikeUsInterstitial)
BRIMBLE_PROMPT_INTERSTITIAL(TipShuffleInterstitial)
BRIMBLE_PROMPT_INTERSTITIAL(ConnectFacebookInterstitial)
BRIMBLE_PROMPT_INTERSTITIAL(InviteFriendInterstitial)

#undef BRIMBLE_PROMPT_INTERSTITIAL

// The Twitter prompt also shows, and sends, the share message; its text is clickable too.
class TwitterInterstitial final : public PromptInterstitial {
public:
    explicit TwitterInterstitial(std::shared_ptr<Interstitial> interstitial);
    const rt::ClassInfo& classInfo() const override;
    static const rt::ClassInfo& classRecord();
    const std::string& message() const { return _message; }

protected:
    void onAddedToStage() override;
    void action() override;

private:
    std::string _message;
};

// The placeholder behind a paid full-screen ad: the backdrop, a tap anywhere or the ad's end hands
// back, and a close button after REQUEST_TIME_OUT ms in case the ad never comes.
class AdInterstitial final : public InterstitialScreen {
public:
    static constexpr int REQUEST_TIME_OUT = 5000;

    explicit AdInterstitial(std::shared_ptr<Interstitial> interstitial);
    ~AdInterstitial() override;
    const rt::ClassInfo& classInfo() const override;
    static const rt::ClassInfo& classRecord();

protected:
    void onAddedToStage() override;
    void removedFromStage() override;

private:
    void closePlaceholder();
    void stopTimer();

    std::shared_ptr<rt::Timer> _timer;
};

} // namespace brimble
