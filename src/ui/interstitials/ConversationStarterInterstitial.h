/*
 * The state is gathered in the constructor and displayed once the screen is on the stage.
 */
#pragma once

#include "ui/interstitials/InterstitialScreen.h"

#include <vector>

namespace brimble {

class PresetMessage;
class PvPStatus;

// After a challenge: three ready-made first messages to the opponent; one tap sends it and closes.
class ConversationStarterInterstitial final : public InterstitialScreen {
public:
    explicit ConversationStarterInterstitial(std::shared_ptr<Interstitial> interstitial);
    const rt::ClassInfo& classInfo() const override;
    static const rt::ClassInfo& classRecord();

    const std::shared_ptr<rt::MovieClip>& content() const { return _content; }
    const std::vector<std::shared_ptr<PresetMessage>>& starterMessages() const { return _starterMessages; }
    void clickSlot(int index) { onSlotClicked(index); }

protected:
    void onAddedToStage() override;

private:
    void setupSlot(const std::shared_ptr<rt::DisplayObject>& slot, int index, const std::string& message);
    void onSlotClicked(int index);

    // Null when there is no PvP controller or it has no active status to give.
    std::shared_ptr<PvPStatus> _pvpStatus;
    // Position i belongs to slot i; the list may be shorter than the slots and may hold null
    // entries.
    std::vector<std::shared_ptr<PresetMessage>> _starterMessages;
    // Null until onAddedToStage has built the panel.
    std::shared_ptr<rt::MovieClip> _content;
};

} // namespace brimble
