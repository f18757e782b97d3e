#pragma once

// Thanks the player for the free playlist that pairing with Facebook earned, and points to the shop.

#include "ui/popups/FeaturePopUp.h"

namespace brimble {

class ShopFreePlaylistThanksPopUp final : public FeaturePopUp {
public:
    static std::shared_ptr<ShopFreePlaylistThanksPopUp> create();
    const rt::ClassInfo& classInfo() const override;
    // The class record, declared before any instance exists so that the manager can tell it.
    static const rt::ClassInfo& classRecord();

    std::shared_ptr<rt::MovieClip> popUp;
    std::shared_ptr<rt::MovieClip> animation;

private:
    ShopFreePlaylistThanksPopUp() = default;
    void build() override;
};

} // namespace brimble
