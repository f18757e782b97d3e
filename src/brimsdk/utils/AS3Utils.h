#pragma once

#include "runtime/reflect/Reflection.h"
#include "runtime/reflect/XmlElement.h"
#include "runtime/values/Value.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace brim {

// Questions about types at run time: the class of a value, the class bearing a name, whether one
// class derives from another, and a class's members as a record tree (its type record). The
// model store, the signal queue and the model database treat every model class alike through it.
//
// A class is a `const rt::ClassInfo*` here; a class used as a value (rt::ClassInfo::classObject)
// is accepted wherever a value is, and answers for the class it stands for.
class AS3Utils {
public:
    // The operations are static; the one instance holding the caches is made on first use.
    // Constructing another throws "AS3Utils should be accessed only in a static way.".
    AS3Utils();
    static AS3Utils& instance();

    // The exact (most derived) class of a value; for a class object, that class. Null for null,
    // undefined and values whose class has no record.
    static const rt::ClassInfo* getClassFromObj(const rt::Value& obj);
    static const rt::ClassInfo* getClassFromObj(const rt::ClassInfo* cls);
    // The class registered under a qualified type name; null when there is none (not remembered,
    // so a later registration is found).
    static const rt::ClassInfo* getClassFromString(std::string_view typeName);
    // The type record of the value's class: one shared record per qualified class name, which
    // callers read and never change. A class object and its instances share it; whichever is
    // described first fixes it.
    static rt::Value getTypeJsonForObject(const rt::Value& obj);
    static rt::Value getTypeJsonForObject(const rt::ClassInfo* cls);
    // False when either is absent; true when `sub` is `parent` or derives from it.
    static bool isClassOfType(const rt::ClassInfo* sub, const rt::ClassInfo* parent);
    // Deep comparison: loosely equal values match; otherwise two objects match when every
    // enumerable key of `a` matches in `b` (b may carry more).
    static bool valueCompare(const rt::Value& a, const rt::Value& b);
    // The record of an element: attributes as text members, children as arrays of records by
    // element name ("constructor" children left out), text ignored.
    static rt::Value jsonFromXml(const rt::XmlElement& xml);

private:
    rt::Value _getTypeJsonForObject(const rt::Value& obj);
    const rt::XmlElement& _getTypeXMLForObject(const rt::Value& obj, const std::string& name);

    std::unordered_map<std::string, std::unique_ptr<const rt::XmlElement>> _xmlDefCache;
    std::unordered_map<std::string, rt::Value> _jsonDefCache;
    std::unordered_map<std::string, const rt::ClassInfo*> _classCache;

    static std::unique_ptr<AS3Utils> _instance;
};

} // namespace brim
