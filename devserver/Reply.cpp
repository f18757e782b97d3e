#include "Reply.h"

namespace devserver {

Reply Reply::json(const nlohmann::ordered_json& value, int status)
{
    Reply reply;
    reply.status = status;
    reply.body = dumpJson(value);
    return reply;
}

Reply Reply::error(int status, const std::string& message)
{
    nlohmann::ordered_json body;
    body["error"] = message;
    return json(body, status);
}

std::string dumpJson(const nlohmann::ordered_json& value)
{
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace devserver
