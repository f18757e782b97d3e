#include "core/translations/TranslationManager.h"

#include "brimsdk/anes/IStorageManager.h"
#include "brimsdk/datastore/StorageManager.h"
#include "core/log/Logger.h"
#include "core/translations/LanguageSetting.h"
#include "logic/controller/SettingsController.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/testing/ResetList.h"
#include "runtime/xml/XML.h"
#include "testing/brimsdk/StorageTestDirectory.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

namespace brimble {
namespace {

std::string table(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    std::string xml = "<table>";
    for (auto [key, translation] : entries)
        xml += std::string("<entry><key>") + key + "</key><translation>" + translation + "</translation></entry>";
    return xml + "</table>";
}

// Starts from a clean process state and keeps the warnings and errors logged.
class LoggedWarningsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rt::testing::resetAll();
        Logger::setConsole([](const std::string&) {});
        Logger::logCallback = [this](const std::string& title, const std::string& info, int level) {
            if (level == Logger::LEVEL_WARN || level == Logger::LEVEL_ERROR)
                logged.push_back(title + " " + info);
        };
    }
    void TearDown() override { rt::testing::resetAll(); }
    std::vector<std::string> logged;
};

class TranslationManagerTest : public LoggedWarningsTest {
protected:
    void SetUp() override
    {
        LoggedWarningsTest::SetUp();
        TranslationManager::setTableForTesting("en",
            table({{"BOTH", "English both"}, {"ONLY_EN", "English only"}, {"EMPTY_FR", "English text"},
                {"WEEK", "{day}/{month} and {day}"}}));
        TranslationManager::setTableForTesting(
            "fr", table({{"BOTH", "Les deux"}, {"EMPTY_FR", ""}, {"REPEATED", "first"}, {"REPEATED", "second"}}));
        TranslationManager::setTableForTesting("zh", table({{"BOTH", "两个"}}));
    }
};

TEST_F(TranslationManagerTest, FallsBackToEnglishThenToTheKeyWithAWarningPerStep)
{
    TranslationManager::importTextForLocale("fr");
    struct Case {
        const char* key;
        const char* text;
        std::size_t warnings;
    };
    for (const Case& c : {Case {"BOTH", "Les deux", 0}, Case {"ONLY_EN", "English only", 1},
             Case {"EMPTY_FR", "English text", 1}, Case {"MISSING", "MISSING", 2}, Case {"REPEATED", "second", 0}}) {
        logged.clear();
        EXPECT_EQ(TranslationManager::getText(c.key), c.text) << c.key;
        EXPECT_EQ(logged.size(), c.warnings) << c.key;
    }
    TranslationManager::getText("MISSING");
    EXPECT_EQ(logged.back(), "TranslationManager no entry for key: MISSING, default locale: en, returning the key");
}

TEST_F(TranslationManagerTest, FillsPlaceholdersInOnePass)
{
    TranslationManager::importTextForLocale("en");
    struct Case {
        const char* name;
        rt::Value values;
        const char* text;
    };
    for (const Case& c : {Case {"no values", rt::Value::null(), "{day}/{month} and {day}"},
             Case {"one missing, one twice", rt::Value::object({{"day", 2}}), "2/{month} and 2"},
             Case {"a null and a number", rt::Value::object({{"day", rt::Value::null()}, {"month", 1.5}}),
                 "null/1.5 and null"},
             Case {"a value holding a placeholder", rt::Value::object({{"day", "{month}"}, {"month", "3"}}),
                 "{month}/3 and {month}"}}) {
        EXPECT_EQ(TranslationManager::getText("WEEK", c.values), c.text) << c.name;
    }
    // A returned key is filled too.
    EXPECT_EQ(TranslationManager::getText("{n} left", rt::Value::object({{"n", 3}})), "3 left");
}

TEST_F(TranslationManagerTest, ImportNormalisesTheLocale)
{
    struct Case {
        const char* requested;
        const char* locale;
        const char* grando;
        const char* both;
    };
    for (const Case& c : {Case {"zh-TW", "zh", "zh-CN", "两个"}, Case {"zh-CN", "zh", "zh-CN", "两个"},
             Case {"pt-BR", "en", "en-US", "English both"}, Case {"pl", "en", "en-US", "English both"},
             Case {"fr", "fr", "fr-FR", "Les deux"}, Case {"ja", "ja", "ja-JA", "English both"}}) {
        TranslationManager::importTextForLocale(c.requested);
        EXPECT_EQ(TranslationManager::getCurrentLocale(), c.locale) << c.requested;
        EXPECT_EQ(TranslationManager::getCurrentGrandoLocale().toString(), c.grando) << c.requested;
        EXPECT_EQ(TranslationManager::getText("BOTH"), c.both) << c.requested;
    }
}

TEST_F(TranslationManagerTest, ALocaleWithoutATableWarnsOnceAndUsesEnglish)
{
    TranslationManager::setTableForTesting("ja", std::nullopt);
    TranslationManager::importTextForLocale("ja");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "TranslationManager no translation table for locale: ja");
    EXPECT_EQ(TranslationManager::getText("ONLY_EN"), "English only");
}

TEST_F(TranslationManagerTest, TheFirstEnglishImportIsTheFallbackForLaterLanguages)
{
    TranslationManager::importTextForLocale("en");
    // The English table is read once: a later change of its source does not reach the fallback.
    TranslationManager::setTableForTesting("en", table({{"ONLY_EN", "changed"}}));
    TranslationManager::importTextForLocale("fr");
    EXPECT_EQ(TranslationManager::getText("ONLY_EN"), "English only");
}

TEST_F(TranslationManagerTest, AMalformedTableLogsItsNameAndLine)
{
    TranslationManager::setTableForTesting("fr", std::string("<table>\n<entry><key>A</key>\n</table>"));
    TranslationManager::importTextForLocale("fr");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("fr.xml"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("line 3"), std::string::npos) << logged[0];
    EXPECT_EQ(TranslationManager::getText("BOTH"), "English both");
}

TEST_F(TranslationManagerTest, InitFollowsTheLanguageSetting)
{
    // The device's language stands until the player chooses one.
    rt::DeviceProfile device = rt::Capabilities::profile();
    rt::DeviceProfile french = device;
    french.language = "fr";
    rt::Capabilities::setProfile(french);
    TranslationManager::init();
    rt::Capabilities::setProfile(device);
    EXPECT_EQ(TranslationManager::getCurrentLocale(), "fr");
    SettingsController::setLanguage("zh-TW");
    EXPECT_EQ(TranslationManager::getCurrentLocale(), "zh");
    EXPECT_EQ(TranslationManager::getText("BOTH"), "两个");
}

TEST_F(TranslationManagerTest, CountryNamesAndLocalizedStrings)
{
    EXPECT_EQ(TranslationManager::getCountryNameFromLocale(rt::Value("zh-CN")), "中国");
    EXPECT_EQ(TranslationManager::getCountryNameFromLocale(rt::Value("zh-TW")), "臺灣");
    EXPECT_EQ(TranslationManager::getCountryNameFromLocale(rt::Value("zh-TN")), "臺灣");
    EXPECT_EQ(TranslationManager::getCountryNameFromLocale(rt::Value("xx-XX")), "xx-XX");
    EXPECT_EQ(TranslationManager::getCountryNameFromLocale(rt::Value::null()), "");

    rt::Value both = rt::Value::object({{"en", "Rock"}, {"fr", "Roc"}});
    SettingsController::setLanguage("fr");
    EXPECT_EQ(TranslationManager::getLocalizedString(both).toString(), "Roc");
    SettingsController::setLanguage("de");
    EXPECT_EQ(TranslationManager::getLocalizedString(both).toString(), "Rock");
    EXPECT_TRUE(TranslationManager::getLocalizedString(rt::Value::object({{"es", "Roca"}})).isNull());

    // The catalogue keys Japanese "jp", and a regional language falls back to its language.
    rt::Value labels = rt::Value::object({{"en", "All"}, {"jp", "すべて"}, {"zh", "全部"}, {"pt-BR", "Todos"}});
    const std::pair<std::string, std::string> cases[] = {{"ja", "すべて"}, {"jp", "すべて"}, {"ja-JP", "すべて"},
        {"zh-CN", "全部"}, {"zh", "全部"}, {"pt-BR", "Todos"}, {"pt-PT", "All"}, {"ko", "All"}};
    for (const auto& [language, label] : cases) {
        SettingsController::setLanguage(language);
        EXPECT_EQ(TranslationManager::getLocalizedString(labels).toString(), label) << language;
    }
    SettingsController::setLanguage("de");
}

bool isKeyCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isKey(std::string_view literal)
{
    return !literal.empty() && literal[0] >= 'A' && literal[0] <= 'Z' && literal.find('_') != std::string_view::npos
        && std::all_of(literal.begin(), literal.end(), isKeyCharacter);
}

bool isNameCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The functions that take a translation key: the table's own, and the screens' helpers that look
// a key up for a label, a title, a button or a message.
const std::set<std::string, std::less<>>& keyTakers()
{
    static const std::set<std::string, std::less<>> names {"getText", "setText", "translate", "text", "setTranslated",
        "showErrorPopup", "showError", "showTwoButtonPopup", "showPurchaseError", "handleServerError",
        "handleGenericError", "addPage", "setButtonLabel", "setLabel", "label", "unit", "units", "makeHeader",
        "blueHeader", "makeTop", "createTitle", "createErrorMessage", "createSendingMessage", "createSuccessMessage",
        "setBubbleText", "getShareSongMessage", "notFoundText", "withReward", "button", "plate", "configure",
        "addAction", "sentence", "setFormatedText"};
    return names;
}

// How a literal at `at` is used: the name of the call it is an argument of (the innermost one
// still open within its statement), or of the variable it is assigned to.
std::string useOf(const std::string& code, std::size_t at)
{
    int depth = 0;
    for (std::size_t i = at; i-- > 0;) {
        char c = code[i];
        if (c == ')') {
            ++depth;
        } else if (c == '(') {
            if (depth-- > 0)
                continue;
            std::size_t j = i;
            while (j > 0 && isNameCharacter(code[j - 1]))
                --j;
            return code.substr(j, i - j);
        } else if (depth == 0 && (c == ';' || c == '{' || c == '}')) {
            return {};
        } else if (depth == 0 && c == '=' && i > 0
            && std::string_view("=!<>").find(code[i - 1]) == std::string_view::npos && code[i + 1] != '=') {
            std::size_t j = i;
            while (j > 0 && code[j - 1] == ' ')
                --j;
            std::size_t e = j;
            while (j > 0 && isNameCharacter(code[j - 1]))
                --j;
            return "=" + code.substr(j, e - j);
        }
    }
    return {};
}

// The key literals of a source file: those given to a function that takes a key, or assigned to
// a variable named as a key (`key = ready ? "A_KEY" : "B_KEY"`).
std::vector<std::string> keyLiterals(const std::string& code)
{
    std::vector<std::string> found;
    for (std::size_t q = code.find('"'); q != std::string::npos; q = code.find('"', q + 1)) {
        std::size_t close = code.find('"', q + 1);
        if (close == std::string::npos)
            break;
        std::string_view literal(code.data() + q + 1, close - q - 1);
        if (isKey(literal)) {
            std::string use = useOf(code, q);
            bool assignedToKey = use.size() > 1 && use[0] == '=' && (use.ends_with("key") || use.ends_with("Key"));
            if (assignedToKey || keyTakers().count(use))
                found.emplace_back(literal);
        }
        q = close;
    }
    return found;
}

std::string readWhole(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Every key the game shows is in the English table the game carries: those the code asks for by
// a literal, those the symbol manifests hold as a text, and those the game server's records name.
TEST(TranslationTable, HasEveryKeyTheCodeAsksFor)
{
    std::set<std::string> keys;
    rt::XmlElement root = rt::XML::parse(readWhole(std::string(BRIMBLE_TRANSLATIONS_DIR) + "/en.xml"));
    for (const rt::XmlElement* entry : root.childrenNamed("entry"))
        keys.insert(entry->childrenNamed("key").at(0)->text);

    std::map<std::string, std::string> missing; // key -> where it is used
    std::size_t asked = 0;
    auto check = [&](const std::string& key, const std::string& where) {
        ++asked;
        // A key that ends with "_" is the start of numbered keys ("LOCAL_NOTIF_DAILY_SPIN_" + n).
        bool found = key.ends_with('_') ? keys.lower_bound(key) != keys.end() && keys.lower_bound(key)->starts_with(key)
                                        : keys.count(key) != 0;
        if (!found)
            missing.emplace(key, where);
    };
    const std::filesystem::path sources(BRIMBLE_SOURCE_DIR);
    for (const auto& path : std::filesystem::recursive_directory_iterator(sources)) {
        std::string name = path.path().filename().string();
        if (!path.is_regular_file() || name.find("_test.") != std::string::npos
            || (path.path().extension() != ".cpp" && path.path().extension() != ".h"))
            continue;
        // Test support is no part of the game.
        if (path.path().lexically_relative(sources).string().starts_with("testing"))
            continue;
        for (const std::string& key : keyLiterals(readWhole(path.path())))
            check(key, path.path().lexically_relative(sources).string());
    }
    // The manifests' texts that are keys.
    for (const auto& path : std::filesystem::directory_iterator(sources.parent_path() / "assets" / "symbols")) {
        if (path.path().extension() != ".json")
            continue;
        std::string manifest = readWhole(path.path());
        for (std::size_t at = manifest.find("\"text\""); at != std::string::npos;
             at = manifest.find("\"text\"", at + 1)) {
            std::size_t open = manifest.find('"', manifest.find(':', at) + 1);
            std::size_t close = open == std::string::npos ? open : manifest.find('"', open + 1);
            if (close == std::string::npos)
                break;
            std::string text = manifest.substr(open + 1, close - open - 1);
            if (isKey(text))
                check(text, path.path().filename().string());
        }
    }
    // The achievements' names and descriptions the game server sends, shown through the table.
    for (const char* key :
        {"ACHIEVEMENT_QUIZZER", "ACHIEVEMENT_QUIZZER_DESCRIPTION", "ACHIEVEMENT_QUIZZER_DESCRIPTION_ONE", "Quizzer"})
        check(key, "the game server's achievements");

    EXPECT_GT(asked, 500u);
    std::string list;
    for (const auto& [key, where] : missing)
        list += "\n  " + key + " (" + where + ")";
    EXPECT_TRUE(missing.empty()) << "missing from en.xml:" << list;
}

// The scan finds keys where the code passes them, and only there.
TEST(TranslationTable, KeysAreFoundAsArgumentsAndAssignedKeys)
{
    const std::string code = R"(
        TranslationManager::getText("A_KEY");
        setText(field(popup, "title"), "B_KEY", true);
        key = count != 0 ? "C_KEY" : "D_KEY";
        dispatchEvent(std::make_shared<rt::Event>("NOT_A_KEY"));
        return Failure(rt::Value("ERROR_CODE"));
        showPurchaseError("E_KEY");
    )";
    EXPECT_EQ(keyLiterals(code), (std::vector<std::string> {"A_KEY", "B_KEY", "C_KEY", "D_KEY", "E_KEY"}));
}

// The tables the game carries, read from the folder the build compiles them in from.
struct TableFile {
    // Entries in document order; a later one of the same key replaces an earlier one in the game.
    std::vector<std::pair<std::string, std::string>> entries;
    // What the game could not read as the table format.
    std::vector<std::string> faults;
};

TableFile readTableFile(const std::filesystem::path& path)
{
    TableFile table;
    rt::XmlElement root;
    try {
        root = rt::XML::parse(readWhole(path));
    } catch (const rt::XMLError& e) {
        table.faults.push_back(std::string("not well-formed: ") + e.what());
        return table;
    }
    for (const rt::XmlElement& entry : root.children) {
        auto keys = entry.childrenNamed("key");
        auto translations = entry.childrenNamed("translation");
        if (entry.name != "entry" || entry.children.size() != 2 || keys.size() != 1 || translations.size() != 1
            || keys[0]->text.empty()) {
            table.faults.push_back("an element <" + entry.name + "> that is not an entry of one key and one translation"
                + (keys.empty() ? std::string() : " (" + keys[0]->text + ")"));
            continue;
        }
        table.entries.emplace_back(keys[0]->text, translations[0]->text);
    }
    return table;
}

// locale -> its table, for every table in the folder.
std::map<std::string, TableFile> tableFiles()
{
    std::map<std::string, TableFile> tables;
    for (const auto& file : std::filesystem::directory_iterator(BRIMBLE_TRANSLATIONS_DIR)) {
        if (file.path().extension() == ".xml")
            tables.emplace(file.path().stem().string(), readTableFile(file.path()));
    }
    return tables;
}

// The "{name}" placeholders of a text, each as written.
std::set<std::string> placeholders(const std::string& text)
{
    std::set<std::string> names;
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        std::size_t close = text.find_first_of("{}", open + 1);
        if (close != std::string::npos && text[close] == '}')
            names.insert(text.substr(open, close - open + 1));
    }
    return names;
}

std::string joined(const std::set<std::string>& names)
{
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : " ") + name;
    return out.empty() ? "none" : out;
}

std::size_t wordCount(const std::string& text)
{
    std::istringstream words(text);
    return static_cast<std::size_t>(std::distance(std::istream_iterator<std::string>(words), {}));
}

// A text of more than two words left as the English one is a text nobody translated; these are
// the ones that are the same in every language.
const std::map<std::string, std::string, std::less<>>& mayStayEnglish()
{
    static const std::map<std::string, std::string, std::less<>> keys {};
    return keys;
}

// Every table holds the keys of the English one and no other, each with the same placeholders,
// and in its own language: a key missing or left empty shows English, a placeholder lost or
// misspelt shows the braces to the player.
TEST(TranslationTables, EachHasTheEnglishKeysAndPlaceholdersInItsOwnWords)
{
    std::map<std::string, TableFile> tables = tableFiles();
    ASSERT_TRUE(tables.count("en"));
    std::map<std::string, std::string> english;
    for (const auto& [key, text] : tables.at("en").entries)
        EXPECT_TRUE(english.emplace(key, text).second) << "en.xml repeats " << key;
    EXPECT_TRUE(tables.at("en").faults.empty()) << tables.at("en").faults.front();
    EXPECT_GT(english.size(), 500u);
    for (const auto& [key, reason] : mayStayEnglish())
        EXPECT_TRUE(english.count(key)) << key << " may stay English but is no key";

    for (const auto& [locale, table] : tables) {
        if (locale == "en")
            continue;
        std::vector<std::string> faults = table.faults;
        std::set<std::string> seen;
        for (const auto& [key, text] : table.entries) {
            auto original = english.find(key);
            if (!seen.insert(key).second)
                faults.push_back(key + ": repeated");
            else if (original == english.end())
                faults.push_back(key + ": not in en.xml");
            else if (text.empty() && !original->second.empty())
                faults.push_back(key + ": empty");
            else if (placeholders(text) != placeholders(original->second))
                faults.push_back(key + ": placeholders " + joined(placeholders(text)) + ", en.xml has "
                    + joined(placeholders(original->second)));
            else if (text == original->second && wordCount(text) > 2 && !mayStayEnglish().count(key))
                faults.push_back(key + ": left in English");
        }
        for (const auto& [key, text] : english) {
            if (!seen.count(key))
                faults.push_back(key + ": missing");
        }
        std::string list;
        for (const std::string& fault : faults)
            list += "\n  " + fault;
        EXPECT_TRUE(faults.empty()) << locale << ".xml:" << list;
    }
}

// The settings offer every supported language, so each must have a table, and a table of another
// language would never be shown.
TEST(TranslationTables, EverySupportedLanguageHasOneAndOnlyThoseDo)
{
    std::set<std::string> withTable;
    for (const auto& [locale, table] : tableFiles())
        withTable.insert(locale);
    const auto& supported = TranslationManager::SUPPORTED_LOCALE();
    EXPECT_EQ(withTable, std::set<std::string>(supported.begin(), supported.end()));
}

// The game's own tables, no fixtures.
class CompiledInTablesTest : public LoggedWarningsTest { };

// Choosing a language shows the texts of its table as the folder holds them: the program carries
// each table, not only the English one.
TEST_F(CompiledInTablesTest, EachLanguageShowsItsOwnTable)
{
    for (const auto& [locale, table] : tableFiles()) {
        std::map<std::string, std::string> texts(table.entries.begin(), table.entries.end());
        logged.clear();
        TranslationManager::importTextForLocale(locale);
        EXPECT_EQ(TranslationManager::getCurrentLocale(), locale);
        EXPECT_TRUE(logged.empty()) << locale << ": " << logged.front();
        std::size_t differing = 0;
        for (const auto& [key, text] : texts)
            differing += !text.empty() && TranslationManager::getText(key) != text;
        EXPECT_EQ(differing, 0u) << locale << ": texts that are not the table's";
        EXPECT_GT(texts.size(), 500u) << locale;
    }
}

// The language chosen in the settings changes the texts at once and is still the language after a
// restart, which reads it back from the game's storage.
TEST_F(CompiledInTablesTest, TheChosenLanguageTakesEffectAndSurvivesARestart)
{
    brim::testing::StorageTestDirectory directory;
    testing::FakeGame game;
    game.storage = std::shared_ptr<brim::IStorageManager>(&brim::StorageManager::instance(), [](auto*) {});
    rt::DeviceProfile device = rt::Capabilities::profile();
    device.language = "en";
    rt::Capabilities::setProfile(device);

    TranslationManager::init();
    ASSERT_EQ(TranslationManager::getCurrentLocale(), "en");
    const std::string english = TranslationManager::getText("SETTINGS");
    SettingsController::setLanguage("de");
    EXPECT_EQ(TranslationManager::getCurrentLocale(), "de");
    const std::string german = TranslationManager::getText("SETTINGS");
    EXPECT_NE(german, english);

    // A restart: the translations and the setting start over, the storage stays.
    TranslationManager::resetForTesting();
    LanguageSetting::resetForTesting();
    brim::StorageManager::resetForTesting();
    game.storage = std::shared_ptr<brim::IStorageManager>(&brim::StorageManager::instance(), [](auto*) {});
    TranslationManager::init();
    EXPECT_EQ(TranslationManager::getCurrentLocale(), "de");
    EXPECT_EQ(TranslationManager::getText("SETTINGS"), german);
    EXPECT_EQ(TranslationManager::getCurrentGrandoLocale().toString(), "de-DE");
}

} // namespace
} // namespace brimble
