#pragma once

#include "music/json/JSONTokenizer.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// Parses the whole input while it is constructed; getValue hands the value out. Each value is
// built in place, and each array and object is allocated once, at its size.
class JSONDecoder final {
public:
    // Nesting deeper than this fails instead of exhausting the stack.
    static constexpr int MAX_DEPTH = 512;

    JSONDecoder(std::string_view s, bool strict);

    const rt::Value& getValue() const { return _value; }

private:
    void nextToken();
    // Each parses the value starting at the current token into `slot`, which holds undefined.
    void parseArray(rt::Value& slot);
    void parseObject(rt::Value& slot);
    void parseValue(rt::Value& slot);

    // The text form of the current token's value, as the messages show it.
    std::string tokenText() const;
    // The error paths, out of line so that the parsing functions keep small stack frames.
    [[noreturn, gnu::cold, gnu::noinline]] void fail(const char* message) const;
    // The message followed by the current token's text.
    [[noreturn, gnu::cold, gnu::noinline]] void failFound(const char* prefix) const;
    // The items and members read so far at one level of nesting. Kept from one container to
    // the next, so that each array and object is allocated once, at its final size.
    struct Level {
        std::vector<rt::Value> items;
        std::vector<rt::Object::Entry> members;
    };
    // The current level's buffers; a deque, since deeper levels are added while these are in use.
    Level& level();
    // Moves the members into the object; a repeated name keeps its first place and its last value.
    void setMembers(rt::Object& object, std::vector<rt::Object::Entry>& members);
    // The rare paths, out of line for the same reason as the errors.
    [[gnu::noinline]] bool repeatsAmongMany(const std::vector<rt::Object::Entry>& members);
    [[gnu::noinline]] static void mergeMembers(rt::Object& object, std::vector<rt::Object::Entry>& members);

    bool _strict;
    JSONTokenizer _tokenizer;
    // The current token, reused for each one read; `_atEnd` once the input has no more.
    JSONToken _token;
    bool _atEnd {false};
    rt::Value _value;
    int _depth {0};
    std::deque<Level> _levels;
    std::vector<std::string_view> _names;
};

} // namespace brimble
