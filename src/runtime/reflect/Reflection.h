#pragma once

// The class registry: what the original runtime knew of every class at run time. Each class
// that script-level code handles by name (models, stored records) declares its record beside
// itself:
//
//   // Foo.h
//   class Foo : public brim::BrimModel {
//       RT_CLASS(Foo)
//   public:
//       explicit Foo(std::string identity = "");
//       const std::string& displayName() const { return _displayName; }
//   private:
//       std::string _displayName;
//       std::shared_ptr<rt::Array> _apps;
//   };
//
//   // Foo.cpp
//   RT_REFLECT(Foo, "com.corvane.brimsdk.models::Foo", brim::BrimModel)
//   {
//       RT_FIELD(_displayName).internal();
//       RT_FIELD(_apps).internal().type(rt::vectorTypeName("com.corvane.brimsdk.models::BrimApp"));
//       c.accessor("displayName", &Foo::displayName);
//   }
//
// Fields are listed base class first, then in the order declared. Declared type names follow
// from the C++ type (std::string "String", double "Number", std::int32_t "int", bool "Boolean",
// rt::Value "Object", std::shared_ptr<rt::Array> "Array", a registered class its qualified name)
// unless `.type(...)` names another.

#include "runtime/reflect/XmlElement.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"
#include "runtime/values/Number.h"
#include "runtime/values/ScriptObject.h"
#include "runtime/values/Value.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rt {

// Who may reach a member. Public and library-internal members appear in type descriptions;
// protected and private ones registered for access by name do not.
enum class Visibility : std::uint8_t { Public, Internal, Protected, Private };
enum class Access : std::uint8_t { ReadWrite, ReadOnly, WriteOnly };
// "readwrite", "readonly", "writeonly".
std::string_view accessName(Access access);

// One reflected member of a class: a variable (a data field) or an accessor (getter and/or setter).
struct FieldInfo {
    enum class Kind : std::uint8_t { Variable, Accessor };

    std::string name;
    Kind kind {Kind::Variable};
    Access access {Access::ReadWrite};
    Visibility visibility {Visibility::Public};
    const ClassInfo* declaredBy {nullptr};
    std::function<Value(const ScriptObject&)> getter;
    std::function<void(ScriptObject&, const Value&)> setter;

    // The declared type name ("String", "int", "pkg::Class", ...), worked out on first use so
    // that classes naming each other in their fields can register in any order.
    const std::string& type() const;
    bool readable() const { return access != Access::WriteOnly; }
    bool writable() const { return access != Access::ReadOnly; }
    bool described() const { return visibility == Visibility::Public || visibility == Visibility::Internal; }

    mutable std::string typeName;
    mutable std::string (*typeSource)() {nullptr};
};

class ClassObject;

// The record of one class: qualified name, base chain, members, flags and factory.
struct ClassInfo {
    using Factory = std::function<std::shared_ptr<ScriptObject>(const std::vector<Value>& args)>;

    std::string qualifiedName;
    const ClassInfo* base {nullptr}; // null only for Object
    bool isDynamic {false};
    bool isFinal {false};
    Factory factory;
    // Members declared by this class itself, in declaration order.
    std::deque<FieldInfo> ownFields;

    // The class name without its package.
    std::string_view name() const;
    // Every member, inherited ones first; an accessor a subclass redeclares keeps the base's place.
    const std::vector<const FieldInfo*>& fields() const { return _fields; }
    const FieldInfo* field(std::string_view fieldName) const;
    // Whether this class is `other` or derives from it at any depth.
    bool isSubclassOf(const ClassInfo& other) const;

    bool canCreate() const { return static_cast<bool>(factory); }
    // A new instance; null when the class has no factory (built-in or abstract classes).
    std::shared_ptr<ScriptObject> create(const std::vector<Value>& args = {}) const;

    // Strict access by name: an unknown name (on a sealed class), a read of a write-only or a
    // write of a read-only member throws rt::ReferenceError. Setting converts the value to the
    // member's C++ type by the original's coercion rules. Dynamic classes read and write
    // undeclared names as dynamic members.
    Value get(const ScriptObject& object, std::string_view fieldName) const;
    void set(ScriptObject& object, std::string_view fieldName, const Value& value) const;

    // The class itself as a value (the same object on every call), able to carry dynamic members.
    Value classObject() const;

    // The class registered under that name ("pkg::Class", or a built-in such as "String", "int",
    // "Array", "__AS3__.vec::Vector.<String>"); null when there is none.
    static const ClassInfo* forName(std::string_view qualifiedName);
    // Called by the registration macros; a second class under a taken name is ignored.
    static void registerClass(const ClassInfo& info);
    // The record under that name, made and registered on first use as a class without members
    // or factory (for runtime classes that need a name and flags only).
    static const ClassInfo& declare(std::string_view qualifiedName, bool isDynamic, const ClassInfo* base = nullptr);
    // Fills the flattened member table once the record is complete.
    void seal();

private:
    std::vector<const FieldInfo*> _fields;
    std::unordered_map<std::string, const FieldInfo*> _byName;
    mutable std::shared_ptr<ClassObject> _object;
};

// A class used as a value (`var c:Class = Foo`): the original's class objects are dynamic and
// carry members added at run time.
class ClassObject final : public ScriptObject {
public:
    explicit ClassObject(const ClassInfo& represented)
        : _represented(represented)
    {
    }
    // The record of "Class" itself; the class stood for is `represented()`.
    const ClassInfo& classInfo() const override;
    const ClassInfo& represented() const { return _represented; }
    // "[class Foo]".
    std::string toString() const override;

private:
    const ClassInfo& _represented;
};

// "__AS3__.vec::Vector.<T>", the name the original gives a vector type.
std::string vectorTypeName(std::string_view elementType);

// getQualifiedClassName: "pkg::Class", or a built-in name ("int" for whole numbers in the
// 32-bit range, "Number", "String", "Boolean", "Array", "Object", "Date", "null", "void", ...).
// For a class object, the name of the class it stands for.
std::string getQualifiedClassName(const Value& value);
// The class of a value; for a class object, the class it stands for; null for null and undefined.
const ClassInfo* classOf(const Value& value);
// The class a value holds, when it is a class object; null otherwise.
const ClassInfo* asClass(const Value& value);

// describeType: element "type" with the attributes name, base, isDynamic, isFinal, isStatic and
// the children extendsClass (nearest base first), then variable and accessor elements for the
// public and library-internal members in field order. A class object is described as the
// original described one: static, based on "Class", with the instance members under "factory".
XmlElement describeType(const Value& value);
XmlElement describeType(const ClassInfo& cls);
XmlElement describeInstance(const ClassInfo& cls);

// The keys a for-in loop yields: the members of a dynamic object, the indices then the named
// members of an array, the dynamic members of a class instance; nothing for other values.
std::vector<std::string> enumerableKeys(const Value& value);

// Conversion between C++ field types and Values, by the original's coercion rules.
template<typename T, typename = void> struct FieldTraits;

template<> struct FieldTraits<Value> {
    static std::string typeName() { return "Object"; }
    static Value toValue(const Value& v) { return v; }
    static Value fromValue(const Value& v) { return v; }
};
template<> struct FieldTraits<bool> {
    static std::string typeName() { return "Boolean"; }
    static Value toValue(bool v) { return v; }
    static bool fromValue(const Value& v) { return v.toBoolean(); }
};
template<> struct FieldTraits<double> {
    static std::string typeName() { return "Number"; }
    static Value toValue(double v) { return v; }
    static double fromValue(const Value& v) { return v.toNumber(); }
};
template<> struct FieldTraits<std::int32_t> {
    static std::string typeName() { return "int"; }
    static Value toValue(std::int32_t v) { return v; }
    static std::int32_t fromValue(const Value& v) { return v.toInt32(); }
};
template<> struct FieldTraits<std::uint32_t> {
    static std::string typeName() { return "uint"; }
    static Value toValue(std::uint32_t v) { return v; }
    static std::uint32_t fromValue(const Value& v) { return v.toUint32(); }
};
// Timestamps and ids the original kept in a Number: truncated toward zero, NaN as 0, clamped.
std::int64_t toInt64(double n);
template<> struct FieldTraits<std::int64_t> {
    static std::string typeName() { return "Number"; }
    static Value toValue(std::int64_t v) { return static_cast<double>(v); }
    static std::int64_t fromValue(const Value& v) { return toInt64(v.toNumber()); }
};
// A String field that cannot hold null keeps null and undefined as the empty text; declare the
// field std::optional<std::string> (or rt::Value) where null must survive.
template<> struct FieldTraits<std::string> {
    static std::string typeName() { return "String"; }
    static Value toValue(const std::string& v) { return v; }
    static std::string fromValue(const Value& v) { return v.isNullish() ? std::string() : v.toString(); }
};
template<> struct FieldTraits<std::optional<std::string>> {
    static std::string typeName() { return "String"; }
    static Value toValue(const std::optional<std::string>& v) { return v ? Value(*v) : Value::null(); }
    static std::optional<std::string> fromValue(const Value& v)
    {
        if (v.isNullish())
            return std::nullopt;
        return v.toString();
    }
};

[[noreturn]] void throwCoercionError(const Value& value, const std::string& typeName);

template<> struct FieldTraits<std::shared_ptr<Array>> {
    static std::string typeName() { return "Array"; }
    static Value toValue(const std::shared_ptr<Array>& v) { return v ? Value(v) : Value::null(); }
    static std::shared_ptr<Array> fromValue(const Value& v)
    {
        if (v.isNullish())
            return nullptr;
        if (!v.isArray())
            throwCoercionError(v, typeName());
        return v.asArray();
    }
};
template<> struct FieldTraits<std::shared_ptr<Object>> {
    static std::string typeName() { return "Object"; }
    static Value toValue(const std::shared_ptr<Object>& v) { return v ? Value(v) : Value::null(); }
    static std::shared_ptr<Object> fromValue(const Value& v)
    {
        if (v.isNullish())
            return nullptr;
        if (!v.isObject())
            throwCoercionError(v, typeName());
        return v.asObject();
    }
};
template<> struct FieldTraits<std::shared_ptr<Date>> {
    static std::string typeName() { return "Date"; }
    static Value toValue(const std::shared_ptr<Date>& v) { return v ? Value(v) : Value::null(); }
    static std::shared_ptr<Date> fromValue(const Value& v)
    {
        if (v.isNullish())
            return nullptr;
        if (!v.isDate())
            throwCoercionError(v, typeName());
        return v.asDate();
    }
};
template<> struct FieldTraits<std::shared_ptr<ByteArray>> {
    static std::string typeName() { return "flash.utils::ByteArray"; }
    static Value toValue(const std::shared_ptr<ByteArray>& v) { return v ? Value(v) : Value::null(); }
    static std::shared_ptr<ByteArray> fromValue(const Value& v)
    {
        if (v.isNullish())
            return nullptr;
        if (!v.isByteArray())
            throwCoercionError(v, typeName());
        return v.asByteArray();
    }
};
template<typename T> struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<ScriptObject, T>>> {
    static std::string typeName() { return T::staticClassInfo().qualifiedName; }
    static Value toValue(const std::shared_ptr<T>& v) { return v ? Value(v) : Value::null(); }
    static std::shared_ptr<T> fromValue(const Value& v)
    {
        if (v.isNullish())
            return nullptr;
        auto typed = v.as<T>();
        if (!typed)
            throwCoercionError(v, typeName());
        return typed;
    }
};

// Options of a member while its class is being declared.
class FieldOptions {
public:
    explicit FieldOptions(FieldInfo& field)
        : _field(field)
    {
    }
    // Library-internal: reachable by the library's own classes, listed in type descriptions.
    FieldOptions& internal() { return visibility(Visibility::Internal); }
    FieldOptions& visibility(Visibility v)
    {
        _field.visibility = v;
        return *this;
    }
    // The declared type name, where the C++ type does not tell it (vectors, "*", "Object").
    FieldOptions& type(std::string typeName)
    {
        _field.typeName = std::move(typeName);
        _field.typeSource = nullptr;
        return *this;
    }

private:
    FieldInfo& _field;
};

// Collects the members of class C while RT_REFLECT's body runs.
template<typename C> class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info)
        : _info(info)
    {
    }

    ClassBuilder& dynamic()
    {
        _info.isDynamic = true;
        return *this;
    }
    ClassBuilder& final()
    {
        _info.isFinal = true;
        return *this;
    }
    // Instances are made with C(Args...), each argument converted from the Value given (a
    // missing one from undefined).
    template<typename... Args> ClassBuilder& constructor()
    {
        _info.factory = [](const std::vector<Value>& args) -> std::shared_ptr<ScriptObject> {
            return makeWith<Args...>(args, std::index_sequence_for<Args...> {});
        };
        return *this;
    }
    ClassBuilder& factory(ClassInfo::Factory f)
    {
        _info.factory = std::move(f);
        return *this;
    }

    template<typename K, typename T> FieldOptions variable(std::string name, T K::*member)
    {
        static_assert(std::is_base_of_v<K, C>);
        FieldInfo& f = add(std::move(name), FieldInfo::Kind::Variable, Access::ReadWrite);
        f.typeSource = &FieldTraits<T>::typeName;
        f.getter = [member](const ScriptObject& o) {
            return FieldTraits<T>::toValue(static_cast<const K&>(static_cast<const C&>(o)).*member);
        };
        f.setter = [member](ScriptObject& o, const Value& v) {
            static_cast<K&>(static_cast<C&>(o)).*member = FieldTraits<T>::fromValue(v);
        };
        return FieldOptions(f);
    }

    // A read-only accessor.
    template<typename K, typename R> FieldOptions accessor(std::string name, R (K::*getter)() const)
    {
        static_assert(std::is_base_of_v<K, C>);
        using T = std::remove_cvref_t<R>;
        FieldInfo& f = add(std::move(name), FieldInfo::Kind::Accessor, Access::ReadOnly);
        f.typeSource = &FieldTraits<T>::typeName;
        f.getter = [getter](const ScriptObject& o) {
            return FieldTraits<T>::toValue((static_cast<const K&>(static_cast<const C&>(o)).*getter)());
        };
        return FieldOptions(f);
    }
    // A read-write accessor.
    template<typename K, typename R, typename K2, typename A>
    FieldOptions accessor(std::string name, R (K::*getter)() const, void (K2::*setter)(A))
    {
        static_assert(std::is_base_of_v<K2, C>);
        FieldOptions options = accessor(std::move(name), getter);
        FieldInfo& f = _info.ownFields.back();
        f.access = Access::ReadWrite;
        f.setter = makeSetter(setter);
        return options;
    }
    template<typename K, typename A> FieldOptions writeOnly(std::string name, void (K::*setter)(A))
    {
        static_assert(std::is_base_of_v<K, C>);
        FieldInfo& f = add(std::move(name), FieldInfo::Kind::Accessor, Access::WriteOnly);
        f.typeSource = &FieldTraits<std::remove_cvref_t<A>>::typeName;
        f.setter = makeSetter(setter);
        return FieldOptions(f);
    }

    // Used by RT_REFLECT: builds, seals and registers the record once.
    static const ClassInfo& build(std::string_view qualifiedName, const ClassInfo& base, void (*reflect)(ClassBuilder&))
    {
        auto* info = new ClassInfo(); // lives as long as the process, like the class itself
        info->qualifiedName = std::string(qualifiedName);
        info->base = &base;
        if constexpr (!std::is_abstract_v<C>) {
            if constexpr (std::is_constructible_v<C, std::string>) {
                // Model classes take their id; a missing or null id gives the empty text.
                info->factory = [](const std::vector<Value>& args) -> std::shared_ptr<ScriptObject> {
                    return std::make_shared<C>(FieldTraits<std::string>::fromValue(args.empty() ? Value() : args[0]));
                };
            } else if constexpr (std::is_default_constructible_v<C>) {
                info->factory
                    = [](const std::vector<Value>&) -> std::shared_ptr<ScriptObject> { return std::make_shared<C>(); };
            }
        }
        ClassBuilder builder(*info);
        reflect(builder);
        info->seal();
        ClassInfo::registerClass(*info);
        return *info;
    }

private:
    FieldInfo& add(std::string name, FieldInfo::Kind kind, Access access)
    {
        FieldInfo& f = _info.ownFields.emplace_back();
        f.name = std::move(name);
        f.kind = kind;
        f.access = access;
        f.declaredBy = &_info;
        return f;
    }
    template<typename K, typename A>
    static std::function<void(ScriptObject&, const Value&)> makeSetter(void (K::*setter)(A))
    {
        using T = std::remove_cvref_t<A>;
        return [setter](ScriptObject& o, const Value& v) {
            (static_cast<K&>(static_cast<C&>(o)).*setter)(FieldTraits<T>::fromValue(v));
        };
    }
    template<typename... Args, std::size_t... I>
    static std::shared_ptr<ScriptObject> makeWith(const std::vector<Value>& args, std::index_sequence<I...>)
    {
        return std::make_shared<C>(
            FieldTraits<std::remove_cvref_t<Args>>::fromValue(I < args.size() ? args[I] : Value())...);
    }

    ClassInfo& _info;
};

// Registers a class by name when its translation unit is loaded.
struct ClassRegistration {
    explicit ClassRegistration(const ClassInfo& (*info)()) { info(); }
};

} // namespace rt

// Inside the class body: the class's record and the hook its RT_REFLECT fills.
#define RT_CLASS(Self)                                                                                                 \
public:                                                                                                                \
    static const ::rt::ClassInfo& staticClassInfo();                                                                   \
    const ::rt::ClassInfo& classInfo() const override                                                                  \
    {                                                                                                                  \
        return staticClassInfo();                                                                                      \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    using RtSelf = Self;                                                                                               \
    static void rtReflect(::rt::ClassBuilder<Self>& c);                                                                \
    friend class ::rt::ClassBuilder<Self>;

#define RT_CONCAT_INNER(a, b) a##b
#define RT_CONCAT(a, b) RT_CONCAT_INNER(a, b)

// In the class's source file, inside its namespace, followed by the body that declares the
// members through the builder `c`.
#define RT_REFLECT(Self, qualifiedName, Base)                                                                          \
    const ::rt::ClassInfo& Self::staticClassInfo()                                                                     \
    {                                                                                                                  \
        static const ::rt::ClassInfo& info                                                                             \
            = ::rt::ClassBuilder<Self>::build(qualifiedName, Base::staticClassInfo(), &Self::rtReflect);               \
        return info;                                                                                                   \
    }                                                                                                                  \
    static const ::rt::ClassRegistration RT_CONCAT(rtClassRegistration_, __LINE__)(&Self::staticClassInfo);            \
    void Self::rtReflect([[maybe_unused]] ::rt::ClassBuilder<Self>& c)

// A variable registered under its own C++ name (which keeps the original's leading underscore).
#define RT_FIELD(member) c.variable(#member, &RtSelf::member)
