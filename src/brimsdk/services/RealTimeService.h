#pragma once

#include "runtime/values/Value.h"

#include <functional>
#include <map>
#include <string>

namespace brim {

// Reached through Brim; only one instance exists. Until the real-time channel arrives it only
// keeps whether the channel is wanted.
class RealTimeService {
public:
    static RealTimeService& instance();
    // Throws "RealTimeService should only be accessed by the sdk" when the instance exists already.
    RealTimeService();
    RealTimeService(const RealTimeService&) = delete;
    RealTimeService& operator=(const RealTimeService&) = delete;

    bool enabled() const { return _enabled; }
    // False switches the channel off, true asks for it.
    void setEnabled(bool value) { _enabled = value; }

    // Records the channel an init reply describes (subscribe key and channel names); the
    // subscription itself comes with the real-time channel.
    void init(const rt::Value& channel) { _channel = channel; }
    const rt::Value& channel() const { return _channel; }

    using Processor = std::function<void(const rt::Value&)>;
    // Messages carrying a member `key` go to the processor, member by member.
    void registerProcessor(const std::string& key, Processor processMethod);
    using Deleter = std::function<void(const std::string&)>;
    // The ids a message's "delete" member lists under `key` go to the deleter, one by one.
    void registerDeleter(const std::string& key, Deleter deleteMethod);
    // Hands each registered member of one message to its processor, then its deletions to the
    // deleters.
    void processMessage(const rt::Value& message);

    static void resetForTesting();

private:
    bool _enabled {false};
    rt::Value _channel {rt::Value::null()};
    std::map<std::string, Processor> _processors;
    std::map<std::string, Deleter> _deleters;
};

} // namespace brim
