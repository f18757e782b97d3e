// What the servers refuse before it costs them: lists over their caps, ids of nothing, fields over
// their bounds, values of the wrong kind, and requests whose framing is ambiguous.
#include "App.h"
#include "AppTest.h"
#include "Database.h"
#include "Service.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using nlohmann::json;

// One TLS connection written to byte for byte, for requests no HTTP library would send.
class RawConnection {
public:
    explicit RawConnection(int port)
    {
        _context = SSL_CTX_new(TLS_client_method());
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            return;
        _ssl = SSL_new(_context);
        SSL_set_fd(_ssl, _socket);
        _open = SSL_connect(_ssl) == 1;
    }
    ~RawConnection()
    {
        if (_ssl)
            SSL_free(_ssl);
        if (_socket >= 0)
            ::close(_socket);
        SSL_CTX_free(_context);
        ERR_clear_error();
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool open() const { return _open; }
    bool send(const std::string& bytes)
    {
        return _open && SSL_write(_ssl, bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size());
    }
    // Whether the server has answered or closed within the time.
    bool answeredWithin(int milliseconds)
    {
        if (SSL_pending(_ssl) > 0)
            return true;
        pollfd entry {_socket, POLLIN, 0};
        return ::poll(&entry, 1, milliseconds) > 0;
    }
    // Everything the server sends until it closes, or until nothing comes for `quietMs`.
    std::string readAll(int quietMs = 2000)
    {
        std::string text;
        char buffer[4096];
        while (_open && answeredWithin(quietMs)) {
            int n = SSL_read(_ssl, buffer, sizeof buffer);
            if (n <= 0) {
                _ended = true;
                break;
            }
            text.append(buffer, static_cast<size_t>(n));
        }
        return text;
    }
    // Whether readAll stopped at the connection's end, not at a quiet spell.
    bool ended() const { return _ended; }

private:
    SSL_CTX* _context {nullptr};
    SSL* _ssl {nullptr};
    int _socket {-1};
    bool _open {false};
    bool _ended {false};
};

size_t count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class RequestChecksTest : public devserver::testing::AppTest {
protected:
    RequestChecksTest()
        : AppTest("devserver-checks")
    {
    }
    void SetUp() override
    {
        AppTest::SetUp();
        me = player("checker");
        for (const auto& row : app->database().query("SELECT id FROM game_songs ORDER BY id LIMIT 3"))
            songs.push_back(std::to_string(row["id"].get<int64_t>()));
        ASSERT_EQ(songs.size(), 3u);
    }
    json call(const std::string& path, httplib::Params form = {}) const
    {
        return AppTest::call(me, path, std::move(form));
    }
    json platformPost(const std::string& path, httplib::Params form) const
    {
        form.emplace("apiVersion", "1.3.0");
        auto result = client(app->service("platform")->url()).Post(path, form);
        if (!result)
            throw std::runtime_error("no reply from " + path);
        EXPECT_EQ(result->status, 200) << path << ": " << result->body;
        return json::parse(result->body);
    }
    json record() const
    {
        auto result = client(app->controlUrl()).Get("/game/players/" + me.id);
        return result ? json::parse(result->body) : json();
    }
    int64_t rows(const std::string& table) const
    {
        // The table name is the test's own.
        return app->database().query("SELECT count(*) AS n FROM " + table).front()["n"].get<int64_t>();
    }
    int64_t likesStored() const
    {
        return app->database().query("SELECT count(*) AS n FROM game_likes").front()["n"].get<int64_t>();
    }

    // A server of the test's own, on two threads, with listener settings of its own.
    std::unique_ptr<devserver::App> startOwn(
        const char* folder, const std::function<void(devserver::ListenerSettings&)>& set) const
    {
        devserver::Options options;
        options.dataDir = dir / folder;
        options.listener.threads = 2;
        set(options.listener);
        auto own = std::make_unique<devserver::App>(options);
        own->start();
        return own;
    }

    Player me;
    std::vector<std::string> songs; // ids of catalogue songs
};

TEST_F(RequestChecksTest, ALikeOfTwentyThousandSongsIsRefusedWithNothingStored)
{
    json many = json::array();
    for (int i = 0; i < 20000; ++i)
        many.push_back(std::to_string(100000 + i));
    EXPECT_EQ(call("/user/likes/like/", {{"songs", many.dump()}})["error"], "GENERIC_ERROR");
    EXPECT_EQ(likesStored(), 0);
    // The same cap holds for the question.
    EXPECT_EQ(post("/user/likes/is-liking/", {{"users", json({me.id}).dump()}, {"songs", many.dump()}})["error"],
        "GENERIC_ERROR");
}

TEST_F(RequestChecksTest, ALikeNamesSongsThatExistAsTextsWithinTheCap)
{
    json hundredOne = json::array();
    for (int i = 0; i < 101; ++i)
        hundredOne.push_back(songs[0]);
    struct Case {
        const char* name;
        json songs;
        bool stored;
    };
    const Case cases[] = {
        {"catalogue songs", json {songs[0], songs[1]}, true},
        {"a song that does not exist", json {songs[0], "987654321"}, false},
        {"an id that is no song id", json {"s-1"}, false},
        {"an id that is a number, not a text", json {std::stoll(songs[0])}, false},
        {"an id that is an object", json::array({json::object()}), false},
        {"an empty id", json {""}, false},
        {"over the cap", hundredOne, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app->database().run("DELETE FROM game_likes");
        json answer = call("/user/likes/like/", {{"songs", c.songs.dump()}});
        EXPECT_EQ(answer, (c.stored ? json::object() : json {{"error", "GENERIC_ERROR"}}));
        EXPECT_EQ(likesStored(), c.stored ? 2 : 0);
    }
    // An unlike may name a song the catalogue no longer has, and drops the likes in one go.
    EXPECT_EQ(call("/user/likes/unlike/", {{"songs", json({songs[0], songs[1], "987654321"}).dump()}}), json::object());
    EXPECT_EQ(likesStored(), 0);
}

TEST_F(RequestChecksTest, TheLikeQuestionIsCappedAndChecksTheTokenItCarries)
{
    call("/user/likes/like/", {{"songs", json({songs[0], songs[2]}).dump()}});
    const json users = json {me.id, "999999", "not-an-id"};
    const json asked = json {songs[0], songs[1], songs[2]};
    const json answer = {{songs[0], {me.id}}, {songs[1], json::array()}, {songs[2], {me.id}}};
    // As the client asks: no player, the social network's token (none when not connected).
    EXPECT_EQ(post("/user/likes/is-liking/", {{"users", users.dump()}, {"songs", asked.dump()}, {"fbAccessToken", ""}}),
        answer);
    control("/facebook/tokens", {{"fbToken", "EAAB-known"}, {"facebookId", "1000042"}});
    EXPECT_EQ(post("/user/likes/is-liking/",
                  {{"users", users.dump()}, {"songs", asked.dump()}, {"fbAccessToken", "EAAB-known"}}),
        answer);
    EXPECT_EQ(call("/user/likes/is-liking/", {{"users", users.dump()}, {"songs", asked.dump()}}), answer);

    json manyUsers = json::array();
    for (int i = 0; i < 21; ++i)
        manyUsers.push_back(std::to_string(i + 1));
    struct Case {
        const char* name;
        httplib::Params form;
    };
    const Case cases[] = {
        {"a token nobody gave out",
            {{"users", users.dump()}, {"songs", asked.dump()}, {"fbAccessToken", "EAAB-forged"}}},
        {"too many players", {{"users", manyUsers.dump()}, {"songs", asked.dump()}}},
        {"a song id that is a number", {{"users", users.dump()}, {"songs", json({1, 2}).dump()}}},
        {"a song id that is a list", {{"users", users.dump()}, {"songs", json::array({json::array()}).dump()}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(post("/user/likes/is-liking/", c.form)["error"], "GENERIC_ERROR");
    }
}

// Each kept field has a bound that fits what it holds, and some a form; a request over a bound or
// out of its form is refused whole, with the game's reply for a bad field, and keeps nothing.
TEST_F(RequestChecksTest, TheGameServerRefusesFieldsOverTheirBoundOrOutOfTheirForm)
{
    const std::string big(1 << 20, 'x');
    struct Case {
        const char* name;
        const char* path;
        httplib::Params form;
        bool refused;
    };
    const Case cases[] = {
        {"a first name", "/user/update/", {{"firstName", std::string(64, 'A')}}, false},
        {"a first name of 1 MB", "/user/update/", {{"firstName", big}}, true},
        {"a last name over 64 bytes", "/user/update/", {{"lastName", std::string(65, 'B')}}, true},
        {"a description", "/user/update/", {{"description", std::string(500, 'd')}}, false},
        {"a description over 500 bytes", "/user/update/", {{"description", std::string(501, 'd')}}, true},
        {"an e-mail address", "/user/update/", {{"email", "me@brimble.example"}}, false},
        {"an e-mail that is none", "/user/update/", {{"email", "me at brimble"}}, true},
        {"an e-mail with two at signs", "/user/update/", {{"email", "me@you@brimble.example"}}, true},
        {"an e-mail over 254 bytes", "/user/update/", {{"email", std::string(250, 'm') + "@b.example"}}, true},
        {"a gender", "/user/update/", {{"gender", "female"}}, false},
        {"a gender that is not one of its values", "/user/update/", {{"gender", "robot"}}, true},
        {"feedback of 1 MB", "/user/rate-feedback/", {{"feedback", big}, {"rate", "4"}}, true},
        {"a push token of 1 MB", "/user/pushToken/", {{"deviceType", "ios"}, {"pushToken", big}}, true},
        {"a device type of 1 MB", "/user/pushToken/", {{"deviceType", big}, {"pushToken", "<0a1b2c3d>"}}, true},
        {"flags of 1 MB", "/user/flags/update/", {{"flags", json {{"f", big}}.dump()}}, true},
        {"a report reason of 1 MB", "/user/profile/report/", {{"fbId", "1"}, {"reason", big}}, true},
        {"an event type of 1 MB", "/campaign/featured-playlist/log-event/", {{"ref", "r"}, {"type", big}}, true},
        {"an album id of 1 MB", "/user/albumid/", {{"albumId", big}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const json before = record();
        const int64_t notes = rows("game_notes");
        json answer = call(c.path, c.form);
        if (c.refused) {
            EXPECT_EQ(answer, (json {{"error", "GENERIC_ERROR"}}));
            EXPECT_EQ(record(), before);
            EXPECT_EQ(rows("game_notes"), notes);
        } else {
            EXPECT_FALSE(answer.contains("error")) << answer;
            EXPECT_EQ(record()[c.form.begin()->first], c.form.begin()->second);
        }
    }
}

TEST_F(RequestChecksTest, ThePlatformRefusesFieldsOverTheirBoundOrOutOfTheirForm)
{
    json account = control("/users", {{"username", "bounded"}});
    const std::string id = account["userId"];
    const std::string token = account["authToken"];
    json other = control("/users", {{"username", "partner"}});
    const std::string contact = control("/contacts", {{"users", {id, other["userId"]}}})["contactId"];
    const std::string big(1 << 20, 'x');
    const std::string update = "/api/user/" + id + "/update";
    struct Case {
        const char* name;
        std::string path;
        httplib::Params form;
        const char* error; // null: taken
    };
    const Case cases[] = {
        {"a first name", update, {{"firstName", "Ann"}}, nullptr},
        {"a first name of 1 MB", update, {{"firstName", big}}, "INVALID_INPUT"},
        {"a description of 1 MB", update, {{"description", big}}, "INVALID_INPUT"},
        {"a location of 1 MB", update, {{"location", big}}, "INVALID_INPUT"},
        {"a birth date", update, {{"birthdate", "1990-04-02"}}, nullptr},
        {"a birth date that is no date", update, {{"birthdate", "last spring"}}, "INVALID_INPUT"},
        {"a birth date that is no day", update, {{"birthdate", "1990-02-30"}}, "INVALID_INPUT"},
        {"a gender", update, {{"gender", "male"}}, nullptr},
        {"a gender that is not one of its values", update, {{"gender", "robot"}}, "INVALID_INPUT"},
        {"an e-mail of 1 MB at create", "/api/user/account/create",
            {{"appId", "Brimble"}, {"email", big + "@b.example"}}, "INVALID_EMAIL"},
        {"a locale of 1 MB at create", "/api/user/account/create", {{"appId", "Brimble"}, {"locale", big}},
            "INVALID_INPUT"},
        {"a device id of 1 MB at create", "/api/user/account/create", {{"appId", "Brimble"}, {"deviceId", big}},
            "INVALID_INPUT"},
        {"marking as read", "/api/contact/id/" + contact + "/message/get", {{"markAsRead", "true"}}, nullptr},
        {"markAsRead that is no Boolean", "/api/contact/id/" + contact + "/message/get", {{"markAsRead", "maybe"}},
            "INVALID_INPUT"},
        {"a read time", "/api/contact/id/" + contact + "/message/read", {{"messageSentAt", "1767000000.5"}}, nullptr},
        {"a 23-digit read time", "/api/contact/id/" + contact + "/message/read",
            {{"messageSentAt", "12345678901234567890123"}}, "INVALID_INPUT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        httplib::Params form = c.form;
        form.emplace("authToken", token);
        json answer = platformPost(c.path, form);
        if (c.error) {
            EXPECT_EQ(answer, (json {{"error", c.error}}));
        } else {
            EXPECT_FALSE(answer.contains("error")) << answer;
        }
    }
    auto profile = platformPost("/api/user/" + id + "/get", {{"authToken", token}});
    EXPECT_EQ(profile.dump().find("xxxxxxxx"), std::string::npos) << "nothing refused was kept";
}

TEST_F(RequestChecksTest, ControlAndCollectorValuesOutOfRangeAreRefusedWithTheirReason)
{
    struct Case {
        const char* name;
        const char* path;
        json body;
        int status;
    };
    const Case cases[] = {
        {"a day moved", "/game/day", {{"days", 3}}, 200},
        {"a day moved back", "/game/day", {{"days", -3}}, 200},
        {"a day that overflows", "/game/day", json::parse(R"({"days": 9223372036854775807})"), 400},
        {"a day that overflows backwards", "/game/day", json::parse(R"({"days": -9223372036854775808})"), 400},
        {"a day past the last", "/game/day", {{"days", 1000001}}, 400},
        {"a day of 2^63", "/game/day", json::parse(R"({"days": 9223372036854775808})"), 400},
        {"a day of 2^64 - 3, which wraps to -3", "/game/day", json::parse(R"({"days": 18446744073709551613})"), 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json answer = control(c.path, c.body, c.status);
        if (c.status != 200) {
            EXPECT_NE(answer.value("error", std::string()).find("days"), std::string::npos) << answer;
        }
    }
    EXPECT_EQ(control("/game/day", {{"days", 0}})["offset"], 0) << "the refused moves moved nothing";

    auto sdk = client(app->service("sdk")->url());
    auto batch = [](const std::string& name, const std::string& value, const std::string& key = "K") {
        return json {{"key", key}, {"records", {{{"kind", "event"}, {"name", name}, {"parameters", {{"p", value}}}}}}}
            .dump();
    };
    auto taken = sdk.Post("/analytics/batch", batch("quiz_started", "1"), "application/json");
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->status, 200) << taken->body;
    for (const auto& body :
        {batch(std::string(1 << 20, 'e'), "1"), batch("quiz_started", std::string(1 << 20, 'v')),
            batch("quiz_started", "1", std::string(256, 'k')), batch("quiz_started", "1", std::string(1 << 20, 'k'))}) {
        auto refused = sdk.Post("/analytics/batch", body, "application/json");
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400) << refused->body;
    }
    EXPECT_EQ(rows("sdk_records"), 1) << "only the batch taken was kept";
}

// The bots are seeded once a run and no longer looked at on every call, yet a turn that has come
// due is still played by the next game call, as before.
TEST_F(RequestChecksTest, ABotTurnComeDueIsPlayedByTheNextGameCall)
{
    control("/game/settings", {{"botDelayMs", 0}});
    json first = call("/quiz/get/", {{"random", "1"}, {"genreId", "2"}});
    const std::string bot = first["opponentId"];
    json answers = json::array();
    for (const auto& q : first["quiz"]["questions"])
        answers.push_back(json {{"answerTime", 1500}, {"answerIndex", q["answerIndex"]}, {"usedPowerUp", false}});
    ASSERT_FALSE(call("/quiz/finish/", {{"opponentId", bot}, {"answers", answers.dump()}}).contains("error"));
    json pvp = call("/user/data/")["pvp"];
    ASSERT_EQ(pvp.size(), 1u);
    EXPECT_EQ(pvp[0]["quiz"]["createdBy"], bot) << "the bot played its turn and opened the next round";
    EXPECT_EQ(pvp[0]["quiz"]["currentState"], "secondPlayerTurn");
    EXPECT_EQ(control("/game/bots/play", json::object())["played"], 0) << "nothing was left waiting";
}

TEST_F(RequestChecksTest, AmbiguousFramingIsRefusedAndTheConnectionCloses)
{
    const int port = app->service("game")->listener().port();
    // After each request, one more on the same connection: answered only where the first was
    // framed plainly, since otherwise where the first ends cannot be told.
    const std::string next = "GET /echo HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    struct Case {
        const char* name;
        std::string request;
        bool refused;
    };
    const auto post = [](const std::string& headers, const std::string& body) {
        return "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\n" + headers + "\r\n" + body;
    };
    const Case cases[] = {
        {"one Content-Length", post("Content-Length: 5\r\n", "hello"), false},
        {"chunked alone", post("Transfer-Encoding: chunked\r\n", "5\r\nhello\r\n0\r\n\r\n"), false},
        {"the same Content-Length twice", post("Content-Length: 5\r\nContent-Length: 5\r\n", "hello"), false},
        {"Content-Length and chunked",
            post("Content-Length: 5\r\nTransfer-Encoding: chunked\r\n", "0\r\n\r\nGET /x HTTP/1.1\r\n\r\n"), true},
        {"chunked and Content-Length", post("Transfer-Encoding: chunked\r\nContent-Length: 3\r\n", "0\r\n\r\n"), true},
        {"two different Content-Lengths", post("Content-Length: 5\r\nContent-Length: 3\r\n", "hello"), true},
        {"a Content-Length that is no number", post("Content-Length: five\r\n", "hello"), true},
        {"a negative Content-Length", post("Content-Length: -5\r\n", "hello"), true},
        {"a Content-Length list", post("Content-Length: 5, 5\r\n", "hello"), true},

        {"a coding other than chunked", post("Transfer-Encoding: gzip\r\n", "hello"), true},
    };
    // A header the library cannot read at all is refused by it, and the connection closes too.
    {
        RawConnection connection(port);
        ASSERT_TRUE(connection.open());
        ASSERT_TRUE(connection.send(post("Content-Length: \r\n", "hello") + next));
        std::string answer = connection.readAll();
        EXPECT_EQ(answer.rfind("HTTP/1.1 400", 0), 0u) << answer;
        EXPECT_EQ(count(answer, "HTTP/1.1 "), 1u) << answer;
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection connection(port);
        ASSERT_TRUE(connection.open());
        ASSERT_TRUE(connection.send(c.request + next));
        std::string answer = connection.readAll();
        if (c.refused) {
            EXPECT_EQ(answer.rfind("HTTP/1.1 400", 0), 0u) << answer;
            EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer;
            EXPECT_EQ(count(answer, "HTTP/1.1 "), 1u) << "nothing after the refusal is read as a request: " << answer;
        } else {
            EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
            EXPECT_NE(answer.find("hello"), std::string::npos) << answer;
            EXPECT_EQ(count(answer, "HTTP/1.1 200"), 2u) << answer;
        }
    }
}

// A request refused before its end was read closes its connection: what follows it on the
// connection, here a request of its own, is never served. Requests framed plainly are served, and
// so is the next one behind them.
TEST_F(RequestChecksTest, NothingBehindARequestRefusedBeforeItsEndIsServed)
{
    auto framed = startOwn("framed", [](devserver::ListenerSettings& settings) { settings.maxBodyBytes = 1024; });
    const int port = framed->service("game")->listener().port();
    const std::string hidden = "POST /echo?hidden=1 HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n";
    const std::string next = "GET /echo?next=1 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    const auto head = [](const std::string& lines) { return "POST /echo HTTP/1.1\r\n" + lines + "\r\n"; };
    const auto chunked = [&](const std::string& body) {
        return head("Host: x\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n") + body;
    };
    const std::string kilobyte(1000, 'k');
    std::string manyHeaders;
    for (int i = 0; i < 4000; ++i)
        manyHeaders += "X-Note-" + std::to_string(i) + ": 0123456789\r\n";
    struct Case {
        const char* name;
        std::string request;
        int status; // 0: served (200), and the request behind it too
        bool closes = true;
    };
    const Case cases[] = {
        {"a Content-Length over the limit", head("Host: x\r\nContent-Length: 2000\r\n") + hidden, 413},
        {"a path over its length", "GET /" + std::string(5000, 'p') + " HTTP/1.1\r\nHost: x\r\n\r\n" + hidden, 414},
        {"a target over the library's line", "GET /" + std::string(9000, 'p') + " HTTP/1.1\r\nHost: x\r\n\r\n" + hidden,
            414},
        {"a chunked body over the limit", chunked("3e8\r\n" + kilobyte + "\r\n3e8\r\n" + kilobyte + "\r\n") + hidden,
            413},
        {"a chunk size past any number", chunked("1ffffffffffffffff\r\n") + hidden, 413},
        {"a chunk size with a sign", chunked("-0\r\n\r\n") + hidden, 400},
        {"a chunk size with 0x before it", chunked("0x5\r\nhello\r\n0\r\n\r\n") + hidden, 400},
        {"a chunk longer than its size", chunked("5\r\nhelloX\r\n") + hidden, 400},
        {"a NUL in a header", head("Host: x\r\nX-Note: a" + std::string(1, '\0') + "b\r\n") + hidden, 400},
        {"a control character in a header", head("Host: x\r\nX-Note: a\x01b\r\n") + hidden, 400},
        {"a header folded onto the one before", head("Host: x\r\nX-Note: a\r\n b\r\n") + hidden, 400},
        {"a header line without a colon", head("Host: x\r\nX-Note a\r\n") + hidden, 400},
        {"a space before the colon", head("Host : x\r\n") + hidden, 400},
        {"a Content-Length that is empty", head("Host: x\r\nContent-Length:\r\n") + hidden, 400},
        {"a Content-Length written as an escape", head("Host: x\r\nContent-Length: %30\r\n") + hidden, 400},
        {"a line ended by LF alone", head("Host: x\r\nX-Note: a\nContent-Length: 0\r\n") + hidden, 400},
        {"no Host", head("Content-Length: 0\r\n") + hidden, 400},
        {"two Hosts", head("Host: x\r\nHost: y\r\nContent-Length: 0\r\n") + hidden, 400},
        {"a head over its length", head("Host: x\r\n" + manyHeaders) + hidden, 400},
        // The library does not read a GET's body: the connection ends after the reply instead.
        {"a GET with a body",
            "GET /echo HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(hidden.size()) + "\r\n\r\n" + hidden,
            200},
        {"a chunk with an extension, and a trailer", chunked("5;note=1\r\nhello\r\n0\r\nX-Sum: 1\r\n\r\n") + next, 0,
            false},
        {"a POST without a body length", head("Host: x\r\n") + next, 0, false},
        {"an empty Host", head("Host:\r\nContent-Length: 0\r\n") + next, 0, false},
        {"HTTP/1.0 without a Host", "GET /echo HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n" + next, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection connection(port);
        ASSERT_TRUE(connection.open());
        ASSERT_TRUE(connection.send(c.request));
        std::string answer = connection.readAll();
        const int status = c.status ? c.status : 200;
        EXPECT_EQ(answer.rfind("HTTP/1.1 " + std::to_string(status), 0), 0u) << answer.substr(0, 400);
        if (c.closes) {
            EXPECT_TRUE(connection.ended()) << "the connection stayed open";
            EXPECT_EQ(count(answer, "HTTP/1.1 "), 1u) << answer.substr(0, 400);
            if (status != 200) {
                EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer.substr(0, 400);
            }
        } else {
            EXPECT_EQ(count(answer, "HTTP/1.1 200"), 2u) << answer.substr(0, 400);
        }
    }
    for (const auto& entry : framed->log().entries())
        EXPECT_FALSE(entry.value("query", nlohmann::ordered_json::object()).contains("hidden")) << entry.dump();
    framed->stop();
}

// Every log entry is kept for the run, in memory and on disk: a large body is logged as its size,
// a small one with its fields or parts, which tests read.
TEST_F(RequestChecksTest, ALargeBodyIsLoggedByItsSizeAlone)
{
    const std::string large(100 * 1024, 'v');
    const std::string formType = "application/x-www-form-urlencoded";
    const std::string partsType = "multipart/form-data; boundary=cut";
    const auto multipart = [](const std::string& content) {
        return "--cut\r\nContent-Disposition: form-data; name=\"file\"; filename=\"f.bin\"\r\n\r\n" + content
            + "\r\n--cut--";
    };
    struct Case {
        const char* name;
        std::string body;
        std::string type;
        const char* member; // what a body logged whole shows; none for a large one
    };
    const Case cases[] = {
        {"a small form", "note=short", formType, "form"},
        {"a large form", "note=" + large, formType, nullptr},
        {"a small multipart body", multipart("short"), partsType, "parts"},
        {"a large multipart body", multipart(large), partsType, nullptr},
        {"a large body of another kind", large, "text/plain", nullptr},
    };
    auto game = client(app->service("game")->url());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = game.Post("/echo", c.body, c.type);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200) << result->body.substr(0, 200);
        const auto entry = app->log().entries().back();
        if (c.member) {
            EXPECT_TRUE(entry.contains(c.member)) << entry.dump();
            EXPECT_FALSE(entry.contains("bodyBytes")) << entry.dump();
        } else {
            EXPECT_FALSE(entry.contains("form") || entry.contains("parts")) << entry.dump().substr(0, 200);
            EXPECT_EQ(entry.value("bodyBytes", 0u), c.body.size());
            EXPECT_EQ(entry.value("contentType", ""), c.type);
        }
    }
}

// Connections that send part of a head and stop hold a thread each; others are served meanwhile.
TEST_F(RequestChecksTest, ConnectionsStalledInTheirHeadLeaveTheOthersServed)
{
    const int port = app->service("game")->listener().port();
    std::vector<std::unique_ptr<RawConnection>> stalled;
    for (int i = 0; i < 3 * 4; ++i) {
        stalled.push_back(std::make_unique<RawConnection>(port));
        ASSERT_TRUE(stalled.back()->open());
        ASSERT_TRUE(stalled.back()->send("GET /echo HTTP/1.1\r\nHost: x\r\nX-Slow: "));
    }
    auto game = client(app->service("game")->url());
    game.set_connection_timeout(5);
    game.set_read_timeout(5);
    auto answer = game.Get("/echo");
    ASSERT_TRUE(answer) << "the request waited behind the stalled ones";
    EXPECT_EQ(answer->status, 200);
}

// The head has its time as a whole: a client that keeps sending a byte now and then is cut off
// once it is over, though no single read waits long.
TEST_F(RequestChecksTest, AHeadTrickledInIsCutOffAtTheHeadTime)
{
    auto trickled = startOwn("trickled", [](devserver::ListenerSettings& settings) { settings.headMs = 300; });
    RawConnection connection(trickled->service("game")->listener().port());
    ASSERT_TRUE(connection.open());
    ASSERT_TRUE(connection.send("GET /echo HTTP/1.1\r\n"));
    // Well over the head time in all, each piece well within the read time-out.
    int sent = 0;
    for (; sent < 40 && !connection.answeredWithin(100); ++sent) {
        if (!connection.send("X-" + std::to_string(sent) + ": 1\r\n"))
            break;
    }
    EXPECT_LT(sent, 40) << "the head was still being read after 4 s";
    trickled->stop();
}

} // namespace
