/*
 * Holds a JSON reply against a list of member paths and returns a line for each place where it
 * falls short. replyShapeFaults takes the members one at a time: split cuts the path into steps,
 * and a Walk follows them down from the top of the reply, branching at each list and map. The
 * walks share only the fault vector they append to, so a broken parent is reported again for each
 * member below it.
 */
#include "ReplyShape.h"

#include <cstddef>

namespace devserver {

namespace {

using json = nlohmann::json;
using Kind = ReplyMember::Kind;

// is_number takes integers and floating point alike but not booleans, and a null passes only as
// Any.
bool isKind(const json& value, Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return value.is_string();
    case Kind::Number:
        return value.is_number();
    case Kind::Boolean:
        return value.is_boolean();
    case Kind::List:
        return value.is_array();
    case Kind::Object:
        return value.is_object();
    case Kind::Any:
        return true;
    }
    return false;
}

const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return "a text";
    case Kind::Number:
        return "a number";
    case Kind::Boolean:
        return "a boolean";
    case Kind::List:
        return "a list";
    case Kind::Object:
        return "an object";
    case Kind::Any:
        break;
    }
    return "anything";
}

std::vector<std::string> split(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t dot = path.find('.'); dot != std::string::npos; dot = path.find('.', start)) {
        parts.push_back(path.substr(start, dot - start));
        start = dot + 1;
    }
    parts.push_back(path.substr(start));
    // A step of lists within lists ("rows[][]", "{}[]") walks one at a time: each suffix past the
    // first is a nameless step of its own.
    std::vector<std::string> steps;
    for (auto& part : parts) {
        std::vector<std::string> more;
        // Suffixes come off the end, so more holds them backwards and goes in reversed: "a[]{}[]"
        // gives "a[]", "{}", "[]". The size test keeps compare inside the string and leaves a lone
        // "[]" whole.
        while (part.size() >= 4 && (part.ends_with("[]") || part.ends_with("{}"))
            && (part.compare(part.size() - 4, 2, "[]") == 0 || part.compare(part.size() - 4, 2, "{}") == 0)) {
            more.push_back(part.substr(part.size() - 2));
            part.resize(part.size() - 2);
        }
        steps.push_back(part);
        steps.insert(steps.end(), more.rbegin(), more.rend());
    }
    return steps;
}

struct Walk {
    const ReplyMember& member;
    std::vector<std::string> parts;
    std::vector<std::string>& faults;
    // Counts the values reached at the end of the path, of the right kind or not; zero without a
    // fault means the member was met nowhere.
    int carried {0};

    void at(const json& node, std::size_t part, const std::string& where)
    {
        if (part == parts.size()) {
            ++carried;
            if (!isKind(node, member.kind))
                faults.push_back(where + ": not " + kindName(member.kind));
            return;
        }
        std::string name = parts[part];
        const bool list = name.ends_with("[]");
        const bool map = name.ends_with("{}");
        if (list || map)
            name.resize(name.size() - 2);
        // A nameless step adds no dot: below "rows[1]" it leaves the place as it is, and the index
        // then makes it "rows[1][1]".
        const std::string here = where.empty() || name.empty() ? where + name : where + "." + name;
        const json* found = &node;
        // A nameless step is the node itself: the reply, or an entry of the list above, is the
        // list or the map.
        if (!name.empty()) {
            if (!node.is_object()) {
                faults.push_back((where.empty() ? std::string("the reply") : where) + ": not an object");
                return;
            }
            auto it = node.find(name);
            if (it == node.end()) {
                // The mark excuses a missing name at any step of the path, not just the last.
                if (!member.sometimes)
                    faults.push_back(here + ": missing");
                return;
            }
            found = &*it;
        }
        const std::string shown = here.empty() ? std::string("the reply") : here;
        if (list) {
            if (!found->is_array()) {
                faults.push_back(shown + ": not a list");
                return;
            }
            for (std::size_t i = 0; i < found->size(); ++i)
                at((*found)[i], part + 1, here + "[" + std::to_string(i) + "]");
            return;
        }
        if (map) {
            if (!found->is_object()) {
                faults.push_back(shown + ": not an object");
                return;
            }
            for (const auto& [key, value] : found->items())
                at(value, part + 1, here + "{" + key + "}");
            return;
        }
        at(*found, part + 1, here);
    }
};

} // namespace

std::vector<std::string> replyShapeFaults(const json& reply, const ReplyShape& shape)
{
    std::vector<std::string> faults;
    for (const auto& member : shape) {
        const std::size_t before = faults.size();
        Walk walk {member, split(member.path), faults};
        walk.at(reply, 0, "");
        // Only a walk that added nothing gets this line: with the reply {} the optional
        // "list[].mark" stops silently at the missing list and is reported here.
        if (faults.size() == before && walk.carried == 0)
            faults.push_back(member.path + ": carried by no entry");
    }
    return faults;
}

} // namespace devserver
