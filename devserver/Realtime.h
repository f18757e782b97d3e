#pragma once

#include "Reply.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

namespace devserver {

class App;

// The publish/subscribe service's state, shared by its own paths, the platform (which hands out
// the key and the accounts' channels and publishes its changes) and the control interface.
// Messages are kept in state.db with their time tokens for a window; tokens are 17 digits, units
// of 100 ns since the epoch, strictly increasing.

// The subscribe key the platform hands out now (made on first use, kept).
std::string realtimeSubscribeKey(App& app);
bool realtimeKnowsKey(App& app, const std::string& key);
// The account's own channel (random, kept).
std::string realtimeChannelOf(App& app, const std::string& userId);
// The channel data object of the platform's replies: {"subscribeKey", "channelNames"}.
nlohmann::ordered_json realtimeChannelData(App& app, const std::string& userId);
// The most a message may hold as JSON text, and the deepest it may nest: the game server's largest
// JSON field ("events") and the depth the client's JSON reader takes. A bigger or deeper message
// would reach every subscriber of the channel whole, in the one reply that also carries the others.
inline constexpr size_t MAX_REALTIME_MESSAGE_BYTES = 256 * 1024;
inline constexpr size_t MAX_REALTIME_MESSAGE_DEPTH = 512;

// A message out of those bounds: nothing of it is stored.
struct RealtimeRefusal : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// Stores a message on a channel and wakes the requests held there; returns its time token.
// Throws RealtimeRefusal for a message out of bounds.
std::string realtimePublish(App& app, const std::string& channel, const nlohmann::ordered_json& message);
// Publishes to the channel of a platform account.
void realtimePublishToUser(App& app, const std::string& userId, const nlohmann::ordered_json& message);
// The service's clock as a time token.
std::string realtimeNow();

// One subscribe call: the reply, at once or once something arrives, the hold time passes or the
// program stops.
Reply realtimeSubscribe(App& app, const std::string& rawPath);

// "POST /realtime/publish", "GET /realtime/key", "POST /realtime/keys/rotate", "GET /realtime/held",
// "POST /realtime/settings"; none for any other call.
std::optional<Reply> realtimeControl(
    App& app, const std::string& method, const std::string& path, const std::string& body);

} // namespace devserver
