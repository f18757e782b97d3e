/*
 * Turns translation keys into texts by keeping two tables in one process-wide state: the current
 * language's and the English fallback. A change of the language setting, or a direct import, picks
 * a supported locale, parses its XML document into a fresh table and loads the fallback the first
 * time. Lookups then go from the current table to the fallback to the key itself, and placeholders
 * are filled in last. Separate helpers pick a member out of a multilingual value by the language
 * setting, without touching these tables.
 */
#include "core/translations/TranslationManager.h"

#include "core/display/TextFitting.h"
#include "core/log/Logger.h"
#include "core/translations/FontManager.h"
#include "core/translations/LanguageSetting.h"
#include "runtime/display/TextField.h"
#include "runtime/testing/ResetList.h"
#include "runtime/text/TextLanguage.h"
#include "runtime/xml/XML.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace brimble {

namespace embedded {
std::string_view translationsDe();
std::string_view translationsEn();
std::string_view translationsEs();
std::string_view translationsFr();
std::string_view translationsIt();
std::string_view translationsJa();
std::string_view translationsPt();
std::string_view translationsNl();
std::string_view translationsTr();
std::string_view translationsId();
std::string_view translationsKo();
std::string_view translationsRu();
std::string_view translationsZh();
} // namespace embedded

namespace {

using Table = std::unordered_map<std::string, std::string>;

constexpr std::string_view DEFAULT_LOCALE = "en";

// Everything an import changes here, apart from the language given to rt::TextLanguage. Both table
// pointers are null before the first import, and lookups must allow for that. After a first import
// of English they share one table.
struct State {
    std::shared_ptr<Table> hashMap;
    std::shared_ptr<Table> defaultHashMap;
    std::optional<std::string> currentLocale;
    // A key with an empty optional means that the locale has no table, which differs from a locale
    // without a fixture: that one uses its embedded table.
    std::map<std::string, std::optional<std::string>, std::less<>> fixtures;
    bool initialized {false};
};

State& state()
{
    static State s;
    // Built after the state, on the first call; as a local static it is constructed once, so later
    // calls do not register again.
    static const rt::testing::ResetOnce resetRegistration {
        "brimble::TranslationManager", &TranslationManager::resetForTesting};
    return s;
}

// The document of a locale's table; none for a locale whose table the game does not carry.
std::optional<std::string_view> tableDocument(std::string_view locale)
{
    State& s = state();
    if (auto fixture = s.fixtures.find(locale); fixture != s.fixtures.end()) {
        if (!fixture->second)
            return std::nullopt;
        // The view points into the fixture's own string, so it is good until that fixture is
        // replaced or the state is reset. load parses it at once and keeps no view.
        return std::string_view(*fixture->second);
    }
    // The tables compiled into the program, one per supported locale.
    static constexpr std::pair<std::string_view, std::string_view (*)()> embeddedTables[]
        = {{"de", embedded::translationsDe}, {"en", embedded::translationsEn}, {"es", embedded::translationsEs},
            {"fr", embedded::translationsFr}, {"it", embedded::translationsIt}, {"ja", embedded::translationsJa},
            {"pt", embedded::translationsPt}, {"nl", embedded::translationsNl}, {"tr", embedded::translationsTr},
            {"id", embedded::translationsId}, {"ko", embedded::translationsKo}, {"ru", embedded::translationsRu},
            {"zh", embedded::translationsZh}};
    for (const auto& [tableLocale, document] : embeddedTables) {
        // A table whose file was not there at build time is compiled in empty.
        if (tableLocale == locale && !document().empty())
            return document();
    }
    return std::nullopt;
}

// Moves the texts out of the parsed tree, which is dropped afterwards.
void storeXMLElements(rt::XmlElement& entriesXML, Table& map)
{
    for (rt::XmlElement& entry : entriesXML.children) {
        if (entry.name != "entry")
            continue;
        // The first key and the first translation of an entry count; further ones are ignored. The
        // pointers stay valid because the children are not added to or removed while they are in
        // use.
        std::string* key = nullptr;
        std::string* translation = nullptr;
        for (rt::XmlElement& child : entry.children) {
            if (!key && child.name == "key")
                key = &child.text;
            else if (!translation && child.name == "translation")
                translation = &child.text;
        }
        // A missing translation is stored as an empty text, which nonEmptyEntry treats like a
        // missing entry, so the lookup goes on to English. A repeated key takes the text of its
        // last entry.
        std::string text = translation ? std::move(*translation) : std::string();
        if (key)
            map.insert_or_assign(std::move(*key), std::move(text));
        else
            map.insert_or_assign(std::string(), std::move(text));
    }
}

// Adds a locale's texts to the map. A missing or malformed document is logged and not passed on to
// the caller; parsing finishes before the first insert, so the map is then left as it was.
void load(std::string_view locale, Table& map)
{
    std::optional<std::string_view> document = tableDocument(locale);
    if (!document) {
        Logger::warn("TranslationManager", "no translation table for locale: " + std::string(locale));
        return;
    }
    try {
        rt::XmlElement root = rt::XML::parse(*document);
        map.reserve(map.size() + root.children.size());
        storeXMLElements(root, map);
    } catch (const rt::XMLError& e) {
        // The texts then fall back to English or the key; the game goes on.
        Logger::error(
            "TranslationManager", "unreadable translation table " + std::string(locale) + ".xml: " + e.what());
    }
}

// One pass over the text, so that a filled-in value (a player's name, say) is never read as a
// placeholder itself.
std::string fill(const std::string& text, const rt::Object& values)
{
    // With day = 2 and no month, "{day}/{month} and {day}" becomes "2/{month} and 2": each value
    // goes straight to the output, and the scan moves on in the source text, never over what it
    // has written.
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t open = text.find('{', at);
        std::size_t close = open == std::string::npos ? std::string::npos : text.find('}', open + 1);
        // Without a complete pair of braces ahead, the rest is plain text, including a lone "{".
        if (close == std::string::npos) {
            out.append(text, at, std::string::npos);
            break;
        }
        out.append(text, at, open - at);
        std::string_view name(text.data() + open + 1, close - open - 1);
        if (const rt::Value* value = values.find(name)) {
            out += value->toString();
            at = close + 1;
        } else {
            // An unknown name gives up only its opening brace, so a placeholder further inside is
            // still found: with n = 3, "{a {n}" becomes "{a 3".
            out += '{';
            at = open + 1;
        }
    }
    return out;
}

// The pointer refers into the table, so it must not be kept across an import or a reset, which may
// free that table.
const std::string* nonEmptyEntry(const std::shared_ptr<Table>& table, std::string_view key)
{
    if (!table)
        return nullptr;
    auto found = table->find(std::string(key));
    return found == table->end() || found->second.empty() ? nullptr : &found->second;
}

} // namespace

// Decides what importTextForLocale accepts; a code not listed becomes English. A new language also
// needs its document in embeddedTables, and an entry in BRIMBLE_TO_GRANDO_LOCALE, without which
// getCurrentGrandoLocale answers null for it.
const std::vector<std::string>& TranslationManager::SUPPORTED_LOCALE()
{
    static const std::vector<std::string> locales {
        "de", "en", "es", "fr", "it", "ja", "pt", "nl", "tr", "id", "ko", "ru", "zh"};
    return locales;
}

const rt::Value& TranslationManager::LOCALE_NAMES()
{
    static const rt::Value names = rt::Value::object(
        {{"de", "Deutsch"}, {"en", "English"}, {"es", "Español"}, {"fr", "Français"}, {"it", "Italiano"},
            {"ja", "日本語"}, {"pt", "Português"}, {"nl", "Nederlands"}, {"tr", "Türkçe"}, {"id", "Bahasa Indonesia"},
            {"ko", "한국말"}, {"ru", "ру́сский язы́к"}, {"zh", "简体字"}, {"pl", "Język polski"}});
    return names;
}

const rt::Value& TranslationManager::COUNTRY_NAMES()
{
    // "zh-TW" is Taiwan's code; "zh-TN" stays too, so a caller of either gets the name.
    static const rt::Value names = rt::Value::object({{"en-US", "United States"}, {"en-GB", "United Kingdom"},
        {"fr-FR", "France"}, {"de-DE", "Deutschland"}, {"it-IT", "Italia"}, {"es-ES", "España"}, {"pt-BR", "Brazil"},
        {"ja-JP", "日本"}, {"en-AU", "Australia"}, {"sv-SE", "Sverige"}, {"no-NO", "Norge"}, {"es-AR", "Argentina"},
        {"es-MX", "México"}, {"tr-TR", "Türkçe"}, {"nl-NL", "Nederland"}, {"en-IE", "Ireland"}, {"en-CA", "Canada"},
        {"id-ID", "Indonesia"}, {"zh-CN", "中国"}, {"zh-TN", "臺灣"}, {"zh-TW", "臺灣"}, {"uk-UA", "Україна"},
        {"ru-RU", "Россия"}, {"hi-IN", "India"}, {"af-ZA", "South Africa"}, {"ko-KR", "대한민국"},
        {"th-TH", "ราชอาณาจักรไทย"}, {"es-CL", "Chile"}, {"pl-PL", "Polska"}, {"ar-LB", "Lebanon"}, {"ar-JO", "Jordan"},
        {"ar-SY", "Syria"}, {"ar-IR", "Iran"}, {"ar-IQ", "Iraq"}, {"ar-PS", "Palestine"}, {"ar-AF", "Afghanistan"},
        {"ar-EG", "Egypt"}, {"ar-AE", "United Arab Emirates"}, {"ar-SA", "Saudi Arabia"}, {"ar-QA", "Qatar"},
        {"ar-YE", "Yemen"}, {"ar-OM", "Oman"}, {"ar-BH", "Bahrain"}, {"ar-MA", "Morocco"}, {"ar-TN", "Tunisia"},
        {"ar-LY", "Libya"}, {"ar-KW", "Kuwait"}, {"ar-SD", "Sudan"}});
    return names;
}

const rt::Value& TranslationManager::BRIMBLE_TO_GRANDO_LOCALE()
{
    static const rt::Value names = rt::Value::object({{"de", "de-DE"}, {"en", "en-US"}, {"es", "es-ES"},
        {"fr", "fr-FR"}, {"it", "it-IT"}, {"ja", "ja-JA"}, {"pt", "pt-BR"}, {"nl", "nl-NL"}, {"tr", "tr-TR"},
        {"id", "id-ID"}, {"ko", "ko-KR"}, {"ru", "ru-RU"}, {"zh", "zh-CN"}});
    return names;
}

void TranslationManager::init()
{
    // Records that init was called, not that a table was loaded; importTextForLocale alone leaves
    // it false.
    state().initialized = true;
    // The listener belongs to LanguageSetting's signal, so resetForTesting of this class leaves it
    // in place; LanguageSetting::resetForTesting takes it off.
    LanguageSetting::updated().add(
        Listener<std::string>::create([](const std::string& locale) { importTextForLocale(locale); }));
    importTextForLocale(LanguageSetting::language());
}

// Gives the normalised locale of the last import, or an empty string before the first one. It can
// differ from the setting: "zh-TW" is reported as "zh".
std::string TranslationManager::getCurrentLocale()
{
    return state().currentLocale.value_or(std::string());
}

rt::Value TranslationManager::getCurrentGrandoLocale()
{
    const State& s = state();
    if (!s.currentLocale)
        return rt::Value::null();
    const rt::Value* found = BRIMBLE_TO_GRANDO_LOCALE().asObject()->find(*s.currentLocale);
    return found ? *found : rt::Value::null();
}

void TranslationManager::importTextForLocale(const std::string& requested)
{
    State& s = state();
    // Only the two Chinese codes are mapped to their language. Any other regional code is looked
    // up as it stands, so "pt-BR" is not in the list and becomes "en", not "pt".
    std::string locale = requested == "zh-CN" || requested == "zh-TW" ? "zh" : requested;
    const auto& supported = SUPPORTED_LOCALE();
    if (std::find(supported.begin(), supported.end(), locale) == supported.end())
        locale = std::string(DEFAULT_LOCALE);
    // Set whether or not the table loads: a locale without a table is still the current one while
    // its texts come from English.
    s.currentLocale = locale;
    // The fonts choose the forms of shared characters by it (Japanese, Chinese and Korean ones).
    rt::TextLanguage::set(locale);
    // A new table, not the old one cleared: after an English import defaultHashMap may point to
    // the same table, and clearing it would empty the fallback.
    s.hashMap = std::make_shared<Table>();
    load(locale, *s.hashMap);
    // Loaded once and kept through later language changes. Because the current table is loaded
    // first, an English import can serve as the fallback without reading its document twice.
    if (!s.defaultHashMap) {
        if (locale == DEFAULT_LOCALE) {
            s.defaultHashMap = s.hashMap;
        } else {
            s.defaultHashMap = std::make_shared<Table>();
            load(DEFAULT_LOCALE, *s.defaultHashMap);
        }
    }
}

// Before the first import both tables are null, so the key comes back after two warnings. In
// English a missing key also warns twice, as both steps search English.
std::string TranslationManager::getText(std::string_view key, const rt::Value& values)
{
    const State& s = state();
    std::string result;
    if (const std::string* text = nonEmptyEntry(s.hashMap, key)) {
        result = *text;
    } else {
        Logger::warn("TranslationManager",
            "no entry for key: " + std::string(key) + ", locale: " + getCurrentLocale()
                + ", looking up in the default locale");
        if (const std::string* fallback = nonEmptyEntry(s.defaultHashMap, key)) {
            result = *fallback;
        } else {
            Logger::warn("TranslationManager",
                "no entry for key: " + std::string(key) + ", default locale: " + std::string(DEFAULT_LOCALE)
                    + ", returning the key");
            result = std::string(key);
        }
    }
    // The default null ends here and leaves the braces in the text. With an object, a returned key
    // is filled as well: "{n} left" with n = 3 gives "3 left".
    if (!values.toBoolean() || !values.isObject())
        return result;
    return fill(result, *values.asObject());
}

void TranslationManager::setText(const std::shared_ptr<rt::TextField>& textfield, std::string_view translationKey,
    const rt::Value& values, bool resize, bool center)
{
    // The text goes in first, because the fitting below works on the field as it then stands.
    FontManager::setFormatedText(textfield, getText(translationKey, values));
    if (resize)
        adjustLocalizedTextfield(textfield, center);
}

void TranslationManager::adjustLocalizedTextfield(const std::shared_ptr<rt::TextField>& textfield, bool center)
{
    // A null field is skipped. Centering follows only when shrink reports a reduction, so a text
    // that already fits keeps its vertical position.
    if (textfield && TextFitting::shrink(*textfield, false).reduced && center)
        TextFitting::verticalCenter(*textfield);
}

std::string TranslationManager::getCountryNameFromLocale(const rt::Value& locale)
{
    // Checked before toString, which would turn a null into the text "null" and return that as the
    // name.
    if (locale.isNull() || locale.isUndefined())
        return std::string();
    std::string code = locale.toString();
    const rt::Value* found = COUNTRY_NAMES().asObject()->find(code);
    return found ? found->toString() : code;
}

rt::Value TranslationManager::getLocalizedString(const rt::Value& data)
{
    const rt::Object* object = data.isObject() ? data.asObject().get() : nullptr;
    // Unlike localizedMember, which answers null for a value that is no object, this call throws.
    if (!object)
        throw rt::TypeError("Cannot access a property or method of a null object reference.", 1009);
    // Uses the setting itself, not the imported locale: with "pt-BR" the tables are English, yet a
    // "pt-BR" member is still chosen here.
    return localizedMember(data, LanguageSetting::language());
}

rt::Value TranslationManager::localizedMember(const rt::Value& data, const std::string& language)
{
    const rt::Object* object = data.isObject() ? data.asObject().get() : nullptr;
    if (!object)
        return rt::Value::null();
    // Without a "-" the whole code is its own base. The search order for "ja-JP" is "ja-JP", "jp",
    // "ja", "en"; for "zh-CN" it is "zh-CN", "zh", "en".
    std::string base = language.substr(0, language.find('-'));
    std::vector<std::string> keys {language};
    if (base == "ja")
        keys.emplace_back("jp");
    if (base != language)
        keys.push_back(base);
    keys.emplace_back("en");
    for (const auto& key : keys) {
        // The first member present wins, even when its value is null or empty; unlike getText,
        // this does not go on to English for an empty text.
        if (const rt::Value* member = object->find(key))
            return *member;
    }
    return rt::Value::null();
}

void TranslationManager::setTableForTesting(const std::string& locale, std::optional<std::string> document)
{
    // Takes effect at the next import that reads this locale. For "en" a fallback already loaded
    // stays as it is until resetForTesting.
    state().fixtures[locale] = std::move(document);
}

bool TranslationManager::initialized()
{
    return state().initialized;
}

void TranslationManager::resetForTesting()
{
    State& s = state();
    // Assigning a fresh State clears the tables, the fixtures and the flag together, so a field
    // added with a default value needs no extra line here.
    s = State();
    // This language is held outside State and has to be cleared on its own.
    rt::TextLanguage::set({});
}

} // namespace brimble
