#include "brimsdk/services/chat/BrimChat.h"

namespace brim {

BrimChat::BrimChat(std::string identity)
    : BrimModel(std::move(identity))
{
}

RT_REFLECT(BrimChat, "com.corvane.brimsdk.models::BrimChat", BrimModel)
{
    RT_FIELD(_nbUnread).internal();
    c.accessor("nbUnread", &BrimChat::nbUnread);
}

} // namespace brim
