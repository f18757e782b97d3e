/*
 * Builds the popup's slots from the preset messages and turns a tap into at most one nudge. A tap
 * stores the slot's index in `_chosen` and starts the exit; the close callback reads `_chosen` and
 * hands the matching message to the chat controller. The close button takes the same path with
 * `_chosen` cleared, so nothing goes out.
 */
#include "ui/popups/NudgePopUp.h"

#include "core/seams/ScreenDeclaration.h"
#include "logic/controller/ChatController.h"
#include "logic/vo/PresetMessage.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"
#include "ui/UIUtils.h"

namespace brimble {

namespace {

constexpr std::string_view SLOT_PREFIX = "slot";

// The slot's index from its instance name ("slot0" to "slot2"), or none for another name.
std::optional<int> slotIndex(std::string_view name)
{
    if (name.size() != SLOT_PREFIX.size() + 1 || name.substr(0, SLOT_PREFIX.size()) != SLOT_PREFIX)
        return std::nullopt;
    // "slot2" gives 2; "slot3" gives 3 and "slotA" gives 17, both rejected by the range check
    // below.
    const int digit = name.back() - '0';
    if (digit < 0 || digit >= NudgePopUp::SLOT_COUNT)
        return std::nullopt;
    return digit;
}

} // namespace

std::shared_ptr<NudgePopUp> NudgePopUp::create(
    const std::string& opponentId, const std::vector<std::shared_ptr<PresetMessage>>& messages)
{
    return std::shared_ptr<NudgePopUp>(new NudgePopUp(opponentId, messages));
}

const rt::ClassInfo& NudgePopUp::classRecord()
{
    static const rt::ClassInfo& info = declareScreenClass("ui.popups::NudgePopUp", &FeaturePopUp::classRecord());
    return info;
}

const rt::ClassInfo& NudgePopUp::classInfo() const
{
    return classRecord();
}

NudgePopUp::NudgePopUp(std::string opponentId, const std::vector<std::shared_ptr<PresetMessage>>& messages)
    : _opponentId(std::move(opponentId))
{
    // Dropping nulls closes the gaps: {A, null, B} puts A in slot 0 and B in slot 1, and slot 2
    // hides. Slot numbers therefore index `_messages`, not the caller's list.
    for (const auto& message : messages)
        if (message)
            _messages.push_back(message);
}

void NudgePopUp::build()
{
    animation = wrap("PopUpAnimation", "PopUpNudge", popUp);
    place(*animation);
    setText(requirePart<rt::TextField>(popUp, "title"), "NUDGE_POPUP_TITLE");
    setText(requirePart<rt::TextField>(popUp, "description"), "NUDGE_POPUP_DESCRIPTION");
    for (int i = 0; i < SLOT_COUNT; ++i) {
        auto slot = requirePart(popUp, std::string(SLOT_PREFIX) + std::to_string(i));
        // Fewer messages than slots leaves the rest empty: a tap there would send nothing.
        if (static_cast<std::size_t>(i) >= _messages.size()) {
            slot->setVisible(false);
            continue;
        }
        auto caption = requirePart<rt::TextField>(slot, "textfield");
        setFormatted(caption, _messages[static_cast<std::size_t>(i)]->getMessage());
        UIUtils::verticalCenterTextfield(caption);
        if (auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(slot))
            container->setMouseChildren(false);
        // Held weakly, so that the handler does not itself keep the slot alive.
        std::weak_ptr<rt::DisplayObject> weakSlot = slot;
        onClick(slot, [this, weakSlot] {
            if (auto tapped = weakSlot.lock())
                onSlotClicked(tapped);
        });
    }
    onClick(requirePart(popUp, "closeButton"), [this] {
        // The close callback reads the choice only when it runs, so clearing it here also
        // withdraws an earlier tap.
        _chosen.reset();
        closeNudge();
    });
}

void NudgePopUp::onSlotClicked(const std::shared_ptr<rt::DisplayObject>& slot)
{
    auto index = slotIndex(slot->name());
    if (!index || static_cast<std::size_t>(*index) >= _messages.size())
        return;
    _chosen = index;
    closeNudge();
}

void NudgePopUp::closeNudge()
{
    FeaturePopUp::close(animation, [this] { sendChosenNudge(); });
}

void NudgePopUp::sendChosenNudge()
{
    if (!_chosen)
        return;
    // The index needs no second check: `onSlotClicked` tested it, and `_messages` does not change
    // after construction.
    if (ChatController* chat = ChatController::instance())
        chat->sendNudge(_opponentId, _messages[static_cast<std::size_t>(*_chosen)]);
}

} // namespace brimble
