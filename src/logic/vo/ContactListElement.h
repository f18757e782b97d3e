#pragma once

#include "runtime/values/Value.h"

#include <array>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// One entry of the chat and contact lists: a group chat, a one-to-one chat or a contact.
class ContactListElement {
public:
    static constexpr std::string_view TYPE_GROUP_CHAT = "GroupChat";
    static constexpr std::string_view TYPE_USER_CHAT = "UserChat";
    static constexpr std::string_view TYPE_CONTACT = "Contact";
    // The month keys, January first.
    static constexpr std::array<std::string_view, 12> _months {"DATE_ABBR_JANUARY", "DATE_ABBR_FEBRUARY",
        "DATE_ABBR_MARCH", "DATE_ABBR_APRIL", "DATE_ABBR_MAY", "DATE_ABBR_JUNE", "DATE_ABBR_JULY", "DATE_ABBR_AUGUST",
        "DATE_ABBR_SEPTEMBER", "DATE_ABBR_OCTOBER", "DATE_ABBR_NOVEMBER", "DATE_ABBR_DECEMBER"};
    // A longer latest message is cut to this many UTF-16 units and "...".
    static constexpr double MAX_MESSAGE_LENGTH = 30;

    // No pictures give one empty picture URL.
    ContactListElement(std::string type, std::string displayName, std::string id, std::vector<std::string> picUrls = {},
        std::string latestMessage = {});

    const std::string& type() const { return _type; }
    const std::string& id() const { return _id; }
    const std::string& displayName() const { return _displayName; }
    void setDisplayName(std::string value) { _displayName = std::move(value); }
    const std::vector<std::string>& picUrls() const { return _picUrls; }
    void setPicUrls(std::vector<std::string> value);
    std::string latestMessage() const;
    void setLatestMessage(std::string value) { _latestMessage = std::move(value); }
    double timestamp() const { return _timestamp; }
    void setTimestamp(double value) { _timestamp = value; }
    // The short local date of the timestamp ("DATE_ABBR_MAY" translated with the day); empty
    // without a timestamp.
    std::string date() const;

private:
    std::string _type;
    std::string _displayName;
    std::string _id;
    std::vector<std::string> _picUrls;
    std::string _latestMessage;
    double _timestamp {std::numeric_limits<double>::quiet_NaN()};
};

} // namespace brimble
