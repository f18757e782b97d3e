#pragma once

namespace brim {

// Reached through Brim; only one instance exists.
class ChatService {
public:
    static ChatService& instance();
    // Throws "ChatService should only be accessed via Brim.chatService" when the instance exists already.
    ChatService();
    ChatService(const ChatService&) = delete;
    ChatService& operator=(const ChatService&) = delete;

    static void resetForTesting();
};

} // namespace brim
