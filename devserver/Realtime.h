#pragma once

#include "Reply.h"

#include <nlohmann/json.hpp>

#include <optional>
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
// Stores a message on a channel and wakes the requests held there; returns its time token.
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
