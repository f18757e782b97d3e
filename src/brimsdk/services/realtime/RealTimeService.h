#pragma once

#include "async/Future.h"
#include "runtime/values/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace brim {

class ChannelClient;

// Receives the changes the platform pushes while a chat is shown. Keeps the subscribe key and
// channel names the platform hands out, owns the one channel client that long-polls them, and
// routes each message (an object keyed by data kind, with "delete" listing ids by kind) to the
// handlers the user, contact and group services registered. Reached through Brim; only one
// instance exists.
class RealTimeService {
public:
    static RealTimeService& instance();
    // Throws "RealTimeService should only be accessed by the sdk" when the instance exists already.
    RealTimeService();
    ~RealTimeService();
    RealTimeService(const RealTimeService&) = delete;
    RealTimeService& operator=(const RealTimeService&) = delete;

    bool enabled() const { return _enabled; }
    // True applies the kept channel data (or asks the platform for it), false unsubscribes.
    void setEnabled(bool value);
    bool isRunning() const { return _initialized; }

    // A processor gets the kind's value and true: its changes are announced.
    using Processor = std::function<void(const rt::Value& data, bool dispatch)>;
    void registerProcessor(const std::string& key, Processor processMethod);
    using Deleter = std::function<void(const std::string& id)>;
    void registerDeleter(const std::string& key, Deleter processMethod);

    // Applies a channel data object {"subscribeKey", "channelNames"}.
    void init(const rt::Value& channel);
    // Asks the platform for the channel data; completes with null once it is applied.
    brimble::FuturePtr<rt::Value> getRealTimeToken();

    // The channel client's "message" callback.
    void _onMessage(const rt::Value& message, const std::string& channel, const std::string& timetoken, double age,
        const std::string& origin);
    // Routes one message: deletions first, then the processors, then one release of the signals.
    void _processRealTimeData(const rt::Value& data);

    const rt::Value& rawData() const { return _rawData; }
    const std::optional<std::string>& subscribeKey() const { return _subscribeKey; }
    const std::vector<std::string>& channelNames() const { return _channelNames; }
    const std::shared_ptr<ChannelClient>& channelClient() const { return _channelClient; }

    static void resetForTesting();

private:
    void manageField(
        const rt::Value& data, const std::string& field, const std::map<std::string, Deleter>& handlerDict);
    void _disable();
    void onLoggedOut();

    bool _enabled {true};
    bool _initialized {false};
    rt::Value _rawData {rt::Value::null()};
    std::optional<std::string> _subscribeKey;
    std::vector<std::string> _channelNames;
    std::shared_ptr<ChannelClient> _channelClient;
    std::map<std::string, Processor> _subscribedProcessors;
    std::map<std::string, Deleter> _subscribedDeleters;
    std::shared_ptr<RealTimeService*> _self {std::make_shared<RealTimeService*>(this)};
};

} // namespace brim
