#pragma once

#include "core/log/Logger.h"
#include "runtime/values/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// The records of a reply's list, one slot per entry as it came. An entry its record cannot read
// leaves its slot empty and logs a warning under `logTitle` that says what an entry needs, so that
// one malformed entry costs the player that entry alone. For a list whose entries are taken by
// their place in it.
//
// `Record` gives `static std::optional<Record> fromJson(const rt::Value&)` and the text
// `Record::DROPPED`, the warning's body.
template<typename Record>
std::vector<std::optional<Record>> readReplySlots(const rt::Array& list, std::string_view logTitle)
{
    std::vector<std::optional<Record>> slots;
    slots.reserve(list.items.size());
    for (const auto& entry : list.items) {
        slots.push_back(Record::fromJson(entry));
        if (!slots.back())
            Logger::warn(logTitle, Record::DROPPED);
    }
    return slots;
}

// The same with the unreadable entries dropped, the others kept in their order.
template<typename Record> std::vector<Record> readReplyList(const rt::Array& list, std::string_view logTitle)
{
    std::vector<Record> kept;
    for (auto& slot : readReplySlots<Record>(list, logTitle))
        if (slot)
            kept.push_back(std::move(*slot));
    return kept;
}

// The list a reply holds under `member`; null, with a warning under `logTitle`, for a reply without
// one.
std::shared_ptr<rt::Array> replyList(const rt::Value& reply, std::string_view member, std::string_view logTitle);

} // namespace brimble
