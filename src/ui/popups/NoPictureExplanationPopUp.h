#pragma once

// Explains why players on the best-matches screen are shown without pictures.

#include "ui/popups/FeaturePopUp.h"

namespace brimble {

class NoPictureExplanationPopUp final : public FeaturePopUp {
public:
    static std::shared_ptr<NoPictureExplanationPopUp> create();
    const rt::ClassInfo& classInfo() const override;
    // The class record, declared before any instance exists so that the manager can tell it.
    static const rt::ClassInfo& classRecord();

    std::shared_ptr<rt::MovieClip> animation;
    std::shared_ptr<rt::MovieClip> popUp;

private:
    NoPictureExplanationPopUp() = default;
    void build() override;
};

} // namespace brimble
