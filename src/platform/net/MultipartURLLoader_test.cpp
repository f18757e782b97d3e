#include "platform/net/MultipartURLLoader.h"

#include "runtime/json/JSON.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"
#include "runtime/values/Random.h"

#include "testing/DevServer.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

using testing::DevServer;

std::shared_ptr<rt::ByteArray> bytes(std::string_view text)
{
    return rt::ByteArray::create(std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::string text(const rt::ByteArray& data)
{
    return std::string(data.bytes().begin(), data.bytes().end());
}

class MultipartURLLoaderTest : public ::testing::Test {
protected:
    MultipartURLLoaderTest() { rt::URLRequestDefaults::setCAFile(server.caFile()); }
    ~MultipartURLLoaderTest() override { rt::URLRequestDefaults::setCAFile(""); }

    // Posts to the local echo and waits for the answer; the events the loader forwarded, in order.
    std::vector<std::string> send(MultipartURLLoader& loader)
    {
        std::vector<std::string> events;
        bool finished = false;
        std::vector<rt::ListenerId> ids;
        for (std::string_view type : {"complete", "ioError", "httpStatus", "progress"}) {
            ids.push_back(loader.addEventListener(type, [&events, &finished, type] {
                if (events.empty() || events.back() != type)
                    events.emplace_back(type);
                finished = finished || type == "complete" || type == "ioError";
            }));
        }
        loader.load(server.url("storage") + "/echo");
        EXPECT_TRUE(loop->runUntil([&] { return finished; }));
        for (rt::ListenerId id : ids)
            loader.removeEventListener(id);
        return events;
    }

    DevServer& server {DevServer::shared()};
    rt::testing::ManualLoop loop;
};

TEST_F(MultipartURLLoaderTest, TheBodyIsLaidOutByteForByteAndTheServerReadsItsParts)
{
    rt::seedRandom(52);
    MultipartURLLoader loader;
    loader.setDataFormat("text");
    loader.addVariable("filename", "picture.jpg");
    loader.addVariable("message", "Caf\xC3\xA9 \xE2\x99\xAA");
    const std::string jpeg("\xFF\xD8\x00\r\n--\xFF\xD9", 9);
    loader.addFile(bytes(jpeg), "picture.jpg", "Filedata", "application/octet-stream");
    loader.addFile(bytes("second"), "b\xC3\xBC.txt", "Other", "text/plain");
    loader.requestHeaders.emplace_back("X-Extra", "1");

    const std::string B = loader.getBoundary();
    ASSERT_EQ(B.size(), 32u);
    EXPECT_TRUE(std::all_of(B.begin(), B.end(), [](char c) { return c >= 'a' && c <= 'y'; })) << B;
    rt::seedRandom(52);
    EXPECT_EQ(MultipartURLLoader().getBoundary(), B) << "the boundary comes from the seeded generator";

    const std::string expected = "--" + B
        + "\r\nContent-Disposition: form-data; name=\"filename\"\r\n\r\npicture.jpg\r\n" + "--" + B
        + "\r\nContent-Disposition: form-data; name=\"message\"\r\n\r\nCaf\xC3\xA9 \xE2\x99\xAA\r\n" + "--" + B
        + "\r\nContent-Disposition: form-data; name=\"Filename\"\r\n\r\npicture.jpg\r\n" + "--" + B
        + "\r\nContent-Disposition: form-data; name=\"Filedata\"; filename=\"picture.jpg\"\r\n"
        + "Content-Type: application/octet-stream\r\n\r\n" + jpeg + "\r\n" + "--" + B
        + "\r\nContent-Disposition: form-data; name=\"Filename\"\r\n\r\nb\xC3\xBC.txt\r\n" + "--" + B
        + "\r\nContent-Disposition: form-data; name=\"Other\"; filename=\"b\xC3\xBC.txt\"\r\n"
        + "Content-Type: text/plain\r\n\r\nsecond" + "\r\n--" + B
        + "\r\nContent-Disposition: form-data; name=\"Upload\"\r\n\r\nSubmit Query\r\n" + "--" + B + "--";

    auto mark = server.logMark();
    EXPECT_EQ(send(loader), (std::vector<std::string> {"httpStatus", "progress", "complete"}));
    ASSERT_TRUE(loader.data());
    EXPECT_EQ(text(*loader.data()), expected);

    rt::Value echo = rt::JSON::parse(loader.loader()->data().toString());
    EXPECT_EQ(echo.get("headers").get("content-type").toString(), "multipart/form-data; boundary=" + B);
    EXPECT_EQ(echo.get("headers").get("x-extra").toString(), "1");
    auto logged = server.log(mark, "storage", "/echo");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_TRUE(logged[0].error.empty()) << logged[0].error;
    rt::Value parts = echo.get("parts");
    struct Part {
        const char* name;
        const char* filename;
        const char* contentType;
        double bytes;
    };
    const std::vector<Part> want {{"filename", "", "", 11}, {"message", "", "", 9}, {"Filename", "", "", 11},
        {"Filedata", "picture.jpg", "application/octet-stream", 9}, {"Filename", "", "", 7},
        {"Other", "b\xC3\xBC.txt", "text/plain", 6}, {"Upload", "", "", 12}};
    ASSERT_EQ(parts.get("length").toNumber(), double(want.size()));
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        rt::Value part = parts.at(i);
        auto member
            = [&part](const char* name) { return part.hasOwn(name) ? part.get(name).toString() : std::string(); };
        EXPECT_EQ(member("name"), want[i].name);
        EXPECT_EQ(member("filename"), want[i].filename);
        EXPECT_EQ(member("contentType"), want[i].contentType);
        EXPECT_EQ(part.get("bytes").toNumber(), want[i].bytes);
    }
}

TEST_F(MultipartURLLoaderTest, FieldsKeepTheirFirstPlaceAndTheBodyOnlyTheSectionsItNeeds)
{
    struct Case {
        const char* name;
        std::function<void(MultipartURLLoader&)> fill;
        std::function<std::string(const std::string& B)> body;
    };
    const std::vector<Case> cases {
        {"nothing: only the closing delimiter", [](MultipartURLLoader&) {},
            [](const std::string& B) { return "--" + B + "--"; }},
        {"variables without files: no Filename and no Upload",
            [](MultipartURLLoader& l) {
                l.addVariable("a", "1");
                l.addVariable("b");
                l.addVariable("a", "2");
            },
            [](const std::string& B) {
                return "--" + B + "\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n2\r\n--" + B
                    + "\r\nContent-Disposition: form-data; name=\"b\"\r\n\r\n\r\n--" + B + "--";
            }},
        {"a file name added twice: one part, the last content, field and type",
            [](MultipartURLLoader& l) {
                l.addFile(bytes("old"), "f.bin");
                l.addFile(bytes("new"), "f.bin", "Pic", "image/jpeg");
            },
            [](const std::string& B) {
                return "--" + B + "\r\nContent-Disposition: form-data; name=\"Filename\"\r\n\r\nf.bin\r\n--" + B
                    + "\r\nContent-Disposition: form-data; name=\"Pic\"; filename=\"f.bin\"\r\nContent-Type: "
                      "image/jpeg\r\n\r\nnew\r\n--"
                    + B + "\r\nContent-Disposition: form-data; name=\"Upload\"\r\n\r\nSubmit Query\r\n--" + B + "--";
            }},
        {"names, field names and types above 127 go as one byte each, values and file names as UTF-8",
            [](MultipartURLLoader& l) {
                l.addVariable("n\xC3\xA4me", "\xC3\xA4");
                l.addFile(bytes("x"), "\xC3\xA4.txt", "f\xC3\xA4", "t\xC3\xA4");
            },
            [](const std::string& B) {
                return "--" + B + "\r\nContent-Disposition: form-data; name=\"n\xE4me\"\r\n\r\n\xC3\xA4\r\n--" + B
                    + "\r\nContent-Disposition: form-data; name=\"Filename\"\r\n\r\n\xC3\xA4.txt\r\n--" + B
                    + "\r\nContent-Disposition: form-data; name=\"f\xE4\"; filename=\"\xC3\xA4.txt\"\r\nContent-Type: "
                      "t\xE4\r\n\r\nx\r\n--"
                    + B + "\r\nContent-Disposition: form-data; name=\"Upload\"\r\n\r\nSubmit Query\r\n--" + B + "--";
            }},
        {"cleared fields send nothing",
            [](MultipartURLLoader& l) {
                l.addVariable("a", "1");
                l.addFile(bytes("x"), "x");
                l.clearVariables();
                l.clearFiles();
            },
            [](const std::string& B) { return "--" + B + "--"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MultipartURLLoader loader;
        c.fill(loader);
        send(loader);
        ASSERT_TRUE(loader.data());
        EXPECT_EQ(text(*loader.data()), c.body(loader.getBoundary()));
    }
}

TEST_F(MultipartURLLoaderTest, TwoSendsShareTheBoundaryAndEachBodyIsBuiltAnew)
{
    MultipartURLLoader loader;
    loader.addVariable("a", "1");
    send(loader);
    const std::string first = text(*loader.data());
    const std::string boundary = loader.getBoundary();
    loader.addVariable("a", "2");
    auto mark = server.logMark();
    send(loader);
    EXPECT_EQ(loader.getBoundary(), boundary);
    EXPECT_NE(text(*loader.data()), first);
    EXPECT_NE(text(*loader.data()).find("\r\n2\r\n"), std::string::npos);
    EXPECT_EQ(server.log(mark, "storage", "/echo").size(), 1u);
}

TEST_F(MultipartURLLoaderTest, AnEmptyPathAndAnUnknownFormatAreRefused)
{
    MultipartURLLoader loader;
    auto mark = server.logMark();
    try {
        loader.load("");
        ADD_FAILURE() << "an empty path was taken";
    } catch (const rt::IllegalOperationError& e) {
        EXPECT_EQ(e.message(), "You cant load without specifing PATH");
    }
    EXPECT_FALSE(loader.data()) << "no body is built";
    try {
        loader.setDataFormat("json");
        ADD_FAILURE() << "an unknown format was taken";
    } catch (const rt::IllegalOperationError& e) {
        EXPECT_EQ(e.message(), "Illegal URLLoader Data Format");
    }
    EXPECT_EQ(loader.dataFormat(), "text");
    for (const char* format : {"binary", "variables", "text"}) {
        loader.setDataFormat(format);
        EXPECT_EQ(loader.dataFormat(), format);
    }
    loop->runUntilIdle();
    EXPECT_TRUE(server.log(mark).empty());
}

TEST_F(MultipartURLLoaderTest, AFailedTransferArrivesAsTheForwardedErrorAndDisposeSilencesTheLoader)
{
    server.script(testing::ScriptedReply("storage", "/echo").withStatus(500).withBody("{\"error\":\"x\"}"));
    MultipartURLLoader loader;
    auto events = send(loader);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "ioError");

    auto disposed = std::make_unique<MultipartURLLoader>();
    bool heard = false;
    disposed->addEventListener("complete", [&heard] { heard = true; });
    disposed->load(server.url("storage") + "/echo");
    disposed->dispose();
    EXPECT_FALSE(disposed->loader());
    loop->runUntil([] { return false; }, 300);
    EXPECT_FALSE(heard);
}

} // namespace
} // namespace brimble
