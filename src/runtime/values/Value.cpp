/*
 * Implements a dynamically typed script value and the containers behind it. Primitives live inside
 * the Value's variant, while arrays, objects, dates, byte arrays and script objects are held by
 * shared pointer, so a write through one Value is seen by others that share the container. Reads
 * and writes by key branch on the type and end in Object's ordered member list, Array's dense
 * items or a ScriptObject. Object adds a hash index beside its list once it outgrows a scan, and
 * each change to the list must be matched in that index. Two thread-local variables carry state
 * between calls: the arrays being joined and the arena for member storage.
 */
#include "runtime/values/Value.h"

#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"
#include "runtime/values/Number.h"
#include "runtime/values/ScriptObject.h"
#include "runtime/values/SlabArena.h"
#include "runtime/values/Text.h"
#include "runtime/values/ValueBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <ctime>
#include <functional>
#include <new>
#include <optional>
#include <ostream>

namespace rt {

namespace {

// An array index as the original reads a key: canonical decimal below 2^32 - 1 ("01" is a name).
std::optional<std::size_t> arrayIndex(std::string_view key)
{
    // The limit of 10 digits also keeps the sum below far from overflowing 64 bits.
    if (key.empty() || key.size() > 10 || (key.size() > 1 && key[0] == '0'))
        return std::nullopt;
    std::uint64_t n = 0;
    for (char c : key) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // "4294967294" is the last index; "4294967295" is treated as a name.
    if (n >= 4294967295ULL)
        return std::nullopt;
    return static_cast<std::size_t>(n);
}

// Arrays here are dense: a write far past the end would allocate every slot of the gap. A gap
// larger than this is refused with a RangeError instead of letting one bad index exhaust memory.
constexpr std::size_t kMaxArrayGap = std::size_t {1} << 20;

std::string_view typeName(Value::Type t)
{
    switch (t) {
    case Value::Type::Undefined:
        return "undefined";
    case Value::Type::Null:
        return "null";
    case Value::Type::Boolean:
        return "Boolean";
    case Value::Type::Number:
        return "Number";
    case Value::Type::String:
        return "String";
    case Value::Type::Array:
        return "Array";
    case Value::Type::Object:
        return "Object";
    case Value::Type::ByteArray:
        return "ByteArray";
    case Value::Type::Date:
        return "Date";
    case Value::Type::Reference:
        return "ScriptObject";
    }
    return "?";
}

// Being noreturn, it lets the as... accessors end on this call without a return value. A string
// read as a number reports "cannot convert String to Number" with code 1034.
[[noreturn]] void coercionFailed(Value::Type from, std::string_view to)
{
    throw TypeError(
        "Type Coercion failed: cannot convert " + std::string(typeName(from)) + " to " + std::string(to) + ".", 1034);
}

// ToPrimitive with no hint, as loose equality applies it: every reference type here converts
// through its text (a Date's default hint is String too).
Value toPrimitive(const Value& v)
{
    // The result is never a reference type, which is what ends the recursion in looseEquals.
    return v.isReferenceType() ? Value(v.toString()) : v;
}

// Arrays currently being joined on this thread, so that a cycle gives "" instead of recursing
// without end (the cyclic element is skipped, as ECMAScript engines do).
thread_local std::vector<const Array*> joinsInProgress;

} // namespace

// ---- Value ----

#if defined(__SANITIZE_ADDRESS__)
Value::~Value() = default;
#endif

Value::Value(std::shared_ptr<Array> a)
{
    // An empty pointer becomes Null here and in the four constructors below, so the other methods
    // dereference the stored pointer without checking it.
    if (a)
        _v = std::move(a);
    else
        _v = Null {};
}

Value::Value(std::shared_ptr<Object> o)
{
    if (o)
        _v = std::move(o);
    else
        _v = Null {};
}

Value::Value(std::shared_ptr<ByteArray> b)
{
    if (b)
        _v = std::move(b);
    else
        _v = Null {};
}

Value::Value(std::shared_ptr<Date> d)
{
    if (d)
        _v = std::move(d);
    else
        _v = Null {};
}

Value::Value(std::shared_ptr<ScriptObject> r)
{
    if (r)
        _v = std::move(r);
    else
        _v = Null {};
}

Value Value::newObject()
{
    return Value(Object::create());
}

Value Value::newArray()
{
    return Value(Array::create());
}

Value Value::object(std::initializer_list<std::pair<std::string, Value>> members)
{
    auto o = Object::create();
    o->reserve(members.size());
    // Elements of an initializer list are const, so keys and values are copied. A repeated key
    // keeps its first position and takes the last value.
    for (const auto& [key, value] : members)
        o->set(key, value);
    return Value(std::move(o));
}

Value Value::array(std::initializer_list<Value> items)
{
    return Value(Array::create(items));
}

Value Value::date(double msSinceEpoch)
{
    return Value(Date::create(msSinceEpoch));
}

bool Value::asBoolean() const
{
    // The as... accessors convert nothing: a value of another type throws, where toBoolean,
    // toNumber and toString would convert it. Those that return a reference point into this Value,
    // so the result must not be used after the Value is reassigned or destroyed.
    if (auto* b = std::get_if<bool>(&_v))
        return *b;
    coercionFailed(type(), "Boolean");
}

double Value::asNumber() const
{
    if (auto* n = std::get_if<double>(&_v))
        return *n;
    coercionFailed(type(), "Number");
}

const std::string& Value::asString() const
{
    if (auto* s = std::get_if<std::string>(&_v))
        return *s;
    coercionFailed(type(), "String");
}

const std::shared_ptr<Array>& Value::asArray() const
{
    if (auto* a = std::get_if<std::shared_ptr<Array>>(&_v))
        return *a;
    coercionFailed(type(), "Array");
}

const std::shared_ptr<Object>& Value::asObject() const
{
    if (auto* o = std::get_if<std::shared_ptr<Object>>(&_v))
        return *o;
    coercionFailed(type(), "Object");
}

const std::shared_ptr<ByteArray>& Value::asByteArray() const
{
    if (auto* b = std::get_if<std::shared_ptr<ByteArray>>(&_v))
        return *b;
    coercionFailed(type(), "ByteArray");
}

const std::shared_ptr<Date>& Value::asDate() const
{
    if (auto* d = std::get_if<std::shared_ptr<Date>>(&_v))
        return *d;
    coercionFailed(type(), "Date");
}

const std::shared_ptr<ScriptObject>& Value::asReference() const
{
    if (auto* r = std::get_if<std::shared_ptr<ScriptObject>>(&_v))
        return *r;
    coercionFailed(type(), "ScriptObject");
}

const void* Value::identity() const
{
    // The address of the shared container, equal for two Values exactly when they share it;
    // primitives, null and undefined have none.
    switch (type()) {
    case Type::Array:
        return std::get<std::shared_ptr<Array>>(_v).get();
    case Type::Object:
        return std::get<std::shared_ptr<Object>>(_v).get();
    case Type::ByteArray:
        return std::get<std::shared_ptr<ByteArray>>(_v).get();
    case Type::Date:
        return std::get<std::shared_ptr<Date>>(_v).get();
    case Type::Reference:
        return std::get<std::shared_ptr<ScriptObject>>(_v).get();
    default:
        return nullptr;
    }
}

const std::shared_ptr<ScriptObject>* Value::referenceOrNull() const
{
    // The accessor that does not throw: the result points at the shared pointer inside this Value
    // and does not add an owner.
    return std::get_if<std::shared_ptr<ScriptObject>>(&_v);
}

Value Value::get(std::string_view key) const
{
    // A missing member gives a default Value, and so does reading from null, undefined, a number,
    // a boolean, a ByteArray or a Date. Only set raises an error for those.
    switch (type()) {
    case Type::Object: {
        const Value* v = std::get<std::shared_ptr<Object>>(_v)->find(key);
        return v ? *v : Value();
    }
    case Type::Array: {
        const Array& a = *std::get<std::shared_ptr<Array>>(_v);
        // Index first, then "length", then named members; set keeps the same order, so a name that
        // looks like an index never reaches the named object.
        if (auto index = arrayIndex(key))
            return a.at(*index);
        if (key == "length")
            return Value(a.length());
        const Object* named = a.namedOrNull();
        return named ? named->get(key) : Value();
    }
    case Type::String:
        if (key == "length")
            return Value(utf16Length(std::get<std::string>(_v)));
        return Value();
    case Type::Reference:
        return std::get<std::shared_ptr<ScriptObject>>(_v)->getMember(key);
    default:
        return Value();
    }
}

Value Value::at(std::size_t index) const
{
    if (auto* a = std::get_if<std::shared_ptr<Array>>(&_v))
        return (*a)->at(index);
    // Objects and script objects have no slots, so the index becomes a name: at(3) reads member
    // "3".
    if (isObject() || isReference())
        return get(std::to_string(index));
    return Value();
}

void Value::set(std::string_view key, Value v) const
{
    // The method can be const because the write goes to the shared container, not to this Value.
    switch (type()) {
    case Type::Object:
        std::get<std::shared_ptr<Object>>(_v)->set(key, std::move(v));
        return;
    case Type::Array: {
        Array& a = *std::get<std::shared_ptr<Array>>(_v);
        if (auto index = arrayIndex(key)) {
            a.set(*index, std::move(v));
        } else if (key == "length") {
            double n = v.toNumber();
            // Written as a negation so that NaN, which fails every comparison, is refused along
            // with negatives, fractions such as 1.5 and values from 2^32 up.
            if (!(n >= 0 && n < 4294967296.0 && n == std::trunc(n)))
                throw RangeError("Array index is not a positive integer (" + numberToString(n) + ").", 1005);
            auto length = static_cast<std::size_t>(n);
            // With 3 items the largest accepted length is 3 + 1048576 = 1048579. Shrinking has no
            // such limit and drops the items past the new end.
            if (length > a.items.size() + kMaxArrayGap)
                throw RangeError("Array length " + numberToString(n) + " is too large.", 1005);
            a.items.resize(length);
        } else {
            a.named().set(key, std::move(v));
        }
        return;
    }
    case Type::Reference:
        std::get<std::shared_ptr<ScriptObject>>(_v)->setMember(key, std::move(v));
        return;
    case Type::ByteArray:
    case Type::Date:
        throw ReferenceError(
            "Cannot create property " + std::string(key) + " on " + std::string(typeName(type())) + ".", 1056);
    case Type::Undefined:
    case Type::Null:
        throw TypeError("Cannot access a property or method of a null object reference.", 1009);
    default:
        throw TypeError(
            "Cannot create property " + std::string(key) + " on " + std::string(typeName(type())) + ".", 1056);
    }
}

bool Value::hasOwn(std::string_view key) const
{
    switch (type()) {
    case Type::Object:
        return std::get<std::shared_ptr<Object>>(_v)->has(key);
    case Type::Array: {
        const Array& a = *std::get<std::shared_ptr<Array>>(_v);
        // Arrays are dense, so a slot created only to fill a gap counts as present.
        if (auto index = arrayIndex(key))
            return *index < a.length();
        const Object* named = a.namedOrNull();
        return named && named->has(key);
    }
    case Type::Reference:
        return std::get<std::shared_ptr<ScriptObject>>(_v)->hasMember(key);
    default:
        return false;
    }
}

bool Value::toBoolean() const
{
    switch (type()) {
    case Type::Undefined:
    case Type::Null:
        return false;
    case Type::Boolean:
        return std::get<bool>(_v);
    case Type::Number: {
        double n = std::get<double>(_v);
        // Zero of either sign and NaN are false. Among strings only the empty one is false, so "0"
        // and "false" are true.
        return n != 0 && !std::isnan(n);
    }
    case Type::String:
        return !std::get<std::string>(_v).empty();
    default:
        return true;
    }
}

double Value::toNumber() const
{
    switch (type()) {
    case Type::Undefined:
        return std::numeric_limits<double>::quiet_NaN();
    case Type::Null:
        return 0;
    case Type::Boolean:
        return std::get<bool>(_v) ? 1 : 0;
    case Type::Number:
        return std::get<double>(_v);
    case Type::String:
        return stringToNumber(std::get<std::string>(_v));
    case Type::Date:
        // A Date gives its milliseconds directly; the remaining reference types go through their
        // text, so an array holding just the string "7" converts as "7" does.
        return std::get<std::shared_ptr<Date>>(_v)->time;
    default:
        return stringToNumber(toString());
    }
}

std::string Value::toString() const
{
    switch (type()) {
    case Type::Undefined:
        return "undefined";
    case Type::Null:
        return "null";
    case Type::Boolean:
        return std::get<bool>(_v) ? "true" : "false";
    case Type::Number:
        return numberToString(std::get<double>(_v));
    case Type::String:
        return std::get<std::string>(_v);
    case Type::Array:
        return std::get<std::shared_ptr<Array>>(_v)->join(",");
    case Type::Object:
        return "[object Object]";
    case Type::ByteArray:
        return std::get<std::shared_ptr<ByteArray>>(_v)->toString();
    case Type::Date:
        return std::get<std::shared_ptr<Date>>(_v)->toString();
    case Type::Reference:
        return std::get<std::shared_ptr<ScriptObject>>(_v)->toString();
    }
    return {};
}

std::int32_t Value::toInt32() const
{
    // The rt:: prefix is needed: inside the class the plain name finds this member, which takes no
    // argument.
    return rt::toInt32(toNumber());
}

std::uint32_t Value::toUint32() const
{
    return rt::toUint32(toNumber());
}

std::string_view Value::typeOf() const
{
    switch (type()) {
    case Type::Undefined:
        return "undefined";
    case Type::Boolean:
        return "boolean";
    case Type::Number:
        return "number";
    case Type::String:
        return "string";
    // Null reports "object" like the reference types; only undefined has a name of its own among
    // the two empty values.
    default:
        return "object";
    }
}

bool Value::strictEquals(const Value& other) const
{
    // Once the alternatives match, the std::get calls on both sides cannot throw. Numbers follow
    // IEEE comparison, so NaN differs from itself and 0 equals -0; containers are equal only if
    // they are the same one.
    if (_v.index() != other._v.index())
        return false;
    switch (type()) {
    case Type::Undefined:
    case Type::Null:
        return true;
    case Type::Boolean:
        return std::get<bool>(_v) == std::get<bool>(other._v);
    case Type::Number:
        return std::get<double>(_v) == std::get<double>(other._v);
    case Type::String:
        return std::get<std::string>(_v) == std::get<std::string>(other._v);
    case Type::Array:
        return std::get<std::shared_ptr<Array>>(_v) == std::get<std::shared_ptr<Array>>(other._v);
    case Type::Object:
        return std::get<std::shared_ptr<Object>>(_v) == std::get<std::shared_ptr<Object>>(other._v);
    case Type::ByteArray:
        return std::get<std::shared_ptr<ByteArray>>(_v) == std::get<std::shared_ptr<ByteArray>>(other._v);
    case Type::Date:
        return std::get<std::shared_ptr<Date>>(_v) == std::get<std::shared_ptr<Date>>(other._v);
    case Type::Reference:
        return std::get<std::shared_ptr<ScriptObject>>(_v) == std::get<std::shared_ptr<ScriptObject>>(other._v);
    }
    return false;
}

bool Value::looseEquals(const Value& other) const
{
    if (type() == other.type())
        return strictEquals(other);
    // Null and undefined equal each other and nothing else. Settling this first keeps null from
    // being compared as the number 0.
    if (isNullish() || other.isNullish())
        return isNullish() && other.isNullish();
    // A boolean becomes a number before anything else is tried: true against "1" becomes 1 against
    // "1", then 1 against 1. Each such step removes a boolean, so the recursion ends.
    if (isBoolean())
        return Value(toNumber()).looseEquals(other);
    if (other.isBoolean())
        return looseEquals(Value(other.toNumber()));
    if (isNumber() && other.isString())
        return std::get<double>(_v) == other.toNumber();
    if (isString() && other.isNumber())
        return toNumber() == std::get<double>(other._v);
    // An object against a primitive compares through the object's primitive; two objects of
    // different kinds are never equal.
    if (isReferenceType() != other.isReferenceType())
        return toPrimitive(*this).looseEquals(toPrimitive(other));
    return false;
}

namespace {

using VisitedPairs = std::vector<std::pair<const void*, const void*>>;

// Declared ahead because it and objectsDeepEqual call each other for nested containers.
bool deepEqualsImpl(const Value& a, const Value& b, VisitedPairs& visiting);

bool objectsDeepEqual(const Object& a, const Object& b, VisitedPairs& visiting)
{
    if (a.size() != b.size())
        return false;
    // Entries are compared by position, so two objects with the same members added in a different
    // order are not equal.
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto& [ka, va] = a.entries()[i];
        const auto& [kb, vb] = b.entries()[i];
        if (ka != kb || !deepEqualsImpl(va, vb, visiting))
            return false;
    }
    return true;
}

// Runs compare for a pair of containers unless that pair is already being compared further up:
// meeting it again means the structures loop back the same way, which counts as equal here.
template<typename Compare> bool visitPair(const void* a, const void* b, VisitedPairs& visiting, Compare compare)
{
    if (a == b)
        return true;
    std::pair<const void*, const void*> key {a, b};
    if (std::find(visiting.begin(), visiting.end(), key) != visiting.end())
        return true;
    // The list holds only the pairs on the current path. Without the pop, a pair already found
    // unequal would count as equal when met again elsewhere.
    visiting.push_back(key);
    bool equal = compare();
    visiting.pop_back();
    return equal;
}

bool deepEqualsImpl(const Value& a, const Value& b, VisitedPairs& visiting)
{
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Value::Type::Number: {
        double x = a.asNumber();
        double y = b.asNumber();
        // Unlike strictEquals, two NaN values match here, so a structure holding NaN can equal its
        // copy.
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    case Value::Type::Date: {
        double x = a.asDate()->time;
        double y = b.asDate()->time;
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    case Value::Type::Object: {
        const Object& x = *a.asObject();
        const Object& y = *b.asObject();
        return visitPair(&x, &y, visiting, [&] { return objectsDeepEqual(x, y, visiting); });
    }
    case Value::Type::Array: {
        const Array& x = *a.asArray();
        const Array& y = *b.asArray();
        return visitPair(&x, &y, visiting, [&] {
            if (x.length() != y.length())
                return false;
            for (std::size_t i = 0; i < x.length(); ++i) {
                if (!deepEqualsImpl(x.items[i], y.items[i], visiting))
                    return false;
            }
            // An array without named members stands for one with an empty set, so it equals an
            // array whose named object exists but is empty.
            static const Object kNone;
            const Object* nx = x.namedOrNull();
            const Object* ny = y.namedOrNull();
            return objectsDeepEqual(nx ? *nx : kNone, ny ? *ny : kNone, visiting);
        });
    }
    case Value::Type::ByteArray:
        return a.asByteArray()->bytes() == b.asByteArray()->bytes();
    default:
        // Primitives by value; class instances by identity.
        return a.strictEquals(b);
    }
}

} // namespace

bool Value::deepEquals(const Value& other) const
{
    VisitedPairs visiting;
    return deepEqualsImpl(*this, other, visiting);
}

// ---- Object ----

namespace {

// Where takeMemberStorage draws from on this thread; null means the heap. MembersFromArena sets it
// for the length of a scope.
thread_local SlabArena* memberArena = nullptr;

// Before each piece of member storage, whether it came from a block; a whole alignment unit, so
// that the members after it stay aligned.
constexpr std::size_t kStorageHeader = alignof(std::max_align_t);
// Larger storage goes to the heap, so that a block's tail wasted when the next piece does not fit
// stays small.
constexpr std::size_t kLargestFromArena = Slab::size / 8;

// Up to this many members an object is scanned: a reply's records mostly hold ten or so, and a
// scan of that many compares lengths before text, while an index costs each such record an
// allocation and a hash of every name as it is built, which a reader of a long list pays for
// thousands of records.
constexpr std::size_t kScanLimit = 16;
// The largest size_t, which no entry position can reach.
constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

std::size_t hashKey(std::string_view key)
{
    return std::hash<std::string_view> {}(key);
}

} // namespace

std::ostream& operator<<(std::ostream& out, const Name& name)
{
    return out << name.view();
}

void* takeMemberStorage(std::size_t bytes)
{
    bool fromArena = memberArena && bytes <= kLargestFromArena;
    // The first byte of the header records the source, and the caller gets the address just past
    // the header. The size limit is tested on the caller's bytes, without the header.
    auto* piece = static_cast<unsigned char*>(
        fromArena ? memberArena->take(bytes + kStorageHeader) : ::operator new(bytes + kStorageHeader));
    *piece = fromArena;
    return piece + kStorageHeader;
}

void giveBackMemberStorage(void* storage) noexcept
{
    // Accepts only a pointer returned by takeMemberStorage, since it steps back to the header. The
    // recorded byte decides, not the current memberArena, because storage may outlive the scope in
    // which it was taken.
    unsigned char* piece = static_cast<unsigned char*>(storage) - kStorageHeader;
    if (*piece)
        Slab::of(piece).release();
    else
        ::operator delete(piece);
}

ValueBuilder::MembersFromArena::MembersFromArena(SlabArena& arena)
    : _previous(memberArena)
{
    // The earlier arena was saved in the initializer, so scopes can nest; they must end in reverse
    // order and on the same thread for the right one to be restored.
    memberArena = &arena;
}

ValueBuilder::MembersFromArena::~MembersFromArena()
{
    memberArena = _previous;
}

std::size_t Object::findPosition(std::string_view key) const
{
    // An empty index means the object is small enough to scan. A key that fits Name::kLast is
    // packed once and matched in that form against each entry, while a longer one is compared as
    // text.
    if (_index.empty()) {
        if (key.size() <= Name::kLast) {
            const Name::Packed packed = Name::pack(key);
            for (std::size_t i = 0; i < _entries.size(); ++i) {
                if (_entries[i].first.matches(packed))
                    return i;
            }
            return kNotFound;
        }
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            if (_entries[i].first == key)
                return i;
        }
        return kNotFound;
    }
    // The index size is a power of two, so the mask replaces a modulo: with 64 slots, a probe that
    // passes slot 63 goes on at 0.
    std::size_t mask = _index.size() - 1;
    for (std::size_t slot = hashKey(key) & mask;; slot = (slot + 1) & mask) {
        std::uint32_t entry = _index[slot];
        // A free slot proves the key absent, because insertion would have used it. That holds only
        // while indexRemove leaves no gap inside a probe run.
        if (entry == 0)
            return kNotFound;
        if (_entries[entry - 1].first == key)
            return entry - 1;
    }
}

void Object::indexInsert(std::size_t position)
{
    std::size_t mask = _index.size() - 1;
    std::size_t slot = hashKey(_entries[position].first) & mask;
    // No check for an equal name is made, so the entry must not be in the index yet.
    while (_index[slot] != 0)
        slot = (slot + 1) & mask;
    // Stored one higher than the position, because 0 marks a free slot: entry 0 is kept as 1.
    _index[slot] = static_cast<std::uint32_t>(position + 1);
}

void Object::reindex()
{
    // At most half full, so probes stay short and always end at a free slot.
    std::size_t capacity = 32;
    // For 17 members, 32 is less than 34, so the index gets 64 slots, which last until the 33rd
    // member.
    while (capacity < _entries.size() * 2)
        capacity *= 2;
    _index.assign(capacity, 0);
    for (std::size_t i = 0; i < _entries.size(); ++i)
        indexInsert(i);
}

void Object::indexAll()
{
    // Fits the index to whatever _entries holds now. At 16 members or fewer it must be empty, not
    // stale, since findPosition trusts any index that has slots.
    if (_entries.size() > kScanLimit)
        reindex();
    else
        _index.clear();
}

void Object::indexAppended()
{
    if (_entries.size() <= kScanLimit)
        return;
    // Expects the new entry to be last in _entries already. The 17th member finds no index and
    // builds it for all 17; later ones add a single slot until the half-full limit is passed.
    if (_index.empty() || _entries.size() * 2 > _index.size())
        reindex();
    else
        indexInsert(_entries.size() - 1);
}

// Called before the entry at position leaves _entries.
void Object::indexRemove(std::size_t position)
{
    if (_index.empty())
        return;
    // The entry is still counted, hence the minus one: going from 17 members to 16 drops the index
    // and returns to scanning.
    if (_entries.size() - 1 <= kScanLimit) {
        _index.clear();
        return;
    }
    std::size_t mask = _index.size() - 1;
    std::size_t hole = hashKey(_entries[position].first) & mask;
    // Looks for the slot by stored position, so no names need comparing; the entry is known to be
    // indexed, so the loop ends.
    while (_index[hole] != position + 1)
        hole = (hole + 1) & mask;
    // Backward-shift deletion: pull later members of the probe run into the hole when their home
    // slot allows it, so that no lookup stops early at the freed slot.
    for (std::size_t next = (hole + 1) & mask; _index[next] != 0; next = (next + 1) & mask) {
        std::size_t home = hashKey(_entries[_index[next] - 1].first) & mask;
        // With the hole at 5 and next at 7, a member whose home is 6 or 7 stays, as its probe
        // never crosses the hole, while one with home 5 moves. The second form covers a run that
        // wraps: hole 62, next 1, where homes 63, 0 and 1 stay.
        bool homeBetween = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (!homeBetween) {
            _index[hole] = _index[next];
            hole = next;
        }
    }
    _index[hole] = 0;
    // Members after the removed one move up by one.
    for (auto& slot : _index) {
        // After removing position 4, stored as 5, a slot holding 6 becomes 5. Free slots hold 0
        // and are never touched.
        if (slot > position + 1)
            --slot;
    }
}

const Value* Object::find(std::string_view key) const
{
    std::size_t position = findPosition(key);
    // The pointer leads into _entries, so it must not be kept across a call that adds or removes
    // members.
    return position == kNotFound ? nullptr : &_entries[position].second;
}

Value* Object::find(std::string_view key)
{
    std::size_t position = findPosition(key);
    return position == kNotFound ? nullptr : &_entries[position].second;
}

Value Object::get(std::string_view key) const
{
    const Value* v = find(key);
    // Returns a copy, and a missing member looks the same as one holding a default Value; has
    // tells them apart.
    return v ? *v : Value();
}

bool Object::has(std::string_view key) const
{
    return findPosition(key) != kNotFound;
}

void Object::put(std::string key, Value v)
{
    set(key, std::move(v));
}

void Object::set(std::string_view key, Value v)
{
    std::size_t position = findPosition(key);
    if (position != kNotFound) {
        // Overwriting keeps the member's place in the order, and the index needs no change because
        // the name and position stay the same.
        _entries[position].second = std::move(v);
        return;
    }
    _entries.emplace_back(Name(key), std::move(v));
    indexAppended();
}

bool Object::remove(std::string_view key)
{
    std::size_t position = findPosition(key);
    if (position == kNotFound)
        return false;
    // Must come before the erase, because it reads the leaving entry's name and relies on the old
    // positions.
    indexRemove(position);
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(position));
    return true;
}

std::vector<std::string> Object::keys() const
{
    std::vector<std::string> out;
    out.reserve(_entries.size());
    for (const auto& entry : _entries)
        out.push_back(entry.first.str());
    return out;
}

void Object::clear()
{
    _entries.clear();
    // Both go together: slots left behind would refer to entries that no longer exist.
    _index.clear();
}

// ---- Array ----

std::shared_ptr<Array> Array::create(std::initializer_list<Value> items)
{
    auto a = std::make_shared<Array>();
    a->items.assign(items);
    return a;
}

std::shared_ptr<Array> Array::create(std::vector<Value> items)
{
    auto a = std::make_shared<Array>();
    // The vector was taken by value, so its elements can be moved out one by one.
    a->items.assign(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    return a;
}

std::shared_ptr<Array> Array::create(const Items& items)
{
    auto a = std::make_shared<Array>();
    // Copies the items only; named members of an array they came from are not carried over.
    a->items = items;
    return a;
}

Value Array::at(std::size_t index) const
{
    return index < items.size() ? items[index] : Value();
}

void Array::set(std::size_t index, Value v)
{
    // Handled first so that the subtraction below cannot wrap around.
    if (index < items.size()) {
        items[index] = std::move(v);
        return;
    }
    if (index - items.size() > kMaxArrayGap)
        throw RangeError("Array index " + std::to_string(index) + " is too far past the end (length "
                + std::to_string(items.size()) + ").",
            1005);
    // Fills the gap with default Values, then appends: writing index 5 into 2 items adds three
    // fillers and gives length 6.
    items.resize(index);
    items.push_back(std::move(v));
}

Object& Array::named()
{
    // Created on the first named write, so that plain arrays carry no extra object; readers use
    // namedOrNull, which does not create it.
    if (!_named)
        _named = Object::create();
    return *_named;
}

std::string Array::join(std::string_view separator) const
{
    // For an array holding "x", itself and "y", the inner join returns "" and the result is
    // "x,,y".
    if (std::find(joinsInProgress.begin(), joinsInProgress.end(), this) != joinsInProgress.end())
        return {};
    joinsInProgress.push_back(this);
    // A destructor does the pop so that the entry also leaves the list when an item's toString
    // throws; otherwise later joins of this array would give "".
    struct Pop {
        ~Pop() { joinsInProgress.pop_back(); }
    } pop;
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += separator;
        // Null and undefined items add nothing between the separators, unlike their own toString,
        // which gives "null" and "undefined".
        const Value& item = items[i];
        if (item.isString())
            out += item.asString();
        else if (!item.isNullish())
            out += item.toString();
    }
    return out;
}

// ---- Date ----

std::string Date::toString() const
{
    // The original's valid range is ±8.64e15 ms around 1970.
    if (std::isnan(time) || std::fabs(time) > 8.64e15)
        return "Invalid Date";
    // Rounds down, not toward zero, so that -500 ms falls in second -1, the last one of 1969 in
    // UTC, and not in second 0.
    auto seconds = static_cast<std::time_t>(std::floor(time / 1000));
    std::tm local {};
    if (!localtime_r(&seconds, &local))
        return "Invalid Date";
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[]
        = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    long offsetMinutes = local.tm_gmtoff / 60;
    char sign = offsetMinutes < 0 ? '-' : '+';
    // The sign is taken off first so that hours and minutes divide as positive numbers: -210
    // minutes prints as GMT-0330.
    offsetMinutes = std::labs(offsetMinutes);
    char buf[96];
    // Time 0 in a UTC zone gives "Thu Jan 1 00:00:00 GMT+0000 1970". The day of the month is not
    // padded, and tm_year counts from 1900.
    std::snprintf(buf, sizeof buf, "%s %s %d %02d:%02d:%02d GMT%c%02ld%02ld %lld", kDays[local.tm_wday % 7],
        kMonths[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, sign, offsetMinutes / 60,
        offsetMinutes % 60, static_cast<long long>(local.tm_year) + 1900);
    return buf;
}

} // namespace rt
