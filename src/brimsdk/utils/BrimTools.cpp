#include "brimsdk/utils/BrimTools.h"

#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/anes/BrimSdkContext.h"
#include "brimsdk/anes/IAirCapabilities.h"
#include "brimsdk/anes/IDeviceIdProvider.h"
#include "brimsdk/anes/IDeviceUtil.h"
#include "brimsdk/constants/BrimSdkStorageConstants.h"
#include "brimsdk/datastore/StorageManager.h"
#include "brimsdk/utils/BrimLogger.h"
#include "brimsdk/utils/GUID.h"

#include "runtime/display/Stage.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/values/Error.h"
#include "runtime/values/Number.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace brim {

namespace {

// A slot the library calls must be filled; an empty one fails as a call on null did.
template<typename T> T& slot(const std::shared_ptr<T>& service)
{
    if (!service)
        throw rt::TypeError("Error #1009: Cannot access a property or method of a null object reference.", 1009);
    return *service;
}

IDeviceUtil& deviceUtil()
{
    return slot(BrimSdkContext::anes().deviceUtil());
}

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

std::string errorMessage(const std::exception& e)
{
    if (auto* error = dynamic_cast<const rt::Error*>(&e))
        return error->message();
    return e.what();
}

void logParseFailure(const std::string& osText, const std::exception& e)
{
    BrimLogger::error("BrimTools", "Couldn't parse OS \"" + osText + "\". Error: " + errorMessage(e));
}

// The locale the system would use for its default: the POSIX locale variables, as a language tag.
std::string actualLocaleName()
{
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string value;
    for (const char* name : names) {
        const char* v = std::getenv(name);
        if (v && *v) {
            value = v;
            break;
        }
    }
    value = value.substr(0, value.find_first_of(".@"));
    if (value.empty() || value == "C" || value == "POSIX")
        return "en-US-POSIX";
    for (char& c : value) {
        if (c == '_')
            c = '-';
    }
    return value;
}

// The version part of an iOS OS text: "iPhone OS " and a three-part version, then a blank and the
// rest of the line. `start` and `end` bound the whole match, as the patterns
// "iPhone OS (\d+\.\d+\.\d+) (.*)" would find it first.
struct IOSVersionMatch {
    std::size_t start {0};
    std::size_t end {0};
    std::string_view version;
    std::string_view rest;
};

std::size_t lineEnd(std::string_view s, std::size_t from)
{
    for (std::size_t i = from; i < s.size(); ++i) {
        if (s[i] == '\n' || s[i] == '\r')
            return i;
        if (i + 2 < s.size() && static_cast<unsigned char>(s[i]) == 0xE2 && static_cast<unsigned char>(s[i + 1]) == 0x80
            && (static_cast<unsigned char>(s[i + 2]) == 0xA8 || static_cast<unsigned char>(s[i + 2]) == 0xA9))
            return i;
    }
    return s.size();
}

std::optional<IOSVersionMatch> findIOSVersion(std::string_view s, bool needsRest)
{
    constexpr std::string_view lead = "iPhone OS ";
    for (std::size_t at = s.find(lead); at != std::string_view::npos; at = s.find(lead, at + 1)) {
        std::size_t i = at + lead.size();
        bool ok = true;
        for (int part = 0; part < 3 && ok; ++part) {
            std::size_t digits = i;
            while (i < s.size() && s[i] >= '0' && s[i] <= '9')
                ++i;
            ok = i > digits && (part == 2 || (i < s.size() && s[i++] == '.'));
        }
        if (!ok || i >= s.size() || s[i] != ' ')
            continue;
        std::size_t restStart = i + 1;
        std::size_t end = lineEnd(s, restStart);
        if (needsRest && end == restStart)
            continue;
        return IOSVersionMatch {
            at, end, s.substr(at + lead.size(), i - at - lead.size()), s.substr(restStart, end - restStart)};
    }
    return std::nullopt;
}

// The text with the match replaced by one of its parts; unchanged without a match.
std::string replaceMatch(std::string_view s, const std::optional<IOSVersionMatch>& match, bool withVersion)
{
    if (!match)
        return std::string(s);
    std::string out(s.substr(0, match->start));
    out += withVersion ? match->version : match->rest;
    out += s.substr(match->end);
    return out;
}

struct KeyboardRow {
    int screenX;
    int screenY; // 0: any
    double portraitY, portraitWidth, portraitHeight;
    double landscapeY, landscapeWidth, landscapeHeight;
};

constexpr KeyboardRow keyboardRows[] = {
    {320, 480, 264, 320, 216, 158, 480, 162},
    {640, 960, 528, 640, 432, 316, 960, 324},
    {640, 1136, 704, 640, 432, 316, 1136, 324},
    {768, 0, 760, 768, 264, 416, 1024, 352},
    {1536, 0, 1520, 1536, 528, 832, 2048, 704},
};

} // namespace

std::optional<std::string> BrimTools::getDeviceID()
{
    if (_deviceID)
        return _deviceID;
    StorageManager& storage = StorageManager::instance();
    if (storage.exists(BrimSdkStorageConstants::DEVICE_ID_LOCAL_STORAGE_KEY)) {
        // A stored file that does not read back as an id (damaged, or not a text) is replaced below
        // rather than leaving the device without an id for good.
        std::optional<std::string> stored = storage.loadText(BrimSdkStorageConstants::DEVICE_ID_LOCAL_STORAGE_KEY);
        if (stored && !stored->empty()) {
            _deviceID = std::move(stored);
            return _deviceID;
        }
    }
    _deviceID = slot(BrimSdkContext::anes().deviceIDProvider()).getID();
    if (_deviceID && (*_deviceID == "00000000-0000-0000-0000-000000000000" || *_deviceID == "simulator")) {
        _deviceID = GUID::create();
        storage.storeText(BrimSdkStorageConstants::DEVICE_ID_LOCAL_STORAGE_KEY, *_deviceID);
    }
    return _deviceID;
}

void BrimTools::applyDeviceIDs(const rt::Value& sendData)
{
    auto ids = rt::Object::create();
    sendData.set("deviceIds", rt::Value(ids));
    IDeviceIdProvider& provider = slot(BrimSdkContext::anes().deviceIDProvider());
    std::optional<std::string> idfa = provider.getIDFA();
    std::optional<std::string> idfv = provider.getIDFV();
    if (idfa && !idfa->empty())
        ids->set("IDFA", *idfa);
    if (idfv && !idfv->empty()) {
        ids->set("IDFV", *idfv);
    } else {
        std::optional<std::string> id = getDeviceID();
        ids->set("ID", id ? rt::Value(*id) : rt::Value::null());
    }
}

std::optional<std::string> BrimTools::deviceModel()
{
    std::optional<std::string> model;
    const std::string& osText = rt::Capabilities::os();
    try {
        model = deviceUtil().getDeviceModel();
        if (isiOS()) {
            model = replaceMatch(osText, findIOSVersion(osText, true), false);
        }
    } catch (const std::exception& e) {
        logParseFailure(osText, e);
    }
    return model;
}

std::string BrimTools::os()
{
    const std::string& osText = rt::Capabilities::os();
    std::string result = osText;
    try {
        if (isiOS()) {
            result = "iOS " + replaceMatch(osText, findIOSVersion(osText, false), true);
        } else if (isAndroid()) {
            result = "Android API " + slot(BrimSdkContext::anes().airCapabilities()).getOSVersion();
        }
    } catch (const std::exception& e) {
        logParseFailure(osText, e);
    }
    return result;
}

std::string BrimTools::deviceType()
{
    return getManufacturer() + deviceUtil().getDeviceModel();
}

std::string BrimTools::getManufacturer()
{
    return rt::Capabilities::manufacturer();
}

std::string BrimTools::trimLocaleName(std::string name)
{
    std::size_t at = name.find("-POSIX");
    if (at != std::string::npos && at > 0)
        name.resize(at);
    return name;
}

std::string BrimTools::getDeviceLocale()
{
    if (!_deviceLocale || _deviceLocale->empty())
        _deviceLocale = trimLocaleName(actualLocaleName());
    return *_deviceLocale;
}

bool BrimTools::isLandscape(const rt::Stage& stage)
{
    return stage.stageHeight() < stage.stageWidth();
}

rt::Rectangle BrimTools::getiOSKeyboardRect(const rt::Stage& stage)
{
    int screenX = rt::Capabilities::screenResolutionX();
    int screenY = rt::Capabilities::screenResolutionY();
    bool landscape = isLandscape(stage);
    for (const KeyboardRow& row : keyboardRows) {
        if (row.screenX != screenX || (row.screenY != 0 && row.screenY != screenY))
            continue;
        double y = landscape ? row.landscapeY : row.portraitY;
        double width = landscape ? row.landscapeWidth : row.portraitWidth;
        double height = landscape ? row.landscapeHeight : row.portraitHeight;
        double screenSide = landscape ? screenX : screenY;
        y -= rt::toInt32(screenSide - stage.stageHeight());
        return rt::Rectangle(0, y, width, height);
    }
    throw rt::Error("Unknown iOS device");
}

bool BrimTools::isNewIPad()
{
    int x = rt::Capabilities::screenResolutionX();
    int y = rt::Capabilities::screenResolutionY();
    return isiOS() && x + y == 3584 && static_cast<long long>(x) * y == 3145728;
}

bool BrimTools::isiOS()
{
    return contains(rt::Capabilities::manufacturer(), "iOS");
}

bool BrimTools::isAndroid()
{
    return contains(rt::Capabilities::manufacturer(), "Android");
}

bool BrimTools::isiOS6()
{
    return contains(rt::Capabilities::os(), "iPhone OS 6");
}

bool BrimTools::isiOS7()
{
    return isiOS() && contains(rt::Capabilities::os(), "OS 7.");
}

bool BrimTools::isAmazon()
{
    return contains(deviceUtil().getDeviceModel(), "Amazon");
}

void BrimTools::memLog(const rt::Value&)
{
    // Private memory: resident pages not shared with other processes.
    unsigned long long size = 0, resident = 0, shared = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%llu %llu %llu", &size, &resident, &shared) != 3)
            resident = shared = 0;
        std::fclose(statm);
    }
    long pageSize = ::sysconf(_SC_PAGESIZE);
    unsigned long long privateBytes
        = (resident > shared ? resident - shared : 0) * static_cast<unsigned long long>(pageSize > 0 ? pageSize : 4096);
    BrimLogger::info("Memory Usage", std::to_string(privateBytes / 1024 / 1024) + " MB");
}

} // namespace brim
