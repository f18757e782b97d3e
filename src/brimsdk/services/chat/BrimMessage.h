#pragma once

#include "brimsdk/core/BrimModel.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brim {

class BrimApp;
class BrimChat;
class BrimProfile;

// A chat message of the platform: its type, the sending application's data, the send time in
// seconds, the sender's profile and its chat.
class BrimMessage : public BrimModel {
    RT_CLASS(BrimMessage)
public:
    static constexpr std::string_view MESSAGE_TYPE_TEXT = "text";
    static constexpr std::string_view MESSAGE_STATUS_CREATED = "created";

    explicit BrimMessage(std::string identity = "");

    const std::shared_ptr<BrimChat>& chat() const { return _chat; }
    const std::optional<std::string>& status() const { return _status; }
    const std::shared_ptr<BrimApp>& app() const { return _app; }
    const std::shared_ptr<BrimProfile>& sender() const { return _sender; }
    virtual double sentAt() const { return _sentAt; }
    const std::string& type() const { return _type; }
    const rt::Value& appData() const { return _appData; }
    // The signed-in player's profile as sender, this application, now as the send time, and the
    // "created" status.
    void setDefaultsForSending();

    std::string _type;
    rt::Value _appData {rt::Value::null()};
    double _sentAt {-1};
    std::shared_ptr<BrimProfile> _sender;
    std::shared_ptr<BrimApp> _app;
    std::shared_ptr<BrimChat> _chat;
    std::optional<std::string> _status;
};

} // namespace brim
