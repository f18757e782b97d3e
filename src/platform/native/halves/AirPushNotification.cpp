#include "platform/native/halves/AirPushNotification.h"

#include "platform/native/common/CVANEUtils.h"
#include "platform/native/common/DeviceLog.h"
#include "platform/native/common/KeptContext.h"
#include "platform/native/halves/LocalNotifications.h"
#include "platform/native/halves/MacAddressUID.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "platform/native/halves/StarterNotificationChecker.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/files/FileStream.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/Loop.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/URLRequest.h"
#include "runtime/values/Error.h"

#include <openssl/rand.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <limits>

namespace brimble::native {

namespace {

using Args = std::vector<rt::Value>;

// A wait is held by the gateway for less than this.
constexpr double WAIT_IDLE_TIMEOUT_MS = 60000;

KeptContext& kept()
{
    static KeptContext k;
    return k;
}

// A whole number in the range; none for anything else (2.5, -1 for unsigned, a text).
std::optional<double> wholeIn(const rt::Value& value, double low, double high)
{
    if (!value.isNumber())
        return std::nullopt;
    const double d = value.asNumber();
    if (std::trunc(d) != d || d < low || d > high)
        return std::nullopt;
    return d;
}

std::optional<std::int32_t> int32Of(const rt::Value& value)
{
    auto d = wholeIn(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    return d ? std::optional<std::int32_t>(static_cast<std::int32_t>(*d)) : std::nullopt;
}

std::optional<std::uint32_t> uint32Of(const rt::Value& value)
{
    auto d = wholeIn(value, 0, std::numeric_limits<std::uint32_t>::max());
    return d ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*d)) : std::nullopt;
}

std::string hexOf(const std::vector<std::uint8_t>& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (std::uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> bytesOf(const std::string& hex)
{
    if (hex.size() != 2 * AirPushNotification::TOKEN_BYTES)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        auto nibble = [](char c) -> int {
            if (c >= '0' && c <= '9')
                return c - '0';
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        };
        int high = nibble(hex[i]);
        int low = nibble(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

std::vector<std::uint8_t> randomToken()
{
    std::vector<std::uint8_t> bytes(AirPushNotification::TOKEN_BYTES);
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("no random bytes for a device token");
    return bytes;
}

const char* codeFor(AirPushNotification::State state)
{
    switch (state) {
    case AirPushNotification::State::Active:
        return "NOTIFICATION_RECEIVED_WHEN_IN_FOREGROUND";
    case AirPushNotification::State::Inactive:
        return "APP_BROUGHT_TO_FOREGROUND_FROM_NOTIFICATION";
    case AirPushNotification::State::Background:
        return "APP_STARTED_IN_BACKGROUND_FROM_NOTIFICATION";
    }
    return nullptr;
}

LocalNotifications& schedule()
{
    LocalNotifications& notifications = LocalNotifications::shared();
    notifications.useFolder(SimulatedDevice::current().deviceDir);
    return notifications;
}

} // namespace

AirPushNotification& AirPushNotification::sharedInstance()
{
    static AirPushNotification instance;
    return instance;
}

std::string AirPushNotification::tokenText(const std::vector<std::uint8_t>& token)
{
    std::string hex = hexOf(token);
    std::string text = "<";
    for (std::size_t i = 0; i < hex.size(); i += 8) {
        if (i > 0)
            text += ' ';
        text += hex.substr(i, 8);
    }
    return text + ">";
}

std::string AirPushNotification::payloadText(const rt::Value& payload)
{
    if (payload.isNullish())
        return "{}";
    try {
        return rt::JSON::stringify(payload);
    } catch (const rt::Error& e) {
        DeviceLog::write("[AirPushNotification] JSON stringify error: " + e.message());
        return "{}";
    }
}

// --- the application delegate's callbacks, once the context has taken them over ---

void AirPushNotification::didRegisterForRemoteNotificationsWithDeviceToken(const std::vector<std::uint8_t>& token)
{
    if (!_delegateTakenOver)
        return;
    const std::string text = tokenText(token);
    DeviceLog::write("My token is: " + MacAddressUID::fingerprint(text));
    if (auto context = kept().get())
        context->dispatchStatusEventAsync("TOKEN_SUCCESS", text);
}

void AirPushNotification::didFailToRegisterForRemoteNotificationsWithError(const std::string& description)
{
    if (!_delegateTakenOver)
        return;
    if (auto context = kept().get())
        context->dispatchStatusEventAsync("TOKEN_FAIL", "Failed to get token, error: " + description);
}

void AirPushNotification::didReceiveRemoteNotification(const rt::Value& payload, State state)
{
    if (!_delegateTakenOver) {
        DeviceLog::write("Remote notification left to the application delegate");
        return;
    }
    auto context = kept().get();
    if (!context)
        return;
    const std::string text = payloadText(payload);
    if (const char* code = codeFor(state))
        context->dispatchStatusEventAsync(code, text);
}

void AirPushNotification::didReceiveRemoteNotificationWithFetchCompletion(
    const rt::Value& payload, State state, const FetchCompletion& completion)
{
    didReceiveRemoteNotification(payload, state);
    // In front the system needs no answer; behind, it waits for one and nothing is ever fetched.
    if (state == State::Background && completion)
        completion(BackgroundFetchResult::NoData);
}

// --- the phone's push service ---

std::vector<std::uint8_t> AirPushNotification::keptToken()
{
    const auto& dir = SimulatedDevice::current().deviceDir;
    if (dir.empty()) {
        if (_processToken.empty())
            _processToken = randomToken();
        return _processToken;
    }
    const auto file = dir / TOKEN_FILE;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::string hex;
        try {
            auto kept = rt::FileStream::readRegularFile(rt::File(file.string()));
            hex.assign(kept.begin(), kept.end());
            hex = hex.substr(0, hex.find('\n'));
        } catch (const std::exception&) {
            hex.clear(); // no regular file, or unreadable
        }
        if (auto bytes = bytesOf(hex))
            return *bytes;
        DeviceLog::write("Kept push token unreadable: made anew");
    }
    std::vector<std::uint8_t> token = randomToken();
    // Owner-only from the start, as the keychain keeps its items: the file is created 0600 (never
    // readable by others for a moment) in a folder made 0700.
    std::filesystem::create_directories(dir.parent_path(), ec);
    if (::mkdir(dir.c_str(), 0700) == 0)
        ::chmod(dir.c_str(), 0700);
    auto temporary = file;
    temporary += ".new";
    const std::string text = hexOf(token) + "\n";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool kept = fd >= 0 && ::fchmod(fd, 0600) == 0;
    for (std::size_t written = 0; kept && written < text.size();) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        kept = n > 0;
        if (kept)
            written += static_cast<std::size_t>(n);
    }
    if (fd >= 0)
        kept = ::close(fd) == 0 && kept;
    if (kept)
        std::filesystem::rename(temporary, file, ec);
    if (!kept || ec) {
        std::filesystem::remove(temporary, ec);
        DeviceLog::write("Push token could not be kept: this run's token is new");
    }
    return token;
}

void AirPushNotification::answerRegistration()
{
    if (SimulatedDevice::current().pushRegistrationRefused) {
        didFailToRegisterForRemoteNotificationsWithError(
            "Error Domain=NSCocoaErrorDomain Code=3010 \"remote notifications are not supported on this device\"");
        return;
    }
    _token = keptToken();
    _registered = true;
    didRegisterForRemoteNotificationsWithDeviceToken(_token);
    poll();
}

void AirPushNotification::setGateway(std::string baseUrl)
{
    if (baseUrl == _gateway)
        return;
    _gateway = std::move(baseUrl);
    if (_loader)
        _loader->close();
    _loader.reset();
    _lastSeq = 0;
    _idleWaitMs = 0;
    poll();
}

void AirPushNotification::poll()
{
    if (_gateway.empty() || !_registered || _loader)
        return;
    rt::URLRequest request(_gateway + "/push/wait?token=" + hexOf(_token) + "&after=" + rt::Value(_lastSeq).toString());
    request.setIdleTimeout(WAIT_IDLE_TIMEOUT_MS);
    _spentLoader.reset();
    _loader = rt::URLLoader::create();
    std::weak_ptr<bool> alive = _alive;
    _loader->addEventListener(rt::Event::COMPLETE, [this, alive] {
        if (alive.lock())
            received();
    });
    _loader->addEventListener(rt::IOErrorEvent::IO_ERROR, [this, alive] {
        if (alive.lock())
            waitFailed();
    });
    _loader->load(request);
}

void AirPushNotification::pollLater(double ms)
{
    // Inside the loader's own event: it is let go with the next wait.
    _spentLoader = std::move(_loader);
    std::weak_ptr<bool> alive = _alive;
    rt::setTimeout(
        [this, alive] {
            if (alive.lock())
                poll();
        },
        ms);
}

void AirPushNotification::waitFailed()
{
    DeviceLog::write("Push gateway unreachable: asking again in 5 s");
    pollLater(RETRY_MS);
}

void AirPushNotification::received()
{
    const rt::Value& data = _loader->data();
    rt::Value reply;
    try {
        reply = rt::JSON::parse(data.isString() ? data.asString() : std::string());
    } catch (const rt::JSONError&) {
    }
    const rt::Value pushes = reply.get("pushes");
    if (!pushes.isArray()) {
        DeviceLog::write("Push gateway answered no list of pushes: asking again in 5 s");
        pollLater(RETRY_MS);
        return;
    }
    bool took = false;
    for (const rt::Value& push : pushes.asArray()->items)
        took = deliver(push) || took;
    // A gateway that answers at once with nothing new (none, or pushes sent before) must not make
    // the phone ask again and again: the waits grow until a push comes.
    _idleWaitMs = took ? 0 : std::min(RETRY_MS, _idleWaitMs > 0 ? 2 * _idleWaitMs : IDLE_POLL_MS);
    pollLater(_idleWaitMs);
}

bool AirPushNotification::deliver(const rt::Value& push)
{
    auto seq = wholeIn(push.get("seq"), 1, 9007199254740991.0);
    if (!seq) {
        DeviceLog::write("Push without a sequence number dropped");
        return false;
    }
    // The gateway may send a push again (a reply lost on its way, a restarted gateway): the phone
    // delivers each once.
    if (*seq <= _lastSeq) {
        DeviceLog::write("Push " + rt::Value(*seq).toString() + " already taken: dropped");
        return false;
    }
    _lastSeq = *seq;
    const rt::Value payload = push.get("payload");
    if (!payload.isObject()) {
        DeviceLog::write("Push without a payload object dropped");
        return true;
    }
    if (const std::size_t bytes = payloadText(payload).size(); bytes > MAX_PAYLOAD_BYTES) {
        DeviceLog::write("Push of " + std::to_string(bytes) + " bytes dropped: a push holds at most "
            + std::to_string(MAX_PAYLOAD_BYTES));
        return true;
    }
    State state = rt::NativeApplication::instance().applicationState();
    const rt::Value named = push.get("state");
    if (!named.isNullish()) {
        auto given = named.isString() ? rt::NativeApplication::stateNamed(named.asString()) : std::nullopt;
        if (!given) {
            DeviceLog::write("Push with an unknown application state dropped");
            return true;
        }
        state = *given;
    }
    didReceiveRemoteNotificationWithFetchCompletion(payload, state, [this](BackgroundFetchResult result) {
        _fetchResults.record(result);
        DeviceLog::write("Background fetch completed: no new data");
    });
    return true;
}

void AirPushNotification::reset()
{
    if (_loader)
        _loader->close();
    _loader.reset();
    _spentLoader.reset();
    _alive = std::make_shared<bool>(true);
    _delegateTakenOver = false;
    _badgeNumber = 0;
    _badgeChanges.install(nullptr);
    _appInForeground.reset();
    _registrationRequests = 0;
    _fetchResults.install(nullptr);
    _token.clear();
    _processToken.clear();
    _gateway.clear();
    _registered = false;
    _lastSeq = 0;
    _idleWaitMs = 0;
    kept().keep(nullptr);
    LocalNotifications::shared().reset();
}

void AirPushNotification::registerHalf()
{
    rt::NativeExtension half;
    half.initializer = [] { DeviceLog::Scope entering("ExtInitializer"); };
    half.contextInitializer = [](const std::shared_ptr<rt::NativeContext>& context, rt::NativeFunctionTable& table) {
        AirPushNotification& self = sharedInstance();
        // The delegate's callbacks come here from now on.
        self._delegateTakenOver = true;
        table.emplace_back("registerPush", [&self](rt::NativeContext&, const Args&) {
            ++self._registrationRequests;
            DeviceLog::write("registerForRemoteNotificationTypes: badge, sound, alert");
            std::weak_ptr<bool> alive = self._alive;
            rt::postTask([&self, alive] {
                if (alive.lock())
                    self.answerRegistration();
            });
            return rt::Value::null();
        });
        table.emplace_back("setBadgeNb", [&self](rt::NativeContext&, const Args& args) {
            if (auto value = args.empty() ? std::nullopt : int32Of(args[0])) {
                self._badgeNumber = *value;
                self._badgeChanges.record(*value);
            }
            return rt::Value::null();
        });
        table.emplace_back("sendLocalNotification", [](rt::NativeContext&, const Args& args) {
            auto message = args.empty() ? std::nullopt : CVANE_FREObjectToNSString(args[0]);
            auto fireDate = args.size() < 2 ? std::nullopt : uint32Of(args[1]);
            if (!message || !fireDate)
                return rt::Value::null();
            const std::uint32_t recurrence = args.size() >= 4 ? uint32Of(args[3]).value_or(0) : 0;
            const std::uint32_t id = args.size() == 5 ? uint32Of(args[4]).value_or(0) : 0;
            LocalNotifications& notifications = schedule();
            notifications.cancel(id);
            LocalNotification n;
            n.fireDate = *fireDate;
            n.alertBody = *message;
            n.repeatInterval = recurrence >= 1 && recurrence <= 4 ? recurrence : 0;
            n.userInfo = std::map<std::string, std::string> {{std::to_string(id), ""}};
            notifications.schedule(std::move(n));
            return rt::Value::null();
        });
        table.emplace_back("setIsAppInForeground", [&self](rt::NativeContext&, const Args& args) {
            // Nothing on iOS; the phone only remembers it.
            self._appInForeground = !args.empty() && CVANE_FREObjectToBool(args[0]);
            return rt::Value::null();
        });
        table.emplace_back("fetchStarterNotification", [](rt::NativeContext& context, const Args&) {
            if (StarterNotificationChecker::applicationStartedWithNotification())
                context.dispatchStatusEventAsync("APP_STARTING_FROM_NOTIFICATION",
                    payloadText(StarterNotificationChecker::getStarterNotification()));
            return rt::Value::null();
        });
        table.emplace_back("cancelLocalNotification", [](rt::NativeContext&, const Args& args) {
            if (args.empty()) {
                schedule().cancel(0);
            } else if (auto id = uint32Of(args[0])) {
                schedule().cancel(*id);
            }
            return rt::Value::null();
        });
        kept().keep(context);
        // The schedule kept from an earlier run fires from now on.
        schedule();
    };
    half.contextFinalizer = [](rt::NativeContext&) { DeviceLog::Scope finalizer("ContextFinalizer"); };
    rt::NativeExtensionRegistry::registerExtension(EXTENSION_ID, std::move(half));
}

} // namespace brimble::native
