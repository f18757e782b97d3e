#pragma once

#include <nlohmann/json.hpp>

namespace devserver {

class App;

// The control call that makes a platform account a returning player of the game: its game record
// (made as the first sign-in would), opponents in every row state of the home screen, and the
// banner carousel its user data sends. Seeding the same account again adds nothing new.
nlohmann::ordered_json seedReturningPlayer(App& app, const nlohmann::json& body);

} // namespace devserver
