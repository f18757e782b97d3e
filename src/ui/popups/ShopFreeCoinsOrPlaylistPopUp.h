#pragma once

// Offers free coins for validating the e-mail address, or a free playlist for signing in with
// Facebook.

#include "ui/popups/FeaturePopUp.h"

namespace brimble {

class ShopFreeCoinsOrPlaylistPopUp final : public FeaturePopUp {
public:
    static std::shared_ptr<ShopFreeCoinsOrPlaylistPopUp> create();
    const rt::ClassInfo& classInfo() const override;
    // The class record, declared before any instance exists so that the manager can tell it.
    static const rt::ClassInfo& classRecord();

    std::shared_ptr<rt::MovieClip> animation;
    std::shared_ptr<rt::MovieClip> popUp;

private:
    ShopFreeCoinsOrPlaylistPopUp() = default;
    void build() override;
};

} // namespace brimble
