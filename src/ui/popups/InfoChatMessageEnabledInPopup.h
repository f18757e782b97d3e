#pragma once

// Explains that chat with an opponent opens after a number of games together, with the progress.

#include "ui/popups/FeaturePopUp.h"

namespace brimble {

class InfoChatMessageEnabledInPopup final : public FeaturePopUp {
public:
    static std::shared_ptr<InfoChatMessageEnabledInPopup> create(
        const std::string& opponentName, int remaining, int target);
    const rt::ClassInfo& classInfo() const override;
    // The class record, declared before any instance exists so that the manager can tell it.
    static const rt::ClassInfo& classRecord();

    // The progress meter's frame: 1 with nothing played, 100 once all is played (or nothing was
    // asked for); always within 1..100.
    static int meterFrame(int played, int required);

    std::shared_ptr<rt::MovieClip> animation;
    std::shared_ptr<rt::MovieClip> content;

private:
    InfoChatMessageEnabledInPopup(const std::string& opponentName, int remaining, int target);
    void build() override;
    void setupContent();

    std::string opponentName;
    int remainingMatches;
    int targetMatches;
};

} // namespace brimble
