#pragma once

#include "FormDecoder.h"
#include "Reply.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace devserver {

class App;

// The push gateway of the simulated phones. A push is queued for a device token with its payload
// (a JSON object) and, optionally, the state the application is in when it arrives ("active",
// "inactive", "background"); the device takes its pushes by long poll. Pushes are kept in
// state.db until the device acknowledges them by asking for what came after.

// "GET /push/wait?token=HEX&after=SEQ": drops the token's pushes up to SEQ (delivered), then
// answers {"pushes": [{"seq", "payload", "state"?}]} with those after it, at once or once one
// arrives, the hold time passes, a newer wait for the same token comes or the program stops.
Reply pushWait(App& app, const FormFields& query);

// The control call "POST /push" {token, payload, state?}: queues a push, answers {"seq"}. The
// token in the text form the game keeps ("<0a1b2c3d ...>") or as 64 hex digits. None for any
// other call.
std::optional<Reply> pushControl(App& app, const std::string& method, const std::string& path, const std::string& body);

// The token's 64 lower-case hex digits; empty when it is no 32-byte token.
std::string pushTokenDigits(const std::string& token);

} // namespace devserver
