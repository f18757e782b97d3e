/*
 * Keeps a long-poll cycle going and turns its replies into callbacks. subscribe() builds a URL and
 * loads it on the one stream; a good reply passes through subscribe_process(), which hands out the
 * messages and schedules the next subscribe(), while a failure goes to suberror(), which schedules
 * one after a growing wait. _timetoken belongs to the current request and _resume_time to the last
 * good reply; together they bring a cycle restarted from "0" back to its place. Separate short
 * requests keep _time_drift current for message ages. A shared pointer must own the object before
 * start(), because timers and listeners take weak references.
 */
#include "brimsdk/services/realtime/ChannelClient.h"

#include "brimsdk/services/realtime/AESKey.h"
#include "brimsdk/services/realtime/Base64.h"
#include "brimsdk/services/realtime/CBCMode.h"
#include "brimsdk/services/realtime/PKCS5.h"
#include "brimsdk/utils/BrimLogger.h"
#include "brimsdk/utils/SHA256.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLStream.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"
#include "runtime/values/Random.h"
#include "runtime/values/Text.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace brim {

namespace {

constexpr double NEXT_REQUEST_MS = 10;
constexpr double AFTER_UNSUBSCRIBE_MS = 100;
// Switched on by the constructor and skipped by remove_channels, so the channel part of the
// request path is never empty.
constexpr std::string_view PLACEHOLDER = "_";

// The test for empty text is needed because all_of is true for an empty range, and a missing time
// token reaches this as "".
bool isDigits(const std::string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A callback of the channel's user must not stop the client's own cycle: its failure is told
// and the client goes on.
template<typename F> void guarded(std::string_view what, F&& call)
{
    // Only exceptions derived from std::exception stop here; anything else thrown passes on to the
    // caller.
    try {
        call();
    } catch (const std::exception& e) {
        BrimLogger::warn("RealTime", std::string(what) + " failed", e);
    }
}

// Any value that is false as a boolean counts as missing, and so do settings that are no object.
std::string settingText(const rt::Value& settings, std::string_view key, const std::string& fallback)
{
    rt::Value v = settings.isReferenceType() ? settings.get(key) : rt::Value();
    return v.toBoolean() ? v.toString() : fallback;
}

} // namespace

// One instance serves all clients and is read at the time of use: the host names, the vector and
// the retry cap take effect on the next request, message or failure, but the default subscribe key
// is copied when a client is built.
ChannelClient::ServiceSettings& ChannelClient::serviceSettings()
{
    static ServiceSettings settings;
    return settings;
}

// start() cannot be part of the constructor: weak_from_this() gives an empty pointer until the
// shared pointer owns the object, and every listener would then find no client.
std::shared_ptr<ChannelClient> ChannelClient::create(const rt::Value& settings, Callbacks callbacks)
{
    std::shared_ptr<ChannelClient> client(new ChannelClient(settings, std::move(callbacks)));
    client->start();
    return client;
}

ChannelClient::ChannelClient(const rt::Value& settings, Callbacks callbacks)
    : _loader(rt::URLStream::create())
    , _callbacks(std::move(callbacks))
{
    const ServiceSettings& service = serviceSettings();
    _subscribe_key = settingText(settings, "subscribe_key", service.defaultSubscribeKey);
    _cipher_key = settingText(settings, "cipher_key", "");
    _origin = settingText(settings, "origin", "");
    rt::Value drift = settings.isReferenceType() ? settings.get("drift_check") : rt::Value();
    // A missing or zero rate keeps the default of 60000 ms. A negative or non-numeric one is
    // stored as it is, and start() then sets no timer.
    if (drift.toBoolean())
        _drift_check_rate = drift.toNumber();
    rt::Value ssl = settings.isReferenceType() ? settings.get("ssl") : rt::Value();
    _ssl = ssl.toBoolean();
    // Empty callbacks are replaced by ones that do nothing, since calling an empty std::function
    // throws and guarded() would log a warning at every event.
    if (!_callbacks.message)
        _callbacks.message
            = [](const rt::Value&, const std::string&, const std::string&, double, const std::string&) {};
    if (!_callbacks.idle)
        _callbacks.idle = [](const std::string&) {};
    if (!_callbacks.connect)
        _callbacks.connect = [] {};
    if (!_callbacks.reconnect)
        _callbacks.reconnect = [] {};
    if (!_callbacks.disconnect)
        _callbacks.disconnect = [](const std::string&) {};
    if (!_callbacks.activity)
        _callbacks.activity = [](const std::string&) {};
    add_channels(rt::Value::array({rt::Value(PLACEHOLDER)}));
}

void ChannelClient::start()
{
    std::weak_ptr<ChannelClient> weak = weak_from_this();
    // This already calls the activity callback, so the user's code runs before create() has
    // returned the client.
    detect_time_detla();
    // A rate that is no positive number would spin the loop: such a client checks once.
    if (std::isfinite(_drift_check_rate) && _drift_check_rate > 0) {
        _driftTimer = rt::Timer::create(_drift_check_rate, 0);
        _driftTimer->addEventListener(rt::TimerEvent::TIMER, [weak] {
            if (auto self = weak.lock())
                self->detect_time_detla();
        });
        _driftTimer->start();
    }
    // The client owns the stream and the stream owns its listeners, so a strong reference here
    // would form a ring and the client would never be destroyed.
    _loader->addEventListener(rt::Event::COMPLETE, [weak] {
        if (auto self = weak.lock())
            self->subreceived();
    });
    _loader->addEventListener(rt::IOErrorEvent::IO_ERROR, [weak](rt::IOErrorEvent& e) {
        if (auto self = weak.lock())
            self->suberror("ioError: " + e.text());
    });
    _loader->addEventListener(rt::Event::CLOSE, [weak] {
        if (auto self = weak.lock())
            self->suberror("close");
    });
}

// The weak references are already expired here, so a close event raised by this call finds no
// client and starts no retry.
ChannelClient::~ChannelClient()
{
    if (_driftTimer)
        _driftTimer->stop();
    _loader->close();
}

// ---- channel set ----

void ChannelClient::add_channels(const rt::Value& chans)
{
    // Anything but an array is ignored. A name given twice is one entry, and a name switched off
    // earlier is switched on again.
    if (!chans.isArray())
        return;
    for (const auto& name : chans.asArray()->items)
        _channels[name.toString()] = true;
}

// A removed channel stays in the map as off. Names never added are ignored rather than stored.
void ChannelClient::remove_channels(const rt::Value& chans)
{
    if (!chans.isArray())
        return;
    for (const auto& item : chans.asArray()->items) {
        std::string name = item.toString();
        auto found = _channels.find(name);
        if (found == _channels.end() || name == PLACEHOLDER)
            continue;
        found->second = false;
    }
}

std::string ChannelClient::get_channels() const
{
    // Each name is one encoded part of the path, so no name can add a segment or a query.
    std::string out;
    for (const auto& [name, on] : _channels) {
        if (!on)
            continue;
        if (!out.empty())
            out += ",";
        out += rt::encodeURIComponent(name);
    }
    return out;
}

// Without an origin setting each call draws new digits, so successive requests go to different
// host names. Only the eight digits before the first "-" of the UID are used.
std::string ChannelClient::get_origin() const
{
    if (!_origin.empty())
        return _origin;
    std::string uid = getUID();
    return uid.substr(0, uid.find('-')) + serviceSettings().originSuffix;
}

std::string ChannelClient::getUID()
{
    std::string out;
    auto digits = [&out](int n) {
        for (int i = 0; i < n; ++i) {
            // A random value of 0.65 gives index 10, whose code 65 is "A". The clamp keeps a value
            // of exactly 1, which would give 16, inside the table.
            int index = static_cast<int>(std::floor(rt::random() * 16));
            out += static_cast<char>(ALPHA_CHAR_CODES[std::clamp(index, 0, 15)]);
        }
    };
    digits(8);
    for (int i = 0; i < 3; ++i) {
        out += "-";
        digits(4);
    }
    out += "-";
    digits(12);
    return out;
}

// ---- the subscribe cycle ----

void ChannelClient::subscribe(const rt::Value& uargs)
{
    rt::Value args = uargs.isReferenceType() ? uargs : rt::Value::newObject();
    rt::Value channels = args.get("channels");
    rt::Value token = args.get("timetoken");
    // A call without a token starts from "0", even in the middle of a cycle; subscribe_process()
    // then picks up _resume_time.
    _timetoken = token.isNullish() ? std::string("0") : token.toString();
    add_channels(channels);
    // An open request still carries the old channel list, so it is dropped when names are given.
    // This must follow add_channels, and the URL below must follow both.
    if (channels.isArray() && !channels.asArray()->items.empty() && _loader->connected())
        _loader->close();
    // With the default key, no added channels and no token the path is "/subscribe/demo/_/0/0".
    // The key and token are encoded so that neither can add a segment.
    std::string url = std::string(_ssl ? "https:/" : "http:/") + "/" + get_origin() + "/subscribe/"
        + rt::encodeURIComponent(_subscribe_key) + "/" + get_channels() + "/0/" + rt::encodeURIComponent(_timetoken);
    subscribe_request(url);
}

// The entries are switched off before the request is closed, so the delayed subscribe() builds its
// URL from the shorter list. That call carries no token and relies on _resume_time to get back to
// the old place.
void ChannelClient::unsubscribe(const rt::Value& uargs)
{
    rt::Value args = uargs.isReferenceType() ? uargs : rt::Value::newObject();
    rt::Value channels = args.get("channels");
    remove_channels(channels.isArray() ? channels : rt::Value::newArray());
    if (_loader->connected())
        _loader->close();
    later(AFTER_UNSUBSCRIBE_MS, rt::Value::newObject());
}

void ChannelClient::changeSubscribeKey(const std::string& key)
{
    _subscribe_key = key;
    _timetoken = "0";
    // Clearing _timetoken alone would not do: subscribe_process() follows a reply to "0" with a
    // request from _resume_time, which would be the old account's token.
    _resume_time = "0";
    if (_loader->connected())
        _loader->close();
}

// Runs subscribe() on a later turn of the loop, and does nothing if the client has been destroyed
// by then.
void ChannelClient::later(double ms, rt::Value uargs)
{
    std::weak_ptr<ChannelClient> weak = weak_from_this();
    rt::setTimeout(
        [weak, uargs = std::move(uargs)] {
            if (auto self = weak.lock())
                self->subscribe(uargs);
        },
        ms);
}

void ChannelClient::subscribe_request(const std::string& url)
{
    guarded("activity", [&] { _callbacks.activity(url); });
    rt::URLRequest request(url);
    request.setIdleTimeout(_subscribe_timeout);
    // A load that throws at once takes the same way as one that fails later, so the cycle still
    // gets its retry.
    try {
        _loader->load(request);
    } catch (const std::exception& e) {
        suberror(std::string("load: ") + e.what());
    }
}

void ChannelClient::subreceived()
{
    rt::Value data;
    try {
        std::string text = _loader->readUTFBytes(_loader->bytesAvailable());
        data = rt::JSON::parse(text);
    } catch (const std::exception& e) {
        suberror(std::string("bad reply: ") + e.what());
        return;
    }
    subscribe_process(data);
}

// Expects [[messages], token, "names"], where the names are joined with "," and the n-th belongs
// to the n-th message. The checks come before any change of state, so a refused reply leaves the
// tokens, the retry delay and the connection flags to suberror().
void ChannelClient::subscribe_process(const rt::Value& data)
{
    // A reply of another shape is a failed one: nothing is delivered and the token stays.
    if (!data.isArray() || !data.at(0).isArray()) {
        suberror("bad reply: not a list of messages");
        return;
    }
    rt::Value token = data.at(1);
    std::string tt = token.isNullish() ? std::string() : token.toString();
    if (!isDigits(tt)) {
        suberror("bad reply: no time token");
        return;
    }
    rt::Value namesValue = data.at(2);
    std::string namesText = namesValue.isString() ? namesValue.asString() : std::string();
    std::vector<std::string> names;
    // "a,b" gives "a" and "b"; empty text gives one empty name, so the list is never empty.
    for (std::size_t start = 0;;) {
        std::size_t comma = namesText.find(',', start);
        names.push_back(namesText.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // The token is the service's time of the whole reply, so its messages all share one age.
    double age = detect_age(rt::Value(tt).toNumber());
    _retryDelay = FIRST_RETRY_MS;
    // _connected is never cleared, so connect is told once in a client's life. If requests failed
    // before the first good reply, that reply tells connect and then reconnect.
    if (!_connected) {
        _connected = true;
        guarded("connect", [&] { _callbacks.connect(); });
    }
    if (_disconnected) {
        _disconnected = false;
        guarded("reconnect", [&] { _callbacks.reconnect(); });
    }
    const auto& messages = data.at(0).asArray()->items;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        std::string channel = i < names.size() ? names[i] : std::string();
        // Looked up anew for each message, so a callback that unsubscribes a channel also stops
        // the rest of this reply's messages for it.
        auto record = _channels.find(channel);
        if (record == _channels.end() || !record->second)
            continue;
        deliver(messages[i], channel, tt, age);
    }
    // Told after every good reply, including one without messages.
    guarded("idle", [&] { _callbacks.idle(tt); });
    // A request from "0" is followed by one from the last token seen before it. With _resume_time
    // "100", a reply "200" to a request from "0" leads to a request from "100", and the reply to
    // that one moves on normally. So _resume_time must be read here before it is overwritten
    // below.
    std::string next = (_timetoken == "0" && _resume_time != "0") ? _resume_time : tt;
    later(NEXT_REQUEST_MS, rt::Value::object({{"timetoken", rt::Value(next)}}));
    _resume_time = tt;
}

void ChannelClient::deliver(const rt::Value& message, const std::string& channel, const std::string& tt, double age)
{
    rt::Value value = message;
    // With a cipher key set, a message that is no string, does not decipher or is no JSON inside
    // is still delivered, as the text FAILED_DECRYPTION.
    if (!_cipher_key.empty()) {
        try {
            std::optional<std::string> text;
            if (message.isString())
                text = message.asString();
            value = rt::JSON::parse(decrypt(_cipher_key, text));
        } catch (const std::exception&) {
            value = rt::Value(FAILED_DECRYPTION);
        }
    }
    // Outside the try above, so that an exception from the user's callback is not mistaken for a
    // failed decryption.
    guarded("message", [&] { _callbacks.message(value, channel, tt, age, _origin); });
}

void ChannelClient::suberror(const std::string& why)
{
    ++_failedReplies;
    if (!_disconnected) {
        // Set before the callback runs, so a run of failures tells disconnect once, until a good
        // reply clears the flag.
        _disconnected = true;
        guarded("disconnect", [&] { _callbacks.disconnect(why); });
    }
    // A failing service is asked again later and later, and never twice at once.
    if (_retryPending)
        return;
    _retryPending = true;
    double delay = _retryDelay;
    // With the default cap the waits are 1000, 2000, 4000, 8000, 16000, 32000 and then 60000 ms. A
    // cap below FIRST_RETRY_MS counts as FIRST_RETRY_MS. Failures that arrive while a retry is
    // pending do not lengthen the wait.
    _retryDelay = std::min(_retryDelay * 2, std::max(serviceSettings().retryCapMs, FIRST_RETRY_MS));
    std::weak_ptr<ChannelClient> weak = weak_from_this();
    rt::setTimeout(
        [weak] {
            if (auto self = weak.lock()) {
                // Cleared before the request, because a load that fails at once calls suberror()
                // from inside subscribe() and must be able to schedule the next retry.
                self->_retryPending = false;
                self->subscribe(rt::Value::newObject());
            }
        },
        delay);
}

// ---- time ----

double ChannelClient::detect_age(double tt) const
{
    // Tokens count 10000 to the millisecond. With a local time of 5000, a drift of 200 and a token
    // of 47000000 the age is 5000 - 200 - 4700 = 100 ms.
    return rt::now() - _time_drift - tt / 10000;
}

void ChannelClient::detect_time_detla()
{
    double stime = rt::now();
    std::weak_ptr<ChannelClient> weak = weak_from_this();
    basic_request("https://" + serviceSettings().timeHost + "/time/0", [weak, stime](const rt::Value& data) {
        auto self = weak.lock();
        // A failed or odd answer leaves the last drift in place.
        if (!self || !data.isArray() || !data.at(0).isNumber() || !std::isfinite(data.at(0).asNumber()))
            return;
        double first = rt::now();
        double second = rt::now();
        // Positive when the local clock is ahead. Asked at 1000 and answered at 1080 with a
        // service time of 9000000, a quarter of the 80 ms is added to 900, and the drift is 1080 -
        // 920 = 160 ms.
        self->_time_drift = second - (data.at(0).asNumber() / 10000 + (first - stime) * 0.25);
    });
}

void ChannelClient::basic_request(const std::string& url, std::function<void(const rt::Value&)> callback)
{
    guarded("activity", [&] { _callbacks.activity(url); });
    auto loader = rt::URLLoader::create();
    rt::URLRequest request(url);
    request.setIdleTimeout(BASIC_TIMEOUT);
    // The client keeps each loader until it ends, and lets go of it on a later turn (not inside
    // the loader's own event).
    _basicLoaders.push_back(loader);
    std::weak_ptr<ChannelClient> weak = weak_from_this();
    // The listeners belong to the loader, so they get a plain pointer; a shared one would keep the
    // loader alive through itself.
    rt::URLLoader* raw = loader.get();
    auto done = std::make_shared<std::function<void(const rt::Value&)>>();
    *done = [weak, raw, callback = std::move(callback)](const rt::Value& data) {
        auto self = weak.lock();
        if (!self)
            return;
        auto held = std::find_if(
            self->_basicLoaders.begin(), self->_basicLoaders.end(), [raw](const auto& l) { return l.get() == raw; });
        // The first ending takes the loader off the list, so a second event for the same request
        // finds nothing and the callback runs at most once.
        if (held == self->_basicLoaders.end())
            return;
        rt::postTask([keep = *held] { (void)keep; });
        self->_basicLoaders.erase(held);
        guarded("time", [&] { callback(data); });
    };
    loader->addEventListener(rt::Event::COMPLETE, [raw, done] {
        rt::Value data(false);
        try {
            rt::Value parsed = rt::JSON::parse(raw->data().toString());
            // The callback gets an array, null for JSON of another kind, or false for a request or
            // parse that failed.
            data = parsed.isArray() ? parsed : rt::Value::null();
        } catch (const std::exception&) {
            data = rt::Value(false);
        }
        (*done)(data);
    });
    loader->addEventListener(rt::IOErrorEvent::IO_ERROR, [done] { (*done)(rt::Value(false)); });
    loader->addEventListener(rt::Event::CLOSE, [done] { (*done)(rt::Value(false)); });
    try {
        loader->load(request);
    } catch (const std::exception&) {
        (*done)(rt::Value(false));
    }
}

// ---- cipher ----

std::shared_ptr<rt::ByteArray> ChannelClient::hashKey(const std::string& cipher_key)
{
    // The hex text has 64 digits, and 32 of them used as characters make a 32-byte key.
    std::string hex = SHA256::hashBytes(reinterpret_cast<const std::uint8_t*>(cipher_key.data()), cipher_key.size());
    return rt::ByteArray::create(std::vector<std::uint8_t>(hex.begin(), hex.begin() + 32));
}

// Decodes, deciphers and unpads in one buffer, which shrinks to the plain bytes. The key is
// derived and expanded again on each call, so nothing is kept between messages.
std::string ChannelClient::decrypt(const std::string& cipher_key, const std::optional<std::string>& cipherText)
{
    if (!cipherText)
        throw rt::Error("decrypt: no text");
    auto data = Base64::decodeToByteArray(*cipherText);
    auto key = std::make_shared<AESKey>(hashKey(cipher_key)->bytes());
    CBCMode mode(key, std::make_shared<PKCS5>());
    const std::string& iv = serviceSettings().cipherIV;
    // Must come before decrypt(), which throws unless the vector is exactly one block of 16 bytes.
    mode.setIV(std::vector<std::uint8_t>(iv.begin(), iv.end()));
    mode.decrypt(*data);
    const auto& bytes = data->bytes();
    return std::string(bytes.begin(), bytes.end());
}

} // namespace brim
