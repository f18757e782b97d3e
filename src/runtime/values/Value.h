#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace rt {

class Array;
class Object;
class Date;
class ByteArray;
class ScriptObject;
class ValueBuilder;

// A text that at least sixteen readable bytes start, as a reader's buffer of texts holds them:
// a short name is taken in one fixed copy of those bytes, without a call to copy the exact length.
struct PaddedText {
    std::string_view text;
};

// A value of the original scripting language. Primitives are held by value; arrays, objects,
// byte arrays, dates and class instances by shared reference, so that two holders of one
// object see each other's changes exactly as in the original.
class Value {
public:
    enum class Type : std::uint8_t {
        Undefined,
        Null,
        Boolean,
        Number,
        String,
        Array,
        Object,
        ByteArray,
        Date,
        Reference
    };

    Value() = default;
    Value(const Value&) = default;
    Value(Value&&) noexcept = default;
    Value& operator=(const Value&) = default;
    Value& operator=(Value&&) noexcept = default;
    // Inline (below) but under AddressSanitizer: g++ 12 with it warns falsely about the
    // variant when the destructor is inlined into every caller.
    ~Value();
    Value(std::nullptr_t)
        : _v(Null {})
    {
    }
    Value(bool b)
        : _v(b)
    {
    }
    template<typename T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) Value(T n)
        : _v(static_cast<double>(n))
    {
    }
    // A null pointer gives null rather than undefined behaviour.
    Value(const char* s)
    {
        if (s)
            _v.emplace<std::string>(s);
        else
            _v = Null {};
    }
    Value(std::string s)
        : _v(std::move(s))
    {
    }
    Value(std::string_view s)
        : _v(std::in_place_type<std::string>, s)
    {
    }
    Value(std::shared_ptr<Array> a);
    Value(std::shared_ptr<Object> o);
    Value(std::shared_ptr<ByteArray> b);
    Value(std::shared_ptr<Date> d);
    Value(std::shared_ptr<ScriptObject> r);
    template<typename T>
    requires(std::is_base_of_v<ScriptObject, T> && !std::is_same_v<T, ScriptObject>) Value(std::shared_ptr<T> r)
        : Value(std::static_pointer_cast<ScriptObject>(std::move(r)))
    {
    }

    static Value undefined() { return Value(); }
    static Value null() { return Value(nullptr); }
    // A new empty dynamic object / array.
    static Value newObject();
    static Value newArray();
    // Literal helpers for tests and fixed replies: keys keep the order given.
    static Value object(std::initializer_list<std::pair<std::string, Value>> members);
    static Value array(std::initializer_list<Value> items);
    static Value date(double msSinceEpoch);

    Type type() const { return static_cast<Type>(_v.index()); }
    bool isUndefined() const { return type() == Type::Undefined; }
    bool isNull() const { return type() == Type::Null; }
    bool isNullish() const { return isUndefined() || isNull(); }
    bool isBoolean() const { return type() == Type::Boolean; }
    bool isNumber() const { return type() == Type::Number; }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }
    bool isByteArray() const { return type() == Type::ByteArray; }
    bool isDate() const { return type() == Type::Date; }
    bool isReference() const { return type() == Type::Reference; }
    // Anything held by reference (what the original calls an Object, null excluded).
    bool isReferenceType() const { return type() >= Type::Array; }

    // Raw access; each throws rt::TypeError when the value is of another type.
    bool asBoolean() const;
    double asNumber() const;
    const std::string& asString() const;
    const std::shared_ptr<Array>& asArray() const;
    const std::shared_ptr<Object>& asObject() const;
    const std::shared_ptr<ByteArray>& asByteArray() const;
    const std::shared_ptr<Date>& asDate() const;
    const std::shared_ptr<ScriptObject>& asReference() const;
    // The class instance held, cast to T; null when it is not a reference or not a T.
    template<typename T> std::shared_ptr<T> as() const
    {
        const std::shared_ptr<ScriptObject>* r = referenceOrNull();
        return r ? std::dynamic_pointer_cast<T>(*r) : nullptr;
    }
    // The instance held, or null when this is not a reference. Out of line for the same g++
    // warning as the destructor.
    const std::shared_ptr<ScriptObject>* referenceOrNull() const;

    // Member access as the original's `v[key]`: members of objects, indices and "length" of
    // arrays, reflected and dynamic members of class instances. Undefined when absent or when
    // the value holds no members.
    Value get(std::string_view key) const;
    Value operator[](std::string_view key) const { return get(key); }
    Value at(std::size_t index) const;
    // Sets a member; throws rt::TypeError on undefined, null and primitives, rt::ReferenceError
    // on dates and byte arrays (sealed), and rt::RangeError for an array index or "length" more
    // than 2^20 past an array's end (arrays are dense; see Array::set).
    void set(std::string_view key, Value v) const;
    // Whether the object (or array index, or instance member) exists as an own member.
    bool hasOwn(std::string_view key) const;

    // ECMAScript conversions.
    bool toBoolean() const;
    double toNumber() const;
    std::string toString() const; // String(x)
    std::int32_t toInt32() const;
    std::uint32_t toUint32() const;
    // typeof: "undefined", "object" (null included), "boolean", "number", "string".
    std::string_view typeOf() const;

    // The object a reference-type value points at (array, object, byte array, date, instance);
    // null for primitives. Two values share an object exactly when their identities are equal.
    const void* identity() const;

    bool strictEquals(const Value& other) const; // ===
    bool looseEquals(const Value& other) const; // ==
    friend bool operator==(const Value& a, const Value& b) { return a.strictEquals(b); }

    // Structural equality (same types, equal primitives, members equal recursively, same
    // order); for tests and caches, not an ECMAScript operation. NaN equals NaN here. Byte arrays
    // compare by content, class instances by identity. A pair of containers met again while it is still
    // being compared counts as equal, so cyclic structures terminate.
    bool deepEquals(const Value& other) const;

private:
    friend class ValueBuilder;
    struct Null { };
    std::variant<std::monostate, Null, bool, double, std::string, std::shared_ptr<Array>, std::shared_ptr<Object>,
        std::shared_ptr<ByteArray>, std::shared_ptr<Date>, std::shared_ptr<ScriptObject>>
        _v;
};

#if !defined(__SANITIZE_ADDRESS__)
// A reply's tree calls it for each of its values.
inline Value::~Value() = default;
#endif

// Storage for an object's members and an array's items. While a reader builds a reply on this
// thread (see ValueBuilder::MembersFromArena) it comes from the reader's blocks, which are freed
// whole, and otherwise from the general heap; each piece is marked with where it came from, so
// that it goes back there whatever thread lets it go and however its container has grown or
// moved since.
void* takeMemberStorage(std::size_t bytes);
void giveBackMemberStorage(void* storage) noexcept;

template<typename T> class MemberAllocator {
public:
    using value_type = T;

    MemberAllocator() = default;
    template<typename U> MemberAllocator(const MemberAllocator<U>&) noexcept { }

    T* allocate(std::size_t n) { return static_cast<T*>(takeMemberStorage(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) noexcept { giveBackMemberStorage(p); }

    template<typename U> bool operator==(const MemberAllocator<U>&) const { return true; }
};

// An object member's name. Names of up to fifteen bytes, nearly every name a reply holds, stay in
// place: a member takes 56 bytes where a std::string name made it 72, and a reply's tree is mostly
// members. A longer name takes its bytes as the object takes its members (see MemberAllocator).
class Name {
public:
    Name() { setShort(0); }
    explicit Name(std::string_view s) { assign(s); }
    explicit Name(const std::string& s)
        : Name(std::string_view(s))
    {
    }
    explicit Name(const char* s)
        : Name(std::string_view(s))
    {
    }
    // The bytes past a short name are kept but never read as the name.
    explicit Name(PaddedText padded)
    {
        if (padded.text.size() <= kLast) {
            std::memcpy(_bytes, padded.text.data(), sizeof _bytes);
            setShort(padded.text.size());
        } else {
            assign(padded.text);
        }
    }
    Name(const Name& other) { assign(other.view()); }
    Name(Name&& other) noexcept
    {
        std::memcpy(_bytes, other._bytes, sizeof _bytes);
        other.setShort(0);
    }
    Name& operator=(const Name& other)
    {
        if (this != &other) {
            Name copy(other);
            swap(copy);
        }
        return *this;
    }
    Name& operator=(Name&& other) noexcept
    {
        if (this != &other) {
            release();
            std::memcpy(_bytes, other._bytes, sizeof _bytes);
            other.setShort(0);
        }
        return *this;
    }
    ~Name() { release(); }

    std::string_view view() const
    {
        if (isShort())
            return {_bytes, static_cast<std::size_t>(_bytes[kLast])};
        const char* p;
        std::uint64_t n;
        std::memcpy(&p, _bytes, sizeof p);
        std::memcpy(&n, _bytes + sizeof p, sizeof n);
        return {p, static_cast<std::size_t>(n & kLongSizeMask)};
    }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    std::size_t size() const { return view().size(); }
    bool empty() const { return size() == 0; }
    const char* data() const { return view().data(); }

    void swap(Name& other) noexcept
    {
        char held[sizeof _bytes];
        std::memcpy(held, _bytes, sizeof _bytes);
        std::memcpy(_bytes, other._bytes, sizeof _bytes);
        std::memcpy(other._bytes, held, sizeof _bytes);
    }

    // A key of up to fifteen bytes laid out as a short name holds its own, with a mask of the
    // bytes that tell: compared with a name in two words, for lookups that scan many names.
    // (The bytes past a short name's end may be anything; its length byte tells it apart from a
    // name of another length, and a long one's mark from any short key.)
    struct Packed {
        std::uint64_t words[2];
        std::uint64_t masks[2];
    };
    static Packed pack(std::string_view shortKey)
    {
        Packed p {};
        char bytes[16] {};
        std::memcpy(bytes, shortKey.data(), shortKey.size());
        bytes[kLast] = static_cast<char>(shortKey.size());
        std::memcpy(p.words, bytes, sizeof bytes);
        char masks[16] {};
        std::memset(masks, 0xFF, shortKey.size());
        masks[kLast] = static_cast<char>(0xFF);
        std::memcpy(p.masks, masks, sizeof masks);
        return p;
    }
    bool matches(const Packed& key) const
    {
        std::uint64_t words[2];
        std::memcpy(words, _bytes, sizeof words);
        return ((words[0] ^ key.words[0]) & key.masks[0]) == 0 && ((words[1] ^ key.words[1]) & key.masks[1]) == 0;
    }

    friend bool operator==(const Name& a, const Name& b) { return a == b.view(); }
    // The first letters compared before a call compares the rest: lookups scan an object's
    // names, and most of those as long as the key differ from it there.
    friend bool operator==(const Name& a, std::string_view b)
    {
        std::string_view held = a.view();
        return held.size() == b.size()
            && (b.empty() || (held.front() == b.front() && std::memcmp(held.data(), b.data(), b.size()) == 0));
    }
    friend auto operator<=>(const Name& a, const Name& b) { return a.view() <=> b.view(); }
    friend auto operator<=>(const Name& a, std::string_view b) { return a.view() <=> b; }
    friend std::ostream& operator<<(std::ostream& out, const Name& name);

    static constexpr std::size_t kLast = 15;

private:
    static_assert(std::endian::native == std::endian::little, "a long name's size shares its last byte with the mark");
    static constexpr char kLongMark = static_cast<char>(0xFF);
    static constexpr std::uint64_t kLongSizeMask = (std::uint64_t {1} << 56) - 1;
    // Short: the bytes, then the length in the last byte. Long: a pointer to the bytes, then the
    // size in the next seven bytes and the mark in the last.
    char _bytes[16];

    bool isShort() const { return _bytes[kLast] != kLongMark; }
    void setShort(std::size_t n) { _bytes[kLast] = static_cast<char>(n); }
    void assign(std::string_view s)
    {
        if (s.size() <= kLast) {
            std::memcpy(_bytes, s.data(), s.size());
            setShort(s.size());
            return;
        }
        if (s.size() > kLongSizeMask)
            throw std::length_error("a member name longer than any text can be");
        char* p = static_cast<char*>(takeMemberStorage(s.size()));
        std::memcpy(p, s.data(), s.size());
        std::uint64_t n = s.size();
        std::memcpy(_bytes, &p, sizeof p);
        std::memcpy(_bytes + sizeof p, &n, sizeof n);
        _bytes[kLast] = kLongMark;
    }
    void release()
    {
        if (!isShort()) {
            char* p;
            std::memcpy(&p, _bytes, sizeof p);
            giveBackMemberStorage(p);
        }
    }
};

// A dynamic object: members in insertion order.
class Object {
public:
    using Entry = std::pair<Name, Value>;
    using Entries = std::vector<Entry, MemberAllocator<Entry>>;

    static std::shared_ptr<Object> create() { return std::make_shared<Object>(); }

    Value get(std::string_view key) const; // undefined when absent
    bool has(std::string_view key) const;
    // A new key goes last; an existing key keeps its place.
    void set(std::string_view key, Value v);
    bool remove(std::string_view key);
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    std::vector<std::string> keys() const;
    const Entries& entries() const { return _entries; }
    void clear();

    // The member's value in place, or null when absent: no copy of the value.
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    // As set, for readers that hold their keys as strings.
    void put(std::string key, Value v);
    void reserve(std::size_t n) { _entries.reserve(n); }
    // Appends a member the caller knows to be new (the JSON reader checks a whole object's
    // names at once), skipping the lookup that put and set make.
    void append(std::string_view key, Value v)
    {
        _entries.emplace_back(Name(key), std::move(v));
        indexAppended();
    }

private:
    friend class ValueBuilder;
    Entries _entries;
    // Open-addressed hash of positions in _entries (slot value = position + 1, 0 = free), kept
    // only while the object has more than a few members; small objects scan. Keys live only in
    // _entries, so a large object does not hold each key twice. Only changes touch it, so const
    // lookups stay plain reads.
    std::vector<std::uint32_t> _index;
    std::size_t findPosition(std::string_view key) const; // npos when absent
    void indexInsert(std::size_t position);
    void indexAppended();
    void indexRemove(std::size_t position);
    void reindex();
    // Builds the index for members appended without it, when there are enough of them to need one.
    void indexAll();
};

// A dense array, with the optional named members an array may carry (AMF 3 writes them as
// its associative part).
class Array {
public:
    using Items = std::vector<Value, MemberAllocator<Value>>;

    static std::shared_ptr<Array> create() { return std::make_shared<Array>(); }
    static std::shared_ptr<Array> create(std::initializer_list<Value> items);
    static std::shared_ptr<Array> create(std::vector<Value> items);
    static std::shared_ptr<Array> create(const Items& items);

    std::size_t length() const { return items.size(); }
    Value at(std::size_t index) const; // undefined past the end
    // Setting past the end fills the gap with undefined. A gap of more than 2^20 slots throws
    // rt::RangeError: a dense array would otherwise allocate every slot of a stray huge index.
    void set(std::size_t index, Value v);
    void push(Value v) { items.push_back(std::move(v)); }
    // Named (non-index) members; created on first use.
    Object& named();
    const Object* namedOrNull() const { return _named.get(); }
    // "a,b,c" as Array.join does; undefined and null give "".
    std::string join(std::string_view separator = ",") const;

    // The items as the arguments of a call take them.
    std::vector<Value> toVector() const { return {items.begin(), items.end()}; }

    Items items;

    // A typed vector of the original (Vector.<int>, Vector.<String>, ...) is an Array with this
    // tag, so that it keeps its kind through AMF 3 and reflection. None is a plain Array.
    enum class VectorKind : std::uint8_t { None, Int, Uint, Double, Object };
    VectorKind vectorKind {VectorKind::None};
    // Element type of an Object vector as the original names it: "String", "pkg::Class", "*".
    std::string vectorType;
    bool fixed {false};

private:
    std::shared_ptr<Object> _named;
};

// A date: milliseconds since 1970-01-01 UTC, NaN when invalid.
class Date {
public:
    explicit Date(double ms)
        : time(ms)
    {
    }
    static std::shared_ptr<Date> create(double ms) { return std::make_shared<Date>(ms); }
    // The original's Date.toString in local time: "Mon Dec 21 21:45:04 GMT+0000 2026";
    // "Invalid Date" when the time is NaN or out of the representable range.
    std::string toString() const;
    double time;
};

} // namespace rt
