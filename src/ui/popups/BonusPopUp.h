#pragma once

// Announces a bonus of coins or power-ups that the server granted.

#include "ui/popups/FeaturePopUp.h"

namespace brimble {

class BonusPopUp final : public FeaturePopUp {
public:
    static std::shared_ptr<BonusPopUp> create(const std::string& type, int amount);
    const rt::ClassInfo& classInfo() const override;
    // The class record, declared before any instance exists so that the manager can tell it.
    static const rt::ClassInfo& classRecord();

    std::shared_ptr<rt::MovieClip> bonusPopUp;
    std::shared_ptr<rt::MovieClip> bonusPopUpAnimation;

private:
    BonusPopUp(const std::string& type, int amount);
    void build() override;
    void setupContent();

    int bonusAmount;
    std::string bonusType;
};

} // namespace brimble
