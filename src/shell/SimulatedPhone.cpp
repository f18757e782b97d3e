#include "shell/SimulatedPhone.h"

#include "brimsdk/server/LogMask.h"
#include "platform/native/halves/AirAlert.h"
#include "platform/native/halves/NativeHalves.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "runtime/loop/Trace.h"

#include <SDL.h>

#include <cstdlib>
#include <thread>

namespace brimble {

namespace {

// The platform's alert: a desktop message box, shown off the script thread; the tap comes back
// as the half's status.
void askWithMessageBox(const native::AirAlert::Shown& shown)
{
    std::thread([shown] {
        std::vector<SDL_MessageBoxButtonData> buttons;
        std::string first = shown.cancelButton.value_or("");
        std::string second = shown.otherButton.value_or("");
        buttons.push_back({SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, first.c_str()});
        if (shown.otherButton)
            buttons.push_back({SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, second.c_str()});
        std::string title = shown.title.value_or("");
        std::string message = shown.message.value_or("");
        SDL_MessageBoxData box {SDL_MESSAGEBOX_INFORMATION, nullptr, title.c_str(), message.c_str(),
            static_cast<int>(buttons.size()), buttons.data(), nullptr};
        int pressed = -1;
        if (SDL_ShowMessageBox(&box, &pressed) != 0 || pressed < 0)
            pressed = 0;
        native::AirAlert::sharedInstance().tap(static_cast<unsigned>(pressed));
    }).detach();
}

} // namespace

void setUpSimulatedPhone(const Settings& settings, bool headless)
{
    rt::Trace::setFilter([](std::string_view line) { return brim::LogMask::mask(line); });
    native::SimulatedDevice& device = native::SimulatedDevice::current();
    device.schemes = Settings::splitHosts(settings.deviceSchemes);
    device.wifiInterface = settings.wifiInterface;
    device.cellularInterface = settings.cellularInterface;
    device.macInterface = settings.macInterface;
    device.deviceDir = settings.deviceDir;
    device.adTrackingLimited = settings.adTracking == "limited";
    device.alertAnswer = settings.alertAnswer == "none" ? -1 : std::atoi(settings.alertAnswer.c_str());
    if (headless) {
        int answer = device.alertAnswer;
        native::AirAlert::sharedInstance().setResponder([answer](const native::AirAlert::Shown&) {
            return answer < 0 ? std::nullopt : std::optional<unsigned>(static_cast<unsigned>(answer));
        });
    } else {
        native::AirAlert::sharedInstance().setResponder([](const native::AirAlert::Shown& shown) {
            askWithMessageBox(shown);
            return std::optional<unsigned>();
        });
    }
    native::registerNativeHalves();
}

} // namespace brimble
