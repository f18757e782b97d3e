#pragma once

// Tells a player at the challenge limit about it, and that VIP status raises the limit.

#include "ui/popups/FeaturePopUp.h"

namespace brimble {

class TooManyChallengesPopUp final : public FeaturePopUp {
public:
    static std::shared_ptr<TooManyChallengesPopUp> create();
    const rt::ClassInfo& classInfo() const override;
    // The class record, declared before any instance exists so that the manager can tell it.
    static const rt::ClassInfo& classRecord();

    std::shared_ptr<rt::MovieClip> animation;
    std::shared_ptr<rt::MovieClip> popUp;

private:
    TooManyChallengesPopUp() = default;
    void build() override;
};

} // namespace brimble
