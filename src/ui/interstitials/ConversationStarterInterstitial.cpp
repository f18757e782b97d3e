/*
 * Offers ready-made messages in three slots and sends the chosen one to the opponent of the active
 * game. The constructor takes the game status and the messages from their controllers, and
 * onAddedToStage builds the panel from them. The slot number is also the index into
 * _starterMessages, which ties setupSlot to onSlotClicked. Either controller may be absent, so the
 * status can be null and the list empty.
 */
#include "ui/interstitials/ConversationStarterInterstitial.h"

#include "core/log/Logger.h"
#include "core/translations/FontManager.h"
#include "logic/controller/ChatController.h"
#include "logic/controller/PvPController.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/vo/PresetMessage.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Capabilities.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"
#include "ui/popups/FeaturePopUp.h"

namespace brimble {

const rt::ClassInfo& ConversationStarterInterstitial::classRecord()
{
    static const rt::ClassInfo& info = declareScreen("ConversationStarterInterstitial",
        [](const std::shared_ptr<Interstitial>& entry) { return make<ConversationStarterInterstitial>(entry); });
    return info;
}
const rt::ClassInfo& ConversationStarterInterstitial::classInfo() const
{
    return classRecord();
}

ConversationStarterInterstitial::ConversationStarterInterstitial(std::shared_ptr<Interstitial> interstitial)
    : InterstitialScreen(std::move(interstitial))
{
    if (PvPController* pvp = PvPController::instance())
        _pvpStatus = pvp->getActivePvpStatus();
    if (ChatController* chat = ChatController::instance()) {
        // The list is copied into the member before the controller is asked to update its
        // messages, so the slot indexes keep referring to the list taken here.
        _starterMessages = chat->getConversationStarterMessages();
        chat->updateConversationStarterMessages();
    }
}

void ConversationStarterInterstitial::onAddedToStage()
{
    InterstitialScreen::onAddedToStage();
    _content = addCentred("CSInterstitial");
    // The picture is loaded only when there is a status and it has a Facebook id. The callback
    // captures nothing of the screen and works on the container it is handed, so a late picture
    // does not reach into a destroyed screen.
    if (_pvpStatus && _pvpStatus->getOpponentFacebookId())
        PictureManager::loadOtherUserPicture(
            *_pvpStatus->getOpponentFacebookId(), {},
            [](const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container) {
                if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(container))
                    clip->addChild(rt::Bitmap::create(data, "auto", false));
            },
            requirePart(_content, "picture"), false);
    FeaturePopUp::setText(requirePart<rt::TextField>(_content, "title"), "CS_TITLE");
    FeaturePopUp::setText(requirePart<rt::TextField>(_content, "description"), "CS_DESC");
    // With two messages, slots 0 and 1 are filled and slot 2 is logged and hidden. A null entry
    // hides its slot in the same way, without shifting the later messages.
    for (int i = 0; i < 3; ++i) {
        auto slot = requirePart(_content, "slot" + std::to_string(i));
        // The configuration may hold fewer messages than slots: an empty slot would send nothing.
        if (static_cast<std::size_t>(i) < _starterMessages.size() && _starterMessages[static_cast<std::size_t>(i)])
            setupSlot(slot, i, _starterMessages[static_cast<std::size_t>(i)]->getMessage());
        else {
            Logger::warn("ConversationStarterInterstitial", "no starter message for slot " + std::to_string(i));
            slot->setVisible(false);
        }
    }
    displayTheCloseButton();
    const std::string lang = rt::Capabilities::localeId();
    // Each message that is not null gets its own view event; one without an id is logged with
    // null.
    for (const auto& message : _starterMessages)
        if (message)
            logEvent("Conversation Starter View",
                rt::Value::object({{"message", message->getId() ? rt::Value(*message->getId()) : rt::Value::null()},
                    {"lang", lang}}));
}

void ConversationStarterInterstitial::setupSlot(
    const std::shared_ptr<rt::DisplayObject>& slot, int index, const std::string& message)
{
    auto field = requirePart<rt::TextField>(slot, "textfield");
    FontManager::setFormatedText(field, message);
    // Centring depends on the height of the text, so it has to follow setting the text.
    UIUtils::verticalCenterTextfield(field);
    onClick(slot, [this, index] { onSlotClicked(index); });
    // With mouse children off, a tap on the text inside counts as a tap on the slot itself.
    if (auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(slot))
        container->setMouseChildren(false);
}

void ConversationStarterInterstitial::onSlotClicked(int index)
{
    // clickSlot passes any index through, so a negative one, one past the end or one with a null
    // message is ignored, and the screen stays open.
    if (index < 0 || static_cast<std::size_t>(index) >= _starterMessages.size()
        || !_starterMessages[static_cast<std::size_t>(index)])
        return;
    const auto& message = _starterMessages[static_cast<std::size_t>(index)];
    // Without a status or a chat controller nothing is sent, but the choice is still tracked and
    // the screen still closes.
    if (_pvpStatus)
        if (ChatController* chat = ChatController::instance())
            chat->sendMessage(_pvpStatus, message->getMessage(), "unlimitedMessage", std::nullopt,
                "conversation starter interstitial");
    trackAction(rt::Value::object(
        {{"slot", index}, {"message", message->getId() ? rt::Value(*message->getId()) : rt::Value::null()}}));
    playClick();
    closeInterstitial(false);
}

} // namespace brimble
