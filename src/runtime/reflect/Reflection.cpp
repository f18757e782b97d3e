#include "runtime/reflect/Reflection.h"

#include "runtime/values/ByteArray.h"

#include <cmath>
#include <limits>

namespace rt {

namespace {

constexpr std::string_view vectorPrefix = "__AS3__.vec::Vector.<";

// The registry outlives every static object that might still look a class up at exit, so it
// is never destroyed.
struct Registry {
    std::unordered_map<std::string, const ClassInfo*> byName;
    std::deque<std::unique_ptr<ClassInfo>> owned;
    const ClassInfo* object {nullptr};
    const ClassInfo* classClass {nullptr};

    ClassInfo& addBuiltin(std::string name, const ClassInfo* base, bool isDynamic, bool isFinal)
    {
        auto& info = *owned.emplace_back(std::make_unique<ClassInfo>());
        info.qualifiedName = std::move(name);
        info.base = base;
        info.isDynamic = isDynamic;
        info.isFinal = isFinal;
        return info;
    }
    static void addAccessor(ClassInfo& info, std::string name, Access access, std::string type)
    {
        FieldInfo& f = info.ownFields.emplace_back();
        f.name = std::move(name);
        f.kind = FieldInfo::Kind::Accessor;
        f.access = access;
        f.declaredBy = &info;
        f.typeName = std::move(type);
    }
    void finish(ClassInfo& info)
    {
        info.seal();
        byName.emplace(info.qualifiedName, &info);
    }

    Registry()
    {
        ClassInfo& obj = addBuiltin("Object", nullptr, true, false);
        finish(obj);
        object = &obj;
        ClassInfo& cls = addBuiltin("Class", object, true, true);
        finish(cls);
        classClass = &cls;
        for (const char* name : {"Number", "int", "uint", "Boolean"})
            finish(addBuiltin(name, object, false, true));
        ClassInfo& str = addBuiltin("String", object, false, true);
        addAccessor(str, "length", Access::ReadOnly, "int");
        finish(str);
        ClassInfo& arr = addBuiltin("Array", object, true, false);
        addAccessor(arr, "length", Access::ReadWrite, "uint");
        finish(arr);
        finish(addBuiltin("Date", object, true, true));
        ClassInfo& bytes = addBuiltin("flash.utils::ByteArray", object, false, false);
        addAccessor(bytes, "bytesAvailable", Access::ReadOnly, "uint");
        addAccessor(bytes, "endian", Access::ReadWrite, "String");
        addAccessor(bytes, "length", Access::ReadWrite, "uint");
        addAccessor(bytes, "objectEncoding", Access::ReadWrite, "uint");
        addAccessor(bytes, "position", Access::ReadWrite, "uint");
        finish(bytes);
    }

    const ClassInfo* find(std::string_view name, int depth)
    {
        const auto it = byName.find(std::string(name));
        if (it != byName.end())
            return it->second;
        return vectorClass(name, depth);
    }

    // Vector types come into being on first use, for element types that exist. Names come
    // from outside (stored data), so the nesting of Vector.<Vector.<...>> is bounded.
    const ClassInfo* vectorClass(std::string_view name, int depth)
    {
        if (depth > 8 || !name.starts_with(vectorPrefix) || !name.ends_with(">"))
            return nullptr;
        const std::string_view element = name.substr(vectorPrefix.size(), name.size() - vectorPrefix.size() - 1);
        if (element.empty() || (element != "*" && !find(element, depth + 1)))
            return nullptr;
        ClassInfo& info = addBuiltin(std::string(name), object, false, true);
        addAccessor(info, "fixed", Access::ReadWrite, "Boolean");
        addAccessor(info, "length", Access::ReadWrite, "uint");
        finish(info);
        return &info;
    }
};

Registry& registry()
{
    static Registry& r = *new Registry();
    return r;
}

// The original's error texts name classes with dots: "com.corvane.brimsdk.models.BrimModel".
std::string dottedName(const ClassInfo& info)
{
    std::string out = info.qualifiedName;
    const auto pos = out.find("::");
    if (pos != std::string::npos)
        out.replace(pos, 2, ".");
    return out;
}

void checkInstance(const ClassInfo& info, const ScriptObject& object)
{
    if (!object.classInfo().isSubclassOf(info))
        throw TypeError("Error #1034: Type Coercion failed: cannot convert " + object.qualifiedClassName() + " to "
                + info.qualifiedName + ".",
            1034);
}

bool isInt(double n)
{
    return std::isfinite(n) && std::trunc(n) == n && n >= -2147483648.0 && n <= 2147483647.0
        && !(n == 0 && std::signbit(n));
}

void addMembers(XmlElement& type, const ClassInfo& cls)
{
    for (const ClassInfo* b = cls.base; b; b = b->base)
        type.add("extendsClass").set("type", b->qualifiedName);
    for (const FieldInfo* f : cls.fields()) {
        if (!f->described())
            continue;
        if (f->kind == FieldInfo::Kind::Variable) {
            type.add("variable").set("name", f->name).set("type", f->type());
        } else {
            type.add("accessor")
                .set("name", f->name)
                .set("access", std::string(accessName(f->access)))
                .set("type", f->type())
                .set("declaredBy", f->declaredBy ? f->declaredBy->qualifiedName : cls.qualifiedName);
        }
    }
}

std::string boolText(bool b)
{
    return b ? "true" : "false";
}

} // namespace

std::string_view accessName(Access access)
{
    switch (access) {
    case Access::ReadOnly:
        return "readonly";
    case Access::WriteOnly:
        return "writeonly";
    case Access::ReadWrite:
        break;
    }
    return "readwrite";
}

const std::string& FieldInfo::type() const
{
    if (typeSource) {
        typeName = typeSource();
        // Once known, the name is kept; the source is no longer needed.
        const_cast<FieldInfo*>(this)->typeSource = nullptr;
    }
    return typeName;
}

std::int64_t toInt64(double n)
{
    if (std::isnan(n))
        return 0;
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (n >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (n < -limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::trunc(n));
}

void throwCoercionError(const Value& value, const std::string& typeName)
{
    throw TypeError(
        "Error #1034: Type Coercion failed: cannot convert " + value.toString() + " to " + typeName + ".", 1034);
}

std::string_view ClassInfo::name() const
{
    const auto pos = qualifiedName.rfind("::");
    if (pos == std::string::npos || qualifiedName.starts_with(vectorPrefix))
        return qualifiedName;
    return std::string_view(qualifiedName).substr(pos + 2);
}

const FieldInfo* ClassInfo::field(std::string_view fieldName) const
{
    const auto it = _byName.find(std::string(fieldName));
    return it == _byName.end() ? nullptr : it->second;
}

bool ClassInfo::isSubclassOf(const ClassInfo& other) const
{
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == &other)
            return true;
    return false;
}

std::shared_ptr<ScriptObject> ClassInfo::create(const std::vector<Value>& args) const
{
    return factory ? factory(args) : nullptr;
}

Value ClassInfo::get(const ScriptObject& object, std::string_view fieldName) const
{
    checkInstance(*this, object);
    if (const FieldInfo* f = field(fieldName)) {
        if (!f->readable() || !f->getter)
            throw ReferenceError("Error #1077: Illegal read of write-only property " + std::string(fieldName) + " on "
                    + dottedName(*this) + ".",
                1077);
        return f->getter(object);
    }
    if (isDynamic) {
        const Object* members = object.dynamicMembers();
        return members ? members->get(fieldName) : Value();
    }
    throw ReferenceError("Error #1069: Property " + std::string(fieldName) + " not found on " + dottedName(*this)
            + " and there is no default value.",
        1069);
}

void ClassInfo::set(ScriptObject& object, std::string_view fieldName, const Value& value) const
{
    checkInstance(*this, object);
    if (const FieldInfo* f = field(fieldName)) {
        if (!f->writable() || !f->setter)
            throw ReferenceError("Error #1074: Illegal write to read-only property " + std::string(fieldName) + " on "
                    + dottedName(*this) + ".",
                1074);
        f->setter(object, value);
        return;
    }
    if (!isDynamic)
        throw ReferenceError(
            "Error #1056: Cannot create property " + std::string(fieldName) + " on " + dottedName(*this) + ".", 1056);
    if (!object._dynamic)
        object._dynamic = Object::create();
    object._dynamic->set(fieldName, value);
}

Value ClassInfo::classObject() const
{
    if (!_object)
        _object = std::make_shared<ClassObject>(*this);
    return Value(_object);
}

const ClassInfo* ClassInfo::forName(std::string_view qualifiedName)
{
    return registry().find(qualifiedName, 0);
}

void ClassInfo::registerClass(const ClassInfo& info)
{
    registry().byName.emplace(info.qualifiedName, &info);
}

const ClassInfo& ClassInfo::declare(std::string_view qualifiedName, bool isDynamic, const ClassInfo* base)
{
    Registry& r = registry();
    if (const ClassInfo* existing = r.find(qualifiedName, 0))
        return *existing;
    ClassInfo& info = r.addBuiltin(std::string(qualifiedName), base ? base : r.object, isDynamic, false);
    r.finish(info);
    return info;
}

void ClassInfo::seal()
{
    _fields = base ? base->_fields : std::vector<const FieldInfo*> {};
    for (const FieldInfo& f : ownFields) {
        bool replaced = false;
        for (auto& existing : _fields) {
            if (existing->name == f.name) {
                existing = &f;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            _fields.push_back(&f);
    }
    _byName.clear();
    for (const FieldInfo* f : _fields)
        _byName[f->name] = f;
}

const ClassInfo& ClassObject::classInfo() const
{
    return *registry().classClass;
}

std::string ClassObject::toString() const
{
    return "[class " + std::string(_represented.name()) + "]";
}

std::string vectorTypeName(std::string_view elementType)
{
    return std::string(vectorPrefix) + std::string(elementType) + ">";
}

const ClassInfo* asClass(const Value& value)
{
    if (const auto cls = value.as<ClassObject>())
        return &cls->represented();
    return nullptr;
}

std::string getQualifiedClassName(const Value& value)
{
    switch (value.type()) {
    case Value::Type::Undefined:
        return "void";
    case Value::Type::Null:
        return "null";
    case Value::Type::Boolean:
        return "Boolean";
    case Value::Type::Number:
        return isInt(value.asNumber()) ? "int" : "Number";
    case Value::Type::String:
        return "String";
    case Value::Type::Array: {
        const Array& a = *value.asArray();
        switch (a.vectorKind) {
        case Array::VectorKind::None:
            return "Array";
        case Array::VectorKind::Int:
            return vectorTypeName("int");
        case Array::VectorKind::Uint:
            return vectorTypeName("uint");
        case Array::VectorKind::Double:
            return vectorTypeName("Number");
        case Array::VectorKind::Object:
            return vectorTypeName(a.vectorType.empty() ? "*" : a.vectorType);
        }
        return "Array";
    }
    case Value::Type::Object:
        return "Object";
    case Value::Type::ByteArray:
        return "flash.utils::ByteArray";
    case Value::Type::Date:
        return "Date";
    case Value::Type::Reference:
        return value.asReference()->qualifiedClassName();
    }
    return "Object";
}

const ClassInfo* classOf(const Value& value)
{
    if (value.isNullish())
        return nullptr;
    if (value.isReference()) {
        if (const ClassInfo* cls = asClass(value))
            return cls;
        return &value.asReference()->classInfo();
    }
    if (const ClassInfo* cls = ClassInfo::forName(getQualifiedClassName(value)))
        return cls;
    // A vector whose element class is not registered still is a vector.
    return ClassInfo::forName(vectorTypeName("*"));
}

XmlElement describeInstance(const ClassInfo& cls)
{
    XmlElement type("type");
    type.set("name", cls.qualifiedName);
    if (cls.base)
        type.set("base", cls.base->qualifiedName);
    type.set("isDynamic", boolText(cls.isDynamic)).set("isFinal", boolText(cls.isFinal)).set("isStatic", "false");
    addMembers(type, cls);
    return type;
}

XmlElement describeType(const ClassInfo& cls)
{
    XmlElement type("type");
    type.set("name", cls.qualifiedName)
        .set("base", "Class")
        .set("isDynamic", "true")
        .set("isFinal", "true")
        .set("isStatic", "true");
    type.add("extendsClass").set("type", "Class");
    type.add("extendsClass").set("type", "Object");
    type.add("accessor").set("name", "prototype").set("access", "readonly").set("type", "*").set("declaredBy", "Class");
    XmlElement factory = describeInstance(cls);
    factory.name = "factory";
    factory.attributes.clear();
    factory.set("type", cls.qualifiedName);
    type.children.push_back(std::move(factory));
    return type;
}

XmlElement describeType(const Value& value)
{
    if (const ClassInfo* cls = asClass(value))
        return describeType(*cls);
    if (value.isNullish()) {
        XmlElement type("type");
        type.set("name", value.isNull() ? "null" : "void")
            .set("isDynamic", "false")
            .set("isFinal", "true")
            .set("isStatic", "false");
        return type;
    }
    return describeInstance(*classOf(value));
}

std::vector<std::string> enumerableKeys(const Value& value)
{
    std::vector<std::string> keys;
    switch (value.type()) {
    case Value::Type::Object:
        return value.asObject()->keys();
    case Value::Type::Array: {
        const Array& a = *value.asArray();
        keys.reserve(a.length());
        for (std::size_t i = 0; i < a.length(); ++i)
            keys.push_back(std::to_string(i));
        if (const Object* named = a.namedOrNull())
            for (const auto& [key, member] : named->entries())
                keys.push_back(key.str());
        return keys;
    }
    case Value::Type::Reference:
        if (const Object* members = value.asReference()->dynamicMembers())
            return members->keys();
        return keys;
    default:
        return keys;
    }
}

} // namespace rt
