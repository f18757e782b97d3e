/*
 * Builds the message on an empty BrimMessage and registers the class for reflection under its
 * script name.
 */
#include "logic/vo/OpponentOnlineMessage.h"

#include "runtime/reflect/Reflection.h"

namespace brimble {

OpponentOnlineMessage::OpponentOnlineMessage()
    : BrimMessage("")
{
}

RT_REFLECT(OpponentOnlineMessage, "com.corvane.brimble.logic.vo::OpponentOnlineMessage", brim::BrimMessage)
{
}

} // namespace brimble
