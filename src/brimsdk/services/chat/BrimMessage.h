#pragma once

#include "brimsdk/core/BrimModel.h"
#include "brimsdk/core/WeakModel.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace brim {

class BrimApp;
class BrimChat;
class BrimProfile;

// One chat message. Its content (`_data`) is laid out by its type; one subclass per type reads
// it. A message from the platform is keyed by its sent time and sender ("sentAt:fromUserId"); one
// built for sending has no id until the platform acknowledges it.
class BrimMessage : public BrimModel {
    RT_CLASS(BrimMessage)
public:
    static constexpr std::string_view MESSAGE_TYPE_TEXT = "text";
    static constexpr std::string_view MESSAGE_TYPE_STICKER = "json/sticker";
    static constexpr std::string_view MESSAGE_TYPE_IMAGE = "json/image";
    static constexpr std::string_view MESSAGE_TYPE_VIDEO = "json/video";
    static constexpr std::string_view MESSAGE_TYPE_AUDIO = "json/audio";
    static constexpr std::string_view MESSAGE_TYPE_CHAT_EVENT = "json/chatEvent";
    static constexpr std::string_view MESSAGE_TYPE_SHARED_SONG = "json/sharedSong";

    static constexpr std::string_view MESSAGE_STATUS_CREATED = "created";
    static constexpr std::string_view MESSAGE_STATUS_PENDING = "pending";
    static constexpr std::string_view MESSAGE_STATUS_FAILED = "failed";
    static constexpr std::string_view MESSAGE_STATUS_SUCCESS = "success";

    static constexpr std::string_view PREV_STATE_ON_SERVER = "PREV_STATE_ON_SERVER";
    static constexpr std::string_view PREV_STATE_IN_DB = "PREV_STATE_IN_DB";
    static constexpr std::string_view PREV_STATE_NULL = "PREV_STATE_NULL";

    explicit BrimMessage(std::string identity = "");

    std::shared_ptr<BrimChat> chat() const { return _chat.lock(); }
    const std::optional<std::string>& status() const { return _status; }
    const std::shared_ptr<BrimApp>& app() const { return _app; }
    const std::shared_ptr<BrimProfile>& sender() const { return _sender; }
    // Virtual: display-only messages of the game date themselves from their own fields.
    virtual double sentAt() const { return _sentAt; }
    const std::string& type() const { return _type; }
    const rt::Value& appData() const { return _appData; }
    bool forwarding() const { return _forwarding; }

    const std::optional<std::string>& sentAtString() const { return _sentAtStr; }
    // Keeps the text and its numeric value (not-a-number for a text that is no number).
    void setSentAtString(const std::optional<std::string>& value);

    // The application, the signed-in user's profile, "created" and the loop clock's time.
    void setDefaultsForSending();

    std::set<std::string> doNotParse() const override;
    std::optional<std::string> tableOverride() const override { return std::string("table_Message"); }

    // A new message of the same kind with no id, as a forwarded copy starts.
    virtual std::shared_ptr<BrimMessage> createEmpty() const;

    // The content read the way the getters read it: a member as text (null when missing or null),
    // as a number (not-a-number when missing).
    static std::optional<std::string> textOf(const rt::Value& value);
    static double numberOf(const rt::Value& value);
    // The member of the content when the content has it as its own, else undefined.
    rt::Value ownMember(std::string_view key) const;
    // The member of the content (own or not), undefined when it has none.
    rt::Value member(std::string_view key) const;

    std::string _type;
    rt::Value _appData {rt::Value::null()};
    double _sentAt {-1};
    std::optional<std::string> _sentAtStr;
    std::shared_ptr<BrimProfile> _sender;
    std::shared_ptr<BrimApp> _app;
    WeakModel<BrimChat> _chat;
    std::optional<std::string> _status;
    bool _forwarding {false};
    std::string prevMsgState {PREV_STATE_ON_SERVER};
};

using BrimMessagePtr = std::shared_ptr<BrimMessage>;

} // namespace brim
