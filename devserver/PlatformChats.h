#pragma once

#include "Reply.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace devserver {

class App;
class Database;
class Service;
struct Call;

// The envelope of the platform API and the caller of a call, as the platform service defines
// them (an unknown token is refused with "AUTHENTICATION_FAILED").
void addPlatformApi(Service& service, const std::string& path, std::function<nlohmann::ordered_json(Call&)> handler);
std::string platformCaller(Call& call);
// Ends the call with that error code.
[[noreturn]] void refusePlatformCall(const std::string& code);
// A user as the platform shows it to others; none for an unknown id.
std::optional<nlohmann::ordered_json> platformUserObject(App& app, const std::string& userId);

// Creates the contact, group, member and message tables when they are missing.
void ensureChatTables(Database& db);
// Stores a message of `from` in the chat at the present time; returns it as the platform shows it.
nlohmann::ordered_json postChatMessage(App& app, const std::string& kind, const std::string& id,
    const std::string& from, const std::string& type, const std::string& data);

// The chat keys of one chat in a member's view ("latestMessage", "nbUnread", "newMessageNotif",
// "readTimes"); none when the user is not a member. `kind` is "contact" or "group".
std::optional<nlohmann::ordered_json> chatView(
    App& app, const std::string& kind, const std::string& id, const std::string& userId);

// The chats of contacts and groups: "/api/contact/id/{id}/..." and "/api/group/{id}/..." with
// "message/get", "message/send", "message/read", "message/initUpload" and "update".
void installPlatformChats(Service& service);

// The control calls "POST /contacts", "POST /groups" and "POST /chat/messages"; none for any
// other call.
std::optional<Reply> chatControl(App& app, const std::string& method, const std::string& path, const std::string& body);

} // namespace devserver
