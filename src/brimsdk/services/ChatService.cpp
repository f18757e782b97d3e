#include "brimsdk/services/ChatService.h"

#include "brimsdk/services/ServiceSingleton.h"

namespace brim {

ChatService& ChatService::instance()
{
    return ServiceSingleton<ChatService>::instance();
}

ChatService::ChatService()
{
    ServiceSingleton<ChatService>::claim("ChatService should only be accessed via Brim.chatService");
}

void ChatService::resetForTesting()
{
    ServiceSingleton<ChatService>::reset();
}

} // namespace brim
