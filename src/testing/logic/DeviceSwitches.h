#pragma once

// The switches of the advanced settings that the device alone keeps, each with the settings
// controller's way of turning it off and the player record's getter: for the tests that follow a
// choice through the server's replies and a restart.

#include "logic/User.h"
#include "logic/controller/SettingsController.h"

#include <functional>
#include <vector>

namespace brimble::testing {

struct DeviceSwitch {
    const char* name;
    std::function<void()> turnOff;
    std::function<bool(const User&)> isOn;
};

inline std::vector<DeviceSwitch> deviceSwitches()
{
    return {
        {"sound effects", [] { SettingsController::instance()->saveSoundsFX(false); },
            [](const User& u) { return u.getSoundsFX(); }},
        {"the opponent's answers", [] { SettingsController::instance()->setShouldShowOpponentAnswer(false); },
            [](const User& u) { return u.getIsOpponentAnswerShown(); }},
        {"guessed songs posted", [] { SettingsController::instance()->setShouldPostOGAction(false); },
            [](const User& u) { return u.getShouldPostOGAction(); }},
        {"the power-up question in chat", [] { SettingsController::saveDontShowChatConfirmationPowerUpAgain(true); },
            [](const User& u) { return u.getShowChatConfirmationPowerUp(); }},
    };
}

} // namespace brimble::testing
