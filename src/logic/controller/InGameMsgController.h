#pragma once

#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

class InGameMessage;

// The server's announcements: kept as models of the platform store, one chosen by priority and
// frequency and shown as a popup on the home screen.
class InGameMsgController {
public:
    static constexpr std::string_view IN_GAME_MSG = "inGameMessages";
    static constexpr std::string_view DISMISS = "dismiss";
    static constexpr std::string_view DEEPLINK = "deeplink";
    static constexpr std::string_view URL = "URL";
    static constexpr std::string_view ONCE = "One time only";
    static constexpr std::string_view ONCE_A_DAY = "Once per day";
    static constexpr std::string_view ONCE_A_SESSION = "Once per session";
    static constexpr std::string_view EVERYTIME = "Everytime";
    static constexpr double DAY = 86400000;

    using MessageList = std::vector<std::shared_ptr<InGameMessage>>;

    // Hands a deep-link path to the game (its deep-linking controller).
    using DeepLinkOpener = std::function<void(const std::string& path)>;

    explicit InGameMsgController(DeepLinkOpener openDeepLink = nullptr);

    // Replaces the stored messages by the server's list (an array, or an object of messages);
    // anything else changes nothing.
    void updateFromBackend(const rt::Value& data);
    void showInGameMsg();
    std::shared_ptr<InGameMessage> getMsgToShow();
    MessageList filterFrequencies(const MessageList& messages) const;
    bool filterFrequency(const InGameMessage& message) const;
    bool filterOnce(const InGameMessage& message) const;
    bool filterOncePerDay(const InGameMessage& message) const;
    void setLastDisplay(const std::shared_ptr<InGameMessage>& message);
    void messageComplete() { _inProgress = false; }
    bool inProgress() const { return _inProgress; }
    std::shared_ptr<InGameMessage> processMessage(const rt::Value& data);

private:
    void runAction(const std::shared_ptr<InGameMessage>& message, const std::string& action, const std::string& link);
    void track(const std::string& ref, const rt::Value& data);

    DeepLinkOpener _openDeepLink;
    bool _inProgress {false};
};

} // namespace brimble
