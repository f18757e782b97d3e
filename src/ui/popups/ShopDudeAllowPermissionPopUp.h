#pragma once

// Asks for the Facebook permission that the free playlist needs.

#include "ui/popups/FeaturePopUp.h"

namespace brimble {

class ShopDudeAllowPermissionPopUp final : public FeaturePopUp {
public:
    static std::shared_ptr<ShopDudeAllowPermissionPopUp> create();
    const rt::ClassInfo& classInfo() const override;
    // The class record, declared before any instance exists so that the manager can tell it.
    static const rt::ClassInfo& classRecord();

    std::shared_ptr<rt::MovieClip> animation;
    std::shared_ptr<rt::MovieClip> popUp;

private:
    ShopDudeAllowPermissionPopUp() = default;
    void build() override;
};

} // namespace brimble
