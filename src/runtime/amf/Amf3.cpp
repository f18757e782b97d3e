/*
 * Encodes one value into AMF 3 bytes and decodes it back, for the byte array's writeObject and
 * readObject. Writing walks the value recursively into a buffer that reaches the byte array only
 * once the walk has finished; reading walks the bytes the same way and moves the array's position
 * only on success. Both directions number strings, objects and traits by first appearance, so
 * entries must join the tables in the same order on either side, or later references resolve to
 * the wrong thing. The tables live for one call. After a failed read, or when a member was
 * replaced, leftover objects are emptied so that cycles among them are released.
 */
#include "runtime/amf/Amf3.h"

#include "runtime/reflect/Reflection.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace rt::amf3 {

namespace {

// Type byte that starts a value. The enum is unscoped, so its names pass as std::uint8_t to u8()
// and serve as case labels on a raw byte. An enumerator named plain Array, Object or ByteArray
// would hide the class of that name in types such as std::shared_ptr<Array>. The writer emits no
// XmlDoc, Xml or Dictionary, and the reader refuses those three.
enum Marker : std::uint8_t {
    Undefined = 0x00,
    Null = 0x01,
    False = 0x02,
    True = 0x03,
    Integer = 0x04,
    Double = 0x05,
    String = 0x06,
    XmlDoc = 0x07,
    Date = 0x08,
    ArrayMarker = 0x09,
    ObjectMarker = 0x0A,
    Xml = 0x0B,
    ByteArrayMarker = 0x0C,
    VectorInt = 0x0D,
    VectorUint = 0x0E,
    VectorDouble = 0x0F,
    VectorObject = 0x10,
    Dictionary = 0x11,
};

// Largest value a U29 holds, 536870911; also the mask that cuts a negative integer to its low 29
// bits.
constexpr std::uint32_t maxU29 = (1u << 29) - 1;
// Counts and lengths travel shifted left by one bit inside a U29.
constexpr std::size_t maxLength = (1u << 28) - 1;

// Being noreturn lets the branches of Reader::value that end in this call go without a return
// value.
[[noreturn]] void invalid(const std::string& what)
{
    throw Error("Invalid AMF 3 data: " + what + ".");
}
// Reports missing input with its own error type, apart from invalid(). A count that asks for more
// than the bytes left ends here too, through needElements().
[[noreturn]] void endOfFile()
{
    throw EOFError("Error #2030: End of file was encountered.", 2030);
}

// Tells whether n can travel as a signed 29-bit integer, -2^28 to 2^28 - 1. Negative zero is kept
// out because an integer zero has no sign. It goes out as a double, as do fractions, NaN,
// infinities and 268435456.
bool isAmfInteger(double n)
{
    return std::isfinite(n) && std::trunc(n) == n && n >= -268435456.0 && n <= 268435455.0
        && !(n == 0 && std::signbit(n));
}

// The members a typed object carries as its sealed part: what the original serialised of a
// class instance, its public variables and public read-write accessors.
std::vector<const FieldInfo*> sealedMembers(const ClassInfo& cls)
{
    std::vector<const FieldInfo*> out;
    // The order of cls.fields() becomes the wire order. instance() writes the values in the order
    // of the names, and a reference to earlier traits works only because the list depends on the
    // class and not on the instance.
    for (const FieldInfo* f : cls.fields())
        if (f->visibility == Visibility::Public && f->readable() && f->writable() && f->getter && f->setter)
            out.push_back(f);
    return out;
}

// Holds the output and the reference tables of a single encoding. An exception leaves both half
// filled, so a Writer serves one top-level value() call and is then dropped.
class Writer {
public:
    std::vector<std::uint8_t> out;

    // Appends the marker and body of v; arrays, vectors and objects come back here for their
    // members, one level deeper. The root has depth 0, so depth 512 still passes and 513 throws.
    // The limit bounds the call stack, while a cycle ends earlier, at reference().
    void value(const Value& v, int depth)
    {
        if (depth > maxDepth)
            throw RangeError("Cannot write a value nested more than " + std::to_string(maxDepth) + " levels deep.");
        switch (v.type()) {
        case Value::Type::Undefined:
            u8(Undefined);
            return;
        case Value::Type::Null:
            u8(Null);
            return;
        case Value::Type::Boolean:
            u8(v.asBoolean() ? True : False);
            return;
        case Value::Type::Number: {
            const double n = v.asNumber();
            if (isAmfInteger(n)) {
                u8(Integer);
                // The casts give two's complement and the mask keeps 29 bits: -1 becomes
                // 0x1FFFFFFF, written FF FF FF FF.
                u29(static_cast<std::uint32_t>(static_cast<std::int32_t>(n)) & maxU29);
            } else {
                u8(Double);
                f64(n);
            }
            return;
        }
        case Value::Type::String:
            u8(String);
            string(v.asString());
            return;
        case Value::Type::Date: {
            u8(Date);
            const auto& d = v.asDate();
            // Dates, byte arrays, arrays, vectors and objects share one index sequence. The marker
            // goes out before a reference as well, since it leads the reader to the branch that
            // resolves it.
            if (reference(d.get()))
                return;
            // The set low bit marks an inline date; the reader tests only that bit.
            u29(1);
            f64(d->time);
            return;
        }
        case Value::Type::Array:
            array(v.asArray(), depth);
            return;
        case Value::Type::Object: {
            u8(ObjectMarker);
            const auto& o = v.asObject();
            if (reference(o.get()))
                return;
            anonymousTraits();
            dynamicMembers(*o, depth);
            return;
        }
        case Value::Type::ByteArray: {
            u8(ByteArrayMarker);
            const auto& b = v.asByteArray();
            if (reference(b.get()))
                return;
            length(b->length());
            raw(b->bytes().data(), b->length());
            return;
        }
        case Value::Type::Reference:
            instance(v.asReference(), depth);
            return;
        }
    }

private:
    void u8(std::uint8_t b) { out.push_back(b); }
    void raw(const std::uint8_t* p, std::size_t n)
    {
        // An empty source may hand over a null p, which is then not used at all.
        if (n > 0)
            out.insert(out.end(), p, p + n);
    }
    // Writes v in one to four bytes, high bits first. The first three bytes carry seven bits each,
    // with the top bit saying that another byte follows; a fourth carries eight, and 7 + 7 + 7 + 8
    // = 29. So 128 gives 81 00, and 2^21 gives 80 C0 80 00.
    void u29(std::uint32_t v)
    {
        v &= maxU29;
        if (v < 0x80) {
            u8(static_cast<std::uint8_t>(v));
        } else if (v < 0x4000) {
            u8(static_cast<std::uint8_t>(((v >> 7) & 0x7F) | 0x80));
            u8(static_cast<std::uint8_t>(v & 0x7F));
        } else if (v < 0x200000) {
            u8(static_cast<std::uint8_t>(((v >> 14) & 0x7F) | 0x80));
            u8(static_cast<std::uint8_t>(((v >> 7) & 0x7F) | 0x80));
            u8(static_cast<std::uint8_t>(v & 0x7F));
        } else {
            // The shifts are 22, 15 and 8, not multiples of seven, because the last byte holds
            // eight bits.
            u8(static_cast<std::uint8_t>(((v >> 22) & 0x7F) | 0x80));
            u8(static_cast<std::uint8_t>(((v >> 15) & 0x7F) | 0x80));
            u8(static_cast<std::uint8_t>(((v >> 8) & 0x7F) | 0x80));
            u8(static_cast<std::uint8_t>(v & 0xFF));
        }
    }
    // Big-endian on every machine, as the shifts work on the value and not on its bytes in memory.
    void u32(std::uint32_t v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            u8(static_cast<std::uint8_t>((v >> shift) & 0xFF));
    }
    // Sends the bit pattern with the most significant byte first, so infinities and the sign of -0
    // survive. 1.5 is 3F F8 followed by six zero bytes.
    void f64(double d)
    {
        const auto bits = std::bit_cast<std::uint64_t>(d);
        for (int shift = 56; shift >= 0; shift -= 8)
            u8(static_cast<std::uint8_t>((bits >> shift) & 0xFF));
    }
    // Writes an inline count: n shifted left with the low bit set, so 3 becomes 7. A clear low bit
    // would make it a reference. The range check has to precede the cast, which would cut a larger
    // n to 32 bits.
    void length(std::size_t n)
    {
        if (n > maxLength)
            throw RangeError("Cannot write more than " + std::to_string(maxLength) + " elements or bytes in AMF 3.");
        u29(static_cast<std::uint32_t>(n << 1) | 1);
    }
    // UTF-8-vr: the empty string is always written inline and never enters the table.
    void string(std::string_view s)
    {
        if (s.empty()) {
            // Length 0 with the inline bit set. The reader leaves the empty string out of its
            // table as well; entering it on one side alone would shift the indexes of later
            // strings.
            u8(0x01);
            return;
        }
        const auto it = _strings.find(std::string(s));
        if (it != _strings.end()) {
            u29(it->second << 1);
            return;
        }
        // An oversized string throws here before it takes an index. String values, member names,
        // class names and vector type names all draw on this one table.
        length(s.size());
        _strings.emplace(std::string(s), static_cast<std::uint32_t>(_strings.size()));
        raw(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    }
    // Writes a reference and returns true when the object was written before; otherwise
    // gives it the next index.
    bool reference(const void* object)
    {
        // Identity is the address, so equal objects at two addresses are both written in full.
        // Registration comes before the caller writes the body, which lets a member refer back to
        // its own container.
        const auto it = _objects.find(object);
        if (it != _objects.end()) {
            u29(it->second << 1);
            return true;
        }
        // size() is taken before the insertion, so the first object gets index 0.
        _objects.emplace(object, static_cast<std::uint32_t>(_objects.size()));
        return false;
    }
    // Returns true when traits of that class were written before (and writes the reference).
    bool traitsReference(const std::string& className)
    {
        const auto it = _traits.find(className);
        if (it != _traits.end()) {
            // Bit 0 says the object is inline, the clear bit 1 says its traits are a reference,
            // and the index starts at bit 2: index 1 gives 0x05.
            u29((it->second << 2) | 0x01);
            return true;
        }
        _traits.emplace(className, static_cast<std::uint32_t>(_traits.size()));
        return false;
    }
    void anonymousTraits()
    {
        // Anonymous objects and class values share one traits entry, so only the first of them
        // spells it out.
        if (traitsReference(std::string()))
            return;
        u29(0x0B); // inline traits, dynamic, no sealed members
        string("");
    }
    void dynamicMembers(const Object& o, int depth)
    {
        for (const auto& [key, member] : o.entries()) {
            // An empty name would end the member list; the format cannot carry it.
            if (key.empty())
                continue;
            string(key);
            value(member, depth + 1);
        }
        // Closes the list; the reader stops at the first empty name.
        string("");
    }
    void array(const std::shared_ptr<Array>& a, int depth)
    {
        // Vectors have their own markers and layout, so they must leave before ArrayMarker is
        // written and before the array is registered. vector() makes its own call to reference().
        switch (a->vectorKind) {
        case Array::VectorKind::None:
            break;
        case Array::VectorKind::Int:
        case Array::VectorKind::Uint:
        case Array::VectorKind::Double:
        case Array::VectorKind::Object:
            vector(a, depth);
            return;
        }
        u8(ArrayMarker);
        if (reference(a.get()))
            return;
        // The dense count goes ahead of the named members, while the items follow after the empty
        // name that closes them. An array of the item 1 with x = 2 is 09 03, the name x, 04 02,
        // 01, then 04 01.
        length(a->length());
        if (const Object* named = a->namedOrNull()) {
            for (const auto& [key, member] : named->entries()) {
                if (key.empty())
                    continue;
                string(key);
                value(member, depth + 1);
            }
        }
        string("");
        for (const Value& item : a->items)
            value(item, depth + 1);
    }
    // Writes marker, count, fixed flag and elements. Elements of number vectors are converted and
    // sent as bare four- or eight-byte numbers without a marker. Object vectors add a type name
    // and send each element as a full value.
    void vector(const std::shared_ptr<Array>& a, int depth)
    {
        switch (a->vectorKind) {
        case Array::VectorKind::Int:
            u8(VectorInt);
            break;
        case Array::VectorKind::Uint:
            u8(VectorUint);
            break;
        case Array::VectorKind::Double:
            u8(VectorDouble);
            break;
        default:
            u8(VectorObject);
            break;
        }
        if (reference(a.get()))
            return;
        length(a->length());
        u8(a->fixed ? 1 : 0);
        switch (a->vectorKind) {
        case Array::VectorKind::Int:
            for (const Value& item : a->items)
                u32(static_cast<std::uint32_t>(item.toInt32()));
            return;
        case Array::VectorKind::Uint:
            for (const Value& item : a->items)
                u32(item.toUint32());
            return;
        case Array::VectorKind::Double:
            for (const Value& item : a->items)
                f64(item.toNumber());
            return;
        default:
            string(a->vectorType);
            for (const Value& item : a->items)
                value(item, depth + 1);
            return;
        }
    }
    // Writes traits, then the sealed values in the order of their names, then for a dynamic class
    // the remaining members up to an empty name. Getters run while writing, so an exception from
    // one ends the encoding.
    void instance(const std::shared_ptr<ScriptObject>& object, int depth)
    {
        u8(ObjectMarker);
        if (reference(object.get()))
            return;
        // A class used as a value has no alias of its own: only its dynamic members travel.
        if (dynamic_cast<const ClassObject*>(object.get())) {
            anonymousTraits();
            // Dynamic traits promise a member list, so the closing empty name is written even when
            // there are no members. Without it the reader would take the bytes of the next value
            // for a name.
            if (const Object* members = object->dynamicMembers())
                dynamicMembers(*members, depth);
            else
                string("");
            return;
        }
        const ClassInfo& cls = object->classInfo();
        const std::vector<const FieldInfo*> sealed = sealedMembers(cls);
        if (!traitsReference(cls.qualifiedName)) {
            // The sealed count starts at bit 4, 0x08 means dynamic, and 0x03 means an inline
            // object with inline traits. A dynamic class with one sealed member gives 0x10 | 0x08
            // | 0x03 = 0x1B.
            u29(static_cast<std::uint32_t>(sealed.size() << 4) | (cls.isDynamic ? 0x08u : 0u) | 0x03u);
            string(cls.qualifiedName);
            for (const FieldInfo* f : sealed)
                string(f->name);
        }
        for (const FieldInfo* f : sealed)
            value(f->getter(*object), depth + 1);
        if (cls.isDynamic) {
            if (const Object* members = object->dynamicMembers())
                dynamicMembers(*members, depth);
            else
                string("");
        }
    }

    std::unordered_map<std::string, std::uint32_t> _strings;
    std::unordered_map<const void*, std::uint32_t> _objects;
    std::unordered_map<std::string, std::uint32_t> _traits;
};

// Decodes one value from bytes it borrows, starting at pos. _objects keeps a share of each object
// made: it resolves references and also lets discard() find objects that ended up outside the
// result.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size, std::size_t position)
        : pos(position)
        , _data(data)
        , _size(size)
        // Strings may be referenced many times over; each copy is paid for, so that a small
        // input cannot expand into gigabytes of text.
        , _budget(64u * 1024 * 1024 + 16 * size)
    {
    }

    std::size_t pos;

    // Reads a marker and then its body, the mirror of Writer::value. The depth limit is counted
    // the same way, so nesting that the writer accepts can be read back.
    Value value(int depth)
    {
        if (depth > maxDepth)
            invalid("values nested more than " + std::to_string(maxDepth) + " levels deep");
        const std::uint8_t marker = u8();
        switch (marker) {
        case Undefined:
            return Value();
        case Null:
            return Value::null();
        case False:
            return false;
        case True:
            return true;
        case Integer: {
            const std::uint32_t v = u29();
            // Bit 28 is the sign. Taking off 0x20000000 turns 0x1FFFFFFF into -1 and 0x10000000
            // into -268435456.
            return static_cast<double>(
                (v & 0x10000000u) ? static_cast<std::int32_t>(v) - 0x20000000 : static_cast<std::int32_t>(v));
        }
        case Double:
            return f64();
        case String:
            return string();
        case Date: {
            const std::uint32_t h = u29();
            if (!(h & 1))
                return objectReference(h >> 1);
            auto d = rt::Date::create(f64());
            // Registering after the time is read still matches the writer's numbering, because a
            // time holds no objects.
            _objects.emplace_back(d);
            return Value(d);
        }
        case ArrayMarker:
            return array(depth);
        case ObjectMarker:
            return object(depth);
        case ByteArrayMarker: {
            const std::uint32_t h = u29();
            if (!(h & 1))
                return objectReference(h >> 1);
            const std::size_t n = h >> 1;
            // Checked before the vector is built, so a large n neither allocates nor forms a
            // pointer past the data.
            need(n);
            auto b = ByteArray::create(std::vector<std::uint8_t>(_data + pos, _data + pos + n));
            pos += n;
            _objects.emplace_back(b);
            return Value(b);
        }
        case VectorInt:
        case VectorUint:
        case VectorDouble:
        case VectorObject:
            return vector(marker, depth);
        case XmlDoc:
        case Xml:
            invalid("XML values are not supported");
        case Dictionary:
            invalid("Dictionary values are not supported");
        default: {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", marker);
            invalid(std::string("unknown type marker ") + hex);
        }
        }
    }

    // Objects read but not part of the result (after a failure, or replaced by a later member
    // of the same name) may hold each other in a cycle, which shared ownership never frees:
    // empty them. Only crafted or damaged data gets here.
    void discard(const Value* result) noexcept
    {
        // A finished read in which no member was replaced or refused has placed each object in its
        // container, so there is nothing to look for. After a failure result is null, reachable
        // stays empty and everything read so far is emptied.
        if (result && !_dropped)
            return;
        std::unordered_set<const void*> reachable;
        if (result)
            markReachable(*result, reachable);
        for (const Value& v : _objects) {
            if (reachable.count(identity(v)))
                continue;
            // Getters and setters may throw. The function is noexcept, so an exception stops here
            // and the remaining objects are still emptied.
            try {
                if (v.isArray()) {
                    v.asArray()->items.clear();
                    v.asArray()->named().clear();
                } else if (v.isObject()) {
                    v.asObject()->clear();
                } else if (v.isReference()) {
                    ScriptObject& o = *v.asReference();
                    if (Object* members = o.dynamicMembers())
                        members->clear();
                    // A cycle can also run through a declared field, so fields that hold a
                    // reference type are set to null.
                    for (const FieldInfo* f : o.classInfo().fields())
                        if (f->getter && f->setter && f->getter(o).isReferenceType())
                            f->setter(o, Value::null());
                }
            } catch (...) {
            }
        }
        _objects.clear();
    }

private:
    // Address of the shared object behind a value, or null for values such as numbers and strings,
    // which cannot be part of a cycle.
    static const void* identity(const Value& v)
    {
        switch (v.type()) {
        case Value::Type::Array:
            return v.asArray().get();
        case Value::Type::Object:
            return v.asObject().get();
        case Value::Type::Reference:
            return v.asReference().get();
        case Value::Type::Date:
            return v.asDate().get();
        case Value::Type::ByteArray:
            return v.asByteArray().get();
        default:
            return nullptr;
        }
    }
    static void markReachable(const Value& root, std::unordered_set<const void*>& reachable)
    {
        // The walk keeps its own stack instead of recursing. An address already in the set is
        // skipped, which ends it on cycles and visits a shared object once.
        std::vector<Value> pending {root};
        while (!pending.empty()) {
            const Value v = std::move(pending.back());
            pending.pop_back();
            const void* id = identity(v);
            if (!id || !reachable.insert(id).second)
                continue;
            if (v.isArray()) {
                for (const Value& item : v.asArray()->items)
                    pending.push_back(item);
                if (const Object* named = v.asArray()->namedOrNull())
                    for (const auto& [key, member] : named->entries())
                        pending.push_back(member);
            } else if (v.isObject()) {
                for (const auto& [key, member] : v.asObject()->entries())
                    pending.push_back(member);
            } else if (v.isReference()) {
                const ScriptObject& o = *v.asReference();
                if (const Object* members = o.dynamicMembers())
                    for (const auto& [key, member] : members->entries())
                        pending.push_back(member);
                for (const FieldInfo* f : o.classInfo().fields())
                    if (f->readable() && f->getter)
                        pending.push_back(f->getter(o));
            }
        }
    }

    // Layout shared by objects of one class. Sealed values arrive without names, in the order of
    // this list, and dynamic says that a list of named members follows them.
    struct Traits {
        std::string className;
        bool dynamic {false};
        std::vector<std::string> sealed;
    };

    // A start position beyond the end counts as nothing left; a plain subtraction would wrap to a
    // huge number.
    std::size_t remaining() const { return pos < _size ? _size - pos : 0; }
    void need(std::size_t n) const
    {
        if (remaining() < n)
            endOfFile();
    }
    // Takes n from the text allowance. Comparing first keeps the unsigned _budget from wrapping.
    // An input of 1000 bytes starts with 67108864 + 16000 = 67124864.
    void charge(std::size_t n)
    {
        if (n > _budget)
            invalid("the data expands beyond the size limit");
        _budget -= n;
    }
    std::uint8_t u8()
    {
        need(1);
        return _data[pos++];
    }
    // Collects seven bits per byte until one has a clear top bit; after three bytes without an
    // end, the fourth adds all its eight bits. 81 00 gives (1 << 7) | 0 = 128. The result never
    // exceeds 29 bits.
    std::uint32_t u29()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 3; ++i) {
            const std::uint8_t b = u8();
            if (!(b & 0x80))
                return (v << 7) | b;
            v = (v << 7) | (b & 0x7F);
        }
        return (v << 8) | u8();
    }
    std::uint32_t u32()
    {
        need(4);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | _data[pos++];
        return v;
    }
    double f64()
    {
        need(8);
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = (bits << 8) | _data[pos++];
        return std::bit_cast<double>(bits);
    }
    // Reads inline text or a copy of a table entry. Only an inline length of 0 yields an empty
    // result, as empty strings never enter the table, and the member loops take that result as the
    // end of their list.
    std::string string()
    {
        const std::uint32_t h = u29();
        if (!(h & 1)) {
            const std::size_t index = h >> 1;
            if (index >= _strings.size())
                invalid("string reference " + std::to_string(index) + " out of range");
            charge(_strings[index].size());
            return _strings[index];
        }
        const std::size_t n = h >> 1;
        if (n == 0)
            return {};
        need(n);
        charge(n);
        std::string s(reinterpret_cast<const char*>(_data + pos), n);
        pos += n;
        _strings.push_back(s);
        return s;
    }
    Value objectReference(std::size_t index)
    {
        if (index >= _objects.size())
            invalid("object reference " + std::to_string(index) + " out of range");
        return _objects[index];
    }
    // Every element takes at least `size` bytes, so a count the input cannot hold is
    // refused before anything is allocated for it.
    void needElements(std::size_t count, std::size_t size) const
    {
        if (count > remaining() / size)
            endOfFile();
    }
    Value array(int depth)
    {
        const std::uint32_t h = u29();
        if (!(h & 1))
            return objectReference(h >> 1);
        const std::size_t n = h >> 1;
        auto a = Array::create();
        // Registered before its members are read, so that a reference inside them can reach this
        // array. The writer numbers it at the same point.
        _objects.emplace_back(a);
        for (;;) {
            std::string key = string();
            if (key.empty())
                break;
            Value member = value(depth + 1);
            put(a->named(), key, std::move(member));
        }
        // Checked only here because the named members have used up input since n was read. An item
        // needs at least its marker byte.
        needElements(n, 1);
        a->items.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            a->items.push_back(value(depth + 1));
        return Value(a);
    }
    // The index of the object's traits in the table, reading inline traits into it.
    std::size_t traits(std::uint32_t h)
    {
        // h is the object's header. With bit 1 clear it refers to known traits, otherwise bit 2
        // means externalizable, bit 3 dynamic, and the sealed count starts at bit 4.
        if (!(h & 0x02)) {
            const std::size_t index = h >> 2;
            if (index >= _traits.size())
                invalid("traits reference " + std::to_string(index) + " out of range");
            return index;
        }
        if (h & 0x04)
            invalid("externalizable objects are not supported");
        Traits t;
        t.dynamic = (h & 0x08) != 0;
        const std::size_t count = h >> 4;
        t.className = string();
        needElements(count, 1);
        t.sealed.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            t.sealed.push_back(string());
        _traits.push_back(std::move(t));
        return _traits.size() - 1;
    }
    // The table may grow while members are read, so traits are reached by index.
    std::string sealedName(std::size_t traitsIndex, std::size_t i)
    {
        const std::string& name = _traits[traitsIndex].sealed[i];
        // The name is copied again for each object of the class, while a reference to the traits
        // costs the input very little, so the copy counts against the allowance.
        charge(name.size());
        return name;
    }
    Value object(int depth)
    {
        const std::uint32_t h = u29();
        if (!(h & 1))
            return objectReference(h >> 1);
        const std::size_t ti = traits(h);
        const std::size_t sealedCount = _traits[ti].sealed.size();
        const bool dynamic = _traits[ti].dynamic;
        std::shared_ptr<ScriptObject> instance;
        // A class name that resolves to nothing, or a create() that returns null, leaves instance
        // empty and leads to the plain object further down.
        if (!_traits[ti].className.empty())
            if (const ClassInfo* cls = ClassInfo::forName(_traits[ti].className))
                instance = cls->create();
        if (instance) {
            _objects.emplace_back(instance);
            for (std::size_t i = 0; i < sealedCount; ++i) {
                std::string name = sealedName(ti, i);
                // The value is read before assign() is entered and so outside its try block:
                // malformed bytes still fail the whole read, while a member the class refuses does
                // not.
                assign(*instance, name, value(depth + 1));
            }
            if (dynamic) {
                for (;;) {
                    std::string key = string();
                    if (key.empty())
                        break;
                    assign(*instance, key, value(depth + 1));
                }
            }
            return Value(instance);
        }
        // Anonymous objects, and typed objects of classes this program does not know, become
        // dynamic objects with the same members.
        auto o = Object::create();
        _objects.emplace_back(o);
        for (std::size_t i = 0; i < sealedCount; ++i) {
            std::string name = sealedName(ti, i);
            put(*o, name, value(depth + 1));
        }
        if (dynamic) {
            for (;;) {
                std::string key = string();
                if (key.empty())
                    break;
                put(*o, key, value(depth + 1));
            }
        }
        return Value(o);
    }
    // A member the class no longer has, or one of another type, is dropped rather than
    // failing the whole value: stored data may predate the class it is read into.
    void assign(ScriptObject& instance, const std::string& name, const Value& v)
    {
        // The field may convert the value or drop it, and it replaces what was there.
        _dropped = true;
        // Only these two error types are swallowed; anything else setMember throws ends the read.
        try {
            instance.setMember(name, v);
        } catch (const ReferenceError&) {
        } catch (const TypeError&) {
        }
    }
    void put(Object& o, const std::string& key, Value v)
    {
        // Replacing a member can leave the old value held by _objects alone, or by a cycle of its
        // own. The flag makes discard() look for it.
        if (o.has(key))
            _dropped = true;
        o.set(key, std::move(v));
    }
    Value vector(std::uint8_t marker, int depth)
    {
        const std::uint32_t h = u29();
        if (!(h & 1))
            return objectReference(h >> 1);
        const std::size_t n = h >> 1;
        auto a = Array::create();
        // The flag follows the count, and the type name of an object vector follows the flag, as
        // Writer::vector lays them out.
        a->fixed = u8() != 0;
        switch (marker) {
        case VectorInt:
            a->vectorKind = Array::VectorKind::Int;
            break;
        case VectorUint:
            a->vectorKind = Array::VectorKind::Uint;
            break;
        case VectorDouble:
            a->vectorKind = Array::VectorKind::Double;
            break;
        default:
            a->vectorKind = Array::VectorKind::Object;
            a->vectorType = string();
            break;
        }
        _objects.emplace_back(a);
        // Smallest size of one element: eight bytes for a double, four for an int or uint, one
        // marker byte for a full value. With 40 bytes left, five doubles pass and six are refused.
        needElements(n, marker == VectorDouble ? 8 : marker == VectorObject ? 1 : 4);
        a->items.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            switch (marker) {
            case VectorInt:
                a->items.emplace_back(static_cast<std::int32_t>(u32()));
                break;
            case VectorUint:
                a->items.emplace_back(u32());
                break;
            case VectorDouble:
                a->items.emplace_back(f64());
                break;
            default:
                a->items.push_back(value(depth + 1));
                break;
            }
        }
        return Value(a);
    }

    const std::uint8_t* _data;
    std::size_t _size;
    std::size_t _budget;
    std::vector<std::string> _strings;
    std::vector<Value> _objects;
    std::vector<Traits> _traits;
    // Set once a member may have been replaced, converted or refused. After a successful read,
    // discard() searches for leftovers only then.
    bool _dropped {false};
};

} // namespace

std::vector<std::uint8_t> write(const Value& value)
{
    Writer w;
    w.value(value, 0);
    // out is a member and not a local variable, so it would be copied without std::move.
    return std::move(w.out);
}

Value read(ByteArray& bytes)
{
    // The reader points into the array's bytes and does not copy them, so their storage must stay
    // put until value() has returned.
    Reader r(bytes.bytes().data(), bytes.length(), bytes.position());
    try {
        Value v = r.value(0);
        // v still holds the result here, which is how discard() knows what to keep.
        r.discard(&v);
        // The position moves just past this value, so several values can stand one after another
        // in an array.
        bytes.setPosition(r.pos);
        return v;
    } catch (...) {
        r.discard(nullptr);
        throw;
    }
}

} // namespace rt::amf3

namespace rt {

// The byte array's object methods are the codec's entry points, so they stand here, above the
// byte array itself, which is a plain value.
Value ByteArray::readObject()
{
    const std::size_t start = _position;
    try {
        return amf3::read(*this);
    } catch (...) {
        // Whatever was thrown, the caller finds the position back at the start of the value.
        _position = start;
        throw;
    }
}

void ByteArray::writeObject(const Value& value)
{
    // The value is encoded in full before the array is touched, so an exception while encoding
    // leaves the array as it was.
    const std::vector<std::uint8_t> encoded = amf3::write(value);
    writeRaw(encoded.data(), encoded.size());
}

} // namespace rt
