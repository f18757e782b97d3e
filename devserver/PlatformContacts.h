#pragma once

#include "Reply.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace devserver {

class App;
class Service;
struct Call;

// The contacts and groups of the platform, on the chat tables: "/contact/list", "/contact/get",
// "/contact/suggestion/list", "/contact/suggestion/{id}/delete", "/group/list", "/group/create";
// reports and suggestions are kept in state.db.
void installPlatformContacts(Service& service);

// "/contact/id/{id}/block" and "/unblock": the caller's side of the contact.
nlohmann::ordered_json contactBlock(Call& call, const std::string& contactId, const std::string& me, bool block);
// "/group/{id}/add", "/leave" and "/update" (with "topic").
nlohmann::ordered_json groupChange(
    Call& call, const std::string& groupId, const std::string& me, const std::string& action);
// "/user/{id}/report".
nlohmann::ordered_json reportUser(Call& call, const std::string& me, const std::string& userId);

// The caller's contacts (with their chats when asked) and their users, keyed by id.
nlohmann::ordered_json contactsOf(App& app, const std::string& me, bool includeChats);
nlohmann::ordered_json contactUsersOf(App& app, const std::string& me);
nlohmann::ordered_json groupsOf(App& app, const std::string& me);
int suggestedCountOf(App& app, const std::string& me);

// The control calls "POST /contacts/suggestions" and "GET /reports"; none for any other call.
std::optional<Reply> contactsControl(
    App& app, const std::string& method, const std::string& path, const std::string& body);

} // namespace devserver
