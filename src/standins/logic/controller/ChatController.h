#pragma once

// Stand-in of the chat controller, kept to the operations the start-up calls.

#include "app/controller/AbstractController.h"
#include "logic/controller/SingleInstance.h"
#include "logic/managers/MessagesManager.h"
#include "runtime/values/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brimble {

class ChatController : public AbstractController, public SingleInstance<ChatController> {
public:
    ChatController() = default;

    // Refreshes the messages of the open chat.
    void refreshMessages(const std::optional<std::string>& checkOpponentId = std::nullopt)
    {
        refreshes.push_back(checkOpponentId);
    }

    // Whether more than two conversation starters are ready; set by tests here.
    bool hasConversationStarterMessagesReady() const { return conversationStartersReady; }
    bool conversationStartersReady {false};

    // Run-time clock (ms) of the last nudge.
    int lastNudgeTimestamp {0};
    rt::Value nudgedFriends {rt::Value::newObject()};
    std::shared_ptr<MessagesManager> messagesManager {std::make_shared<MessagesManager>()};

    // Opens the chat with the opponent; the context names the quiz the chat was opened from.
    void showChat(const std::optional<std::string>& opponentId, const std::optional<std::string>& context = std::nullopt)
    {
        chatsShown.push_back({opponentId, context});
    }
    std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> chatsShown;

    // The opponent ids refreshMessages was asked with, oldest first.
    std::vector<std::optional<std::string>> refreshes;
};

} // namespace brimble
