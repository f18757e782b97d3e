/*
 * Asks the game server for the concerts of several artists and sorts the reply into one result set
 * per artist. attempt() sends the names, and onComplete() reads the reply and then dispatches
 * ON_CALL_FINISHED.
 */
#include "music/bandsInTown/BandsInTownAPICall.h"

#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "logic/ServerCallManager.h"
#include "runtime/json/JSON.h"

namespace brimble {

void BandsInTownAPICall::attempt()
{
    auto* game = IGame::instance();
    const auto& server = game ? game->serverCallManager() : nullptr;
    if (!server) {
        Logger::warn(TAG, "no game server to ask for concerts");
        return;
    }
    rt::Value names = rt::Value::newArray();
    for (const auto& artist : artists)
        names.asArray()->push(rt::Value(artist));
    // Held weakly, so a pending request does not keep the call alive: whoever started it must own
    // it until the reply.
    std::weak_ptr<BandsInTownAPICall> self = weak_from_this();
    server->getBandsInTownInfo(names, [self](const rt::Value& data) {
        if (auto call = self.lock())
            call->onComplete(data);
    });
}

void BandsInTownAPICall::onComplete(const rt::Value& data)
{
    // Set before the event goes out, so that listeners already see the call as finished.
    _callFinished = true;
    rt::Value value;
    try {
        value = rt::JSON::parse(data.isString() ? data.asString() : data.toString());
    } catch (const std::exception&) {
        Logger::error(TAG, "Wrong data sent");
    }
    // Text that failed to parse leaves value undefined and lands here too. Each branch goes on to
    // the dispatch below, so listeners hear of a bad reply as a finish with no results.
    if (!value.toBoolean()) {
        Logger::error(TAG, "Wrong Data Received");
    } else if (value.hasOwn("error")) {
        Logger::error(TAG, "Unexpected data received" + value.get("error").toString());
    } else if (value.hasOwn("data")) {
        const rt::Value concerts = value.get("data");
        if (concerts.isObject() && !concerts.isArray()) {
            for (const auto& [artist, event] : concerts.asObject()->entries())
                _results[artist.str()] = std::make_shared<BandsInTownSearchResults>(event);
        } else {
            Logger::error(TAG, "Unexpected data received");
        }
    } else {
        Logger::error(TAG, "Unexpected data received");
    }
    dispatchEvent(std::make_shared<rt::Event>(ON_CALL_FINISHED));
}

} // namespace brimble
