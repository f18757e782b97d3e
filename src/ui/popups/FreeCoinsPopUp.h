#pragma once

// Invites the player to earn free coins, and leads to the shop's coins tab where they are earned.

#include "ui/popups/FeaturePopUp.h"

namespace brimble {

class FreeCoinsPopUp final : public FeaturePopUp {
public:
    static std::shared_ptr<FreeCoinsPopUp> create();
    const rt::ClassInfo& classInfo() const override;
    // The class record, declared before any instance exists so that the manager can tell it.
    static const rt::ClassInfo& classRecord();

    std::shared_ptr<rt::MovieClip> animation;
    std::shared_ptr<rt::MovieClip> popUp;

private:
    FreeCoinsPopUp() = default;
    void build() override;
};

} // namespace brimble
