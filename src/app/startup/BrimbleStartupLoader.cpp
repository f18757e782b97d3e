/*
 * Sends the game's first requests from the cached user record and the stored token, and keeps a
 * holder for each so that callers can collect the answers later. init() needs both a readable
 * record and a token; otherwise it fills the holders with failed requests and sends nothing. The
 * version and record requests leave at once, while the client initialisation waits for
 * _getDeviceIds(), so its holder stays empty until then. hand() and succeeded() therefore accept
 * an empty holder. The single instance also serves as the current IStartupLoader, and `_lifetime`
 * tells a late device-id callback whether it still exists.
 */
#include "app/startup/BrimbleStartupLoader.h"

#include "brimsdk/datastore/CredentialStore.h"

#include "app/startup/StartupLoaderUrls.h"
#include "core/log/Logger.h"
#include "platform/native/AirCapabilities.h"
#include "platform/native/AirDeviceId.h"
#include "platform/native/Facebook.h"

#include "runtime/files/File.h"
#include "runtime/files/FileMode.h"
#include "runtime/files/FileStream.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"

#include <cmath>
#include <exception>

namespace brimble {

namespace {

// Returned by reference so that instance() can fill the pointer and resetForTesting() can empty
// it. The reset is registered once, on the first call.
std::unique_ptr<BrimbleStartupLoader>& singleton()
{
    static std::unique_ptr<BrimbleStartupLoader> s;
    static const rt::testing::ResetOnce resetRegistration {
        "brimble::BrimbleStartupLoader", &BrimbleStartupLoader::resetForTesting};
    return s;
}

bool contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

// An absent text becomes an explicit null, so its key is still present in the request.
rt::Value optionalText(const std::optional<std::string>& text)
{
    return text ? rt::Value(*text) : rt::Value::null();
}

} // namespace

BrimbleStartupLoader& BrimbleStartupLoader::instance()
{
    if (!singleton()) {
        singleton() = std::make_unique<BrimbleStartupLoader>();
        IStartupLoader::setCurrent(singleton().get());
    }
    return *singleton();
}

BrimbleStartupLoader::BrimbleStartupLoader()
{
    // instance() stores the pointer after the constructor has finished, so this check passes there
    // and throws for a further object made while that one exists.
    if (singleton())
        throw rt::Error("stop that");
}

BrimbleStartupLoader::~BrimbleStartupLoader()
{
    // Another loader may have been set as current in the meantime; it is left in place.
    if (&IStartupLoader::current() == this)
        IStartupLoader::setCurrent(nullptr);
}

void BrimbleStartupLoader::resetForTesting()
{
    singleton().reset();
}

bool BrimbleStartupLoader::_isiOS()
{
    return contains(rt::Capabilities::manufacturer(), "iOS");
}

std::string BrimbleStartupLoader::_getDeviceType() const
{
    return rt::Capabilities::manufacturer() + " " + AirCapabilities::instance().getDeviceModel();
}

rt::Value BrimbleStartupLoader::_getData(std::string_view filename) const
{
    try {
        rt::File directory = _isiOS() ? rt::File::cacheDirectory() : rt::File::applicationStorageDirectory();
        rt::File file = directory.resolvePath(filename);
        auto stream = rt::FileStream::create();
        stream->open(file, rt::FileMode::READ);
        rt::Value value = stream->readObject();
        stream->close();
        return value;
    } catch (const std::exception&) {
        // A missing file and one that cannot be decoded both end here and look the same to init().
        // The tests count this exact text to see that init() ran.
        Logger::debug("Failed to load local for startup loader");
        return rt::Value::null();
    }
}

void BrimbleStartupLoader::init()
{
    rt::Value userData = _getData(USER_DATA_FILE);
    // The token lies in the credential store (or, once, in the record of an older build), and
    // counts only beside a readable record: without one the account service signs nobody in
    // from it at once (it sets a damaged record aside and rebuilds it), and the game asks itself.
    std::optional<std::string> storedToken
        = userData.isObject() ? brim::CredentialStore::signedInToken(userData) : std::nullopt;
    rt::Value authToken = storedToken ? rt::Value(*storedToken) : rt::Value::null();
    // Also taken when a token is stored but the record is not an object. The version check is held
    // back too, although it carries no token.
    if (!storedToken) {
        _version = MiniRequest::failed();
        _bbInit = MiniRequest::failed();
        _grandoInit = MiniRequest::failed();
        return;
    }

    const std::string brimbleUrl = StartupLoaderUrls::BRIMBLE_URL();
    const std::string versionUrl = brimbleUrl + "/version/";
    const std::string recordUrl = brimbleUrl + "/user/get-create-grando/";
    const std::string initUrl = StartupLoaderUrls::GRANDWELL_URL() + "/api/client/init";

    const rt::ApplicationDescriptor& descriptor = rt::NativeApplication::instance().descriptor();
    const std::string clientVersion = descriptor.versionNumber;
    const bool isPremium = contains(descriptor.filename, "Ridu");

    // A Date's time: whole milliseconds.
    const double date = std::floor(rt::now());
    const std::string deviceType = _getDeviceType();

    rt::Value versionParams = rt::Value::object({
        {"isPremium", isPremium},
        {"https", true},
        {"v", date},
        {"version", clientVersion},
    });
    _version = MiniRequest::create(versionUrl, versionParams);
    // The holder is stored before the call, so whatever the call sets off already finds it.
    _version->call();

    // A development build has the entitlement somewhere after the start of the text.
    const std::size_t development = descriptor.entitlements.find("development");
    // npos is the largest size_t and would pass the > 0 test, so it is ruled out first. A match at
    // position 0 does not count.
    const bool isDev = development != std::string::npos && development > 0 && _isiOS();

    rt::Value recordParams = rt::Value::object({
        {"authToken", authToken},
        {"deviceType", deviceType},
        {"isPremium", isPremium},
        {"isDev", isDev},
        {"v", date},
        {"version", clientVersion},
    });
    // A record of another user than the token's names nobody the game server should hear of:
    // the token alone says whose record it is (the account service sets that file aside).
    std::optional<std::string> tokenUser = brim::CredentialStore::signedInTokenUser();
    rt::Value recordUser = userData.get("userId");
    // The record is distrusted only if both users are known and differ. A numeric userId 17
    // matches the token user "17" through toString(); a record without a userId counts as the
    // token's own.
    const bool ownRecord
        = !tokenUser || !(recordUser.isString() || recordUser.isNumber()) || recordUser.toString() == *tokenUser;
    if (!ownRecord)
        Logger::warn(
            "BrimbleStartupLoader", "the cached user record is not the stored token's user: only the token is sent");
    // hasOwn() keeps fields the record lacks out of the request instead of sending them as null.
    if (ownRecord && userData.hasOwn("facebookId"))
        recordParams.set("fuid", userData.get("facebookId"));
    for (const char* key : {"username", "locale", "birthdate", "gender"}) {
        if (ownRecord && userData.hasOwn(key))
            recordParams.set(key, userData.get(key));
    }
    // The null for another user's record fails isArray() below, so no address is sent, just as
    // with an empty list. Otherwise the first address goes out under both keys.
    rt::Value emails = ownRecord ? userData.get("emails") : rt::Value::null();
    if (emails.isArray() && emails.asArray()->length() > 0) {
        recordParams.set("email", emails.at(0));
        recordParams.set("validatedEmail", emails.at(0));
    }
    _bbInit = MiniRequest::create(recordUrl, recordParams);
    _bbInit->call();

    const bool isInHouse = contains(descriptor.id, "inhouse");
    // Development wins over in-house: a premium in-house build gives "premium_inhouse", a free
    // development build "free_dev" even if its id contains "inhouse".
    const std::string buildKind = std::string(isPremium ? "premium" : "free") + "_"
        + (isDev            ? "dev"
                : isInHouse ? "inhouse"
                            : "prod");

    rt::Value initParams = rt::Value::object({
        {"fields", rt::Value::array({"appsActivity", "pendingReminders", "users", "contacts", "app"})},
        {"deviceOSVersion", AirCapabilities::instance().getOSVersion()},
        {"authToken", authToken},
        {"apiVersion", API_VERSION},
        {"fbToken", optionalText(Facebook::getInstance().accessToken())},
        {"deviceType", deviceType},
        {"appBuildKind", buildKind},
        {"clientVersion", clientVersion},
        {"timezoneOffset", rt::timezoneOffset(date)},
    });
    // The device ids may arrive after this object is destroyed. The weak copy lets the callback
    // find that out before it touches `this`.
    std::weak_ptr<const int> alive = _lifetime;
    _getDeviceIds([this, alive, initUrl, initParams](const rt::Value& deviceIds) {
        if (alive.expired())
            return;
        initParams.set("deviceIds", deviceIds);
        // Until this runs, at most about DEVICE_IDS_TIMEOUT_MS after init(), `_grandoInit` is
        // empty and onGrandwellInit() answers null at once.
        _grandoInit = MiniRequest::create(initUrl, initParams);
        _grandoInit->call();
    });
}

// The three answers and the timer share one Collect. Whichever finishes first sets `complete`, and
// the others then return early, so the callback runs once.
void BrimbleStartupLoader::_getDeviceIds(DeviceIdsCallback callback)
{
    struct Collect {
        rt::Value deviceIds {rt::Value::newObject()};
        int answers {0};
        bool complete {false};
        rt::TimerId timeout {0};
        rt::Loop* loop {nullptr};
        DeviceIdsCallback callback;
    };
    auto state = std::make_shared<Collect>();
    state->loop = &rt::Loop::current();
    state->callback = std::move(callback);
    // An answer can come after the loop is gone, and `loop` is a bare pointer, so this is checked
    // before the timer is cleared.
    std::weak_ptr<const void> loopAlive = state->loop->lifetime();

    auto store = [state, loopAlive](const char* key) {
        return [state, loopAlive, key](const std::optional<std::string>& answer) {
            if (state->complete)
                return; // late: the request has left without it
            // A refused identifier is stored as null and counts as an answer, whereas one that
            // misses the timeout has no key at all. With id "a", no idfv and a late idfa, the
            // result holds id "a" and idfv null.
            state->deviceIds.set(key, optionalText(answer));
            if (++state->answers < 3)
                return;
            state->complete = true;
            if (!loopAlive.expired())
                state->loop->clearTimer(state->timeout);
            // Moved out so that what the callback captured is released after this call, even if
            // the extension still holds the state.
            DeviceIdsCallback done = std::move(state->callback);
            done(state->deviceIds);
        };
    };

    AirDeviceId& extension = AirDeviceId::getInstance();
    extension.getID(std::string(DEVICE_ID_SALT), store("id"));
    extension.getIDFV(store("idfv"));
    extension.getIDFA(store("idfa"));
    // All three may have answered inside the calls above; a timer set now would have nothing left
    // to do.
    if (state->complete)
        return;
    // Cleared once all three have answered, which lets go of the state it holds.
    state->timeout = state->loop->setTimeout(
        [state] {
            if (state->complete)
                return;
            state->complete = true;
            DeviceIdsCallback done = std::move(state->callback);
            done(state->deviceIds);
        },
        DEVICE_IDS_TIMEOUT_MS);
}

void BrimbleStartupLoader::hand(const std::shared_ptr<MiniRequest>& holder, Callback callback)
{
    // A holder decides itself when to call back. Without one the answer is null, given before this
    // returns, and an empty callback is skipped.
    if (holder) {
        holder->push(std::move(callback));
    } else if (callback) {
        callback(rt::Value::null());
    }
}

bool BrimbleStartupLoader::succeeded(const std::shared_ptr<MiniRequest>& holder)
{
    // The order matters: the holder may be empty, and the result is read only once the request is
    // complete.
    return holder && holder->complete() && !holder->result().isNullish();
}

void BrimbleStartupLoader::onVersion(Callback callback)
{
    hand(_version, std::move(callback));
}

void BrimbleStartupLoader::onBrimbleInit(Callback callback)
{
    hand(_bbInit, std::move(callback));
}

void BrimbleStartupLoader::onGrandwellInit(Callback callback)
{
    hand(_grandoInit, std::move(callback));
}

bool BrimbleStartupLoader::versionSuccess() const
{
    return succeeded(_version);
}

bool BrimbleStartupLoader::brimbleInitSuccess() const
{
    return succeeded(_bbInit);
}

bool BrimbleStartupLoader::grandwellInitSuccess() const
{
    // Also false while the device ids are still being collected, because there is no holder yet.
    return succeeded(_grandoInit);
}

} // namespace brimble
