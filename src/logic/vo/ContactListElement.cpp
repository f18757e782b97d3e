/*
 * Holds what one row of the chat and contact lists shows, shortening the message and building the
 * date at each read. The stored message and timestamp stay whole, so setting either one anew needs
 * no other call.
 */
#include "logic/vo/ContactListElement.h"

#include "core/translations/TranslationManager.h"
#include "runtime/loop/Loop.h"
#include "runtime/values/Text.h"

#include <cmath>

namespace brimble {

ContactListElement::ContactListElement(std::string type, std::string displayName, std::string id,
    std::vector<std::string> picUrls, std::string latestMessage)
    : _type(std::move(type))
    , _displayName(std::move(displayName))
    , _id(std::move(id))
    , _latestMessage(std::move(latestMessage))
{
    // Goes through the setter so that the list holds at least one entry from the start, even if
    // that entry is empty.
    setPicUrls(std::move(picUrls));
}

void ContactListElement::setPicUrls(std::vector<std::string> value)
{
    _picUrls = std::move(value);
    if (_picUrls.empty())
        _picUrls.emplace_back();
}

std::string ContactListElement::latestMessage() const
{
    // A message of 30 units comes back whole; one of 31 becomes its first 30 plus the three dots.
    if (rt::utf16Length(_latestMessage) <= MAX_MESSAGE_LENGTH)
        return _latestMessage;
    return rt::utf16Substring(_latestMessage, 0, MAX_MESSAGE_LENGTH) + "...";
}

std::string ContactListElement::date() const
{
    // Both zero and the initial NaN count as no timestamp.
    if (_timestamp == 0 || std::isnan(_timestamp))
        return {};
    auto local = rt::localDateFromSeconds(_timestamp);
    if (!local)
        return {};
    return TranslationManager::getText(
        _months[static_cast<std::size_t>(local->month)], rt::Value::object({{"date", local->day}}));
}

} // namespace brimble
