/*
 * Passes social-network calls to a native half through an extension context and routes its later
 * statuses back to the callers. A call that expects an answer first stores its callback: session
 * calls in one slot per kind, graph and dialog calls in a map under a generated name that travels
 * with the request. onStatus reads the status code to find the callback, takes it out and calls
 * it. Values scripted by tests come before the native half for the token, and stand in for graph
 * answers off a device. The _alive flag tells closures that outlast the instance that it is gone.
 */
#include "platform/native/Facebook.h"

#include "platform/native/FacebookPermissionEvent.h"
#include "platform/native/common/ExtensionSupport.h"
#include "runtime/extension/ExtensionContext.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/InvokeEvent.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/loop/StatusEvent.h"
#include "runtime/loop/Trace.h"
#include "runtime/testing/ResetList.h"

#include <cmath>
#include <iomanip>
#include <sstream>

namespace brimble {

namespace {

std::unique_ptr<Facebook>& instanceSlot()
{
    static std::unique_ptr<Facebook> instance;
    // A function-local static, so the reset is registered once, on the first use of the slot,
    // however often the instance is made anew.
    static const rt::testing::ResetOnce resetRegistration {"brimble::Facebook", &Facebook::resetForTesting};
    return instance;
}

rt::Value texts(const std::vector<std::string>& items)
{
    auto array = rt::Array::create();
    for (const auto& item : items)
        array->push(rt::Value(item));
    return rt::Value(array);
}

// An absent text travels as null, which keeps the later arguments of a native call in their
// positions.
rt::Value optionalValue(const std::optional<std::string>& text)
{
    return text ? rt::Value(*text) : rt::Value::null();
}

bool contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

// A missing member and one that is not a string both give nullopt; numbers are not converted.
std::optional<std::string> textMember(const rt::Value& object, std::string_view name)
{
    rt::Value value = object.get(name);
    return value.isString() ? std::optional<std::string>(value.asString()) : std::nullopt;
}

} // namespace

// Makes the instance on first use, and makes it again while it has no context but the extension is
// registered. The replacement destroys the earlier object with its callbacks and settings, so
// fetch the instance for each use instead of keeping the reference.
Facebook& Facebook::getInstance()
{
    auto& slot = instanceSlot();
    if (!slot)
        slot.reset(new Facebook());
    else if (!slot->_context && rt::NativeExtensionRegistry::isRegistered(EXTENSION_ID))
        // The construction that found no context did not count: a half registered since is used.
        slot.reset(new Facebook());
    return *slot;
}

Facebook::Facebook()
{
    _context = rt::ExtensionContext::createExtensionContext(EXTENSION_ID);
    if (!_context) {
        log(native::CONTEXT_MISSING);
        return;
    }
    native::listenToStatusWhileAlive(*_context, _alive, this, &Facebook::onStatus);
    // The listener captures a raw this, and the weak pointer expires with the instance, so an
    // invoke event that arrives later does nothing.
    std::weak_ptr<bool> alive = _alive;
    rt::NativeApplication::instance().addEventListener(rt::InvokeEvent::INVOKE, [this, alive](rt::Event& event) {
        if (alive.lock())
            onInvoke(event);
    });
}

Facebook::~Facebook() = default;

void Facebook::resetForTesting()
{
    instanceSlot().reset();
}

bool Facebook::isSupported()
{
    return native::manufacturerIsDevice();
}

// Without a context the result is null, which the readers below turn into false, nullopt or 0.
rt::Value Facebook::call(const char* name, const std::vector<rt::Value>& arguments)
{
    if (!_context)
        return rt::Value::null();
    return _context->call(name, arguments);
}

// Asks accessToken for the token to mask, which on a device is a call to the native half for each
// line written. Neither accessToken nor call may log, or the two would recurse without end.
void Facebook::log(const std::string& message)
{
    if (!_logEnabled)
        return;
    std::string line = "[Facebook] " + message;
    // The session's token never reaches the log in clear.
    if (auto token = accessToken(); token && !token->empty())
        for (auto at = line.find(*token); at != std::string::npos; at = line.find(*token, at))
            line.replace(at, token->size(), "***");
    rt::trace(line);
}

void Facebook::init(const std::string& appID, const std::optional<std::string>& urlSchemeSuffix)
{
    if (!isSupported())
        return;
    call("init", {rt::Value(appID), optionalValue(urlSchemeSuffix)});
}

void Facebook::activateApp()
{
    if (isSupported())
        call("activateApp");
}

void Facebook::openDeferredAppLink()
{
    if (isSupported())
        call("openDeferredAppLink");
}

bool Facebook::isSessionOpen()
{
    // A script pointer means a test has taken over the session; the optional it points to may
    // still be empty, which means no session.
    if (const auto* token = _sessionToken.script())
        return token->has_value();
    if (!isSupported())
        return false;
    return call("isSessionOpen").toBoolean();
}

std::optional<std::string> Facebook::accessToken()
{
    if (const auto* token = _sessionToken.script())
        return *token;
    if (!isSupported())
        return std::nullopt;
    rt::Value token = call("getAccessToken");
    return token.isString() ? std::optional<std::string>(token.asString()) : std::nullopt;
}

double Facebook::expirationTimestamp()
{
    // A scripted token has no expiry, so the native half is not asked about a session it does not
    // own.
    if (!isSupported() || _sessionToken.script())
        return 0;
    rt::Value seconds = call("getExpirationTimestamp");
    return seconds.isNumber() && std::isfinite(seconds.asNumber()) ? seconds.asNumber() : 0;
}

void Facebook::openSessionWithReadPermissions(
    const std::vector<std::string>& permissions, SessionCallback callback, bool systemFlow)
{
    if (!isSupported())
        return;
    // There is one slot for openings, so a second call before the status arrives replaces the
    // waiting callback. It is stored before the native call so that the status finds it.
    _openSessionCallback = std::move(callback);
    call("openSessionWithPermissions", {texts(permissions), rt::Value("read"), rt::Value(systemFlow)});
}

void Facebook::reauthorizeSessionWithPublishPermissions(
    const std::vector<std::string>& permissions, SessionCallback callback)
{
    if (!isSupported())
        return;
    // Checked before the slot is written, so a refused call leaves a waiting re-authorisation
    // alone. The refusal reaches the callback before this method returns, unlike the other
    // outcomes, which come with a status.
    if (!isSessionOpen()) {
        if (callback)
            callback(false, false, std::string("No opened session"));
        return;
    }
    _reauthorizeSessionCallback = std::move(callback);
    call("reauthorizeSessionWithPermissions", {texts(permissions), rt::Value("publish")});
}

void Facebook::closeSessionAndClearTokenInformation()
{
    // Empties the scripted token but leaves the script installed, so the session then reads as
    // closed.
    if (auto* token = _sessionToken.script())
        token->reset();
    if (!isSupported())
        return;
    call("closeSessionAndClearTokenInformation");
}

// Returns two lists of equal length in which the same index gives a name and its value. Numbers,
// booleans and empty texts are left out: {"message": "hi", "count": 3, "empty": ""} gives
// ["message"] and ["hi"]. Anything but an object gives two empty lists.
std::pair<std::vector<std::string>, std::vector<std::string>> Facebook::flatten(const rt::Value& parameters)
{
    std::pair<std::vector<std::string>, std::vector<std::string>> out;
    if (!parameters.isObject())
        return out;
    for (const auto& [name, value] : parameters.asObject()->entries()) {
        if (value.isString() && !value.asString().empty()) {
            out.first.push_back(name.str());
            out.second.push_back(value.asString());
        }
    }
    return out;
}

// Stores the callback under the current millisecond as decimal text and returns that name, which
// comes back as the status code of the answer. With the clock at 1700000000123 and that name still
// pending, the next one is "1700000000124".
std::string Facebook::getNewCallbackName(AnswerCallback callback)
{
    const auto* clock = _clock.script();
    double now = clock && *clock ? (*clock)() : rt::now();
    // Names are unique among the pending ones: a second request within the same millisecond takes
    // the next free number.
    long long ms = static_cast<long long>(std::floor(now));
    std::string name = std::to_string(ms);
    while (_requestCallbacks.count(name))
        name = std::to_string(++ms);
    _requestCallbacks[name] = std::move(callback);
    return name;
}

void Facebook::requestWithGraphPath(
    const std::string& graphPath, const rt::Value& parameters, const std::string& httpMethod, AnswerCallback callback)
{
    // Recorded ahead of the checks, so a path counts as asked for even when nothing is sent.
    _graphRequests.record(graphPath);
    if (!isSupported()) {
        if (auto* replies = _graphReplies.script(); replies && !replies->empty()) {
            // The reply is used up even when the request has no callback, which keeps later
            // replies matched to later requests.
            rt::Value reply = replies->front();
            replies->pop_front();
            std::weak_ptr<bool> alive = _alive;
            if (callback)
                rt::postTask([alive, callback = std::move(callback), reply] {
                    if (alive.lock())
                        callback(reply);
                });
        }
        return;
    }
    // An invalid method ends here before a name is taken: it is logged, nothing is pending and the
    // callback is not called.
    if (httpMethod != "GET" && httpMethod != "POST" && httpMethod != "DELETE") {
        log("ERROR - Invalid HTTP method: " + httpMethod + " (must be GET, POST or DELETE)");
        return;
    }
    auto [keys, values] = flatten(parameters);
    std::string name = getNewCallbackName(std::move(callback));
    call("requestWithGraphPath",
        {rt::Value(graphPath), texts(keys), texts(values), rt::Value(httpMethod), rt::Value(name)});
}

void Facebook::dialog(
    const std::string& method, const rt::Value& parameters, AnswerCallback callback, bool allowNativeUI)
{
    // The native half is asked last, once the cheaper conditions hold. A feed with a "to" member
    // goes to the web dialog, as the share dialog has no argument for a recipient. Of the
    // parameters, the five read below are passed on; a "message", for example, is not.
    if (method == "feed" && allowNativeUI && parameters.isObject() && !parameters.hasOwn("to")
        && canPresentShareDialog()) {
        shareLinkDialog(textMember(parameters, "link"), textMember(parameters, "name"),
            textMember(parameters, "caption"), textMember(parameters, "description"), textMember(parameters, "picture"),
            rt::Value::null(), std::move(callback));
        return;
    }
    webDialog(method, parameters, std::move(callback));
}

bool Facebook::canPresentShareDialog()
{
    return call("canPresentShareDialog").toBoolean();
}

void Facebook::shareLinkDialog(const std::optional<std::string>& link, const std::optional<std::string>& name,
    const std::optional<std::string>& caption, const std::optional<std::string>& description,
    const std::optional<std::string>& pictureUrl, const rt::Value& clientState, AnswerCallback callback)
{
    auto [keys, values] = flatten(clientState);
    std::string callbackName = getNewCallbackName(std::move(callback));
    call("shareLinkDialog",
        {optionalValue(link), optionalValue(name), optionalValue(caption), optionalValue(description),
            optionalValue(pictureUrl), texts(keys), texts(values), rt::Value(callbackName)});
}

void Facebook::webDialog(const std::string& method, const rt::Value& parameters, AnswerCallback callback)
{
    auto [keys, values] = flatten(parameters);
    std::string callbackName = getNewCallbackName(std::move(callback));
    call("webDialog", {rt::Value(method), texts(keys), texts(values), rt::Value(callbackName)});
}

// Hands a launch URL to the native half on iOS when the first argument starts with "fb". The empty
// check must come before front(), because an invoke event may carry no arguments.
void Facebook::onInvoke(rt::Event& event)
{
    auto* invoke = dynamic_cast<rt::InvokeEvent*>(&event);
    if (!invoke || !native::manufacturerIsIOS() || invoke->arguments().empty())
        return;
    const std::string& url = invoke->arguments().front();
    if (url.rfind("fb", 0) != 0)
        return;
    // The query and fragment of a login's return carry its token: the log shows neither.
    log("about to call handleOpenURL on " + url.substr(0, url.find_first_of("?#")));
    // The native half gets the whole URL, since it needs the query and fragment that the log line
    // leaves out.
    call("handleOpenURL", {rt::Value(url)});
}

// Session codes are matched by the words they contain, the two fixed codes by equality, and what
// is left is looked up as a callback name. Names are decimal numbers, so they cannot be mistaken
// for the codes tested before them.
void Facebook::onStatus(rt::StatusEvent& event)
{
    const std::string& code = event.code();
    const std::string& level = event.level();
    if (contains(code, "SESSION")) {
        bool success = contains(code, "SUCCESS");
        bool userCancelled = contains(code, "CANCEL");
        // The level is passed on as the error text for an error code alone; on success or
        // cancellation it is dropped.
        std::optional<std::string> error = contains(code, "ERROR") ? std::optional<std::string>(level) : std::nullopt;
        // A status ends only the pending callback of its own kind: an opening from the cached
        // token must not drop a re-authorisation the player is in.
        SessionCallback chosen;
        if (contains(code, "OPEN"))
            chosen = std::exchange(_openSessionCallback, nullptr);
        else if (contains(code, "REAUTHORIZE"))
            chosen = std::exchange(_reauthorizeSessionCallback, nullptr);
        if (chosen)
            chosen(success, userCancelled, error);
        return;
    }
    if (code == "ACTION_REQUIRE_PERMISSION") {
        std::vector<std::string> permissions;
        std::stringstream list(level);
        // "publish_actions,user_photos" gives two entries, and an empty level gives an empty list.
        for (std::string item; std::getline(list, item, ',');)
            permissions.push_back(item);
        dispatchEvent(
            std::make_shared<FacebookPermissionEvent>(FacebookPermissionEvent::PERMISSION_NEEDED, permissions));
        return;
    }
    if (code == "LOGGING") {
        log(level);
        return;
    }
    auto found = _requestCallbacks.find(code);
    if (found == _requestCallbacks.end() || !found->second)
        return;
    // Copied, because the map entry is erased before the call.
    AnswerCallback callback = found->second;
    rt::Value data;
    try {
        // If parsing throws, data stays undefined and the callback gets null. If the text is
        // "null", parsing succeeds but setting the token on it throws, which is logged, and the
        // callback gets that null.
        data = rt::JSON::parse(level);
        auto token = accessToken();
        // Every answer carries the token current at its arrival.
        if (token && !token->empty())
            data.set("accessToken", rt::Value(*token));
    } catch (const std::exception& e) {
        log(std::string("ERROR - ") + e.what());
    }
    // Erased before the call, so the callback can send new requests and a second status under this
    // name is ignored.
    _requestCallbacks.erase(code);
    callback(data.isUndefined() ? rt::Value::null() : data);
}

} // namespace brimble
