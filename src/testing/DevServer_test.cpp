/*
 * Runs a local HTTPS server program end to end and checks both its replies and its own request
 * log. Tests that use the shared server clear scripted replies or read the log from a mark, so
 * that earlier tests do not show in their results. The tests of stopping and of bad arguments
 * construct their own instance.
 */
#include "testing/DevServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sys/wait.h>

namespace brimble::testing {
namespace {

// Trusts the server's own CA file and keeps verification on, so a certificate that does not check
// out gives an empty result instead of a status.
httplib::Client clientFor(const DevServer& server, const std::string& service)
{
    httplib::Client client(server.url(service));
    client.set_ca_cert_path(server.caFile());
    client.enable_server_certificate_verification(true);
    return client;
}

TEST(DevServerFixture, AnnouncesEveryServiceOverVerifiedHttps)
{
    DevServer& server = DevServer::shared();
    EXPECT_TRUE(std::filesystem::exists(server.caFile()));
    EXPECT_THROW(server.url("nothing"), std::invalid_argument);
    // Taken before the loop, so that the log query below leaves out requests other tests sent to
    // the shared server.
    int64_t mark = server.logMark();
    for (const char* service : {"game", "platform", "realtime", "music", "storage", "sdk", "web"}) {
        SCOPED_TRACE(service);
        ASSERT_EQ(server.url(service).rfind("https://127.0.0.1:", 0), 0u);
        auto client = clientFor(server, service);
        // Form decoding must turn + into a space and %C3%B6 into ö, giving "Ada Löwe", and must
        // keep empty= as an empty string.
        auto result = client.Post("/echo?v=1", "name=Ada+L%C3%B6we&empty=", "application/x-www-form-urlencoded");
        ASSERT_TRUE(result) << httplib::to_string(result.error());
        EXPECT_EQ(result->status, 200);
        auto echo = nlohmann::json::parse(result->body);
        EXPECT_EQ(echo["service"], service);
        EXPECT_EQ(echo["form"]["name"], "Ada Löwe");
        EXPECT_EQ(echo["form"]["empty"], "");
        EXPECT_EQ(echo["query"]["v"], "1");
    }
    // Each of the seven services got one request, so filtering by one name leaves one entry. Its
    // path lacks the query, while field() finds form and query values alike.
    auto entries = server.log(mark, "platform");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].method, "POST");
    EXPECT_EQ(entries[0].path, "/echo");
    EXPECT_EQ(entries[0].status, 200);
    EXPECT_EQ(entries[0].field("name"), "Ada Löwe");
    EXPECT_EQ(entries[0].field("v"), "1");
    EXPECT_EQ(entries[0].field("absent"), std::nullopt);
}

TEST(DevServerFixture, ScriptedReplyServesItsUsesThenTheServiceAnswersAgain)
{
    DevServer& server = DevServer::shared();
    server.clearScripts();
    int64_t id = server.script(ScriptedReply("game", "/echo")
                                   .withStatus(503)
                                   .withBody("{\"busy\":true}")
                                   .withHeader("Retry-After", "3")
                                   .usedTimes(2));
    int64_t mark = server.logMark();

    auto client = clientFor(server, "game");
    for (int use = 0; use < 2; ++use) {
        auto result = client.Get("/echo");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 503);
        EXPECT_EQ(result->body, "{\"busy\":true}");
        EXPECT_EQ(result->get_header_value("Retry-After"), "3");
    }
    auto result = client.Get("/echo");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);

    auto entries = server.log(mark, "game", "/echo");
    ASSERT_EQ(entries.size(), 3u);
    // The two scripted replies carry the script's id; the third request, which the service
    // answered itself, carries 0.
    EXPECT_EQ(entries[0].script, id);
    EXPECT_EQ(entries[1].script, id);
    EXPECT_EQ(entries[2].script, 0);
}

TEST(DevServerFixture, ClearedScriptsNoLongerApply)
{
    DevServer& server = DevServer::shared();
    server.script(ScriptedReply("music", "/echo").dropped().untilCleared());
    // The script has no use limit, so it would go on dropping replies, here and in later tests,
    // until it is cleared.
    server.clearScripts("music");
    auto client = clientFor(server, "music");
    auto result = client.Get("/echo");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
}

TEST(DevServerFixture, ScriptedBodiesKeepEveryByteAcrossChunks)
{
    DevServer& server = DevServer::shared();
    server.clearScripts();
    // A cut after two bytes falls inside the é of the first body. The second needs its explicit
    // length of 3, because a plain C string would end at the leading NUL.
    for (std::string body : {std::string("h\xC3\xA9llo"), std::string("\0\xFF\x01", 3), std::string("ab")}) {
        server.script(ScriptedReply("storage", "/file")
                          .withBody(body)
                          .withHeader("Content-Type", "application/octet-stream")
                          .inChunks({2}, 20));
        auto client = clientFor(server, "storage");
        auto result = client.Get("/file");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        EXPECT_EQ(result->body, body);
        EXPECT_EQ(result->get_header_value("Content-Type"), "application/octet-stream");
    }
}

TEST(DevServerFixture, StopEndsTheProgramCleanlyWithTheLogOnDisk)
{
    // A server of its own, since stopping the shared one would take it from the other tests.
    DevServer server;
    auto client = clientFor(server, "storage");
    ASSERT_TRUE(client.Get("/echo?x=1"));
    std::filesystem::path log = server.logFile();
    int status = server.stop();
    // The exit code means something only once WIFEXITED holds, so that is tested first; death by a
    // signal fails here and prints the raw status.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::ifstream in(log);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    auto entry = nlohmann::json::parse(line);
    EXPECT_EQ(entry["service"], "storage");
    EXPECT_EQ(entry["query"]["x"], "1");
}

TEST(DevServerFixture, BadArgumentsFailTheStartWithAnError)
{
    EXPECT_THROW(DevServer({"--no-such-option"}), std::runtime_error);
}

} // namespace
} // namespace brimble::testing
