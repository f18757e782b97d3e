/*
 * Keeps one current device profile for the whole process and describes it as a URL-style
 * capability string. The profile starts as the desktop one and can be replaced by any given
 * profile or by a built-in one chosen by name. Readers get a reference to that single object, so a
 * replacement shows through references taken earlier. The desktop profile takes its locale from
 * the environment, converted from the POSIX form, while the string is put together from the
 * current profile on each call.
 */
#include "runtime/loop/Capabilities.h"

#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"

#include <cmath>
#include <cstdlib>

namespace rt {

namespace {

constexpr const char* RUNTIME_BUILD = "14,0,0,125";

DeviceProfile ios(std::string name, std::string osVersion, std::string model, int x, int y, double dpi, double scale)
{
    DeviceProfile p;
    p.name = std::move(name);
    p.manufacturer = "Adobe iOS";
    // Must come before model is moved from below. With the first built-in entry this gives "iPhone
    // OS 7.1.2 iPhone3,1".
    p.os = "iPhone OS " + osVersion + " " + model;
    p.model = std::move(model);
    p.version = std::string("IOS ") + RUNTIME_BUILD;
    p.screenResolutionX = x;
    p.screenResolutionY = y;
    p.screenDPI = dpi;
    p.screenScale = scale;
    return p;
}

DeviceProfile android(std::string name, std::string kernel, std::string model, int x, int y, double dpi, double scale)
{
    DeviceProfile p;
    p.name = std::move(name);
    p.manufacturer = "Android Linux";
    p.os = "Linux " + kernel;
    p.model = std::move(model);
    p.version = std::string("AND ") + RUNTIME_BUILD;
    p.screenResolutionX = x;
    p.screenResolutionY = y;
    p.screenDPI = dpi;
    p.screenScale = scale;
    return p;
}

DeviceProfile desktop()
{
    DeviceProfile p;
    p.name = "Desktop";
    p.manufacturer = "Adobe Linux";
    p.os = "Linux";
    p.model = "Desktop";
    p.version = std::string("LNX ") + RUNTIME_BUILD;
    p.cpuArchitecture = "x86";
    p.screenResolutionX = 1920;
    p.screenResolutionY = 1080;
    p.screenDPI = 72;
    // The desktop's locale is the user's: LC_ALL, else LANG.
    const char* all = std::getenv("LC_ALL");
    const char* lang = std::getenv("LANG");
    // An LC_ALL that is set but empty is passed over in favour of LANG. getenv returns null for an
    // unset variable, and a string_view must not be built from null, hence the last fallback.
    p.localeId = Capabilities::localeIdFromPosix(all && *all ? all : (lang ? lang : ""));
    return p;
}

const std::vector<DeviceProfile>& builtIn()
{
    // Built on the first call and const from then on, so pointers into it stay valid while the
    // program runs. The desktop entry keeps the locale found at that moment.
    static const std::vector<DeviceProfile> all = {
        ios("iPhone4", "7.1.2", "iPhone3,1", 640, 960, 326, 2),
        ios("iPhone5", "8.1.3", "iPhone5,2", 640, 1136, 326, 2),
        ios("iPhone6", "8.1.3", "iPhone7,2", 750, 1334, 326, 2),
        ios("iPhone6Plus", "8.1.3", "iPhone7,1", 1242, 2208, 401, 3),
        ios("iPad2", "7.1.2", "iPad2,1", 768, 1024, 132, 1),
        ios("iPadRetina", "8.1.3", "iPad4,1", 1536, 2048, 264, 2),
        android("Android", "3.4.0-g4b6bd75", "Nexus 5", 1080, 1920, 480, 3),
        android("KindleFire", "3.0.72+", "Amazon Kindle Fire", 800, 1280, 216, 1.5),
        desktop(),
    };
    return all;
}

DeviceProfile& current()
{
    static DeviceProfile profile = desktop();
    static const rt::testing::ResetOnce resetRegistration {"rt::Capabilities", &Capabilities::resetForTesting};
    return profile;
}

// encodeURIComponent's set of kept characters.
std::string encode(std::string_view text)
{
    // Works byte by byte, so UTF-8 text gets one escape per byte: "é" becomes "%C3%A9", and the
    // build number's commas become "%2C". The unsigned char matters: a negative char would make c
    // >> 4 a negative index into hex.
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
            || std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos;
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

const DeviceProfile& Capabilities::profile()
{
    return current();
}

void Capabilities::setProfile(DeviceProfile profile)
{
    current() = std::move(profile);
}

const std::vector<DeviceProfile>& Capabilities::profiles()
{
    return builtIn();
}

// Matches the exact name, case included, and returns null when there is none. The pointer refers
// to the shared built-in table, so the caller must not free it.
const DeviceProfile* Capabilities::findProfile(std::string_view name)
{
    for (const auto& p : builtIn()) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

void Capabilities::useProfile(std::string_view name)
{
    const DeviceProfile* p = findProfile(name);
    if (!p)
        throw ArgumentError("unknown device profile \"" + std::string(name) + "\"");
    // Copies the entry, so later changes to the current profile leave the table as it was. An
    // unknown name has thrown by now, with the current profile untouched.
    current() = *p;
}

void Capabilities::resetForTesting()
{
    // Builds the profile anew, so LC_ALL and LANG are read again.
    current() = desktop();
}

std::string Capabilities::localeIdFromPosix(std::string_view posixName)
{
    // Cuts off the encoding and modifier: "de_DE.UTF-8@euro" becomes "de_DE". With neither
    // present, npos makes substr keep the whole name.
    std::string_view name = posixName.substr(0, posixName.find_first_of(".@"));
    auto underscore = name.find('_');
    auto isAlpha = [](std::string_view part) {
        // Only two or three ASCII letters pass, so a numeric region such as the one in "es_419"
        // leads to "en-US".
        if (part.size() < 2 || part.size() > 3)
            return false;
        for (char c : part) {
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
                return false;
        }
        return true;
    };
    if (underscore == std::string_view::npos)
        return "en-US";
    std::string_view language = name.substr(0, underscore);
    std::string_view region = name.substr(underscore + 1);
    if (!isAlpha(language) || !isAlpha(region))
        return "en-US";
    std::string id;
    // Case is changed by ASCII arithmetic, independent of the C locale: "PT_br" gives "pt-BR".
    for (char c : language)
        id += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    id += '-';
    for (char c : region)
        id += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return id;
}

std::string Capabilities::serverString()
{
    const DeviceProfile& p = profile();
    // NaN, infinities, zero, negatives and anything from a million up become 0, which keeps the
    // cast to long below within range. Other values round to the nearest whole number, so 131.5 is
    // written as 132.
    double dpi = std::isfinite(p.screenDPI) && p.screenDPI > 0 && p.screenDPI < 1e6 ? std::round(p.screenDPI) : 0;
    std::string s = "A=t&SA=t&SV=t&EV=t&MP3=t&AE=t&VE=t&ACC=f&PR=t&SP=t&SB=f&DEB=";
    s += p.isDebugger ? "t" : "f";
    // Text values are encoded so that an "&" or "=" inside one cannot split or add a field.
    s += "&V=" + encode(p.version);
    s += "&M=" + encode(p.manufacturer);
    s += "&R=" + std::to_string(p.screenResolutionX) + "x" + std::to_string(p.screenResolutionY);
    s += "&COL=color&AR=1.0";
    s += "&OS=" + encode(p.os);
    s += "&ARCH=" + encode(p.cpuArchitecture);
    s += "&L=" + encode(p.language);
    s += "&PT=" + encode(p.playerType);
    s += "&DP=" + std::to_string(static_cast<long>(dpi));
    return s;
}

} // namespace rt
