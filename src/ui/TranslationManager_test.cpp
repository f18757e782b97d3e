/*
 * Checks how TranslationManager picks texts, falls back and fills placeholders, against small
 * tables made here, and then checks the game's own English table against the source tree. The
 * fixture resets the logger, the manager and the settings and installs tables for en, fr and zh,
 * so its tests start from the same state and can compare both texts and the warnings collected in
 * logged. The last test uses no fixture: it parses en.xml and looks up the keys found in the code.
 */
#include "core/translations/TranslationManager.h"

#include "core/log/Logger.h"
#include "logic/controller/SettingsController.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/xml/XML.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <set>
#include <sstream>

namespace brimble {
namespace {

// Joins the pairs as they come, without escaping, so keys and texts must hold no XML markup. A
// list of pairs, unlike a map, may repeat a key, which the REPEATED case relies on.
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
        Logger::resetForTesting();
        Logger::setConsole([](const std::string&) {});
        Logger::logCallback = [this](const std::string& title, const std::string& info, int level) {
            if (level == Logger::LEVEL_WARN || level == Logger::LEVEL_ERROR)
                logged.push_back(title + " " + info);
        };
        TranslationManager::resetForTesting();
        SettingsController::resetForTesting();
        // The tables differ so that each fallback has a case: ONLY_EN is absent from fr, EMPTY_FR
        // is present there but empty, and zh holds a single key.
        TranslationManager::setTableForTesting("en",
            table({{"BOTH", "English both"}, {"ONLY_EN", "English only"}, {"EMPTY_FR", "English text"},
                {"WEEK", "{day}/{month} and {day}"}}));
        TranslationManager::setTableForTesting(
            "fr", table({{"BOTH", "Les deux"}, {"EMPTY_FR", ""}, {"REPEATED", "first"}, {"REPEATED", "second"}}));
        TranslationManager::setTableForTesting("zh", table({{"BOTH", "两个"}}));
    }
    void TearDown() override
    {
        TranslationManager::resetForTesting();
        SettingsController::resetForTesting();
        Logger::resetForTesting();
    }
    std::vector<std::string> logged;
};

TEST_F(TranslationManagerTest, FallsBackToEnglishThenToTheKeyWithAWarningPerStep)
{
    // English is not imported here, yet the cases below need it as the fallback, so importing
    // French must bring it in as well.
    TranslationManager::importTextForLocale("fr");
    struct Case {
        const char* key;
        const char* text;
        std::size_t warnings;
    };
    for (const Case& c : {Case {"BOTH", "Les deux", 0}, Case {"ONLY_EN", "English only", 1},
             Case {"EMPTY_FR", "English text", 1}, Case {"MISSING", "MISSING", 2}, Case {"REPEATED", "second", 0}}) {
        // Cleared per case, so each count belongs to one lookup: 1 when French has no text and
        // English does, 2 when both lack the key. An empty French text counts as missing, and of
        // repeated entries the last wins.
        logged.clear();
        EXPECT_EQ(TranslationManager::getText(c.key), c.text) << c.key;
        EXPECT_EQ(logged.size(), c.warnings) << c.key;
    }
    // A key looked up before warns again; the last of its two warnings names the default locale.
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
    // With null values the text keeps its placeholders, and a name that is not among the values
    // stays in braces. A value that is itself null is written as the word null. The last case
    // shows the single pass: the {month} put in for {day} is not filled again with 3.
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
    // Each case imports over the one before it. Regional Chinese becomes zh, pt-BR and pl fall to
    // en, and ja keeps its own locale though it has no table here, so its text comes from English.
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
    // The profile is global, so it is put back right after init has read it, before the first
    // check can fail.
    rt::Capabilities::setProfile(device);
    EXPECT_EQ(TranslationManager::getCurrentLocale(), "fr");
    // Changing the setting is enough to switch tables: no second init or import is needed.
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
    // There is no de entry, so English is used; with neither the language nor English, the result
    // is null rather than an empty text.
    SettingsController::setLanguage("de");
    EXPECT_EQ(TranslationManager::getLocalizedString(both).toString(), "Rock");
    EXPECT_TRUE(TranslationManager::getLocalizedString(rt::Value::object({{"es", "Roca"}})).isNull());

    // The catalogue keys Japanese "jp", and a regional language falls back to its language.
    rt::Value labels = rt::Value::object({{"en", "All"}, {"jp", "すべて"}, {"zh", "全部"}, {"pt-BR", "Todos"}});
    // An exact key is used as it stands, as for pt-BR. Otherwise the region is dropped, zh-CN
    // finding zh and ja-JP reaching jp by way of ja, and English comes last. The language pt-PT
    // gets All because there is no plain pt key; the pt-BR entry is not borrowed.
    const std::pair<std::string, std::string> cases[] = {
        {"ja", "すべて"}, {"jp", "すべて"}, {"ja-JP", "すべて"}, {"zh-CN", "全部"}, {"zh", "全部"}, {"pt-BR", "Todos"},
        {"pt-PT", "All"}, {"ko", "All"}};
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

// The first upper-case literal with an underscore in each call of getText or setText,
// within its statement.
std::vector<std::string> keyLiterals(const std::string& code)
{
    std::vector<std::string> found;
    for (std::string_view call : {"getText(", "setText("}) {
        // Resuming one past the start of a call lets nested calls be found as well. A key in a
        // getText inside a setText is therefore reported twice, once for each name.
        for (std::size_t at = code.find(call); at != std::string::npos; at = code.find(call, at + 1)) {
            std::size_t end = code.find(';', at);
            for (std::size_t q = code.find('"', at); q != std::string::npos && q < end; q = code.find('"', q + 1)) {
                std::size_t close = code.find('"', q + 1);
                if (close == std::string::npos || close > end)
                    break;
                std::string literal = code.substr(q + 1, close - q - 1);
                bool key = !literal.empty() && literal[0] >= 'A' && literal[0] <= 'Z'
                    && literal.find('_') != std::string::npos
                    && std::all_of(literal.begin(), literal.end(), isKeyCharacter);
                // One key is taken per call, so in a choice between two literals the second is not
                // reported.
                if (key) {
                    found.push_back(literal);
                    break;
                }
                // Continues from the closing quote, so that it is not read as an opening one.
                q = close;
            }
        }
    }
    return found;
}

// Every key the game asks for by a literal is in the English table the game carries.
TEST(TranslationTable, HasEveryKeyTheCodeAsksFor)
{
    std::ifstream file(std::string(BRIMBLE_TRANSLATIONS_DIR) + "/en.xml");
    std::stringstream text;
    text << file.rdbuf();
    std::set<std::string> keys;
    rt::XmlElement root = rt::XML::parse(text.str());
    for (const rt::XmlElement* entry : root.childrenNamed("entry"))
        keys.insert(entry->childrenNamed("key").at(0)->text);

    std::set<std::string> missing;
    std::size_t asked = 0;
    for (const auto& path : std::filesystem::recursive_directory_iterator(BRIMBLE_SOURCE_DIR)) {
        std::string name = path.path().filename().string();
        // Test files are left out because they ask for keys from tables of their own, such as
        // ONLY_EN.
        if (!path.is_regular_file() || name.find("_test.") != std::string::npos
            || (path.path().extension() != ".cpp" && path.path().extension() != ".h"))
            continue;
        std::ifstream source(path.path());
        std::stringstream content;
        content << source.rdbuf();
        for (const std::string& key : keyLiterals(content.str())) {
            ++asked;
            if (!keys.count(key))
                missing.insert(key);
        }
    }
    // If the scan matched no calls, missing would be empty too and the last check would pass
    // without having tested a key. Repeats count here, so this is the number of lookups, not of
    // distinct keys.
    EXPECT_GT(asked, 5u);
    std::string list;
    for (const auto& key : missing)
        list += key + " ";
    EXPECT_TRUE(missing.empty()) << "missing from en.xml: " << list;
}

} // namespace
} // namespace brimble
