#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {

// One device as the runtime describes it. `name` is how tests and settings pick it.
struct DeviceProfile {
    std::string name;
    std::string manufacturer; // "Adobe iOS", "Android Linux", "Adobe Linux"
    std::string os; // "iPhone OS 8.1.3 iPhone7,2", "Linux 3.4.0"
    std::string model; // the hardware model: "iPhone7,2", "iPad4,1", "Nexus 5", "Amazon Kindle Fire"
    std::string language {"en"};
    // The locale id of the device's default locale, language and region: "en-US", "nl-NL".
    std::string localeId {"en-US"};
    std::string version; // runtime version: "IOS 14,0,0,125"
    std::string playerType {"Desktop"};
    std::string cpuArchitecture {"ARM"};
    int screenResolutionX {0}; // the short side, portrait
    int screenResolutionY {0};
    double screenDPI {72};
    // Pixels per point of the device's own views (UIScreen's scale, Android's density).
    double screenScale {1};
    bool isDebugger {false};
};

// The runtime's description of the system, answered from the current device profile.
// Desktop is the default; tests and the shell switch profiles.
class Capabilities {
public:
    static const std::string& manufacturer() { return profile().manufacturer; }
    static const std::string& os() { return profile().os; }
    static const std::string& model() { return profile().model; }
    static const std::string& language() { return profile().language; }
    static const std::string& localeId() { return profile().localeId; }
    // "nl-NL" from a POSIX locale name such as "nl_NL.UTF-8" or "nl_NL@euro"; "en-US" when the
    // name carries no language and region ("C", "POSIX", empty).
    static std::string localeIdFromPosix(std::string_view posixName);
    static const std::string& version() { return profile().version; }
    static const std::string& playerType() { return profile().playerType; }
    static const std::string& cpuArchitecture() { return profile().cpuArchitecture; }
    static int screenResolutionX() { return profile().screenResolutionX; }
    static int screenResolutionY() { return profile().screenResolutionY; }
    static double screenDPI() { return profile().screenDPI; }
    static bool isDebugger() { return profile().isDebugger; }
    // The URL-encoded list of the device's and runtime's properties ("...&M=Adobe%20iOS&R=640x960&...").
    static std::string serverString();

    static const DeviceProfile& profile();
    static void setProfile(DeviceProfile profile);
    // Switches to a built-in profile; throws rt::ArgumentError for an unknown name.
    static void useProfile(std::string_view name);
    // The built-in profiles: "iPhone4" (640x960), "iPhone5" (640x1136), "iPhone6" (750x1334),
    // "iPhone6Plus" (1242x2208), "iPad2" (768x1024), "iPadRetina" (1536x2048), "Android"
    // (1080x1920), "KindleFire" (800x1280), "Desktop".
    static const std::vector<DeviceProfile>& profiles();
    // Null for an unknown name.
    static const DeviceProfile* findProfile(std::string_view name);
    // Back to the desktop profile.
    static void resetForTesting();
};

} // namespace rt
