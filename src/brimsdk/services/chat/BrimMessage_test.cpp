// What each kind of message reads out of its content, and what the factories build for sending.

#include "brimsdk/core/BrimFacebookProfile.h"
#include "brimsdk/services/FacebookService.h"
#include "brimsdk/services/chat/BrimAudioMessage.h"
#include "brimsdk/services/chat/BrimEventMessage.h"
#include "brimsdk/services/chat/BrimImageMessage.h"
#include "brimsdk/services/chat/BrimMusicMessage.h"
#include "brimsdk/services/chat/BrimStickerMessage.h"
#include "brimsdk/services/chat/BrimTextMessage.h"
#include "brimsdk/services/chat/BrimVideoMessage.h"
#include "brimsdk/services/chat/BrimYoutubeMessage.h"
#include "testing/brimsdk/ChatTestLibrary.h"

#include <cmath>

namespace brim {

namespace {

using rt::Value;

// The fixture supplies what the tests use without declaring it: the loop, the chat, the signed-in
// profile and the fake social network.
class BrimMessageTest : public testing::ChatTestLibrary {
protected:
    // Builds a message of kind M with the fixed id "m" and the parsed JSON as its content, set by
    // field name as the factories set it.
    template<typename M> std::shared_ptr<M> with(const char* json)
    {
        auto m = std::make_shared<M>("m");
        m->setField("_data", rt::JSON::parse(json));
        return m;
    }
};

} // namespace

TEST_F(BrimMessageTest, GettersReadTheirKeysByKind)
{
    using Text = std::optional<std::string>;
    // One case: the message, the getter to call and the text it must give, where a null optional
    // means no value. The field what names the case when it fails.
    struct Row {
        const char* what;
        std::shared_ptr<BrimMessage> message;
        std::function<Text(BrimMessage&)> read;
        Text expected;
    };
    auto song = [](const char* key) {
        // The key is captured by value because the returned reader outlives this call. Any key
        // other than "title" and "artist" reads the song's message. The cast to a reference throws
        // if a row pairs the reader with another kind of message.
        return [key](BrimMessage& m) -> Text {
            auto& s = dynamic_cast<BrimMusicMessage&>(m);
            std::string k = key;
            return k == "title" ? s.songTitle() : k == "artist" ? s.songArtist() : s.messageBrimble();
        };
    };
    auto video = [](BrimMessage& m) -> Text { return dynamic_cast<BrimYoutubeMessage&>(m).videoId(); };
    auto thumb = [](BrimMessage& m) -> Text { return dynamic_cast<BrimYoutubeMessage&>(m).thumbURL(); };
    // Turns the flag into text so that it fits the same table as the other getters.
    auto yes = [](BrimMessage& m) -> Text { return dynamic_cast<BrimVideoMessage&>(m).isYoutube() ? "yes" : "no"; };
    // The rows fix the order of precedence. A "song" object shuts out the top level even when it
    // lacks the key, so the artist "top" beside an empty song reads as null. For a video, "id"
    // wins over "pid" and "thumbUrl" over the preview's url. A boolean true is not the text "true"
    // and gives "no".
    const std::vector<Row> rows = {
        {"song from its own object", with<BrimMusicMessage>(R"({"song":{"title":"A"},"title":"top"})"), song("title"),
            "A"},
        {"song key missing from its object", with<BrimMusicMessage>(R"({"song":{},"artist":"top"})"), song("artist"),
            std::nullopt},
        {"song at the top level", with<BrimMusicMessage>(R"({"title":"top"})"), song("title"), "top"},
        {"song's text", with<BrimMusicMessage>(R"({"song":{},"message":"hi"})"), song("message"), "hi"},
        {"video id from pid", with<BrimYoutubeMessage>(R"({"pid":"p1","preview":{"url":"u"}})"), video, "p1"},
        {"video id prefers id", with<BrimYoutubeMessage>(R"({"pid":"p1","id":"i1"})"), video, "i1"},
        {"no video id", with<BrimYoutubeMessage>(R"({})"), video, std::nullopt},
        {"thumb from thumbUrl", with<BrimYoutubeMessage>(R"({"thumbUrl":"t","preview":{"url":"u"}})"), thumb, "t"},
        {"thumb from preview", with<BrimYoutubeMessage>(R"({"preview":{"url":"u"}})"), thumb, "u"},
        {"isYoutube true", with<BrimVideoMessage>(R"({"isYoutube":true})"), yes, "no"},
        {"isYoutube \"true\"", with<BrimVideoMessage>(R"({"isYoutube":"true"})"), yes, "yes"},
        {"isYoutube \"yes\"", with<BrimVideoMessage>(R"({"isYoutube":"yes"})"), yes, "no"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.read(*row.message), row.expected) << row.what;

    // From here on, defaults for absent content, which differ by kind and by getter.
    EXPECT_EQ(std::make_shared<BrimTextMessage>("t")->text(), "null");
    EXPECT_EQ(std::make_shared<BrimAudioMessage>("a")->lengthMS(), 0);
    // The fraction is dropped, not rounded: 1500.7 gives 1500.
    EXPECT_EQ(with<BrimAudioMessage>(R"({"lengthMS":1500.7})")->lengthMS(), 1500);
    auto bare = with<BrimVideoMessage>(R"({"url":"v"})");
    // With no preview at all the width is 0, whereas the sticker's missing height below is
    // not-a-number.
    EXPECT_EQ(bare->previewWidth(), 0);
    EXPECT_EQ(bare->previewURL(), std::nullopt);
    EXPECT_EQ(bare->url(), "v");
    auto sticker = with<BrimStickerMessage>(R"({"id":7,"width":20})");
    // A numeric id is read as text, so 7 becomes "7".
    EXPECT_EQ(sticker->stickerID(), "7");
    EXPECT_EQ(sticker->stickerWidth(), 20);
    EXPECT_TRUE(std::isnan(sticker->stickerHeight()));
    EXPECT_EQ(with<BrimImageMessage>(R"({"provider":"giphy","width":3})")->provider(), "giphy");
    EXPECT_EQ(std::make_shared<BrimImageMessage>("i")->url(), std::nullopt);
}

TEST_F(BrimMessageTest, FactoriesSetTheDefaultsForSending)
{
    // Moves the clock off its starting value first. The exact time checks below need it to stand
    // still between the factory call and the comparison.
    loop.advance(123);
    auto text = BrimTextMessage::createForSending(chat, "hello");
    EXPECT_EQ(text->id(), "");
    EXPECT_EQ(text->chat(), chat);
    EXPECT_EQ(text->status(), "created");
    EXPECT_EQ(text->sender(), myProfile());
    EXPECT_EQ(text->app(), Brim::app());
    EXPECT_EQ(text->sentAtString(), rt::numberToString(rt::now() / 1000));
    // The number was parsed back from the text, so equality also shows that the conversion loses
    // nothing.
    EXPECT_EQ(text->sentAt(), rt::now() / 1000);

    // The last argument is a present but empty text, which must leave no "message" key, just as an
    // absent one does.
    auto music = BrimMusicMessage::createForSending(chat, Value::object({{"title", "T"}}), std::string());
    EXPECT_FALSE(music->data().hasOwn("message"));
    EXPECT_EQ(music->songTitle(), "T");
    // The factory stores the id under "pid", the last key videoId tries.
    EXPECT_EQ(BrimYoutubeMessage::createForSending(chat, "abc", "pic")->videoId(), "abc");
    auto event = BrimEventMessage::createForSending(chat, "LEAVE_GROUP");
    EXPECT_EQ(event->eventType(), std::nullopt);

    // No uploader fits the picture: it keeps its own size.
    auto image = BrimImageMessage::createForSending(chat, "/tmp/p.jpg", 640, 480, std::string("cam"));
    EXPECT_EQ(image->width(), 640);
    EXPECT_EQ(image->progress(), 0);
    EXPECT_EQ(image->sendData().get("contentType").toString(), "image/jpg");
    // Compared as text, so the order of the keys counts as well as their values.
    EXPECT_EQ(image->sendData().get("contentMeta").toString(), R"({"width":640,"height":480,"provider":"cam"})");
    auto audio = BrimAudioMessage::createForSending(chat, "/tmp/a.wav", 900);
    EXPECT_EQ(audio->sendData().get("contentMeta").get("lengthMS").toNumber(), 900);
    EXPECT_EQ(image->tableOverride(), "table_Message");
    // Messages with a file to upload add their own key to the base set, and a text message must
    // not have it.
    EXPECT_TRUE(image->doNotParse().contains("_sendData"));
    EXPECT_TRUE(image->doNotParse().contains("_forwarding"));
    EXPECT_FALSE(text->doNotParse().contains("_sendData"));
}

TEST_F(BrimMessageTest, UsersNamesComeFromCachedUsersIdentifiersAndTheSocialNetwork)
{
    // Puts Ann in the user cache. "ghost" is left out of it on purpose.
    auto ann = Brim::userService().processUserData(Value::object({{"userId", "ann"}, {"firstName", "Ann"}}));
    ASSERT_NE(ann, nullptr);
    auto event = with<BrimEventMessage>(
        R"({"type":"JOIN_GROUP","userIds":["ann","ghost"],"pendingIdentifiers":["email_bo@x.org","x_phoneNumber_12","facebookId_77","plain"]})");
    // Ann comes from the cache and the uncached "ghost" is skipped. The marks "email_" and
    // "phoneNumber_" are cut out, so "x_phoneNumber_12" becomes "x_12", and "plain" passes
    // unchanged. The facebook user has no name yet and is left out.
    EXPECT_EQ(event->usersNames(), (std::vector<std::string> {"Ann", "bo@x.org", "x_12", "plain"}));
    int updates = 0;
    // Added after the first usersNames call, so the count covers only what the network's answer
    // sets off.
    event->updated()->add([&](const BrimModelPtr&) { ++updates; });
    // Asking for the names has itself sent one lookup, for user 77. The size is asserted because
    // the next line indexes into the list.
    ASSERT_EQ(facebook->userInfo.size(), 1u);
    // Plays the network's answer by calling the stored callback by hand.
    facebook->userInfo[0].second(Value::object({{"id", "77"}, {"first_name", "Fay"}}));
    EXPECT_EQ(updates, 1);
    auto names = event->usersNames();
    ASSERT_EQ(names.size(), 5u);
    // The new name takes its identifier's place, after "x_12" and before "plain". Only its
    // beginning is compared.
    EXPECT_EQ(names[3].find("Fay"), 0u) << names[3];
}

} // namespace brim
