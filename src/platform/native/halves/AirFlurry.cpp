/*
 * Queues what the script reports to the simulated analytics SDK and posts it in JSON batches. Each
 * table function turns its arguments into records for add(), which passes them to the test
 * recorder and, with a collector set, queues them as pending. The timer begun by startSession, or
 * a stopSession call, runs post(), which moves the pending records in flight; posted() then drops
 * them or puts them back. The collector must be set before startSession, or no timer starts, and
 * records added before it is set are never queued. One mutex guards the queues, and it is not
 * recursive.
 */
#include "platform/native/halves/AirFlurry.h"

#include "platform/native/common/CVANEUtils.h"
#include "platform/native/common/DeviceLog.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLRequestMethod.h"

namespace brimble::native {

namespace {

using Args = std::vector<rt::Value>;

std::optional<std::string> text(const Args& args, std::size_t i)
{
    // An index past the end gives none, so callers can ask for optional arguments without checking
    // the count first.
    return i < args.size() ? CVANE_FREObjectToNSString(args[i]) : std::nullopt;
}

} // namespace

AirFlurry& AirFlurry::sharedInstance()
{
    // Built on first use and kept until the program exits, so the table functions and listeners
    // below can hold plain references to it.
    static AirFlurry shared;
    return shared;
}

void AirFlurry::add(Record record)
{
    std::lock_guard lock(_mutex);
    // Without a collector nothing would drain the queue, so the record goes to the recorder only.
    if (!_collector.empty()) {
        _pending.push_back(record);
        // Drops from the front: adding to a queue of 1,000 loses the oldest record, not the new
        // one.
        while (_pending.size() > KEPT_RECORDS)
            _pending.pop_front();
    }
    // The queue took a copy above, so the record can be moved here. The lock is still held:
    // nothing called from here may use add(), pendingCount() or sessionKey().
    _recorder.record(std::move(record));
}

void AirFlurry::setCollector(std::string baseUrl)
{
    std::lock_guard lock(_mutex);
    _collector = std::move(baseUrl);
}

std::size_t AirFlurry::pendingCount() const
{
    std::lock_guard lock(_mutex);
    // Records in flight count too, since a failed post brings them back; 0 therefore means that
    // nothing awaits an answer.
    return _pending.size() + _inFlight.size();
}

void AirFlurry::startPosting()
{
    // A second startSession keeps the running timer, so the interval is not started afresh.
    if (_collector.empty() || _timer)
        return;
    _timer = rt::Timer::create(POST_INTERVAL_MS, 0);
    _timer->addEventListener(rt::TimerEvent::TIMER, [this] { post(); });
    _timer->start();
}

void AirFlurry::post()
{
    std::string body;
    {
        // The lock ends with this block, before the loader starts, because posted() takes it as
        // well.
        std::lock_guard lock(_mutex);
        // Only one post runs at a time: a second would overwrite _inFlight and lose the records
        // still waiting for their answer.
        if (_collector.empty() || _sessionKey.empty() || _loader || _pending.empty())
            return;
        _inFlight.assign(_pending.begin(), _pending.end());
        _pending.clear();
        auto records = rt::Value::newArray();
        for (const Record& record : _inFlight) {
            auto item = rt::Value::newObject();
            item.set("kind", record.kind);
            item.set("name", record.name);
            // A record without parameters leaves the field out instead of sending an empty object.
            if (record.hasParameters) {
                auto parameters = rt::Value::newObject();
                for (const auto& [name, value] : record.parameters)
                    parameters.set(name, value);
                item.set("parameters", parameters);
            }
            records.asArray()->push(item);
        }
        auto batch = rt::Value::newObject();
        // The key is read at posting time and stands once for the whole batch, not in each record.
        batch.set("key", _sessionKey);
        batch.set("records", records);
        body = rt::JSON::stringify(batch);
    }
    rt::URLRequest request(_collector + "/analytics/batch");
    request.setMethod(rt::URLRequestMethod::POST);
    request.setContentType("application/json");
    request.setData(std::move(body));
    // The loader that posted() kept past its own event can be released now.
    _spentLoader.reset();
    _loader = rt::URLLoader::create();
    _loader->addEventListener(rt::Event::COMPLETE, [this] { posted(true); });
    _loader->addEventListener(rt::IOErrorEvent::IO_ERROR, [this] { posted(false); });
    _loader->load(request);
}

void AirFlurry::posted(bool delivered)
{
    {
        std::lock_guard lock(_mutex);
        if (!delivered) {
            // Kept for the next post, ahead of what came since, up to the newest 1,000.
            _pending.insert(_pending.begin(), _inFlight.begin(), _inFlight.end());
            // With 1,000 records back from a failed post and 100 added meanwhile, the oldest 100
            // of the failed ones go.
            while (_pending.size() > KEPT_RECORDS)
                _pending.pop_front();
        }
        // Needed after either outcome: delivered records are done with, and failed ones have been
        // copied back to _pending.
        _inFlight.clear();
    }
    // This runs inside the loader's own event: it is let go with the next post.
    _spentLoader = std::move(_loader);
}

std::string AirFlurry::sessionKey() const
{
    std::lock_guard lock(_mutex);
    return _sessionKey;
}

void AirFlurry::reset()
{
    if (_timer)
        _timer->stop();
    // Clearing the pointer, not just stopping the timer, lets startPosting() create a new one
    // later.
    _timer.reset();
    if (_loader)
        _loader->close();
    _loader.reset();
    _spentLoader.reset();
    std::lock_guard lock(_mutex);
    _recorder.install(nullptr);
    _sessionKey.clear();
    _collector.clear();
    _pending.clear();
    _inFlight.clear();
}

// Every context's table feeds the one shared SDK object, so several contexts share one session key
// and one queue.
void AirFlurry::registerHalf()
{
    rt::NativeExtension half;
    half.contextInitializer = [](const std::shared_ptr<rt::NativeContext>&, rt::NativeFunctionTable& table) {
        AirFlurry& sdk = sharedInstance();
        // Registers a function that records its first argument as the record's name under the
        // given kind; without a text it records nothing. The kind is kept as a bare pointer, so it
        // must be a string literal.
        auto simple = [&table, &sdk](const char* name, const char* kind) {
            table.emplace_back(name, [&sdk, kind](rt::NativeContext&, const Args& args) {
                if (auto value = text(args, 0))
                    sdk.add({kind, *value, {}, false});
                return rt::Value::null();
            });
        };
        table.emplace_back("startSession", [&sdk](rt::NativeContext&, const Args& args) {
            auto key = text(args, 0);
            if (!key)
                return rt::Value::null();
            {
                // This lock has its own block because add() below takes the same mutex and would
                // otherwise block forever.
                std::lock_guard lock(sdk._mutex);
                sdk._sessionKey = *key;
            }
            // The record names the session only; the key stays with the SDK.
            sdk.add({"session", "start", {}, false});
            sdk.startPosting();
            return rt::Value::null();
        });
        // The session is not ended, but what it holds is sent now.
        table.emplace_back("stopSession", [&sdk](rt::NativeContext&, const Args&) {
            // While a post is under way this sends nothing, and what is pending waits for the
            // timer.
            sdk.post();
            return rt::Value::null();
        });
        simple("setAppVersion", "appVersion");
        table.emplace_back("logEvent", [&sdk](rt::NativeContext&, const Args& args) {
            auto name = text(args, 0);
            if (!name)
                return rt::Value::null();
            Record record {"event", *name, {}, false};
            // Parameters come as two parallel arrays, names and values; without both, the event is
            // recorded with its name alone.
            if (args.size() >= 3 && args[1].isArray() && args[2].isArray()) {
                const auto& names = args[1].asArray()->items;
                const auto& values = args[2].asArray()->items;
                // Of a name given twice, the first pair of texts is the one kept. The texts are
                // copied once, straight into the record, and each name is tried at the end first:
                // names often come in order.
                for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
                    // A pair with a non-text half is skipped without shifting the others: names
                    // ["genre", 5] with values ["rock", "x"] keep only genre=rock.
                    if (names[i].isString() && values[i].isString())
                        record.parameters.emplace_hint(
                            record.parameters.end(), names[i].asString(), values[i].asString());
                }
                record.hasParameters = !record.parameters.empty();
            }
            // The SDK's console names each event it takes, never its values (they may hold a
            // player's data), so a run shows what the game reported.
            DeviceLog::write("Flurry: logged event " + *name);
            sdk.add(std::move(record));
            return rt::Value::null();
        });
        table.emplace_back("logError", [&sdk](rt::NativeContext&, const Args& args) {
            auto id = text(args, 0);
            auto message = text(args, 1);
            if (id && message)
                sdk.add({"error", *id, {{"message", *message}}, true});
            return rt::Value::null();
        });
        simple("setUserId", "userId");
        table.emplace_back("setUserInfo", [&sdk](rt::NativeContext&, const Args& args) {
            // Age and gender are independent, so one call adds two records, one or none.
            if (!args.empty() && args[0].isNumber())
                sdk.add({"age", std::to_string(CVANE_FREObjectToInt(args[0])), {}, false});
            if (auto gender = text(args, 1))
                sdk.add({"gender", *gender, {}, false});
            return rt::Value::null();
        });
        table.emplace_back("setSendEventsOnPause", [&sdk](rt::NativeContext&, const Args& args) {
            sdk.add({"sendOnPause", !args.empty() && CVANE_FREObjectToBool(args[0]) ? "true" : "false", {}, false});
            return rt::Value::null();
        });
        simple("startTimedEvent", "timedEvent");
        // No duration is measured here: start and stop are two separate records that share a name.
        simple("stopTimedEvent", "endTimedEvent");
        table.emplace_back("setCrashReportingEnabled", [&sdk](rt::NativeContext&, const Args& args) {
            sdk.add({"crashReporting", !args.empty() && CVANE_FREObjectToBool(args[0]) ? "true" : "false", {}, false});
            return rt::Value::null();
        });
    };
    rt::NativeExtensionRegistry::registerExtension(EXTENSION_ID, std::move(half));
}

} // namespace brimble::native
