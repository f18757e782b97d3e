#pragma once

#include "core/seams/IScreenManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rt {
class Event;
class MovieClip;
} // namespace rt

namespace brimble {

class ChatComposerInput;
class MovingNativeText;
class PvPStatus;

// What the composer sends: the typed text's count and whether the send button takes it, and the
// send request, paid for with a power-up once the free messages are used. It draws nothing: the
// count and the button are the comment box's symbol's, the text the input's.
class ChatComposerSender : public std::enable_shared_from_this<ChatComposerSender> {
public:
    using SendCallback = std::function<void()>;

    struct Hooks {
        // The composer's current symbol, if any, and the kind of box it shows.
        std::function<std::shared_ptr<rt::MovieClip>()> symbol;
        std::function<std::optional<std::string>()> kind;
        // The composer falls back to its foot.
        std::function<void(const std::shared_ptr<MovingNativeText>&)> fall;
        // The player declined to pay: the composer takes taps again.
        std::function<void()> reopen;
    };

    // `input` outlives the sender (the comment box holds both).
    static std::shared_ptr<ChatComposerSender> create(
        std::shared_ptr<PvPStatus> pvpStatus, ChatComposerInput& input, Hooks hooks);
    ChatComposerSender(const ChatComposerSender&) = delete;
    ChatComposerSender& operator=(const ChatComposerSender&) = delete;

    void registerSendCallback(SendCallback callback) { _sendButtonCallback = std::move(callback); }
    // The character count and the send button, after a change of the typed text; for a change
    // (`textChanged`) also the keyboard's prediction bar check.
    void updateLimitIndicator(bool textChanged = false);
    // The send request of the send button and of the keyboard's "go" key.
    void readyToSendMessage(rt::Event* event = nullptr);
    void onEnterPressed();

private:
    ChatComposerSender(std::shared_ptr<PvPStatus> pvpStatus, ChatComposerInput& input, Hooks hooks);
    IScreenManager::FuturePtr showSendSmileysPopUp();
    void showPowerUpConfirmationPopup();
    void usePowerUpAndSendMessage();
    void onUsePowerUpRefused();

    std::shared_ptr<PvPStatus> _pvpStatus;
    ChatComposerInput& _input;
    Hooks _hooks;
    SendCallback _sendButtonCallback;
};

} // namespace brimble
