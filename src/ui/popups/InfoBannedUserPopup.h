#pragma once

// Tells a player whose chat was disabled that it can be restored, with a way to contact support.

#include "ui/popups/FeaturePopUp.h"

namespace brimble {

class InfoBannedUserPopup final : public FeaturePopUp {
public:
    static std::shared_ptr<InfoBannedUserPopup> create();
    const rt::ClassInfo& classInfo() const override;
    // The class record, declared before any instance exists so that the manager can tell it.
    static const rt::ClassInfo& classRecord();

    std::shared_ptr<rt::MovieClip> infoBannedUser;
    std::shared_ptr<rt::MovieClip> infoBannedUserAnimation;

private:
    InfoBannedUserPopup() = default;
    void build() override;
    void setupContent();
    void onContact();
};

} // namespace brimble
