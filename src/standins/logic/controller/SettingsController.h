#pragma once

// Stand-in of a controller, kept to the operations the start-up and the translations call.

#include "app/controller/AbstractController.h"
#include "async/Signal.h"

#include <optional>
#include <string>
#include <string_view>

namespace brimble {

class SettingsController : public AbstractController {
public:
    SettingsController() = default;

    // The key of the stored interface language.
    static constexpr std::string_view LOCALE_LANGUAGE_KEY = "LocaleLanguage";

    // The interface language code: the stored choice when there is one, else the device's.
    static std::string language();
    // Stores the choice, then tells the listeners of updatedLanguage.
    static void setLanguage(const std::string& language);
    // Carries the new language code.
    static Signal<std::string>& updatedLanguage();

    // Whether the quiz shows the opponent's recorded pick.
    static bool getShouldShowOpponentAnswer() { return s_showOpponentAnswer; }
    static inline bool s_showOpponentAnswer {true};
    // Whether the chat's power-up confirmation stops asking; the last value saved is kept.
    static void saveDontShowChatConfirmationPowerUpAgain(bool dontShowAgain) { s_dontShowPowerUpConfirmation = dontShowAgain; }
    static std::optional<bool> dontShowChatConfirmationPowerUpAgain() { return s_dontShowPowerUpConfirmation; }

    static void resetForTesting();

private:
    static inline std::optional<std::string> s_storedLanguage;
    static inline std::optional<bool> s_dontShowPowerUpConfirmation;
};

} // namespace brimble
