#pragma once

#include "async/Signal.h"

#include <optional>
#include <string>
#include <string_view>

namespace brimble {

// The interface language the player chose, kept in the game's storage (in memory in a run without
// a storage service), and the announcement of each new choice. The translation tables follow it;
// the settings controller offers it to the screens. Never instantiated.
class LanguageSetting {
public:
    LanguageSetting() = delete;

    // The key of the stored interface language.
    static constexpr std::string_view STORAGE_KEY = "LocaleLanguage";

    // The interface language code: the stored choice when there is one, else the device's.
    static std::string language();
    // Stores the choice, then tells the listeners of updated; a refused store tells none.
    static void setLanguage(const std::string& language);
    // Carries the new language code.
    static Signal<std::string>& updated();

    // Forgets the unstored choice and every listener.
    static void resetForTesting();

private:
    // The language chosen in a run that has no storage service.
    static inline std::optional<std::string> s_unstoredLanguage;
};

} // namespace brimble
