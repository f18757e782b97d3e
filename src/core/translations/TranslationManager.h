#pragma once

#include "runtime/values/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class TextField;
}

namespace brimble {

// Gives every text of the interface in the interface language (LanguageSetting): one table per
// language, keys to translations, English behind every other language. Never instantiated.
// It stands on the core floor whole, so that the controllers and the screens ask it alike; a
// text goes into a field through the font fallback (FontManager) and the core's text fitting.
class TranslationManager {
public:
    TranslationManager() = delete;

    static const std::vector<std::string>& SUPPORTED_LOCALE();
    // locale → the language's own name.
    static const rt::Value& LOCALE_NAMES();
    // region code → country name.
    static const rt::Value& COUNTRY_NAMES();
    // locale → the platform's regional locale name, for number formatting.
    static const rt::Value& BRIMBLE_TO_GRANDO_LOCALE();

    // Listens to the language setting's changes, then imports the tables of the current setting.
    static void init();
    static std::string getCurrentLocale();
    // Null before the first import.
    static rt::Value getCurrentGrandoLocale();
    static void importTextForLocale(const std::string& locale);
    // The translation in the current locale, else in English, else the key; every "{name}" of a
    // member of `values` is filled in one pass over the text.
    static std::string getText(std::string_view key, const rt::Value& values = rt::Value::null());
    // Puts the translation into the field in a font that can show it, then fits it when asked.
    static void setText(const std::shared_ptr<rt::TextField>& textfield, std::string_view translationKey,
        const rt::Value& values = rt::Value::null(), bool resize = true, bool center = true);
    static void adjustLocalizedTextfield(const std::shared_ptr<rt::TextField>& textfield, bool center);
    // The country name of a region code; the code itself when unknown, "" for null.
    static std::string getCountryNameFromLocale(const rt::Value& locale);
    // The member of a multilingual server value for the language setting, else "en", else null.
    static rt::Value getLocalizedString(const rt::Value& data);
    // The member of a multilingual value for a language: its own code, "jp" for "ja" (the
    // catalogue's key for Japanese), the language without its region ("zh" for "zh-CN"), then
    // "en"; null when none is there or `data` is no object.
    static rt::Value localizedMember(const rt::Value& data, const std::string& language);

    // The tables are the game's own files; tests put fixtures in their place (a null document
    // stands for a locale without a table).
    static void setTableForTesting(const std::string& locale, std::optional<std::string> document);
    static bool initialized();
    static void resetForTesting();
};

} // namespace brimble
