// Sending: the queue, its time-outs, acknowledgements, forwarding and media uploads, on the
// manual clock against the local platform server.

#include "brimsdk/anes/IGoogleCloudStorageUpload.h"
#include "brimsdk/services/chat/BrimImageMessage.h"
#include "brimsdk/services/chat/BrimTextMessage.h"
#include "brimsdk/services/connection/group/BrimGroup.h"
#include "runtime/geom/Point.h"
#include "testing/brimsdk/BrimLogCapture.h"
#include "testing/brimsdk/ChatTestLibrary.h"

namespace brim {

namespace {

using brimble::testing::ScriptedReply;
using rt::Value;

// An uploader that takes every upload and reports nothing until the test says so.
class SilentUploader : public IGoogleCloudStorageUpload {
public:
    // Only the image entry keeps the target URL and the form fields, so that a test can check
    // them. The entries for the other kinds hold the kind and the local path alone.
    void uploadImageToServer(const std::string& localURL, const std::string& url, const std::string& fields, double,
        double, Callback callback) override
    {
        calls.push_back("image " + localURL + " " + url + " " + fields);
        callbacks.push_back(std::move(callback));
    }
    void uploadVideoToServer(
        const std::string& localURL, const std::string&, const std::string&, double, Callback callback) override
    {
        calls.push_back("video " + localURL);
        callbacks.push_back(std::move(callback));
    }
    void uploadBinaryFileToServer(
        const std::string& localURL, const std::string&, const std::string&, Callback callback) override
    {
        calls.push_back("binary " + localURL);
        callbacks.push_back(std::move(callback));
    }
    // Halves the last two arguments. A width of 50 on an image made with 100 therefore shows that
    // the size came from here.
    rt::Point getImageSize(double, double, double w, double h) override { return {w / 2, h / 2}; }

    std::vector<std::string> calls;
    // Runs parallel to calls, so callbacks[0] belongs to calls[0]. A held callback also keeps the
    // upload's future alive, which the service's own timer refers to only weakly.
    std::vector<Callback> callbacks;
};

class ChatSendingTest : public testing::ChatServerLibrary {
protected:
    // The service builds the part from /contact on, and the server logs it with /api in front. The
    // id goes in unencoded, so it matches only while it has no character that encodeURIComponent
    // would change.
    std::string path(const std::string& action) const { return "/api/contact/id/" + contactId + "/" + action; }
    std::shared_ptr<BrimTextMessage> text(const std::string& t) { return BrimTextMessage::createForSending(chat, t); }
};

} // namespace

TEST_F(ChatSendingTest, AnUnansweredSendTimesOutAndTheNextOneGoesOut)
{
    server.script(ScriptedReply("platform", path("message/send")).withDelay(3000));
    auto first = text("first");
    auto second = text("second");
    // Both messages are put on the chat's pending list at once, but the second request waits for
    // the first one's future to complete, with success or with failure.
    auto a = service().sendMessage(first);
    auto b = service().sendMessage(second);
    EXPECT_EQ(second->status(), "pending");
    // The two steps pin the limit from both sides: still open after 29999 ms, timed out at 30000
    // ms.
    loop.advance(29999);
    EXPECT_FALSE(a->isComplete());
    loop.advance(1);
    ASSERT_TRUE(a->isComplete());
    EXPECT_EQ(errorOf(a), "REQUEST_TIMEOUT");
    EXPECT_EQ(first->status(), "failed");
    EXPECT_EQ(chat->pending().size(), 2u) << "a failed message stays pending, to be sent again";
    ASSERT_TRUE(settle(b));
    EXPECT_EQ(errorOf(b), "(succeeded)");
    EXPECT_EQ(second->status(), "success");
    // The id is rebuilt from the stored message in the reply: send time, colon, sender id, so 12.5
    // sent by user 7 becomes 12.5:7.
    EXPECT_EQ(second->id(), second->sentAtString().value_or("") + ":" + meId);
    // Compares pointers: the chat must list the very object that was sent, not a second model
    // built from the reply.
    EXPECT_EQ(chat->messages().back(), second);

    auto again = service().sendMessage(second);
    EXPECT_EQ(errorOf(again), "MESSAGE_ALREADY_SENT");
    // The same object goes in again, since only the pending and success statuses are refused.
    auto retried = service().sendMessage(first);
    ASSERT_TRUE(settle(retried));
    EXPECT_EQ(errorOf(retried), "(succeeded)") << "a failed message may be sent again";
}

TEST_F(ChatSendingTest, TheFirstMessagesReloadTheChatAndAFailedReloadStillCompletesTheSend)
{
    // This is the chat's only message, so the count after the acknowledgement is 1, below the 2
    // that skip a reload. The send completes after the reload has ended, which is why both paths
    // are logged by then.
    auto sent = service().sendMessage(text("hello"));
    ASSERT_TRUE(settle(sent));
    ASSERT_EQ(errorOf(sent), "(succeeded)");
    EXPECT_EQ(paths(), (std::vector<std::string> {path("message/send"), path("message/get")}));

    server.script(ScriptedReply("platform", path("message/get")).withBody(R"({"error":"SERVER_ERROR"})"));
    // Emptying the chat brings the count back to 1 after the next send, so the reload runs again,
    // this time into the scripted error.
    chat->clearMessages();
    auto again = service().sendMessage(text("second"));
    ASSERT_TRUE(settle(again));
    EXPECT_EQ(errorOf(again), "(succeeded)");
    EXPECT_EQ(chat->messageCount(), 1u);

    auto third = service().sendMessage(text("third"));
    ASSERT_TRUE(settle(third));
    EXPECT_EQ(paths().back(), path("message/send")) << "two messages: no reload";
}

TEST_F(ChatSendingTest, AReplyWithoutAMessageOrItsSendTimeFailsTheSend)
{
    struct Case {
        const char* name;
        const char* reply;
    };
    // The first reply fails the check for a message object. The other two have one, but its send
    // time comes out as NaN, once because it is missing and once because the text is no number.
    for (const Case& c : {Case {"no message", R"({"ok":true})"}, Case {"no send time", R"({"message":{"data":"x"}})"},
             Case {"a send time that is no number", R"({"message":{"sentAt":"soon","data":"x"}})"}}) {
        SCOPED_TRACE(c.name);
        server.script(ScriptedReply("platform", path("message/send")).withBody(c.reply));
        auto msg = text("x");
        auto sent = service().sendMessage(msg);
        ASSERT_TRUE(settle(sent));
        EXPECT_EQ(errorOf(sent), "SERVER_ERROR");
        EXPECT_EQ(msg->status(), "failed");
        // Failed messages of earlier rounds stay in the list as well, so the test looks at each
        // status and does not expect an empty list.
        for (const auto& held : chat->pending())
            EXPECT_NE(held->status(), "success") << "no message marked sent is left pending";
        // A plain send afterwards shows that the failed one has released the queue.
        auto next = service().sendMessage(text("y"));
        ASSERT_TRUE(settle(next));
        EXPECT_EQ(errorOf(next), "(succeeded)");
    }
}

TEST_F(ChatSendingTest, MediaGoesThroughTheUploaderWhichMayNotHoldTheQueue)
{
    auto none = BrimImageMessage::createForSending(chat, "/tmp/p.jpg", 100, 80);
    // The refusal comes from the queued step, when the message is already on the pending list, so
    // it goes through failSend and marks the message failed.
    auto refused = service().sendMessage(none);
    ASSERT_TRUE(settle(refused));
    EXPECT_EQ(errorOf(refused), "NOT_SUPPORTED") << "no uploader";
    EXPECT_EQ(none->status(), "failed");

    auto uploader = std::make_shared<SilentUploader>();
    anes->setGoogleCloudStorageUploadManager(uploader);
    auto image = BrimImageMessage::createForSending(chat, "/tmp/p.jpg", 100, 80);
    EXPECT_EQ(image->width(), 50) << "fitted by the uploader";
    auto upload = service().sendMessage(image);
    auto after = service().sendMessage(text("after"));
    // The uploader is called only after the platform has answered initUpload with a target, so the
    // loop has to run until then.
    ASSERT_TRUE(loop->runUntil([&] { return !uploader->calls.empty(); }, 15000));
    // With position 0, rfind can match only at the start, so this is a test for a prefix. The rest
    // of the URL is up to the server.
    EXPECT_EQ(uploader->calls[0].rfind("image /tmp/p.jpg https://", 0), 0u) << uploader->calls[0];
    uploader->callbacks[0](Value::array({Value("FILE_UPLOAD_PROGRESS"), Value(0.5)}));
    EXPECT_EQ(image->progress(), 0.5);
    loop.advance(29999);
    EXPECT_FALSE(upload->isComplete()) << "a report restarts the clock";
    loop.advance(1);
    ASSERT_TRUE(upload->isComplete());
    EXPECT_EQ(errorOf(upload), "REQUEST_TIMEOUT");
    EXPECT_EQ(image->status(), "failed");
    ASSERT_TRUE(settle(after));
    EXPECT_EQ(errorOf(after), "(succeeded)");
    // The time-out has already completed the upload's future, so the callback returns at its first
    // check and never parses this success.
    uploader->callbacks[0](Value::array({Value("FILE_UPLOAD_DONE"), Value(R"({"success":true})")}));
    EXPECT_EQ(image->status(), "failed") << "a late report changes nothing";

    // A forwarded copy is sent with the picture's data as it is: nothing is uploaded again.
    image->setMessageData(Value::object({{"width", 50}, {"height", 40}, {"url", "https://pics.test/p.jpg"}}));
    // This picture's upload timed out, so the status is set by hand to make it look like one that
    // was sent.
    image->_status = std::string("success");
    const auto calls = uploader->calls.size();
    auto forwarded = service().forwardMessage(image, chat);
    ASSERT_TRUE(settle(forwarded));
    EXPECT_EQ(errorOf(forwarded), "(succeeded)");
    EXPECT_EQ(uploader->calls.size(), calls);
    // The one request belongs to the upload that timed out: the send without an uploader stopped
    // before asking, and the forwarded copy takes the route of a plain message.
    EXPECT_EQ(server.log(mark, "platform", path("message/initUpload")).size(), 1u);
    auto sends = server.log(mark, "platform", path("message/send"));
    ASSERT_FALSE(sends.empty());
    // The copy takes over the original's type, so the platform still sees an image although the
    // request is the one used for text.
    EXPECT_EQ(sends.back().field("type"), "json/image");
}

TEST_F(ChatSendingTest, APendingMessageCanBeTakenOutOnce)
{
    // The scripted refusal leaves the message failed but still on the pending list, which is the
    // state that deletePendingMessage works on.
    server.script(ScriptedReply("platform", path("message/send")).withBody(R"({"error":"NOT_AVAILABLE"})"));
    auto msg = text("undo me");
    auto sent = service().sendMessage(msg);
    ASSERT_TRUE(settle(sent));
    EXPECT_EQ(errorOf(sent), "NOT_AVAILABLE");
    auto forwarded = service().forwardMessage(msg, chat);
    ASSERT_TRUE(settle(forwarded));
    EXPECT_EQ(errorOf(forwarded), "(succeeded)") << "only a pending message is refused";
    int removed = 0;
    service().removedMessage->add([&](const BrimModelPtr&) { ++removed; });
    EXPECT_TRUE(service().deletePendingMessage(msg));
    // The first call took the message off the list, so this one finds nothing and returns before
    // it dispatches the signal. That keeps the count at 1.
    EXPECT_FALSE(service().deletePendingMessage(msg));
    EXPECT_EQ(removed, 1);
}

TEST_F(ChatSendingTest, ThePlatformRefusesSendsWhereEitherSideBlocksOrIntoAGroupLeft)
{
    // The last argument is a fragment of JSON that names Bob as blocked and starts with a comma,
    // to follow other fields.
    auto blocked = std::make_shared<BrimDuo>(connect(meId, bobId, R"(,"blocking":[")" + bobId + "\"]"));
    Store::instance().updateModel(blocked);
    // Empty chat data is enough here: the call creates the chat and links it to the connection,
    // from which the send path is built.
    auto blockedChat = service().processChatData(Value::newObject(), blocked);
    auto refused = service().sendMessage(BrimTextMessage::createForSending(blockedChat, "hello?"));
    ASSERT_TRUE(settle(refused));
    EXPECT_EQ(errorOf(refused), "NOT_AVAILABLE");

    // Makes a group of the same two users each time, with only the one who left differing, then
    // files a local model under the id the server gave it.
    auto group = [&](const std::string& leaver) {
        Value made = rt::JSON::parse(server.control("POST", "/groups",
            R"({"users":[")" + meId + R"(",")" + bobId + R"("],"topic":"quiz night","left":[")" + leaver + R"("]})"));
        auto g = std::make_shared<BrimGroup>(made.get("groupId").toString());
        Store::instance().updateModel(g);
        return service().processChatData(Value::newObject(), g);
    };
    // The service does not look at membership before it sends, so the refusal is the platform's
    // answer to the request.
    auto left = service().sendMessage(BrimTextMessage::createForSending(group(meId), "still here?"));
    ASSERT_TRUE(settle(left));
    EXPECT_EQ(errorOf(left), "NOT_AVAILABLE");
    auto open = group(bobId);
    auto sent = service().sendMessage(BrimTextMessage::createForSending(open, "bye Bob"));
    ASSERT_TRUE(settle(sent));
    EXPECT_EQ(errorOf(sent), "(succeeded)");
    EXPECT_EQ(paths("message/send").back(), "/api/group/" + open->id() + "/message/send");
}

} // namespace brim
