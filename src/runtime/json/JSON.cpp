#include "runtime/json/JSON.h"

#include "runtime/json/JSONReader.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"
#include "runtime/values/Number.h"
#include "runtime/values/ScriptObject.h"
#include "runtime/values/SlabArena.h"
#include "runtime/values/ValueBuilder.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace rt {

namespace {

// The fast path: simdjson's DOM, then one walk over its tape into Values. The parser and a
// padded copy of the text are kept per thread so that a reply costs no set-up.
class FastReader {
public:
    FastReader() { reset(); }

    // Null when simdjson refuses the text or may have read it differently from the strict reader.
    std::optional<Value> read(std::string_view text)
    {
        const char* start = text.data();
        if (!paddingReadable(text)) {
            if (!_buffer || text.size() > _capacity) {
                _capacity = std::max({text.size(), 2 * _capacity, std::size_t {4096}});
                _buffer = std::make_unique<char[]>(_capacity + simdjson::SIMDJSON_PADDING);
            }
            if (!text.empty())
                std::memcpy(_buffer.get(), text.data(), text.size());
            std::memset(_buffer.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
            start = _buffer.get();
        }
        simdjson::dom::element root;
        if (_parser.parse(start, text.size(), false).get(root) != simdjson::SUCCESS)
            return std::nullopt;
        _tape = _parser.doc.tape.get();
        _strings = _parser.doc.string_buf.get();
        _sawZero = false;
        std::optional<Value> v;
        ValueBuilder::MembersFromArena members(_arena);
        // The root value follows the tape's opening root word.
        convert(1, [&v](auto&& made) { v.emplace(std::forward<decltype(made)>(made)); });
        // The DOM reads "-0" as the integer 0; the original kept the sign. Only a text with a
        // zero that may be "-0" takes the strict reader.
        if (_sawZero && mayHoldNegativeZero(text))
            return std::nullopt;
        return v;
    }

    // The library reads up to its padding past a text's end, and each such read stops at the
    // character after the value it reads: its first stage pads the last block itself, a string's
    // copy stops at its closing quote, and a number or a word at the character after it. In a
    // text that ends in a container's closing bracket that character always lies within the
    // text, so what lies past the end changes nothing; and reads that stay on the page of the
    // text's last byte cannot fault, on the smallest page any system here has. Such a reply is
    // read where it stands, without the copy into the reader's padded buffer.
    static bool paddingReadable(std::string_view text)
    {
        constexpr std::uintptr_t smallestPage = 4096;
        if (text.empty() || (text.back() != '}' && text.back() != ']'))
            return false;
        auto last = reinterpret_cast<std::uintptr_t>(text.data() + text.size() - 1);
        return (last & (smallestPage - 1)) + simdjson::SIMDJSON_PADDING < smallestPage;
    }

    // A huge reply must not pin its buffers for the rest of the run.
    void trim()
    {
        if (_capacity <= largeText)
            return;
        _parser = simdjson::dom::parser();
        reset();
        _buffer.reset();
        _capacity = 0;
    }

private:
    static constexpr std::size_t initialCapacity = 64 * 1024;
    static constexpr std::size_t largeText = 8 * 1024 * 1024;

    simdjson::dom::parser _parser;
    std::unique_ptr<char[]> _buffer;

    // The depth limit holds from here on, as the parser keeps it when it grows. Should this
    // allocation fail, the first parse allocates again and reports the failure.
    void reset()
    {
        [[maybe_unused]] simdjson::error_code error = _parser.allocate(initialCapacity, JSONReader::maxDepth);
    }

    std::size_t _capacity {0};
    bool _sawZero {false};
    SlabArena _arena;
    std::vector<std::string_view> _names;

    // The parsed document is read straight from simdjson's tape (its format is documented and
    // its words public): its element API costs a call and a check of the type for each value,
    // about a tenth of the parse. A word holds its type in the top byte; the words of an array
    // or object name the word past their end and count their contents, numbers keep their
    // value in the next word, and strings point at their length and bytes. (On-Demand, which
    // writes no tape, was slower here: it counts no container before reading it, so each one's
    // contents wait on a stack and move once more, and its walk costs more than the tape's.)
    const std::uint64_t* _tape {nullptr};
    const std::uint8_t* _strings {nullptr};

    std::string_view text(std::uint64_t word) const
    {
        const std::uint8_t* at = _strings + (word & simdjson::internal::JSON_VALUE_MASK);
        std::uint32_t length;
        std::memcpy(&length, at, sizeof length);
        return {reinterpret_cast<const char*>(at + sizeof length), length};
    }

    template<typename T> T number(std::size_t at) const
    {
        T n;
        std::memcpy(&n, _tape + at + 1, sizeof n);
        return n;
    }

    // Hands emplace the arguments of the Value constructor that makes the value at the tape
    // word, so that each item and member is constructed once, in the place it keeps. Returns
    // the word after the value.
    template<typename Emplace> std::size_t convert(std::size_t at, Emplace&& emplace)
    {
        std::uint64_t word = _tape[at];
        switch (static_cast<char>(word >> 56)) {
        case '[':
            emplace(array(at));
            return static_cast<std::uint32_t>(word);
        case '{':
            emplace(object(at));
            return static_cast<std::uint32_t>(word);
        case 'l': {
            auto n = number<std::int64_t>(at);
            _sawZero |= n == 0;
            emplace(static_cast<double>(n));
            return at + 2;
        }
        case 'u':
            emplace(static_cast<double>(number<std::uint64_t>(at)));
            return at + 2;
        case 'd':
            emplace(number<double>(at));
            return at + 2;
        case '"':
            emplace(text(word));
            return at + 1;
        case 't':
            emplace(true);
            return at + 1;
        case 'f':
            emplace(false);
            return at + 1;
        default:
            emplace(nullptr);
            return at + 1;
        }
    }

    // The count kept in a container's word; it saturates for very long ones, and only below
    // that is it exact.
    static std::size_t count(std::uint64_t word)
    {
        return static_cast<std::size_t>((word >> 32) & simdjson::internal::JSON_COUNT_MASK);
    }

    std::shared_ptr<Array> array(std::size_t at)
    {
        std::uint64_t word = _tape[at];
        auto arr = std::allocate_shared<Array>(SlabAllocator<Array>(_arena));
        Array::Items& out = arr->items;
        if (std::size_t n = count(word); n < simdjson::internal::JSON_COUNT_MASK)
            out.reserve(n);
        // The last word of the array is its closing one.
        std::size_t end = static_cast<std::uint32_t>(word) - 1;
        for (std::size_t i = at + 1; i < end;)
            i = convert(i, [&out](auto&& made) { out.emplace_back(std::forward<decltype(made)>(made)); });
        return arr;
    }

    std::shared_ptr<Object> object(std::size_t at)
    {
        std::uint64_t word = _tape[at];
        auto obj = std::allocate_shared<Object>(SlabAllocator<Object>(_arena));
        if (std::size_t n = count(word); n < simdjson::internal::JSON_COUNT_MASK)
            obj->reserve(n);
        // One walk over the members, appending as if every name were new; repeated names are
        // rare enough that checking afterwards and rebuilding then costs less than a lookup
        // per member. On the way each name marks two bits of a small filter by a hash of its
        // ends: a name that finds both of its bits taken may repeat an earlier one, and only
        // then are the names compared. A record's dozen names nearly always pass clear.
        std::size_t end = static_cast<std::uint32_t>(word) - 1;
        // (Held in one 128-bit word, so that it stays in registers.)
        unsigned __int128 seen = 0;
        bool mayRepeat = false;
        for (std::size_t i = at + 1; i < end;) {
            std::string_view key = text(_tape[i]);
            std::uint64_t mix = hashEnds(key);
            unsigned __int128 bits = (static_cast<unsigned __int128>(1) << (mix >> 57))
                | (static_cast<unsigned __int128>(1) << ((mix >> 50) & 127));
            mayRepeat |= (seen & bits) == bits;
            seen |= bits;
            i = convert(i + 1, [&obj, key](auto&& made) {
                ValueBuilder::emplaceMember(*obj, PaddedText {key}, std::forward<decltype(made)>(made));
            });
        }
        if (!mayRepeat || distinctNames(*obj)) {
            ValueBuilder::finishMembers(*obj);
            return obj;
        }
        // A repeated name keeps its first place and takes the last value, as Object::set does.
        auto merged = Object::create();
        for (const auto& [key, value] : obj->entries())
            merged->set(key, value);
        return merged;
    }

    // A hash of a name's length and of its first and last eight bytes. The string buffer is
    // sized for the text's worst case and padded past that, so sixteen bytes from any string's
    // start are the buffer's to read; those past a short name are masked off.
    static std::uint64_t hashEnds(std::string_view name)
    {
        std::uint64_t head;
        std::memcpy(&head, name.data(), sizeof head);
        std::uint64_t tail = 0;
        if (name.size() >= sizeof head)
            std::memcpy(&tail, name.data() + name.size() - sizeof head, sizeof tail);
        else
            head &= (std::uint64_t {1} << (8 * name.size())) - 1;
        return (head * 0x9E3779B97F4A7C15ull) ^ ((tail ^ name.size()) * 0xC2B2AE3D27D4EB4Full);
    }

    // A name's length and end letters, which tell a record's names apart without comparing
    // their text.
    static std::uint32_t print(std::string_view name)
    {
        std::uint32_t mark = static_cast<std::uint32_t>(name.size() & 0xFFFF);
        if (!name.empty()) {
            mark |= std::uint32_t {static_cast<unsigned char>(name.front())} << 16;
            mark |= std::uint32_t {static_cast<unsigned char>(name.back())} << 24;
        }
        return mark;
    }

    // Whether no member name repeats.
    bool distinctNames(const Object& obj)
    {
        const auto& entries = obj.entries();
        if (entries.size() <= 16) {
            // Names compared by their prints first; and a name whose print falls on a bit of a
            // mask that no earlier print took is new without looking at the others.
            std::uint32_t prints[16];
            std::uint64_t taken = 0;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                std::string_view name = entries[i].first;
                std::uint32_t mark = print(name);
                prints[i] = mark;
                std::uint64_t bit = std::uint64_t {1} << ((mark * 0x9E3779B1u) >> 26);
                if (taken & bit) {
                    for (std::size_t j = 0; j < i; ++j) {
                        if (prints[j] == mark && entries[j].first == name)
                            return false;
                    }
                }
                taken |= bit;
            }
            return true;
        }
        _names.clear();
        for (const auto& entry : entries)
            _names.push_back(entry.first);
        std::sort(_names.begin(), _names.end());
        return std::adjacent_find(_names.begin(), _names.end()) == _names.end();
    }

    // A "-0" that stands where a number may start and is not followed by more of a number. Text
    // inside strings may match too; that only costs the strict reader's slower pass.
    static bool mayHoldNegativeZero(std::string_view text)
    {
        for (std::size_t i = text.find("-0"); i != std::string_view::npos; i = text.find("-0", i + 2)) {
            char before = i > 0 ? text[i - 1] : ' ';
            char after = i + 2 < text.size() ? text[i + 2] : ' ';
            bool starts = before == '[' || before == ',' || before == ':' || before == ' ' || before == '\n'
                || before == '\r' || before == '\t';
            bool ends = after != '.' && after != 'e' && after != 'E' && !(after >= '0' && after <= '9');
            if (starts && ends)
                return true;
        }
        return false;
    }
};

FastReader& fastReader()
{
    thread_local FastReader reader;
    return reader;
}

// A growing text buffer written through a pointer: a reply-sized text takes a few hundred
// thousand small appends, which std::string's own append checks would dominate.
class Output {
public:
    Output() { _buffer.resize(256); }

    void put(char c)
    {
        reserve(1);
        _buffer[_size++] = c;
    }
    void put(std::string_view s)
    {
        reserve(s.size());
        std::memcpy(_buffer.data() + _size, s.data(), s.size());
        _size += s.size();
    }
    std::string take()
    {
        _buffer.resize(_size);
        return std::move(_buffer);
    }

private:
    std::string _buffer;
    std::size_t _size {0};

    void reserve(std::size_t n)
    {
        if (_size + n > _buffer.size())
            _buffer.resize(std::max(2 * _buffer.size(), _size + n));
    }
};

// The writer of JSON.stringify. Containers being written sit on a stack, which finds cycles and
// bounds the depth the writer recurses to.
class Writer {
public:
    Output out;

    void value(const Value& v)
    {
        switch (v.type()) {
        case Value::Type::Undefined:
        case Value::Type::Null:
            out.put("null");
            return;
        case Value::Type::Boolean:
            out.put(v.asBoolean() ? "true" : "false");
            return;
        case Value::Type::Number:
            number(v.asNumber());
            return;
        case Value::Type::String:
            quoted(v.asString());
            return;
        case Value::Type::Array:
            array(*v.asArray());
            return;
        case Value::Type::Object:
            object(*v.asObject());
            return;
        case Value::Type::ByteArray:
            // The text its bytes hold, as the original's JSON writer wrote a byte array.
            quoted(v.asByteArray()->toString());
            return;
        case Value::Type::Date:
            // Its toString text ("Mon Dec 21 21:45:04 GMT+0000 2026"), as the original's JSON
            // writer wrote a date, not the ISO text of later ECMAScript.
            quoted(v.toString());
            return;
        case Value::Type::Reference:
            instance(*v.asReference());
            return;
        }
    }

private:
    std::vector<const void*> _stack;

    void enter(const void* container)
    {
        for (const void* open : _stack) {
            if (open == container)
                throw TypeError("Cyclic structure cannot be converted to JSON string", 1129);
        }
        if (_stack.size() >= JSONReader::maxDepth)
            throw RangeError("Structure nested too deeply to be converted to JSON string");
        _stack.push_back(container);
    }

    void leave() { _stack.pop_back(); }

    void number(double n)
    {
        if (!std::isfinite(n)) {
            out.put("null");
        } else if (n == std::trunc(n) && std::fabs(n) < 9007199254740992.0) {
            // Below 2^53 every integer is a double of its own, so its shortest text is its digits
            // (and -0 is "0"): the common case, without the general shortest-digits search.
            char digits[24];
            auto end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(n)).ptr;
            out.put(std::string_view(digits, static_cast<std::size_t>(end - digits)));
        } else {
            out.put(numberToString(n));
        }
    }

    void array(const Array& arr)
    {
        enter(&arr);
        out.put('[');
        bool first = true;
        for (const Value& item : arr.items) {
            if (!first)
                out.put(',');
            first = false;
            value(item);
        }
        out.put(']');
        leave();
    }

    void object(const Object& obj)
    {
        enter(&obj);
        out.put('{');
        bool first = true;
        members(obj, first);
        out.put('}');
        leave();
    }

    void members(const Object& obj, bool& first)
    {
        for (const auto& [key, v] : obj.entries())
            member(key, v, first);
    }

    void member(std::string_view key, const Value& v, bool& first)
    {
        if (v.isUndefined())
            return;
        if (!first)
            out.put(',');
        first = false;
        quoted(key);
        out.put(':');
        value(v);
    }

    // A class instance: its public readable fields in field order, then its dynamic members.
    void instance(const ScriptObject& instance)
    {
        enter(&instance);
        out.put('{');
        bool first = true;
        for (const FieldInfo* field : instance.classInfo().fields()) {
            if (field->visibility == Visibility::Public && field->readable() && field->getter)
                member(field->name, field->getter(instance), first);
        }
        if (const Object* dynamic = instance.dynamicMembers())
            members(*dynamic, first);
        out.put('}');
        leave();
    }

    // Length of the well-formed UTF-8 sequence at p, 0 when it is ill-formed.
    static std::size_t sequenceLength(const unsigned char* p, const unsigned char* end)
    {
        auto continuation = [&](std::size_t i, unsigned char low = 0x80, unsigned char high = 0xBF) {
            return p + i < end && p[i] >= low && p[i] <= high;
        };
        unsigned char c = p[0];
        if (c >= 0xC2 && c <= 0xDF)
            return continuation(1) ? 2 : 0;
        if (c >= 0xE0 && c <= 0xEF) {
            unsigned char low = c == 0xE0 ? 0xA0 : 0x80;
            unsigned char high = c == 0xED ? 0x9F : 0xBF;
            return continuation(1, low, high) && continuation(2) ? 3 : 0;
        }
        if (c >= 0xF0 && c <= 0xF4) {
            unsigned char low = c == 0xF0 ? 0x90 : 0x80;
            unsigned char high = c == 0xF4 ? 0x8F : 0xBF;
            return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
        }
        return 0;
    }

    void quoted(std::string_view s)
    {
        static constexpr char hex[] = "0123456789abcdef";
        out.put('"');
        auto p = reinterpret_cast<const unsigned char*>(s.data());
        auto end = p + s.size();
        while (p < end) {
            auto run = p;
            while (p < end && *p >= 0x20 && *p < 0x80 && *p != '"' && *p != '\\')
                ++p;
            out.put(std::string_view(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run)));
            if (p == end)
                break;
            unsigned char c = *p;
            if (c >= 0x80) {
                // Text from outside may hold bytes that are not UTF-8; each becomes U+FFFD so
                // that what we write is always valid JSON text.
                if (std::size_t n = sequenceLength(p, end)) {
                    out.put(std::string_view(reinterpret_cast<const char*>(p), n));
                    p += n;
                } else {
                    out.put("\xEF\xBF\xBD");
                    ++p;
                }
                continue;
            }
            switch (c) {
            case '"':
                out.put("\\\"");
                break;
            case '\\':
                out.put("\\\\");
                break;
            case '\b':
                out.put("\\b");
                break;
            case '\f':
                out.put("\\f");
                break;
            case '\n':
                out.put("\\n");
                break;
            case '\r':
                out.put("\\r");
                break;
            case '\t':
                out.put("\\t");
                break;
            default:
                out.put("\\u00");
                out.put(hex[c >> 4]);
                out.put(hex[c & 0xF]);
            }
            ++p;
        }
        out.put('"');
    }
};

} // namespace

Value JSON::parse(std::string_view text)
{
    FastReader& reader = fastReader();
    std::optional<Value> v = reader.read(text);
    reader.trim();
    if (v)
        return std::move(*v);
    // Refused or doubtful: the strict reader decides, and words the error when there is one.
    return JSONReader::parse(text);
}

std::string JSON::stringify(const Value& value)
{
    Writer writer;
    writer.value(value);
    return writer.out.take();
}

} // namespace rt
