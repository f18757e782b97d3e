/*
 * Finds a reply's list by member name; a non-object, a missing member and a non-array all end in
 * one warning and null.
 */
#include "logic/vo/ReplyList.h"

namespace brimble {

std::shared_ptr<rt::Array> replyList(const rt::Value& reply, std::string_view member, std::string_view logTitle)
{
    if (reply.isObject() && reply.hasOwn(member)) {
        const rt::Value list = reply.get(member);
        if (list.isArray())
            return list.asArray();
    }
    Logger::warn(logTitle, "the reply has no \"" + std::string(member) + "\" list");
    return nullptr;
}

} // namespace brimble
