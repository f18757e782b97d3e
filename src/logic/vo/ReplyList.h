#pragma once

#include "core/log/Logger.h"
#include "runtime/values/Value.h"

#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// The records of a reply's list. An entry its record cannot read is dropped with a warning under
// `logTitle` that says what an entry needs; the other entries are kept, in their order, so that one
// malformed entry costs the player that entry alone.
//
// `Record` gives `static std::optional<Record> fromJson(const rt::Value&)` and the text
// `Record::DROPPED`, the warning's body.
template <typename Record>
std::vector<Record> readReplyList(const rt::Array& list, std::string_view logTitle)
{
    std::vector<Record> kept;
    kept.reserve(list.items.size());
    for (const auto& entry : list.items) {
        if (auto record = Record::fromJson(entry))
            kept.push_back(std::move(*record));
        else
            Logger::warn(logTitle, Record::DROPPED);
    }
    return kept;
}

} // namespace brimble
