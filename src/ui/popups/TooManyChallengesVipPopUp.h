#pragma once

// Tells a VIP player at the challenge limit about it.

#include "ui/popups/FeaturePopUp.h"

namespace brimble {

class TooManyChallengesVipPopUp final : public FeaturePopUp {
public:
    static std::shared_ptr<TooManyChallengesVipPopUp> create();
    const rt::ClassInfo& classInfo() const override;
    // The class record, declared before any instance exists so that the manager can tell it.
    static const rt::ClassInfo& classRecord();

    std::shared_ptr<rt::MovieClip> animation;
    std::shared_ptr<rt::MovieClip> popUp;

private:
    TooManyChallengesVipPopUp() = default;
    void build() override;
};

} // namespace brimble
