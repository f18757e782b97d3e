/*
 * Runs the smiley manager against its compiled-in art and against a local development server that
 * delivers whole and damaged sets. The fixtures reset the shared state around each test and
 * collect log lines by level, and the tests wait on those lines to learn that a download has
 * ended. Helpers build a complete set from the manager's own name table, so a new smiley is
 * covered without changing them.
 */
#include "ui/SmileyManager.h"

#include "art/SymbolLibrary.h"
#include "core/log/Logger.h"
#include "logic/controller/SessionController.h"
#include "render/ImageDecoder.h"
#include "render/PngEncoder.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Loader.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "testing/DevServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

namespace brimble {
namespace {

// Gives each test a reset runtime, a silent console, an image decoder and a loop that the test
// runs by hand.
class SmileyManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rt::testing::resetAll();
        Logger::setConsole([](const std::string&) {});
        // Errors and warnings keep their details because tests compare the reason; for infos the
        // title is enough.
        Logger::logCallback = [this](const std::string& title, const std::string& info, int level) {
            if (level == Logger::LEVEL_ERROR)
                errors.push_back(title + " " + info);
            if (level == Logger::LEVEL_WARN)
                warnings.push_back(title + " " + info);
            if (level == Logger::LEVEL_INFO)
                infos.push_back(title);
        };
        rt::Loader::setPixelDecoder(ImageDecoder::decode);
    }
    void TearDown() override
    {
        // The decoder, the address and the CA file are global settings, so they are put back for
        // whatever test runs next.
        rt::Loader::setPixelDecoder(nullptr);
        SmileyManager::remoteSetUrl.clear();
        rt::URLRequestDefaults::setCAFile({});
        rt::testing::resetAll();
    }
    rt::testing::ManualLoop loop;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::vector<std::string> infos;
};

// Packs three bytes into four digits and pads a short last group with equals signs. The single
// byte 0x4D becomes 0x4D0000, whose first two digits are 19 and 16, so the result is "TQ==".
std::string base64(const std::vector<std::uint8_t>& bytes)
{
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t n = std::uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            n |= std::uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            n |= bytes[i + 2];
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

// A picture of one colour, so that a test can check a pixel after scaling without caring about
// interpolation.
std::string png(int width, int height)
{
    return base64(PngEncoder::encode(*rt::BitmapData::create(width, height, true, 0xFF336699)));
}

// A set of every smiley name as a 12 x 12 picture; `change` may spoil one entry.
std::string remoteSet(const std::function<void(std::string& name, std::string& value)>& change = {})
{
    std::string json = "{\"smileys\":{";
    std::string picture = png(12, 12);
    bool first = true;
    for (const auto& [smiley, code] : SmileyManager::SMILEYS_REPLACEMENTS()) {
        std::string name = smiley;
        // The value is passed to the change with its quotes, so a replacement has to bring its
        // own.
        std::string value = "\"" + picture + "\"";
        if (change)
            change(name, value);
        // A change drops an entry by emptying its name. The comma depends on what has been
        // written, so dropping the first entry still leaves valid JSON.
        if (name.empty())
            continue;
        json += (first ? "\"" : ",\"") + name + "\":" + value;
        first = false;
    }
    return json + "}}";
}

// Adds the download side: it points the manager at the shared server and remembers where that
// server's log stood.
class RemoteSmileysTest : public SmileyManagerTest {
protected:
    void SetUp() override
    {
        // The base goes first because it resets the runtime; the settings below have to be made
        // after that.
        SmileyManagerTest::SetUp();
        rt::URLRequestDefaults::setCAFile(server.caFile());
        SmileyManager::remoteSetUrl = server.url("storage") + "/assets/smileys.json";
        mark = server.logMark();
    }
    void TearDown() override
    {
        // The server is shared between tests, so replies scripted here must not be left for the
        // next one.
        server.clearScripts();
        SmileyManagerTest::TearDown();
    }
    testing::DevServer& server = testing::DevServer::shared();
    int64_t mark {0};
};

TEST_F(RemoteSmileysTest, TwoSessionStartsFetchTheSetOnceAndAWholeSetReplacesTheLocalOne)
{
    auto folder = server.dataDir() / "assets";
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before anything requests it.
    std::ofstream(folder / "smileys.json") << remoteSet();
    // init() finds the controller through SessionController::instance(), so it has to exist by
    // then.
    SessionController sessions;
    SmileyManager::init();
    sessions.sessionStarted()->dispatch();
    // The loop has not run yet, so this is the local picture, served while the download is
    // pending.
    EXPECT_EQ(SmileyManager::getSmiley("_heart")->bitmapData()->width(), 90);
    sessions.sessionStarted()->dispatch();
    // The info line is logged just before the dictionary is swapped, but in the same callback, so
    // the new set is in place when the wait ends.
    EXPECT_TRUE(loop->runUntil([&] { return !infos.empty(); }));
    std::filesystem::remove(folder / "smileys.json");
    EXPECT_EQ(infos, std::vector<std::string> {"[SmileyManager] Loaded smileys from the server."});
    // The downloaded 12-pixel picture, kept at the size the chat lays smileys out by.
    auto heart = SmileyManager::getSmiley("_heart")->bitmapData();
    EXPECT_EQ(heart->width(), 90);
    EXPECT_EQ(heart->height(), 90);
    EXPECT_EQ(heart->getPixel32(45, 45), 0xFF336699u);
    // Two session starts must lead to a single request.
    EXPECT_EQ(server.log(mark, "storage", "/assets/smileys.json").size(), 1u);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(RemoteSmileysTest, ADamagedSetKeepsTheLocalOne)
{
    struct Case {
        const char* what;
        std::string body;
        const char* why;
    };
    // Each case spoils one thing in an otherwise complete set, so the warning can be matched to
    // that one cause.
    const std::vector<Case> cases {
        {"not JSON", "{\"smileys\":", ""},
        {"no set", R"({"other":{}})", "no \"smileys\" object"},
        {"a name missing", remoteSet([](std::string& n, std::string&) { n = n == "_heart" ? "" : n; }),
            "the smiley _heart is missing"},
        {"not base64", remoteSet([](std::string& n, std::string& v) { v = n == "_sun" ? "\"*!*\"" : v; }),
            "the entry _sun is not a PNG image"},
        {"not a PNG", remoteSet([](std::string& n, std::string& v) { v = n == "_sun" ? "\"aGVsbG8=\"" : v; }),
            "the entry _sun is not a PNG image"},
        {"too wide", remoteSet([](std::string& n, std::string& v) { v = n == "_sun" ? "\"" + png(257, 1) + "\"" : v; }),
            "the entry _sun is larger than 256 pixels a side"},
        {"too big", remoteSet([](std::string& n, std::string& v) {
             // The text alone is as long as the limit, so the JSON around it takes the body past
             // it.
             v = n == "_sun" ? "\"" + std::string(SmileyManager::MAX_REMOTE_BYTES, 'A') + "\"" : v;
         }),
            "the set is larger than 2097152 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that the wait and the count below see this case's warning
        // alone.
        warnings.clear();
        server.script(testing::ScriptedReply("storage", "/assets/smileys.json").withBody(c.body));
        // Called directly, with no session needed. It also installs the local set anew, so each
        // case starts from the same pictures.
        SmileyManager::loadSmileys();
        EXPECT_TRUE(loop->runUntil([&] { return !warnings.empty(); }));
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind("[SmileyManager] Failed to load the smileys", 0), 0u);
        EXPECT_NE(warnings[0].find(c.why), std::string::npos) << warnings[0];
        // A width of 90 shows that the name is still known; an unknown one would give the 45 pixel
        // square.
        EXPECT_EQ(SmileyManager::getSmiley("_sun")->bitmapData()->width(), 90);
    }
    EXPECT_TRUE(infos.empty());
}

TEST_F(SmileyManagerTest, TheTableHasEveryNameOnce)
{
    const auto& table = SmileyManager::SMILEYS_REPLACEMENTS();
    ASSERT_EQ(table.size(), 102u);
    std::set<std::string> names;
    for (const auto& [name, code] : table)
        names.insert(name);
    // A set drops duplicates, so an equal count proves that no name occurs twice.
    EXPECT_EQ(names.size(), 102u);
    EXPECT_EQ(table.front(), (std::pair<std::string, std::string> {"_fist", "(fist)"}));
    // Colon and backslash.
    EXPECT_NE(std::find(table.begin(), table.end(), std::pair<std::string, std::string> {"____", ":\\"}), table.end());
}

TEST_F(SmileyManagerTest, ServesTheLocalSetBeforeAnySessionAndWhiteForAnUnknownName)
{
    // Neither init() nor a session comes first, so this request has to render the set itself.
    auto first = SmileyManager::getSmiley("_heart");
    auto second = SmileyManager::getSmiley("_heart");
    ASSERT_NE(first->bitmapData(), nullptr);
    // Two requests give two bitmaps that share one picture.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->bitmapData(), second->bitmapData());
    EXPECT_EQ(first->bitmapData()->width(), 90);
    EXPECT_TRUE(first->smoothing());
    EXPECT_TRUE(errors.empty());

    auto unknown = SmileyManager::getSmiley("_nope");
    EXPECT_EQ(unknown->bitmapData()->width(), 45);
    EXPECT_EQ(unknown->bitmapData()->getPixel32(10, 10), 0xFFFFFFFFu);
    EXPECT_EQ(errors, std::vector<std::string> {"Smiley not found: _nope"});
}

TEST_F(SmileyManagerTest, LoadsOnceOnTheFirstSessionStart)
{
    SessionController sessions;
    SmileyManager::init();
    EXPECT_TRUE(SmileyManager::initialized());
    sessions.sessionStarted()->dispatch();
    auto afterFirst = SmileyManager::getSmiley("_sun")->bitmapData();
    sessions.sessionStarted()->dispatch();
    // A second load would have drawn new pictures, so the same pointer shows that none took place.
    // Holding afterFirst keeps the old address from being reused.
    EXPECT_EQ(SmileyManager::getSmiley("_sun")->bitmapData(), afterFirst);
}

} // namespace
} // namespace brimble
