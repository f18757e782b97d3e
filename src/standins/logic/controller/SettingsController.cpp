/*
 * Keeps the language choice in static state, shared by all callers and lasting until reset.
 */
#include "logic/controller/SettingsController.h"

#include "runtime/loop/Capabilities.h"

namespace brimble {

std::string SettingsController::language()
{
    return s_storedLanguage ? *s_storedLanguage : rt::Capabilities::language();
}

void SettingsController::setLanguage(const std::string& language)
{
    s_storedLanguage = language;
    // The choice is stored first, so a listener that calls language() already reads the new code.
    updatedLanguage().dispatch(language);
}

Signal<std::string>& SettingsController::updatedLanguage()
{
    static Signal<std::string> signal;
    return signal;
}

void SettingsController::resetForTesting()
{
    s_storedLanguage.reset();
    s_showOpponentAnswer = true;
    s_dontShowPowerUpConfirmation.reset();
    updatedLanguage().removeAll();
}

} // namespace brimble
