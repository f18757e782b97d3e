#pragma once

// Stand-in of the chat controller, kept to the operations the start-up calls.

#include "app/controller/AbstractController.h"
#include "logic/controller/SingleInstance.h"
#include "logic/managers/MessagesManager.h"
#include "runtime/values/Value.h"

#include <memory>
#include <optional>
#include <string>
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

    // Sends a nudge to that opponent; recorded here.
    void nudgeUser(const std::string& opponentId) { nudges.push_back(opponentId); }
    std::vector<std::string> nudges;
    // The opponent ids refreshMessages was asked with, oldest first.
    std::vector<std::optional<std::string>> refreshes;
};

} // namespace brimble
