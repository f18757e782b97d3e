#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class ByteArray;
class Timer;
class URLLoader;
class URLStream;
} // namespace rt

namespace brim {

// A subscribe-only client of the publish/subscribe service: one long-poll request at a time on
// one stream, the service's time token carried from reply to request so that nothing published
// in between is lost, a new request after every reply and every failure, and an estimate of the
// local clock's drift from the service's for the age of each message. Lives in a shared pointer
// (create()); every delayed call holds it weakly.
class ChannelClient : public std::enable_shared_from_this<ChannelClient> {
public:
    // What the program tells every client: where the service is and what its account uses.
    struct ServiceSettings {
        // host[:port] of the service's time path, always asked over https.
        std::string timeHost {"realtime.brimble.example"};
        // Appended to eight hex digits to make a request's host when no origin is set; begins with
        // a dot and may carry a port.
        std::string originSuffix {".realtime.brimble.example"};
        // The service's public demonstration key, for settings without a subscribe key.
        std::string defaultSubscribeKey {"demo"};
        // The scheme's fixed initialisation vector of enciphered messages: 16 characters.
        std::string cipherIV {"brimblechannelv1"};
        // The longest wait before asking a failing service again.
        double retryCapMs {60000};
    };
    static ServiceSettings& serviceSettings();

    struct Callbacks {
        // message, channel, time token, age (ms), the origin setting
        std::function<void(const rt::Value&, const std::string&, const std::string&, double, const std::string&)>
            message;
        std::function<void(const std::string&)> idle;
        std::function<void()> connect;
        std::function<void()> reconnect;
        std::function<void(const std::string&)> disconnect; // what went wrong
        std::function<void(const std::string&)> activity; // the URL about to be asked
    };

    static constexpr double SUBSCRIBE_TIMEOUT = 310000;
    static constexpr double BASIC_TIMEOUT = 10000;
    static constexpr double FIRST_RETRY_MS = 1000;
    static constexpr std::string_view FAILED_DECRYPTION = "Failed Decryption";
    static constexpr std::uint8_t ALPHA_CHAR_CODES[16]
        = {48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 65, 66, 67, 68, 69, 70};

    // Settings: "subscribe_key", "cipher_key", "origin", "drift_check", "ssl"; a member missing or
    // false as a value takes its default. Starts the drift check; does not subscribe.
    static std::shared_ptr<ChannelClient> create(const rt::Value& settings, Callbacks callbacks = {});
    ~ChannelClient();
    ChannelClient(const ChannelClient&) = delete;
    ChannelClient& operator=(const ChannelClient&) = delete;

    // {"channels": [names], "timetoken": text}; either may be missing, null is {}.
    void subscribe(const rt::Value& uargs = rt::Value());
    // {"channels": [names]}; the cycle goes on 100 ms later with the channels still on.
    void unsubscribe(const rt::Value& uargs = rt::Value());
    // Another account's key: the tokens of the old one mean nothing there, so the next request
    // starts again from "0".
    void changeSubscribeKey(const std::string& key);

    // Connected channel names in code order, joined with ",".
    std::string get_channels() const;
    std::string get_origin() const;
    double detect_age(double tt) const;

    bool connected() const { return _connected; }
    bool disconnected() const { return _disconnected; }
    const std::string& timetoken() const { return _timetoken; }
    const std::string& resume_time() const { return _resume_time; }
    const std::string& subscribe_key() const { return _subscribe_key; }
    const std::string& cipher_key() const { return _cipher_key; }
    const std::string& origin() const { return _origin; }
    bool ssl() const { return _ssl; }
    double time_drift() const { return _time_drift; }
    double drift_check_rate() const { return _drift_check_rate; }
    // The wait before the next retry after a failure.
    double retryDelay() const { return _retryDelay; }
    // How many requests have failed so far.
    int failedReplies() const { return _failedReplies; }

    // 8-4-4-4-12 upper-case hex digits from rt::random.
    static std::string getUID();
    // The plain text of an enciphered payload; throws rt::Error on any failure.
    static std::string decrypt(const std::string& cipher_key, const std::optional<std::string>& cipherText);
    // The AES key of a cipher key: the ASCII of the first 32 hex digits of its SHA-256.
    static std::shared_ptr<rt::ByteArray> hashKey(const std::string& cipher_key);

private:
    ChannelClient(const rt::Value& settings, Callbacks callbacks);
    void start();

    void add_channels(const rt::Value& chans);
    void remove_channels(const rt::Value& chans);
    void subscribe_request(const std::string& url);
    void subreceived();
    void subscribe_process(const rt::Value& data);
    void suberror(const std::string& why);
    void detect_time_detla();
    void basic_request(const std::string& url, std::function<void(const rt::Value&)> callback);
    void later(double ms, rt::Value uargs);
    void deliver(const rt::Value& message, const std::string& channel, const std::string& tt, double age);

    bool _ssl {false};
    bool _connected {false};
    bool _disconnected {false};
    std::shared_ptr<rt::URLStream> _loader;
    std::string _timetoken {"0"};
    std::string _resume_time {"0"};
    std::map<std::string, bool> _channels; // name: connected
    std::string _origin;
    std::string _cipher_key;
    std::string _subscribe_key;
    Callbacks _callbacks;
    double _time_drift {0};
    double _subscribe_timeout {SUBSCRIBE_TIMEOUT};
    double _drift_check_rate {60000};
    double _retryDelay {FIRST_RETRY_MS};
    bool _retryPending {false};
    int _failedReplies {0};
    std::shared_ptr<rt::Timer> _driftTimer;
    std::vector<std::shared_ptr<rt::URLLoader>> _basicLoaders;
};

} // namespace brim
