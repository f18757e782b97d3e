#include "core/translations/TranslationManager.h"

#include "core/log/Logger.h"
#include "logic/controller/SettingsController.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/testing/ResetList.h"
#include "runtime/xml/XML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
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

class TranslationManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rt::testing::resetAll();
        Logger::setConsole([](const std::string&) {});
        Logger::logCallback = [this](const std::string& title, const std::string& info, int level) {
            if (level == Logger::LEVEL_WARN || level == Logger::LEVEL_ERROR)
                logged.push_back(title + " " + info);
        };
        TranslationManager::setTableForTesting("en",
            table({{"BOTH", "English both"}, {"ONLY_EN", "English only"}, {"EMPTY_FR", "English text"},
                {"WEEK", "{day}/{month} and {day}"}}));
        TranslationManager::setTableForTesting(
            "fr", table({{"BOTH", "Les deux"}, {"EMPTY_FR", ""}, {"REPEATED", "first"}, {"REPEATED", "second"}}));
        TranslationManager::setTableForTesting("zh", table({{"BOTH", "两个"}}));
    }
    void TearDown() override { rt::testing::resetAll(); }
    std::vector<std::string> logged;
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

} // namespace
} // namespace brimble
