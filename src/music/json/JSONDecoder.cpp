/*
 * Builds a value tree by recursive descent, pulling one token at a time from the tokenizer.
 * parseValue chooses by the current token, and arrays and objects call it again for what they
 * contain. Each parsing function starts with the first token of its value as the current one and
 * ends with the last, so the caller reads on from there. Children gather in a buffer for their
 * depth and move into the container when it closes. Errors leave through the tokenizer, which
 * knows the position, as exceptions.
 */
#include "music/json/JSONDecoder.h"

#include "runtime/values/SlabArena.h"
#include "runtime/values/ValueBuilder.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <tuple>
#include <utility>

namespace brimble {

namespace {

// A feed of a megabyte makes thousands of containers; they come from blocks of this thread's,
// as rt::JSON's do, not each from the general heap.
rt::SlabArena& containerArena()
{
    // One arena for each thread, so decoders running on different threads do not share one.
    thread_local rt::SlabArena arena;
    return arena;
}

} // namespace

// The whole parse runs here and throws on malformed input, so a decoder that exists holds a
// finished value.
JSONDecoder::JSONDecoder(std::string_view s, bool strict)
    : _strict(strict)
    , _tokenizer(s, strict)
{
    // The members of its objects too, while this decoder builds them.
    rt::ValueBuilder::MembersFromArena members(containerArena());
    nextToken();
    parseValue(_value);
    // Strict input must end after its value: "1 2" fails at the 2. Otherwise the rest is left
    // unread.
    if (_strict) {
        nextToken();
        if (!_atEnd)
            fail("Unexpected characters left in input stream");
    }
}

void JSONDecoder::nextToken()
{
    // At the end of the input the token keeps its former content, so _atEnd has to be checked
    // before the token is looked at.
    _atEnd = !_tokenizer.readToken(_token);
}

std::string JSONDecoder::tokenText() const
{
    return _atEnd ? std::string() : _token.value().toString();
}

void JSONDecoder::fail(const char* message) const
{
    _tokenizer.parseError(message);
}

void JSONDecoder::failFound(const char* prefix) const
{
    _tokenizer.parseError(prefix + tokenText());
}

void JSONDecoder::parseArray(rt::Value& slot)
{
    // The outermost container has depth 1, so the 513th open bracket fails. Each normal return
    // takes the depth back; a failure need not, since it ends the construction.
    if (++_depth > MAX_DEPTH)
        fail("Nesting deeper than 512 levels");
    slot = rt::Value(std::allocate_shared<rt::Array>(rt::SlabAllocator<rt::Array>(containerArena())));
    auto& items = slot.asArray()->items;
    nextToken();
    if (!_atEnd && _token.type() == JSONTokenType::RIGHT_BRACKET) {
        --_depth;
        return;
    }
    // Items gather in this level's buffer, so that the array is allocated once, at its size.
    auto& gathered = level().items;
    for (;;) {
        // The reference to the new item stays valid while it is filled: a nested container gathers
        // in the buffer of the next depth, so this vector does not grow meanwhile.
        parseValue(gathered.emplace_back());
        nextToken();
        if (_atEnd)
            fail("Unexpected end of input");
        if (_token.type() == JSONTokenType::RIGHT_BRACKET)
            break;
        if (_token.type() != JSONTokenType::COMMA)
            failFound("Expecting ] or , but found ");
        // After a comma a value has to follow. In "[1,]" the bracket reaches parseValue, which
        // fails with "Unexpected ]".
        nextToken();
    }
    items.reserve(gathered.size());
    std::move(gathered.begin(), gathered.end(), std::back_inserter(items));
    // Leaves the buffer empty for the next array at this depth but keeps its capacity.
    gathered.clear();
    --_depth;
}

void JSONDecoder::parseObject(rt::Value& slot)
{
    if (++_depth > MAX_DEPTH)
        fail("Nesting deeper than 512 levels");
    slot = rt::Value(std::allocate_shared<rt::Object>(rt::SlabAllocator<rt::Object>(containerArena())));
    nextToken();
    if (!_atEnd && _token.type() == JSONTokenType::RIGHT_BRACE) {
        --_depth;
        return;
    }
    // Members gather in this level's buffer, so that the object is allocated once, at its size.
    auto& gathered = level().members;
    for (;;) {
        if (_atEnd)
            fail("Unexpected end of input");
        // Checked for the first member and again after each comma, so a trailing comma fails here
        // on the closing brace.
        if (_token.type() != JSONTokenType::STRING)
            failFound("Expecting string but found ");
        // The name stays valid across the colon: only a string token reuses its buffer.
        const std::string_view name = _token.text();
        nextToken();
        if (_atEnd)
            fail("Unexpected end of input");
        if (_token.type() != JSONTokenType::COLON)
            failFound("Expecting : but found ");
        // The entry takes the name before the value is read, since a string inside the value may
        // overwrite the buffer behind the view.
        auto& member
            = gathered.emplace_back(std::piecewise_construct, std::forward_as_tuple(name), std::forward_as_tuple());
        nextToken();
        parseValue(member.second);
        nextToken();
        if (_atEnd)
            fail("Unexpected end of input");
        if (_token.type() == JSONTokenType::RIGHT_BRACE)
            break;
        if (_token.type() != JSONTokenType::COMMA)
            failFound("Expecting } or , but found ");
        nextToken();
    }
    setMembers(*slot.asObject(), gathered);
    gathered.clear();
    --_depth;
}

JSONDecoder::Level& JSONDecoder::level()
{
    // Level 1 lies at index 0, so the depth must be raised before this is called. Levels stay when
    // their container closes, and the next one reuses them.
    while (_levels.size() < static_cast<std::size_t>(_depth))
        _levels.emplace_back();
    return _levels[static_cast<std::size_t>(_depth) - 1];
}

void JSONDecoder::setMembers(rt::Object& object, std::vector<rt::Object::Entry>& members)
{
    // A repeated name is rare enough that checking the whole object once costs less than a
    // lookup per member.
    bool repeated = false;
    // Up to 16 names are compared pairwise, at most 120 comparisons; more are sorted first.
    if (members.size() > 16) {
        repeated = repeatsAmongMany(members);
    } else {
        for (std::size_t i = 1; i < members.size() && !repeated; ++i) {
            std::string_view name = members[i].first;
            for (std::size_t j = 0; j < i && !repeated; ++j) {
                std::string_view other = members[j].first;
                repeated = name.size() == other.size() && name == other;
            }
        }
    }
    if (repeated) {
        mergeMembers(object, members);
        return;
    }
    // No name repeats from here on, so members are appended without looking each one up.
    object.reserve(members.size());
    for (auto& [name, value] : members)
        rt::ValueBuilder::emplaceMember(object, std::move(name), std::move(value));
    rt::ValueBuilder::finishMembers(object);
}

bool JSONDecoder::repeatsAmongMany(const std::vector<rt::Object::Entry>& members)
{
    _names.clear();
    // The views point into the members' names, so they may be used only until those are moved out.
    // The next call clears them first.
    for (const auto& member : members)
        _names.emplace_back(member.first);
    // Sorting brings equal names side by side. It moves just the views, so the members keep their
    // order.
    std::sort(_names.begin(), _names.end());
    return std::adjacent_find(_names.begin(), _names.end()) != _names.end();
}

// With a=1, b=2, a=3 the second a overwrites the first, giving a=3, b=2.
void JSONDecoder::mergeMembers(rt::Object& object, std::vector<rt::Object::Entry>& members)
{
    // The first place of a name, its last value.
    for (auto& [name, value] : members)
        object.set(name, std::move(value));
}

void JSONDecoder::parseValue(rt::Value& slot)
{
    if (_atEnd)
        fail("Unexpected end of input");
    switch (_token.type()) {
    case JSONTokenType::LEFT_BRACE:
        parseObject(slot);
        return;
    case JSONTokenType::LEFT_BRACKET:
        parseArray(slot);
        return;
    case JSONTokenType::STRING:
        rt::ValueBuilder::setString(slot, _token.text());
        return;
    case JSONTokenType::NUMBER:
        slot = rt::Value(_token.number());
        return;
    case JSONTokenType::TRUE:
        slot = rt::Value(true);
        return;
    case JSONTokenType::FALSE:
        slot = rt::Value(false);
        return;
    case JSONTokenType::NULL_:
        slot = rt::Value::null();
        return;
    case JSONTokenType::NAN_:
        if (!_strict) {
            slot = _token.value();
            return;
        }
        break;
    default:
        break;
    }
    // Reached by a token that cannot start a value, such as a comma or a closing bracket, and by
    // NaN in strict mode.
    failFound("Unexpected ");
}

} // namespace brimble
