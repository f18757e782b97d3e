#pragma once

// Tells the player what VIP status brings.

#include "ui/popups/FeaturePopUp.h"

namespace brimble {

class WhatsVipPopUp final : public FeaturePopUp {
public:
    static std::shared_ptr<WhatsVipPopUp> create();
    const rt::ClassInfo& classInfo() const override;
    // The class record, declared before any instance exists so that the manager can tell it.
    static const rt::ClassInfo& classRecord();

    std::shared_ptr<rt::MovieClip> animation;
    std::shared_ptr<rt::MovieClip> popUp;

private:
    WhatsVipPopUp() = default;
    void build() override;
};

} // namespace brimble
