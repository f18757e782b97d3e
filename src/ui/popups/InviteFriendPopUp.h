#pragma once

// Offers the ways to invite friends the device can serve: Facebook, a tweet, e-mail, a text
// message, stacked under the header.

#include "ui/popups/FeaturePopUp.h"

#include <vector>

namespace brimble {

class InviteFriendPopUp final : public FeaturePopUp {
public:
    static constexpr double BUTTON_STEP = 94;

    static std::shared_ptr<InviteFriendPopUp> create();
    const rt::ClassInfo& classInfo() const override;
    // The class record, declared before any instance exists so that the manager can tell it.
    static const rt::ClassInfo& classRecord();

    const std::shared_ptr<rt::MovieClip>& animation() const { return _animation; }
    const std::shared_ptr<rt::MovieClip>& popup() const { return _popup; }

    // Stacks the shown option buttons under the sheet's header, fits its background to them and
    // lifts the placed sheet so that it stands on the bottom edge.
    static void stackOptions(rt::MovieClip& animation, const std::shared_ptr<rt::MovieClip>& popup,
        const std::vector<std::shared_ptr<rt::DisplayObject>>& buttons);

private:
    InviteFriendPopUp() = default;
    void build() override;
    void setupButtons();
    void onFacebook();
    void onTweet();
    void onEmail();
    void onText();
    void closeOptions();

    std::shared_ptr<rt::MovieClip> _animation;
    std::shared_ptr<rt::MovieClip> _popup;
};

} // namespace brimble
