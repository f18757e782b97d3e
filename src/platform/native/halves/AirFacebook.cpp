#include "platform/native/halves/AirFacebook.h"

#include "platform/native/common/CVANEUtils.h"
#include "platform/native/common/DeviceLog.h"
#include "platform/native/common/KeptContext.h"
#include "platform/native/halves/AirDeviceId.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/files/FileStream.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLRequestMethod.h"
#include "runtime/net/URLVariables.h"
#include "runtime/values/Text.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>

namespace brimble::native {

namespace {

KeptContext& kept()
{
    static KeptContext k;
    return k;
}

double nowSeconds()
{
    using namespace std::chrono;
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

std::string joined(const std::vector<std::string>& items, const char* separator)
{
    std::string out;
    for (const auto& item : items) {
        if (!out.empty())
            out += separator;
        out += item;
    }
    return out;
}

std::vector<std::string> textsOf(const rt::Value& list)
{
    std::vector<std::string> out;
    if (list.isArray())
        for (const auto& item : list.asArray()->items)
            if (item.isString())
                out.push_back(item.asString());
    return out;
}

std::string text(const std::vector<rt::Value>& args, std::size_t index)
{
    return index < args.size() ? CVANE_FREObjectToNSString(args[index]).value_or("") : std::string();
}

std::optional<std::string> optionalText(const std::vector<rt::Value>& args, std::size_t index)
{
    return index < args.size() ? CVANE_FREObjectToNSString(args[index]) : std::nullopt;
}

rt::Value arg(const std::vector<rt::Value>& args, std::size_t index)
{
    return index < args.size() ? args[index] : rt::Value::null();
}

// The error object that answers a request the SDK would leave unanswered.
std::string errorAnswer(const std::string& message, const std::string& type, int code)
{
    return rt::JSON::stringify(rt::Value::object(
        {{"error", rt::Value::object({{"message", message}, {"type", type}, {"code", static_cast<double>(code)}})}}));
}

std::string schemeOf(const std::string& url)
{
    auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return {};
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

} // namespace

AirFacebook& AirFacebook::sharedInstance()
{
    static AirFacebook instance;
    return instance;
}

void AirFacebook::reset()
{
    _appID.reset();
    _urlSchemeSuffix.reset();
    _session = Session {};
    _friendCache = false;
    _prefetches = 0;
    _inFlight.clear();
    _generation = std::make_shared<int>(0);
}

void AirFacebook::log(const std::string& message)
{
    DeviceLog::write("[AirFacebook] " + message);
    dispatch("LOGGING", message);
}

void AirFacebook::dispatch(const std::string& code, const std::string& message)
{
    if (auto context = kept().get())
        context->dispatchStatusEventAsync(code.empty() ? "LOGGING" : code, message);
}

std::optional<std::string> AirFacebook::deviceName()
{
    const auto& dir = SimulatedDevice::current().deviceDir;
    if (dir.empty())
        return std::nullopt;
    return AirDeviceId::keptIdentifier(dir / "idfv");
}

std::optional<std::filesystem::path> AirFacebook::tokenCacheFile()
{
    const auto& dir = SimulatedDevice::current().deviceDir;
    if (dir.empty())
        return std::nullopt;
    return dir / TOKEN_CACHE_FILE;
}

bool AirFacebook::isOwnScheme(const std::string& scheme) const
{
    if (scheme == "brimble" || scheme == "brimble-premium")
        return true;
    return _appID && scheme == "fb" + *_appID + _urlSchemeSuffix.value_or("");
}

void AirFacebook::loadCachedSession()
{
    auto file = tokenCacheFile();
    std::error_code ec;
    if (!file || !std::filesystem::exists(*file, ec))
        return;
    std::string content;
    try {
        auto bytes = rt::FileStream::readRegularFile(rt::File(file->string()));
        content.assign(bytes.begin(), bytes.end());
    } catch (const std::exception&) {
        content.clear(); // no regular file, or unreadable: no cache
    }
    rt::Value cached;
    try {
        cached = rt::JSON::parse(content);
    } catch (const std::exception&) {
        cached = rt::Value();
    }
    rt::Value token = cached.isObject() ? cached.get("accessToken") : rt::Value();
    if (!token.isString() || token.asString().empty()) {
        // Kept aside for a look, and read as no cache.
        std::filesystem::path aside = *file;
        aside += ".unreadable";
        std::filesystem::rename(*file, aside, ec);
        DeviceLog::write("[AirFacebook] The token cache cannot be read: moved aside to " + aside.filename().string());
        return;
    }
    _session.token = token.asString();
    _session.expirationSeconds = cached.get("expirationDate").isNumber() ? cached.get("expirationDate").asNumber() : 0;
    _session.permissions = textsOf(cached.get("permissions"));
    _session.state = STATE_CREATED_TOKEN_LOADED;
}

void AirFacebook::saveSession()
{
    auto file = tokenCacheFile();
    if (!file)
        return;
    std::error_code ec;
    if (!_session.token) {
        std::filesystem::remove(*file, ec);
        return;
    }
    auto permissions = rt::Array::create();
    for (const auto& p : _session.permissions)
        permissions->push(rt::Value(p));
    std::string body = rt::JSON::stringify(rt::Value::object({{"accessToken", *_session.token},
        {"expirationDate", _session.expirationSeconds}, {"permissions", rt::Value(permissions)}}));
    std::filesystem::create_directories(file->parent_path(), ec);
    std::filesystem::path temporary = *file;
    temporary += ".new";
    // Owner-only from its creation on: the token is a credential.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        DeviceLog::write("[AirFacebook] The token cache cannot be written");
        return;
    }
    bool written = ::write(fd, body.data(), body.size()) == static_cast<ssize_t>(body.size());
    written = ::close(fd) == 0 && written;
    if (written)
        std::filesystem::rename(temporary, *file, ec);
    if (!written || ec) {
        std::filesystem::remove(temporary, ec);
        DeviceLog::write("[AirFacebook] The token cache cannot be written");
    }
}

void AirFacebook::send(
    const std::string& path, std::map<std::string, std::string> parameters, const std::string& method, Handler handler)
{
    // Answered requests are let go here, never inside their own loader's events.
    std::erase_if(_inFlight, [](const InFlight& r) { return *r.answered; });
    if (_graphUrl.empty()) {
        Error offline;
        offline.code = -1009;
        offline.description = "The Internet connection appears to be offline.";
        std::weak_ptr<int> generation = _generation;
        // The SDK answers on a later turn, as a request would.
        rt::postTask([handler, offline, generation] {
            if (generation.lock())
                handler(rt::Value(), offline);
        });
        return;
    }
    auto variables = std::make_shared<rt::URLVariables>();
    for (const auto& [name, value] : parameters)
        variables->set(name, rt::Value(value));
    std::string url = _graphUrl + "/" + path;
    rt::URLRequest request(url);
    request.setMethod(method == "POST" ? rt::URLRequestMethod::POST
            : method == "DELETE"       ? rt::URLRequestMethod::DELETE
                                       : rt::URLRequestMethod::GET);
    if (method == "POST")
        request.setData(variables);
    else if (!parameters.empty())
        request.setUrl(url + (url.find('?') == std::string::npos ? "?" : "&") + variables->toString());
    auto loader = rt::URLLoader::create();
    auto answered = std::make_shared<bool>(false);
    _inFlight.push_back({loader, answered});
    std::weak_ptr<rt::URLLoader> weak = loader;
    std::weak_ptr<int> generation = _generation;
    auto finish = [weak, generation, handler, answered](bool failed) {
        auto done = weak.lock();
        if (!done || !generation.lock() || *answered)
            return;
        *answered = true;
        std::string body = done->data().isString() ? done->data().asString() : std::string();
        rt::Value reply;
        try {
            reply = body.empty() ? rt::Value() : rt::JSON::parse(body);
        } catch (const std::exception&) {
            reply = rt::Value();
        }
        rt::Value errorObject = reply.isObject() ? reply.get("error") : rt::Value();
        if (!failed && !errorObject.isObject() && !reply.isUndefined())
            return handler(reply, std::nullopt);
        Error error;
        if (errorObject.isObject()) {
            error.body = errorObject;
            error.code = static_cast<int>(errorObject.get("code").toNumber());
            error.type = errorObject.get("type").isString() ? errorObject.get("type").asString() : std::string();
            error.description
                = errorObject.get("message").isString() ? errorObject.get("message").asString() : std::string();
            if (errorObject.get("error_user_msg").isString()) {
                error.shouldNotifyUser = true;
                error.userMessage = errorObject.get("error_user_msg").asString();
            }
            error.systemAccountRefused = error.type == "SystemAccountRefused";
            if (error.code == 10 || (error.code >= 200 && error.code < 300))
                error.category = CATEGORY_PERMISSIONS;
            else if (error.type == "UserCancelled" || error.code == 4201)
                error.category = CATEGORY_USER_CANCELLED;
        } else {
            error.code = -1;
            error.description
                = failed ? "The social network could not be reached." : "The social network's reply is not JSON.";
        }
        handler(rt::Value(), error);
    };
    loader->addEventListener(rt::Event::COMPLETE, [finish](rt::Event&) { finish(false); });
    loader->addEventListener(rt::IOErrorEvent::IO_ERROR, [finish](rt::Event&) { finish(true); });
    loader->load(request);
}

void AirFacebook::setup(const std::string& appID, const std::optional<std::string>& suffix)
{
    _appID = appID;
    _urlSchemeSuffix = suffix && !suffix->empty() ? suffix : std::nullopt;
    log("Initializing with application ID " + appID
        + (_urlSchemeSuffix ? " and URL scheme suffix " + *_urlSchemeSuffix : std::string()));
    _session = Session {};
    loadCachedSession();
    if (_session.state == STATE_CREATED_TOKEN_LOADED) {
        log("Opening session from cached token");
        _session.loginBehavior = LOGIN_SYSTEM_ACCOUNT;
        // A cached token opens without a dialog.
        _session.state = STATE_OPEN;
        onOpened(std::nullopt);
    }
}

void AirFacebook::onOpened(const std::optional<Error>& error)
{
    if (error) {
        if (error->shouldNotifyUser)
            dispatch("OPEN_SESSION_ERROR", error->systemAccountRefused ? "APPLICATION_TURNED_OFF" : error->userMessage);
        else if (error->category == CATEGORY_USER_CANCELLED) {
            log("Login error : User Cancelled (Error details : " + error->description + " )");
            dispatch("OPEN_SESSION_CANCEL", "OK");
        } else {
            log("Unexpected Error on login (Error details : " + error->description + " )");
            dispatch("OPEN_SESSION_ERROR", error->description);
        }
    }
    if (_session.state == STATE_CLOSED) {
        log("Session closed");
    } else if (_session.state == STATE_OPEN) {
        log("Session opened with permissions: " + joined(_session.permissions, ", "));
        dispatch("OPEN_SESSION_SUCCESS", "OK");
        makeFriendCache();
        ++_prefetches;
    }
}

void AirFacebook::makeFriendCache()
{
    _friendCache = true;
}

void AirFacebook::openSession(const std::vector<std::string>& permissions, const std::string& type, bool systemFlow)
{
    log("Trying to open session with " + type + " permissions: " + joined(permissions, ", "));
    if (!_appID) {
        dispatch("OPEN_SESSION_ERROR", "No application id: the SDK was not set up");
        return;
    }
    _session = Session {};
    _session.permissions = permissions;
    _session.loginBehavior = systemFlow ? LOGIN_SYSTEM_ACCOUNT : LOGIN_DEFAULT;
    auto device = deviceName();
    std::map<std::string, std::string> parameters {{"client_id", *_appID}, {"device", device.value_or("")},
        {"scope", joined(permissions, ",")}, {"behavior", systemFlow ? "system_account" : "default"}};
    send("dialog/oauth", std::move(parameters), "GET",
        [this](const rt::Value& result, const std::optional<Error>& error) { loginAnswered(result, error); });
}

void AirFacebook::loginAnswered(const rt::Value& result, const std::optional<Error>& error)
{
    rt::Value token = result.isObject() ? result.get("access_token") : rt::Value();
    if (error || !token.isString() || token.asString().empty()) {
        _session.state = STATE_CLOSED_LOGIN_FAILED;
        Error failure
            = error.value_or(Error {-1, 0, "", "The login reply holds no access token.", false, "", false, {}});
        onOpened(failure);
        return;
    }
    _session.token = token.asString();
    _session.expirationSeconds = std::floor(nowSeconds() + result.get("expires_in").toNumber());
    if (result.get("permissions").isArray())
        _session.permissions = textsOf(result.get("permissions"));
    _session.state = STATE_OPEN;
    saveSession();
    onOpened(std::nullopt);
}

void AirFacebook::reauthorize(const std::vector<std::string>& permissions, const std::string& type)
{
    log("Trying to reauthorize session with " + type + " permissions: " + joined(permissions, ", "));
    if (_session.state != STATE_OPEN || !_session.token || !_appID) {
        // The SDK throws for a session that is not open.
        dispatch("REAUTHORIZE_SESSION_ERROR", "FBSession: It is not valid to reauthorize while a session is not open");
        return;
    }
    auto device = deviceName();
    std::map<std::string, std::string> parameters {{"client_id", *_appID}, {"device", device.value_or("")},
        {"scope", joined(permissions, ",")}, {"access_token", *_session.token},
        {"audience", type == "read" ? std::string() : std::to_string(AUDIENCE_FRIENDS)}};
    send("dialog/oauth", std::move(parameters), "GET",
        [this](const rt::Value& result, const std::optional<Error>& error) { reauthorizeAnswered(result, error); });
}

void AirFacebook::reauthorizeAnswered(const rt::Value& result, const std::optional<Error>& error)
{
    rt::Value token = result.isObject() ? result.get("access_token") : rt::Value();
    if (!error && token.isString() && !token.asString().empty()) {
        _session.token = token.asString();
        if (result.get("permissions").isArray())
            _session.permissions = textsOf(result.get("permissions"));
        saveSession();
        log("Session reauthorized with permissions: " + joined(_session.permissions, ", "));
        dispatch("REAUTHORIZE_SESSION_SUCCESS", "OK");
        return;
    }
    Error failure = error.value_or(Error {-1, 0, "", "The login reply holds no access token.", false, "", false, {}});
    if (failure.category == CATEGORY_USER_CANCELLED && !failure.shouldNotifyUser) {
        log("User cancelled when reauthorizing session");
        dispatch("REAUTHORIZE_SESSION_CANCEL", "OK");
        return;
    }
    log("Error when reauthorizing session: " + failure.description);
    dispatch("REAUTHORIZE_SESSION_ERROR", failure.description);
}

void AirFacebook::closeSession()
{
    _session.token.reset();
    _session.expirationSeconds = 0;
    _session.permissions.clear();
    _session.state = STATE_CLOSED;
    saveSession();
    _friendCache = false;
    onOpened(std::nullopt);
}

void AirFacebook::request(const std::string& path, const std::map<std::string, std::string>& parameters,
    const std::string& method, const std::string& callbackName)
{
    auto withToken = parameters;
    if (_session.token && !withToken.count("access_token"))
        withToken["access_token"] = *_session.token;
    send(path, std::move(withToken), method,
        [this, callbackName](const rt::Value& result, const std::optional<Error>& error) {
            if (!error) {
                dispatch(callbackName, rt::JSON::stringify(result));
                return;
            }
            if (error->category == CATEGORY_PERMISSIONS) {
                log("Requesting publish permissions");
                dispatch("ACTION_REQUIRE_PERMISSION", "publish_actions");
            }
            // Every request is answered: with the social network's error body, else one of ours.
            if (error->body.isObject())
                dispatch(callbackName, rt::JSON::stringify(rt::Value::object({{"error", error->body}})));
            else
                dispatch(callbackName, errorAnswer(error->description, "NetworkError", error->code));
        });
}

bool AirFacebook::canPresentShareDialog() const
{
    // The share dialog is the social network's own app's.
    return SimulatedDevice::current().hasScheme("fb");
}

void AirFacebook::shareLinkDialog(const std::map<std::string, std::string>& share, const std::string& callbackName)
{
    if (!canPresentShareDialog() || !_session.token) {
        dispatch(callbackName, errorAnswer("The share dialog was not shown", "ShareDialog", 0));
        return;
    }
    auto parameters = share;
    parameters["access_token"] = *_session.token;
    send("dialog/share", std::move(parameters), "GET",
        [this, callbackName](const rt::Value& result, const std::optional<Error>& error) {
            rt::Value results = result.isObject() ? result.get("results") : rt::Value();
            if (!error && results.isObject())
                dispatch(callbackName, rt::JSON::stringify(results));
            else if (error && error->body.isObject())
                dispatch(callbackName, rt::JSON::stringify(rt::Value::object({{"error", error->body}})));
            else
                dispatch(callbackName,
                    errorAnswer(error ? error->description : "The share dialog gave no results", "ShareDialog",
                        error ? error->code : 0));
        });
}

void AirFacebook::webDialog(
    const std::string& method, std::map<std::string, std::string> parameters, const std::string& callbackName)
{
    if (!parameters.count("app_id") && _appID)
        parameters["app_id"] = *_appID;
    log(std::string("displaying facebook web dialog : isFeedingDialog - ") + (method == "feed" ? "YES" : "NO"));
    if (method == "apprequests" && !_friendCache) {
        makeFriendCache();
        ++_prefetches;
    }
    if (_session.token)
        parameters["access_token"] = *_session.token;
    send("dialog/" + rt::encodeURIComponent(method), std::move(parameters), "GET",
        [this, callbackName](const rt::Value& result, const std::optional<Error>& error) {
            std::string answer;
            rt::Value resultUrl = result.isObject() ? result.get("result_url") : rt::Value();
            if (error) {
                int subCode = error->body.isObject() ? static_cast<int>(error->body.get("code").toNumber()) : 0;
                std::string errorText = rt::JSON::stringify(rt::Value::object({{"code", std::to_string(error->code)},
                    {"subCode", std::to_string(subCode)}, {"description", error->description}}));
                answer = rt::JSON::stringify(rt::Value::object({{"error", errorText}}));
            } else if (!resultUrl.isString()) {
                DeviceLog::write("[AirFacebook] User canceled story publishing.");
                answer = R"({"cancel":true})";
            } else {
                const std::string& url = resultUrl.asString();
                auto mark = url.find('?');
                std::string query = mark == std::string::npos ? std::string() : url.substr(mark + 1);
                query = query.substr(0, query.find('#'));
                answer = query.empty() ? R"({"cancel":true})"
                                       : rt::JSON::stringify(rt::Value::object({{"params", query}}));
            }
            dispatch(callbackName, answer);
            DeviceLog::write("[AirFacebook] end");
        });
}

void AirFacebook::openDeferredAppLink()
{
    std::map<std::string, std::string> parameters {{"device", deviceName().value_or("")}};
    if (_appID)
        parameters["app_id"] = *_appID;
    send("applinks/deferred", std::move(parameters), "GET",
        [this](const rt::Value& result, const std::optional<Error>& error) {
            rt::Value url = result.isObject() ? result.get("url") : rt::Value();
            if (!error && url.isString() && !url.asString().empty()) {
                std::string scheme = schemeOf(url.asString());
                if (isOwnScheme(scheme)) {
                    rt::NativeApplication::instance().invoke({url.asString()});
                    return;
                }
                // A link of any other scheme would leave the app: it is not opened.
                DeviceLog::write("[AirFacebook] deferred app link of another scheme dropped: " + scheme);
            }
            std::string message = "fallback but no error";
            if (error) {
                DeviceLog::write("[AirFacebook] unexpected error opening deferred link:" + error->description);
                message = "fallback with error, check device console";
            }
            log(message);
            dispatch("AppLink", message);
        });
}

void AirFacebook::registerHalf()
{
    rt::NativeExtension half;
    half.contextInitializer = [](const std::shared_ptr<rt::NativeContext>& context, rt::NativeFunctionTable& table) {
        kept().keep(context);
        auto& me = sharedInstance();
        auto none = [](auto f) {
            return [f](rt::NativeContext&, const std::vector<rt::Value>& args) {
                f(args);
                return rt::Value::null();
            };
        };
        table.emplace_back(
            "init", none([&me](const std::vector<rt::Value>& a) { me.setup(text(a, 0), optionalText(a, 1)); }));
        table.emplace_back("handleOpenURL", none([](const std::vector<rt::Value>&) {
            // Logins of this SDK come back without leaving the app: no address completes one.
        }));
        table.emplace_back("getAccessToken", [&me](rt::NativeContext&, const std::vector<rt::Value>&) {
            return me._session.token ? CVANE_NSStringToFREOBject(*me._session.token) : rt::Value::null();
        });
        table.emplace_back("getExpirationTimestamp", [&me](rt::NativeContext&, const std::vector<rt::Value>&) {
            return rt::Value(me._session.token ? std::floor(me._session.expirationSeconds) : 0.0);
        });
        table.emplace_back("isSessionOpen", [&me](rt::NativeContext&, const std::vector<rt::Value>&) {
            return CVANE_BOOLToFREObject(
                me._session.state == STATE_OPEN || me._session.state == STATE_OPEN_TOKEN_EXTENDED);
        });
        table.emplace_back("openSessionWithPermissions", none([&me](const std::vector<rt::Value>& a) {
            me.openSession(CVANE_FREObjectToNSArrayOfNSString(arg(a, 0)), text(a, 1), CVANE_FREObjectToBool(arg(a, 2)));
        }));
        table.emplace_back("reauthorizeSessionWithPermissions", none([&me](const std::vector<rt::Value>& a) {
            me.reauthorize(CVANE_FREObjectToNSArrayOfNSString(arg(a, 0)), text(a, 1));
        }));
        table.emplace_back(
            "closeSessionAndClearTokenInformation", none([&me](const std::vector<rt::Value>&) { me.closeSession(); }));
        table.emplace_back("requestWithGraphPath", none([&me](const std::vector<rt::Value>& a) {
            me.request(
                text(a, 0), CVANE_FREObjectsToNSDictionaryOfNSString(arg(a, 1), arg(a, 2)), text(a, 3), text(a, 4));
        }));
        table.emplace_back("canPresentShareDialog", [&me](rt::NativeContext&, const std::vector<rt::Value>&) {
            return CVANE_BOOLToFREObject(me.canPresentShareDialog());
        });
        table.emplace_back("shareLinkDialog", none([&me](const std::vector<rt::Value>& a) {
            std::map<std::string, std::string> share = CVANE_FREObjectsToNSDictionaryOfNSString(arg(a, 5), arg(a, 6));
            const char* names[] = {"link", "name", "caption", "description", "picture"};
            for (std::size_t i = 0; i < 5; ++i)
                if (auto value = optionalText(a, i))
                    share[names[i]] = *value;
            me.shareLinkDialog(share, text(a, 7));
        }));
        table.emplace_back("webDialog", none([&me](const std::vector<rt::Value>& a) {
            me.webDialog(text(a, 0), CVANE_FREObjectsToNSDictionaryOfNSString(arg(a, 1), arg(a, 2)), text(a, 3));
        }));
        table.emplace_back("activateApp",
            none([](const std::vector<rt::Value>&) { DeviceLog::write("[AirFacebook] app activation reported"); }));
        table.emplace_back(
            "openDeferredAppLink", none([&me](const std::vector<rt::Value>&) { me.openDeferredAppLink(); }));
    };
    rt::NativeExtensionRegistry::registerExtension(EXTENSION_ID, std::move(half));
}

} // namespace brimble::native
