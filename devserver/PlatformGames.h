#pragma once

#include "Reply.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace devserver {

class App;
class Service;

// The turn-based game records per connection and app: "/game/update", "/game/get", "/game/list"
// and "/games/list" on the app hosts (the app is told by the host addressed: a name under
// "apps.localhost" is that app, any other host the game's own), "/multiplayerGame/contact/{id}/list"
// and "/client/notification/send" on the platform; notifications are recorded.
void installPlatformGames(Service& service);

// The games of one connection, app id to game object.
nlohmann::ordered_json gamesOfConnection(App& app, const std::string& connectionId);

// The control calls "POST /games" (a record with a raw state), "POST /games/nudgeWait" and
// "GET /notifications"; none for any other call.
std::optional<Reply> gamesControl(
    App& app, const std::string& method, const std::string& path, const std::string& body);

} // namespace devserver
