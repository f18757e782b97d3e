#pragma once

// Lets the player pick one of the preset nudge messages for an opponent whose turn it is; the
// nudge goes out once the popup has closed.

#include "ui/popups/FeaturePopUp.h"

#include "runtime/values/Value.h"

#include <optional>
#include <vector>

namespace brimble {

class PresetMessage;

class NudgePopUp final : public FeaturePopUp {
public:
    static constexpr int SLOT_COUNT = 3;

    // The first SLOT_COUNT of `messages` fill the slots; a null message is left out.
    static std::shared_ptr<NudgePopUp> create(
        const std::string& opponentId, const std::vector<std::shared_ptr<PresetMessage>>& messages);
    const rt::ClassInfo& classInfo() const override;
    // The class record, declared before any instance exists so that the manager can tell it.
    static const rt::ClassInfo& classRecord();

    const std::string& opponentId() const { return _opponentId; }
    const std::vector<std::shared_ptr<PresetMessage>>& messages() const { return _messages; }
    // The slot tapped last, while the exit plays.
    std::optional<int> chosenSlot() const { return _chosen; }

    std::shared_ptr<rt::MovieClip> animation;
    std::shared_ptr<rt::MovieClip> popUp;

private:
    NudgePopUp(std::string opponentId, const std::vector<std::shared_ptr<PresetMessage>>& messages);
    void build() override;
    void onSlotClicked(const std::shared_ptr<rt::DisplayObject>& slot);
    void closeNudge();
    void sendChosenNudge();

    std::string _opponentId;
    std::vector<std::shared_ptr<PresetMessage>> _messages;
    std::optional<int> _chosen;
};

} // namespace brimble
