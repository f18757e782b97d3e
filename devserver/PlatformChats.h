#pragma once

#include "Reply.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace devserver {

class App;
class Service;
struct Call;

// The envelope of the platform API and the caller of a call, as the platform service defines
// them (an unknown token is refused with "AUTHENTICATION_FAILED").
void addPlatformApi(Service& service, const std::string& path, std::function<nlohmann::ordered_json(Call&)> handler);
std::string platformCaller(Call& call);
// Ends the call with that error code.
[[noreturn]] void refusePlatformCall(const std::string& code);

// The chats of contacts and groups: "/api/contact/id/{id}/..." and "/api/group/{id}/..." with
// "message/get", "message/send", "message/read", "message/initUpload" and "update".
void installPlatformChats(Service& service);

// The control calls "POST /contacts", "POST /groups" and "POST /chat/messages"; none for any
// other call.
std::optional<Reply> chatControl(App& app, const std::string& method, const std::string& path, const std::string& body);

} // namespace devserver
