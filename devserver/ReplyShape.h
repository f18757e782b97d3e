#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace devserver {

// One member of a reply that the game client reads, by its path from the reply's top: names joined
// by ".", with "[]" after a list's name for each of its entries ("powerupList[].price") and "{}"
// after a map's name for each of its values, whatever their keys ("data{}.name"). A path that
// starts with "[]" or "{}" walks a reply that is itself a list or a map ("[].type").
struct ReplyMember {
    enum class Kind { Text, Number, Boolean, List, Object, Any };
    std::string path;
    Kind kind {Kind::Any};
    // A mark some entries carry and others lack.
    bool sometimes {false};
};

// What the client reads of one route's reply, the route table's own record of it.
using ReplyShape = std::vector<ReplyMember>;

// Each way `reply` misses `shape`, one line apiece ("powerupList[2].price: not a number",
// "powerupList: missing"); none when the reply carries every member in its kind. A member the
// reply never carries (a mark on no entry, the members of an empty list) is a fault too: a reading
// that the reply does not exercise could break unseen. Members the shape does not name are no
// fault: the client passes over them.
std::vector<std::string> replyShapeFaults(const nlohmann::json& reply, const ReplyShape& shape);

} // namespace devserver
